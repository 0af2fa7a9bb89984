/*
 * Triangulates a NURBS face in its (u, v) plane over a binary tree of rectangular cells.
 * wrTriangulateNurbsCells turns the face's loops into polygons, and the grid's build splits cell
 * 0, the root, down to leaves. insertSegment then passes the polygon edges down the tree into the
 * leaves, and triangulate reads the leaves out. The order matters: a split hands no segments to
 * the children, so the tree must be finished before the first edge goes in. Cells refer to each
 * other and to their corner points by index, because both arrays grow during the build.
 */
#include "modeler/render/wrCellGrid.h"
#include <algorithm>
#include <cmath>
#include "modeler/render/wrFaceLoops.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/ge/OdGeTess2.h"
#include "platform/kernel/OdError.h"

namespace {

// Absolute distance in parameter units, not scaled to the face's range. Within it a value counts
// as lying on a cell side or a split line.
constexpr double kCellTol = 1e-10;
// Subdivision entries beyond this are dropped untested, which bounds the grid's depth.
constexpr std::size_t kMaxStack = 51;

bool samePoint(const wrGridVertex& a, const wrGridVertex& b) { return a.uv.isEqualTo(b.uv); }

wrGridVertex cornerRecord(double u, double v) { return gridVertexInit(OdGePoint2d(u, v)); }

}  // namespace

void wrGridCell::addSegment(const wrGridVertex& p, const wrGridVertex& q, bool clockwise) {
  if (p.uv.isEqualTo(q.uv)) return;
  // Pieces along the border that run against its walk (up u = uMin, right v = vMax, down
  // u = uMax, left v = vMin) would close the border the wrong way round.
  if (std::fabs(p.uv.x - q.uv.x) <= kCellTol) {
    // Example: on the side u = uMin a piece from v = 2 to v = 1 is dropped and one from 1 to 2 is
    // kept. This is also what settles an edge that insertSegment hands to both neighbours of a
    // split line: the two cells walk their shared side in opposite directions, so one of them
    // refuses it.
    if (std::fabs(p.uv.x - uMin) <= kCellTol && q.uv.y < p.uv.y) return;
    if (std::fabs(p.uv.x - uMax) <= kCellTol && q.uv.y > p.uv.y) return;
  }
  if (std::fabs(p.uv.y - q.uv.y) <= kCellTol) {
    if (std::fabs(p.uv.y - vMin) <= kCellTol && q.uv.x > p.uv.x) return;
    if (std::fabs(p.uv.y - vMax) <= kCellTol && q.uv.x < p.uv.x) return;
  }
  const std::int32_t start = findOrAddPoint(p);
  const std::int32_t end = findOrAddPoint(q);
  segments.push_back({start, end, std::uint8_t(clockwise ? 1 : 0)});
  // When two segments start at the same point, the later one replaces the earlier here. The
  // earlier stays in `segments`, where leafPolygons can still reach it as an unused segment or by
  // the border walk.
  nextSegment[std::size_t(start)] = std::int32_t(segments.size() - 1);
}

// Points are shared by position, so the end of one segment and the start of the next get the same
// index; that is what lets leafPolygons follow a chain. leafPoints and nextSegment must grow
// together, as one index serves both.
std::int32_t wrGridCell::findOrAddPoint(const wrGridVertex& record) {
  for (std::size_t i = 0; i < leafPoints.size(); ++i)
    if (leafPoints[i].uv.isEqualTo(record.uv)) return std::int32_t(i);
  leafPoints.push_back(record);
  nextSegment.push_back(-1);
  return std::int32_t(leafPoints.size() - 1);
}

