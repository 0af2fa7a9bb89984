#include "dimrecompute/OdOrdinateDimRecomputor.h"
#include <cmath>
#include "db/annotation/OdDbOrdinateDimension.h"
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/kernel/OdError.h"

void OdOrdinateDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                   const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDbOrdinateDimension* ordinate = odDimAsKind<OdDbOrdinateDimension>(dimension);
  const OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(ordinate);
  origin = record->m_definingPoint;
  featurePoint = record->m_definingPointOrdinate;
  leaderEndPoint = record->m_leaderEndPoint;
  xType = (record->m_flags & OdDbDimensionImpl::kOrdinateX) != 0;
}

void OdOrdinateDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  const OdGeVector3d v = planePoint(featurePoint) - planePoint(origin);
  measurement = std::fabs(v.dotProduct(xType ? xAxis : yAxis)) * linearFactor;
}

void OdOrdinateDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  const OdGePoint3d feature = flatPlanePoint(featurePoint), end = flatPlanePoint(leaderEndPoint);
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  // The leader runs across the measured axis, towards its end point.
  const OdGeVector3d axis = xType ? yAxis : xAxis;
  const OdGeVector3d across = xType ? xAxis : yAxis;
  const double along = (end - feature).dotProduct(axis);
  const OdGeVector3d out = along < 0.0 ? -axis : axis;
  const double exo = scaled(vars, vars.dimexo), a = scaled(vars, vars.dimasz);
  const double gap = std::fabs(scaled(vars, vars.dimgap));
  const OdGePoint3d start = feature + out * exo;
  const double offset = (end - feature).dotProduct(across);
  if (std::fabs(offset) <= 1e-10) {
    addDimensionLine(start, end, list, vars);
    list.back()->setColor(vars.dimclre);
    list.back()->setLineweight(vars.dimlwe);
  } else {
    // A dog-leg: out along the axis, across to the end point's line, on to the end point.
    const double reach = std::fabs(along);
    const double kneeDistance = std::max(exo, reach - 2.0 * a);
    const OdGePoint3d knee1 = feature + out * std::max(exo, kneeDistance - a);
    const OdGePoint3d knee2 = knee1 + across * offset + out * a;
    const OdGePoint3d lines[4] = {start, knee1, knee2, end};
    for (int i = 0; i < 3; ++i) {
      if (lines[i].isEqualTo(lines[i + 1])) continue;
      addDimensionLine(lines[i], lines[i + 1], list, vars);
      list.back()->setColor(vars.dimclre);
      list.back()->setLineweight(vars.dimlwe);
    }
  }
  OdDbMTextPtr text = createMeasurementMText(vars);
  OdGePoint3d center = end;
  if (!text.isNull()) {
    const OdDimTextBox box = odDimMeasureMText(text.get());
    const double width = box.isValid() ? box.width() : 0.0,
                 height = box.isValid() ? box.height() : 0.0;
    OdGeVector3d direction =
        vars.dimtoh || textRotation != 0.0 ? xAxis : odDimReadable(out, xAxis, yAxis);
    if (textRotation != 0.0) direction.rotateBy(textRotation, OdGeVector3d::kZAxis);
    // Half the text's extent along the leader.
    const OdGeVector3d up(-direction.y, direction.x, 0.0);
    const double half = std::fabs(direction.dotProduct(out)) * width / 2.0 +
                        std::fabs(up.dotProduct(out)) * height / 2.0;
    center = userTextPosition ? OdGePoint3d(textPosition.x, textPosition.y, 0.0)
                              : end + out * (gap + half);
    addMeasurementText(text, center, direction, list, vars);
  }
  textPosition.set(center.x, center.y, textPosition.z);
  addDefinitionPoint(flatPlanePoint(origin), list);
  addDefinitionPoint(feature, list);
  addDefinitionPoint(end, list);
}
