/*
 * Keeps a plane as an origin, two in-plane axes and a unit normal, and answers distance, side,
 * projection and intersection queries from them. Construction goes through the set functions,
 * which throw on degenerate input, while the trySet forms report it by returning false. Planes
 * given by a normal get their axes from the arbitrary-axis rule; planes given by two axes keep
 * those as they are, so the axes need be neither unit nor perpendicular. The normal follows u
 * cross v, and reversing and transforming preserve that. Distances use the normal, parameters use
 * the axes.
 */
#include "platform/ge/OdGePlane.h"
#include <cmath>
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeThrow.h"

// Constant initialisation makes these planes usable from other static initialisers, whatever order
// those run in.
constinit const OdGePlane OdGePlane::kXYPlane;
constinit const OdGePlane OdGePlane::kYZPlane(OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1),
                                              OdGeVector3d(1, 0, 0));
constinit const OdGePlane OdGePlane::kZXPlane(OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0),
                                              OdGeVector3d(0, 1, 0));

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal) { set(origin, normal); }

OdGePlane::OdGePlane(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
  set(p1, p2, p3);
}

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis,
                     const OdGeVector3d& vAxis) {
  set(origin, uAxis, vAxis);
}

OdGePlane::OdGePlane(double a, double b, double c, double d) { set(a, b, c, d); }

// Expects a unit normal; callers normalise first.
void OdGePlane::setFrame(const OdGePoint3d& origin, const OdGeVector3d& unitNormal) {
  OdGeVector3d z;
  OdGeMatrix3d::arbitraryAxis(unitNormal, m_uAxis, m_vAxis, z);
  m_normal = z;
  m_origin = origin;
}

// On failure the plane keeps its former value, because members are written only after the normal
// has passed.
bool OdGePlane::trySet(const OdGePoint3d& origin, const OdGeVector3d& normal) {
  OdGeVector3d n = normal;
  OdGe::ErrorCondition flag;
  n.normalize(OdGeContext::gTol, flag);
  if (flag != OdGe::kOk) return false;
  setFrame(origin, n);
  return true;
}

bool OdGePlane::trySet(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
  const OdGeVector3d a = p2 - p1, b = p3 - p1;
  OdGeVector3d n = a.crossProduct(b);
  // Collinear when the parallelogram's area is negligible against the sides' lengths.
  const double scale = a.length() * b.length();
  // The area is the product of the side lengths times the sine of the angle between them, so the
  // test below is about the angle and does not depend on the size of the triangle.
  const double area = n.length();
  if (!(scale > 0.0) || area <= OdGeContext::gTol.equalVector() * scale || area == 0.0)
    return false;
  setFrame(p1, n / area);
  return true;
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& normal) {
  if (!trySet(origin, normal)) odgeThrow(eInvalidInput);
  return *this;
}

OdGePlane& OdGePlane::set(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) {
  if (!trySet(p1, p2, p3)) odgeThrow(eDegenerateGeometry);
  return *this;
}

// The axis lengths set the parameter scale: with a u axis of length 2, a step of 1 in u moves 2
// units.
OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& uAxis,
                          const OdGeVector3d& vAxis) {
  OdGeVector3d n = uAxis.crossProduct(vAxis);
  const double scale = uAxis.length() * vAxis.length();
  const double len = n.length();
  if (!(scale > 0.0) || len == 0.0 || len <= OdGeContext::gTol.equalVector() * scale)
    odgeThrow(eDegenerateGeometry);
  m_origin = origin;
  m_uAxis = uAxis;
  m_vAxis = vAxis;
  m_normal = n / len;
  return *this;
}

// For 2z - 6 = 0 the squared length is 4 and d / len2 is -1.5, which puts the origin at (0, 0, 3).
OdGePlane& OdGePlane::set(double a, double b, double c, double d) {
  const OdGeVector3d n(a, b, c);
  const double len2 = n.lengthSqrd();
  if (!(len2 > 0.0) || !std::isfinite(len2)) odgeThrow(eInvalidInput);
  // The point of the plane nearest the world origin.
  return set(OdGePoint3d::kOrigin - n * (d / len2), n);
}

void OdGePlane::get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const {
  origin = m_origin;
  uAxis = m_uAxis;
  vAxis = m_vAxis;
}

void OdGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
  a = m_normal.x;
  b = m_normal.y;
  c = m_normal.z;
  // Chosen so that a*x + b*y + c*z + d is zero on the plane and equals the signed distance
  // elsewhere.
  d = -m_normal.dotProduct(m_origin.asVector());
}

// Returns an orthonormal frame, unlike get: x follows the u axis, and y is rebuilt from the
// normal, so it can differ from the v axis when the axes are skewed.
void OdGePlane::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis,
                               OdGeVector3d& yAxis) const {
  origin = m_origin;
  xAxis = m_uAxis;
  if (xAxis.normalizeGetLength() == 0.0) xAxis = m_normal.perpVector();
  yAxis = m_normal.crossProduct(xAxis);
  yAxis.normalizeGetLength();
}

// Flipping v together with the normal keeps the normal equal to u cross v: from X, Y, Z to X, -Y,
// -Z.
OdGePlane& OdGePlane::reverseNormal() {
  m_normal.negate();
  m_vAxis.negate();
  return *this;
}

double OdGePlane::signedDistanceTo(const OdGePoint3d& p) const {
  return (p - m_origin).dotProduct(m_normal);
}

double OdGePlane::distanceTo(const OdGePoint3d& p, const OdGeTol&) const {
  return std::fabs(signedDistanceTo(p));
}

