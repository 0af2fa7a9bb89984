/*
 * Walks a dash pattern along a bounded curve and hands the resulting dashes, dots and shapes to a
 * taker as curve parameters. Setting a linetype copies the pattern, drops the facts cached about
 * the old one and, unless it is taken as is, repairs a pattern that would show nothing.
 * applyToCurve then plans the repetitions, dash scale and start offset from the curve's length,
 * and the walk follows that plan. When no plan fits, the curve goes out as one solid piece,
 * provided the pattern has a visible dash. The plan lives in members, so planRepetitions must
 * succeed before walkPattern runs.
 */
#include "gi/linetypers/OdGiLinetypeApplier.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiLinetypeApplier, OdRxObject, OdGiLinetypeApplierImpl)

namespace {

bool carriesShape(const OdGiLinetypeElement& e) {
  return (e.flags & (OdGiLinetypeElement::kText | OdGiLinetypeElement::kShape)) != 0;
}
// A dash, a dot or a gap that draws something: not a gap, and not an empty place for a shape.
bool isDrawn(const OdGiLinetypeElement& e) {
  // A zero-length element flagged kShape is only a place to put the shape; a zero-length element
  // flagged only as text still counts as drawn.
  return e.length >= 0.0 && !(e.length == 0.0 && (e.flags & OdGiLinetypeElement::kShape));
}

}  // namespace

void OdGiLinetypeApplierImpl::setLinetypeAsIs(const OdGiLinetype& linetype, double scale) {
  m_linetype = linetype;
  m_scale = scale;
  // With the facts cleared, the next planRepetitions or scaledPatternLength analyses the new
  // pattern instead of answering for the previous one.
  m_facts = Facts();
}

// A pattern of dots, texts and shapes alone never moves along the curve, so its stored length
// is the only distance between its repeats: that distance becomes a gap at its end. Left as it
// is, every repeat would fall on the curve's start, and the centred layout would ask for a
// second element the pattern does not have.
void OdGiLinetypeApplierImpl::spaceStillMarks() {
  const auto& dashes = m_linetype.dashes();
  if (dashes.empty() || !std::any_of(dashes.begin(), dashes.end(), carriesShape)) return;
  if (!(m_linetype.flags() & OdGiLinetype::kPatternLengthKnown)) return;
  const double stored = m_linetype.storedPatternLength();
  double sumAbs = 0.0;
  for (const OdGiLinetypeElement& e : dashes) sumAbs += std::fabs(e.length);
  if (sumAbs > OdGeDefaultTol || !(stored - sumAbs > OdGeDefaultTol) || !std::isfinite(stored))
    return;
  std::vector<OdGiLinetypeElement> spaced(dashes.begin(), dashes.end());
  // Gaps are negative lengths: a single zero-length text with a stored length of 5 gains an
  // element of -5.
  spaced.emplace_back().length = -(stored - sumAbs);
  m_linetype.setDashes(std::move(spaced));
  // Must follow setDashes, which forgets the stored length.
  m_linetype.setPatternLength(stored);
}

// A pattern that would draw nothing at all still shows the curve: as dots.
void OdGiLinetypeApplierImpl::setLinetype(const OdGiLinetype& linetype, double scale) {
  setLinetypeAsIs(linetype, scale);
  spaceStillMarks();
  const auto& dashes = m_linetype.dashes();
  if (std::any_of(dashes.begin(), dashes.end(), isDrawn)) return;
  std::vector<OdGiLinetypeElement> repaired;
  repaired.reserve(dashes.size() + 1);
  // The default element has zero length and so acts as a dot; a lone gap of -3 becomes a dot
  // followed by that gap.
  repaired.emplace_back();
  repaired.insert(repaired.end(), dashes.begin(), dashes.end());
  m_linetype.setDashes(std::move(repaired));  // forgets the stored length
}

const OdGiLinetypeElement& OdGiLinetypeApplierImpl::element(std::size_t index) const {
  const auto& dashes = m_linetype.dashes();
  if (index >= dashes.size()) throw OdError(eInvalidIndex);
  return dashes[index];
}

void OdGiLinetypeApplierImpl::analysePattern() {
  Facts facts;
  for (const OdGiLinetypeElement& e : m_linetype.dashes()) {
    facts.sumAbs += std::fabs(e.length);
    if (e.length < 0.0 || carriesShape(e)) facts.hasBreaks = true;
  }
  facts.effectiveLength = m_linetype.patternLength();
  // A pattern length of practically zero counts as absent and the sum of the elements stands in.
  // Elements 2 and -1 with a pattern length of 4 give sumAbs 3, effectiveLength 4 and
  // lengthDiffers true.
  if (std::fabs(facts.effectiveLength) <= OdGeDefaultTol) facts.effectiveLength = facts.sumAbs;
  facts.lengthDiffers = std::fabs(facts.effectiveLength - facts.sumAbs) > OdGeDefaultTol;
  facts.analysed = true;
  m_facts = facts;
}

