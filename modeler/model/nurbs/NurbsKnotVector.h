#pragma once
// The knot vector of the model's small NURBS kernel: the knots of a B-spline with n + 1
// control points and order k (degree + 1), with span search and the basis functions. The
// builders that make circles, ellipses and revolved surfaces as NURBS use it; stored B-spline
// data goes straight to the platform curves instead.
#include <vector>

namespace ACIS {

class ABc_KnotVector {
 public:
  ABc_KnotVector() = default;
  // n: the last control point index; k: the order. With n <= 0 or k <= 0 the vector is empty.
  // knots, when given, holds n + k + 1 values; otherwise they are all 0.
  ABc_KnotVector(int n, int k, const double* knots = nullptr);

  int lastIndex() const { return m_n; }
  int order() const { return m_k; }
  bool isEmpty() const { return m_knots.empty(); }
  int knotCount() const { return static_cast<int>(m_knots.size()); }
  const std::vector<double>& values() const { return m_knots; }
  // The knot at index, or -9999 outside 0 .. n + k.
  double knotAt(int index) const;
  void setKnotAt(int index, double value);
  double rangeStart() const { return isEmpty() ? 0.0 : m_knots[m_k - 1]; }
  double rangeEnd() const { return isEmpty() ? 0.0 : m_knots[m_n + 1]; }

  // The span i (k - 1 <= i <= n) with knot[i] <= x < knot[i + 1], both within a millionth of
  // the range; a parameter that close to the end gives n. -1 when no span holds x.
  int findSpan(double x) const;
  // The number of knots from index i on that equal knot[i] within 1e-8 of the range.
  int multiplicity(int index) const;
  // Maps the knots linearly so that the first becomes a and the last b.
  void reparametrize(double a, double b);
  // The source vector with x inserted after the knot at index span (found again by findSpan
  // when span is not greater than the order).
  static ABc_KnotVector withInsertedKnot(const ABc_KnotVector& source, double x, int span);
  // The k basis values that are not zero at x, for the control points span - k + 1 .. span.
  // Answers the span, or -1 when x lies in none.
  int basisFunctions(double x, std::vector<double>& values) const;
  // The basis values and their derivatives 1..count at x: row d of table (k values each) is
  // the d-th derivative. Answers the span, or -1.
  int basisDerivatives(double x, int count, std::vector<double>& table) const;
  // Mirrors the knots within [first, last] and reverses their order.
  void reverse();

 private:
  int m_n = 0;
  int m_k = 0;
  std::vector<double> m_knots;
};

}  // namespace ACIS
