/*
 * Compares scale factors within the vector tolerance and moves them in and out of matrices, where
 * removeScale relies on extractScale for its divisors.
 */
#include "platform/ge/OdGeScale3d.h"

#include <cmath>

#include "platform/ge/OdGeMatrix3d.h"

constinit const OdGeScale3d OdGeScale3d::kIdentity(1.0, 1.0, 1.0);

bool OdGeScale3d::isEqualTo(const OdGeScale3d& s, const OdGeTol& tol) const {
  return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
         std::fabs(sz - s.sz) <= tol.equalVector();
}

bool OdGeScale3d::isProportional(const OdGeTol& tol) const {
  return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sy - sz) <= tol.equalVector() &&
         std::fabs(sx - sz) <= tol.equalVector();
}

bool OdGeScale3d::isValid(const OdGeTol& tol) const {
  return std::fabs(sx) > tol.equalVector() && std::fabs(sy) > tol.equalVector() &&
         std::fabs(sz) > tol.equalVector();
}

OdGeMatrix3d& OdGeScale3d::getMatrix(OdGeMatrix3d& m) const { return m.setToScaling(*this); }

OdGeScale3d& OdGeScale3d::extractScale(const OdGeMatrix3d& m) {
  sx = m.getCsXAxis().length();
  sy = m.getCsYAxis().length();
  sz = m.getCsZAxis().length();
  // Lengths carry no sign, so a mirroring matrix is recorded as a negative sz. Dividing the third
  // column by it in removeScale also takes the mirroring out of the matrix.
  if (m.det3x3() < 0.0) sz = -sz;
  return *this;
}

OdGeScale3d& OdGeScale3d::removeScale(OdGeMatrix3d& m) {
  extractScale(m);
  const double f[3] = {sx, sy, sz};
  for (int c = 0; c < 3; ++c) {
    // A collapsed axis has length zero and stays as it is, since dividing would give NaN.
    if (f[c] == 0.0) continue;
    for (int r = 0; r < 3; ++r) m.entry[r][c] /= f[c];
  }
  return *this;
}
