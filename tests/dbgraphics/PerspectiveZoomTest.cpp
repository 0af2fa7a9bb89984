// Zoom to extents of a perspective graphics view: the field angles stay, the box fits the
// frustum tightly, the viewing direction is kept.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "DbGraphicsTestSupport.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {
class PerspectiveViewBase : public RecordingViewBase {
 public:
  bool isPerspective() const override { return true; }
};
using PerspectiveView = OdStaticRxObject<PerspectiveViewBase>;

// The largest of |x| / (room in front of the apex) over the box corners, per axis: 1 for a box
// that touches the frustum's side, below 1 inside it.
struct Fill {
  double across = 0.0, upward = 0.0;
};

Fill fillOf(const OdGsView& view, const OdGeExtents3d& box) {
  const double w = view.fieldWidth(), h = view.fieldHeight();
  const double focal = 50.0 / 42.0 * std::sqrt(w * w + h * h);
  const OdGeVector3d z = (view.position() - view.target()).normal();
  const OdGeVector3d y = view.upVector().normal();
  const OdGeVector3d x = y.crossProduct(z);
  Fill fill;
  for (int corner = 0; corner < 8; ++corner) {
    const OdGePoint3d p((corner & 1) ? box.maxPoint().x : box.minPoint().x,
                        (corner & 2) ? box.maxPoint().y : box.minPoint().y,
                        (corner & 4) ? box.maxPoint().z : box.minPoint().z);
    const OdGeVector3d v = p - view.target();
    const double room = focal - v.dotProduct(z);
    EXPECT_GT(room, 0.0) << "corner behind the apex";
    fill.across = std::max(fill.across, std::fabs(v.dotProduct(x)) / (room * w / focal * 0.5));
    fill.upward = std::max(fill.upward, std::fabs(v.dotProduct(y)) / (room * h / focal * 0.5));
  }
  return fill;
}
class PerspectiveZoom : public DbGraphicsTest {};
}  // namespace

TEST_F(PerspectiveZoom, KeepsFieldAnglesAndFitsTheBoxOnTheTighterAxis) {
  struct Case {
    double width, height;
    OdGePoint3d min, max;
    OdGeVector3d direction;
  };
  const Case cases[] = {
      {2.0, 2.0, {-1, -1, -1}, {1, 1, 1}, {0, 0, 10}},
      {4.0, 2.0, {2, 0, -1}, {4, 3, 2}, {0, 0, 5}},   // tall box in a wide view
      {1.0, 3.0, {-5, 1, 0}, {7, 2, 1}, {3, -4, 6}},  // wide box, oblique view
  };
  for (const Case& c : cases) {
    PerspectiveView view;
    view.setView(OdGePoint3d::kOrigin + c.direction, OdGePoint3d::kOrigin,
                 c.direction.perpVector().normal(), c.width, c.height, OdGsView::kPerspective);
    const OdGeExtents3d box(c.min, c.max);
    OdGeBoundBlock3d eyeBox(c.min, c.max);
    eyeBox.transformBy(view.viewingMatrix());
    EXPECT_TRUE(odAbstractViewPeForGsView()->zoomExtents(&view, &eyeBox, 1.02));

    EXPECT_TRUE((view.position() - view.target()).isEqualTo(c.direction)) << "direction kept";
    EXPECT_NEAR(view.fieldWidth() / view.fieldHeight(), c.width / c.height, 1e-9);
    const Fill fill = fillOf(view, box);
    EXPECT_LE(fill.across, 1.0 + 1e-9);
    EXPECT_LE(fill.upward, 1.0 + 1e-9);
    EXPECT_NEAR(std::max(fill.across, fill.upward), 1.0, 1e-9) << "fits tightly";
  }
}

TEST_F(PerspectiveZoom, WithoutExtentsTheViewIsLeftAlone) {
  // A view that cannot measure what it shows has nothing to fit.
  PerspectiveView view;
  view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 2, 2,
               OdGsView::kPerspective);
  EXPECT_FALSE(odAbstractViewPeForGsView()->zoomExtents(&view, nullptr, 1.02));
  EXPECT_EQ(view.target(), OdGePoint3d::kOrigin);
  EXPECT_EQ(view.fieldWidth(), 2.0);
}
