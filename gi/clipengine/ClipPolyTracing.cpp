// Clipping a polygon (an outer loop and its holes) by a clip polygon whose contours are simple,
// by tracing: the crossing points are inserted into both the input loops and the contour loops,
// and the kept outline is walked along the input while it is inside the region and along the
// contours while they are inside the input. The walk is exact only in general position, so
// every contact it cannot decide (a vertex on the other outline, edges running along each
// other, crossings that do not alternate) hands the polygon to the boolean clipper instead.
#include <algorithm>
#include <cmath>
#include <optional>
#include "gi/clipengine/ClipPoly.h"

namespace ExClip {

namespace {

// Beyond this many edge pairs the sweep of the boolean clipper is cheaper than the pairwise
// crossing search; it also bounds the crossings, and so the memory, of one walk.
constexpr std::size_t kMaxEdgePairs = 1u << 18;

struct TraceNode {
  double x = 0, y = 0;  // frame
  OdGePoint3d world;    // input vertices and crossings; contour vertices are lifted later
  ClipVertexAttrs attrs;
  int next = -1;
  int ring = -1;
  int partner = -1;
  double along = 0;  // fraction along the edge it was inserted on
  bool crossing = false;
  bool contourSide = false;
  bool switches = false;  // the walk changes outline here
  bool kept = false;
  bool visited = false;
};

struct TraceRing {
  int first = -1;
  int last = -1;  // the last own vertex appended
  bool hasCrossing = false;
};

double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Distance from (px, py) to the segment a-b in the plane.
double pointSegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  const double s = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + s * dx - px, ay + s * dy - py);
}

class Tracer {
 public:
  std::vector<TraceNode> nodes;
  std::vector<TraceRing> rings;

  int addRing() {
    rings.push_back({});
    return static_cast<int>(rings.size() - 1);
  }
  // Appends a vertex at the end of the ring's cycle.
  int append(int ring, TraceNode node) {
    node.ring = ring;
    nodes.push_back(node);
    const int index = static_cast<int>(nodes.size() - 1);
    TraceRing& r = rings[static_cast<std::size_t>(ring)];
    if (r.first < 0) r.first = r.last = index;
    nodes.back().next = r.first;
    nodes[static_cast<std::size_t>(r.last)].next = index;
    r.last = index;
    return index;
  }
  // Inserts a crossing on the edge that starts at own vertex `from`, after the crossings of
  // that edge that lie before it.
  int insertOnEdge(int from, TraceNode node) {
    int at = from;
    while (true) {
      const TraceNode& n =
          nodes[static_cast<std::size_t>(nodes[static_cast<std::size_t>(at)].next)];
      if (!n.crossing || n.along > node.along) break;
      at = nodes[static_cast<std::size_t>(at)].next;
    }
    node.ring = nodes[static_cast<std::size_t>(at)].ring;
    node.next = nodes[static_cast<std::size_t>(at)].next;
    nodes.push_back(node);
    const int index = static_cast<int>(nodes.size() - 1);
    nodes[static_cast<std::size_t>(at)].next = index;
    return index;
  }
  TraceNode& at(int i) { return nodes[static_cast<std::size_t>(i)]; }
};

struct OwnEdge {
  int from;  // node index of the start vertex
  double ax, ay, bx, by;
  double minX, minY, maxX, maxY;
};

std::vector<OwnEdge> ownEdges(Tracer& tracer, int ring) {
  std::vector<OwnEdge> edges;
  const int first = tracer.rings[static_cast<std::size_t>(ring)].first;
  int i = first;
  do {
    const TraceNode& a = tracer.at(i);
    const TraceNode& b = tracer.at(a.next);
    edges.push_back({i, a.x, a.y, b.x, b.y, std::min(a.x, b.x), std::min(a.y, b.y),
                     std::max(a.x, b.x), std::max(a.y, b.y)});
    i = a.next;
  } while (i != first);
  return edges;
}

// The loops of the polygon in frame coordinates, for the point tests.
bool pointInLoopSet2d(const ClipLoopList& frameLoops, const OdGePoint3d& p, double t,
                      bool& onEdge) {
  int outer = 0, holes = 0;
  for (const ClipLoop& l : frameLoops) {
    const int r = pointInLoop2d(p, l, t);
    if (r == -1) onEdge = true;
    if (r != 0) ++(l.isHole() ? holes : outer);
  }
  return outer > holes;
}

}  // namespace

