// The helix curve and the helix surfaces: a helix has its radius and pitch, its sense and its
// growth; the line surface is the helicoid its line sweeps; each writes back what it read, and
// a helix written for a version without one is its law curve.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/HelixSubtypes.h"
#include "platform/ge/OdGe.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;
using acistest::writeModel;

// Radius 2, pitch 3, right-handed, from angle 0 over the range.
std::string helixModel(const std::string& range, int version, const char* sense = "0 2 0",
                       const char* growth = "0") {
  std::string block = version >= 21200   ? "helix_int_cur "
                      : version >= 20800 ? "helixintcur "
                                         : "lawintcur ";
  if (version >= 21500) block += "21500 ";
  block += range + " 0 0 0 2 0 0 " + sense + " 0 0 3 " + growth + " ";
  if (version >= 21200) block += "0 0 1 null_surface null_surface nullbs nullbs ";
  return acistest::satHeader(version) + "intcurve-curve $-1 -1 $-1 forward { " + block +
         "} I I #\r\n" + (version >= 21800 ? "End-of-ASM-data \r\n" : "End-of-ACIS-data \r\n");
}

const char* const kTwoAndAHalfTurns = "F 0 F 15.707963267948966";

IntcurveDef* helixIntcurve(File& model) {
  auto* record = firstRecord<Intcurve>(model);
  return record ? &record->intcurve() : nullptr;
}

const OdGeNurbCurve3d* helixCurve(File& model) {
  IntcurveDef* def = helixIntcurve(model);
  return def ? def->cachedNurbs() : nullptr;
}

TEST(HelixGeometry, AHelixHasItsRadiusAndPitch) {
  for (int version : {20800, 21200, 21800}) {
    SCOPED_TRACE(version);
    auto model = roundTripModel(helixModel(kTwoAndAHalfTurns, version), version);
    ASSERT_TRUE(model);
    auto* helix = dynamic_cast<Helix_int_cur*>(helixIntcurve(*model)->intCur());
    ASSERT_TRUE(helix);
    EXPECT_EQ(helix->helixAxis(), OdGeVector3d(0, 0, 3));
    const OdGeNurbCurve3d* curve = helixCurve(*model);
    ASSERT_TRUE(curve);
    // 20 rows a turn: 50 for two and a half turns.
    EXPECT_EQ(curve->numControlPoints(), 50);
    EXPECT_NEAR(curve->startParam(), 0.0, 1e-12);
    EXPECT_NEAR(curve->endParam(), 5 * OdaPI, 1e-12);
    for (int k = 0; k <= 200; ++k) {
      const double t = 5 * OdaPI * k / 200;
      const OdGePoint3d p = curve->evalPoint(t);
      EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-3) << t;
      EXPECT_LT(p.distanceTo(OdGePoint3d(2 * std::cos(t), 2 * std::sin(t), 3 * t / Oda2PI)), 2e-3)
          << t;
    }
    // One turn on, the same point 3 higher.
    EXPECT_NEAR(curve->evalPoint(Oda2PI).z - curve->evalPoint(0.0).z, 3.0, 1e-9);
  }
  // A quarter turn still has 10 rows.
  auto quarter = readModel(helixModel("F 0 F 1.5707963267948966", 21800));
  ASSERT_TRUE(quarter && helixCurve(*quarter));
  EXPECT_EQ(helixCurve(*quarter)->numControlPoints(), 10);
}

TEST(HelixGeometry, TheSenseAndTheGrowthShapeTheHelix) {
  // Opposite senses are mirror images: a quarter turn on, each lies on the side of its S.
  for (const char* sense : {"0 2 0", "0 -2 0"}) {
    auto model = readModel(helixModel(kTwoAndAHalfTurns, 21800, sense));
    ASSERT_TRUE(model && helixCurve(*model));
    const double side = sense[2] == '-' ? -1.0 : 1.0;
    EXPECT_LT(helixCurve(*model)->evalPoint(OdaPI2).distanceTo(OdGePoint3d(0, 2 * side, 0.75)),
              1e-4);
  }
  // A growth of 0.5 on radius 2 makes the radius 3 after a turn.
  auto grown = readModel(helixModel("F 0 F 6.2831853071795862", 21800, "0 2 0", "0.5"));
  ASSERT_TRUE(grown && helixCurve(*grown));
  EXPECT_LT(helixCurve(*grown)->evalPoint(Oda2PI).distanceTo(OdGePoint3d(3, 0, 3)), 1e-9);
}

TEST(HelixGeometry, OlderVersionsGetTheShortNameOrTheLawCurve) {
  auto model = readModel(helixModel(kTwoAndAHalfTurns, 21800));
  ASSERT_TRUE(model);
  const std::string at20800 = writeModel(*model, kTypeWordSat | 20800);
  EXPECT_NE(at20800.find("{ helixintcur "), std::string::npos) << at20800;
  EXPECT_EQ(at20800.find("null_surface"), std::string::npos);
  // Below 20800 the helix is written as the law of its frame over its approximation.
  const std::string at700 = writeModel(*model, kTypeWordSat | 700);
  EXPECT_NE(at700.find("{ lawintcur "), std::string::npos) << at700;
  EXPECT_NE(at700.find("(VEC(2.000000,0.000000,0.000000)*COS(X)+VEC(0.000000,2.000000,0.000000)"
                       "*SIN(X))*(1+X*0.000000)+X*VEC(0.000000,0.000000,0.477465)+"
                       "VEC(0.000000,0.000000,0.000000)"),
            std::string::npos)
      << at700;
  auto law = readModel(at700);
  ASSERT_TRUE(law);
  EXPECT_TRUE(dynamic_cast<Law_int_cur*>(helixIntcurve(*law)->intCur()));
  const OdGeNurbCurve3d* curve = helixCurve(*law);
  ASSERT_TRUE(curve);
  EXPECT_LT(curve->evalPoint(OdaPI2).distanceTo(OdGePoint3d(0, 2, 0.75)), 1e-4);
}

