#include "modeler/entities/meshes/OdMeshSubdivision.h"
#include <algorithm>
#include <tuple>
#include "platform/kernel/OdError.h"

namespace {

[[noreturn]] void invalidIndex() { throw OdError(eInvalidIndex); }

// The faces of a face list and their half-edges ("slots": the k-th vertex of a face stands for
// the half-edge from it to the next vertex of the face, the last wrapping to the first).
struct Slots {
  std::vector<OdInt32> vertex;     // per slot
  std::vector<OdInt32> face;       // per slot
  std::vector<OdInt32> faceStart;  // per face: its first slot; one more entry at the end

  OdInt32 faceCount() const { return OdInt32(faceStart.size()) - 1; }
  OdInt32 sizeOf(OdInt32 f) const { return faceStart[f + 1] - faceStart[f]; }
  OdInt32 next(OdInt32 s) const {
    const OdInt32 f = face[s];
    return s + 1 < faceStart[f + 1] ? s + 1 : faceStart[f];
  }
  OdInt32 previous(OdInt32 s) const {
    const OdInt32 f = face[s];
    return s > faceStart[f] ? s - 1 : faceStart[f + 1] - 1;
  }
};

Slots slotsOf(const std::vector<OdInt32>& faces, std::size_t vertexCount) {
  Slots slots;
  slots.vertex.reserve(faces.size());
  slots.face.reserve(faces.size());
  for (std::size_t at = 0; at < faces.size();) {
    const OdInt32 n = faces[at];
    if (n <= 0 || std::size_t(n) > faces.size() - at - 1) invalidIndex();
    const OdInt32 f = slots.faceCount() + 1;
    slots.faceStart.push_back(OdInt32(slots.vertex.size()));
    for (OdInt32 k = 0; k < n; ++k) {
      const OdInt32 v = faces[at + 1 + std::size_t(k)];
      if (v < 0 || std::size_t(v) >= vertexCount) invalidIndex();
      slots.vertex.push_back(v);
      slots.face.push_back(f);
    }
    at += 1 + std::size_t(n);
  }
  slots.faceStart.push_back(OdInt32(slots.vertex.size()));
  return slots;
}

// Half-edges sorted by (from, to, slot): the first half-edge a -> b after a given slot is one
// binary search away, where a scan over the later faces would make every pass quadratic.
struct HalfEdgeIndex {
  std::vector<std::tuple<OdInt32, OdInt32, OdInt32>> sorted;

  explicit HalfEdgeIndex(const Slots& slots) {
    sorted.reserve(slots.vertex.size());
    for (OdInt32 s = 0; s < OdInt32(slots.vertex.size()); ++s)
      sorted.emplace_back(slots.vertex[s], slots.vertex[slots.next(s)], s);
    std::sort(sorted.begin(), sorted.end());
  }
  // The first slot from `from` to `to` at or after slot `atLeast`; -1 when there is none.
  OdInt32 find(OdInt32 from, OdInt32 to, OdInt32 atLeast = 0) const {
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), std::tuple{from, to, atLeast});
    if (found == sorted.end() || std::get<0>(*found) != from || std::get<1>(*found) != to)
      return -1;
    return std::get<2>(*found);
  }
};

// The edges of the edge set by their unordered vertex pair, each key answering its first edge.
struct EdgeIndex {
  std::vector<std::tuple<OdInt32, OdInt32, OdInt32>> sorted;

  explicit EdgeIndex(const OdMeshEdgeSet& edges) {
    sorted.reserve(edges.size());
    for (OdInt32 i = 0; i < OdInt32(edges.size()); ++i) {
      const OdInt32 a = edges.pairs[2 * std::size_t(i)];
      const OdInt32 b = edges.pairs[2 * std::size_t(i) + 1];
      sorted.emplace_back(std::min(a, b), std::max(a, b), i);
    }
    std::sort(sorted.begin(), sorted.end());
  }
  OdInt32 find(OdInt32 a, OdInt32 b) const {
    const OdInt32 low = std::min(a, b), high = std::max(a, b);
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), std::tuple{low, high, 0});
    if (found == sorted.end() || std::get<0>(*found) != low || std::get<1>(*found) != high)
      return -1;
    return std::get<2>(*found);
  }
};