bool ClipPoly::computeSimplicity() {
  if (m_simpleKnown) return m_simple;
  m_simpleKnown = true;
  m_simple = false;
  struct Edge {
    OdGePoint3d a, b;
    std::size_t contour, index, count;
  };
  std::vector<Edge> edges;
  for (std::size_t c = 0; c < m_contours.size(); ++c) {
    const std::vector<ClipPolyVertex>& v = m_contours[c].vertices;
    for (std::size_t k = 0; k < v.size(); ++k)
      edges.push_back({v[k].framePoint, v[(k + 1) % v.size()].framePoint, c, k, v.size()});
  }
  if (edges.size() * edges.size() > 2 * kMaxEdgePairs) return false;
  const double t = m_planeTol.linear;
  const auto distance = [](const Edge& e, const OdGePoint3d& p) {
    return pointSegmentDistance(p.x, p.y, e.a.x, e.a.y, e.b.x, e.b.y);
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const Edge& f = edges[j];
      if (std::max(f.a.x, f.b.x) < std::min(e.a.x, e.b.x) - t ||
          std::min(f.a.x, f.b.x) > std::max(e.a.x, e.b.x) + t ||
          std::max(f.a.y, f.b.y) < std::min(e.a.y, e.b.y) - t ||
          std::min(f.a.y, f.b.y) > std::max(e.a.y, e.b.y) + t)
        continue;
      const bool sameContour = e.contour == f.contour;
      const bool fFollows = sameContour && (e.index + 1) % e.count == f.index;
      const bool eFollows = sameContour && (f.index + 1) % f.count == e.index;
      if (fFollows || eFollows) {
        // Neighbours share a vertex; they touch elsewhere only when one folds back onto the
        // other.
        const OdGePoint3d& farF = fFollows ? f.b : f.a;
        const OdGePoint3d& farE = fFollows ? e.a : e.b;
        if (distance(e, farF) <= t || distance(f, farE) <= t) return false;
        continue;
      }
      const double d1 = cross2(e.b.x - e.a.x, e.b.y - e.a.y, f.a.x - e.a.x, f.a.y - e.a.y);
      const double d2 = cross2(e.b.x - e.a.x, e.b.y - e.a.y, f.b.x - e.a.x, f.b.y - e.a.y);
      const double d3 = cross2(f.b.x - f.a.x, f.b.y - f.a.y, e.a.x - f.a.x, e.a.y - f.a.y);
      const double d4 = cross2(f.b.x - f.a.x, f.b.y - f.a.y, e.b.x - f.a.x, e.b.y - f.a.y);
      if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return false;
      if (distance(e, f.a) <= t || distance(e, f.b) <= t || distance(f, e.a) <= t ||
          distance(f, e.b) <= t)
        return false;
    }
  }
  m_simple = true;
  return true;
}

std::optional<ClipVertexAttrs> ClipPoly::snapToSubject(const ClipLoopList& frameLoops,
                                                       const ClipLoopList& group,
                                                       const OdGePoint3d& v,
                                                       const OdGePoint3d& w) const {
  // Calls edge(a, b, attributes at a, attributes at b) for every edge of a loop with
  // attributes, a and b in frame coordinates.
  const auto eachEdge = [&](const auto& edge) {
    for (std::size_t l = 0; l < frameLoops.size(); ++l) {
      const ClipLoop& fl = frameLoops[l];
      const ClipLoop& wl = group[l];
      if (!wl.hasAttrs()) continue;
      const std::size_t n = fl.vertices.size();
      for (std::size_t k = 0; k < n; ++k)
        edge(fl.vertices[k], fl.vertices[(k + 1) % n], wl.attrs[k], wl.attrs[(k + 1) % n]);
    }
  };
  // On the polygon's outline: the attributes there.
  const double tp = m_planeTol.linear;
  double best = 1e300;
  std::optional<ClipVertexAttrs> nearest;
  eachEdge([&](const OdGePoint3d& a, const OdGePoint3d& b, const ClipVertexAttrs& attrA,
               const ClipVertexAttrs& attrB) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    if (len2 < m_worldTol.linear) return;
    double m = std::clamp(((v.x - a.x) * dx + (v.y - a.y) * dy) / len2, 0.0, 1.0);
    const double dist = std::hypot(a.x + m * dx - v.x, a.y + m * dy - v.y);
    if (dist >= best) return;
    best = dist;
    if (m <= m_worldTol.parametric) m = 0;
    if (m >= 1 - m_worldTol.parametric) m = 1;
    nearest = ClipVertexAttrs::interpolate(attrA, attrB, m);
  });
  if (!nearest || best <= 2 * tp) return nearest;
  // Inside it: interpolated across the polygon along the contour's edge, between the two
  // places where that line leaves the polygon on either side of the vertex.
  double sx = w.x - v.x, sy = w.y - v.y;
  const double len = std::hypot(sx, sy);
  if (!(len > 1e-300)) return nearest;
  sx /= len, sy /= len;
  struct Cut {
    double position;
    ClipVertexAttrs attrs;
  };
  std::optional<Cut> before, after;
  eachEdge([&](const OdGePoint3d& a, const OdGePoint3d& b, const ClipVertexAttrs& attrA,
               const ClipVertexAttrs& attrB) {
    // Signed distances of the edge's ends from the line through v along s.
    const double da = cross2(sx, sy, a.x - v.x, a.y - v.y);
    const double db = cross2(sx, sy, b.x - v.x, b.y - v.y);
    if ((da > tp && db > tp) || (da < -tp && db < -tp) || std::fabs(da - db) <= 1e-300) return;
    const double m = std::clamp(da / (da - db), 0.0, 1.0);
    const double position = (a.x + (b.x - a.x) * m - v.x) * sx + (a.y + (b.y - a.y) * m - v.y) * sy;
    const Cut cut{position, ClipVertexAttrs::interpolate(attrA, attrB, m)};
    if (position < 0 && (!before || position > before->position)) before = cut;
    if (position > 0 && (!after || position < after->position)) after = cut;
  });
  if (!before || !after) return nearest;
  return ClipVertexAttrs::interpolate(before->attrs, after->attrs,
                                      -before->position / (after->position - before->position));
}

