/*
 * Turns what a view shows, or a selection made in it, into a shape the spatial index can be
 * queried with. build works out the depth range left by clipping and by the extents, then passes
 * it to buildParallel, which makes a block, or to buildPerspective, which makes a volume bounded
 * by planes. Both compare the result with the extents, so that a region missing them becomes
 * NoSpace and one covering them becomes their plain box. The returned reference is to a shared
 * instance or to the builder's own m_box or m_volume, so it must not outlive the builder, and the
 * next build may change it.
 */
#include "gs/OdSiViewQueryShape.h"
#include <algorithm>
#include <cmath>
#include "gs/OdGsNumerics.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"

const OverallSpace& OverallSpace::instance() {
  static const OverallSpace space;
  return space;
}

const NoSpace& NoSpace::instance() {
  static const NoSpace space;
  return space;
}

namespace OdSi {
namespace {

// The index's equalPoint is a ratio, not a length, so both parts are set to the absolute tolerance
// before the geometry tests use them.
OdGeTol absoluteTol(const OdGeTol& tol) { return OdGeTol(tol.equalVector(), tol.equalVector()); }

// The box's corners; four when it is flat in z.
int corners(const OdGeExtents3d& box, OdGePoint3d out[8], double flatTol) {
  const OdGePoint3d& lo = box.minPoint();
  const OdGePoint3d& hi = box.maxPoint();
  const int count = std::fabs(hi.z - lo.z) <= flatTol ? 4 : 8;
  // The bits of i choose the ends: 1 for x, 2 for y, 4 for z, so i = 5 is (hi.x, lo.y, hi.z). The
  // first four lie at lo.z, which is why a flat box can stop there.
  for (int i = 0; i < count; ++i)
    out[i] = OdGePoint3d((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  return count;
}

// The size of a pixel at the target, taken from the denser direction: densities of 10 and 20 give
// 0.05. An unusable density gives 0, which adds no margin.
double onePixel(const OdGsViewImpl& view) {
  double perX = 0.0, perY = 0.0;
  view.pixelDensity(view.target(), perX, perY, false);
  const double density = std::max(perX, perY);
  return density > 0.0 && std::isfinite(density) ? 1.0 / density : 0.0;
}

// Needs at least one point, since the first one seeds both bounds.
void pointBounds(int count, const OdGePoint2d* points, OdGePoint2d& lo, OdGePoint2d& hi) {
  lo = hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo.x = std::min(lo.x, points[i].x);
    lo.y = std::min(lo.y, points[i].y);
    hi.x = std::max(hi.x, points[i].x);
    hi.y = std::max(hi.y, points[i].y);
  }
}

}  // namespace

// A block is convex, so it holds the whole box once it holds all the corners.
bool BBox::contains(const OdGeExtents3d& box, bool, const OdGeTol& tol) const {
  const OdGeTol t = absoluteTol(tol);
  OdGePoint3d points[8];
  const int count = corners(box, points, t.equalVector());
  for (int i = 0; i < count; ++i)
    if (!m_block.contains(points[i], t)) return false;
  return true;
}

bool BBox::intersects(const OdGeExtents3d& box, bool, const OdGeTol& tol) const {
  const OdGeTol t = absoluteTol(tol);
  if (m_block.isBox()) return !m_block.extents().isDisjoint(box, t);
  return !m_block.isDisjoint(OdGeBoundBlock3d(box.minPoint(), box.maxPoint()), t);
}

// The block leaves its axis-aligned form first, because a rotated box can only be described by a
// base and three edges.
void BBox::transformBy(const OdGeMatrix3d& xfm) {
  m_block.setToBox(false);
  m_block.transformBy(xfm);
}

// Each plane's normal points into the volume. With a vertical angle of 90 degrees th is 1, and an
// aspect of 2 makes tw 2, so at depth 10 the volume reaches 10 up and down and 20 to each side. A
// null distance leaves that end open.
Volume::Volume(const OdGePoint3d& eye, const OdGeVector3d& axis, const OdGeVector3d& up,
               const OdGeVector3d& right, double aspect, double verticalAngle,
               const double* nearDist, const double* farDist) {
  const OdGeVector3d a = odGsUnit(axis);
  // The axis may lean off the view's own (a selection area off centre): square the frame to it.
  const OdGeVector3d x = odGsUnit(right - a * a.dotProduct(right));
  OdGeVector3d u = up - a * a.dotProduct(up);
  u = odGsUnit(u - x * x.dotProduct(u));
  const double th = std::tan(verticalAngle / 2), tw = th * aspect;
  for (const OdGeVector3d& normal : {a * tw - x, a * tw + x, a * th - u, a * th + u})
    m_planes.push_back({eye, odGsUnit(normal)});
  if (nearDist) m_planes.push_back({eye + a * *nearDist, a});
  if (farDist) m_planes.push_back({eye + a * *farDist, -a});
}

bool Volume::contains(const OdGeExtents3d& box, bool, const OdGeTol& tol) const {
  const double t = tol.equalVector();
  OdGePoint3d points[8];
  const int count = corners(box, points, t);
  for (const Plane& plane : m_planes)
    for (int i = 0; i < count; ++i)
      if (plane.normal.dotProduct(points[i] - plane.point) < -t) return false;
  return true;
}

// Tests only the corner furthest along each normal: if even that is behind a plane, the whole box
// is. A box near an edge of the volume can pass every plane without touching it, so the answer may
// be a false yes but not a false no.
bool Volume::intersects(const OdGeExtents3d& box, bool, const OdGeTol& tol) const {
  const double t = tol.equalVector();
  for (const Plane& plane : m_planes) {
    OdGePoint3d far;
    for (unsigned axis = 0; axis < 3; ++axis)
      far[axis] = plane.normal[axis] > 0 ? box.maxPoint()[axis] : box.minPoint()[axis];
    if (plane.normal.dotProduct(far - plane.point) < -t) return false;
  }
  return true;
}

void Volume::transformBy(const OdGeMatrix3d& xfm) {
  for (Plane& plane : m_planes) {
    // A normal moves with the inverse transpose; through a point on the plane and two directions
    // in it the plane survives any affine transform.
    OdGeVector3d along1 = plane.normal.perpVector(), along2 = plane.normal.crossProduct(along1);
    OdGePoint3d p = plane.point, p1 = plane.point + along1, p2 = plane.point + along2;
    OdGePoint3d inside = plane.point + plane.normal;
    p.transformBy(xfm);
    p1.transformBy(xfm);
    p2.transformBy(xfm);
    inside.transformBy(xfm);
    OdGeVector3d normal = odGsUnit((p1 - p).crossProduct(p2 - p));
    // A mirroring transform reverses the cross product; the moved point from the inner side shows
    // which way the normal must face.
    if (normal.dotProduct(inside - p) < 0) normal = -normal;
    plane = {p, normal};
  }
}

// Cuts the block down to its overlap with the extents, and leaves it unchanged if it already lies
// within them or does not meet them.
void odsiTightenToExtents(OdGeBoundBlock3d& block, const OdGeExtents3d& extents) {
  if (block.isBox()) {
    const OdGeExtents3d own = block.extents();
    if (extents.contains(own)) return;
    OdGeExtents3d common;
    if (own.intersectWith(extents, &common) != OdGeExtents3d::kIntersectNot &&
        common.isValidExtents())
      block.set(common.minPoint(), common.maxPoint());
    return;
  }
  OdGePoint3d base;
  OdGeVector3d edges[3];
  block.get(base, edges[0], edges[1], edges[2]);
  OdGePoint3d points[8];
  const int count = corners(extents, points, OdGeDefaultTol);
  OdGeExtents3d inFrame;
  for (int i = 0; i < count; ++i) {
    OdGePoint3d local;
    for (int e = 0; e < 3; ++e) {
      const double squared = edges[e].lengthSqrd();
      // Projects onto an edge so that its ends map to 0 and 1: on an edge of length 10, a corner 5
      // along gives 50 / 100 = 0.5. For an edge of almost no length the tiny square replaces the
      // division and puts the corner near 0.
      const double scale = squared <= OdGeDefaultTol ? squared : 1.0 / squared;
      local[e] = (points[i] - base).dotProduct(edges[e]) * scale;
    }
    inFrame.addPoint(local);
  }
  const OdGeExtents3d unitCube(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  if (inFrame.contains(unitCube)) return;
  OdGeExtents3d common;
  if (inFrame.intersectWith(unitCube, &common) == OdGeExtents3d::kIntersectNot ||
      !common.isValidExtents())
    return;
  const OdGePoint3d& lo = common.minPoint();
  const OdGeVector3d size = common.maxPoint() - lo;
  // Turns the fractions back into world terms: 0.25 to 0.75 of an edge of length 10 starts 2.5
  // along it and is 5 long.
  block.set(base + edges[0] * lo.x + edges[1] * lo.y + edges[2] * lo.z, edges[0] * size.x,
            edges[1] * size.y, edges[2] * size.z);
}

const OdSiShape& ViewQueryShape::build(const OdGsViewImpl& view, const OdGeExtents3d& extents,
                                       int pointCount, const OdGePoint2d* points) {
  // Without valid extents there is nothing to cut the region by, so no entity is ruled out.
  if (!extents.isValidExtents()) return OverallSpace::instance();
  if (!points) pointCount = 0;
  // The depth the view's clipping leaves, along the eye z axis (towards the camera).
  constexpr double kOpen = 1e300;
  double clipLow = -kOpen, clipHigh = kOpen;
  if (view.isFrontClipEnabled()) clipHigh = view.frontClip();
  if (view.isBackClipEnabled()) clipLow = view.backClip();
  // Eye depth counts from the target, which puts the camera at focalLength; nothing behind it can
  // be seen.
  if (view.isPerspective()) clipHigh = std::min(clipHigh, view.focalLength());
  if (clipLow > -kOpen && clipHigh < kOpen && clipLow >= clipHigh) return NoSpace::instance();
  OdGeExtents3d eye = extents;
  eye.transformBy(view.worldToEyeMatrix());
  constexpr double kDepthTol = 1e-12;
  // Keeps only the depth where there is something to find: clipping at -5..5 with extents at
  // -20..2 leaves -5..2.
  const double low = std::max(clipLow, eye.minPoint().z),
               high = std::min(clipHigh, eye.maxPoint().z);
  if (low > high + kDepthTol) return NoSpace::instance();
  return view.isPerspective() ? buildPerspective(view, extents, low, high, pointCount, points)
                              : buildParallel(view, extents, low, high, pointCount, points);
}

const OdSiShape& ViewQueryShape::buildParallel(const OdGsViewImpl& view,
                                               const OdGeExtents3d& extents, double low,
                                               double high, int pointCount,
                                               const OdGePoint2d* points) {
  const OdGeVector3d dir = odGsUnit(view.eyeVector()), x = odGsUnit(view.eyeXAxis()),
                     up = odGsUnit(dir.crossProduct(x));
  OdGeBoundBlock3d& block = m_box.block();
  if (pointCount == 0) {
    const double w = view.fieldWidth(), h = view.fieldHeight();
    // The field is centred on the target, so the block starts half a width and half a height away
    // from it, at the lowest depth.
    const OdGePoint3d base = view.target() - x * (w / 2) - up * (h / 2) + dir * low;
    const OdGeVector3d e1 = x * w, e2 = up * h, e3 = dir * (high - low);
    if (x.isEqualTo(OdGeVector3d::kXAxis) && up.isEqualTo(OdGeVector3d::kYAxis) &&
        dir.isEqualTo(OdGeVector3d::kZAxis))
      block.set(base, base + e1 + e2 + e3);
    else
      block.set(base, e1, e2, e3);
  } else {
    OdGePoint2d lo, hi;
    pointBounds(pointCount, points, lo, hi);
    // A zero-width selection still hits what lies under it: one pixel on every side.
    const double pixel = onePixel(view);
    // Selection points are in eye coordinates, so the block is laid out there and then moved to
    // world space.
    const OdGeMatrix3d toWorld = view.eyeToWorldMatrix();
    OdGePoint3d base(lo.x - pixel, lo.y - pixel, low);
    OdGeVector3d e1(hi.x - lo.x + 2 * pixel, 0, 0), e2(0, hi.y - lo.y + 2 * pixel, 0),
        e3(0, 0, high - low);
    base.transformBy(toWorld);
    e1.transformBy(toWorld);
    e2.transformBy(toWorld);
    e3.transformBy(toWorld);
    block.set(base, e1, e2, e3);
  }
  // When the region covers all the extents their own box replaces it, which spares later tests a
  // slanted block.
  const OdGeTol fine(1e-8, 1e-8);
  if (m_box.contains(extents, false, fine)) {
    block.set(extents.minPoint(), extents.maxPoint());
    return m_box;
  }
  if (!m_box.intersects(extents, false, OdGeContext::gTol)) return NoSpace::instance();
  odsiTightenToExtents(block, extents);
  return m_box;
}

const OdSiShape& ViewQueryShape::buildPerspective(const OdGsViewImpl& view,
                                                  const OdGeExtents3d& extents, double low,
                                                  double high, int pointCount,
                                                  const OdGePoint2d* points) {
  const double distance = view.focalLength();
  const OdGeVector3d dir = odGsUnit(view.eyeVector()),
                     up = odGsUnit(dir.crossProduct(odGsUnit(view.eyeXAxis())));
  const OdGePoint3d camera = view.target() + dir * distance;
  const OdGeVector3d x = odGsUnit((-dir).crossProduct(up));
  OdGeVector3d axis = -dir;
  double angle = 0.0, aspect = 1.0, extra = 0.0;
  if (pointCount == 0) {
    const double w = view.fieldWidth(), h = view.fieldHeight();
    // The angle at which the field height is seen from the camera: a height of 20 at distance 10
    // gives 2 * atan(1), or 90 degrees.
    angle = 2 * std::atan(h / (2 * distance));
    aspect = h > 0 ? w / h : 1.0;
  } else {
    OdGePoint2d lo, hi;
    pointBounds(pointCount, points, lo, hi);
    const double pixel = onePixel(view);
    double w = hi.x - lo.x, h = hi.y - lo.y;
    // Only a side without size is widened to a pixel here, so a single point still gives a volume
    // with some thickness.
    if (std::fabs(w) <= OdGeDefaultTol) w = pixel;
    if (std::fabs(h) <= OdGeDefaultTol) h = pixel;
    const double cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    const OdGePoint3d centre = view.target() + x * cx + up * cy;
    // The axis runs through the middle of the selection, so it leans away from the view direction
    // when the selection is off centre.
    axis = centre - camera;
    const double toCentre = axis.length();
    angle = 2 * std::atan(h / (2 * toCentre));
    aspect = h > 0 ? w / h : 1.0;
    const OdGePoint3d corner = centre + x * ((cx < 0 ? -w : w) / 2) + up * ((cy < 0 ? -h : h) / 2);
    // The corner furthest from the middle of the view is also the furthest from the camera. Its
    // excess over the focal length widens the depth range, because depth is measured along the
    // leaning axis: 12.5 against 10 gives 2.5.
    extra = (corner - camera).length() - distance;
  }
  // Converts eye depth into distance from the camera: with a focal length of 10, a depth range of
  // -5..2 becomes 8 to 15, and an extra of 2.5 makes it 5.5 to 17.5.
  const double nearDist = distance - high - extra, farDist = distance - low + extra;
  m_volume = Volume(camera, axis, up, x, aspect, angle, &nearDist, &farDist);
  const OdGeTol fine(1e-8, 1e-8);
  if (m_volume.contains(extents, false, fine)) {
    m_box.block().set(extents.minPoint(), extents.maxPoint());
    return m_box;
  }
  // Unlike the parallel block, the volume is returned without being tightened to the extents.
  if (m_volume.intersects(extents, false, OdGeContext::gTol)) return m_volume;
  return NoSpace::instance();
}

}  // namespace OdSi
