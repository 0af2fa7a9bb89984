/*
 * Cuts the pieces of an exploded entity to a set of closed loops on the XY plane and appends what
 * lies inside to the caller's array. The constructor fixes the loops, their common box and a
 * tolerance drawn from its size, and the other methods only read them. Each piece is sent on by
 * its type: straight ones get their crossings with the loop edges calculated, curves get theirs by
 * sampling and halving. Both then keep the stretches whose midpoint is inside. Inside or outside
 * is judged without z, while the results keep their z, and a piece that needs no cut is passed on
 * as the same object.
 */
#include "db/graphics/ExplodedPieceClipper.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbRay.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbXline.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"

namespace {

OdGePoint2d flat(const OdGePoint3d& p) { return {p.x, p.y}; }

double cross(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// The foot of the perpendicular is clamped to the segment, so beyond an end the distance is to
// that end: for (5, 3) and the segment (0, 0)-(4, 0), t is 1.25, becomes 1, and the result is
// about 3.16. A segment of no length counts as its start point.
double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
  const OdGeVector2d ab = b - a;
  const double lengthSquared = ab.x * ab.x + ab.y * ab.y;
  double t = lengthSquared > 0.0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / lengthSquared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return (p - (a + ab * t)).length();
}

// Cuts are made on a copy, so the source piece keeps its geometry and the part keeps the rest of
// the piece's data. A null clone raises eNotApplicable.
template <class Entity>
OdSmartPtr<Entity> copyOf(const OdDbEntity* piece) {
  OdSmartPtr<Entity> copy = OdSmartPtr<Entity>(piece->clone());
  if (copy.isNull()) throw OdError(eNotApplicable);
  return copy;
}

// For pieces that are not lines themselves: a new line that takes over the piece's general
// properties and the two end points.
OdDbLinePtr lineLike(const OdDbEntity* piece, const OdGePoint3d& start, const OdGePoint3d& end) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setPropertiesFrom(piece, false);
  line->setStartPointValue(start);
  line->setEndPointValue(end);
  return line;
}

// The polar angle (from the major axis) of the point at an ellipse's parameter.
double polarAngleOf(double param, double ratio) {
  // Using atan2 keeps the quadrant. With ratio 0.5 the parameter pi/4 gives about 0.464, not
  // 0.785; at ratio 1 both angles agree.
  return std::atan2(ratio * std::sin(param), std::cos(param));
}

}  // namespace

ExplodedPieceClipper::ExplodedPieceClipper(std::vector<Loop> loops) {
  double size = 0.0;
  bool first = true;
  for (Loop& loop : loops) {
    // A loop of fewer than three points encloses nothing and is left out, also from the box.
    if (loop.size() < 3) continue;
    for (const OdGePoint2d& p : loop) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw OdError(eInvalidInput);
      // The first point sets both corners, so the box does not stretch to wherever the corners
      // stood before.
      if (first) m_low = m_high = p;
      first = false;
      m_low.set(std::min(m_low.x, p.x), std::min(m_low.y, p.y));
      m_high.set(std::max(m_high.x, p.x), std::max(m_high.y, p.y));
    }
    m_loops.push_back(std::move(loop));
  }
  if (!m_loops.empty()) size = (m_high - m_low).length();
  // The tolerance grows with the outline: a box of 300 by 400 has a diagonal of 500 and gives
  // 5e-7. The lower bound keeps it above zero for tiny outlines or none.
  m_tolerance = std::max(size * 1e-9, 1e-12);
}

// Even-odd test over all loops together, so a loop within another one cuts a hole. With a
// tolerance above zero, a point that close to an edge counts as inside whatever the parity says.
bool ExplodedPieceClipper::containsWithin(const OdGePoint2d& p, double tolerance) const {
  if (m_loops.empty()) return false;
  if (p.x < m_low.x - tolerance || p.x > m_high.x + tolerance || p.y < m_low.y - tolerance ||
      p.y > m_high.y + tolerance)
    return false;
  bool inside = false;
  for (const Loop& loop : m_loops) {
    for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
      const OdGePoint2d& a = loop[i];
      const OdGePoint2d& b = loop[(i + 1) % n];
      if (tolerance > 0.0 && distanceToSegment(p, a, b) <= tolerance) return true;
      // One end must be above the point's height and the other not, so a vertex exactly at that
      // height is not counted twice for an edge passing through it. Level edges never pass, which
      // also keeps the division below from being by zero.
      if ((a.y > p.y) != (b.y > p.y)) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
      }
    }
  }
  return inside;
}

