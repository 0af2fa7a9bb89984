// Angular dimensions (two lines, or three points) and arc length dimensions: an arc between two
// sides about a vertex, its arrowheads, the extension lines that reach it, and the text on it.
// The angular engines lay them out; the recomputors feed them and make the block's entities.
#pragma once

#include "dimrecompute/OdDimRecomputor.h"

class OdAngularRecomputorEngine;
class Od3PointAngularRecomputorEngine;

class OdAngularDimRecomputorBase : public OdDimRecomputor {
 public:
  OdGePoint3d arcPoint;  // world
  bool hasExtensionArc = false;

  OdString formatMeasurementText(const OdDimensionInfo& vars) const override;
  OdString formatValue(double value, const OdDimValueFormat& format) const override;

 protected:
  // The engine's vertex, arc point and side points, in the plane.
  void loadEngine(OdAngularRecomputorEngine& engine, const OdGePoint3d& vertex,
                  const OdGePoint3d& side1, const OdGePoint3d& side2) const;
  // The plane's axes and the text layout; text the user put on the arc (DIMTMOVE 0) takes the
  // arc through it.
  void prepareArcText(OdAngularRecomputorEngine& engine, const OdDimensionInfo& vars);
  // From the arrowheads on: the text, the fit, the arc, its pieces, the arrowheads and the
  // extension arc, after an engine whose geometry is complete; the arc point is written back.
  void composeOnArc(OdAngularRecomputorEngine& engine, OdDimEntityList& list,
                    OdDimensionInfo& vars);
  // After text the user moved: whether the arrowheads fit (the kinds differ).
  virtual void settleMovedText(OdAngularRecomputorEngine& engine, const OdDimensionInfo& vars);
  // The two extension lines from the engine's origins to its arc ends.
  virtual void addAngularExtensionLines(const OdAngularRecomputorEngine& engine,
                                        OdDimEntityList& list, const OdDimensionInfo& vars) const;
  // What goes with the text once it is placed (the arc length symbol and leader).
  virtual void addTextCompanions(OdAngularRecomputorEngine&, OdDbMText*, OdDimEntityList&,
                                 const OdDimensionInfo&) const {}
  int m_angularUnit = 0;
};

class Od3PointAngularDimRecomputor : public OdAngularDimRecomputorBase {
 public:
  OdGePoint3d xLine1Point, xLine2Point, centerPoint;
  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  int dimensionTypeCode() const override { return 5; }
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
  // P13, P14 (the first line), P15, P10 (the second line); the arc point is P16.
  OdGePoint3d line1Start, line1End, line2Start, line2End;
  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  int dimensionTypeCode() const override { return 2; }
  OdDimTwoLineArms resolveAngleArms() const;

 protected:
  void settleMovedText(OdAngularRecomputorEngine& engine, const OdDimensionInfo& vars) override;
  void addAngularExtensionLines(const OdAngularRecomputorEngine& engine, OdDimEntityList& list,
                                const OdDimensionInfo& vars) const override;
  void addTwoLineDefinitionPoints(OdDimEntityList& list) const;
};

class OdArcDimRecomputor : public OdAngularDimRecomputorBase {
 public:
  OdGePoint3d xLine1Point, xLine2Point, centerPoint;
  bool hasLeader = false;
  OdInt16 arcSymbol = 0;  // DIMARCSYM: 0 before the text, 1 above it, 2 none
  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  OdString formatMeasurementText(const OdDimensionInfo& vars) const override {
    return OdDimRecomputor::formatMeasurementText(vars);
  }
  OdString formatValue(double value, const OdDimValueFormat& format) const override {
    return odDimFormatValue(value, format);
  }
  int dimensionTypeCode() const override { return 8; }

 protected:
  void settleMovedText(OdAngularRecomputorEngine& engine, const OdDimensionInfo& vars) override;
  void addAngularExtensionLines(const OdAngularRecomputorEngine& engine, OdDimEntityList& list,
                                const OdDimensionInfo& vars) const override;
  void addTextCompanions(OdAngularRecomputorEngine& engine, OdDbMText* text,
                         OdDimEntityList& list, const OdDimensionInfo& vars) const override;
};
