// The angular and arc length engines on their own: the angle each measures and how it orders
// its sides, the fit and the arcs beyond the ends, the arc opened for the text, text over an
// extension line, the arc continued to moved text, and the arc length engine's parallel
// extension lines, moved centre, symbol and arrowhead flip.
#include <gtest/gtest.h>
#include <cmath>
#include "dimrecompute/OdAngularDimRecomputors.h"
#include "dimrecompute/OdAngularRecomputorEngine.h"
#include "dimrecompute/OdArcLenRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {

OdGePoint3d at(double x, double y) { return OdGePoint3d(x, y, 0.0); }
OdGePoint3d polar(double radius, double degrees) {
  return at(radius * std::cos(degrees * OdaPI / 180.0), radius * std::sin(degrees * OdaPI / 180.0));
}

// A three-point engine with its geometry complete, as the recomputor leaves it.
void setUpThreePoint(OdAngularRecomputorEngine& engine, const OdGePoint3d& side1,
                     const OdGePoint3d& side2, const OdGePoint3d& arcPoint) {
  engine.vertex = at(0, 0);
  engine.xLine1Point = side1;
  engine.xLine2Point = side2;
  engine.arcDefinitionPoint = arcPoint;
  engine.transformToPlane(OdGeMatrix3d());
  engine.computeArcGeometry();
  engine.computeEndAngles();
}

// A text box of the given size centred on the engine's text position.
void giveTextBox(OdRecomputorEngine& engine, double width, double height) {
  engine.mainTextBox.min = engine.textPosition - OdGeVector3d(width / 2.0, height / 2.0, 0.0);
  engine.mainTextBox.max = engine.textPosition + OdGeVector3d(width / 2.0, height / 2.0, 0.0);
}

struct ThreePointCase {
  const char* name;
  OdGePoint3d side1, side2, arcPoint;
  double measured;      // degrees
  bool sidesExchanged;  // the engine's first side is the given second one
};

TEST(AngularEngine, ThreePointDimensionsMeasureTheAngleThatHoldsTheArcPoint) {
  const ThreePointCase cases[] = {
      {"QuarterThroughTheArcPoint", at(1, 0), at(0, 1), at(1, 1), 90.0, false},
      // The arc point in the reflex angle: the sides change places and the reflex is measured.
      {"Reflex", at(1, 0), at(0, 1), at(-1, -1), 270.0, true},
      // A side point on the vertex: the side is made so that the arc point lies a third of the
      // way from the second side (whichever of the two is missing).
      {"FirstSideAtTheVertex", at(0, 0), at(1, 0), polar(1, 30), 90.0, true},
      {"SecondSideAtTheVertex", at(1, 0), at(0, 0), polar(1, 30), 45.0, false},
  };
  for (const ThreePointCase& c : cases) {
    SCOPED_TRACE(c.name);
    Od3PointAngularRecomputorEngine engine;
    setUpThreePoint(engine, c.side1, c.side2, c.arcPoint);
    EXPECT_NEAR(engine.sweepAngle * 180.0 / OdaPI, c.measured, 1e-9);
    Od3PointAngularRecomputorEngine measuring;
    measuring.vertex = at(0, 0);
    measuring.xLine1Point = c.side1;
    measuring.xLine2Point = c.side2;
    measuring.arcDefinitionPoint = c.arcPoint;
    EXPECT_NEAR(measuring.measuredValue() * 180.0 / OdaPI, c.measured, 1e-9);
    // The arc's middle lies half way round, on the arc's radius.
    const OdGeVector3d middle = engine.arcMidPoint - engine.arcCenter;
    EXPECT_NEAR(middle.length(), engine.arcRadius, 1e-12);
    EXPECT_NEAR(odDimCcwAngle(engine.lineDirection1, middle), engine.sweepAngle / 2.0, 1e-9);
    if (c.side1 != at(0, 0) && c.side2 != at(0, 0)) {
      EXPECT_EQ(engine.xLine1Point == c.side2, c.sidesExchanged);
    }
  }
  // The one-third rule of a missing side.
  Od3PointAngularRecomputorEngine missingFirst;
  setUpThreePoint(missingFirst, at(0, 0), at(1, 0), polar(1, 30));
  const OdGeVector3d m = polar(1, 30) - at(0, 0);
  EXPECT_NEAR(odDimCcwAngle(missingFirst.lineDirection1, m), missingFirst.sweepAngle / 3.0, 1e-9);
}

