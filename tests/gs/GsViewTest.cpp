// The graphics view: parameters, derived transforms, camera movements, ids.
#include <gtest/gtest.h>
#include <cmath>
#include "GsTestDoubles.h"
#include "GsTestEnvironment.h"
#include "gi/OdGiContext.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsRegistration.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// Exercises graphics views mostly on their own, without a device: a test builds a view, gives it a
// camera and a rectangle, and reads back parameters, transforms and validity. Many tests hinge on
// that validity: planView() returns a view already marked as drawn, so a call that changes nothing
// leaves isValid() true and one that changes something turns it false, and drawn() rearms the
// check between steps. Expected numbers mostly follow from the plan camera, whose 10 by 10 field
// becomes 20 by 10 in the 800 by 400 rectangle, or 40 pixels per unit. The contexts defined first
// feed plotting and circle zoom settings to a view through a plain pointer.
class TestContext : public OdGiContext {
 public:
  bool plotting = false;
  OdUInt16 circleZoom = 100;
  OdUInt16 circleZoomPercent(OdDbStub*) const override { return circleZoom; }
  bool plotOutputActive() const override { return plotting; }
};

// A view that can be told it has been drawn, and that reads a chosen drawing context.
class ScratchView : public OdGsViewImpl {
 public:
  // Null until a test sets it, so a view first works without a context. The view does not own the
  // object, which the test keeps on its own stack.
  OdGiContext* context = nullptr;
  OdGiContext* userGiContext() const override { return context; }
  void drawn() { markValid(); }
  bool isInvalid() const { return (flags() & kInvalid) != 0; }
};

OdSmartPtr<ScratchView> newScratchView() { return OdRxObjectImpl<ScratchView>::createObject(); }

// A parallel view looking down -z at the origin, shown in an 800 by 400 rectangle with y down.
OdSmartPtr<ScratchView> planView(double fieldW = 10.0, double fieldH = 10.0) {
  auto v = newScratchView();
  v->setScreenRect(0.0, 400.0, 800.0, 0.0);
  v->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), fieldW, fieldH);
  // Marks the view valid last, after the rectangle and the camera are set, since both setters may
  // invalidate it. Tests rely on starting from a valid view.
  v->drawn();
  return v;
}

using GsViewTest = GsTestEnvironment;

