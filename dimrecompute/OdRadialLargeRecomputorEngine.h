// The geometry of a jogged (large) radius dimension: the line from the override centre, the jog
// through the jog point at the jog angle, the segment on to the chord point's arrowhead, and the
// text on that segment (breaking it) or beside it.
#pragma once

#include "dimrecompute/OdRecomputorEngine.h"

class OdRadialLargeRecomputorEngine : public OdRecomputorEngine {
 public:
  OdGePoint3d center, chordPoint, overrideCenter, jogPoint;  // in the plane, z 0
  OdGePoint3d arrowTailPoint;     // where the line stops short of the arrowhead
  OdGePoint3d overrideJogCorner;  // the line through the override centre meets the jog
  OdGePoint3d chordJogCorner;     // the line through the chord point meets the jog
  double jogAngle = OdaPI / 2.0;
  bool lineCutByText = false;
  OdGePoint3d farCutPoint, nearCutPoint;  // as seen from the chord point
  int cutCount = 0;
  OdGeVector3d lineDirection = OdGeVector3d::kXAxis;  // towards the centre's side
  double arcStart = 0.0, arcEnd = 0.0;
  bool textFixedRotation = false;

  void transformToPlane(const OdGeMatrix3d& toPlane) override;
  // The jog corners, the line direction and the arrow tail for an arrowhead of `arrowSize`.
  void computeJogGeometry(double arrowSize);
  // The reading direction of text along the line: left to right.
  void computeTextDirection();
  // Text on the line (DIMTAD 0) stays; other text moves off it, below for DIMTAD 4.
  void offsetTextFromLine(OdInt16 dimtmove);
  // Halfway between the arrow tail and the chord-side jog corner, then off the line by DIMTAD.
  void placeDefaultText(OdInt16 dimtmove);
  // Where the text box cuts the chord-side segment.
  void cutSegmentAtText();
  bool computeExtensionArc(double startAngle, double endAngle, double dimexe, double dimexo);
};