// What the steps of tracing hand on to one another: the polygon in the frame, the rings of
// both outlines, and where they cross.
struct ClipPoly::TraceWalk {
  explicit TraceWalk(ClipLoopList& polygon) : group(polygon), outer(polygon.front()) {}
  ClipLoopList& group;
  ClipLoop& outer;
  OdGeVector3d loopNormal;
  double facing = 0.0;
  double tp = 0.0;
  ClipLoopList frameLoops;
  OdGeVector3d frameNormal;  // the polygon's normal in the frame
  OdGePoint3d p0;            // the outer loop's first vertex in the frame
  Tracer tracer;
  std::vector<int> inputRings, contourRings;
  bool anyCrossing = false;
};

int ClipPoly::clipLoopGroupByTracing(ClipLoopList& group, ClipLoopList& out) {
  TraceWalk w(group);
  if (const std::optional<int> decided = startTrace(w)) return *decided;
  buildTraceRings(w);
  if (!locateTraceVertices(w) || !insertTraceCrossings(w)) return kTraceRefused;
  placeTraceCrossings(w);
  if (!traceMarkingAlternates(w)) return kTraceRefused;
  ClipLoopList traced;
  bool unchanged = false;
  if (!walkTracedLoops(w, traced, unchanged)) return kTraceRefused;
  if (unchanged) return 1;
  if (traced.empty()) return -1;
  finishTracedLoops(w, traced, out);
  return 0;
}

// The polygon in the frame, each loop turned so that the polygon lies on its left; a result
// when tracing is refused or the polygon is clear of every contour (wholly outside the region,
// or wholly inside an inverted one).
std::optional<int> ClipPoly::startTrace(TraceWalk& w) {
  w.loopNormal = w.outer.cachedNormal();
  w.facing = w.loopNormal.dotProduct(m_axes[2]);
  w.tp = m_planeTol.linear;
  // Edge-on polygons cover no area in the frame; the boolean path cuts them into strips.
  if (std::fabs(w.facing) < std::max(m_worldTol.linear, 1e-12)) return kTraceRefused;

  std::size_t inputEdges = 0, contourEdges = 0;
  for (const ClipLoop& l : w.group) inputEdges += l.vertices.size();
  for (const ClipPolyContour& c : m_contours) contourEdges += c.vertices.size();
  if (inputEdges * contourEdges > kMaxEdgePairs) return kTraceRefused;

  w.frameLoops = projectLoopsToFrame(w.group);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const ClipLoop& f : w.frameLoops) {
    if (f.vertices.size() < 3) return kTraceRefused;
    for (const OdGePoint3d& q : f.vertices) {
      // The boolean clipper refuses what is not finite.
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) return kTraceRefused;
      minX = std::min(minX, q.x), minY = std::min(minY, q.y);
      maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
    }
  }
  const double tp = w.tp;
  if (maxX < m_rect[0] - tp || maxY < m_rect[1] - tp || minX > m_rect[2] + tp ||
      minY > m_rect[3] + tp)
    return keepsOutside() ? 1 : -1;
  w.frameNormal = OdGeVector3d(w.loopNormal.dotProduct(m_axes[0]),
                               w.loopNormal.dotProduct(m_axes[1]), w.facing);
  w.p0 = toFrame(w.outer.vertices.front());
  return std::nullopt;
}

