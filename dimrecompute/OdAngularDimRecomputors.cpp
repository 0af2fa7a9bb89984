#include "dimrecompute/OdAngularDimRecomputors.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/OdDb2LineAngularDimension.h"
#include "db/annotation/OdDb3PointAngularDimension.h"
#include "db/annotation/OdDbArcDimension.h"
#include "dimrecompute/OdAngularRecomputorEngine.h"
#include "dimrecompute/OdDimTextClearance.h"
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
OdGeVector3d angularUnit(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  const double length = std::hypot(v.x, v.y);
  return length > 1e-10 ? OdGeVector3d(v.x / length, v.y / length, 0.0) : fallback;
}

// The counter-clockwise angle from a to b, in [0, 2 pi).
double angularSweep(const OdGeVector3d& a, const OdGeVector3d& b) {
  double angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
  if (angle < 0.0) angle += Oda2PI;
  return angle;
}

bool angularWithin(const OdGeVector3d& arm1, const OdGeVector3d& arm2, const OdGeVector3d& probe) {
  return angularSweep(arm1, probe) <= angularSweep(arm1, arm2) + 1e-6;
}

// Arms from the vertex towards two points, ordered so that the arc point lies in the
// counter-clockwise sweep from the first to the second.
OdDimArcGeometry angularArcThrough(const OdGePoint3d& vertex, const OdGePoint3d& p1,
                                   const OdGePoint3d& p2, const OdGePoint3d& arcPoint) {
  OdDimArcGeometry arc;
  arc.vertex = vertex;
  arc.origin1 = p1;
  arc.origin2 = p2;
  arc.arm1 = angularUnit(p1 - vertex, OdGeVector3d::kXAxis);
  arc.arm2 = angularUnit(p2 - vertex, OdGeVector3d::kYAxis);
  const OdGeVector3d probe = angularUnit(arcPoint - vertex, arc.arm1);
  if (!angularWithin(arc.arm1, arc.arm2, probe)) {
    std::swap(arc.arm1, arc.arm2);
    std::swap(arc.origin1, arc.origin2);
  }
  arc.sweep = angularSweep(arc.arm1, arc.arm2);
  arc.radius = arcPoint.distanceTo(vertex);
  return arc;
}

OdString angularDegreesMinutesSeconds(double degrees, int precision, int zeroSuppression) {
  const int parts = precision <= 0 ? 0 : (precision <= 2 ? 1 : 2);
  const int secondsDecimals = std::max(0, precision - 4);
  double total = std::fabs(degrees);
  const double unit =
      parts == 0 ? 1.0 : (parts == 1 ? 1.0 / 60.0 : 1.0 / 3600.0 / std::pow(10.0, secondsDecimals));
  total = std::floor(total / unit + 0.5) * unit;
  const int d = int(std::floor(total + 1e-9));
  OdString text;
  text.format(u"%d\u00B0", d);
  if (parts >= 1) {
    const double minutesValue = (total - d) * 60.0;
    const int m = int(std::floor(minutesValue + 1e-9));
    OdString piece;
    piece.format(u"%d'", m);
    text += piece;
    if (parts == 2) {
      const double seconds = (minutesValue - m) * 60.0;
      text += odDimFormatDecimalText(false, (zeroSuppression & 8) != 0, secondsDecimals, seconds,
                                     0.0, '.') +
              u"\"";
    }
  }
  return degrees < 0.0 ? OdString(u"-") + text : text;
}
}  // namespace

OdString OdAngularDimRecomputorBase::formatValue(double value, const OdDimValueFormat& f) const {
  const bool leading = (f.zeroSuppression & 4) != 0, trailing = (f.zeroSuppression & 8) != 0;
  switch (m_angularUnit) {
    case 1:
      return angularDegreesMinutesSeconds(value * 180.0 / OdaPI, f.precision, f.zeroSuppression);
    case 2:
      return odDimFormatDecimalText(leading, trailing, f.precision, value * 200.0 / OdaPI,
                                    f.roundingIncrement, f.decimalSeparator) +
             u"g";
    case 3:
      return odDimFormatDecimalText(leading, trailing, f.precision, value, f.roundingIncrement,
                                    f.decimalSeparator) +
             u"r";
    default:
      return odDimFormatDecimalText(leading, trailing, f.precision, value * 180.0 / OdaPI,
                                    f.roundingIncrement, f.decimalSeparator) +
             u"\u00B0";
  }
}

