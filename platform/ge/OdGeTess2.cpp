#include "platform/ge/OdGeTess2.h"
#include <GL/glu.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include "platform/ge/OdGePolygon.h"

namespace {

// The GLU tessellator's functions, linked into the program (CMakeLists.txt).
struct GluTessellatorApi {
  decltype(&::gluNewTess) newTess;
  decltype(&::gluDeleteTess) deleteTess;
  decltype(&::gluTessCallback) callback;
  decltype(&::gluTessProperty) property;
  decltype(&::gluTessNormal) normal;
  decltype(&::gluTessBeginPolygon) beginPolygon;
  decltype(&::gluTessBeginContour) beginContour;
  decltype(&::gluTessVertex) vertex;
  decltype(&::gluTessEndContour) endContour;
  decltype(&::gluTessEndPolygon) endPolygon;
};

constexpr GluTessellatorApi kGluTessellator{
    &::gluNewTess,        &::gluDeleteTess,       &::gluTessCallback,     &::gluTessProperty,
    &::gluTessNormal,     &::gluTessBeginPolygon, &::gluTessBeginContour, &::gluTessVertex,
    &::gluTessEndContour, &::gluTessEndPolygon};

const GluTessellatorApi* gluTessellator() { return &kGluTessellator; }

// Coordinates beyond this the engine refuses; real drawings never come near it.
constexpr double kMaxCoord = 1e150;

struct EngineVertex {
  std::int32_t index;
  std::int32_t tag;
  GLdouble xyz[3];
};

struct Run {
  // The engine keeps pointers to the vertices: the caller's are held in a vector sized once,
  // the crossings it makes in a deque.
  std::vector<EngineVertex> given;
  std::deque<EngineVertex> made;
  std::vector<OdGeTess2::Triangle>* out = nullptr;
  std::vector<OdGePoint2d>* added = nullptr;
  OdGeTess2::Triangle current;
  int inTriangle = 0;
  bool failed = false;
  double tol = 0.0;
  double centreX = 0.0;
  double centreY = 0.0;
  std::int32_t nextIndex = 0;
};

void onBegin(GLenum, void*) {}

void onEdgeFlag(GLboolean, void*) {}  // registering it makes the engine emit plain triangles

void onVertex(void* vertexData, void* polygonData) {
  Run& run = *static_cast<Run*>(polygonData);
  const auto* v = static_cast<const EngineVertex*>(vertexData);
  run.current.v[run.inTriangle] = {v->index, v->tag};
  if (++run.inTriangle == 3) {
    run.out->push_back(run.current);
    run.inTriangle = 0;
  }
}

void onEnd(void* polygonData) { static_cast<Run*>(polygonData)->inTriangle = 0; }

void onCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4], void** outData,
               void* polygonData) {
  Run& run = *static_cast<Run*>(polygonData);
  // Where the engine merges vertices that already coincide, keep one of them rather than
  // making a new point.
  for (int i = 0; i < 4; ++i) {
    auto* v = static_cast<EngineVertex*>(vertexData[i]);
    if (v == nullptr || weight[i] <= 0.0f) continue;
    if (std::hypot(v->xyz[0] - coords[0], v->xyz[1] - coords[1]) <= run.tol) {
      *outData = v;
      return;
    }
  }
  // The engine blends the crossing from its edges' ends with single-precision weights, which
  // can put it 1e-8 of the drawing's size off. Where it reports two crossing edges, intersect
  // them again in double precision.
  double x = coords[0], y = coords[1];
  const auto* v = reinterpret_cast<EngineVertex* const*>(vertexData);
  if (v[0] && v[1] && v[2] && v[3]) {
    const double ax = v[0]->xyz[0], ay = v[0]->xyz[1], bx = v[1]->xyz[0], by = v[1]->xyz[1];
    const double cx = v[2]->xyz[0], cy = v[2]->xyz[1], dx = v[3]->xyz[0], dy = v[3]->xyz[1];
    const double ux = bx - ax, uy = by - ay, wx = dx - cx, wy = dy - cy;
    const double denom = ux * wy - uy * wx;
    if (denom != 0.0) {
      const double s = ((cx - ax) * wy - (cy - ay) * wx) / denom;
      const double ix = ax + ux * s, iy = ay + uy * s;
      const double span = std::max({std::fabs(ux), std::fabs(uy), std::fabs(wx), std::fabs(wy)});
      // Trust it only where it agrees with the engine's estimate (nearly parallel edges do not).
      if (std::isfinite(ix) && std::isfinite(iy) && std::hypot(ix - x, iy - y) <= 1e-6 * span) {
        x = ix;
        y = iy;
      }
    }
  }
  coords[0] = x;
  coords[1] = y;
  for (int i = 0; i < 4; ++i) {
    auto* w = static_cast<EngineVertex*>(vertexData[i]);
    if (w != nullptr && std::hypot(w->xyz[0] - x, w->xyz[1] - y) <= run.tol) {
      *outData = w;
      return;
    }
  }
  run.made.push_back({run.nextIndex++, -1, {x, y, 0.0}});
  run.added->push_back({x + run.centreX, y + run.centreY});
  *outData = &run.made.back();
}

