// Silhouettes found in the render cache for a view direction, and the renderer's cache calls.
#include <gtest/gtest.h>
#include <algorithm>
#include "modeler/render/OdBrepRenderer.h"
#include "modeler/render/wrCacheSilhouettes.h"
#include "modeler/render/wrRenderCache.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"
#include "tests/modelerrender/CacheRecordingDraw.h"
#include "tests/modelerrender/CacheTestMeshes.h"

namespace {

using namespace rendertest;

// Drives wrDrawCacheSilhouettes with hand-made elements and judges it by the world segments a
// CacheRecordingDraw kept. A test fills a cache, sets the viewport's direction, draws, and then
// reads the lines, the traits or the transform stack. The expected outline comes from vertex
// positions alone, so a mistake about normals cannot hide on both sides of the comparison. Broken
// elements have to end in OdError_InvalidIndex, and a renderer without a cache has to draw
// nothing. With 16 sides a cylinder has 32 vertices and 32 triangles.
constexpr int kSides = 16;

wrRenderCache cylinderCache(const OdGeMatrix3d& placement) {
  wrRenderCache cache;
  cache.append(cylinderSide(kSides, 1.0, 2.0));
  cache.transform(placement, false);
  return cache;
}

// A silhouette edge has no preferred direction, so the ends may match either way round.
bool sameSegment(const LineRecord& line, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGeTol tol(1e-9);
  return (line.from.isEqualTo(a, tol) && line.to.isEqualTo(b, tol)) ||
         (line.from.isEqualTo(b, tol) && line.to.isEqualTo(a, tol));
}

// The outline of the placed cylinder, worked out in world coordinates without normals: seen
// along `dir`, the generator lines farthest to either side of the axis.
std::vector<std::pair<OdGePoint3d, OdGePoint3d>> expectedOutline(const wrRenderCacheElement& e,
                                                                 const OdGeMatrix3d& placement,
                                                                 const OdGeVector3d& dir) {
  const OdGeVector3d axis = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(placement);
  // Perpendicular to both the view and the axis, so the dot product with it measures how far
  // sideways a point lies. For the direction (1, 0, 0) and the axis (0, 0, 1) it is (0, -1, 0):
  // vertex 4, at y = 1, is the lowest and vertex 12, at y = -1, the highest.
  const OdGeVector3d across = dir.crossProduct(axis);
  int lowest = 0, highest = 0;
  auto at = [&](int i) { return OdGePoint3d(e.vertices[i]).transformBy(placement); };
  for (int i = 1; i < kSides; ++i) {
    const double d = across.dotProduct(at(i).asVector());
    if (d < across.dotProduct(at(lowest).asVector())) lowest = i;
    if (d > across.dotProduct(at(highest).asVector())) highest = i;
  }
  // The top ring follows the bottom one, so adding kSides gives the other end of a generator: 4
  // goes with 20.
  return {{at(lowest), at(lowest + kSides)}, {at(highest), at(highest + kSides)}};
}

TEST(CacheSilhouettes, ACylinderSeenSideOnShowsItsTwoOutermostGeneratorsUnderAnyPlacement) {
  OdGeMatrix3d stretched;  // three times as wide in x
  // Here normals cannot be carried along like points: (1, 1, 0) would become (3, 1, 0), while the
  // stretched surface is perpendicular to (1, 3, 0).
  stretched.entry[0][0] = 3.0;
  OdGeMatrix3d sheared;
  sheared.entry[0][2] = 0.5;  // the axis leans towards x
  const struct {
    const char* name;
    OdGeMatrix3d placement;
    OdGeVector3d dir;
  } cases[] = {
      {"identity", OdGeMatrix3d(), {1, 0, 0}},
      {"identity, oblique view", OdGeMatrix3d(), OdGeVector3d(1, 0.3, -0.4)},
      {"scaled and moved",
       OdGeMatrix3d::translation({5, -2, 7}) * OdGeMatrix3d::scaling(2.5),
       {0.2, -1, 0}},
      {"stretched", stretched, OdGeVector3d(1, 1, 0)},
      {"mirrored",
       OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis)),
       {1, 0.3, 0}},
      {"mirrored and stretched",
       stretched * OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d(1, 1, 0))),
       {0.1, 1, 0.2}},
      {"rotated", OdGeMatrix3d::rotation(0.5, OdGeVector3d::kXAxis), {0.3, 0, -1}},
      {"sheared", sheared, {0.2, 1, 0}},
  };
  for (const auto& c : cases) {
    wrRenderCache cache = cylinderCache(c.placement);
    OdStaticRxObject<CacheRecordingDraw> draw;
    draw.viewport.direction = c.dir;
    wrDrawCacheSilhouettes(cache, draw);
    // expectedOutline applies the placement itself, so the comparison needs the cache to have left
    // the vertices in the element's own coordinates.
    const auto expected = expectedOutline(cache.elements().front(), c.placement, c.dir);
    // Exactly two lines, together with both expected segments being found below, rules out extra
    // and doubled edges.
    ASSERT_EQ(draw.geometry.lines.size(), 2u) << c.name;
    for (const auto& [a, b] : expected) {
      EXPECT_TRUE(std::any_of(draw.geometry.lines.begin(), draw.geometry.lines.end(),
                              [&](const LineRecord& l) { return sameSegment(l, a, b); }))
          << c.name;
    }
    for (const LineRecord& l : draw.geometry.lines) EXPECT_EQ(l.marker, 5) << c.name;
    EXPECT_TRUE(draw.geometry.transforms.empty()) << c.name;
  }
}

