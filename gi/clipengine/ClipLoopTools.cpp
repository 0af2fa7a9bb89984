/*
 * Reworks loop lists: sorts loops into outer ones and holes, cuts loops that run back along
 * themselves, joins loops by bridges, and rebuilds whole sets through PolyClip. The list functions
 * replace the caller's list contents, and the order of the result matters because a hole belongs
 * to the outer loop before it. Functions that edit vertices in place clear the cached-value bits
 * afterwards, since the containment and crossing tests read those caches. normalizeLoops also
 * changes settings of the caller's clipper and puts them back before it returns.
 * windingInAxisPlane is independent of the rest and works on bare segments.
 */
#include "gi/clipengine/ClipLoopTools.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace ExClip {

namespace {

// Compares axis by axis, so the tolerance is the half-width of a box, not a distance.
bool pointsClose(const OdGePoint3d& a, const OdGePoint3d& b, double t) {
  return std::fabs(a.x - b.x) <= t && std::fabs(a.y - b.y) <= t && std::fabs(a.z - b.z) <= t;
}

}  // namespace

// Peels the nesting from the outside in. A loop with no remaining container is emitted as outer,
// followed by the loops it alone contains, as its holes. For A around B around C the containers
// are none, {A} and {A, B}: A goes out with B as its hole, then C has no container left and
// becomes the next outer loop.
bool classifyOuterAndHoles(ClipLoopList& loops) {
  if (loops.size() == 1) {
    loops.front().setHole(false);
    return true;
  }
  if (loops.empty()) return true;
  ClipLoopList pending = std::move(loops);
  loops.clear();
  const std::size_t n = pending.size();
  // containers[b] lists every loop that contains loop b.
  std::vector<std::vector<std::size_t>> containers(n);
  // All pairs are tested before any loop is moved out, because a moved-from loop no longer has
  // vertices to test.
  for (std::size_t b = 0; b < n; ++b)
    for (std::size_t a = 0; a < n; ++a)
      if (a != b && loopInLoop(pending[a], pending[b])) containers[b].push_back(a);
  std::vector<bool> done(n, false);
  std::size_t left = n;
  while (left > 0) {
    std::size_t outer = n;
    for (std::size_t i = 0; i < n && outer == n; ++i)
      if (!done[i] && containers[i].empty()) outer = i;
    if (outer == n) return false;  // containment cycle: the rest is dropped
    done[outer] = true;
    --left;
    pending[outer].setHole(false);
    loops.push_back(std::move(pending[outer]));
    for (std::size_t i = 0; i < n; ++i) {
      if (done[i]) continue;
      // Exactly one container means that no other remaining loop lies between. Loops with more
      // containers wait for a later round.
      if (containers[i].size() == 1 && containers[i][0] == outer) {
        done[i] = true;
        --left;
        pending[i].setHole(true);
        loops.push_back(std::move(pending[i]));
      }
    }
    // Links to the emitted holes go too, or an island inside a hole would keep a container
    // forever and be dropped.
    for (std::size_t i = 0; i < n; ++i) {
      auto& c = containers[i];
      c.erase(std::remove_if(c.begin(), c.end(), [&](std::size_t k) { return done[k]; }), c.end());
    }
  }
  return true;
}

