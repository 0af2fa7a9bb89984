// Editing a hatch: its loops, associativity, transforms (the loops must stay where the
// transformed geometry is) and explode.
#include <cmath>
#include "OldPolylineTestSupport.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/entities/OdDbAnnotationScaleSwitch.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchPE.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/images/OdDbWipeout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

namespace {
using odDbHatchLoops::edgeEnd;
using odDbHatchLoops::edgeStart;

OdDbHatchEdge line(double x0, double y0, double x1, double y1) {
  OdDbHatchEdge edge;
  edge.start.set(x0, y0);
  edge.end.set(x1, y1);
  return edge;
}

// For a clockwise arc the angles are stored negated: the point at stored angle s lies at -s in the
// plane. So arc(1, 2, 1, OdaPI, 0, false) starts at (0, 2) and ends at (2, 2).
OdDbHatchEdge arc(double cx, double cy, double r, double start, double end, bool ccw) {
  OdDbHatchEdge edge;
  edge.kind = 2;
  edge.center.set(cx, cy);
  edge.radius = r;
  edge.startAngle = start;
  edge.endAngle = end;
  edge.counterClockwise = ccw;
  return edge;
}

// The radius is passed as 0 because an ellipse takes its size from the major axis vector and the
// ratio: (3, 0) with 0.5 has half axes of 3 and 1.5. The angles are parameters counted from the
// major axis.
OdDbHatchEdge ellipse(double cx, double cy, OdGeVector2d major, double ratio, double start,
                      double end, bool ccw) {
  OdDbHatchEdge edge = arc(cx, cy, 0.0, start, end, ccw);
  edge.kind = 3;
  edge.majorAxis = major;
  edge.ratio = ratio;
  return edge;
}

// The middle of an arc edge, as the drawing runs it (the angles of a clockwise arc negated):
// an arc turned the wrong way round keeps its ends but not its middle.
OdGePoint2d middleOf(const OdDbHatchEdge& e) {
  // fmod keeps the sign of its first argument, so one added turn is enough to make a sweep
  // positive. It also turns the 0 left by a full circle back into 2 pi. For the clockwise arc from
  // OdaPI to 0 about (1, 2), the sweep is -pi, then pi; t is -3 pi / 2 and the middle is (1, 3).
  double sweep = std::fmod(e.endAngle - e.startAngle, 2 * OdaPI);
  if (sweep <= 1e-12) sweep += 2 * OdaPI;
  const double t = (e.counterClockwise ? 1 : -1) * (e.startAngle + sweep / 2);
  if (e.kind == 2) return e.center + OdGeVector2d(std::cos(t), std::sin(t)) * e.radius;
  // The minor half axis is the major one turned a quarter counterclockwise and shortened by the
  // ratio: (2, 1) with 0.4 gives (-0.4, 0.8).
  const OdGeVector2d minor(-e.majorAxis.y * e.ratio, e.majorAxis.x * e.ratio);
  return e.center + e.majorAxis * std::cos(t) + minor * std::sin(t);
}

// The point of the hatch plane at (x, y) in world coordinates.
OdGePoint3d world(const OdDbHatch* hatch, const OdGePoint2d& p) {
  // The elevation is used as the height along the normal before the plane is turned into the
  // world. Normal and elevation are read from the hatch given, so points stay comparable when a
  // transform has changed the plane itself.
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  return OdGeMatrix3d::planeToWorld(impl->m_normal) * OdGePoint3d(p.x, p.y, impl->m_elevation);
}

// The coordinates are compared one by one, so a failure shows which axis is off; the text tells
// which kind of point it was.
void expectSamePoint(const OdGePoint3d& a, const OdGePoint3d& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
  EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// Only x is stretched, so lengths change by a factor that depends on their direction and no single
// scale describes the matrix.
OdGeMatrix3d unevenScale() {
  OdGeMatrix3d m;
  m(0, 0) = 3.0;
  return m;
}

class HatchEditTest : public OldPolylineTest {};

TEST_F(HatchEditTest, LoopsAreAddedQueriedAndRemovedWithTheirErrors) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  // With no loop at all the error is eNotApplicable; once there are loops, a bad index gives
  // eInvalidIndex, as checked further down.
  EXPECT_EQ(codeOf([&] { hatch->deleteBoundaryLoop(0); }), eNotApplicable);
  // The repeated closing vertex is dropped.
  hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                 {{0, 0}, {4, 0}, {4, 4}, {0, 0}}, {0.5, 0, 0, 0});
  // Inserting at 0 pushes the external loop to index 1, which is where the queries below look for
  // it.
  hatch->insertPolylineBoundaryLoop(0, OdDbHatchLoop::kPolyline, {{1, 1}, {2, 1}, {2, 2}}, {});
  EXPECT_EQ(codeOf([&] {
              hatch->insertPolylineBoundaryLoop(3, OdDbHatchLoop::kPolyline, {{0, 0}}, {});
            }),
            eInvalidIndex);
  // The kPolyline bit has to agree with the kind of data: vertices without it are refused, and so
  // are edges with it. Neither refused call may leave a loop behind, hence the count of 2
  // afterwards.
  EXPECT_EQ(codeOf([&] {
              hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal, {{0, 0}}, {});
            }),
            eNotApplicable);
  EXPECT_EQ(
      codeOf([&] { hatch->addEdgeBoundaryLoop(OdDbHatchLoop::kPolyline, {line(0, 0, 1, 0)}); }),
      eNotApplicable);
  ASSERT_EQ(hatch->numLoops(), 2);
  EXPECT_EQ(hatch->boundaryLoopKind(1), OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline);
  std::vector<OdGePoint2d> vertices;
  std::vector<double> bulges;
  // Four vertices and four bulges went in and three of each come out: the bulge of the dropped
  // closing vertex has to go with it, or the two lists would no longer match.
  hatch->boundaryLoopVertices(1, vertices, bulges);
  EXPECT_EQ(vertices.size(), 3u);
  EXPECT_EQ(bulges, (std::vector<double>{0.5, 0, 0}));
  EXPECT_TRUE(hatch->hatchImpl()->m_loops[1].closed);
  EXPECT_EQ(codeOf([&] { hatch->boundaryLoopEdges(1); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { hatch->boundaryLoopKind(2); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { hatch->boundaryLoopKind(-1); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { hatch->deleteBoundaryLoop(5); }), eInvalidIndex);
  // Deleting closes the gap in the numbering, so the external loop is back at index 0.
  hatch->deleteBoundaryLoop(0);
  EXPECT_EQ(hatch->numLoops(), 1);
  EXPECT_EQ(hatch->boundaryLoopKind(0), OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline);
}

TEST_F(HatchEditTest, ASolidFillChainsItsEdgesAndRefusesAGap) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  // The fill has to be solid before the loop is added, because the edges are chained while they
  // are being added.
  hatch->hatchImpl()->m_solidFill = 1;
  // A, C, B, D where B follows A and C, the half circle, is given backwards.
  const OdDbHatchEdge a = line(0, 0, 2, 0), b = line(2, 0, 2, 2);
  const OdDbHatchEdge c = arc(1, 2, 1, OdaPI, 0, false);  // runs from (0, 2) over to (2, 2)
  // Expected order: a to (2, 0), b to (2, 2), c turned round to run from (2, 2) to (0, 2), then
  // the line down to (0, 0). Chaining therefore has to look at both ends of the edges left over.
  hatch->addEdgeBoundaryLoop(OdDbHatchLoop::kExternal, {a, c, b, line(0, 2, 0, 0)});
  const std::vector<OdDbHatchEdge>& edges = hatch->boundaryLoopEdges(0);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_TRUE(edgeStart(edges[1]).isEqualTo(OdGePoint2d(2, 0)));
  EXPECT_TRUE(edgeStart(edges[2]).isEqualTo(OdGePoint2d(2, 2)));
  EXPECT_TRUE(edgeEnd(edges[2]).isEqualTo(OdGePoint2d(0, 2), OdGeTol(1e-9)));
  // The second edge starts 0.5 away from the end of the first, so no chain can be made. The loop
  // is refused as a whole and the hatch still has just the one from before.
  EXPECT_EQ(codeOf([&] {
              hatch->addEdgeBoundaryLoop(0, {a, line(2.5, 0, 2.5, 2)});
            }),
            eInvalidInput);
  EXPECT_EQ(hatch->numLoops(), 1);
}

TEST_F(HatchEditTest, SwitchingAssociativityOffDetachesTheBoundaryObjects) {
  const OdDbObjectId lineId = addLine(m_db->idOfModelSpaceBlock(), {0, 0, 0}, {1, 0, 0});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  appendToModelSpace(hatch.get());
  hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kPolyline, {{0, 0}, {1, 0}, {1, 1}}, {});
  // A loop given by its vertices knows of no boundary object, so the link is made by hand in both
  // directions: the source id in the loop, and the hatch as persistent reactor on the line.
  hatch->hatchImpl()->m_loops[0].sources = {lineId};
  lineId.openObject(OdDb::kForWrite)->attachPersistentReactorId(hatch->selfId());
  ASSERT_TRUE(lineId.openObject()->hasPersistentReactor(hatch->selfId()));
  hatch->storeAssociative(false);
  EXPECT_FALSE(hatch->associative());
  // Both directions must be undone together. A reactor left on the line would go on pointing at a
  // hatch that no longer follows it.
  EXPECT_FALSE(lineId.openObject()->hasPersistentReactor(hatch->selfId()));
  EXPECT_TRUE(hatch->hatchImpl()->m_loops[0].sources.empty());
  // Switching associativity on again does not bring the boundary back: the ids were dropped, and
  // new sources have to come from a new loop.
  hatch->storeAssociative(true);
  EXPECT_TRUE(hatch->hatchImpl()->m_loops[0].sources.empty());
}

