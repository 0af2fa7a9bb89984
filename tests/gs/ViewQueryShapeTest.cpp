// Query shapes built from a view: everything for unknown extents, nothing where clipping or the
// camera leaves no room, a box for parallel views (axis-aligned when the view is), a frustum for
// perspective ones, and selection areas that still hit when they have no width.
#include <gtest/gtest.h>
#include <set>
#include "GsTestEnvironment.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdSiSpatialIndex.h"
#include "gs/OdSiViewQueryShape.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

struct QueryBoxEntity : OdSiEntity {
  OdGeExtents3d box;
  explicit QueryBoxEntity(const OdGeExtents3d& b) : box(b) {}
  bool extents(OdGeExtents3d& out) const override {
    out = box;
    return true;
  }
};

struct QueryCollector : OdSiVisitor {
  std::set<OdSiEntity*> seen, inside;
  void visit(OdSiEntity* e, bool completelyInside) override {
    seen.insert(e);
    if (completelyInside) inside.insert(e);
  }
};

OdGeExtents3d cube(double x, double y, double z, double size = 1.0) {
  return OdGeExtents3d(OdGePoint3d(x, y, z), OdGePoint3d(x + size, y + size, z + size));
}

class ViewQueryShapeTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    m_view = OdRxObjectImpl<OdGsViewImpl>::createObject();
    // 10 by 10 units around the origin on 100 by 100 pixels, looking down -z.
    m_view->setScreenRect(0.0, 100.0, 100.0, 0.0);
    lookDown(OdGsView::kParallel);
  }
  void TearDown() override {
    m_view.release();
    GsTestEnvironment::TearDown();
  }
  void lookDown(OdGsView::Projection projection) {
    m_view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 10.0,
                    projection);
  }
  // Indexes the boxes and answers which a query with the view's shape reports.
  QueryCollector query(const std::vector<OdGeExtents3d>& boxes, const OdSiShape** used = nullptr,
                       int pointCount = 0, const OdGePoint2d* points = nullptr) {
    m_entities.clear();
    OdSiSpatialIndexPtr index;
    OdSiSpatialIndex::createIndexInto(index, 0, 0, 30, 2);
    OdGeExtents3d all;
    for (const auto& b : boxes) {
      m_entities.push_back(std::make_unique<QueryBoxEntity>(b));
      all.addExt(b);
    }
    for (auto& e : m_entities) index->insert(e.get());
    const OdSiShape& shape = m_shape.build(*m_view, all, pointCount, points);
    if (used) *used = &shape;
    QueryCollector c;
    index->query(shape, c);
    return c;
  }
  OdSiEntity* entity(std::size_t i) const { return m_entities[i].get(); }

  OdSmartPtr<OdGsViewImpl> m_view;
  OdSi::ViewQueryShape m_shape;
  std::vector<std::unique_ptr<QueryBoxEntity>> m_entities;
};

TEST_F(ViewQueryShapeTest, UnknownExtentsGiveEverythingAndEmptyClipRangesNothing) {
  EXPECT_EQ(&m_shape.build(*m_view, OdGeExtents3d()), &OverallSpace::instance());
  m_view->setFrontClipEnabled(true);
  m_view->setBackClipEnabled(true);
  m_view->setFrontClip(-2);
  m_view->setBackClip(3);
  EXPECT_EQ(&m_shape.build(*m_view, cube(0, 0, 0)), &NoSpace::instance())
      << "back clip in front of front clip";
  m_view->setFrontClip(-5);
  m_view->setBackClip(-8);
  EXPECT_EQ(&m_shape.build(*m_view, cube(0, 0, 0)), &NoSpace::instance())
      << "clip range misses the depth";
  m_view->setFrontClip(0.5);
  const OdSiShape* used = nullptr;
  const QueryCollector c = query({cube(0, 0, 0), cube(0, 0, -20)}, &used);
  EXPECT_EQ(used, &m_shape.box());
  EXPECT_TRUE(c.seen.count(entity(0)));
  EXPECT_FALSE(c.seen.count(entity(1))) << "behind the back clip";
}

