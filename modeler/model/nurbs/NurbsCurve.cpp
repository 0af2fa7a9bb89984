/*
 * Evaluates and reshapes NURBS curves held as homogeneous control points with an optional knot
 * vector. Data enters through setData, from a platform curve, a line or a derived builder, and
 * leaves through toPlatformCurve. Evaluation wraps the parameter, asks the knot vector for a span
 * and its basis values, sums the weighted points and divides by the weight last. Knot insertion
 * yields a new curve, and the Bezier conversion is a chain of such insertions. A curve without
 * knots or points counts as empty, and failed constructions return one.
 */
#include "modeler/model/nurbs/NurbsCurve.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeGbl.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace ACIS {

AUXpPoint& AUXpPoint::operator+=(const AUXpPoint& other) {
  for (int i = 0; i < 4; ++i) m_v[i] += other.m_v[i];
  return *this;
}

AUXpPoint AUXpPoint::operator+(const AUXpPoint& other) const {
  AUXpPoint sum(*this);
  sum += other;
  return sum;
}

AUXpPoint AUXpPoint::operator*(double factor) const {
  return AUXpPoint(m_v[0] * factor, m_v[1] * factor, m_v[2] * factor, m_v[3] * factor);
}

// A zero weight is replaced by 1 to avoid the division, so the stored triple comes back unscaled.
// For example (2, 4, 6, 2) gives (1, 2, 3).
void AUXpPoint::cartesian(OdGePoint3d& point) const {
  const double w = m_v[3] != 0.0 ? m_v[3] : 1.0;
  point.set(m_v[0] / w, m_v[1] / w, m_v[2] / w);
}

OdGePoint3d AUXpPoint::cartesian() const {
  OdGePoint3d point;
  cartesian(point);
  return point;
}

// The translation column is multiplied by the weight, which is what a homogeneous point needs.
// With a last row of 0, 0, 0, 1 the weight itself stays unchanged.
AUXpPoint AUXpPoint::transformed(const OdGeMatrix3d& matrix) const {
  double r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = matrix(row, 0) * m_v[0] + matrix(row, 1) * m_v[1] + matrix(row, 2) * m_v[2] +
             matrix(row, 3) * m_v[3];
  return AUXpPoint(r[0], r[1], r[2], r[3]);
}

// The basis scratch is not copied, since evaluate refills it before reading it.
ABc_NURBSCurve::ABc_NURBSCurve(const ABc_NURBSCurve& other)
    : m_points(other.m_points), m_knots(other.m_knots), m_flags(other.m_flags) {}

ABc_NURBSCurve& ABc_NURBSCurve::operator=(const ABc_NURBSCurve& other) {
  if (this != &other) {
    m_points = other.m_points;
    m_knots = other.m_knots;
    m_flags = other.m_flags;
    m_basis.clear();
  }
  return *this;
}

// The order is read after the knots are moved in, so the scratch gets the new size. The caller
// must supply n + 1 points for knots built with n; this is not checked.
void ABc_NURBSCurve::setData(std::vector<AUXpPoint> points, std::optional<ABc_KnotVector> knots) {
  m_points = std::move(points);
  m_knots = std::move(knots);
  m_basis.assign(order(), 0.0);
}

// The flags survive; points, knots and scratch go.
void ABc_NURBSCurve::clear() {
  m_points.clear();
  m_knots.reset();
  m_basis.clear();
}

ABc_NURBSCurve ABc_NURBSCurve::fromPlatformCurve(const OdGeNurbCurve3d& curve) {
  ABc_NURBSCurve result;
  const int points = curve.numControlPoints();
  const int knots = curve.numKnots();
  if (points <= 0 || knots <= points) return result;
  const bool rational = curve.isRational();
  std::vector<AUXpPoint> pw;
  pw.reserve(points);
  for (int i = 0; i < points; ++i)
    pw.emplace_back(curve.controlPointAt(i), rational ? curve.weightAt(i) : 1.0);
  // The order follows from the counts: 4 points with 8 knots give n = 3 and order 4, and the
  // constructor then reads 3 + 4 + 1 = 8 values.
  ABc_KnotVector kv(points - 1, knots - points, curve.knots().getPtr());
  result.setData(std::move(pw), std::move(kv));
  return result;
}