void onError(GLenum, void* polygonData) { static_cast<Run*>(polygonData)->failed = true; }

GLdouble gluRule(OdGeTess2::WindingRule rule) {
  switch (rule) {
    case OdGeTess2::kNonZero:
      return GLU_TESS_WINDING_NONZERO;
    case OdGeTess2::kPositive:
      return GLU_TESS_WINDING_POSITIVE;
    case OdGeTess2::kNegative:
      return GLU_TESS_WINDING_NEGATIVE;
    case OdGeTess2::kAbsGeqTwo:
      return GLU_TESS_WINDING_ABS_GEQ_TWO;
    case OdGeTess2::kEvenOdd:
      break;
  }
  return GLU_TESS_WINDING_ODD;
}

struct TessDeleter {
  void operator()(GLUtesselator* t) const { gluTessellator()->deleteTess(t); }
};

// Points kept under the keys of their cells, each key's points in the order they came, so a
// search meets them in the order a map of lists would give: one table and one array for all of
// them, sized once, instead of a node and a list per cell (every vertex of every face filled
// passes here).
class CellPoints {
 public:
  explicit CellPoints(std::size_t most) {
    std::size_t slots = 16;
    while (slots < 2 * most) slots *= 2;
    m_keys.resize(slots);
    m_first.assign(slots, -1);
    m_last.assign(slots, -1);
    m_points.reserve(most);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(slots));
  }
  // The first point kept under `key` within `tol` of `p`.
  const OdGePoint2d* firstWithin(std::uint64_t key, const OdGePoint2d& p, double tol) const {
    const std::size_t slot = slotOf(key);
    for (std::int32_t i = m_first[slot]; i >= 0; i = m_points[static_cast<std::size_t>(i)].next)
      if (p.distanceTo(m_points[static_cast<std::size_t>(i)].point) <= tol)
        return &m_points[static_cast<std::size_t>(i)].point;
    return nullptr;
  }
  void add(std::uint64_t key, const OdGePoint2d& p) {
    if (m_points.size() * 2 >= m_keys.size()) grow();
    const std::size_t at = slotOf(key);
    const auto index = static_cast<std::int32_t>(m_points.size());
    m_points.push_back({p, -1});
    if (m_first[at] < 0) {
      m_keys[at] = key;
      m_first[at] = index;
    } else {
      m_points[static_cast<std::size_t>(m_last[at])].next = index;
    }
    m_last[at] = index;
  }

 private:
  struct Kept {
    OdGePoint2d point;
    std::int32_t next;
  };
  // The slot holding `key`, or the empty one where it would go (linear probing).
  std::size_t slotOf(std::uint64_t key) const {
    const std::size_t mask = m_keys.size() - 1;
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    while (m_first[slot] >= 0 && m_keys[slot] != key) slot = (slot + 1) & mask;
    return slot;
  }
  void grow() {
    std::vector<std::uint64_t> keys(m_keys.size() * 2);
    std::vector<std::int32_t> first(keys.size(), -1), last(keys.size(), -1);
    keys.swap(m_keys);
    first.swap(m_first);
    last.swap(m_last);
    --m_shift;
    for (std::size_t old = 0; old < keys.size(); ++old) {
      if (first[old] < 0) continue;
      const std::size_t at = slotOf(keys[old]);
      m_keys[at] = keys[old];
      m_first[at] = first[old];
      m_last[at] = last[old];
    }
  }

  std::vector<std::uint64_t> m_keys;
  std::vector<std::int32_t> m_first, m_last;  // -1: an empty slot
  std::vector<Kept> m_points;
  unsigned m_shift = 60;
};

