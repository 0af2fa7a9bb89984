/*
 * Builds, combines, compares and inverts 4×4 transforms. Setters change the object and return it,
 * so calls chain; the static factories for single motions run a setter on a fresh identity.
 * Products funnel through setToProduct(), and inversion through the bool inverse(result, tol), to
 * which the throwing forms, isSingular(), setToAlignCoordSys() and worldToPlane(plane) add their
 * own tolerance. Rotation and line mirroring write the linear part first and multiply by it to
 * find the translation, so that order matters.
 */
#include "platform/ge/OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeThrow.h"

constinit const OdGeMatrix3d OdGeMatrix3d::kIdentity;

namespace {
// Relative pivot size below which a matrix counts as not invertible by inverse().
constexpr double kInverse3dTol = 1e-14;

// The tolerance is absolute up to length 1 and relative above it: with tol 1e-10, lengths near
// 1000 may differ by 1e-7.
bool lengthsEqual(double a, double b, double tol) {
  return std::fabs(a - b) <= tol * std::max({1.0, a, b});
}
}  // namespace

// Resets the bottom row too, which is why setters that fill only the upper three rows start here.
OdGeMatrix3d& OdGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

bool OdGeMatrix3d::isIdentity(const OdGeTol& tol) const { return isEqualTo(kIdentity, tol); }

// Uses one absolute tolerance, the equal-vector one, for axes, translation and bottom row alike.
// The negated <= makes a NaN count as a difference, which a plain > would miss.
bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(entry[r][c] - m.entry[r][c]) <= tol.equalVector())) return false;
  return true;
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const {
  OdGeMatrix3d r;
  return r.setToProduct(*this, m);
}

OdGeMatrix3d& OdGeMatrix3d::operator*=(const OdGeMatrix3d& m) { return postMultBy(m); }

OdGeMatrix3d& OdGeMatrix3d::preMultBy(const OdGeMatrix3d& left) { return setToProduct(left, OdGeMatrix3d(*this)); }

OdGeMatrix3d& OdGeMatrix3d::postMultBy(const OdGeMatrix3d& right) { return setToProduct(OdGeMatrix3d(*this), right); }

// The product is formed in a local buffer, so a or b may be this very matrix; writing straight
// into entry would spoil factors still to be read. With column vectors the result applies b first,
// then a.
OdGeMatrix3d& OdGeMatrix3d::setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b) {
  double r[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] +
                a.entry[i][2] * b.entry[2][j] + a.entry[i][3] * b.entry[3][j];
  std::copy(&r[0][0], &r[0][0] + 16, &entry[0][0]);
  return *this;
}

// Writes result only once success is certain, so result may be this matrix itself. tol is
// relative: to the product of the axis lengths in the affine branch, to the largest element in the
// projective one. A bottom row within gZeroTol of (0, 0, 0, 1) is treated as exactly that.
bool OdGeMatrix3d::inverse(OdGeMatrix3d& result, double tol) const {
  if (!isPerspective(OdGeContext::gZeroTol)) {
    // Affine: invert the linear part on its own so that a large translation cannot make a
    // small but sound scale look singular. Singular when the volume spanned by the axes is
    // negligible against the product of their lengths (a scale-free test).
    const OdGeVector3d cx = getCsXAxis(), cy = getCsYAxis(), cz = getCsZAxis();
    const double lx = cx.length(), ly = cy.length(), lz = cz.length();
    // Scale 1e-6 on all axes gives d = 1e-18 against a length product of 1e-18, ratio 1, so it
    // inverts. Judged by the largest element with a translation of 1e9 and tol 1e-14, the pivot
    // 1e-6 would fall below the limit 1e-5.
    const double d = det3x3();
    if (!(lx > 0.0 && ly > 0.0 && lz > 0.0) || !std::isfinite(d) ||
        std::fabs(d) <= tol * lx * ly * lz || d == 0.0)
      return false;
    const double(*e)[4] = entry;
    // Adjugate over determinant, hence the swapped indices: r[0][1] comes from the minor without
    // row 1 and column 0. The bottom row keeps its identity values.
    OdGeMatrix3d r;
    r.entry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / d;
    r.entry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / d;
    r.entry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / d;
    r.entry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / d;
    r.entry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / d;
    r.entry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / d;
    r.entry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / d;
    r.entry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / d;
    r.entry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / d;
    // From p' = L·p + t follows p = L⁻¹·p' − L⁻¹·t. r still has zero translation here, so only the
    // linear part acts.
    const OdGeVector3d t = -(r * translation());
    r.entry[0][3] = t.x;
    r.entry[1][3] = t.y;
    r.entry[2][3] = t.z;
    result = r;
    return true;
  }
  // Projective: Gauss-Jordan elimination with partial pivoting.
  double a[4][8];
  double maxAbs = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Left half the matrix, right half the identity: the row operations that reduce the left
      // half to the identity turn the right half into the inverse.
      a[i][j] = entry[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
      maxAbs = std::max(maxAbs, std::fabs(entry[i][j]));
    }
  if (!(maxAbs > 0.0) || !std::isfinite(maxAbs)) return false;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int i = col + 1; i < 4; ++i)
      if (std::fabs(a[i][col]) > std::fabs(a[pivot][col])) pivot = i;
    if (std::fabs(a[pivot][col]) <= tol * maxAbs) return false;
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
    const double p = a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] /= p;
    // Clears the column above and below the pivot, so no back substitution is needed. f is saved
    // because the inner loop overwrites a[i][col].
    for (int i = 0; i < 4; ++i) {
      if (i == col || a[i][col] == 0.0) continue;
      const double f = a[i][col];
      for (int j = 0; j < 8; ++j) a[i][j] -= f * a[col][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) result.entry[i][j] = a[i][j + 4];
  return true;
}

