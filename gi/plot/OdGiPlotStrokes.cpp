// The plot generator's stroke builder: lines wider than a pen become filled bands, caps, joins
// and dots; the plot style's linetype dashes them; patterned fill styles hatch areas. Everything
// is built in the XY plane of device space and sent to the destination's polygon primitive
// while the traits say solid fill.
#include <cmath>
#include <vector>
#include "gi/simplifier/OdGiHatchStrokes.h"
#include "gi/plot/OdGiPlotGeneratorImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeGbl.h"
#include "platform/ge/OdGePolyline3d.h"

namespace {

// Planar lengths at or below this count as zero, which keeps scaledTo from dividing by zero. It is
// far below a real device length, so only degenerate vectors are dropped. Tests written as
// !(length > kTiny) drop NaN as well.
constexpr double kTiny = 1e-300;

// The perpendicular of (x, y): (-y, x), in the XY plane.
OdGeVector3d perpendicular(const OdGePoint3d& from, const OdGePoint3d& to) {
  // The result is as long as the planar distance between the points, so callers also read the
  // segment length from it. From (0, 0) to (4, 0) it is (0, 4), on the anticlockwise side of the
  // segment.
  return OdGeVector3d(-(to.y - from.y), to.x - from.x, 0.0);
}

double planarLength(const OdGeVector3d& v) { return std::hypot(v.x, v.y); }

// Drops z and keeps the planar direction. A degenerate vector has no direction and yields a
// default-constructed one, so callers test planarLength first.
OdGeVector3d scaledTo(const OdGeVector3d& v, double length) {
  const double l = planarLength(v);
  return l > kTiny ? OdGeVector3d(v.x / l * length, v.y / l * length, 0.0) : OdGeVector3d();
}

bool equalByContextTol(const OdGePoint3d& a, const OdGePoint3d& b) {
  return a.isEqualTo(b, OdGeContext::gTol);
}

// Angle of a planar vector.
double angleOf(const OdGeVector3d& v) { return std::atan2(v.y, v.x); }

// The solid-fill traits for the duration of one wide shape.
class SolidFillScope {
 public:
  SolidFillScope(OdGiSubEntityTraits* traits, OdGiConveyorContext* context)
      : m_scope(traits, context) {
    // Each trait is changed only when it differs from the wanted value. With null traits the flag
    // step is skipped, but the fill type is still set through the scope.
    if (traits && !(traits->currentDrawFlags() & 0x10)) m_scope.addDrawFlags(0x10);
    if (!traits || traits->currentFillType() != kOdGiFillAlways)
      m_scope.setFillType(kOdGiFillAlways);
  }

 private:
  OdGiTraitsScope m_scope;
};

}  // namespace

// ---- segment takers ----

class OdGiPlotGeneratorImpl::SegTaker : public OdGiLinetypeApplier::SegTaker {
 public:
  // Keeps references only, so the generator and the curve must outlive the applyToCurve call that
  // uses the taker.
  SegTaker(OdGiPlotGeneratorImpl& owner, const OdGeCurve3d& curve)
      : m_owner(owner), m_curve(curve) {}
  void takeDot(double param) override {
    const OdGePoint3d point = m_curve.evalPoint(param);
    m_owner.emitPolyline(1, &point);
  }
  // The dash follows the curve through its sample points instead of joining its two ends directly.
  // An empty sample draws nothing.
  void takeDash(double from, double to) override {
    OdGePoint3dArray samples;
    m_curve.getSamplePoints(from, to, 0.0, samples);
    if (!samples.empty()) m_owner.emitPolyline(OdInt32(samples.size()), samples.data());
  }
  // Shapes in a linetype are ignored here and in the derived takers; dots and dashes alone are
  // drawn.
  void takeShape(double, const OdGiLinetypeElement&) override {}
  bool isAborted() const override { return m_owner.regenAborted(); }

 protected:
  OdGiPlotGeneratorImpl& m_owner;
  const OdGeCurve3d& m_curve;
};

