// The radial engine on its own: the fit of text and arrowheads in the circle by DIMATFIT,
// DIMTIX, DIMTMOVE 1 and slanted text, the line across a diameter, and the text placed by the
// leader length.
#include <gtest/gtest.h>
#include <cmath>
#include "dimrecompute/OdRadialRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {

OdGePoint3d radialPolar(double radius, double degrees) {
  const double a = degrees * OdaPI / 180.0;
  return OdGePoint3d(radius * std::cos(a), radius * std::sin(a), 0.0);
}

// A radius (or diameter) of 10 about the origin at `degrees`, arrowheads of 1, a gap of 0.5 and
// a text of the given width and height 1.
void setUpRadial(OdRadialRecomputorEngine& engine, bool radial, double degrees, double width) {
  engine.isRadial = radial;
  engine.xLine2Point = radialPolar(10.0, degrees);
  engine.xLine1Point = radial ? OdGePoint3d() : radialPolar(10.0, degrees + 180.0);
  engine.radialDirection = (engine.xLine2Point - engine.xLine1Point).normal();
  engine.circleRadius = 10.0;
  engine.setArrowheads(1.0, 1.0, 1.0, false, false);
  engine.setTextLayout(0, 0, 0.5);
  engine.mainTextBox.min = OdGePoint3d();
  engine.mainTextBox.max = OdGePoint3d(width, 1.0, 0.0);
}

struct FitCase {
  const char* name;
  bool radial;
  double width;
  OdInt16 atfit, tmove;
  bool tix, tofl, dimtih;
  double leaderLength;
  bool textInside, arrowsInside, lineAcrossCircle;
};

TEST(RadialEngine, FitsTextAndArrowheadsInTheCircle) {
  // At 45 degrees the text's own width plus gaps is W + 1; level text (DIMTIH) covers only
  // |sin 45 (1 + 1) + cos 45 (W + 1)| of the radius but then needs room for an arrowhead too.
  const FitCase cases[] = {
      {"BestFitTextFits", true, 4.0, 3, 0, false, false, false, 0.0, false, false, false},
      {"BothFit", true, 4.0, 0, 0, false, false, false, 0.0, true, true, false},
      {"NeitherFits", true, 12.0, 0, 0, false, false, false, 0.0, false, false, false},
      {"ArrowsStayInsideForAtfit2", true, 12.0, 2, 0, false, false, false, 0.0, false, true, false},
      {"TixKeepsTextInside", true, 12.0, 0, 0, true, false, false, 0.0, true, false, false},
      {"SlantedTextFitsWithoutItsArrowhead", true, 10.0, 0, 0, false, false, true, 0.0, true, false,
       false},
      {"AlignedTextOfTheSameWidthDoesNot", true, 10.0, 0, 0, false, false, false, 0.0, false, false,
       false},
      {"LeaderInsideForTmove1", true, 12.0, 0, 1, false, false, false, -2.0, true, true, false},
      {"LeaderOutsideForTmove1", true, 4.0, 0, 1, false, false, false, 2.0, false, false, false},
      {"DiameterAcrossTheCircle", false, 12.0, 0, 0, false, false, false, 0.0, true, true, true},
      {"DiameterTooNarrow", false, 18.0, 0, 0, false, false, false, 0.0, false, false, false},
      {"DiameterAcrossByDimtofl", false, 18.0, 0, 0, false, true, false, 0.0, false, false, true},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    OdRadialRecomputorEngine engine;
    setUpRadial(engine, c.radial, 45.0, c.width);
    engine.dimtih = c.dimtih;
    engine.leaderLength = c.leaderLength;
    engine.fitRadialTextAndArrows(c.tmove, c.atfit, c.tix, c.tofl);
    EXPECT_EQ(engine.textInside, c.textInside);
    EXPECT_EQ(engine.arrowsInside, c.arrowsInside);
    EXPECT_EQ(engine.lineAcrossCircle, c.lineAcrossCircle);
  }
}

TEST(RadialEngine, TheLeaderLengthPlacesTheTextBesideTheLineUnlessItIsNearlyLevel) {
  // A leader of 3 (its sign does not matter) beyond the chord point; text 4 wide (5 with gaps)
  // moves half of that along the horizontal, away from the centre's side.
  struct Case {
    double degrees, leaderLength, shift;
  };
  const Case cases[] = {{10.0, 3.0, 0.0}, {14.9, -3.0, 0.0},  {15.1, 3.0, 2.5},
                        {45.0, 3.0, 2.5}, {135.0, 3.0, -2.5}, {170.0, 3.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    OdRadialRecomputorEngine engine;
    setUpRadial(engine, true, c.degrees, 4.0);
    engine.leaderLength = c.leaderLength;
    engine.placeTextByLeaderLength();
    const OdGePoint3d expected = radialPolar(13.0, c.degrees) + OdGeVector3d(c.shift, 0.0, 0.0);
    EXPECT_LT(engine.textAnchorPoint.distanceTo(expected), 1e-12);
    EXPECT_LT(engine.textPosition.distanceTo(expected), 1e-12);
    EXPECT_EQ(engine.leaderLength, 0.0);
  }
  // No text, or no leader: nothing moves.
  OdRadialRecomputorEngine engine;
  setUpRadial(engine, true, 45.0, 4.0);
  engine.mainTextBox = OdDimTextBox();
  engine.leaderLength = 3.0;
  engine.placeTextByLeaderLength();
  EXPECT_EQ(engine.leaderLength, 3.0);
}

TEST(RadialEngine, LevelTextMovedWithANearlyLevelLineTakesNoSlopedLeader) {
  // Level text (DIMTOH) the user put 5 above and 8 beyond the chord point, moved with the line
  // (DIMTMOVE 0, DIMATFIT 3): a radius within 15 degrees of level moves the text beside the
  // point where the horizontal through it meets the line, without a leader; a steeper one gets
  // a leader from that point.
  struct Case {
    double degrees;
    bool leader;
  };
  for (const Case& c : {Case{10.0, false}, Case{45.0, true}}) {
    SCOPED_TRACE(c.degrees);
    OdRadialRecomputorEngine engine;
    setUpRadial(engine, true, c.degrees, 4.0);
    engine.dimtoh = true;
    engine.userTextPosition = true;
    engine.textAnchorPoint = radialPolar(10.0, c.degrees) + OdGeVector3d(8.0, 1.0, 0.0);
    engine.placeUserText(0);
    engine.applyTextMovement(0, 1.0, 0.0);
    EXPECT_FALSE(engine.textInside);
    EXPECT_TRUE(engine.textHorizontal);
    EXPECT_EQ(engine.hasLeaderSegment, c.leader);
    if (!c.leader) {
      // Beside the meeting point by half the text and the gap.
      EXPECT_NEAR(engine.textPosition.y, engine.textAttachPoint.y, 1e-12);
      EXPECT_NEAR(engine.textPosition.x - engine.textAttachPoint.x, 2.0 + 0.5, 1e-12);
    } else {
      EXPECT_LT(engine.leaderStart.distanceTo(engine.textAttachPoint), 1e-12);
    }
  }
}

}  // namespace
