/*
 * Judges points, volumes, lines, curves and loops by their signed distance to one plane, positive
 * on the side the normal points to. The classify methods answer 0 for outside, 1 for inside and -1
 * for undecided. The line and ray cuts store crossings in a sorted chain and return whether the
 * walked part starts visible. Loops go to the cutters of ClipPlaneCut, which compare with exact
 * zero, while point and volume tests allow m_tolerance. Set the plane before prepareForClipping,
 * which builds section chains from it.
 */
#include "gi/clipengine/ClipPlane.h"
#include <algorithm>
#include <cmath>
#include "gi/clipengine/ClipCurves.h"
#include "gi/clipengine/ClipSectionCollector.h"
#include "gi/clipengine/ClipSpace.h"

namespace ExClip {

ClipPlane::ClipPlane(ClipSpace* owner) : ClipShape(owner) {}

void ClipPlane::setPlane(const ClipPlaneDef& plane) {
  if (m_owner && m_owner->logger()) m_owner->logger()->setPlane(this, plane);
  m_plane = plane;
  // The tolerance depends on the origin's coordinates, so it must be worked out again after
  // m_plane changes.
  updateTolerance();
}

void ClipPlane::setSections(bool on, const ClipTolerance* sectionTolerance) {
  if (m_owner && m_owner->logger()) m_owner->logger()->setSections(this, on, sectionTolerance);
  m_sections = on;
  m_sectionToleranceSetting = sectionTolerance ? *sectionTolerance : ClipTolerance{};
  m_collector->setTolerance(m_sectionToleranceSetting);
}

// Starts from an epsilon for the largest absolute coordinate of the origin, so (3, -800, 20) is
// judged by 800. The setting then replaces it, multiplies it or adds to it; in other modes the
// epsilon stands alone.
void ClipPlane::updateTolerance() {
  const OdGePoint3d& o = m_plane.origin;
  const double e = ClipExactEpsilon(std::max({std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}));
  const double v = m_toleranceSetting.value;
  switch (m_toleranceSetting.mode) {
    case kClipToleranceAbsolute:
      m_tolerance = v;
      break;
    case kClipToleranceMultiple:
      m_tolerance = e * v;
      break;
    case kClipTolerancePlus:
      m_tolerance = e + v;
      break;
    default:
      m_tolerance = e;
      break;
  }
}

bool ClipPlane::containsPoint(const OdGePoint3d& point) const {
  return distance(point) >= -m_tolerance;
}

// Flags are only cleared, so calling this for several shapes in turn leaves set just the points
// inside them all. anyOutside is not reset here, and a point whose flag was already clear sets it
// too.
bool ClipPlane::markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags,
                                 bool& anyOutside) const {
  bool anyInside = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (flags[i] && distance(points[i]) >= -m_tolerance) {
      anyInside = true;
    } else {
      flags[i] = 0;
      anyOutside = true;
    }
  }
  return anyInside;
}

int ClipPlane::classifyExtents(const ClipExtents& e, bool) const {
  const OdGeVector3d& n = m_plane.normal;
  // The corner furthest along the normal decides whether the whole box is outside; the opposite
  // corner then decides whether it is all inside. For a plane at x = 5 facing +x, a box from x = 4
  // to 8 has distances 3 and -1, which gives -1.
  const OdGePoint3d far(n.x > 0 ? e.max.x : e.min.x, n.y > 0 ? e.max.y : e.min.y,
                        n.z > 0 ? e.max.z : e.min.z);
  if (distance(far) < -m_tolerance) return 0;
  const OdGePoint3d near(n.x > 0 ? e.min.x : e.max.x, n.y > 0 ? e.min.y : e.max.y,
                         n.z > 0 ? e.min.z : e.max.z);
  return distance(near) >= -m_tolerance ? 1 : -1;
}

