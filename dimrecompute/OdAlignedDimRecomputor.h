// Aligned and rotated dimensions: the dimension line parallel to the measured points, or at the
// rotated dimension's angle measuring the distance projected on it.
#pragma once

#include "dimrecompute/OdDimRecomputor.h"

class OdAlignedRecomputorEngine;

// Composes the block for both kinds: the rotated class inherits composeBlockEntities and supplies
// its own angle, measurement and line point.
class OdAlignedDimRecomputor : public OdDimRecomputor {
 public:
  OdGePoint3d xLine1Point, xLine2Point;  // world
  OdGePoint3d dimLinePoint;              // world (DXF 10)
  // In radians, between the dimension line and the extension lines; 0 means perpendicular, just as
  // a right angle does.
  double oblique = 0.0;
  bool hasJag = false;
  // World coordinates; it has a meaning only while hasJag is true.
  OdGePoint3d jagPosition;
  // Stays positive: a stored factor of zero or less is replaced by this default.
  double jagHeightFactor = 1.5;

  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  void adjustDefinitionPoints(const OdDimensionInfo& vars) override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  OdString formatMeasurementText(const OdDimensionInfo& vars) const override {
    return composeText(vars);
  }
  // setUpComposition compares this with 0, and only then passes rotationAngle on to the engine.
  int dimensionTypeCode() const override { return 1; }
  virtual double rotationAngle() const { return 0.0; }

 private:
  // The steps of composeBlockEntities, in order, over what they hand on.
  struct Composition;
  void setUpComposition(Composition& c, OdDimensionInfo& vars);
  void placeMeasurementText(Composition& c, OdDimensionInfo& vars);
  void addLeaderLines(Composition& c, OdDimEntityList& list, OdDimensionInfo& vars);
  void addExtensionLines(Composition& c, OdDimEntityList& list, OdDimensionInfo& vars);
  void addDimensionLines(Composition& c, OdDimEntityList& list, OdDimensionInfo& vars);
  // Called first by addDimensionLines, whose other steps depend on the noLine and textPlacement it
  // settles.
  void decideDimensionLine(Composition& c, const OdDimensionInfo& vars);
  void addDimensionLinePieces(Composition& c, OdDimEntityList& list, OdDimensionInfo& vars);
  void addArrowheads(Composition& c, OdDimEntityList& list, OdDimensionInfo& vars);
  void addTextsAndDefinitionPoints(Composition& c, OdDimEntityList& list, OdDimensionInfo& vars);
  OdGeVector3d rotatedTextDirection(const OdAlignedRecomputorEngine& engine) const;
};

class OdRotatedDimRecomputor : public OdAlignedDimRecomputor {
 public:
  // Angle of the dimension line in radians from the plane's X axis; a value that is not finite is
  // read as 0.
  double rotation = 0.0;

  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void adjustDefinitionPoints(const OdDimensionInfo& vars) override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  int dimensionTypeCode() const override { return 0; }
  double rotationAngle() const override { return rotation; }
};
