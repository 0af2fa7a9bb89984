// Planar regions built from chains of curves, and the records a builder makes from platform
// geometry: shared vertices, spline surfaces, curves on surfaces, edges and coedges.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/BuilderRecords.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "modeler/model/topology/TolerantTopology.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/kernel/OdError.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using Curves = std::vector<std::unique_ptr<OdGeCurve3d>>;

// The result borrows from the chain and follows its order, so the chain must outlive it and entry
// i stands for chain[i].
std::vector<const OdGeCurve3d*> pointers(const Curves& curves) {
  std::vector<const OdGeCurve3d*> out;
  for (const auto& c : curves) out.push_back(c.get());
  return out;
}

// A slot in the plane z = 1: two lines joined by half circles of radius 1 around (0, 0, 1)
// and (4, 0, 1), run counter-clockwise.
Curves slotChain() {
  // Each curve starts where the one before it ends: the corners are (4, -1, 1), (4, 1, 1), (0, 1,
  // 1) and, closing the chain, (0, -1, 1).
  Curves c;
  c.push_back(std::make_unique<OdGeLineSeg3d>(OdGePoint3d(0, -1, 1), OdGePoint3d(4, -1, 1)));
  // Angles are measured from the x axis about z, so this arc leaves (4, -1, 1) at -π/2, passes (5,
  // 0, 1) at 0 and reaches (4, 1, 1) at π/2.
  c.push_back(std::make_unique<OdGeCircArc3d>(OdGePoint3d(4, 0, 1), OdGeVector3d::kZAxis,
                                              OdGeVector3d::kXAxis, 1.0, -M_PI / 2, M_PI / 2));
  c.push_back(std::make_unique<OdGeLineSeg3d>(OdGePoint3d(4, 1, 1), OdGePoint3d(0, 1, 1)));
  // From π/2 to 3π/2 the arc passes (-1, 0, 1), the left end of the slot, and comes down to the
  // start of the first line.
  c.push_back(std::make_unique<OdGeCircArc3d>(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis,
                                              OdGeVector3d::kXAxis, 1.0, M_PI / 2, 3 * M_PI / 2));
  return c;
}

// The ends of every edge of the model as its curve gives them, in loop order.
std::vector<std::pair<OdGePoint3d, OdGePoint3d>> loopEdgeEnds(ACIS::File& model) {
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> ends;
  // Indices count from 1, and the cast is unchecked, so the caller has to pass a model that holds
  // at least one face.
  auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
  ACIS::Coedge* first = face->loop()->coedge();
  // The coedges form a ring. The first one is remembered and tested after the step, because a test
  // before it would end the walk at once.
  ACIS::Coedge* c = first;
  do {
    std::unique_ptr<OdGeCurve3d> curve = c->edge()->edgeCurve(1);
    EXPECT_TRUE(curve);
    // An edge without a curve adds no pair, which shifts the later entries, so callers check the
    // size before they index the result.
    if (curve) ends.emplace_back(curve->startPoint(), curve->endPoint());
    c = c->next();
  } while (c && c != first && ends.size() < 100);
  return ends;
}

TEST(RegionBuilder, ACircleIsOneFaceWithOneClosedEdgeAndComesBackThroughSat) {
  // The normal is tilted and not of unit length. A plane that merely defaulted to a coordinate
  // axis would therefore not pass, and the normal has to be compared by direction.
  const OdGeCircArc3d circle(OdGePoint3d(2, 3, 5), OdGeVector3d(0, 1, 1), 2.5);
  ACIS::File model;
  ASSERT_TRUE(model.buildRegion({&circle}));
  EXPECT_EQ(1, model.faceCount());
  EXPECT_EQ(1, model.edgeCount());
  // The closed edge starts and ends at the same point, so one vertex serves both ends.
  EXPECT_EQ(1, model.vertexCount());
  ASSERT_TRUE(model.firstBody());
  EXPECT_TRUE(model.firstBody()->isPlanarSheet());

  // The type word joins the format flag with the file version, so the loop covers an old text file
  // and a later binary one.
  for (std::uint32_t type : {ACIS::kTypeWordSat | 700u, ACIS::kTypeWordSab | 21800u}) {
    auto again = acistest::readModel(acistest::writeModel(model, type));
    ASSERT_TRUE(again) << type;
    ASSERT_EQ(1, again->faceCount());
    ASSERT_EQ(1, again->edgeCount());
    auto* face = static_cast<ACIS::Face*>(again->subentity(1, 1));
    auto* plane = dynamic_cast<ACIS::Plane*>(face->surface());
    ASSERT_TRUE(plane);
    // The circle runs counter-clockwise about the face's normal.
    EXPECT_TRUE(plane->def().normal().isCodirectionalTo(circle.normal())) << type;
    std::unique_ptr<OdGeSurface> surface(face->getSurface());
    ASSERT_TRUE(surface);
    auto* edge = static_cast<ACIS::Edge*>(again->subentity(2, 1));
    std::unique_ptr<OdGeCurve3d> curve = edge->edgeCurve(0);
    // A circle comes back as the general elliptic arc type, so the type alone does not show that
    // it is still round; the distances to the centre below do.
    ASSERT_TRUE(curve && curve->type() == OdGe::kEllipArc3d);
    // The samples are spread over one turn of 2π, about 6.28.
    for (double t : {0.0, 1.0, 2.0, 4.0}) {
      const OdGePoint3d p = curve->evalPoint(t);
      EXPECT_NEAR(2.5, p.distanceTo(circle.center()), 1e-9);
      // A point whose closest surface point is itself lies on the surface, so this ties the edge's
      // curve to the face's plane.
      EXPECT_NEAR(0.0, surface->closestPointTo(p).distanceTo(p), 1e-9);
    }
    EXPECT_TRUE(curve->isClosed());
  }
}

