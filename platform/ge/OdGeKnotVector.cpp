/*
 * Holds a knot sequence in a plain array and answers questions about multiplicity, spans and range
 * by scanning it. Nothing here sorts or rejects input: range methods take the first and last
 * entries as the ends, so order is up to the caller and isValid tests it. Multiplicities are not
 * stored, so a change of tolerance alters them without touching the knots.
 */
#include "platform/ge/OdGeKnotVector.h"

#include <cmath>

OdGeKnotVector::OdGeKnotVector(int size, const double* knots, double tol) : m_tol(tol) {
  set(size, knots, tol);
}

OdGeKnotVector::OdGeKnotVector(const OdGeDoubleArray& knots, double tol) : m_knots(knots), m_tol(tol) {}

OdGeKnotVector& OdGeKnotVector::set(int size, const double* knots, double tol) {
  m_knots.clear();
  // A null pointer or a size of 0 or less leaves the vector empty.
  for (int i = 0; knots && i < size; ++i)
    m_knots.push_back(knots[i]);
  m_tol = tol;
  return *this;
}

OdGeKnotVector& OdGeKnotVector::set(const OdGeDoubleArray& knots, double tol) {
  m_knots = knots;
  m_tol = tol;
  return *this;
}

OdGeKnotVector& OdGeKnotVector::insertAt(int index, double knot, int multiplicity) {
  for (int i = 0; i < multiplicity; ++i)
    m_knots.insertAt(index, knot);
  return *this;
}

OdGeKnotVector& OdGeKnotVector::reverse() {
  if (m_knots.isEmpty())
    return *this;
  // Subtracting from first + last keeps both ends in place: {0, 0, 1, 3} has the sum 3 and becomes
  // {0, 2, 3, 3}.
  const double sum = m_knots.first() + m_knots.last();
  OdGeDoubleArray r;
  r.reserve(m_knots.size());
  for (int i = length() - 1; i >= 0; --i)
    r.push_back(sum - m_knots[i]);
  m_knots = r;
  return *this;
}

OdGeKnotVector& OdGeKnotVector::setRange(double lower, double upper) {
  if (m_knots.isEmpty())
    return *this;
  // Both ends are saved first because the loop overwrites them. {2, 3, 6} mapped onto [0, 1] gives
  // {0, 0.25, 1}; with no positive span, all knots become lower.
  const double a = m_knots.first(), b = m_knots.last();
  const double span = b - a;
  for (int i = 0; i < length(); ++i)
    m_knots[i] = span > 0.0 ? lower + (m_knots[i] - a) * (upper - lower) / span : lower;
  return *this;
}

void OdGeKnotVector::getDistinctKnots(OdGeDoubleArray& knots, OdGeIntArray* multiplicity) const {
  knots.clear();
  if (multiplicity)
    multiplicity->clear();
  for (int i = 0; i < length(); ++i) {
    // Compares with the first knot of the current group, not the previous knot, so a slow drift
    // starts a new group once it exceeds the tolerance.
    if (!knots.isEmpty() && std::fabs(m_knots[i] - knots.last()) <= m_tol) {
      if (multiplicity)
        ++multiplicity->last();
      continue;
    }
    knots.push_back(m_knots[i]);
    if (multiplicity)
      multiplicity->push_back(1);
  }
}

int OdGeKnotVector::multiplicityAt(int i) const {
  if (i < 0 || i >= length())
    return 0;
  return multiplicityAt(m_knots[i]);
}

int OdGeKnotVector::multiplicityAt(double param) const {
  int m = 0;
  for (int i = 0; i < length(); ++i)
    if (std::fabs(m_knots[i] - param) <= m_tol)
      ++m;
  return m;
}

int OdGeKnotVector::numIntervals() const {
  OdGeDoubleArray d;
  getDistinctKnots(d);
  return d.size() > 1 ? static_cast<int>(d.size()) - 1 : 0;
}

bool OdGeKnotVector::contains(double param) const {
  return !m_knots.isEmpty() && param >= m_knots.first() - m_tol && param <= m_knots.last() + m_tol;
}

bool OdGeKnotVector::isOn(double knot) const { return multiplicityAt(knot) > 0; }

bool OdGeKnotVector::isValid() const {
  for (int i = 0; i < length(); ++i) {
    if (!std::isfinite(m_knots[i]))
      return false;
    // A step back of up to the tolerance is accepted as a repeated knot. An empty vector is valid.
    if (i > 0 && m_knots[i] < m_knots[i - 1] - m_tol)
      return false;
  }
  return true;
}

bool OdGeKnotVector::isEqualTo(const OdGeKnotVector& other) const {
  if (length() != other.length())
    return false;
  for (int i = 0; i < length(); ++i)
    if (std::fabs(m_knots[i] - other.m_knots[i]) > m_tol)
      return false;
  return true;
}
