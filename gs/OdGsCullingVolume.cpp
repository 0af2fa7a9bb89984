/*
 * Tests boxes, spheres and oriented boxes against what a view's camera shows and answers outside,
 * intersects or inside. An ortho volume tests in plan while it is an upright rectangle, and
 * against four side planes once a transform or an oblique view direction has made it a view box. A
 * frustum tests against whichever of its planes are enabled and within its plane count. The plane
 * tests share one convention, normals pointing inwards, so a negative distance means outside.
 * Setting, transforming or copying a volume changes the state that classify later reads.
 */
#include "gs/OdGsCullingVolume.h"
#include <algorithm>
#include <cmath>
#include <span>
#include "gs/OdGsNumerics.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsCullingVolume, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdGsOrthoCullingVolume, OdGsCullingVolume, OdGsOrthoCullingVolumeImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGsFrustumCullingVolume, OdGsCullingVolume, OdGsFrustumCullingVolumeImpl)

namespace {

using Classification = OdGsCullingVolume::Classification;

// A boundary reduced to what the tests need. Distances are true lengths only while the normal has
// unit length, which the sphere and oriented box tests rely on when they compare them with a
// radius.
struct SidePlane {
  OdGePoint3d point;
  OdGeVector3d normal;  // unit, towards the inside
  double distance(const OdGePoint3d& p) const { return normal.dotProduct(p - point); }
};

// Where the box's corner farthest along the normal lies decides outside; the nearest, inside.
template <class Planes>
Classification classifyBox(const OdGeExtents3d& box, const Planes& planes) {
  // Stays true only while no plane has the nearest corner behind it. One plane with the farthest
  // corner behind it settles the answer at once, so the order of the planes never changes the
  // result.
  bool inside = true;
  for (const SidePlane& plane : planes) {
    OdGePoint3d far, near;
    // The sign of each normal component picks the corner without trying all eight. For the normal
    // (1,0,0) through x = 0 and a box from x = -1 to 3, far.x is 3 and near.x is -1, so the box
    // intersects.
    for (unsigned axis = 0; axis < 3; ++axis) {
      const bool positive = plane.normal[axis] > 0;
      far[axis] = positive ? box.maxPoint()[axis] : box.minPoint()[axis];
      near[axis] = positive ? box.minPoint()[axis] : box.maxPoint()[axis];
    }
    if (plane.distance(far) < 0) return OdGsCullingVolume::kCullOutside;
    if (plane.distance(near) < 0) inside = false;
  }
  // A box beyond a corner of the volume, yet not wholly behind any single plane, also ends here as
  // intersecting. The answer errs towards drawing.
  return inside ? OdGsCullingVolume::kCullInside : OdGsCullingVolume::kCullIntersects;
}

// The block's centre, unit directions and half extents, worked out once per test.
struct OrientedBox {
  OdGePoint3d center;
  OdGeVector3d axis[3];
  double half[3];
  explicit OrientedBox(const OdGeBoundBlock3d& block) {
    OdGeVector3d dirs[3];
    OdGePoint3d base;
    block.get(base, dirs[0], dirs[1], dirs[2]);
    center = base;
    for (int i = 0; i < 3; ++i) {
      axis[i] = dirs[i];
      // An edge of zero length is left undivided, which avoids NaN. Its half extent is 0, so a
      // flat or linear block still gives a usable centre and radius.
      const double length = dirs[i].length();
      if (length >= 1e-300) axis[i] /= length;
      half[i] = length / 2;
      // The block's base is a corner; half of each edge in turn moves it to the middle.
      center += axis[i] * half[i];
    }
  }
};

template <class Planes>
Classification classifyOrientedBox(const OdGeBoundBlock3d& block, const Planes& planes) {
  const OrientedBox box(block);
  bool inside = true;
  for (const SidePlane& plane : planes) {
    // The radius is the block's reach from its centre along the plane normal. With half extents 2,
    // 1, 1 on the world axes and the normal (1,0,0) it is 2, so a centre at distance 1 intersects,
    // at 2 is inside and at -3 is outside.
    double radius = 0.0;
    for (int i = 0; i < 3; ++i)
      radius += std::fabs(plane.normal.dotProduct(box.axis[i])) * box.half[i];
    const double delta = plane.distance(box.center);
    if (delta < -radius) return OdGsCullingVolume::kCullOutside;
    if (delta < radius) inside = false;
  }
  return inside ? OdGsCullingVolume::kCullInside : OdGsCullingVolume::kCullIntersects;
}

// Accepts only matrices that keep an upright rectangle upright: scaling along x and y, mirroring
// included, and any translation. Rotation, shear, a change of z scale or a projective row is
// refused, and so is a quarter turn, because m(0,0) is then zero.
bool isPlanTransform(const OdGeMatrix3d& m) {
  auto zero = [](double v) { return std::fabs(v) <= OdGeDefaultTol; };
  const bool xAlong = zero(m(1, 0)) && zero(m(2, 0)) && !zero(m(0, 0));
  const bool yAlong = zero(m(0, 1)) && zero(m(2, 1)) && !zero(m(1, 1));
  const bool zUnit = zero(m(0, 2)) && zero(m(1, 2)) && zero(m(2, 2) - 1.0);
  const bool affine = zero(m(3, 0)) && zero(m(3, 1)) && zero(m(3, 2)) && zero(m(3, 3) - 1.0);
  return xAlong && yAlong && zUnit && affine;
}

}  // namespace

