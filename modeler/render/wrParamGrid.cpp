#include "modeler/render/wrParamGrid.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include "modeler/render/wrSurface.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/ge/OdGeTol.h"

namespace {

constexpr double kCrossingTol = 1e-10;
// Cells up to this many nodes are cut into ears; larger ones (a face that no grid line
// crosses) go to the polygon tessellator whole.
constexpr std::size_t kMaxEarCell = 64;

double twiceArea(const stNode* a, const stNode* b, const stNode* c) {
  return (b->u - a->u) * (c->v - a->v) - (c->u - a->u) * (b->v - a->v);
}

// The cell's boundary runs: stretches of the cell's border along the face's own boundary, each
// ending where the border leaves the boundary or turns a corner (by more than 45 degrees in
// (u, v), where one boundary curve meets another); a corner node ends one run and starts the
// next. A triangle whose three corners lie in one run lies along the boundary, and on a curved
// face it is flat in the plane of the boundary curve through them, off the surface; the face
// across that curve meets it at the same points and may make the same triangle the other way
// round, back to back with it: a fold that joins nothing.
using wrBoundaryRuns = std::map<const stNode*, std::array<int, 2>>;

wrBoundaryRuns boundaryRuns(const std::vector<stNode*>& nodes) {
  const std::size_t n = nodes.size();
  auto joined = [&](std::size_t i) {
    const stEdge* e = nodes[i % n]->findStarEdge(nodes[(i + 1) % n]);
    return e && e->edgeKind == 1;
  };
  // Whether the boundary goes on smoothly through node i.
  auto smooth = [&](std::size_t i) {
    if (!joined(i + n - 1) || !joined(i)) return false;
    const OdGeVector2d in = nodes[i % n]->point() - nodes[(i + n - 1) % n]->point();
    const OdGeVector2d out = nodes[(i + 1) % n]->point() - nodes[i % n]->point();
    const double lengths = in.length() * out.length();
    return lengths > 0.0 && in.dotProduct(out) > std::sqrt(0.5) * lengths;
  };
  wrBoundaryRuns runs;
  auto add = [&](std::size_t i, int id) {
    auto [at, added] = runs.try_emplace(nodes[i % n], std::array<int, 2>{id, -1});
    if (!added && at->second[0] != id) at->second[1] = id;
  };
  std::size_t start = 0;
  while (start < n && smooth(start)) ++start;
  if (start == n) start = 0;  // one smooth boundary all round
  int id = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = start + k;
    if (!joined(i)) continue;
    add(i, id);
    add(i + 1, id);
    if (!smooth(i + 1)) ++id;
  }
  return runs;
}

// The cell's triangles run counter-clockwise. Turns the shared side of a triangle that `wants`
// it turned and its neighbour, where the two make a convex quadrilateral and `accepts` takes
// the two new triangles (p, s, r) and (s, q, r) that replace (p, q, r) and its neighbour
// across p -> q, whose far corner is s. At most four turns a triangle.
template <class Wants, class Accepts>
void turnSharedSides(std::vector<stTriangle>& triangles, std::size_t first, double minArea,
                     Wants wants, Accepts accepts) {
  bool any = false;
  for (std::size_t t = first; t < triangles.size() && !any; ++t) any = wants(triangles[t]);
  if (!any) return;
  // Each triangle by its sides, as they run.
  std::map<std::pair<const stNode*, const stNode*>, std::size_t> bySide;
  auto enter = [&](std::size_t t, bool add) {
    for (int j = 0; j < 3; ++j) {
      const auto side = std::make_pair(triangles[t].nodes[j], triangles[t].nodes[(j + 1) % 3]);
      if (add)
        bySide[side] = t;
      else
        bySide.erase(side);
    }
  };
  for (std::size_t t = first; t < triangles.size(); ++t) enter(t, true);
  auto turnOne = [&]() {
    for (std::size_t t = first; t < triangles.size(); ++t) {
      if (!wants(triangles[t])) continue;
      for (int j = 0; j < 3; ++j) {
        stNode* p = triangles[t].nodes[j];
        stNode* q = triangles[t].nodes[(j + 1) % 3];
        stNode* r = triangles[t].nodes[(j + 2) % 3];
        const auto across = bySide.find({q, p});
        if (across == bySide.end() || across->second == t) continue;
        const std::size_t o = across->second;
        stNode** m = triangles[o].nodes;
        stNode* s = m[0] != q && m[0] != p ? m[0] : (m[1] != q && m[1] != p ? m[1] : m[2]);
        if (!(twiceArea(p, s, r) > minArea && twiceArea(s, q, r) > minArea) ||
            !accepts(triangles[t], p, q, r, s))
          continue;
        enter(t, false);
        enter(o, false);
        triangles[t].nodes[0] = p;
        triangles[t].nodes[1] = s;
        triangles[t].nodes[2] = r;
        m[0] = s;
        m[1] = q;
        m[2] = r;
        enter(t, true);
        enter(o, true);
        return true;
      }
    }
    return false;
  };
  for (std::size_t turns = 0; turns < 4 * (triangles.size() - first) && turnOne(); ++turns) {
  }
}

