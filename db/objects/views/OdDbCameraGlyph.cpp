// The camera's glyph: a wire camera of two circles and 38 segments, of a fixed size on screen,
// at the camera's position looking at its target; while highlighted (or outside a database) also
// the view's frustum: line of sight, target rectangle, frustum edges and clipping rectangles.
#include <algorithm>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/views/OdDbCamera.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiOmissionReport.h"
#include "gs/OdGiContextualColors.h"
#include "platform/kernel/OdError.h"

namespace {

// One absolute threshold serves both pixel densities and distances along the line of sight, so a
// target within 1e-10 of the camera counts as giving no direction.
constexpr double kCameraTolerance = 1e-10;

// The triples are coefficients, not points: drawGlyph multiplies them by the glyph's scale and the
// camera's three axes.
struct Segment {
  double from[3];
  double to[3];
};

// In glyph units along (side, up, view direction).
constexpr Segment kBody[38] = {
    {{0, 1, 0}, {0, 1, 1}},
    {{-1, 0, 0}, {-1, 0, 1}},
    {{0, -1, 0}, {0, -1, 1}},
    {{1, 0, 0}, {1, 0, 1}},
    {{-1.5, 1.3, 0}, {2.7, 1.3, 0}},
    {{2.7, 1.3, 0}, {2.7, -1.3, 0}},
    {{2.7, -1.3, 0}, {-1.5, -1.3, 0}},
    {{-1.5, -1.3, 0}, {-1.5, 1.3, 0}},
    {{-1.5, 1.3, -1.4}, {2.7, 1.3, -1.4}},
    {{2.7, 1.3, -1.4}, {2.7, -1.3, -1.4}},
    {{2.7, -1.3, -1.4}, {-1.5, -1.3, -1.4}},
    {{-1.5, -1.3, -1.4}, {-1.5, 1.3, -1.4}},
    {{-1.5, 1.3, -1.4}, {-1.5, 1.3, 0}},
    {{2.7, 1.3, -1.4}, {2.7, 1.3, 0}},
    {{2.7, -1.3, -1.4}, {2.7, -1.3, 0}},
    {{-1.5, -1.3, -1.4}, {-1.5, -1.3, 0}},
    {{-0.7, 1.8, 0}, {0.7, 1.8, 0}},
    {{0.7, 1.8, 0}, {0.7, 1.8, -1.4}},
    {{0.7, 1.8, -1.4}, {-0.7, 1.8, -1.4}},
    {{-0.7, 1.8, -1.4}, {-0.7, 1.8, 0}},
    {{-0.7, 1.8, 0}, {-0.7, 1.3, 0}},
    {{0.7, 1.8, 0}, {0.7, 1.3, 0}},
    {{0.7, 1.8, -1.4}, {0.7, 1.3, -1.4}},
    {{-0.7, 1.8, -1.4}, {-0.7, 1.3, -1.4}},
    {{-0.7, 1.3, -1.4}, {-0.7, 1.3, 0}},
    {{0.7, 1.3, -1.4}, {0.7, 1.3, 0}},
    {{1.7, 1.4, -0.4}, {2.2, 1.4, -0.4}},
    {{2.2, 1.4, -0.4}, {2.2, 1.3, -0.4}},
    {{2.2, 1.3, -0.4}, {1.7, 1.3, -0.4}},
    {{1.7, 1.3, -0.4}, {1.7, 1.4, -0.4}},
    {{1.7, 1.4, -1}, {2.2, 1.4, -1}},
    {{2.2, 1.4, -1}, {2.2, 1.3, -1}},
    {{2.2, 1.3, -1}, {1.7, 1.3, -1}},
    {{1.7, 1.3, -1}, {1.7, 1.4, -1}},
    {{1.7, 1.4, -1}, {1.7, 1.4, -0.4}},
    {{2.2, 1.4, -1}, {2.2, 1.4, -0.4}},
    {{2.2, 1.3, -1}, {2.2, 1.3, -0.4}},
    {{1.7, 1.3, -1}, {1.7, 1.3, -0.4}},
};

// The contextual colour entries of the glyph's parts.
enum CameraColor { kBodyColor = 12, kFrustumColor = 13, kClippingColor = 14 };

// The viewport's palette wins when there is one; red, green and blue are only the fallback for a
// viewport without contextual colours.
OdCmEntityColor cameraColor(const OdGiContextualColors* colors, CameraColor entry, OdUInt8 red,
                            OdUInt8 green, OdUInt8 blue) {
  if (colors) return colors->colorAt(entry);
  return OdCmEntityColor(red, green, blue);
}

bool isFiniteCameraPoint(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The Y axis of the arbitrary-axis frame of `d`.
OdGeVector3d arbitraryUp(const OdGeVector3d& d) {
  // Close to the Z axis the cross product with Z would shrink towards zero, so Y is crossed
  // instead. For d = (0, 0, 1) ax is (1, 0, 0) and the result (0, 1, 0); for d = (1, 0, 0) ax is
  // (0, 1, 0) and the result (0, 0, 1).
  constexpr double kNearAxis = 1.0 / 64.0;
  OdGeVector3d ax = (std::fabs(d.x) < kNearAxis && std::fabs(d.y) < kNearAxis)
                        ? OdGeVector3d::kYAxis.crossProduct(d)
                        : OdGeVector3d::kZAxis.crossProduct(d);
  // With ax of unit length and perpendicular to d, the returned vector is a unit vector too,
  // provided the caller passes a unit d.
  ax.normalize();
  return d.crossProduct(ax);
}

}  // namespace

// Everything drawn comes from this object's fields; the camera argument only tells whether the
// glyph belongs to a database object.
void OdDbCameraImpl::drawGlyph(const OdDbObject* camera, OdGiViewportDraw& vd) const {
  const OdGiViewport& viewport = vd.viewportInfo();
  OdGePoint2d pixels;
  viewport.numPixelsInUnitSquare(m_position, pixels, true);
  // A density near zero would blow the scale up. The sum is tested as well because a NaN passes
  // both comparisons before it.
  if (std::fabs(pixels.x) <= kCameraTolerance || std::fabs(pixels.y) <= kCameraTolerance ||
      !std::isfinite(pixels.x + pixels.y))
    return;
  const OdGiContext* context = vd.drawContext();
  const OdUInt32 g = context ? context->glyphSetting(1) : 50;
  // Pixels for one glyph unit, in integer arithmetic: a setting of 50 gives 750 / 100 = 7, plus 3
  // makes 10, and a setting of 0 still leaves 3.
  const OdUInt32 p = g * 15 / 100 + 3;
  // World length of one glyph unit, using the mean of the two densities: 10 pixels at 4 pixels per
  // unit give 2.5.
  const double s = double(p) / ((pixels.x + pixels.y) * 0.5);

  OdGeVector3d d = m_target - m_position;
  const double distance = d.length();
  // Written as a negation so that a NaN distance is refused as well; without this the division
  // below has no usable direction.
  if (!(distance > kCameraTolerance) || !std::isfinite(distance)) return;
  d /= distance;
  OdGeVector3d up = arbitraryUp(d);
  // The twist must turn up before side is derived from it, so that both axes roll together about
  // the line of sight.
  up.rotateBy(m_twistAngle, d);
  // Forward cross up points to the right of someone looking along d, and is already of unit length
  // because the two are perpendicular.
  const OdGeVector3d side = d.crossProduct(up);
  auto at = [&](double a, double b, double c) {
    return m_position + side * (a * s) + up * (b * s) + d * (c * s);
  };

  const OdGiContextualColors* colors = viewport.contextualColors();
  OdGiSubEntityTraits& traits = vd.entityTraits();
  OdGiViewportGeometry& geometry = vd.viewportGeometry();
  traits.assignTrueColor(cameraColor(colors, kBodyColor, 51, 102, 255));
  traits.assignFillType(kOdGiFillNever);
  // Two circles of one glyph unit radius, one unit apart; the first four segments of kBody join
  // them into a barrel.
  geometry.drawCircle(m_position, s, d);
  geometry.drawCircle(m_position + d * s, s, d);
  const OdGeMatrix3d toModel = geometry.worldToModelMatrix();
  // Takes world points by value and moves its own copies to model space, so callers must not
  // transform them beforehand.
  auto segment = [&](OdGePoint3d from, OdGePoint3d to) {
    from.transformBy(toModel);
    to.transformBy(toModel);
    const OdGePoint3d points[2] = {from, to};
    geometry.drawPolyline(2, points, nullptr, -1);
  };
  for (const Segment& line : kBody)
    segment(at(line.from[0], line.from[1], line.from[2]), at(line.to[0], line.to[1], line.to[2]));

  if (!(m_cameraFlags & kHighlighted) && camera->objectIdOf() != nullptr) return;

  // Distances along the line of sight: near, front, back and far.
  double n = 0.0, f = 0.0, b = 0.0, m = distance;
  const double t = kCameraTolerance;
  // Clip distances are measured from the target back towards the camera. With a distance of 10 and
  // a front clip of 4, f is 6 and the frustum edges start there.
  if (m_frontClipOn) {
    f = distance - m_frontClipDistance;
    // The plane falls behind the camera, as with a clip of 12 at distance 10. Zero keeps n at the
    // camera and also suppresses the front rectangle further down.
    if (f < -t) {
      f = 0.0;
    } else if (f > distance + t) {
      // The plane lies beyond the target: a clip of -3 at distance 10 gives f = 13, and the edges
      // run from the target at 10 to 13.
      n = distance;
      m = f;
    } else {
      n = f;
    }
  }
  if (m_backClipOn) {
    b = distance - m_backClipDistance;
    // A back plane nearer than the start of the edges is pulled to that start. With n = 6 and b =
    // 3, b becomes 6 and m stays at the target.
    if (b < n - t) {
      b = n;
    } else {
      // Here m still holds a front plane beyond the target, so the edges start at it: f = 13 and b
      // = 15 give edges from 13 to 15.
      if (m > distance + t) n = m;
      m = b;
    }
  }
  traits.assignTrueColor(cameraColor(colors, kFrustumColor, 255, 102, 102));
  segment(m_position, m_position + d * std::max(distance, m));
  const double tanH = std::tan(m_horizontalFieldOfView / 2.0);
  const double tanV = std::tan(m_verticalFieldOfView / 2.0);
  // A frustum corner at depth k, with sigma and tau choosing the side by their sign. At k = 0 the
  // four corners meet in the camera's position.
  auto corner = [&](double sigma, double tau, double k) {
    return m_position + d * k + side * (sigma * k * tanH) + up * (tau * k * tanV);
  };
  // The corners go round the rectangle in order, which lets the modulo below join neighbours and
  // close the outline.
  const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  auto rectangle = [&](double k, double halfWidth, double halfHeight) {
    const OdGePoint3d centre = m_position + d * k;
    OdGePoint3d c[4];
    for (int i = 0; i < 4; ++i)
      c[i] = centre + side * (signs[i][0] * halfWidth) + up * (signs[i][1] * halfHeight);
    for (int i = 0; i < 4; ++i) segment(c[i], c[(i + 1) % 4]);
  };
  rectangle(distance, distance * tanH, distance * tanV);
  if (std::fabs(n - m) > t)
    for (const auto& sign : signs)
      segment(corner(sign[0], sign[1], n), corner(sign[0], sign[1], m));
  // The helper returns full sizes while rectangle expects half extents, hence the halving.
  auto clipRectangle = [&](double k) {
    traits.assignTrueColor(cameraColor(colors, kClippingColor, 51, 102, 255));
    rectangle(k, odViewSizeAtDistance(k, m_horizontalFieldOfView) * 0.5,
              odViewSizeAtDistance(k, m_verticalFieldOfView) * 0.5);
  };
  if (m_frontClipOn && std::fabs(f) > t) clipRectangle(f);
  // A back plane at the camera is skipped, and so is one that coincides with a front plane in use,
  // which would draw the same rectangle twice.
  if (m_backClipOn && std::fabs(b) > t && (!m_frontClipOn || std::fabs(f - b) > t))
    clipRectangle(b);
}

void OdDbCamera::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  const OdDbCameraImpl* s = OdDbCameraImpl::getImpl(this);
  OdGiContext* context = viewportDraw->drawContext();
  OdDbDatabase* db = nullptr;
  // Without a database db stays null and the CAMERADISPLAY test is passed over, so such a camera
  // can still be drawn.
  if (context && context->database()) {
    db = OdDbDatabase::cast(context->database()).get();
    if (!db) throw OdError(eNotThatKindOfClass);
  }
  if (!s->m_isPlottable && context && context->plotOutputActive()) return;
  if (db && !db->getCAMERADISPLAY()) return;
  // A camera that names a view it cannot reach has no place to stand: said, not drawn. One that
  // names no view (a camera of a DXF file; its view has a camera of its own) stands on its target
  // and draws nothing.
  if (!s->m_hasViewData) {
    if (!s->m_viewId.isNull()) odGiReportNotDrawn(context, *this);
    return;
  }
  // Comes before the comparison with the view's own camera and before drawGlyph, which both need
  // usable coordinates.
  if (!isFiniteCameraPoint(s->m_position) || !isFiniteCameraPoint(s->m_target)) return;
  // A camera is not shown in the view that looks through it.
  if (s->m_position.isEqualTo(viewportDraw->viewportInfo().cameraLocation())) return;
  s->drawGlyph(this, *viewportDraw);
}
