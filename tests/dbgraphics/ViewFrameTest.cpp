// The camera frame that stored views report (twist, view centre, zero directions) and the
// realignment of bound blocks measured in eye coordinates.
#include <cmath>
#include "DbGraphicsTestSupport.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbViewFrame.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// Components are compared to within 1e-9 because the frames come from sines and cosines: cos(M_PI
// / 2) is about 6e-17 in floating point, so an exact comparison with 0 would fail.
void expectVector(const OdGeVector3d& actual, const OdGeVector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST(ViewFrame, UpVectorFollowsDirectionAndTwist) {
  const double s = 1.0 / std::sqrt(2.0);
  struct Case {
    // Directions need not have unit length, as {0, 0, 5} shows, but the expected up vector does.
    // In plan view a twist t gives (sin t, cos t, 0), so M_PI / 2 turns up from +Y to +X.
    OdGeVector3d direction;
    double twist;
    OdGeVector3d up;
  } cases[] = {
      {{0, 0, 1}, 0.0, {0, 1, 0}},  {{0, 0, 1}, M_PI / 2, {1, 0, 0}}, {{0, 0, 5}, M_PI, {0, -1, 0}},
      {{0, 0, 0}, 0.0, {0, 1, 0}},  // no direction counts as the plan view
      {{1, 0, 0}, 0.0, {0, 0, 1}},  // side views keep world Z up
      {{1, -1, 0}, 0.0, {0, 0, 1}}, {{0, 0, -1}, 0.0, {0, 1, 0}},  // looking up: the arbitrary-axis
                                                                   // frame of -Z
      {{0, -1, 1}, 0.0, {0, s, s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twist);
    expectVector(odViewUpVector(c.direction, c.twist), c.up);
  }
}

TEST(ViewFrame, TwistIsRecoveredFromTheXAxis) {
  // 5.0 lies above M_PI and must come back as 5.0, not as 5.0 - 2 * M_PI, so the recovered twist
  // is not folded into -M_PI..M_PI.
  for (double twist : {0.0, 0.3, M_PI / 2, M_PI, 5.0}) {
    for (const OdGeVector3d& direction :
         {OdGeVector3d(0, 0, 1), OdGeVector3d(1, -1, 1), OdGeVector3d(0, 0, -2)}) {
      const OdGeVector3d up = odViewUpVector(direction, twist);
      // Up crossed with the direction gives the view's right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
      // The direction is normalised first because two of the three are longer than 1.
      const OdGeVector3d xAxis = up.crossProduct(direction.normal());
      EXPECT_NEAR(odViewTwistFor(direction, xAxis), twist, 1e-9);
    }
  }
}

TEST(ViewFrame, BoundBlocksRealignOnlyAlongTheAxes) {
  struct Case {
    double angle;
    bool box;
  } cases[] = {{0.0, true}, {M_PI / 2, true}, {M_PI, true}, {M_PI / 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    OdGeBoundBlock3d block(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0));
    // With the box flag cleared before the turn, a true isBox() afterwards is the work of
    // odRealignBoundBlock.
    block.setToBox(false);
    block.transformBy(OdGeMatrix3d::rotation(c.angle, OdGeVector3d::kZAxis));
    EXPECT_EQ(odRealignBoundBlock(block), c.box);
    EXPECT_EQ(block.isBox(), c.box);
    if (c.box) {
      OdGePoint3d lo, hi;
      block.getMinMaxPoints(lo, hi);
      // A quarter turn swaps the 2 by 1 extents, leaving a width of 1 along x, while a half turn
      // keeps 2.
      EXPECT_NEAR(hi.x - lo.x, c.angle == M_PI / 2 ? 1.0 : 2.0, 1e-9);
    }
  }
}

class StoredViewFrameTest : public DbGraphicsTest {};

TEST_F(StoredViewFrameTest, RecordsAndViewportsReportTheirTwistedFrame) {
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  record->setViewDirection(OdGeVector3d(0, 0, 1));
  record->setTarget(OdGePoint3d(10, 10, 0));
  record->setCenterPoint(OdGePoint2d(2, 1));
  record->setViewTwist(M_PI / 2);
  OdDbAbstractViewPEBase* recordPE = odDbViewportRecordViewPE();
  expectVector(recordPE->upVector(record.get()), OdGeVector3d(1, 0, 0));
  // Turned a quarter: the view's right is world -Y, its up world +X.
  const OdGePoint3d center = recordPE->viewCenter(record.get());
  // Target (10, 10) plus 2 along the right (0, -1) plus 1 along up (1, 0) gives (11, 8).
  EXPECT_NEAR(center.x, 11.0, 1e-9);
  EXPECT_NEAR(center.y, 8.0, 1e-9);

  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setViewDirection(OdGeVector3d(0, 0, 0));
  viewport->setViewCenter(OdGePoint2d(2, 1));
  OdDbAbstractViewPEBase* viewportPE = odDbViewportEntityViewPE();
  expectVector(viewportPE->direction(viewport.get()), OdGeVector3d(0, 0, 1));
  const OdGePoint3d moved = viewportPE->viewCenter(viewport.get());
  EXPECT_NEAR(moved.x, 2.0, 1e-9);
  EXPECT_NEAR(moved.y, 1.0, 1e-9);
  viewport->setTwistAngle(M_PI / 2);
  expectVector(viewportPE->upVector(viewport.get()), OdGeVector3d(1, 0, 0));
}

}  // namespace
