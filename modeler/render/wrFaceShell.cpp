#include "modeler/render/wrFaceShell.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiShellData.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrTraitsGuards.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr std::uint32_t kFaceFlagsHidden = 0xC;

double signedUvArea(double uA, double vA, double uB, double vB, double uC, double vC) {
  return 0.5 * ((vA - vB) * (uC - uA) + (vC - vA) * (uB - uA));
}

// Within the face's area tolerance, or not a number.
bool degenerateArea(double area, double areaTol) { return !(std::fabs(area) > areaTol); }

// A triangle's corner in space: its shared point, or the surface at its (u, v).
OdGePoint3d nodePoint(const stNode& node, const OdGeSurface& surface,
                      const OdGePoint3dArray& points) {
  if (node.pointIndex >= 0 && std::size_t(node.pointIndex) < points.size())
    return points[std::size_t(node.pointIndex)];
  return surface.evalPoint(OdGePoint2d(node.u, node.v));
}

// Three boundary nodes along a line of a curved surface's parameters (a cylinder's end circle
// is a line of constant u) have no area in (u, v), yet on the surface they span the sliver
// between the chord and the boundary that the neighbouring face is drawn to: left out, it
// would leave a crack. Only what has no area in space too is degenerate there.
bool flatInSpace(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  const double longest = std::max({a.distanceTo(b), b.distanceTo(c), c.distanceTo(a)});
  return !((b - a).crossProduct(c - a).length() > 1e-10 * longest * longest);
}

bool flatInSpace(const stTriangle& triangle, const OdGeSurface& surface,
                 const OdGePoint3dArray& points) {
  return flatInSpace(nodePoint(*triangle.nodes[0], surface, points),
                     nodePoint(*triangle.nodes[1], surface, points),
                     nodePoint(*triangle.nodes[2], surface, points));
}

// The face's colour, unless it has none or an index above 256.
OdCmEntityColor faceColor(const OdBrFace& face) {
  OdCmEntityColor color;
  if (!face.getColor(color)) return OdCmEntityColor(OdCmEntityColor::kNone);
  if (color.isByACI() && OdUInt16(color.color() & 0xFFFF) > 256)
    return OdCmEntityColor(OdCmEntityColor::kNone);
  return color;
}

// The face's display flags: bit 0 asks for the other of the two shading draw flags, bits of
// 0xC hide the face.
void applyFaceFlags(OdGiCommonDraw* drawObject, const OdBrFace& face,
                    wrRenderCacheElement& element) {
  const int flags = face.getFlags();
  if (flags == 0) return;
  if (drawObject) {
    OdGiSubEntityTraits& traits = drawObject->entityTraits();
    OdUInt32 d = traits.currentDrawFlags();
    if (flags & 1) {
      if (d & 4) d = (d & ~OdUInt32(4)) | 1;
    } else if (d & 1) {
      d = (d & ~OdUInt32(1)) | 4;
    }
    traits.assignDrawFlags(d);
  }
  if (flags & kFaceFlagsHidden) element.visible = 0;
}

OdGeVector3d surfaceNormal(const OdGeSurface& surface, const OdGePoint2d& uv, OdGePoint3d* point) {
  OdGeVector3dArray derivatives;
  OdGeVector3d normal;
  const OdGePoint3d p = surface.evalPoint(uv, 1, derivatives, normal);
  if (point) *point = p;
  return normal;
}

// Kind 1 with a triangle missing on one side, 2 when both normals are parallel, else 3; a
// single shared normal (a plane) makes every inner edge parallel.
void classifyEdge(stEdge& edge, const std::vector<OdGeVector3d>& normals) {
  if (edge.tri[0] == -1 || edge.tri[1] == -1) {
    edge.edgeKind = 1;
    return;
  }
  if (normals.size() == 1) {
    edge.edgeKind = normals.front().length() > 1e-8 ? 2 : 3;
    return;
  }
  const std::size_t i = std::size_t(edge.tri[0]), j = std::size_t(edge.tri[1]);
  if (i >= normals.size() || j >= normals.size()) throw OdError_InvalidIndex();
  const OdGeVector3d& a = normals[i];
  const OdGeVector3d& b = normals[j];
  edge.edgeKind =
      a.length() > 1e-8 && b.length() > 1e-8 && a.isParallelTo(b, OdGeTol(1e-8, 1e-8)) ? 2 : 3;
}

