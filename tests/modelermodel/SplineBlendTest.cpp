// Blend and vertex-blend surfaces: written back as read in every version (ranges completed for
// old ones, the curvature-continuous kind as an exact surface where it has no name), and
// malformed blends failing the model.
#include <gtest/gtest.h>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/geometry/SplineBlend.h"
#include "tests/modelermodel/SplineSurfaceFixtures.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;
using splinetest::expectWritesBack;
using splinetest::firstSpline;
using splinetest::splineModel;
using splinetest::subtypeOf;

// A support on a plane through the origin with the given normal, at version 700.
std::string planeSupport(const char* normal, const char* uAxis) {
  // The number after @ is the length of the name that follows, 11 for blendsupsur, and has to
  // change with it. The closing space keeps the next piece of text apart.
  return std::string("@11 blendsupsur plane 0 0 0 ") + normal + " " + uAxis +
         " forward_v I I I I null_curve nullbs 0 0 0 ";
}

// A ball of radius 1.5 between the floor z = 0 and the wall y = 0 along the x axis from 0 to 4:
// the supports, spine, offsets, radii, then the ranges and the common fields.
std::string cornerBlend(const std::string& radii =
                            "single_radius two_ends uncalibrated 0 0 1.5 "
                            "1.5 circular",
                        const std::string& spineRange = "F 0 F 4",
                        const std::string& vRange = "F 0 F 4") {
  return planeSupport("0 0 1", "1 0 0") + planeSupport("0 1 0", "1 0 0") +
         "straight 0 1.5 1.5 1 0 0 F 0 F 4 -1.5 -1.5 " + radii + " F 0 F 1 " + spineRange +
         " 0 0 0 0 none F 0 F 1 " + vRange + " OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";
}


// The leading 2 counts the boundaries, one deg and one plane, and the closing 0.001 is the fit
// tolerance. A change to the boundaries has to keep the count in step.
const std::string kVertexBlend =
    "2 deg non_cross 0 0 1 non_smooth non_smooth 0 1 0 0 0 1 0 0 0 1 "
    "plane non_cross 0 0 1 smooth smooth 0.5 0 0 1 1 2 straight 0 0 0 1 0 0 I I 7 0.001";

TEST(SplineBlend, EachKindWritesBackWhatItReadInEveryVersion) {
  const std::string texts[] = {
      splineModel("rbblnsur", cornerBlend()),
      splineModel("rbblnsur", cornerBlend("no_radius")),
      splineModel("rbblnsur", cornerBlend("two_radii two_ends uncalibrated 0 0 1 2 fixed_width "
                                          "calibrated 1 2 3 thumbweights 0.25 0.75")),
      splineModel("vertexblendsur", kVertexBlend),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    for (std::uint32_t version : {400u, 700u, 21200u, 21800u}) expectWritesBack(text, version);
  }
  auto model = readModel(texts[0]);
  ASSERT_TRUE(model);
  // The later form has another name and a number of its own after it, 20900, which is not the
  // 21800 of the file.
  const std::string later = writeModel(*model, kTypeWordSat | 21800);
  EXPECT_NE(later.find("{ rb_blend_spl_sur 20900 "), std::string::npos) << later;
  EXPECT_NE(later.find("blend_support_surface"), std::string::npos);
  auto vertex = readModel(texts[3]);
  ASSERT_TRUE(vertex);
  EXPECT_NE(writeModel(*vertex, kTypeWordSat | 21800).find("{ VBL_SURF 20900 2 "),
            std::string::npos);
}

TEST(SplineBlend, FieldsOfTheBlend) {
  auto model = readModel(splineModel("rbblnsur", cornerBlend()));
  ASSERT_TRUE(model);
  auto* blend = subtypeOf<Rb_Blend_spl_sur>(*model);
  ASSERT_TRUE(blend);
  // The supports keep the offsets' sizes as their radii.
  EXPECT_EQ(blend->firstSupport()->radius(), 1.5);
  EXPECT_EQ(blend->secondSupport()->radius(), 1.5);
  // The value is 0 for single_radius although firstRadius() holds a law, so it must not be used as
  // the number of radius laws.
  EXPECT_EQ(blend->radiusCount(), 0);
  EXPECT_TRUE(dynamic_cast<Var_rad_two_ends*>(blend->firstRadius()));
  EXPECT_EQ(blend->spineRange().upperBound(), 4.0);

  // "one_radius" is written as "single_radius".
  auto one = readModel(splineModel("rbblnsur", cornerBlend("one_radius var_radius calibrated 1 2 "
                                                           "circular")));
  ASSERT_TRUE(one);
  EXPECT_NE(writeModel(*one, kTypeWordSat | 700).find("single_radius var_radius"),
            std::string::npos);
}