ABc_NURBSCurve ABc_NURBSCurve::lineSegment(const OdGePoint3d& start, const OdGePoint3d& end,
                                           const OdGeInterval& range) {
  double lower = 0.0, upper = 1.0;
  if (range.isBounded()) range.getBounds(lower, upper);
  const double knots[] = {lower, lower, upper, upper};
  ABc_NURBSCurve result;
  result.setData({AUXpPoint(start, 1.0), AUXpPoint(end, 1.0)}, ABc_KnotVector(1, 2, knots));
  return result;
}

// Only the points whose basis functions span the new knot are blended; those before are copied and
// those after move up by one. With order 3, knots 0, 0, 0, 1, 1, 1, x = 0.5 and span 2, the result
// is p0, (p0 + p1) / 2, (p1 + p2) / 2, p2. Blending homogeneous points keeps rational shapes
// exact.
ABc_NURBSCurve ABc_NURBSCurve::withInsertedKnot(const ABc_NURBSCurve& source, double x, int span) {
  ABc_NURBSCurve result;
  if (!source.m_knots || source.m_knots->isEmpty()) return result;
  const ABc_KnotVector& u = *source.m_knots;
  const int k = u.order();
  // The same test stands in the knot vector's insertion, so both steps settle on the same span.
  if (span <= k) span = u.findSpan(x);
  if (span < k - 1 || span > u.lastIndex()) return result;
  ABc_KnotVector knots = ABc_KnotVector::withInsertedKnot(u, x, span);
  const std::vector<AUXpPoint>& p = source.m_points;
  std::vector<AUXpPoint> q(p.size() + 1);
  for (int i = 0; i <= span - k + 1; ++i) q[i] = p[i];
  for (int i = span - k + 2; i <= span; ++i) {
    const double denom = u.knotAt(i + k - 1) - u.knotAt(i);
    // Coinciding knots give a zero denominator; alpha 0 then takes the previous point.
    const double alpha = denom != 0.0 ? (x - u.knotAt(i)) / denom : 0.0;
    q[i] = p[i - 1] * (1.0 - alpha) + p[i] * alpha;
  }
  for (std::size_t i = span + 1; i < q.size(); ++i) q[i] = p[i - 1];
  result.setData(std::move(q), std::move(knots));
  result.m_flags = source.m_flags;
  return result;
}

bool ABc_NURBSCurve::controlPointAt(int index, OdGePoint3d& point) const {
  if (index < 0 || index >= controlPointCount()) return false;
  m_points[index].cartesian(point);
  return true;
}

// Returns a reference, so the case without knots needs an empty vector that outlives the call.
const std::vector<double>& ABc_NURBSCurve::knotValues() const {
  static const std::vector<double> kNoKnots;
  return m_knots ? m_knots->values() : kNoKnots;
}

// One period is added or removed at most. On a closed curve over [0, 1], 1.25 becomes 0.25, while
// 2.5 becomes 1.5 and then fails the span search.
double ABc_NURBSCurve::wrapIntoRange(double x) const {
  const double start = rangeStart(), end = rangeEnd();
  if ((x < start || x > end) && isClosed()) {
    const double length = end - start;
    if (x < start)
      x += length;
    else
      x -= length;
  }
  return x;
}

// Writes the mutable scratch although it is const, so one curve object must not be evaluated by
// two threads at once.
bool ABc_NURBSCurve::evaluate(double x, AUXpPoint& point) const {
  if (!m_knots || m_knots->isEmpty() || m_points.empty()) return false;
  x = wrapIntoRange(x);
  const int span = m_knots->basisFunctions(x, m_basis);
  const int k = m_knots->order();
  if (span < 0 || span - k + 1 < 0 || span >= controlPointCount()) return false;
  AUXpPoint sum(0.0, 0.0, 0.0, 0.0);
  // The order-k basis touches k points, ending at the span index.
  for (int j = 0; j < k; ++j) sum += m_points[span - k + 1 + j] * m_basis[j];
  point = sum;
  return true;
}

bool ABc_NURBSCurve::pointAt(double x, OdGePoint3d& point) const {
  AUXpPoint h;
  if (!evaluate(x, h)) return false;
  h.cartesian(point);
  return true;
}