// Takes the first unused segment, follows nextSegment from end to start, and where a chain stops
// walks the cell's border clockwise to the next segment start, adding the corners it passes. A
// polygon is finished when it comes back to its first point.
bool wrGridCell::leafPolygons(std::vector<std::vector<wrGridVertex>>& out) const {
  if (segments.empty()) return false;
  const std::size_t firstOut = out.size();
  const double box[4] = {uMin, vMin, uMax, vMax};
  std::vector<bool> used(segments.size(), false);
  // Stays true only if the first segment is from a clockwise polygon and no chain had to use the
  // border. The loops then lie within the cell as holes, and the cell's own rectangle has to be
  // added round them.
  bool flag = segments[0].clockwise != 0;
  auto startOf = [&](std::size_t s) -> const wrGridVertex& {
    return leafPoints.at(std::size_t(segments[s].start));
  };
  while (true) {
    const auto unused = std::find(used.begin(), used.end(), false);
    if (unused == used.end()) break;
    std::size_t current = std::size_t(unused - used.begin());
    std::vector<wrGridVertex> polygon{startOf(current)};
    bool closed = false;
    while (!closed) {
      // Follow the chain of segments.
      if (used[current]) return false;
      used[current] = true;
      const std::int32_t endIndex = segments[current].end;
      const wrGridVertex& r = leafPoints.at(std::size_t(endIndex));
      if (samePoint(r, polygon.front())) {
        closed = true;
        break;
      }
      polygon.push_back(r);
      const std::int32_t follow = nextSegment.at(std::size_t(endIndex));
      if (follow >= 0) {
        current = std::size_t(follow);
        continue;
      }
      // An open end: go on along the border to the next segment start ahead.
      flag = false;
      // Sides are numbered 0 for u = uMin, 1 for v = vMin, 2 for u = uMax and 3 for v = vMax. `c`
      // is the position along the side: v on sides 0 and 2, u on the others.
      int side = boxSideOfPoint(box, r.uv);
      double c = side == 0 || side == 2 ? r.uv.y : r.uv.x;
      int corners = 0;
      while (true) {
        std::int64_t best = -1;
        double bestDistance = 0.0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
          const wrGridVertex& s = startOf(i);
          // Used segments are passed over, except one that starts at this polygon's first point:
          // reaching that start is how the walk closes the polygon.
          if (used[i] && !samePoint(s, polygon.front())) continue;
          if (boxSideOfPoint(box, s.uv) != side) continue;
          const double distance = side == 0   ? s.uv.y - c
                                  : side == 1 ? c - s.uv.x
                                  : side == 2 ? c - s.uv.y
                                              : s.uv.x - c;
          // Starts behind the current position have a negative distance and are ignored; the
          // nearest one ahead wins. On side 1, walked towards smaller u, with c = 5, starts at u =
          // 4 and u = 2 lie at distances 1 and 3, so the one at 4 is taken.
          if (distance >= 0.0 && (best < 0 || distance < bestDistance)) {
            best = std::int64_t(i);
            bestDistance = distance;
          }
        }
        if (best >= 0) {
          const wrGridVertex& s = startOf(std::size_t(best));
          if (samePoint(s, polygon.front())) {
            closed = true;
          } else {
            if (samePoint(s, polygon.back()))
              polygon.back() = s;
            else
              polygon.push_back(s);
            current = std::size_t(best);
          }
          break;
        }
        // Adding 3 modulo 4 gives the clockwise order 0, 3, 2, 1, 0. The switch below sets `c` to
        // the corner where the new side's walk begins, so the whole side lies ahead.
        side = side < 0 ? 2 : (side + 3) % 4;
        double u = uMin, v = vMin;
        switch (side) {
          case 0:
            u = uMin, v = vMin, c = vMin;
            break;
          case 1:
            u = uMax, v = vMin, c = uMax;
            break;
          case 2:
            u = uMax, v = vMax, c = vMax;
            break;
          default:
            u = uMin, v = vMax, c = uMin;
            break;
        }
        const wrGridVertex corner = cornerRecord(u, v);
        if (!samePoint(corner, polygon.back())) {
          if (samePoint(corner, polygon.front())) {
            closed = true;
            break;
          }
          polygon.push_back(corner);
        }
        // The fourth corner brings the walk back to the side it began on, this time from that
        // side's beginning. A fifth means the full border held no usable start, so the unfinished
        // polygon is given up.
        if (++corners == 5) return false;
      }
    }
    // One or two points enclose no area.
    if (polygon.size() > 2) out.push_back(std::move(polygon));
  }
  if (flag) {
    const std::vector<wrGridVertex> whole{cornerRecord(uMin, vMin), cornerRecord(uMin, vMax),
                                          cornerRecord(uMax, vMax), cornerRecord(uMax, vMin)};
    // The rectangle goes in front of this leaf's polygons because triangulate gives the first one
    // the positive count that opens a group, and the others negative counts.
    out.insert(out.begin() + std::ptrdiff_t(firstOut), whole);
  }
  return true;
}

