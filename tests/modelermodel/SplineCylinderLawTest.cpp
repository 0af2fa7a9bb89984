// Cylinder and law surfaces: their forms by version, the cylinder built as the profile swept
// along its direction, the law surface drawn through its approximation, and laws nested
// without end failing the model.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/geometry/SplineCylinderLaw.h"
#include "tests/modelermodel/SplineSurfaceFixtures.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;
using splinetest::expectWritesBack;
using splinetest::firstSpline;
using splinetest::splineModel;
using splinetest::subtypeOf;

// The circle of radius 2 about the z axis swept by (0, 0, 3) from its point (2, 0, 0).
const std::string kTube =
    "ellipse 0 0 0 0 0 1 2 0 0 1 I I 0 0 3 2 0 0 none I I F 0 F 1 OPEN OPEN NON_SINGULAR "
    "NON_SINGULAR 0 0 0 0 0 0";

void expectTube(File& model) {
  const OdGeNurbSurface* nurbs = firstSpline(model)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  OdGeInterval u, v;
  nurbs->getEnvelope(u, v);
  EXPECT_NEAR(u.length(), 6.283185307179586, 1e-12);
  for (int i = 0; i <= 8; ++i)
    for (double t : {0.0, 0.5, 1.0}) {
      const OdGePoint3d p = nurbs->evalPoint(OdGePoint2d(u.lowerBound() + u.length() * i / 8, t));
      EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-12);
      EXPECT_NEAR(p.z, 3 * t, 1e-12);
    }
}

TEST(CylinderSurface, IsTheProfileSweptAlongItsDirectionInEveryForm) {
  auto model = readModel(splineModel("cylsur", kTube));
  ASSERT_TRUE(model);
  auto* cylinder = subtypeOf<Cyl_sur>(*model);
  ASSERT_TRUE(cylinder);
  EXPECT_TRUE(cylinder->direction().isEqualTo(OdGeVector3d(0, 0, 3)));
  EXPECT_EQ(cylinder->root(), OdGePoint3d(2, 0, 0));
  expectTube(*model);

  // 20800 names it "cylsur" with profile, direction and root; 21200 "cyl_spl_sur" with its
  // data version.
  const std::string at20800 = writeModel(*model, kTypeWordSat | 20800);
  EXPECT_NE(at20800.find("{ cylsur \r\n\tellipse"), std::string::npos) << at20800;
  EXPECT_NE(writeModel(*model, kTypeWordSat | 21800).find("{ cyl_spl_sur 21201 "),
            std::string::npos);
  for (std::uint32_t version : {20800u, 21200u, 21800u}) {
    const std::string sat = writeModel(*model, kTypeWordSat | version);
    auto again = readModel(sat);
    ASSERT_TRUE(again);
    EXPECT_TRUE(subtypeOf<Cyl_sur>(*again));
    EXPECT_EQ(writeModel(*again, kTypeWordSat | version), sat);
    auto fromSab = readModel(writeModel(*model, kTypeWordSab | version));
    ASSERT_TRUE(fromSab);
    EXPECT_EQ(writeModel(*fromSab, kTypeWordSat | version), sat);
  }

  // 700 gets the sum surface, with the line as its second curve: the same tube.
  const std::string at700 = writeModel(*model, kTypeWordSat | 700);
  EXPECT_NE(at700.find("{ sumsur "), std::string::npos) << at700;
  auto sum = readModel(at700);
  ASSERT_TRUE(sum);
  EXPECT_FALSE(subtypeOf<Cyl_sur>(*sum));
  ASSERT_TRUE(subtypeOf<Sum_spl_sur>(*sum));
  expectTube(*sum);
}

// A law with one data item, one sub-law, and the bilinear patch as its approximation.
const std::string kLawFields =
    "@10 VEC(1,2,0) 1 @4 EDGE straight 0 0 0 1 0 0 I I 0 1 1 @8 null_law " +
    splinetest::kBilinearPatch;