OdString OdAngularDimRecomputorBase::formatMeasurementText(const OdDimensionInfo& vars) const {
  // Angles take their precision and zero suppression from the angular variables.
  OdDimensionInfo angular = vars;
  angular.dimdec = vars.dimadec >= 0 ? vars.dimadec : vars.dimdec;
  angular.dimzin = OdUInt8(((vars.dimazin & 1) ? 4 : 0) | ((vars.dimazin & 2) ? 8 : 0));
  angular.dimrnd = 0.0;
  angular.dimalt = false;
  angular.dimmzs = OdString();
  const_cast<OdAngularDimRecomputorBase*>(this)->m_angularUnit = vars.dimaunit;
  return composeText(angular);
}

void OdAngularDimRecomputorBase::computeMeasurement(const OdDimensionInfo&) {
  measurement = arcGeometry().sweep;
}

void OdAngularDimRecomputorBase::addArmExtensionLine(const OdDimArcGeometry& arc,
                                                     const OdGeVector3d& arm,
                                                     const OdGePoint3d& origin, int which,
                                                     OdDimEntityList& list,
                                                     const OdDimensionInfo& vars) const {
  const double reach = (origin - arc.vertex).dotProduct(arm);
  if (std::fabs(reach - arc.radius) <= 1e-10) return;
  const OdGePoint3d to = arc.vertex + arm * arc.radius;
  if (which == 0)
    addExtensionLine1(origin, to, list, vars, 0.0, arm, 0.0);
  else
    addExtensionLine2(origin, to, list, vars, 0.0, arm, 0.0);
}

void OdAngularDimRecomputorBase::composeBlockEntities(OdDimEntityList& list,
                                                      OdDimensionInfo& vars) {
  const OdDimArcGeometry arc = arcGeometry();
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  const double a = scaled(vars, vars.dimasz);
  const double gap = std::fabs(scaled(vars, vars.dimgap));
  const double start = std::atan2(arc.arm1.y, arc.arm1.x);
  const double end = start + arc.sweep;
  const OdGePoint3d end1 = arc.vertex + arc.arm1 * arc.radius,
                    end2 = arc.vertex + arc.arm2 * arc.radius;

  addArmExtensionLine(arc, arc.arm1, arc.origin1, 0, list, vars);
  addArmExtensionLine(arc, arc.arm2, arc.origin2, 1, list, vars);

  OdDbMTextPtr text = createMeasurementMText(vars);
  OdDimTextBox box;
  if (!text.isNull()) box = odDimMeasureMText(text.get());
  const double width = box.isValid() ? box.width() : 0.0,
               height = box.isValid() ? box.height() : 0.0;
  const double arcLength = arc.radius * arc.sweep;
  const bool arrowsFit = 2.0 * a + 2.0 * gap <= arcLength;
  const bool textFits = width + 2.0 * a + 4.0 * gap <= arcLength;
  const bool arrowsInside = arrowsFit && (textFits || vars.dimatfit != 1);
  OdGeVector3d bisector =
      angularUnit(arc.arm1 + arc.arm2, OdGeVector3d(-arc.arm1.y, arc.arm1.x, 0.0));
  if (arc.sweep > OdaPI) bisector = -bisector;
  const OdGeVector3d tangent(-bisector.y, bisector.x, 0.0);

  // The text: on the arc in the middle, above it by DIMTAD, or where the user put it.
  OdGePoint3d center = arc.vertex + bisector * arc.radius;
  OdGeVector3d direction = odDimReadable(tangent, xAxis, yAxis);
  bool onArc = true;
  const bool inside = textFits || vars.dimtix;
  const bool horizontal = inside ? vars.dimtih : vars.dimtoh;
  if (textRotation != 0.0) {
    direction = xAxis;
    direction.rotateBy(textRotation, OdGeVector3d::kZAxis);
  } else if (horizontal) {
    direction = xAxis;
  }
  if (userTextPosition) {
    center = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
    onArc = std::fabs(center.distanceTo(arc.vertex) - arc.radius) < height / 2.0 + gap;
  } else if (!inside) {
    center = arc.vertex + bisector * (arc.radius + 2.0 * a + height / 2.0 + gap);
    onArc = false;
  } else if (vars.dimtad != 0 && !horizontal && textRotation == 0.0) {
    center += bisector * (height / 2.0 + gap);
    onArc = false;
  }

  // The arc between the arrowheads' tails, broken where it crosses the box of text that sits on
  // it.
  double gapStart = 0.0, gapEnd = 0.0;
  bool breakArc = false;
  if (onArc && !text.isNull()) {
    OdDimTextClearance clearance;
    clearance.center = center;
    clearance.direction = direction;
    clearance.halfWidth = width / 2.0 + gap;
    clearance.halfHeight = height / 2.0 + gap;
    breakArc =
        odDimArcCrossingsOfText(arc.vertex, arc.radius, start, end, clearance, gapStart, gapEnd);
  }
  const double arrowAngle =
      arrowsInside && arc.radius > 1e-10 ? OdRecomputorEngine::chordAngle(a, arc.radius) : 0.0;
  const double lineStart = start + (isTickArrow(arrowBlockOf(vars, 0)) ? 0.0 : arrowAngle);
  const double lineEnd = end - (isTickArrow(arrowBlockOf(vars, 1)) ? 0.0 : arrowAngle);
  if (!(vars.dimsd1 && vars.dimsd2)) {
    if (breakArc) {
      if (!vars.dimsd1 && gapStart > lineStart)
        addArc(arc.vertex, arc.radius, lineStart, gapStart, list, vars);
      if (!vars.dimsd2 && gapEnd < lineEnd)
        addArc(arc.vertex, arc.radius, gapEnd, lineEnd, list, vars);
    } else if (arrowsInside || vars.dimtofl) {
      addArc(arc.vertex, arc.radius, lineStart, lineEnd, list, vars);
    }
  }

  // Arrowheads, pointing along the arc at its ends; outside the arms when they do not fit.
  const OdGeVector3d along1(-arc.arm1.y, arc.arm1.x, 0.0), along2(arc.arm2.y, -arc.arm2.x, 0.0);
  const double turn1 =
      arc.radius > 1e-10 ? OdRecomputorEngine::chordAngle(a, arc.radius) / 2.0 : 0.0;
  OdGeVector3d tail1 = arrowsInside ? along1 : -along1, tail2 = arrowsInside ? along2 : -along2;
  // The arrowhead's tail sits on the arc: its direction leans by half the arrow's angle.
  tail1.rotateBy(arrowsInside ? turn1 : -turn1, OdGeVector3d::kZAxis);
  tail2.rotateBy(arrowsInside ? -turn1 : turn1, OdGeVector3d::kZAxis);
  if (!arrowsInside && arc.radius > 1e-10) {
    const double outside = OdRecomputorEngine::chordAngle(2.0 * a, arc.radius);
    if (!vars.dimsd1) addArc(arc.vertex, arc.radius, start - outside, start, list, vars);
    if (!vars.dimsd2) addArc(arc.vertex, arc.radius, end, end + outside, list, vars);
  }
  addFirstArrowhead(end1, tail1, list, vars);
  addSecondArrowhead(end2, tail2, list, vars);

  if (!text.isNull()) {
    text->setDirection(direction);
    text->setLocation(center);
    list.push_back(text);
    addTextSymbol(center, direction, width, height, list, vars);
    addTextFrameBox(vars, text.get(), list);
    if (attachment >= 1 && attachment <= 9) text->setAttachmentKeepPosition(attachment);
  }
  textPosition.set(center.x, center.y, textPosition.z);
  addDefinitionPoints(arc, list);
}