// The run holding all three corners of a triangle; -1 for none.
int runOf(const wrBoundaryRuns& runs, const stNode* a, const stNode* b, const stNode* c) {
  const auto found = runs.find(a);
  if (found == runs.end()) return -1;
  auto inRun = [&](const stNode* node, int id) {
    const auto at = runs.find(node);
    return at != runs.end() && (at->second[0] == id || at->second[1] == id);
  };
  for (int id : found->second)
    if (id >= 0 && inRun(b, id) && inRun(c, id)) return id;
  return -1;
}

// Turns the triangles lying along one boundary run to reach across the cell.
void turnTrianglesOffTheBoundary(std::vector<stTriangle>& triangles, std::size_t first,
                                 const wrBoundaryRuns& runs, double minArea) {
  auto along = [&](const stTriangle& t) { return runOf(runs, t.nodes[0], t.nodes[1], t.nodes[2]); };
  turnSharedSides(
      triangles, first, minArea, [&](const stTriangle& t) { return along(t) >= 0; },
      [&](const stTriangle& t, stNode*, stNode*, stNode*, stNode* s) {
        const int id = along(t);
        const auto found = runs.find(s);
        return found == runs.end() || (found->second[0] != id && found->second[1] != id);
      });
}

// The cell's nodes on the surface: each node's point and the surface's du x dv there, the
// normal of a counter-clockwise (u, v) triangle that lies on the surface the right way up.
class wrCellOnSurface {
 public:
  explicit wrCellOnSurface(const OdGeSurface& surface) : m_surface(surface) {}

  // Whether the triangle, counter-clockwise in (u, v), turns its back to the surface's
  // normals at its corners in space: a long triangle across a curvature folds over so.
  bool folds(const stNode* a, const stNode* b, const stNode* c) {
    // Copies: a corner met for the first time grows the list and moves the others.
    const Place pa = place(a);
    const Place pb = place(b);
    const Place pc = place(c);
    const OdGeVector3d normal = pa.normal + pb.normal + pc.normal;
    return (pb.point - pa.point).crossProduct(pc.point - pa.point).dotProduct(normal) < 0.0;
  }

 private:
  struct Place {
    const stNode* node;
    OdGePoint3d point;
    OdGeVector3d normal;
  };

  const Place& place(const stNode* node) {
    for (const Place& p : m_places)
      if (p.node == node) return p;
    OdGeVector3dArray derivatives;
    const OdGePoint3d point = m_surface.evalPoint(node->point(), 1, derivatives);
    OdGeVector3d normal;
    if (derivatives.size() >= 2) {
      normal = derivatives[0].crossProduct(derivatives[1]);
      const double length = normal.length();
      // At a pole du x dv vanishes: the corner there does not judge.
      normal = length > 0.0 ? normal / length : OdGeVector3d();
    }
    m_places.push_back({node, point, normal});
    return m_places.back();
  }

  const OdGeSurface& m_surface;
  std::vector<Place> m_places;
};

