// Ordinate dimensions: the X or Y distance of a feature from the origin, written at the end of a
// leader from the feature; the leader jogs when the text stands off to the side.
#pragma once

#include "dimrecompute/OdDimRecomputor.h"

class OdOrdinateDimRecomputor : public OdDimRecomputor {
 public:
  OdGePoint3d origin, featurePoint, leaderEndPoint;  // world
  bool xType = false;                                // measures along X; the leader runs along Y

  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void storeDimensionParams(OdDbDimension* dimension) const override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  OdString formatMeasurementText(const OdDimensionInfo& vars) const override {
    return composeText(vars);
  }
  int dimensionTypeCode() const override { return 6; }

 private:
  // Set when text the user placed moved the leader's end: it is written back.
  bool leaderEndMoved = false;
  void addLeaderLine(const OdGePoint3d& from, const OdGePoint3d& to, int index,
                     OdDimEntityList& list, const OdDimensionInfo& vars) const;
};