// Appends the parameters t, measured from a (0) to b (1), at which the line meets a loop edge. For
// (0, 0)-(10, 0) and the edge (4, -1)-(4, 1), the denominator is 20, t is 8/20 = 0.4 and s, the
// place on the edge, is 10/20 = 0.5.
void ExplodedPieceClipper::segmentCrossings(const OdGePoint2d& a, const OdGePoint2d& b,
                                            bool unboundedBack, bool unboundedAhead,
                                            std::vector<double>& params) const {
  const OdGeVector2d d = b - a;
  for (const Loop& loop : m_loops) {
    for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
      const OdGePoint2d& p = loop[i];
      const OdGeVector2d e = loop[(i + 1) % n] - p;
      const double denominator = cross(d, e);
      // Parallel edges add no break: the stretches beside them are judged by their midpoints.
      if (std::fabs(denominator) <= 1e-14 * d.length() * e.length()) continue;
      const OdGeVector2d ap = p - a;
      const double t = cross(ap, e) / denominator;
      const double s = cross(ap, d) / denominator;
      // The small slack keeps a crossing through a vertex from slipping between the two edges that
      // meet there. It may then be reported twice, which insideIntervals allows for.
      if (s < -1e-12 || s > 1.0 + 1e-12) continue;
      if ((t < 0.0 && !unboundedBack) || (t > 1.0 && !unboundedAhead)) continue;
      params.push_back(t);
    }
  }
}

template <class PointAt>
std::vector<ExplodedPieceClipper::Interval> ExplodedPieceClipper::insideIntervals(
    std::vector<double> breaks, PointAt pointAt) const {
  // No crossing lies between two neighbouring breaks, so one midpoint speaks for the whole
  // stretch. Breaks 0, 0.4 and 1 are tested at 0.2 and 0.7; fewer than two breaks give no
  // interval.
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  std::vector<Interval> kept;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double from = breaks[i], to = breaks[i + 1];
    if (!(to > from) || !contains(flat(pointAt(0.5 * (from + to))))) continue;
    // Neighbouring stretches share the very same break value, so exact equality is enough to join
    // them.
    if (!kept.empty() && kept.back().to == from)
      kept.back().to = to;
    else
      kept.push_back({from, to});
  }
  return kept;
}

// Only compares boxes: a false answer rules the piece out, a true one still leaves the cutting to
// be done.
bool ExplodedPieceClipper::boxTouches(const OdGePoint2d& low, const OdGePoint2d& high) const {
  return !m_loops.empty() && high.x >= m_low.x - m_tolerance && low.x <= m_high.x + m_tolerance &&
         high.y >= m_low.y - m_tolerance && low.y <= m_high.y + m_tolerance;
}

bool ExplodedPieceClipper::boxInside(const OdGePoint2d& low, const OdGePoint2d& high) const {
  const OdGePoint2d corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
  for (const OdGePoint2d& c : corners)
    if (!contains(c)) return false;
  // With every corner inside, the box is inside unless the outline reaches into it.
  for (const Loop& loop : m_loops)
    for (const OdGePoint2d& p : loop)
      if (p.x > low.x + m_tolerance && p.x < high.x - m_tolerance && p.y > low.y + m_tolerance &&
          p.y < high.y - m_tolerance)
        return false;
  // An outline can also pass right through the box with no vertex in it, so the four sides are
  // tested for crossings. Those at the very ends of a side are ignored, as they only touch a
  // corner.
  for (int i = 0; i < 4; ++i) {
    std::vector<double> params;
    segmentCrossings(corners[i], corners[(i + 1) % 4], false, false, params);
    for (double t : params)
      if (t > 1e-9 && t < 1.0 - 1e-9) return false;
  }
  return true;
}

void ExplodedPieceClipper::clip(const OdDbEntity* piece, OdRxObjectPtrArray& out) const {
  // Lines, rays, construction lines and points are handled before the box is asked for, since rays
  // and construction lines run to infinity and have no finite one.
  if (!piece) return;
  if (const OdDbLine* line = OdDbLine::cast(piece).get())
    return clipLine(line, line->startPointValue(), line->endPointValue(), out);
  if (const OdDbRay* ray = OdDbRay::cast(piece).get())
    return clipUnbounded(ray, ray->basePoint(), ray->unitDir(), false, out);
  if (const OdDbXline* xline = OdDbXline::cast(piece).get())
    return clipUnbounded(xline, xline->basePoint(), xline->unitDir(), true, out);
  if (const OdDbPoint* point = OdDbPoint::cast(piece).get()) {
    if (contains(flat(point->position()))) out.append(OdRxObjectPtr(piece));
    return;
  }

  OdGeExtents3d box;
  // A piece without valid extents cannot be placed against the outline and gives nothing.
  if (piece->geometricExtents(box) != eOk || !box.isValidExtents()) return;
  const OdGePoint2d low = flat(box.minPoint()), high = flat(box.maxPoint());
  if (!boxTouches(low, high)) return;
  if (boxInside(low, high)) {
    out.append(OdRxObjectPtr(piece));
    return;
  }
  if (OdDbFace::cast(piece).get()) return clipFace(piece, out);
  if (OdDbArc::cast(piece).get() || OdDbCircle::cast(piece).get() ||
      OdDbEllipse::cast(piece).get() || OdDbSpline::cast(piece).get())
    return clipCurve(piece, out);
  // Other kinds of piece that reach over the outline are kept whole, since there is no way to cut
  // them here.
  out.append(OdRxObjectPtr(piece));
}

