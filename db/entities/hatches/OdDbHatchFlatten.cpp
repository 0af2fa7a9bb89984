/*
 * Turns hatch boundary loops into straight segments and derives fill tolerances from their extent.
 * Each loop is walked as a polyline with bulges or as a list of edges, and both routes end in the
 * same pen-like collector, where a move sets the current point and a line emits a segment. Arcs
 * and ellipses share one parametric sampler; splines are evaluated from their knots, with fit
 * points and then plain polygons as fallbacks. Segments, loop flags and loop indices are appended
 * together, so one index addresses all three lists.
 */
#include "db/entities/hatches/OdDbHatchFlatten.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {

// Chords per full turn of a curved edge: fine enough for pictures, bounded for hostile radii.
constexpr int kFlattenChordsPerTurn = 96;
// Caps the chords of one curved edge and also the number of fit points accepted for interpolation.
constexpr int kMaxChordsPerEdge = 4096;

// Collector with a pen position on top of the result type. The bits and loop fields are stamped on
// each emitted segment, so the caller must set them before adding a loop's edges.
struct Flattened : OdDbHatchFlattened {
  std::uint32_t bits = 0;
  std::int32_t loop = 0;
  OdGePoint2d last;
  bool started = false;
  void moveTo(const OdGePoint2d& p) {
    last = p;
    started = true;
  }
  // Without a current point the first call only places the pen. The pen always ends at p, so
  // successive calls form a connected chain.
  void lineTo(const OdGePoint2d& p) {
    if (started) {
      segments.push_back({last, p});
      flags.push_back(bits);
      loops.push_back(loop);
    }
    moveTo(p);
  }
};

// A quarter turn gives 0.25 * 96 = 24 chords. Zero or non-finite sweeps still give one, which
// keeps the division by n in addCurve valid.
int chordsFor(double sweep) {
  const double n = std::ceil(std::fabs(sweep) / Oda2PI * kFlattenChordsPerTurn);
  return int(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, double(kMaxChordsPerEdge)));
}

// Points of an arc of an ellipse (a circle when the axes are equal), from parameter `from` over
// `sweep`; a clockwise edge runs its parameters mirrored, as the files keep them.
template <class At>
void addCurve(Flattened& out, At at, double from, double sweep) {
  const int n = chordsFor(sweep);
  out.moveTo(at(from));
  for (int i = 1; i <= n; ++i) out.lineTo(at(from + sweep * i / n));
}

// Brings the sweep into a positive turn: from 3π/2 to π/2 the difference -π becomes π. Equal
// angles mean a full turn, not an empty arc. The small threshold makes rounding noise near zero
// count as a full turn too.
double flattenSweepOf(double start, double end) {
  double sweep = end - start;
  if (!std::isfinite(sweep)) return 0.0;
  sweep = std::fmod(sweep, Oda2PI);
  if (sweep <= 1e-12) sweep += Oda2PI;
  return sweep;
}

