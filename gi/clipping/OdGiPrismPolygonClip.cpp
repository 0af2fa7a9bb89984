// The clip of one planar face by the prism: faces seen from above are cut by the boundary as a
// clip polygon of a clip space, which cuts along z onto the face's own plane; faces standing
// upright cover no area in xy, so they are cut by vertical planes through the stretches of their
// trace that lie inside the boundary. The z bounds then cut every piece.
#include <algorithm>
#include <cmath>
#include "gi/clipengine/ClipSpace.h"
#include "gi/clipping/OdGiOrthoPrismIntersector.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kPlaneTolerance = 1e-8;
using Loop = std::vector<OdGePoint3d>;

OdGeVector3d newellNormal(const Loop& loop) {
  OdGeVector3d n;
  const std::size_t count = loop.size();
  for (std::size_t i = 0; i < count; ++i) {
    const OdGePoint3d& a = loop[i];
    const OdGePoint3d& b = loop[(i + 1) % count];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// Twice the signed area of the loop as seen along `axis`.
double signedArea(const Loop& loop, const OdGeVector3d& axis) {
  return newellNormal(loop).dotProduct(axis);
}

// Keeps the part of the loop on the side of the plane that `normal` points to (a point within
// the tolerance of the plane stays). True when something was cut away.
bool cutLoop(Loop& loop, const OdGePoint3d& origin, const OdGeVector3d& normal) {
  const double length = normal.length();
  if (!(length > 0.0) || loop.empty()) return false;
  const OdGeVector3d unit = normal / length;
  std::vector<double> distance(loop.size());
  bool removed = false;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    distance[i] = (loop[i] - origin).dotProduct(unit);
    if (distance[i] < -kPlaneTolerance) removed = true;
  }
  if (!removed) return false;
  Loop kept;
  kept.reserve(loop.size() + 2);
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const std::size_t j = (i + 1) % loop.size();
    const bool inI = distance[i] >= -kPlaneTolerance, inJ = distance[j] >= -kPlaneTolerance;
    if (inI) kept.push_back(loop[i]);
    if (inI != inJ) {
      const double t = distance[i] / (distance[i] - distance[j]);
      kept.push_back(loop[i] + (loop[j] - loop[i]) * t);
    }
  }
  loop = std::move(kept);
  return true;
}

double largestCoordinate(const std::vector<Loop>& loops) {
  double size = 1.0;
  for (const Loop& loop : loops)
    for (const OdGePoint3d& p : loop)
      size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  return size;
}

}  // namespace

ExClip::ClipSpace& OdGiOrthoPrismIntersector::boundarySpace() {
  if (m_space && m_spaceLoops == m_prism.loops()) return *m_space;
  m_space = std::make_unique<ExClip::ClipSpace>();
  m_boundaryShape = m_space->createPoly();
  m_spaceLoops = m_prism.loops();
  // Inside by the even-odd rule over all loops, as the prism counts it.
  for (const std::vector<OdGePoint2d>& loop : m_spaceLoops) {
    std::vector<OdGePoint3d> points;
    points.reserve(loop.size());
    for (const OdGePoint2d& p : loop) points.emplace_back(p.x, p.y, 0.0);
    m_boundaryShape->addContour({points.data(), points.size(), OdGeVector3d::kZAxis}, 0);
  }
  m_space->appendShape(m_boundaryShape);
  return *m_space;
}

void OdGiOrthoPrismIntersector::clipPolygonToPrism(const std::vector<Loop>& loops,
                                                   std::vector<Piece>& pieces) {
  pieces.clear();
  m_clipped = false;
  // A face that spans no plane is dropped: callers must not take it as kept whole.
  m_clipped = true;
  if (loops.empty() || loops.front().size() < 3) return;
  // A face whose box lies inside the prism is kept whole without asking the polygon clipper.
  OdGeExtents3d box;
  for (const Loop& loop : loops)
    for (const OdGePoint3d& p : loop) box.addPoint(p);
  if (m_prism.containsZ(box.minPoint().z) && m_prism.containsZ(box.maxPoint().z) &&
      m_prism.containsBoxXY(box)) {
    m_clipped = false;
    pieces.push_back({loops.front(), {loops.begin() + 1, loops.end()}});
    return;
  }
  OdGeVector3d normal = newellNormal(loops.front());
  const double length = normal.length();
  // The normal's length is twice the area; a folded loop leaves only round-off of its size.
  OdGeExtents3d span;
  for (const OdGePoint3d& p : loops.front()) span.addPoint(p);
  const double size = (span.maxPoint() - span.minPoint()).length();
  if (!(length > 1e-12 * size * size) || !std::isfinite(length)) return;
  m_clipped = false;
  normal /= length;

  if (!m_prism.hasBoundary()) {
    pieces.push_back({loops.front(), {loops.begin() + 1, loops.end()}});
  } else if (std::fabs(normal.z) <= kPlaneTolerance) {
    clipVerticalFace(loops, normal, pieces);
  } else {
    ExClip::ClipSpace& space = boundarySpace();
    if (m_boundaryShape->contourCount() == 0) {
      // Every boundary loop is degenerate: nothing lies inside.
      m_clipped = true;
      return;
    }
    ExClip::ClipLoopList faceLoops;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      if (loops[i].size() < 3) continue;
      ExClip::ClipLoop& loop = faceLoops.emplace_back();
      loop.vertices = loops[i];
      loop.setHole(i > 0);
    }
    try {
      space.clipLoops(faceLoops);
    } catch (const OdError&) {
      // Nothing is drawn that might lie outside.
      m_clipped = true;
      return;
    }
    const ExClip::ClipLoopStats stats = space.lastLoopStats();
    if (stats.cut == 0 && stats.outside == 0 && !faceLoops.empty()) {
      pieces.push_back({loops.front(), {loops.begin() + 1, loops.end()}});
    } else {
      m_clipped = true;
      for (ExClip::ClipLoop& loop : faceLoops) {
        if (loop.vertices.size() < 3) continue;
        if (!loop.isHole() || pieces.empty())
          pieces.push_back({std::move(loop.vertices), {}});
        else
          pieces.back().holes.push_back(std::move(loop.vertices));
      }
    }
  }

  // Pieces run the face's way round, holes the other way.
  for (Piece& piece : pieces) {
    if (signedArea(piece.outer, normal) < 0.0) std::reverse(piece.outer.begin(), piece.outer.end());
    for (Loop& hole : piece.holes)
      if (signedArea(hole, normal) > 0.0) std::reverse(hole.begin(), hole.end());
  }
  // Context flag 0x400: a face cut to one piece starts where the face does, at its first vertex
  // that survives, so that drawings which number vertices keep their start.
  const OdGiConveyorContext* context = conveyorContext();
  if (pieces.size() == 1 && context && (context->drawContextFlags() & 0x400)) {
    Loop& outer = pieces.front().outer;
    const double tol = kPlaneTolerance * largestCoordinate(loops);
    const OdGeTol pointTol(tol, tol);
    for (const OdGePoint3d& p : loops.front()) {
      const auto at = std::find_if(outer.begin(), outer.end(),
                                   [&](const OdGePoint3d& q) { return q.isEqualTo(p, pointTol); });
      if (at == outer.end()) continue;
      std::rotate(outer.begin(), at, outer.end());
      break;
    }
  }
  clipByZBounds(pieces);
}

