#pragma once
// The knot vector of a B-spline: non-decreasing parameter values with a tolerance under
// which two knots count as the same value (for multiplicities and distinct knots).
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeInterval.h"

using OdGeIntArray = OdArray<int>;

class OdGeKnotVector {
 public:
  explicit OdGeKnotVector(double tol = 1e-9) : m_tol(tol) {}
  OdGeKnotVector(int size, const double* knots, double tol = 1e-9);
  OdGeKnotVector(const OdGeDoubleArray& knots, double tol = 1e-9);

  double operator[](int i) const { return m_knots[i]; }
  double& operator[](int i) { return m_knots[i]; }
  double startParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.first(); }
  double endParam() const { return m_knots.isEmpty() ? 0.0 : m_knots.last(); }
  int length() const { return static_cast<int>(m_knots.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_knots.isEmpty(); }
  double tolerance() const { return m_tol; }
  const OdGeDoubleArray& getArray() const { return m_knots; }
  const double* getPtr() const { return m_knots.getPtr(); }
  const double* asArrayPtr() const { return m_knots.getPtr(); }

  OdGeKnotVector& set(int size, const double* knots, double tol = 1e-9);
  OdGeKnotVector& set(const OdGeDoubleArray& knots, double tol = 1e-9);
  OdGeKnotVector& setTolerance(double tol) { m_tol = tol; return *this; }
  OdGeKnotVector& setLogicalLength(int size) { m_knots.resize(size < 0 ? 0 : size); return *this; }
  OdGeKnotVector& append(double knot) { m_knots.push_back(knot); return *this; }
  OdGeKnotVector& insertAt(int index, double knot, int multiplicity = 1);
  OdGeKnotVector& removeAt(int index) { m_knots.removeAt(index); return *this; }
  // Mirrors the knots within [start, end]: k -> start + end - k, order reversed.
  OdGeKnotVector& reverse();
  // Maps the knots linearly onto [lower, upper].
  OdGeKnotVector& setRange(double lower, double upper);

  // Distinct values (within the tolerance) and, optionally, their multiplicities.
  void getDistinctKnots(OdGeDoubleArray& knots, OdGeIntArray* multiplicity = nullptr) const;
  // Multiplicity of the knot at index i (counting neighbours within the tolerance).
  int multiplicityAt(int i) const;
  int multiplicityAt(double param) const;
  // Number of non-empty knot spans.
  int numIntervals() const;
  bool contains(double param) const;
  bool isOn(double knot) const;
  // Non-decreasing, finite values.
  bool isValid() const;
  bool isEqualTo(const OdGeKnotVector& other) const;

 private:
  OdGeDoubleArray m_knots;
  double m_tol;
};