TEST_F(ViewQueryShapeTest, ParallelViewsGiveBoxesTheExtentsThemselvesWhenAllIsSeen) {
  const OdSiShape* used = nullptr;
  QueryCollector all = query({cube(-4, -4, -50), cube(2, 2, 30), cube(0, -1, 0)}, &used);
  EXPECT_EQ(used, &m_shape.box());
  EXPECT_TRUE(m_shape.box().block().isBox());
  EXPECT_TRUE(m_shape.box().block().extents().isEqualTo(
      OdGeExtents3d(OdGePoint3d(-4, -4, -50), OdGePoint3d(3, 3, 31))));
  EXPECT_EQ(all.seen.size(), 3u);

  QueryCollector part = query({cube(-4, -4, 0), cube(20, 0, 0), cube(4.5, 0, 0)});
  EXPECT_EQ(part.seen, (std::set<OdSiEntity*>{entity(0), entity(2)}));
  EXPECT_TRUE(m_shape.box().block().isBox());
  EXPECT_LE(m_shape.box().block().extents().maxPoint().x, 5.0 + 1e-9) << "tightened to the field";

  // Looking along -x with z up: the field spans y and z, the depth runs along x.
  m_view->setView(OdGePoint3d(10, 0, 0), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), 10.0, 10.0);
  QueryCollector side = query({cube(-100, 0, 0), cube(0, 0, 7), cube(0, 20, 0)});
  EXPECT_FALSE(m_shape.box().block().isBox()) << "a turned view gives a parallelepiped";
  EXPECT_EQ(side.seen, (std::set<OdSiEntity*>{entity(0)}));
}

TEST_F(ViewQueryShapeTest, ZeroWidthSelectionStillHitsInAParallelView) {
  const OdGePoint2d click[2] = {OdGePoint2d(1.5, 1.5), OdGePoint2d(1.5, 1.5)};
  QueryCollector c = query({cube(1, 1, 0), cube(3, 3, 0), cube(1.55, 1.55, 0)}, nullptr, 2, click);
  EXPECT_EQ(c.seen, (std::set<OdSiEntity*>{entity(0), entity(2)})) << "one pixel is 0.1 units here";
  const OdGePoint2d missed[1] = {OdGePoint2d(-3, -3)};
  const OdSiShape* used = nullptr;
  QueryCollector none = query({cube(1, 1, 0), cube(3, 3, 0)}, &used, 1, missed);
  EXPECT_EQ(used, &NoSpace::instance());
  EXPECT_TRUE(none.seen.empty());
}

TEST_F(ViewQueryShapeTest, PerspectiveViewsGiveAFrustumWithTheCameraAsApex) {
  lookDown(OdGsView::kPerspective);
  const OdSiShape* used = nullptr;
  // Far below the target the frustum is wide; above the camera nothing is seen.
  QueryCollector c =
      query({cube(-0.5, -0.5, 0), cube(30, 0, -200), cube(0, 0, 100), cube(60, 0, 0)}, &used);
  EXPECT_EQ(used, &m_shape.volume());
  EXPECT_EQ(c.seen, (std::set<OdSiEntity*>{entity(0), entity(1)}));
  QueryCollector seen = query({cube(-0.5, -0.5, 0), cube(1, 1, -3)}, &used);
  EXPECT_EQ(used, &m_shape.box()) << "a frustum holding all the extents gives them back as a box";
  EXPECT_EQ(seen.seen.size(), 2u);
  const OdGePoint2d area[2] = {OdGePoint2d(-1, -1), OdGePoint2d(0, 0)};
  QueryCollector picked =
      query({cube(-0.8, -0.8, 0, 0.3), cube(2, 2, 0), cube(-2, -2, -20, 0.5)}, nullptr, 2, area);
  EXPECT_TRUE(picked.seen.count(entity(0)));
  EXPECT_FALSE(picked.seen.count(entity(1)));
  EXPECT_TRUE(picked.seen.count(entity(2))) << "the selection frustum widens with depth";
}

TEST(BBoxShapeTest, ContainmentChecksEveryCornerOfTheBox) {
  // A sheared block holding six corners of the unit box but not (1, 1, low z) nor (0, 0, high z):
  // a test of six corners would take the box as contained.
  OdSi::BBox sheared(OdGeBoundBlock3d(OdGePoint3d(-0.65, 0.45, 0), OdGeVector3d(0.7, 0.7, 0),
                                      OdGeVector3d(1.1, -1.1, 0), OdGeVector3d(0.5, 0.5, 1)));
  const OdGeTol tol(1e-10, 1e-10);
  const OdGeExtents3d unitBox(OdGePoint3d(0, 0, 0.05), OdGePoint3d(1, 1, 0.95));
  EXPECT_FALSE(sheared.contains(unitBox, false, tol));
  EXPECT_TRUE(sheared.intersects(unitBox, false, tol));
  EXPECT_TRUE(sheared.contains(
      OdGeExtents3d(OdGePoint3d(0.4, 0.4, 0.5), OdGePoint3d(0.6, 0.6, 0.5)), false, tol));
  EXPECT_FALSE(
      sheared.intersects(OdGeExtents3d(OdGePoint3d(5, -5, 0), OdGePoint3d(6, -4, 0)), false, tol));
}

}  // namespace
