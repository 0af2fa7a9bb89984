// Strokes of a symbol linetype into geometry: dots, plain dashes along the curve, and wide
// dashes as filled bands (or two side lines) with mitred joints and caps. A dash that runs
// past the curve's start or end is cut square to the curve there.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/linetypers/OdGiDgCurveMath.h"
#include "gi/linetypers/OdGiDgLinetyperImpl.h"
#include "gi/linetypers/OdGiDgOffsetCurve.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGePolyline3d.h"

namespace {

// Upper limit for the points of a round cap whose count follows from the deviation.
constexpr int kMaxCapPoints = 256;

// The number of the source segment a parameter falls in, which is added to the base marker. A
// polyline's parameter counts segments: with 4 fit points it runs from 0 to 3, and 3 itself is
// clamped to the last segment, 2. Curves that are neither polyline nor composite count as one
// segment.
int segmentIndexAt(const OdGeCurve3d& curve, double param) {
  if (curve.type() == OdGe::kPolyline3d) {
    const int n = static_cast<const OdGePolyline3d&>(curve).numFitPoints();
    return std::clamp(int(std::floor(param)), 0, std::max(n - 2, 0));
  }
  if (curve.type() == OdGe::kCompositeCrv3d) {
    int index = 0;
    static_cast<const OdGeCompositeCurve3d&>(curve).globalToLocalParam(param, index);
    return index;
  }
  return 0;
}

// Keeps the part of a closed outline on the side of the plane the normal points to.
void cutByPlane(OdGePoint3dArray& outline, const OdGePoint3d& origin, const OdGeVector3d& normal) {
  // A zero normal, as from a curve without a tangent at its end, leaves the outline uncut.
  if (outline.size() < 2 || normal.isZeroLength()) return;
  // With a unit normal the products below are distances, so the tolerance is a distance as well.
  const OdGeVector3d n = normal.normal();
  OdGePoint3dArray kept;
  const std::size_t count = outline.size();
  for (std::size_t i = 0; i < count; ++i) {
    const OdGePoint3d &a = outline[i], &b = outline[(i + 1) % count];
    const double da = (a - origin).dotProduct(n), db = (b - origin).dotProduct(n);
    const bool ina = da >= -OdGeDefaultTol, inb = db >= -OdGeDefaultTol;
    if (ina) kept.append(a);
    // The edge crosses the plane, so the crossing point joins the outline. Distances 3 and -1 put
    // it at 3 / 4 of the edge. The two signs differ by more than rounding here, so the divisor is
    // not zero.
    if (ina != inb) {
      const double t = da / (da - db);
      kept.append(a + (b - a) * t);
    }
  }
  outline = kept;
}

// Moves the ends of a segment onto the plane when it crosses it.
void cutSegment(OdGePoint3d& keep, OdGePoint3d& cut, const OdGePoint3d& origin,
                const OdGeVector3d& normal) {
  if (normal.isZeroLength()) return;
  const OdGeVector3d n = normal.normal();
  const double dk = (keep - origin).dotProduct(n), dc = (cut - origin).dotProduct(n);
  // Nothing to do when `cut` is already on the kept side, or when `keep` is no further inside than
  // `cut`.
  if (dc >= -OdGeDefaultTol || dk - dc <= 0.0) return;
  // `keep` stays where it is. Distances 4 and -1 bring `cut` back to 0.8 of the way.
  cut = keep + (cut - keep) * (dk / (dk - dc));
}

// Full widths at the dash's two ends; buildWideOutline() halves them.
struct Widths {
  bool wide = false;
  double start = 0.0, end = 0.0;
  // A true width is not multiplied by the pattern scale.
  bool trueWidth = false;
  // Widths from the modifiers ignore the stroke's grow and shrink flags and fall back to both
  // sides when the stroke names none.
  bool fromModifiers = false;
};

}  // namespace