// After applyToCurve succeeds, finishStroke must be called, or the dashes held back are lost. With
// dashes A, B and C: A is stored, B replaces it as pending, C sends B out without caps, and
// finishStroke sends A with the start cap and C with the end cap.
class OdGiPlotGeneratorImpl::WideSegTaker : public OdGiPlotGeneratorImpl::SegTaker {
 public:
  using SegTaker::SegTaker;
  void takeDot(double param) override {
    m_owner.dot(m_curve.evalPoint(param), m_owner.m_style.endStyle, m_owner.m_style.joinStyle);
  }
  // The first dash waits for the end of the walk (it takes the start cap), and each later dash
  // waits for the next one, so that the last one can take the end cap.
  void takeDash(double from, double to) override {
    if (!m_started) {
      m_started = true;
      m_first[0] = m_pending[0] = from;
      m_first[1] = m_pending[1] = to;
      m_pendingIsFirst = true;
      return;
    }
    if (!m_pendingIsFirst) stroke(m_pending, 0, 0);
    m_pending[0] = from;
    m_pending[1] = to;
    m_pendingIsFirst = false;
  }
  // A walk that met no dash, such as a pattern of dots, leaves nothing to finish. With a single
  // dash both stored ranges are equal, so it is sent twice, once for each cap.
  void finishStroke(bool startCap, bool endCap) {
    if (!m_started) return;
    const int cap = m_owner.m_style.endStyle;
    stroke(m_first, startCap ? cap : 0, 0);
    stroke(m_pending, 0, endCap ? cap : 0);
  }

 private:
  // Cap 0 means no cap. skipCaps stays false because the two cap arguments already say which ends
  // get one.
  void stroke(const double range[2], int startCap, int endCap) {
    OdGePoint3dArray samples;
    m_curve.getSamplePoints(range[0], range[1], 0.0, samples);
    m_owner.wideStroke(OdInt32(samples.size()), samples.data(), false, startCap, endCap,
                       m_owner.m_style.joinStyle);
  }
  bool m_started = false;
  bool m_pendingIsFirst = false;
  double m_first[2] = {0, 0};
  double m_pending[2] = {0, 0};
};

// For outlines that return to their start: no dash is first or last, so each goes out at once
// without caps and no finishing call is needed.
class OdGiPlotGeneratorImpl::ClosedWideSegTaker : public OdGiPlotGeneratorImpl::SegTaker {
 public:
  using SegTaker::SegTaker;
  // Cap 2 with join 2 selects neither the bar nor the square in dot, so these dots are round
  // whatever the plot style says.
  void takeDot(double param) override { m_owner.dot(m_curve.evalPoint(param), 2, 2); }
  void takeDash(double from, double to) override {
    OdGePoint3dArray samples;
    m_curve.getSamplePoints(from, to, 0.0, samples);
    m_owner.wideStroke(OdInt32(samples.size()), samples.data(), false, 0, 0,
                       m_owner.m_style.joinStyle);
  }
};

class OdGiPlotGeneratorImpl::DashTaker : public OdGeHatchDashTaker {
 public:
  explicit DashTaker(OdGiPlotGeneratorImpl& owner) : m_owner(owner) {}
  // Sends the hatch dash straight to the destination at z = 0, past wideStroke and the linetype
  // applier, so hatch lines are neither widened nor dashed again.
  bool addDash(const OdGePoint2d& start, const OdGePoint2d& end) override {
    const OdGePoint3d points[2] = {OdGePoint3d(start.x, start.y, 0.0),
                                   OdGePoint3d(end.x, end.y, 0.0)};
    const OdGeVector3d normal(0, 0, 1);
    m_owner.destination().drawPolyline(2, points, &normal, nullptr, -1);
    return true;
  }

 private:
  OdGiPlotGeneratorImpl& m_owner;
};

// ---- lines ----

void OdGiPlotGeneratorImpl::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  if (count <= 0 || !points) return;
  const int end = m_style.endStyle;
  const int join = m_style.joinStyle;
  // A single point has no length to dash, so it takes the undashed route. wideStroke itself passes
  // on lines that are not wide.
  if (linetypeNone() || count == 1) {
    wideStroke(count, points, false, end, end, join);
    return;
  }
  if (m_adaptive) {
    adaptivePolyline(count, points);
    return;
  }
  // The linetype is applied to the polyline as one curve, so the pattern carries on across
  // vertices. When applyToCurve returns false, the undashed line is drawn instead.
  const OdGePolyline3d curve(OdGePoint3dArray(points, points + count));
  if (wide()) {
    WideSegTaker taker(*this, curve);
    if (m_applier.applyToCurve(&curve, &taker, OdGiLinetypeApplier::kFitAlways))
      taker.finishStroke(true, true);
    else
      wideStroke(count, points, false, end, end, join);
    return;
  }
  SegTaker taker(*this, curve);
  if (!m_applier.applyToCurve(&curve, &taker, OdGiLinetypeApplier::kFitAlways))
    emitPolyline(count, points);
}