// The world point of the polygon's plane at the frame point (x, y).
OdGePoint3d ClipPoly::liftToPolygon(const TraceWalk& w, double x, double y) const {
  const OdGeVector3d& fn = w.frameNormal;
  return toWorld({x, y, w.p0.z - (fn.x * (x - w.p0.x) + fn.y * (y - w.p0.y)) / fn.z});
}

// A ring for each input loop and each contour.
void ClipPoly::buildTraceRings(TraceWalk& w) {
  for (std::size_t l = 0; l < w.group.size(); ++l) {
    const ClipLoop& src = w.group[l];
    const ClipLoop& f = w.frameLoops[l];
    const bool turn = (f.signedArea2d() < 0) != src.isHole();
    const int ring = w.tracer.addRing();
    w.inputRings.push_back(ring);
    const std::size_t n = src.vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = turn ? n - 1 - k : k;
      TraceNode node;
      node.x = f.vertices[i].x;
      node.y = f.vertices[i].y;
      node.world = src.vertices[i];
      if (src.hasAttrs()) node.attrs = src.attrs[i];
      w.tracer.append(ring, node);
    }
  }
  // Contours run with the kept region on their left: a contour whose inside is kept (an odd
  // number of contours around it, unless the polygon is inverted) counter-clockwise.
  for (std::size_t c = 0; c < m_contours.size(); ++c) {
    const std::vector<ClipPolyVertex>& v = m_contours[c].vertices;
    int around = 0;
    for (std::size_t o = 0; o < m_contours.size(); ++o)
      if (o != c && pointInContour(o, v.front().framePoint.x, v.front().framePoint.y) != 0)
        ++around;
    const bool insideKept = (around % 2 == 0) != keepsOutside();
    const int ring = w.tracer.addRing();
    w.contourRings.push_back(ring);
    const std::size_t n = v.size();
    double area = 0;
    for (std::size_t k = 0; k < n; ++k)
      area += cross2(v[k].framePoint.x, v[k].framePoint.y, v[(k + 1) % n].framePoint.x,
                     v[(k + 1) % n].framePoint.y);
    const bool turn = (area > 0) != insideKept;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = turn ? n - 1 - k : k;
      TraceNode node;
      node.x = v[i].framePoint.x;
      node.y = v[i].framePoint.y;
      node.contourSide = true;
      w.tracer.append(ring, node);
    }
  }
}

// Where each own vertex lies; false for one on the other outline, a contact the walk cannot
// decide.
bool ClipPoly::locateTraceVertices(TraceWalk& w) {
  for (int ring : w.inputRings) {
    const int first = w.tracer.rings[static_cast<std::size_t>(ring)].first;
    int i = first;
    do {
      TraceNode& n = w.tracer.at(i);
      bool odd = false;
      for (std::size_t c = 0; c < m_contours.size(); ++c) {
        const int r = pointInContour(c, n.x, n.y);
        if (r == -1) return false;
        odd = odd != (r == 1);
      }
      n.kept = odd != keepsOutside();
      i = n.next;
    } while (i != first);
  }
  for (int ring : w.contourRings) {
    const int first = w.tracer.rings[static_cast<std::size_t>(ring)].first;
    int i = first;
    do {
      TraceNode& n = w.tracer.at(i);
      bool onEdge = false;
      n.kept = pointInLoopSet2d(w.frameLoops, OdGePoint3d(n.x, n.y, 0), w.tp, onEdge);
      if (onEdge) return false;
      i = n.next;
    } while (i != first);
  }

  return true;
}

