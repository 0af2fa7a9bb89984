// The extents-space index: complete subdivision, boundary points in both leaves, leaf splits
// bounded by depth, and duplicate points found without leaving stray entries behind.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "gi/clipengine/ExtentsSpaceIndex.h"

using namespace ExClip;

namespace {

const OdGeExtents3d kCube(OdGePoint3d(0, 0, 0), OdGePoint3d(8, 8, 8));

std::size_t leavesHolding(const ExtentsSpaceIndex3d& index, const OdGiExtentsSpaceObject* o) {
  std::size_t n = 0;
  for (const auto* leaf : index.leaves()) {
    auto it = leaf->objects.find(0);
    if (it != leaf->objects.end() && std::count(it->second.begin(), it->second.end(), o)) ++n;
  }
  return n;
}

TEST(ExtentsSpaceIndex, SubdividesCompletelyAndKeepsBoundaryPointsInEveryTouchedLeaf) {
  ExtentsSpaceIndex3d index;
  index.init(kCube, 1, 1);
  ASSERT_EQ(index.leaves().size(), 8u);
  for (const auto* leaf : index.leaves()) EXPECT_EQ(leaf->depth, 1);
  ExtentsSpaceIndex3d deep;
  deep.init(kCube, 1, 99);  // clamped to 5 levels
  EXPECT_EQ(deep.leaves().size(), std::size_t(1) << 15);
  ExtentsSpaceIndex2d flat;
  flat.init(OdGeExtents2d(OdGePoint2d(0, 0), OdGePoint2d(4, 4)), 1, 2);
  EXPECT_EQ(flat.leaves().size(), 16u);

  OdGiExtents3dSpacePoint centre(0, OdGePoint3d(4, 4, 4));            // on all three mid planes
  OdGiExtents3dSpacePoint nearFace(1, OdGePoint3d(4 + 5e-11, 1, 1));  // within 1e-10 of x = 4
  OdGiExtents3dSpacePoint inside(2, OdGePoint3d(1, 1, 1));
  for (auto* p : {&centre, &nearFace, &inside}) index.insert(*p, 0, false, {});
  EXPECT_EQ(leavesHolding(index, &centre), 8u);
  EXPECT_EQ(leavesHolding(index, &nearFace), 2u);
  EXPECT_EQ(leavesHolding(index, &inside), 1u);
  OdGiExtents3dSpacePoint wrongType(3, OdGePoint3d(1, 1, 1));
  index.insert(wrongType, 5, false, {});
  EXPECT_EQ(leavesHolding(index, &wrongType), 0u);
}

TEST(ExtentsSpaceIndex, LeavesSplitOnlyWhenAskedAndNotBeyondTheDepthLimit) {
  for (bool splitting : {false, true}) {
    ExtentsSpaceIndex3d index;
    index.init(kCube, 1, 0);
    index.splitting = splitting;
    std::vector<std::unique_ptr<OdGiExtents3dSpacePoint>> points;
    // All in one corner: splits go as deep as the limit allows, then the leaf just grows.
    for (int i = 0; i < 500; ++i) {
      points.push_back(std::make_unique<OdGiExtents3dSpacePoint>(
          i, OdGePoint3d(0.001 * (i % 7), 0.001, 0.001 * (i % 5))));
      index.insert(*points.back(), 0, false, {});
    }
    int deepest = 0;
    std::size_t stored = 0;
    for (const auto* leaf : index.leaves()) {
      deepest = std::max(deepest, leaf->depth);
      auto it = leaf->objects.find(0);
      if (it != leaf->objects.end()) stored = std::max(stored, it->second.size());
    }
    if (splitting) {
      EXPECT_EQ(deepest, ExtentsSpaceIndex3d::kDepthLimit + 1);
    } else {
      EXPECT_EQ(index.leaves().size(), 1u);
    }
    EXPECT_EQ(stored, 500u) << "the corner leaf keeps them all";
  }
}

TEST(ExtentsSpaceIndex, FindOrInsertReturnsTheStoredPointAndStoresTheDuplicateNowhere) {
  ExtentsSpaceIndex3d index;
  index.init(kCube, 1, 1);
  const ExtentsTolerance tol{1e-10, 1e-6};
  // The stored point lies in one leaf only; its duplicate straddles the x = 4 plane and so
  // touches a leaf that holds nothing equal to it: it must not be left there either.
  OdGiExtents3dSpacePoint stored(0, OdGePoint3d(4 - 2e-7, 1, 1));
  OdGiExtents3dSpacePoint twin(1, OdGePoint3d(4, 1, 1));
  OdGiExtents3dSpacePoint other(2, OdGePoint3d(6, 6, 6));
  EXPECT_EQ(index.findOrInsert(stored, 0, true, tol), nullptr);
  EXPECT_EQ(index.findOrInsert(twin, 0, true, tol), &stored);
  EXPECT_EQ(leavesHolding(index, &twin), 0u);
  EXPECT_EQ(index.findOrInsert(other, 0, true, tol), nullptr);
  EXPECT_EQ(leavesHolding(index, &other), 1u);
}

}  // namespace