bool ABc_NURBSCurve::derivativesAt(double x, int count, std::vector<OdGePoint3d>& points) const {
  // The upper limit of 4 matches the last row of the binomial table below.
  if (count < 1 || count > 4 || !m_knots || m_knots->isEmpty() || m_points.empty()) return false;
  x = wrapIntoRange(x);
  std::vector<double> table;
  const int span = m_knots->basisDerivatives(x, count, table);
  const int k = m_knots->order();
  if (span < 0 || span - k + 1 < 0 || span >= controlPointCount()) return false;
  // Derivatives of the weighted point A and of the weight w.
  std::vector<AUXpPoint> a(count + 1, AUXpPoint(0.0, 0.0, 0.0, 0.0));
  for (int d = 0; d <= count; ++d)
    for (int j = 0; j < k; ++j)
      a[d] += m_points[span - k + 1 + j] * table[static_cast<std::size_t>(d) * k + j];
  const double w = a[0].weight();
  if (w == 0.0) return false;
  static const double kBinomial[5][5] = {
      {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
  std::vector<OdGeVector3d> c(count + 1);
  for (int d = 0; d <= count; ++d) {
    OdGeVector3d v(a[d][0], a[d][1], a[d][2]);
    // Quotient rule for C = A / w: the lower derivatives, already divided, are subtracted before
    // dividing by w. For d = 2 this is (A2 - 2 w1 C1 - w2 C0) / w, so d must run upwards.
    for (int j = 1; j <= d; ++j) v -= c[d - j] * (kBinomial[d][j] * a[j].weight());
    c[d] = v / w;
  }
  points.resize(count + 1);
  for (int d = 0; d <= count; ++d) points[d].set(c[d].x, c[d].y, c[d].z);
  return true;
}

OdGeVector3d ABc_NURBSCurve::tangentAt(double x) const {
  std::vector<OdGePoint3d> d;
  if (!derivativesAt(x, 1, d)) return OdGeVector3d();
  const OdGeVector3d t = d[1].asVector();
  const double length = t.length();
  return length < 1e-6 ? OdGeVector3d() : t / length;
}

bool ABc_NURBSCurve::isClosed() const {
  if (m_points.empty()) return false;
  // Compared after division by the weight, so end points with different weights can still
  // coincide.
  return m_points.front().cartesian().isEqualTo(m_points.back().cartesian(), OdGeContext::gTol);
}

// Points and knots must turn together; the parameter range stays, and the curve at x becomes the
// old one at first + last - x.
void ABc_NURBSCurve::reverse() {
  std::reverse(m_points.begin(), m_points.end());
  if (m_knots) m_knots->reverse();
}

ABc_NURBSCurve ABc_NURBSCurve::toBezierSegments() const {
  ABc_NURBSCurve result(*this);
  if (!m_knots || m_knots->isEmpty()) return result;
  const int k = m_knots->order();
  const int degree = k - 1;
  if (degree < 1) return result;
  // Walks the interior knots of the growing copy; each distinct value is raised to a
  // multiple of the degree before moving past it.
  int i = k;
  // The first and last k knots are skipped. The bound is read anew on each pass because insertions
  // lengthen the vector.
  while (result.m_knots && i < result.knotCount() - k) {
    const int m = result.m_knots->multiplicity(i);
    // For degree 3, a single knot lacks 2 copies and a triple knot lacks none.
    const int missing = (degree - m % degree) % degree;
    const double x = result.m_knots->knotAt(i);
    for (int r = 0; r < missing; ++r) {
      // The span names the last existing copy of the knot, which moves up by one with each
      // insertion.
      ABc_NURBSCurve next = withInsertedKnot(result, x, i + m - 1 + r);
      if (next.controlPointCount() == 0) return result;
      next.m_flags = result.m_flags;
      result = std::move(next);
    }
    // Steps over the old and new copies together, so a value is not treated twice.
    i += m + missing;
  }
  return result;
}

// Weights are passed even when all are 1. A curve without knots or points leaves the target
// untouched.
void ABc_NURBSCurve::toPlatformCurve(OdGeNurbCurve3d& curve) const {
  if (!m_knots || m_points.empty()) return;
  OdGeKnotVector knots(m_knots->knotCount(), m_knots->values().data(), 1e-9);
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  points.reserve(m_points.size());
  weights.reserve(m_points.size());
  for (const AUXpPoint& p : m_points) {
    points.push_back(p.cartesian());
    weights.push_back(p.weight());
  }
  curve.set(order() - 1, knots, points, weights);
}

}  // namespace ACIS
