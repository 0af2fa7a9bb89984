#include "platform/ge/OdGeVector2d.h"

#include <cmath>

#include "platform/ge/OdGeMathUtil.h"
#include "platform/ge/OdGeMatrix2d.h"
#include "platform/ge/OdGeThrow.h"

constinit const OdGeVector2d OdGeVector2d::kIdentity(0.0, 0.0);
constinit const OdGeVector2d OdGeVector2d::kXAxis(1.0, 0.0);
constinit const OdGeVector2d OdGeVector2d::kYAxis(0.0, 1.0);

bool OdGeVector2d::isEqualTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

double OdGeVector2d::length() const { return OdGeMath::norm2(x, y); }

OdGeVector2d OdGeVector2d::normal(const OdGeTol& tol) const {
  OdGeVector2d v(*this);
  return v.normalize(tol);
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol) {
  OdGe::ErrorCondition flag;
  normalize(tol, flag);
  if (flag != OdGe::kOk) odgeThrow(eInvalidInput);
  return *this;
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol, OdGe::ErrorCondition& flag) {
  const double len = length();
  if (len <= tol.equalVector() || !std::isfinite(len)) {
    flag = OdGe::k0This;
    return *this;
  }
  flag = OdGe::kOk;
  x /= len;
  y /= len;
  return *this;
}

double OdGeVector2d::normalizeGetLength(double tol) {
  const double len = length();
  if (len > tol && std::isfinite(len)) {
    x /= len;
    y /= len;
    return len;
  }
  return 0.0;
}

double OdGeVector2d::angle() const {
  if (x == 0.0 && y == 0.0) return 0.0;
  double a = std::atan2(y, x);
  if (a < 0.0) a += Oda2PI;
  if (a >= Oda2PI) a = 0.0;
  return a;
}

double OdGeVector2d::angleTo(const OdGeVector2d& v) const {
  // atan2 of cross and dot keeps full precision near 0 and π, unlike acos.
  return std::fabs(std::atan2(crossProduct(v), dotProduct(v)));
}

double OdGeVector2d::angleToCCW(const OdGeVector2d& v) const {
  double a = std::atan2(crossProduct(v), dotProduct(v));
  if (a < 0.0) a += Oda2PI;
  if (a >= Oda2PI) a = 0.0;
  return a;
}

OdGeVector2d& OdGeVector2d::rotateBy(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return set(x * c - y * s, x * s + y * c);
}

OdGeVector2d& OdGeVector2d::mirror(const OdGeVector2d& line) {
  const double len2 = line.lengthSqrd();
  if (len2 <= 0.0) return *this;
  // Reflection: 2·(v·d)d/|d|² − v.
  const double k = 2.0 * dotProduct(line) / len2;
  return set(line.x * k - x, line.y * k - y);
}

OdGeVector2d& OdGeVector2d::transformBy(const OdGeMatrix2d& m) { return setToProduct(m, *this); }

OdGeVector2d& OdGeVector2d::setToProduct(const OdGeMatrix2d& m, const OdGeVector2d& v) {
  const double vx = v.x, vy = v.y;
  return set(m.entry[0][0] * vx + m.entry[0][1] * vy, m.entry[1][0] * vx + m.entry[1][1] * vy);
}

OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v) {
  OdGeVector2d r;
  return r.setToProduct(m, v);
}

bool OdGeVector2d::isZeroLength(const OdGeTol& tol) const { return length() <= tol.equalVector(); }

bool OdGeVector2d::isUnitLength(const OdGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector2d::isParallelTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  const double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  // The sine of the angle between the directions.
  return std::fabs(crossProduct(v)) / (l1 * l2) <= tol.equalVector();
}

bool OdGeVector2d::isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  const double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  return (*this / l1 - v / l2).length() <= tol.equalVector();
}

bool OdGeVector2d::isPerpendicularTo(const OdGeVector2d& v, const OdGeTol& tol) const {
  const double l1 = length(), l2 = v.length();
  if (l1 <= tol.equalVector() || l2 <= tol.equalVector()) return false;
  return std::fabs(dotProduct(v)) / (l1 * l2) <= tol.equalVector();
}