const wrGridCell& wrCellGrid::cellAt(std::int32_t index) const {
  if (index < 0 || std::size_t(index) >= m_cells.size()) throw OdError_InvalidIndex();
  return m_cells[std::size_t(index)];
}

void wrCellGrid::build(const OdGeInterval& uRange, const OdGeInterval& vRange,
                       const wrRenderSettings& settings) {
  m_cells.clear();
  m_points.clear();
  const double uLo = uRange.lowerBound(), uHi = uRange.upperBound();
  const double vLo = vRange.lowerBound(), vHi = vRange.upperBound();
  // The same order as wrGridCell::corners, so the root's corner indices are simply 0 to 3.
  m_points = {OdGePoint2d(uLo, vLo), OdGePoint2d(uLo, vHi), OdGePoint2d(uHi, vHi),
              OdGePoint2d(uHi, vLo)};
  wrGridCell root;
  root.uMin = uLo, root.vMin = vLo, root.uMax = uHi, root.vMax = vHi;
  for (int k = 0; k < 4; ++k) root.corners[k] = k;
  m_cells.push_back(root);
  std::vector<std::int32_t> stack{0};
  while (!stack.empty()) {
    // A dropped entry simply remains a leaf. The root is one cell and a split adds two, so with a
    // limit of 131072 the count stops at 131071 at most.
    if (stack.size() >= kMaxStack || m_cells.size() + 2 > kMaxCells) {
      stack.pop_back();
      continue;
    }
    const std::int32_t c = stack.back();
    // This reference dies when splitCell appends to m_cells, so the middle is computed before that
    // call and `cell` is not touched after it.
    const wrGridCell& cell = m_cells[std::size_t(c)];
    const OdGeInterval cellU(cell.uMin, cell.uMax, 1e-12), cellV(cell.vMin, cell.vMax, 1e-12);
    const int d = cellSplitDirection(settings, m_surface, cellV, cellU);
    if (d < 0) {
      stack.pop_back();
      continue;
    }
    const double m = d == 0 ? (cell.uMin + cell.uMax) * 0.5 : (cell.vMin + cell.vMax) * 0.5;
    const std::int32_t k = splitCell(c, d, m);
    stack.pop_back();
    // A refused split, where the middle is within 1e-10 of a side, leaves the cell a leaf;
    // otherwise the upper child, pushed last, is tested first.
    if (k >= 0) {
      stack.push_back(k);
      stack.push_back(k + 1);
    }
  }
}