std::uint8_t visibilityOfKind(std::int32_t kind) {
  if (kind == 1) return 1;
  if (kind == 3) return 2;
  return 0;
}

void keepMapperAndMaterial(OdGiCommonDraw* drawObject, wrRenderCacheElement& element) {
  if (!drawObject) return;
  const OdGiSubEntityTraits& traits = drawObject->entityTraits();
  if (const OdGiMapper* mapper = traits.currentMapper()) element.mapper = *mapper;
  element.material = traits.currentMaterial();
}

// Appends to the cache, then takes the degenerate triangles out of what is drawn now.
void finishElement(wrRenderCacheElement& element, std::vector<std::uint8_t>& visibility,
                   const std::vector<std::uint32_t>& degenerate, wrRenderCache* cache) {
  if (cache) {
    element.packEdgeFlags(visibility);
    element.shrink();
    cache->append(element);
  }
  if (!degenerate.empty())
    element.removeDegenerateTriangles(cache != nullptr, visibility, degenerate);
}

void drawElement(OdGiCommonDraw& drawObject, const OdBrFace& face,
                 const wrRenderCacheElement& element, const std::vector<std::uint8_t>& visibility,
                 bool withVertexNormals) {
  AutoColor color(element.color, drawObject.entityTraits());
  std::vector<OdInt32> faceList;
  element.expandFaceList(faceList);
  const std::size_t faces = faceList.size() / 4;
  if (faces == 0) return;
  if (visibility.size() < 3 * faces) throw OdError_InvalidIndex();
  OdGiEdgeData edgeData;
  edgeData.setVisibility(visibility.data());
  OdGiFaceData faceData;
  const std::vector<std::uint8_t> faceVisibility(faces, std::uint8_t(element.visible));
  faceData.setVisibility(faceVisibility.data());
  std::vector<OdGePoint2d> origins;
  std::vector<OdGeVector2d> fillDirections;
  OdGePoint2d first, second;
  if (face.getPoint2dPair(first, second)) {
    origins.assign(faces, first);
    fillDirections.assign(faces, second.asVector());
    faceData.setFillOrigins(origins.data());
    faceData.setFillDirections(fillDirections.data());
  }
  std::vector<OdGeVector3d> planeNormals;
  if (!withVertexNormals && element.triangleNormals.size() == 1) {
    planeNormals.assign(faces, element.triangleNormals.front());
    faceData.setNormals(planeNormals.data());
  }
  OdGiVertexData vertexData;
  if (withVertexNormals) {
    if (element.vertexNormals.size() < element.vertices.size()) throw OdError_InvalidIndex();
    vertexData.setNormals(element.vertexNormals.data());
    vertexData.setOrientationFlag(OdGiVertexData::kComputedOrientation);
  }
  drawObject.plainGeometry().drawShell(OdInt32(element.vertices.size()), element.vertices.data(),
                                       OdInt32(faceList.size()), faceList.data(), &edgeData,
                                       &faceData, withVertexNormals ? &vertexData : nullptr);
}

}  // namespace

