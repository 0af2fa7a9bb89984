// Fitting a 2D polyline: curve fitting joins neighbouring vertices by two tangent arcs and inserts
// their junction as a new vertex; spline fitting keeps the vertices as the frame of a uniform
// B-spline and inserts vertices sampled from it; straightening undoes both. They change the
// stored vertices once; drawing then follows those vertices.
#include <algorithm>
#include <cmath>
#include <optional>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/entities/polylines/OdDbPolylineVertexEdit.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/kernel/OdError.h"

namespace {
// Serves both as the distance below which points coincide and as the smallest corner weight that
// counts as a turn.
constexpr double kPointTol = 1e-10;
constexpr OdUInt16 kCurveFitPolyline = 0x02;
constexpr OdUInt16 kSplineFitPolyline = 0x04;
constexpr OdUInt8 kTangentDefined = 0x02;

OdDb2dPolylineImpl* recordOf(OdDb2dPolyline* polyline) {
  return static_cast<OdDb2dPolylineImpl*>(polyline->impl());
}
OdDb2dVertexImpl* vertexRecord(const OdDbObjectPtr& vertex) {
  return static_cast<OdDb2dVertexImpl*>(vertex->impl());
}

// The fields a fitted vertex is made from.
struct VertexData {
  OdGePoint3d m_position;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  double m_bulge = 0.0;
  double m_tangent = 0.0;
  OdInt32 m_identifier = 0;
  OdUInt8 m_vertexFlags = 0;
};

// A new vertex as the polyline gives it: its common properties, and its default widths for a
// width left negative.
OdDbObjectPtr newVertex(OdDb2dPolyline* polyline, const VertexData& data) {
  OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
  OdDb2dVertexImpl* record = vertexRecord(vertex);
  record->m_position = data.m_position;
  // The negative test must stay ahead of the setter, because the record receives a real width, not
  // the marker for a default.
  record->setStartWidth(data.m_startWidth < 0.0 ? polyline->defaultStartWidth()
                                                : data.m_startWidth);
  record->setEndWidth(data.m_endWidth < 0.0 ? polyline->defaultEndWidth() : data.m_endWidth);
  record->setBulge(data.m_bulge);
  record->setTangent(data.m_tangent);
  record->m_identifier = data.m_identifier;
  record->m_vertexFlags = data.m_vertexFlags;
  vertex->setPropertiesFrom(polyline, false);
  return OdDbObjectPtr(vertex.get());
}

// True for junctions and spline samples, the vertices that straighten() drops. Frame vertices are
// the user's own and do not count.
bool generatedByFitting(OdUInt8 flags) {
  return (flags & (kOdDb2dVertexCurveFitExtra | kOdDb2dVertexSplineFit)) != 0;
}

// ---- curve fit geometry ----

OdGeVector2d unitOf(const OdGeVector2d& v) {
  // A zero vector stays zero instead of being divided by its length.
  const double length = v.length();
  return length > 0.0 ? v / length : OdGeVector2d();
}

// The tangent at A of the circle through A and the next two points B and C, along AB (or, with
// `atMiddle`, the tangent at B along BC). None when two of the points coincide.
std::optional<OdGeVector2d> circleTangent(const OdGePoint2d& a, const OdGePoint2d& b,
                                          const OdGePoint2d& c, bool atMiddle) {
  if (a.isEqualTo(b, OdGeTol(kPointTol)) || b.isEqualTo(c, OdGeTol(kPointTol))) return std::nullopt;
  const OdGeVector2d ab = b - a, bc = c - b, ac = c - a;
  // By the law of sines, BC is twice the radius times the sine of the angle at A. For A (0,0), B
  // (1,0), C (1,1) that angle is 45 degrees and the radius 0.707.
  const double sine = std::sin(ab.angleTo(ac));
  // Collinear points: an infinite radius, and the chord itself is the tangent.
  const double radius = sine > 0.0 ? bc.length() / (2.0 * sine) : HUGE_VAL;
  const OdGeVector2d& chord = atMiddle ? bc : ab;
  const double half =
      std::isfinite(radius) ? std::clamp(chord.length() / (2.0 * radius), -1.0, 1.0) : 0.0;
  // The tangent leaves the chord by the arcsine of half the chord over the radius, away from the
  // side the path turns to. In the example above AB is turned 45 degrees clockwise, giving the
  // direction (1,-1). The clamp keeps rounding from pushing the arccosine out of its domain.
  const double side = ab.crossProduct(ac) > 0.0 ? -1.0 : 1.0;
  OdGeVector2d tangent = chord;
  tangent.rotateBy(side * (OdaPI / 2.0 - std::acos(half)));
  return tangent;
}

// Parallel arrays, one element for each vertex to be fitted. CurveFitter reads the points and
// writes the tangents that are not fixed in place.
struct FitInput {
  std::vector<OdGePoint2d> points;
  std::vector<OdGeVector2d> tangents;  // zero: none
  std::vector<bool> fixed;
};

class CurveFitter {
 public:
  // The count is taken here, so the closing copy of the first point may be added to the input only
  // after the tangents are computed.
  CurveFitter(FitInput& input, bool closed)
      : m_in(input), m_n(int(input.points.size())), m_closed(closed) {}