std::int32_t wrCellGrid::splitCell(std::int32_t index, int d, double x) {
  cellAt(index);
  wrGridCell& c = m_cells[std::size_t(index)];
  const double lo = d == 0 ? c.uMin : c.vMin, hi = d == 0 ? c.uMax : c.vMax;
  // Written as a negated test so that a NaN split value is refused too.
  if (!(std::fabs(x - lo) > kCellTol && std::fabs(x - hi) > kCellTol)) return -1;
  const std::int32_t n = std::int32_t(m_cells.size());
  const std::int32_t h = std::int32_t(m_points.size());
  // `c`, and `k` further down, point into m_cells, so everything written to or read from the
  // parent must come before the two push_back calls. `n` and `h` are the indices that the new
  // cells and points are about to take.
  c.splitValue = x;
  c.lowerChild = n;
  c.upperChild = n + 1;
  c.splitDirection = d;
  wrGridCell lower, upper;
  lower.parent = upper.parent = index;
  lower.uMin = upper.uMin = c.uMin, lower.uMax = upper.uMax = c.uMax;
  lower.vMin = upper.vMin = c.vMin, lower.vMax = upper.vMax = c.vMax;
  const std::int32_t* k = c.corners;
  OdGePoint2d first, second;
  if (d == 0) {
    first = OdGePoint2d(x, c.vMax), second = OdGePoint2d(x, c.vMin);
    lower.uMax = upper.uMin = x;
    // `h` is the new point at the high end of the split line and h + 1 the one at the low end.
    // Splitting the root at a u value gives h = 4, so the lower cell gets corners 0, 1, 4, 5 and
    // the upper 5, 4, 2, 3, both in the usual corner order.
    const std::int32_t lc[4] = {k[0], k[1], h, h + 1}, uc[4] = {h + 1, h, k[2], k[3]};
    std::copy(lc, lc + 4, lower.corners), std::copy(uc, uc + 4, upper.corners);
  } else {
    first = OdGePoint2d(c.uMax, x), second = OdGePoint2d(c.uMin, x);
    lower.vMax = upper.vMin = x;
    const std::int32_t lc[4] = {k[0], h + 1, h, k[3]}, uc[4] = {h + 1, k[1], k[2], h};
    std::copy(lc, lc + 4, lower.corners), std::copy(uc, uc + 4, upper.corners);
  }
  m_cells.push_back(std::move(lower));
  m_cells.push_back(std::move(upper));
  m_points.push_back(first);
  m_points.push_back(second);
  return n;
}

void wrCellGrid::insertSegment(wrGridVertex p, wrGridVertex q, bool clockwise, std::int32_t index) {
  if (m_cells.empty()) return;
  cellAt(index);
  {
    const wrGridCell& c = m_cells[std::size_t(index)];
    // The ends are copies, so the caller's records do not change. Clamping takes away rounding in
    // cut points that would put an end just outside the cell; min and max keep the bounds in the
    // order std::clamp requires.
    for (wrGridVertex* r : {&p, &q}) {
      r->uv.x = std::clamp(r->uv.x, std::min(c.uMin, c.uMax), std::max(c.uMin, c.uMax));
      r->uv.y = std::clamp(r->uv.y, std::min(c.vMin, c.vMax), std::max(c.vMin, c.vMax));
    }
    if (c.isLeaf()) {
      m_cells[std::size_t(index)].addSegment(p, q, clockwise);
      return;
    }
  }
  const wrGridCell& c = m_cells[std::size_t(index)];
  const double s = c.splitValue;
  const int d = c.splitDirection;
  const std::int32_t lower = c.lowerChild, upper = c.upperChild;
  const double a = d == 0 ? p.uv.x : p.uv.y, b = d == 0 ? q.uv.x : q.uv.y;
  const bool pOn = std::fabs(a - s) <= kCellTol, qOn = std::fabs(b - s) <= kCellTol;
  auto childOf = [&](double x) { return x < s ? lower : upper; };
  // An edge lying along the split line borders both children. Both get it, and addSegment keeps it
  // only where it runs with the border's walk.
  if (pOn && qOn) {
    insertSegment(p, q, clockwise, lower);
    insertSegment(p, q, clockwise, upper);
  } else if (pOn) {
    insertSegment(p, q, clockwise, childOf(b));
  } else if (qOn) {
    insertSegment(p, q, clockwise, childOf(a));
  } else if ((a < s) == (b < s)) {
    insertSegment(p, q, clockwise, childOf(a));
  } else {
    const double pa = d == 0 ? p.uv.y : p.uv.x, qa = d == 0 ? q.uv.y : q.uv.x;
    // Linear interpolation along the edge. For p = (0, 0), q = (4, 2) and a split at u = 1 this
    // gives 0 + 1 * 2 / 4 = 0.5, so the cut point is (1, 0.5). The pieces p to x and x to q keep
    // the edge's direction, which the chains and the border test depend on.
    const double other = std::fabs(b - a) <= kCellTol ? pa : pa + (s - a) * (qa - pa) / (b - a);
    const wrGridVertex x = gridVertexInit(d == 0 ? OdGePoint2d(s, other) : OdGePoint2d(other, s));
    const std::int32_t pChild = childOf(a), qChild = childOf(b);
    insertSegment(p, x, clockwise, pChild);
    insertSegment(x, q, clockwise, qChild);
  }
}

