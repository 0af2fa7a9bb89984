// Stored B-spline data in SAT and SAB form: each block reads, writes back to the same words,
// and survives SAT -> SAB -> SAT; hostile counts fail with code 2 before anything is made.
#include <gtest/gtest.h>
#include <functional>
#include "CurveTestStreams.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/nurbs/BsSummary.h"
#include "modeler/model/nurbs/BsSurface.h"

namespace {

using curvetest::InputOver;
using curvetest::outputFor;
using curvetest::satWords;

// Reads the SAT text into a fresh T, writes it as SAT (checked against `expected`, the text
// itself when empty), then as SAB, reads that back and writes SAT once more.
template <class T>
void expectRoundTrip(const std::string& text, int version, const std::string& expected = "",
                     const std::function<void(const T&)>& check = nullptr) {
  T first;
  InputOver in(text, false, version);
  first.readFields(*in);
  if (check) check(first);
  auto sat = outputFor(false, version);
  first.writeFields(*sat);
  EXPECT_EQ(satWords(sat->bytes()), satWords(expected.empty() ? text : expected)) << text;

  auto sab = outputFor(true, version);
  first.writeFields(*sab);
  T second;
  InputOver binary(sab->bytes(), true, version);
  second.readFields(*binary);
  if (check) check(second);
  auto again = outputFor(false, version);
  second.writeFields(*again);
  EXPECT_EQ(again->bytes(), sat->bytes()) << text;
}

struct BlockCase {
  const char* name;
  int version;
  std::string text;
  std::string expected;  // the SAT written back, when it differs from the text
};

TEST(BsStream, CurveBlocksReadAndWriteBack) {
  const BlockCase cases[] = {
      {"cubic nubs", 21800, "nubs 3 open 2 0 3 1 3 0 0 0 1 1 0 2 1 0 3 0 0 ", ""},
      {"rational quadratic", 700,
       "nurbs 2 open 2 0 2 1.5 2 1 0 0 1 1 1 0 0.70710678118654757 0 1 0 1 ", ""},
      {"first knot degree + 2", 21800, "nubs 2 open 3 0 2 0 1 1 2 0 0 0 0 1 0 1 1 0 2 0 0 ", ""},
      {"forms as words below 200", 150, "nubs 1 closed 2 0 1 1 1 0 0 0 1 0 0 ", ""},
      {"periodic form kept", 21800, "nubs 1 periodic 2 0 1 1 1 0 0 0 1 0 0 ", ""},
      {"null block", 21800, "nullbs ", ""},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectRoundTrip<ACIS::BS3_Curve>(c.text, c.version, c.expected);
  }
}

TEST(BsStream, CurveBlockGivesThePlatformCurve) {
  expectRoundTrip<ACIS::BS3_Curve>(
      "nubs 3 open 2 0 3 1 3 0 0 0 1 1 0 2 1 0 3 0 0 ", 21800, "", [](const ACIS::BS3_Curve& c) {
        EXPECT_EQ(c.kindName(), "nubs");
        EXPECT_EQ(c.degree(), 3);
        ASSERT_EQ(c.knots().length(), 8);
        EXPECT_DOUBLE_EQ(c.knots()[3], 0.0);
        EXPECT_DOUBLE_EQ(c.knots()[4], 1.0);
        EXPECT_NEAR(c.curve().evalPoint(0.5).distanceTo(OdGePoint3d(1.5, 0.75, 0)), 0.0, 1e-12);
      });
  // A parameter-space curve reads two coordinates a point.
  expectRoundTrip<ACIS::BS2_Curve>("nurbs 1 open 2 0 1 1 1 0 0 1 2 1 3 ", 21800, "",
                                   [](const ACIS::BS2_Curve& c) {
                                     EXPECT_EQ(c.dimension(), 2);
                                     EXPECT_EQ(c.controlPointAt(1), OdGePoint3d(2, 1, 0));
                                     EXPECT_DOUBLE_EQ(c.weightAt(1), 3.0);
                                   });
}

TEST(BsStream, SurfaceBlocksReadAndWriteBack) {
  const BlockCase cases[] = {
      {"bilinear nubs", 21800,
       "nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 1 0 0 0 1 0 1 1 1 ", ""},
      {"rational in v only", 21800,
       "nurbs 1 2 v open closed none both 2 2 0 1 1 1 0 2 1 2 "
       "0 0 0 1 1 0 0 1 0 1 0 0.5 1 1 0 0.5 0 2 0 1 1 2 0 1 ",
       ""},
      {"words below 200", 150,
       "nubs 1 1 periodic open low none 2 2 0 1 1 1 0 1 1 1 0 0 0 1 0 0 0 1 0 1 1 1 ", ""},
      {"null block", 21800, "nullbs ", ""},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectRoundTrip<ACIS::BS3_Surface>(c.text, c.version, c.expected);
  }
  expectRoundTrip<ACIS::BS3_Surface>(
      "nurbs 1 2 v open closed none both 2 2 0 1 1 1 0 2 1 2 "
      "0 0 0 1 1 0 0 1 0 1 0 0.5 1 1 0 0.5 0 2 0 1 1 2 0 1 ",
      21800, "", [](const ACIS::BS3_Surface& s) {
        EXPECT_FALSE(s.isRationalInU());
        EXPECT_TRUE(s.isRationalInV());
        EXPECT_EQ(s.numControlPointsInU(), 2);
        EXPECT_EQ(s.numControlPointsInV(), 3);
        EXPECT_EQ(s.vForm(), ACIS::kBsClosed);
        EXPECT_EQ(s.vSingularity(), ACIS::kBsSingBoth);
        EXPECT_EQ(s.propertiesInV(), 2 + 128 + 8);
        // u index 1, v index 0 is the second point read (v outer, u inner).
        EXPECT_EQ(s.controlPointAt(1, 0), OdGePoint3d(1, 0, 0));
      });
}

TEST(BsStream, SummariesReadAndWriteBack) {
  expectRoundTrip<ACIS::Summary_BS3_Curve>("3 0 0.5 1 ", 21800, "",
                                           [](const ACIS::Summary_BS3_Curve& s) {
                                             EXPECT_EQ(s.count(), 3);
                                             EXPECT_DOUBLE_EQ(s.lastParameter(), 1.0);
                                           });
  expectRoundTrip<ACIS::Summary_BS3_Curve>("0 ", 21800);
  expectRoundTrip<ACIS::Summary_BS3_Surface>("2 0 1 0 ", 21800);
}

TEST(BsStream, OldVersionsCannotBeWritten) {
  InputOver in("nubs 1 open 2 0 1 1 1 0 0 0 1 0 0 ", false, 21800);
  ACIS::BS3_Curve curve;
  curve.readFields(*in);
  auto out = outputFor(false, 102);
  try {
    curve.writeFields(*out);
    ADD_FAILURE();
  } catch (const ACIS::ABException& e) {
    EXPECT_EQ(e.code(), 6);
  }
  ACIS::BS3_Surface surface;
  try {
    surface.writeFields(*out);
    ADD_FAILURE();
  } catch (const ACIS::ABException& e) {
    EXPECT_EQ(e.code(), 3);
  }
}

TEST(BsStream, HostileCountsFailTheBlock) {
  const char* curves[] = {
      "nubs 2147483647 open 2 0 3 1 3 0 0 0 1 1 0 2 1 0 3 0 0 ",  // degree
      "nubs 0 open 2 0 3 1 3 0 0 0 1 1 0 2 1 0 3 0 0 ",           // degree 0
      "nubs -5 open 2 0 3 1 3 0 0 0 1 1 0 2 1 0 3 0 0 ",          // negative degree
      "nubs 3 open 2147483647 0 3 1 3 0 0 0 ",                    // entry count
      "nubs 3 open -1 0 3 1 3 ",                                  // negative entry count
      "nubs 3 open 2 0 2147483647 1 2147483647 0 0 0 ",           // multiplicities
      "nubs 3 open 2 0 -4 1 3 0 0 0 1 1 0 ",                      // negative multiplicity
      "nubs 3 open 2 0 300 1 300 0 0 0 1 1 0 2 1 0 3 0 0 ",       // more points than data
      "nubs 3 open 2 0 1 1 1 0 0 0 1 1 0 ",                       // too few points for degree
      "nurbs 1 open 2 0 1 1 1 0 0 0 0 1 0 0 1 ",                  // weight 0
      "nubs 1 sideways 2 0 1 1 1 0 0 0 1 0 0 ",                   // unknown form
      "nubs 2 open 2 1 2 0 2 0 0 0 1 1 0 2 0 0 ",                 // knots decreasing
  };
  for (const char* text : curves) {
    InputOver in(text, false, 21800);
    ACIS::BS3_Curve curve;
    try {
      curve.readFields(*in);
      ADD_FAILURE() << text;
    } catch (const ACIS::ABException& e) {
      EXPECT_EQ(e.code(), 2) << text;
    }
  }
  const char* surfaces[] = {
      "nubs 1 1 open open none none 2147483647 2 0 1 1 1 0 1 1 1 ",
      "nubs 1 1 open open none none 2 2 0 100000 1 100000 0 1 1 1 0 0 0 ",
      "nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 1 0 0 ",  // data ends early
  };
  for (const char* text : surfaces) {
    InputOver in(text, false, 21800);
    ACIS::BS3_Surface surface;
    try {
      surface.readFields(*in);
      ADD_FAILURE() << text;
    } catch (const ACIS::ABException& e) {
      EXPECT_EQ(e.code(), 2) << text;
    } catch (const OdError&) {
      // the end of the data: the kernel's own error, also a failed read
    }
  }
  InputOver in("2147483647 1 2 ", false, 21800);
  ACIS::Summary_BS3_Curve summary;
  EXPECT_THROW(summary.readFields(*in), ACIS::ABException);
}

}  // namespace
