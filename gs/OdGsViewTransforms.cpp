// What the graphics view derives from its parameters: the effective field, the matrices from
// world to device pixels, pixel density, deviations and point tests against the view's area.
#include <algorithm>
#include <cmath>
#include <limits>
#include "gi/OdGiContext.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsDCGeometry.h"
#include "gs/OdGsViewImpl.h"

namespace {
// Pushes a field size away from zero so that it can divide, keeping its sign.
double awayFromZero(double value) {
  // The sign survives, so a mirrored field stays mirrored: -1e-20 becomes -1e-15, and zero becomes
  // +1e-15.
  if (std::fabs(value) >= 1e-15) return value;
  return value < 0.0 ? -1e-15 : 1e-15;
}

// Rotation of the eye x and y by quarter turns.
OdGeMatrix3d rotationMatrix(int degrees) {
  // The default c = 1, s = 0 leaves the identity for 0 and for an angle that is not a listed
  // quarter turn. With 90 the eye point (1, 0) goes to (0, 1). The cosines and sines are set
  // exactly, so no rounding leaks into the matrix.
  OdGeMatrix3d m;
  double c = 1.0;
  double s = 0.0;
  if (degrees == 90) {
    c = 0.0;
    s = 1.0;
  } else if (degrees == 180) {
    c = -1.0;
  } else if (degrees == 270) {
    c = 0.0;
    s = -1.0;
  }
  m[0][0] = c;
  m[0][1] = -s;
  m[1][0] = s;
  m[1][1] = c;
  return m;
}

// The largest power of two not above the value.
double floorPowerOfTwo(double value) {
  // Zero, negative, infinite and NaN values come back unchanged.
  if (!(value > 0.0) || !std::isfinite(value)) return value;
  int exponent = 0;
  // frexp gives a mantissa in [0.5, 1), so 2^(exponent - 1) is the power at or below the value:
  // 0.3 is 0.6 * 2^-1, which yields 2^-2 = 0.25.
  std::frexp(value, &exponent);
  return std::ldexp(1.0, exponent - 1);
}
}  // namespace

// Reads the turn from the direction in which the screen rectangle runs on each axis. An inversion
// flag cancels a descending axis: a rectangle running downwards in y with m_invertedY set still
// gives 0. A zero-sized axis counts as descending.
int OdGsViewImpl::viewRotation() const {
  int sx = m_screenRect[2] > m_screenRect[0] ? 1 : -1;
  int sy = m_screenRect[3] > m_screenRect[1] ? 1 : -1;
  if (m_invertedX) sx = -sx;
  if (m_invertedY) sy = -sy;
  if (sx > 0) return sy > 0 ? 0 : 270;
  return sy > 0 ? 90 : 180;
}

// Width over height of the viewport's share of the screen rectangle, in pixels. Sizes of half a
// pixel or less are raised to 0.5 so that an empty view still yields a finite, positive ratio; a
// full viewport on 800 by 600 gives 1.333.
double OdGsViewImpl::deviceAspect() const {
  double h = (m_viewportUpperRight.y - m_viewportLowerLeft.y) * (m_screenRect[3] - m_screenRect[1]);
  double w = (m_viewportUpperRight.x - m_viewportLowerLeft.x) * (m_screenRect[2] - m_screenRect[0]);
  if (std::fabs(h) <= 0.5) h = 0.5;
  if (std::fabs(w) <= 0.5) w = 0.5;
  return std::fabs(w / h);
}

// Grows one side of the requested field until its ratio matches the device, so that nothing
// requested is cut off. With aspect 2, a 10 by 10 field becomes 20 by 10 and a 30 by 10 field
// becomes 30 by 15. The results lie along the device axes, which is why a quarter turn swaps the
// inputs first.
void OdGsViewImpl::effectiveField(double& u, double& v) const {
  const double a = deviceAspect();
  const bool quarter = viewRotation() == 90 || viewRotation() == 270;
  const double p = quarter ? m_fieldHeight : m_fieldWidth;
  const double q = quarter ? m_fieldWidth : m_fieldHeight;
  u = std::max(p, a * q);
  v = p > a * q ? p / a : q;
}

// Swaps the device-aligned result back to the eye axes on a quarter turn; fieldHeight() does the
// same with the other side.
double OdGsViewImpl::fieldWidth() const {
  double u = 0.0;
  double v = 0.0;
  effectiveField(u, v);
  const int r = viewRotation();
  return (r == 0 || r == 180) ? u : v;
}

double OdGsViewImpl::fieldHeight() const {
  double u = 0.0;
  double v = 0.0;
  effectiveField(u, v);
  const int r = viewRotation();
  return (r == 0 || r == 180) ? v : u;
}

