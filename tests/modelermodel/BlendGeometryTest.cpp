// The data items blends are described by: boundary geometry, supports, radii and the
// cross-section, each read by its name and written back under the name of the version.
#include <gtest/gtest.h>
#include <functional>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/geometry/BlendGeometry.h"
#include "tests/modelermodel/CurveTestStreams.h"

namespace {

using namespace ACIS;
using curvetest::InputOver;
using curvetest::outputFor;
using curvetest::satWords;

// These fragments end in a space so that a case can be built by plain concatenation. The plane
// passes through the origin with its normal along z, which the nearest-point test at the end
// relies on.
const char* const kPlaneDef = "plane 0 0 0 0 0 1 1 0 0 forward_v I I I I ";
// The fields a boundary carries after its name from version 200. The older cases spell the same
// seven values as digits: "non_cross 0 0 1 smooth non_smooth 0.5" becomes "0 0 0 1 1 0 0.5".
const char* const kHead = "non_cross 0 0 1 smooth non_smooth 0.5 ";

// One item to round-trip. The text is both the input and the expected output, so it must be
// spelled exactly as the writer spells it for that version.
struct ItemCase {
  const char* name;
  int version;
  std::string text;
};

// Reads one item through the reader, writes it back in text and in binary, and reads the
// binary back: the text each time is the one read.
void expectRoundTrip(const ItemCase& c,
                     const std::function<void(File&, AUXStreamIn&, AUXStreamOut&)>& readWrite) {
  SCOPED_TRACE(c.name);
  File file;
  // The flag chooses binary (true) or text (false). The version is passed to each stream because
  // the item text has no header to take it from.
  InputOver in(c.text, false, c.version);
  auto text = outputFor(false, c.version);
  auto binary = outputFor(true, c.version);
  readWrite(file, *in, *text);
  // Compared word by word, so the spacing of a hand-written case does not matter. The last check
  // can compare bytes because the same writer made both texts.
  EXPECT_EQ(satWords(text->bytes()), satWords(c.text));
  // The first stream has been read to the end of the item, so the binary pass needs a fresh one
  // over the same text.
  InputOver again(c.text, false, c.version);
  readWrite(file, *again, *binary);
  InputOver fromBinary(binary->bytes(), true, c.version);
  auto textAgain = outputFor(false, c.version);
  readWrite(file, *fromBinary, *textAgain);
  EXPECT_EQ(textAgain->bytes(), text->bytes());
}

TEST(BlendGeometry, BoundariesOfEveryKindWriteBackWhatTheyRead) {
  // Ends in two open limits, "I I". The cases below version 200 write the ellipse out themselves
  // because each "I" is the digit 0 there.
  const std::string ellipse = "ellipse 0 0 0 0 0 1 1 0 0 1 I I ";
  const ItemCase cases[] = {
      {"circle on a cylinder", 700,
       "circle " + std::string(kHead) + ellipse + "cylinder 1 2 forward "},
      {"circle on a torus", 700,
       "circle " + std::string(kHead) + ellipse + "torus 1 2 3 1 2 reversed "},
      {"circle on a pipe", 700,
       "circle " + std::string(kHead) + ellipse + "pipe nullbs forward 0.25 1 2 forward "},
      {"circle with a given twist", 700,
       "circle " + std::string(kHead) + ellipse + "given_twist 1 0 0 0 1 0 1 2 forward "},
      // Logicals are digits before version 200.
      {"circle of version 106", 106,
       "2 0 0 0 1 1 0 0.5 ellipse 0 0 0 0 0 1 1 0 0 1 0 0 1 4 5 6 1 2 7 "},
      {"circle of version 150", 150, "2 0 0 0 1 1 0 0.5 ellipse 0 0 0 0 0 1 1 0 0 1 0 0 3 1 2 0 "},
      {"plane", 700, "plane " + std::string(kHead) + "0 0 1 1.5 2.5 straight 0 0 0 1 0 0 I I "},
      {"pcurve", 700, "pcurve " + std::string(kHead) + kPlaneDef + "nullbs reversed 0.75 "},
      {"degenerate point", 700, "deg " + std::string(kHead) + "1 0 0 0 1 0 0 0 1 "},
      {"version 105 has only the double of the head", 105, "3 0.5 1 0 0 0 1 0 0 0 1 "},
  };
  for (const ItemCase& c : cases)
    expectRoundTrip(c, [](File& file, AUXStreamIn& in, AUXStreamOut& out) {
      // The reader takes the leading name from the stream and picks the kind by it, so one lambda
      // serves all the cases. The caller owns the result.
      std::unique_ptr<BdyGeom> boundary = readBdyGeom(&file, in);
      writeBdyGeom(*boundary, out);
    });
}

TEST(BlendGeometry, RadiiAndCrossSectionsWriteBackWhatTheyRead) {
  // Comparing the two elliptical cases shows the change at 200: "uncalibrated 0 0" is absent from
  // the older text, and "right" is the digit 1.
  const ItemCase radii[] = {
      {"plain", 700, "var_radius calibrated 1 2 "},
      {"two ends", 700, "two_ends uncalibrated 0 0 1.5 2.5 "},
      {"elliptical", 700, "elliptical uncalibrated 0 0 1 2 3 4 5 6 right "},
      {"elliptical before 200 has no common fields", 150, "elliptical 1 2 3 4 5 6 1 "},
      {"fixed width", 700, "fixed_width uncalibrated 0 0 3 "},
      {"functional", 700, "functional uncalibrated 0 0 nullbs "},
      {"edge offset", 21800, "edge_offset uncalibrated 0 0 0.5 "},
  };
  for (const ItemCase& c : radii)
    expectRoundTrip(c, [](File& file, AUXStreamIn& in, AUXStreamOut& out) {
      std::unique_ptr<Var_Radius> radius = readVarRadius(&file, in);
      writeVarRadius(*radius, out);
    });
  // A rounded chamfer with a radius nests a whole radius item, name included, after the word
  // "radius"; "no_radius" ends the item there.
  const ItemCase sections[] = {
      {"circular", 700, "circular "},
      {"thumbweights", 700, "thumbweights 0.25 0.75 "},
      {"rotated ellipse", 700, "rotated_ellipse "},
      {"rounded chamfer with a radius", 700,
       "rounded_chamfer radius two_ends uncalibrated 0 0 1 2 "},
      {"rounded chamfer without", 700, "rounded_chamfer no_radius "},
  };
  for (const ItemCase& c : sections)
    expectRoundTrip(c, [](File& file, AUXStreamIn& in, AUXStreamOut& out) {
      // Unlike boundaries and radii, a cross-section is one class for all forms: it is constructed
      // first, and readFields takes the form word itself.
      Var_Cross_Section section(&file);
      section.readFields(in);
      section.writeFields(out);
    });
}

TEST(BlendGeometry, SupportsStopAfterThePositionBefore21200) {
  const std::string fields = std::string(kPlaneDef) + "null_curve nullbs 1 2 3 ";
  // The number after @ is the length of the name and must change with it: "blendsupsur" has 11
  // characters, "blend_support_surface" 21.
  const ItemCase cases[] = {
      {"surface support", 21100, "@11 blendsupsur " + fields},
      {"curve support", 700, "@11 blendsupcur " + fields},
      {"zero, cos and point supports", 700, "@11 blendsupzro " + fields},
      {"flag 0: the third spline follows", 21800,
       "@21 blend_support_surface " + fields + "nullbs 0 nullbs "},
      {"flag 1: five doubles", 21800,
       "@24 blend_support_zero_curve " + fields + "nullbs 1 1 2 3 4 5 nullbs "},
  };
  for (const ItemCase& c : cases)
    expectRoundTrip(c, [](File& file, AUXStreamIn& in, AUXStreamOut& out) {
      std::unique_ptr<BlendSupport> support = readBlendSupport(&file, in);
      writeBlendSupport(*support, out);
    });

  // Read from 21800 and written to 21100: the short name, and nothing after the position.
  File file;
  // Flag 1 gives the support five doubles and a last spline, so the write to 21100 has something
  // to leave out.
  InputOver in("@21 blend_support_surface " + fields + "nullbs 1 1 2 3 4 5 nullbs ", false, 21800);
  std::unique_ptr<BlendSupport> support = readBlendSupport(&file, *in);
  auto out = outputFor(false, 21100);
  writeBlendSupport(*support, *out);
  EXPECT_EQ(satWords(out->bytes()), satWords("@11 blendsupsur " + fields));
}

// Returns the code of the ABException thrown by the action, or 0 when it returns normally.
// Exceptions of other types pass through and fail the test.
int failureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const ABException& e) {
    return e.code();
  }
  return 0;
}