// Dashes each segment as a curve of its own, so the pattern starts again at each vertex. Because
// the segments become separate strokes, the joins between them are drawn here and not in
// segmentBands.
void OdGiPlotGeneratorImpl::adaptivePolyline(OdInt32 count, const OdGePoint3d* points) {
  const bool closed = equalByContextTol(points[0], points[count - 1]);
  OdGiLinetype linetype;
  m_applier.getLinetype(linetype);
  const double pattern = linetype.patternLength();
  const double scale = m_applier.linetypeScale();
  const double h = halfWidth();
  const int end = m_style.endStyle;
  const int join = m_style.joinStyle;
  // The loop changes the applier's scale for each segment. This destructor puts the saved linetype
  // and scale back on every way out, including the early return when regeneration is aborted.
  struct RestoreScale {
    OdGiLinetypeApplierImpl& applier;
    OdGiLinetype linetype;
    double scale;
    ~RestoreScale() { applier.setLinetypeAsIs(linetype, scale); }
  } restore{m_applier, linetype, scale};
  for (OdInt32 i = 1; i < count; ++i) {
    if (regenAborted()) return;
    const OdGePoint3d& a = points[i - 1];
    const OdGePoint3d& b = points[i];
    const double length = a.distanceTo(b);
    // A segment shorter than one scaled pattern gets exactly one pattern, stretched to it.
    const double segmentScale =
        length <= scale * pattern && pattern > OdGeDefaultTol ? length / pattern - OdGeDefaultTol : scale;
    // With a pattern length of 10 and scale 2, a segment of 15 is shorter than 20 and gets scale
    // 1.5 less the tolerance, so one pattern just fits; a segment of 30 keeps scale 2. A
    // zero-length segment would give a negative scale, so it falls back to the normal one.
    m_applier.setLinetypeAsIs(linetype, segmentScale > 0.0 ? segmentScale : scale);
    const OdGePolyline3d segment(OdGePoint3dArray{a, b});
    if (!wide()) {
      SegTaker taker(*this, segment);
      if (!m_applier.applyToCurve(&segment, &taker, OdGiLinetypeApplier::kFitWhenClosed))
        emitPolyline(2, segment.points().data());
      continue;
    }
    // The join sits at the segment's start point. In a closed polyline the first segment joins the
    // last one, whose end repeats points[0], so points[count - 2] is the point before it. Segments
    // shorter than the half width get no join.
    if (closed || i > 1) {
      const OdGePoint3d& before = i > 1 ? points[i - 2] : points[count - 2];
      const OdGePoint3d& vertex = i > 1 ? points[i - 1] : points[count - 1];
      const double previousLength = before.distanceTo(vertex);
      const OdGeVector3d pIn = perpendicular(before, vertex);
      const OdGeVector3d pOut = perpendicular(a, b);
      if (planarLength(pIn) > kTiny && planarLength(pOut) > kTiny && h <= previousLength &&
          length >= h)
        joinAt(a, b, join, scaledTo(pIn, h), scaledTo(pOut, h));
    }
    // Only the two free ends of an open polyline take the style's cap; ends at inner vertices stay
    // flat and are covered by the join.
    const bool first = i == 1 && !closed;
    const bool last = i == count - 1 && !closed;
    WideSegTaker taker(*this, segment);
    if (m_applier.applyToCurve(&segment, &taker, OdGiLinetypeApplier::kFitWhenClosed))
      taker.finishStroke(first, last);
    else
      wideStroke(2, segment.points().data(), false, first ? end : 0, last ? end : 0, join);
  }
}

