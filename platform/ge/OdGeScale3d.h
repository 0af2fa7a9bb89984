#pragma once
#include "platform/ge/OdGeGbl.h"

class OdGeMatrix3d;

// Three scale factors, one per axis.
class OdGeScale3d {
 public:
  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;

  constexpr OdGeScale3d() = default;
  constexpr explicit OdGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  constexpr OdGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}

  static const OdGeScale3d kIdentity;

  OdGeScale3d& set(double x, double y, double z) { sx = x; sy = y; sz = z; return *this; }
  double operator[](unsigned i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  double& operator[](unsigned i) { return i == 0 ? sx : (i == 1 ? sy : sz); }

  OdGeScale3d operator*(const OdGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
  OdGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
  OdGeScale3d& operator*=(const OdGeScale3d& s) { sx *= s.sx; sy *= s.sy; sz *= s.sz; return *this; }
  OdGeScale3d& operator*=(double f) { sx *= f; sy *= f; sz *= f; return *this; }
  OdGeScale3d& setToProduct(const OdGeScale3d& a, const OdGeScale3d& b) { return *this = a * b; }
  OdGeScale3d inverse() const { return {1.0 / sx, 1.0 / sy, 1.0 / sz}; }
  OdGeScale3d& invert() { return *this = inverse(); }

  bool isEqualTo(const OdGeScale3d& s, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeScale3d& s) const { return isEqualTo(s); }
  bool operator!=(const OdGeScale3d& s) const { return !isEqualTo(s); }
  // All three factors equal.
  bool isProportional(const OdGeTol& tol = OdGeContext::gTol) const;
  // No factor is zero.
  bool isValid(const OdGeTol& tol = OdGeContext::gTol) const;

  // The scaling matrix about the origin.
  OdGeMatrix3d& getMatrix(OdGeMatrix3d& m) const;
  // The axis lengths of the matrix's linear part (the mirror sign goes to sz).
  OdGeScale3d& extractScale(const OdGeMatrix3d& m);
  // Divides the matrix's axes by their lengths and sets this to those lengths.
  OdGeScale3d& removeScale(OdGeMatrix3d& m);
};

inline OdGeScale3d operator*(double f, const OdGeScale3d& s) { return s * f; }