// Every edge, every polyline vertex and the pattern must land where the transform takes the
// geometry they stood on, whatever the matrix: a move, a rotation with a scale, a mirror, a
// tilt out of the plane and (for a copy) an uneven scale.
TEST_F(HatchEditTest, TransformsCarryLoopsSeedsAndPatternWithTheGeometry) {
  // Each case needs a fresh hatch, since transformBy changes it in place. The loops mix bulges of
  // both signs, arcs and ellipses of both directions and an arc passing through angle 0, and the
  // elevation of 1.5 keeps the plane off the origin.
  auto makeHatch = [] {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_elevation = 1.5;
    impl->m_patternAngle = 0.25;
    impl->m_patternScale = 2.0;
    OdHatchPatternLine patternLine;
    patternLine.angle = 0.25;
    patternLine.baseX = 1;
    patternLine.offsetY = 3;
    patternLine.dashes.append(1.0);
    patternLine.dashes.append(-0.5);
    impl->m_patternLines.append(patternLine);
    impl->m_seedPoints = {{2, 2}};
    hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kPolyline, {{0, 0}, {4, 0}, {4, 4}},
                                   {0.7, -0.4, 0});
    hatch->addEdgeBoundaryLoop(
        0, {line(1, 1, 2, 1), arc(2, 2, 1, -OdaPI / 2, 0.3, true), arc(5, 5, 2, 0.2, 1.9, false),
            ellipse(0, 5, OdGeVector2d(2, 1), 0.4, 0.3, 2.5, true),
            ellipse(0, 5, OdGeVector2d(-1, 2), 0.6, 1.0, 4.0, false)});
    return hatch;
  };
  // Ends and a midpoint of every edge, and every polyline vertex, in world coordinates.
  auto samples = [](const OdDbHatch* hatch) {
    // The points are compared by index before and after the transform, so their order and number
    // must not depend on whether a loop is held as vertices or as edges.
    std::vector<OdGePoint3d> points;
    for (const OdDbHatchLoop& loop : hatch->hatchImpl()->m_loops) {
      // A polyline loop that an uneven scale turns into edges keeps its segments' ends.
      const std::size_t n = loop.vertices.size();
      // Both ends of each side are taken, although every vertex then appears twice: three vertices
      // give 6 points, the same as the ends of the three edges that replace them after an uneven
      // scale.
      for (std::size_t i = 0; i < n; ++i) {
        points.push_back(world(hatch, loop.vertices[i]));
        points.push_back(world(hatch, loop.vertices[(i + 1) % n]));
      }
      // The middle can be compared even when an uneven scale turns an arc into an ellipse: a
      // linear map only shifts the parameter by a constant, or reverses it, so the halfway
      // parameter still belongs to the image of the same point.
      for (const OdDbHatchEdge& e : loop.edges) {
        points.push_back(world(hatch, edgeStart(e)));
        points.push_back(world(hatch, edgeEnd(e)));
        // (The arcs the first loop's bulges become have no middle to compare with.)
        if ((e.kind == 2 || e.kind == 3) && &loop != &hatch->hatchImpl()->m_loops[0])
          points.push_back(world(hatch, middleOf(e)));
      }
    }
    return points;
  };
  struct Case {
    const char* what;
    OdGeMatrix3d xform;
    bool uniform;
  };
  // The right-hand factor acts first: the hatch is doubled in size, then turned by 0.6 about (1,
  // 2).
  const OdGeMatrix3d rotateScale =
      OdGeMatrix3d::rotation(0.6, OdGeVector3d::kZAxis, OdGePoint3d(1, 2, 0)) *
      OdGeMatrix3d::scaling(2.0);
  for (const Case& c : {
           Case{"move", OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)), true},
           Case{"rotate and scale", rotateScale, true},
           Case{"mirror",
                OdGeMatrix3d::mirroring(
                    OdGePlane(OdGePoint3d(3, 0, 0), OdGeVector3d(1, 1, 0).normal())),
                true},
           Case{"tilt", OdGeMatrix3d::rotation(1.0, OdGeVector3d(1, 0.5, 0).normal()), true},
           Case{"uneven", unevenScale(), false},
       }) {
    SCOPED_TRACE(c.what);
    OdDbHatchPtr hatch = makeHatch();
    // The expected points are worked out from the untouched hatch, before either way of
    // transforming it is tried.
    std::vector<OdGePoint3d> expected = samples(hatch.get());
    for (OdGePoint3d& p : expected) p = c.xform * p;
    // The seed point (2, 2) and the pattern base (1, 0) are stored in plane coordinates as well,
    // so they are taken to the world before the matrix is applied.
    const OdGePoint3d seed = c.xform * world(hatch.get(), OdGePoint2d(2, 2));
    const OdGePoint3d base = c.xform * world(hatch.get(), OdGePoint2d(1, 0));
    OdDbEntityPtr copy;
    // The copy is taken before transformBy runs, because that changes the original for a uniform
    // matrix.
    ASSERT_EQ(hatch->getTransformedCopy(c.xform, copy), eOk);
    // The raw pointer stays valid after the temporary from the cast is gone, since copy still
    // holds the object.
    const OdDbHatch* moved = OdDbHatch::cast(copy.get()).get();
    ASSERT_NE(moved, nullptr);
    const std::vector<OdGePoint3d> actual = samples(moved);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) expectSamePoint(actual[i], expected[i], "edge");
    const OdDbHatchImpl* impl = moved->hatchImpl();
    expectSamePoint(world(moved, impl->m_seedPoints[0]), seed, "seed");
    const OdHatchPatternLine& patternLine = impl->m_patternLines[0];
    expectSamePoint(world(moved, OdGePoint2d(patternLine.baseX, patternLine.baseY)), base, "base");

    // In place, an uneven matrix is refused with eCannotScaleNonUniformly, while the copy made
    // above had to succeed with the same matrix.
    const OdResult inPlace = hatch->transformBy(c.xform);
    EXPECT_EQ(inPlace, c.uniform ? eOk : eCannotScaleNonUniformly);
    // Without a single scale there is no number to compare the pattern's lengths with.
    if (!c.uniform) continue;
    const double scale = c.xform.scale();
    // These lengths are read from the copy. With a scale of 2 the pattern scale goes from 2 to 4,
    // the first dash from 1 to 2 and the line distance from 3 to 6. The offset is measured by its
    // length because a rotation may share it out between x and y.
    EXPECT_NEAR(impl->m_patternScale, 2.0 * scale, 1e-9);
    EXPECT_NEAR(patternLine.dashes[0], scale, 1e-9);
    EXPECT_NEAR(std::hypot(patternLine.offsetX, patternLine.offsetY), 3.0 * scale, 1e-9);
    // A uniform transform keeps the loops' kinds; the polyline is mirrored with its bulges.
    EXPECT_TRUE(hatch->hatchImpl()->m_loops[0].isPolyline());
    // This looks at the hatch transformed in place: its arc must still be an arc, not an ellipse
    // with equal axes.
    EXPECT_EQ(hatch->hatchImpl()->m_loops[1].edges[1].kind, 2);
  }
}