TEST(BlendGeometry, NamesFormsAndVersionsThatCannotBeReadOrWritten) {
  File file;
  // Support names compare exactly; boundary and radius names in any letter case.
  EXPECT_EQ(failureCode([&] {
              // The lower-case name reads at this same version in the support cases above, so the
              // letter case alone causes the failure.
              InputOver in("@11 BLENDSUPSUR " + std::string(kPlaneDef), false, 700);
              readBlendSupport(&file, *in);
            }),
            6);
  EXPECT_EQ(failureCode([&] {
              InputOver in("ellipse 0 0 0 ", false, 700);
              readBdyGeom(&file, *in);
            }),
            6);
  EXPECT_EQ(failureCode([&] {
              InputOver in("constant uncalibrated 0 0 ", false, 700);
              readVarRadius(&file, *in);
            }),
            6);
  EXPECT_TRUE(createBdyGeom(&file, "DEG"));
  EXPECT_TRUE(dynamic_cast<Var_rad_two_ends*>(createVarRadius(&file, "TWO_ENDS").get()));

  // A g2 cross-section reads nothing after its form and has no written form.
  Var_Cross_Section g2(&file);
  // The 7 is a marker: reading it as the next integer shows that readFields stopped right after
  // the form word.
  InputOver in("g2_continuous 7 ", false, 700);
  g2.readFields(*in);
  EXPECT_EQ(g2.form(), 4);
  std::int32_t next = 0;
  in->readInteger(next);
  EXPECT_EQ(next, 7);
  EXPECT_EQ(failureCode([&] { g2.writeFields(*outputFor(false, 700)); }), 2);

  // An edge-offset radius has no form before 20800.
  InputOver radius("edge_offset uncalibrated 0 0 0.5 ", false, 21800);
  std::unique_ptr<Var_Radius> offset = readVarRadius(&file, *radius);
  // The output version causes this failure: the same text round-trips at 21800 in the radius
  // cases.
  EXPECT_EQ(failureCode([&] { writeVarRadius(*offset, *outputFor(false, 700)); }), 10);

  // A degenerate point written to 106 is named "3" and reads back as one.
  InputOver deg("deg " + std::string(kHead) + "1 0 0 0 1 0 0 0 1 ", false, 700);
  std::unique_ptr<BdyGeom> point = readBdyGeom(&file, *deg);
  auto old = outputFor(false, 106);
  writeBdyGeom(*point, *old);
  EXPECT_EQ(satWords(old->bytes()).front(), "3");
  // The bytes are read as version 106, the one they were written to, because the name "3" belongs
  // to the numeric naming of the old versions.
  InputOver back(old->bytes(), false, 106);
  EXPECT_TRUE(dynamic_cast<BdyGeom_DegPoint*>(readBdyGeom(&file, *back).get()));
}

