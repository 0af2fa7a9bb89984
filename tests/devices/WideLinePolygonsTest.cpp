// Wide lines as polygons (caps, joins, closed lines) and the visibility of thin polygons.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "devices/ExWideLinePolygons.h"

namespace {

// The tests construct it with the normal, the full width, the cap style and the join style, in
// that order.
class RecordingClient : public OdExExtendedLineWeightStyleClient {
 public:
  using OdExExtendedLineWeightStyleClient::OdExExtendedLineWeightStyleClient;
  std::vector<std::vector<OdGePoint3d>> polygons;
  int roundPoints = 0;

 protected:
  // The points are copied, so the tests do not depend on how long the caller keeps its buffer.
  bool outputPolygon(const OdGePoint3d* points, int count) override {
    polygons.emplace_back(points, points + count);
    return true;
  }
  // Round caps and round joins both arrive here and are counted together, so a test should make
  // only one of them round.
  bool outputRoundPoint(const OdGePoint3d&, const OdGeVector3d&, double) override {
    ++roundPoints;
    return true;
  }
};

const OdGeVector3d kZ(0, 0, 1);

// The farthest any output point lies from `corner`.
double reachFrom(const RecordingClient& client, const OdGePoint3d& corner) {
  // A client without polygons gives 0, so check that there is output before trusting a small
  // reach.
  double reach = 0.0;
  for (const auto& polygon : client.polygons)
    for (const OdGePoint3d& p : polygon) reach = std::max(reach, p.distanceTo(corner));
  return reach;
}

TEST(WideLinePolygons, AnOpenLineGetsItsCapsBeyondItsEnds) {
  const OdGePoint3d line[2] = {{0, 0, 0}, {10, 0, 0}};
  // Width 2 puts the sides at y = 1 and y = -1, and the square cap reaches another 1 beyond each
  // end. The comparisons also fix the order of the points: both caps run clockwise seen from +Z.
  RecordingClient square(kZ, 2.0, 1, 0);
  ASSERT_TRUE(square.drawWideLine(line, 2));
  ASSERT_EQ(square.polygons.size(), 3u) << "start cap, body, end cap";
  EXPECT_EQ(square.polygons[0],
            (std::vector<OdGePoint3d>{{0, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(square.polygons[2],
            (std::vector<OdGePoint3d>{{10, 1, 0}, {11, 1, 0}, {11, -1, 0}, {10, -1, 0}}));
  RecordingClient diamond(kZ, 2.0, 3, 0);
  diamond.drawWideLine(line, 2);
  EXPECT_EQ(diamond.polygons.back(),
            (std::vector<OdGePoint3d>{{10, 1, 0}, {11, 0, 0}, {10, -1, 0}}));
  RecordingClient round(kZ, 2.0, 2, 0);
  round.drawWideLine(line, 2);
  EXPECT_EQ(round.roundPoints, 2);
  RecordingClient flat(kZ, 2.0, 0, 0);
  flat.drawWideLine(line, 2);
  EXPECT_EQ(flat.polygons.size(), 1u) << "only the body";
}

TEST(WideLinePolygons, JoinsReachAsFarAsTheirStyleSays) {
  // Half the width is 1. Style 0 runs to the tip where the outer edges meet, (11,-1), which is
  // sqrt(2) from the corner; the others stay within 1.
  const OdGePoint3d corner[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  const struct {
    int join;
    double reach;  // from the corner (10, 0)
  } cases[] = {{0, std::sqrt(2.0)}, {3, 1.0}, {1, 1.0}};
  for (const auto& c : cases) {
    // Cap style 0 adds no polygons, which is what makes polygons[1] the join.
    RecordingClient client(kZ, 2.0, 0, c.join);
    client.drawWideLine(corner, 3);
    ASSERT_EQ(client.polygons.size(), 3u) << "body, join, body";
    // The bodies are 10 long and would hide the join's reach, so the join is measured in a client
    // of its own.
    RecordingClient joinOnly(kZ, 2.0, 0, c.join);
    joinOnly.polygons.push_back(client.polygons[1]);
    EXPECT_NEAR(reachFrom(joinOnly, OdGePoint3d(10, 0, 0)), c.reach, 1e-9) << c.join;
    // The wedge is on the outer side of the left turn: below and right of the corner.
    for (const OdGePoint3d& p : client.polygons[1]) EXPECT_LE(p.y, 1e-9);
  }
}

TEST(WideLinePolygons, AClosedLineHasNoCapsAndAJoinAtItsStart) {
  // The repeated first point is what closes the line. Taken as open, it would give two square caps
  // and only three joins.
  const OdGePoint3d square[5] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  RecordingClient client(kZ, 2.0, 1, 2);
  client.drawWideLine(square, 5);
  EXPECT_EQ(client.roundPoints, 4) << "round joins at all four corners";
  EXPECT_EQ(client.polygons.size(), 4u) << "the four bodies, no caps";
}

TEST(PolygonVisibility, ThinPolygonsAreSlivers) {
  const OdGePoint2d halfPixel[4] = {{0, 0}, {100, 0}, {100, 0.5}, {0, 0.5}};
  const OdGePoint2d onePixel[4] = {{0, 0}, {100, 0}, {100, 1}, {0, 1}};
  // Smaller than a pixel both ways and still no sliver: the test only rejects thin shapes that
  // have a long edge.
  const OdGePoint2d tiny[4] = {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
  EXPECT_FALSE(OdPolygonVisibilityChecker::isNotSliver(halfPixel, 4));
  EXPECT_TRUE(OdPolygonVisibilityChecker::isNotSliver(onePixel, 4)) << "exactly 1 px counts";
  EXPECT_TRUE(OdPolygonVisibilityChecker::isNotSliver(tiny, 4)) << "no edge a pixel long";

  // One checker serves all the calls below, so no result may depend on the polygon checked before.
  OdPolygonVisibilityChecker checker;
  // A rectangle of this size passes isNotSliver above but fails here, so the two checks are not
  // interchangeable.
  const OdGePoint2d thin[5] = {{0, 0}, {50, 0}, {100, 0}, {100, 1}, {0, 1}};
  const OdGePoint2d wide[5] = {{0, 0}, {50, 0}, {100, 0}, {100, 10}, {0, 10}};
  EXPECT_FALSE(checker.isPolygonVisible(thin, 5)) << "its inset collapses";
  EXPECT_TRUE(checker.isPolygonVisible(wide, 5));
  const OdGePoint2d clockwise[5] = {{0, 10}, {100, 10}, {100, 0}, {50, 0}, {0, 0}};
  EXPECT_TRUE(checker.isPolygonVisible(clockwise, 5)) << "either orientation";

  // A face with a hole: visible when the hole's inset stays inside the outer inset.
  const OdGePoint2d vertices[8] = {{0, 0}, {20, 0}, {20, 20}, {0, 20},
                                   {5, 5}, {5, 15}, {15, 15}, {15, 5}};
  // Each loop is a count followed by that many vertex indices, and a negative count marks a hole:
  // 4 and four indices, then -4 and four more, make 10 entries.
  const int face[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  EXPECT_TRUE(checker.isFaceVisible(10, face, 8, vertices, true));
  // With 8 vertices the valid indices are 0 to 7, so 9 makes the whole face invisible.
  const int bad[5] = {4, 0, 1, 2, 9};
  EXPECT_FALSE(checker.isFaceVisible(5, bad, 8, vertices, true)) << "an index past the vertices";
}

}  // namespace