  void computeTangents() {
    // Element j holds the sine of the turn at vertex j - 1, without its sign. It stays 0 where
    // there is no such corner or a side has no length.
    std::vector<double> weights(std::size_t(m_n), 0.0);
    for (int j = 0; j < m_n; ++j) {
      if (!m_closed && j < 2) continue;
      const OdGeVector2d first = at(j - 1) - at(j - 2), second = at(j) - at(j - 1);
      if (first.length() <= 0.0 || second.length() <= 0.0) continue;
      weights[std::size_t(j)] = std::fabs(unitOf(first).crossProduct(unitOf(second)));
    }
    for (int i = 0; i < m_n; ++i) {
      if (m_in.fixed[std::size_t(i)]) continue;
      const OdGeVector2d d1 = (m_closed || i > 0) ? at(i) - at(i - 1) : OdGeVector2d();
      const OdGeVector2d d2 = (m_closed || i < m_n - 1) ? at(i + 1) - at(i) : OdGeVector2d();
      const double l1 = d1.length(), l2 = d2.length();
      std::optional<OdGeVector2d> tangent;
      if (l1 > kPointTol && l2 > kPointTol) {
        // The weights are the turns at the next vertex (a) and at the previous one (b), not the
        // turn at this vertex. On an open polyline the missing corners beyond the ends read as 0.
        double a = weights[std::size_t((i + 2) % m_n)];
        double b = weights[std::size_t(i)];
        // With no turn at either neighbour there is nothing to weigh, so the tangent is that of
        // the circle through the three points.
        if (std::fabs(a) <= kPointTol && std::fabs(b) <= kPointTol) {
          tangent = circleTangent(at(i - 1), at(i), at(i + 1), true);
        } else {
          // A single missing turn counts as a full one. On the open path (0,0), (1,0), (1,1),
          // (0,1), vertex 1 has a = 1 and b = 0 raised to 1, so its tangent is (1,0) + (0,1) =
          // (1,1).
          if (std::fabs(a) <= kPointTol) a = 1.0;
          if (std::fabs(b) <= kPointTol) b = 1.0;
          // Each side is multiplied by the other's length, so both weigh by direction alone and a
          // long side does not dominate.
          tangent = d1 * (a * l2) + d2 * (b * l1);
        }
      } else if (l2 > kPointTol) {
        // No usable side arrives here, as at the start of an open polyline, so the circle through
        // this vertex and the next two gives the tangent.
        if (m_n >= 3 && (m_closed || i <= m_n - 3))
          tangent = circleTangent(at(i), at(i + 1), at(i + 2), false);
      } else if (l1 > kPointTol) {
        if (m_n >= 3 && (m_closed || (i >= 2 && i <= m_n - 1))) {
          // The mirror case at the end: the circle is taken backwards, so its tangent points back
          // along the path and has to be reversed.
          tangent = circleTangent(at(i), at(i - 1), at(i - 2), false);
          if (tangent) *tangent = -*tangent;
        }
      }
      // A vertex without a tangent gets the zero vector, on which biarc() gives up, so the spans
      // on both sides of it stay straight.
      m_in.tangents[std::size_t(i)] = tangent.value_or(OdGeVector2d());
    }
  }