struct Adjacency {
  std::vector<OdInt32> twin;
  std::vector<OdInt32> adjacentFace;
  std::vector<double> crease;
  std::vector<OdInt32> edgeId;
  std::vector<OdInt32> edgePoint;
};

// A half-edge is joined to the first half-edge running the other way in a later face; two
// faces that run along an edge in the same direction stay apart.
Adjacency buildAdjacency(const Slots& slots, const HalfEdgeIndex& halfEdges,
                         const OdMeshEdgeSet& edges) {
  const std::size_t count = slots.vertex.size();
  Adjacency adj{std::vector<OdInt32>(count, -1), std::vector<OdInt32>(count, -1),
                std::vector<double>(count, 0.0), std::vector<OdInt32>(count, 0),
                std::vector<OdInt32>(count, -1)};
  const EdgeIndex edgeIndex(edges);
  for (OdInt32 f = 0; f < slots.faceCount(); ++f) {
    for (OdInt32 s = slots.faceStart[f]; s < slots.faceStart[f + 1]; ++s) {
      if (adj.twin[s] != -1) continue;
      const OdInt32 a = slots.vertex[s], b = slots.vertex[slots.next(s)];
      const OdInt32 r = halfEdges.find(b, a, slots.faceStart[f + 1]);
      const OdInt32 edge = edgeIndex.find(a, b);
      if (edge >= 0) {
        adj.crease[s] = edges.creases[std::size_t(edge)];
        adj.edgeId[s] = edges.ids[std::size_t(edge)];
      }
      if (r < 0) continue;
      adj.twin[s] = r;
      adj.twin[r] = s;
      adj.adjacentFace[s] = slots.face[r];
      adj.adjacentFace[r] = f;
      adj.crease[r] = adj.crease[s];
      adj.edgeId[r] = adj.edgeId[s];
    }
  }
  return adj;
}

// Creased inner edges at each vertex; boundary edges and edges of no face do not count.
std::vector<int> countVertexCreases(const OdMeshEdgeSet& edges, const HalfEdgeIndex& halfEdges,
                                    const Adjacency& adj, std::size_t vertexCount) {
  std::vector<int> counts(vertexCount, 0);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (edges.creases[i] == 0.0) continue;
    const OdInt32 a = edges.pairs[2 * i], b = edges.pairs[2 * i + 1];
    const OdInt32 s = halfEdges.find(a, b);
    if (s < 0 || adj.twin[s] < 0) continue;
    ++counts[std::size_t(a)];
    ++counts[std::size_t(b)];
  }
  return counts;
}

std::vector<OdGePoint3d> facePoints(const Slots& slots, const std::vector<OdGePoint3d>& vertices) {
  std::vector<OdGePoint3d> points(std::size_t(slots.faceCount()));
  for (OdInt32 f = 0; f < slots.faceCount(); ++f) {
    OdGeVector3d sum;
    for (OdInt32 s = slots.faceStart[f]; s < slots.faceStart[f + 1]; ++s)
      sum += vertices[std::size_t(slots.vertex[s])].asVector();
    points[std::size_t(f)] = OdGePoint3d::kOrigin + sum / double(slots.sizeOf(f));
  }
  return points;
}

std::vector<OdGePoint3d> edgePoints(const Slots& slots, const std::vector<OdGePoint3d>& vertices,
                                    const std::vector<OdGePoint3d>& faceCentres, Adjacency& adj) {
  std::vector<OdGePoint3d> points;
  points.reserve(slots.vertex.size() / 2 + 1);
  for (OdInt32 s = 0; s < OdInt32(slots.vertex.size()); ++s) {
    if (adj.edgePoint[s] != -1) continue;
    const OdGeVector3d a = vertices[std::size_t(slots.vertex[s])].asVector();
    const OdGeVector3d b = vertices[std::size_t(slots.vertex[slots.next(s)])].asVector();
    OdGePoint3d point;
    if (adj.crease[s] == 0.0 && adj.adjacentFace[s] >= 0) {
      const OdGeVector3d f = faceCentres[std::size_t(slots.face[s])].asVector();
      const OdGeVector3d g = faceCentres[std::size_t(adj.adjacentFace[s])].asVector();
      point = OdGePoint3d::kOrigin + (a + b + f + g) / 4.0;
    } else {
      point = OdGePoint3d::kOrigin + (a + b) / 2.0;
    }
    adj.edgePoint[s] = OdInt32(points.size());
    if (adj.twin[s] >= 0) adj.edgePoint[adj.twin[s]] = OdInt32(points.size());
    points.push_back(point);
  }
  return points;
}

