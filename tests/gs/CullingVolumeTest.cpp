// Culling volumes: the plan rectangle and view box of parallel views, frustums of perspective
// views, their moves, and the boxes, spheres and oriented boxes classified against them.
#include <gtest/gtest.h>
#include <cmath>
#include "GsTestEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsCullingVolume.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

using CV = OdGsCullingVolume;

OdGsCullBox box(double x0, double y0, double z0, double x1, double y1, double z1) {
  return OdGsCullBox(OdGeExtents3d(OdGePoint3d(x0, y0, z0), OdGePoint3d(x1, y1, z1)));
}

// A plan view of the rectangle [-10, 10] x [-5, 5].
OdSmartPtr<OdGsOrthoCullingVolumeImpl> planVolume() {
  auto v = OdRxObjectImpl<OdGsOrthoCullingVolumeImpl>::createObject();
  v->setOrtho(OdGePoint3d(0, 0, 3), -OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, 20, 10);
  return v;
}

TEST(CullingVolumeTest, PlanRectangleClassifiesByXAndYOnly) {
  auto v = planVolume();
  ASSERT_EQ(v->form(), OdGsOrthoCullingVolumeImpl::kPlanRect);
  EXPECT_EQ(v->planZ(), 3.0);
  struct Case {
    OdGsCullBox shape;
    CV::Classification expected;
    const char* why;
  } cases[] = {
      {box(-1, -1, -1e6, 1, 1, -1e6 + 1), CV::kCullInside, "depth never counts"},
      {box(10, 0, 0, 12, 1, 0), CV::kCullIntersects, "touching the edge overlaps"},
      {box(10.001, 0, 0, 12, 1, 0), CV::kCullOutside, ""},
      {box(-20, -20, 0, 20, 20, 0), CV::kCullIntersects, "covering the rectangle"},
      {box(-10, -5, 0, 10, 5, 0), CV::kCullInside, "exactly the rectangle"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(v->classify(c.shape), c.expected) << c.why;
    EXPECT_EQ(v->intersects(c.shape), c.expected != CV::kCullOutside) << c.why;
  }
  EXPECT_EQ(v->classify(OdGsCullSphere(OdGePoint3d(0, 0, 0), 5)), CV::kCullInside)
      << "edge distance equal to the radius is not crossing";
  EXPECT_EQ(v->classify(OdGsCullSphere(OdGePoint3d(0, 0, 0), 5.001)), CV::kCullIntersects);
  EXPECT_EQ(v->classify(OdGsCullSphere(OdGePoint3d(13, 9, 0), 5.01)), CV::kCullIntersects)
      << "near the corner";
  EXPECT_EQ(v->classify(OdGsCullSphere(OdGePoint3d(13, 9, 0), 4.99)), CV::kCullOutside);

  const OdGeVector3d diag = OdGeVector3d(1, 1, 0) * (2 / std::sqrt(2.0)),
                     anti = OdGeVector3d(-1, 1, 0) * (2 / std::sqrt(2.0));
  EXPECT_EQ(v->classify(OdGsCullOrientedBox(
                OdGeBoundBlock3d(OdGePoint3d(0, 0, 50), diag, anti, OdGeVector3d(0, 0, 1)))),
            CV::kCullInside);
  EXPECT_EQ(v->classify(OdGsCullOrientedBox(
                OdGeBoundBlock3d(OdGePoint3d(9.5, 0, 0), diag, anti, OdGeVector3d(0, 0, 1)))),
            CV::kCullIntersects);
  EXPECT_EQ(v->classify(OdGsCullOrientedBox(
                OdGeBoundBlock3d(OdGePoint3d(12, 0, 0), diag, anti, OdGeVector3d(0, 0, 1)))),
            CV::kCullOutside);
}

TEST(CullingVolumeTest, PlanTransformsKeepTheRectangleOthersTurnItIntoAViewBox) {
  auto v = planVolume();
  OdGeMatrix3d scaleMove =
      OdGeMatrix3d::translation(OdGeVector3d(100, 50, 7)) * OdGeMatrix3d::scaling(2);
  scaleMove(2, 2) = 1.0;  // a plan transform leaves z scale alone
  v->transformBy(scaleMove);
  ASSERT_EQ(v->form(), OdGsOrthoCullingVolumeImpl::kPlanRect);
  EXPECT_DOUBLE_EQ(v->planRect()[0], 80);
  EXPECT_DOUBLE_EQ(v->planRect()[3], 60);
  EXPECT_DOUBLE_EQ(v->planZ(), 10) << "moved by the z translation only";

  auto turned = planVolume();
  turned->transformBy(OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis));
  EXPECT_EQ(turned->form(), OdGsOrthoCullingVolumeImpl::kViewBox);
  // A quarter turn: the rectangle now spans x in [-5, 5], y in [-10, 10].
  auto quarter = planVolume();
  quarter->transformBy(OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis));
  ASSERT_EQ(quarter->form(), OdGsOrthoCullingVolumeImpl::kViewBox);
  EXPECT_EQ(quarter->classify(box(-1, 8, 100, 1, 9, 101)), CV::kCullInside)
      << "the view box ignores depth too";
  EXPECT_EQ(quarter->classify(box(6, 0, 0, 7, 1, 0)), CV::kCullOutside);
  EXPECT_EQ(quarter->classify(box(4, 0, 0, 7, 1, 0)), CV::kCullIntersects);
  EXPECT_EQ(quarter->classify(OdGsCullSphere(OdGePoint3d(0, 0, 40), 5)), CV::kCullInside);
  EXPECT_EQ(quarter->classify(OdGsCullSphere(OdGePoint3d(0, 0, 40), 5.5)), CV::kCullIntersects);
  EXPECT_EQ(quarter->classify(OdGsCullSphere(OdGePoint3d(9, 0, 0), 3.9)), CV::kCullOutside);

  auto empty = OdRxObjectImpl<OdGsOrthoCullingVolumeImpl>::createObject();
  empty->transformBy(OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis));
  EXPECT_EQ(empty->classify(box(0, 0, 0, 1, 1, 1)), CV::kCullOutside)
      << "an empty volume stays empty";
}

