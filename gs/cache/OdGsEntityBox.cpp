/*
 * Turns double-precision extents into a float box that still encloses them, or marks them as
 * absent or too far out to round.
 */
#include "gs/cache/OdGsEntityBox.h"
#include <cmath>
#include "gi/OdGiDrawable.h"

OdGsEntityBox OdGsEntityBox::of(const OdGiDrawable& drawable) {
  OdGeExtents3d extents;
  if (drawable.geometricExtents(extents) != eOk) return OdGsEntityBox();
  return ofExtents(extents);
}

OdGsEntityBox OdGsEntityBox::ofExtents(const OdGeExtents3d& extents) {
  OdGsEntityBox result;
  result.exact = extents;
  if (!result.exact.isValidExtents()) return result;
  const auto outside = [](const OdGePoint3d& p) {
    // Negated so that a NaN coordinate, which fails every comparison, counts as outside, as does
    // exactly 1e10.
    return !(std::fabs(p.x) < 1e10 && std::fabs(p.y) < 1e10 && std::fabs(p.z) < 1e10);
  };
  const OdGePoint3d& lo = result.exact.minPoint();
  const OdGePoint3d& hi = result.exact.maxPoint();
  if (outside(lo) || outside(hi)) {
    result.kind = kUnbounded;
    return result;
  }
  const auto down = [](double v) {
    const float f = static_cast<float>(v);
    // The cast rounds to nearest and may land inside the extents: 0.1 becomes about 0.1000000015,
    // so the minimum steps down to about 0.0999999940.
    return double(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
  };
  const auto up = [](double v) {
    const float f = static_cast<float>(v);
    return double(f) < v ? std::nextafter(f, HUGE_VALF) : f;
  };
  result.kind = kBounded;
  result.box[0] = down(lo.x);
  result.box[1] = down(lo.y);
  result.box[2] = down(lo.z);
  result.box[3] = up(hi.x);
  result.box[4] = up(hi.y);
  result.box[5] = up(hi.z);
  return result;
}

OdGeExtents3d OdGsEntityBox::extents() const {
  // For the other kinds the box is still all zeros and would read as a point at the origin.
  return OdGeExtents3d(OdGePoint3d(box[0], box[1], box[2]), OdGePoint3d(box[3], box[4], box[5]));
}