void OdGiPlotGeneratorImpl::wideStroke(OdInt32 count, const OdGePoint3d* points, bool skipCaps,
                                       int startCap, int endCap, int join) {
  if (count <= 0 || !points) return;
  // Everything below builds filled shapes; a line that is not wide is passed on as a plain
  // polyline, without caps or joins.
  if (!wide()) {
    emitPolyline(count, points);
    return;
  }
  // Must stay alive to the end of the function, since the dot, caps, bands and outline below all
  // rely on solid fill.
  SolidFillScope solid(traitsSink(), OdGiGeometrySimplifier::conveyorContext());
  if (count == 1) {
    dot(points[0], 1, join);
    return;
  }
  // Taken from the plot style and not from the arguments: a style using value 3 for ends or joins
  // keeps the whole stroke on the polygon route.
  const bool diamond = m_style.endStyle == 3 || m_style.joinStyle == 3;
  // The drawer takes one cap value for both ends, so strokes with different caps are built here.
  // When it returns false, the polygon route below does the work.
  if (m_strokeDrawer && linetypeNone() && !diamond && startCap == endCap &&
      m_strokeDrawer->drawWideStroke(points, count, startCap, join, m_deviceLineweight))
    return;
  // A closed curve, dashed only when adaptive, has no ends to cap.
  const bool capless = m_tessellatingCurve ? (m_curveClosed && !m_adaptive) : skipCaps;
  if (!capless && startCap != 0) polylineCap(count, points, 0, startCap);
  // Ordinary polylines become one band per segment plus joins. A tessellated curve becomes a
  // single outline polygon, unless it was eligible for the stroke drawer, in which case it is
  // built from bands. Result 191 means no segment had a planar length, so a dot stands in for the
  // curve.
  const bool bands = !m_tessellatingCurve || (m_strokeDrawer && linetypeNone() && !diamond);
  if (bands) {
    segmentBands(count, points, join);
  } else if (curveOutline(count, points, m_curveClosed) == 191) {
    dot(points[0], 1, join);
  }
  if (!capless && endCap != 0) polylineCap(count, points, count - 1, endCap);
}

void OdGiPlotGeneratorImpl::segmentBands(OdInt32 count, const OdGePoint3d* points, int join) {
  const double h = halfWidth();
  OdGeVector3d previous;
  bool drewOne = false;
  for (OdInt32 i = 1; i < count; ++i) {
    const OdGePoint3d& a = points[i - 1];
    const OdGePoint3d& b = points[i];
    OdGeVector3d p = perpendicular(a, b);
    // A repeated point gives no direction. Skipping it leaves previous untouched, so the next real
    // segment still joins the last one drawn.
    if (!(planarLength(p) > kTiny)) continue;
    p = scaledTo(p, h);
    // With half width 1, the segment from (0, 0) to (4, 0) has p = (0, 1) and yields the corners
    // (0, -1), (4, -1), (4, 1) and (0, 1).
    m_shape.clear();
    m_shape.push_back(a - p);
    m_shape.push_back(b - p);
    m_shape.push_back(b + p);
    m_shape.push_back(a + p);
    emitPolygon(m_shape);
    if (drewOne && planarLength(previous) > OdGeDefaultTol && planarLength(p) > OdGeDefaultTol)
      joinAt(a, b, join, previous, p);
    previous = p;
    drewOne = true;
  }
}