TEST(RegionBuilder, AChainOfLinesAndArcsGivesAnEdgePerCurveBetweenSharedCornerVertices) {
  const Curves chain = slotChain();
  ACIS::File model;
  ASSERT_TRUE(model.buildRegion(pointers(chain)));
  EXPECT_EQ(1, model.faceCount());
  EXPECT_EQ(4, model.edgeCount());
  // Four curves have eight ends, but each corner is the end of one curve and the start of the
  // next, which leaves four vertices.
  EXPECT_EQ(4, model.vertexCount());

  auto again = acistest::readModel(acistest::writeModel(model, ACIS::kTypeWordSat | 21800));
  ASSERT_TRUE(again);
  const auto ends = loopEdgeEnds(*again);
  ASSERT_EQ(4u, ends.size());
  for (std::size_t i = 0; i < 4; ++i) {
    // Entry i is compared with curve i itself, so the loop has to start at the chain's first curve
    // and keep its direction; a rotated or reversed loop fails.
    EXPECT_TRUE(ends[i].first.isEqualTo(chain[i]->startPoint(), OdGeTol(1e-9))) << i;
    EXPECT_TRUE(ends[i].second.isEqualTo(chain[i]->endPoint(), OdGeTol(1e-9))) << i;
  }
  // The arcs stay arcs of the chain: their middles lie on the half circles' far ends.
  auto* arcEdge =
      static_cast<ACIS::Face*>(again->subentity(1, 1))->loop()->coedge()->next()->edge();
  // The coedge after the first belongs to the second curve of the chain, the arc around (4, 0, 1).
  std::unique_ptr<OdGeCurve3d> arc = arcEdge->edgeCurve(1);
  ASSERT_TRUE(arc && arc->type() == OdGe::kEllipArc3d);
  OdGeInterval range;
  arc->getInterval(range);
  // The middle is taken from the curve's own interval, so the test does not depend on how the arc
  // is parametrized after reading. The complementary arc has the same ends, but its middle would
  // be (3, 0, 1).
  EXPECT_TRUE(arc->evalPoint((range.lowerBound() + range.upperBound()) / 2)
                  .isEqualTo(OdGePoint3d(5, 0, 1), OdGeTol(1e-9)));
}

TEST(RegionBuilder, ABadChainLeavesAClearedModel) {
  const OdGeLineSeg3d a(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdGeLineSeg3d b(OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0));
  const OdGeLineSeg3d c(OdGePoint3d(1, 1, 0), OdGePoint3d(0, 0, 0));
  // Starts 3 above the end of b, so the chain closes at the origin but breaks in the middle.
  const OdGeLineSeg3d lifted(OdGePoint3d(1, 1, 3), OdGePoint3d(0, 0, 0));
  // Retraces a, which gives a closed chain whose points fix no plane.
  const OdGeLineSeg3d back(OdGePoint3d(1, 0, 0), OdGePoint3d(0, 0, 0));
  // Together with down this closes a four-sided chain through (0, 1, 3), which lies off the plane
  // z = 0 of a and b.
  const OdGeLineSeg3d up(OdGePoint3d(1, 1, 0), OdGePoint3d(0, 1, 3));
  const OdGeLineSeg3d down(OdGePoint3d(0, 1, 3), OdGePoint3d(0, 0, 0));
  const struct {
    const char* what;
    std::vector<const OdGeCurve3d*> curves;
  } cases[] = {
      {"empty", {}},
      {"open", {&a, &b}},
      {"gap", {&a, &b, &lifted}},
      {"not planar", {&a, &b, &up, &down}},
      {"on one line", {&a, &back}},
      {"null curve", {&a, nullptr, &c}},
  };
  for (const auto& k : cases) {
    ACIS::File model;
    // The model is filled first, because in an empty one the zero counts below would hold even if
    // a failed build left the old contents in place.
    model.buildBox(1, 2, 3);
    ASSERT_EQ(6, model.faceCount());
    EXPECT_FALSE(model.buildRegion(k.curves)) << k.what;
    EXPECT_EQ(0, model.recordCount()) << k.what;
    EXPECT_EQ(0, model.subtypeCount()) << k.what;
    EXPECT_EQ(0, model.faceCount()) << k.what;
    EXPECT_EQ(0, model.edgeCount()) << k.what;
    EXPECT_EQ(0, model.vertexCount()) << k.what;
    EXPECT_EQ(nullptr, model.subentity(1, 1)) << k.what;
  }
  // The triangle itself is a region.
  ACIS::File model;
  // The same a, b and c take part in the failing cases, so those failures come from the
  // combination and not from these lines.
  EXPECT_TRUE(model.buildRegion({&a, &b, &c}));
  EXPECT_EQ(3, model.edgeCount());
}

