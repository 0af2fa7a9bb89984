/*
 * Supplies one shared viewport with constant answers for draw code that has no view. Every matrix
 * is a default-constructed one, and the camera values agree with one another. The object holds no
 * state of its own, so callers cannot influence each other through it.
 */
#include "gi/OdGiDummyViewport.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class DummyViewport : public OdGiViewport {
 public:
  // Answers the interface's descriptor, so a class comparison sees a plain OdGiViewport and not
  // this local type.
  OdRxClass* isA() const override { return OdGiViewport::desc(); }
  OdGeMatrix3d modelToEyeMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d eyeToModelMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d worldToEyeMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d eyeToWorldMatrix() const override { return OdGeMatrix3d(); }
  bool isPerspective() const override { return false; }
  // The point is left untouched; false tells the caller that no projection took place.
  bool doPerspective(OdGePoint3d&) const override { return false; }
  bool doInversePerspective(OdGePoint3d&) const override { return false; }
  void numPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixelArea, bool) const override {
    pixelArea.set(0.0, 0.0);
  }
  OdGePoint3d cameraLocation() const override { return OdGePoint3d(0, 0, 1); }
  OdGePoint3d cameraTarget() const override { return OdGePoint3d::kOrigin; }
  OdGeVector3d cameraUpVector() const override { return OdGeVector3d::kYAxis; }
  // Must match the camera above: location (0,0,1) minus target (0,0,0) gives (0,0,1), so the
  // vector runs from target to camera.
  OdGeVector3d viewDirection() const override { return OdGeVector3d::kZAxis; }
  OdUInt32 viewportId() const override { return 0xFFFFFFFF; }
  OdInt16 acadWindowId() const override { return -1; }
  void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    lowerLeft.set(0.0, 0.0);
    upperRight.set(0.0, 0.0);
  }
  bool frontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                              double& back) const override {
    // All four outputs are written even though the answer is false, so a caller that ignores the
    // result still reads defined values.
    clipFront = clipBack = false;
    front = back = 0.0;
    return false;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linePatternCriterion() const override { return 0.0; }
  bool layerVisible(OdDbStub*) const override { return true; }
};

}  // namespace

OdGiViewport& odGiDummyViewport() {
  // Built on the first call and never deleted, so references stay valid even in destructors that
  // run at process exit.
  static OdStaticRxObject<DummyViewport>* const viewport = new OdStaticRxObject<DummyViewport>();
  return *viewport;
}
