/*
 * Lays out an arc length dimension: a sweep of a right angle or more gets radial extension lines,
 * a smaller one parallel lines, and the ends, middle and centre of the dimension arc follow from
 * that choice. The arc geometry has to be computed before the bisector, the chord test or the
 * arrow flip is asked for, since these read the sweep and arrow tips it leaves. The arc symbol
 * depends on the text's size and position, so it is built after measuring and again when it is
 * turned.
 */
#include "dimrecompute/OdArcLenRecomputorEngine.h"
#include <cmath>
#include <vector>
#include "platform/ge/OdGe.h"

namespace {
OdGeVector3d arcLenUnit(const OdGeVector3d& v) {
  const double length = std::hypot(v.x, v.y);
  return length > 1e-300 ? OdGeVector3d(v.x / length, v.y / length, 0.0) : v;
}

// The points where the line through p along u meets the circle about c of radius r.
std::vector<OdGePoint3d> arcLenLineCircle(const OdGePoint3d& p, const OdGeVector3d& u,
                                          const OdGePoint3d& c, double r) {
  // Holds either no points or exactly two; a tangent line gives the same point twice. arcLenNearer
  // reads both entries and so needs a list that is not empty.
  std::vector<OdGePoint3d> points;
  const double a = u.x * u.x + u.y * u.y;
  if (a <= 1e-300) return points;
  const OdGeVector3d f = p - c;
  const double b = 2.0 * (f.x * u.x + f.y * u.y);
  const double disc = b * b - 4.0 * a * (f.x * f.x + f.y * f.y - r * r);
  if (disc < 0.0) return points;
  const double root = std::sqrt(disc);
  for (double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)})
    points.emplace_back(p.x + u.x * t, p.y + u.y * t, 0.0);
  return points;
}

// Of two intersection points the one nearer to `to`; the second on a tie.
OdGePoint3d arcLenNearer(const std::vector<OdGePoint3d>& points, const OdGePoint3d& to) {
  return to.distanceTo(points[0]) < to.distanceTo(points[1]) ? points[0] : points[1];
}
}  // namespace

void OdArcLenRecomputorEngine::measureMainText(OdDbMText* text, bool force) {
  OdRecomputorEngine::measureMainText(text, force);
  buildArcSymbol();
}

void OdArcLenRecomputorEngine::computeSideDirections() {
  odDimSideDirectionsFromPoints(xLine1Point - vertex, xLine2Point - vertex,
                                arcDefinitionPoint - vertex, 3.0, lineDirection1, lineDirection2);
}

double OdArcLenRecomputorEngine::measuredValue() {
  orderExtensionLines();
  // The sweep is worked out anew because computeArcGeometry may have left the dimension arc's own
  // sweep here. The length uses definitionRadius, not arcRadius: a sweep of 1.5 at radius 4
  // measures 6 however far out the dimension arc stands.
  sweepAngle = odDimCcwAngle(lineDirection1, lineDirection2);
  return sweepAngle * definitionRadius;
}

void OdArcLenRecomputorEngine::computeArcGeometry() {
  orderExtensionLines();
  const OdGeVector3d a = lineDirection1, b = lineDirection2;
  sweepAngle = odDimCcwAngle(a, b);
  double d = arcRadius - definitionRadius;
  arcCenter = vertex;
  OdGeVector3d m = a + b;
  // Opposite sides cancel out in a + b, so the middle is then taken square to the line between the
  // side points.
  if (std::hypot(m.x, m.y) <= 1e-10) m = odDimPerpendicular(xLine1Point - xLine2Point);
  m = arcLenUnit(m);
  if (sweepAngle >= OdaPI / 2.0) {
    // The extension lines are radial.
    dimLinePoint1 = arcCenter + a * arcRadius;
    dimLinePoint2 = arcCenter + b * arcRadius;
    // a + b points into the smaller angle; past a half turn the arc runs on the other side.
    if (sweepAngle > OdaPI) m = -m;
    arcMidPoint = arcCenter + m * arcRadius;
  } else {
    // The extension lines are parallel: the dimension arc is the measured arc moved along m.
    if (d < 0.0) {
      // The circle keeps the measured radius and its centre slides along m until it passes through
      // arcDefinitionPoint.
      const std::vector<OdGePoint3d> centers =
          arcLenLineCircle(vertex, m, arcDefinitionPoint, definitionRadius);
      if (!centers.empty()) {
        arcCenter = arcLenNearer(centers, vertex);
        arcRadius = definitionRadius;
        d = arcCenter.distanceTo(vertex);
      }
    }
    dimLinePoint1 = xLine1Point + m * d;
    dimLinePoint2 = xLine2Point + m * d;
    for (auto [origin, end] : {std::pair<const OdGePoint3d*, OdGePoint3d*>{&xLine1Point,
                                                                          &dimLinePoint1},
                               {&xLine2Point, &dimLinePoint2}}) {
      // Slides the end along its extension line onto the dimension circle. With radii 10 and 12, m
      // along Y and a side point at (5, 8.66) from the vertex, the end moves from (5, 10.66) to
      // (5, 10.91). When d is zero the line has no direction, nothing is hit and the end stays on
      // the side point.
      const std::vector<OdGePoint3d> hits =
          arcLenLineCircle(*origin, *end - *origin, arcCenter, arcRadius);
      if (!hits.empty()) *end = arcLenNearer(hits, *end);
    }
    lineDirection1 = dimLinePoint1 - arcCenter;
    lineDirection2 = dimLinePoint2 - arcCenter;
    sweepAngle = odDimCcwAngle(lineDirection1, lineDirection2);
    arcMidPoint = arcCenter + odDimTurned(dimLinePoint1 - arcCenter, sweepAngle / 2.0);
  }
  arrow1Tip = dimLinePoint1;
  arrow2Tip = dimLinePoint2;
  lineDirection1 = arcLenUnit(lineDirection1);
  lineDirection2 = arcLenUnit(lineDirection2);
}

