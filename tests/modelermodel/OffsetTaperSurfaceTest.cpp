// Offset and taper surfaces: an offset sphere is the sphere of the radius plus the distance, a
// normal taper hanging from a sphere's equator is the flat ring beside it, and the swept and
// ruled tapers draw through their stored approximation; each writes back what it read.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/geometry/OffsetTaperSubtypes.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;
using acistest::writeModel;

const char* const kSphere = "sphere 0 0 0 2 1 0 0 0 0 1 forward_v I I I I";
const char* const kOpenRanges = "none I I I I OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";

std::string offsetSphere(const std::string& distance, int version) {
  std::string block = version >= 21200 ? "off_spl_sur 20900 " : "offsur ";
  block += std::string(kSphere) + " " + distance + " forward reversed ";
  if (version >= 21500) block += "F F ";
  block += kOpenRanges;
  if (version >= 21500) block += " F";
  return proceduraltest::splineModel(block, version);
}

TEST(OffsetTaperSurface, AnOffsetSphereHasTheRadiusPlusTheDistance) {
  for (int version : {700, 21200, 21800}) {
    for (const char* text : {"1", "-0.5"}) {
      SCOPED_TRACE(std::to_string(version) + " " + text);
      const double distance = std::stod(text);
      auto model = roundTripModel(offsetSphere(text, version), version);
      ASSERT_TRUE(model);
      auto* offset = splineSubtype<Off_spl_sur>(*model);
      ASSERT_TRUE(offset && offset->progenitor());
      EXPECT_EQ(offset->distance(), distance);
      // From 500 the offset ranges are the progenitor's NURBS form's.
      EXPECT_TRUE(offset->offsetURange().isBounded() && offset->offsetVRange().isBounded());
      std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
      ASSERT_TRUE(surface);
      overSurface(*surface, [&](const OdGePoint2d&, const OdGePoint3d& p) {
        EXPECT_NEAR(p.asVector().length(), 2.0 + distance, 1e-5);
      });
    }
  }
}

TEST(OffsetTaperSurface, AnOffsetSurfaceOfAnOldVersionCarriesItsRanges) {
  auto model = readModel(offsetSphere("1", 700));
  ASSERT_TRUE(model);
  const OdGeInterval u = splineSubtype<Off_spl_sur>(*model)->offsetURange();
  const std::string at400 = writeModel(*model, kTypeWordSat | 400);
  EXPECT_EQ(at400.find("none"), std::string::npos) << at400;
  auto old = readModel(at400);
  ASSERT_TRUE(old);
  auto* offset = splineSubtype<Off_spl_sur>(*old);
  ASSERT_TRUE(offset);
  EXPECT_NEAR(offset->offsetURange().lowerBound(), u.lowerBound(), 1e-12);
  EXPECT_NEAR(offset->offsetURange().upperBound(), u.upperBound(), 1e-12);
  // Its two reversal logicals come before the common fields.
  EXPECT_TRUE(hasWords(writeModel(*model, kTypeWordSat | 21200), "forward reversed none"));
  EXPECT_NE(writeModel(*model, kTypeWordSat | 21100).find("{ offsur "), std::string::npos);
  std::unique_ptr<OdGeSurface> surface = faceSurface(*old);
  ASSERT_TRUE(surface);
  EXPECT_NEAR(surface->evalPoint(OdGePoint2d(0.3, 0.7)).asVector().length(), 3.0, 1e-5);
}

std::string normalTaper(int version) {
  std::string block = version >= 21200 ? "ortho_spl_sur 20900 " : "orthosur ";
  block += std::string(kSphere) +
           " ellipse 0 0 0 0 0 1 2 0 0 1 F 0 F 6.2831853071795862 nullbs 0 none F 0 F "
           "6.2831853071795862 F 0 F 1 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0 T";
  if (version >= 21500) block += " F";
  return proceduraltest::splineModel(block, version);
}