// A point of a NURBS curve by de Boor's rule; false when the knots do not fit the points.
bool splinePoint(const OdDbHatchEdge& e, double t, OdGePoint2d& out) {
  const int p = e.degree;
  const size_t n = e.controlPoints.size();
  // The degree limit keeps p + 1 entries within the 27-element work arrays, and the size tests
  // keep the knot and point indices below in range.
  if (p < 1 || p > 25 || n < size_t(p) + 1 || e.knots.size() != n + p + 1) return false;
  // Finds the knot span holding t. It stops at n - 1, so the end parameter is evaluated in the
  // last span.
  size_t k = p;
  while (k + 1 < n && e.knots[k + 1] <= t) ++k;
  double x[27], y[27], w[27];
  for (int j = 0; j <= p; ++j) {
    const size_t i = k - p + j;
    // Points are multiplied by their weights here and divided back at the end; a missing weight
    // counts as 1.
    w[j] = e.rational && i < e.weights.size() ? e.weights[i] : 1.0;
    x[j] = e.controlPoints[i].x * w[j];
    y[j] = e.controlPoints[i].y * w[j];
  }
  for (int r = 1; r <= p; ++r) {
    // Runs downwards because entry j needs entry j - 1 from the previous round. With degree 1,
    // knots 0, 0, 1, 1 and points at x = 0 and 10, t = 0.25 gives a = 0.25 and x = 2.5.
    for (int j = p; j >= r; --j) {
      const size_t i = k - p + j;
      const double denom = e.knots[i + p - r + 1] - e.knots[i];
      // Repeated knots make the denominator zero; a = 0 then avoids the division.
      const double a = denom > 0 ? (t - e.knots[i]) / denom : 0.0;
      x[j] = (1 - a) * x[j - 1] + a * x[j];
      y[j] = (1 - a) * y[j - 1] + a * y[j];
      w[j] = (1 - a) * w[j - 1] + a * w[j];
    }
  }
  if (w[p] == 0) return false;
  out = OdGePoint2d(x[p] / w[p], y[p] / w[p]);
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// The curve interpolated through the edge's fit points with its end tangents (a zero tangent
// is left free); false when the points give none.
bool addFitCurve(Flattened& out, const OdDbHatchEdge& e) {
  if (e.fitPoints.size() < 2 || e.fitPoints.size() > size_t(kMaxChordsPerEdge)) return false;
  OdGePoint3dArray points;
  for (const OdGePoint2d& p : e.fitPoints) points.append(OdGePoint3d(p.x, p.y, 0.0));
  OdGeNurbCurve3d curve;
  try {
    curve.setFitData(points, OdGeVector3d(e.startTangent.x, e.startTangent.y, 0.0),
                     OdGeVector3d(e.endTangent.x, e.endTangent.y, 0.0));
  } catch (const OdError&) {
    return false;
  }
  if (curve.isEmpty()) return false;
  const double t0 = curve.startParam(), t1 = curve.endParam();
  const int n = int(std::min<size_t>(kMaxChordsPerEdge, 8 * e.fitPoints.size()));
  // Samples are gathered before anything reaches the collector, so a bad point midway leaves it
  // untouched for the caller's fallback.
  std::vector<OdGePoint2d> samples;
  for (int i = 0; i <= n; ++i) {
    const OdGePoint3d p = curve.evalPoint(t0 + (t1 - t0) * i / n);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    samples.emplace_back(p.x, p.y);
  }
  out.moveTo(samples.front());
  for (size_t i = 1; i < samples.size(); ++i) out.lineTo(samples[i]);
  return true;
}

void addSpline(Flattened& out, const OdDbHatchEdge& e) {
  OdGePoint2d p;
  if (splinePoint(e, e.knots.empty() ? 0 : e.knots[e.degree], p)) {
    // The curve is defined between these two knots, not over the whole knot vector. Eight chords
    // per control point are drawn, up to the cap; a sample that fails is skipped and the next line
    // spans the gap.
    const double t0 = e.knots[e.degree], t1 = e.knots[e.controlPoints.size()];
    const int n = int(std::min<size_t>(kMaxChordsPerEdge, 8 * e.controlPoints.size()));
    out.moveTo(p);
    for (int i = 1; i <= n; ++i)
      if (splinePoint(e, t0 + (t1 - t0) * i / n, p)) out.lineTo(p);
    return;
  }
  // Knots that do not fit (an edge may keep its fit data alone): the curve through the fit
  // points, else their polygon or the control polygon, keeps the area closed.
  if (addFitCurve(out, e)) return;
  const auto& points = e.fitPoints.size() >= 2 ? e.fitPoints : e.controlPoints;
  for (size_t i = 0; i < points.size(); ++i) i == 0 ? out.moveTo(points[i]) : out.lineTo(points[i]);
}

// Each edge starts with its own move, so a gap between consecutive edges is not bridged. Kinds
// outside 1 to 4 add nothing.
void addEdge(Flattened& out, const OdDbHatchEdge& e) {
  switch (e.kind) {
    case 1:
      out.moveTo(e.start);
      out.lineTo(e.end);
      break;
    case 2: {
      // Negating the parameter mirrors the angle: a clockwise edge from 0 to π/2 runs from angle 0
      // down to -π/2.
      const double sign = e.counterClockwise ? 1.0 : -1.0;
      addCurve(
          out,
          [&](double t) {
            return OdGePoint2d(e.center.x + e.radius * std::cos(sign * t),
                               e.center.y + e.radius * std::sin(sign * t));
          },
          e.startAngle, flattenSweepOf(e.startAngle, e.endAngle));
      break;
    }
    case 3: {
      const double sign = e.counterClockwise ? 1.0 : -1.0;
      // The minor axis is the major one turned a quarter left and scaled by the ratio.
      const OdGeVector2d major = e.majorAxis, minor(-major.y * e.ratio, major.x * e.ratio);
      addCurve(
          out,
          [&](double t) {
            const double c = std::cos(sign * t), s = std::sin(sign * t);
            return OdGePoint2d(e.center.x + major.x * c + minor.x * s,
                               e.center.y + major.y * c + minor.y * s);
          },
          e.startAngle, flattenSweepOf(e.startAngle, e.endAngle));
      break;
    }
    case 4:
      addSpline(out, e);
      break;
  }
}

void addBulgedSegment(Flattened& out, const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
  // Written as a negated comparison so that NaN also takes the straight path.
  if (!(std::fabs(bulge) >= 1e-10) || !std::isfinite(bulge)) {
    out.moveTo(a);
    out.lineTo(b);
    return;
  }
  // The bulge is the tangent of a quarter of the included angle. For a = (0,0), b = (2,0) and
  // bulge 1 the angle is π, the radius 1 and the centre (1,0); the arc starts at angle π and
  // passes through (1,-1).
  const double included = 4 * std::atan(bulge);
  const OdGeVector2d chord = b - a;
  const double length = chord.length();
  if (length <= 0) return;
  const double radius = length / (2 * std::sin(std::fabs(included) / 2));
  // Turns negative when the bulge exceeds 1 in size, which moves the centre across the chord for
  // arcs over half a turn.
  const double toCenter =
      radius * std::cos(included / 2);  // signed distance from the chord's middle
  const OdGePoint2d middle(0.5 * (a.x + b.x), 0.5 * (a.y + b.y));
  const OdGeVector2d normal(-chord.y / length, chord.x / length);
  const double side = bulge > 0 ? 1.0 : -1.0;
  const OdGePoint2d center = middle + normal * (toCenter * side);
  const double start = std::atan2(a.y - center.y, a.x - center.x);
  addCurve(
      out,
      [&](double t) {
        return OdGePoint2d(center.x + std::fabs(radius) * std::cos(t),
                           center.y + std::fabs(radius) * std::sin(t));
      },
      start, included);
}

}  // namespace