// A bilinear patch over [0, 1] x [0, 1], periodic in u when asked.
OdGeNurbSurface patch(int propsInU) {
  OdGePoint3dArray points;
  // The v index runs fastest: (0, 0), (0, 1), (1, 0), (1, 1). The surface point at (u, v) is then
  // (u, v, 0), so parameters can be read straight off the coordinates.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) points.append(OdGePoint3d(i, j, 0));
  // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots in each direction.
  const double knots[] = {0, 0, 1, 1};
  OdGeNurbSurface surface;
  // The pole flag is set in v only, so that the singularity of the two directions can be told
  // apart. The empty weight array makes the surface non-rational.
  surface.set(1, 1, propsInU, OdGeNurbSurface::kOpen | OdGeNurbSurface::kPoleAtMax, 2, 2, points,
              OdGeDoubleArray(), OdGeKnotVector(4, knots), OdGeKnotVector(4, knots));
  return surface;
}

TEST(BuilderRecords, VerticesAreSharedByPositionAndEdgesNeedASplineSurface) {
  ACIS::File model;
  ACIS::builderVertexCache cache(&model);
  ACIS::Spline* spline = cache.splineSurfaceFor(patch(OdGeNurbSurface::kOpen));
  ASSERT_TRUE(spline);
  const OdGeLineSeg3d first(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  // Starts 1e-12 away from the end of the first line, so sharing the vertex depends on a tolerance
  // and not on equal coordinates.
  const OdGeLineSeg3d second(OdGePoint3d(1, 0, 1e-12), OdGePoint3d(1, 1, 0));
  // The last argument is the tolerance: -1 gives a plain edge, while the 0.01 of the next call
  // gives a tolerant one that keeps the value.
  ACIS::Edge* e1 = cache.makeEdge(first, acisNewCurveRecord(&model, first), spline, -1.0);
  ACIS::Edge* e2 = cache.makeEdge(second, acisNewCurveRecord(&model, second), spline, 0.01);
  ASSERT_TRUE(e1 && e2);
  EXPECT_EQ(e1->endVertex(), e2->startVertex());
  // Four curve ends at three positions: (0, 0, 0), (1, 0, 0) and (1, 1, 0).
  EXPECT_EQ(3u, cache.vertices().size());
  EXPECT_FALSE(dynamic_cast<ACIS::Tedge*>(e1));
  ASSERT_TRUE(dynamic_cast<ACIS::Tedge*>(e2));
  EXPECT_EQ(0.01, static_cast<ACIS::Tedge*>(e2)->tolerance());

  // On a plane record, or with none, there is no edge.
  auto* plane = model.create<ACIS::Plane>();
  EXPECT_EQ(nullptr, cache.makeEdge(first, nullptr, plane, -1.0));
  EXPECT_EQ(nullptr, cache.makeEdge(first, nullptr, nullptr, -1.0));

  int index = -1;
  // The last argument is the index where the search starts, and the position found comes back
  // through index. Points stand in the order they were first met, so (1, 0, 0) is at 1.
  EXPECT_TRUE(ACIS::findPoint(cache.points(), OdGePoint3d(1, 0, 0), index, 0));
  EXPECT_EQ(1, index);
  // The origin is at index 0, so a search that starts at 1 misses it.
  EXPECT_FALSE(ACIS::findPoint(cache.points(), OdGePoint3d(0, 0, 0), index, 1));
  EXPECT_FALSE(ACIS::findPoint({}, OdGePoint3d(0, 0, 0), index, 0));
  // A start of 4 lies beyond the three points and throws, whereas a start of 0 in the empty list
  // above simply finds nothing.
  EXPECT_THROW(ACIS::findPoint(cache.points(), OdGePoint3d(0, 0, 0), index, 4),
               OdError_InvalidIndex);

  // The flag means reversed, so true here gives a reversed coedge and false in the tolerant call
  // below a forward one.
  ACIS::Coedge* c = ACIS::makeCoedge(e1, true);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isReversed());
  EXPECT_EQ(e1, c->edge());
  auto* t = dynamic_cast<ACIS::Tcoedge*>(ACIS::makeTcoedge(e2, false, 0.25, 0.75));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isForward());
  EXPECT_EQ(0.25, t->startParam());
  EXPECT_EQ(0.75, t->endParam());
}

