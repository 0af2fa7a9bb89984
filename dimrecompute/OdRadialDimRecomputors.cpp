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

OdDimOutsideText odDimPlaceTextBeyond(const OdDimRecomputor& recomputor, const OdGePoint3d& from,
                                      const OdGeVector3d& outward, double width, double height,
                                      bool horizontal, const OdGeVector3d& xAxis,
                                      const OdGeVector3d& yAxis, OdDimEntityList& list,
                                      const OdDimensionInfo& vars) {
  const double gap = std::fabs(OdDimRecomputor::scaled(vars, vars.dimgap));
  const double a = OdDimRecomputor::scaled(vars, vars.dimasz);
  const bool above = vars.dimtad != 0;
  OdDimOutsideText placed;
  if (horizontal) {
    const OdGeVector3d side = outward.dotProduct(xAxis) < -1e-10 ? -xAxis : xAxis;
    const double landing = above ? width + 2.0 * gap : a;
    recomputor.addDimensionLine(from, from + side * landing, list, vars);
    placed.center = above ? from + side * (width / 2.0 + gap) + yAxis * (height / 2.0 + gap)
                          : from + side * (landing + gap + width / 2.0);
    placed.direction = xAxis;
  } else {
    placed.direction = odDimReadable(outward, xAxis, yAxis);
    placed.center = from + outward * (gap + width / 2.0);
    if (above) {
      OdGeVector3d up(-placed.direction.y, placed.direction.x, 0.0);
      placed.center += up * (height / 2.0 + gap);
      recomputor.addDimensionLine(from, from + outward * (width + 2.0 * gap), list, vars);
    }
  }
  return placed;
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

void OdRadialDimRecomputor::addExtensionArc(const OdGePoint3d& center, double radius,
                                            const OdGePoint3d& chord, OdDimEntityList& list,
                                            const OdDimensionInfo& vars) const {
  double arcStart = 0.0, arcEnd = 0.0;
  if (!hasExtensionArc || vars.dimse1 ||
      !odDimRadialExtensionArc(center, radius, extensionArcStart, extensionArcEnd, chord,
                               scaled(vars, vars.dimexe), scaled(vars, vars.dimexo), arcStart,
                               arcEnd))
    return;
  addArc(center, radius, arcStart > Oda2PI ? arcStart - Oda2PI : arcStart,
         arcEnd > Oda2PI ? arcEnd - Oda2PI : arcEnd, list, vars);
  list.back()->setColor(vars.dimclre);
  if (!extLine1Linetype.isNull()) list.back()->setLinetypeId(extLine1Linetype);
}

void OdRadialDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  const OdGePoint3d p = flatPlanePoint(chordPoint);
  const OdGePoint3d far = flatPlanePoint(farPoint);
  const OdGePoint3d c =
      isDiameter() ? OdGePoint3d((p.x + far.x) / 2.0, (p.y + far.y) / 2.0, 0.0) : far;
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  const double radius = c.distanceTo(p);
  OdGeVector3d u = p - far;
  u = u.length() <= 1e-10 ? xAxis : u.normal();
  const double a = scaled(vars, vars.dimasz);
  const double gap = std::fabs(scaled(vars, vars.dimgap));
  OdDbMTextPtr text = createMeasurementMText(vars);
  OdDimTextBox box;
  if (!text.isNull()) {
    // A second line after "\X" stays in the one text.
    const int at = text->contents().find(u"\\X");
    if (at >= 0)
      text->setContents(text->contents().left(at) + u"\\P" + text->contents().mid(at + 2));
    box = odDimMeasureMText(text.get());
  }
  const double width = box.isValid() ? box.width() : 0.0,
               height = box.isValid() ? box.height() : 0.0;
  if (userTextPosition && box.isValid() &&
      composeTextMovedByUser(list, vars, text, width, far, p, radius))
    return;
  const bool rotated = textRotation != 0.0;
  OdGeVector3d rotatedDirection = xAxis;
  rotatedDirection.rotateBy(textRotation, OdGeVector3d::kZAxis);

  // Inside or outside the circle.
  bool inside;
  if (userTextPosition) {
    inside = OdGePoint3d(textPosition.x, textPosition.y, 0.0).distanceTo(c) < radius;
  } else if (vars.dimtix) {
    inside = true;
  } else if (vars.dimatfit == 3) {
    inside = false;
  } else if (isDiameter()) {
    inside = width + 2.0 * gap + 2.0 * a <= 2.0 * radius;
  } else {
    inside = width < radius;
  }
  const bool horizontal = rotated ? false : (inside ? vars.dimtih : vars.dimtoh);
  OdGePoint3d center;
  OdGeVector3d direction;
  bool lineInside = inside || vars.dimtofl;
  OdDimTextClearance clearance;
  if (userTextPosition) {
    center = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
    direction = rotated ? rotatedDirection : (horizontal ? xAxis : odDimReadable(u, xAxis, yAxis));
    if (!inside) {
      // A leader from the arrowhead's tail to a knee a landing short of the text's near end.
      const OdGeVector3d side = (center - p).dotProduct(xAxis) < 0.0 ? -xAxis : xAxis;
      const OdGePoint3d landingEnd = horizontal ? center - side * (width / 2.0 + gap) : center;
      const OdGePoint3d knee = horizontal ? landingEnd - side * a : landingEnd;
      OdGeVector3d toKnee = knee - p;
      if (toKnee.length() > 1e-10) {
        toKnee.normalize();
        u = toKnee;
      }
      addDimensionLine(p + u * a, knee, list, vars);
      if (horizontal) addDimensionLine(knee, landingEnd, list, vars);
    }
  } else if (inside) {
    const double e = isDiameter() ? 0.0 : (radius - a) / 2.0 + a;
    center = isDiameter() ? c : p - u * e;
    direction = rotated ? rotatedDirection : (horizontal ? xAxis : odDimReadable(u, xAxis, yAxis));
    if (vars.dimtad != 0 && !horizontal)
      center += OdGeVector3d(-direction.y, direction.x, 0.0) * (height / 2.0 + gap);
  } else {
    const OdGePoint3d knee =
        p + u * (leaderLength > 1e-10 ? std::max(leaderLength, 2.0 * a) : 2.0 * a);
    addDimensionLine(p, knee, list, vars);
    const OdDimOutsideText placed = odDimPlaceTextBeyond(
        *this, knee, u, width, height, horizontal || rotated, xAxis, yAxis, list, vars);
    center = placed.center;
    direction = rotated ? rotatedDirection : placed.direction;
  }
  clearance.center = center;
  clearance.direction = direction;
  clearance.halfWidth = width / 2.0 + gap;
  clearance.halfHeight = height / 2.0 + gap;

  // The line through the circle, around the text when the text sits on it.
  const bool suppressed = vars.dimsd2 && (!isDiameter() || vars.dimsd1);
  if (lineInside && !suppressed) {
    const OdGePoint3d start = isDiameter() ? far : c;
    double t0 = 0.0, t1 = 0.0;
    if (!text.isNull() && odDimSegmentInsideText(start, p, clearance, t0, t1)) {
      if (t0 > 1e-10) addDimensionLine(start, start + (p - start) * t0, list, vars);
      if (t1 < 1.0 - 1e-10) addDimensionLine(start + (p - start) * t1, p, list, vars);
    } else {
      addDimensionLine(start, p, list, vars);
    }
  }
  if (!lineInside && !vars.dimtofl) addCenterMark(c, radius, list, vars);

  // Arrowheads: inside the circle they point out to it, outside they point in.
  const OdGeVector3d tail = lineInside && inside ? -u : u;
  if (isDiameter() && (lineInside || vars.dimtofl) && !(vars.dimsd1 && vars.dimsd2))
    addArrowhead(far, lineInside && inside ? u : -u, list, vars, arrowBlockOf(vars, 0));
  if (isDiameter() ? !(vars.dimsd1 && vars.dimsd2) : !vars.dimsd2)
    addArrowhead(p, tail, list, vars, arrowBlockOf(vars, 1));

  if (!text.isNull()) {
    addMeasurementText(text, center, direction, list, vars);
  }
  textPosition.set(center.x, center.y, textPosition.z);
  addExtensionArc(c, radius, p, list, vars);
  addDefinitionPoint(p, list);
  addDefinitionPoint(far, list);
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
