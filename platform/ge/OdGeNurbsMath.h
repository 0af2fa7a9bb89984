#pragma once
// B-spline and NURBS arithmetic shared by the 2D and 3D NURBS curves.
//
// Everything here works on plain numbers: control points are homogeneous 4-tuples
// (w*x, w*y, w*z, w) so that one code path serves rational and non-rational, 2D (z = 0) and
// 3D curves. The algorithms are the classic ones of The NURBS Book (Piegl & Tiller).
#include <array>
#include <span>
#include <vector>

namespace OdGeNurbs {

// A homogeneous control point (w*x, w*y, w*z, w), or a plain 3-vector with w unused.
struct HPoint {
  double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};
struct Vec {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Index of the knot span [U[s], U[s+1]) that holds u, for degree p and last control point
// index n (so U has n + p + 2 entries). u outside the domain is clamped to the end spans;
// the last parameter belongs to the last non-empty span.
int findSpan(int p, int n, std::span<const double> U, double u);

// The p + 1 non-zero basis functions N[span-p .. span] at u.
void basisFunctions(int span, double u, int p, std::span<const double> U, double* N);

// The basis functions and their derivatives up to order nd (nd <= p is meaningful; higher
// orders are 0). ders is (nd + 1) rows of p + 1 values: ders[k * (p + 1) + j].
void basisDerivatives(int span, double u, int p, int nd, std::span<const double> U,
                      std::vector<double>& ders);
// The same into ders[0 .. (nd + 1) * (p + 1)), without heap work for degrees below 32: surface
// evaluation asks for it at every point.
void basisDerivatives(int span, double u, int p, int nd, std::span<const double> U, double* ders);

// Point and derivatives 1..nd of the curve at u, in Cartesian form (the rational quotient
// rule is applied). out receives nd + 1 vectors. A zero or negative weight sum at u gives
// the homogeneous coordinates unchanged rather than a division by zero.
void evaluate(int p, const std::vector<double>& U, const std::vector<HPoint>& Pw, double u, int nd,
              std::vector<Vec>& out);

// Inserts u r times (Boehm), keeping the curve's shape. r is reduced so that the knot's
// multiplicity never exceeds p.
void insertKnot(int p, std::vector<double>& U, std::vector<HPoint>& Pw, double u, int r);

// Multiplicity of the knot value u (within tol).
int knotMultiplicity(const std::vector<double>& U, double u, double tol);

// Splits the curve at u (strictly inside the domain) into two clamped curves.
void split(int p, const std::vector<double>& U, const std::vector<HPoint>& Pw, double u,
           std::vector<double>& U1, std::vector<HPoint>& P1, std::vector<double>& U2,
           std::vector<HPoint>& P2);

// Raises multiplicity of both ends to p + 1 (clamps an unclamped or periodic knot vector)
// without changing the curve over [U[p], U[n+1]].
void clamp(int p, std::vector<double>& U, std::vector<HPoint>& Pw);

// Solves A X = B for a band matrix (kl sub-, ku super-diagonals) with partial pivoting.
// A is given row by row as dense rows of size n (only the band is read). Returns false
// when the system is singular.
class BandSystem {
 public:
  BandSystem(int n, int kl, int ku);
  // Entry (i, j); must lie inside the band (|i - j| within kl / ku). Returns false if not.
  bool set(int i, int j, double v);
  // rhs: n rows of 3 values; solved in place.
  bool solve(std::vector<Vec>& rhs);

 private:
  double& at(int i, int j);
  int m_n, m_kl, m_ku, m_width;
  std::vector<double> m_a;
};

// How one end of an interpolant is held beyond passing through its point: not at all, by a
// given first derivative, or by a zero second derivative (the natural end of a cubic spline).
struct InterpolationEnd {
  enum Kind { kFree, kDerivative, kNatural };
  Kind kind = kFree;
  Vec derivative;  // for kDerivative
};

// Global interpolation through points Q[0..m] at parameters params[0..m] (strictly
// increasing), degree p, each end held as given. A cubic held at both ends has its inner knots
// at the parameters themselves (the piecewise cubic with a break at every point); otherwise the
// knot vector is made by averaging. The knots and the control points are returned.
// Returns false when the system cannot be solved (e.g. repeated parameters).
bool interpolate(int p, const std::vector<Vec>& Q, const std::vector<double>& params,
                 const InterpolationEnd& start, const InterpolationEnd& end, std::vector<double>& U,
                 std::vector<Vec>& P);

}  // namespace OdGeNurbs

namespace OdGeNurbs {
// The curve point alone, without heap work for degrees below 32 (the sampling hot path).
Vec evaluatePoint(int p, const std::vector<double>& U, const std::vector<HPoint>& Pw, double u);
}  // namespace OdGeNurbs
