// Clipping polygons (outer loops with their holes) by a clip polygon: a single convex contour
// that keeps its inside cuts by the planes of its edges; simple contours (no edges touching)
// are traced (ClipPolyTracing.cpp); any other clip polygon, and any polygon the tracing cannot
// decide, goes through the boolean polygon clipper in the polygon's frame. Polygons standing
// edge-on to the clip plane are cut into the strips where their plane's trace lies in the region.
#include <algorithm>
#include <cmath>
#include "gi/clipengine/ClipPoly.h"
#include "gi/clipengine/ClipPolygonClipper.h"

namespace ExClip {

namespace {

// Input loops are handled in groups, an outer loop plus the holes listed right after it. clipLoops
// sends each group down one path and reads a shared answer: 1 means wholly kept, 0 means cut with
// the pieces already appended to `out`, and -1 means nothing is kept. On 1 and -1 clipLoops itself
// moves the group on, so a path must leave the group untouched unless it answers 0. The boolean
// path also takes what tracing refuses, and passes edge-on polygons to the strip cutter.
void moveAll(ClipLoopList& from, ClipLoopList& to) {
  for (ClipLoop& l : from) to.push_back(std::move(l));
  from.clear();
}

// Cuts every loop of `loops` by a plane; true when some loop was cut or dropped.
bool cutAllByPlane(const ClipPlaneDef& plane, ClipLoopList& loops, bool withHoles) {
  ClipLoopList next;
  bool changed = false;
  if (withHoles) {
    // `loops` is replaced by `next` below whatever the answer, so this relies on `next` being
    // filled even when nothing was cut.
    const int r = cutLoopWithHoles(plane, loops, next);
    changed = r != 1;
  } else {
    for (ClipLoop& l : loops) {
      if (isConvexLoop(l)) {
        ClipLoop piece;
        const int r = cutConvexLoop(plane, l, piece);
        if (r == 1) next.push_back(std::move(l));
        if (r == 0) next.push_back(std::move(piece));
        // An answer other than 0 or 1 adds nothing to `next`: the loop is dropped, which also
        // counts as a change.
        changed |= r != 1;
        continue;
      }
      const int r = cutLoop(plane, l, next);
      if (r == 1) next.push_back(std::move(l));
      changed |= r != 1;
    }
  }
  loops = std::move(next);
  return changed;
}

}  // namespace

// On return `in` holds just the groups found outside, while kept loops and pieces are appended to
// `out`. The first loop of a group is taken as its outer loop, so holes must directly follow their
// owner.
void ClipPoly::clipLoops(ClipLoopList& in, ClipLoopList& out, ClipLoopStats& stats) {
  if (m_contours.empty()) {
    stats.inside += static_cast<std::int32_t>(in.size());
    moveAll(in, out);
    return;
  }
  // Successive plane cuts can only produce the intersection with one convex region, so several
  // contours or an inverted polygon must take another path.
  const bool convexPath =
      m_contours.size() == 1 && !keepsOutside() && m_contours.front().sizeClass() < 3 && m_convex;
  ClipLoopList left;
  // For the order outer, hole, hole, outer the groups are [0, 3) and [3, 4).
  for (std::size_t i = 0; i < in.size();) {
    std::size_t end = i + 1;
    while (end < in.size() && in[end].isHole()) ++end;
    ClipLoopList group(std::make_move_iterator(in.begin() + static_cast<std::ptrdiff_t>(i)),
                       std::make_move_iterator(in.begin() + static_cast<std::ptrdiff_t>(end)));
    i = end;
    // Starting as refused lets the boolean path take over when neither of the other two runs.
    int r = kTraceRefused;
    if (convexPath) {
      r = clipGroupConvex(group, out);
      ++m_methodCounts.convex;
    } else if (computeSimplicity()) {
      r = clipLoopGroupByTracing(group, out);
      if (r != kTraceRefused) ++m_methodCounts.traced;
    }
    if (r == kTraceRefused) {
      r = clipGroupByBoolean(group, out);
      ++m_methodCounts.boolean;
    }
    if (r == 1) {
      ++stats.inside;
      moveAll(group, out);
    } else if (r == 0) {
      ++stats.cut;
    } else {
      ++stats.outside;
      moveAll(group, left);
    }
  }
  in = std::move(left);
}

// The planes cut copies, because the caller still needs the original group when the answer is 1 or
// -1.
int ClipPoly::clipGroupConvex(ClipLoopList& group, ClipLoopList& out) {
  ClipLoopList work;
  for (const ClipLoop& l : group) {
    work.push_back(l.derived());
    work.back().vertices = l.vertices;
    work.back().attrs = l.attrs;
  }
  const bool withHoles = group.size() > 1;
  bool changed = false;
  for (const ClipPolyVertex& v : m_contours.front().vertices) {
    // The compound assignment calls the cut for each plane; a short-circuiting || would skip the
    // planes after the first change.
    changed |= cutAllByPlane(v.sidePlane, work, withHoles);
    if (work.empty()) return -1;
  }
  if (!changed) return 1;
  moveAll(work, out);
  return 0;
}

int ClipPoly::clipGroupEdgeOn(ClipLoopList& group, ClipLoopList& out) {
  // The polygon's plane contains the clip normal: the region meets it in strips across the
  // line where the plane meets the clip plane.
  ClipLoop& outer = group.front();
  // Perpendicular to both normals, so it runs along the trace of the polygon's plane on the clip
  // plane.
  OdGeVector3d d = outer.cachedNormal().crossProduct(m_axes[2]);
  const double len = std::sqrt(d.lengthSqrd());
  if (len <= 1e-300 || outer.vertices.empty())
    return containsPoint(outer.vertices.empty() ? OdGePoint3d() : outer.vertices.front()) ? 1 : -1;
  // With unit length, positions along the trace are distances from `base`, comparable with `lo`
  // and `hi`.
  d = d / len;
  const OdGePoint3d base = outer.vertices.front();
  double lo = 0, hi = 0;
  for (const ClipLoop& l : group)
    for (const OdGePoint3d& p : l.vertices) {
      const double s = (p - base).dotProduct(d);
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
  ClipParamChain crossings;
  const bool startInside = clipLine(base, d, crossings, nullptr);
  std::vector<std::pair<double, double>> strips;
  // A line that starts inside has no entering crossing for its first strip, so that strip begins
  // at -1e300. Starting inside, leaving at 2 and entering at 5 gives (-1e300, 2) and (5, 1e300).
  bool open = startInside;
  double from = -1e300;
  for (const ClipParam& c : crossings) {
    if (c.entering) {
      from = c.value;
      open = true;
    } else if (open) {
      strips.emplace_back(from, c.value);
      open = false;
    }
  }
  if (open) strips.emplace_back(from, 1e300);
  if (strips.size() == 1 && strips.front().first <= lo && strips.front().second >= hi) return 1;
  bool any = false;
  for (const auto& [s0, s1] : strips) {
    if (s1 < lo || s0 > hi) continue;
    ClipLoopList piece;
    // Each strip is cut from a fresh copy of the whole polygon, since one strip's cuts remove what
    // the next needs.
    for (const ClipLoop& l : group) {
      piece.push_back(l.derived());
      piece.back().vertices = l.vertices;
      piece.back().attrs = l.attrs;
    }
    // A bound beyond the polygon's extent needs no cut. The two planes face each other, leaving
    // the part between s0 and s1.
    if (s0 > lo) cutAllByPlane(ClipPlaneDef::through(base + d * s0, d), piece, true);
    if (!piece.empty() && s1 < hi)
      cutAllByPlane(ClipPlaneDef::through(base + d * s1, -d), piece, true);
    any |= !piece.empty();
    moveAll(piece, out);
  }
  return any ? 0 : -1;
}

// Loops and vertices keep the order of `group`, because snapToSubject pairs frame edges with the
// group's attributes by index.
ClipLoopList ClipPoly::projectLoopsToFrame(const ClipLoopList& group) const {
  ClipLoopList frameLoops;
  for (const ClipLoop& l : group) {
    ClipLoop& f = frameLoops.emplace_back();
    f.setHole(l.isHole());
    f.vertices.reserve(l.vertices.size());
    for (const OdGePoint3d& p : l.vertices) {
      const OdGePoint3d q = toFrame(p);
      f.vertices.emplace_back(q.x, q.y, 0.0);
    }
  }
  return frameLoops;
}

int ClipPoly::clipGroupByBoolean(ClipLoopList& group, ClipLoopList& out) {
  ClipLoop& outer = group.front();
  if (outer.vertices.size() < 3) return -1;
  const OdGeVector3d loopNormal = outer.cachedNormal();
  const double facing = loopNormal.dotProduct(m_axes[2]);
  const double tw = m_worldTol.linear;
  // This also protects planeZ below, which divides by `facing`.
  if (std::fabs(facing) < std::max(tw, 1e-12)) return clipGroupEdgeOn(group, out);

  ClipContourSet subject, clip, result;
  const ClipLoopList frameLoops = projectLoopsToFrame(group);
  for (const ClipLoop& fl : frameLoops) {
    ClipContour c;
    c.isHole = fl.isHole();
    for (const OdGePoint3d& f : fl.vertices) c.points.push_back({f.x, f.y, 0});
    subject.push_back(std::move(c));
  }
  for (const ClipPolyContour& contour : m_contours) {
    ClipContour c;
    c.isHole = contour.keepsOutside();
    for (const ClipPolyVertex& v : contour.vertices)
      c.points.push_back({v.framePoint.x, v.framePoint.y, 0});
    clip.push_back(std::move(c));
  }
  // An inverted clip polygon keeps what lies outside it, so its area is subtracted.
  const PolyClipOperation op =
      keepsOutside() ? PolyClipOperation::kDifference : PolyClipOperation::kIntersection;
  if (!clipContours(subject, clip, op, result) || result.empty()) return -1;

  // Kept whole when the result is the input again.
  std::size_t inputPoints = 0, outputPoints = 0;
  for (const ClipContour& c : subject) inputPoints += c.points.size();
  for (const ClipContour& c : result) outputPoints += c.points.size();
  const double tp = m_planeTol.linear;
  const auto atInputVertex = [&](const PolyPoint& p) {
    for (const ClipContour& c : subject)
      for (const PolyPoint& q : c.points)
        if (std::fabs(p.x - q.x) <= tp && std::fabs(p.y - q.y) <= tp) return true;
    return false;
  };
  // Points are compared by position, not index, as the result may start at another vertex.
  // Answering 1 keeps the original world points and attributes instead of recomputed ones.
  if (result.size() == subject.size() && inputPoints == outputPoints &&
      std::all_of(result.begin(), result.end(), [&](const ClipContour& c) {
        return std::all_of(c.points.begin(), c.points.end(), atInputVertex);
      }))
    return 1;

  // Frame z of the polygon's plane at (x, y).
  const OdGeVector3d fn(loopNormal.dotProduct(m_axes[0]), loopNormal.dotProduct(m_axes[1]), facing);
  const OdGePoint3d p0 = toFrame(outer.vertices.front());
  // Solves the plane equation for z. With fn = (0.6, 0, 0.8) and p0 = (0, 0, 5), x = 4 gives 5 -
  // 2.4 / 0.8 = 2.
  const auto planeZ = [&](double x, double y) {
    return p0.z - (fn.x * (x - p0.x) + fn.y * (y - p0.y)) / fn.z;
  };
  const bool withAttrs = outer.hasAttrs();
  for (const ClipContour& c : result) {
    ClipLoop loop = outer.derived();
    // These flags describe the shape and turn of the input's outer loop, which a new piece need
    // not share.
    loop.flags &=
        ~(kClipLoopConvexComputed | kClipLoopConvex | kClipLoopSimpleChecked | kClipLoopSimple |
          kClipLoopExtentsValid | kClipLoopInteriorValid | kClipLoopOrientationComputed |
          kClipLoopOrientationNegative | kClipLoopReversed);
    loop.setHole(c.isHole);
    for (const PolyPoint& p : c.points) {
      const OdGePoint3d world = toWorld({p.x, p.y, planeZ(p.x, p.y)});
      loop.vertices.push_back(world);
      if (!withAttrs) continue;
      // The index comes from p's address, so p must stay a reference into c.points. The last point
      // wraps to the first: of four, index 3 gives (3 + 1) % 4 = 0.
      const PolyPoint& q = c.points[(&p - c.points.data() + 1) % c.points.size()];
      const std::optional<ClipVertexAttrs> found =
          snapToSubject(frameLoops, group, {p.x, p.y, 0}, {q.x, q.y, 0});
      // Default attributes fill a failed lookup, so attributes and vertices stay paired by index.
      const ClipVertexAttrs attrs = found ? *found : ClipVertexAttrs{};
      loop.attrs.push_back(attrs);
    }
    if (loop.attrs.size() != loop.vertices.size()) loop.attrs.clear();
    // The clipper turns outer contours counter-clockwise in the frame; keep the input's facing.
    if (facing < 0) {
      // Done after the attributes are filled, since their lookup follows the clipper's point
      // order.
      loop.reverse();
      loop.flags &= ~kClipLoopReversed;
    }
    out.push_back(std::move(loop));
  }
  return 0;
}

}  // namespace ExClip
