/*
 * Stores the knots of a B-spline and answers where a parameter lies among them. The basis
 * functions first find the span and then leave the arithmetic to the platform's NURBS routines.
 * Insertion returns a new vector, while reparametrizing and reversing change this one in place.
 * Empty vectors are accepted throughout.
 */
#include "modeler/model/nurbs/NurbsKnotVector.h"
#include <cmath>
#include <cstdint>
#include <utility>
#include "platform/ge/OdGeNurbsMath.h"

namespace ACIS {

ABc_KnotVector::ABc_KnotVector(int n, int k, const double* knots) {
  if (n <= 0 || k <= 0) return;
  m_n = n;
  m_k = k;
  // Summed in 64 bits so that large n and k do not overflow int.
  const std::int64_t count = std::int64_t(n) + k + 1;
  if (knots)
    m_knots.assign(knots, knots + count);
  else
    m_knots.assign(static_cast<std::size_t>(count), 0.0);
}

double ABc_KnotVector::knotAt(int index) const {
  if (index < 0 || index >= knotCount()) return -9999.0;
  return m_knots[index];
}

void ABc_KnotVector::setKnotAt(int index, double value) {
  if (index >= 0 && index < knotCount()) m_knots[index] = value;
}

int ABc_KnotVector::findSpan(double x) const {
  if (isEmpty()) return -1;
  const double f = (rangeEnd() - rangeStart()) * 1e-6;
  // The end belongs to no half-open span, so it is assigned to the last one.
  if (std::fabs(x - rangeEnd()) <= f) return m_n;
  for (int i = m_k - 1; i <= m_n; ++i) {
    const bool fromStart = x >= m_knots[i] || std::fabs(x - m_knots[i]) <= f;
    // Zero-length spans fail this test and are passed over. With order 3 and knots 0, 0, 0, 0.5,
    // 0.5, 1, 1, 1, x = 0.5 gives 4, the last copy.
    if (fromStart && x < m_knots[i + 1] - f) return i;
  }
  return -1;
}

int ABc_KnotVector::multiplicity(int index) const {
  if (isEmpty() || index < 0 || index >= knotCount()) return 0;
  const double tol = (m_knots.back() - m_knots.front()) * 1e-8;
  int count = 1;
  // Counts forward only, so pass the first copy to get the full multiplicity.
  for (int i = index + 1; i < knotCount() && std::fabs(m_knots[i] - m_knots[index]) <= tol; ++i)
    ++count;
  return count;
}

void ABc_KnotVector::reparametrize(double a, double b) {
  if (isEmpty()) return;
  const double first = m_knots.front();
  const double length = m_knots.back() - first;
  // Equal end knots cannot be scaled and stay unchanged.
  if (length == 0.0) return;
  for (double& t : m_knots) t = a + (t - first) * (b - a) / length;
}

ABc_KnotVector ABc_KnotVector::withInsertedKnot(const ABc_KnotVector& source, double x, int span) {
  ABc_KnotVector result;
  if (source.isEmpty()) return result;
  if (span <= source.m_k) span = source.findSpan(x);
  if (span < 0 || span >= source.knotCount()) return result;
  result.m_n = source.m_n + 1;
  result.m_k = source.m_k;
  result.m_knots.reserve(source.m_knots.size() + 1);
  result.m_knots.assign(source.m_knots.begin(), source.m_knots.begin() + span + 1);
  // The order stays ascending only if x lies between the knots at span and span + 1.
  result.m_knots.push_back(x);
  result.m_knots.insert(result.m_knots.end(), source.m_knots.begin() + span + 1,
                        source.m_knots.end());
  return result;
}

int ABc_KnotVector::basisFunctions(double x, std::vector<double>& values) const {
  const int span = findSpan(x);
  if (span < 0) return -1;
  // Sized before the raw pointer is handed over.
  values.assign(m_k, 0.0);
  OdGeNurbs::basisFunctions(span, x, m_k - 1, m_knots, values.data());
  return span;
}

int ABc_KnotVector::basisDerivatives(double x, int count, std::vector<double>& table) const {
  const int span = findSpan(x);
  if (span < 0 || count < 0) return -1;
  OdGeNurbs::basisDerivatives(span, x, m_k - 1, count, m_knots, table);
  return span;
}

void ABc_KnotVector::reverse() {
  if (isEmpty()) return;
  const double s = m_knots.front() + m_knots.back();
  const std::size_t last = m_knots.size() - 1;
  // Both values are computed before either is stored. With an odd count the middle knot pairs with
  // itself and is mirrored once: 0, 0, 1, 3, 3 becomes 0, 0, 2, 3, 3.
  for (std::size_t i = 0; i <= last / 2; ++i) {
    const double a = s - m_knots[i];
    const double b = s - m_knots[last - i];
    m_knots[i] = b;
    m_knots[last - i] = a;
  }
}

}  // namespace ACIS
