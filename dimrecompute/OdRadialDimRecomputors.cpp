#include "dimrecompute/OdRadialDimRecomputors.h"
#include <cmath>
#include "db/annotation/OdDbDiametricDimension.h"
#include "db/annotation/OdDbDimStyleXdata.h"
#include "db/annotation/OdDbRadialDimension.h"
#include "db/annotation/OdDbRadialDimensionLarge.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

OdGeVector3d odDimReadable(const OdGeVector3d& direction, const OdGeVector3d& xAxis,
                           const OdGeVector3d& yAxis) {
  const double x = direction.dotProduct(xAxis), y = direction.dotProduct(yAxis);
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
    throw OdError_NotThatKindOfClass(dimension->isA()->name(), OdDbRadialDimension::desc()->name());
  }
  farPoint = OdDbDimensionImpl::getImpl(dimension)->m_definingPoint;
  hasExtensionArc = odDimHasRadialExtensionArc(dimension);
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
    list.back()->setColor(vars.dimclre);
    list.back()->setLineweight(lineweight);
  };
  const double a = std::fabs(s);
  mark(c - x * a, c + x * a);
  mark(c - y * a, c + y * a);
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
}

void OdRadialDimLargeRecomputor::computeMeasurement(const OdDimensionInfo&) {
  measurement = planePoint(center).distanceTo(planePoint(chordPoint)) * linearFactor;
}

void OdRadialDimLargeRecomputor::composeBlockEntities(OdDimEntityList& list,
                                                      OdDimensionInfo& vars) {
  const OdGePoint3d c = flatPlanePoint(center), p = flatPlanePoint(chordPoint),
                    o = flatPlanePoint(overrideCenter), j = flatPlanePoint(jogPoint);
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  OdGeVector3d u = p - c;
  u = u.length() <= 1e-10 ? xAxis : u.normal();
  // The jog crosses from the line through the override centre to the radius through the chord
  // point, at the jog angle, through the jog point.
  const OdGeVector3d across(-u.y, u.x, 0.0);
  const OdGePoint3d onOverride = o + u * (j - o).dotProduct(u);
  const OdGePoint3d onRadius = c + u * (j - c).dotProduct(u);
  const double offset = (onRadius - onOverride).dotProduct(across);
  double angle = vars.dimjogang;
  if (!(angle > 0.09 && angle < OdaPI - 0.09)) angle = OdaPI / 4.0;
  const double run = std::fabs(offset) / 2.0 / std::tan(angle);
  const OdGePoint3d bend1 = onOverride - u * run, bend2 = onRadius + u * run;
  if (!vars.dimsd1) {
    addDimensionLine(o, bend1, list, vars);
    addDimensionLine(bend1, bend2, list, vars);
  }
  if (!vars.dimsd2) addDimensionLine(bend2, p, list, vars);
  if (!vars.dimsd2) addArrowhead(p, -u, list, vars, arrowBlockOf(vars, 1));
  OdDbMTextPtr text = createMeasurementMText(vars);
  if (!text.isNull()) {
    const bool rotated = textRotation != 0.0;
    OdGeVector3d direction = vars.dimtoh ? xAxis : odDimReadable(u, xAxis, yAxis);
    if (rotated) {
      direction = xAxis;
      direction.rotateBy(textRotation, OdGeVector3d::kZAxis);
    }
    OdGePoint3d at(textPosition.x, textPosition.y, 0.0);
    if (!userTextPosition && at.distanceTo(OdGePoint3d(0.0, 0.0, 0.0)) <= 1e-10) at = o;
    addMeasurementText(text, at, direction, list, vars);
  }
  addDefinitionPoint(p, list);
  addDefinitionPoint(o, list);
  addDefinitionPoint(j, list);
}