// Turns the shared side of a triangle folded over against the surface, and of its neighbour,
// where the two new triangles lie the right way up: a long cell across a curvature (a torus
// cell round the ring at the top of the tube, where a line end joined the boundary at a node
// aside) cut corner to corner folds over, while its other diagonal does not.
void unfoldTriangles(std::vector<stTriangle>& triangles, std::size_t first,
                     const wrBoundaryRuns& runs, double minArea, wrCellOnSurface& cell) {
  turnSharedSides(
      triangles, first, minArea,
      [&](const stTriangle& t) { return cell.folds(t.nodes[0], t.nodes[1], t.nodes[2]); },
      [&](const stTriangle&, stNode* p, stNode* q, stNode* r, stNode* s) {
        return !cell.folds(p, s, r) && !cell.folds(s, q, r) && runOf(runs, p, s, r) < 0 &&
               runOf(runs, s, q, r) < 0;
      });
}

// Nodes this close in a ruling's parameter lie on one ruling.
constexpr double kRulingTol = 1e-9;

double parameterOf(const stNode* node, int coord) { return coord == 0 ? node->u : node->v; }

// Whether the straight side from ring[i] to ring[j], two nodes that are not neighbours, runs
// inside the ring (whose sense of turning is `sense`): it leaves both ends into the ring's
// inside, and no other node of the ring lies on it and no side not at its ends crosses it.
// `coord` is the parameter the side keeps constant.
bool isInnerChord(const std::vector<stNode*>& ring, std::size_t i, std::size_t j, int coord,
                  double sense, double minArea) {
  const std::size_t m = ring.size();
  auto area = [&](const stNode* a, const stNode* b, const stNode* c) {
    return sense * twiceArea(a, b, c);
  };
  // Whether the side from ring[k] towards q starts into the inside of the ring's corner at k.
  auto intoCorner = [&](std::size_t k, const stNode* q) {
    const stNode* a = ring[k];
    const stNode* before = ring[(k + m - 1) % m];
    const stNode* after = ring[(k + 1) % m];
    if (area(before, a, after) >= -minArea)
      return area(a, q, before) > minArea && area(q, a, after) > minArea;
    return !(area(a, q, after) >= -minArea && area(q, a, before) >= -minArea);
  };
  const stNode* p = ring[i];
  const stNode* q = ring[j];
  if (!intoCorner(i, q) || !intoCorner(j, p)) return false;
  const double fixed = parameterOf(p, coord);
  const double lo = std::min(parameterOf(p, 1 - coord), parameterOf(q, 1 - coord));
  const double hi = std::max(parameterOf(p, 1 - coord), parameterOf(q, 1 - coord));
  for (std::size_t k = 0; k < m; ++k) {
    if (k == i || k == j) continue;
    const stNode* n = ring[k];
    const double along = parameterOf(n, 1 - coord);
    if (std::fabs(parameterOf(n, coord) - fixed) <= kRulingTol && along >= lo - kRulingTol &&
        along <= hi + kRulingTol)
      return false;
  }
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t l = (k + 1) % m;
    if (k == i || k == j || l == i || l == j) continue;
    const stNode* a = ring[k];
    const stNode* b = ring[l];
    const double da = area(p, q, a), db = area(p, q, b);
    const double dp = area(a, b, p), dq = area(a, b, q);
    if (((da > minArea && db < -minArea) || (da < -minArea && db > minArea)) &&
        ((dp > minArea && dq < -minArea) || (dp < -minArea && dq > minArea)))
      return false;
  }
  return true;
}