std::vector<OdGePoint3d> vertexPoints(const Slots& slots, const std::vector<OdGePoint3d>& vertices,
                                      const std::vector<OdGePoint3d>& faceCentres,
                                      const Adjacency& adj, const std::vector<int>& creaseCounts) {
  const std::size_t count = vertices.size();
  std::vector<int> boundary(count, 0), valence(count, 0);
  std::vector<OdGeVector3d> sum(count), boundarySum(count);
  for (OdInt32 s = 0; s < OdInt32(slots.vertex.size()); ++s) {
    const std::size_t v = std::size_t(slots.vertex[s]);
    const std::size_t w = std::size_t(slots.vertex[slots.next(s)]);
    const int c = creaseCounts[v];
    if (c == 2) {
      if (adj.crease[s] != 0.0) sum[v] += vertices[w].asVector();
    } else if (c < 2) {
      ++valence[v];
      sum[v] += vertices[w].asVector() + faceCentres[std::size_t(slots.face[s])].asVector();
      if (adj.adjacentFace[slots.previous(s)] < 0) ++valence[v];
    }
    if (adj.twin[s] < 0) {
      ++boundary[v];
      ++boundary[w];
      boundarySum[v] += vertices[w].asVector();
      boundarySum[w] += vertices[v].asVector();
    }
  }
  std::vector<OdGePoint3d> points(vertices);
  for (std::size_t v = 0; v < count; ++v) {
    const int c = creaseCounts[v], k = boundary[v], n = valence[v];
    const OdGeVector3d p = vertices[v].asVector();
    if (c <= 1 && k == 0 && n > 0) {
      points[v] = OdGePoint3d::kOrigin + sum[v] / double(n * n) + p * (double(n - 2) / n);
    } else if (c == 0 && k == 2 && n > 2) {
      points[v] = OdGePoint3d::kOrigin + boundarySum[v] / 8.0 + p * 0.75;
    } else if (c == 2 && k == 0) {
      points[v] = OdGePoint3d::kOrigin + sum[v] / 8.0 + p * 0.75;
    }
    // Corners, creases meeting three or more at a vertex, creases on the boundary and vertices
    // of no face stay where they are.
  }
  return points;
}

// A child keeps its parent's sharpness for one pass less; a fraction of a pass ends with this
// one rather than turning into a crease that never ends.
double childCrease(double crease) { return crease > 0.0 ? std::max(0.0, crease - 1.0) : crease; }

template <class T>
void inherit(std::vector<T>& values, const std::vector<OdInt32>& parents) {
  if (values.empty()) return;
  std::vector<T> children;
  children.reserve(parents.size());
  for (const OdInt32 parent : parents) children.push_back(values.at(std::size_t(parent)));
  values.swap(children);
}

void checkEdges(const OdMeshEdgeSet& edges, std::size_t vertexCount) {
  if (edges.ids.size() != edges.creases.size() || edges.pairs.size() != 2 * edges.creases.size())
    invalidIndex();
  for (const OdInt32 v : edges.pairs)
    if (v < 0 || std::size_t(v) >= vertexCount) invalidIndex();
}

}  // namespace