// Fills the wedge that two bands leave open on the outer side of a corner. Both perpendiculars
// must already have the length of the half width. next only supplies the outgoing direction for
// join 0.
void OdGiPlotGeneratorImpl::joinAt(const OdGePoint3d& vertex, const OdGePoint3d& next, int join,
                                   const OdGeVector3d& pIn, const OdGeVector3d& pOut) {
  const double h = halfWidth();
  // A full disk needs no turn angle, so it is drawn even where the line runs straight on.
  if (join == 5) {
    disk(vertex);
    return;
  }
  // The cross product gives the side of the turn and both products its size. East then north has
  // pIn = (0, 1) and pOut = (-1, 0): cross 1, dot 0, a turn of +90 degrees. An exact reversal has
  // cross 0 and counts as -180 degrees.
  const double cross = pIn.x * pOut.y - pIn.y * pOut.x;
  const double dotProduct = pIn.x * pOut.x + pIn.y * pOut.y;
  double turn = std::atan2(std::fabs(cross), dotProduct);
  if (!(cross > 0.0)) turn = -turn;
  if (std::fabs(turn) <= OdGeDefaultTol) return;
  // The outer side of the turn.
  double s = 1.0;
  // A right turn opens its gap on the +p side, a left turn on the -p side. Taking a full circle
  // off a left turn makes half of g point to the opposite, outer bisector: +90 becomes -270, and
  // half of that is -135 degrees.
  double g = turn;
  if (turn > OdGeDefaultTol) {
    s = -1.0;
    g = turn - 2.0 * M_PI;
  }
  const OdGeVector3d inSide = pIn * s;
  const OdGeVector3d outSide = pOut * s;
  m_shape.clear();
  if (join == 2) {
    // The short way round from the incoming to the outgoing side.
    double sweep = angleOf(outSide) - angleOf(inSide);
    while (sweep > M_PI) sweep -= 2.0 * M_PI;
    while (sweep < -M_PI) sweep += 2.0 * M_PI;
    // The sweep was first brought into the range from -180 to 180 degrees: sides at 170 and -170
    // degrees differ by -340, which becomes 20. The vertex closes the arc into a sector.
    appendArc(m_shape, vertex, h, angleOf(inSide), sweep);
    m_shape.push_back(vertex);
  } else if (join == 1) {
    m_shape.push_back(vertex);
    m_shape.push_back(vertex + inSide);
    m_shape.push_back(vertex + outSide);
  } else {
    // The outer bisector: the incoming perpendicular turned by half the turn.
    const double half = g / 2.0;
    OdGeVector3d b(pIn.x * std::cos(half) - pIn.y * std::sin(half),
                   pIn.x * std::sin(half) + pIn.y * std::cos(half), 0.0);
    // Join 0 lengthens the bisector until it meets both outer edges. For east then north with half
    // width 1, b is (0.707, -0.707) and sine is 0.707, so the tip is at (1, -1). Near a reversal
    // sine tends to zero, and below the tolerance b keeps its length. Other joins reaching this
    // branch also keep b at the half width.
    if (join == 0) {
      const OdGeVector3d unitB = scaledTo(b, 1.0);
      const OdGeVector3d direction = scaledTo(next - vertex, 1.0);
      const double sine = std::fabs(unitB.x * direction.y - unitB.y * direction.x);
      if (sine > OdGeDefaultTol) b = b / sine;
    }
    m_shape.push_back(vertex);
    m_shape.push_back(vertex + inSide);
    m_shape.push_back(vertex + b);
    m_shape.push_back(vertex + outSide);
  }
  emitPolygon(m_shape);
}

// Finds the outward direction from the nearest pair of distinct neighbours, searching inward from
// the chosen end, so repeated end points do not lose the cap. The cap still sits on points[index].
// If all points coincide there is no direction and no cap.
void OdGiPlotGeneratorImpl::polylineCap(OdInt32 count, const OdGePoint3d* points, OdInt32 index,
                                        int cap) {
  if (cap == 4) {
    disk(points[index]);
    return;
  }
  OdGeVector3d outward;
  bool found = false;
  if (index == 0) {
    for (OdInt32 i = 0; i + 1 < count && !found; ++i)
      if (!equalByContextTol(points[i], points[i + 1])) {
        outward = points[i] - points[i + 1];
        found = true;
      }
  } else {
    for (OdInt32 i = count - 1; i > 0 && !found; --i)
      if (!equalByContextTol(points[i], points[i - 1])) {
        outward = points[i] - points[i - 1];
        found = true;
      }
  }
  if (!found) return;
  capAt(points[index], scaledTo(outward, 1.0), cap);
}

// Cap 0 must be filtered out by the caller, as wideStroke does: values other than 1, 3 and 4 end
// in the half disk.
void OdGiPlotGeneratorImpl::capAt(const OdGePoint3d& point, const OdGeVector3d& direction,
                                  int cap) {
  if (cap == 4) {
    disk(point);
    return;
  }
  if (!(planarLength(direction) > kTiny)) return;
  const double h = halfWidth();
  const OdGeVector3d d = scaledTo(direction, h);
  const OdGeVector3d q(-d.y, d.x, 0.0);
  m_shape.clear();
  // Cap 1 lengthens the line by the half width: at (4, 0), heading east with half width 1, the
  // corners are (4, 1), (5, 1), (5, -1) and (4, -1). Cap 3 keeps only the tip at (5, 0).
  if (cap == 1) {
    m_shape.push_back(point + q);
    m_shape.push_back(point + q + d);
    m_shape.push_back(point - q + d);
    m_shape.push_back(point - q);
  } else if (cap == 3) {
    m_shape.push_back(point + q);
    m_shape.push_back(point + d);
    m_shape.push_back(point - q);
  } else {
    // Half a disk from -q through d to +q: d lies a quarter turn anticlockwise of -q.
    const double start = angleOf(-q);
    const double sweep = M_PI;
    appendArc(m_shape, point, h, start, sweep);
  }
  emitPolygon(m_shape);
}