TEST(CacheSilhouettes, NoOutlineWhereNoEdgeCanBeOne) {
  const struct {
    const char* name;
    OdGeVector3d dir;
    bool oneBitFlags;
    bool noNeighbours;
  } cases[] = {
      {"along the axis: every facet edge-on", {0, 0, -1}, false, false},
      {"one bit per edge holds no silhouette edge", {1, 0, 0}, true, false},
      {"no triangle across", {1, 0, 0}, false, true},
  };
  for (const auto& c : cases) {
    wrRenderCache cache;
    wrRenderCacheElement side = cylinderSide(kSides, 1.0, 2.0);
    if (c.oneBitFlags) {
      std::vector<std::uint8_t> flags;
      side.unpackEdgeFlags(flags);
      // Turns the silhouette value 2 into 1, the value of a visible boundary edge, so no candidate
      // is left although the neighbours are still there.
      for (std::uint8_t& f : flags) f = f ? 1 : 0;
      side.packEdgeFlags(flags);
    }
    // Three entries for each of the 32 triangles. A neighbour is stored as its index plus one, so
    // 0 means that there is none.
    if (c.noNeighbours) side.packNeighbours(std::vector<std::uint32_t>(3 * 2 * kSides, 0));
    cache.append(side);
    OdStaticRxObject<CacheRecordingDraw> draw;
    draw.viewport.direction = c.dir;
    wrDrawCacheSilhouettes(cache, draw);
    EXPECT_TRUE(draw.geometry.lines.empty()) << c.name;
  }
  // A cube's faces are planar: boundary edges and invisible diagonals only.
  wrRenderCache cube;
  // Neighbouring cube faces are separate elements, so an edge between them has no triangle across
  // it in either one.
  for (const wrRenderCacheElement& f : cubeFaces(1.0)) cube.append(f);
  OdStaticRxObject<CacheRecordingDraw> draw;
  draw.viewport.direction = OdGeVector3d(1, 2, 3);
  wrDrawCacheSilhouettes(cube, draw);
  EXPECT_TRUE(draw.geometry.lines.empty());
}

TEST(CacheSilhouettes, NormalsAreComputedWhenMissingAndColoursAreTheFaces) {
  wrRenderCache cache;
  wrRenderCacheElement side = cylinderSide(kSides, 1.0, 2.0);
  // Forces the drawing to compute the normals; the size check below shows that they are then kept
  // in the cache's element.
  side.triangleNormals.clear();
  const OdCmEntityColor green(0, 255, 0);
  side.color = green;
  cache.append(side);
  wrRenderCacheElement plain = cylinderSide(kSides, 1.0, 2.0);
  plain.marker = 9;
  cache.append(plain);

  OdStaticRxObject<CacheRecordingDraw> draw;
  const OdCmEntityColor blue(0, 0, 255);
  draw.traits.assignTrueColor(blue);
  // Starts the count afresh, so that it covers the drawing alone.
  draw.traits.colorWrites = 0;
  draw.viewport.direction = OdGeVector3d(1, 0, 0);
  wrDrawCacheSilhouettes(cache, draw);
  EXPECT_EQ(cache.elements().front().triangleNormals.size(), 2u * kSides);
  // Two lines per cylinder, in the order the elements were appended: 0 and 1 are green, 2 and 3
  // belong to the plain one.
  ASSERT_EQ(draw.geometry.lines.size(), 4u);
  EXPECT_EQ(draw.geometry.lines[0].color, green.color());
  EXPECT_EQ(draw.geometry.lines[1].color, green.color());
  // Without a colour of its own a face's outline takes the current colour, left untouched.
  EXPECT_EQ(draw.geometry.lines[2].color, blue.color());
  EXPECT_EQ(draw.geometry.lines[2].marker, 9);
  EXPECT_EQ(draw.traits.colorWrites, 4);  // green and back, twice
  EXPECT_EQ(draw.traits.data.color, blue);
}

