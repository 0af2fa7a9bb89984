// The wipeout's placement and outline: pixel coordinates to the model and back.
#include "db/entities/images/OdDbWipeout.h"
#include <algorithm>
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbWipeout, OdDbEntity, OdDbWipeoutImpl, u"AcDbWipeout")

std::vector<OdGePoint2d> OdDbWipeout::clipBoundary() const {
  assertReadEnabled();
  return wipeoutImpl()->m_clipBoundary;
}

// Finds the plane, checks the points against it, then lays a square pixel over their extents and
// expresses the outline in it. The checks come before the first field is changed, so refused
// points leave the wipeout as it was.
void OdDbWipeout::setFrom(const std::vector<OdGePoint3d>& points) {
  if (points.empty()) throw OdError(eInvalidIndex);
  // The plane's normal by Newell's sum over the closed outline.
  OdGeVector3d normal;
  // The modulo brings in the closing edge. A unit square taken counterclockwise in XY sums to (0,
  // 0, 2): twice its area, along Z.
  for (size_t i = 0; i < points.size(); ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[(i + 1) % points.size()];
    normal += OdGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                           (a.x - b.x) * (a.y + b.y));
  }
  // An outline that crosses itself can sum to nothing: then the widest corner gives the plane.
  if (!(normal.length() > 1e-20))
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      // The bow tie (0,0), (1,1), (1,0), (0,1) sums to zero above, but its first corner gives (0,
      // 0, -1).
      const OdGeVector3d corner = (points[i] - points[0]).crossProduct(points[i + 1] - points[0]);
      if (corner.length() > normal.length()) normal = corner;
    }
  const double length = normal.length();
  // Written as a negated comparison so that NaN is refused too.
  if (!(length > 1e-20) || !std::isfinite(length)) throw OdError(eDegenerateGeometry);
  normal /= length;
  double size = 0.0;
  // The tolerance grows with the outline: 1e-10 up to a size of 1, and 1e-7 at 1000.
  for (const OdGePoint3d& p : points) size = std::max(size, (p - points[0]).length());
  for (const OdGePoint3d& p : points)
    if (std::fabs((p - points[0]).dotProduct(normal)) > 1e-10 * std::max(1.0, size))
      throw OdError(eNonCoplanarGeometry);
  // An outline taken clockwise in plan gives -Z. It is turned to +Z, as is a normal within 1e-12
  // of the axis.
  if (normal.x == 0.0 && normal.y == 0.0) normal = OdGeVector3d::kZAxis;
  if (std::fabs(normal.x) < 1e-12 && std::fabs(normal.y) < 1e-12) normal = OdGeVector3d::kZAxis;
  const OdGeVector3d u = normal.perpVector().normal(), v = normal.crossProduct(u);
  double lowX = 1e300, lowY = 1e300, highX = -1e300, highY = -1e300;
  for (const OdGePoint3d& p : points) {
    const OdGeVector3d d = p - points[0];
    lowX = std::min(lowX, d.dotProduct(u)), highX = std::max(highX, d.dotProduct(u));
    lowY = std::min(lowY, d.dotProduct(v)), highY = std::max(highY, d.dotProduct(v));
  }
  // The longer side sizes the pixel both ways: a 4 by 2 outline gets u and v of length 4 and fills
  // half the pixel's height.
  const double h = std::max(highX - lowX, highY - lowY);
  if (!(h > 0.0)) throw OdError(eDegenerateGeometry);
  assertWriteEnabled();
  OdDbWipeoutImpl* impl = wipeoutImpl();
  // The lows are measured from points[0], so this is the low corner of the extents, not
  // necessarily a point of the outline.
  impl->m_origin = points[0] + u * lowX + v * lowY;
  impl->m_u = u * h;
  impl->m_v = v * h;
  impl->m_imageSize = OdGeVector2d(1.0, 1.0);
  // The transform is taken from the placement just set, so it must come after those assignments.
  const OdGeMatrix3d toPixels = impl->pixelToModel().inverse();
  impl->m_clipBoundary.clear();
  for (const OdGePoint3d& p : points) {
    const OdGePoint3d pixel = toPixels * p;
    impl->m_clipBoundary.emplace_back(pixel.x, pixel.y);
  }
  // A polygon is kept closed, as the files hold it.
  if (impl->m_clipBoundary.size() > 2 &&
      !impl->m_clipBoundary.front().isEqualTo(impl->m_clipBoundary.back()))
    impl->m_clipBoundary.push_back(impl->m_clipBoundary.front());
  impl->m_clippingEnabled = true;
}