// Uses the widened field, so the focal length changes with the window's aspect as well as with the
// lens. An effective field of 40 by 30 has a diagonal of 50, and a lens length of 42 then gives
// 50.
double OdGsViewImpl::focalLength() const {
  double u = 0.0;
  double v = 0.0;
  effectiveField(u, v);
  return std::sqrt(u * u + v * v) * m_lensLength / 42.0;
}

OdGeMatrix3d OdGsViewImpl::perspectiveMatrix() const {
  OdGeMatrix3d m;
  if (isPerspective()) {
    const double f = focalLength();
    // This entry makes w = 1 - z / f: a point halfway from the target plane to the eye gets w =
    // 0.5 and is drawn twice as large. A focal length near zero falls back to -1 to keep the
    // matrix finite.
    m[3][2] = std::fabs(f) <= 1e-10 ? -1.0 : -1.0 / f;
  }
  return m;
}

bool OdGsViewImpl::applyPerspective(OdGePoint3d& point) const {
  // Points level with the eye or behind it are refused and left unmodified, since w would be zero
  // or change sign there.
  if (!isPerspective() || !(focalLength() > point.z)) return false;
  point.transformBy(perspectiveMatrix());
  return true;
}

bool OdGsViewImpl::undoPerspective(OdGePoint3d& point) const {
  if (!isPerspective()) return false;
  const double f = focalLength();
  const double z = point.z;
  if (std::fabs(f + z) <= 1e-10) return false;
  const double scale = 1.0 - z / f;
  point.x *= scale;
  point.y *= scale;
  point.z = f * z / (f + z);
  return true;
}

OdGeMatrix3d OdGsViewImpl::eyeToWorldMatrix() const {
  // Built on first use and kept until the flag is cleared. The inverse below has a flag of its
  // own, so a change to the target or the axes has to clear both, or the two matrices disagree.
  if ((m_flags & kEyeToWorldValid) == 0) {
    m_eyeToWorld.setCoordSystem(m_target, m_eyeXAxis, m_upVector, m_eyeVector);
    m_flags |= kEyeToWorldValid;
  }
  return m_eyeToWorld;
}

OdGeMatrix3d OdGsViewImpl::worldToEyeMatrix() const {
  if ((m_flags & kWorldToEyeValid) == 0) {
    m_worldToEye = eyeToWorldMatrix().inverse();
    m_flags |= kWorldToEyeValid;
  }
  return m_worldToEye;
}

// Maps eye space to the viewport's fractions of the screen, with the eye origin landing on the
// viewport's centre. With an effective width of 20 and a viewport from 0 to 1, x = 10 goes to 10 /
// 20 + 0.5 = 1, the right edge.
OdGeMatrix3d OdGsViewImpl::projectionMatrixFor(OdUInt32 options) const {
  OdGeMatrix3d m;
  double u = 0.0;
  double v = 0.0;
  effectiveField(u, v);
  u = awayFromZero(u);
  v = awayFromZero(v);
  m[0][0] = (m_viewportUpperRight.x - m_viewportLowerLeft.x) / u;
  m[1][1] = (m_viewportUpperRight.y - m_viewportLowerLeft.y) / v;
  double nearDepth = 0.0;
  double farDepth = 1.0;
  double farSide = 0.0;
  double nearSide = 0.0;
  if (sceneDepthRange(farSide, nearSide)) {
    // No overlay keeps extents yet, so the scene's own range is taken as it is.
    nearDepth = nearSide;
    farDepth = farSide;
  } else {
    // Without a scene range, z takes the same scale as y, negated when x alone is mirrored. A
    // field height of 10 over a full viewport gives 0.1 for both.
    double g = m[1][1];
    if (m[0][0] < 0.0 && m[1][1] > 0.0) g = -g;
    farDepth = std::fabs(g) <= 1e-10 ? 1.0 : 1.0 / g;
  }
  const double depth = farDepth - nearDepth;
  m[2][2] = 1.0 / depth;
  m[0][3] = (m_viewportLowerLeft.x + m_viewportUpperRight.x) / 2.0;
  m[1][3] = (m_viewportLowerLeft.y + m_viewportUpperRight.y) / 2.0;
  m[2][3] = -nearDepth / depth;
  // Factors appended on the right act first: a point is rotated, then put in perspective, then
  // scaled and moved. The scales above can therefore use the device-aligned field.
  if ((options & kApplyPerspective) && isPerspective()) m = m * perspectiveMatrix();
  if (options & kApplyRotation) m = m * rotationMatrix(viewRotation());
  return m;
}