// ---- ortho ----

void OdGsOrthoCullingVolumeImpl::setOrtho(const OdGePoint3d& center, const OdGeVector3d& viewDir,
                                          const OdGeVector3d& upVector, double w, double h) {
  const OdGeTol tol(OdGeDefaultTol);
  // Parallel also accepts the opposite direction, so a view from below or with up along -Y takes
  // the rectangle too; the rectangle is symmetric about its centre, so its edges are the same.
  if (viewDir.isParallelTo(OdGeVector3d::kZAxis, tol) &&
      upVector.isParallelTo(OdGeVector3d::kYAxis, tol)) {
    m_form = kPlanRect;
    // Centre (10,5) with width 8 and height 4 gives 6, 3, 14, 7.
    m_planRect[0] = center.x - w / 2;
    m_planRect[1] = center.y - h / 2;
    m_planRect[2] = center.x + w / 2;
    m_planRect[3] = center.y + h / 2;
    m_planZ = center.z;
    return;
  }
  m_form = kViewBox;
  const OdGeVector3d d = odGsUnit(viewDir), u = odGsUnit(upVector), r = odGsUnit(d.crossProduct(u));
  // The base is the corner half a width, half a height and half a unit of depth back from the
  // centre, so the box is one unit deep around it. That depth is nominal, as classifyViewBox
  // builds no plane from it.
  const OdGePoint3d base = center - r * (w / 2) - u * (h / 2) - d * 0.5;
  m_viewBox.set(base, r * w, u * h, d);
}

Classification OdGsOrthoCullingVolumeImpl::classify(const OdGsCullShape& shape) const {
  return m_form == kPlanRect ? classifyPlanRect(shape) : classifyViewBox(shape);
}