OdDbHatchFlattened odDbFlattenHatchLoops(const std::vector<OdDbHatchLoop>& loops) {
  Flattened out;
  for (const OdDbHatchLoop& loop : loops) {
    out.bits = std::uint32_t(loop.flags);
    out.started = false;
    if (loop.isPolyline()) {
      const size_t n = loop.vertices.size();
      // Four vertices give four segments when closed, the last wrapping to the first, and three
      // when open. Fewer than two vertices give none.
      const size_t count = loop.closed || n < 2 ? n : n - 1;
      for (size_t i = 0; i < count && n >= 2; ++i)
        addBulgedSegment(out, loop.vertices[i], loop.vertices[(i + 1) % n],
                         loop.hasBulges && i < loop.bulges.size() ? loop.bulges[i] : 0.0);
    } else {
      for (const OdDbHatchEdge& edge : loop.edges) addEdge(out, edge);
    }
    // Advances even for a loop that produced no segments, so the index matches the loop's place in
    // the input.
    ++out.loop;
  }
  // Keeps only the base part, dropping the pen state.
  return OdDbHatchFlattened(std::move(out));
}

OdGeHatchTolerance odDbHatchFillTolerance(const OdDbHatchFlattened& boundary) {
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  for (const OdGeHatchSegment& s : boundary.segments)
    for (const OdGePoint2d& p : {s.start, s.end}) {
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  // The second value grows with width plus height: a 300 by 200 boundary gives 2e-11 * 500 = 1e-8.
  // With no segments the extents stay inverted, the sum is negative and the floor of 1.0 applies.
  return {2e-11 / 3, 2e-11 * std::max(1.0, (xmax - xmin) + (ymax - ymin))};
}