TEST(AngularEngine, TwoLineDimensionsTakeTheSectorOfTheArcPoint) {
  struct Case {
    const char* name;
    OdGePoint3d arcPoint;
  };
  // The X axis (P10 to P15 reversed) and the Y axis through the origin.
  const Case cases[] = {{"FirstQuadrant", at(1, 1)},
                        {"SecondQuadrant", at(-1, 1)},
                        {"ThirdQuadrant", at(-1, -1)},
                        // On a line: nudged off it before the sector is chosen.
                        {"OnTheXAxis", at(2, 0)},
                        {"OnTheYAxis", at(0, -2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Od2LineAngularDimRecomputor recomputor;
    recomputor.line2End = at(-3, 0);  // P10
    recomputor.line2Start = at(5, 0);  // P15
    recomputor.line1Start = at(0, -4);  // P13
    recomputor.line1End = at(0, 6);  // P14
    recomputor.arcPoint = c.arcPoint;
    const OdDimTwoLineArms arms = recomputor.resolveAngleArms();
    EXPECT_NEAR(arms.center.distanceTo(at(0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(arms.radius, c.arcPoint.distanceTo(at(0, 0)), 1e-12);
    recomputor.computeMeasurement(OdDimensionInfo());
    EXPECT_NEAR(recomputor.measurement, OdaPI / 2.0, 1e-12);
    // The sector from arm 1 counter-clockwise to arm 2 holds the arc point (or its nudge).
    const OdGeVector3d h = odDimTurned(c.arcPoint - at(0, 0), 0.005);
    const OdGeVector3d g = odDimTurned(c.arcPoint - at(0, 0), -0.005);
    const bool holds = odDimCcwAngle(arms.arm1, h) <= odDimCcwAngle(arms.arm1, arms.arm2) ||
                       odDimCcwAngle(arms.arm1, g) <= odDimCcwAngle(arms.arm1, arms.arm2);
    EXPECT_TRUE(holds);
  }
}

TEST(AngularEngine, ArrowheadsOutsideGetEqualArcsAndAFlippedTickTurnsAcross) {
  Od3PointAngularRecomputorEngine engine;
  setUpThreePoint(engine, polar(10, 0), polar(10, 10), polar(10, 5));
  engine.setArrowheads(0.5, 0.5, 0.5, false, false);
  engine.arrowsInside = false;
  engine.resolveArrowInward();
  engine.computeArrowDirections();
  engine.computeOutsideArrowArcs(0.5, false);
  ASSERT_TRUE(engine.hasArrow1OutsideArc && engine.hasArrow2OutsideArc);
  EXPECT_NEAR(engine.arrow1OutsideArc.end - engine.arrow1OutsideArc.start,
              engine.arrow2OutsideArc.end - engine.arrow2OutsideArc.start, 1e-15);
  // Each outside arc starts beyond its arrowhead.
  EXPECT_NEAR(engine.arrow1OutsideArc.end, engine.startAngle - engine.arrow1Sweep, 1e-12);
  EXPECT_NEAR(engine.arrow2OutsideArc.start, engine.endAngle + engine.arrow2Sweep, 1e-12);
  // Pointing in from outside: arrowhead 1 lies along its chord, leaning away from the arc.
  EXPECT_NEAR(odDimAngleOf(engine.arrow1Direction), 270.0 * OdaPI / 180.0 - engine.arrow1Sweep / 2,
              1e-9);

  // A flipped tick (size 0) turns a further quarter.
  Od3PointAngularRecomputorEngine tick;
  setUpThreePoint(tick, polar(10, 0), polar(10, 10), polar(10, 5));
  tick.setArrowheads(0.0, 0.5, 0.5, true, false);
  tick.resolveArrowInward();
  tick.computeArrowDirections();
  // Pointing in from outside it would lie along -Y; the flip turns it onto +X.
  EXPECT_NEAR(tick.arrow1Direction.x, 1.0, 1e-9);
}

TEST(AngularEngine, TextOnTheArcOpensItWhereTheFrameCutsIt) {
  // A wide arc with the text at its middle; DIMTAD 0 keeps the text on the arc.
  Od3PointAngularRecomputorEngine engine;
  setUpThreePoint(engine, polar(10, 0), polar(10, 90), polar(10, 45));
  engine.setTextLayout(0, 0, 0.1);
  engine.setArrowheads(0.2, 0.2, 0.2, false, false);
  engine.textPosition = engine.arcMidPoint;
  engine.textRotation = odDimAngleOf(odDimPerpendicular(engine.bisectorDirection));
  giveTextBox(engine, 2.0, 0.5);
  engine.fitTextAndArrows(3, false);
  engine.placeText(0, 0.18);
  ASSERT_TRUE(engine.textInside && engine.lineBrokenAtText);
  engine.computeTextBreak(true);
  engine.computeTextGapAngles();
  ASSERT_EQ(engine.textPlacement, 2);
  // The gap's ends lie on the frame's short sides, 1.1 from the text's middle along it.
  for (const double angle : {engine.textGapLowerAngle, engine.textGapUpperAngle}) {
    const OdGePoint3d p = engine.arcCenter + odDimTurned(OdGeVector3d::kXAxis, angle) * 10.0;
    const OdGeVector3d along = p - engine.textPosition;
    EXPECT_NEAR(std::fabs(along.dotProduct(odDimTurned(OdGeVector3d::kXAxis,
                                                       engine.textRotation))),
                1.1, 1e-9);
  }
  EXPECT_LT(engine.textGapLowerAngle, OdaPI / 4.0);
  EXPECT_GT(engine.textGapUpperAngle, OdaPI / 4.0);

  // A frame that does not cut the arc twice: the gap is centred on the text's angle.
  Od3PointAngularRecomputorEngine off;
  setUpThreePoint(off, polar(10, 0), polar(10, 90), polar(10, 45));
  off.setTextLayout(0, 0, 0.1);
  off.textPosition = polar(13, 45);  // beyond the arc
  giveTextBox(off, 2.0, 0.5);
  off.computeTextBreak(true);
  off.computeTextGapAngles();
  EXPECT_EQ(off.textPlacement, 1);
  EXPECT_NEAR((off.textGapLowerAngle + off.textGapUpperAngle) / 2.0, OdaPI / 4.0, 1e-12);
}

TEST(AngularEngine, TextOverAnExtensionLineIsOutsideAndLengthensThatLine) {
  for (const int justification : {3, 4}) {
    SCOPED_TRACE(justification);
    Od3PointAngularRecomputorEngine engine;
    // Origins inside the arc: the extension lines run outwards to it.
    setUpThreePoint(engine, polar(5, 0), polar(5, 90), polar(10, 45));
    engine.setTextLayout(OdInt16(justification), 1, 0.1);
    engine.setArrowheads(0.2, 0.2, 0.2, false, false);
    engine.textPosition = engine.arcMidPoint;
    giveTextBox(engine, 2.0, 0.5);
    const OdGePoint3d end1 = engine.dimLinePoint1, end2 = engine.dimLinePoint2;
    engine.fitTextAndArrows(3, false);
    engine.placeText(0, 0.18);
    EXPECT_FALSE(engine.textInside);
    const OdGePoint3d& moved = justification == 3 ? engine.dimLinePoint1 : engine.dimLinePoint2;
    const OdGePoint3d& before = justification == 3 ? end1 : end2;
    EXPECT_NEAR(moved.distanceTo(before), 2.0 + 0.1, 1e-9);
    EXPECT_NEAR(moved.distanceTo(engine.arcCenter), 10.0 + 2.1, 1e-9);
  }
}

TEST(AngularEngine, MovedTextBeyondAnEndGetsTheArcContinuedToIt) {
  struct Case {
    const char* name;
    OdGePoint3d text;
    bool extended;
  };
  const Case cases[] = {{"OnTheArcWithinTheAngle", polar(10, 30), false},
                        {"BeyondTheSecondEnd", polar(10, 120), true},
                        {"BeyondTheFirstEnd", polar(10, -40), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Od3PointAngularRecomputorEngine engine;
    setUpThreePoint(engine, polar(5, 0), polar(5, 90), polar(10, 45));
    engine.setTextLayout(0, 0, 0.1);
    engine.setArrowheads(0.2, 0.2, 0.2, false, false);
    engine.userTextPosition = true;
    engine.textPosition = c.text;
    engine.textRotation = odDimAngleOf(c.text - at(0, 0)) - OdaPI / 2.0;
    giveTextBox(engine, 2.0, 0.5);
    ASSERT_EQ(engine.computeTextExtensionArc(0), c.extended);
    if (!c.extended) continue;
    // From the nearer end to the text's near edge, 1.1 (half the framed width) short of it.
    const bool second = c.text.y > 0.0;
    EXPECT_LT(engine.textExtensionStartAngle, engine.textExtensionEndAngle);
    EXPECT_NEAR(second ? engine.textExtensionStartAngle : engine.textExtensionEndAngle,
                second ? OdaPI / 2.0 : 0.0, 1e-9);
    double text = odDimAngleOf(c.text - at(0, 0));
    if (!second) text -= Oda2PI;
    const double reach = second ? engine.textExtensionEndAngle : engine.textExtensionStartAngle;
    EXPECT_NEAR(std::fabs(text - reach) * 10.0, 1.1, 0.01);
  }
}

TEST(ArcLenEngine, ShallowArcsHaveParallelExtensionLinesAndRightAnglesRadialOnes) {
  struct Case {
    const char* name;
    double sweepDegrees;
    double dimensionRadius;
    bool parallel;
  };
  const Case cases[] = {{"RightAngle", 90.0, 12.0, false},
                        {"JustBelowARightAngle", 89.0, 12.0, true},
                        {"Shallow", 40.0, 12.0, true},
                        {"ShallowInside", 40.0, 8.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdArcLenRecomputorEngine engine;
    setUpThreePoint(engine, polar(10, 0), polar(10, c.sweepDegrees),
                    polar(c.dimensionRadius, c.sweepDegrees / 2.0));
    OdArcLenRecomputorEngine measuring;
    setUpThreePoint(measuring, polar(10, 0), polar(10, c.sweepDegrees),
                    polar(c.dimensionRadius, c.sweepDegrees / 2.0));
    EXPECT_NEAR(measuring.measuredValue(), 10.0 * c.sweepDegrees * OdaPI / 180.0, 1e-9);
    const OdGeVector3d ext1 = engine.dimLinePoint1 - engine.xLine1Point;
    const OdGeVector3d ext2 = engine.dimLinePoint2 - engine.xLine2Point;
    EXPECT_EQ(std::fabs(ext1.normal().dotProduct(ext2.normal()) - 1.0) < 1e-9, c.parallel);
    // Both arc ends lie on the dimension arc.
    EXPECT_NEAR(engine.dimLinePoint1.distanceTo(engine.arcCenter), engine.arcRadius, 1e-9);
    EXPECT_NEAR(engine.dimLinePoint2.distanceTo(engine.arcCenter), engine.arcRadius, 1e-9);
    if (c.dimensionRadius < 10.0) {
      // Inside the measured arc: the centre moves along the bisector, the radius stays.
      EXPECT_NEAR(engine.arcRadius, 10.0, 1e-12);
      EXPECT_GT(engine.arcCenter.distanceTo(at(0, 0)), 1.0);
      EXPECT_NEAR(engine.arcDefinitionPoint.distanceTo(engine.arcCenter), 10.0, 1e-9);
    }
  }
}

TEST(ArcLenEngine, TheSymbolWidensTheTextFrame) {
  struct Case {
    OdInt16 position;
    double left, top;  // of the frame, about a 4 by 1 text at the origin with a gap of 0.1
  };
  const double symbolEndHeight = 1.0 / 80.0 + 1.0875 * std::sin(0.809784);
  const Case cases[] = {{0, -2.0 - 1.8 - 0.1, 0.5 + 0.1},  // the symbol's left end
                        {1, -2.0 - 0.1, symbolEndHeight + 0.1},
                        {2, -2.0 - 0.1, 0.5 + 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    OdArcLenRecomputorEngine engine;
    engine.setTextLayout(0, 0, 0.1);
    engine.arcSymbolPosition = c.position;
    giveTextBox(engine, 4.0, 1.0);
    engine.buildArcSymbol();
    engine.computeTextFrame(true);
    EXPECT_NEAR(engine.textFrameBox.min.x, c.left, 1e-12);
    EXPECT_NEAR(engine.textFrameBox.max.y, c.top, 1e-12);
    EXPECT_NEAR(engine.textFrameBox.max.x, 2.1, 1e-12);
  }
}

TEST(ArcLenEngine, ArrowheadsThatDoNotFitChangeSidesOnceWhenTheTextCoversTheChord) {
  // A short arc: two 1-unit arrowheads do not fit on 0.5 units of it.
  OdArcLenRecomputorEngine engine;
  setUpThreePoint(engine, polar(10, 0), polar(10, 3), polar(10, 1.5));
  engine.setArrowheads(1.0, 1.0, 1.0, false, false);
  engine.textPosition = engine.arcMidPoint;
  giveTextBox(engine, 2.0, 0.5);
  engine.arrowsInside = true;
  engine.flipArrowsWhenTextCovers();
  EXPECT_FALSE(engine.arrowsInside);
  // Text away from the chord leaves them.
  engine.textPosition = polar(20, 1.5);
  giveTextBox(engine, 2.0, 0.5);
  engine.flipArrowsWhenTextCovers();
  EXPECT_FALSE(engine.arrowsInside);
}

}  // namespace