TEST(CullingVolumeTest, SideViewBuildsAViewBoxAcrossTheViewDirection) {
  auto v = OdRxObjectImpl<OdGsOrthoCullingVolumeImpl>::createObject();
  // Looking along +Y with Z up: the field spans x in [-10, 10] and z in [-5, 5].
  v->setOrtho(OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 20, 10);
  ASSERT_EQ(v->form(), OdGsOrthoCullingVolumeImpl::kViewBox);
  EXPECT_EQ(v->classify(box(-1, 500, -1, 1, 501, 1)), CV::kCullInside);
  EXPECT_EQ(v->classify(box(-1, 0, 6, 1, 1, 7)), CV::kCullOutside);
  EXPECT_EQ(v->classify(box(-1, 0, 4, 1, 1, 7)), CV::kCullIntersects);
}

// Looking down -Z from the origin, 90 degrees high and wide, near 1 and far 100.
OdSmartPtr<OdGsFrustumCullingVolumeImpl> frustum(unsigned planes) {
  auto v = OdRxObjectImpl<OdGsFrustumCullingVolumeImpl>::createObject();
  v->setFrustum(OdGePoint3d(0, 0, 0), -OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, OdaPI / 2, 1.0,
                planes, 1, 100);
  return v;
}

TEST(CullingVolumeTest, FrustumSidesPointInwardAndThePlaneCountDecidesDepth) {
  auto sides = frustum(4);
  for (unsigned i = 0; i < 6; ++i) {
    ASSERT_TRUE(sides->planeEnabled(i));
    EXPECT_GE(sides->plane(i).signedDistanceTo(OdGePoint3d(0, 0, -50)), 0.0) << "plane " << i;
  }
  EXPECT_EQ(sides->classify(box(-1, -1, -1e6, 1, 1, -1e6 + 1)), CV::kCullInside)
      << "four planes never cut depth";
  EXPECT_EQ(sides->classify(box(-1, -1, 5, 1, 1, 6)), CV::kCullOutside)
      << "behind the camera the sides cross";
  EXPECT_EQ(sides->classify(box(-1, -1, -10, 30, 1, -9)), CV::kCullIntersects);
  EXPECT_EQ(sides->classify(OdGsCullSphere(OdGePoint3d(8, 0, -10), 2)), CV::kCullIntersects)
      << "centre inside, closer to a side than the radius";
  EXPECT_EQ(sides->classify(OdGsCullSphere(OdGePoint3d(0, 0, -10), 2)), CV::kCullInside);
  EXPECT_EQ(sides->classify(OdGsCullSphere(OdGePoint3d(20, 0, -10), 2)), CV::kCullOutside);

  auto all = frustum(9);
  EXPECT_EQ(all->planeCount(), 6u) << "a count above 6 acts as 6";
  EXPECT_EQ(all->classify(box(-1, -1, -1e6, 1, 1, -1e6 + 1)), CV::kCullOutside);
  EXPECT_EQ(all->classify(box(-0.2, -0.2, -1.5, 0.2, 0.2, -0.5)), CV::kCullIntersects)
      << "crossing the near plane";
  EXPECT_EQ(all->classify(box(-0.2, -0.2, -0.9, 0.2, 0.2, -0.5)), CV::kCullOutside)
      << "between camera and near plane";
  const OdGeBoundBlock3d block(OdGePoint3d(-1, -1, -20), OdGeVector3d(2, 0, 0),
                               OdGeVector3d(0, 2, 0), OdGeVector3d(0, 0, 2));
  EXPECT_EQ(all->classify(OdGsCullOrientedBox(block)), CV::kCullInside);

  auto none = frustum(0);
  EXPECT_EQ(none->classify(box(1e6, 1e6, 1e6, 1e6 + 1, 1e6 + 1, 1e6 + 1)), CV::kCullInside);
  EXPECT_TRUE(none->intersects(OdGsCullSphere(OdGePoint3d(1e9, 0, 0), 1)));
}