// Looks for an edge r-s that the loop later runs back along as p-q, with p at s and q at r, and
// cuts there. The loop r, s, x, y, s, r, z, w splits into s, x, y and r, z, w. This also takes
// apart the bridges that bridgeHoles makes. Each cut removes at least two vertices from the loop,
// so the repetition ends, and appended pieces are examined when li reaches them.
bool splitTouchingLoops(ClipLoopList& loops, const ClipTolerancePair& tol) {
  const double t = tol.first;
  bool changed = false;
  for (std::size_t li = 0; li < loops.size(); ++li) {
    bool again = true;
    while (again) {
      again = false;
      // Fetched anew in each round, because appending a piece can reallocate the list and leave
      // the old reference dangling.
      std::vector<OdGePoint3d>& v = loops[li].vertices;
      const std::size_t n = v.size();
      for (std::size_t r = 0; r < n && !again && n >= 3; ++r) {
        const std::size_t s = (r + 1) % n;
        for (std::size_t m = 0; m + 1 < n; ++m) {
          const std::size_t p = (s + m) % n;
          const std::size_t q = (p + 1) % n;
          if (!pointsClose(v[q], v[r], t) || !pointsClose(v[p], v[s], t)) continue;
          // Rotate so that r comes first; then s is 1, p is 1 + m and q is 2 + m.
          std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(r), v.end());
          if (m == 0) {
            v.erase(v.begin() + 1, v.begin() + 3);  // the spike r, s, r
          } else {
            ClipLoop piece = loops[li].derived();
            piece.flags &= ~(kClipLoopNormalValid | kClipLoopExtentsValid | kClipLoopInteriorValid);
            piece.vertices.assign(v.begin() + 1, v.begin() + 1 + static_cast<std::ptrdiff_t>(m));
            // When q wraps round to r itself, nothing follows it and the bound keeps the erase
            // within the vector. With n = 5 and m = 3, m + 3 is cut to 5 and only r stays.
            const std::size_t end = std::min<std::size_t>(m + 3, v.size());
            v.erase(v.begin() + 1, v.begin() + static_cast<std::ptrdiff_t>(end));
            loops.push_back(std::move(piece));
          }
          loops[li].flags &=
              ~(kClipLoopNormalValid | kClipLoopExtentsValid | kClipLoopInteriorValid);
          changed = again = true;
          break;
        }
      }
    }
  }
  // Without a cut the list stays as it was, hole flags included.
  if (!changed) return true;
  // Fewer than three vertices enclose nothing. The remaining loops are classified afresh because a
  // split-off piece may be a hole of the loop it came from.
  loops.erase(std::remove_if(loops.begin(), loops.end(),
                             [](const ClipLoop& l) { return l.vertices.size() < 3; }),
              loops.end());
  return classifyOuterAndHoles(loops);
}