OdGeVector3d OdArcLenRecomputorEngine::bisector() const {
  if (sweepAngle >= OdaPI / 2.0) return bisectorDirection;
  const OdGeVector3d v = dimLinePoint1 - xLine1Point;
  // Folds the angle into 0 to pi, so that v is reversed just when it points away from
  // bisectorDirection. The result is not of unit length.
  double a = odDimCcwAngle(v, bisectorDirection);
  if (a > OdaPI) a = Oda2PI - a;
  return a > OdaPI / 2.0 ? -v : v;
}

void OdArcLenRecomputorEngine::buildArcSymbol() {
  if (arcSymbolPosition == 2) return;
  const double h = textHeight(false), w = textWidth(false);
  const OdGePoint3d& t = textPosition;
  if (arcSymbolPosition == 0) {
    const double r = 0.8 * h, k = 0.2;
    // The half circle ends 0.2 h before the text and is centred on its height: for h 2.5 and w 10
    // about the origin it spans x from -9.5 to -5.5 and y from -1 to 1.
    arcSymbolArc.center.set(t.x - w / 2.0 - k * h - r, t.y - h / 2.0 + (h - r) / 2.0, 0.0);
    arcSymbolArc.radius = r;
    arcSymbolArc.startAngle = 0.0;
    arcSymbolArc.endAngle = OdaPI;
  } else if (arcSymbolPosition == 1) {
    arcSymbolArc.center.set(t.x, t.y + h / 80.0, 0.0);
    arcSymbolArc.radius = 1.0875 * h;
    arcSymbolArc.startAngle = 0.809784;
    arcSymbolArc.endAngle = 2.33181;
  } else {
    arcSymbolArc = OdDimSymbolArc();
  }
}

void OdArcLenRecomputorEngine::computeTextFrame(bool includeSymbol) {
  textFrameBox = mainTextBox;
  if (!textFrameBox.isValid()) return;
  if (includeSymbol && arcSymbolPosition == 0)
    textFrameBox.min.x = arcSymbolArc.center.x - arcSymbolArc.radius;  // its left end
  if (includeSymbol && arcSymbolPosition == 1)
    textFrameBox.max.y =
        arcSymbolArc.center.y + arcSymbolArc.radius * std::sin(arcSymbolArc.startAngle);
  textFrameBox.min.x -= textGap;
  textFrameBox.min.y -= textGap;
  textFrameBox.max.x += textGap;
  textFrameBox.max.y += textGap;
}

void OdArcLenRecomputorEngine::computeDefaultTextPosition(double extensionOffset) {
  const int just = textJustification;
  computeTextFrame(just != 3 && just != 4);
  defaultTextPositionShared(extensionOffset);
}

bool OdArcLenRecomputorEngine::textCrossesChord() const {
  const OdGeVector3d x = odDimTurned(OdGeVector3d::kXAxis, textRotation) * (textWidth(true) / 2.0);
  const OdGeVector3d y = odDimTurned(OdGeVector3d::kYAxis, textRotation) * (textHeight(true) / 2.0);
  const OdGePoint3d& t = textPosition;
  const OdGePoint3d bl = t - x - y, tl = t - x + y, tr = t + x + y, br = t + x - y;
  // The diagonals are tested too, because a chord lying wholly inside the frame crosses none of
  // its edges.
  const OdGePoint3d segments[6][2] = {{bl, tl}, {tl, tr}, {tr, br}, {br, bl}, {bl, tr}, {tl, br}};
  for (const auto& segment : segments)
    if (odDimSegmentsMeet(arrow1Tip, arrow2Tip, segment[0], segment[1])) return true;
  return false;
}

void OdArcLenRecomputorEngine::flipArrowsWhenTextCovers() {
  const double arrows = arrow1Sweep + arrow2Sweep;
  const bool fit = sweepAngle >= OdaPI / 2.0
                       ? arrows < sweepAngle
                       : arrows < chordAngle(arrow1Tip.distanceTo(arrow2Tip), arcRadius);
  // This toggles the side, so a second call under the same conditions would undo the first.
  if (!fit && textCrossesChord()) arrowsInside = !arrowsInside;
}

void OdArcLenRecomputorEngine::rotateSymbolWithText(double textRotationAngle) {
  // Starting from the unturned symbol keeps turns from adding up. With position 2 nothing is
  // rebuilt, so the caller asks for this only with 0 or 1.
  buildArcSymbol();
  const OdGePoint3d pivot(textPosition.x, textPosition.y, 0.0);
  arcSymbolArc.center = pivot + odDimTurned(arcSymbolArc.center - pivot, textRotationAngle);
  arcSymbolArc.startAngle += textRotationAngle;
  arcSymbolArc.endAngle += textRotationAngle;
}
