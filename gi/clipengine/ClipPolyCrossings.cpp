// Cutting lines, rays, polylines and curves by a clip polygon. Rather than deciding at each
// contour vertex whether a pass through it counts, every place where the primitive meets a
// contour edge is a candidate, and the state between consecutive candidates is tested at
// their midpoint: a crossing is reported only where the state changes. A touch at a vertex
// or a run along an edge therefore never reports a crossing that changes nothing.
#include <algorithm>
#include <cmath>
#include <optional>
#include "gi/clipengine/ClipCurves.h"
#include "gi/clipengine/ClipPoly.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeInterval.h"

namespace ExClip {

namespace {

// Sorts and drops candidates within `gap` of the previous one.
void sortUnique(std::vector<double>& values, double gap) {
  std::sort(values.begin(), values.end());
  std::vector<double> kept;
  for (double v : values)
    if (kept.empty() || v - kept.back() > gap) kept.push_back(v);
  values = std::move(kept);
}

}  // namespace

void ClipPoly::segmentHits(const OdGePoint3d& start, const OdGePoint3d& end,
                           std::vector<double>& hits) const {
  const OdGePoint3d s = toFrame(start), e = toFrame(end);
  const double dx = e.x - s.x, dy = e.y - s.y;
  const double len2 = dx * dx + dy * dy;
  const double tp = m_planeTol.linear;
  for (const ClipPolyContour& c : m_contours) {
    const std::size_t n = c.vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
      const OdGePoint3d& p = c.vertices[k].framePoint;
      const OdGePoint3d& q = c.vertices[(k + 1) % n].framePoint;
      const double ex = q.x - p.x, ey = q.y - p.y;
      const double denom = dx * ey - dy * ex;
      const double elen = std::hypot(ex, ey);
      if (std::fabs(denom) <= 1e-12 * std::sqrt(len2) * elen) {
        // Parallel: when the edge lies on the segment's line its end points are candidates.
        const double off = (p.x - s.x) * dy - (p.y - s.y) * dx;
        if (std::fabs(off) <= tp * std::sqrt(len2)) {
          hits.push_back(((p.x - s.x) * dx + (p.y - s.y) * dy) / len2);
          hits.push_back(((q.x - s.x) * dx + (q.y - s.y) * dy) / len2);
        }
        continue;
      }
      const double t = ((p.x - s.x) * ey - (p.y - s.y) * ex) / denom;
      const double u = ((p.x - s.x) * dy - (p.y - s.y) * dx) / denom;
      const double slack = elen > 0 ? tp / elen : 0.0;
      if (u >= -slack && u <= 1 + slack) hits.push_back(t);
    }
  }
  sortUnique(hits, len2 > 0 ? tp / std::sqrt(len2) : 0.0);
}

namespace {

// The crossings between consecutive sample states; `states` has one more entry than `hits`.
void addStateChanges(const std::vector<double>& hits, const std::vector<bool>& states,
                     std::int32_t segment, ClipParamChain& out) {
  for (std::size_t i = 0; i < hits.size(); ++i)
    if (states[i] != states[i + 1]) insertSorted(out, ClipParam{hits[i], segment, states[i + 1]});
}

// The state of each stretch between the candidates, tested at its middle; an unbounded end is
// tested one unit beyond the outermost candidate.
template <class At>
std::vector<bool> stretchStates(const std::vector<double>& hits, std::optional<double> from,
                                std::optional<double> to, At at) {
  std::vector<bool> states;
  double previous = from ? *from : (hits.empty() ? 0.0 : hits.front()) - 2;
  for (double h : hits) {
    states.push_back(at((previous + h) / 2));
    previous = h;
  }
  states.push_back(at((previous + (to ? *to : previous + 2)) / 2));
  return states;
}

}  // namespace