OdGeMatrix3d OdGeMatrix3d::inverse() const {
  OdGeMatrix3d r;
  if (!inverse(r, kInverse3dTol)) odgeThrow(eDegenerateGeometry);
  return r;
}

// The equal-vector tolerance replaces kInverse3dTol as the relative limit. isSingular() uses the
// same one, so when it returns false for a tolerance, this call does not throw for it.
OdGeMatrix3d OdGeMatrix3d::inverse(const OdGeTol& tol) const {
  OdGeMatrix3d r;
  if (!inverse(r, tol.equalVector())) odgeThrow(eDegenerateGeometry);
  return r;
}

OdGeMatrix3d& OdGeMatrix3d::invert() { return *this = inverse(); }

bool OdGeMatrix3d::isSingular(const OdGeTol& tol) const {
  OdGeMatrix3d r;
  return !inverse(r, tol.equalVector());
}

OdGeMatrix3d& OdGeMatrix3d::transposeIt() {
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const {
  OdGeMatrix3d m(*this);
  return m.transposeIt();
}

double OdGeMatrix3d::det3x3() const {
  const double(*e)[4] = entry;
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
         e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

double OdGeMatrix3d::det() const {
  const double(*e)[4] = entry;
  // Expansion by 2×2 minors of the first two rows and the last two.
  const double s0 = e[0][0] * e[1][1] - e[1][0] * e[0][1];
  const double s1 = e[0][0] * e[1][2] - e[1][0] * e[0][2];
  const double s2 = e[0][0] * e[1][3] - e[1][0] * e[0][3];
  const double s3 = e[0][1] * e[1][2] - e[1][1] * e[0][2];
  const double s4 = e[0][1] * e[1][3] - e[1][1] * e[0][3];
  const double s5 = e[0][2] * e[1][3] - e[1][2] * e[0][3];
  const double c5 = e[2][2] * e[3][3] - e[3][2] * e[2][3];
  const double c4 = e[2][1] * e[3][3] - e[3][1] * e[2][3];
  const double c3 = e[2][1] * e[3][2] - e[3][1] * e[2][2];
  const double c2 = e[2][0] * e[3][3] - e[3][0] * e[2][3];
  const double c1 = e[2][0] * e[3][2] - e[3][0] * e[2][2];
  const double c0 = e[2][0] * e[3][1] - e[3][0] * e[2][1];
  // Each s meets the c of the two remaining columns: s0 covers columns 0 and 1, c5 covers 2 and 3.
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool OdGeMatrix3d::isPerspective(const OdGeTol& tol) const {
  return std::fabs(entry[3][0]) > tol.equalPoint() || std::fabs(entry[3][1]) > tol.equalPoint() ||
         std::fabs(entry[3][2]) > tol.equalPoint() || std::fabs(entry[3][3] - 1.0) > tol.equalPoint();
}

bool OdGeMatrix3d::isScaledOrtho(const OdGeTol& tol) const {
  const OdGeVector3d x = getCsXAxis(), y = getCsYAxis(), z = getCsZAxis();
  return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && z.isPerpendicularTo(x, tol);
}

bool OdGeMatrix3d::isUniScaledOrtho(const OdGeTol& tol) const {
  if (!isScaledOrtho(tol)) return false;
  // All three pairs are compared because tolerant equality is not transitive: lx ≈ ly and ly ≈ lz
  // still let lx and lz differ by nearly twice the limit.
  const double lx = getCsXAxis().length(), ly = getCsYAxis().length(), lz = getCsZAxis().length();
  return lengthsEqual(lx, ly, tol.equalVector()) && lengthsEqual(ly, lz, tol.equalVector()) &&
         lengthsEqual(lx, lz, tol.equalVector());
}

double OdGeMatrix3d::scale() const {
  return std::max({getCsXAxis().length(), getCsYAxis().length(), getCsZAxis().length()});
}

double OdGeMatrix3d::norm() const {
  double s = 0.0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) s += entry[r][c] * entry[r][c];
  return std::sqrt(s);
}

OdGeMatrix3d& OdGeMatrix3d::setTranslation(const OdGeVector3d& v) {
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v) { return setToIdentity().setTranslation(v); }

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double s, const OdGePoint3d& centre) {
  return setToScaling(OdGeScale3d(s), centre);
}

// The translation keeps the centre fixed: with centre.x = 10 and sx = 3 it is 10·(1 − 3) = −20, so
// x = 10 stays at 30 − 20 = 10 and x = 11 goes to 13.
OdGeMatrix3d& OdGeMatrix3d::setToScaling(const OdGeScale3d& s, const OdGePoint3d& centre) {
  setToIdentity();
  entry[0][0] = s.sx;
  entry[1][1] = s.sy;
  entry[2][2] = s.sz;
  // p' = c + S(p − c)
  entry[0][3] = centre.x * (1.0 - s.sx);
  entry[1][3] = centre.y * (1.0 - s.sy);
  entry[2][3] = centre.z * (1.0 - s.sz);
  return *this;
}

// Rodrigues' formula, which needs a unit axis; the angle is in radians. A quarter turn about z has
// c = 0, s = 1, t = 1, hence entry[0][1] = −1 and entry[1][0] = 1: x turns into y. A zero-length
// axis leaves the identity.
OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& centre) {
  setToIdentity();
  OdGeVector3d k = axis;
  if (k.normalizeGetLength() == 0.0) return *this;
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  entry[0][0] = t * k.x * k.x + c;
  entry[0][1] = t * k.x * k.y - s * k.z;
  entry[0][2] = t * k.x * k.z + s * k.y;
  entry[1][0] = t * k.x * k.y + s * k.z;
  entry[1][1] = t * k.y * k.y + c;
  entry[1][2] = t * k.y * k.z - s * k.x;
  entry[2][0] = t * k.x * k.z - s * k.y;
  entry[2][1] = t * k.y * k.z + s * k.x;
  entry[2][2] = t * k.z * k.z + c;
  // The translation is still zero, so the product is pure rotation. In that quarter turn the
  // centre (1, 0, 0) goes to (0, 1, 0), and the translation (1, −1, 0) brings it back.
  const OdGeVector3d cv = centre.asVector();
  return setTranslation(cv - (*this * cv));
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePoint3d& p) {
  setToIdentity();
  entry[0][0] = entry[1][1] = entry[2][2] = -1.0;
  return setTranslation(p.asVector() * 2.0);
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePlane& plane) {
  // Householder reflection I − 2nnᵀ about the plane through its origin.
  const OdGeVector3d n = plane.normal();
  // The formula needs n of unit length. For the plane z = 5, entry[2][2] becomes 1 − 2 = −1 and
  // the translation 2·5 = 10, so z = 7 maps to 3.
  setToIdentity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] -= 2.0 * n[r] * n[c];
  const OdGeVector3d o = plane.pointOnPlane().asVector();
  return setTranslation(n * (2.0 * o.dotProduct(n)));
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePoint3d& linePoint, const OdGeVector3d& lineDirection) {
  // Reflection in a line: 2ddᵀ − I.
  OdGeVector3d d = lineDirection;
  setToIdentity();
  // A zero-length direction defines no line; the result is then the mirroring in linePoint.
  if (d.normalizeGetLength() == 0.0) return setToMirroring(linePoint);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = 2.0 * d[r] * d[c] - (r == c ? 1.0 : 0.0);
  const OdGeVector3d p = linePoint.asVector();
  return setTranslation(p - (*this * p));
}