namespace {

// Whether the segment a-b crosses the edge e0-e1 of a loop with normal n.
bool bridgeCrosses(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& e0,
                   const OdGePoint3d& e1, const OdGeVector3d& n, double tol) {
  const OdGeVector3d edge = e1 - e0;
  const double len = std::sqrt(edge.lengthSqrd());
  if (len <= tol) return false;
  const OdGeVector3d d(edge.x / len, edge.y / len, edge.z / len);
  // m lies in the loop's plane at right angles to the edge, so da and db are the signed distances
  // of a and b from the edge's line.
  const OdGeVector3d m = d.crossProduct(n);
  const double da = m.dotProduct(a - e0), db = m.dotProduct(b - e0);
  // A bridge parallel to the edge counts as not crossing, which also keeps the divisor below away
  // from zero.
  if (std::fabs(da - db) <= tol) return false;
  // The crossing point as a fraction of a-b: distances 3 and -1 give 3 / 4. Both t and s are
  // fractions, and touching an end of either segment counts as a crossing.
  const double t = da / (da - db);
  if (t < -tol || t > 1 + tol) return false;
  const OdGePoint3d x(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
  const double s = d.dotProduct(x - e0) / len;
  return s >= -tol && s <= 1 + tol;
}

}  // namespace

// Each round takes the loop at index 1, finds the shortest unblocked link from its vertices to
// those of another loop and splices it in there. The list shrinks by one per round until one loop
// is left. A hole may join another hole first and reach the outer loop in a later round.
bool bridgeHoles(ClipLoopList& loops, const ClipTolerancePair& tol) {
  const double t = tol.first;
  while (loops.size() >= 2) {
    ClipLoop& h = loops[1];
    double best = std::numeric_limits<double>::infinity();
    std::size_t bestA = 0, bestLoop = 0, bestB = 0;
    bool found = false;
    for (std::size_t ai = 0; ai < h.vertices.size(); ++ai) {
      const OdGePoint3d& a = h.vertices[ai];
      for (std::size_t li = 0; li < loops.size(); ++li) {
        if (li == 1) continue;
        const std::vector<OdGePoint3d>& bv = loops[li].vertices;
        for (std::size_t bi = 0; bi < bv.size(); ++bi) {
          const OdGePoint3d& b = bv[bi];
          const double dist = (b - a).length();
          // Only a strictly shorter link goes on to the costly crossing test, so among equal links
          // the first one found wins.
          if (!(dist < best)) continue;
          bool blocked = false;
          for (std::size_t ki = 0; ki < loops.size() && !blocked; ++ki) {
            ClipLoop& k = loops[ki];
            const OdGeVector3d n = k.cachedNormal();
            const std::size_t kn = k.vertices.size();
            for (std::size_t e = 0; e < kn && !blocked; ++e) {
              const std::size_t f = (e + 1) % kn;
              // Edges that meet at an end of the bridge touch it by construction and would block
              // every candidate.
              if (ki == 1 && (e == ai || f == ai)) continue;
              if (ki == li && (e == bi || f == bi)) continue;
              blocked = bridgeCrosses(a, b, k.vertices[e], k.vertices[f], n, t);
            }
          }
          if (blocked) continue;
          best = dist;
          bestA = ai;
          bestLoop = li;
          bestB = bi;
          found = true;
        }
      }
    }
    // Merges made in earlier rounds stay in the list.
    if (!found) return false;
    std::vector<OdGePoint3d> insert;
    const std::size_t hn = h.vertices.size();
    // The hole is walked once round from bestA and closed, then the path returns to the target
    // vertex. Hole h0, h1, h2 with bestA 1, spliced into t0, t1, t2 at bestB 0, gives t0, h1, h2,
    // h0, h1, t0, t1, t2.
    for (std::size_t k = 0; k < hn; ++k) insert.push_back(h.vertices[(bestA + k) % hn]);
    insert.push_back(h.vertices[bestA]);
    ClipLoop& target = loops[bestLoop];
    insert.push_back(target.vertices[bestB]);
    target.vertices.insert(target.vertices.begin() + static_cast<std::ptrdiff_t>(bestB) + 1,
                           insert.begin(), insert.end());
    // The next round asks this loop for its normal again, so the caches must not outlive the
    // splice.
    target.flags &= ~(kClipLoopNormalValid | kClipLoopExtentsValid | kClipLoopInteriorValid |
                      kClipLoopConvexComputed | kClipLoopSimpleChecked);
    // Comes last because erasing shifts the later loops and invalidates h and target.
    loops.erase(loops.begin() + 1);
  }
  return true;
}

namespace {

// A frame whose first two axes span the loops' plane, so the clipper sees the loops flat
// whatever their normal (world axes when the normal is the z axis).
struct LoopFrame {
  OdGePoint3d origin;
  OdGeVector3d u, v, n;
  bool worldAxes = false;

