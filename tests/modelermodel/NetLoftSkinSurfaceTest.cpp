// Net, loft and skin surfaces: their sections and grids write back what they read in SAT and
// SAB, a loft of two parallel circles draws the frustum its approximation holds, and the lofts
// are exact spline surfaces for versions that do not know them.
#include <gtest/gtest.h>
#include <cmath>
#include <sstream>
#include "modeler/model/geometry/NetLoftSkinSubtypes.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;
using acistest::writeModel;

// The frustum between the circle of radius 1 at z = 0 and that of radius 2 at z = 3, as a
// rational surface quadratic round the axis (u, the angle) and linear along it (v).
std::string frustumApproximation() {
  std::ostringstream text;
  text.precision(17);
  text << "full nurbs 2 1 both open open none none 5 2 0 2 1.5707963267948966 2 "
          "3.1415926535897931 2 4.7123889803846897 2 6.2831853071795862 2 0 1 1 1 ";
  const double corner[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                               {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 9; ++i) {
      const double r = 1.0 + j, w = i % 2 ? std::sqrt(0.5) : 1.0;
      text << r * corner[i][0] << " " << r * corner[i][1] << " " << 3.0 * j << " " << w << " ";
    }
  text << "0 0 0 0 0 0 0 ";
  return text.str();
}

// A section of one entry: the circle of the radius at the height, with its table of six
// values, no point; no guide curve or B-spline curves.
std::string circleSection(const char* radius, const char* z) {
  return std::string("1 1 ellipse 0 0 ") + z + " 0 0 1 " + radius +
         " 0 0 1 I I null_surface nullbs F 211 0 0 0 0 0 0 F null_curve 0 -1 ";
}

std::string loftOfTwoCircles() {
  return proceduraltest::splineModel("loft_spl_sur 21201 2 0 " + circleSection("1", "0") + "1 " +
                                         circleSection("2", "3") + "0 F 0 F 1 I I F F F F 0 0 " +
                                         frustumApproximation() + "F",
                                     21800);
}

TEST(NetLoftSkinSurface, ALoftOfTwoParallelCirclesIsAFrustum) {
  auto model = roundTripModel(loftOfTwoCircles(), 21800);
  ASSERT_TRUE(model);
  auto* loft = splineSubtype<Loft_spl_sur>(*model);
  ASSERT_TRUE(loft);
  EXPECT_EQ(loft->sectionCount(0), 2u);
  EXPECT_EQ(loft->sectionCount(1), 0u);
  std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
  ASSERT_TRUE(surface);
  auto onFrustum = [](const OdGePoint2d& uv, const OdGePoint3d& p) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0 + p.z / 3.0, 1e-12);
    EXPECT_NEAR(p.z, 3.0 * uv.y, 1e-12);
  };
  overSurface(*surface, onFrustum);
  // Below 21200 it is an exact spline surface over the same frustum; 21500 has no extra
  // integer, 21600 has one.
  auto exact = readModel(writeModel(*model, kTypeWordSat | 20800));
  ASSERT_TRUE(exact && splineSubtype<Exact_spl_sur>(*exact));
  overSurface(*faceSurface(*exact), onFrustum);
  EXPECT_TRUE(hasWords(writeModel(*model, kTypeWordSat | 21500), "F F F F 0 full"));
  EXPECT_TRUE(hasWords(writeModel(*model, kTypeWordSat | 21600), "F F F F 0 0 full"));
}

TEST(NetLoftSkinSurface, SectionEntriesByVersion) {
  auto model = readModel(loftOfTwoCircles());
  ASSERT_TRUE(model);
  // From 21200 to 21499 an entry has no entry integer, surface, pcurve or flag, and a point
  // mode in place of the point logical.
  const std::string at21200 = writeModel(*model, kTypeWordSat | 21200);
  EXPECT_TRUE(hasWords(at21200, "1 ellipse 0 0 0 0 0 1 1 0 0 1 I I 211 0 0 0 0 0 0 0 null_curve 0"))
      << at21200;
  auto again = readModel(at21200);
  ASSERT_TRUE(again && splineSubtype<Loft_spl_sur>(*again));
  EXPECT_EQ(splineSubtype<Loft_spl_sur>(*again)->sectionCount(0), 2u);

  // An open curve takes the range the section's values give, when they say so.
  std::string ranged = loftOfTwoCircles();
  ranged.replace(ranged.find("211 0 0 0 0 0 0"), 15, "211 0 0 -1 0 0.25 0.75");
  auto withRange = readModel(ranged);
  ASSERT_TRUE(withRange);
  EXPECT_TRUE(hasWords(writeModel(*withRange, kTypeWordSat | 21800), "1 0 0 1 F 0.25 F 0.75"));
  // A table entry of kind 213 is written as 212 from 21200 to 21499.
  std::string table = loftOfTwoCircles();
  table.replace(table.find("211 0 0 0 0 0 0"), 15, "213 1 0 0.5 1.5 2.5 3.5");
  auto withTable = readModel(table);
  ASSERT_TRUE(withTable);
  EXPECT_TRUE(hasWords(writeModel(*withTable, kTypeWordSat | 21200), "212 1 0 0.5 1.5 2.5 3.5"));
  EXPECT_TRUE(hasWords(writeModel(*withTable, kTypeWordSat | 21800), "213 1 0 0.5 1.5 2.5 3.5"));
}