// Each proper crossing of an input edge with a contour edge becomes a pair of twin vertices,
// one on each outline; false for edges that touch or run along each other.
bool ClipPoly::insertTraceCrossings(TraceWalk& w) {
  const double tp = w.tp;
  std::vector<std::vector<OwnEdge>> contourEdgeSets;
  for (int ring : w.contourRings) contourEdgeSets.push_back(ownEdges(w.tracer, ring));
  for (int ring : w.inputRings) {
    for (const OwnEdge& ie : ownEdges(w.tracer, ring)) {
      const double dx = ie.bx - ie.ax, dy = ie.by - ie.ay;
      const double dlen = std::hypot(dx, dy);
      // A repeated vertex crosses nothing; a crossing near it is refused at its neighbours.
      if (dlen <= tp) continue;
      for (std::size_t c = 0; c < contourEdgeSets.size(); ++c) {
        for (const OwnEdge& ce : contourEdgeSets[c]) {
          if (ce.maxX < ie.minX - tp || ce.minX > ie.maxX + tp || ce.maxY < ie.minY - tp ||
              ce.minY > ie.maxY + tp)
            continue;
          const double ex = ce.bx - ce.ax, ey = ce.by - ce.ay;
          const double elen = std::hypot(ex, ey);
          const double den = cross2(dx, dy, ex, ey);
          const double rx = ce.ax - ie.ax, ry = ce.ay - ie.ay;
          if (std::fabs(den) <= 1e-12 * dlen * elen) {
            // Parallel edges on one line would run along each other.
            if (std::fabs(cross2(dx, dy, rx, ry)) <= tp * dlen) return false;
            continue;
          }
          const double t = cross2(rx, ry, ex, ey) / den;
          const double u = cross2(rx, ry, dx, dy) / den;
          const double st = tp / dlen, su = tp / elen;
          if (t < -st || t > 1 + st || u < -su || u > 1 + su) continue;
          if (t <= st || t >= 1 - st || u <= su || u >= 1 - su) return false;
          TraceNode x;
          x.x = ie.ax + dx * t;
          x.y = ie.ay + dy * t;
          x.along = t;
          x.crossing = true;
          // The input enters the kept region where it runs to the contour's left.
          const bool entering = den < 0;
          x.switches = !entering;
          TraceNode y = x;
          y.along = u;
          y.contourSide = true;
          y.switches = entering;
          // The world point and attributes come from the input edge's own ends, found after
          // insertion (crossings already on the edge do not count).
          const int xi = w.tracer.insertOnEdge(ie.from, x);
          const int yi = w.tracer.insertOnEdge(ce.from, y);
          w.tracer.at(xi).partner = yi;
          w.tracer.at(yi).partner = xi;
          w.tracer.rings[static_cast<std::size_t>(ring)].hasCrossing = true;
          w.tracer.rings[static_cast<std::size_t>(w.contourRings[c])].hasCrossing = true;
          w.anyCrossing = true;
        }
      }
    }
  }
  return true;
}

// World points and attributes of the crossings, from the input edge's own ends.
void ClipPoly::placeTraceCrossings(TraceWalk& w) {
  for (int ring : w.inputRings) {
    const int first = w.tracer.rings[static_cast<std::size_t>(ring)].first;
    int own = first;
    do {
      int next = w.tracer.at(own).next;
      while (w.tracer.at(next).crossing) next = w.tracer.at(next).next;
      const TraceNode& a = w.tracer.at(own);
      const TraceNode& b = w.tracer.at(next);
      for (int i = a.next; i != next; i = w.tracer.at(i).next) {
        TraceNode& x = w.tracer.at(i);
        x.world = a.world + (b.world - a.world) * x.along;
        x.attrs = ClipVertexAttrs::interpolate(a.attrs, b.attrs, x.along);
        TraceNode& y = w.tracer.at(x.partner);
        y.world = x.world;
        y.attrs = x.attrs;
      }
      own = next;
    } while (own != first);
  }
}

// The crossings along each outline must alternate and agree with the state of the own vertices
// between them (for the input, inside the region; for a contour, inside the polygon, which the
// contour leaves where the input enters the region and where the walk switches).
bool ClipPoly::traceMarkingAlternates(TraceWalk& w) {
  for (const std::vector<int>* rings : {&w.inputRings, &w.contourRings}) {
    for (int ring : *rings) {
      const int first = w.tracer.rings[static_cast<std::size_t>(ring)].first;
      bool state = w.tracer.at(first).kept;
      int i = first;
      do {
        TraceNode& n = w.tracer.at(i);
        if (n.crossing) {
          if (n.switches != state) return false;
          state = !state;
          n.kept = true;
        } else if (n.kept != state) {
          return false;
        }
        i = n.next;
      } while (i != first);
    }
  }

  return true;
}

