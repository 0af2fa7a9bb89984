// Angular dimensions (two lines, or three points) and arc length dimensions: an arc between two
// arms about a vertex, its arrowheads, the extension lines that reach it, and the text on it.
#pragma once

#include "dimrecompute/OdDimRecomputor.h"

// The arc of an angular or arc length dimension, in the plane: about `vertex` from `arm1`
// counter-clockwise to `arm2` (unit vectors) at `radius`; `sweep` is the angle between them.
struct OdDimArcGeometry {
  OdGePoint3d vertex;
  OdGeVector3d arm1 = OdGeVector3d::kXAxis, arm2 = OdGeVector3d::kYAxis;
  double sweep = 0.0;
  double radius = 0.0;
  // The two origins the extension lines start from (on the arms).
  OdGePoint3d origin1, origin2;
};

class OdAngularDimRecomputorBase : public OdDimRecomputor {
 public:
  OdGePoint3d arcPoint;  // world

  void computeMeasurement(const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  OdString formatMeasurementText(const OdDimensionInfo& vars) const override;
  OdString formatValue(double value, const OdDimValueFormat& format) const override;

 protected:
  // The arms through the arc point, in the plane.
  virtual OdDimArcGeometry arcGeometry() const = 0;
  // An extra arc symbol before or above the text (arc length dimensions).
  virtual void addTextSymbol(const OdGePoint3d&, const OdGeVector3d&, double, double,
                             OdDimEntityList&, const OdDimensionInfo&) const {}
  // Where the extension line along an arm starts: the origin, or for two-line dimensions the end
  // of the measured line nearer to the arc.
  virtual void addArmExtensionLine(const OdDimArcGeometry& arc, const OdGeVector3d& arm,
                                   const OdGePoint3d& origin, int which, OdDimEntityList& list,
                                   const OdDimensionInfo& vars) const;
  // The definition points: both origins, the vertex and the arc point.
  virtual void addDefinitionPoints(const OdDimArcGeometry& arc, OdDimEntityList& list) const;
  int m_angularUnit = 0;
};

class Od3PointAngularRecomputorEngine;

class Od3PointAngularDimRecomputor : public OdAngularDimRecomputorBase {
 public:
  OdGePoint3d xLine1Point, xLine2Point, centerPoint;
  bool hasExtensionArc = false;
  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  int dimensionTypeCode() const override { return 5; }

 protected:
  OdDimArcGeometry arcGeometry() const override;
  // From the arrowheads on: the text, the fit, the arc, its pieces, the arrowheads and the
  // extension arc, after the engine whose geometry is complete.
  void composeOnArc(Od3PointAngularRecomputorEngine& engine, OdDimEntityList& list,
                    OdDimensionInfo& vars, bool twoLine);
  // The two extension lines from the engine's origins to its arc ends.
  virtual void addAngularExtensionLines(const Od3PointAngularRecomputorEngine& engine,
                                        OdDimEntityList& list, const OdDimensionInfo& vars) const;
};

// Which of the four angles between two lines a two-line dimension measures: the sector from
// `arm1` to `arm2` (not unit vectors) that holds the arc point; `swaps` counts the exchanges.
struct OdDimTwoLineArms {
  OdGePoint3d center;
  OdGeVector3d arm1, arm2;
  double radius = 0.0;
  int swaps = 0;
};

class Od2LineAngularDimRecomputor : public Od3PointAngularDimRecomputor {
 public:
  // P13, P14 (the first line), P15, P10 (the second line) and the arc point P16.
  OdGePoint3d line1Start, line1End, line2Start, line2End;
  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  int dimensionTypeCode() const override { return 2; }
  OdDimTwoLineArms resolveAngleArms() const;

 protected:
  OdDimArcGeometry arcGeometry() const override;
  void addAngularExtensionLines(const Od3PointAngularRecomputorEngine& engine,
                                OdDimEntityList& list,
                                const OdDimensionInfo& vars) const override;
  void addTwoLineDefinitionPoints(OdDimEntityList& list) const;
};

class OdArcDimRecomputor : public OdAngularDimRecomputorBase {
 public:
  OdGePoint3d xLine1Point, xLine2Point, centerPoint;
  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  OdString formatMeasurementText(const OdDimensionInfo& vars) const override {
    return OdDimRecomputor::formatMeasurementText(vars);
  }
  OdString formatValue(double value, const OdDimValueFormat& format) const override {
    return odDimFormatValue(value, format);
  }
  int dimensionTypeCode() const override { return 8; }

 protected:
  OdDimArcGeometry arcGeometry() const override;
  void addTextSymbol(const OdGePoint3d& textCenter, const OdGeVector3d& direction, double width,
                     double height, OdDimEntityList& list,
                     const OdDimensionInfo& vars) const override;
};
