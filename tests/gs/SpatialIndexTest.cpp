// The spatial index: collecting then building, placement and splitting, root growth and
// shrinking, entities without usable extents, and query results checked against brute force.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>
#include "gs/OdSiIndexImpl.h"

namespace {

// Exercises the spatial index through its public calls and, for counters and tree shape, through
// its implementation class. Entities inserted before the first extents() or query() are only
// collected; that call builds the tree, and later insertions are placed into it, growing the root
// when needed. BoxEntity supplies a box that a test can change after insertion, and Collector
// records what a query reports. The index is given entity addresses, so the tests finish filling
// their vectors before inserting from them.
struct BoxEntity : OdSiEntity {
  OdGeExtents3d box;
  bool has = true;
  BoxEntity() = default;
  BoxEntity(const OdGePoint3d& lo, const OdGePoint3d& hi) : box(lo, hi) {}
  // Leaves the output untouched when there is no box; the false result is what tells the index
  // that the entity has no extents.
  bool extents(OdGeExtents3d& out) const override {
    if (has) out = box;
    return has;
  }
};

// Counts reports per entity instead of keeping a plain set, so a double report shows as 2. If an
// entity is reported more than once, inside holds the flag of the last report.
struct Collector : OdSiVisitor {
  std::map<OdSiEntity*, int> seen;
  std::map<OdSiEntity*, bool> inside;
  void visit(OdSiEntity* entity, bool completelyInside) override {
    ++seen[entity];
    inside[entity] = completelyInside;
  }
  // Uses count because operator[] would add the missing entity and falsify seen.size().
  bool has(OdSiEntity* e) const { return seen.count(e) != 0; }
};

BoxEntity boxAt(double x, double y, double z, double size = 1.0) {
  return BoxEntity(OdGePoint3d(x, y, z), OdGePoint3d(x + size, y + size, z + size));
}

// Takes capacity before depth, while createIndexInto takes depth first. Tests pass a small
// capacity to provoke splits with few entities, and a depth of 0 to forbid them.
OdSiSpatialIndexPtr makeIndex(int flags = 0, int capacity = 20, int depth = 30) {
  OdSiSpatialIndexPtr index;
  OdSiSpatialIndex::createIndexInto(index, flags, 0, depth, capacity, 1e-10);
  return index;
}

// The cast is unchecked and relies on createIndexInto having made an IndexImpl.
OdSi::IndexImpl& impl(const OdSiSpatialIndexPtr& index) {
  return static_cast<OdSi::IndexImpl&>(*index);
}

// Covers each usable box in these tests, so a query with it should report all of them as
// completely inside.
const OdSi::Extent3d kEverywhere(OdGeExtents3d(OdGePoint3d(-1e9, -1e9, -1e9),
                                               OdGePoint3d(1e9, 1e9, 1e9)));
// Meets no usable box in these tests. A query with it builds the collected entities and reports
// only those without usable extents.
const OdSi::Extent3d kFarAway(OdGeExtents3d(OdGePoint3d(1e8, 1e8, 1e8),
                                            OdGePoint3d(1e8 + 1, 1e8 + 1, 1e8 + 1)));

TEST(SpatialIndexTest, EmptyIndexHasNoExtentsAndReportsNothing) {
  auto index = makeIndex();
  Collector c;
  index->query(kEverywhere, c);
  EXPECT_TRUE(c.seen.empty());
  OdGeExtents3d ext;
  EXPECT_FALSE(index->extents(ext));
  // The query ends collecting even though nothing was inserted.
  EXPECT_FALSE(impl(index).isCollecting());
}

TEST(SpatialIndexTest, CollectedEntitiesAreBuiltIntoACubeAtTheFirstQuery) {
  auto index = makeIndex();
  // Together the boxes run from (-2, 0, 0) to (8, 2, 4), so the sizes are 10, 2 and 4. The root
  // keeps the minimum corner and stretches each side to 10, which gives (8, 10, 10). The planar
  // index does this for x and y only and leaves z ending at 4.
  BoxEntity a = boxAt(0, 0, 0), b(OdGePoint3d(-2, 1, 3), OdGePoint3d(8, 2, 4));
  index->insert(&a);
  index->insert(&b);
  EXPECT_EQ(impl(index).pendingCount(), 2u);
  OdGeExtents3d ext;
  // Asking for the extents triggers the build, which empties the pending list.
  ASSERT_TRUE(index->extents(ext));
  EXPECT_EQ(impl(index).pendingCount(), 0u);
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(-2, 0, 0)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(8, 10, 10))) << "side = the largest size, 10";

  auto planar = makeIndex(kSiPlanar);
  planar->insert(&a);
  planar->insert(&b);
  ASSERT_TRUE(planar->extents(ext));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(8, 10, 4)))
      << "square in x and y, z as collected";
}