TEST_F(HatchEditTest, ExplodeGivesStrokesAsLinesAndAFillAsSolids) {
  // The same square with an island is exploded twice, first as a pattern and then as a solid fill.
  for (bool solid : {false, true}) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    // The island spans 3.5 to 6.5, so its sides fall between the strokes at whole y values. The
    // strokes at y = 4, 5 and 6 cross it and come out in two pieces each: 6 whole ones and 3 x 2
    // cut ones make 12.
    hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                   {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {});
    hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kPolyline,
                                   {{3.5, 3.5}, {6.5, 3.5}, {6.5, 6.5}, {3.5, 6.5}}, {});
    hatch->hatchImpl()->m_solidFill = solid;
    hatch->hatchImpl()->m_patternType = solid ? 1 : 0;
    hatch->hatchImpl()->m_patternName = solid ? OdString(u"SOLID") : OdString();
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(hatch->explode(pieces), eOk);
    ASSERT_FALSE(pieces.empty());
    double area = 0.0;
    for (const OdRxObjectPtr& piece : pieces) {
      if (!solid) {
        EXPECT_NE(dynamic_cast<const OdDbLine*>(piece.get()), nullptr);
        continue;
      }
      const auto* s = dynamic_cast<const OdDbSolid*>(piece.get());
      ASSERT_NE(s, nullptr);
      // Crosswise corners: 0, 1, 3, 2 go round the piece.
      const OdGePoint3d p[4] = {s->cornerPoint(0), s->cornerPoint(1), s->cornerPoint(3),
                                s->cornerPoint(2)};
      // This is the shoelace sum over the four corners. The sign is kept while adding up, so the
      // pieces have to wind the same way round or they would cancel. Two equal corners do no harm,
      // as the side between them adds 0.
      for (int i = 0; i < 4; ++i)
        area += 0.5 * (p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y);
    }
    if (solid) {
      // The fill has to cover the 10 x 10 square without the 3 x 3 island, so pieces that overlap
      // or are missing would change the sum.
      EXPECT_NEAR(std::fabs(area), 100.0 - 9.0, 1e-6);
    } else {
      EXPECT_EQ(pieces.size(), 12u);  // the lines at y = 1..9, three cut by the island
    }
  }
}
// Boundary objects give their curves as edges in the hatch plane: a tilted circle is an ellipse
// there, a block reference gives its block's entities where the reference puts them, and a
// block that inserts itself is followed only so deep.
TEST_F(HatchEditTest, LoopsFromBoundaryObjectsLieInTheHatchPlane) {
  const OdDbObjectId model = m_db->idOfModelSpaceBlock();
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  appendToModelSpace(hatch.get());
  // The solid fill makes the first loop go through the chaining of edges, and the elevation of 2
  // matches the z of the objects below.
  hatch->hatchImpl()->m_solidFill = 1;
  hatch->hatchImpl()->m_elevation = 2.0;

  // A half disc given as an arc and its diameter, the diameter backwards: chained.
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint(OdGePoint3d(5, 0, 2));
  arc->setRadiusValue(5);
  arc->setStartAngleValue(0);
  arc->setEndAngleValue(OdaPI);
  appendToModelSpace(arc.get());
  // The arc runs from (10, 0) over to (0, 0), and the line also starts at (10, 0). It has to be
  // turned round so that it starts where the arc ends.
  const OdDbObjectId diameter = addLine(model, {10, 0, 2}, {0, 0, 2});
  hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {arc->selfId(), diameter});
  const std::vector<OdDbHatchEdge>& halfDisc = hatch->boundaryLoopEdges(0);
  ASSERT_EQ(halfDisc.size(), 2u);
  EXPECT_EQ(halfDisc[0].kind, 2);
  EXPECT_TRUE(edgeEnd(halfDisc[0]).isEqualTo(OdGePoint2d(0, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(edgeStart(halfDisc[1]).isEqualTo(OdGePoint2d(0, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(hatch->hatchImpl()->m_loops[0].sources.size() == 2);
  // The hatch is in the database already and has an id, so it can be made the arc's reactor at
  // once; a hatch without an id has to wait until it is closed.
  EXPECT_TRUE(arc->hasPersistentReactor(hatch->selfId()));

  // A circle tilted by 60 degrees about x looks half as high from the hatch plane.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint(OdGePoint3d(20, 0, 2));
  circle->setRadiusValue(4);
  // The normal has a z part of cos(60 degrees) = 0.5, which is the factor by which the circle
  // shrinks across the tilt axis. Along x nothing shrinks, so the major axis keeps the length 4
  // and the ratio is 0.5.
  circle->setNormalValue(OdGeVector3d(0, -std::sin(OdaPI / 3), std::cos(OdaPI / 3)));
  appendToModelSpace(circle.get());
  // A pattern fill takes loose edges as they are, which the single line from a block further down
  // needs.
  hatch->hatchImpl()->m_solidFill = 0;
  hatch->appendLoopFromObjects(0, {circle->selfId()});
  const OdDbHatchEdge& tilted = hatch->boundaryLoopEdges(1).at(0);
  EXPECT_EQ(tilted.kind, 3);
  EXPECT_NEAR(tilted.majorAxis.length(), 4.0, 1e-9);
  EXPECT_NEAR(tilted.ratio, 0.5, 1e-9);
  EXPECT_TRUE(tilted.center.isEqualTo(OdGePoint2d(20, 0), OdGeTol(1e-9)));

  // A reference moved by (100, 0) to a block of one line.
  const OdDbObjectId block = addBlock("ONE");
  addLine(block, {0, 0, 2}, {1, 0, 2});
  OdDbBlockReferencePtr reference = addReference(block);
  // The line lies at z = 2 inside the block and the reference moves it along x only, so it lands
  // in the hatch plane with its ends at (100, 0) and (101, 0).
  reference->setPosition(OdGePoint3d(100, 0, 0));
  hatch->appendLoopFromObjects(0, {reference->selfId()});
  const OdDbHatchEdge& moved = hatch->boundaryLoopEdges(2).at(0);
  EXPECT_TRUE(moved.start.isEqualTo(OdGePoint2d(100, 0)));
  EXPECT_TRUE(moved.end.isEqualTo(OdGePoint2d(101, 0)));

  // A block holding a line and a reference to itself.
  const OdDbObjectId selfish = addBlock("SELF");
  addLine(selfish, {0, 0, 2}, {1, 1, 2});
  OdDbBlockReferencePtr inner = OdDbBlockReference::createObject();
  // The inner reference is put into the very block it then points to, so following it naively
  // would never end.
  OdDbBlockTableRecord::cast(selfish.openObject(OdDb::kForWrite).get())
      ->appendOdDbEntity(inner.get());
  inner->setBlockTableRecord(selfish);
  inner->setPosition(OdGePoint3d(1, 0, 0));
  OdDbBlockReferencePtr outer = addReference(selfish);
  // Loops 0 to 2 exist by now, so index 3 is there only if the call went through. Each level of
  // nesting adds one line to the loop, so the limit of 65 edges also limits the depth.
  try {
    hatch->appendLoopFromObjects(0, {outer->selfId()});
    EXPECT_LE(hatch->boundaryLoopEdges(3).size(), 65u);
  } catch (const OdError&) {
    // A reader may refuse the nesting outright; it must only end.
  }

  // Three refusals: a loop needs at least one object, a loop made from objects holds edges and so
  // cannot carry the kPolyline bit, and an object that is no entity, here the layer table, bounds
  // nothing.
  EXPECT_EQ(codeOf([&] { hatch->appendLoopFromObjects(0, {}); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { hatch->appendLoopFromObjects(OdDbHatchLoop::kPolyline, {diameter}); }),
            eInvalidInput);
  EXPECT_EQ(codeOf([&] { hatch->appendLoopFromObjects(0, {m_db->idOfLayerTable()}); }),
            eNotThatKindOfClass);
}
// A new hatch takes HPCOLOR, HPLAYER and HPTRANSPARENCY only where it holds the current values.
TEST_F(HatchEditTest, NewHatchesTakeTheHatchDefaultsOverTheCurrentValues) {
  OdCmColor red, green;
  red.setColorIndex(1);
  green.setColorIndex(3);
  struct Case {
    const char* what;
    bool hatchColour;            // HPCOLOR red (else none)
    bool ownColour;              // the hatch coloured green before the defaults
    const char16_t* hatchLayer;  // HPLAYER
    bool expectRed;
    const char16_t* expectLayer;
  };
  // The colour given by the user wins over HPCOLOR because the hatch no longer holds the current
  // colour. A layer name of "." stands for no layer of its own, and the hatch stays on layer 0.
  for (const Case& c : {
           Case{"no hatch defaults", false, false, u".", false, u"0"},
           Case{"HPCOLOR over CECOLOR", true, false, u".", true, u"0"},
           Case{"a colour of its own stays", true, true, u".", false, u"0"},
           Case{"a missing HPLAYER is made", false, false, u"HATCHES", false, u"HATCHES"},
       }) {
    SCOPED_TRACE(c.what);
    OdCmColor none;
    none.setColorMethod(OdCmEntityColor::kNone);
    // The cases share one database, so all three variables are set again each time, or one case
    // would see the values of the case before.
    m_db->setHPCOLOR(c.hatchColour ? red : none);
    m_db->setHPLAYER(OdString(c.hatchLayer));
    m_db->setHPTRANSPARENCY(c.hatchColour ? 0x020000FFu : 0x3000000u);
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    if (c.ownColour) hatch->setColor(green);
    hatch->applyDatabaseCurrentProperties(m_db.get());
    // 256 is the ByLayer index, which the hatch keeps when neither HPCOLOR nor a colour of its own
    // applies.
    EXPECT_EQ(hatch->color().colorIndex(), c.expectRed ? 1 : (c.ownColour ? 3 : 256));
    EXPECT_EQ(hatch->layerName(), OdString(c.expectLayer));
    // The transparency is decided apart from the colour: the hatch with its own green still takes
    // 0x020000FF, while the value 0x3000000 leaves it at 0.
    EXPECT_EQ(hatch->transparency(), c.hatchColour ? 0x020000FFu : 0u);
  }
}
}  // namespace

TEST_F(HatchEditTest, AreaAddsFilledLoopsAndTakesAwayHolesByTheIslandStyle) {
  const std::vector<OdGePoint2d> outer{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<OdGePoint2d> inner{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}};
  struct Case {
    OdInt16 style;
    double area;
  };
  // The outer square has an area of 4 and the inner one of 1. Style 0 takes the inner one away, 4
  // - 1 = 3; under styles 1 and 2 this inner loop counts for nothing and the full 4 remains.
  for (const Case& c : {Case{0, 3.0}, Case{1, 4.0}, Case{2, 4.0}}) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline, outer, {});
    hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kPolyline, inner, {});
    hatch->storeHatchStyle(c.style);
    // The start value of -1 is no possible area, so a call that reports eOk without writing a
    // result fails the check.
    double area = -1;
    ASSERT_EQ(hatch->area(area), eOk) << c.style;
    EXPECT_NEAR(area, c.area, 1e-12) << c.style;
  }
}

TEST_F(HatchEditTest, AreaOfCurvedLoopsIsExact) {
  // A half disc of radius 1 as a bulged polyline, and a full circle and an ellipse as edges (one
  // of them clockwise), each measured on its own.
  OdDbHatchPtr halfDisc = OdDbHatch::createObject();
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. Two vertices
  // are enough: the arc goes out, the second side with bulge 0 comes back along the diameter.
  halfDisc->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                    {{-1, 0}, {1, 0}}, {1.0, 0.0});
  OdDbHatchPtr circle = OdDbHatch::createObject();
  // This circle runs clockwise, yet its area has to come out positive: pi x 2 x 2.
  circle->addEdgeBoundaryLoop(OdDbHatchLoop::kExternal, {arc(5, 5, 2, 0, 2 * OdaPI, false)});
  OdDbHatchPtr ellipseHatch = OdDbHatch::createObject();
  ellipseHatch->addEdgeBoundaryLoop(OdDbHatchLoop::kExternal,
                                    {ellipse(0, 0, OdGeVector2d(3, 0), 0.5, 0, 2 * OdaPI, true)});
  // A square with one side bowed out by a half circle, its edges stored out of order.
  OdDbHatchPtr bowed = OdDbHatch::createObject();
  // The edges come as bottom, left, right and top, so summing them up is not enough without first
  // finding which one follows which. The result is the 2 x 2 square plus half a disc of radius 1.
  bowed->addEdgeBoundaryLoop(
      OdDbHatchLoop::kExternal,
      {line(0, 0, 2, 0), line(0, 2, 0, 0), line(2, 0, 2, 2), arc(1, 2, 1, 0, OdaPI, true)});
  struct Case {
    // The pointers are only borrowed; the smart pointers above keep the hatches alive through the
    // loop.
    OdDbHatch* hatch;
    double area;
  };
  for (const Case& c : {Case{halfDisc.get(), OdaPI / 2}, Case{circle.get(), 4 * OdaPI},
                        Case{ellipseHatch.get(), 4.5 * OdaPI}, Case{bowed.get(), 4 + OdaPI / 2}}) {
    double area = -1;
    ASSERT_EQ(c.hatch->area(area), eOk);
    EXPECT_NEAR(area, c.area, 1e-9);
  }
}

TEST_F(HatchEditTest, AreaOfCrossingLoopsIsTheFillAndASelfCrossingLoopFails) {
  // Two 2 x 2 squares overlapping in a 1 x 1 square: the fill leaves the overlap out.
  OdDbHatchPtr overlapping = OdDbHatch::createObject();
  overlapping->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                       {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {});
  overlapping->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                       {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {});
  double area = -1;
  ASSERT_EQ(overlapping->area(area), eOk);
  // The overlap drops out of both squares: 4 + 4 - 2 x 1 = 6. Adding the loops up would give 8,
  // and their union 7.
  EXPECT_NEAR(area, 6.0, 1e-9);

  // The sides from (0, 0) to (2, 2) and from (2, 0) to (0, 2) cross at (1, 1). The halves wind
  // opposite ways and a signed sum would give 0, so the call has to fail rather than report that.
  OdDbHatchPtr bowTie = OdDbHatch::createObject();
  bowTie->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                  {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {});
  EXPECT_EQ(bowTie->area(area), eInvalidInput);
  // A hatch without loops is an error too, not an area of 0.
  EXPECT_EQ(OdDbHatch::createObject()->area(area), eInvalidInput);  // no loop counts
}

// A host's area, told apart from the one the loops give.
class FixedHatchArea : public OdDbHatchPE {
 public:
  // The hatch is ignored and the number is one its loops cannot give, so a result of 123 proves
  // that the extension was asked.
  OdResult getArea(const OdDbHatch*, double& area) const override {
    area = 123.0;
    return eOk;
  }
};

TEST_F(HatchEditTest, AreaIsAnAttachedExtensionsWhenThereIsOne) {
  OdDbHatchPtr square = OdDbHatch::createObject();
  square->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                  {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {});
  EXPECT_TRUE(odQueryHatchPE(square.get()).isNull());
  // The object lives on the stack and is not deleted by its reference count. It therefore has to
  // be taken off the class again before the test ends, or the class would keep a pointer to a dead
  // object.
  OdStaticRxObject<FixedHatchArea> host;
  OdDbHatch::desc()->addX(OdDbHatchPE::desc(), &host);
  EXPECT_EQ(odQueryHatchPE(square.get()).get(), &host);
  double area = 0.0;
  EXPECT_EQ(square->area(area), eOk);
  EXPECT_EQ(area, 123.0);
  OdDbHatch::desc()->delX(OdDbHatchPE::desc());
  // With the extension gone, the same hatch is measured by its loops again: 2 x 2 = 4.
  EXPECT_EQ(square->area(area), eOk);
  EXPECT_NEAR(area, 4.0, 1e-12);
  EXPECT_TRUE(odQueryHatchPE(nullptr).isNull());

  // The class is registered once, with the entities, under its own name.
  EXPECT_EQ(OdDbHatchPE::desc()->name(), OdString(u"OdDbHatchPE"));
  // Registering twice and unregistering twice are both errors, each with its own code. In between,
  // asking for the extension of a class that is not registered gives null instead of an error.
  EXPECT_EQ(codeOf([] { odRegisterHatchPEClass(); }), eExtendedError);
  odUnregisterHatchPEClass();
  EXPECT_TRUE(odQueryHatchPE(square.get()).isNull());
  EXPECT_EQ(codeOf([] { odUnregisterHatchPEClass(); }), eNotInitializedYet);
  // The registration belongs to the whole process, not to this fixture, so it is put back for
  // whatever runs next.
  odRegisterHatchPEClass();
}

TEST_F(HatchEditTest, AnAnnotationScaleSwitchRestoresTheCurrentScaleOnLeaving) {
  OdDbDatabase* db = m_db.get();
  const auto scaleNamed = [](const char16_t* name) {
    // kOdRxObjAttach takes over the reference the new object starts with; adding another one would
    // leave the object undeleted.
    OdSmartPtr<OdDbAnnotationScale> scale(new OdRxObjectImpl<OdDbAnnotationScale>(),
                                          kOdRxObjAttach);
    // Both scales get the same 1 to 50 ratio and differ in name only, so the checks below compare
    // the objects themselves.
    scale->set(name, 1.0, 50.0, false);
    return scale;
  };
  OdSmartPtr<OdDbAnnotationScale> first = scaleNamed(u"1:1"), other = scaleNamed(u"1:50");
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  impl->setCurrentAnnotationScale(OdRxObjectPtr(first.get()));
  {
    // The switch holds for the life of this local object: its constructor sets the other scale and
    // its destructor puts the earlier one back.
    OdDbAnnotationScaleSwitch inside(db, other.get());
    EXPECT_EQ(impl->currentAnnotationScale().get(), other.get());
  }
  EXPECT_EQ(impl->currentAnnotationScale().get(), first.get());
  // An error leaving the scope restores it too; what is no scale changes nothing.
  EXPECT_THROW(
      {
        OdDbAnnotationScaleSwitch inside(db, other.get());
        throw OdError(eInvalidInput);
      },
      OdError);
  EXPECT_EQ(impl->currentAnnotationScale().get(), first.get());
  OdDbHatchPtr notAScale = OdDbHatch::createObject();
  // A constructor that throws gets no destructor call, so nothing would restore the scale. The
  // argument has to be checked before the current scale is touched.
  EXPECT_THROW(OdDbAnnotationScaleSwitch(db, notAScale.get()), OdError);
  EXPECT_EQ(impl->currentAnnotationScale().get(), first.get());
  EXPECT_EQ(codeOf([&] { OdDbAnnotationScaleSwitch none(nullptr, other.get()); }), eNoDatabase);
}

TEST_F(HatchEditTest, StrokesAreSelectedByTheirMarkerAndComeOutAsWorldLines) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbHatchImpl* impl = hatch->hatchImpl();
  impl->m_elevation = 2.0;
  // The line has no dashes, so each stroke runs unbroken from side to side of the boundary. The
  // boundary from y = 0.5 to 3.5 keeps the strokes at 1, 2 and 3 clear of its edges.
  OdHatchPatternLine across;
  across.offsetY = 1.0;  // horizontal lines one unit apart
  impl->m_patternLines.append(across);
  hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                 {{0, 0.5}, {4, 0.5}, {4, 3.5}, {0, 3.5}}, {});
  const std::vector<OdGeHatchSegment> strokes = hatch->patternStrokes();
  ASSERT_EQ(strokes.size(), 3u);  // at y = 1, 2, 3
  // Markers count from 1, so the last stroke's marker equals the number of strokes, here 3.
  // Markers 0 and 4 are the nearest wrong ones on either side.
  const OdGsMarker last = OdGsMarker(strokes.size());

  struct Case {
    OdDb::SubentType type;
    OdGsMarker marker;
    OdResult result;
  };
  for (const Case& c :
       {Case{OdDb::kEdgeSubentType, last, eOk}, Case{OdDb::kEdgeSubentType, 0, eInvalidIndex},
        Case{OdDb::kEdgeSubentType, last + 1, eInvalidIndex},
        Case{OdDb::kFaceSubentType, 1, eWrongSubentityType}}) {
    OdDbFullSubentPathArray paths;
    EXPECT_EQ(hatch->getSubentPathsAtGsMarkerDefault(c.type, c.marker, OdGePoint3d(),
                                                     OdGeMatrix3d(), paths, nullptr),
              c.result)
        << c.marker;
    // A refused call must leave the array empty, not holding a path to nothing.
    EXPECT_EQ(paths.size(), c.result == eOk ? 1u : 0u);
  }
  OdDbFullSubentPath path;
  path.subentId = {OdDb::kEdgeSubentType, 1};
  OdGsMarkerArray markers;
  EXPECT_EQ(hatch->getGsMarkersAtSubentPathDefault(path, markers), eOk);
  EXPECT_EQ(markers.size(), 1u);
  OdDbEntityPtr piece = hatch->subentityObjectDefault(path);
  auto* stroke = dynamic_cast<OdDbLine*>(piece.get());
  ASSERT_NE(stroke, nullptr);
  // Subentity index 1 is strokes[0], the list being counted from 0. The stroke is held in plane
  // coordinates and the line in world ones, hence the conversion and the z of 2 from the
  // elevation.
  expectSamePoint(stroke->startPointValue(), world(hatch.get(), strokes[0].start), "start");
  EXPECT_NEAR(stroke->startPointValue().z, 2.0, 1e-12);
  // Here an index past the end gives a null object, where the marker query above returns an error
  // code.
  path.subentId.index = last + 1;
  EXPECT_TRUE(hatch->subentityObjectDefault(path).isNull());

  // A solid fill has no strokes to select, so even marker 1, which was valid a moment ago, is
  // refused.
  impl->m_solidFill = 1;
  OdDbFullSubentPathArray paths;
  EXPECT_EQ(hatch->getSubentPathsAtGsMarkerDefault(OdDb::kEdgeSubentType, 1, OdGePoint3d(),
                                                   OdGeMatrix3d(), paths, nullptr),
            eInvalidInput);
}

