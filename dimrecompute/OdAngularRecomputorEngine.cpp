/*
 * Works out the shape of an angular dimension in the plane: which sector is measured, where the
 * arc and its ends lie, which way the arrowheads point, what fits between the extension lines, and
 * where the text interrupts or prolongs the arc. The steps share the engine's fields and build on
 * one another: side directions and radius come first, then end angles and arrow sweeps, then the
 * fit, then the break around the text. Angles are radians, counter-clockwise from the X axis. The
 * sides are kept ordered so that the arc runs counter-clockwise from the first to the second, and
 * the later steps count on that.
 */
#include "dimrecompute/OdAngularRecomputorEngine.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"

namespace {
bool angularIsZero(const OdGeVector3d& v) { return std::hypot(v.x, v.y) <= 1e-10; }

// Returns a vector of practically no length unchanged, so callers test for zero first where it
// matters.
OdGeVector3d angularNormal(const OdGeVector3d& v) {
  const double length = std::hypot(v.x, v.y);
  return length > 1e-300 ? OdGeVector3d(v.x / length, v.y / length, 0.0) : v;
}

// Whether `angle` lies on the arc counter-clockwise from `from` to `to`.
bool angularWithinSweep(double angle, double from, double to) {
  // The doubled fmod brings negative differences into one turn. From 350 to 20 degrees the sweep
  // is 30, and an angle of 10 lies 20 along it, so arcs across the X axis work.
  const double sweep = std::fmod(std::fmod(to - from, Oda2PI) + Oda2PI, Oda2PI);
  const double at = std::fmod(std::fmod(angle - from, Oda2PI) + Oda2PI, Oda2PI);
  // The second test accepts an angle that rounding has put just before the start, which would
  // otherwise count as nearly a full turn.
  return at <= sweep + 1e-10 || at >= Oda2PI - 1e-10;
}
}  // namespace

// Each segment must have its ends on different sides of the other's line. Touching counts as
// meeting, because a side value within the tolerance passes as well.
bool odDimSegmentsMeet(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& q0,
                       const OdGePoint3d& q1) {
  const auto side = [](const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  const double d1 = side(q0, q1, p0), d2 = side(q0, q1, p1);
  const double d3 = side(p0, p1, q0), d4 = side(p0, p1, q1);
  // The side values are areas, so the tolerance grows with the product of the two lengths.
  const double eps = 1e-12 * (1.0 + p0.distanceTo(p1) * q0.distanceTo(q1));
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps) || std::fabs(d1) <= eps ||
          std::fabs(d2) <= eps) &&
         ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps) || std::fabs(d3) <= eps ||
          std::fabs(d4) <= eps) &&
         // Collinear segments meet only when they overlap.
         std::min(std::max(p0.x, p1.x), std::max(q0.x, q1.x)) + 1e-12 >=
             std::max(std::min(p0.x, p1.x), std::min(q0.x, q1.x)) &&
         std::min(std::max(p0.y, p1.y), std::max(q0.y, q1.y)) + 1e-12 >=
             std::max(std::min(p0.y, p1.y), std::min(q0.y, q1.y));
}

// Result in the range from 0 up to a full turn: from (1, 0) to (0, -1) the cross product is -1 and
// the angle 270 degrees. A cross product negative only by rounding counts as zero, so equal
// directions give 0 and not nearly a full turn.
double odDimCcwAngle(const OdGeVector3d& a, const OdGeVector3d& b) {
  const double cross = a.x * b.y - a.y * b.x;
  const double angle = std::atan2(std::fabs(cross), a.x * b.x + a.y * b.y);
  return cross < -1e-10 ? Oda2PI - angle : angle;
}

double odDimAngleOf(const OdGeVector3d& v) { return odDimCcwAngle(OdGeVector3d::kXAxis, v); }

