// The geometry of one angular dimension rebuild: the dimension arc about the vertex, its ends
// where the extension lines stop, the arrowheads along the arc, the fit of text and arrowheads
// between the extension lines, the text on, above or beyond the arc (or where the user put it),
// the arc opened for the text and the arc continued to text moved beyond the angle. The
// recomputor fills the points, calls the operations in its fixed order and makes the block's
// arcs, lines and arrowheads from the results. Three-point and two-line dimensions differ only
// in how the sides of the angle are found; arc length dimensions derive from it too.
#pragma once

#include "dimrecompute/OdRecomputorEngine.h"

// A piece of the dimension circle, counter-clockwise from `start` to `end` (radians).
struct OdDimArcSpan {
  double start = 0.0, end = 0.0;
};

// Angles of the plane, counter-clockwise about Z: from a to b in [0, 2 pi), and of v from X.
double odDimCcwAngle(const OdGeVector3d& a, const OdGeVector3d& b);
double odDimAngleOf(const OdGeVector3d& v);
OdGeVector3d odDimTurned(const OdGeVector3d& v, double angle);
// Whether the segments p0p1 and q0q1 of the plane meet (touching counts).
bool odDimSegmentsMeet(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& q0,
                       const OdGePoint3d& q1);
// The side directions of an angle given by a vertex and a point on each side (`m` towards the
// arc point); a side point at the vertex is made from the other side so that the arc point lies
// one third of the way from side 2 (the second side turned by `secondFactor` times the half
// angle, the first by three times).
void odDimSideDirectionsFromPoints(const OdGeVector3d& side1, const OdGeVector3d& side2,
                                   const OdGeVector3d& m, double secondFactor,
                                   OdGeVector3d& direction1, OdGeVector3d& direction2);

class OdAngularRecomputorEngine : public OdRecomputorEngine {
 public:
  OdGePoint3d vertex;
  OdGePoint3d arcCenter;
  OdGePoint3d arcDefinitionPoint;
  OdGePoint3d arcMidPoint;
  OdGeVector3d bisectorDirection = OdGeVector3d::kYAxis;
  OdGeVector3d lineDirection1, lineDirection2;
  double startAngle = 0.0, endAngle = 0.0;
  double textBreakStartAngle = 0.0, textBreakEndAngle = 0.0;
  double arcStartAfterArrow = 0.0, arcEndAfterArrow = 0.0;
  double sweepAngle = 0.0;
  double arcRadius = 0.0;
  double definitionRadius = 0.0;
  double textGapUpperAngle = 0.0, textGapLowerAngle = 0.0;
  double arrow1Sweep = 0.0, arrow2Sweep = 0.0;
  double gapSweep = 0.0;
  OdDimArcSpan arrow1OutsideArc, arrow2OutsideArc;
  bool hasArrow1OutsideArc = false, hasArrow2OutsideArc = false;
  double textExtensionStartAngle = 0.0, textExtensionEndAngle = 0.0;

  void transformToPlane(const OdGeMatrix3d& toPlane) override;
  void setArrowheads(double size1, double size2, double length, bool flipped1, bool flipped2);
  double arcChordAngle(double chord) const { return chordAngle(chord, arcRadius); }
  // The text frame: the text box grown by the gap (an arc length symbol widens it).
  virtual void computeTextFrame(bool includeSymbol);

  // ---- the geometry of the angle ----
  virtual OdGeVector3d bisector() const { return bisectorDirection; }
  virtual void orderExtensionLines();
  virtual double measuredValue() { return 0.0; }
  virtual void computeArcGeometry() {}
  virtual void computeSideDirections() {}
  void computeEndAngles();
  void arcPointFromTextPosition();
  void chooseArcDefinitionPoint();

  // ---- arrowheads ----
  void resolveArrowInward();
  void computeArrowDirections();
  void computeArcEndsAfterArrows();
  void computeOutsideArrowArcs(double arrowLengthValue, bool suppressOutsideLines);

  // ---- fit ----
  void computeFit(bool withText, bool withArrows, bool withGap);
  bool textFitsBetween(const OdGePoint3d& p1, const OdGePoint3d& p2) const;
  void fitTextAndArrows(OdInt16 atfit, bool tix);

  // ---- text placement (no user position) ----
  void placeText(OdInt16 tmove, double extensionOffset);
  virtual void computeDefaultTextPosition(double extensionOffset);
  virtual void offsetTextFromArc();
  void placeTextBeyondEnd(double offset, double angle);
  void placeTextBeyondEndOnce();
  void placeTextBeyondEndTwice();
  void placeTextOutside(OdInt16 tmove);
  void extendExtensionLineForText();
  void keepTextReadable();

  // ---- text the user moved ----
  void moveTextWithLine(double) override;
  void moveTextWithLeader(double landing, double) override;
  void moveTextFreely(double) override;

  // ---- the arc around the text ----
  void computeTextBreak(bool force);
  void computeTextGapAngles();
  bool computeTextExtensionArc(OdInt16 tmove);
  void collectTextFrameHits(std::vector<OdGePoint3d>& points);

 protected:
  // The shared rule of the default text position.
  void defaultTextPositionShared(double extensionOffset);
  // The point of the circle about the arc centre at `angle` from `from`.
  OdGePoint3d turnedAboutCenter(const OdGePoint3d& from, double angle) const;
  // The four edges of the text frame turned by the text rotation (left, top, right, bottom).
  void turnedFrameEdges(double width, double height, OdGePoint3d edges[4][2]) const;
  // Intersections of the dimension circle, between `from` and `to` counter-clockwise, with the
  // four edges of a frame, in the order found.
  void arcHitsOfEdges(const OdGePoint3d edges[4][2], double from, double to,
                      std::vector<OdGePoint3d>& points) const;
  double frameGap() const { return textFramed ? textGap : 0.0; }
};

class Od3PointAngularRecomputorEngine : public OdAngularRecomputorEngine {
 public:
  double measuredValue() override;
  void computeArcGeometry() override;
  void computeSideDirections() override;
  void computeDefaultTextPosition(double extensionOffset) override;
};

class Od2LineAngularRecomputorEngine : public Od3PointAngularRecomputorEngine {
 public:
  bool extensionLine1Needed = true, extensionLine2Needed = true;
  bool linesSwapped = false;

  void computeSideDirections() override;
  void computeDefaultTextPosition(double extensionOffset) override;
};
