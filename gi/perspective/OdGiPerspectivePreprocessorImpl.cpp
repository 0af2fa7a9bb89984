#include <cmath>
#include "gi/OdGiGeometrySimplifier.h"
#include "gi/OdGiPolyline.h"
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class OdGiPerspectivePreprocessorImpl
    : public OdGiConveyorNodeImpl<OdGiPerspectivePreprocessorImpl, OdGiPerspectivePreprocessor>,
      public OdGiGeometrySimplifier {
 public:
  void assignDeviation(const OdGiDeviation* deviation) override {
    OdGiGeometrySimplifier::setDeviationSource(deviation);
  }
  void assignFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  // The template keeps no context of its own: the simplifier is the one that reads it.
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiGeometrySimplifier::attachConveyorContext(context);
  }
  void setEnabled(bool on) override {
    m_enabled = on;
    pointSourcesTo(entryGeometry());
  }
  bool isEnabled() const override { return m_enabled; }

  // ---- passed on, reduced or tessellated ----
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 first,
                 OdUInt32 count) override {
    const bool plain = std::fabs(polyline.thickness()) <= OdGeDefaultTol &&
                       std::fabs(polyline.getConstantWidth()) <= OdGeDefaultTol && !polyline.hasWidth() &&
                       !odGiPolylineHasArcSegment(polyline, first, count);
    if (plain)
      destination().plineProc(polyline, xform, first, count);
    else
      OdGiGeometrySimplifier::plineProc(polyline, xform, first, count);
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    if (extrusion)
      OdGiGeometrySimplifier::drawPolyline(n, points, normal, extrusion, marker);
    else
      destination().drawPolyline(n, points, nullptr, nullptr, marker);
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override {
    if (extrusion)
      OdGiGeometrySimplifier::drawPolygon(n, points, normal, extrusion);
    else
      destination().drawPolygon(n, points, nullptr, nullptr);
  }
  void drawPolypoint(OdInt32 n, const OdGePoint3d* points, const OdCmEntityColor* colors,
                     const OdUInt32* transparency, const OdGeVector3d* normals,
                     const OdGeVector3d* extrusions, const OdInt32* markers,
                     OdInt32 pointSize) override {
    if (extrusions)
      OdGiGeometrySimplifier::drawPolypoint(n, points, colors, transparency, normals, extrusions,
                                            markers, pointSize);
    else
      destination().drawPolypoint(n, points, colors, transparency, nullptr, nullptr, markers,
                                  pointSize);
  }
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    destination().drawXline2pt(a, b);
  }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    destination().drawRay2pt(a, b);
  }
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override {
    destination().drawXline(p, d);
  }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override {
    destination().drawRay(p, d);
  }
  void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData* e,
                const OdGiFaceData* f, const OdGiVertexData* v) override {
    destination().drawMesh(rows, columns, points, e, f, v);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* points, OdInt32 size, const OdInt32* faces,
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override {
    destination().drawShell(n, points, size, faces, e, f, v);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override { destination().drawNurbs(curve); }
  void passExtents(const OdGePoint3d* extents, bool valid) override {
    destination().passExtents(extents, valid);
  }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* points, OdInt32 size, const OdInt32* faces,
                       const void* passedOn, const OdGiFaceData* f) override {
    destination().drawTtfPolygons(n, points, size, faces, passedOn, f);
  }
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* boundary, OdUInt32 count,
                       bool transparency, double brightness, double contrast,
                       double fade) override {
    if (m_context.isNull()) m_context = new OdGiPerspectivePreprocessorContext();
    auto* tagged = new OdRxObjectImpl<OdGiPerspectivePreprocessorImage>();
    OdSmartPtr<OdGiPerspectivePreprocessorImage> held(tagged, kOdRxObjAttach);
    tagged->setWrappedImage(image);
    tagged->setContext(m_context.get());
    destination().drawRasterImage(origin, u, v, tagged, boundary, count, transparency, brightness,
                                  contrast, fade);
  }

  // ---- the simplifier's outputs ----
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
    destination().drawPolyline(count, points, nullptr, nullptr, -1);
  }
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override {
    destination().drawPolygon(count, points, nullptr, nullptr);
  }

 protected:
  OdGiConveyorGeometry& entryGeometry() override {
    if (m_enabled) return static_cast<OdGiGeometrySimplifier&>(*this);
    return destination();
  }

 private:
  bool m_enabled = true;
  OdGiPerspectivePreprocessorContextPtr m_context;
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdGiPerspectivePreprocessor, OdGiConveyorNode,
                         OdGiPerspectivePreprocessorImpl)

void OdGiPerspectivePreprocessorContext::ensureThreadPool() {
  // The drawing code registers no thread pool: one thread re-samples.
  if (m_threadCount == 0) m_threadCount = 1;
}

OdRxObject* OdGiPerspectivePreprocessorImage::queryX(const OdRxClass* cls) const {
  if (cls && cls == OdGiPerspectivePreprocessor::desc() && !m_context.isNull()) {
    m_context->ensureThreadPool();
    return m_context.get();
  }
  return OdGiRasterImageWrapper::queryX(cls);
}

OdRxObjectPtr OdGiPerspectivePreprocessorImage::clone() const {
  auto* copy = new OdRxObjectImpl<OdGiPerspectivePreprocessorImage>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  copy->setWrappedImage(cloneOfWrapped().get());
  copy->setContext(m_context.get());
  return held;
}

bool odGiPolylineHasArcSegment(const OdGiPolyline& polyline, OdUInt32 first, OdUInt32 count) {
  const OdUInt32 vertices = polyline.numVerts();
  if (count == 0) count = polyline.isClosed() ? vertices : (vertices ? vertices - 1 : 0);
  for (OdUInt32 i = first; i < first + count && i < vertices; ++i)
    if (polyline.segType(i) == OdGiPolyline::kArc) return true;
  return false;
}

OdGiPerspectivePreprocessorContext* odGiPerspectiveContextOf(const OdGiRasterImage* image) {
  if (!image || !OdGiPerspectivePreprocessor::desc()) return nullptr;
  // The context is not an image: it is found only through the tag's own query.
  return static_cast<OdGiPerspectivePreprocessorContext*>(
      image->queryX(OdGiPerspectivePreprocessor::desc()));
}