bool usable(const OdGePoint2d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < kMaxCoord &&
         std::fabs(p.y) < kMaxCoord;
}

// Which vertices of the rings (numbered through all rings in turn) have another vertex in a
// cell next to or the same as their own: only these can find a point kept in the snapping grid
// or be found there, so the others keep their place without a search. The cells are sorted and
// each row is compared with itself and the next row, so the work is the sort's. Every vertex
// counts when a cell number lies outside [0, 2^31): the grid's keys are then not one to one.
std::vector<std::uint8_t> crowdedVertices(const std::vector<std::vector<OdGeTess2::Vertex>>& rings,
                                          const std::vector<OdGePoint2d>& points, double minX,
                                          double minY, double cell) {
  struct Entry {
    std::uint64_t cell;  // row << 31 | column
    std::uint32_t vertex;
  };
  constexpr double kCells = 2147483648.0;  // 2^31
  std::size_t total = 0;
  for (const auto& ring : rings) total += ring.size();
  std::vector<Entry> sorted;
  sorted.reserve(total);
  for (const auto& ring : rings)
    for (const OdGeTess2::Vertex& v : ring) {
      const OdGePoint2d& p = points[static_cast<std::size_t>(v.index)];
      // Past the range check a cell number is its quotient truncated, as the grid's floor.
      const double qx = (p.x - minX) / cell, qy = (p.y - minY) / cell;
      if (!(qx >= 0.0 && qx < kCells && qy >= 0.0 && qy < kCells))
        return std::vector<std::uint8_t>(total, 1);
      const auto vertex = static_cast<std::uint32_t>(sorted.size());
      sorted.push_back(
          {static_cast<std::uint64_t>(qx) << 31 | static_cast<std::uint64_t>(qy), vertex});
    }
  std::vector<std::uint8_t> crowded(sorted.size(), 0);
  std::sort(sorted.begin(), sorted.end(),
            [](const Entry& l, const Entry& r) { return l.cell < r.cell; });
  auto row = [](const Entry& e) { return e.cell >> 31; };
  auto column = [](const Entry& e) { return e.cell & 0x7fffffffu; };
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (row(sorted[i]) == row(sorted[i - 1]) && column(sorted[i]) - column(sorted[i - 1]) <= 1)
      crowded[sorted[i].vertex] = crowded[sorted[i - 1].vertex] = 1;
  // Each entry of row [from, to) with an entry of row [near, nearEnd) at most one column away.
  auto markNear = [&](std::size_t from, std::size_t to, std::size_t near, std::size_t nearEnd) {
    for (std::size_t i = from; i < to; ++i) {
      while (near < nearEnd && column(sorted[near]) + 1 < column(sorted[i])) ++near;
      if (near < nearEnd && column(sorted[near]) <= column(sorted[i]) + 1)
        crowded[sorted[i].vertex] = 1;
    }
  };
  for (std::size_t begin = 0; begin < sorted.size();) {
    std::size_t end = begin;
    while (end < sorted.size() && row(sorted[end]) == row(sorted[begin])) ++end;
    if (end < sorted.size() && row(sorted[end]) == row(sorted[begin]) + 1) {
      std::size_t nextEnd = end;
      while (nextEnd < sorted.size() && row(sorted[nextEnd]) == row(sorted[end])) ++nextEnd;
      markNear(begin, end, end, nextEnd);
      markNear(end, nextEnd, begin, end);
    }
    begin = end;
  }
  return crowded;
}

}  // namespace

OdGeTess2::OdGeTess2(unsigned vertexHint, unsigned) : m_vertexHint(vertexHint) {}