void wrCellGrid::triangulate(std::vector<wrGridVertex>& vertexRecords,
                             std::vector<std::int32_t>& faceList,
                             const std::vector<std::vector<OdGePoint2d>>& facePolygons) const {
  // Vertex number of the current leaf's first record. It starts at 0, so the numbers written match
  // the records only if vertexRecords is empty on entry.
  std::int32_t base = 0;
  std::vector<std::vector<wrGridVertex>> polygons;
  std::vector<std::int32_t> local, triangles;
  std::vector<OdGePoint2d> points;
  for (const wrGridCell& cell : m_cells) {
    if (!cell.isLeaf()) continue;
    if (!cell.segments.empty()) {
      polygons.clear();
      cell.leafPolygons(polygons);
      // The leaf's own records only: its face list numbers them from 0, offset by base after.
      local.clear();
      points.clear();
      for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::int32_t n = std::int32_t(polygons[k].size());
        local.push_back(k == 0 ? n : -n);
        for (const wrGridVertex& record : polygons[k]) {
          local.push_back(std::int32_t(points.size()));
          points.push_back(record.uv);
          vertexRecords.push_back(record);
        }
      }
      tessellateFaceList(local, triangles, points);
      // Groups are four entries long, the count 3 and then three vertices. With base 10 the group
      // 3, 0, 1, 2 is written as 3, 10, 11, 12.
      for (std::size_t t = 0; t + 3 < triangles.size(); t += 4) {
        faceList.push_back(3);
        for (int j = 1; j <= 3; ++j) faceList.push_back(base + triangles[t + std::size_t(j)]);
      }
      base += std::int32_t(points.size());
      continue;
    }
    // No boundary piece was kept here, so the cell lies wholly inside or wholly outside the face
    // and one point decides for all of it.
    const OdGePoint2d centre(cell.uMin + (cell.uMax - cell.uMin) * 0.5,
                             cell.vMin + (cell.vMax - cell.vMin) * 0.5);
    if (!pointInFace(facePolygons, centre, 1e-10)) continue;
    for (std::int32_t corner : cell.corners)
      vertexRecords.push_back(gridVertexInit(m_points.at(std::size_t(corner))));
    // Two triangles that share the diagonal from (uMin, vMin) to (uMax, vMax). The four records
    // belong to this leaf alone; neighbouring cells write their own copies of shared corners.
    for (std::int32_t v : {3, base, base + 1, base + 2, 3, base, base + 2, base + 3})
      faceList.push_back(v);
    base += 4;
  }
}

bool tessellateFaceList(const std::vector<std::int32_t>& faceList,
                        std::vector<std::int32_t>& triangles,
                        const std::vector<OdGePoint2d>& points) {
  // Must come before the early return: triangulate reuses this vector and ignores the answer, so a
  // leaf without polygons would otherwise repeat the previous leaf's triangles.
  triangles.clear();
  if (faceList.empty()) return false;
  wrFaceListReader reader;
  reader.faceList = &faceList;
  std::vector<OdGeTess2::Triangle> result;
  while (!reader.atEnd() && reader.count() > 0) {
    OdGeTess2 tess;
    tess.setPoints(points.data(), unsigned(points.size()));
    // A group gets its own tessellator, filled with its first loop and then the negative-count
    // loops that follow. If a loop cannot be read whole, the triangles of what was gathered are
    // still written and the rest of the list is left.
    bool whole = faceListLoopToContour(reader, newTessContour(tess));
    while (whole && !reader.atEnd() && reader.count() < 0)
      whole = faceListLoopToContour(reader, newTessContour(tess));
    result.clear();
    tess.triangulate(result, -1.0);
    for (const OdGeTess2::Triangle& t : result) {
      // A corner the tessellator made where loops cross has no record.
      const auto known = [&](std::int32_t i) { return i >= 0 && std::size_t(i) < points.size(); };
      if (!known(t.v[0].index) || !known(t.v[1].index) || !known(t.v[2].index)) continue;
      for (std::int32_t v : {3, t.v[0].index, t.v[1].index, t.v[2].index}) triangles.push_back(v);
    }
    if (!whole) break;
  }
  return true;
}

