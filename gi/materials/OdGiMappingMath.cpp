/*
 * Turns a point in projection space, with its normal where the formula reads one, into texture
 * coordinates. kindOf translates a record's code into a Kind, the predicates tell a caller what
 * that kind asks for, and project picks the formula. Nothing is kept between calls, so points can
 * be mapped in any order.
 */
#include <cmath>
#include <numbers>
#include "gi/materials/OdGiMapperItemEntry.h"
#include "platform/ge/OdGeVector3d.h"

namespace OdGiMappingMath {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kZeroTol = 1e-10;

// The angle that turns a onto b counter-clockwise about an axis they are both perpendicular to,
// from 0 to 2 pi.
double turnAbout(const OdGeVector3d& a, const OdGeVector3d& b, const OdGeVector3d& axis) {
  double angle = std::atan2(a.crossProduct(b).dotProduct(axis), a.dotProduct(b));
  if (angle < 0.0) angle += 2.0 * kPi;
  return angle;
}

// The side is chosen by the normal's largest component; a tie goes to x or y before z, and to x
// before y. The 1 - x and 1 - y forms make u grow to the right on each upright side seen from
// outside: normal (-1, 0, 0) with p.y = 0.25 gives u = 0.75.
OdGePoint2d box(const OdGePoint3d& p, const OdGeVector3d& n) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (az > std::max(ax, ay)) return n.z < 0.0 ? OdGePoint2d(1.0 - p.x, p.y) : OdGePoint2d(p.x, p.y);
  if (ax < ay) return n.y >= 0.0 ? OdGePoint2d(1.0 - p.x, p.z) : OdGePoint2d(p.x, p.z);
  return n.x < 0.0 ? OdGePoint2d(1.0 - p.y, p.z) : OdGePoint2d(p.y, p.z);
}

OdGePoint2d facePlanar(const OdGePoint3d& p, const OdGeVector3d& normal) {
  OdGeVector3d n = normal;
  const double length = n.length();
  n = length > kZeroTol ? n / length : OdGeVector3d(0.0, 0.0, 1.0);
  double e = 0.0;
  OdGeVector3d flat(n.x, n.y, 0.0);
  const double flatLength = flat.length();
  // A vertical normal has no horizontal direction to align, so e stays 0.
  if (flatLength > kZeroTol) {
    e = turnAbout(flat / flatLength, OdGeVector3d(0.0, -1.0, 0.0), OdGeVector3d::kZAxis);
    n = OdGeMatrix3d::rotation(e, OdGeVector3d::kZAxis) * n;
  }
  // After the first turn n lies in the YZ plane, so one turn about X brings it onto Z. Normal (1,
  // 0, 0) makes e and f both 270 degrees, and the point (x, y, z) maps to (y, z). Rotations alone
  // keep lengths on the face true.
  const double f =
      turnAbout(OdGeVector3d(0.0, n.y, n.z), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(f, OdGeVector3d::kXAxis) *
                            OdGeMatrix3d::rotation(e, OdGeVector3d::kZAxis);
  const OdGePoint3d q = turn * p;
  return {q.x, q.y};
}

OdGePoint2d arcCylinder(const OdGePoint3d& p) {
  const double r = std::sqrt(p.x * p.x + p.y * p.y);
  double u = 0.0;
  if (r > kZeroTol) {
    // The clamp keeps a rounded ratio from making acos answer NaN. The sign of y is lost, so u
    // runs from 0 to pi r and the two halves mirror each other: (0, 2) and (0, -2) both give u =
    // pi.
    const double c = std::clamp(p.x / r, -1.0, 1.0);
    u = r * std::acos(c);
  }
  return {u, p.z};
}
}  // namespace

Kind kindOf(OdInt32 projection) {
  // The labels are record codes and the results are Kind values of the same names: kFacePlanar is
  // 50 as a code but 4 as a Kind.
  switch (projection) {
    case OdGiMapperRecord::kPlanar:
      return kPlanar;
    case OdGiMapperRecord::kCylinder:
      return kCylinder;
    case OdGiMapperRecord::kSphere:
      return kSphere;
    case OdGiMapperRecord::kFacePlanar:
      return kFacePlanar;
    case OdGiMapperRecord::kFacePlanarFaceNormals:
      return kFacePlanarFaceNormals;
    case OdGiMapperRecord::kArcCylinder:
      return kArcCylinder;
    case OdGiMapperRecord::kCappedArcCylinder:
      return kCappedArcCylinder;
    case OdGiMapperRecord::kArcSphere:
      return kArcSphere;
    default:
      return kBox;
  }
}

bool needsNormals(Kind kind) {
  return kind == kBox || kind == kCylinder || kind == kFacePlanar ||
         kind == kFacePlanarFaceNormals || kind == kCappedArcCylinder;
}
bool usesVertexNormals(Kind kind) {
  return kind == kCylinder || kind == kFacePlanar || kind == kCappedArcCylinder;
}
bool onePerFace(Kind kind) { return kind == kCylinder || kind == kSphere; }

double azimuth(double x, double y) { return (std::atan2(-y, -x) + kPi) / (2.0 * kPi); }

OdGePoint2d project(Kind kind, const OdGePoint3d& p, const OdGeVector3d& n, double axisTolerance) {
  switch (kind) {
    case kPlanar:
      return {p.x, p.y};
    case kBox:
      return box(p, n);
    case kCylinder:
    case kSphere: {
      const bool onAxis = !(std::fabs(p.x) > axisTolerance || std::fabs(p.y) > axisTolerance);
      // The marker -10 lies outside the azimuth's range, so a caller can tell that the point has
      // no direction of its own.
      const double u = onAxis ? -10.0 : azimuth(p.x, p.y);
      if (kind == kCylinder) return {u, p.z};
      // v runs from 0 at the bottom pole through 0.5 at the equator to 1 at the top.
      return {u, (kPi - std::atan2(std::sqrt(p.x * p.x + p.y * p.y), p.z)) / kPi};
    }
    case kFacePlanar:
    case kFacePlanarFaceNormals:
      return facePlanar(p, n);
    case kArcCylinder:
      return arcCylinder(p);
    case kCappedArcCylinder:
      if (n.isParallelTo(OdGeVector3d::kZAxis)) return {p.x, p.y};
      return arcCylinder(p);
    case kArcSphere: {
      const bool onAxis = std::fabs(p.x) <= kZeroTol && std::fabs(p.y) <= kZeroTol;
      // The -10 marker would be scaled by the radius below, so a point on the axis takes the
      // middle, 0.5.
      const double s = onAxis ? 0.5 : azimuth(p.x, p.y);
      const double t = (kPi - std::atan2(std::sqrt(p.x * p.x + p.y * p.y), p.z)) / kPi;
      const double h = OdGeVector3d(p.x, p.y, p.z).length();
      return {h * s * kPi, h * t * kPi};
    }
  }
  return {p.x, p.y};
}

}  // namespace OdGiMappingMath