TEST_F(GsViewTest, FreshViewHasTheDocumentedDefaults) {
  auto v = newScratchView();
  EXPECT_EQ(v->flags(), 0x40001u);
  EXPECT_EQ(v->position(), OdGePoint3d(0, 0, -1));
  EXPECT_EQ(v->target(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(v->upVector(), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(v->requestedFieldWidth(), 1.0);
  EXPECT_EQ(v->lensLength(), 50.0);
  EXPECT_FALSE(v->isPerspective());
  EXPECT_EQ(v->frontClip(), 1.0);
  EXPECT_FALSE(v->isFrontClipEnabled());
  EXPECT_EQ(v->backClip(), 0.0);
  EXPECT_TRUE(v->isDefaultLightingOn());
  EXPECT_FALSE(v->isValid());
  EXPECT_THROW(v->snapshot(), OdError);
}

TEST_F(GsViewTest, SetViewIgnoresRepeatsAndDegenerateCameras) {
  auto v = planView();
  v->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 10.0);
  EXPECT_TRUE(v->isValid()) << "the same camera again must not invalidate";

  struct Case {
    const char* what;
    OdGePoint3d position;
    OdGeVector3d up;
    double w, h;
  };
  // Each entry breaks one rule of the camera and uses a position other than (0, 0, 10), so a
  // setView that stored the position before refusing the rest would show up in the position check
  // as well as in the validity check.
  const Case rejected[] = {
      {"position on target", OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 5, 5},
      {"zero up vector", OdGePoint3d(0, 0, 5), OdGeVector3d(0, 0, 0), 5, 5},
      {"up along the line of sight", OdGePoint3d(0, 0, 5), OdGeVector3d(0, 0, 2), 5, 5},
      {"negative field", OdGePoint3d(0, 0, 5), OdGeVector3d(0, 1, 0), -1, 5},
      {"both field sizes zero", OdGePoint3d(0, 0, 5), OdGeVector3d(0, 1, 0), 0, 0},
  };
  for (const Case& c : rejected) {
    v->setView(c.position, OdGePoint3d(0, 0, 0), c.up, c.w, c.h);
    EXPECT_TRUE(v->isValid()) << c.what;
    EXPECT_EQ(v->position(), OdGePoint3d(0, 0, 10)) << c.what;
  }
  v->setView(OdGePoint3d(0, 0, 5), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 0.0, 5.0);
  EXPECT_FALSE(v->isValid()) << "a zero width with a height is a usable field";
  EXPECT_DOUBLE_EQ(v->eyeDistance(), 5.0);
}

TEST_F(GsViewTest, RenderModeSetsRegenerationKindAndPlotOutputRefusesWireframe) {
  auto v = newScratchView();
  // Pairs of render mode and the regeneration kind it must give. Mode 0 stands last on purpose for
  // the plotting part below, which starts from the state this loop leaves.
  const std::pair<int, int> kinds[] = {{2, 3}, {5, 4}, {-1, 7}, {1, 2}, {0, 2}};
  for (auto [mode, kind] : kinds) {
    v->setRenderMode(mode);
    EXPECT_EQ(v->regenerationKind(), kind) << "mode " << mode;
  }
  OdStaticRxObject<TestContext> context;
  context.plotting = true;
  v->context = &context;
  // Modes 0 and 1 both give kind 2, so the kind alone could not show that mode 1 was turned down
  // while plotting; the render mode, still 0, does.
  v->setRenderMode(1);
  EXPECT_EQ(v->renderMode(), 0);
  EXPECT_EQ(v->regenerationKind(), 2);
}

TEST_F(GsViewTest, LineweightsMapThroughTheScaleOrTheTable) {
  auto v = planView();
  v->setLineweightToDcScale(0.5);
  EXPECT_EQ(v->lineweightToPixels(25), 12) << "12.5 rounds to even";
  v->drawn();
  // The scale in force is set again right after the view was marked drawn, so the view must stay
  // valid. The same call further down has to invalidate, because by then a table has replaced the
  // scale.
  v->setLineweightToDcScale(0.5);
  EXPECT_TRUE(v->isValid());

  OdUInt8 table[24];
  // Entry i holds 2 * i, so a result tells which entry was read: lineweight 211 gives 46 and
  // therefore came from entry 23, the last of the 24.
  for (int i = 0; i < 24; ++i) table[i] = static_cast<OdUInt8>(i * 2);
  v->setLineweightEnum(24, table);
  EXPECT_EQ(v->lineweightToPixels(211), 46);
  EXPECT_EQ(v->lineweightToPixels(33), 0) << "a non-standard lineweight maps to entry 0";
  // The table is cut down to three entries, after which the query for 3 must throw instead of
  // returning a width.
  v->setLineweightEnum(3, table);
  EXPECT_THROW(v->lineweightToPixels(3), OdError_InvalidIndex);

  v->drawn();
  v->setLineweightToDcScale(0.5);
  EXPECT_FALSE(v->isValid()) << "the same scale still replaces a table";
  EXPECT_EQ(v->lineweightToPixels(25), 12);
}

TEST_F(GsViewTest, ClipRegionWithHolesAndRepeats) {
  auto v = planView();
  const int counts[2] = {4, 4};
  // Both contours lie in one flat array, cut up by counts: the first four points are the outer
  // square from 0 to 100, the next four the inner one from 40 to 60. Point (10, 10) is in the
  // outer one only, (50, 50) is in both and so in the hole, and (150, 50) is in neither.
  const OdGePoint2d points[8] = {{0, 0},   {100, 0}, {100, 100}, {0, 100},
                                 {40, 40}, {60, 40}, {60, 60},   {40, 60}};
  v->setClipRegion(2, counts, points);
  EXPECT_TRUE(v->pointInViewport(OdGePoint2d(10, 10)));
  EXPECT_FALSE(v->pointInViewport(OdGePoint2d(50, 50))) << "inner contour is a hole";
  EXPECT_FALSE(v->pointInViewport(OdGePoint2d(150, 50)));
  v->drawn();
  v->setClipRegion(2, counts, points);
  EXPECT_TRUE(v->isValid());

  const int far[1] = {3};
  // A triangle with a corner at 1e12, far beyond the 32-bit integer range of about 2.1e9. The
  // integer form of the region is then refused as a whole, with both output arrays left empty and
  // no partial contour.
  const OdGePoint2d huge[3] = {{0, 0}, {1e12, 0}, {0, 5}};
  v->setClipRegion(1, far, huge);
  std::vector<int> outCounts;
  std::vector<OdGsDCPoint> outPoints;
  EXPECT_FALSE(v->clipRegionInt(outCounts, outPoints));
  EXPECT_TRUE(outCounts.empty() && outPoints.empty());

  // Zero contours take the region away, so the 800 by 400 screen rectangle alone decides again.
  // Its corner (800, 0) still counts as inside and one pixel further right does not.
  v->setClipRegion(0, nullptr, nullptr);
  EXPECT_TRUE(v->pointInViewport(OdGePoint2d(800, 0))) << "the rectangle's border is inside";
  EXPECT_FALSE(v->pointInViewport(OdGePoint2d(801, 0)));
}

TEST_F(GsViewTest, RotationFollowsTheRectangleAgainstTheDeviceAxes) {
  auto v = newScratchView();
  // The device's x runs forward and its y backward. The rectangles below compare with that: x and
  // y both agree for 0, only x runs against it for 90, both do for 180, and only y does for 270.
  v->setInvertedAxes(false, true);
  v->setScreenRect(0, 600, 800, 0);
  EXPECT_EQ(v->viewRotation(), 0);
  v->setScreenRect(800, 600, 0, 0);
  EXPECT_EQ(v->viewRotation(), 90);
  v->setScreenRect(800, 0, 0, 600);
  EXPECT_EQ(v->viewRotation(), 180);
  v->setScreenRect(0, 0, 800, 600);
  EXPECT_EQ(v->viewRotation(), 270);
}

TEST_F(GsViewTest, FieldWidensToThePixelAspect) {
  // The rectangle is twice as wide as it is high, and the field only ever grows to match. For 10
  // by 10 the width is too small and becomes 2 * 10 = 20; for 10 by 2 the height is too small and
  // becomes 10 / 2 = 5.
  auto square = planView(10, 10);
  EXPECT_DOUBLE_EQ(square->fieldWidth(), 20.0);
  EXPECT_DOUBLE_EQ(square->fieldHeight(), 10.0);
  auto flat = planView(10, 2);
  EXPECT_DOUBLE_EQ(flat->fieldWidth(), 10.0);
  EXPECT_DOUBLE_EQ(flat->fieldHeight(), 5.0);
}

TEST_F(GsViewTest, FocalLengthAndPerspectiveMatrix) {
  auto v = newScratchView();
  // 300 by 400 pixels has the same aspect as the 3 by 4 field, so the field is not widened and its
  // diagonal stays at 5, which is the focal length expected with a lens length of 42.
  v->setScreenRect(0, 400, 300, 0);
  v->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 3, 4,
             OdGsView::kPerspective);
  v->setLensLength(42.0);
  EXPECT_DOUBLE_EQ(v->focalLength(), 5.0);
  EXPECT_DOUBLE_EQ(v->perspectiveMatrix()[3][2], -0.2);
  // The matrix entry -1/5 makes the divisor 1 - z/5. At z = 2.5 it is 0.5, so x = 1 becomes 2; at
  // z = 6 it is -0.2, the point lies behind the camera and applyPerspective returns false.
  OdGePoint3d p(1, 1, 2.5);
  ASSERT_TRUE(v->applyPerspective(p));
  EXPECT_DOUBLE_EQ(p.x, 2.0) << "half way to the focal point doubles the size";
  OdGePoint3d behind(1, 1, 6);
  EXPECT_FALSE(v->applyPerspective(behind));
}

TEST_F(GsViewTest, WorldToDeviceMapsTheFieldOntoTheRectangle) {
  auto v = planView(10, 10);  // effective 20 by 10 in 800 by 400, y down
  struct Case {
    OdGePoint3d world;
    double x, y;
  };
  // At 40 pixels per unit the origin falls on the centre (400, 200). World (-10, 5) is 400 pixels
  // to the left and 200 up, which is pixel (0, 0) because y runs down, and the opposite corner
  // gives (800, 400).
  const Case cases[] = {{{0, 0, 0}, 400, 200}, {{-10, 5, 0}, 0, 0}, {{10, -5, 0}, 800, 400}};
  const OdGeMatrix3d m = v->worldToDeviceMatrix();
  for (const Case& c : cases) {
    OdGePoint3d p = c.world;
    p.transformBy(m);
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
  }
  double px = 0.0;
  double py = 0.0;
  v->pixelDensity(OdGePoint3d::kOrigin, px, py, false);
  EXPECT_DOUBLE_EQ(px, 40.0);
  EXPECT_DOUBLE_EQ(py, 40.0);
}

TEST_F(GsViewTest, DeviationsFollowPixelSizeAndCircleZoom) {
  auto v = planView(10, 10);  // 40 pixels per unit
  // The deviation is half a pixel in world units: 0.5 / 40 = 0.0125.
  EXPECT_DOUBLE_EQ(v->computeDeviation(1, OdGePoint3d::kOrigin), 0.5 / 40.0);
  OdStaticRxObject<TestContext> context;
  v->context = &context;
  // Circle zooms of 0 and 30000 are not used as they stand: both give the same deviation as 100
  // percent. A zoom of 200 halves it.
  for (OdUInt16 percent : {0, 30000, 100}) {
    context.circleZoom = percent;
    EXPECT_DOUBLE_EQ(v->computeDeviation(0, OdGePoint3d::kOrigin), 0.5 / 40.0) << percent;
  }
  context.circleZoom = 200;
  EXPECT_DOUBLE_EQ(v->computeDeviation(0, OdGePoint3d::kOrigin), 0.5 / 80.0);
  // deviation() hands out the stored values, so they are recomputed first. 0.0125 lies between
  // 1/128 and 1/64 and drops to 1/128. Kind 1 ignores the circle zoom, still 200 here; otherwise
  // 0.5 / 80 would have dropped to 1/256.
  v->recomputeDeviations();
  EXPECT_EQ(v->deviation(1, OdGePoint3d::kOrigin, false), 1.0 / 128.0)
      << "rounded down to a power of two";

  auto flat = newScratchView();
  // Left and right are both 5, so the rectangle has no width and no pixel size can be derived. The
  // result is then a huge finite deviation instead of a division by zero.
  flat->setScreenRect(5, 0, 5, 100);
  EXPECT_EQ(flat->computeDeviation(1, OdGePoint3d::kOrigin), 1e100);
}

TEST_F(GsViewTest, CameraMovementsKeepTheViewOrChangeItOnce) {
  auto v = planView(10, 6);
  v->orbit(0, 0);
  v->turnCamera(0, 0);
  v->zoom(0);
  v->zoom(-2);
  EXPECT_TRUE(v->isValid());
  // This box is exactly the requested 10 by 6 field, centred on the present target, so neither the
  // target nor the field has to move.
  v->zoomExtents(OdGePoint3d(-5, -3, 0), OdGePoint3d(5, 3, 0));
  EXPECT_TRUE(v->isValid()) << "a box that already fits changes nothing";

  v->zoom(2);
  EXPECT_DOUBLE_EQ(v->requestedFieldWidth(), 5.0);
  EXPECT_DOUBLE_EQ(v->requestedFieldHeight(), 3.0);
  EXPECT_FALSE(v->isValid());

  // The box is 4 by 2 around (12, 21), which become the new field width and target. Its depth from
  // 0 to 5 has no influence: the camera stays at z = 10.
  v->zoomExtents(OdGePoint3d(10, 20, 0), OdGePoint3d(14, 22, 5));
  EXPECT_NEAR(v->target().x, 12.0, 1e-9);
  EXPECT_NEAR(v->target().y, 21.0, 1e-9);
  EXPECT_NEAR(v->position().z, 10.0, 1e-9) << "the camera keeps its distance";
  EXPECT_DOUBLE_EQ(v->requestedFieldWidth(), 4.0);

  // The camera stood 10 above the target (12, 21, 0). A quarter turn about the up vector puts it
  // 10 to the side, at x = 12 + 10 = 22, while the target stays where it was.
  v->orbit(0, M_PI / 2);  // swing round the up vector: now looking along -x
  EXPECT_NEAR(v->eyeVector().x, 1.0, 1e-12);
  EXPECT_NEAR(v->position().x, 22.0, 1e-9);
  EXPECT_NEAR(v->target().x, 12.0, 1e-9);
}

TEST_F(GsViewTest, ZoomWindowFitsTheDeviceRectangle) {
  auto v = planView(10, 10);  // 40 pixels per unit, origin at (400, 200)
  // The window is 80 by 40 pixels, or 2 by 1 units. It runs from the world origin to (2, 1), since
  // the smaller y of 160 is higher up, so the target becomes its centre (1, 0.5).
  v->zoomWindow(OdGePoint2d(400, 200), OdGePoint2d(480, 160));
  EXPECT_NEAR(v->target().x, 1.0, 1e-9);
  EXPECT_NEAR(v->target().y, 0.5, 1e-9);
  EXPECT_NEAR(v->requestedFieldWidth(), 2.0, 1e-9);
  EXPECT_NEAR(v->requestedFieldHeight(), 1.0, 1e-9);
}

TEST_F(GsViewTest, PointsAndBoxesAgainstTheViewVolume) {
  auto v = planView(10, 10);  // effective half sizes 10 and 5
  // The border has a tolerance: 1e-11 outside still counts as inside, 1e-9 no longer does.
  EXPECT_TRUE(v->pointInView(OdGePoint3d(10 + 1e-11, 0, 0)));
  EXPECT_FALSE(v->pointInView(OdGePoint3d(10 + 1e-9, 0, 0)));
  // A box needs only to overlap the view volume: this one starts at (9, 4) inside and reaches far
  // out. The next starts at x = 11, past the half width of 10, and is rejected.
  EXPECT_TRUE(v->extentsInView(OdGePoint3d(9, 4, -1), OdGePoint3d(30, 30, 1)));
  EXPECT_FALSE(v->extentsInView(OdGePoint3d(11, 0, 0), OdGePoint3d(30, 1, 0)));
  v->setFrontClipEnabled(true);
  v->setFrontClip(1.0);
  EXPECT_FALSE(v->pointInView(OdGePoint3d(0, 0, 2)));

  auto p = newScratchView();
  p->setScreenRect(0, 0, 400, 400);
  p->setView(OdGePoint3d(0, 0, 100), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10,
             OdGsView::kPerspective);
  EXPECT_TRUE(p->pointInView(OdGePoint3d(0, 0, 0)));
  EXPECT_FALSE(p->pointInView(OdGePoint3d(0, 0, p->focalLength() + 1))) << "behind the camera";
  EXPECT_FALSE(p->pointInView(OdGePoint3d(20, 0, 0)));
}

TEST_F(GsViewTest, DeviceHandsOutAndRecyclesViewIds) {
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  OdGsViewPtr first = device->createView();
  OdGsViewPtr second = device->createView();
  EXPECT_EQ(static_cast<OdGsViewImpl*>(second.get())->viewId(), 1);
  // The only reference to the first view goes, which frees id 0. The third view must take that id
  // before the pool moves on to 2.
  first.release();
  OdGsViewPtr third = device->createView();
  EXPECT_EQ(static_cast<OdGsViewImpl*>(third.get())->viewId(), 0);

  OdGsClientViewInfo info;
  info.viewportId = 7;
  info.viewportFlags = OdGsClientViewInfo::kSetViewportId;
  OdGsViewPtr fixed = device->createViewFor(info);
  EXPECT_EQ(static_cast<OdGsViewImpl*>(fixed.get())->viewId(), 7);
  EXPECT_EQ(device->nextViewId(), 2) << "a client's own id is not drawn from the pool";

  // This view was made without the device, which accepts only views it created itself.
  auto stranger = newScratchView();
  EXPECT_THROW(device->addView(stranger.get()), OdError);
  device->onSize(OdGsDCRect{0, 100, 0, 100});
  device->addView(third.get());
  device->update();
  EXPECT_FALSE(device->isUpToDate()) << "an update without a vectorizer must not pass";
}

TEST_F(GsViewTest, CopyParametersNeedsAGraphicsView) {
  auto from = planView(4, 4);
  from->setBorderVisible(true);
  from->freezeLayer(reinterpret_cast<OdDbStub*>(0x10));
  auto to = newScratchView();
  from->copyParametersTo(to.get());
  EXPECT_EQ(to->position(), from->position());
  // fieldWidth() is the widened value, 8 for a 4 by 4 field in the plan rectangle, so equality
  // also needs the copy to carry what that width is worked out from.
  EXPECT_DOUBLE_EQ(to->fieldWidth(), from->fieldWidth());
  EXPECT_TRUE(to->isBorderVisible());
  EXPECT_EQ(to->frozenLayers(), from->frozenLayers());

  // A bare OdGsView that is no OdGsViewImpl, with stubs for the pure virtual methods. It reaches
  // the branch where the target's class is refused.
  class OtherView : public OdGsView {
   public:
    OdGsDevice* device() const override { return nullptr; }
    void setViewport(const OdGePoint2d&, const OdGePoint2d&) override {}
    void viewport(OdGePoint2d&, OdGePoint2d&) const override {}
    void setView(const OdGePoint3d&, const OdGePoint3d&, const OdGeVector3d&, double, double,
                 Projection) override {}
    OdGePoint3d position() const override { return {}; }
    OdGePoint3d target() const override { return {}; }
    OdGeVector3d upVector() const override { return {}; }
    double fieldWidth() const override { return 0; }
    double fieldHeight() const override { return 0; }
    bool isPerspective() const override { return false; }
    OdGeMatrix3d viewingMatrix() const override { return {}; }
    void zoom(double) override {}
    void setMode(RenderMode) override {}
    RenderMode mode() const override { return kWireframe; }
    bool add(OdGiDrawable*, OdGsModel*) override { return false; }
    bool erase(OdGiDrawable*) override { return false; }
    void eraseAll() override {}
    void invalidate() override {}
  };
  OdStaticRxObject<OtherView> other;
  EXPECT_THROW(from->copyParametersTo(&other), OdError_NotThatKindOfClass);
  EXPECT_THROW(from->add(nullptr, nullptr), OdError);
}

}  // namespace

