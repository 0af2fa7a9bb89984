#include "dimrecompute/OdRadialLargeRecomputorEngine.h"
#include <cmath>
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "platform/ge/OdGe.h"

void OdRadialLargeRecomputorEngine::transformToPlane(const OdGeMatrix3d& toPlane) {
  for (OdGePoint3d* p : {&center, &chordPoint, &overrideCenter, &jogPoint})
    p->transformBy(toPlane).z = 0.0;
}

namespace {

// The counter-clockwise angle from `from` to `to` about the plane's normal, in [0, 2 pi).
double largeRadialSweepAngle(const OdGeVector3d& from, const OdGeVector3d& to) {
  double angle = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
  while (angle < 0.0) angle += Oda2PI;
  while (angle >= Oda2PI) angle -= Oda2PI;
  return angle;
}

// Where the line through `p` along `d` meets the one through `q` along `e`; the foot of `q` on
// the first line when they run parallel.
OdGePoint3d largeRadialJogCorner(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& q,
                                 const OdGeVector3d& e) {
  OdGePoint3d corner;
  if (odDimIntersectLines(p, d, q, e, corner)) return corner;
  const OdGeVector3d unit = d.length() > 1e-300 ? d.normal() : OdGeVector3d::kXAxis;
  return p + unit * (q - p).dotProduct(unit);
}

}  // namespace

void OdRadialLargeRecomputorEngine::computeJogGeometry(double arrowSize) {
  OdGeVector3d s = center - chordPoint;
  const double radius = chordPoint.distanceTo(center);
  if (overrideCenter.distanceTo(center) > radius) {
    // An override centre beyond the circle, on the far side of the line across the centre:
    // the line runs the other way.
    OdGePoint3d meet;
    if (odDimIntersectLines(center, odDimPerpendicular(s), overrideCenter, s, meet)) {
      const OdGeVector3d away = meet - overrideCenter;
      if (away.length() > radius && away.length() > 1e-10 && away.dotProduct(s) > 0.0) s = -s;
    }
  }
  lineDirection = s.length() > 1e-10 ? s.normal() : OdGeVector3d::kXAxis;
  const double u = largeRadialSweepAngle(s, center - overrideCenter);
  OdGeVector3d jogDirection = lineDirection;
  jogDirection.rotateBy(u > OdaPI ? -jogAngle : jogAngle, OdGeVector3d::kZAxis);
  chordJogCorner = largeRadialJogCorner(chordPoint, lineDirection, jogPoint, jogDirection);
  overrideJogCorner = largeRadialJogCorner(overrideCenter, lineDirection, jogPoint, jogDirection);
  arrowTailPoint = chordPoint + lineDirection * arrowSize;
  // Text on the line through the chord point, or not along it, may cut it.
  const OdGeVector3d offLine = textPosition - chordPoint;
  const double across = std::fabs(offLine.x * lineDirection.y - offLine.y * lineDirection.x);
  lineCutByText = across <= 1e-10 || textFixedRotation || textHorizontal;
}

void OdRadialLargeRecomputorEngine::computeTextDirection() {
  if (textFixedRotation || textHorizontal) return;
  const OdGeVector3d d = center - chordPoint;
  const double toX = largeRadialSweepAngle(d, horizontalAxis);
  textDirection = toX > OdaPI / 2.0 && toX < 3.0 * OdaPI / 2.0 ? -d : d;
  if (textDirection.length() > 1e-10) textDirection.normalize();
}

void OdRadialLargeRecomputorEngine::offsetTextFromLine(OdInt16 dimtmove) {
  OdGeVector3d n;
  double b = 0.0;
  if (textFixedRotation || textHorizontal) {
    if (!(dimtmove < 2 && textVerticalPlacement != 0 && textHorizontal)) return;
    const OdGeVector3d d = center - chordPoint;
    n = odDimPerpendicular(d);
    const double f = d.angleTo(horizontalAxis);
    b = std::sin(f) * textWidth(true) / 2.0 + std::cos(f) * textHeight(true) / 2.0;
  } else {
    if (textVerticalPlacement == 0) return;
    n = odDimPerpendicular(textDirection);
    b = textHeight(false) / 2.0 + textGap + (textFramed ? textGap : 0.0);
  }
  textPosition += n * (textVerticalPlacement == 4 ? -b : b);
  lineCutByText = false;
}

void OdRadialLargeRecomputorEngine::placeDefaultText(OdInt16 dimtmove) {
  const double c = chordJogCorner.distanceTo(chordPoint);
  const double a = arrowTailPoint.distanceTo(chordPoint);
  textPosition = chordPoint + lineDirection * (a + (c - a) / 2.0);
  offsetTextFromLine(dimtmove);
  lineCutByText = textVerticalPlacement == 0 || textFixedRotation || textHorizontal;
}

void OdRadialLargeRecomputorEngine::cutSegmentAtText() {
  cutCount = 0;
  if (!lineCutByText) return;
  const std::vector<OdGePoint3d> crossings =
      odDimSegmentBoxCrossings(textPosition, textWidth(true) / 2.0, textHeight(true) / 2.0,
                               textRotation, chordPoint, chordJogCorner);
  // A box that only touches the segment (text set just off the line) leaves it whole.
  if (crossings.size() >= 2) {
    const OdGePoint3d middle = crossings[0] + (crossings[1] - crossings[0]) / 2.0;
    const OdGeVector3d fromText = middle - textPosition;
    const double c = std::cos(textRotation), s = std::sin(textRotation);
    const double along = std::fabs(fromText.x * c + fromText.y * s);
    const double across = std::fabs(-fromText.x * s + fromText.y * c);
    if (along >= textWidth(true) / 2.0 - 1e-10 || across >= textHeight(true) / 2.0 - 1e-10) return;
  }
  if (crossings.size() >= 2) {
    const bool firstFar = crossings[0].distanceTo(chordPoint) > crossings[1].distanceTo(chordPoint);
    farCutPoint = firstFar ? crossings[0] : crossings[1];
    nearCutPoint = firstFar ? crossings[1] : crossings[0];
    cutCount = 2;
  } else if (crossings.size() == 1) {
    // The text covers one end of the segment: the line runs from the crossing to the other.
    nearCutPoint = crossings[0];
    farCutPoint = nearCutPoint.distanceTo(chordPoint) < nearCutPoint.distanceTo(chordJogCorner)
                      ? chordJogCorner
                      : arrowTailPoint;
    cutCount = 1;
  }
}

bool OdRadialLargeRecomputorEngine::computeExtensionArc(double startAngle, double endAngle,
                                                        double dimexe, double dimexo) {
  return odDimRadialExtensionArc(center, chordPoint.distanceTo(center), startAngle, endAngle,
                                 chordPoint, dimexe, dimexo, arcStart, arcEnd);
}
