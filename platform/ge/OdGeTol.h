#pragma once
#include "platform/ge/OdGe.h"

// A pair of tolerances: how close two points must be to count as equal, and how close two
// (unit) vectors must be to count as equal or parallel.
class OdGeTol {
 public:
  constexpr OdGeTol(double t = OdGeDefaultTol) : m_point(t), m_vector(t) {}
  constexpr OdGeTol(double equalPoint, double equalVector)
      : m_point(equalPoint), m_vector(equalVector) {}

  constexpr double equalPoint() const { return m_point; }
  constexpr double equalVector() const { return m_vector; }
  void setEqualPoint(double t) { m_point = t; }
  void setEqualVector(double t) { m_vector = t; }

 private:
  double m_point;
  double m_vector;
};
