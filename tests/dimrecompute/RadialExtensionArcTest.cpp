// The extension arc of a radius dimension whose chord point lies beyond the measured arc.
#include <gtest/gtest.h>
#include <cmath>
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {

TEST(RadialExtensionArc, RunsFromTheOffsetAfterTheNearerEndToPastTheArrowhead) {
  // The quarter arc of radius 10 from 0 to 90 degrees; DIMEXE 0.18, DIMEXO 0.0625.
  const double r = 10.0, exe = 0.18, exo = 0.0625;
  const auto chord = [&](double length) { return OdRecomputorEngine::chordAngle(length, r); };
  const auto at = [&](double degrees) {
    const double a = degrees * OdaPI / 180.0;
    return OdGePoint3d(r * std::cos(a), r * std::sin(a), 0.0);
  };
  struct Case {
    const char* name;
    double tipDegrees, start, end;  // the arc expected, radians; start == end: none
  };
  const double quarter = OdaPI / 2.0, sixth = OdaPI / 6.0;
  const Case cases[] = {
      {"OnTheArc", 45.0, 0.0, 0.0},
      {"BeyondTheEnd", 120.0, quarter + chord(exo), quarter + sixth + chord(exe)},
      {"BeforeTheStart", -30.0, -sixth - chord(exe), -chord(exo)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double start = 0.0, end = 0.0;
    const bool drawn = odDimRadialExtensionArc(OdGePoint3d(), r, 0.0, quarter, at(c.tipDegrees),
                                               exe, exo, start, end);
    ASSERT_EQ(drawn, c.start != c.end);
    if (!drawn) continue;
    EXPECT_NEAR(start, c.start, 1e-12);
    EXPECT_NEAR(end, c.end, 1e-12);
  }
  // An empty measured arc has no extension; an offset beyond the arrowhead starts at the end.
  double start = 0.0, end = 0.0;
  EXPECT_FALSE(odDimRadialExtensionArc(OdGePoint3d(), r, 1.0, 1.0, at(120.0), exe, exo, start,
                                       end));
  ASSERT_TRUE(odDimRadialExtensionArc(OdGePoint3d(), r, 0.0, quarter, at(91.0), exe, 1.0, start,
                                      end));
  EXPECT_NEAR(start, quarter, 1e-12);
}

}  // namespace
