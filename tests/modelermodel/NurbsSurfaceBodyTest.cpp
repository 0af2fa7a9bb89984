// One-face bodies on trimmed NURBS surfaces: the outer loop's orientation settles the
// surface's sense, holes join the face, and a loop around a pole of the surface is closed
// through the pole by a pole edge used twice.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

// A square loop on the flat patch (u, v) -> (4u, 4v, 0): its 3D edges and their
// parameter-space curves, counter-clockwise in (u, v) unless asked otherwise.
struct Loop {
  // Entry i of curves and entry i of params describe the same edge, in the same direction. The
  // loop owns both, and the pointer lists handed to the builder only borrow them, so a Loop has to
  // outlive the lists taken from it.
  std::vector<std::unique_ptr<OdGeCurve3d>> curves;
  std::vector<std::unique_ptr<OdGeCurve2d>> params;
  std::vector<const OdGeCurve3d*> curvePointers() const {
    std::vector<const OdGeCurve3d*> out;
    for (const auto& c : curves) out.push_back(c.get());
    return out;
  }
  std::vector<const OdGeCurve2d*> paramPointers() const {
    std::vector<const OdGeCurve2d*> out;
    for (const auto& c : params) out.push_back(c.get());
    return out;
  }
};

Loop square(double low, double high, bool clockwise) {
  std::vector<OdGePoint2d> corners = {{low, low}, {high, low}, {high, high}, {low, high}};
  // Swapping the second and fourth corners reverses the turn but keeps the start at (low, low).
  // With 0.25 and 0.75 the order becomes (0.25, 0.25), (0.25, 0.75), (0.75, 0.75), (0.75, 0.25).
  if (clockwise) std::swap(corners[1], corners[3]);
  Loop loop;
  for (std::size_t i = 0; i < 4; ++i) {
    const OdGePoint2d a = corners[i], b = corners[(i + 1) % 4];
    // The factor 4 is the patch's own scale, so each 3D segment is the image of its parameter
    // segment: (0.25, 0.75) goes to (1, 3, 0).
    loop.curves.push_back(std::make_unique<OdGeNurbCurve3d>(
        OdGeLineSeg3d(OdGePoint3d(4 * a.x, 4 * a.y, 0), OdGePoint3d(4 * b.x, 4 * b.y, 0))));
    loop.params.push_back(std::make_unique<OdGeNurbCurve2d>(OdGeLineSeg2d(a, b)));
  }
  return loop;
}

OdGeNurbSurface flatPatch() {
  OdGePoint3dArray points;
  // The v index runs fastest in the net, so u follows x and v follows y; swapping the loops would
  // exchange the axes and turn the surface normal over.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) points.append(OdGePoint3d(4 * i, 4 * j, 0));
  const double knots[] = {0, 0, 1, 1};
  OdGeNurbSurface surface;
  surface.set(1, 1, OdGeNurbSurface::kOpen, OdGeNurbSurface::kOpen, 2, 2, points, OdGeDoubleArray(),
              OdGeKnotVector(4, knots), OdGeKnotVector(4, knots));
  return surface;
}