int ClipPlane::classifyBox(const ClipOrientedBox& box, bool) const {
  const OdGeVector3d& n = m_plane.normal;
  const OdGePoint3d c = box.origin + (box.a + box.b + box.c) * 0.5;
  // Half the box's extent along the normal, as a, b and c are full edges. A single edge of 4 along
  // the normal gives r = 2, so a centre at distance 3 means inside. A box touching the plane from
  // the visible side gives -1, where classifyExtents gives 1.
  const double r = (std::fabs(n.dotProduct(box.a)) + std::fabs(n.dotProduct(box.b)) +
                    std::fabs(n.dotProduct(box.c))) /
                   2;
  const double dc = distance(c);
  if (std::fabs(dc) <= r + m_tolerance) return -1;
  return dc < 0 ? 0 : 1;
}

int ClipPlane::classifySphere(const ClipSphere& sphere, bool) const {
  const double dc = distance(sphere.centre);
  if (std::fabs(dc) <= m_tolerance + sphere.radius) return -1;
  return dc < 0 ? 0 : 1;
}

bool ClipPlane::clipPrism(ClipPrism& prism) const {
  const OdGeVector3d& a = prism.axis;
  const double k = m_plane.normal.dotProduct(a);
  const auto corners = prism.corners();
  if (std::fabs(k) <= m_tolerance) {
    for (const OdGePoint3d& p : corners) {
      if (distance(p) >= -m_tolerance) {
        prism.result = true;
        return true;
      }
    }
    prism.result = false;
    return false;
  }
  std::optional<double> lo, hi;
  for (const OdGePoint3d& p : corners) {
    const double t0 = distance(p), t1 = distance(p + a);
    if (std::fabs(t0 - t1) <= 1e-10) continue;
    const OdGePoint3d meet = p - a * (t0 / (t1 - t0));
    const double u = (meet - prism.centre).dotProduct(a);
    lo = lo ? std::min(*lo, u) : u;
    hi = hi ? std::max(*hi, u) : u;
  }
  // With k > 0 the visible part lies up the axis, so min rises to the lowest corner crossing; with
  // k < 0 max falls to the highest. This keeps stretches where only some corners are visible, and
  // a limit is never loosened.
  if (k > 0 && lo && (!prism.min || *prism.min < *lo)) prism.min = lo;
  if (k < 0 && hi && (!prism.max || *prism.max > *hi)) prism.max = hi;
  if (!prism.min || !prism.max) return true;
  prism.result = *prism.max > *prism.min;
  return prism.result;
}

void ClipPlane::prepareForClipping() {
  if (m_sections) m_collector->buildChains(m_plane);
}

bool ClipPlane::clipLine(const OdGePoint3d& base, const OdGeVector3d& direction,
                         ClipParamChain& out, const ClipInterval* range) {
  const double l = distance(base), h = distance(base + direction);
  if (std::fabs(l - h) <= m_tolerance) return l >= 0;
  const double t = -l / (h - l);
  // A plane (or line) that is not a number has no crossing: such a plane contains no point.
  if (!std::isfinite(t)) return l >= 0;
  // Base distance -2 and next distance 2 give t = 0.5, entering. Distances -2 and -4 give t = -1,
  // where the line is leaving.
  const bool entering = (l < 0) != (t < 0);
  const ClipParam at{t, 0, entering};
  // A crossing before the range puts the whole range on its far side, so nothing is stored.
  if (range && range->start && range->start->isAfter(at)) return entering;
  if (range && range->end && range->end->isBefore(at)) return !entering;
  insertSorted(out, at);
  return !entering;
}

bool ClipPlane::clipRay(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                        const ClipInterval* range) {
  const double l = distance(base), h = distance(base + direction);
  if (std::fabs(l - h) <= m_tolerance) return l >= 0;
  const double t = -l / (h - l);
  if (!(t > 0)) return l >= 0;
  const bool entering = l < 0;
  const ClipParam at{t, 0, entering};
  if (range && range->start && range->start->isAfter(at)) return entering;
  if (range && range->end && range->end->isBefore(at)) return l >= 0;
  insertSorted(out, at);
  return l >= 0;
}

