/*
 * Builds, combines, compares and inverts 3x3 matrices for 2D transformations acting on column
 * vectors: the first two columns hold the images of the axes and the third the translation. The
 * setTo builders start from identity, write the linear part and then add a translation that keeps
 * the chosen centre or line fixed. Products go through setToProduct() and inversions through the
 * two-argument inverse(), whose boolean result the no-argument form turns into an exception.
 */
#include "platform/ge/OdGeMatrix2d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeThrow.h"

// constinit forces initialisation at compile time, so static initialisers in other source files
// can already use it.
constinit const OdGeMatrix2d OdGeMatrix2d::kIdentity;

namespace {
constexpr double kInverse2dTol = 1e-14;
}

OdGeMatrix2d& OdGeMatrix2d::setToIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

bool OdGeMatrix2d::isIdentity(const OdGeTol& tol) const { return isEqualTo(kIdentity, tol); }

bool OdGeMatrix2d::isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (!(std::fabs(entry[r][c] - m.entry[r][c]) <= tol.equalVector())) return false;
  return true;
}

OdGeMatrix2d OdGeMatrix2d::operator*(const OdGeMatrix2d& m) const {
  OdGeMatrix2d r;
  return r.setToProduct(*this, m);
}

OdGeMatrix2d& OdGeMatrix2d::operator*=(const OdGeMatrix2d& m) { return postMultBy(m); }
// In a product the right-hand factor acts first, so left is applied after the present
// transformation, and postMultBy() applies its argument before it.
OdGeMatrix2d& OdGeMatrix2d::preMultBy(const OdGeMatrix2d& left) { return setToProduct(left, OdGeMatrix2d(*this)); }
OdGeMatrix2d& OdGeMatrix2d::postMultBy(const OdGeMatrix2d& right) { return setToProduct(OdGeMatrix2d(*this), right); }

OdGeMatrix2d& OdGeMatrix2d::setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b) {
  // Collected in a local array because a or b may be this very matrix, whose entries are still
  // being read.
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] + a.entry[i][2] * b.entry[2][j];
  std::copy(&r[0][0], &r[0][0] + 9, &entry[0][0]);
  return *this;
}

double OdGeMatrix2d::det() const {
  const double(*e)[3] = entry;
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

bool OdGeMatrix2d::inverse(OdGeMatrix2d& result, double tol) const {
  const double(*e)[3] = entry;
  const bool affine = e[2][0] == 0.0 && e[2][1] == 0.0 && e[2][2] == 1.0;
  double d;
  double scaleRef;
  if (affine) {
    // Scale-free test on the linear part, as for the 3D matrix.
    d = det2x2();
    // The determinant over the product of the column lengths is the sine of the angle between the
    // columns, so size does not count: a uniform scale of 1e-8 gives 1e-16 / 1e-16 = 1 and is
    // invertible.
    scaleRef = std::hypot(e[0][0], e[1][0]) * std::hypot(e[0][1], e[1][1]);
  } else {
    d = det();
    double maxAbs = 0.0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) maxAbs = std::max(maxAbs, std::fabs(e[r][c]));
    // A determinant of order three grows with the cube of the entries, so the reference does too.
    scaleRef = maxAbs * maxAbs * maxAbs;
  }
  if (!(scaleRef > 0.0) || !std::isfinite(d) || d == 0.0 || std::fabs(d) <= tol * scaleRef) return false;
  const double fd = det();  // of the whole matrix (equals d for an affine one)
  OdGeMatrix2d r;
  // Each entry is a cofactor, taken from the transposed position, over the full determinant.
  r.entry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / fd;
  r.entry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / fd;
  r.entry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / fd;
  r.entry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / fd;
  r.entry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / fd;
  r.entry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / fd;
  r.entry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / fd;
  r.entry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / fd;
  r.entry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / fd;
  // Written only at the end, so result may be this matrix, and it stays unchanged when the test
  // above fails.
  result = r;
  return true;
}

OdGeMatrix2d OdGeMatrix2d::inverse() const {
  OdGeMatrix2d r;
  if (!inverse(r, kInverse2dTol)) odgeThrow(eDegenerateGeometry);
  return r;
}

// The inverse is complete before the assignment, so an exception leaves the matrix as it was.
OdGeMatrix2d& OdGeMatrix2d::invert() { return *this = inverse(); }

bool OdGeMatrix2d::isSingular(const OdGeTol& tol) const {
  OdGeMatrix2d r;
  // Uses the caller's tolerance rather than kInverse2dTol, so its verdict can differ from whether
  // inverse() throws.
  return !inverse(r, tol.equalVector());
}