void ExplodedPieceClipper::clipLine(const OdDbEntity* piece, const OdGePoint3d& start,
                                    const OdGePoint3d& end, OdRxObjectPtrArray& out) const {
  // The ends are breaks too, so a line without any crossing is still tested once, at its middle.
  std::vector<double> breaks = {0.0, 1.0};
  segmentCrossings(flat(start), flat(end), false, false, breaks);
  for (double& t : breaks) t = std::clamp(t, 0.0, 1.0);
  const auto pointAt = [&](double t) { return start + (end - start) * t; };
  // A line seen end-on is one point on the sheet: in or out as a whole.
  if (flat(start).isEqualTo(flat(end))) {
    if (contains(flat(start))) out.append(OdRxObjectPtr(piece));
    return;
  }
  const std::vector<Interval> kept = insideIntervals(breaks, pointAt);
  // Exact comparison works because 0 and 1 were put in as they stand and joined intervals keep
  // them.
  if (kept.size() == 1 && kept[0].from == 0.0 && kept[0].to == 1.0) {
    out.append(OdRxObjectPtr(piece));
    return;
  }
  for (const Interval& i : kept) {
    // End points are worked out in space: a line from (0, 0, 0) to (10, 0, 5) cut at 0.4 starts
    // again at (4, 0, 2).
    OdDbLinePtr part = copyOf<OdDbLine>(piece);
    part->setStartPointValue(pointAt(i.from));
    part->setEndPointValue(pointAt(i.to));
    out.append(OdRxObjectPtr(part.get()));
  }
}

void ExplodedPieceClipper::clipUnbounded(const OdDbEntity* piece, const OdGePoint3d& base,
                                         const OdGeVector3d& direction, bool bothWays,
                                         OdRxObjectPtrArray& out) const {
  const OdGePoint3d through = base + direction;
  if (flat(base).isEqualTo(flat(through))) return;  // seen end-on: no length on the sheet
  std::vector<double> breaks;
  // A ray may start inside the outline, so its base counts as a break. Past the outermost crossing
  // everything is outside the bounded loops, so the results are always finite lines: a ray
  // entering at 3 and leaving at 7 gives one line between them.
  if (!bothWays) breaks.push_back(0.0);
  segmentCrossings(flat(base), flat(through), bothWays, true, breaks);
  const auto pointAt = [&](double t) { return base + direction * t; };
  for (const Interval& i : insideIntervals(breaks, pointAt))
    out.append(OdRxObjectPtr(lineLike(piece, pointAt(i.from), pointAt(i.to)).get()));
}

void ExplodedPieceClipper::clipFace(const OdDbEntity* piece, OdRxObjectPtrArray& out) const {
  // A face that reaches over the outline is reduced to its visible edges, each cut as a line of
  // its own. Edges of no length, as in a face that repeats a corner, are passed over.
  const OdDbFace* face = OdDbFace::cast(piece).get();
  for (int i = 0; i < 4; ++i) {
    if (!face->isEdgeVisibleAt(i)) continue;
    const OdGePoint3d a = face->vertexAt(i), b = face->vertexAt((i + 1) % 4);
    if (a.isEqualTo(b)) continue;
    OdDbLinePtr edge = lineLike(piece, a, b);
    clipLine(edge.get(), a, b, out);
  }
}