void OdAngularDimRecomputorBase::addDefinitionPoints(const OdDimArcGeometry& arc,
                                                     OdDimEntityList& list) const {
  addDefinitionPoint(arc.origin1, list);
  addDefinitionPoint(arc.origin2, list);
  addDefinitionPoint(arc.vertex, list);
  addDefinitionPoint(flatPlanePoint(arcPoint), list);
}

void OdArcDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                              const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDbArcDimension* arcDimension = odDimAsKind<OdDbArcDimension>(dimension);
  const OdDbArcDimensionImpl* record = OdDbArcDimensionImpl::getImpl(arcDimension);
  xLine1Point = record->m_xLine1Point;
  xLine2Point = record->m_xLine2Point;
  centerPoint = record->m_arcCenter;
  arcPoint = record->m_definingPoint;
}

OdDimArcGeometry OdArcDimRecomputor::arcGeometry() const {
  return angularArcThrough(flatPlanePoint(centerPoint), flatPlanePoint(xLine1Point),
                           flatPlanePoint(xLine2Point), flatPlanePoint(arcPoint));
}

void OdArcDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  const OdDimArcGeometry arc = arcGeometry();
  measurement = arc.sweep * arc.origin1.distanceTo(arc.vertex) * linearFactor;
}

void OdArcDimRecomputor::addTextSymbol(const OdGePoint3d& t, const OdGeVector3d& direction,
                                       double width, double height, OdDimEntityList& list,
                                       const OdDimensionInfo& vars) const {
  const double angle = std::atan2(direction.y, direction.x);
  const OdGeVector3d up(-direction.y, direction.x, 0.0);
  const double h = height;
  if (vars.dimarcsym == 0) {
    const OdGePoint3d center = t - direction * (width / 2.0 + 0.2 * h + 0.8 * h) - up * (0.4 * h);
    addArc(center, 0.8 * h, angle, angle + OdaPI, list, vars);
  } else if (vars.dimarcsym == 1) {
    addArc(t + up * (h / 80.0), 1.0875 * h, angle + 0.809784, angle + 2.33181, list, vars);
  } else {
    return;
  }
  list.back()->setColor(vars.dimclrt);
}