TEST_F(HatchEditTest, ANewAssociativeHatchBecomesItsBoundarysReactorWhenClosed) {
  const OdDbObjectId a = addLine(m_db->idOfModelSpaceBlock(), {0, 0, 0}, {2, 0, 0});
  const OdDbObjectId b = addLine(m_db->idOfModelSpaceBlock(), {2, 0, 0}, {0, 2, 0});
  const OdDbObjectId c = addLine(m_db->idOfModelSpaceBlock(), {0, 2, 0}, {0, 0, 0});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  // The hatch is in no database yet, so the lines cannot be given its id. The loop only remembers
  // them as sources.
  hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {a, b, c});  // no id yet
  appendToModelSpace(hatch.get());
  // Leaving write mode closes the changes, and this is when the hatch, which has an id by now, is
  // attached to its three lines.
  hatch->downgradeToRead();
  for (const OdDbObjectId& id : {a, b, c})
    EXPECT_TRUE(id.openObject()->hasPersistentReactor(hatch->selfId()));
  EXPECT_TRUE(hatch->associative());

  // A boundary object gone by then: the hatch lets go of its boundary instead.
  OdDbHatchPtr orphan = OdDbHatch::createObject();
  orphan->appendLoopFromObjects(OdDbHatchLoop::kExternal, {a, b, c});
  // The line is erased after the loop has taken its id but before the hatch is closed, so the
  // source list then names an object that can no longer be opened normally.
  c.openObject(OdDb::kForWrite)->setErasedState(true);
  appendToModelSpace(orphan.get());
  orphan->downgradeToRead();
  EXPECT_FALSE(orphan->associative());
  // One missing object is enough to drop the whole list: a and b are still there, but they no
  // longer bound the area on their own.
  EXPECT_TRUE(orphan->hatchImpl()->m_loops[0].sources.empty());
}

