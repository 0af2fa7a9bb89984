// The parameter-space graph: its pools hand out fresh records after a rewind, and its node
// and edge operations keep every star sorted by direction while edges are split and moved.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/stGraph.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kGraphPi = std::numbers::pi;

TEST(TriangulationPools, ARewoundPoolHandsOutItsRecordsAgainReset) {
  stNodePool nodes;
  nodes.rewind();  // nothing handed out yet: nothing to rewind
  EXPECT_EQ(nodes.blockCount(), 0u);
  stEdgePool edges;
  std::vector<stNode*> first;
  // A hundred records overrun the first two blocks, 30 + 30 = 60, and end inside the third, which
  // reaches 120.
  for (int i = 0; i < 100; ++i) first.push_back(nodes.newNode(OdGePoint2d(i, i), i));
  // 30, then 30 and 60 after doubling.
  EXPECT_EQ(nodes.blockCount(), 3u);
  stEdge* e = edges.newEdge(first[0], first[1], 1);
  e->connect(first[0], first[1], 1);
  // The node is dirtied before the rewind, with a removed mark, a link and the connected edge, so
  // that the checks below fail if a reused record keeps anything from its first use.
  first[0]->setRemoved();
  first[0]->appendLink(e);
  nodes.rewind();
  stNode* again = nodes.newNode();
  EXPECT_EQ(again, first[0]);
  EXPECT_EQ(again->pointIndex, -1);
  EXPECT_TRUE(again->star.empty());
  EXPECT_TRUE(again->links.empty());
  EXPECT_FALSE(again->removed);
  EXPECT_EQ(again->u, 0.0);
  edges.rewind();
  stEdge* edge = edges.newEdge();
  EXPECT_EQ(edge, e);
  EXPECT_EQ(edge->a, nullptr);
  EXPECT_EQ(edge->angle, kNoAngle);
  EXPECT_EQ(edge->tri[0], -1);
  // An edge made without arguments starts with null ends, but the form that takes nodes refuses a
  // null one by throwing.
  EXPECT_THROW(edges.newEdge(nullptr, again, 0), OdError);
}

TEST(TriangulationGraph, AnglesAreSeenFromEitherEndAndNotFromOthers) {
  stNode a, b, c;
  a.setPoint(OdGePoint2d(0, 0));
  b.setPoint(OdGePoint2d(1, 1));
  stEdge e;
  e.set(&a, &b, 0);
  // From b towards a: down-left.
  EXPECT_NEAR(e.angleFrom(&a), 5 * kGraphPi / 4, 1e-12);
  // The argument is the end looked at, not the one looked from: towards b the slope is 1, so pi/4,
  // and towards a it is half a turn more.
  EXPECT_NEAR(e.angleFrom(&b), kGraphPi / 4, 1e-12);
  EXPECT_EQ(e.angleFrom(&c), kNoAngle);
  // Coincident points have no direction; the answer is a plain 0, so callers cannot tell it from a
  // real direction of 0.
  EXPECT_EQ(directionAngle(OdGePoint2d(2, 2), OdGePoint2d(2, 2)), 0.0);
  // Nodes 5e-11 apart count as the same point, so exact equality is not needed.
  c.setPoint(OdGePoint2d(0, 5e-11));
  EXPECT_FALSE(distinctNodes(a, c));
  EXPECT_TRUE(distinctNodes(a, b));
}

TEST(TriangulationGraph, StarsStaySortedAndParallelEdgesAreFound) {
  stNode centre;
  std::vector<stEdge> edges(4);
  const double angles[4] = {0.5, 1.0, 1.0, 1.0};
  for (int i = 0; i < 3; ++i) {
    // Insertion sorts by the angle seen from the centre, so these edges need no far end.
    edges[i].a = &centre;
    edges[i].angle = angles[i];
    centre.insertStar(&edges[i]);
  }
  edges[3].a = &centre;
  edges[3].angle = 1.0;
  // Edges 1 and 2 both lie at 1.0; the first of them is returned and the star keeps its three
  // edges.
  EXPECT_EQ(centre.insertStarUnlessParallel(&edges[3]), &edges[1]);
  EXPECT_EQ(centre.starCount(), 3u);
  // Plain insertion accepts equal angles and puts the newcomer after them, giving the order 0, 1,
  // 2, 3.
  centre.insertStar(&edges[3]);
  EXPECT_EQ(centre.starAt(3), &edges[3]);
  // The star is cyclic: before its first edge comes its last.
  EXPECT_EQ(centre.previousInStar(&edges[0]), &edges[3]);
  EXPECT_EQ(centre.previousInStar(&edges[2]), &edges[1]);
  EXPECT_THROW(centre.starAt(4), OdError_InvalidIndex);
  EXPECT_THROW(centre.linkAt(0), OdError_InvalidIndex);
}

TEST(TriangulationGraph, SplittingAnEdgeCarriesItsKindToBothHalves) {
  stNodePool nodes;
  stEdgePool pool;
  stNode* a = nodes.newNode(OdGePoint2d(0, 0), -1);
  stNode* b = nodes.newNode(OdGePoint2d(2, 0), -1);
  stNode* n = nodes.newNode(OdGePoint2d(1, 0), -1);
  stEdge* ab = pool.newEdge();
  ab->connect(a, b, 1);
  // The edge itself shrinks to a-n, and the pool supplies a second edge for n-b.
  ab->splitAt(n, pool);
  EXPECT_FALSE(ab->deleted);
  EXPECT_EQ(ab->b, n);
  ASSERT_TRUE(n->hasStarEdgeTo(b));
  EXPECT_EQ(n->findStarEdge(b)->edgeKind, 1);
  EXPECT_FALSE(b->hasStarEdgeTo(a));
  EXPECT_EQ(n->starCount(), 2u);

  // Both halves already there: the split edge goes.
  stEdge* again = pool.newEdge();
  again->connect(a, b, 3);
  // Now a-n and n-b exist with kind 1, so no new halves are made; both take on kind 3.
  again->splitAt(n, pool);
  EXPECT_TRUE(again->deleted);
  EXPECT_FALSE(a->hasStarEdgeTo(b));
  EXPECT_EQ(n->findStarEdge(a)->edgeKind, 3);
  EXPECT_EQ(n->findStarEdge(b)->edgeKind, 3);
}

TEST(TriangulationGraph, MovingAnEndHandsItsLinksOn) {
  stNodePool nodes;
  stEdgePool pool;
  stNode* a = nodes.newNode(OdGePoint2d(0, 0), -1);
  stNode* b = nodes.newNode(OdGePoint2d(1, 0), -1);
  stNode* c = nodes.newNode(OdGePoint2d(1, 1), -1);
  stNode* twin = nodes.newNode(OdGePoint2d(1, 7), -1);
  stEdge* link = pool.newEdge(b, twin, 0);
  b->appendLink(link);
  stEdge* ab = pool.newEdge();
  ab->connect(a, b, 0);
  // Moving the end from b to c must also refresh the stored angle and pass b's links to c, or c
  // would lose its tie to twin.
  ab->replaceEnd(b, c);
  EXPECT_EQ(ab->b, c);
  EXPECT_NEAR(ab->angleFrom(a), directionAngle(a->point(), c->point()), 1e-15);
  EXPECT_TRUE(c->hasLinkTo(twin));
  EXPECT_EQ(b->linkCount(), 0u);
}

}  // namespace