TEST(SplineBlend, OldVersionsGetTheirRangesFromTheSpine) {
  // Both the spine range and the v range are open here; the straight spine inside the text still
  // has its own bounds, 0 and 4.
  auto model = readModel(splineModel("rbblnsur", cornerBlend("no_radius", "I I", "I I")));
  ASSERT_TRUE(model);
  auto* blend = subtypeOf<Rb_Blend_spl_sur>(*model);
  ASSERT_TRUE(blend);
  // This has to be checked before the write below, since writing at 400 fills in the ranges of
  // this very object.
  EXPECT_FALSE(blend->spineRange().isBounded());
  const std::string at400 = writeModel(*model, kTypeWordSat | 400);
  // The 4 is the upper bound of the straight spine, now stored in the blend that was read with
  // open ranges.
  EXPECT_EQ(blend->spineRange().upperBound(), 4.0);
  EXPECT_EQ(blend->vRange().upperBound(), 4.0);
  auto old = readModel(at400);
  ASSERT_TRUE(old);
  auto* back = subtypeOf<Rb_Blend_spl_sur>(*old);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->vRange().upperBound(), 4.0);
  EXPECT_EQ(back->uRange().upperBound(), 1.0);
  EXPECT_FALSE(back->uClosed());
}

TEST(SplineBlend, ACurvatureContinuousBlendIsAnExactSurfaceBefore21200) {
  std::string fields = cornerBlend();
  const std::string none = "none F 0 F 1 F 0 F 4 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";
  // The text in none has to match the end of cornerBlend() character for character; otherwise find
  // returns npos and replace throws. The patch put in its place gives the blend the approximation
  // that an exact surface is written from.
  fields.replace(fields.find(none), none.size(), splinetest::kBilinearPatch);
  auto model = readModel(splineModel("g2_blend_spl_sur", "0.5 0.25 " + fields));
  ASSERT_TRUE(model) << fields;
  ASSERT_TRUE(subtypeOf<G2_Blend_spl_sur>(*model));
  const std::string later = writeModel(*model, kTypeWordSat | 21800);
  EXPECT_NE(later.find("{ g2_blend_spl_sur 21700 0.5 0.25 "), std::string::npos) << later;
  // The records written at 700 are put under a fresh 700 header and must then survive a round trip
  // at 21800.
  expectWritesBack(
      acistest::satHeader(700) + acistest::satRecords(writeModel(*model, kTypeWordSat | 700)),
      21800);
  const std::string old = writeModel(*model, kTypeWordSat | 20800);
  EXPECT_NE(old.find("{ exactsur full "), std::string::npos) << old;
  auto exact = readModel(old);
  ASSERT_TRUE(exact);
  EXPECT_TRUE(subtypeOf<Exact_spl_sur>(*exact));
  // The exact surface can be evaluated because it carries the patch.
  EXPECT_TRUE(firstSpline(*exact)->evaluableNurbs());
}

TEST(SplineBlend, AVertexBlendHasNoSurface) {
  auto model = readModel(splineModel("vertexblendsur", kVertexBlend));
  ASSERT_TRUE(model);
  auto* vertex = subtypeOf<Vbl_spl_sur>(*model);
  ASSERT_TRUE(vertex);
  EXPECT_EQ(vertex->boundaryCount(), 2u);
  EXPECT_EQ(vertex->fitTolerance(), 0.001);
  // The record reads in full, yet there is nothing to evaluate, so code that draws splines has to
  // expect null here.
  EXPECT_FALSE(firstSpline(*model)->evaluableNurbs());
}

// Gives the code of the ABException that reading the block throws, or 0 when it throws none. Any
// other exception passes through and fails the test.
int subtypeFailure(const std::string& block) {
  File file;
  curvetest::InputOver in(block, false, 700);
  try {
    readSubtype(&file, *in);
  } catch (const ABException& e) {
    return e.code();
  }
  return 0;
}

TEST(SplineBlend, MalformedBlendsFailTheModel) {
  // Code 6 goes with a missing or unknown kind and code 2 with a bad count. The count 2147483647
  // is the largest 32-bit signed value, so it has to be refused for lack of data.
  const struct {
    const char* name;
    std::string block;
    int code;
  } cases[] = {
      {"a blend with no supports", "{ rbblnsur straight 0 0 0 1 0 0 I I 1 1 no_radius }", 6},
      {"a support of no known kind", "{ rbblnsur @7 support " + std::string(splinetest::kBilinearPatch) + " }", 6},
      {"a negative boundary count", "{ vertexblendsur -1 0 0 }", 2},
      {"more boundaries than the data holds", "{ vertexblendsur 2147483647 3 0.5 }", 2},
      {"a boundary of no known kind", "{ vertexblendsur 1 ellipse 0 0 0 }", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(subtypeFailure(c.block), c.code);
    // The cut drops the opening "{ " and the closing " }", two characters each: "{ vertexblendsur
    // -1 0 0 }" has 25 characters and leaves the 21 of "vertexblendsur -1 0 0". The name argument
    // is empty because the block already begins with its own. Read as part of a whole model, the
    // same error shows as a null result and not as an exception.
    EXPECT_FALSE(readModel(splineModel("", c.block.substr(2, c.block.size() - 4))));
  }
}

}  // namespace
