/*
 * Decides how parameter cells are split and where points lie, and feeds face list loops to a
 * tessellator, in free functions without shared state. The split test samples the surface, while
 * the side and ray tests are plain (u, v) geometry with tolerances. Loop reading keeps its
 * progress in the reader, so repeated calls on one reader walk the whole list.
 */
#include "modeler/render/wrGridCellSteps.h"
#include <cmath>
#include <cstdlib>
#include "platform/ge/OdGeSurface.h"

wrGridVertex gridVertexInit(const OdGePoint2d& point) {
  wrGridVertex record;
  record.uv = point;
  return record;
}

// The v range comes before the u range; both have one type, so swapped arguments would compile
// unnoticed.
int cellSplitDirection(const wrRenderSettings& settings, const OdGeSurface& surface,
                       const OdGeInterval& vRange, const OdGeInterval& uRange) {
  const double uLo = uRange.lowerBound(), uHi = uRange.upperBound();
  const double vLo = vRange.lowerBound(), vHi = vRange.upperBound();
  const double um = (uLo + uHi) * 0.5, vm = (vLo + vHi) * 0.5;
  auto at = [&](double u, double v) { return surface.evalPoint(OdGePoint2d(u, v)); };
  const OdGePoint3d lowLow = at(uLo, vLo), lowHigh = at(uLo, vHi);
  const OdGePoint3d highHigh = at(uHi, vHi), highLow = at(uHi, vLo);
  const OdGePoint3d bottom = at(um, vLo), left = at(uLo, vm), right = at(uHi, vm);
  const OdGePoint3d top = at(um, vHi), centre = at(um, vm);
  // t is the centre's distance from the middle of the chord along u, m the same along v.
  const double t = centre.distanceTo(left + (right - left) * 0.5);
  const double m = centre.distanceTo(bottom + (top - bottom) * 0.5);
  const double deviation = settings.surfaceDeviation;
  if (t <= deviation && m <= deviation) {
    // With maxEdgeLength 10, a u chord of 12 gives 144 > 100 and returns 0; a cell too long both
    // ways is split in u first.
    const double limit = settings.maxEdgeLength * settings.maxEdgeLength;
    if ((highHigh - lowHigh).lengthSqrd() > limit) return 0;
    if ((highLow - lowLow).lengthSqrd() > limit) return 0;
    if ((highHigh - highLow).lengthSqrd() > limit) return 1;
    if ((lowHigh - lowLow).lengthSqrd() > limit) return 1;
    return -1;
  }
  return m >= t ? 1 : 0;
}

int boxSideOfPoint(const double box[4], const OdGePoint2d& point) {
  constexpr double tol = 1e-10;
  if (std::fabs(point.x - box[0]) <= tol) return 0;
  if (std::fabs(point.y - box[1]) <= tol) return 1;
  if (std::fabs(point.x - box[2]) <= tol) return 2;
  if (std::fabs(point.y - box[3]) <= tol) return 3;
  return -1;
}

bool rayCrossesSegment(const OdGePoint2d& point, const OdGePoint2d& from, const OdGePoint2d& to,
                       double tol, bool* onSegment) {
  // d2 runs to the lower end, d1 to the upper one.
  const bool fromIsLower = from.y <= to.y;
  const OdGeVector2d d1 = (fromIsLower ? to : from) - point;
  const OdGeVector2d d2 = (fromIsLower ? from : to) - point;
  const double e = d2.y, c = d1.y;
  // This return and the next leave onSegment unwritten, so the caller must give it a value
  // beforehand.
  if (std::fabs(e) <= tol) return std::fabs(d1.y) > tol && (d2.length() <= tol || d2.x > 0.0);
  if (!(e <= -tol && c >= tol)) return false;
  const OdGeVector2d r = d2 - d1;
  if (onSegment) {
    const double cross = d1.x * d2.y - d1.y * d2.x;
    *onSegment = std::fabs(cross / r.length()) <= tol && d1.x * d2.x + d1.y * d2.y <= 0.0;
  }
  // s measures the crossing from the upper end. Point (0, 0) with the segment (1, -1) to (3, 1)
  // gives r = (-2, -2), s = 0.5 and an offset of 0.5 * -2 + 3 = 2, so it is crossed.
  const double s = -(d1.y / r.y);
  return s > 0.0 && s < 1.0 && s * r.x + d1.x > 0.0;
}

bool faceListLoopToContour(wrFaceListReader& reader, OdGeTess2::Contour& contour) {
  if (reader.atEnd()) return false;
  const std::vector<std::int32_t>& list = *reader.faceList;
  // The hole sign is lost here, so a caller that needs it reads count() first. Widening before abs
  // keeps the smallest 32-bit value defined.
  const std::size_t n = std::size_t(std::abs(static_cast<long long>(list[reader.position])));
  ++reader.position;
  for (std::size_t k = 0; k < n; ++k, ++reader.position) {
    if (reader.position >= list.size()) return false;
    contour.addVertex(list[reader.position], reader.counter++);
  }
  return true;
}

OdGeTess2::Contour& newTessContour(OdGeTess2& holder) { return holder.newContour(1); }