OdGeVector3d odDimTurned(const OdGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

OdGePoint3d OdAngularRecomputorEngine::turnedAboutCenter(const OdGePoint3d& from,
                                                         double angle) const {
  return arcCenter + odDimTurned(from - arcCenter, angle);
}

void OdAngularRecomputorEngine::transformToPlane(const OdGeMatrix3d& toPlane) {
  OdRecomputorEngine::transformToPlane(toPlane);
  // transformBy hands back the point itself, so this flattens it in place; a leftover z would
  // enter the distances that serve as radii.
  vertex.transformBy(toPlane).z = 0.0;
  arcDefinitionPoint.transformBy(toPlane).z = 0.0;
}

void OdAngularRecomputorEngine::setArrowheads(double size1, double size2, double length,
                                              bool flipped1, bool flipped2) {
  OdRecomputorEngine::setArrowheads(size1, size2, length, flipped1, flipped2);
  // The sweeps depend on arcRadius, so the radius must be known before this call, and the call
  // repeated if the radius changes.
  arrow1Sweep = chordAngle(arrow1Size, arcRadius);
  arrow2Sweep = chordAngle(arrow2Size, arcRadius);
}

// The flag makes no difference here.
void OdAngularRecomputorEngine::computeTextFrame(bool) { OdRecomputorEngine::computeTextFrame(); }

// ---- the geometry of the angle ----

void OdAngularRecomputorEngine::orderExtensionLines() {
  computeSideDirections();
  const OdGeVector3d m = arcDefinitionPoint - vertex;
  // The arc point lies in the sector when the two partial angles add up to the whole. Sides at 0
  // and 90 degrees with the point at 45 give 45 + 45 = 90. With the point at 200 they give 200 +
  // 250 = 450, so the sides are exchanged and the sector becomes the 270 degrees from 90 round to
  // 0.
  if (std::fabs(odDimCcwAngle(lineDirection1, m) + odDimCcwAngle(m, lineDirection2) -
                odDimCcwAngle(lineDirection1, lineDirection2)) > 1e-10) {
    std::swap(xLine1Point, xLine2Point);
    std::swap(lineDirection1, lineDirection2);
  }
  lineDirection1 = angularNormal(lineDirection1);
  lineDirection2 = angularNormal(lineDirection2);
  // Taken after the exchange, so this is the distance of whichever origin is now the first.
  definitionRadius = vertex.distanceTo(xLine1Point);
  arcRadius = vertex.distanceTo(arcDefinitionPoint);
}

void OdAngularRecomputorEngine::computeEndAngles() {
  // Each angle is brought into one turn by itself, so for an arc across the X axis the end angle
  // is the smaller one.
  startAngle = odDimAngleOf(dimLinePoint1 - arcCenter);
  endAngle = odDimAngleOf(dimLinePoint2 - arcCenter);
  if (arcMidPoint.distanceTo(arcCenter) <= 1e-10)
    bisectorDirection = -angularNormal(lineDirection1 + lineDirection2);
  else
    bisectorDirection = angularNormal(arcMidPoint - arcCenter);
}

void OdAngularRecomputorEngine::arcPointFromTextPosition() {
  // Must come first: it picks the sector by the old arc point, and it sets arcRadius, which the
  // distance to the text then replaces.
  orderExtensionLines();
  arcRadius = vertex.distanceTo(textPosition);
  const double a = odDimCcwAngle(lineDirection1, lineDirection2);
  const OdGeVector3d d1 = odDimTurned(lineDirection1, a / 3.0);
  const OdGeVector3d d2 = odDimTurned(lineDirection2, -a / 3.0);
  const OdGeVector3d t = textPosition - vertex;
  const auto unsignedAngle = [](const OdGeVector3d& u, const OdGeVector3d& v) {
    return std::atan2(std::fabs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
  };
  // The arc point is put a third of the way in from one side, on the candidate farther from the
  // text. With sides at 0 and 90 degrees and the text at 70, the candidates are 30 and 60, and 30
  // is taken.
  const OdGeVector3d chosen = unsignedAngle(d2, t) > unsignedAngle(d1, t) ? d2 : d1;
  arcDefinitionPoint = vertex + chosen * arcRadius;
}

// Does the same as arcPointFromTextPosition, but from finished geometry: the arrow tips, the sweep
// and the centre must be set.
void OdAngularRecomputorEngine::chooseArcDefinitionPoint() {
  const OdGePoint3d q1 = turnedAboutCenter(arrow1Tip, sweepAngle / 3.0);
  const OdGePoint3d q2 = turnedAboutCenter(arrow2Tip, -sweepAngle / 3.0);
  // The tolerance settles the tie for text in the middle of the arc: the candidate near the first
  // side wins whatever the rounding.
  arcDefinitionPoint =
      q2.distanceTo(textPosition) > q1.distanceTo(textPosition) + 1e-10 ? q2 : q1;
}

// Gives unit directions for both sides even when a side point coincides with the vertex. The
// missing side is then derived by turning the other one towards and past the arc point `m`, the
// shorter way round.
void odDimSideDirectionsFromPoints(const OdGeVector3d& side1, const OdGeVector3d& side2,
                                   const OdGeVector3d& m, double secondFactor,
                                   OdGeVector3d& direction1, OdGeVector3d& direction2) {
  direction1 = side1;
  direction2 = side2;
  const bool zero1 = angularIsZero(side1), zero2 = angularIsZero(side2);
  const auto turnTowardsArcPoint = [&](const OdGeVector3d& from, double factor) {
    const double ccw = odDimCcwAngle(from, m);
    const bool aboutZ = ccw <= Oda2PI - ccw;
    const double h = aboutZ ? ccw : Oda2PI - ccw;
    return odDimTurned(from, aboutZ ? factor * h : -factor * h);
  };
  if (!zero1 && !zero2) {
  } else if (zero1 && !zero2 && !angularIsZero(m)) {
    // Factor 3 leaves the arc point a third of the way from the known side: side 2 at 0 degrees
    // and the arc point at 20 give side 1 at 60.
    direction1 = turnTowardsArcPoint(side2, 3.0);
  } else if (zero2 && !zero1 && !angularIsZero(m)) {
    // A factor of 1.5 puts the arc point two thirds of the way along: side 1 at 0 degrees and the
    // arc point at 40 give side 2 at 60.
    direction2 = turnTowardsArcPoint(side1, secondFactor);
  } else {
    // With nothing to derive a side from, both directions coincide and the angle between them is
    // zero.
    direction1 = direction2 = OdGeVector3d::kYAxis;
  }
  direction1 = angularNormal(direction1);
  direction2 = angularNormal(direction2);
}

void Od3PointAngularRecomputorEngine::computeSideDirections() {
  odDimSideDirectionsFromPoints(xLine1Point - vertex, xLine2Point - vertex,
                                arcDefinitionPoint - vertex, 1.5, lineDirection1, lineDirection2);
}

// Derives the whole arc from the vertex, the ordered side directions and the radius. The arrow
// tips are copies of the arc ends, so a later move of a dimension line point leaves them alone.
void Od3PointAngularRecomputorEngine::computeArcGeometry() {
  orderExtensionLines();
  sweepAngle = odDimCcwAngle(lineDirection1, lineDirection2);
  arcCenter = vertex;
  OdGeVector3d m = lineDirection1 + lineDirection2;
  // Opposite sides cancel out in the sum, so the middle is taken square to the line through both
  // origins.
  if (angularIsZero(m)) m = odDimPerpendicular(xLine1Point - xLine2Point);
  dimLinePoint1 = arcCenter + lineDirection1 * arcRadius;
  dimLinePoint2 = arcCenter + lineDirection2 * arcRadius;
  m = angularNormal(m);
  // The sum points into the smaller sector. Sides at 0 and 270 degrees sum to 315, while the
  // middle of that 270 degree sweep is 135, the opposite direction.
  if (sweepAngle > OdaPI) m = -m;
  arcMidPoint = arcCenter + m * arcRadius;
  arrow1Tip = dimLinePoint1;
  arrow2Tip = dimLinePoint2;
}

// Needs just the ordered sides, so arc centre, ends and middle are not updated by this call.
double Od3PointAngularRecomputorEngine::measuredValue() {
  orderExtensionLines();
  sweepAngle = odDimCcwAngle(lineDirection1, lineDirection2);
  return sweepAngle;
}

// Unlike the three-point engine, this one takes the arc ends, dimLinePoint1 and dimLinePoint2, as
// given; they and arcRadius must be set beforehand.
void Od2LineAngularRecomputorEngine::computeSideDirections() {
  arcCenter = vertex;
  const OdGeVector3d m = arcDefinitionPoint - vertex;
  lineDirection1 = xLine1Point - vertex;
  // An origin on the vertex has no direction, so the arc end on the same side supplies it.
  if (lineDirection1.length() <= 1e-6) lineDirection1 = dimLinePoint1 - vertex;
  lineDirection2 = xLine2Point - vertex;
  if (lineDirection2.length() <= 1e-6) lineDirection2 = dimLinePoint2 - vertex;
  if (std::fabs(odDimCcwAngle(lineDirection1, m) + odDimCcwAngle(m, lineDirection2) -
                odDimCcwAngle(lineDirection1, lineDirection2)) > 1e-6) {
    // Whatever belongs to a side must change over together, or an extension line would be
    // suppressed or an angle used at the wrong end. linesSwapped is set here but not cleared.
    std::swap(xLine1Point, xLine2Point);
    std::swap(dimLinePoint1, dimLinePoint2);
    std::swap(lineDirection1, lineDirection2);
    std::swap(startAngle, endAngle);
    std::swap(extensionLine1Needed, extensionLine2Needed);
    linesSwapped = true;
  }
  sweepAngle = odDimCcwAngle(lineDirection1, lineDirection2);
  lineDirection1 = angularNormal(lineDirection1);
  lineDirection2 = angularNormal(lineDirection2);
  OdGeVector3d mid = lineDirection1 + lineDirection2;
  if (angularIsZero(mid)) {
    mid = xLine1Point - xLine2Point;
    // Falls back on the arc ends when both origins coincide.
    if (angularIsZero(mid)) mid = dimLinePoint1 - dimLinePoint2;
    mid = odDimPerpendicular(mid);
  }
  mid = angularNormal(mid);
  arrow1Tip = dimLinePoint1;
  arrow2Tip = dimLinePoint2;
  arcMidPoint = arcCenter + mid * arcRadius;
  // Being less than the arc radius, this makes offsetTextFromArc send centred text with placement
  // 2 outwards. A later orderExtensionLines replaces the value.
  definitionRadius = arcRadius * 0.5;
  if (arcMidPoint.distanceTo(arcCenter) <= 1e-10)
    bisectorDirection = -angularNormal(lineDirection1 + lineDirection2);
  else
    bisectorDirection = angularNormal(arcMidPoint - arcCenter);
}

// ---- arrowheads ----

void OdAngularRecomputorEngine::resolveArrowInward() {
  // A flipped arrowhead goes the opposite way to the common setting. This has to run again
  // whenever arrowsInside changes, which computeTextBreak may still do.
  arrow1Inward = arrow1Flipped ? !arrowsInside : arrowsInside;
  arrow2Inward = arrow2Flipped ? !arrowsInside : arrowsInside;
}

void OdAngularRecomputorEngine::computeArrowDirections() {
  const double s1 = arrow1Inward ? 1.0 : -1.0, s2 = arrow2Inward ? -1.0 : 1.0;
  // Each arrowhead lies along the chord it covers, not along the tangent at its tip.
  arrow1Direction = odDimTurned(odDimPerpendicular(lineDirection1) * s1, s1 * arrow1Sweep / 2.0);
  arrow2Direction = odDimTurned(odDimPerpendicular(lineDirection2) * s2, s2 * arrow2Sweep / 2.0);
  if (arrow1Flipped && std::fabs(arrow1Size) <= 1e-10)
    arrow1Direction = odDimTurned(arrow1Direction, OdaPI / 2.0);
  if (arrow2Flipped && std::fabs(arrow2Size) <= 1e-10)
    arrow2Direction = odDimTurned(arrow2Direction, OdaPI / 2.0);
}

void OdAngularRecomputorEngine::computeArcEndsAfterArrows() {
  // An inward arrowhead covers the end of the arc, so the line starts behind it; an outward one
  // leaves the arc whole.
  arcStartAfterArrow = arrow1Inward ? startAngle + arrow1Sweep : startAngle;
  arcEndAfterArrow = arrow2Inward ? endAngle - arrow2Sweep : endAngle;
}

// Finds the short arcs drawn outside the extension lines, as tails behind outward arrowheads or as
// the way to text beyond an end. It depends on resolveArrowInward and on the text placement. The
// flags are raised but not lowered here.
void OdAngularRecomputorEngine::computeOutsideArrowArcs(double arrowLengthValue,
                                                        bool suppressOutsideLines) {
  const double l = chordAngle(arrowLengthValue, arcRadius);
  const auto standard1 = [&]() {
    // The tail starts behind the arrowhead: start angle 1.0, arrow sweep 0.1 and l of 0.2 give 0.7
    // to 0.9.
    arrow1OutsideArc = {startAngle - arrow1Sweep - l, startAngle - arrow1Sweep};
    hasArrow1OutsideArc = true;
  };
  const auto standard2 = [&]() {
    arrow2OutsideArc = {endAngle + arrow2Sweep, endAngle + arrow2Sweep + l};
    hasArrow2OutsideArc = true;
  };
  const bool textBeyondEnd = !textInside && !userTextPosition;
  if (arrowsInside) {
    // The text lies beyond an end: the arc carries it.
    if (textBeyondEnd && (textJustification == 0 || textJustification == 2)) {
      // One arrow length, the distance at which placeTextBeyondEndOnce puts the start of the text.
      arrow1OutsideArc = {startAngle - l, startAngle};
      hasArrow1OutsideArc = true;
    } else if (textBeyondEnd && textJustification == 1) {
      arrow2OutsideArc = {endAngle, endAngle + l};
      hasArrow2OutsideArc = true;
    }
  } else if (!suppressOutsideLines) {
    // With both arrowheads of zero size there is nothing to draw a tail for.
    if (std::fabs(arrow1Size) <= 1e-10 && std::fabs(arrow2Size) <= 1e-10) return;
    if (!arrow1Inward) standard1();
    if (!arrow2Inward) standard2();
  } else if (textBeyondEnd) {
    if ((textJustification == 0 || textJustification == 2) && !arrow1Inward) {
      // Even with the outside lines suppressed, the arc must reach the text; two lengths match
      // placeTextBeyondEndTwice and cover the arrowhead too.
      arrow1OutsideArc = {startAngle - 2.0 * l, startAngle};
      hasArrow1OutsideArc = true;
    } else if (textJustification == 1 && !arrow2Inward) {
      arrow2OutsideArc = {endAngle, endAngle + 2.0 * l};
      hasArrow2OutsideArc = true;
    }
  }
  // An arrowhead flipped outwards gets its tail regardless of suppression, and this replaces an
  // arc set above for the same end.
  if (arrow1Flipped && !arrow1Inward && arrow1Sweep != 0.0) standard1();
  if (arrow2Flipped && !arrow2Inward && arrow2Sweep != 0.0) standard2();
}

// ---- fit ----

bool OdAngularRecomputorEngine::textFitsBetween(const OdGePoint3d& p1,
                                                const OdGePoint3d& p2) const {
  // The limits are lines through p1 and p2 square to the chord of the arc. The text fits if
  // neither diagonal of its box crosses one. Only crossings are noticed, so the text must already
  // stand between the limits; fitTextAndArrows puts it on the arc's middle first.
  const OdGeVector3d c = dimLinePoint1 - dimLinePoint2;
  // Coinciding arc ends leave no direction for the limits, and no room.
  if (std::hypot(c.x, c.y) <= 1e-10) return false;
  const OdGeVector3d across = odDimPerpendicular(c) * (2.0 * arcRadius);
  const double w = textWidth(true) / 2.0, h = textHeight(true) / 2.0;
  OdGeVector3d u(w, h, 0.0), v(w, -h, 0.0);
  if (!dimtih) {
    u = odDimTurned(u, textRotation);
    v = odDimTurned(v, textRotation);
  }
  const OdGePoint3d diagonals[2][2] = {{textPosition - u, textPosition + u},
                                       {textPosition - v, textPosition + v}};
  for (const OdGePoint3d& limit : {p1, p2})
    for (const auto& diagonal : diagonals)
      if (odDimSegmentsMeet(diagonal[0], diagonal[1], limit - across, limit + across))
        return false;
  return true;
}

// Answers three questions for the fit rule: whether the arrowheads fit alone, the text alone, or
// both together. `withGap` reserves a gap beside the text.
void OdAngularRecomputorEngine::computeFit(bool withText, bool withArrows, bool withGap) {
  arrowsFitAlone = bothFit = textFitsAlone = false;
  gapSweep = chordAngle(textGap, arcRadius);
  const double e = withGap ? gapSweep : 0.0;
  computeTextFrame(true);
  if (withArrows) {
    // With a sweep of 1.0, arrow sweeps of 0.2 and a gap of 0.05, 0.5 is used up, and the text
    // must fit between limits 0.25 inside each end.
    if (withText && 2.0 * e + arrow1Sweep + arrow2Sweep < sweepAngle) {
      const OdGePoint3d p1 = turnedAboutCenter(dimLinePoint1, e + arrow1Sweep);
      const OdGePoint3d p2 = turnedAboutCenter(dimLinePoint2, -(e + arrow2Sweep));
      if (textFitsBetween(p1, p2)) {
        arrowsFitAlone = bothFit = textFitsAlone = true;
        return;
      }
    }
    // Strictly less: arrowheads that would just touch count as not fitting.
    arrowsFitAlone = arrow1Sweep + arrow2Sweep < sweepAngle;
  }
  if (withText) {
    textFitsAlone =
        textFitsBetween(turnedAboutCenter(dimLinePoint1, e), turnedAboutCenter(dimLinePoint2, -e));
    preferTextInside = true;
  }
}

void OdAngularRecomputorEngine::fitTextAndArrows(OdInt16 atfit, bool tix) {
  textPosition = arcMidPoint;
  // Text over an extension line takes no room on the arc, so the arrowheads alone decide and the
  // fit rule is skipped.
  if (textJustification == 3 || textJustification == 4) {
    computeFit(false, true, true);
    if (!arrowsFitAlone) arrowsInside = false;
    return;
  }
  // The gap counts only for text that interrupts the line.
  computeFit(true, true, textVerticalPlacement == 0);
  if (tix) {
    // The text is forced between the extension lines, fitting or not; the arrowheads stay with it
    // if they fit by themselves.
    textInside = true;
    arrowsInside = arrowsFitAlone;
  } else {
    applyFitRule(atfit);
  }
  if (!textRotated) {
    // Has to follow the inside or outside decision, since each case has its own variable.
    // placeText relies on the result.
    textHorizontal = (textInside && dimtih) || (!textInside && dimtoh);
    if (textHorizontal) {
      textRotation = 0.0;
      textDirection = horizontalAxis;
    }
  }
}

// ---- the arc around the text ----

void OdAngularRecomputorEngine::turnedFrameEdges(double width, double height,
                                                 OdGePoint3d edges[4][2]) const {
  // The box is centred on textPosition and turned about it; the edges run clockwise from the
  // bottom left corner and close the outline.
  const OdGeVector3d x = odDimTurned(OdGeVector3d::kXAxis, textRotation) * (width / 2.0);
  const OdGeVector3d y = odDimTurned(OdGeVector3d::kYAxis, textRotation) * (height / 2.0);
  const OdGePoint3d& t = textPosition;
  const OdGePoint3d bottomLeft = t - x - y, topLeft = t - x + y, topRight = t + x + y,
                    bottomRight = t + x - y;
  const OdGePoint3d corners[4][2] = {{bottomLeft, topLeft},
                                     {topLeft, topRight},
                                     {topRight, bottomRight},
                                     {bottomRight, bottomLeft}};
  for (int i = 0; i < 4; ++i) {
    edges[i][0] = corners[i][0];
    edges[i][1] = corners[i][1];
  }
}

// Solves |p + t * d - c| = r for each edge. For radius 5 about the origin and an edge from (3, 0)
// to (3, 8), a is 64, b is 0 and c is -16, so t is -0.5 or 0.5; the first lies off the edge, the
// second gives (3, 4).
void OdAngularRecomputorEngine::arcHitsOfEdges(const OdGePoint3d edges[4][2], double from,
                                               double to,
                                               std::vector<OdGePoint3d>& points) const {
  for (int i = 0; i < 4; ++i) {
    const OdGePoint3d& p = edges[i][0];
    const OdGeVector3d d = edges[i][1] - p;
    const OdGeVector3d f = p - arcCenter;
    const double a = d.x * d.x + d.y * d.y;
    // An edge of no length would lead to a division by zero.
    if (a <= 1e-300) continue;
    const double b = 2.0 * (f.x * d.x + f.y * d.y);
    const double c = f.x * f.x + f.y * f.y - arcRadius * arcRadius;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) continue;
    const double root = std::sqrt(disc);
    const double ts[2] = {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)};
    // A zero root means the edge just touches the circle, which counts as a single hit.
    for (int k = 0; k < (root > 0.0 ? 2 : 1); ++k) {
      if (ts[k] < -1e-12 || ts[k] > 1.0 + 1e-12) continue;
      const OdGePoint3d hit(p.x + d.x * ts[k], p.y + d.y * ts[k], 0.0);
      if (angularWithinSweep(odDimAngleOf(hit - arcCenter), from, to)) points.push_back(hit);
    }
  }
}