void OdGiDgLinetyperImpl::emit(const OdGePoint3dArray& points, bool polygon) {
  const OdGeVector3d* normal = m_normalMissing ? nullptr : &m_normal;
  // Splitting needs one parameter per point. The sizes are compared because takeDgDash() empties
  // m_dashParams for outlines that must stay in one piece.
  if (!polygon && m_split.armed && m_traits && m_dashParams.size() == points.size() &&
      m_currentCurve) {
    // One piece per source segment, each with its own marker.
    OdGePoint3dArray piece;
    int current = segmentIndexAt(*m_currentCurve, m_dashParams[0]);
    // The point at which the segment number changes closes one piece and also opens the next, so
    // the pieces meet. Parameters 0.5, 1, 1.5 give segments 0, 1, 1: the first two points go out
    // with marker base + 0, the last two with base + 1.
    for (std::size_t i = 0; i < points.size(); ++i) {
      const int index = segmentIndexAt(*m_currentCurve, m_dashParams[i]);
      piece.append(points[i]);
      if (index != current || i + 1 == points.size()) {
        if (piece.size() > 1) {
          m_traits->assignSelectionMarker(m_dgApplier->baseMarker() + current);
          destination().drawPolyline(OdInt32(piece.size()), piece.getPtr(), normal, m_extrusion,
                                     -1);
        }
        piece.clear();
        piece.append(points[i]);
        current = index;
      }
    }
    return;
  }
  if (polygon) {
    if (points.size() > 2)
      destination().drawPolygon(OdInt32(points.size()), points.getPtr(), normal, m_extrusion);
  } else if (points.size() > 1) {
    destination().drawPolyline(OdInt32(points.size()), points.getPtr(), normal, m_extrusion, -1);
  }
}

void OdGiDgLinetyperImpl::takeDgDot(double param, const DgLinetypeStroke&) {
  const OdGeCurve3d* curve = m_currentCurve;
  if (!curve) return;
  m_walkProduced = true;
  if ((m_dgApplier->flags() & OdGiDgLinetypeApplierImpl::kSegmentMarkers) && m_traits)
    m_traits->assignSelectionMarker(m_dgApplier->baseMarker() + segmentIndexAt(*curve, param));
  const DgModifierState& mods = m_modifierState;
  double w = 0.0;
  if (mods.present() && mods.widthMode == DgModifierState::kConstantWidth) {
    w = mods.value.startWidth;
  } else if (mods.present() && mods.widthMode == DgModifierState::kTaperedWidth &&
             (std::fabs(mods.value.startWidth) > OdGeDefaultTol || std::fabs(mods.value.endWidth) > OdGeDefaultTol) &&
             std::fabs(mods.curveLength) > OdGeDefaultTol) {
    OdGeInterval range;
    curve->getInterval(range);
    // The tapered width follows the length run from the curve's start: widths 2 to 6 over a length
    // of 100 give 3 at 25.
    const double x = curve->length(range.lowerBound(), param, OdGeDefaultTol);
    w = mods.value.startWidth +
        x / mods.curveLength * (mods.value.endWidth - mods.value.startWidth);
  }
  if (mods.present() && !mods.trueWidth()) w *= m_patternScale;
  // Without a width it is an ordinary dot.
  if (std::fabs(w) <= OdGeDefaultTol) {
    takeDot(param);
    return;
  }
  OdGiTraitsScope scope(m_traits, drawing());
  // The width is drawn as geometry, so the line weight must not add to it.
  scope.setLineWeight(0);
  const OdGePoint3d p = curve->evalPoint(param);
  // A wide dot is a line of length w, centred on the curve's point and laid along its tangent.
  const OdGeVector3d h = odGiDgUnit(odGiDgDerivativeAt(*curve, param)) * (w / 2);
  const OdGePoint3d across[2] = {p - h, p + h};
  destination().drawPolyline(2, across, m_normalMissing ? nullptr : &m_normal, m_extrusion, -1);
}

