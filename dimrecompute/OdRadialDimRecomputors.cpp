/*
 * Reads the stored points, leader length and arc angles of radius, diameter and jogged radius
 * dimensions into the recomputors, measures them and draws the centre mark. The fetch has to run
 * before the measurement and the block, which both work from the fields it fills. Radius and
 * diameter share one class: the far point is the centre for one and the opposite point of the
 * circle for the other, so a single distance serves both. The jogged radius keeps its true centre
 * apart from the override centre its line is drawn from.
 */
#include "dimrecompute/OdRadialDimRecomputors.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

OdGeVector3d odDimReadable(const OdGeVector3d& direction, const OdGeVector3d& xAxis,
                           const OdGeVector3d& yAxis) {
  const double x = direction.dotProduct(xAxis), y = direction.dotProduct(yAxis);
  // The x part decides unless it is within 1e-5 of zero; then the y part does. So (-0.8,0.6) turns
  // to (0.8,-0.6), and a direction straight down turns to straight up.
  const bool reverse = std::fabs(x) > 1e-5 ? x < 0.0 : y < 0.0;
  return reverse ? -direction : direction;
}

void OdRadialDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                 const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  if (const OdDbRadialDimension* radial = OdDbRadialDimension::cast(dimension).get()) {
    chordPoint = OdDbRadialDimensionImpl::getImpl(radial)->m_chordPoint;
    leaderLength = OdDbRadialDimensionImpl::getImpl(radial)->m_leaderLength;
  } else if (const OdDbDiametricDimension* diametric =
                 OdDbDiametricDimension::cast(dimension).get()) {
    chordPoint = OdDbDiametricDimensionImpl::getImpl(diametric)->m_chordPoint;
    leaderLength = OdDbDiametricDimensionImpl::getImpl(diametric)->m_leaderLength;
  } else {
    // Another kind of dimension ends here with an exception, after the base class has already
    // filled its own fields.
    throw OdError_NotThatKindOfClass(dimension->isA()->name(), OdDbRadialDimension::desc()->name());
  }
  farPoint = OdDbDimensionImpl::getImpl(dimension)->m_definingPoint;
  hasExtensionArc = odDimHasRadialExtensionArc(dimension);
  // Without an extension arc both angles are reset to 0, so no values from an earlier fetch
  // remain.
  extensionArcStart = hasExtensionArc ? odDimRadialExtensionStartAngle(dimension) : 0.0;
  extensionArcEnd = hasExtensionArc ? odDimRadialExtensionEndAngle(dimension) : 0.0;
}

void OdRadialDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  measurement = planePoint(farPoint).distanceTo(planePoint(chordPoint)) * linearFactor;
}

void OdRadialDimRecomputor::addCenterMark(const OdGePoint3d& c, double radius,
                                          OdDimEntityList& list,
                                          const OdDimensionInfo& vars) const {
  const double s = scaled(vars, vars.dimcen);
  if (std::fabs(s) <= 1e-10) return;
  OdGeVector3d x, y;
  planeDirections(x, y);
  const auto mark = [&](const OdGePoint3d& p, const OdGePoint3d& q) {
    addDimensionLine(p, q, list, vars);
    // Replaces the colour addDimensionLine gave the line, as the mark takes the extension line
    // colour. It relies on the new line being last in the list.
    list.back()->setColor(vars.dimclre);
    list.back()->setLineweight(lineweight);
  };
  const double a = std::fabs(s);
  mark(c - x * a, c + x * a);
  mark(c - y * a, c + y * a);
  // The sign of DIMCEN chooses the form. With radius 5, a value of 0.1 gives just a cross reaching
  // 0.1 from the centre; -0.1 adds four lines from 0.2 to 5.1, which leaves a gap of 0.1 and
  // passes the circle by 0.1.
  if (s < 0.0) {
    const double k = radius + a;
    mark(c - x * (2.0 * a), c - x * k);
    mark(c + x * (2.0 * a), c + x * k);
    mark(c - y * (2.0 * a), c - y * k);
    mark(c + y * (2.0 * a), c + y * k);
  }
}

void OdRadialDimLargeRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                      const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDbRadialDimensionLarge* large = odDimAsKind<OdDbRadialDimensionLarge>(dimension);
  const OdDbRadialDimensionLargeImpl* record = OdDbRadialDimensionLargeImpl::getImpl(large);
  center = record->m_definingPoint;
  chordPoint = record->m_chordPoint;
  overrideCenter = record->m_overrideCenter;
  jogPoint = record->m_jogPoint;
  // The jog angle comes from the dimension variables, unlike the points, which come from the
  // record.
  jogAngle = vars.dimjogang;
  hasExtensionArc = odDimHasRadialExtensionArc(dimension);
  extensionArcStart = hasExtensionArc ? odDimRadialExtensionStartAngle(dimension) : 0.0;
  extensionArcEnd = hasExtensionArc ? odDimRadialExtensionEndAngle(dimension) : 0.0;
}

void OdRadialDimLargeRecomputor::computeMeasurement(const OdDimensionInfo&) {
  // Measured from the true centre, so moving the override centre or the jog leaves the value
  // unchanged.
  measurement = planePoint(center).distanceTo(planePoint(chordPoint)) * linearFactor;
}