// A changed associative hatch tells the watcher attached to its class when it closes; a new
// one and an unchanged one do not.
TEST_F(HatchEditTest, AChangedAssociativeHatchTellsItsClassWatcher) {
  struct HatchHeard : OdDbEvalWatcherPE {
    void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override {
      // A call naming the hatch as both watcher and changed object adds 1, any other adds 100. A
      // total of 1 thus stands for exactly one call with the right arguments.
      heard += watcher == changed ? 1 : 100;
    }
    int heard = 0;
  };
  OdStaticRxObject<HatchHeard> watcher;
  OdDbHatch::desc()->addX(OdDbEvalWatcherPE::desc(), &watcher);
  const OdDbObjectId a = addLine(m_db->idOfModelSpaceBlock(), {0, 0, 0}, {2, 0, 0});
  const OdDbObjectId b = addLine(m_db->idOfModelSpaceBlock(), {2, 0, 0}, {0, 2, 0});
  const OdDbObjectId c = addLine(m_db->idOfModelSpaceBlock(), {0, 2, 0}, {0, 0, 0});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {a, b, c});
  appendToModelSpace(hatch.get());
  // The id is kept because releasing the pointer closes the hatch, and the later steps have to
  // open it again.
  const OdDbObjectId id = hatch->selfId();
  hatch.release();
  EXPECT_EQ(watcher.heard, 0) << "a new hatch";
  // Opening for write is not a change in itself, so closing again right away has to stay silent.
  id.openObject(OdDb::kForWrite).release();
  EXPECT_EQ(watcher.heard, 0) << "an unchanged hatch";
  // The temporary pointers go at the end of this statement, which closes the changed hatch. The
  // watcher has heard of it before the next line checks.
  OdDbHatch::cast(id.openObject(OdDb::kForWrite).get())->storeHatchStyle(1);
  EXPECT_EQ(watcher.heard, 1);
  // The watcher is a local object, so it has to come off the class before it goes out of scope.
  OdDbHatch::desc()->delX(OdDbEvalWatcherPE::desc());
}

