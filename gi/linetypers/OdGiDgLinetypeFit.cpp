// Fitting a symbol linetype component to a curve and walking it stroke by stroke.
#include <algorithm>
#include <cmath>
#include "gi/linetypers/OdGiDgCurveMath.h"
#include "gi/linetypers/OdGiDgLinetypeApplier.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "platform/kernel/OdError.h"

namespace {

// Windows a chord search over a general curve may take.
constexpr int kMaxChordWindows = 64;

bool isZero(double v) { return std::fabs(v) <= OdGeDefaultTol; }

bool isPlainContinuous(const DgLinetypeComponent& c) {
  if (c.strokes.size() != 1) return false;
  const DgLinetypeStroke& s = c.strokes[0];
  if (!s.isDash() || s.isStrokeSymbol()) return false;
  return s.widthMode == DgLinetypeStroke::kNoWidth || (isZero(s.startWidth) && isZero(s.endWidth));
}

double speedAt(const OdGeCurve3d& curve, double param) {
  return odGiDgDerivativeAt(curve, param).length();
}

// Roots of |a + u (b - a) - centre| = radius in units of the segment, smaller first; false when
// the line misses the circle or the segment has no length.
bool circleRoots(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& centre,
                 double radius, double& u0, double& u1) {
  // Squaring the equation gives a quadratic in u. With a and centre at 0, b at 10 along x and a
  // radius of 4: qa = 100, qb = 0, qc = -16 and disc = 6400, so u is -0.4 and 0.4.
  const OdGeVector3d d = b - a, f = a - centre;
  const double qa = d.dotProduct(d);
  if (qa <= 0.0) return false;
  const double qb = 2 * f.dotProduct(d), qc = f.dotProduct(f) - radius * radius;
  const double disc = qb * qb - 4 * qa * qc;
  if (disc < 0.0) return false;
  const double root = std::sqrt(disc);
  u0 = (-qb - root) / (2 * qa);
  u1 = (-qb + root) / (2 * qa);
  return true;
}

// Searches sample segments (points with their parameters) for the first crossing of the
// circle of radius d about the start; `lastOpen` lets the last segment run on as a line.
bool chordInSamples(const OdGePoint3dArray& points, const OdGeDoubleArray& params,
                    const OdGePoint3d& centre, double d, double from, bool lastOpen,
                    double& result) {
  // Two ends inside the circle put the whole segment inside, so it cannot cross. The margin keeps
  // a point lying on the circle from counting as inside.
  const double inside = d * d - OdGeDefaultTol * OdGeDefaultTol;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const OdGePoint3d &a = points[i], &b = points[i + 1];
    if ((a - centre).lengthSqrd() < inside && (b - centre).lengthSqrd() < inside) continue;
    double u0 = 0, u1 = 0;
    if (!circleRoots(a, b, centre, d, u0, u1)) continue;
    const bool last = lastOpen && i + 2 == points.size();
    double u = u0 < -OdGeDefaultTol ? u1 : u0;
    if (u < -OdGeDefaultTol) continue;
    if (!last && u > 1.0000000001) continue;
    const double span = params[i + 1] - params[i];
    const double param = params[i] + u * span;
    // A crossing at the start itself would leave the walk standing still.
    if (std::fabs(param - from) > OdGeDefaultTol) {
      result = param;
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns a parameter past the end when the length runs over. On a curve of length 10 over 0..1,
// going 5 from 0.8 covers 2 on the curve and leaves 3; at speed 10 the result is 1.3.
double OdGiDgLinetypeApplierImpl::forward(const OdGeCurve3d& curve, double from,
                                          double length) const {
  OdGeInterval range;
  curve.getInterval(range);
  const double hi = range.upperBound();
  const double at = curve.paramAtLength(from, length, true, tolerance());
  if (at < hi - OdGeDefaultTol) return at;
  // The curve ends first: the rest of the length lies on past the end, so that the walk can
  // clamp the stroke there.
  const double rest = length - curve.length(std::min(from, hi), hi, OdGeDefaultTol);
  const double speed = speedAt(curve, hi);
  if (rest <= OdGeDefaultTol || speed <= OdGeDefaultTol) return std::max(at, hi);
  return hi + rest / speed;
}

// The mirror of forward: a length reaching back past the start is carried on at the speed found
// there, so the result may lie before the interval.
double OdGiDgLinetypeApplierImpl::backward(const OdGeCurve3d& curve, double from, double length,
                                           bool) const {
  OdGeInterval range;
  curve.getInterval(range);
  const double lo = range.lowerBound();
  const double before = from > lo ? curve.length(lo, from, OdGeDefaultTol) : 0.0;
  if (before >= length) return curve.paramAtLength(from, length, false, tolerance());
  const double speed = speedAt(curve, lo);
  const double rest = length - before;
  return speed > OdGeDefaultTol ? std::min(from, lo) - rest / speed : std::min(from, lo);
}

// Applies the modifiers only; callers multiply by the scale themselves. Strokes without kScalable
// keep their length whatever the modifiers say.
double OdGiDgLinetypeApplierImpl::scaledStrokeLength(const DgLinetypeStroke& stroke) const {
  double length = stroke.length;
  if (!stroke.isScalable() || !m_modifiers) return length;
  if (stroke.choosesDashScale()) {
    if (m_modifiers->dashScaleApplies()) length *= m_modifiers->value.dashScale;
  } else if (m_modifiers->gapScaleApplies()) {
    length *= m_modifiers->value.gapScale;
  }
  return length;
}

// Picks by precedence: the shift mode of the modifiers, then iteration fit, phase and centring, so
// a centred component with a phase is fitted by its phase. m_shiftFromModifiers tells fitComponent
// whose shift to read.
int OdGiDgLinetypeApplierImpl::fitModeOf(const DgLinetypeComponent& component) {
  m_shiftFromModifiers = false;
  if (modifiersPresent() && m_modifiers->shiftMode != 0) {
    m_shiftFromModifiers = true;
    return m_modifiers->shiftMode;
  }
  if (component.flags & DgLinetypeComponent::kIterationFit) return 2;
  if (!isZero(component.phase)) return 1;
  if (component.flags & DgLinetypeComponent::kCentred) return 3;
  return 0;
}

// Turns the pattern length P, its scalable part S and the curve length L into what walkComponent
// needs: m_repetitions, m_stretchRatio (-1 for no stretch), m_phase and the flags. kTooDense is no
// failure: the caller answers it with a solid line.
OdGiDgLinetypeApplierImpl::Fit OdGiDgLinetypeApplierImpl::fitComponent(
    const DgLinetypeComponent& component, const OdGeCurve3d* offsetCurve) {
  const OdGeCurve3d& curve = offsetCurve ? *offsetCurve : *m_curve;
  OdGeInterval range;
  curve.getInterval(range);
  const double lo = range.lowerBound(), hi = range.upperBound();
  if (!(lo <= hi - OdGeDefaultTol)) return Fit::kFailed;
  const double s = m_scale;
  m_workingScale = s;
  const double L = curve.length(lo, hi, OdGeDefaultTol);
  if (m_modifiers) m_modifiers->curveLength = L;
  if (!std::isfinite(L) || isZero(L)) return Fit::kFailed;

  // A pattern length given by the data leaves m_scalableCount at 0 and m_firstPointSymbol as it
  // was, so nothing is stretched and no point symbol is found.
  double P = m_data ? m_data->patternLength : 0.0;
  double S = 0.0;
  bool rigid = false;
  m_scalableCount = 0;
  if (isZero(P)) {
    P = 0.0;
    for (std::size_t i = 0; i < component.strokes.size(); ++i) {
      const DgLinetypeStroke& stroke = component.strokes[i];
      const double length = scaledStrokeLength(stroke);
      P += length;
      if (stroke.isScalable()) {
        ++m_scalableCount;
        S += length;
      }
      if (stroke.isPointSymbol() && m_firstPointSymbol == kNoPointSymbol)
        m_firstPointSymbol = OdUInt32(i);
      if (stroke.isRigid()) rigid = true;
    }
  }
  m_flags &= OdUInt16(~(kClampLast | kPhasePending | kCentredFit | kRigidStrokes));
  // How much curve a chord spans depends on where it is laid, so a rigid pattern is not stretched.
  if (rigid) {
    m_scalableCount = 0;
    m_flags |= kRigidStrokes;
  } else if (m_scalableCount) {
    S *= s;
  }
  const double unscaled = P;
  P *= s;
  m_stretchRatio = -1.0;
  m_repetitions = 0;
  m_phase = 0.0;
  m_fitMode = fitModeOf(component);
  // A pattern that the scale shrank to nothing is drawn solid, as any pattern too dense to show.
  if (isZero(P) && !isZero(unscaled)) return Fit::kTooDense;
  if (isZero(P)) return component.strokes.empty() ? Fit::kFailed : Fit::kOk;
  if (!std::isfinite(P)) return Fit::kFailed;

  const double shift = m_shiftFromModifiers ? m_modifiers->value.shift : component.phase;
  const double f0 = component.strokes.empty() ? 0.0 : scaledStrokeLength(component.strokes[0]) * s;
  const bool firstScalable = !component.strokes.empty() && component.strokes[0].isScalable();
  double F = 0.0;
  bool stretch = true;
  switch (m_fitMode) {
    case 1:
      if (m_shiftFromModifiers || !rigid) {
        m_phase = shift * s;
        m_flags |= kPhasePending;
      }
      break;
    // The shift is a fraction of the first stroke here. Without scalable strokes the fit falls
    // through to the plain count at the end, unstretched and unshifted.
    case 2:
      if (m_scalableCount == 0) stretch = false;
      F = -shift;
      break;
    case 3: {
      m_flags = OdUInt16((m_flags & ~kRigidStrokes) | kCentredFit);
      const double X = L / P + OdGeDefaultTol;
      double Q = std::floor(X);
      if (isPlainContinuous(component)) {
        Q = 0;
      } else {
        // Both end strokes get the same length. With a dash of 6, a gap of 4 and L = 35: Q = 3,
        // m_phase = (35 - (30 - 6)) / 2 = 5.5 and 4 repetitions, laid as 5.5 + 4 + 10 + 10 + 5.5 =
        // 35.
        m_phase = (L - (Q * P - f0)) * 0.5;
        if (Q > kMaxRepetitions) return Fit::kTooDense;
      }
      m_repetitions = Q;
      if (m_repetitions != 0) {
        if (!isZero(X - Q)) m_repetitions += 1;
      } else {
        // A curve shorter than the pattern, or a plain line, is covered by one stroke of length L.
        m_repetitions = 1;
        m_phase = L;
      }
      return Fit::kOk;
    }
    default:
      break;
  }

  const bool fixed = (component.flags & DgLinetypeComponent::kFixedRepetitions) != 0;
  if (stretch && m_scalableCount != 0 && (fixed || m_fitMode == 2)) {
    const bool iterating = m_fitMode == 2;
    double reps = 0;
    if (fixed) {
      reps = component.iterationLimit;
    } else {
      // q is the pattern length with its scalable part at 0.7, the least stretch. For a scalable
      // dash of 6, a fixed gap of 4, a shift of 0.5 and L = 50: q = 8.2, r = 16.4 and K = 6.1, so
      // reps is 6.
      const double q = (P - S) + 0.7 * S;
      const double r = f0 * ((-F - 0.5) * 2) + 2 * q;
      if (std::fabs(r) <= 2 * OdGeDefaultTol) {
        reps = 1;
      } else {
        const double K = (L - r) / q - OdGeDefaultTol + 2;
        if (!std::isfinite(K)) return Fit::kFailed;
        reps = K > OdGeDefaultTol ? std::floor(K) : -std::floor(-K);
      }
    }
    if (std::fabs(reps) > kMaxRepetitions) return Fit::kTooDense;
    double J = reps != 0 ? L / reps : L;
    if (isZero(J) && !iterating) {
      m_repetitions = 0;
    } else {
      if (iterating && reps != 0) {
        double n = reps, M = f0;
        if (firstScalable) {
          n = (-F - 1) / (S * 0.5) * f0 + n;
          if (!isZero(n)) {
            const double denominator = S + f0 / n;
            if (!isZero(denominator)) M = f0 * (J - (P - S)) / denominator;
          } else {
            n = 1;
          }
        } else if (reps < 0) {
          n = 1;
        }
        // This correction depends on the shift. At 0.5, M + M * F * 2 is 0, so the example above
        // keeps J = 50 / 6 = 8.33.
        J = (M + M * F * 2) / n + J;
      }
      // Fixed strokes keep their length and the scalable ones take up the rest: (8.33 - 4) / 6 =
      // 0.72 in the example, or (12.5 - 4) / 6 = 1.42 for a fixed count of 4 without a shift.
      m_stretchRatio = (J - (P - S)) / S;
      if (iterating) {
        if ((!fixed && m_stretchRatio < 0.7) || reps == 0) {
          m_stretchRatio = 0.7;
          J = (P - S) + 0.7 * S;
        }
      } else if (m_stretchRatio < 0.7) {
        // More repetitions than the curve can hold: 8 on L = 50 would need a ratio of 0.375, and
        // at 0.7 they run to 65.6, so the last stroke is clamped.
        m_flags |= kClampLast;
        m_stretchRatio = 0.7;
      }
      if (m_stretchRatio < 0) {
        m_stretchRatio = 0;
        J = P - S;
      }
      if (!std::isfinite(m_stretchRatio) || !std::isfinite(J)) return Fit::kFailed;
      if (iterating) {
        if (J <= OdGeDefaultTol || L / J > kMaxRepetitions) return Fit::kTooDense;
        reps = std::ceil(L / J);
        m_flags |= kClampLast;
        if (F > -1) {
          m_flags |= kClampLast | kPhasePending;
          // The length of the first stroke to skip. In the example it is 6 * 0.5 * 0.72 = 2.17, so
          // the curve starts with half a dash and, 50 further on, ends with half a dash.
          m_phase = f0 * (F + 1) * (firstScalable ? m_stretchRatio : 1.0);
          if (J - m_phase < L - OdGeDefaultTol) reps += 1;
        }
      } else if (m_flags & kPhasePending) {
        reps += 1;
        m_flags |= kClampLast;
        if (J > OdGeDefaultTol) {
          m_phase = std::fmod(m_phase, J);
          if (m_phase < 0) m_phase += J;
        }
      }
      m_repetitions = reps;
    }
  }

  if (m_repetitions != 0) return Fit::kOk;
  if (P > L) {
    m_flags |= kClampLast;
    // A phase uses up part of the first repetition, so a second one covers the rest of the curve.
    m_repetitions = isZero(m_phase) ? 1 : 2;
    return Fit::kOk;
  }
  // The tolerance keeps an exact fit from gaining a repetition: L = 50 and P = 10 give 5, while L
  // = 55 gives 6 with the last one clamped.
  const double N = std::ceil(L / P - OdGeDefaultTol);
  if (!(N <= kMaxRepetitions)) return Fit::kTooDense;
  m_flags |= kClampLast;
  m_repetitions = N;
  if (m_flags & kPhasePending) {
    // fmod keeps the sign of the phase: -3 with P = 10 stays -3, and the next line makes it 7.
    m_phase = std::fmod(m_phase, P);
    if (m_phase < 0) m_phase += P;
    if (!isZero(m_phase)) m_repetitions = N + 1;
  }
  return Fit::kOk;
}

// Reports the strokes in order, with t as the running parameter. It returns false only when the
// taker aborts; running out of curve, repetitions or budget is success.
bool OdGiDgLinetypeApplierImpl::walkComponent(const DgLinetypeComponent& component,
                                              const OdGeCurve3d* offsetCurve) {
  const OdGeCurve3d& curve = offsetCurve ? *offsetCurve : *m_curve;
  OdGeInterval range;
  curve.getInterval(range);
  const double t0 = range.lowerBound(), hi = range.upperBound();
  if (!component.strokes.empty() && isZero(component.nominalLength) && !component.namesSymbol()) {
    m_dgTaker->takeDgDash(t0, hi, component.strokes[0], std::nullopt, std::nullopt);
    return true;
  }
  // Rigid patterns are walked to the curve's end, yet no further than fitted ones may go.
  const double limit = (m_flags & kRigidStrokes) ? kMaxRepetitions
                                                 : std::min<double>(m_repetitions, kMaxRepetitions);
  Clamp endClamp, startClamp;
  double t = t0;
  long visited = 0;
  const std::size_t count = component.strokes.size();
  for (double rep = 0; rep < limit; ++rep) {
    const bool firstRep = rep == 0, lastRep = rep + 1 >= limit;
    for (std::size_t i = 0; i < count; ++i) {
      const DgLinetypeStroke& stroke = component.strokes[i];
      if (++visited % 10 == 0 && m_dgTaker->isAborted()) return false;
      if (--m_strokesLeft < 0) {
        // Beyond the budget the rest of the curve is drawn solid.
        drawSolid(std::max(t, t0), hi, component);
        return true;
      }
      double E = scaledStrokeLength(stroke) * m_workingScale;
      bool adjusted = false, endsWalk = false;
      // In a centred fit m_phase is the length of the end strokes, not an amount to skip, and
      // kPhasePending is off.
      if ((m_flags & kCentredFit) && i == 0 && (firstRep || lastRep)) {
        E = m_phase;
        adjusted = true;
        endsWalk = lastRep;
      } else if (stroke.isScalable() && m_stretchRatio >= -OdGeDefaultTol) {
        E *= m_stretchRatio;
        adjusted = m_fitMode == 2;
      }
      if (m_flags & kPhasePending) {
        if (!isZero(m_phase)) {
          // Strokes that fit in the phase are skipped, and the next one is begun before t. With a
          // dash of 6, a gap of 4 and a phase of 7, the dash goes, 1 is left, and the gap is laid
          // from 1 before the start to 3 after it.
          if (E <= m_phase) {
            m_phase -= E;
            continue;
          }
          startClamp = t;
          t = backward(curve, t, m_phase, offsetCurve != nullptr);
          m_phase = 0.0;
        } else {
          // The start clamp belongs to one stroke only; the strokes after it begin on the curve.
          startClamp.reset();
        }
      }
      double e = t;
      if (!isZero(E)) e = stroke.isRigid() ? paramAtChord(curve, t, E) : forward(curve, t, E);
      if (stroke.isDash()) {
        if (isZero(E)) {
          m_dgTaker->takeDgDot(t, stroke);
        } else if (e > t) {
          if ((m_flags & (kClampLast | kRigidStrokes)) && e > hi) endClamp = hi;
          m_dgTaker->takeDgDash(t, e, stroke, endClamp, startClamp);
        }
      }
      if (stroke.isStrokeSymbol() && i < m_firstPointSymbol && t < e) {
        if ((m_flags & (kClampLast | kCentredFit | kRigidStrokes)) && e >= hi - OdGeDefaultTol)
          endClamp = hi;
        m_dgTaker->takeDgSymbol(t, e, stroke, adjusted, endClamp, startClamp);
      }
      // A stroke that cannot move the walk forward ends it.
      if (!(e >= t)) return true;
      t = e;
      if (e >= hi || endsWalk) return true;
    }
  }
  return true;
}

// Lines and circles are solved directly, polylines are searched along their vertices, and other
// curves through sampled windows.
double OdGiDgLinetypeApplierImpl::paramAtChord(const OdGeCurve3d& curve, double from,
                                               double d) const {
  switch (curve.type()) {
    case OdGe::kPolyline3d: {
      const auto& poly = static_cast<const OdGePolyline3d&>(curve);
      const int n = poly.numFitPoints();
      if (n < 2) return from;
      const OdGePoint3d centre = poly.evalPoint(from);
      // Parameters count vertices, so from = 2.4 lies on the segment between 2 and 3. The samples
      // begin at the point itself, which keeps the search from going back.
      const int k = std::clamp(int(std::floor(from)), 0, n - 2);
      OdGePoint3dArray points;
      OdGeDoubleArray params;
      points.append(centre);
      params.append(from);
      for (int v = k + 1; v < n; ++v) {
        points.append(poly.fitPointAt(v));
        params.append(v);
      }
      double result = n - 1.0;
      if (chordInSamples(points, params, centre, d, from, true, result)) return result;
      return result;
    }
    case OdGe::kLineSeg3d:
      return forward(curve, from, d);
    case OdGe::kCircArc3d: {
      // A chord d spans the angle 2 asin(d / 2r): with r = 5 and d = 5 that is pi / 3, added to
      // the parameter, which is an angle here.
      const double r = static_cast<const OdGeCircArc3d&>(curve).radius();
      // A chord longer than the diameter reaches no point: the far side of the circle is the
      // nearest the stroke can get.
      return r > 0.0 ? from + 2 * std::asin(std::clamp(d / (2 * r), -1.0, 1.0)) : from;
    }
    case OdGe::kEllipArc3d: {
      const auto& ellipse = static_cast<const OdGeEllipArc3d&>(curve);
      if (ellipse.isCircular(OdGeTol(OdGeDefaultTol))) {
        const double r = ellipse.majorRadius();
        return r > 0.0 ? from + 2 * std::asin(std::clamp(d / (2 * r), -1.0, 1.0)) : from;
      }
      break;
    }
    default:
      break;
  }
  OdGeInterval range;
  curve.getInterval(range);
  const double hi = range.upperBound();
  const OdGePoint3d centre = curve.evalPoint(from);
  // A window is at least a 64th of the range left, so 64 of them reach the end, and the loop
  // allows one more for rounding.
  const double step = std::max(d, (hi - from) / kMaxChordWindows);
  double windowStart = from;
  for (int w = 0; w < kMaxChordWindows + 1 && windowStart < hi; ++w) {
    double windowEnd = windowStart + step;
    const bool last = windowEnd >= hi - OdGeDefaultTol;
    if (last) windowEnd = hi;
    OdGePoint3dArray points;
    OdGeDoubleArray params;
    curve.getSamplePoints(windowStart, windowEnd, tolerance(), points, &params);
    double result = hi;
    if (chordInSamples(points, params, centre, d, from, last, result)) return result;
    windowStart = windowEnd;
  }
  return hi;
}