// `from` and `to` are the dash's full range. A clamp is the parameter at which the curve ends
// although the dash would run on. The steps depend on their order: clamps that matter are sorted
// out, the widths chosen, the points taken on the curve, a wide or rigid dash is lengthened past
// the clamps, and what sticks out is cut off again.
void OdGiDgLinetyperImpl::takeDgDash(double from, double to, const DgLinetypeStroke& stroke,
                                     Clamp endClamp, Clamp startClamp) {
  const OdGeCurve3d* curve = m_currentCurve;
  if (!curve) return;
  // Set before the clamps are looked at, so it holds even when nothing is left to draw.
  m_walkProduced = true;
  // Clamps: how far the dash runs past the curve, and whether anything is left to draw.
  const bool hadClamp = endClamp || startClamp;
  if (endClamp) {
    const double e = *endClamp, a = startClamp.value_or(from);
    // The length of the dash that lies on the curve before its end. Without any there is nothing
    // to draw.
    const double c = curve->length(std::min(a, e), e, OdGeDefaultTol);
    if (c < OdGeDefaultTol || e - a <= 0.0) return;
    // The overrun as a length, by the average length per parameter: 5 units over a range of 10,
    // with 4 more to go, is an overrun of 2. Below the tolerance the dash just ends at the curve's
    // end and the clamp is dropped.
    if (c / (e - a) * (to - e) < OdGeDefaultTol) {
      endClamp.reset();
      to = e;
    }
  }
  if (startClamp) {
    const double s = *startClamp;
    if (s > to) return;
    // A clamp that lies before the dash becomes its start, and no cut is needed there.
    if (s < from) {
      from = s;
      startClamp.reset();
    } else {
      const double b = endClamp.value_or(to);
      const double f = curve->length(s, b, OdGeDefaultTol);
      if (f < OdGeDefaultTol || b - s <= 0.0) return;
      // The same measure as at the end, for the part before the curve's start.
      if (f / (b - s) * (s - from) < OdGeDefaultTol) {
        from = s;
        startClamp.reset();
      }
    }
  }
  if (hadClamp && to < from) return;

  // The stretch that really lies on the curve; points are taken from it and from nowhere else.
  const double a = startClamp.value_or(from), b = endClamp.value_or(to);
  // Reset for each dash, so that emit() does not split this one by the segments of the one before.
  m_split = MarkerSplit();
  if ((m_dgApplier->flags() & OdGiDgLinetypeApplierImpl::kSegmentMarkers) && m_traits) {
    const int first = segmentIndexAt(*curve, a), last = segmentIndexAt(*curve, b);
    m_traits->assignSelectionMarker(m_dgApplier->baseMarker() + first);
    // A rigid dash is one straight chord and carries the marker of its first segment only.
    if (!stroke.isRigid() && last != first) m_split = {true, first, last, a, b};
  }
  OdGiTraitsScope scope(m_traits, drawing());
  // emit() and buildWideOutline() read these two lists and pair them by index, so they are filled
  // and changed together.
  m_dashPoints.clear();
  m_dashParams.clear();

  // Widths: the modifiers' first, then the stroke's own.
  Widths widths;
  const DgModifierState& mods = m_modifierState;
  // Modifiers that set a width mode shut out the stroke's own widths, even when theirs come to
  // zero: the dash is then a plain line.
  if (mods.present() && mods.widthMode == DgModifierState::kConstantWidth) {
    widths.start = widths.end = mods.value.startWidth;
    widths.wide = std::fabs(widths.start) > OdGeDefaultTol;
    widths.trueWidth = mods.trueWidth();
    widths.fromModifiers = true;
  } else if (mods.present() && mods.widthMode == DgModifierState::kTaperedWidth &&
             (std::fabs(mods.value.startWidth) > OdGeDefaultTol || std::fabs(mods.value.endWidth) > OdGeDefaultTol) &&
             std::fabs(mods.curveLength) > OdGeDefaultTol) {
    OdGeInterval range;
    curve->getInterval(range);
    const double lo = range.lowerBound();
    const double xa = a > lo ? curve->length(lo, a, OdGeDefaultTol) : 0.0;
    const double xb = b > lo ? curve->length(lo, std::min(b, range.upperBound()), OdGeDefaultTol) : 0.0;
    const double ws = mods.value.startWidth, we = mods.value.endWidth, L = mods.curveLength;
    // Widths 1 to 5 over a length of 200, for a dash from 50 to 100 along the curve, give 2 at its
    // start and 3 at its end.
    widths.start = ws + xa / L * (we - ws);
    widths.end = ws + xb / L * (we - ws);
    widths.wide = true;
    widths.trueWidth = mods.trueWidth();
    widths.fromModifiers = true;
  } else if (!(mods.present() && mods.widthMode != DgModifierState::kNoWidth) &&
             stroke.widthMode != DgLinetypeStroke::kNoWidth &&
             (std::fabs(stroke.startWidth) > OdGeDefaultTol || std::fabs(stroke.endWidth) > OdGeDefaultTol) &&
             (std::fabs(stroke.startWidth) > OdGeDefaultTol ||
              (stroke.flags & DgLinetypeStroke::kWidthGrows))) {
    // A stroke that starts at zero width gets here only when it may grow. Otherwise the outline
    // would hold its end at zero too and have no area.
    widths.start = stroke.startWidth;
    widths.end = stroke.endWidth;
    widths.wide = true;
  }

  const double tolerance = m_dgApplier->tolerance();
  auto takePoints = [&](bool rigid) {
    if (rigid) {
      m_dashPoints.append(curve->evalPoint(a));
      m_dashPoints.append(curve->evalPoint(b));
      m_dashParams.append(a);
      m_dashParams.append(b);
    } else {
      curve->getSamplePoints(a, b, tolerance, m_dashPoints, &m_dashParams);
    }
  };
  // The curve's ends where the dash is cut, with the normals of the cutting planes.
  OdGePoint3d endPoint, startPoint;
  OdGeVector3d endNormal, startNormal;
  // Lengthens the dash in a straight line along the tangent at each clamp, and notes the cutting
  // planes there. The normals point back onto the curve, which is the side that cutByPlane() and
  // cutSegment() keep.
  auto extend = [&](bool rigid) {
    if (m_dashParams.size() < 2) return;
    if (endClamp) {
      const double e = *endClamp, from0 = startClamp.value_or(from);
      endPoint = curve->evalPoint(e);
      const OdGeVector3d t = odGiDgDerivativeAt(*curve, e);
      endNormal = -t;
      // The overrun in the scale of m_dashParams. Parameters rescaled to a chord of 5 for a range
      // of 10, with 4 to go, give 5 / 10 * 4 = 2.
      const double D = (m_dashParams.last() - m_dashParams.first()) / (e - from0) * (to - e);
      // A rigid dash must stay one straight line, so the far point replaces the point on the curve
      // instead of following it.
      if (rigid) {
        m_dashPoints.removeLast();
        m_dashParams.removeLast();
      }
      m_dashPoints.append(endPoint + odGiDgUnit(t) * D);
      m_dashParams.append(m_dashParams.isEmpty() ? e + D : m_dashParams.last() + D);
    }
    if (startClamp) {
      const double s = *startClamp;
      startPoint = curve->evalPoint(s);
      const OdGeVector3d t = odGiDgDerivativeAt(*curve, s);
      startNormal = t;
      // For a sampled dash the end step has already stretched the parameters up to `to`, hence the
      // divisor to - s. The end therefore has to be handled before the start.
      const double D = (m_dashParams.last() - m_dashParams.first()) / (to - s) * (s - from);
      if (rigid) {
        m_dashPoints.removeAt(0);
        m_dashParams.removeAt(0);
      }
      m_dashPoints.insertAt(0, startPoint - odGiDgUnit(t) * D);
      m_dashParams.insertAt(0, m_dashParams.isEmpty() ? s - D : m_dashParams.first() - D);
    }
  };
  // Rescales the parameters so that they run from 0 to the length of the chords, which makes the
  // overrun in extend() a distance: 2 to 4 over a chord of 10 becomes 0 to 10, and 3 becomes 5.
  // Called for wide and rigid dashes only, which emit() does not split by these parameters.
  auto reparamByChord = [&]() {
    if (curve->type() == OdGe::kPolyline3d || m_dashParams.size() < 2) return;
    double chord = 0.0;
    for (std::size_t i = 1; i < m_dashPoints.size(); ++i)
      chord += m_dashPoints[i].distanceTo(m_dashPoints[i - 1]);
    const double first = m_dashParams.first(), span = m_dashParams.last() - first;
    // Already lengths, or no range to divide by.
    if (std::fabs(chord - span) <= OdGeDefaultTol || std::fabs(span) <= OdGeDefaultTol) return;
    for (double& p : m_dashParams) p = chord / span * (p - first);
  };

  if (widths.wide) {
    takePoints(stroke.isRigid());
    if (endClamp || startClamp) {
      // Must come before extend(), which measures its overrun by these parameters.
      reparamByChord();
      extend(stroke.isRigid());
    }
    OdGePoint3dArray outline;
    buildWideOutline(outline, stroke, widths.start, widths.end, widths.trueWidth,
                     widths.fromModifiers);
    // The band was built past the curve's end, caps included, so that this cut leaves it square to
    // the curve there.
    if (endClamp) cutByPlane(outline, endPoint, endNormal);
    if (startClamp) cutByPlane(outline, startPoint, startNormal);
    // Cap mode 1 draws the two long sides without filling. The outline is built as the right side
    // forward and then the left side backward, with no cap points in this mode, so each half is
    // one side.
    if (stroke.capMode == 1) {
      if (m_traits && !m_extrusion) scope.setFillType(kOdGiFillNever, nullptr);
      const std::size_t half = outline.size() / 2;
      OdGePoint3dArray side(outline.begin(), outline.begin() + half);
      OdGePoint3dArray other(outline.begin() + half, outline.end());
      // Emptied so that emit() does not match the parameters with the side points and split them.
      m_dashParams.clear();
      emit(side, false);
      emit(other, false);
    } else {
      if (m_traits) {
        OdGeVector3d plane;
        // Read before the fill is changed, so that the forced fill keeps the plane in use.
        const bool hasPlane = m_traits->currentFillPlane(plane);
        // The band itself has the width; a line weight would widen it further.
        scope.setLineWeight(0);
        scope.setFillType(kOdGiFillAlways, hasPlane ? &plane : nullptr);
      }
      emit(outline, true);
    }
    return;
  }
  if (!stroke.isRigid()) {
    // A thin dash that follows the curve needs no cut: the samples stop at the curve's ends.
    takePoints(false);
  } else if (!endClamp && !startClamp) {
    m_dashPoints.append(curve->evalPoint(from));
    m_dashPoints.append(curve->evalPoint(to));
    m_dashParams.append(from);
    m_dashParams.append(to);
  } else {
    takePoints(true);
    reparamByChord();
    extend(true);
    if (m_dashPoints.size() >= 2) {
      OdGePoint3d &s = m_dashPoints.first(), &e = m_dashPoints.last();
      // The argument order matters: the first point stays and the second is pulled back to the
      // plane.
      if (endClamp) cutSegment(s, e, endPoint, endNormal);
      if (startClamp) cutSegment(e, s, startPoint, startNormal);
    }
  }
  if (m_traits && !m_extrusion) scope.setFillType(kOdGiFillNever, nullptr);
  emit(m_dashPoints, false);
}

