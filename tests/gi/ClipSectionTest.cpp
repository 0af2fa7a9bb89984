// Section outlines: the edges that a sectioning plane cuts through closed geometry are merged
// into closed section loops (holes after their outer loop) and open chains.
#include <gtest/gtest.h>
#include <cmath>
#include "gi/clipengine/ClipSectionCollector.h"
#include "gi/clipengine/ClipSpace.h"

using namespace ExClip;

namespace {

// The four side faces of an axis-aligned box from z = -1 to z = 1; every face edge has an id
// of its own.
void addSideFaces(ClipLoopList& loops, double x0, double y0, double x1, double y1, int& nextId,
                  std::size_t faces = 4) {
  const OdGePoint3d c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  for (std::size_t f = 0; f < faces; ++f) {
    const OdGePoint3d& a = c[f];
    // The wrap is by 4 corners, not by the number of faces: the fourth face closes the ring on
    // corner 0, while a call with two faces stops at corner 2 and leaves the outline open.
    const OdGePoint3d& b = c[(f + 1) % 4];
    ClipLoop face;
    face.vertices = {{a.x, a.y, -1}, {b.x, b.y, -1}, {b.x, b.y, 1}, {a.x, a.y, 1}};
    // idA names the edge arriving at vertex k and idB the one leaving it. With nextId = 100,
    // vertex 0 gets 103 and 100, vertex 1 gets 100 and 101.
    for (int k = 0; k < 4; ++k) {
      ClipVertexAttrs attrs;
      attrs.idA = nextId + (k + 3) % 4;
      attrs.idB = nextId + k;
      face.attrs.push_back(attrs);
    }
    // Neighbouring faces share no ids, although they share a corner. Where their cut segments
    // meet, the points can't be matched by id alone. The counter is a reference, so later calls
    // number on.
    nextId += 4;
    loops.push_back(face);
  }
}

// Space with one plane that keeps z >= 0, which cuts the side faces at half height. The plane
// pointer is kept so that tests can look into its collector. The flag switches sectioning on the
// plane only; collection in the space is always turned on.
struct Sectioned {
  ClipSpace space;
  std::shared_ptr<ClipPlane> plane;
  explicit Sectioned(bool sections = true) {
    plane = space.createPlane(ClipPlaneDef::through({0, 0, 0}, {0, 0, 1}), sections);
    space.appendShape(plane);
    space.setSectionCollection(true);
  }
};

}  // namespace

TEST(ClipSection, BoxWithATubeGivesAnOuterLoopAndAHole) {
  Sectioned s;
  ClipLoopList faces;
  int id = 100;
  // Eight faces give eight cut segments with sixteen ends. Each corner is shared by two segments,
  // so eight points remain.
  addSideFaces(faces, 0, 0, 4, 4, id);
  addSideFaces(faces, 1, 1, 3, 3, id);
  EXPECT_TRUE(s.space.clipLoops(faces));
  EXPECT_EQ(s.plane->collector().pointCount(), 8u) << "corners shared by neighbouring faces meet";
  EXPECT_EQ(s.plane->collector().edgeCount(), 8u);

  ClipLoopList sections;
  ClipChainList chains;
  s.space.finishSections(true, &sections, &chains);
  EXPECT_TRUE(chains.empty());
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_FALSE(sections[0].isHole());
  EXPECT_TRUE(sections[1].isHole());
  for (const ClipLoop& l : sections) {
    ASSERT_EQ(l.vertices.size(), 4u);
    EXPECT_EQ(l.normal, OdGeVector3d(0, 0, 1));
    EXPECT_TRUE(l.flags & kClipLoopNormalValid);
    for (const OdGePoint3d& p : l.vertices) EXPECT_EQ(p.z, 0.0);
  }
  EXPECT_NEAR(std::fabs(sections[0].signedArea2d()), 16.0, 1e-12);
  // Edges numbered on through both loops: 0-3 the outer loop, 4-7 the hole.
  EXPECT_EQ(sections[0].attrs[0].idA, 3);
  EXPECT_EQ(sections[0].attrs[1].idA, 0);
  EXPECT_EQ(sections[0].attrs[1].idB, 1);
  EXPECT_EQ(sections[1].attrs[0].idA, 7);
  EXPECT_EQ(sections[1].attrs[0].idB, 4);
  EXPECT_EQ(s.plane->collector().pointCount(), 0u) << "fully reset afterwards";
}

