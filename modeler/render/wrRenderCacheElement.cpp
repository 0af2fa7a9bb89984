#include "modeler/render/wrRenderCacheElement.h"
#include "gi/OdGiShellData.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {

const OdGePoint3d& vertexAt(const std::vector<OdGePoint3d>& vertices, std::uint32_t index) {
  if (index >= vertices.size()) throw OdError_InvalidIndex();
  return vertices[index];
}

// The vector scaled to length 1; the caller has made sure it is longer than the tolerance.
OdGeVector3d unit(const OdGeVector3d& v) { return v / v.length(); }

}  // namespace

void wrRenderCacheElement::packTriangles(const std::vector<std::uint32_t>& indices) {
  triangles.allocate(indices.size(), vertices.size());
  triangles.pack(indices);
}

void wrRenderCacheElement::packNeighbours(const std::vector<std::uint32_t>& values) {
  neighbours.allocate(values.size(), values.size());
  neighbours.pack(values);
}

void wrRenderCacheElement::expandFaceList(std::vector<OdInt32>& out) const {
  if (triangles.code() == kIndexUnset) return;
  const std::size_t n = triangles.entryCount();
  out.resize(n + n / 3);
  std::size_t at = 0;
  for (std::size_t i = 0; i + 3 <= n; i += 3) {
    out[at++] = 3;
    for (std::size_t k = 0; k < 3; ++k) out[at++] = OdInt32(triangles.entry(i + k));
  }
}

void wrRenderCacheElement::computeTriangleNormals(bool reverse) {
  if (!triangleNormals.empty()) return;
  const std::size_t count = triangleCount();
  triangleNormals.reserve(count);
  const double tol = OdGeContext::gTol.equalPoint();
  for (std::size_t t = 0; t < count; ++t) {
    const OdGePoint3d& p1 = vertexAt(vertices, triangles.entry(3 * t));
    const OdGePoint3d& p2 = vertexAt(vertices, triangles.entry(3 * t + 1));
    const OdGePoint3d& p3 = vertexAt(vertices, triangles.entry(3 * t + 2));
    if (p1.distanceTo(p2) <= tol || p2.distanceTo(p3) <= tol || p3.distanceTo(p1) <= tol) {
      triangleNormals.emplace_back(0.0, 0.0, 0.0);
      continue;
    }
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
  const std::size_t normalsBefore = triangleNormals.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] < i) throw OdError_InvalidIndex();  // not ascending
    const std::size_t d = list[i] - i;
    triangles.removeEntries(3 * d, 3);
    if (normalsBefore != 1 && d < triangleNormals.size())
      triangleNormals.erase(triangleNormals.begin() + std::ptrdiff_t(d));
    if (3 * d + 3 > edgeVisibility.size()) throw OdError_InvalidIndex();
    const auto at = edgeVisibility.begin() + std::ptrdiff_t(3 * d);
    edgeVisibility.erase(at, at + 3);
    if (!withNeighbours) continue;
    neighbours.removeEntries(3 * d, 3);
    const std::uint32_t removed = std::uint32_t(d + 1);
    for (std::size_t e = 0; e < neighbours.entryCount(); ++e) {
      const std::uint32_t m = neighbours.entry(e);
      if (m == removed)
        neighbours.setEntry(e, 0);
      else if (m > removed)
        neighbours.setEntry(e, m - 1);
    }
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
  if (!vertexNormals.empty()) {
    if (vertexNormals.size() < vertices.size()) throw OdError_InvalidIndex();
    vertexData.setNormals(vertexNormals.data());
    vertexData.setOrientationFlag(OdGiVertexData::kComputedOrientation);
    withVertexData = true;
  } else if (triangleNormals.size() == 1) {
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
  drawObject.plainGeometry().drawShell(OdInt32(vertices.size()), vertices.data(),
                                       OdInt32(scratch.faceList.size()), scratch.faceList.data(),
                                       &edgeData, withFaceData ? &faceData : nullptr,
                                       withVertexData ? &vertexData : nullptr);
}