// The cell cut along the rulings that join two of its nodes inside it (lines of constant
// `coord`), into pieces of the same sense. The points of two boundary curves at matching
// rulings (a cylinder's two circles) so bound flat quads, and the pieces' triangles pair them;
// corner by corner over the whole cell, a fan from one node of a curve would reach the other
// curve's nodes at other angles, slanting across the side. A cell that holds a node twice (one
// that runs out along an edge and back) stays whole.
std::vector<std::vector<stNode*>> splitAlongRulings(const std::vector<stNode*>& ring, int coord,
                                                    double sense, double minArea) {
  for (std::size_t i = 0; i < ring.size(); ++i)
    for (std::size_t j = i + 1; j < ring.size(); ++j)
      if (ring[i] == ring[j]) return {ring};
  std::vector<std::vector<stNode*>> pieces, open = {ring};
  while (!open.empty()) {
    std::vector<stNode*> piece = std::move(open.back());
    open.pop_back();
    const std::size_t m = piece.size();
    std::size_t from = m, to = m;
    for (std::size_t i = 0; i < m && from == m; ++i)
      for (std::size_t j = i + 2; j < m && from == m; ++j) {
        if (i == 0 && j == m - 1) continue;
        if (std::fabs(parameterOf(piece[i], coord) - parameterOf(piece[j], coord)) > kRulingTol ||
            !distinctNodes(*piece[i], *piece[j]))
          continue;
        if (isInnerChord(piece, i, j, coord, sense, minArea)) {
          from = i;
          to = j;
        }
      }
    if (from == m) {
      pieces.push_back(std::move(piece));
      continue;
    }
    // Both parts keep the chord's two nodes and have at least three.
    std::vector<stNode*> first(piece.begin() + std::ptrdiff_t(from),
                               piece.begin() + std::ptrdiff_t(to) + 1);
    std::vector<stNode*> second(piece.begin() + std::ptrdiff_t(to), piece.end());
    second.insert(second.end(), piece.begin(), piece.begin() + std::ptrdiff_t(from) + 1);
    open.push_back(std::move(second));
    open.push_back(std::move(first));
  }
  return pieces;
}

// The triangles of one cell, corner by corner. A cell's side often holds nodes in a straight
// line (boundary nodes between two grid lines, grid nodes along a side); a tessellator that
// leaves such a node out of its triangles leaves a crack on the surface, where the node's
// neighbour cell does use it. Cutting ears keeps every node a corner: an ear is a corner whose
// triangle has area and holds no other node of the cell; triangles left lying along the
// boundary are turned to reach across the cell. What no ear can be cut from (a cell
// that runs out along an edge and back) goes to the tessellator. On a ruled surface
// (`rulingCoord` not -1) the cell is first cut along the rulings between its nodes.
void triangulateCell(const wrFaceLoop& cell, const OdGeSurface& surface, int rulingCoord,
                     std::vector<stTriangle>& triangles, stEdgePool& edgePool) {
  if (cell.nodes.size() < 3) return;
  if (cell.nodes.size() > kMaxEarCell) {
    cell.triangulateSimple(triangles, edgePool);
    return;
  }
  const double tol = OdGeContext::gTol.equalPoint();
  double area = 0.0;
  for (std::size_t i = 0; i < cell.nodes.size(); ++i) {
    const stNode* a = cell.nodes[i];
    const stNode* b = cell.nodes[(i + 1) % cell.nodes.size()];
    area += a->u * b->v - b->u * a->v;
  }
  if (!(std::fabs(area) > tol * tol)) return;
  const double sense = area > 0.0 ? 1.0 : -1.0;
  const double minArea = 2.0 * tol * tol;
  const std::size_t first = triangles.size();
  auto emit = [&](stNode* a, stNode* b, stNode* c) {
    stTriangle t;
    t.nodes[0] = a;
    t.nodes[1] = sense > 0.0 ? b : c;
    t.nodes[2] = sense > 0.0 ? c : b;
    triangles.push_back(t);
  };
  auto blocks = [&](const stNode* q, const stNode* a, const stNode* b, const stNode* c) {
    if (q == a || q == b || q == c || !distinctNodes(*q, *a) || !distinctNodes(*q, *b) ||
        !distinctNodes(*q, *c))
      return false;
    return sense * twiceArea(a, b, q) >= 0.0 && sense * twiceArea(b, c, q) >= 0.0 &&
           sense * twiceArea(c, a, q) >= 0.0;
  };
  // Cuts the ears of one ring; what is left of it when no ear can be cut stays in it.
  auto cutEars = [&](std::vector<stNode*>& ring) {
    while (ring.size() > 3) {
      bool cut = false;
      const std::size_t m = ring.size();
      for (std::size_t i = 0; i < m && !cut; ++i) {
        stNode* a = ring[(i + m - 1) % m];
        stNode* b = ring[i];
        stNode* c = ring[(i + 1) % m];
        if (!(sense * twiceArea(a, b, c) > minArea)) continue;
        bool free = true;
        for (const stNode* q : ring)
          if (blocks(q, a, b, c)) {
            free = false;
            break;
          }
        if (!free) continue;
        emit(a, b, c);
        ring.erase(ring.begin() + std::ptrdiff_t(i));
        cut = true;
      }
      if (!cut) break;
    }
    if (ring.size() == 3 && sense * twiceArea(ring[0], ring[1], ring[2]) > minArea)
      emit(ring[0], ring[1], ring[2]);
  };
  std::vector<std::vector<stNode*>> rings =
      rulingCoord < 0 ? std::vector<std::vector<stNode*>>{cell.nodes}
                      : splitAlongRulings(cell.nodes, rulingCoord, sense, minArea);
  for (std::vector<stNode*>& ring : rings) cutEars(ring);
  const wrBoundaryRuns runs = boundaryRuns(cell.nodes);
  turnTrianglesOffTheBoundary(triangles, first, runs, minArea);
  wrCellOnSurface onSurface(surface);
  unfoldTriangles(triangles, first, runs, minArea, onSurface);
  wrLinkTriangleSides(triangles, first, edgePool);
  for (const std::vector<stNode*>& ring : rings)
    if (ring.size() > 3) {
      wrFaceLoop rest;
      rest.nodes = ring;
      rest.triangulateSimple(triangles, edgePool);
    }
}