void OdGeTess2::setPoints(const OdGePoint2d* points, unsigned count) {
  m_points.assign(points, points + count);
  m_added.clear();
}

OdGePoint2d OdGeTess2::point(std::int32_t index) const {
  if (index < 0) return {};
  const auto i = static_cast<std::size_t>(index);
  if (i < m_points.size()) return m_points[i];
  if (i - m_points.size() < m_added.size()) return m_added[i - m_points.size()];
  return {};
}

OdGeTess2::Contour& OdGeTess2::newContour(int flags) {
  m_contours.emplace_back(flags);
  return m_contours.back();
}

OdGeTess2::Contour& OdGeTess2::addContour(std::initializer_list<std::int32_t> indices, int flags) {
  return addContour(indices.begin(), static_cast<unsigned>(indices.size()), flags);
}

OdGeTess2::Contour& OdGeTess2::addContour(const std::int32_t* indices, unsigned count, int flags) {
  Contour& c = newContour(flags);
  for (unsigned i = 0; i < count; ++i) c.addVertex(indices[i], static_cast<std::int32_t>(i));
  return c;
}

void OdGeTess2::clearContours() {
  m_contours.clear();
  m_added.clear();
}

bool OdGeTess2::triangulate(std::vector<Triangle>& triangles, double tolerance) {
  triangles.clear();
  m_added.clear();

  // The usable vertices of each contour, and the size of all of them.
  std::vector<std::vector<Vertex>> rings;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const Contour& c : m_contours) {
    std::vector<Vertex> ring;
    ring.reserve(c.vertices().size());
    for (const Vertex& v : c.vertices()) {
      if (v.index < 0 || static_cast<std::size_t>(v.index) >= m_points.size()) continue;
      const OdGePoint2d& p = m_points[static_cast<std::size_t>(v.index)];
      if (!usable(p)) continue;
      ring.push_back(v);
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    rings.push_back(std::move(ring));
  }
  if (!(minX <= maxX)) return true;  // nothing usable

  const double size = std::max(maxX - minX, maxY - minY);
  const double tol = tolerance > 0.0 ? tolerance : 1e-9 * size;
  // Work relative to the middle of the box: drawings often lie far from the origin, and the
  // engine's intersection arithmetic keeps more digits near zero.
  const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;

  // Vertices within the tolerance of one another get one position, so that the engine sees
  // them as the same point (it merges exact coincidences only). A grid of tolerance-sized
  // cells finds the neighbours.
  std::size_t ringVertices = 0;
  for (const auto& ring : rings) ringVertices += ring.size();
  const double cell = tol > 0.0 ? tol : 0.0;
  std::vector<std::uint8_t> crowded;
  if (cell > 0.0) crowded = crowdedVertices(rings, m_points, minX, minY, cell);
  crowded.resize(ringVertices, 0);  // no tolerance: no vertex moves
  CellPoints grid(static_cast<std::size_t>(std::count(crowded.begin(), crowded.end(), 1)));
  auto snap = [&](OdGePoint2d p) -> OdGePoint2d {
    if (cell <= 0.0) return p;
    const double gx = std::floor((p.x - minX) / cell), gy = std::floor((p.y - minY) / cell);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const auto key = (static_cast<std::uint64_t>(static_cast<std::int64_t>(gx) + dx) << 32) ^
                         static_cast<std::uint64_t>(static_cast<std::int64_t>(gy) + dy);
        if (const OdGePoint2d* q = grid.firstWithin(key, p, tol)) return *q;
      }
    const auto key = (static_cast<std::uint64_t>(static_cast<std::int64_t>(gx)) << 32) ^
                     static_cast<std::uint64_t>(static_cast<std::int64_t>(gy));
    grid.add(key, p);
    return p;
  };

  Run run;
  run.out = &triangles;
  run.added = &m_added;
  run.tol = tol;
  run.centreX = cx;
  run.centreY = cy;
  run.nextIndex = static_cast<std::int32_t>(m_points.size());
  run.given.reserve(ringVertices);  // never more: their addresses stay

  std::vector<std::vector<EngineVertex*>> engineRings;
  std::size_t vertexNumber = 0;
  for (const auto& ring : rings) {
    std::vector<EngineVertex*> er;
    for (const Vertex& v : ring) {
      const OdGePoint2d& given = m_points[static_cast<std::size_t>(v.index)];
      const OdGePoint2d p = crowded[vertexNumber++] ? snap(given) : given;
      // Consecutive repeats add nothing but zero-length edges.
      if (!er.empty() && er.back()->xyz[0] == p.x - cx && er.back()->xyz[1] == p.y - cy) continue;
      run.given.push_back({v.index, v.tag, {p.x - cx, p.y - cy, 0.0}});
      er.push_back(&run.given.back());
    }
    while (er.size() > 1 && er.front()->xyz[0] == er.back()->xyz[0] &&
           er.front()->xyz[1] == er.back()->xyz[1])
      er.pop_back();
    if (er.size() >= 3) engineRings.push_back(std::move(er));
  }
  if (engineRings.empty()) return true;

  // Contours whose boxes touch no other contour's box cannot share a filled region with it:
  // they form groups that are filled one at a time. The engine's cost grows with the number of
  // edges its sweep line crosses at once, so a hatch of many small islands stays fast this way.
  const std::size_t n = engineRings.size();
  std::vector<std::array<double, 4>> boxes(n);  // min x, max x, min y, max y
  for (std::size_t i = 0; i < n; ++i) {
    auto& b = boxes[i];
    b = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    for (const EngineVertex* v : engineRings[i]) {
      b[0] = std::min(b[0], v->xyz[0]);
      b[1] = std::max(b[1], v->xyz[0]);
      b[2] = std::min(b[2], v->xyz[1]);
      b[3] = std::max(b[3], v->xyz[1]);
    }
  }
  std::vector<std::size_t> parent(n), byMinX(n);
  for (std::size_t i = 0; i < n; ++i) parent[i] = byMinX[i] = i;
  auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::sort(byMinX.begin(), byMinX.end(),
            [&](std::size_t l, std::size_t r) { return boxes[l][0] < boxes[r][0]; });
  for (std::size_t k = 0; k < n; ++k) {
    const auto& a = boxes[byMinX[k]];
    for (std::size_t l = k + 1; l < n && boxes[byMinX[l]][0] <= a[1] + tol; ++l) {
      const auto& b = boxes[byMinX[l]];
      if (b[2] > a[3] + tol || b[3] < a[2] - tol) continue;
      parent[root(byMinX[k])] = root(byMinX[l]);
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  {
    std::vector<std::size_t> groupOf(n, n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t r = root(i);
      if (groupOf[r] == n) {
        groupOf[r] = groups.size();
        groups.emplace_back();
      }
      groups[groupOf[r]].push_back(i);
    }
  }

  const GluTessellatorApi* glu = gluTessellator();
  if (glu == nullptr) return false;
  std::unique_ptr<GLUtesselator, TessDeleter> tess(glu->newTess());
  if (!tess) return false;
  using Callback = _GLUfuncptr;
  glu->callback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&onBegin));
  glu->callback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&onEdgeFlag));
  glu->callback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
  glu->callback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<Callback>(&onEnd));
  glu->callback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
  glu->callback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));
  glu->property(tess.get(), GLU_TESS_WINDING_RULE, gluRule(m_rule));
  glu->normal(tess.get(), 0.0, 0.0, 1.0);
  if (m_vertexHint) triangles.reserve(m_vertexHint);

  for (const auto& group : groups) {
    glu->beginPolygon(tess.get(), &run);
    for (std::size_t ring : group) {
      glu->beginContour(tess.get());
      for (EngineVertex* v : engineRings[ring]) glu->vertex(tess.get(), v->xyz, v);
      glu->endContour(tess.get());
    }
    glu->endPolygon(tess.get());
    if (run.failed) break;
  }

  if (run.failed) {
    triangles.clear();
    m_added.clear();
    return false;
  }
  cleanUp(triangles, rings, tol, 1e-6 * size);
  return true;
}