TEST(SpatialIndexTest, EntitiesWithoutUsableExtentsAreReportedByEveryQuery) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One entity for each way of being unusable: no extents at all, too far out on the positive
  // side, too far out on the negative side, inverted, and a NaN coordinate.
  std::vector<BoxEntity> bad(5);
  bad[0].has = false;
  bad[1] = BoxEntity(OdGePoint3d(0, 0, 0), OdGePoint3d(1e10, 1, 1));
  bad[2] = BoxEntity(OdGePoint3d(-1e10, 0, 0), OdGePoint3d(1, 1, 1));
  bad[3] = BoxEntity(OdGePoint3d(2, 2, 2), OdGePoint3d(1, 1, 1));  // inverted
  bad[4] = BoxEntity(OdGePoint3d(nan, 0, 0), OdGePoint3d(1, 1, 1));
  // The unusable entities must be set apart on both routes: while the index still collects in the
  // first round, and when inserting into a built tree in the second.
  for (bool buildFirst : {false, true}) {
    auto index = makeIndex();
    BoxEntity good = boxAt(0, 0, 0);
    index->insert(&good);
    // The visitor is a non-const reference, which cannot bind to a temporary; dereferencing the
    // unique_ptr gives an lvalue that lives until the query returns.
    if (buildFirst) index->query(kEverywhere, *std::make_unique<Collector>());
    for (auto& e : bad) index->insert(&e);
    EXPECT_EQ(impl(index).unboundedCount(), bad.size());
    Collector c;
    // The good entity is far from this shape, so just the five unusable ones come back. They have
    // no box to test, so they are never flagged as inside.
    index->query(kFarAway, c);
    EXPECT_EQ(c.seen.size(), bad.size());
    for (auto& e : bad) EXPECT_FALSE(c.inside[&e]);
    OdGeExtents3d ext;
    ASSERT_TRUE(index->extents(ext));
    EXPECT_LT(ext.maxPoint().x, 10.0) << "no unusable box widens the root";
    for (auto& e : bad) EXPECT_TRUE(index->remove(&e));
    EXPECT_EQ(impl(index).unboundedCount(), 0u);
  }
}

TEST(SpatialIndexTest, QueriesMatchBruteForceAndFlagWholeSubtreesOnly) {
  // A fixed seed repeats the same random sequence on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(-500, 500), size(0, 40);
  for (int flags : {0, int(kSiPlanar)}) {
    std::vector<BoxEntity> entities;
    for (int i = 0; i < 600; ++i) {
      OdGePoint3d lo(pos(rng), pos(rng), pos(rng));
      entities.emplace_back(lo, lo + OdGeVector3d(size(rng), size(rng), size(rng)));
    }
    // A capacity of 4 against 600 entities forces a deep tree, so the queries cross many nodes.
    auto index = makeIndex(flags, 4);
    // Half collected before the build, half placed into the built tree (growing it).
    for (std::size_t i = 0; i < entities.size() / 2; ++i) index->insert(&entities[i]);
    index->query(kFarAway, *std::make_unique<Collector>());
    for (std::size_t i = entities.size() / 2; i < entities.size(); ++i) index->insert(&entities[i]);
    const OdGeTol tol = index->tolerance();
    for (int q = 0; q < 40; ++q) {
      OdGePoint3d lo(pos(rng), pos(rng), pos(rng));
      // The query cube has a side of up to 8 * 40 = 320 in a field about 1000 wide, so queries hit
      // some entities and miss others.
      OdSi::Extent3d shape(OdGeExtents3d(lo, lo + OdGeVector3d(1, 1, 1) * size(rng) * 8));
      Collector c;
      index->query(shape, c);
      for (auto& e : entities) {
        // Uses the same planar flag and tolerance as the index, otherwise boxes that just touch
        // the shape could give different answers.
        EXPECT_EQ(c.has(&e), shape.intersects(e.box, flags != 0, tol));
        if (c.has(&e)) {
          EXPECT_EQ(c.seen[&e], 1);
          // Checked in one direction only: a true flag must mean real containment, but a contained
          // entity reported with false also passes.
          if (c.inside[&e]) {
            EXPECT_TRUE(shape.contains(e.box, flags != 0, tol));
          }
        }
      }
    }
    Collector all;
    index->query(kEverywhere, all);
    EXPECT_EQ(all.seen.size(), entities.size());
    for (auto& [e, inside] : all.inside) EXPECT_TRUE(inside);
  }
}

