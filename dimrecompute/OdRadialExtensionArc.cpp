// The extension arc of a radius or diameter dimension whose chord point lies beyond the end of
// the arc it measures: the arc continues from DIMEXO after that end to DIMEXE past the
// arrowhead.
#include <algorithm>
#include <cmath>
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"

bool odDimRadialExtensionArc(const OdGePoint3d& center, double radius, double startAngle,
                             double endAngle, const OdGePoint3d& arrowTip, double extension,
                             double offset, double& arcStart, double& arcEnd) {
  if (std::fabs(startAngle - endAngle) <= 1e-10) return false;
  const auto pointAt = [&](double angle) {
    return center + OdGeVector3d(std::cos(angle), std::sin(angle), 0.0) * radius;
  };
  // The chord point on the measured arc: nothing to extend.
  const double sweep = std::fmod(std::fmod(endAngle - startAngle, Oda2PI) + Oda2PI, Oda2PI);
  const double tipAngle = std::atan2(arrowTip.y - center.y, arrowTip.x - center.x);
  const double along = std::fmod(std::fmod(tipAngle - startAngle, Oda2PI) + Oda2PI, Oda2PI);
  if (along <= sweep + 1e-10 || along >= Oda2PI - 1e-10) return false;
  const double toStart = arrowTip.distanceTo(pointAt(startAngle));
  const double toEnd = arrowTip.distanceTo(pointAt(endAngle));
  const bool fromStart = toEnd > toStart;
  const double angle = fromStart ? startAngle : endAngle, s = fromStart ? -1.0 : 1.0;
  const double near = fromStart ? toStart : toEnd;
  arcEnd = angle + s * OdRecomputorEngine::chordAngle(near, radius) +
           s * OdRecomputorEngine::chordAngle(extension, radius);
  arcStart = offset < near ? angle + s * OdRecomputorEngine::chordAngle(offset, radius) : angle;
  if (arcStart > arcEnd) std::swap(arcStart, arcEnd);
  return true;
}