void OdGeTess2::cleanUp(std::vector<Triangle>& triangles,
                        const std::vector<std::vector<Vertex>>& rings, double tol,
                        double mergeRadius) const {
  // Crossings that the engine found separately at what is one point (three edges through it)
  // come out a little apart, as do crossings next to a vertex. Each new point within the merge
  // radius of a point already there becomes that point.
  std::vector<std::int32_t> remap(m_added.size());
  std::unordered_map<std::int32_t, std::int32_t> tagOf;  // a caller's vertex: its tag
  if (!m_added.empty() && mergeRadius > 0.0) {
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> grid;
    // A point farther out than 4e18 merge radii from the origin (a small shape far from it) is
    // in the last cell of its side: a cell number past the 64-bit range has no integer, and the
    // distance test below still decides which points merge.
    auto cellOf = [mergeRadius](double x) {
      constexpr double kLastCell = 4e18;
      const double cell = std::floor(x / mergeRadius);
      if (!(cell > -kLastCell)) return static_cast<std::int64_t>(-kLastCell);
      return static_cast<std::int64_t>(cell < kLastCell ? cell : kLastCell);
    };
    auto keyOf = [&cellOf](const OdGePoint2d& p, int dx, int dy) {
      const auto gx = cellOf(p.x) + dx;
      const auto gy = cellOf(p.y) + dy;
      return (static_cast<std::uint64_t>(gx) << 32) ^ static_cast<std::uint64_t>(gy);
    };
    auto find = [&](const OdGePoint2d& p) -> std::int32_t {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          auto it = grid.find(keyOf(p, dx, dy));
          if (it == grid.end()) continue;
          for (std::int32_t index : it->second)
            if (point(index).distanceTo(p) <= mergeRadius) return index;
        }
      return -1;
    };
    for (const auto& ring : rings)
      for (const Vertex& v : ring) {
        grid[keyOf(m_points[static_cast<std::size_t>(v.index)], 0, 0)].push_back(v.index);
        tagOf.emplace(v.index, v.tag);
      }
    for (std::size_t i = 0; i < m_added.size(); ++i) {
      const auto index = static_cast<std::int32_t>(m_points.size() + i);
      const std::int32_t found = find(m_added[i]);
      remap[i] = found >= 0 ? found : index;
      if (found < 0) grid[keyOf(m_added[i], 0, 0)].push_back(index);
    }
  } else {
    for (std::size_t i = 0; i < m_added.size(); ++i)
      remap[i] = static_cast<std::int32_t>(m_points.size() + i);
  }

  const auto firstAdded = static_cast<std::int32_t>(m_points.size());
  // The point of an index the engine gave back: a caller's point or an added one.
  auto at = [&](std::int32_t index) -> const OdGePoint2d& {
    return index < firstAdded ? m_points[static_cast<std::size_t>(index)]
                              : m_added[static_cast<std::size_t>(index - firstAdded)];
  };
  std::size_t kept = 0;
  for (Triangle t : triangles) {
    for (Vertex& v : t.v)
      if (v.index >= firstAdded) {
        v.index = remap[static_cast<std::size_t>(v.index - firstAdded)];
        const auto it = tagOf.find(v.index);
        v.tag = it != tagOf.end() ? it->second : -1;
      }
    if (t.v[0].index == t.v[1].index || t.v[1].index == t.v[2].index ||
        t.v[0].index == t.v[2].index)
      continue;
    // A triangle no taller than the tolerance fills nothing (and rounding may have turned it
    // the wrong way round): drop it.
    const OdGePoint2d a = at(t.v[0].index), b = at(t.v[1].index), c = at(t.v[2].index);
    const double twiceArea = (b - a).crossProduct(c - a);
    // No side is longer than twice its largest coordinate difference, so a triangle taller
    // than that bound is kept without the three lengths: the answer is the same.
    const double widest =
        std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(c.x - b.x),
                  std::fabs(c.y - b.y), std::fabs(a.x - c.x), std::fabs(a.y - c.y)});
    if (!(std::fabs(twiceArea) > tol * (2.0 * widest))) {
      const double longest = std::max({a.distanceTo(b), b.distanceTo(c), c.distanceTo(a)});
      if (!(std::fabs(twiceArea) > tol * longest)) continue;
    }
    triangles[kept++] = t;
  }
  triangles.resize(kept);
}

