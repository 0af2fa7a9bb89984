// Radius, diameter and large (jogged) radius dimensions.
#pragma once

#include "dimrecompute/OdDimRecomputor.h"

// What radius and diameter dimensions share: the line from the chord point out to text placed
// beyond the circle, or through the circle with the text on it; the centre mark.
class OdRadialDimRecomputor : public OdDimRecomputor {
 public:
  OdGePoint3d chordPoint, farPoint;  // world; the far point is the centre of a radius
  double leaderLength = 0.0;
  bool hasExtensionArc = false;
  double extensionArcStart = 0.0, extensionArcEnd = 0.0;

  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  OdString formatMeasurementText(const OdDimensionInfo& vars) const override {
    return composeText(vars);
  }
  int dimensionTypeCode() const override { return 4; }
  OdString valuePrefix() const override { return OdString(u"R"); }

 protected:
  bool isDiameter() const { return dimensionTypeCode() == 3; }
  void addCenterMark(const OdGePoint3d& center, double radius, OdDimEntityList& list,
                     const OdDimensionInfo& vars) const;
  void storeDimensionParams(OdDbDimension* dimension) const override;

 private:
  // Set when the leader length placed the text or the chord point followed the user's text:
  // both are written back.
  bool textPositionChanged = false;
  bool chordPointMoved = false;
};

class OdDiametricDimRecomputor : public OdRadialDimRecomputor {
 public:
  int dimensionTypeCode() const override { return 3; }
  OdString valuePrefix() const override { return OdString(u"%%c"); }
};

class OdRadialDimLargeRecomputor : public OdDimRecomputor {
 public:
  OdGePoint3d center, chordPoint, overrideCenter, jogPoint;  // world
  double jogAngle = 0.0;
  bool hasExtensionArc = false;
  double extensionArcStart = 0.0, extensionArcEnd = 0.0;

  void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars) override;
  void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) override;
  void computeMeasurement(const OdDimensionInfo& vars) override;
  int dimensionTypeCode() const override { return 9; }
  OdString valuePrefix() const override { return OdString(u"R"); }
};

// The extension arc of the circle (`center`, `radius`) measured from `startAngle` to `endAngle`
// when the arrowhead at `arrowTip` lies beyond that arc: from `offset` (DIMEXO) after the nearer
// end to `extension` (DIMEXE) past the arrowhead, in ascending angles. False when the arc is
// empty or the arrowhead lies on it.
bool odDimRadialExtensionArc(const OdGePoint3d& center, double radius, double startAngle,
                             double endAngle, const OdGePoint3d& arrowTip, double extension,
                             double offset, double& arcStart, double& arcEnd);
// Reverses a reading direction that would read backwards in the plane's axes.
OdGeVector3d odDimReadable(const OdGeVector3d& direction, const OdGeVector3d& xAxis,
                           const OdGeVector3d& yAxis);