void ExplodedPieceClipper::clipCurve(const OdDbEntity* piece, OdRxObjectPtrArray& out) const {
  // The cast is unchecked: the caller must pass only arcs, circles, ellipses or splines.
  const auto* curve = static_cast<const OdDbCurve*>(piece);
  double start = 0.0, end = 0.0;
  if (curve->startParameter(start) != eOk || curve->endParameter(end) != eOk || !(end > start))
    return;
  // Clamping keeps rounding from asking for a point just beyond the curve's ends. A point that
  // cannot be evaluated raises eInvalidInput.
  const auto pointAt = [&](double t) {
    OdGePoint3d p;
    if (curve->pointAtParameter(std::clamp(t, start, end), p) != eOk) throw OdError(eInvalidInput);
    return p;
  };
  // Breaks where the samples change sides, each narrowed down by halving.
  std::vector<double> breaks = {start, end};
  double previous = start;
  bool previousInside = contains(flat(pointAt(start)));
  for (int i = 1; i <= kCurveSamples; ++i) {
    const double t = start + (end - start) * i / kCurveSamples;
    const bool inside = contains(flat(pointAt(t)));
    if (inside != previousInside) {
      double a = previous, b = t;
      for (int k = 0; k < 60 && b - a > 1e-15 * std::max(1.0, std::fabs(b)); ++k) {
        // The half with no change of side is given up: a moves while the middle is on the side of
        // the previous sample, otherwise b does. With tolerance 0 the parity alone decides,
        // without the band around the edges.
        const double m = 0.5 * (a + b);
        (containsWithin(flat(pointAt(m)), 0.0) == previousInside ? a : b) = m;
      }
      breaks.push_back(0.5 * (a + b));
    }
    previous = t;
    previousInside = inside;
  }
  std::vector<Interval> kept = insideIntervals(breaks, pointAt);
  if (kept.size() == 1 && kept[0].from == start && kept[0].to == end) {
    out.append(OdRxObjectPtr(piece));
    return;
  }
  // On a closed curve the stretch through its start point is one piece.
  const bool closed = curve->isClosedCurve();
  // On a circle with 0 to 1 and 5 to 2 pi kept, the first interval becomes 5 - 2 pi, about -1.283,
  // to 1 and the last is removed. More than one interval is required, or the front and the back
  // would be the same one.
  if (closed && kept.size() > 1 && kept.front().from == start && kept.back().to == end) {
    kept.front().from = kept.back().from - (end - start);
    kept.pop_back();
  }

  if (const OdDbCircle* circle = OdDbCircle::cast(piece).get()) {
    // A circle cannot be open, so each stretch becomes a new arc built from the circle's data. The
    // interval ends serve directly as angles, and the start may be negative after the join above.
    for (const Interval& i : kept) {
      OdDbArcPtr arc = OdDbArc::createObject();
      arc->setPropertiesFrom(piece, false);
      arc->setNormalValue(circle->normalValue());
      arc->setCenterPoint(circle->centerPoint());
      arc->setRadiusValue(circle->radiusValue());
      arc->setThicknessValue(circle->thicknessValue());
      arc->setStartAngleValue(i.from);
      arc->setEndAngleValue(i.to);
      out.append(OdRxObjectPtr(arc.get()));
    }
  } else if (OdDbArc::cast(piece).get()) {
    for (const Interval& i : kept) {
      OdDbArcPtr arc = copyOf<OdDbArc>(piece);
      arc->setStartAngleValue(i.from);
      arc->setEndAngleValue(i.to);
      out.append(OdRxObjectPtr(arc.get()));
    }
  } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(piece).get()) {
    OdGePoint3d center;
    OdGeVector3d normal, major;
    double ratio = 1.0, from = 0.0, to = 0.0;
    // The definition is read once and set again for each part with new ends. The intervals are in
    // parameters while the ends are passed as polar angles, hence the conversion.
    ellipse->getDefinition(center, normal, major, ratio, from, to);
    for (const Interval& i : kept) {
      OdDbEllipsePtr part = copyOf<OdDbEllipse>(piece);
      part->setDefinition(center, normal, major, ratio, polarAngleOf(i.from, ratio),
                          polarAngleOf(i.to, ratio));
      out.append(OdRxObjectPtr(part.get()));
    }
  } else {
    // A spline is split at every break and the inside parts kept.
    OdGeDoubleArray params;
    // The curve's own ends are no places to split. The others were found in rising order along the
    // curve, so the list is already sorted.
    for (double t : breaks)
      if (t > start && t < end) params.append(t);
    OdRxObjectPtrArray parts;
    if (curve->splitAtParameters(params, parts) != eOk) return;
    // Each part has its own parameter range, so its middle is taken from that and tested anew. A
    // part that cannot be evaluated is left out.
    for (const OdRxObjectPtr& part : parts) {
      const OdDbCurve* c = OdDbCurve::cast(part.get()).get();
      double a = 0.0, b = 0.0;
      OdGePoint3d middle;
      if (!c || c->startParameter(a) != eOk || c->endParameter(b) != eOk ||
          c->pointAtParameter(0.5 * (a + b), middle) != eOk)
        continue;
      if (contains(flat(middle))) out.append(part);
    }
  }
}