// Builds a closed outline from m_dashPoints: the right side forward, the end cap, the left side
// backward, the start cap. takeDgDash() relies on this order when it halves the outline.
void OdGiDgLinetyperImpl::buildWideOutline(OdGePoint3dArray& outline,
                                           const DgLinetypeStroke& stroke, double startWidth,
                                           double endWidth, bool trueWidth, bool fromModifiers) {
  outline.clear();
  OdGePoint3dArray points;
  OdGeDoubleArray params;
  for (std::size_t i = 0; i < m_dashPoints.size(); ++i) {
    // A repeated point would give a piece without direction and so without a perpendicular. Its
    // parameter is dropped with it, so the lists stay paired.
    if (!points.isEmpty() && points.last().distanceTo(m_dashPoints[i]) <= OdGeDefaultTol) continue;
    points.append(m_dashPoints[i]);
    params.append(i < m_dashParams.size() ? m_dashParams[i] : double(i));
  }
  const std::size_t n = points.size();
  // Fewer than two distinct points have no direction, and the outline stays empty.
  if (n < 2) return;
  const OdGeVector3d normal = m_normalMissing ? OdGeVector3d::kZAxis : m_normal;
  // Modifier widths have no side of their own: both sides.
  const OdUInt32 mode = fromModifiers && stroke.widthMode == DgLinetypeStroke::kNoWidth
                            ? OdUInt32(DgLinetypeStroke::kBoth)
                            : stroke.widthMode;
  const bool left = mode == DgLinetypeStroke::kLeft || mode == DgLinetypeStroke::kBoth;
  const bool right = mode == DgLinetypeStroke::kRight || mode == DgLinetypeStroke::kBoth;
  const double scale = trueWidth ? 1.0 : m_patternScale;
  double hs = startWidth / 2 * scale, he = endWidth / 2 * scale;
  // A stroke narrows or widens only when its flags allow it: widths 4 and 2 without kWidthShrinks
  // stay 4 throughout.
  if (!fromModifiers) {
    if ((he < hs && !(stroke.flags & DgLinetypeStroke::kWidthShrinks)) ||
        (he > hs && !(stroke.flags & DgLinetypeStroke::kWidthGrows)))
      he = hs;
  }
  double u0 = params.first(), U = params.last() - params.first();
  // Square caps reach half a width beyond each end, so the taper is spread over the caps as well.
  // A chord of 10 with half widths 1 and 2 gives u0 = -1 and U = 13. The parameters must be
  // lengths for this, hence the rescaling first.
  if (stroke.capMode == 2) {
    double chord = 0.0;
    for (std::size_t i = 1; i < n; ++i) chord += points[i].distanceTo(points[i - 1]);
    if (std::fabs(chord - U) > OdGeDefaultTol && std::fabs(U) > OdGeDefaultTol)
      for (double& p : params) p = chord / U * (p - u0);
    u0 = params.first();
    U = params.last() - u0;
    if (std::fabs(hs) > OdGeDefaultTol) {
      u0 -= hs;
      U += hs;
    }
    if (std::fabs(he) > OdGeDefaultTol) U += he;
  }
  OdGePoint3dArray lefts, rights;
  lefts.resize(n);
  rights.resize(n);
  OdGeVector3d perp = odGiDgInPlanePerpendicular(points[0], points[1], normal);
  // Kept for the start cap, since `perp` moves on with the joints.
  const OdGeVector3d firstPerp = perp;
  // A side that is not widened follows the dash's own line.
  lefts[0] = left ? points[0] + perp * hs : points[0];
  rights[0] = right ? points[0] - perp * hs : points[0];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const OdGeVector3d next = odGiDgInPlanePerpendicular(points[i], points[i + 1], normal);
    // The joint's offset is made from the perpendiculars before and after it, so that both pieces
    // of a side meet in one point.
    const OdGeVector3d m = odGiDgMiterVector(perp, next, normal, points[i] - points[i - 1]);
    // Half the width at this joint, by its parameter: from 1 to 3 over 0 to 10, a joint at 4 gets
    // 1.8. Without a range the start width holds.
    const double h = std::fabs(U) > OdGeDefaultTol ? hs + (params[i] - u0) / U * (he - hs) : hs;
    lefts[i] = left ? points[i] + m * h : points[i];
    rights[i] = right ? points[i] - m * h : points[i];
    perp = next;
  }
  // By now `perp` belongs to the last piece, so the end stands square to it.
  lefts[n - 1] = left ? points[n - 1] + perp * he : points[n - 1];
  rights[n - 1] = right ? points[n - 1] - perp * he : points[n - 1];

  for (const OdGePoint3d& p : rights) outline.append(p);
  if (std::fabs(he) > OdGeDefaultTol)
    appendCap(outline, stroke, points[n - 1], odGiDgUnit(points[n - 1] - points[n - 2]), perp, he,
              left, right, true);
  // Counts down from n - 1 to 0; the test comes before the decrement takes effect, which suits an
  // unsigned index.
  for (std::size_t i = n; i-- > 0;) outline.append(lefts[i]);
  if (std::fabs(hs) > OdGeDefaultTol)
    appendCap(outline, stroke, points[0], odGiDgUnit(points[1] - points[0]), firstPerp, hs, left,
              right, false);
}