TEST(LawSurface, WritesBackWhatItReadAndDrawsThroughItsApproximation) {
  const std::string text = splineModel("lawsur", kLawFields);
  for (std::uint32_t version : {400u, 700u, 21200u, 21800u}) expectWritesBack(text, version);
  auto model = readModel(text);
  ASSERT_TRUE(model);
  auto* law = subtypeOf<Law_spl_sur>(*model);
  ASSERT_TRUE(law);
  EXPECT_EQ(law->law().text(), "VEC(1,2,0)");
  EXPECT_EQ(law->law().dataCount(), 1u);
  EXPECT_EQ(law->subLawCount(), 1u);
  const OdGeNurbSurface* nurbs = firstSpline(*model)->evaluableNurbs();
  ASSERT_TRUE(nurbs);
  EXPECT_TRUE(nurbs->evalPoint(OdGePoint2d(1, 1)).isEqualTo(OdGePoint3d(2, 3, 1)));

  // Below 400 it is an exact spline surface.
  const std::string at300 = writeModel(*model, kTypeWordSat | 300);
  EXPECT_NE(at300.find("{ exactsur "), std::string::npos) << at300;
  auto exact = readModel(at300);
  ASSERT_TRUE(exact);
  EXPECT_TRUE(subtypeOf<Exact_spl_sur>(*exact));

  // Without sub-laws the count 0 is followed by the common fields.
  auto bare = readModel(splineModel("lawsur", "@8 null_law 0 " + splinetest::kBilinearPatch));
  ASSERT_TRUE(bare);
  EXPECT_NE(writeModel(*bare, kTypeWordSat | 700).find("null_law \r\n\t0 full"), std::string::npos)
      << writeModel(*bare, kTypeWordSat | 700);
}

TEST(LawSurface, RangesBefore500ComeFromItsOwnFields) {
  auto model = readModel(splineModel("lawsur", kLawFields));
  ASSERT_TRUE(model);
  std::string at450 = writeModel(*model, kTypeWordSat | 450);
  // The ranges written are the patch's; give the file others.
  const std::size_t at = at450.find("{ lawsur ");
  ASSERT_NE(at, std::string::npos) << at450;
  at450.replace(at, 22, "{ lawsur 0 1 2 3");
  auto old = readModel(at450);
  ASSERT_TRUE(old) << at450;
  auto* law = subtypeOf<Law_spl_sur>(*old);
  ASSERT_TRUE(law);
  EXPECT_EQ(law->uRange().lowerBound(), 0.0);
  EXPECT_EQ(law->uRange().upperBound(), 1.0);
  EXPECT_EQ(law->vRange().lowerBound(), 2.0);
  EXPECT_EQ(law->vRange().upperBound(), 3.0);
}

// A law surface whose law holds a surface whose law holds a surface ..., depth levels deep.
std::string nestedLaw(int depth) {
  if (depth == 0) return "exactsur " + splinetest::kBilinearPatch + " F 0 F 1 F 0 F 1";
  return "lawsur @3 X+Y 1 @4 SURF spline forward { " + nestedLaw(depth - 1) +
         " } I I I I I I I I 0 " + splinetest::kBilinearPatch;
}

TEST(LawSurface, LawsNestedWithoutEndFailTheModel) {
  const std::string shallow = nestedLaw(3);
  EXPECT_TRUE(readModel(splineModel(shallow.substr(0, 6), shallow.substr(7))));
  const std::string deep = nestedLaw(200);
  EXPECT_FALSE(readModel(splineModel(deep.substr(0, 6), deep.substr(7))));
  // A sub-law count beyond the data.
  EXPECT_FALSE(readModel(splineModel("lawsur", "@8 null_law 2000000000 @8 null_law")));
  EXPECT_FALSE(readModel(splineModel("lawsur", "@8 null_law -1 " + splinetest::kBilinearPatch)));
}

}  // namespace