 private:
  const OdGePoint2d& at(int index) const {
    // The remainder is made non-negative: at(-1) of four points is ((-1) + 4) % 4 = 3. On an open
    // polyline the callers guard the ends, as this would wrap there too.
    return m_in.points[std::size_t(((index % m_n) + m_n) % m_n)];
  }
  FitInput& m_in;
  int m_n;
  bool m_closed;
};

// The two arcs that join P to Q with the tangents there: the junction and each arc's bulge and
// length. None when the span stays straight.
struct Biarc {
  OdGePoint2d junction;
  double bulge1 = 0.0, bulge2 = 0.0;
  double length1 = 0.0, length2 = 0.0;
};

bool nearZeroOrPi(double angle) {
  // At these angles the tangent lies along the chord, and the sines that biarc() divides by
  // vanish.
  return std::fabs(angle) <= 1e-6 || std::fabs(angle - OdaPI) <= 1e-6;
}

// The clockwise turn from u to c, from 0 up to 2 pi; the result is not negative. From (1,0) to
// (0,-1) it is pi/2, and to (0,1) it is 3 pi/2.
double signedSweep(const OdGeVector2d& u, const OdGeVector2d& c) {
  double theta = u.angleTo(c);
  if (u.y * c.x - u.x * c.y <= 0.0) theta = -theta;
  if (theta < 0.0) theta += 2.0 * OdaPI;
  return theta;
}

std::optional<Biarc> biarc(const OdGePoint2d& p, const OdGePoint2d& q, const OdGeVector2d& tp,
                           const OdGeVector2d& tq) {
  const OdGeVector2d g = q - p;
  const double length = g.length();
  if (length <= kPointTol || tp.length() <= 0.0 || tq.length() <= 0.0) return std::nullopt;
  double alpha = g.angleTo(tp);
  const double beta = g.angleTo(tq);
  if (nearZeroOrPi(alpha) || nearZeroOrPi(beta)) return std::nullopt;
  // Whether each tangent points to the left of the chord. A curve that leaves to the left turns
  // clockwise in its first arc; one that arrives to the left turns counter-clockwise in its
  // second.
  const bool dL = tp.y * g.x - tp.x * g.y > 0.0;
  const bool eL = tq.y * g.x - tq.x * g.y > 0.0;
  Biarc arcs;
  double r1, r2, theta1, theta2;
  if (dL != eL) {
    // Tangents on opposite sides: both arcs bend the same way, and their sweeps are the angles to
    // the chord. With a chord from (0,0) to (2,0), a start tangent straight up and an end tangent
    // straight down, the junction is (1,1), both radii are 1 and both bulges -0.414.
    const double s = std::sin((alpha + beta) / 2.0);
    const double t1 = length * std::sin(beta / 2.0) / s;
    const double t2 = length * std::sin(alpha / 2.0) / s;
    OdGeVector2d direction = unitOf(g);
    direction.rotateBy(dL ? alpha / 2.0 : -alpha / 2.0);
    arcs.junction = p + direction * t1;
    theta1 = alpha;
    theta2 = beta;
    r1 = t1 * std::cos(alpha / 2.0) / std::sin(alpha);
    r2 = t2 * std::cos(beta / 2.0) / std::sin(beta);
  } else if (std::fabs(alpha - beta) <= 1e-10) {
    // An even S: the arcs are equal and meet at the middle of the chord. A chord of 4 with both
    // angles pi/2 gives two half circles of radius 1.
    arcs.junction = p + g / 2.0;
    theta1 = theta2 = 2.0 * alpha;
    r1 = r2 = (length * 0.25) / std::sin(alpha);
  } else {
    double betaPrime = OdaPI - beta;
    // The two tangent lines and the chord form a triangle. If the angles add up to more than pi,
    // the lines meet on the other side, and the supplements describe that triangle.
    if (alpha + betaPrime > OdaPI) {
      alpha = OdaPI - alpha;
      betaPrime = OdaPI - betaPrime;
    }
    const double gamma = OdaPI - (alpha + betaPrime);
    const double a = length * std::sin(betaPrime) / std::sin(gamma);
    const double b = length * std::sin(alpha) / std::sin(gamma);
    // With a and b the distances from P and Q to the point where the tangent lines meet, the
    // junction lies on the bisector there at their geometric mean. Each radius belongs to the
    // circle that touches its line at P or Q and passes through the junction.
    const double m = std::sqrt(a * b);
    const double denominator = 2.0 * m * std::sin(gamma / 2.0);
    r1 = (a * a + m * m - 2.0 * a * m * std::cos(gamma / 2.0)) / denominator;
    r2 = (b * b + m * m - 2.0 * b * m * std::cos(gamma / 2.0)) / denominator;
    OdGeVector2d toCentre1 = unitOf(tp), toCentre2 = unitOf(tq);
    // Each centre lies at a right angle to its tangent, on the side the arc turns to. The sides
    // differ because the arcs of an S turn opposite ways.
    toCentre1.rotateBy(dL ? -OdaPI / 2.0 : OdaPI / 2.0);
    toCentre2.rotateBy(eL ? OdaPI / 2.0 : -OdaPI / 2.0);
    const OdGePoint2d c1 = p + toCentre1 * r1;
    const OdGePoint2d c2 = q + toCentre2 * r2;
    // The circles touch from outside, so the junction divides the line between the centres in the
    // ratio of the radii.
    arcs.junction = c1 + (c2 - c1) * (r1 / (r1 + r2));
    const OdGeVector2d c = c2 - c1;
    theta1 = signedSweep(p - c1, c);
    theta2 = signedSweep(c2 - q, c);
    // signedSweep() measures the turns for an S that starts clockwise. For one that starts
    // counter-clockwise each arc is the rest of its circle.
    if (!dL) {
      theta1 = 2.0 * OdaPI - theta1;
      theta2 = 2.0 * OdaPI - theta2;
    }
  }
  // A bulge is the tangent of a quarter of the sweep, negative when clockwise: a quarter circle
  // gives 0.414.
  arcs.bulge1 = std::tan(theta1 / 4.0) * (dL ? -1.0 : 1.0);
  arcs.bulge2 = std::tan(theta2 / 4.0) * (eL ? 1.0 : -1.0);
  arcs.length1 = std::fabs(r1 * theta1);
  arcs.length2 = std::fabs(r2 * theta2);
  // Near-degenerate angles can still overflow. The span then stays straight, so no infinite value
  // reaches a stored vertex.
  if (!std::isfinite(arcs.junction.x) || !std::isfinite(arcs.junction.y) ||
      !std::isfinite(arcs.bulge1) || !std::isfinite(arcs.bulge2) || !std::isfinite(arcs.length1) ||
      !std::isfinite(arcs.length2))
    return std::nullopt;
  return arcs;
}
}  // namespace