TEST(CullingVolumeTest, FrustumMovesWithItsPlanesAndDegenerateSidesAreDropped) {
  auto v = frustum(6);
  v->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1000, 0, 0)));
  EXPECT_EQ(v->classify(box(999, -1, -20, 1001, 1, -19)), CV::kCullInside);
  EXPECT_EQ(v->classify(box(-1, -1, -20, 1, 1, -19)), CV::kCullOutside);

  auto flat = OdRxObjectImpl<OdGsFrustumCullingVolumeImpl>::createObject();
  flat->setFrustumByAngles(OdGePoint3d(0, 0, 0), -OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                           OdaPI / 2, false, 0.0, 6, 1, 100);
  // A zero-height near rectangle: its left and right edges have no length, so those sides drop out;
  // bottom and top coincide and leave a slab of no thickness.
  EXPECT_TRUE(flat->planeEnabled(0));
  EXPECT_FALSE(flat->planeEnabled(1));
  EXPECT_TRUE(flat->planeEnabled(2));
  EXPECT_FALSE(flat->planeEnabled(3));
  EXPECT_EQ(flat->classify(box(1e3, -1, -20, 1e3 + 1, 1, -19)), CV::kCullIntersects)
      << "width bounded by nothing";
  EXPECT_EQ(flat->classify(box(-1, 40, -20, 1, 41, -19)), CV::kCullOutside);
}

TEST(CullingVolumeTest, ContentCopiesOnlyBetweenVolumesOfOneKind) {
  auto source = frustum(6), target = frustum(4);
  source->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -500)));
  target->copyFrom(source.get());
  EXPECT_EQ(target->planeCount(), 6u);
  EXPECT_EQ(target->classify(box(-1, -1, -520, 1, 1, -519)), CV::kCullInside);

  auto ortho = planVolume();
  try {
    ortho->copyFrom(source.get());
    FAIL() << "a frustum cannot be copied into an ortho volume";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
  }
  auto side = OdRxObjectImpl<OdGsOrthoCullingVolumeImpl>::createObject();
  side->setOrtho(OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, 20, 10);
  ortho->copyFrom(side.get());
  EXPECT_EQ(ortho->form(), OdGsOrthoCullingVolumeImpl::kViewBox);
}

using ViewCullingTest = GsTestEnvironment;