// The unit square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; the reverse order gives -1.
// The modulo joins the last point to the first.
double polygonSignedArea(const std::vector<OdGePoint2d>& polygon) {
  const std::size_t n = polygon.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum * 0.5;
}

bool pointInPolygon(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& point, bool& onEdge,
                    double tolerance) {
  onEdge = false;
  bool inside = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    bool on = false;
    const bool crosses = rayCrossesSegment(point, polygon[i], polygon[(i + 1) % n], tolerance, &on);
    if (on) {
      onEdge = true;
      return true;
    }
    if (crosses) inside = !inside;
  }
  return inside;
}

// With a counter-clockwise outline and a clockwise hole, a point in the hole counts 1 - 1 = 0 and
// is outside, while one on the hole's rim keeps 1 and is inside. A polygon of zero area counts as
// counter-clockwise.
bool pointInFace(const std::vector<std::vector<OdGePoint2d>>& polygons, const OdGePoint2d& point,
                 double tolerance) {
  int count = 0;
  for (const std::vector<OdGePoint2d>& polygon : polygons) {
    bool onEdge = false;
    if (!pointInPolygon(polygon, point, onEdge, tolerance)) continue;
    if (polygonSignedArea(polygon) >= 0.0)
      ++count;
    else if (!onEdge)
      --count;
  }
  return count > 0;
}

void wrTriangulateNurbsCells(wrFaceLoops& loops, wrRenderSettings& settings,
                             std::vector<wrGridVertex>& vertexRecords,
                             std::vector<std::int32_t>& faceList) {
  wrSurface& adapter = loops.adapter();
  double uLo = 1e20, vLo = 1e20, uHi = -1e20, vHi = -1e20;
  std::vector<std::vector<OdGePoint2d>> polygons;
  for (const wrFaceLoop& loop : loops.loops()) {
    // Shorter loops enclose nothing; skipping them here also keeps them from widening the grid's
    // box.
    if (loop.nodes.size() < 3) continue;
    std::vector<OdGePoint2d>& polygon = polygons.emplace_back();
    for (const stNode* n : loop.nodes) {
      polygon.push_back(n->point());
      uLo = std::min(uLo, n->u), uHi = std::max(uHi, n->u);
      vLo = std::min(vLo, n->v), vHi = std::max(vHi, n->v);
    }
    if (!adapter.orientedToSurface) std::reverse(polygon.begin(), polygon.end());
  }
  if (polygons.empty()) return;
  settings.surfaceDeviation = 0.1;
  settings.maxEdgeLength = 10000.0;
  wrCellGrid grid(adapter.geSurface());
  grid.build(OdGeInterval(uLo, uHi, 1e-12), OdGeInterval(vLo, vHi, 1e-12), settings);
  for (const std::vector<OdGePoint2d>& polygon : polygons) {
    const double area = polygonSignedArea(polygon);
    // Agrees with pointInFace, where an area of 0 also counts as counter-clockwise.
    const bool clockwise = !(area >= 0.0);
    const std::size_t n = polygon.size();
    for (std::size_t k = 0; k < n; ++k) {
      // Edges go in reversed, from the next point to the current one, so that an outer polygon
      // runs clockwise like the border walk. A counter-clockwise edge from (0, 0) to (1, 0) on the
      // bottom side becomes (1, 0) to (0, 0), the direction addSegment keeps on v = vMin.
      wrGridVertex p = gridVertexInit(polygon[(k + 1) % n]);
      wrGridVertex q = gridVertexInit(polygon[k]);
      p.onBoundary = q.onBoundary = 1;
      grid.insertSegment(p, q, clockwise, 0);
    }
  }
  grid.triangulate(vertexRecords, faceList, polygons);
}