TEST(CacheSilhouettes, BrokenElementsRaiseInvalidIndexWithoutReadingOutside) {
  auto run = [](wrRenderCacheElement e) {
    wrRenderCache cache;
    cache.append(e);
    OdStaticRxObject<CacheRecordingDraw> draw;
    draw.viewport.direction = OdGeVector3d(1, 0, 0);
    wrDrawCacheSilhouettes(cache, draw);
  };
  wrRenderCacheElement farNeighbour = cylinderSide(kSides, 1.0, 2.0);
  // Read as index plus one, this value points far beyond the 32 triangles there are.
  std::vector<std::uint32_t> neighbours(3 * 2 * kSides, 0xFFFFFFFFu);
  farNeighbour.packNeighbours(neighbours);
  EXPECT_THROW(run(farNeighbour), OdError_InvalidIndex);

  wrRenderCacheElement shortFlags = cylinderSide(kSides, 1.0, 2.0);
  // Three flags where 32 triangles need 96.
  shortFlags.packEdgeFlags({2, 2, 2});
  EXPECT_THROW(run(shortFlags), OdError_InvalidIndex);

  wrRenderCacheElement lostVertices = cylinderSide(kSides, 1.0, 2.0);
  // The triangles still name vertices up to 31, but only 0 to 15 remain.
  lostVertices.vertices.resize(kSides);  // the top ring is gone
  EXPECT_THROW(run(lostVertices), OdError_InvalidIndex);
}

TEST(BrepRendererCache, WithoutACacheThereIsNothingToDrawOrTransform) {
  OdBrepRendererImpl renderer;
  OdStaticRxObject<CacheRecordingDraw> draw;
  EXPECT_EQ(renderer.renderCache(), nullptr);
  renderer.enableCache();  // creates nothing
  EXPECT_EQ(renderer.renderCache(), nullptr);
  // Has to pass without a cache and must not create one, as the next check shows.
  renderer.transformCache(OdGeMatrix3d::scaling(2.0));
  EXPECT_EQ(renderer.renderCache(), nullptr);
  EXPECT_FALSE(renderer.drawViewDependent(&draw));
  EXPECT_TRUE(draw.geometry.lines.empty());
  renderer.disableCache(true);
  EXPECT_FALSE(renderer.isCacheEnabled());
}

}  // namespace

namespace {

using namespace rendertest;

// Elements whose storages disagree with one another in every way a broken writer could leave
// them: replay and silhouettes either draw or raise OdError_InvalidIndex, and never allocate
// by a number read from the storage.
TEST(CacheSilhouettes, ScrambledElementsDrawOrRaiseInvalidIndex) {
  // A fixed start lets a failing round be met again on the next run.
  std::uint32_t seed = 12345;
  auto next = [&](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    // The low eight bits are dropped because the low bits of such a generator repeat quickly; the
    // lowest one merely alternates. A limit of 0 gives 0 instead of dividing by zero.
    return below ? (seed >> 8) % below : 0;
  };
  int drawn = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    wrRenderCacheElement e = cylinderSide(4 + int(next(6)), 1.0, 1.0);
    const std::size_t triangles = e.triangleCount();
    // For 8 triangles this gives 23 to 30 indices, so the count may be too long or no multiple of
    // three.
    std::vector<std::uint32_t> indices(3 * (triangles + next(3)) - next(2));
    // Up to three values past the end can occur: with 8 vertices the indices run from 0 to 10.
    for (std::uint32_t& i : indices) i = next(std::uint32_t(e.vertices.size() + 3));
    e.packTriangles(indices);
    std::vector<std::uint32_t> across(3 * triangles + next(4) - next(4));
    // For 8 triangles the values run from 0 to 10: 0 is no neighbour, 1 to 8 are real ones, 9 and
    // 10 lie outside.
    for (std::uint32_t& n : across) n = next(std::uint32_t(triangles + 3));
    e.packNeighbours(across);
    std::vector<std::uint8_t> flags(3 * triangles + next(5) - next(5));
    for (std::uint8_t& f : flags) f = std::uint8_t(next(3));
    e.packEdgeFlags(flags);
    // In about half the rounds the normals get a length of their own, from none to one too many.
    if (next(2)) e.triangleNormals.resize(next(std::uint32_t(triangles + 2)));
    if (next(2)) e.vertexNormals.resize(next(std::uint32_t(e.vertices.size() + 2)));
    wrRenderCache cache;
    cache.append(e);
    OdStaticRxObject<CacheRecordingDraw> draw;
    draw.viewport.direction = OdGeVector3d(1, 0.1 * next(10), 0);
    try {
      // A refusal during the replay skips the silhouettes, so drawn counts the rounds in which
      // both went through.
      cache.replay(draw);
      wrDrawCacheSilhouettes(cache, draw);
      ++drawn;
    } catch (const OdError_InvalidIndex&) {
      // Another type of exception is not caught here and fails the test.
      ++refused;
    }
    // Holds after a refusal too: the transforms must be popped while the exception unwinds.
    EXPECT_TRUE(draw.geometry.transforms.empty());
  }
  // Both outcomes must turn up, or the scrambling would be too harsh or too mild to test anything.
  EXPECT_GT(drawn, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
