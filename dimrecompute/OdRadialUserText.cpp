// Radius and diameter dimensions whose text the user moved away from the line (DIMTMOVE 0 and
// 1, or any text outside the circle): the text keeps to the horizontal through its position;
// a sloped leader runs from the point where that horizontal meets the radial line, and the line
// to the chord point goes on from there to the arrowhead.
#include <cmath>
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {

// The unsigned angle between two vectors of the plane, 0 to pi.
double radialUserTextAngle(const OdGeVector3d& a, const OdGeVector3d& b) {
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

}  // namespace

bool OdRadialDimRecomputor::composeTextMovedByUser(OdDimEntityList& list,
                                                   const OdDimensionInfo& vars,
                                                   const OdDbMTextPtr& text, double width,
                                                   const OdGePoint3d& definition,
                                                   const OdGePoint3d& chord, double radius) {
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  const OdGePoint3d& D = definition;
  const OdGePoint3d& C = chord;
  OdGeVector3d d = C - D;
  if (d.length() <= 1e-10 || textRotation != 0.0) return false;
  d.normalize();
  OdGePoint3d anchor(textPosition.x, textPosition.y, 0.0);
  // Inside when the anchor's foot on the radial segment lies between its ends.
  const double along = (anchor - D).dotProduct(d);
  const bool inside = along >= 0.0 && along <= C.distanceTo(D);
  const bool horizontal = inside ? (vars.dimtih || vars.dimtmove == 2) : vars.dimtoh;
  const int tmove = vars.dimtmove;
  if (!horizontal || tmove == 2 || (vars.dimatfit < 3 && inside && tmove != 1)) return false;

  const double a = scaled(vars, vars.dimasz);
  const double gap = std::fabs(scaled(vars, vars.dimgap));
  const int tad = vars.dimtad;
  double lineAngle = radialUserTextAngle(d, xAxis);
  if (lineAngle > OdaPI / 2.0) lineAngle = OdaPI - lineAngle;
  const bool nearlyHorizontal = lineAngle < OdaPI / 12.0;
  OdGePoint3d X;
  if (!odDimIntersectLines(anchor, xAxis, D, d, X)) return false;
  const bool onLine = std::fabs(C.distanceTo(D) - D.distanceTo(X) - X.distanceTo(C)) <= 1e-10;

  // Where the user's text goes: clear of the radial line, and at least L from the chord point.
  OdGeVector3d v = inside ? -d : d;
  double s = radialUserTextAngle(v, xAxis) <= OdaPI / 2.0 ? 1.0 : -1.0;
  if (!inside && anchor.distanceTo(D) < anchor.distanceTo(C)) s = -s;
  const int m = tmove == 0 && nearlyHorizontal ? 1 : tmove;
  if (m == 0) {
    const double w = width / 2.0 + gap + (tad == 0 || (tad == 1 && onLine) ? a : 0.0);
    if (X.distanceTo(anchor) < w) anchor = X + xAxis * (s * w);
  }
  const double L = tmove == 0 && vars.dimatfit == 2 && !inside ? a : 2.0 * a;
  if (X.distanceTo(C) < L) {
    const OdGeVector3d shift = v * (L - X.distanceTo(C));
    anchor += shift;
    X += shift;
  }

  // The text moved with the line or with a leader.
  bool sloped = false;
  if (tmove == 1) anchor = X;
  if (!nearlyHorizontal) sloped = true;
  const int moved = nearlyHorizontal ? 1 : tmove;
  v = inside ? -d : d;
  s = radialUserTextAngle(v, xAxis) <= OdaPI / 2.0 ? 1.0 : -1.0;
  bool nearerDefinition = false;
  if (!inside && anchor.distanceTo(C) > anchor.distanceTo(D)) {
    nearerDefinition = true;
    s = -s;
  }
  OdGePoint3d center = anchor;
  if (moved == 1) {
    const bool withArrow = sloped && (tad == 0 || (tmove == 1 && tad == 1 && inside));
    center = X + xAxis * (s * (width / 2.0 + gap + (withArrow ? a : 0.0)));
  }
  // Off the line by DIMTAD: text outside always; inside, not for DIMTAD 1 unless the radial line
  // is horizontal, and never under DIMATFIT 3 below DIMTAD 2.
  bool offset = tad != 0;
  if (offset && inside && tad < 2)
    offset = vars.dimatfit != 3 && lineAngle <= 1e-5;
  if (offset) center += yAxis * ((tad == 4 ? -1.0 : 1.0) * (text->textHeight() / 2.0 + gap));
  double landing = width + (moved != 0 ? gap : 0.0);
  if (moved == 0) landing /= 2.0;
  OdGePoint3d leaderEnd;
  bool leader = false;
  if (offset) {
    leaderEnd = anchor + xAxis * (s * landing);
    leader = true;
  } else if (sloped) {
    if (moved == 1) {
      leaderEnd = anchor + xAxis * (s * a);
    } else {
      const double g = width / 2.0 + gap;
      leaderEnd = (anchor - X).dotProduct(xAxis) >= 0.0 ? anchor - xAxis * g : anchor + xAxis * g;
    }
    leader = true;
  }
  const bool arrowsInside = tmove == 0 && vars.dimatfit == 2 ? a < radius
                                                             : inside || nearerDefinition || onLine;
  const OdGeVector3d arrowTail = arrowsInside ? -d : d;
  const bool suppressed = vars.dimsd2 && (!isDiameter() || vars.dimsd1);

  // The line from the leader's start to the arrowhead, the leader, and the arrowhead.
  if (!suppressed) {
    const OdGePoint3d tail = C + arrowTail * a;
    if (leader) {
      if (inside == arrowsInside || nearerDefinition || onLine) {
        addDimensionLine(X, tail, list, vars);
      } else {
        addDimensionLine(X, C, list, vars);
        addDimensionLine(D, tail, list, vars);
      }
      addDimensionLine(X, leaderEnd, list, vars);
    } else {
      addDimensionLine(inside == arrowsInside ? C + v * a : C, X, list, vars);
    }
    if (!vars.dimsd2 || isDiameter()) addArrowhead(C, arrowTail, list, vars, arrowBlockOf(vars, 1));
  }
  if (!arrowsInside && !vars.dimtofl) addCenterMark(isDiameter() ? D + (C - D) / 2.0 : D, radius,
                                                    list, vars);
  addMeasurementText(text, center, xAxis, list, vars);
  textPosition.set(center.x, center.y, textPosition.z);
  addExtensionArc(isDiameter() ? D + (C - D) / 2.0 : D, radius, C, list, vars);
  addDefinitionPoint(C, list);
  addDefinitionPoint(D, list);
  return true;
}