// Finds the two angles between which the arc is left out for the text. It may also clear
// arrowsInside, so the arrow directions and trimmed ends must be worked out afterwards.
void OdAngularRecomputorEngine::computeTextBreak(bool force) {
  const auto noBreak = [&]() {
    // The start is put at the end of the arc and the end at its start, an inverted range that
    // leaves nothing out.
    textBreakStartAngle = endAngle;
    textBreakEndAngle = startAngle;
    textPlacement = 1;
  };
  if (!lineBrokenAtText) return noBreak();
  computeTextFrame(force);
  if (!textFrameBox.isValid()) return noBreak();
  OdGePoint3d edges[4][2];
  turnedFrameEdges(textFrameBox.width(), textFrameBox.height(), edges);
  // The frame may lie off centre on the text point (a symbol beside the text).
  const OdGeVector3d offset = odDimTurned(
      OdGeVector3d((textFrameBox.min.x + textFrameBox.max.x) / 2.0 - textPosition.x,
                   (textFrameBox.min.y + textFrameBox.max.y) / 2.0 - textPosition.y, 0.0),
      textRotation);
  for (auto& edge : edges) {
    edge[0] += offset;
    edge[1] += offset;
  }
  std::vector<OdGePoint3d> hits;
  arcHitsOfEdges(edges, startAngle, endAngle, hits);
  // A proper break enters and leaves the frame once each. A frame that covers an arc end, for
  // instance, gives one hit and no break.
  if (hits.size() != 2) return noBreak();
  const OdGeVector3d u0 = hits[0] - arcCenter, u1 = hits[1] - arcCenter;
  double m = 0.0, n = 0.0;
  // The sign of the cross product tells which hit comes first counter-clockwise, so that the break
  // starts at the lower end.
  if (u0.x * u1.y - u0.y * u1.x < 0.0) {
    textBreakStartAngle = odDimAngleOf(u1);
    textBreakEndAngle = odDimAngleOf(u0);
    m = dimLinePoint1.distanceTo(hits[1]);
    n = dimLinePoint2.distanceTo(hits[0]);
  } else {
    textBreakStartAngle = odDimAngleOf(u0);
    textBreakEndAngle = odDimAngleOf(u1);
    m = dimLinePoint1.distanceTo(hits[0]);
    n = dimLinePoint2.distanceTo(hits[1]);
  }
  // An arrowhead would run into the text.
  if (arrow1Size > m || n < arrow2Size) arrowsInside = false;
}

