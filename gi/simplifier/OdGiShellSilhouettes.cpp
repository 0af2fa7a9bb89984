#include "gi/simplifier/OdGiShellSilhouettes.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include "gi/simplifier/OdGiShellData.h"

namespace {

// A dot product this close to 0 is a face seen edge-on.
constexpr double kEdgeOnCosine = 1e-8;
constexpr double kDegenerateSine = 1e-10;

// Gives every vertex the noted edges use the number of its welded vertex: sorted by x, the
// runs within the tolerance sorted by y, their runs by z; each final run is one vertex.
std::unordered_map<OdInt32, OdInt32> weldVertices(std::vector<OdInt32> used,
                                                  const OdGePoint3d* vertices, double tolerance) {
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::unordered_map<OdInt32, OdInt32> welded;
  welded.reserve(used.size());
  OdInt32 next = 0;
  const auto coordinate = [&](OdInt32 v, int axis) {
    const OdGePoint3d& p = vertices[v];
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
  };
  // Splits [begin, end) into runs along `axis` and goes on with the next axis inside each.
  const auto split = [&](auto& self, std::vector<OdInt32>::iterator begin,
                         std::vector<OdInt32>::iterator end, int axis) -> void {
    if (axis == 3) {
      for (auto it = begin; it != end; ++it) welded[*it] = next;
      ++next;
      return;
    }
    std::sort(begin, end,
              [&](OdInt32 a, OdInt32 b) { return coordinate(a, axis) < coordinate(b, axis); });
    auto run = begin;
    for (auto it = begin + 1; it <= end; ++it) {
      if (it != end && coordinate(*it, axis) - coordinate(*(it - 1), axis) <= tolerance) continue;
      self(self, run, it, axis + 1);
      run = it;
    }
  };
  if (!used.empty()) split(split, used.begin(), used.end(), 0);
  return welded;
}

int facingSign(const OdGeVector3d& normal, const OdGeVector3d& direction) {
  const double length = normal.length();
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  const double cosine = normal.dotProduct(direction) / length;
  if (std::fabs(cosine) <= kEdgeOnCosine) return 0;
  return cosine > 0.0 ? 1 : -1;
}

}  // namespace

std::size_t OdGiShellSilhouettes::noteFace(const OdGeVector3d& normal) {
  m_normals.push_back(normal);
  return m_normals.size() - 1;
}

void OdGiShellSilhouettes::note(const Edge& edge) {
  m_edges.push_back(edge);
  if (edge.visibility == kOdGiSilhouette) m_anySilhouette = true;
}

std::vector<OdGiShellSilhouettes::Edge> OdGiShellSilhouettes::outline(
    const OdGePoint3d* vertices, OdInt32 count, double tolerance,
    const OdGeVector3d& viewDirection) const {
  std::vector<Edge> drawn;
  if (!m_anySilhouette || !vertices) return drawn;
  // A face without area (the triangles a pole or an apex collapses) faces no way and hides
  // nothing: it takes no part, else it would outline every facet that meets it.
  const auto takesPart = [&](const Edge& e) {
    return e.from >= 0 && e.to >= 0 && e.from < count && e.to < count &&
           m_normals[e.normal].length() > 0.0;
  };
  std::vector<OdInt32> used;
  used.reserve(2 * m_edges.size());
  for (const Edge& e : m_edges) {
    if (!takesPart(e)) continue;
    used.push_back(e.from);
    used.push_back(e.to);
  }
  const std::unordered_map<OdInt32, OdInt32> welded = weldVertices(used, vertices, tolerance);

  // Groups in the order their first edge was noted; an edge joins the group whose ends are its
  // own, in either direction.
  std::unordered_map<std::uint64_t, std::size_t> groupOf;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < m_edges.size(); ++i) {
    const Edge& e = m_edges[i];
    if (!takesPart(e)) continue;
    const auto from = welded.find(e.from), to = welded.find(e.to);
    const auto low = std::uint32_t(std::min(from->second, to->second));
    const auto high = std::uint32_t(std::max(from->second, to->second));
    const std::uint64_t key = (std::uint64_t(low) << 32) | high;
    const auto [it, added] = groupOf.try_emplace(key, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }

  for (const std::vector<std::size_t>& group : groups) {
    bool outlines = group.size() == 1;
    for (std::size_t k = 1; k < group.size() && !outlines; ++k) {
      const int before = facingSign(m_normals[m_edges[group[k - 1]].normal], viewDirection);
      const int after = facingSign(m_normals[m_edges[group[k]].normal], viewDirection);
      outlines = before == 0 || before != after;
    }
    if (!outlines) continue;
    const auto first = std::find_if(group.begin(), group.end(), [&](std::size_t i) {
      return m_edges[i].visibility == kOdGiSilhouette;
    });
    for (auto it = first; it != group.end(); ++it) drawn.push_back(m_edges[*it]);
  }
  return drawn;
}

OdGeVector3d odGiLoopNormal(const OdGePoint3d* vertices, const OdInt32* loop, OdInt32 count) {
  if (count < 3) return OdGeVector3d();
  const OdGePoint3d& p0 = vertices[loop[0]];
  for (OdInt32 k = 1; k + 1 < count; ++k) {
    const OdGeVector3d a = vertices[loop[k + 1]] - p0, b = vertices[loop[k]] - p0;
    const OdGeVector3d n = a.crossProduct(b);
    // Sides this close to parallel come from points that differ by rounding only (an apex
    // evaluated at several parameters): they make no plane.
    if (n.length() > kDegenerateSine * a.length() * b.length()) return n;
  }
  return OdGeVector3d();
}