TEST(ClipSection, IslandInAHoleIsAnOuterLoopAgain) {
  Sectioned s;
  ClipLoopList faces;
  int id = 0;
  // Three nested tubes: what an outline is depends on how many others surround it. None makes an
  // outer loop, one makes a hole, two make an outer loop again, with area 2 by 2 = 4.
  addSideFaces(faces, 0, 0, 10, 10, id);
  addSideFaces(faces, 2, 2, 8, 8, id);
  addSideFaces(faces, 4, 4, 6, 6, id);
  s.space.clipLoops(faces);
  ClipLoopList sections;
  s.space.finishSections(true, &sections, nullptr);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_FALSE(sections[0].isHole());
  EXPECT_TRUE(sections[1].isHole());
  EXPECT_FALSE(sections[2].isHole());
  EXPECT_NEAR(std::fabs(sections[2].signedArea2d()), 4.0, 1e-12);
}

TEST(ClipSection, OpenOutlinesBecomeChainsFromAnEnd) {
  Sectioned s;
  ClipLoopList faces;
  int id = 0;
  // Only the faces from (0, 0) to (4, 0) and on to (4, 4) exist, so two ends have no partner. The
  // test checks the middle point only and leaves open from which end the chain runs.
  addSideFaces(faces, 0, 0, 4, 4, id, 2);
  s.space.clipLoops(faces);
  ClipLoopList sections;
  ClipChainList chains;
  s.space.finishSections(true, &sections, &chains);
  EXPECT_TRUE(sections.empty());
  ASSERT_EQ(chains.size(), 1u);
  ASSERT_EQ(chains[0].points.size(), 3u);
  EXPECT_EQ(chains[0].points[1], OdGePoint3d(4, 0, 0)) << "the shared corner in the middle";
  ASSERT_EQ(chains[0].intervals.size(), 1u);
}

TEST(ClipSection, SegmentsAreCollectedOnceAndOnlyWhenSectioning) {
  Sectioned s;
  ClipLoopList faces;
  int id = 0;
  addSideFaces(faces, 0, 0, 4, 4, id);
  // clipLoops rewrites its list in place, so the uncut faces must be copied first. The already
  // clipped list checks that a segment is not taken again, the copy that equal segments from fresh
  // loops add no edge.
  ClipLoopList again = faces;
  s.space.clipLoops(faces);
  s.plane->collector().collectLoops(faces);
  EXPECT_EQ(s.plane->collector().edgeCount(), 4u) << "claimed slots are not collected twice";
  s.space.clipLoops(again);
  EXPECT_EQ(s.plane->collector().edgeCount(), 4u) << "the same segment joins the same points once";

  // Collection is on in the space but the plane was created without sections, and that alone is
  // enough for nothing to be gathered or returned.
  Sectioned off(false);
  ClipLoopList more;
  addSideFaces(more, 0, 0, 4, 4, id);
  off.space.clipLoops(more);
  EXPECT_EQ(off.plane->collector().edgeCount(), 0u);
  ClipLoopList sections;
  off.space.finishSections(true, &sections, nullptr);
  EXPECT_TRUE(sections.empty());
}

TEST(ClipSection, SectionLoopsAreClippedByLaterShapes) {
  Sectioned s;
  auto poly = s.space.createPoly();
  // The polygon follows the plane in the chain and keeps x <= 2 of the 4 by 4 section, so 2 by 4 =
  // 8 is left.
  const OdGePoint3d half[4] = {{-10, -10, 0}, {2, -10, 0}, {2, 10, 0}, {-10, 10, 0}};
  ASSERT_TRUE(poly->addContour({half, 4, {0, 0, 1}}, 0));
  s.space.appendShape(poly);
  ClipLoopList faces;
  int id = 0;
  addSideFaces(faces, 0, 0, 4, 4, id);
  s.space.clipLoops(faces);
  ClipLoopList sections;
  s.space.finishSections(true, &sections, nullptr);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_NEAR(std::fabs(sections[0].signedArea2d()), 8.0, 1e-9);
}