void OdAngularRecomputorEngine::computeTextGapAngles() {
  if (textPlacement == 2) {
    textGapUpperAngle = textBreakEndAngle;
    textGapLowerAngle = textBreakStartAngle;
    return;
  }
  const double a = odDimAngleOf(textPosition - arcCenter);
  const double h = chordAngle(textWidth(false) / 2.0, arcRadius);
  gapSweep = chordAngle(textGap, arcRadius);
  // With the text at 1.5 radians, a half width of 0.2 and a gap of 0.05 the range is 1.25 to 1.75.
  // The results are not brought back into one turn.
  textGapUpperAngle = a + gapSweep + h;
  textGapLowerAngle = a - gapSweep - h;
}

void OdAngularRecomputorEngine::collectTextFrameHits(std::vector<OdGePoint3d>& points) {
  computeTextFrame(true);
  OdGePoint3d edges[4][2];
  turnedFrameEdges(textWidth(true), textHeight(true), edges);
  // The angles are passed in reverse on purpose: this searches the rest of the circle, where the
  // dimension arc does not run.
  arcHitsOfEdges(edges, endAngle, startAngle, points);
}

// Prolongs the arc to text the user put beyond one of its ends. The result counts only when true
// is returned, as the angles are written before the last checks.
bool OdAngularRecomputorEngine::computeTextExtensionArc(OdInt16 tmove) {
  if (!userTextPosition || hasLeader) return false;
  const OdGeVector3d u = angularNormal(textPosition - arcCenter);
  const OdGePoint3d q = arcCenter + u * arcRadius;
  double v = textHeight(true) / 2.0;
  // Text moved independently of the line is joined to it only if its frame reaches the circle.
  if (tmove != 0 && std::fabs(arcRadius - textPosition.distanceTo(arcCenter)) > v) return false;
  // Over the arc itself there is nothing to prolong.
  if (angularWithinSweep(odDimAngleOf(q - arcCenter), startAngle, endAngle)) return false;
  const double d1 = q.distanceTo(arrow1Tip), d2 = q.distanceTo(arrow2Tip);
  // The extension starts from the nearer tip and runs clockwise from the first end or
  // counter-clockwise from the second, which s expresses.
  const bool first = d2 > d1;
  const double e = first ? d1 : d2, base = first ? startAngle : endAngle, s = first ? -1.0 : 1.0;
  const OdGePoint3d tip = first ? arrow1Tip : arrow2Tip;
  textExtensionStartAngle = base;
  const auto ascending = [&]() {
    if (textExtensionStartAngle > textExtensionEndAngle)
      std::swap(textExtensionStartAngle, textExtensionEndAngle);
  };
  if (tmove != 0) {
    textExtensionEndAngle = base + s * arcChordAngle(e) - s * arcChordAngle(v);
  } else {
    v = textWidth(true) / 2.0;
    textExtensionEndAngle = base + s * arcChordAngle(e) - s * arcChordAngle(v);
    // Text beside the line needs no intersection: the arc stops at its near edge. For the first
    // end at 1.0, with angles of 0.5 for e and 0.2 for v, that is 1.0 - 0.5 + 0.2 = 0.7, stored as
    // 0.7 to 1.0.
    if (textVerticalPlacement != 0 && !textRotated && v < e) {
      ascending();
      return true;
    }
  }
  std::vector<OdGePoint3d> hits;
  collectTextFrameHits(hits);
  if (hits.size() < 2) return false;
  // The hit nearest the tip is where the arc meets the frame, so the line stops there and does not
  // cross the text.
  double c = std::min(tip.distanceTo(hits[0]), tip.distanceTo(hits[1]));
  if (hits.size() > 2) c = std::min(c, tip.distanceTo(hits[2]));
  textExtensionEndAngle = base + s * arcChordAngle(c);
  ascending();
  return true;
}