// Takes viewport fractions to pixels. An inverted axis starts from the larger edge and runs back:
// x from 0 to 800 inverted maps 0.25 to 800 - 200 = 600. The order of the rectangle's own edges
// does not matter here.
OdGeMatrix3d OdGsViewImpl::screenMatrix() const {
  OdGeMatrix3d m;
  const double width = std::fabs(m_screenRect[2] - m_screenRect[0]);
  const double height = std::fabs(m_screenRect[3] - m_screenRect[1]);
  m[0][0] = m_invertedX ? -width : width;
  m[1][1] = m_invertedY ? -height : height;
  double farSide = 0.0;
  double nearSide = 0.0;
  // Follows the same sceneDepthRange() answer as the projection. Without a range, z is scaled by
  // the pixel height and reversed; with one, z keeps the projection's normalised value.
  if (!sceneDepthRange(farSide, nearSide)) m[2][2] = -std::fabs(m[1][1]);
  m[0][3] = m_invertedX ? std::max(m_screenRect[0], m_screenRect[2])
                        : std::min(m_screenRect[0], m_screenRect[2]);
  m[1][3] = m_invertedY ? std::max(m_screenRect[1], m_screenRect[3])
                        : std::min(m_screenRect[1], m_screenRect[3]);
  return m;
}

// Read from right to left: world to eye, eye to viewport, viewport to pixels. Only the
// world-to-eye part is cached.
OdGeMatrix3d OdGsViewImpl::worldToDeviceMatrix() const {
  return screenMatrix() * projectionMatrixFor(kAllProjectionOptions) * worldToEyeMatrix();
}

void OdGsViewImpl::eyeViewportCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  // The target is the origin of the eye system, so the corners lie half a field either side of
  // zero, apart from rounding.
  OdGePoint3d t = m_target;
  t.transformBy(worldToEyeMatrix());
  const double halfW = fieldWidth() / 2.0;
  const double halfH = fieldHeight() / 2.0;
  lowerLeft = OdGePoint2d(t.x - halfW, t.y - halfH);
  upperRight = OdGePoint2d(t.x + halfW, t.y + halfH);
}

void OdGsViewImpl::viewScreenCorners(OdGePoint2d& first, OdGePoint2d& second) const {
  const OdGeMatrix3d s = screenMatrix();
  double x1 = s[0][3] + s[0][0] * m_viewportLowerLeft.x;
  double x2 = s[0][3] + s[0][0] * m_viewportUpperRight.x;
  double y1 = s[1][3] + s[1][1] * m_viewportLowerLeft.y;
  double y2 = s[1][3] + s[1][1] * m_viewportUpperRight.y;
  // Leaves the first corner at the smaller coordinate on a normal axis and at the larger one on an
  // inverted axis, even if the viewport corners were given in reverse.
  if ((x1 > x2) != m_invertedX) std::swap(x1, x2);
  if ((y1 > y2) != m_invertedY) std::swap(y1, y2);
  first = OdGePoint2d(x1, y1);
  second = OdGePoint2d(x2, y2);
}

// Rounds outwards so that partly covered pixels are included: 10.2 to 20.1 becomes 10 to 21. The
// minimum and maximum are needed because inverted axes deliver their corners in descending order.
OdGsDCRect OdGsViewImpl::viewPixelRect() const {
  OdGePoint2d a;
  OdGePoint2d b;
  viewScreenCorners(a, b);
  OdGsDCRect r;
  r.left = odgsToDevicePixel(std::floor(std::min(a.x, b.x)));
  r.bottom = odgsToDevicePixel(std::floor(std::min(a.y, b.y)));
  r.right = odgsToDevicePixel(std::ceil(std::max(a.x, b.x)));
  r.top = odgsToDevicePixel(std::ceil(std::max(a.y, b.y)));
  return r;
}

// Rounds the corners but keeps their order, so an inverted axis still runs from larger to smaller.
void OdGsViewImpl::screenRectRounded(OdGsDCPoint& first, OdGsDCPoint& second) const {
  OdGePoint2d a;
  OdGePoint2d b;
  viewScreenCorners(a, b);
  first = {odgsToDevicePixel(a.x), odgsToDevicePixel(a.y)};
  second = {odgsToDevicePixel(b.x), odgsToDevicePixel(b.y)};
}

bool OdGsViewImpl::hasVisibleArea() const {
  if (m_screenRect[0] == m_screenRect[2] || m_screenRect[1] == m_screenRect[3]) return false;
  if (!m_device) return true;
  const OdGsDCRect view = viewPixelRect();
  const OdGsDCRect dev = odgsNormalised(m_device->deviceRect());
  // Strict comparisons: a view that merely touches the device's edge has no visible area.
  return std::max(view.left, dev.left) < std::min(view.right, dev.right) &&
         std::max(view.bottom, dev.bottom) < std::min(view.top, dev.top);
}

