// The parameter boxes of faces on unbounded surfaces: a plane face's box is its boundary's
// extent widened by a hundredth at each end, a cone face's axial range ends exactly at the
// apex when the face reaches it, and the face's surface is bounded by them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/ge/OdGeEllipCone.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

ACIS::Face* faceOfKind(ACIS::File& model, int wanted) {
  for (int i = 1; i <= model.faceCount(); ++i) {
    auto* face = static_cast<ACIS::Face*>(model.subentity(1, i));
    int kind = 0;
    if (face->getSurfaceType(kind) && kind == wanted) return face;
  }
  return nullptr;
}

TEST(FaceParamBox, PlaneFacesOfABoxGetTheirSquareWidenedByAHundredth) {
  ACIS::File model;
  model.buildBox(10.0, 10.0, 10.0);
  ASSERT_EQ(6, model.faceCount());
  for (int i = 1; i <= 6; ++i) {
    auto* face = static_cast<ACIS::Face*>(model.subentity(1, i));
    std::unique_ptr<OdGeSurface> surface(face->getSurface());
    ASSERT_TRUE(surface);
    OdGeInterval u, v;
    surface->getEnvelope(u, v);
    ASSERT_TRUE(u.isBounded() && v.isBounded()) << "face " << i;
    EXPECT_NEAR(10.2, u.length(), 1e-9);
    EXPECT_NEAR(10.2, v.length(), 1e-9);
    EXPECT_EQ(face->uRange().lowerBound(), u.lowerBound());
    // Every corner lies 0.1 inside the box or more.
    ACIS::Coedge* first = face->loop()->coedge();
    for (ACIS::Coedge* c = first; c;) {
      const OdGePoint2d uv = surface->paramOf(c->edge()->startVertex()->position());
      EXPECT_GE(uv.x, u.lowerBound() + 0.1 - 1e-9);
      EXPECT_LE(uv.x, u.upperBound() - 0.1 + 1e-9);
      EXPECT_GE(uv.y, v.lowerBound() + 0.1 - 1e-9);
      EXPECT_LE(uv.y, v.upperBound() - 0.1 + 1e-9);
      c = c->next();
      if (c == first) break;
    }
    OdGeNurbSurface nurbs;
    ASSERT_TRUE(face->getSurfaceAsNurb(nurbs));
    const OdGePoint3d corner = surface->evalPoint(OdGePoint2d(u.lowerBound(), v.lowerBound()));
    EXPECT_NEAR(
        0.0, nurbs.evalPoint(OdGePoint2d(u.lowerBound(), v.lowerBound())).distanceTo(corner), 1e-9);
  }
}

TEST(FaceParamBox, ConeFacesReachingTheApexEndThereAndCircleBoundedPlanesUseTheirBox) {
  struct Case {
    double topRadius;
    bool apex;
  };
  for (const Case c : {Case{0.0, true}, Case{2.0, false}}) {
    SCOPED_TRACE(c.topRadius);
    ACIS::File model;
    model.buildFrustum(8.0, 5.0, 5.0, c.topRadius);
    ACIS::Face* side = faceOfKind(model, 32);
    ASSERT_NE(nullptr, side);
    std::unique_ptr<OdGeSurface> surface(side->getSurface());
    OdGeInterval u, v;
    surface->getEnvelope(u, v);
    ASSERT_TRUE(u.isBounded());
    const OdGeInterval range = side->uRange();
    EXPECT_FALSE(side->vRange().isBounded());
    auto* cone = static_cast<ACIS::ConeDef*>(side->surfaceDefinition());
    const auto& ge = static_cast<const OdGeEllipCone&>(cone->platformSurface());
    const double apex = ge.paramOf(ge.apex()).x;
    const bool endsAtApex = range.lowerBound() == apex || range.upperBound() == apex;
    EXPECT_EQ(c.apex, endsAtApex);
    EXPECT_NEAR(range.lowerBound(), u.lowerBound(), 1e-9);
    EXPECT_NEAR(range.upperBound(), u.upperBound(), 1e-9);
    // The sections at the ends of the range enclose the face (from z -4 to 4); the circles'
    // box corners, projected onto the cone, reach beyond its base.
    const double z0 = surface->evalPoint(OdGePoint2d(u.lowerBound(), 0.0)).z;
    const double z1 = surface->evalPoint(OdGePoint2d(u.upperBound(), 0.0)).z;
    EXPECT_LT(std::min(z0, z1), -4.0);
    if (c.apex)
      EXPECT_NEAR(4.0, std::max(z0, z1), 1e-9);
    else
      EXPECT_GT(std::max(z0, z1), 4.0);

    // The base: one circle of radius 5, its box's corners give ±5 in the plane's frame.
    ACIS::Face* base = faceOfKind(model, 25);
    ASSERT_NE(nullptr, base);
    std::unique_ptr<OdGeSurface> plane(base->getSurface());
    plane->getEnvelope(u, v);
    ASSERT_TRUE(u.isBounded() && v.isBounded());
    EXPECT_NEAR(10.2, u.length(), 1e-9);
    EXPECT_NEAR(10.2, v.length(), 1e-9);
  }
}

TEST(FaceParamBox, ABoundaryWithoutExtentLeavesThePlaneUnbounded) {
  // The base circle as a curve of a kind not known here: only its start vertex enters the
  // box, a single point, which bounds nothing.
  std::string text = acistest::satHeader() + acistest::kConeRecords;
  const std::size_t at = text.find("ellipse-curve");
  ASSERT_NE(std::string::npos, at);
  text.replace(at, 13, "ellipsa-curve");
  auto model = acistest::readModel(text);
  ASSERT_TRUE(model);
  ACIS::Face* base = faceOfKind(*model, 25);
  ASSERT_NE(nullptr, base);
  std::unique_ptr<OdGeSurface> plane(base->getSurface());
  OdGeInterval u, v;
  plane->getEnvelope(u, v);
  EXPECT_FALSE(u.isBounded());
  OdGeNurbSurface nurbs;
  EXPECT_FALSE(base->getSurfaceAsNurb(nurbs));
}

// Damaged models: a straight edge without its start vertex, a cone whose base has no radius.
// The faces still answer their surfaces (the box from what the boundary gives) or no NURBS
// form, and nothing throws past them.
TEST(FaceParamBox, DamagedBoundariesAndSectionsGiveWhatTheyCan) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"box", "edge $-1 -1 $-1 $35 -1", "edge $-1 -1 $-1 $-1 -1"},
      {"apex", "0 0 1 0.5 0 0 1 I I", "0 0 0 0.5 0 0 1 I I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ACIS::File built;
    if (std::string(c.name) == "box")
      built.buildBox(1, 2, 3);
    else
      built.buildFrustum(3, 1, 1, 0);
    std::string text = acistest::writeModel(built, ACIS::kTypeWordSat | 700);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(std::string::npos, at) << text;
    text.replace(at, std::strlen(c.from), c.to);
    auto model = acistest::readModel(text);
    ASSERT_TRUE(model);
    for (int i = 1; i <= model->faceCount(); ++i) {
      auto* face = static_cast<ACIS::Face*>(model->subentity(1, i));
      EXPECT_NO_THROW({
        std::unique_ptr<OdGeSurface> surface(face->getSurface());
        OdGeNurbSurface nurbs;
        face->getSurfaceAsNurb(nurbs);
      });
    }
  }
}

}  // namespace
