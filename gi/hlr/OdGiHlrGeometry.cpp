/*
 * Works out which parts of a segment are hidden by triangles when both are seen along z. The tree
 * picks candidates by their boxes, segmentVersusTriangle() turns a candidate into a span of
 * covered parameters, Intervals joins such spans, and appendUncovered() turns what they leave free
 * back into points. Parameters run from 0 at s to 1 at e, and the larger z is the nearer one
 * unless zInverted is set. The tree refers to the caller's triangle list without copying it, so it
 * must be rebuilt or detached when that list changes.
 */
#include "gi/hlr/OdGiHlrGeometry.h"
#include <algorithm>
#include <cmath>

namespace OdGiHlr {

namespace {
constexpr std::uint32_t kLeafSize = 8;
double coord(const OdGePoint3d& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
}  // namespace

Triangle::Triangle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) : v{a, b, c} {
  for (int axis = 0; axis < 3; ++axis) {
    lo[axis] = std::min({coord(a, axis), coord(b, axis), coord(c, axis)});
    hi[axis] = std::max({coord(a, axis), coord(b, axis), coord(c, axis)});
  }
}

// ---- box tree --------------------------------------------------------------------------------

void TriangleTree::build(const std::vector<Triangle>* triangles) {
  // A null or empty list leaves a tree without nodes, for which query() finds nothing and
  // extents() returns false.
  m_triangles = triangles;
  m_nodes.clear();
  m_order.clear();
  if (!triangles || triangles->empty()) return;
  m_order.resize(triangles->size());
  for (std::uint32_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
  // An estimate only: 100 triangles reserve 26 nodes but halve down to 16 leaves, 31 nodes in all,
  // and the vector then grows.
  m_nodes.reserve(2 * (m_order.size() / kLeafSize + 1));
  buildRange(0, std::uint32_t(m_order.size()));
}

std::uint32_t TriangleTree::buildRange(std::uint32_t first, std::uint32_t count) {
  // The node is addressed by index throughout, because the recursive calls add nodes and may move
  // the vector's storage.
  const std::uint32_t index = std::uint32_t(m_nodes.size());
  m_nodes.emplace_back();
  // Inside out, so that the first triangle sets both bounds.
  Box box{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
  for (std::uint32_t i = first; i < first + count; ++i) {
    const Triangle& t = (*m_triangles)[m_order[i]];
    for (int axis = 0; axis < 3; ++axis) {
      box.lo[axis] = std::min(box.lo[axis], t.lo[axis]);
      box.hi[axis] = std::max(box.hi[axis], t.hi[axis]);
    }
  }
  m_nodes[index].box = box;
  // A leaf has a count above zero; an inner node keeps count 0, which is how query() tells them
  // apart.
  if (count <= kLeafSize) {
    m_nodes[index].first = first;
    m_nodes[index].count = count;
    return index;
  }
  // Split at the median of the centres along the longer side in the view plane.
  const int axis = (box.hi[0] - box.lo[0]) >= (box.hi[1] - box.lo[1]) ? 0 : 1;
  const std::uint32_t half = count / 2;
  auto begin = m_order.begin() + first;
  // Orders just enough to put the lower half first. The sum lo + hi is twice the centre and
  // compares the same. Equal centres may land on either side, but the counts are still halved, so
  // the recursion ends.
  std::nth_element(begin, begin + half, begin + count, [&](std::uint32_t a, std::uint32_t b) {
    const Triangle& ta = (*m_triangles)[a];
    const Triangle& tb = (*m_triangles)[b];
    return ta.lo[axis] + ta.hi[axis] < tb.lo[axis] + tb.hi[axis];
  });
  // The depth of recursion is the logarithm of the count: the halves are always balanced.
  const std::uint32_t left = buildRange(first, half);
  const std::uint32_t right = buildRange(first + half, count - half);
  m_nodes[index].left = left;
  m_nodes[index].right = right;
  return index;
}

void TriangleTree::query(const Box& s, double tol, bool zInverted,
                         std::vector<std::uint32_t>& found, std::uint64_t& work) const {
  if (m_nodes.empty()) return;
  // Serves nodes and triangles alike: a node's box holds those of its triangles, so a node that
  // fails rules out everything below it. With z not inverted, a highest z of 3 against a segment
  // whose lowest z is 5 fails.
  const auto passes = [&](const double* lo, const double* hi) {
    for (int axis = 0; axis < 2; ++axis)
      if (lo[axis] - tol > s.hi[axis] || hi[axis] + tol < s.lo[axis]) return false;
    // Wholly behind the segment: it cannot hide any of it.
    return zInverted ? !(lo[2] - tol > s.hi[2]) : !(hi[2] + tol < s.lo[2]);
  };
  std::vector<std::uint32_t> stack{0};
  while (!stack.empty()) {
    const Node& node = m_nodes[stack.back()];
    stack.pop_back();
    ++work;
    if (!passes(node.box.lo, node.box.hi)) continue;
    // Node 0 is the root and nobody's child, so left == 0 means there are no children.
    if (node.count || node.left == 0) {
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        const Triangle& t = (*m_triangles)[m_order[i]];
        ++work;
        if (passes(t.lo, t.hi)) found.push_back(m_order[i]);
      }
      continue;
    }
    stack.push_back(node.left);
    stack.push_back(node.right);
  }
}

bool TriangleTree::extents(Box& box) const {
  if (m_nodes.empty()) return false;
  box = m_nodes[0].box;
  return true;
}

// ---- one segment against one triangle --------------------------------------------------------

SegmentTest segmentVersusTriangle(const OdGePoint3d& s, const OdGePoint3d& e, const Triangle& t,
                                  double eps, double zTol, bool zInverted) {
  // Starts as kNone, so each early return below means that nothing is hidden.
  SegmentTest result;
  const double dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
  // `t` is the parameter along the segment's line, `u` the one along the edge from its corner
  // `edge` to the next.
  struct Hit {
    double t, u;
    int edge;
  } hits[3];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    const OdGePoint3d& p = t.v[k];
    const OdGePoint3d& q = t.v[(k + 1) % 3];
    const double ex = q.x - p.x, ey = q.y - p.y;
    // The cross product of edge and segment in x and y. A parallel edge has no single crossing and
    // is skipped; a segment running along it gets its two hits from the other edges, at their
    // shared corners.
    const double den = ex * dy - ey * dx;
    if (den == 0.0) continue;
    // From (0, 0) to (10, 0) against the edge (2, -1) to (2, 3): den = -40, tk = -8 / -40 = 0.2
    // and uk = -10 / -40 = 0.25.
    const double tk = (ex * (p.y - s.y) - ey * (p.x - s.x)) / den;
    const double uk = ((p.y - s.y) * dx - (p.x - s.x) * dy) / den;
    // Widened by eps so that a line through a corner is not missed between two edges. It may then
    // hit all three, and the outermost two are taken below.
    if (uk > -eps && uk < 1 + eps) hits[count++] = {tk, uk, k};
  }
  if (count < 2) return result;
  Hit in = hits[0], out = hits[0];
  for (int i = 1; i < count; ++i) {
    if (hits[i].t < in.t) in = hits[i];
    if (hits[i].t > out.t) out = hits[i];
  }
  double tIn = in.t, tOut = out.t;
  // The overlap is too short to count, or lies before s or past e.
  if (tOut - tIn <= eps || tOut < eps || tIn > 1 - eps) return result;
  const auto edgeDepth = [&](const Hit& h) {
    const OdGePoint3d& p = t.v[h.edge];
    const OdGePoint3d& q = t.v[(h.edge + 1) % 3];
    return p.z + h.u * (q.z - p.z);
  };
  // The segment's own depth at both hits, extrapolated where a hit lies outside the segment.
  const double zsIn = s.z + tIn * dz, zsOut = s.z + tOut * dz;
  const double ztIn = edgeDepth(in), ztOut = edgeDepth(out);
  const double dIn = zsIn - ztIn, dOut = zsOut - ztOut;
  if ((dIn > zTol && dOut < -zTol) || (dIn < -zTol && dOut > zTol)) {
    // The segment pierces the triangle's plane: only the part beyond the crossing is hidden.
    const double f = (ztIn - zsIn) / ((zsOut - zsIn) - (ztOut - ztIn));
    const double cross = tIn + (tOut - tIn) * f;
    if ((ztIn > zsIn) == zInverted)
      tIn = cross;
    else
      tOut = cross;
  } else {
    // No clear crossing, so the middle decides. The segment must be deeper by at least zTol, which
    // keeps lines lying on a face visible.
    const double ms = (zsIn + zsOut) / 2, mt = (ztIn + ztOut) / 2;
    if (zInverted ? ms < mt + zTol : ms > mt - zTol) return result;
  }
  // The crossing may have moved the hidden part off the segment.
  if (tIn > 1 || tOut < 0) return result;
  // Along an edge the hits are corners: the end of one neighbouring edge (u = 1) and the start of
  // the other (u = 0).
  result.onEdge = (std::fabs(in.u) <= eps && std::fabs(out.u - 1) <= eps) ||
                  (std::fabs(in.u - 1) <= eps && std::fabs(out.u) <= eps);
  result.tIn = tIn;
  result.tOut = tOut;
  result.cover = (tIn <= 0 && tOut >= 1) ? Cover::kWhole : Cover::kPart;
  return result;
}

bool pointHiddenBy(const OdGePoint3d& p, const Triangle& t, double eps, double zTol,
                   bool zInverted) {
  const OdGePoint3d &a = t.v[0], &b = t.v[1], &c = t.v[2];
  // Twice the signed area in x and y. Dividing by it gives the same weights for either winding.
  const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (std::fabs(det) <= 1e-300) return false;
  const double wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
  const double wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
  const double wa = 1 - wb - wc;
  if (wa < -eps || wb < -eps || wc < -eps) return false;
  // The triangle's depth under p, from the corner weights: corners (0,0,0), (4,0,4), (0,4,8) and p
  // at (1, 1) give weights 0.5, 0.25, 0.25 and z = 3.
  const double z = wa * a.z + wb * b.z + wc * c.z;
  return zInverted ? z < p.z - zTol : z > p.z + zTol;
}

// ---- interval lists --------------------------------------------------------------------------

void Intervals::merge(double a, double b, double eps) {
  if (a > b) std::swap(a, b);
  // Finds the first span that does not end clearly before a. If the new one also ends clearly
  // before that span, it is inserted there and the order holds.
  auto it =
      std::find_if(m_spans.begin(), m_spans.end(), [&](const Span& s) { return s.b >= a - eps; });
  if (it == m_spans.end() || b + eps < it->a) {
    m_spans.insert(it, Span{a, b});
    return;
  }
  it->a = std::min(it->a, a);
  it->b = std::max(it->b, b);
  // The widened span may now reach its followers. Adding [0.1, 0.45] to [0, 0.2], [0.4, 0.5],
  // [0.7, 0.9] gives [0, 0.5], [0.7, 0.9].
  auto next = it + 1;
  while (next != m_spans.end() && next->a < it->b + eps) {
    it->b = std::max(it->b, next->b);
    next = m_spans.erase(next);
  }
}

bool Intervals::coversUnit(double eps) const {
  return !m_spans.empty() && m_spans.front().a - eps < 0 && m_spans.front().b + eps > 1;
}

Intervals Intervals::complementInUnit(double eps) const {
  Intervals gaps;
  // `from` is the end of what is covered so far. Spans [-0.3, 0.2] and [0.5, 0.6] leave the gaps
  // [0.2, 0.5] and [0.6, 1].
  double from = 0.0;
  for (const Span& s : m_spans) {
    if (s.b <= from) continue;
    if (s.a > 1) break;
    if (s.a - from > eps) gaps.m_spans.push_back({from, s.a});
    from = std::max(from, s.b);
  }
  if (1 - from > eps) gaps.m_spans.push_back({from, 1.0});
  return gaps;
}

void appendUncovered(const OdGePoint3d& s, const OdGePoint3d& e, const Intervals& hidden,
                     double eps, std::vector<OdGePoint3d>& pairs) {
  const auto at = [&](double t) { return s + (e - s) * t; };
  const auto& spans = hidden.spans();
  if (spans.empty()) {
    pairs.push_back(s);
    pairs.push_back(e);
    return;
  }
  // The piece before the first span, then the gaps between spans, then the tail, each held to
  // 0..1. Hidden [0.2, 0.5] and [0.7, 1.4] leave 0 to 0.2 and 0.5 to 0.7, and no tail.
  if (eps < spans.front().a) {
    pairs.push_back(s);
    pairs.push_back(at(std::min(spans.front().a, 1.0)));
  }
  for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
    if (spans[i].b >= 1 || spans[i + 1].a <= 0) continue;
    pairs.push_back(at(std::max(spans[i].b, 0.0)));
    pairs.push_back(at(std::min(spans[i + 1].a, 1.0)));
  }
  if (spans.back().b < 1 - eps) {
    pairs.push_back(at(std::max(spans.back().b, 0.0)));
    pairs.push_back(e);
  }
}

}  // namespace OdGiHlr