OdGeMatrix3d& OdGeMatrix3d::setToProjection(const OdGePlane& plane, const OdGeVector3d& direction) {
  setToIdentity();
  const OdGeVector3d n = plane.normal();
  OdGeVector3d d = direction;
  if (d.normalizeGetLength() == 0.0) d = n;
  // With d of unit length and n the unit normal, dn is the cosine between them, so the in-plane
  // test below does not depend on the length passed in.
  double dn = d.dotProduct(n);
  if (std::fabs(dn) <= OdGeContext::gTol.equalVector()) {
    d = n;  // a direction within the plane cannot project onto it: fall back to orthogonal
    dn = 1.0;
  }
  // p' = p − d·((p − o)·n)/(d·n)
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] -= d[r] * n[c] / dn;
  // d appears over dn, so reversing the direction changes nothing. For direction (1, 0, −1) onto z
  // = 0, d/dn is (−1, 0, 1), giving entry[0][2] = 1 and entry[2][2] = 0: (0, 0, 5) lands on (5, 0,
  // 0).
  const double on = plane.pointOnPlane().asVector().dotProduct(n);
  return setTranslation(d * (on / dn));
}

OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                           const OdGeVector3d& yAxis, const OdGeVector3d& zAxis) {
  setToIdentity();
  for (int r = 0; r < 3; ++r) {
    entry[r][0] = xAxis[r];
    entry[r][1] = yAxis[r];
    entry[r][2] = zAxis[r];
    entry[r][3] = origin[r];
  }
  return *this;
}