Classification OdGsOrthoCullingVolumeImpl::classifyPlanRect(const OdGsCullShape& shape) const {
  const double xmin = m_planRect[0], ymin = m_planRect[1], xmax = m_planRect[2],
               ymax = m_planRect[3];
  switch (shape.kind()) {
    case OdGsCullShape::kCullBox: {
      const OdGeExtents3d& b = static_cast<const OdGsCullBox&>(shape).box;
      // The comparisons are strict, so a box that only touches an edge from outside counts as
      // intersecting. The initial inverted rectangle, with its minimum at 1e20, puts ordinary
      // boxes outside.
      if (b.maxPoint().x < xmin || b.minPoint().x > xmax || b.maxPoint().y < ymin ||
          b.minPoint().y > ymax)
        return kCullOutside;
      if (b.minPoint().x >= xmin && b.maxPoint().x <= xmax && b.minPoint().y >= ymin &&
          b.maxPoint().y <= ymax)
        return kCullInside;
      return kCullIntersects;
    }
    case OdGsCullShape::kCullSphere: {
      const auto& s = static_cast<const OdGsCullSphere&>(shape);
      // Distance from the centre to the rectangle on each axis, 0 when within its range. For the
      // rectangle 6, 3, 14, 7 and a centre at (17,11) they are 3 and 4, so a radius of 4.9 is
      // outside although it reaches past each edge line taken alone.
      const double dx = std::max({xmin - s.center.x, 0.0, s.center.x - xmax});
      const double dy = std::max({ymin - s.center.y, 0.0, s.center.y - ymax});
      const double r = s.radius;
      if (dx * dx + dy * dy > r * r) return kCullOutside;
      // Not being outside, the sphere is inside only if the nearest edge on both axes is at least
      // a radius away.
      const double edgeX = std::min(std::fabs(s.center.x - xmin), std::fabs(s.center.x - xmax));
      const double edgeY = std::min(std::fabs(s.center.y - ymin), std::fabs(s.center.y - ymax));
      return edgeX < r || edgeY < r ? kCullIntersects : kCullInside;
    }
    case OdGsCullShape::kCullOrientedBox: {
      // The normals lie in the XY plane, so the z of 0 in these points has no effect on the
      // distances.
      const SidePlane planes[4] = {{OdGePoint3d(xmin, ymin, 0), OdGeVector3d::kXAxis},
                                   {OdGePoint3d(xmin, ymin, 0), OdGeVector3d::kYAxis},
                                   {OdGePoint3d(xmax, ymin, 0), -OdGeVector3d::kXAxis},
                                   {OdGePoint3d(xmin, ymax, 0), -OdGeVector3d::kYAxis}};
      return classifyOrientedBox(static_cast<const OdGsCullOrientedBox&>(shape).block, planes);
    }
  }
  // A kind the switch does not know is reported as intersecting, so it is never culled by mistake.
  return kCullIntersects;
}

Classification OdGsOrthoCullingVolumeImpl::classifyViewBox(const OdGsCullShape& shape) const {
  OdGePoint3d base;
  OdGeVector3d first, second, depth;
  m_viewBox.get(base, first, second, depth);
  const OdGeVector3d n1 = odGsUnit(first), n2 = odGsUnit(second);
  // Two planes pass through the base and two through the opposite edges with their normals turned
  // round, so all four face inwards. The depth direction gets none.
  const SidePlane planes[4] = {{base, n1}, {base, n2}, {base + first, -n1}, {base + second, -n2}};
  switch (shape.kind()) {
    case OdGsCullShape::kCullBox:
      return classifyBox(static_cast<const OdGsCullBox&>(shape).box, planes);
    case OdGsCullShape::kCullSphere: {
      const auto& s = static_cast<const OdGsCullSphere&>(shape);
      // The sphere is measured from the box's middle along the two side directions, where the
      // rectangle becomes the ranges -a to a and -b to b. The rest follows the plan test.
      const OdGeVector3d offset = s.center - (base + (first + second + depth) * 0.5);
      const double p = offset.dotProduct(n1), q = offset.dotProduct(n2);
      const double a = first.length() / 2, b = second.length() / 2, r = s.radius;
      const double ex = std::max(std::fabs(p) - a, 0.0), ey = std::max(std::fabs(q) - b, 0.0);
      if (ex * ex + ey * ey > r * r) return kCullOutside;
      return std::fabs(std::fabs(p) - a) < r || std::fabs(std::fabs(q) - b) < r ? kCullIntersects
                                                                                : kCullInside;
    }
    case OdGsCullShape::kCullOrientedBox:
      return classifyOrientedBox(static_cast<const OdGsCullOrientedBox&>(shape).block, planes);
  }
  return kCullIntersects;
}