void writeFaceShell(OdGiCommonDraw* drawObject, std::vector<stTriangle>& triangles,
                    const OdBrFace& face, wrSurface& adapter, const OdGePoint3dArray& points,
                    wrRenderCache* cache, std::int32_t marker, double areaTol) {
  const OdGeSurface& surface = adapter.geSurface();
  const bool planar = surface.type() == OdGe::kPlane;
  const bool flipped = adapter.windingFlipped();
  const bool oriented = adapter.orientedToSurface;
  const bool paramFlip = paramOrientationFlip(adapter);
  wrRenderCacheElement element;
  applyFaceFlags(drawObject, face, element);

  std::vector<std::uint32_t> degenerate;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    stNode** n = triangles[t].nodes;
    if (!n[0] || !n[1] || !n[2]) throw OdError_InvalidIndex();
    const double area = signedUvArea(n[0]->u, n[0]->v, n[1]->u, n[1]->v, n[2]->u, n[2]->v);
    const bool cw = !(area > 0.0);
    if (degenerateArea(area, areaTol) && (planar || flatInSpace(triangles[t], surface, points)))
      degenerate.push_back(std::uint32_t(t));
    if (planar) {
      if (cw != !flipped) std::swap(n[0], n[2]);
    } else {
      if (cw == paramFlip) std::swap(n[0], n[2]);
      if (flipped) std::swap(n[0], n[2]);
    }
  }

  const std::size_t edgeCount = 3 * triangles.size();
  const std::size_t shared = points.size();
  std::vector<std::uint32_t> indices;
  indices.reserve(edgeCount);
  std::vector<std::uint8_t> visibility(edgeCount, 0);
  element.vertices.reserve(edgeCount);
  if (!planar) element.vertexNormals.reserve(edgeCount);
  element.color = faceColor(face);
  std::vector<std::int32_t> vertexOfPoint(shared, -1);
  // The surface normal turned to the face's side of the output winding.
  const bool normalAsIs = flipped != oriented;
  auto orient = [&](const OdGeVector3d& n) { return normalAsIs ? n : -n; };
  for (stTriangle& triangle : triangles)
    for (stNode* node : triangle.nodes) {
      const std::int32_t pi = node->pointIndex;
      std::int32_t vertex = -1;
      if (pi == -1) {
        OdGePoint3d position;
        if (planar)
          surfacePoint(position, surface, node->point());
        else
          element.vertexNormals.push_back(orient(surfaceNormal(surface, node->point(), &position)));
        vertex = std::int32_t(element.vertices.size());
        element.vertices.push_back(position);
        node->pointIndex = vertex + std::int32_t(shared);
      } else if (pi >= std::int32_t(shared)) {
        vertex = pi - std::int32_t(shared);
      } else if (pi >= 0) {
        std::int32_t& mapped = vertexOfPoint[std::size_t(pi)];
        if (mapped == -1) {
          mapped = std::int32_t(element.vertices.size());
          element.vertices.push_back(points[std::size_t(pi)]);
          if (!planar)
            element.vertexNormals.push_back(orient(surfaceNormal(surface, node->point(), nullptr)));
        }
        vertex = mapped;
      } else {
        throw OdError_InvalidIndex();
      }
      indices.push_back(std::uint32_t(vertex));
    }
  element.vertices.shrink_to_fit();
  element.packTriangles(indices);
  for (stTriangle& triangle : triangles)
    for (stNode* node : triangle.nodes)
      if (node->pointIndex >= std::int32_t(shared)) node->pointIndex = -1;

  if (planar) {
    const auto* plane = dynamic_cast<const OdGePlane*>(&surface);
    const OdGeVector3d n = plane ? plane->normal() : surface.normalAt(OdGePoint2d(0.0, 0.0));
    element.setPlaneNormal(flipped ? n : -n);
  } else {
    element.computeTriangleNormals(flipped);
  }
  element.marker = marker;

  if (edgeCount > 0) {
    std::vector<std::uint32_t> neighbours;
    if (cache) {
      neighbours.assign(edgeCount, 0);
      keepMapperAndMaterial(drawObject, element);
    }
    for (std::size_t t = 0; t < triangles.size(); ++t)
      for (int j = 0; j < 3; ++j) {
        stNode* from = triangles[t].nodes[j];
        stNode* to = triangles[t].nodes[(j + 1) % 3];
        stEdge* e = from->findStarEdge(to);
        const std::size_t k = 3 * t + std::size_t(j);
        // A side the triangulation left out of the graph has nothing across it.
        if (!e) {
          visibility[k] = 1;
          continue;
        }
        if (e->edgeKind == 0) classifyEdge(*e, element.triangleNormals);
        visibility[k] = visibilityOfKind(e->edgeKind);
        // A side of the parameter box that the surface collapses to one point (a sphere's
        // pole, a cone's apex) bounds nothing in space: drawn, it would leave a dot there.
        const std::size_t next = 3 * t + std::size_t((j + 1) % 3);
        if (visibility[k] == 1 &&
            element.vertices[indices[k]].isEqualTo(element.vertices[indices[next]]))
          visibility[k] = 0;
        if (cache && e->tri[0] != -1 && e->tri[1] != -1)
          neighbours[k] = std::uint32_t((e->tri[0] == std::int32_t(t) ? e->tri[1] : e->tri[0]) + 1);
      }
    if (cache) element.packNeighbours(neighbours);
  }
  finishElement(element, visibility, degenerate, cache);
  if (drawObject) drawElement(*drawObject, face, element, visibility, !planar);
}