// ---- straighten ----

void OdDb2dPolyline::straighten(bool clearBulges) {
  assertWriteEnabled();
  std::vector<OdDbObjectPtr> kept;
  for (const OdDbObjectPtr& vertex : odDbPolylineVerticesForWrite(this, OdDb2dVertex::desc())) {
    OdDb2dVertexImpl* record = vertexRecord(vertex);
    // A span of widths 0 to 2 split at 1 left its first vertex ending at 1; the junction hands
    // back the 2. After several generated vertices in a row, the last one's width stays.
    if (generatedByFitting(record->m_vertexFlags)) {
      // The vertex the generated ones followed takes the width they ended with.
      if (!kept.empty()) vertexRecord(kept.back())->setEndWidth(record->endWidth());
      continue;
    }
    if (clearBulges) record->setBulge(0.0);
    // Frame vertices become ordinary ones again. The flag for a given tangent is kept, so a later
    // curve fit still follows it.
    record->m_vertexFlags &=
        OdUInt8(~(kOdDb2dVertexCurveFitExtra | kOdDb2dVertexSplineFit | kOdDb2dVertexSplineFrame));
    kept.push_back(vertex);
  }
  odDbPolylineSetVertexOrder(this, kept);
  recordOf(this)->m_flags &= OdUInt16(~(kCurveFitPolyline | kSplineFitPolyline));
}