bool OdGePlane::isOn(const OdGePoint3d& p, const OdGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

OdGe::PointOnPlane OdGePlane::pointSide(const OdGePoint3d& p, const OdGeTol& tol) const {
  const double d = signedDistanceTo(p);
  if (d > tol.equalPoint()) return OdGe::kOnPositiveSide;
  if (d < -tol.equalPoint()) return OdGe::kOnNegativeSide;
  return OdGe::kOnPlane;
}

bool OdGePlane::isParallelTo(const OdGePlane& other, const OdGeTol& tol) const {
  return m_normal.isParallelTo(other.m_normal, tol);
}

bool OdGePlane::isCoplanarTo(const OdGePlane& other, const OdGeTol& tol) const {
  // Once the normals are parallel, a single point of the other plane decides.
  return isParallelTo(other, tol) && isOn(other.m_origin, tol);
}

// Compares the frames, so the same geometric plane with another origin or other axes is not equal.
bool OdGePlane::isEqualTo(const OdGePlane& other, const OdGeTol& tol) const {
  return m_origin.isEqualTo(other.m_origin, tol) && m_uAxis.isEqualTo(other.m_uAxis, tol) &&
         m_vAxis.isEqualTo(other.m_vAxis, tol);
}

bool OdGePlane::project(const OdGePoint3d& p, const OdGeVector3d& direction,
                        OdGePoint3d& result) const {
  double t = 0.0;
  if (!intersectWithLine(p, direction, result, OdGeContext::gTol, &t)) {
    // With a direction parallel to the plane the caller gets the point itself back, along with
    // false.
    result = p;
    return false;
  }
  return true;
}

OdGePoint2d OdGePlane::paramOf(const OdGePoint3d& p, const OdGeTol&) const {
  // Solve (p − o) = u·U + v·V in the least-squares sense (U, V need not be orthogonal).
  const OdGeVector3d d = p - m_origin;
  // For U = (2, 0, 0), V = (1, 1, 0) and d = (3, 1, 0) the products are 4, 2 and 2, du is 6, dv is
  // 4 and det is 4, giving (1, 1).
  const double uu = m_uAxis.dotProduct(m_uAxis), uv = m_uAxis.dotProduct(m_vAxis),
               vv = m_vAxis.dotProduct(m_vAxis);
  const double du = d.dotProduct(m_uAxis), dv = d.dotProduct(m_vAxis);
  const double det = uu * vv - uv * uv;
  if (det == 0.0) return {};
  return {(du * vv - dv * uv) / det, (dv * uu - du * uv) / det};
}

// Treats the line as infinite, so param may be negative; it counts in lengths of lineDirection.
// Neither output is written on failure.
bool OdGePlane::intersectWithLine(const OdGePoint3d& linePoint, const OdGeVector3d& lineDirection,
                                  OdGePoint3d& result, const OdGeTol& tol, double* param) const {
  const double len = lineDirection.length();
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  const double dn = lineDirection.dotProduct(m_normal);
  // Parallel when the sine of the angle between line and plane is within tolerance.
  if (std::fabs(dn) <= tol.equalVector() * len) return false;
  const double t = -signedDistanceTo(linePoint) / dn;
  result = linePoint + lineDirection * t;
  if (param) *param = t;
  return true;
}

bool OdGePlane::intersectWith(const OdGePlane& other, OdGePoint3d& linePoint,
                              OdGeVector3d& lineDirection, const OdGeTol& tol) const {
  OdGeVector3d dir = m_normal.crossProduct(other.m_normal);
  if (dir.length() <= tol.equalVector()) return false;
  dir.normalizeGetLength();
  // The line point nearest the world origin: solve n1·p = d1, n2·p = d2, dir·p = 0.
  const double d1 = m_normal.dotProduct(m_origin.asVector());
  const double d2 = other.m_normal.dotProduct(other.m_origin.asVector());
  const OdGeVector3d n1 = m_normal, n2 = other.m_normal;
  const double n1n2 = n1.dotProduct(n2);
  // The squared sine of the angle between the unit normals; the parallel test above keeps
  // near-zero values out of the divisions.
  const double det = 1.0 - n1n2 * n1n2;
  const double c1 = (d1 - d2 * n1n2) / det;
  const double c2 = (d2 - d1 * n1n2) / det;
  linePoint = OdGePoint3d::kOrigin + n1 * c1 + n2 * c2;
  lineDirection = dir;
  return true;
}

// The normal is recomputed from the moved axes, because under non-uniform scaling a transformed
// normal would no longer be perpendicular. Members change only after the degenerate case has
// thrown.
OdGePlane& OdGePlane::transformBy(const OdGeMatrix3d& m) {
  OdGePoint3d o = m_origin;
  o.transformBy(m);
  OdGeVector3d u = m_uAxis, v = m_vAxis;
  u.transformBy(m);
  v.transformBy(m);
  OdGeVector3d n = u.crossProduct(v);
  if (n.normalizeGetLength() == 0.0) odgeThrow(eDegenerateGeometry);
  m_origin = o;
  m_uAxis = u;
  m_vAxis = v;
  m_normal = n;
  return *this;
}

void OdGePlane::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  if (!m_bounded) {
    uRange = OdGeInterval();
    vRange = OdGeInterval();
    return;
  }
  uRange = OdGeInterval(m_uLower, m_uUpper);
  vRange = OdGeInterval(m_vLower, m_vUpper);
}

void OdGePlane::setEnvelope(const OdGeInterval& uRange, const OdGeInterval& vRange) {
  // Both ranges must be bounded to count; otherwise the plane is unbounded and the old limits stay
  // stored but are not reported.
  m_bounded = uRange.isBounded() && vRange.isBounded();
  if (!m_bounded) return;
  m_uLower = uRange.lowerBound();
  m_uUpper = uRange.upperBound();
  m_vLower = vRange.lowerBound();
  m_vUpper = vRange.upperBound();
}