bool OdGeTess2::tessellate(std::vector<Polygon>& polygons, double tolerance) {
  polygons.clear();
  std::vector<Triangle> triangles;
  const bool ok = triangulate(triangles, tolerance);
  polygons.reserve(triangles.size());
  for (const Triangle& t : triangles) polygons.push_back({t.v[0], t.v[1], t.v[2]});
  return ok;
}

namespace {

// How many of the other loops enclose loop `i` (judged by its first vertex that lies clearly
// inside or outside each of them).
int nestingDepth(std::size_t i, const std::vector<std::pair<unsigned, unsigned>>& loops,
                 const OdGePoint2d* pts, const std::vector<std::array<double, 4>>& boxes) {
  int depth = 0;
  const auto [start, count] = loops[i];
  for (std::size_t j = 0; j < loops.size(); ++j) {
    if (j == i) continue;
    const auto& a = boxes[i];
    const auto& b = boxes[j];
    if (a[0] < b[0] || a[1] > b[1] || a[2] < b[2] || a[3] > b[3]) continue;  // not within its box
    for (unsigned k = 0; k < count; ++k) {
      const int where = odgePointInPolygon(pts[start + k], pts + loops[j].first, loops[j].second);
      if (where == -1) continue;
      depth += where;
      break;
    }
  }
  return depth;
}

}  // namespace

