// The geometry of one arc length dimension rebuild: an angular engine whose dimension arc runs
// parallel to the measured arc (moved along its bisector when the arc is shallow, so that the
// extension lines stay parallel), whose measurement is the arc's length, and whose text carries
// the arc length symbol before or above it.
#pragma once

#include "dimrecompute/OdAngularRecomputorEngine.h"

// A circular arc of the plane, counter-clockwise from `startAngle` to `endAngle`.
struct OdDimSymbolArc {
  OdGePoint3d center;
  double radius = 0.0;
  double startAngle = 0.0, endAngle = 0.0;
};

class OdArcLenRecomputorEngine : public OdAngularRecomputorEngine {
 public:
  OdInt16 arcSymbolPosition = 2;  // 0 before the text, 1 above it, 2 none
  OdDimSymbolArc arcSymbolArc;

  void measureMainText(OdDbMText* text, bool force) override;
  void computeTextFrame(bool includeSymbol) override;
  OdGeVector3d bisector() const override;
  double measuredValue() override;
  void computeArcGeometry() override;
  void computeSideDirections() override;
  void computeDefaultTextPosition(double extensionOffset) override;

  void buildArcSymbol();
  bool textCrossesChord() const;
  void flipArrowsWhenTextCovers();
  // The symbol built again and turned with the text about its position.
  void rotateSymbolWithText(double textRotationAngle);
};