TEST(BlendGeometry, SupportsAnswerTheNearestPointOfWhatTheyStandFor) {
  File file;
  // The stored position is the origin, so the expected (1, 2, 0) can only come from projecting (1,
  // 2, 3) onto the plane z = 0.
  InputOver surface("@11 blendsupsur " + std::string(kPlaneDef) + "null_curve nullbs 0 0 0 ", false,
                    700);
  std::unique_ptr<BlendSupport> onPlane = readBlendSupport(&file, *surface);
  OdGePoint3d nearest;
  ASSERT_TRUE(onPlane->supportPoint(OdGePoint3d(1, 2, 3), 0.0, nearest));
  EXPECT_EQ(nearest, OdGePoint3d(1, 2, 0));

  // With a null surface the answer has to come from the curve, the x axis: (4, 2, 3) drops to (4,
  // 0, 0).
  InputOver curve("@11 blendsupcur null_surface straight 0 0 0 1 0 0 I I nullbs 0 0 0 ", false,
                  700);
  std::unique_ptr<BlendSupport> onLine = readBlendSupport(&file, *curve);
  ASSERT_TRUE(onLine->supportPoint(OdGePoint3d(4, 2, 3), 0.0, nearest));
  EXPECT_EQ(nearest, OdGePoint3d(4, 0, 0));

  // This support holds the same plane as the first one, yet it gives no point: the kind decides,
  // not the geometry present.
  InputOver zero("@11 blendsupzro " + std::string(kPlaneDef) + "null_curve nullbs 0 0 0 ", false,
                 700);
  EXPECT_FALSE(readBlendSupport(&file, *zero)->supportPoint(OdGePoint3d(), 0.0, nearest));
}

}  // namespace