// Pixels per eye unit: 800 pixels across a field of 20 give 40. The point matters only with
// perspective, where the density is divided by 1 - z / f and so grows towards the eye.
void OdGsViewImpl::pixelDensity(const OdGePoint3d& point, double& perX, double& perY,
                                bool usePerspective) const {
  double u = 0.0;
  double v = 0.0;
  effectiveField(u, v);
  u = awayFromZero(u);
  v = awayFromZero(v);
  perX = std::fabs((m_screenRect[2] - m_screenRect[0]) / u *
                   (m_viewportUpperRight.x - m_viewportLowerLeft.x));
  perY = std::fabs((m_screenRect[3] - m_screenRect[1]) / v *
                   (m_viewportUpperRight.y - m_viewportLowerLeft.y));
  if (usePerspective && isPerspective()) {
    OdGePoint3d eye = point;
    eye.transformBy(worldToEyeMatrix());
    const double divisor = 1.0 - eye.z / focalLength();
    perX = std::fabs(perX / divisor);
    perY = std::fabs(perY / divisor);
  }
}

double OdGsViewImpl::linePatternCriterion() const {
  double px = 0.0;
  double py = 0.0;
  pixelDensity(OdGePoint3d::kOrigin, px, py, false);
  const double larger = std::max(std::fabs(px), std::fabs(py));
  // The length covered by 0.3 pixels on the denser axis: 0.0075 at 40 pixels per unit.
  return larger > 0.0 ? 0.3 / larger : 0.0;
}

// The world length of half a pixel on the denser axis. At 40 pixels per unit it is 0.0125, and for
// kind 0 a zoom percent of 200 halves that to 0.00625. A screen without width or height returns a
// huge deviation instead of dividing by zero.
double OdGsViewImpl::computeDeviation(int kind, const OdGePoint3d& point) const {
  if (std::fabs(m_screenRect[2] - m_screenRect[0]) <= 1e-10 ||
      std::fabs(m_screenRect[3] - m_screenRect[1]) <= 1e-10)
    return 1e100;
  double px = 0.0;
  double py = 0.0;
  pixelDensity(point, px, py, false);
  px = std::fabs(px);
  py = std::fabs(py);
  if (kind == 0) {
    const OdGiContext* context = userGiContext();
    double percent = context ? context->circleZoomPercent(m_clientInfo.viewportObjectId) : 100.0;
    if (percent == 0.0 || percent > 20000.0) percent = 100.0;
    px *= percent / 100.0;
    py *= percent / 100.0;
  }
  double d = 0.5 / std::max(px, py);
  if (isPerspective()) {
    OdGePoint3d eye = point;
    eye.transformBy(worldToEyeMatrix());
    // The density was asked for without perspective, so its effect is applied here once; passing
    // true above would count it twice.
    d *= 1.0 - eye.z / focalLength();
    return std::fabs(d);
  }
  return d;
}

// Rounding down to a power of two keeps the cached values steady over small zooms and never
// coarser than computed: 0.0125 becomes 0.0078125. Kinds 1 to 4 share one value because
// computeDeviation() treats only kind 0 differently.
void OdGsViewImpl::recomputeDeviations() {
  const OdGePoint3d point = isPerspective() ? m_target : OdGePoint3d::kOrigin;
  m_cachedDeviations[0] = floorPowerOfTwo(computeDeviation(0, point));
  const double other = floorPowerOfTwo(computeDeviation(1, point));
  for (int i = 1; i < 5; ++i) m_cachedDeviations[i] = other;
}

double OdGsViewImpl::deviation(int kind, const OdGePoint3d& point, bool recompute) const {
  // The fresh value is exact for the point and skips the index check; the cached one is rounded
  // and ignores the point.
  if (recompute) return computeDeviation(kind, point);
  if (kind < 0 || kind > 4) odThrowInvalidIndex();
  return m_cachedDeviations[kind];
}

bool OdGsViewImpl::pointInViewport(const OdGePoint2d& p) const {
  if (m_clipCounts.empty()) {
    OdGsDCPoint a;
    OdGsDCPoint b;
    screenRectRounded(a, b);
    const double x = p.x;
    const double y = p.y;
    return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) &&
           y <= std::max(a.y, b.y);
  }
  // Even-odd rule applied twice, within a loop and then across loops, so a loop nested in another
  // cuts a hole. Loops lie end to end in m_clipPoints, and start must advance by each count to
  // stay in step.
  int containing = 0;
  std::size_t start = 0;
  for (int count : m_clipCounts) {
    int crossings = 0;
    for (int i = 0; i < count; ++i) {
      const OdGePoint2d& a = m_clipPoints[start + static_cast<std::size_t>(i)];
      const OdGePoint2d& b = m_clipPoints[start + static_cast<std::size_t>((i + 1) % count)];
      // Half-open in y so that a ray through a shared vertex counts it once.
      if ((a.y > p.y) == (b.y > p.y)) continue;
      // The test above has dropped horizontal edges, so b.y - a.y is not zero here.
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x + 1e-10) ++crossings;
    }
    if (crossings % 2 == 1) ++containing;
    start += static_cast<std::size_t>(count);
  }
  return containing % 2 == 1;
}