TEST(NetLoftSkinSurface, NetAndSkinSurfacesWriteBackWhatTheyRead) {
  // A net of one curve in each family over the frustum's approximation.
  const std::string net = proceduraltest::splineModel(
      "net_spl_sur 20900 1 0.5 " + circleSection("1", "0") + "1 0.25 " + circleSection("2", "3") +
          "0.90000000000000002 0.10000000000000001 -1 -1 1 0 0 0 @8 null_law @8 null_law @8 "
          "null_law @8 null_law " +
          frustumApproximation() + "F",
      21800);
  auto netModel = roundTripModel(net, 21800);
  ASSERT_TRUE(netModel);
  auto* netSurface = splineSubtype<Net_spl_sur>(*netModel);
  ASSERT_TRUE(netSurface);
  EXPECT_EQ(netSurface->firstCount(), 1u);
  EXPECT_EQ(netSurface->secondCount(), 1u);
  EXPECT_TRUE(faceSurface(*netModel));
  // A net of version 20800 has end values -1, net integer 1 and zero grid points.
  auto old = readModel(writeModel(*netModel, kTypeWordSat | 20800));
  ASSERT_TRUE(old);
  EXPECT_EQ(splineSubtype<Net_spl_sur>(*old)->endValues(), std::vector<double>({-1.0, -1.0}));
  EXPECT_EQ(splineSubtype<Net_spl_sur>(*old)->netInteger(), 1);

  // A skin of two sections, with its logicals and a skin curve.
  auto skinSection = [](const char* radius, const char* z) {
    return std::string("0 0 0 0 0 ") + circleSection(radius, z) +
           "0 0 0 0 @8 null_law null_pcurve ";
  };
  const std::string skin = proceduraltest::splineModel(
      "skin_spl_sur 20900 FALSE ARC SKIN 2 " + skinSection("1", "0") + skinSection("2", "3") +
          "1 straight 0 0 0 0 0 1 I I " + frustumApproximation() + "F",
      21800);
  auto skinModel = roundTripModel(skin, 21800);
  ASSERT_TRUE(skinModel);
  auto* skinSurface = splineSubtype<Skin_spl_sur>(*skinModel);
  ASSERT_TRUE(skinSurface);
  EXPECT_EQ(skinSurface->sectionCount(), 2u);
  EXPECT_TRUE(skinSurface->arcLength());
  overSurface(*faceSurface(*skinModel), [](const OdGePoint2d&, const OdGePoint3d& p) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.0 + p.z / 3.0, 1e-12);
  });
}

TEST(NetLoftSkinSurface, HostileCountsAndModes) {
  // A section count beyond the data, and a closed loft's curve mode outside 0 and 1.
  std::string counted = loftOfTwoCircles();
  counted.replace(counted.find("loft_spl_sur 21201 2 "), 21, "loft_spl_sur 21201 2000000000 ");
  EXPECT_FALSE(readModel(counted));
  EXPECT_FALSE(readModel(
      proceduraltest::splineModel("cl_loft_spl_sur 21201 " + frustumApproximation() + "F " +
                                      circleSection("1", "0") + "0 F F 0 F F 7 I I",
                                  21800)));
  auto closed = roundTripModel(
      proceduraltest::splineModel("cl_loft_spl_sur 21201 " + frustumApproximation() + "F " +
                                      circleSection("1", "0") + "0 F F 0 F F 0 0 0 1 I I",
                                  21800),
      21800);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(splineSubtype<Cl_loft_spl_sur>(*closed));
}

}  // namespace