TEST(HelixGeometry, TheLawCurveOfAUnitHelix) {
  File file;
  auto model =
      readModel(acistest::satHeader(21800) +
                "intcurve-curve $-1 -1 $-1 forward { helix_int_cur 21500 F 0 F 6.2831853071795862 "
                "0 0 0 1 0 0 0 1 0 0 0 6.2831853071795862 0 0 0 1 null_surface "
                "null_surface nullbs nullbs } I I #\r\nEnd-of-ASM-data \r\n");
  ASSERT_TRUE(model);
  auto* helix = dynamic_cast<Helix_int_cur*>(helixIntcurve(*model)->intCur());
  ASSERT_TRUE(helix);
  Law_int_cur* law = lawCurveFromHelix(&file, *helix);
  ASSERT_TRUE(law);
  EXPECT_EQ(law->law().text(),
            "(VEC(1.000000,0.000000,0.000000)*COS(X)+VEC(0.000000,1.000000,0.000000)*SIN(X))*"
            "(1+X*0.000000)+X*VEC(0.000000,0.000000,1.000000)+VEC(0.000000,0.000000,0.000000)");
  EXPECT_EQ(law->lawStart(), 0.0);
  EXPECT_EQ(law->lawEnd(), Oda2PI);
  ASSERT_TRUE(law->approximation());
}

TEST(HelixGeometry, HelixesWithoutAnApproximation) {
  // A zero radial vector, and a range of more turns than a curve can be built over: the
  // curve has no approximation and its edges draw nothing, without a hang.
  for (const std::string& text :
       {acistest::satHeader(21800) +
            "intcurve-curve $-1 -1 $-1 forward { helix_int_cur 21500 F 0 F 6 0 0 0 0 0 0 0 2 0 0 "
            "0 3 0 0 0 1 null_surface null_surface nullbs nullbs } I I #\r\nEnd-of-ASM-data \r\n",
        helixModel("F 0 F 1e12", 21800)}) {
    auto model = readModel(text);
    ASSERT_TRUE(model);
    EXPECT_FALSE(helixCurve(*model));
    EXPECT_FALSE(helixIntcurve(*model)->createGeCurve(OdGeInterval()));
  }
}

// A radial line from radius 2 to 4 swept along the helix of radius 2 and pitch 3 over two
// turns: the helicoid z = 3·angle/2π between those radii.
std::string helixLine(int version) {
  return proceduraltest::splineModel(
      "helix_spl_line 21201 F 0 F 1 F 0 F 12.566370614359172 I I 0 0 0 2 0 0 0 2 0 0 0 3 0 0 0 0 "
      "null_surface null_surface nullbs nullbs 1 0 0",
      version);
}

TEST(HelixGeometry, AHelixLineSurfaceIsTheHelicoidOfItsLine) {
  auto model = roundTripModel(helixLine(21800), 21800);
  ASSERT_TRUE(model);
  ASSERT_TRUE(splineSubtype<Helix_spl_line>(*model));
  std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
  ASSERT_TRUE(surface);
  auto onHelicoid = [](const OdGePoint2d& uv, const OdGePoint3d& p) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 2.0 + 2.0 * uv.x, 1e-3);
    const OdGePoint3d expected = OdGePoint3d((2 + 2 * uv.x) * std::cos(uv.y),
                                             (2 + 2 * uv.x) * std::sin(uv.y), 3 * uv.y / Oda2PI);
    EXPECT_LT(p.distanceTo(expected), 4e-3) << uv.x << " " << uv.y;
  };
  overSurface(*surface, onHelicoid);
  // Below 21200 it is an exact spline surface over its approximation.
  const std::string old = writeModel(*model, kTypeWordSat | 20800);
  EXPECT_NE(old.find("{ exactsur "), std::string::npos);
  auto exact = readModel(old);
  ASSERT_TRUE(exact && splineSubtype<Exact_spl_sur>(*exact));
  std::unique_ptr<OdGeSurface> drawn = faceSurface(*exact);
  ASSERT_TRUE(drawn);
  overSurface(*drawn, onHelicoid);
}

TEST(HelixGeometry, AHelixCircleSurfaceKeepsItsData) {
  const std::string text = proceduraltest::splineModel(
      "helix_spl_circ 21201 F 0 F 1 F 0 F 6.2831853071795862 0.5 I I 0 0 0 2 0 0 0 2 0 0 0 3 0.25 "
      "0 0 1 null_surface null_surface nullbs nullbs 0.125",
      21800);
  auto model = roundTripModel(text, 21800);
  ASSERT_TRUE(model);
  ASSERT_TRUE(splineSubtype<Helix_spl_circ>(*model));
  // It has no surface of its own, so no version without it can hold it.
  EXPECT_FALSE(faceSurface(*model));
  EXPECT_EQ(writeModel(*model, kTypeWordSat | 20800), "<write failed>");
}

}  // namespace