// Adds the points between the two sides at one end of the band. `d` points forward along the dash
// at both ends, `p` to its left, and h is half the width. At the end the points go from right to
// left, at the start from left to right, so that the outline never crosses itself there.
void OdGiDgLinetyperImpl::appendCap(OdGePoint3dArray& outline, const DgLinetypeStroke& stroke,
                                    const OdGePoint3d& at, const OdGeVector3d& d,
                                    const OdGeVector3d& p, double h, bool left, bool right,
                                    bool atEnd) {
  const OdGeVector3d normal = m_normalMissing ? OdGeVector3d::kZAxis : m_normal;
  switch (stroke.capMode) {
    case 2: {
      if (atEnd) {
        // At (10, 0) with d = (1, 0), p = (0, 1) and h = 2 the corners are (12, -2) and (12, 2). A
        // side that is not widened has its corner on the dash's line.
        outline.append(at + d * h - (right ? p * h : OdGeVector3d()));
        outline.append(at + d * h + (left ? p * h : OdGeVector3d()));
      } else {
        outline.append(at - d * h + (left ? p * h : OdGeVector3d()));
        outline.append(at - d * h - (right ? p * h : OdGeVector3d()));
      }
      return;
    }
    case 3:
    case 4:
    case 5:
    case 30: {
      // A half circle joins two widened sides; with one side a quarter circle runs between that
      // side and the dash's line.
      const double sweep = left && right ? std::numbers::pi : std::numbers::pi / 2;
      OdGeVector3d from;
      bool startSideWide, endSideWide;
      if (atEnd) {
        // The turn about the normal is positive: at the end from -p over d to p, at the start from
        // p over -d to -p. A missing side cuts off its quarter, so the arc starts or stops at the
        // middle.
        from = right ? -p : d;
        startSideWide = right;
        endSideWide = left;
      } else {
        from = left ? p : -d;
        startSideWide = left;
        endSideWide = right;
      }
      // The counts include both ends of the arc. With 8 points a half circle has 7 steps of about
      // 25.7 degrees, and 6 points are added when both ends are skipped.
      int count = stroke.capMode == 3 ? 16 : stroke.capMode == 4 ? 8 : 10;
      if (stroke.capMode == 30) {
        const double deviation = deviationFor(kOdGiMaxDevForCircle, at);
        // The widest step whose chord stays within the deviation. For h = 1 and 0.01 it is about
        // 0.283, so a half circle needs 12 steps and 13 points. Where the deviation is no use, 8
        // steps are taken.
        const double step =
            deviation > 0.0 && deviation < h ? 2 * std::acos(1 - deviation / h) : sweep / 8;
        // At least 3 points, which also keeps the divisor count - 1 below from being zero.
        count = std::clamp(int(std::ceil(sweep / step)) + 1, 3, kMaxCapPoints);
      }
      for (int i = 0; i < count; ++i) {
        // On a widened side the arc's end is the side's own last or first point, which the caller
        // puts into the outline.
        if (i == 0 && startSideWide) continue;
        if (i == count - 1 && endSideWide) continue;
        OdGeVector3d r = from;
        r.rotateBy(sweep * i / (count - 1), normal);
        outline.append(at + r * h);
      }
      return;
    }
    // Other modes add no points, and the band ends in a straight edge.
    default:
      return;
  }
}