// A spline closed by a line: one NURBS edge with the spline's definition, its control points
// laid into the hatch plane, and the solid fill's chain closes through the line.
TEST_F(HatchEditTest, ASplineBoundsByItsNurbsDefinition) {
  OdDbSplinePtr spline = OdDbSpline::createObject();
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 2), OdGePoint3d(5, 8, 2), OdGePoint3d(10, 0, 2)})
    points.append(p);
  OdGeDoubleArray knots, weights;
  // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. Repeating each end value three
  // times makes the curve start at the first control point and end at the last, where the chord
  // meets it.
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  for (double w : {1.0, 0.5, 1.0}) weights.append(w);
  ASSERT_EQ(
      spline->setNurbsDefinition(2, true, false, false, points, OdGeKnotVector(knots), weights),
      eOk);
  appendToModelSpace(spline.get());
  const OdDbObjectId chord = addLine(m_db->idOfModelSpaceBlock(), {10, 0, 2}, {0, 0, 2});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  // For the solid fill the two edges have to form a ring: the spline runs from (0, 0) to (10, 0)
  // and the chord leads back.
  hatch->hatchImpl()->m_solidFill = 1;
  hatch->hatchImpl()->m_elevation = 2.0;
  hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {spline->selfId(), chord});
  const std::vector<OdDbHatchEdge>& edges = hatch->boundaryLoopEdges(0);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].kind, 4);
  EXPECT_EQ(edges[0].degree, 2);
  EXPECT_TRUE(edges[0].rational);
  // The control points lie at z = 2, the hatch's elevation, so entering the plane only drops the z
  // and the values can be compared exactly.
  EXPECT_EQ(edges[0].controlPoints, (std::vector<OdGePoint2d>{{0, 0}, {5, 8}, {10, 0}}));
  EXPECT_EQ(edges[0].weights, (std::vector<double>{1, 0.5, 1}));
  EXPECT_EQ(edges[0].knots.size(), 6u);
}