TEST(OffsetTaperSurface, ANormalTaperFromASphereEquatorIsAFlatRing) {
  for (int version : {700, 21200, 21800}) {
    SCOPED_TRACE(version);
    auto model = roundTripModel(normalTaper(version), version);
    ASSERT_TRUE(model);
    auto* taper = splineSubtype<Under_Taper_spl_sur>(*model);
    ASSERT_TRUE(taper && taper->edgeCurve() && taper->supportSurface());
    // Below 21500 the logical is its own; from 21500 its own one is the suffix.
    EXPECT_EQ(taper->flag(), version < 21500);
    std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
    ASSERT_TRUE(surface);
    overSurface(*surface, [](const OdGePoint2d& uv, const OdGePoint3d& p) {
      EXPECT_NEAR(p.z, 0.0, 1e-9);
      EXPECT_NEAR(std::hypot(p.x, p.y), 2.0 + uv.y, 1e-5);
    });
  }
  // Its names by version: one more below 300.
  auto model = readModel(normalTaper(700));
  ASSERT_TRUE(model);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 21200).find("{ ortho_spl_sur "), std::string::npos);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 400).find("{ orthosur "), std::string::npos);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 250).find("{ tapersur "), std::string::npos);
  EXPECT_TRUE(
      splineSubtype<Under_Taper_spl_sur>(*readModel(writeModel(*model, kTypeWordSat | 250))));
}

std::string edgeTaper(const char* name, int version) {
  std::string block = name;
  block += std::string(" plane 0 0 0 0 0 1 1 0 0 forward_v I I I I straight 0 0 0 1 0 0 F 0 F 2 ") +
           "nullbs 0 " + kRectangleApproximation + "0 0 1 0.5 0.25";
  if (std::string(name) == "ruledtapersur") block += " 2";
  return proceduraltest::splineModel(block, version);
}

TEST(OffsetTaperSurface, SweptAndRuledTapersKeepTheirDraftAndDrawTheirApproximation) {
  for (const char* name : {"swepttapersur", "ruledtapersur"}) {
    SCOPED_TRACE(name);
    auto model = roundTripModel(edgeTaper(name, 700), 700);
    ASSERT_TRUE(model);
    auto* taper = splineSubtype<Edge_taper_spl_sur>(*model);
    ASSERT_TRUE(taper);
    EXPECT_EQ(taper->draftVector(), OdGeVector3d(0, 0, 1));
    EXPECT_EQ(taper->a(), 0.5);
    EXPECT_EQ(taper->b(), 0.25);
    if (auto* ruled = dynamic_cast<Ruled_taper_spl_sur*>(taper)) {
      EXPECT_EQ(ruled->ruled(), 2);
    }
    std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
    ASSERT_TRUE(surface);
    EXPECT_LT(surface->evalPoint(OdGePoint2d(0.5, 0.5)).distanceTo(OdGePoint3d(1, 1.5, 0)), 1e-12);
    // Below 300 the draft lies inside the taper's own fields; at 200 and below the taper is an
    // exact spline surface.
    EXPECT_TRUE(hasWords(writeModel(*model, kTypeWordSat | 250), "F 0 F 2 0 0 1 0.5 0.25"));
    EXPECT_TRUE(hasWords(writeModel(*model, kTypeWordSat | 300), "0 0 1 0.5 0.25"));
    const std::string exact = writeModel(*model, kTypeWordSat | 200);
    EXPECT_NE(exact.find("{ exactsur "), std::string::npos) << exact;
    EXPECT_TRUE(splineSubtype<Exact_spl_sur>(*readModel(exact)));
  }
}

TEST(OffsetTaperSurface, TheRulingFollowsTheDraftCoefficients) {
  EXPECT_EQ(taperRuling(OdGeVector3d(0, 0, 1), 1.0, 0.5, OdGeVector3d(1, 0, 0)),
            OdGeVector3d(-2, 0, 2));
  // With the values a normal taper keeps (a = -1, b = 0) the ruling is the normal itself.
  EXPECT_EQ(taperRuling(OdGeVector3d(), -1.0, 0.0, OdGeVector3d(0, 1, 0)), OdGeVector3d(0, 1, 0));
}

TEST(OffsetTaperSurface, BrokenProgenitorsAndSupports) {
  // An unknown progenitor fails the model; a null one reads and draws nothing.
  EXPECT_FALSE(readModel(proceduraltest::splineModel(
      std::string("offsur bogus 1 2 3 1 forward reversed ") + kOpenRanges)));
  auto empty = readModel(proceduraltest::splineModel(
      std::string("offsur null_surface 1 forward reversed ") + kOpenRanges));
  ASSERT_TRUE(empty);
  EXPECT_FALSE(faceSurface(*empty));
  // A normal taper on a plane over open ranges has no NURBS support to rule along.
  auto onPlane = readModel(proceduraltest::splineModel(
      "orthosur plane 0 0 0 0 0 1 1 0 0 forward_v I I I I straight 0 0 0 1 0 0 F 0 F 2 nullbs 0 "
      "none F 0 F 2 F 0 F 1 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0 F"));
  ASSERT_TRUE(onPlane);
  EXPECT_FALSE(faceSurface(*onPlane));
}

}  // namespace
