#pragma once

// A parameter interval, possibly unbounded on either side. Comparisons of bounds use the
// interval's own tolerance (1e-12 unless set).
class OdGeInterval {
 public:
  explicit OdGeInterval(double tol = 1e-12);
  OdGeInterval(double lower, double upper, double tol = 1e-12);
  // Bounded on one side only: below (when `boundedBelow`) or above by `bound`.
  OdGeInterval(bool boundedBelow, double bound, double tol = 1e-12);

  double lowerBound() const { return m_lower; }
  double upperBound() const { return m_upper; }
  // Some value of the interval: the middle when bounded, else a bound, else 0.
  double element() const;
  void getBounds(double& lower, double& upper) const { lower = m_lower; upper = m_upper; }
  // Upper minus lower; 0 for an unbounded interval.
  double length() const;
  double tolerance() const { return m_tol; }

  OdGeInterval& set(double lower, double upper);
  OdGeInterval& set(bool boundedBelow, double bound);
  OdGeInterval& set();  // unbounded
  OdGeInterval& setUpper(double upper);
  OdGeInterval& setLower(double lower);
  OdGeInterval& setTolerance(double tol) { m_tol = tol; return *this; }

  void getMerge(const OdGeInterval& other, OdGeInterval& result) const;
  // Number of pieces of this minus other (0, 1 or 2).
  int subtract(const OdGeInterval& other, OdGeInterval& lowInterval, OdGeInterval& highInterval) const;
  bool intersectWith(const OdGeInterval& other, OdGeInterval& result) const;

  bool isBounded() const { return m_boundedAbove && m_boundedBelow; }
  bool isBoundedAbove() const { return m_boundedAbove; }
  bool isBoundedBelow() const { return m_boundedBelow; }
  bool isUnBounded() const { return !m_boundedAbove && !m_boundedBelow; }
  bool isSingleton() const;
  bool isDisjoint(const OdGeInterval& other) const;
  bool contains(const OdGeInterval& other) const;
  bool contains(double value) const;
  bool isContinuousAtUpper(const OdGeInterval& other) const;
  bool isOverlapAtUpper(const OdGeInterval& other, OdGeInterval& overlap) const;
  bool isEqualAtUpper(const OdGeInterval& other) const;
  bool isEqualAtUpper(double value) const;
  bool isEqualAtLower(const OdGeInterval& other) const;
  bool isEqualAtLower(double value) const;
  // Shifts `value` by whole periods into the interval; false when no shift puts it there.
  bool isPeriodicallyOn(double period, double& value) const;

  bool operator==(const OdGeInterval& other) const;
  bool operator!=(const OdGeInterval& other) const { return !(*this == other); }
  // Strictly below / above the other interval (beyond the tolerance).
  bool operator<(const OdGeInterval& other) const;
  bool operator>(const OdGeInterval& other) const;
  bool operator<(double value) const;
  bool operator>(double value) const;

 private:
  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_tol = 1e-12;
  bool m_boundedBelow = false;
  bool m_boundedAbove = false;
};

// An interval of a surface's own parameter seen through a reparameterization factor (each
// bound divided by it; a negative factor turns the interval round).
OdGeInterval odgeIntervalScaled(const OdGeInterval& own, double factor);