// A cone: u runs from the base circle (radius 2, z = 0) up to the apex (0, 0, 2), where the
// surface is singular; v runs once around.
OdGeNurbSurface cone(int singularity) {
  const double h = std::sqrt(0.5);
  // Each entry is x, y and weight for the unit circle. The corner points lie outside the circle
  // and need the weight cos 45° to bend each quarter into a true arc; the ninth point repeats the
  // first to close it.
  const double circle[9][3] = {{1, 0, 1},   {1, 1, h},  {0, 1, 1},  {-1, 1, h}, {-1, 0, 1},
                               {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  // Row 0 is the base circle and row 1 is the apex nine times over. Both rows carry the same
  // weights, so these cancel along a ruling and u is linear in height: u = 0.5 gives radius 1 at z
  // = 1.
  for (int i = 0; i < 2; ++i)
    for (const auto& c : circle) {
      points.append(i == 0 ? OdGePoint3d(2 * c[0], 2 * c[1], 0) : OdGePoint3d(0, 0, 2));
      weights.append(c[2]);
    }
  const double uKnots[] = {0, 0, 1, 1};
  // Twelve knots for nine points of degree 2 (9 + 2 + 1). The doubled inner knots make each
  // quarter turn an arc of its own.
  const double vKnots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  OdGeNurbSurface surface;
  // The singularity flag goes in with the u properties only, since the surface collapses at the u
  // = 1 end. Passing 0 leaves the geometry the same but undeclared as singular.
  surface.set(1, 2, OdGeNurbSurface::kOpen | OdGeNurbSurface::kRational | singularity,
              OdGeNurbSurface::kClosed | OdGeNurbSurface::kRational, 2, 9, points, weights,
              OdGeKnotVector(4, uKnots), OdGeKnotVector(12, vKnots));
  return surface;
}

// The casts are unchecked, so this is only for a model whose first face lies on a spline surface.
// The reference points into the model and must not outlive it.
ACIS::SplineDef& faceSpline(ACIS::File& model) {
  auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
  return static_cast<ACIS::Spline*>(face->surface())->spline();
}

TEST(NurbsSurfaceBody, TheOuterLoopsTurnSettlesTheSurfaceSenseAndTheFaceStaysForward) {
  for (bool clockwise : {false, true}) {
    const Loop outer = square(0.25, 0.75, clockwise);
    ACIS::File model;
    ASSERT_EQ(0, model.buildFromNurbSurface(flatPatch(), {outer.curvePointers()},
                                            {outer.paramPointers()}, {}));
    EXPECT_EQ(1, model.faceCount());
    EXPECT_EQ(4, model.edgeCount());
    EXPECT_EQ(4, model.vertexCount());
    auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
    EXPECT_FALSE(face->isReversed()) << clockwise;
    // The face stays forward for both turns, so the turn has to show in the spline's sense: false
    // for the counter-clockwise loop, true for the clockwise one.
    EXPECT_EQ(clockwise, faceSpline(model).sense());

    // Through SAT the loop keeps its edges, each coedge its parameter curve, and the loop
    // runs along the given curves.
    auto again = acistest::readModel(acistest::writeModel(model, ACIS::kTypeWordSat | 21800));
    ASSERT_TRUE(again) << clockwise;
    ASSERT_EQ(4, again->edgeCount());
    EXPECT_EQ(clockwise, faceSpline(*again).sense());
    ACIS::Loop* loop = static_cast<ACIS::Face*>(again->subentity(1, 1))->loop();
    ACIS::Coedge* c = loop->coedge();
    for (std::size_t i = 0; i < 4; ++i, c = c->next()) {
      // The edges run against the given curves and the reversed coedges turn them back, which is
      // why the oriented curve below still starts and ends where the input does.
      EXPECT_TRUE(c->isReversed());
      std::unique_ptr<OdGeCurve3d> along = c->orientedCurve(2);
      ASSERT_TRUE(along);
      EXPECT_TRUE(along->startPoint().isEqualTo(outer.curves[i]->startPoint(), OdGeTol(1e-9)));
      EXPECT_TRUE(along->endPoint().isEqualTo(outer.curves[i]->endPoint(), OdGeTol(1e-9)));
      OdGeNurbCurve2d pcurve;
      ASSERT_TRUE(loop->getParamCurve(c, pcurve)) << i;
    }
  }
}

TEST(NurbsSurfaceBody, AHoleJoinsTheFaceAsASecondLoop) {
  const Loop outer = square(0.1, 0.9, false);
  const Loop hole = square(0.4, 0.6, true);
  ACIS::File model;
  // The empty entry between the two loops is skipped, provided both lists have it at the same
  // position; an empty first entry is an error, as the next test shows.
  ASSERT_EQ(
      0, model.buildFromNurbSurface(flatPatch(), {outer.curvePointers(), {}, hole.curvePointers()},
                                    {outer.paramPointers(), {}, hole.paramPointers()}, {}));
  EXPECT_EQ(1, model.faceCount());
  EXPECT_EQ(8, model.edgeCount());
  auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
  ASSERT_TRUE(face->loop()->nextLoop());
  EXPECT_EQ(face, face->loop()->nextLoop()->face());
  // Unlike the outer loop's coedges, which are reversed, the hole's coedge is forward.
  EXPECT_FALSE(face->loop()->nextLoop()->coedge()->isReversed());
  EXPECT_FALSE(faceSpline(model).sense());
}

TEST(NurbsSurfaceBody, BadLoopsLeaveAClearedModel) {
  const Loop outer = square(0.25, 0.75, false);
  std::vector<const OdGeCurve2d*> short2d = outer.paramPointers();
  short2d.pop_back();
  const OdGeLineSeg3d notNurbs2d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const struct {
    const char* what;
    std::vector<std::vector<const OdGeCurve3d*>> loops;
    std::vector<std::vector<const OdGeCurve2d*>> params;
  } cases[] = {
      {"four curves, three parameter curves", {outer.curvePointers()}, {short2d}},
      {"no parameter loop", {outer.curvePointers()}, {}},
      {"an empty outer loop", {{}, outer.curvePointers()}, {{}, outer.paramPointers()}},
      {"no loops", {}, {}},
      {"a missing parameter curve", {{&notNurbs2d}}, {{nullptr}}},
  };
  for (const auto& k : cases) {
    ACIS::File model;
    // The box fills the model first, so the zero counts below prove that a failed build clears old
    // content and not merely that it adds nothing.
    model.buildBox(1, 1, 1);
    // Every kind of bad input gives the same code, 5; the text of the case tells which one failed.
    EXPECT_EQ(5, model.buildFromNurbSurface(flatPatch(), k.loops, k.params, {})) << k.what;
    EXPECT_EQ(0, model.recordCount()) << k.what;
    EXPECT_EQ(0, model.faceCount()) << k.what;
    EXPECT_EQ(0, model.edgeCount()) << k.what;
  }
}

TEST(NurbsSurfaceBody, ALoopAroundThePoleIsClosedThroughItByAPoleEdge) {
  // Halfway up the cone, once around the apex.
  const OdGeCircArc3d around(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis, 1.0);
  // The circle is closed in space, but its parameter curve is open: it runs from v = 0 to v = 1 at
  // u = 0.5. That gap is what the pole edge has to bridge.
  const OdGeNurbCurve2d aroundParam(OdGeLineSeg2d(OdGePoint2d(0.5, 0), OdGePoint2d(0.5, 1)));
  // Beside the apex, on the cone's +x side: seen from the apex it crosses the ray twice.
  const OdGeCircArc3d beside(OdGePoint3d(1.5, 0, 0.5), OdGeVector3d::kZAxis, 0.2);
  const OdGeNurbCurve2d besideParam(OdGeLineSeg2d(OdGePoint2d(0.2, 0.1), OdGePoint2d(0.3, 0.1)));
  const std::vector<OdGePoint3d> apex = {OdGePoint3d(0, 0, 2)};
  // The first case meets all the conditions for a pole edge, and each later one drops one of them:
  // the pole point, the singular flag, or the turn around the apex. With a pole edge there are two
  // edges, two vertices (the circle's and the apex) and three coedges, as the pole edge counts
  // twice.
  const struct {
    const char* what;
    int singularity;
    const OdGeCurve3d* curve;
    const OdGeCurve2d* param;
    std::vector<OdGePoint3d> poles;
    int edges, vertices, coedges;
  } cases[] = {
      {"around the pole", OdGeNurbSurface::kPoleAtMax, &around, &aroundParam, apex, 2, 2, 3},
      {"no pole points", OdGeNurbSurface::kPoleAtMax, &around, &aroundParam, {}, 1, 1, 1},
      {"not singular in u", 0, &around, &aroundParam, apex, 1, 1, 1},
      {"beside the pole", OdGeNurbSurface::kPoleAtMax, &beside, &besideParam, apex, 1, 1, 1},
  };
  for (const auto& k : cases) {
    ACIS::File model;
    ASSERT_EQ(0, model.buildFromNurbSurface(cone(k.singularity), {{k.curve}}, {{k.param}}, k.poles))
        << k.what;
    EXPECT_EQ(k.edges, model.edgeCount()) << k.what;
    EXPECT_EQ(k.vertices, model.vertexCount()) << k.what;
    ACIS::Loop* loop = static_cast<ACIS::Face*>(model.subentity(1, 1))->loop();
    // The walk ends at a null next or back at the first coedge; the limit of 10 keeps a badly
    // linked ring from looping forever.
    int coedges = 0;
    ACIS::Coedge* c = loop->coedge();
    do {
      ++coedges;
      EXPECT_TRUE(c->pcurve()) << k.what;
      c = c->next();
    } while (c && c != loop->coedge() && coedges < 10);
    EXPECT_EQ(k.coedges, coedges) << k.what;
    if (k.edges == 2) {
      // The pole edge runs from the apex to the loop's vertex and is used both ways.
      ACIS::Coedge* first = loop->coedge()->next();
      ACIS::Edge* pole = first->edge();
      EXPECT_EQ("tangent", pole->convexity());
      EXPECT_TRUE(pole->startVertex()->position().isEqualTo(apex[0]));
      EXPECT_TRUE(pole->endVertex()->position().isEqualTo(around.startPoint(), OdGeTol(1e-9)));
      EXPECT_EQ(pole, first->next()->edge());
      // Opposite senses take the loop to the apex and back along the same edge, so it ends where
      // it began.
      EXPECT_NE(first->isReversed(), first->next()->isReversed());
      auto again = acistest::readModel(acistest::writeModel(model, ACIS::kTypeWordSat | 700));
      ASSERT_TRUE(again);
      EXPECT_EQ(2, again->edgeCount());
    }
  }
}

}  // namespace