// ---- curve fit ----

OdResult OdDb2dPolyline::curveFit(bool splineFitVerticesOnly) {
  assertWriteEnabled();
  // Removes an earlier fit first, so that junctions are not fitted again. This must be skipped
  // after a spline fit, as it would delete the very samples to be fitted.
  if (!splineFitVerticesOnly) straighten(true);
  OdDb2dPolylineImpl* record = recordOf(this);
  const std::vector<OdDbObjectPtr> vertices =
      odDbPolylineVerticesForWrite(this, OdDb2dVertex::desc());
  std::vector<OdDbObjectPtr> inputs;
  FitInput input;
  int distinct = 0;
  for (const OdDbObjectPtr& vertex : vertices) {
    const OdDb2dVertexImpl* data = vertexRecord(vertex);
    if (splineFitVerticesOnly && !(data->m_vertexFlags & kOdDb2dVertexSplineFit)) continue;
    const OdGePoint2d point(data->m_position.x, data->m_position.y);
    // Only a repeat of the point just before is left out of the count; a path that returns to an
    // earlier point counts it again.
    if (input.points.empty() || !point.isEqualTo(input.points.back(), OdGeTol(kPointTol)))
      ++distinct;
    inputs.push_back(vertex);
    input.points.push_back(point);
    const bool fixed = (data->m_vertexFlags & kTangentDefined) != 0;
    input.fixed.push_back(fixed);
    input.tangents.push_back(
        fixed ? OdGeVector2d(std::cos(data->tangent()), std::sin(data->tangent()))
              : OdGeVector2d());
  }
  record->m_flags |= kCurveFitPolyline;
  // Two points or fewer give no arcs. The polyline is still marked as curve fitted and keeps its
  // vertices as they are.
  if (distinct <= 2) return eOk;

  const bool closed = (record->m_flags & 0x01) != 0;
  CurveFitter(input, closed).computeTangents();
  if (closed) {
    // The last span of a closed polyline needs an end point and a tangent, which are those of the
    // first vertex.
    input.points.push_back(input.points.front());
    input.tangents.push_back(input.tangents.front());
  }

  // The new order: every vertex, each fitted one followed by its junction.
  std::vector<OdDbObjectPtr> order;
  std::size_t nextInput = 0;
  for (const OdDbObjectPtr& vertex : vertices) {
    order.push_back(vertex);
    // Vertices that are not fitted, such as the spline frame, keep their place in the order. The
    // inputs were gathered in this same order, so one running index is enough to match them.
    if (nextInput >= inputs.size() || inputs[nextInput].get() != vertex.get()) continue;
    const std::size_t k = nextInput++;
    if (k + 1 >= input.points.size()) continue;
    const std::optional<Biarc> arcs =
        biarc(input.points[k], input.points[k + 1], input.tangents[k], input.tangents[k + 1]);
    if (!arcs) continue;
    OdDb2dVertexImpl* start = vertexRecord(vertex);
    const double ws = start->startWidth(), we = start->endWidth();
    const double total = arcs->length1 + arcs->length2;
    // The width at the junction follows the arc lengths: from 1 to 3 over arcs of 2 and 6 it is 1
    // + 2 * 2 / 8 = 1.5. The start vertex's widths are read before its end width is overwritten
    // below.
    const double wj = total > 0.0 ? ws + (we - ws) * arcs->length1 / total : ws;
    VertexData junction;
    junction.m_tangent = start->tangent();
    junction.m_identifier = start->m_identifier;
    junction.m_position.set(arcs->junction.x, arcs->junction.y, record->m_elevation);
    junction.m_startWidth = wj;
    junction.m_endWidth = we;
    junction.m_bulge = arcs->bulge2;
    // The mask drops bits 0x01, 0x08 and 0x10 of the start vertex's flags and keeps the others.
    junction.m_vertexFlags = OdUInt8((start->m_vertexFlags & 0xE6) | kOdDb2dVertexCurveFitExtra);
    start->setEndWidth(wj);
    start->setBulge(arcs->bulge1);
    order.push_back(newVertex(this, junction));
  }
  odDbPolylineSetVertexOrder(this, order);
  return eOk;
}