// Like the other shape builders it overwrites m_shape, so a shape must be emitted before the next
// one is started.
void OdGiPlotGeneratorImpl::disk(const OdGePoint3d& center) {
  m_shape.clear();
  appendArc(m_shape, center, halfWidth(), 0.0, 2.0 * M_PI);
  emitPolygon(m_shape);
}

// Bars and squares appear only when a linetype is set; otherwise a point is round. With half width
// 3 at (10, 10), the bar spans 9.5 to 10.5 in x and 7 to 13 in y, and the square spans 7 to 13 in
// both.
void OdGiPlotGeneratorImpl::dot(const OdGePoint3d& point, int cap, int join) {
  const double h = halfWidth();
  const bool bar = cap == 0 && join != 3 && !linetypeNone();
  const bool square = cap == 1 && join != 3 && !linetypeNone();
  if (m_strokeDrawer) {
    if (!bar && !square) {
      if (m_strokeDrawer->drawWideStroke(&point, 1, 2, join, m_deviceLineweight)) return;
    } else {
      // For the stroke drawer a bar or square is an upright line without caps, whose width
      // argument is 1 or the line's own. If the drawer declines, the polygon below is used.
      const OdGePoint3d ends[2] = {point - OdGeVector3d(0, h, 0), point + OdGeVector3d(0, h, 0)};
      if (m_strokeDrawer->drawWideStroke(ends, 2, 0, join, bar ? 1.0 : m_deviceLineweight)) return;
    }
  }
  m_shape.clear();
  if (bar || square) {
    const double w = bar ? 0.5 : h;
    m_shape.push_back(point + OdGeVector3d(-w, -h, 0));
    m_shape.push_back(point + OdGeVector3d(w, -h, 0));
    m_shape.push_back(point + OdGeVector3d(w, h, 0));
    m_shape.push_back(point + OdGeVector3d(-w, h, 0));
    emitPolygon(m_shape);
    return;
  }
  disk(point);
}

// Builds one polygon for the whole stroke: along one side and back along the other. Returns 5 for
// fewer than two points, 191 when no segment has a planar length, and 0 once the polygon is
// emitted.
int OdGiPlotGeneratorImpl::curveOutline(OdInt32 count, const OdGePoint3d* points, bool closed) {
  if (count < 2) return 5;
  const double h = halfWidth();
  OdGePoint3dArray left, right;
  // A closed curve has one more segment, from the last point back to the first. If the last point
  // already repeats the first, that segment has no length and is skipped.
  const OdInt32 segments = closed ? count : count - 1;
  bool havePrevious = false;
  OdGeVector3d previousP;
  double previousLength = 0.0;
  for (OdInt32 i = 0; i < segments; ++i) {
    OdGePoint3d cur = points[i];
    OdGePoint3d next = points[(i + 1) % count];
    cur.z = next.z = 0.0;
    OdGeVector3d p = perpendicular(cur, next);
    const double length = planarLength(p);
    if (!(length > kTiny)) continue;
    p = scaledTo(p, h);
    if (havePrevious) {
      // The tolerance is the half width when both segments are at least that long, otherwise the
      // shorter of the two: half width 2 with lengths 0.5 and 0.3 gives 0.3.
      const double tolerance =
          previousLength >= h && length >= h ? h : std::min(previousLength, length);
      if ((cur - previousP).distanceTo(next - p) > tolerance) {
        OdGePoint3dArray arc;
        const double c = previousP.x * p.y - previousP.y * p.x;
        const double angle = std::atan2(std::fabs(c), previousP.x * p.x + previousP.y * p.y);
        appendArc(arc, cur, h, angleOf(previousP), angle);
        // Each arc point is mirrored through the vertex for the other side: around (5, 5), the
        // point (6, 5) pairs with (4, 5). Both lists therefore stay equally long.
        for (const OdGePoint3d& a : arc) {
          right.push_back(a);
          left.push_back(OdGePoint3d(2.0 * cur.x - a.x, 2.0 * cur.y - a.y, 0.0));
        }
      }
    }
    left.push_back(cur - p);
    left.push_back(next - p);
    right.push_back(cur + p);
    right.push_back(next + p);
    previousP = p;
    previousLength = length;
    havePrevious = true;
  }
  if (left.empty()) return 191;
  // When the ends meet, each side repeats its first point, so both run full circle before the
  // polygon crosses from one to the other.
  if (points[0].distanceTo(points[count - 1]) <= circleDeviation(points[0])) {
    left.push_back(left.front());
    right.push_back(right.front());
  }
  m_shape.clear();
  for (const OdGePoint3d& q : left) m_shape.push_back(q);
  for (std::size_t i = right.size(); i-- > 0;) m_shape.push_back(right[i]);
  m_shape.push_back(m_shape.front());
  emitPolygon(m_shape);
  return 0;
}