OdGeMatrix2d& OdGeMatrix2d::transposeIt() {
  for (int r = 0; r < 3; ++r)
    for (int c = r + 1; c < 3; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

OdGeMatrix2d OdGeMatrix2d::transpose() const {
  OdGeMatrix2d m(*this);
  return m.transposeIt();
}

bool OdGeMatrix2d::isScaledOrtho(const OdGeTol& tol) const {
  const OdGeVector2d x(entry[0][0], entry[1][0]), y(entry[0][1], entry[1][1]);
  // Only the angle between the two columns is tested; unequal lengths and mirroring pass.
  return x.isPerpendicularTo(y, tol);
}

bool OdGeMatrix2d::isUniScaledOrtho(const OdGeTol& tol) const {
  if (!isScaledOrtho(tol)) return false;
  const double lx = std::hypot(entry[0][0], entry[1][0]), ly = std::hypot(entry[0][1], entry[1][1]);
  // Relative for columns longer than 1, absolute below that.
  return std::fabs(lx - ly) <= tol.equalVector() * std::max({1.0, lx, ly});
}

double OdGeMatrix2d::scale() const {
  // The longer axis image decides: scales of 2 along x and 3 along y give 3.
  return std::max(std::hypot(entry[0][0], entry[1][0]), std::hypot(entry[0][1], entry[1][1]));
}

OdGeMatrix2d& OdGeMatrix2d::setTranslation(const OdGeVector2d& v) {
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

OdGeMatrix2d& OdGeMatrix2d::setToTranslation(const OdGeVector2d& v) { return setToIdentity().setTranslation(v); }

OdGeMatrix2d& OdGeMatrix2d::setToScaling(double s, const OdGePoint2d& centre) {
  setToIdentity();
  entry[0][0] = entry[1][1] = s;
  // Keeps the centre fixed: for s = 3 and centre (10, 0) the translation is (-20, 0), and 10 * 3 -
  // 20 = 10.
  return setTranslation(centre.asVector() * (1.0 - s));
}

OdGeMatrix2d& OdGeMatrix2d::setToRotation(double angle, const OdGePoint2d& centre) {
  setToIdentity();
  const double c = std::cos(angle), s = std::sin(angle);
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  const OdGeVector2d cv = centre.asVector();
  // The product is taken while the translation is still zero. A quarter turn about (1, 0) sends
  // the centre to (0, 1), so the translation (1, -1) brings it back.
  return setTranslation(cv - (*this * cv));
}

OdGeMatrix2d& OdGeMatrix2d::setToMirroring(const OdGePoint2d& p) {
  setToIdentity();
  entry[0][0] = entry[1][1] = -1.0;
  // Maps x to 2p - x, which is a half turn about p.
  return setTranslation(p.asVector() * 2.0);
}

OdGeMatrix2d& OdGeMatrix2d::setToMirroring(const OdGePoint2d& linePoint, const OdGeVector2d& lineDirection) {
  OdGeVector2d d = lineDirection;
  // Works on a normalised copy, as the formula below needs a unit direction. A zero direction
  // defines no line, so the mirroring is through the point instead.
  if (d.normalizeGetLength() == 0.0) return setToMirroring(linePoint);
  setToIdentity();
  entry[0][0] = 2.0 * d.x * d.x - 1.0;
  entry[0][1] = 2.0 * d.x * d.y;
  entry[1][0] = 2.0 * d.x * d.y;
  entry[1][1] = 2.0 * d.y * d.y - 1.0;
  const OdGeVector2d p = linePoint.asVector();
  // For the line through (0, 3) along x, the linear part flips y and the translation becomes (0,
  // 6), so (2, 1) lands on (2, 5).
  return setTranslation(p - (*this * p));
}

OdGeMatrix2d& OdGeMatrix2d::setCoordSystem(const OdGePoint2d& origin, const OdGeVector2d& xAxis,
                                           const OdGeVector2d& yAxis) {
  setToIdentity();
  // The axes go in as columns, unchecked and not normalised, so their lengths act as scales.
  entry[0][0] = xAxis.x;
  entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x;
  entry[1][1] = yAxis.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  return *this;
}

void OdGeMatrix2d::getCoordSystem(OdGePoint2d& origin, OdGeVector2d& xAxis, OdGeVector2d& yAxis) const {
  origin.set(entry[0][2], entry[1][2]);
  xAxis.set(entry[0][0], entry[1][0]);
  yAxis.set(entry[0][1], entry[1][1]);
}

OdGeMatrix2d& OdGeMatrix2d::setToAlignCoordSys(const OdGePoint2d& fromOrigin, const OdGeVector2d& fromXAxis,
                                               const OdGeVector2d& fromYAxis, const OdGePoint2d& toOrigin,
                                               const OdGeVector2d& toXAxis, const OdGeVector2d& toYAxis) {
  OdGeMatrix2d from, to;
  from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis);
  to.setCoordSystem(toOrigin, toXAxis, toYAxis);
  // Goes from the source system to plain coordinates and on to the target. Parallel or zero source
  // axes make inverse() throw before this matrix is changed.
  return setToProduct(to, from.inverse());
}

OdGeMatrix2d OdGeMatrix2d::translation(const OdGeVector2d& v) { return OdGeMatrix2d().setToTranslation(v); }
OdGeMatrix2d OdGeMatrix2d::scaling(double s, const OdGePoint2d& centre) {
  return OdGeMatrix2d().setToScaling(s, centre);
}
OdGeMatrix2d OdGeMatrix2d::rotation(double angle, const OdGePoint2d& centre) {
  return OdGeMatrix2d().setToRotation(angle, centre);
}