double OdGiLinetypeApplierImpl::scaledPatternLength() {
  if (!m_facts.analysed) analysePattern();
  return m_facts.sumAbs * m_scale;
}

bool OdGiLinetypeApplierImpl::hasVisibleDash() const {
  const auto& dashes = m_linetype.dashes();
  return std::any_of(dashes.begin(), dashes.end(),
                     [](const OdGiLinetypeElement& e) { return e.length > OdGeDefaultTol; });
}

double OdGiLinetypeApplierImpl::distanceForward(double from, double length) const {
  // Numeric curves need a positive tolerance to converge; 0 means "the default".
  const double tol = m_tolerance > 0.0 ? m_tolerance : OdGeDefaultTol;
  // Turns a distance along the curve into a parameter. Callers pass gap lengths with the sign
  // removed, since the direction is always forward.
  return m_curve->paramAtLength(from, length, true, tol);
}

bool OdGiLinetypeApplierImpl::applyToCurve(const OdGeCurve3d* curve, SegTaker* taker, int fitMode) {
  if (!curve || !taker) throw OdError(eNullObjectPointer);
  OdGeInterval interval;
  curve->getInterval(interval);
  if (!interval.isBounded()) throw OdError(eDegenerateGeometry);
  m_interval = interval;
  m_curve = curve;
  m_taker = taker;
  switch (fitMode) {
    case kFitWhenClosed:
      m_fit = curve->isClosed(OdGeTol(OdGeDefaultTol));
      break;
    case kFitAlways:
      m_fit = true;
      break;
    case kCentre:
      m_fit = false;
      break;
    default:
      break;
  }
  // The curve and taker are borrowed for this call only. The destructor clears them on every way
  // out, including an exception thrown by the curve or the taker.
  struct Forget {
    OdGiLinetypeApplierImpl& self;
    ~Forget() {
      self.m_curve = nullptr;
      self.m_taker = nullptr;
    }
  } forget{*this};
  if (planRepetitions()) {
    walkPattern();
    return true;
  }
  // Reached when no repetition could be planned. A pattern without a real dash then sends nothing;
  // otherwise the whole curve is one dash, or a dot if its parameter range is within tolerance.
  if (!hasVisibleDash()) return false;
  const double a = interval.lowerBound(), b = interval.upperBound();
  if (b - a > OdGeDefaultTol)
    taker->takeDash(a, b);
  else
    taker->takeDot(a);
  return true;
}

bool OdGiLinetypeApplierImpl::planRepetitions() {
  const double a = m_interval.lowerBound(), b = m_interval.upperBound();
  // Written as a negation so that a NaN bound is refused together with a range shorter than the
  // tolerance.
  if (!(b - OdGeDefaultTol >= a)) return false;
  if (!m_facts.analysed) analysePattern();
  // Without a gap, text or shape there is nothing to interrupt the line, so the caller's solid
  // fallback applies.
  if (!m_facts.hasBreaks) return false;
  const double d = m_curve->length(a, b, OdGeDefaultTol);
  m_dashScale = m_scale;
  m_repetitions = 0;
  const double g = m_facts.effectiveLength * m_scale;
  if (!std::isfinite(d) || !std::isfinite(g)) return false;
  if (std::fabs(g) <= OdGeDefaultTol || g > d) return false;
  if (m_fit) {
    // Rounds to the nearest whole number of repetitions. A two-element pattern that would appear
    // once is squeezed to appear twice: d = 10 and g = 8 give m = 2 and, at scale 1, a dash scale
    // of 0.625.
    double m = std::floor(d / g + 0.5);
    if (m == 1.0 && m_linetype.dashes().size() == 2)
      m = 2.0;
    else if (!(m <= kMaxRepetitions) || m < 1.0)
      return false;
    // Stretches or shrinks the pattern so that m repetitions fill the curve exactly: d = 10, g = 3
    // and scale 1 give m = 3 and a dash scale of 10/9.
    m_dashScale = m_scale * d / (g * m);
    m_startOffset = 0.0;
    m_repetitions = int(m);
    return true;
  }
  // The added tolerance keeps a curve measured a hair short of a whole number of repetitions from
  // losing one.
  const double m = std::floor(d / g + OdGeDefaultTol);
  if (!(m <= kMaxRepetitions) || m < 1.0) return false;
  const double t = m_dashScale * element(0).length;
  const double leftover = d - m * g;
  if (t > 0.0) {
    // Shares the leftover between the two end dashes. Dash 2, gap 1 on a curve of 10 gives m = 3,
    // leftover 1 and an offset of 1.5: the curve opens and closes with a dash of 1.5, and two full
    // dashes lie between.
    m_startOffset = (leftover + t) / 2;
  } else if (t < 0.0) {
    const double u = (leftover + t) / 2;
    m_startOffset = u >= 0.0 ? u : 2 * t - u;
  } else {
    const double v = std::fabs(m_dashScale * element(1).length);
    // The negative sign marks a layout that starts with a dot. Dot, gap 1 on a curve of 3.5 gives
    // m = 3 and an offset of -1.25, which puts dots at 0, 1.25, 2.25 and 3.5.
    m_startOffset = -(leftover + 2 * v) / 2;
  }
  m_repetitions = int(m);
  return true;
}