TEST_F(ViewCullingTest, ViewKeepsAVolumeOnlyWhileItsDeviceAsksAndFollowsTheCamera) {
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  OdGsViewPtr made = device->createView();
  auto& view = static_cast<OdGsViewImpl&>(*made);
  view.setScreenRect(0.0, 100.0, 100.0, 0.0);
  view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 10.0);
  const OdGsCullBox farAway = box(100, 100, 0, 101, 101, 1);
  EXPECT_EQ(view.cullingVolume(), nullptr);
  EXPECT_TRUE(view.intersects(farAway));
  EXPECT_EQ(view.classify(farAway), CV::kCullInside);

  device->setDeviceFlag(OdGsBaseVectorizeDevice::kCullingVolumes, true);
  ASSERT_NE(view.cullingVolume(), nullptr);
  EXPECT_EQ(view.cullingVolume()->volumeType(), CV::kOrthoVolume);
  EXPECT_FALSE(view.intersects(farAway));
  view.setView(OdGePoint3d(100, 100, 10), OdGePoint3d(100, 100, 0), OdGeVector3d(0, 1, 0), 10.0,
               10.0);
  EXPECT_EQ(view.classify(farAway), CV::kCullInside) << "rebuilt after the camera moved";
  view.transformBy(OdGeMatrix3d::translation(OdGeVector3d(50, 0, 0)));
  EXPECT_FALSE(view.intersects(farAway));

  view.setView(OdGePoint3d(100, 100, 10), OdGePoint3d(100, 100, 0), OdGeVector3d(0, 1, 0), 10.0,
               10.0, OdGsView::kPerspective);
  ASSERT_NE(view.cullingVolume(), nullptr);
  EXPECT_EQ(view.cullingVolume()->volumeType(), CV::kFrustumVolume);
  EXPECT_EQ(view.classify(box(99.5, 99.5, -500, 100.5, 100.5, -499)), CV::kCullInside);
  EXPECT_FALSE(view.intersects(box(0, 0, 0, 1, 1, 1)));

  device->setDeviceFlag(OdGsBaseVectorizeDevice::kCullingVolumes, false);
  EXPECT_EQ(view.cullingVolume(), nullptr);
}

// A dependent viewport takes the reference view's volume through the pixels both show: only
// the part of its field that lies on the reference's pixels stays inside.
TEST_F(ViewCullingTest, ADependentViewSeesOnlyWhatLiesOnItsReferencesPixels) {
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  device->setDeviceFlag(OdGsBaseVectorizeDevice::kCullingVolumes, true);
  const auto addView = [&](OdUInt32 clientFlags) -> OdGsViewImpl& {
    OdGsClientViewInfo info;
    info.viewportFlags = clientFlags;
    OdGsViewPtr made = device->createViewFor(info);
    device->addView(made.get());
    return static_cast<OdGsViewImpl&>(*made);
  };
  OdGsViewImpl& reference = addView(OdGsClientViewInfo::kDependentGeometry);
  reference.setScreenRect(0.0, 100.0, 100.0, 0.0);
  reference.setView(OdGePoint3d(5, 5, 10), OdGePoint3d(5, 5, 0), OdGeVector3d(0, 1, 0), 10, 10);
  OdGsViewImpl& dependent = addView(OdGsClientViewInfo::kDependentViewport);
  // Overlaps the reference's pixels in its upper left quarter only (y grows downwards).
  dependent.setScreenRect(50.0, 150.0, 150.0, 50.0);
  dependent.setView(OdGePoint3d(1000, 1000, 10), OdGePoint3d(1000, 1000, 0), OdGeVector3d(0, 1, 0),
                    10, 10);
  EXPECT_TRUE(dependent.intersects(box(996, 1003, 0, 997, 1004, 1)));
  EXPECT_FALSE(dependent.intersects(box(1003, 1003, 0, 1004, 1004, 1)));
  EXPECT_FALSE(dependent.intersects(box(996, 996, 0, 997, 997, 1)));
  EXPECT_FALSE(dependent.intersects(box(1003, 996, 0, 1004, 997, 1)));

  // A perspective view builds its own.
  dependent.setView(OdGePoint3d(1000, 1000, 10), OdGePoint3d(1000, 1000, 0), OdGeVector3d(0, 1, 0),
                    10, 10, OdGsView::kPerspective);
  ASSERT_NE(dependent.cullingVolume(), nullptr);
  EXPECT_EQ(dependent.cullingVolume()->volumeType(), CV::kFrustumVolume);
  device->eraseView(&dependent);
  device->eraseView(&reference);
}

}  // namespace
