/*
 * Implements arithmetic on parameter intervals whose two sides each carry their own bounded flag.
 * A stored bound means something only while its flag is set, so the code tests the flag before the
 * number. The setters put bounded ends in order, and the queries rely on that. Comparisons use the
 * tolerance of the object they are called on, so swapping operands with different tolerances can
 * change the answer. Methods that combine two intervals give their results this interval's
 * tolerance.
 */
#include "platform/ge/OdGeInterval.h"

#include <algorithm>
#include <cmath>

OdGeInterval::OdGeInterval(double tol) : m_tol(tol) {}

OdGeInterval::OdGeInterval(double lower, double upper, double tol) : m_tol(tol) { set(lower, upper); }

OdGeInterval::OdGeInterval(bool boundedBelow, double bound, double tol) : m_tol(tol) { set(boundedBelow, bound); }

OdGeInterval& OdGeInterval::set(double lower, double upper) {
  // The arguments may come in either order: set(5, 2) gives [2, 5].
  m_lower = std::min(lower, upper);
  m_upper = std::max(lower, upper);
  m_boundedBelow = m_boundedAbove = true;
  return *this;
}

OdGeInterval& OdGeInterval::set(bool boundedBelow, double bound) {
  m_boundedBelow = boundedBelow;
  m_boundedAbove = !boundedBelow;
  m_lower = m_upper = bound;
  return *this;
}

OdGeInterval& OdGeInterval::set() {
  m_boundedBelow = m_boundedAbove = false;
  m_lower = m_upper = 0.0;
  return *this;
}

OdGeInterval& OdGeInterval::setUpper(double upper) {
  m_upper = upper;
  m_boundedAbove = true;
  // Setting the upper end of [2, 5] to 1 gives [1, 2]: the old lower end becomes the upper one.
  if (m_boundedBelow && m_lower > m_upper) std::swap(m_lower, m_upper);
  return *this;
}

OdGeInterval& OdGeInterval::setLower(double lower) {
  m_lower = lower;
  m_boundedBelow = true;
  if (m_boundedAbove && m_lower > m_upper) std::swap(m_lower, m_upper);
  return *this;
}

double OdGeInterval::element() const {
  if (isBounded()) return (m_lower + m_upper) / 2.0;
  if (m_boundedBelow) return m_lower;
  if (m_boundedAbove) return m_upper;
  return 0.0;
}

double OdGeInterval::length() const { return isBounded() ? m_upper - m_lower : 0.0; }

bool OdGeInterval::isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }

bool OdGeInterval::contains(double value) const {
  // NaN makes both comparisons below false, so without this test it would count as inside.
  if (std::isnan(value)) return false;
  if (m_boundedBelow && value < m_lower - m_tol) return false;
  if (m_boundedAbove && value > m_upper + m_tol) return false;
  return true;
}

bool OdGeInterval::contains(const OdGeInterval& other) const {
  // An open side here accepts anything, but a bounded side needs the other interval to be bounded
  // there too.
  if (m_boundedBelow && (!other.m_boundedBelow || other.m_lower < m_lower - m_tol)) return false;
  if (m_boundedAbove && (!other.m_boundedAbove || other.m_upper > m_upper + m_tol)) return false;
  return true;
}

bool OdGeInterval::isDisjoint(const OdGeInterval& other) const {
  // A gap within the tolerance still counts as contact, so [0, 1] and [1, 2] are not disjoint.
  if (m_boundedAbove && other.m_boundedBelow && other.m_lower > m_upper + m_tol) return true;
  if (m_boundedBelow && other.m_boundedAbove && other.m_upper < m_lower - m_tol) return true;
  return false;
}

bool OdGeInterval::intersectWith(const OdGeInterval& other, OdGeInterval& result) const {
  if (isDisjoint(other)) return false;
  OdGeInterval r(m_tol);
  r.m_boundedBelow = m_boundedBelow || other.m_boundedBelow;
  r.m_boundedAbove = m_boundedAbove || other.m_boundedAbove;
  if (m_boundedBelow && other.m_boundedBelow) r.m_lower = std::max(m_lower, other.m_lower);
  else r.m_lower = m_boundedBelow ? m_lower : other.m_lower;
  if (m_boundedAbove && other.m_boundedAbove) r.m_upper = std::min(m_upper, other.m_upper);
  else r.m_upper = m_boundedAbove ? m_upper : other.m_upper;
  // Intervals that meet only through the tolerance give crossed bounds, such as [0, 1] and [1 +
  // 5e-13, 2] at 1e-12. Both bounds then move to the midpoint, which keeps the result ordered.
  if (r.isBounded() && r.m_lower > r.m_upper) r.m_lower = r.m_upper = (r.m_lower + r.m_upper) / 2.0;
  if (!r.m_boundedBelow) r.m_lower = r.m_upper;
  if (!r.m_boundedAbove) r.m_upper = r.m_lower;
  // Written last, so result may be one of the two operands; it stays unchanged when they are
  // disjoint.
  result = r;
  return true;
}

void OdGeInterval::getMerge(const OdGeInterval& other, OdGeInterval& result) const {
  OdGeInterval r(m_tol);
  // A side is bounded only if both inputs are bounded there. Any gap between them is covered: [0,
  // 1] and [3, 4] merge to [0, 4].
  r.m_boundedBelow = m_boundedBelow && other.m_boundedBelow;
  r.m_boundedAbove = m_boundedAbove && other.m_boundedAbove;
  r.m_lower = std::min(m_lower, other.m_lower);
  r.m_upper = std::max(m_upper, other.m_upper);
  if (!r.m_boundedBelow && r.m_boundedAbove) r.m_lower = r.m_upper;
  if (!r.m_boundedAbove && r.m_boundedBelow) r.m_upper = r.m_lower;
  if (r.isUnBounded()) r.m_lower = r.m_upper = 0.0;
  result = r;
}