void OdGsOrthoCullingVolumeImpl::transformBy(const OdGeMatrix3d& m) {
  if (m_form == kPlanRect) {
    // An empty rectangle stays empty: turned into a box it would span inverted edges.
    if (m_planRect[0] > m_planRect[2] || m_planRect[1] > m_planRect[3]) return;
    if (isPlanTransform(m)) {
      const double x1 = m(0, 0) * m_planRect[0] + m(0, 3), x2 = m(0, 0) * m_planRect[2] + m(0, 3);
      const double y1 = m(1, 1) * m_planRect[1] + m(1, 3), y2 = m(1, 1) * m_planRect[3] + m(1, 3);
      // A negative scale swaps the edges, so they are sorted again: x from 6 to 14 under scale -1
      // and shift 2 gives -4 and -12, stored as -12 to -4.
      m_planRect[0] = std::min(x1, x2);
      m_planRect[2] = std::max(x1, x2);
      m_planRect[1] = std::min(y1, y2);
      m_planRect[3] = std::max(y1, y2);
      m_planZ += m(2, 3);
      return;
    }
    // From here the volume stays a view box; later transforms never turn it back into a rectangle.
    // The box is built one unit deep around m_planZ, as setOrtho does, and then transformed below.
    m_form = kViewBox;
    m_viewBox.set(OdGePoint3d(m_planRect[0], m_planRect[1], m_planZ - 0.5),
                  OdGeVector3d(m_planRect[2] - m_planRect[0], 0, 0),
                  OdGeVector3d(0, m_planRect[3] - m_planRect[1], 0), OdGeVector3d(0, 0, 1));
  }
  OdGePoint3d base;
  OdGeVector3d dirs[3];
  m_viewBox.get(base, dirs[0], dirs[1], dirs[2]);
  base.transformBy(m);
  for (auto& dir : dirs) dir.transformBy(m);
  const OdGeTol tol(OdGeDefaultTol);
  // While the edges still run along the positive world axes, the box is set from two opposite
  // corners, which drops the tiny off-axis parts within tolerance. A turned or mirrored box keeps
  // its three edge vectors.
  if (dirs[0].isCodirectionalTo(OdGeVector3d::kXAxis, tol) &&
      dirs[1].isCodirectionalTo(OdGeVector3d::kYAxis, tol) &&
      dirs[2].isCodirectionalTo(OdGeVector3d::kZAxis, tol))
    m_viewBox.set(base, base + OdGeVector3d(dirs[0].x, dirs[1].y, dirs[2].z));
  else
    m_viewBox.set(base, dirs[0], dirs[1], dirs[2]);
}

void OdGsOrthoCullingVolumeImpl::copyFrom(const OdRxObject* source) {
  const auto* other = dynamic_cast<const OdGsOrthoCullingVolumeImpl*>(source);
  // A null source fails the cast as well and throws here, before any member has changed.
  if (!other) throw OdError(eNotApplicable);
  m_form = other->m_form;
  // Only the data of the active form is copied. The other form's members keep their old values,
  // which classify does not read.
  if (m_form == kPlanRect) {
    std::copy(std::begin(other->m_planRect), std::end(other->m_planRect), m_planRect);
    m_planZ = other->m_planZ;
  } else {
    m_viewBox = other->m_viewBox;
  }
}

// ---- frustum ----

void OdGsFrustumCullingVolumeImpl::setFrustum(const OdGePoint3d& origin,
                                              const OdGeVector3d& direction,
                                              const OdGeVector3d& upVector, double fovAngle,
                                              double aspect, unsigned planeCount, double nearDist,
                                              double farDist) {
  // The size is taken at the near plane: an angle of 90 degrees and a near distance of 10 give
  // height 20, and an aspect of 1.5 gives width 30.
  const double height = 2 * std::tan(fovAngle / 2) * nearDist;
  setUp(origin, direction, upVector, height * aspect, height, planeCount, nearDist, farDist);
}

void OdGsFrustumCullingVolumeImpl::setFrustumByAngles(const OdGePoint3d& origin,
                                                      const OdGeVector3d& direction,
                                                      const OdGeVector3d& upVector,
                                                      double widthAngle, bool secondIsAspect,
                                                      double second, unsigned planeCount,
                                                      double nearDist, double farDist) {
  const double width = 2 * std::tan(widthAngle / 2) * nearDist;
  // With a width of 20, a ratio of 2 gives height 10; otherwise the second angle is used just like
  // the first.
  const double height = secondIsAspect ? width / second : 2 * std::tan(second / 2) * nearDist;
  setUp(origin, direction, upVector, width, height, planeCount, nearDist, farDist);
}