void writeGridShell(OdGiCommonDraw* drawObject, std::vector<wrGridVertex> vertexRecords,
                    std::vector<std::int32_t> faceList, const OdBrFace& face, wrSurface& adapter,
                    wrRenderCache* cache, std::int32_t marker, double /*areaTol*/) {
  const OdGeSurface& surface = adapter.geSurface();
  const bool flipped = adapter.windingFlipped();
  const bool normalAsIs = flipped == adapter.orientedToSurface;
  wrRenderCacheElement element;
  applyFaceFlags(drawObject, face, element);

  // Triangles by their records; a group that is not a triangle or names no record is broken.
  std::vector<std::array<std::size_t, 3>> corners;
  for (std::size_t g = 0; g + 4 <= faceList.size(); g += 4) {
    if (faceList[g] != 3) throw OdError_InvalidIndex();
    std::array<std::size_t, 3> c{};
    for (int j = 0; j < 3; ++j) {
      const std::int32_t r = faceList[g + 1 + std::size_t(j)];
      if (r < 0 || std::size_t(r) >= vertexRecords.size()) throw OdError_InvalidIndex();
      c[std::size_t(j)] = std::size_t(r);
    }
    corners.push_back(c);
  }
  const std::size_t edgeCount = 3 * corners.size();
  element.color = faceColor(face);
  element.vertices.reserve(edgeCount);
  element.vertexNormals.reserve(edgeCount);
  std::vector<std::uint32_t> indices;
  indices.reserve(edgeCount);
  for (const auto& triangle : corners)
    for (std::size_t r : triangle) {
      const wrGridVertex& record = vertexRecords[r];
      OdGePoint3d position;
      const OdGeVector3d n = surfaceNormal(surface, record.uv, &position);
      if (record.hasPoint) position = record.point;
      indices.push_back(std::uint32_t(element.vertices.size()));
      element.vertices.push_back(position);
      element.vertexNormals.push_back(normalAsIs ? n : -n);
    }
  element.packTriangles(indices);
  element.computeTriangleNormals(flipped);
  element.marker = marker;
  // A sliver is judged where it is drawn: a cell thin in (u, v) can be wide in space on a
  // surface of a large parameter scale (left out, it would be a hole), and one of some area in
  // (u, v) can have none in space.
  std::vector<std::uint32_t> degenerate;
  for (std::size_t t = 0; t < corners.size(); ++t)
    if (flatInSpace(element.vertices[3 * t], element.vertices[3 * t + 1],
                    element.vertices[3 * t + 2]))
      degenerate.push_back(std::uint32_t(t));

  std::vector<std::uint8_t> visibility(edgeCount, 0);
  if (edgeCount > 0) {
    std::map<std::pair<std::size_t, std::size_t>, std::pair<std::int32_t, std::int32_t>> users;
    for (std::size_t t = 0; t < corners.size(); ++t)
      for (int j = 0; j < 3; ++j) {
        const std::size_t p = corners[t][std::size_t(j)], q = corners[t][std::size_t(j + 1) % 3];
        auto [at, added] = users.try_emplace(std::minmax(p, q), std::int32_t(t), -1);
        if (!added && at->second.second == -1) at->second.second = std::int32_t(t);
      }
    std::vector<std::uint32_t> neighbours;
    if (cache) {
      neighbours.assign(edgeCount, 0);
      keepMapperAndMaterial(drawObject, element);
    }
    for (std::size_t t = 0; t < corners.size(); ++t)
      for (int j = 0; j < 3; ++j) {
        const std::size_t p = corners[t][std::size_t(j)], q = corners[t][std::size_t(j + 1) % 3];
        const auto& [firstUser, secondUser] = users.at(std::minmax(p, q));
        stEdge probe;
        probe.tri[0] = firstUser;
        probe.tri[1] = secondUser;
        classifyEdge(probe, element.triangleNormals);
        const std::size_t k = 3 * t + std::size_t(j);
        visibility[k] = visibilityOfKind(probe.edgeKind);
        const bool bothOnBoundary = vertexRecords[p].onBoundary && vertexRecords[q].onBoundary;
        if (cache && secondUser != -1 && !bothOnBoundary)
          neighbours[k] =
              std::uint32_t((firstUser == std::int32_t(t) ? secondUser : firstUser) + 1);
      }
    if (cache) element.packNeighbours(neighbours);
  }
  finishElement(element, visibility, degenerate, cache);
  if (drawObject) drawElement(*drawObject, face, element, visibility, true);
}