// ---- areas ----

void OdGiPlotGeneratorImpl::polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                                           const OdGeVector3d* normal) {
  if (count <= 0 || !points) return;
  if (count < 3) {
    polylineOut(count, points);
    return;
  }
  // Tested before the fill type, so a patterned fill style replaces a solid fill too.
  if (m_style.fillStyle >= 65 && m_style.fillStyle <= 72) {
    fillWithPattern(count, points);
    return;
  }
  if (decisionFillType() == kOdGiFillAlways) {
    destination().drawPolygon(count, points, normal, nullptr);
    return;
  }
  // Only an open list is closed and stroked here; one that already ends on its first point is left
  // to the base simplifier.
  if (equalByContextTol(points[0], points[count - 1])) {
    OdGiGeometrySimplifier::polygonFaceOut(count, points, normal);
    return;
  }
  OdGePoint3dArray closedList(points, points + count);
  closedList.push_back(points[0]);
  const OdInt32 n = count + 1;
  if (linetypeNone()) {
    wideStroke(n, closedList.data(), true, 2, 2, 2);
    return;
  }
  // polylineOut leads to adaptivePolyline, which sees that the ends meet and so also joins the
  // corner at the start.
  if (m_adaptive) {
    polylineOut(n, closedList.data());
    return;
  }
  const OdGePolyline3d curve(closedList);
  if (wide()) {
    ClosedWideSegTaker taker(*this, curve);
    if (!m_applier.applyToCurve(&curve, &taker, OdGiLinetypeApplier::kFitAlways))
      wideStroke(n, closedList.data(), true, m_style.endStyle, m_style.endStyle, m_style.joinStyle);
    return;
  }
  SegTaker taker(*this, curve);
  if (!m_applier.applyToCurve(&curve, &taker, OdGiLinetypeApplier::kFitAlways))
    emitPolyline(n, closedList.data());
}

void OdGiPlotGeneratorImpl::fillWithPattern(OdInt32 count, const OdGePoint3d* points) {
  OdInt32 n = count;
  // The loop below closes the outline by index, so a repeated last point would add an edge of no
  // length. Five points ending on the first give four edges.
  if (n > 1 && equalByContextTol(points[0], points[n - 1])) --n;
  std::vector<OdGeHatchSegment> segments;
  segments.reserve(std::size_t(n));
  for (OdInt32 i = 0; i < n; ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[(i + 1) % n];
    segments.push_back({OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y)});
  }
  const std::vector<std::uint32_t> flags(segments.size(), kHatchLoopExternal);
  OdGeHatchTolerance tolerance;
  tolerance.point = 1e-5;
  tolerance.length = 1e-5;
  DashTaker taker(*this);
  // Styles 65 to 72 map to patterns 0 to 7. If the table holds no such pattern, nothing is drawn.
  const std::size_t index = std::size_t(m_style.fillStyle - 65);
  if (index < m_fillPatterns.size())
    odComputeHatchLineStrokes(m_fillPatterns[index], segments, flags, tolerance, 0,
                              kMaxHatchStrokes, taker);
}
