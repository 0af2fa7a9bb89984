/*
 * Packs a face's triangles and neighbours into compact storage, edits them there, and expands them
 * again into the plain arrays a shell draw takes. Triangle numbers tie the arrays together:
 * triangle t owns entries 3t to 3t + 2 of the triangles, neighbours and edge flags, so a removal
 * has to shift all of them alike. A triangle normal array of length one stands for a normal shared
 * by the whole face, and both removal and replay test for that length. Vertices must be in place
 * before triangles are packed, since their count sets the storage width.
 */
#include "modeler/render/wrRenderCacheElement.h"
#include <algorithm>
#include "gi/simplifier/OdGiShellData.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {

// Turns a vertex number outside the array into an exception instead of a read past its end.
const OdGePoint3d& vertexAt(const std::vector<OdGePoint3d>& vertices, std::uint32_t index) {
  if (index >= vertices.size()) throw OdError_InvalidIndex();
  return vertices[index];
}

// The vector scaled to length 1; the caller has made sure it is longer than the tolerance.
OdGeVector3d unit(const OdGeVector3d& v) { return v / v.length(); }

// Removes the listed groups of `groupSize` items (ascending group numbers); listed groups
// beyond the end are passed over.
template <class T>
void eraseListed(std::vector<T>& items, const std::vector<std::uint32_t>& groups,
                 std::size_t groupSize) {
  // Compacts in place in one pass. Only the next listed group is compared, which is why the list
  // must ascend. With 9 items, groups of 3 and list {1}, items 3 to 5 are skipped, items 6 to 8
  // move down to 3 to 5, and the length becomes 6.
  std::size_t kept = 0, listed = 0;
  for (std::size_t at = 0; at < items.size(); at += groupSize) {
    if (listed < groups.size() && groups[listed] == at / groupSize) {
      ++listed;
      continue;
    }
    // The upper limit covers a last group that is shorter than groupSize.
    for (std::size_t k = at; k < std::min(at + groupSize, items.size()); ++k)
      items[kept++] = items[k];
  }
  items.resize(kept);
}

}  // namespace

void wrRenderCacheElement::packTriangles(const std::vector<std::uint32_t>& indices) {
  triangles.allocate(indices.size(), vertices.size());
  triangles.pack(indices);
}

void wrRenderCacheElement::packNeighbours(const std::vector<std::uint32_t>& values) {
  // The edge count is a sufficient bound for the values: 12 edges belong to 4 triangles, so the
  // largest 1-based neighbour number is 4.
  neighbours.allocate(values.size(), values.size());
  neighbours.pack(values);
}

void wrRenderCacheElement::expandFaceList(std::vector<OdInt32>& out) const {
  if (triangles.code() == kIndexUnset) return;
  const std::size_t n = triangles.entryCount();
  // Each triangle gains a leading corner count: the six numbers a b c d e f become the eight
  // entries 3 a b c 3 d e f.
  out.resize(n + n / 3);
  std::size_t at = 0;
  for (std::size_t i = 0; i + 3 <= n; i += 3) {
    out[at++] = 3;
    for (std::size_t k = 0; k < 3; ++k) out[at++] = OdInt32(triangles.entry(i + k));
  }
}

void wrRenderCacheElement::computeTriangleNormals(bool reverse) {
  // Existing normals win, including a single plane normal, and `reverse` then has no effect.
  if (!triangleNormals.empty()) return;
  const std::size_t count = triangleCount();
  triangleNormals.reserve(count);
  const double tol = OdGeContext::gTol.equalPoint();
  for (std::size_t t = 0; t < count; ++t) {
    const OdGePoint3d& p1 = vertexAt(vertices, triangles.entry(3 * t));
    const OdGePoint3d& p2 = vertexAt(vertices, triangles.entry(3 * t + 1));
    const OdGePoint3d& p3 = vertexAt(vertices, triangles.entry(3 * t + 2));
    // Tested before the sides are divided by their lengths. The zero vector still takes a slot, so
    // normal t keeps belonging to triangle t.
    if (p1.distanceTo(p2) <= tol || p2.distanceTo(p3) <= tol || p3.distanceTo(p1) <= tol) {
      triangleNormals.emplace_back(0.0, 0.0, 0.0);
      continue;
    }
    // For corners (1,0,0), (0,0,0), (0,1,0) this is (1,0,0) x (0,1,0) = (0,0,1), of length 1
    // because the angle at the middle corner is a right angle.
    const OdGeVector3d n = unit(p1 - p2).crossProduct(unit(p3 - p2));
    triangleNormals.push_back(reverse ? -n : n);
  }
}

void wrRenderCacheElement::setPlaneNormal(const OdGeVector3d& normal) {
  triangleNormals.assign(1, normal);
  triangleNormals.shrink_to_fit();
}