namespace {

// Makes a distinct layer id out of a small number. The pointer serves only for comparing and
// ordering and must not be dereferenced.
OdDbStub* layer(std::uintptr_t n) { return reinterpret_cast<OdDbStub*>(n); }

TEST_F(GsViewTest, RootsAndFrozenLayers) {
  KxTestDrawing drawing;
  GsTestModel testModel;  // outlives the view, which tells it when the roots go
  auto v = newScratchView();
  OdGiDrawable* drawable = &drawing.entity();
  OdGiDrawable* stranger = &drawing.entity();
  OdGsModel* model = &testModel;
  v->add(drawable, nullptr);
  v->add(drawable, model);
  EXPECT_EQ(v->rootDrawables().size(), 2u) << "the same drawable twice makes two entries";
  EXPECT_EQ(v->models(), std::vector<OdGsModel*>{model});
  EXPECT_EQ(v->modelOf(stranger), nullptr);
  // The drawable was added without a model first and with one second. Erasing removes a single
  // entry, the later one, so the entry without a model remains and no modelled root is left.
  EXPECT_TRUE(v->erase(drawable));
  ASSERT_EQ(v->rootDrawables().size(), 1u);
  EXPECT_EQ(v->rootDrawables()[0].model.get(), nullptr) << "the last entry goes first";
  EXPECT_EQ(v->modelledRootCount(), 0);

  v->freezeLayer(layer(9));
  // A repeated layer is listed once and a null layer not at all; a null layer also counts as
  // visible.
  v->freezeLayer(layer(9));
  v->freezeLayer(nullptr);
  EXPECT_EQ(v->frozenLayers(), std::vector<OdDbStub*>{layer(9)});
  EXPECT_FALSE(v->isLayerVisibleInView(layer(9)));
  EXPECT_TRUE(v->isLayerVisibleInView(nullptr));
  v->mergeFrozenLayers();
  EXPECT_TRUE(v->changedFrozenLayers().empty()) << "without modelled roots nobody is told";

  v->eraseAll();  // a root without a model keeps a view from ever being valid
  v->add(drawable, model);
  v->clearFrozenLayers();
  v->freezeLayer(layer(5));
  v->freezeLayer(layer(9));
  v->mergeFrozenLayers();  // {5, 9} applied
  v->drawn();
  // Applied so far is {5, 9}; these three calls make the wanted set {3, 9, 12}. The merge reports
  // what is in just one of the two sets, in ascending order: 3, 5 and 12, while 9 is in both and
  // stays out.
  v->thawLayer(layer(5));
  v->freezeLayer(layer(12));
  v->freezeLayer(layer(3));
  EXPECT_FALSE(v->isValid());
  v->mergeFrozenLayers();
  EXPECT_EQ(v->changedFrozenLayers(), (std::vector<OdDbStub*>{layer(3), layer(5), layer(12)}));
  EXPECT_EQ(testModel.log.back(), "invalidate 131072") << "the models hear of the frozen layers";
  v->drawn();
  v->thawLayer(layer(77));
  EXPECT_FALSE(v->isValid()) << "thawing a layer that was not frozen still flags the models";
  v->mergeFrozenLayers();
  EXPECT_TRUE(v->isValid()) << "nothing changed after all";
}

}  // namespace