// ---- spline fit ----

OdResult OdDb2dPolyline::splineFit(int kind, int segments) {
  if (kind != 2 && kind != 3) return eInvalidInput;
  assertWriteEnabled();
  const int degree = kind == 2 ? 2 : 3;
  // A negative segment count asks for arcs through the samples; its size still sets how many are
  // taken for each span, with 1 as the least.
  const bool thenCurveFit = segments < 0;
  const int perSpan = std::max(1, std::abs(segments));
  OdDb2dPolylineImpl* record = recordOf(this);

  std::vector<OdDbObjectPtr> frame;
  std::vector<OdGePoint3d> controlPoints;
  for (const OdDbObjectPtr& vertex : odDbPolylineVerticesForWrite(this, OdDb2dVertex::desc())) {
    OdDb2dVertexImpl* data = vertexRecord(vertex);
    if (generatedByFitting(data->m_vertexFlags)) continue;  // left from an earlier fit
    data->setBulge(0.0);
    data->m_vertexFlags |= kOdDb2dVertexSplineFrame;
    frame.push_back(vertex);
    controlPoints.emplace_back(data->m_position.x, data->m_position.y, 0.0);
  }
  odDbPolylineSetVertexOrder(this, frame);
  // Too few control points for a spline. The frame marks set above are taken off again, but the
  // cleared bulges stay cleared.
  if (frame.size() <= 2) {
    straighten(true);
    return eNotApplicable;
  }
  const double ws = vertexRecord(frame.front())->startWidth();
  const double we = vertexRecord(frame.back())->endWidth();
  const bool closed = (record->m_flags & 0x01) != 0;
  record->m_flags = OdUInt16((record->m_flags | kSplineFitPolyline) & ~kCurveFitPolyline);
  record->m_curveType = degree == 2 ? 5 : 6;

  const int count = odDbFitSampleCount(int(controlPoints.size()), degree, closed, perSpan);
  const std::vector<OdGePoint3d> samples =
      odDbSampleFitSpline(controlPoints, degree, closed, count);
  double total = 0.0;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i)
    total += samples[i].distanceTo(samples[i + 1]);
  // Samples that all coincide have no length to spread the widths over: they keep the first.
  const double slope = total > 0.0 ? (we - ws) / total : 0.0;

  // The samples go straight after the first frame vertex and the rest of the frame follows: A,
  // samples, B, C. straighten() then gives A the width of the last sample.
  std::vector<OdDbObjectPtr> order{frame.front()};
  double along = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double step = i + 1 < samples.size() ? samples[i].distanceTo(samples[i + 1]) : 0.0;
    VertexData data;
    data.m_position.set(samples[i].x, samples[i].y, record->m_elevation);
    // Widths run evenly along the sampled length. From 0 to 2 over a length of 10, a sample at 4
    // with a step of 1 goes from 0.8 to 1.0, where the next one starts. The last sample has no
    // step, so both its widths are the final one.
    data.m_startWidth = ws + slope * along;
    data.m_endWidth = ws + slope * (along + step);
    data.m_vertexFlags = kOdDb2dVertexSplineFit;
    order.push_back(newVertex(this, data));
    along += step;
  }
  order.insert(order.end(), frame.begin() + 1, frame.end());
  odDbPolylineSetVertexOrder(this, order);
  // Runs after the new order is set, because curveFit() reads the polyline's vertices again.
  if (thenCurveFit) curveFit(true);
  return eOk;
}

// ---- kinds ----

OdResult OdDb2dPolyline::convertToKind(int kind) {
  if (kind < 0 || kind > 3) throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Only this kind keeps the bulges; the fits below start from straight segments.
  if (kind == 0) {
    straighten(false);
    return eOk;
  }
  straighten(true);
  if (kind == 1) return curveFit(false);
  // The kind is 2 or 3 here, as splineFit() expects. A polyline outside a database passes null for
  // the segment setting.
  return splineFit(kind, odDbSplineSegments(isInDatabase() ? hostDatabase() : nullptr));
}