TEST(BuilderRecords, ASplineSurfaceKeepsFormsAndSingularityAndOnlyNurbsSurfacesGiveOne) {
  ACIS::File model;
  ACIS::builderVertexCache cache(&model);
  // The cylinder is not converted to a spline; the caller gets null.
  EXPECT_EQ(nullptr, cache.splineSurfaceFor(OdGeCylinder()));
  const struct {
    int propsInU;
    int uForm;
  } cases[] = {
      {OdGeNurbSurface::kOpen, ACIS::kBsOpen},
      {OdGeNurbSurface::kPeriodic | OdGeNurbSurface::kClosed, ACIS::kBsPeriodic},
  };
  for (const auto& k : cases) {
    ACIS::Spline* spline = cache.splineSurfaceFor(patch(k.propsInU));
    ASSERT_TRUE(spline);
    EXPECT_FALSE(spline->spline().sense());
    auto* exact = dynamic_cast<ACIS::Exact_spl_sur*>(spline->spline().subtype());
    ASSERT_TRUE(exact && exact->approximation());
    EXPECT_EQ(k.uForm, exact->approximation()->uForm());
    EXPECT_EQ(ACIS::kBsOpen, exact->approximation()->vForm());
    // The u flags of the patch name no pole, while its pole at the maximum of v becomes the high
    // singularity checked next.
    EXPECT_EQ(ACIS::kBsSingNone, exact->approximation()->uSingularity());
    EXPECT_EQ(ACIS::kBsSingHigh, exact->approximation()->vSingularity());
  }
}

TEST(BuilderRecords, ACurveOnTheSurfaceKeepsItsParameterCurveAsPointsInTheUvPlane) {
  ACIS::File model;
  ACIS::builderVertexCache cache(&model);
  ACIS::Spline* spline = cache.splineSurfaceFor(patch(OdGeNurbSurface::kOpen));
  const OdGeLineSeg3d edge(OdGePoint3d(0.5, 0.25, 0), OdGePoint3d(1, 1, 0));
  OdGePoint2dArray points;
  points.append(OdGePoint2d(0.5, 0.25));
  points.append(OdGePoint2d(1, 1));
  const double knots[] = {0, 0, 1, 1};
  const OdGeNurbCurve2d pcurve(1, OdGeKnotVector(4, knots), points, OdGeDoubleArray(), false);
  // Without a parameter curve no record is made, so the result has to be checked before use.
  EXPECT_EQ(nullptr, cache.intcurveWithParamCurve(edge, nullptr, spline));
  ACIS::Intcurve* record = cache.intcurveWithParamCurve(edge, &pcurve, spline);
  ASSERT_TRUE(record);
  auto* subtype = dynamic_cast<ACIS::Par_int_cur*>(record->intcurve().subtype());
  ASSERT_TRUE(subtype);
  ASSERT_EQ(2, subtype->pcurve(1).controlPointCount());
  // The uv point is stored as a 3d point with z = 0: (0.5, 0.25) becomes (0.5, 0.25, 0).
  EXPECT_EQ(OdGePoint3d(0.5, 0.25, 0), subtype->pcurve(1).controlPointAt(0));
  EXPECT_EQ(OdGePoint3d(1, 1, 0), subtype->pcurve(1).controlPointAt(1));
  auto* on = dynamic_cast<ACIS::SplineDef*>(subtype->surface(1));
  ASSERT_TRUE(on);
  // The curve's surface refers to the same subtype object as the spline record, not to a copy of
  // it.
  EXPECT_EQ(spline->spline().subtype(), on->subtype());
  const OdGeNurbCurve3d* nurbs = record->intcurve().cachedNurbs();
  ASSERT_TRUE(nurbs);
  EXPECT_TRUE(nurbs->startPoint().isEqualTo(edge.startPoint()));
  EXPECT_TRUE(nurbs->endPoint().isEqualTo(edge.endPoint()));
}

}  // namespace