void OdGiOrthoPrismIntersector::clipVerticalFace(const std::vector<Loop>& loops,
                                                 const OdGeVector3d& normal,
                                                 std::vector<Piece>& pieces) {
  // The face's trace in the xy plane, long enough to cross the whole boundary.
  OdGeVector3d along(-normal.y, normal.x, 0.0);
  along /= along.length();
  const OdGePoint3d& origin = loops.front().front();
  const OdGeExtents3d& box = m_prism.boundaryBox();
  const OdGePoint3d centre((box.minPoint().x + box.maxPoint().x) / 2,
                           (box.minPoint().y + box.maxPoint().y) / 2, 0.0);
  const double reach =
      OdGeVector3d(box.maxPoint().x - box.minPoint().x, box.maxPoint().y - box.minPoint().y, 0.0)
          .length() +
      1.0;
  const OdGePoint3d base(origin.x, origin.y, 0.0);
  const OdGePoint3d foot = base + along * (centre - base).dotProduct(along);
  const OdGePoint3d trace[2] = {foot - along * reach, foot + along * reach};
  OdGiClipPrism flat = m_prism;
  flat.setZBounds(false, 0.0, false, 0.0);
  std::vector<OdGiClipPrism::Run> runs;
  flat.clipPolyline(trace, 2, runs);
  // The stretch of the trace the face itself covers: a face wholly inside one run is not cut.
  double low = 1e300, high = -1e300;
  for (const OdGePoint3d& p : loops.front()) {
    const double t = (p - base).dotProduct(along);
    low = std::min(low, t), high = std::max(high, t);
  }
  bool whole = false;
  for (const OdGiClipPrism::Run& run : runs) {
    if (run.size() < 2) continue;
    const OdGePoint3d s(run.front().x, run.front().y, 0.0), e(run.back().x, run.back().y, 0.0);
    const double ts = (s - base).dotProduct(along), te = (e - base).dotProduct(along);
    if (std::min(ts, te) - kPlaneTolerance > high || std::max(ts, te) + kPlaneTolerance < low)
      continue;
    if (std::min(ts, te) <= low + kPlaneTolerance && std::max(ts, te) >= high - kPlaneTolerance)
      whole = true;
    Piece piece{loops.front(), {loops.begin() + 1, loops.end()}};
    cutLoop(piece.outer, s, e - s);
    cutLoop(piece.outer, e, s - e);
    if (piece.outer.size() < 3) continue;
    for (Loop& hole : piece.holes) {
      cutLoop(hole, s, e - s);
      cutLoop(hole, e, s - e);
    }
    std::erase_if(piece.holes, [](const Loop& hole) { return hole.size() < 3; });
    pieces.push_back(std::move(piece));
  }
  if (!whole) m_clipped = true;
}

void OdGiOrthoPrismIntersector::clipByZBounds(std::vector<Piece>& pieces) {
  if (!m_prism.clipsLower() && !m_prism.clipsUpper()) return;
  std::vector<Piece> kept;
  for (Piece& piece : pieces) {
    bool removed = false;
    auto cut = [&](Loop& loop) {
      bool any = false;
      if (m_prism.clipsUpper())
        any = cutLoop(loop, OdGePoint3d(0, 0, m_prism.upperZ()), -OdGeVector3d::kZAxis) || any;
      if (m_prism.clipsLower())
        any = cutLoop(loop, OdGePoint3d(0, 0, m_prism.lowerZ()), OdGeVector3d::kZAxis) || any;
      return any;
    };
    removed = cut(piece.outer);
    if (removed) m_clipped = true;
    if (piece.outer.size() < 3) continue;
    // A hole of the face cut by the same half-space is the hole of the cut face.
    for (Loop& hole : piece.holes) cut(hole);
    std::erase_if(piece.holes, [](const Loop& hole) { return hole.size() < 3; });
    kept.push_back(std::move(piece));
  }
  pieces = std::move(kept);
}