// [0, 10] minus [3, 5] returns 2 with [0, 3] and [5, 10]; minus [-1, 5] it returns 1 with [5, 10]
// in lowInterval. highInterval is written only when the count is 2. The outputs must be separate
// objects from both operands, because lowInterval is written before the upper side is examined.
int OdGeInterval::subtract(const OdGeInterval& other, OdGeInterval& lowInterval, OdGeInterval& highInterval) const {
  if (isDisjoint(other)) {
    lowInterval = *this;
    return 1;
  }
  int count = 0;
  // The part of this below the other's lower bound.
  if (other.m_boundedBelow && (!m_boundedBelow || m_lower < other.m_lower - m_tol)) {
    OdGeInterval piece(m_tol);
    if (m_boundedBelow) piece.set(m_lower, other.m_lower);
    else piece.set(false, other.m_lower);
    lowInterval = piece;
    ++count;
  }
  // The part above the other's upper bound.
  if (other.m_boundedAbove && (!m_boundedAbove || m_upper > other.m_upper + m_tol)) {
    OdGeInterval piece(m_tol);
    if (m_boundedAbove) piece.set(other.m_upper, m_upper);
    else piece.set(true, other.m_upper);
    (count == 0 ? lowInterval : highInterval) = piece;
    ++count;
  }
  return count;
}

bool OdGeInterval::isEqualAtUpper(const OdGeInterval& other) const {
  if (m_boundedAbove != other.m_boundedAbove) return false;
  // Two sides that are both open count as equal.
  return !m_boundedAbove || std::fabs(m_upper - other.m_upper) <= m_tol;
}

bool OdGeInterval::isEqualAtUpper(double value) const { return m_boundedAbove && std::fabs(m_upper - value) <= m_tol; }

bool OdGeInterval::isEqualAtLower(const OdGeInterval& other) const {
  if (m_boundedBelow != other.m_boundedBelow) return false;
  return !m_boundedBelow || std::fabs(m_lower - other.m_lower) <= m_tol;
}

bool OdGeInterval::isEqualAtLower(double value) const { return m_boundedBelow && std::fabs(m_lower - value) <= m_tol; }

bool OdGeInterval::isContinuousAtUpper(const OdGeInterval& other) const {
  return m_boundedAbove && other.m_boundedBelow && std::fabs(m_upper - other.m_lower) <= m_tol;
}

bool OdGeInterval::isOverlapAtUpper(const OdGeInterval& other, OdGeInterval& overlap) const {
  // The other interval starts inside this one and reaches beyond its upper end.
  if (!m_boundedAbove || !other.m_boundedBelow) return false;
  if (other.m_lower > m_upper + m_tol) return false;
  if (m_boundedBelow && other.m_lower < m_lower - m_tol) return false;
  // Ending level with this interval is enough: for [0, 5], both [3, 8] and [3, 5] pass and give
  // the overlap [3, 5].
  if (other.m_boundedAbove && other.m_upper < m_upper - m_tol) return false;
  return intersectWith(other, overlap);
}

bool OdGeInterval::isPeriodicallyOn(double period, double& value) const {
  if (!isBounded()) return contains(value);
  if (!std::isfinite(value)) return false;
  if (!(period > 0.0) || !std::isfinite(period)) return contains(value);
  // Moves value into the first period above the lower bound, even if it was already inside: 9 on
  // [0, 10] with period 4 becomes 9 - 2 * 4 = 1.
  const double shifted = value - std::floor((value - m_lower) / period) * period;
  if (contains(shifted)) {
    value = shifted;
    return true;
  }
  // Rounding may have put it just below the start; one more period can bring it in.
  if (contains(shifted + period)) {
    value = shifted + period;
    return true;
  }
  // On [0, 1] with period 4, -1e-13 was shifted to just under 4; taking the period off again
  // brings it back within tolerance of 0.
  if (contains(shifted - period)) {
    value = shifted - period;
    return true;
  }
  return false;
}

bool OdGeInterval::operator==(const OdGeInterval& other) const { return isEqualAtLower(other) && isEqualAtUpper(other); }

bool OdGeInterval::operator<(const OdGeInterval& other) const {
  return m_boundedAbove && other.m_boundedBelow && m_upper < other.m_lower - m_tol;
}

// The operands are swapped, so the other interval's tolerance applies here.
bool OdGeInterval::operator>(const OdGeInterval& other) const { return other < *this; }

bool OdGeInterval::operator<(double value) const { return m_boundedAbove && m_upper < value - m_tol; }

bool OdGeInterval::operator>(double value) const { return m_boundedBelow && m_lower > value + m_tol; }

OdGeInterval odgeIntervalScaled(const OdGeInterval& own, double factor) {
  if (own.isUnBounded()) return OdGeInterval(own.tolerance());
  if (!own.isBounded()) {
    const bool below = own.isBoundedBelow();
    const double bound = (below ? own.lowerBound() : own.upperBound()) / factor;
    // A negative factor also changes which side is bounded: [4, inf) with -2 becomes (-inf, -2].
    return OdGeInterval(factor > 0.0 ? below : !below, bound, own.tolerance());
  }
  // [2, 6] with -2 gives -1 and -3, reordered to [-3, -1]; the tolerance is passed on unscaled.
  const double a = own.lowerBound() / factor, b = own.upperBound() / factor;
  return OdGeInterval(std::fmin(a, b), std::fmax(a, b), own.tolerance());
}