double lineValue(const std::vector<stEdge*>& line, int coord) {
  const stNode* n = line.front()->a;
  return coord == 0 ? n->u : n->v;
}

// Splits the segments of every line of one direction where the lines of the other cross them.
// coord is the coordinate constant along the lines (0 u-lines, 1 v-lines).
void crossLines(wrParamGridNodes& grid, const std::vector<std::vector<stEdge*>>& lines,
                const std::vector<std::vector<stEdge*>>& others, int coord, stEdgePool& edgePool,
                stNodePool& nodePool) {
  const int along = 1 - coord;
  auto at = [along](const stNode* n) { return along == 0 ? n->u : n->v; };
  std::vector<double> otherValues;
  for (const auto& line : others)
    otherValues.push_back(line.empty() ? NAN : lineValue(line, along));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (stEdge* segment : lines[i]) {
      stEdge* s = segment;
      const double fixed = coord == 0 ? s->a->u : s->a->v;
      stNode* lo = at(s->b) < at(s->a) ? s->b : s->a;
      stNode* hi = lo == s->a ? s->b : s->a;
      const double low = at(lo), high = at(hi);
      for (std::size_t j = 0; j < otherValues.size(); ++j) {
        const double x = otherValues[j];
        stNode*& entry = coord == 0 ? grid[i][j] : grid[j][i];
        if (std::fabs(x - low) <= kCrossingTol) {
          entry = lo;
        } else if (low < x && x < high && std::fabs(high - x) > kCrossingTol) {
          if (!entry) {
            const OdGePoint2d p = coord == 0 ? OdGePoint2d(fixed, x) : OdGePoint2d(x, fixed);
            entry = nodePool.newNode(p, -1);
          }
          stNode* formerSecond = s->b;
          s->splitAt(entry, edgePool);
          stEdge* e = entry->findStarEdge(formerSecond);
          if (e && e->touches(hi)) s = e;
        }
      }
    }
  }
}

}  // namespace

bool wrBuildParamGrid(wrParamGridNodes& grid, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
                      wrIsolineEnds& lineEnds, stEdgePool& edgePool, stNodePool& nodePool,
                      const wrFaceLoops& faceLoops) {
  const std::size_t nu = uLines.groups().size(), nv = vLines.groups().size();
  if (nv != 0 && nu > kMaxGridCrossings / nv) return false;
  nodePool.reserveHint(nu * nv);
  edgePool.reserveHint((nu > 0 ? (nv + 1) * (nu - 1) : 0) + (nv > 0 ? (nu + 1) * (nv - 1) : 0));
  grid.assign(nu, std::vector<stNode*>(nv, nullptr));
  crossLines(grid, uLines.groups(), vLines.groups(), 0, edgePool, nodePool);
  crossLines(grid, vLines.groups(), uLines.groups(), 1, edgePool, nodePool);
  lineEnds.joinToBoundary(faceLoops, 1e-8);
  return true;
}