bool ClipPoly::clipStraight(const OdGePoint3d& base, const OdGeVector3d& direction,
                            ClipParamChain& out, bool ray) const {
  if (m_contours.empty()) return true;
  const OdGePoint3d f0 = toFrame(base), f1 = toFrame(base + direction);
  if ((f1.x - f0.x) * (f1.x - f0.x) + (f1.y - f0.y) * (f1.y - f0.y) < m_worldTol.linear)
    return containsPoint(base);  // seen along the normal: a point
  std::vector<double> hits;
  segmentHits(base, base + direction, hits);
  if (ray) std::erase_if(hits, [](double t) { return !(t > 0); });
  const std::vector<bool> states =
      stretchStates(hits, ray ? std::optional<double>(0.0) : std::nullopt, std::nullopt,
                    [&](double t) { return containsPoint(base + direction * t); });
  addStateChanges(hits, states, 0, out);
  return states.front();
}

bool ClipPoly::clipLine(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                        const ClipInterval*) {
  return clipStraight(base, direction, out, false);
}

bool ClipPoly::clipRay(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                       const ClipInterval*) {
  return clipStraight(base, direction, out, true);
}

bool ClipPoly::clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points,
                            ClipParamChain& out, const ClipInterval* range) {
  if (m_contours.empty() || segmentCount < 1) return true;
  const std::int32_t lastSegment = segmentCount - 1;
  const std::int32_t first =
      std::clamp(range && range->start ? range->start->segment : 0, 0, lastSegment);
  const std::int32_t last =
      std::clamp(range && range->end ? range->end->segment : lastSegment, 0, lastSegment);
  const std::size_t before = out.size();
  std::optional<bool> previous, startState;
  for (std::int32_t i = first; i <= last; ++i) {
    const OdGePoint3d& a = points[i];
    const OdGePoint3d& b = points[i + 1];
    const OdGePoint3d fa = toFrame(a), fb = toFrame(b);
    if ((fb.x - fa.x) * (fb.x - fa.x) + (fb.y - fa.y) * (fb.y - fa.y) < m_worldTol.linear) continue;
    std::vector<double> hits;
    segmentHits(a, b, hits);
    const double gap = 1e-12;
    std::erase_if(hits, [&](double t) { return t <= gap || t >= 1 - gap; });
    const std::vector<bool> states =
        stretchStates(hits, 0.0, 1.0, [&](double t) { return containsPoint(a + (b - a) * t); });
    if (!startState) startState = states.front();
    // A state change at a vertex on the boundary.
    if (previous && *previous != states.front()) {
      if (*previous)
        insertSorted(out, ClipParam{1.0, i - 1, false});
      else
        insertSorted(out, ClipParam{0.0, i, true});
    }
    addStateChanges(hits, states, i, out);
    previous = states.back();
  }
  if (out.size() > before) return !out.front().entering;
  return startState ? *startState : containsPoint(points[first]);
}

bool ClipPoly::clipCurve(const ClipCurveRef& curve, ClipParamChain& out, const ClipInterval*) {
  if (m_contours.empty()) return true;
  std::vector<double> hits;
  const double tw = m_worldTol.linear;
  for (const ClipPolyContour& c : m_contours) {
    for (const ClipPolyVertex& v : c.vertices) {
      ClipParamChain found;
      cutCurveByPlane(curve, v.sidePlane.origin, v.sidePlane.normal, found, tw);
      for (const ClipParam& p : found) {
        const OdGePoint3d q = curvePoint(curve, p.value);
        const double x = (q - v.point).dotProduct(v.edgeDirection) / v.edgeLength;
        const double slack = tw / v.edgeLength;
        if (x >= -slack && x <= 1 + slack) hits.push_back(p.value);
      }
    }
  }
  std::optional<ClipParam> lower, upper;
  curveParamRange(curve, lower, upper);
  sortUnique(hits, 1e-12);
  const double lo = lower ? lower->value : (hits.empty() ? 0.0 : hits.front() - 1);
  const double hi = upper ? upper->value : (hits.empty() ? 1.0 : hits.back() + 1);
  std::erase_if(hits, [&](double t) { return t <= lo + 1e-12 || t >= hi - 1e-12; });
  const std::vector<bool> states =
      stretchStates(hits, lo, hi, [&](double t) { return containsPoint(curvePoint(curve, t)); });
  addStateChanges(hits, states, 0, out);
  return states.front();
}

}  // namespace ExClip