void OdGiLinetypeApplierImpl::walkPattern() {
  const std::size_t count = m_linetype.dashes().size();
  const double end = m_interval.upperBound();
  double cur = m_interval.lowerBound();
  long visited = 0;
  bool again = true;
  while (again) {
    const double passStart = cur;
    // When the pattern length differs from the sum of its elements, the planned repetitions may
    // stop short of the end. With lengths 4 and 3 on a curve of 12, three repetitions cover only
    // 9, so another pass goes on from there.
    again = m_facts.lengthDiffers && (m_fit || element(0).length >= 0.0);
    bool stop = false;
    for (int n = 0; n < m_repetitions && !stop; ++n) {
      for (std::size_t i = 0; i < count; ++i) {
        // Counts across all passes, so the budget holds for the whole curve and not for one pass.
        ++visited;
        if (visited % 10 == 0 && m_taker->isAborted()) return;
        if (visited > kDashBudget) {
          // Too many dashes for one curve: the rest is drawn solid.
          if (cur < end) m_taker->takeDash(cur, end);
          return;
        }
        const OdGiLinetypeElement& e = element(i);
        double next;
        // A positive offset replaces the opening element with a dash of that length; its
        // counterpart is drawn after the loop.
        if (n == 0 && i == 0 && m_startOffset > 0.0) {
          next = std::min(distanceForward(cur, m_startOffset), end);
          m_taker->takeDash(cur, next);
        } else if (n == 0 && i == 0 && m_startOffset < 0.0 && e.length < 0.0) {
          next = distanceForward(cur, -m_startOffset);
          m_startOffset = -m_startOffset;
        } else if (n == m_repetitions - 1 && i == count - 1 && m_startOffset < 0.0) {
          stop = true;
          break;
        } else if (n == 0 && i == 1 && m_startOffset < 0.0) {
          next = distanceForward(cur, -m_startOffset);
        } else {
          const double scaled = m_dashScale * e.length;
          if (scaled > 0.0) {
            next = std::min(distanceForward(cur, scaled), end);
            // A step too small to move the parameter beyond the tolerance is taken as reaching the
            // end, so the walk does not creep: the rest becomes one dash here, and one gap in the
            // branch below.
            if (next <= cur + OdGeDefaultTol) next = end;
            if (cur < next) m_taker->takeDash(cur, next);
          } else if (scaled < 0.0) {
            next = distanceForward(cur, -scaled);
            if (next <= cur + OdGeDefaultTol) next = end;
          } else {
            next = cur;
            const OdGiLinetypeElement* previous = nullptr;
            // The element before the first one is the last of the previous repetition; at the very
            // start there is none, so an opening dot is kept.
            if (i > 0)
              previous = &element(i - 1);
            else if (n > 0)
              previous = &element(count - 1);
            // A dot right after a dash would only repeat the dash's end.
            const bool afterDash = previous && m_dashScale * previous->length > OdGeDefaultTol;
            if (!afterDash && cur <= end + OdGeDefaultTol) m_taker->takeDot(cur);
          }
        }
        // The shape sits where its element ends. Gaps are not clipped to the curve, so a shape
        // whose gap runs past the end is dropped.
        if (carriesShape(e) && next <= end) {
          OdGiLinetypeElement scaled = e;
          scaled.shapeScale *= m_dashScale;
          scaled.offset.x *= m_dashScale;
          scaled.offset.y *= m_dashScale;
          m_taker->takeShape(next, scaled);
        }
        cur = next;
        if (cur >= end) {
          again = false;
          stop = true;
          break;
        }
      }
    }
    // Closes the centred layout with what the start offset reserved, a dash for a positive offset
    // and a dot for a negative one, clipped to the end of the curve.
    if (m_startOffset > 0.0) {
      double next = distanceForward(cur, m_startOffset);
      if (element(0).length < 0.0) next = distanceForward(next, m_startOffset);
      next = std::min(next, end);
      if (cur < next) m_taker->takeDash(cur, next);
      cur = next;
    } else if (m_startOffset < 0.0) {
      const double next = std::min(distanceForward(cur, -m_startOffset), end);
      m_taker->takeDot(next);
      cur = next;
    }
    // A pattern of dots and shapes with a stored length never advances: end it.
    if (cur <= passStart) again = false;
  }
}