bool odgePolygonSetToFaceList(const OdGePoint2dArray& points, const OdInt32Array& counts, int style,
                              OdGePoint2dArray& vertices, OdInt32Array& faceList,
                              double tolerance) {
  vertices.clear();
  faceList.clear();
  std::vector<std::pair<unsigned, unsigned>> loops;
  unsigned next = 0;
  for (OdInt32 c : counts) {
    if (c < 0 || static_cast<unsigned>(c) > points.length() - next) return false;
    if (c >= 3) loops.push_back({next, static_cast<unsigned>(c)});
    next += static_cast<unsigned>(c);
  }
  const OdGePoint2d* pts = points.getPtr();

  OdGeTess2 tess;
  tess.setPoints(points);
  if (style == 1 || style == 2) {
    std::vector<std::array<double, 4>> boxes(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
      auto& b = boxes[i];
      b = {HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
      for (unsigned k = 0; k < loops[i].second; ++k) {
        const OdGePoint2d& p = pts[loops[i].first + k];
        b = {std::min(b[0], p.x), std::max(b[1], p.x), std::min(b[2], p.y), std::max(b[3], p.y)};
      }
    }
    const int keepDepth = style == 1 ? 1 : 0;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      if (nestingDepth(i, loops, pts, boxes) > keepDepth) continue;
      auto& contour = tess.newContour();
      const auto [start, count] = loops[i];
      // "Ignore" fills the union of the outermost loops: all counter-clockwise, non-zero rule.
      const bool reverse = style == 2 && odgePolygonSignedArea(pts + start, count) < 0.0;
      for (unsigned k = 0; k < count; ++k) {
        const unsigned index = reverse ? start + count - 1 - k : start + k;
        contour.addVertex(static_cast<std::int32_t>(index));
      }
    }
    tess.setWindingRule(style == 2 ? OdGeTess2::kNonZero : OdGeTess2::kEvenOdd);
  } else {
    for (const auto& [start, count] : loops) {
      auto& contour = tess.newContour();
      for (unsigned k = 0; k < count; ++k) contour.addVertex(static_cast<std::int32_t>(start + k));
    }
  }

  std::vector<OdGeTess2::Triangle> triangles;
  if (!tess.triangulate(triangles, tolerance)) return false;
  vertices = points;
  for (const OdGePoint2d& p : tess.addedPoints()) vertices.append(p);
  faceList.reserve(static_cast<unsigned>(triangles.size() * 4));
  for (const auto& t : triangles) {
    faceList.append(3);
    for (const auto& v : t.v) faceList.append(v.index);
  }
  return true;
}