void wrWalkCell(stNode* n, std::vector<wrFaceLoop>& polygons) {
  if (n->facesDone) return;
  for (std::size_t k = 0; k < n->star.size(); ++k) {
    stEdge* e = n->star[k];
    if (e->isUsedFrom(n)) continue;
    wrFaceLoop polygon;
    stNode* cur = n;
    // Every step marks a direction not marked before in this walk, so the walk ends within
    // two steps an edge; a star that lost the edge just walked ends it as a broken cell.
    while (true) {
      stNode* next = e->otherEnd(cur);
      stEdge* turn = e->isUsedFrom(cur) ? nullptr : next->previousInStar(e);
      if (!turn) {
        for (std::size_t p = 0; p + 1 < polygon.nodes.size(); ++p)
          if (stEdge* back = polygon.nodes[p]->findStarEdge(polygon.nodes[p + 1]))
            back->setUsed(polygon.nodes[p], polygon.nodes[p + 1], false);
        polygon.nodes.clear();
        break;
      }
      e->setUsed(cur, next, true);
      e = turn;
      polygon.nodes.push_back(next);
      cur = next;
      if (next == n) break;
    }
    if (!polygon.nodes.empty()) polygons.push_back(std::move(polygon));
  }
  n->setFacesDone();
}

void wrTriangulateCells(const wrParamGridNodes& grid, const wrFaceLoops& faceLoops,
                        std::vector<stTriangle>& triangles, stEdgePool& edgePool) {
  std::vector<wrFaceLoop> polygons;
  for (const auto& row : grid)
    for (stNode* node : row)
      if (node && !node->facesDone) wrWalkCell(node, polygons);
  for (const wrFaceLoop& loop : faceLoops.loops())
    for (stNode* node : loop.nodes) wrWalkCell(node, polygons);
  const wrSurface& adapter = faceLoops.adapter();
  const int rulingCoord = adapter.rulingParameter();
  for (const wrFaceLoop& polygon : polygons)
    triangulateCell(polygon, adapter.geSurface(), rulingCoord, triangles, edgePool);
}

void wrLinkSeamTriangles(std::vector<stTriangle>& triangles) {
  for (stTriangle& triangle : triangles) {
    for (stNode* q : triangle.nodes) {
      for (std::size_t l = 0; l < q->linkCount(); ++l) {
        stEdge* r = q->linkAt(l);
        stEdge* e1 = nullptr;
        stEdge* e2 = nullptr;
        if (!q->findLinkedPair(r, e1, e2)) continue;
        if (e1->tri[0] != -1 && e1->tri[1] != -1) continue;
        const std::int32_t x = e1->tri[0] != -1 ? e1->tri[0] : e1->tri[1];
        const std::int32_t y = e2->tri[0] != -1 ? e2->tri[0] : e2->tri[1];
        e1->setTriangles(x, y);
        e2->setTriangles(x, y);
      }
    }
  }
}

bool wrTriangulateOverGrid(wrFaceLoops& loops, std::vector<stTriangle>& triangles) {
  stEdgePool* edgePool = loops.edgePool();
  if (!edgePool) return false;
  stNodePool& nodePool = loops.nodePool();
  wrIsolineGroups uLines(*edgePool, nodePool), vLines(*edgePool, nodePool);
  wrIsolineEnds ends(*edgePool, nodePool);
  loops.adapter().faceIsolines(loops, uLines, vLines, ends);
  wrParamGridNodes grid;
  if (!wrBuildParamGrid(grid, uLines, vLines, ends, *edgePool, nodePool, loops)) return false;
  loops.orientBoundaryEdges();
  wrTriangulateCells(grid, loops, triangles, *edgePool);
  wrLinkSeamTriangles(triangles);
  return true;
}