TEST(SpatialIndexTest, LeafSplitsOnlyForAnEntityThatFitsAHalf) {
  auto index = makeIndex(0, 2);
  BoxEntity frame(OdGePoint3d(0, 0, 0), OdGePoint3d(16, 16, 16));
  // Built with only the frame, the root is the cube from 0 to 16, which fixes its x split at 8 for
  // the rest of the test.
  index->insert(&frame);
  index->extents(*std::make_unique<OdGeExtents3d>());
  // Everything crossing x = 8 straddles the root's split: the root keeps taking them.
  std::vector<BoxEntity> straddling;
  for (int i = 0; i < 10; ++i)
    straddling.push_back(BoxEntity(OdGePoint3d(7, i, 0), OdGePoint3d(9, i + 1, 1)));
  for (auto& e : straddling) index->insert(&e);
  // The root now holds the frame and ten straddling boxes, far above its capacity of 2. It stays a
  // leaf because none of them fits into a half, so a split would move nothing.
  EXPECT_TRUE(impl(index).root().isLeaf());
  EXPECT_EQ(impl(index).root().entities.size(), 11u);
  // Spans 1 to 2 on each axis and so fits the half below x = 8. This is the first entity that
  // makes a split worthwhile: it goes into the lower child and the other 11 stay in the root.
  BoxEntity left = boxAt(1, 1, 1);
  index->insert(&left);
  const auto& root = impl(index).root();
  ASSERT_FALSE(root.isLeaf());
  EXPECT_EQ(root.entities.size(), 11u);
  EXPECT_EQ(root.lower->entities.size(), 1u);

  // Capacity 1 would call for splits, but a maximum depth of 0 forbids them.
  auto shallow = makeIndex(0, 1, 0);
  std::vector<BoxEntity> many;
  for (int i = 0; i < 10; ++i) many.push_back(boxAt(i * 10, 0, 0));
  for (auto& e : many) shallow->insert(&e);
  shallow->extents(*std::make_unique<OdGeExtents3d>());
  EXPECT_TRUE(impl(shallow).root().isLeaf()) << "a leaf at the maximum depth takes any number";
  EXPECT_EQ(impl(shallow).root().entities.size(), 10u);
}

TEST(SpatialIndexTest, RootGrowsBackwardsAlongAxesAndShrinksOnRemoval) {
  auto index = makeIndex(0, 1);
  BoxEntity a = boxAt(0, 0, 0), b = boxAt(3, 0, 0);
  index->insert(&a);
  index->insert(&b);
  OdGeExtents3d ext;
  ASSERT_TRUE(index->extents(ext));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(4, 4, 4)));
  // Needs x up to 14. Steps run z, y, x, z, y, x; z and y grow downwards (the entity does not
  // reach above them), x upwards: 4 → 8 → 16.
  BoxEntity far = boxAt(13, 0, 0);
  index->insert(&far);
  ASSERT_TRUE(index->extents(ext));
  // The first round doubles each side from 4 to 8: z and y become -4 to 4, x becomes 0 to 8. The
  // second doubles them to 16: z and y become -12 to 4, x becomes 0 to 16, which reaches the far
  // box ending at 14.
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(0, -12, -12)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(16, 4, 4)));
  Collector c;
  index->query(OdSi::Extent3d(far.box), c);
  EXPECT_TRUE(c.has(&far));

  EXPECT_TRUE(index->remove(&far));
  ASSERT_TRUE(index->extents(ext));
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(0, 0, 0)))
      << "emptied halves are dropped from the root";
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(4, 4, 4)));
  EXPECT_TRUE(index->remove(&a));
  EXPECT_TRUE(index->remove(&b));
  EXPECT_FALSE(index->extents(ext)) << "removing the last entity leaves no root box";
  EXPECT_FALSE(index->remove(&b));
}

TEST(SpatialIndexTest, FirstPointAfterBuildIsNotMadeCubicUntilTheNextArrives) {
  auto index = makeIndex();
  // Builds the index while it is empty, so the point below is placed into a built tree instead of
  // being collected.
  index->extents(*std::make_unique<OdGeExtents3d>());
  BoxEntity point(OdGePoint3d(2, 3, 4), OdGePoint3d(2, 3, 4)), other = boxAt(5, 3, 4);
  index->insert(&point);
  OdGeExtents3d ext;
  ASSERT_TRUE(index->extents(ext));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(2, 3, 4)));
  // The point and this box together run from (2, 3, 4) to (6, 4, 5). The largest size is 4, so the
  // root becomes a cube ending at (6, 7, 8).
  index->insert(&other);
  ASSERT_TRUE(index->extents(ext));
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(2, 3, 4)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(6, 7, 8)));
}

