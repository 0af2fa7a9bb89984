// The geometry of one dimension block rebuild: the recomputor copies the dimension's points (in
// the dimension's plane, z 0) and style values in, calls the operations in a fixed order and
// reads points, directions and flags back to make the block's entities. The base holds what
// every kind shares: the text boxes and sizes, the fit rule, the split at "\X" and the second
// text line.
#pragma once

#include <vector>
#include "db/annotation/mtext/OdDbMText.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// A box of the plane: valid when the minimum is at or below the maximum.
struct OdDimTextBox {
  OdGePoint3d min{1e20, 1e20, 1e20};
  OdGePoint3d max{-1e20, -1e20, -1e20};
  bool isValid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
  double width() const { return max.x - min.x; }
  double height() const { return max.y - min.y; }
};

// The perpendicular of a vector in the plane: turned 90 degrees counter-clockwise, normalised.
OdGeVector3d odDimPerpendicular(const OdGeVector3d& v);
// The intersection of the lines p + t d and q + s e in the plane; false when they are parallel.
bool odDimIntersectLines(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& q,
                         const OdGeVector3d& e, OdGePoint3d& result);
// Where the segment from `from` to `to` crosses the edges of the box of half sizes `halfWidth`
// and `halfHeight` centred on `center` and turned by `angle` about it: in the order of the edges
// left, top, right, bottom; a corner the segment passes through counts once.
std::vector<OdGePoint3d> odDimSegmentBoxCrossings(const OdGePoint3d& center, double halfWidth,
                                                  double halfHeight, double angle,
                                                  const OdGePoint3d& from, const OdGePoint3d& to);
// The box of a multiline text laid out along the X axis at its location (its direction is
// restored afterwards).
OdDimTextBox odDimMeasureMText(OdDbMText* text);

class OdRecomputorEngine {
 public:
  virtual ~OdRecomputorEngine() = default;

  OdInt16 textJustification = 0;      // DIMJUST
  OdInt16 textVerticalPlacement = 0;  // DIMTAD
  double textGap = 0.0;
  bool textFramed = false;
  double arrow1Size = 0.0, arrow2Size = 0.0, arrowLength = 0.0;
  bool arrow1Flipped = false, arrow2Flipped = false;
  bool arrow1Inward = true, arrow2Inward = true;
  OdGePoint3d xLine1Point, xLine2Point;
  OdGePoint3d dimLinePoint1, dimLinePoint2;
  OdGeVector3d arrow1Direction = OdGeVector3d::kXAxis, arrow2Direction = OdGeVector3d::kXAxis;
  OdGePoint3d arrow1Tip, arrow2Tip;
  bool arrowsInside = true;
  bool textInside = true;
  bool bothFit = false;
  bool textFitsAlone = false;
  bool preferTextInside = true;
  bool arrowsFitAlone = false;
  OdGePoint3d textAnchorPoint;
  OdGePoint3d textPosition;
  OdGeVector3d textDirection = OdGeVector3d::kXAxis;
  double textRotation = 0.0;
  bool textRotated = false;
  OdGeVector3d textOffsetDirection = OdGeVector3d::kYAxis;
  bool lineBrokenAtText = true;
  OdDimTextBox mainTextBox, textFrameBox;
  // Inspection dimensions: the label and rate texts beside the measurement, in a frame with
  // rounded or pointed ends when shaped.
  bool showInspectionLabel = false, showInspectionRate = false, inspectionShaped = false;
  OdDimTextBox labelBox, rateBox;
  // The label and rate texts shown (made by the recomputor); measured with the main text.
  OdDbMTextPtr inspectionLabelText, inspectionRateText;
  bool userTextPosition = false;
  OdGePoint3d leaderStart, leaderEnd;
  bool hasLeaderSegment = false;
  int textPlacement = 2;  // 2 line broken at the text, 1 whole line, 0 no line
  OdGePoint3d leaderPoints[3];
  bool hasLeader = false;
  OdGeVector3d horizontalAxis = OdGeVector3d::kXAxis, verticalAxis = OdGeVector3d::kYAxis;
  bool dimtih = false, dimtoh = false;
  double dimtvp = 0.0;
  bool textHorizontal = false;
  bool textSplit = false;
  bool secondTextPresent = false;
  double secondTextHeight = 0.0;
  double splitTextHeight = 0.0, splitTextWidth = 0.0;

  virtual void transformToPlane(const OdGeMatrix3d& toPlane);
  void setArrowheads(double size1, double size2, double length, bool flipped1, bool flipped2);
  virtual void measureMainText(OdDbMText* text, bool force);
  void computeTextFrame();
  // The inspection flags; a shaped frame frames the text.
  void setInspection(bool label, bool rate, bool shaped);
  // The label's box (when forced or not yet valid), and then the rate's; a missing text
  // measures as a point at the text position.
  void measureInspectionTexts(OdDbMText* label, OdDbMText* rate, bool force);
  // The widths of the measurement, label and rate boxes, with two gaps for each of the label
  // and the rate shown; the tallest of the three boxes.
  double totalTextWidth() const;
  double maxTextHeight() const;
  bool hasInspectionTexts() const { return showInspectionLabel || showInspectionRate; }
  // The length the framed text covers along the line from point 2 to point 1 when turned.
  double textExtentAlongLine() const;
  double textHeight(bool withGap) const;
  double textWidth(bool withGap) const;
  void setTextLayout(OdInt16 justification, OdInt16 verticalPlacement, double gap);
  void applyFitRule(OdInt16 dimatfit);
  void applyTextMovement(OdInt16 mode, double a, double b);
  // The text after the last "\X": a paragraph break at a user position or with a rotation,
  // else cut off into the contents of a second text (returned; empty when there is none).
  OdString splitTextAtX(OdDbMText* text, OdInt16 dimtmove, bool userPosition, double rotation);
  // The split text's sizes: the first line's height, the wider of the two lines' widths and
  // the second line's height (the main text measured first).
  void measureSecondText(OdDbMText* second);
  // Places the second text line under the first; fills `frame` with four corners when framed.
  void placeSecondText(OdDbMText* second, std::vector<OdGePoint3d>& frame);
  static double chordAngle(double chord, double radius);

  virtual void moveTextWithLine(double) {}
  virtual void moveTextWithLeader(double, double) {}
  virtual void moveTextFreely(double) {}
};