  // toWorld undoes this only while u, v and n are perpendicular unit vectors; with worldAxes set
  // just the origin is shifted and u and v stay unused.
  OdGePoint3d toFrame(const OdGePoint3d& p) const {
    const OdGeVector3d d = p - origin;
    if (worldAxes) return OdGePoint3d(d.x, d.y, d.z);
    return OdGePoint3d(u.dotProduct(d), v.dotProduct(d), n.dotProduct(d));
  }
  OdGePoint3d toWorld(const OdGePoint3d& p) const {
    if (worldAxes) return OdGePoint3d(origin.x + p.x, origin.y + p.y, origin.z + p.z);
    return OdGePoint3d(origin.x + u.x * p.x + v.x * p.y + n.x * p.z,
                       origin.y + u.y * p.x + v.y * p.y + n.y * p.z,
                       origin.z + u.z * p.x + v.z * p.y + n.z * p.z);
  }
};

std::vector<PolyPoint> toPath(const ClipLoop& loop) {
  std::vector<PolyPoint> out;
  out.reserve(loop.vertices.size());
  for (const OdGePoint3d& p : loop.vertices) out.push_back({p.x, p.y, p.z});
  return out;
}

}  // namespace

// Works on a flattened copy and replaces the list only on success. It returns false for an empty
// list, for an average normal of no usable length and when the clipper fails. In the first two
// cases the clipper has not been touched yet.
bool normalizeLoops(ClipLoopList& loops, int mode, bool keepFirstHeader, const OdGeVector3d* normal,
                    const double* tolerance, PolyClip& clipper) {
  if (loops.empty()) return false;
  OdGeVector3d sum;
  OdGePoint3d lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
  for (ClipLoop& l : loops) {
    // Opposite normals cancel: two loops with (0, 0, 1) and (0, 0, -1) sum to zero and end in the
    // false return below, unless the caller passes a normal.
    sum += normal ? *normal : l.cachedNormal();
    const OdGeExtents3d& e = l.cachedExtents();
    lo.set(std::min(lo.x, e.minPoint().x), std::min(lo.y, e.minPoint().y),
           std::min(lo.z, e.minPoint().z));
    hi.set(std::max(hi.x, e.maxPoint().x), std::max(hi.y, e.maxPoint().y),
           std::max(hi.z, e.maxPoint().z));
  }
  if (loops.size() > 1) sum = sum * (1.0 / double(loops.size()));
  const double len = std::sqrt(sum.lengthSqrd());
  // The negated comparison also rejects NaN, and isfinite rejects infinity.
  if (!(len > 1e-10) || !std::isfinite(len)) return false;
  LoopFrame frame;
  frame.n = OdGeVector3d(sum.x / len, sum.y / len, sum.z / len);
  // Centring the frame keeps local coordinates small: loops from x = 1000000 to 1000010 run from
  // -5 to 5.
  frame.origin = OdGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
  if (std::fabs(frame.n.x) <= 1e-10 && std::fabs(frame.n.y) <= 1e-10) {
    frame.worldAxes = true;  // the plane is already spanned by x and y
  } else {
    // The z axis serves unless n is within about 26 degrees of it, so the cross product stays well
    // away from zero and ul needs no check.
    const OdGeVector3d axis =
        std::fabs(frame.n.z) < 0.9 ? OdGeVector3d(0, 0, 1) : OdGeVector3d(1, 0, 0);
    frame.u = axis.crossProduct(frame.n);
    const double ul = std::sqrt(frame.u.lengthSqrd());
    frame.u = OdGeVector3d(frame.u.x / ul, frame.u.y / ul, frame.u.z / ul);
    frame.v = frame.n.crossProduct(frame.u);
  }

  ClipLoopList local = loops;
  double largest = 0;
  for (ClipLoop& l : local) {
    for (OdGePoint3d& p : l.vertices) {
      p = frame.toFrame(p);
      largest = std::max({largest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
  }
  ClipPolyTolerances& tol = clipper.tolerances();
  // tol refers to the clipper's live settings, so a copy is kept for both exits below.
  const ClipPolyTolerances saved = tol;
  // A given tolerance sets the values directly, 0.01 making the area tolerance 0.08; otherwise
  // they are derived from the largest local coordinate.
  if (tolerance) {
    tol.linear = *tolerance;
    tol.twiceLinear = 2 * *tolerance;
    tol.fourTimesLinear = 4 * *tolerance;
    tol.area = 8 * *tolerance;
    tol.parametric = 1e-10;
  } else {
    updateTolerances(tol, largest, 10.0, ClipTolerance{});
  }
  const bool savedSimple = clipper.simpleOutput();
  clipper.setSimpleOutput(true);

  PolyTree tree;
  bool ok = true;
  const bool firstHole = local.front().isHole();
  // Here all loops go in as one batch and their hole flags play no part in the combining.
  if (mode == 0 || local.size() == 1) {
    for (const ClipLoop& l : local) clipper.addPath(toPath(l), PolyPathRole::kSubject, true);
    ok = clipper.execute(PolyClipOperation::kXor, tree);
    clipper.clear();
  } else {
    // Folds the loops in list order, with the running result as subject and the next loop as clip.
    // Loops with the first one's hole flag are added and the others subtracted, so outer A, hole
    // B, outer C gives (A minus B) plus C, and C can fill what B removed.
    std::vector<std::vector<PolyPoint>> current = {toPath(local.front())};
    for (std::size_t i = 1; i < local.size() && ok; ++i) {
      clipper.addPaths(current, PolyPathRole::kSubject, true);
      clipper.addPath(toPath(local[i]), PolyPathRole::kClip, true);
      ok = clipper.execute(local[i].isHole() == firstHole ? PolyClipOperation::kUnion
                                                          : PolyClipOperation::kDifference,
                           tree);
      // Clearing keeps the paths of this step out of the next one. The contours are copied because
      // the tree is filled again.
      clipper.clear();
      current.clear();
      for (const PolyNode* node : tree.collectContours()) current.push_back(node->contour());
    }
  }
  clipper.setSimpleOutput(savedSimple);
  const double pointTolerance = tol.parametric;
  if (!ok) {
    tol = saved;
    return false;
  }

  ClipLoopList result;
  for (const PolyNode* node : tree.collectContours()) {
    ClipLoop loop;
    for (const PolyPoint& p : node->contour()) loop.vertices.emplace_back(p.x, p.y, p.z);
    const ClipLoop* header = &local.front();
    if (keepFirstHeader && local.size() > 1) {
      const OdGePoint3d inner = loop.computeInteriorPoint();
      // Searches from the last loop back to index 1 and takes the first that strictly contains the
      // contour's interior point; a point on a boundary returns -1 and does not count. The first
      // loop's header remains when none matches.
      for (std::size_t i = local.size() - 1; i >= 1; --i) {
        if (pointInLoop2d(inner, local[i], pointTolerance) == 1) {
          header = &local[i];
          break;
        }
      }
    }
    std::vector<OdGePoint3d> vertices = std::move(loop.vertices);
    loop.takeHeader(*header);
    loop.vertices = std::move(vertices);
    // Has to follow the header search, which compares points in frame coordinates.
    for (OdGePoint3d& p : loop.vertices) p = frame.toWorld(p);
    // Must come after takeHeader, which brings in the input loop's hole bit. The clipper treated
    // the first loop as solid, so when that loop was a hole the roles swap back: an outer contour
    // becomes a hole.
    loop.setHole(node->isHole() != firstHole);
    result.push_back(std::move(loop));
  }
  tol = saved;
  loops = std::move(result);
  return true;
}

// Sums signed crossings of a ray running from the point towards larger a, so segments may come in
// any order. For a counter-clockwise square from (0, 0) to (2, 2) and the point (1, 1), the rising
// right edge has cross 2 and adds 1, while the falling left edge also has cross 2 and adds
// nothing, giving 1.
std::int64_t windingInAxisPlane(const OdGePoint3d& point, const std::vector<ClipSegment>& segments,
                                int droppedAxis, double tolerance) {
  // (a, b) are the two coordinates kept; b is the height.
  auto coords = [droppedAxis](const OdGePoint3d& p) -> std::pair<double, double> {
    // The kept pairs follow the cyclic order x, y, z, so a loop that runs counter-clockwise seen
    // from the positive end of the dropped axis counts positive in all three cases.
    switch (droppedAxis) {
      case 1:
        return {p.y, p.z};
      case 2:
        return {p.z, p.x};
      default:
        return {p.x, p.y};
    }
  };
  const auto [px, py] = coords(point);
  std::int64_t winding = 0;
  for (const ClipSegment& s : segments) {
    const auto [sx, sy] = coords(s.start);
    const auto [ex, ey] = coords(s.end);
    // The sign of the full-precision cross product decides, so that segments whose cross
    // product is small in magnitude still count.
    const double cross = (ex - sx) * (py - sy) - (px - sx) * (ey - sy);
    // The lower end is included and the upper excluded, so a shared vertex counts once and level
    // segments match neither branch. cross is length times distance, so the tolerance is an area
    // here.
    if (sy <= py && py < ey) {
      if (cross > tolerance) ++winding;
    } else if (ey <= py && py < sy) {
      if (cross < -tolerance) --winding;
    }
  }
  return winding;
}

}  // namespace ExClip