void odSubdivideMeshOnce(const OdMeshData& in, OdMeshData& out, OdMeshFaceProperties& properties) {
  out.vertices.clear();
  out.faces.clear();
  out.edges.clear();
  checkEdges(in.edges, in.vertices.size());
  const Slots slots = slotsOf(in.faces, in.vertices.size());
  const HalfEdgeIndex halfEdges(slots);
  Adjacency adj = buildAdjacency(slots, halfEdges, in.edges);
  const std::vector<int> creaseCounts =
      countVertexCreases(in.edges, halfEdges, adj, in.vertices.size());
  const std::vector<OdGePoint3d> faceCentres = facePoints(slots, in.vertices);
  const std::vector<OdGePoint3d> edgeCentres = edgePoints(slots, in.vertices, faceCentres, adj);
  out.vertices = vertexPoints(slots, in.vertices, faceCentres, adj, creaseCounts);
  out.vertices.insert(out.vertices.end(), faceCentres.begin(), faceCentres.end());
  out.vertices.insert(out.vertices.end(), edgeCentres.begin(), edgeCentres.end());

  const OdInt32 facePointBase = OdInt32(in.vertices.size());
  const OdInt32 edgePointBase = facePointBase + slots.faceCount();
  const std::size_t slotCount = slots.vertex.size();
  out.faces.reserve(5 * slotCount);
  std::vector<OdInt32> parents;
  parents.reserve(slotCount);
  const auto addEdge = [&](OdInt32 a, OdInt32 b, double crease, OdInt32 id) {
    out.edges.ids.push_back(id);
    out.edges.creases.push_back(crease);
    out.edges.pairs.push_back(a);
    out.edges.pairs.push_back(b);
  };
  for (OdInt32 f = 0; f < slots.faceCount(); ++f) {
    const OdInt32 first = slots.faceStart[f], end = slots.faceStart[f + 1];
    // The corners from the face's second vertex on, its first last.
    for (OdInt32 k = 1; k <= end - first; ++k) {
      const OdInt32 t = k < end - first ? first + k : first;
      const OdInt32 s = slots.previous(t);
      const OdInt32 corner = slots.vertex[t];
      const OdInt32 entering = edgePointBase + adj.edgePoint[s];
      const OdInt32 leaving = edgePointBase + adj.edgePoint[t];
      out.faces.insert(out.faces.end(), {4, entering, corner, leaving, facePointBase + f});
      parents.push_back(f);
      // Each child of a control edge enters once: from the face in which its half-edge leaves
      // the old vertex (edge points are numbered after every vertex), a boundary child from its
      // only face.
      const double sCrease = childCrease(adj.crease[s]);
      if ((sCrease != 0.0 || adj.edgeId[s] != 0) && (adj.twin[s] < 0 || entering < corner))
        addEdge(entering, corner, sCrease, adj.edgeId[s]);
      const double tCrease = childCrease(adj.crease[t]);
      if ((tCrease != 0.0 || adj.edgeId[t] != 0) && (adj.twin[t] < 0 || corner < leaving))
        addEdge(corner, leaving, tCrease, adj.edgeId[t]);
    }
  }
  inherit(properties.colors, parents);
  inherit(properties.markers, parents);
  inherit(properties.materials, parents);
  inherit(properties.transparencies, parents);
}

bool odSmoothMesh(const OdMeshData& in, OdMeshData& out, OdMeshFaceProperties& properties,
                  int level) {
  if (level < 1 || level > 4) return true;
  try {
    OdMeshData current, next;
    const OdMeshData* from = &in;
    for (int pass = 1; pass <= level; ++pass) {
      OdMeshData& to = pass == level ? out : next;
      odSubdivideMeshOnce(*from, to, properties);
      if (pass < level) {
        current.vertices.swap(next.vertices);
        current.faces.swap(next.faces);
        std::swap(current.edges, next.edges);
        from = &current;
      }
    }
    return true;
  } catch (const OdError&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

std::uint64_t odSmoothedFaceCount(const std::vector<OdInt32>& faces, int level) {
  if (level < 1) return 0;
  std::uint64_t quads = 0;
  for (std::size_t at = 0; at < faces.size();) {
    const OdInt32 n = faces[at];
    if (n <= 0) break;
    quads += std::uint64_t(n);
    at += 1 + std::size_t(n);
  }
  for (int pass = 2; pass <= level; ++pass) quads *= 4;
  return quads;
}
