/*
 * Classifies a point set by growing it from the first point: the farthest point gives a line, the
 * point farthest from that line gives a plane, and the rest are tested against it. The plane fit
 * turns that class into an error code. Taking the farthest points keeps the directions well
 * conditioned.
 */
#include "platform/ge/OdGePlanarity.h"

#include <cmath>

OdGe::Planarity odgeCalculatePlanarity(const OdGePoint3d* points, unsigned count, OdGePlane& plane,
                                       const OdGeTol& tol) {
  plane = OdGePlane();
  if (count == 0) return OdGe::kLinear;
  const double t = tol.equalPoint();
  const OdGePoint3d& p0 = points[0];
  plane = OdGePlane(p0, OdGeVector3d::kZAxis);

  // The point farthest from the first fixes the line direction.
  unsigned far1 = 0;
  double best = 0.0;
  for (unsigned i = 1; i < count; ++i) {
    const double d = p0.distanceTo(points[i]);
    if (d > best) {
      best = d;
      far1 = i;
    }
  }
  // The plane set above, through the first point with a Z normal, is what the caller gets here.
  if (!(best > t)) return OdGe::kLinear;  // all within the tolerance of one point
  const OdGeVector3d dir = (points[far1] - p0) / best;

  // The point farthest from that line fixes the plane.
  unsigned far2 = 0;
  best = 0.0;
  for (unsigned i = 1; i < count; ++i) {
    // dir has unit length, so the cross product's length is the distance from the line.
    const double d = (points[i] - p0).crossProduct(dir).length();
    if (d > best) {
      best = d;
      far2 = i;
    }
  }
  if (!(best > t)) {
    plane = OdGePlane(p0, dir.perpVector());
    return OdGe::kLinear;
  }
  OdGeVector3d normal = dir.crossProduct(points[far2] - p0);
  normal.normalizeGetLength();
  plane = OdGePlane(p0, normal);
  for (unsigned i = 1; i < count; ++i)
    if (!(plane.distanceTo(points[i]) <= t)) return OdGe::kNonPlanar;
  return OdGe::kPlanar;
}

OdGe::Planarity odgeCalculatePlanarity(const OdGePoint3dArray& points, OdGePlane& plane, const OdGeTol& tol) {
  return odgeCalculatePlanarity(points.getPtr(), points.length(), plane, tol);
}

OdGe::ErrorCondition odgeFitPlane(const OdGePoint3d* points, unsigned count, OdGePlane& plane, const OdGeTol& tol) {
  if (count == 0) return OdGe::kDegenerateGeometry;
  switch (odgeCalculatePlanarity(points, count, plane, tol)) {
    case OdGe::kPlanar: return OdGe::kOk;
    case OdGe::kNonPlanar: return OdGe::kNonCoplanarGeometry;
    case OdGe::kLinear: break;
  }
  // A linear result covers two cases, told apart here: coinciding points or a true line.
  for (unsigned i = 1; i < count; ++i)
    if (!points[i].isEqualTo(points[0], tol)) return OdGe::kDegenerateGeometry;
  return OdGe::kSingularPoint;
}