void OdGsFrustumCullingVolumeImpl::setUp(const OdGePoint3d& origin, const OdGeVector3d& direction,
                                         const OdGeVector3d& upVector, double w, double h,
                                         unsigned planeCount, double nearDist, double farDist) {
  // The clamp keeps later loops within the six-element arrays. A count of 4 uses the sides alone,
  // 5 adds the near plane and 6 the far one.
  m_planeCount = std::min(planeCount, 6u);
  const OdGeVector3d d = odGsUnit(direction), u = odGsUnit(upVector), r = odGsUnit(d.crossProduct(u));
  const OdGePoint3d nearCenter = origin + d * nearDist, farCenter = origin + d * farDist;
  // The corners run round the near rectangle, so corner i and the next one bound side i.
  const OdGePoint3d corners[4] = {
      nearCenter - r * (w / 2) - u * (h / 2), nearCenter + r * (w / 2) - u * (h / 2),
      nearCenter + r * (w / 2) + u * (h / 2), nearCenter - r * (w / 2) + u * (h / 2)};
  for (int i = 0; i < 4; ++i) {
    // Each side plane holds the origin and one near edge. If the corner falls on the origin, the
    // edge has no length or the two are parallel, no normal exists and the side stays disabled.
    const OdGeVector3d a = origin - corners[i], b = corners[(i + 1) % 4] - corners[i];
    OdGeVector3d normal = a.crossProduct(b);
    m_planeEnabled[i] = 0;
    if (a.length() < 1e-100 || b.length() < 1e-100 || normal.normalizeGetLength(1e-300) == 0.0)
      continue;
    // Negative angles mirror the corners; the inside is wherever the near centre lies.
    if (normal.dotProduct(nearCenter - corners[i]) < 0) normal = -normal;
    m_planes[i] = OdGePlane(corners[i], normal);
    m_planeEnabled[i] = 1;
  }
  // A zero direction leaves nothing to bound the depth with.
  m_planeEnabled[4] = m_planes[4].trySet(nearCenter, d) ? 1 : 0;
  m_planeEnabled[5] = m_planes[5].trySet(farCenter, -d) ? 1 : 0;
}

Classification OdGsFrustumCullingVolumeImpl::classify(const OdGsCullShape& shape) const {
  SidePlane planes[6];
  unsigned count = 0;
  // Disabled planes are skipped and the rest packed to the front, so the tests see only valid
  // normals.
  for (unsigned i = 0; i < m_planeCount; ++i)
    if (m_planeEnabled[i]) planes[count++] = {m_planes[i].pointOnPlane(), m_planes[i].normal()};
  const std::span<const SidePlane> used(planes, count);
  // With no plane to bound it, the volume contains everything.
  if (count == 0) return kCullInside;
  switch (shape.kind()) {
    case OdGsCullShape::kCullBox:
      return classifyBox(static_cast<const OdGsCullBox&>(shape).box, used);
    case OdGsCullShape::kCullSphere: {
      const auto& s = static_cast<const OdGsCullSphere&>(shape);
      bool crossing = false;
      for (const SidePlane& plane : used) {
        const double delta = plane.distance(s.center);
        // The sphere is outside once its centre lies more than a radius behind one plane; nearer
        // than a radius on either side, it crosses that plane.
        if (delta < -s.radius) return kCullOutside;
        if (delta < s.radius) crossing = true;
      }
      return crossing ? kCullIntersects : kCullInside;
    }
    case OdGsCullShape::kCullOrientedBox:
      return classifyOrientedBox(static_cast<const OdGsCullOrientedBox&>(shape).block, used);
  }
  return kCullIntersects;
}

void OdGsFrustumCullingVolumeImpl::transformBy(const OdGeMatrix3d& m) {
  for (unsigned i = 0; i < m_planeCount; ++i)
    if (m_planeEnabled[i]) m_planes[i].transformBy(m);
}

void OdGsFrustumCullingVolumeImpl::copyFrom(const OdRxObject* source) {
  const auto* other = dynamic_cast<const OdGsFrustumCullingVolumeImpl*>(source);
  if (!other) throw OdError(eNotApplicable);
  m_planeCount = other->m_planeCount;
  // Planes beyond the count are not copied, and classify and transformBy stop at the count too.
  for (unsigned i = 0; i < m_planeCount; ++i) {
    m_planes[i] = other->m_planes[i];
    m_planeEnabled[i] = other->m_planeEnabled[i];
  }
}