void wrRenderCacheElement::removeDegenerateTriangles(bool withNeighbours,
                                                     std::vector<std::uint8_t>& edgeVisibility,
                                                     const std::vector<std::uint32_t>& list) {
  if (list.empty()) return;
  // All at once rather than one triangle after the other: a face of many slivers would
  // otherwise renumber every neighbour once per sliver.
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i] <= list[i - 1]) throw OdError_InvalidIndex();
  // The list ascends, so its last number alone gives the entries needed: {1, 4} needs 3 * (4 + 1)
  // = 15.
  const std::size_t end = 3 * (std::size_t(list.back()) + 1);
  const bool trianglesShort = triangles.code() != kIndexUnset && end > triangles.entryCount();
  const bool neighboursShort =
      withNeighbours && neighbours.code() != kIndexUnset && end > neighbours.entryCount();
  // Every length is tested before the first array is touched, so a rejected list leaves the
  // element and the caller's visibilities as they were.
  if (end > edgeVisibility.size() || trianglesShort || neighboursShort)
    throw OdError_InvalidIndex();

  triangles.removeGroups(list, 3);
  // A single normal is taken as the shared plane normal and must survive the removal of triangle
  // 0.
  if (triangleNormals.size() != 1) eraseListed(triangleNormals, list, 1);
  eraseListed(edgeVisibility, list, 3);
  if (!withNeighbours) return;
  // The entries of removed triangles go first, so the loop below renumbers only those that remain.
  neighbours.removeGroups(list, 3);
  for (std::size_t e = 0; e < neighbours.entryCount(); ++e) {
    const std::uint32_t m = neighbours.entry(e);
    if (m == 0) continue;
    // The position found equals the number of removed triangles below this one. With list {1, 4},
    // entry 6 names triangle 5, has two removed before it and becomes 4; entry 5 names triangle 4
    // itself and becomes 0. A new value is never larger than the old, so it fits the packed width.
    const auto at = std::lower_bound(list.begin(), list.end(), m - 1);
    if (at != list.end() && *at == m - 1)
      neighbours.setEntry(e, 0);
    else
      neighbours.setEntry(e, m - std::uint32_t(at - list.begin()));
  }
}

void wrRenderCacheElement::shrink() {
  vertices.shrink_to_fit();
  triangleNormals.shrink_to_fit();
  vertexNormals.shrink_to_fit();
  edgeFlags.shrink();
  triangles.shrink();
  neighbours.shrink();
}

void wrRenderCacheElement::replay(OdGiCommonDraw& drawObject, wrReplayScratch& scratch) const {
  // Cleared first: an element without storage must not draw what the previous one left.
  scratch.edgeBytes.clear();
  unpackEdgeFlags(scratch.edgeBytes);
  scratch.faceList.clear();
  expandFaceList(scratch.faceList);
  // Four list entries per triangle, the corner count and three vertex numbers.
  const std::size_t faces = scratch.faceList.size() / 4;
  // The shell's consumers read one entry per edge, face or vertex: arrays that fall short of
  // that are a broken element, not something to hand on.
  if (!scratch.edgeBytes.empty() && scratch.edgeBytes.size() < 3 * faces)
    throw OdError_InvalidIndex();
  OdGiEdgeData edgeData;
  edgeData.setVisibility(scratch.edgeBytes.empty() ? nullptr : scratch.edgeBytes.data());

  OdGiFaceData faceData;
  bool withFaceData = false;
  OdGiVertexData vertexData;
  bool withVertexData = false;
  // Vertex normals take precedence; triangle normals are handed on only when there are none.
  if (!vertexNormals.empty()) {
    if (vertexNormals.size() < vertices.size()) throw OdError_InvalidIndex();
    vertexData.setNormals(vertexNormals.data());
    vertexData.setOrientationFlag(OdGiVertexData::kComputedOrientation);
    withVertexData = true;
  } else if (triangleNormals.size() == 1) {
    // The shell wants one normal per face, so the shared one is repeated into scratch storage,
    // which keeps its capacity for the next element.
    scratch.faceNormals.assign(faces, triangleNormals.front());
    faceData.setNormals(scratch.faceNormals.data());
    withFaceData = true;
  } else if (!triangleNormals.empty()) {
    if (triangleNormals.size() < faces) throw OdError_InvalidIndex();
    faceData.setNormals(triangleNormals.data());
    withFaceData = true;
  }
  // A face hidden when it was written stays hidden when it is drawn again.
  if (std::uint8_t(visible) == 0) {
    scratch.faceVisibility.assign(faces, 0);
    faceData.setVisibility(scratch.faceVisibility.data());
    withFaceData = true;
  }
  // The edge, face and vertex data hold pointers into the scratch arrays and this element, so
  // neither may change before the call returns.
  drawObject.plainGeometry().drawShell(OdInt32(vertices.size()), vertices.data(),
                                       OdInt32(scratch.faceList.size()), scratch.faceList.data(),
                                       &edgeData, withFaceData ? &faceData : nullptr,
                                       withVertexData ? &vertexData : nullptr);
}