TEST(SpatialIndexTest, MovedAndDuplicatedEntitiesAreStillTakenOut) {
  auto index = makeIndex(0, 1);
  std::vector<BoxEntity> grid;
  for (int i = 0; i < 8; ++i) grid.push_back(boxAt(i * 4, (i % 3) * 4, 0));
  for (auto& e : grid) index->insert(&e);
  index->query(kFarAway, *std::make_unique<Collector>());
  BoxEntity twice = boxAt(1, 1, 1);
  index->insert(&twice);
  index->insert(&twice);
  grid[0].box =
      OdGeExtents3d(OdGePoint3d(20, 9, 0), OdGePoint3d(21, 10, 1));  // moved after insertion
  // The current box leads the search to the wrong place, so the index has to look through the
  // whole tree. False does not mean that the entity stayed: the query below shows that it is gone.
  EXPECT_FALSE(index->remove(&grid[0])) << "found only by the exhaustive search";
  Collector c;
  index->query(kEverywhere, c);
  EXPECT_FALSE(c.has(&grid[0]));
  EXPECT_EQ(c.seen[&twice], 2);
  // Each call takes out one of the two registrations; the third finds nothing.
  EXPECT_TRUE(index->remove(&twice));
  EXPECT_TRUE(index->remove(&twice));
  EXPECT_FALSE(index->remove(&twice));

  grid[1].has = false;  // lost its extents after insertion
  // Without a box there is nothing to steer the search by. The entry must still go, since the
  // index would otherwise keep a pointer to an entity its owner believes removed.
  EXPECT_FALSE(index->remove(&grid[1]));
  Collector after;
  index->query(kEverywhere, after);
  EXPECT_FALSE(after.has(&grid[1])) << "no dangling entry is left behind";
}

TEST(SpatialIndexTest, PlanarIndexIgnoresZForPlacementAndTakesAnyZAfterTheBuild) {
  auto index = makeIndex(kSiPlanar, 1);
  BoxEntity a = boxAt(0, 0, 0), b = boxAt(10, 10, 0);
  index->insert(&a);
  index->insert(&b);
  index->query(kFarAway, *std::make_unique<Collector>());
  BoxEntity high = boxAt(2, 2, 500), deep = boxAt(60, 2, -1e6);
  index->insert(&high);
  index->insert(&deep);  // must not hang growing x and y forever for a z it never grows
  OdGeExtents3d ext;
  ASSERT_TRUE(index->extents(ext));
  // Although z plays no part in placement, the root's z range is still widened to cover the deep
  // box.
  EXPECT_LE(ext.minPoint().z, -1e6);
  // The shape lies at z = 0 and covers 0.5 to 2.5 in x and y. It meets a (0 to 1) and high (2 to
  // 3, at z = 500) but not b, which starts at 10.
  OdSi::Extent3d flat(OdGeExtents3d(OdGePoint3d(0.5, 0.5, 0), OdGePoint3d(2.5, 2.5, 0)));
  Collector c;
  index->query(flat, c);
  EXPECT_TRUE(c.has(&high)) << "planar intersection ignores z";
  EXPECT_TRUE(c.has(&a));
  EXPECT_FALSE(c.has(&b));
  EXPECT_TRUE(index->remove(&deep));

  // A first entity with no size in x and y (a vertical segment) leaves a root with no width.
  auto fresh = makeIndex(kSiPlanar);
  fresh->query(kFarAway, *std::make_unique<Collector>());
  BoxEntity post(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 5)), next = boxAt(5, 5, 0);
  fresh->insert(&post);
  // Growth doubles the root's sides, and doubling a width of zero would never reach x = 5, so a
  // root without width needs separate handling.
  fresh->insert(&next);
  Collector both;
  fresh->query(kEverywhere, both);
  EXPECT_EQ(both.seen.size(), 2u);
}

TEST(SpatialIndexTest, ClearReturnsToCollecting) {
  auto index = makeIndex();
  // One entity goes into the tree and the other among those reported by every query, so clear()
  // has to empty both places.
  BoxEntity a = boxAt(0, 0, 0), none;
  none.has = false;
  index->insert(&a);
  index->insert(&none);
  index->query(kEverywhere, *std::make_unique<Collector>());
  index->clear();
  EXPECT_TRUE(impl(index).isCollecting());
  Collector c;
  index->query(kEverywhere, c);
  EXPECT_TRUE(c.seen.empty());
  EXPECT_EQ(impl(index).rootAxis(), 0u);
}

}  // namespace
