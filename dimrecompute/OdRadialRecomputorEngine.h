// The geometry of one radius or diameter dimension rebuild: where the text goes along or beside
// the radial line, whether text and arrowheads sit inside or outside the circle, the one or two
// pieces of the dimension line around the text, the tails beyond arrowheads that point in from
// outside, the leader or landing to text outside or moved by the user, the lines of flipped
// arrowheads and the extension arc beyond the measured arc. The recomputor fills the points
// (in the plane, z 0), calls the operations in its fixed order and makes the entities.
//
// xLine1Point (D) is the definition point: the centre of a radius, the far end of a diameter;
// xLine2Point (C) is the chord point, where arrowhead 1 sits.
#pragma once

#include "dimrecompute/OdRecomputorEngine.h"

class OdRadialRecomputorEngine : public OdRecomputorEngine {
 public:
  OdGePoint3d circleCenter;
  double circleRadius = 0.0;
  OdGePoint3d textAttachPoint;
  bool isRadial = true;
  OdGePoint3d outerLineStart, outerLineEnd;
  bool hasOuterLine = false;
  bool drawWholeLine = false;
  double leaderLength = 0.0;
  OdGePoint3d innerLineStart, innerLineEnd;
  bool hasInnerLine = false;
  OdGePoint3d flipLineStart, flipLineEnd;
  bool hasFlipLine = false;
  OdGeVector3d radialDirection = OdGeVector3d::kXAxis;
  bool textOffsetApplied = false;
  bool lineAcrossCircle = false;
  bool textNearerDefinitionPoint = false;
  OdInt16 fitRule = 3;
  bool forceTextInside = false;
  OdInt16 textMovementRule = 0;
  double extensionArcStartAngle = 0.0, extensionArcEndAngle = 0.0;
  bool textOnRadialLine = false;

  OdRadialRecomputorEngine() { textPlacement = 0; }

  // ---- orientation and arrowheads ----
  void computeRadialTextDirection();
  bool isRadialLineNearlyHorizontal() const;
  void computeRadialArrowDirections();
  bool arrowsOutside() const { return !arrowsInside; }
  void buildArrowTails();
  void buildFlippedArrowLines();

  // ---- text at its default place ----
  void fitRadialTextAndArrows(OdInt16 tmove, OdInt16 atfit, bool tix, bool tofl);
  bool needsTextOffset() const;
  double textOffsetDistance();
  void applyTextOffset();
  void computeDefaultTextPosition();
  void buildRadialLines(bool tofl);

  // ---- the text frame and the line ----
  int textFrameHits(OdGePoint3d& p1, OdGePoint3d& p2, bool alongArrows) const;
  double textExtentAlongRadialLine();
  bool checkArrowsAgainstText();
  void splitDimensionLine();

  // ---- text at a user position ----
  void placeTextByLeaderLength();
  void textAlongRadialLine(OdInt16 tmove);
  void placeUserText(OdInt16 tmove);
  void placeUserTextInside();
  // Hides the base's dispatch: radial text moved by the user is settled here for every rule.
  void applyTextMovement(OdInt16 tmove, double arrowLengthValue, double extension);
  void moveTextWithLine(double) override;
  void moveTextFreely(double) override;

  // ---- arcs ----
  void adjustForArcExtension(bool tofl, bool wanted, double startAngle, double endAngle);
  bool computeExtensionArc(double startAngle, double endAngle, double extension, double offset);

 private:
  const OdGePoint3d& chord() const { return xLine2Point; }
  const OdGePoint3d& definition() const { return xLine1Point; }
  double framedGap() const { return textFramed ? textGap : 0.0; }
  // The horizontal axis, reversed when the radial line points left (or straight down).
  OdGeVector3d landingDirection() const;
};
