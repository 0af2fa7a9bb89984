#include "platform/ge/OdGeVector3d.h"

#include <cmath>

#include "platform/ge/OdGeMathUtil.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"

constinit const OdGeVector3d OdGeVector3d::kIdentity(0.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kXAxis(1.0, 0.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kYAxis(0.0, 1.0, 0.0);
constinit const OdGeVector3d OdGeVector3d::kZAxis(0.0, 0.0, 1.0);

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double OdGeVector3d::length() const { return OdGeMath::norm3(x, y, z); }

OdGeVector3d OdGeVector3d::normal(const OdGeTol& tol) const {
  OdGeVector3d v(*this);
  return v.normalize(tol);
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol) {
  OdGe::ErrorCondition flag;
  normalize(tol, flag);
  if (flag != OdGe::kOk) odgeThrow(eInvalidInput);
  return *this;
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol, OdGe::ErrorCondition& flag) {
  const double len = length();
  if (len <= tol.equalVector() || !std::isfinite(len)) {
    flag = OdGe::k0This;
    return *this;
  }
  flag = OdGe::kOk;
  x /= len;
  y /= len;
  z /= len;
  return *this;
}

double OdGeVector3d::normalizeGetLength(double tol) {
  const double len = length();
  if (len > tol && std::isfinite(len)) {
    x /= len;
    y /= len;
    z /= len;
    return len;
  }
  return 0.0;
}

double OdGeVector3d::angleTo(const OdGeVector3d& v) const {
  // atan2 of |cross| and dot keeps full precision near 0 and π, unlike acos.
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double OdGeVector3d::angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const {
  const OdGeVector3d c = crossProduct(v);
  const double a = std::atan2(c.length(), dotProduct(v));
  if (c.dotProduct(reference) < 0.0) {
    const double b = Oda2PI - a;
    return b >= Oda2PI ? 0.0 : b;
  }
  return a;
}

OdGeVector3d& OdGeVector3d::rotateBy(double angle, const OdGeVector3d& axis) {
  OdGeVector3d k = axis;
  if (k.normalizeGetLength() == 0.0) return *this;
  // Rodrigues: v·cos + (k×v)·sin + k(k·v)(1 − cos).
  const double c = std::cos(angle), s = std::sin(angle);
  const OdGeVector3d v = *this;
  return *this = v * c + k.crossProduct(v) * s + k * (k.dotProduct(v) * (1.0 - c));
}

OdGeVector3d& OdGeVector3d::mirror(const OdGeVector3d& planeNormal) {
  const double len2 = planeNormal.lengthSqrd();
  if (len2 <= 0.0) return *this;
  return *this -= planeNormal * (2.0 * dotProduct(planeNormal) / len2);
}

OdGeVector3d OdGeVector3d::perpVector() const {
  OdGeVector3d n = *this;
  if (n.normalizeGetLength() == 0.0) return kIdentity;
  OdGeVector3d xAxis, yAxis, zAxis;
  OdGeMatrix3d::arbitraryAxis(n, xAxis, yAxis, zAxis);
  return xAxis;
}

OdGeVector3d OdGeVector3d::orthoProject(const OdGeVector3d& planeNormal) const {
  OdGe::ErrorCondition flag;
  return orthoProject(planeNormal, flag);
}

OdGeVector3d OdGeVector3d::orthoProject(const OdGeVector3d& planeNormal, OdGe::ErrorCondition& flag) const {
  OdGeVector3d n = planeNormal;
  if (n.normalizeGetLength() == 0.0) {
    flag = OdGe::k0Arg1;
    return *this;
  }
  flag = OdGe::kOk;
  return *this - n * dotProduct(n);
}

OdGeVector3d OdGeVector3d::project(const OdGeVector3d& planeNormal, const OdGeVector3d& dir) const {
  OdGe::ErrorCondition flag;
  return project(planeNormal, dir, flag);
}

OdGeVector3d OdGeVector3d::project(const OdGeVector3d& planeNormal, const OdGeVector3d& dir,
                                   OdGe::ErrorCondition& flag) const {
  OdGeVector3d n = planeNormal;
  OdGeVector3d d = dir;
  if (n.normalizeGetLength() == 0.0) {
    flag = OdGe::k0Arg1;
    return *this;
  }
  if (d.normalizeGetLength() == 0.0) {
    flag = OdGe::k0Arg2;
    return *this;
  }
  const double dn = d.dotProduct(n);
  if (std::fabs(dn) <= OdGeContext::gTol.equalVector()) {
    flag = OdGe::kPerpendicularArg1Arg2;
    return *this;
  }
  flag = OdGe::kOk;
  return *this - d * (dotProduct(n) / dn);
}

OdGeVector2d OdGeVector3d::convert2d(const OdGePlane& plane) const {
  OdGePoint3d o;
  OdGeVector3d xAxis, yAxis;
  plane.getCoordSystem(o, xAxis, yAxis);
  return {dotProduct(xAxis), dotProduct(yAxis)};
}

OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m) { return setToProduct(m, *this); }

OdGeVector3d& OdGeVector3d::setToProduct(const OdGeMatrix3d& m, const OdGeVector3d& v) {
  const double vx = v.x, vy = v.y, vz = v.z;
  return set(m.entry[0][0] * vx + m.entry[0][1] * vy + m.entry[0][2] * vz,
             m.entry[1][0] * vx + m.entry[1][1] * vy + m.entry[1][2] * vz,
             m.entry[2][0] * vx + m.entry[2][1] * vy + m.entry[2][2] * vz);
}

OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v) {
  OdGeVector3d r;
  return r.setToProduct(m, v);
}

bool OdGeVector3d::isZeroLength(const OdGeTol& tol) const { return length() <= tol.equalVector(); }

bool OdGeVector3d::isUnitLength(const OdGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector3d::isParallelTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  const double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  // The sine of the angle between the directions.
  return crossProduct(v).length() / (l1 * l2) <= tol.equalVector();
}

bool OdGeVector3d::isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  const double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  return (*this / l1 - v / l2).length() <= tol.equalVector();
}

bool OdGeVector3d::isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  const double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  return std::fabs(dotProduct(v)) / (l1 * l2) <= tol.equalVector();
}

OdGeVector3d& OdGeVector3d::setLength(double newLength) {
  if (normalizeGetLength() != 0.0) *this *= newLength;
  return *this;
}

unsigned OdGeVector3d::largestElement() const {
  const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  if (ax >= ay && ax >= az) return 0;
  return ay >= az ? 1 : 2;
}