void OdGeMatrix3d::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                  OdGeVector3d& zAxis) const {
  origin = getCsOrigin();
  xAxis = getCsXAxis();
  yAxis = getCsYAxis();
  zAxis = getCsZAxis();
}

// Takes a point's coordinates in the from frame and rebuilds it in the to frame. Axis lengths
// count: a from axis of length 1 and a to axis of length 2 double distances along it. Dependent
// from axes throw before setToProduct(), leaving this matrix unchanged.
OdGeMatrix3d& OdGeMatrix3d::setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                               const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                               const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                               const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis) {
  OdGeMatrix3d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
  OdGeMatrix3d fromInv;
  if (!from.inverse(fromInv, kInverse3dTol)) odgeThrow(eDegenerateGeometry);
  return setToProduct(to, fromInv);
}

void OdGeMatrix3d::arbitraryAxis(const OdGeVector3d& normal, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                 OdGeVector3d& zAxis) {
  zAxis = normal;
  if (zAxis.normalizeGetLength() == 0.0) {
    xAxis = OdGeVector3d::kXAxis;
    yAxis = OdGeVector3d::kYAxis;
    zAxis = OdGeVector3d::kZAxis;
    return;
  }
  // The limit applies to the unit normal, hence the normalisation above. Crossing z with a normal
  // close to z would give a vector near zero, so y is used there: (0, 0, −1) yields x = (−1, 0, 0)
  // and y = (0, 1, 0).
  constexpr double kNearZ = 1.0 / 64.0;
  if (std::fabs(zAxis.x) < kNearZ && std::fabs(zAxis.y) < kNearZ)
    xAxis = OdGeVector3d::kYAxis.crossProduct(zAxis);
  else
    xAxis = OdGeVector3d::kZAxis.crossProduct(zAxis);
  xAxis.normalizeGetLength();
  yAxis = zAxis.crossProduct(xAxis);
  yAxis.normalizeGetLength();
}

OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal) {
  OdGeVector3d x, y, z;
  arbitraryAxis(normal, x, y, z);
  OdGeMatrix3d m;
  return m.setCoordSystem(OdGePoint3d::kOrigin, x, y, z);
}

OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal) {
  // The frame is orthonormal: its inverse is its transpose.
  return planeToWorld(normal).transposeIt();
}

// Takes the in-plane axes from the plane itself, not from arbitraryAxis(), and keeps its origin.
// That translation is why the way back needs inverse(), where the normal-only form manages with a
// transpose.
OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGePlane& plane) {
  OdGePoint3d o;
  OdGeVector3d x, y;
  plane.getCoordSystem(o, x, y);
  OdGeMatrix3d m;
  return m.setCoordSystem(o, x, y, plane.normal());
}

OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGePlane& plane) {
  OdGeMatrix3d r;
  planeToWorld(plane).inverse(r, kInverse3dTol);  // an orthonormal frame always inverts
  return r;
}

// The setter returns a reference to the temporary; returning by value copies it before the
// temporary ends.
OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v) { return OdGeMatrix3d().setToTranslation(v); }

OdGeMatrix3d OdGeMatrix3d::scaling(double s, const OdGePoint3d& centre) {
  return OdGeMatrix3d().setToScaling(s, centre);
}

OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& centre) {
  return OdGeMatrix3d().setToRotation(angle, axis, centre);
}

OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePlane& plane) { return OdGeMatrix3d().setToMirroring(plane); }

OdGeMatrix3d OdGeMatrix3d::alignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                         const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                         const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                         const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis) {
  return OdGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                           toYAxis, toZAxis);
}