TEST_F(HatchEditTest, ViewportsAndFacesBoundByTheirOutlineAndOnlyAFirstTextMakesATextBox) {
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setCenterPoint(OdGePoint3d(5, 5, 0));
  viewport->setWidth(4);
  viewport->setHeight(2);
  appendToModelSpace(viewport.get());
  OdDbFacePtr face = OdDbFace::createObject();
  // The corners go round the unit square: (0, 0), (1, 0), (1, 1), (0, 1).
  for (int i = 0; i < 4; ++i)
    face->setVertexAt(i, OdGePoint3d(i == 1 || i == 2 ? 1 : 0, i >= 2 ? 1 : 0, 0));
  appendToModelSpace(face.get());
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {viewport->selfId()});
  hatch->appendLoopFromObjects(0, {face->selfId()});
  ASSERT_EQ(hatch->numLoops(), 2);
  const std::vector<OdDbHatchEdge>& box = hatch->boundaryLoopEdges(0);
  ASSERT_EQ(box.size(), 4u);
  // The viewport is 4 wide and 2 high about (5, 5), so it spans x from 3 to 7 and y from 4 to 6.
  // The outline starts at the lower left corner and goes up the left side first.
  EXPECT_EQ(box[0].start, OdGePoint2d(3, 4));
  EXPECT_EQ(box[1].start, OdGePoint2d(3, 6));
  EXPECT_EQ(box[3].end, OdGePoint2d(3, 4));
  EXPECT_EQ(hatch->boundaryLoopEdges(1).size(), 4u);
  EXPECT_EQ(hatch->boundaryLoopKind(0), OdDbHatchLoop::kExternal);  // no text box bit

  // A wipeout bounds by its outline: a triangle gives three sides, the last back to the start.
  OdDbWipeoutPtr wipeout = OdDbWipeout::createObject();
  appendToModelSpace(wipeout.get());
  wipeout->setFrom({{20, 0, 0}, {24, 0, 0}, {22, 3, 0}});
  // The wipeout gets a hatch of its own, so its triangle does not count in the area measured at
  // the end.
  OdDbHatchPtr masked = OdDbHatch::createObject();
  masked->appendLoopFromObjects(0, {wipeout->selfId()});
  const std::vector<OdDbHatchEdge>& sides = masked->boundaryLoopEdges(0);
  ASSERT_EQ(sides.size(), 3u);
  EXPECT_TRUE(sides[0].start.isEqualTo(OdGePoint2d(20, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(sides[2].end.isEqualTo(OdGePoint2d(20, 0), OdGeTol(1e-9)));
  double area = 0;
  ASSERT_EQ(hatch->area(area), eOk);
  // The viewport gives 4 x 2 = 8 and the face 1. The face ends at x = 1 and the viewport starts at
  // x = 3, so neither takes anything from the other.
  EXPECT_NEAR(area, 8 + 1, 1e-9);  // two loops apart: both filled
}