// The kept loops, walked along the input while it is inside the region and along the contours
// while they are inside the polygon; `unchanged` when the polygon is kept as it is. False for a
// broken graph.
bool ClipPoly::walkTracedLoops(TraceWalk& w, ClipLoopList& traced, bool& unchanged) {
  const auto emit = [&](ClipLoop& loop, const TraceNode& n, const TraceNode* following) {
    if (!n.contourSide || n.crossing) {
      loop.vertices.push_back(n.world);
      loop.attrs.push_back(n.attrs);
      return;
    }
    loop.vertices.push_back(liftToPolygon(w, n.x, n.y));
    std::optional<ClipVertexAttrs> attrs;
    if (w.outer.hasAttrs() && following)
      attrs = snapToSubject(w.frameLoops, w.group, {n.x, n.y, 0}, {following->x, following->y, 0});
    loop.attrs.push_back(attrs ? *attrs : ClipVertexAttrs{});
  };
  const auto newLoop = [&]() {
    ClipLoop loop = w.outer.derived();
    loop.flags &=
        ~(kClipLoopConvexComputed | kClipLoopConvex | kClipLoopSimpleChecked | kClipLoopSimple |
          kClipLoopExtentsValid | kClipLoopInteriorValid | kClipLoopOrientationComputed |
          kClipLoopOrientationNegative | kClipLoopReversed | kClipLoopNormalValid);
    return loop;
  };
  bool allWhole = true;
  for (int ring : w.inputRings) {
    const TraceRing& r = w.tracer.rings[static_cast<std::size_t>(ring)];
    if (!r.hasCrossing) {
      if (!w.tracer.at(r.first).kept) {
        allWhole = false;
        continue;
      }
      ClipLoop loop = newLoop();
      int i = r.first;
      do {
        emit(loop, w.tracer.at(i), nullptr);
        i = w.tracer.at(i).next;
      } while (i != r.first);
      traced.push_back(std::move(loop));
      continue;
    }
    allWhole = false;
    int start = r.first;
    do {
      TraceNode& s = w.tracer.at(start);
      if (s.kept && !s.visited) {
        ClipLoop loop = newLoop();
        int current = start;
        // Every vertex is visited once, so a walk longer than the graph is a broken graph.
        std::size_t budget = w.tracer.nodes.size() + 1;
        while (!w.tracer.at(current).visited) {
          if (budget-- == 0) return false;
          TraceNode& n = w.tracer.at(current);
          emit(loop, n, &w.tracer.at(n.next));
          n.visited = true;
          if (n.crossing && n.switches) {
            TraceNode& partner = w.tracer.at(n.partner);
            if (partner.visited) {
              loop.vertices.pop_back();
              loop.attrs.pop_back();
              break;
            }
            partner.visited = true;
            current = partner.next;
          } else {
            current = n.next;
          }
        }
        if (loop.vertices.size() >= 3) traced.push_back(std::move(loop));
      }
      start = w.tracer.at(start).next;
    } while (start != r.first);
  }
  // Contours lying inside the polygon bound its kept part.
  bool anyContour = false;
  for (int ring : w.contourRings) {
    const TraceRing& r = w.tracer.rings[static_cast<std::size_t>(ring)];
    if (r.hasCrossing || !w.tracer.at(r.first).kept) continue;
    anyContour = true;
    ClipLoop loop = newLoop();
    int i = r.first;
    do {
      emit(loop, w.tracer.at(i), &w.tracer.at(w.tracer.at(i).next));
      i = w.tracer.at(i).next;
    } while (i != r.first);
    traced.push_back(std::move(loop));
  }
  unchanged = !w.anyCrossing && !anyContour && allWhole;
  return true;
}

// The traced loops made holes or outer loops by their turn, facing as the input does.
void ClipPoly::finishTracedLoops(const TraceWalk& w, ClipLoopList& traced, ClipLoopList& out) {
  bool anyHole = false;
  for (ClipLoop& loop : traced) {
    if (!w.outer.hasAttrs()) loop.attrs.clear();
    // Traced loops keep the region on their left in the frame: holes run clockwise.
    double area = 0;
    const std::size_t n = loop.vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
      const OdGePoint3d a = toFrame(loop.vertices[k]), b = toFrame(loop.vertices[(k + 1) % n]);
      area += a.x * b.y - b.x * a.y;
    }
    loop.setHole(area < 0);
    anyHole |= loop.isHole();
    // Keep the input's facing.
    if (w.facing < 0) {
      loop.reverse();
      loop.flags &= ~kClipLoopReversed;
    }
  }
  if (anyHole) reassignHoles(traced);
  for (ClipLoop& loop : traced) out.push_back(std::move(loop));
}

}  // namespace ExClip
