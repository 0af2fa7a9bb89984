// The engine of aligned and rotated dimensions: the dimension line between the extension lines,
// the arrowheads, whether text and arrowheads fit between the extension lines, the text at its
// default or a user position, the pieces outside the extension lines and the jog.
#pragma once

#include "dimrecompute/OdRecomputorEngine.h"

class OdAlignedRecomputorEngine : public OdRecomputorEngine {
 public:
  double rotatedTextLengthCache = 0.0;
  bool rotatedTextLengthKnown = false;
  OdGeVector3d landingDirection = OdGeVector3d::kXAxis;
  bool dimLineHorizontal = false;
  OdGePoint3d dimLineDefPoint;
  OdGePoint3d dimLineMidPoint;
  OdGePoint3d dimLineStart, dimLineEnd;
  OdGePoint3d breakStart, breakEnd;
  OdGeVector3d dimLineDirection = OdGeVector3d::kXAxis;
  OdGeVector3d extLineDirection = OdGeVector3d::kYAxis;
  OdGePoint3d outsideLine1Start, outsideLine1End, outsideLine2Start, outsideLine2End;
  bool hasOutsideLine1 = false, hasOutsideLine2 = false;
  bool oneDimLineSuppressed = false;
  bool sideJustificationFits = true;
  double elevation = 0.0;
  bool hasJogPiece = false;
  OdGePoint3d jogPieceStart, jogPieceEnd;
  bool leaderOnFarSide = false;
  OdInt16 userDimatfit = 0;

  void transformToPlane(const OdGeMatrix3d& toPlane) override;
  void computeDimensionLine(double oblique, bool rotated, double rotation);
  void computeArrowDirections();
  void computeDimLineEnds();
  void breakLineAtText();
  void computeOutsideLines(bool dimsoxd, double dimdle);
  int intersectTextBoxWithLine(OdGePoint3d& first, OdGePoint3d& second, bool alongDimLine);
  void computeLineBreak();
  double rotatedTextLength();
  double rotatedTextLengthAlongX();
  void testFit(bool checkText, bool checkArrows, bool withGap);
  void decideFit(OdInt16 dimatfit, bool dimtix);
  void makeTextReadable();

  // Text at its default position.
  void placeTextAtDefault(OdInt16 dimtmove, double dimexe);
  void computeDefaultTextPosition(double dimexe);
  void applyVerticalPlacement();
  void computeTextOffsetDirection();
  double verticalOffsetDistance();
  double halfExtentAlongOffset();
  void extendExtLineUnderText();
  // Moves the text along its offset direction by the offset distance of DIMTAD.
  void moveTextOffTheLine();
  void placeTextOutside();
  void placeTextBesideExtLine(double arrowSize);
  void placeHorizontalTextBeyondLine();
  void placeTextAwayFromLine(OdInt16 dimtmove, double dimexe);
  void computeLeaderPoints(const OdGePoint3d& p, const OdGeVector3d& d);

  // Text at a user position.
  void moveTextWithLine(double a) override;
  void moveTextWithLeader(double a, double dimexe) override;
  void moveTextFreely(double dimexe) override;

  // The zigzag of a jog at `jogPoint` (moved onto the line); false when it does not fit.
  bool computeLinearJog(OdGePoint3d& jogPoint, double factor, std::vector<OdGePoint3d>& points,
                        bool dimsd1, bool dimsd2);

 private:
  bool isDimLineHorizontal() const;
  OdGePoint3d toLineFrame(const OdGePoint3d& p) const;
  bool textBetween(const OdGePoint3d& t1, const OdGePoint3d& a1, const OdGePoint3d& a2) const;
  void refreshArrowFit();
  void refreshByDimatfit(bool between);
  void chooseByDimatfit(bool between);
  void classifyTextOnLine();
  void moveDimensionLineToText(const OdGePoint3d& t);
  bool placeTextWithLeader(double dimexe);
  void classifyFreeText(double dimexe);
  // Text off the line at a user position (line frame coordinates, hw half its width).
  void placeTextClearOfTheLine(const OdGePoint3d& tl, const OdGePoint3d& a1, const OdGePoint3d& a2,
                               double hw, bool turned);
  void placeTextOnLeaderSegment(const OdGePoint3d& p, double length);
  void computeLeaderAlongLine(const OdGePoint3d& q, const OdGePoint3d& p);
};