bool ClipPlane::clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points,
                             ClipParamChain& out, const ClipInterval* range) {
  if (segmentCount < 1 || !points) return true;
  std::int32_t first = range && range->start ? range->start->segment : 0;
  std::int32_t last = range && range->end ? range->end->segment : segmentCount - 1;
  first = std::clamp(first, 0, std::max(segmentCount - 1, 0));
  last = std::clamp(last, 0, std::max(segmentCount - 1, 0));
  bool lastSide = distance(points[first]) >= 0;
  const std::size_t before = out.size();
  for (std::int32_t i = first; i <= last; ++i) {
    const double d0 = distance(points[i]), d1 = distance(points[i + 1]);
    lastSide = d1 >= 0;
    if ((d0 >= 0) == (d1 >= 0)) continue;
    insertSorted(out, ClipParam{-d0 / (d1 - d0), i, d0 < 0});
  }
  if (out.size() > before) return !out.front().entering;
  return lastSide;
}

bool ClipPlane::clipCurve(const ClipCurveRef& curve, ClipParamChain& out, const ClipInterval*) {
  ClipParamChain found;
  const bool answer = cutCurveByPlane(curve, m_plane.origin, m_plane.normal, found, m_tolerance);
  if (found.empty()) return answer;
  for (ClipParam& p : found) {
    OdGeVector3d tangent;
    curvePoint(curve, p.value, &tangent);
    // The tangent decides the direction; a curve that grazes the plane within the tolerance counts
    // as entering.
    p.entering = m_plane.normal.dotProduct(tangent) > -m_tolerance;
    insertSorted(out, p);
  }
  return !out.front().entering;
}

void ClipPlane::clipLoops(ClipLoopList& in, ClipLoopList& out, ClipLoopStats& stats) {
  ClipLoopList left;
  for (std::size_t i = 0; i < in.size();) {
    // A group is a loop and the holes right behind it, so the list must come in the order
    // classifyOuterAndHoles makes.
    std::size_t end = i + 1;
    while (end < in.size() && in[end].isHole()) ++end;
    ClipLoop& loop = in[i];
    if (end == i + 1) {
      if (!(loop.flags & kClipLoopConvexComputed)) {
        loop.flags |= kClipLoopConvexComputed;
        if (isConvexLoop(loop)) loop.flags |= kClipLoopConvex;
      }
      ClipLoopList pieces;
      int r = 0;
      if (loop.flags & kClipLoopConvex) {
        pieces.emplace_back();
        r = cutConvexLoop(m_plane, loop, pieces.back());
      } else {
        if (!(loop.flags & kClipLoopSimpleChecked))
          loop.flags |= kClipLoopSimpleChecked | kClipLoopSimple;
        r = cutLoop(m_plane, loop, pieces);
      }
      if (r == -1) {
        ++stats.outside;
        left.push_back(std::move(loop));
      } else if (r == 1) {
        ++stats.inside;
        out.push_back(std::move(loop));
      } else {
        ++stats.cut;
        for (ClipLoop& p : pieces) out.push_back(std::move(p));
      }
    } else {
      const ClipLoopList group(
          std::make_move_iterator(in.begin() + static_cast<std::ptrdiff_t>(i)),
          std::make_move_iterator(in.begin() + static_cast<std::ptrdiff_t>(end)));
      ClipLoopList pieces;
      const int r = cutLoopWithHoles(m_plane, group, pieces);
      if (r == -1)
        ++stats.outside;
      else if (r == 1)
        ++stats.inside;
      else
        ++stats.cut;
      // cutLoopWithHoles also fills the pieces for a wholly visible group, unlike the single-loop
      // cutters, so this serves both cases; for an outside group the list is empty.
      for (ClipLoop& p : pieces) out.push_back(std::move(p));
    }
    i = end;
  }
  in = std::move(left);
}

}  // namespace ExClip
