// Hand-made render cache elements, written the way the shell writer writes a face: triangles
// turned clockwise as seen from outside (so that the computed normals point out), a neighbour
// for every edge inside the face, boundary edges visible, edges between coplanar triangles
// invisible and the others silhouette edges.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include "modeler/render/wrRenderCacheElement.h"

namespace rendertest {

using Triangle = std::array<std::uint32_t, 3>;

// `outsideCcw` lists each triangle counter-clockwise as seen from outside.
inline wrRenderCacheElement meshElement(const std::vector<OdGePoint3d>& points,
                                        const std::vector<Triangle>& outsideCcw, bool planar,
                                        const std::vector<OdGeVector3d>& vertexNormals = {}) {
  wrRenderCacheElement e;
  e.vertices = points;
  std::vector<std::uint32_t> indices;
  for (const Triangle& t : outsideCcw) indices.insert(indices.end(), {t[2], t[1], t[0]});
  e.packTriangles(indices);
  e.computeTriangleNormals(false);
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::size_t>> byEdge;
  const std::size_t count = outsideCcw.size();
  auto key = [&](std::size_t t, std::size_t j) {
    const std::uint32_t a = indices[3 * t + j], b = indices[3 * t + (j + 1) % 3];
    return std::make_pair(std::min(a, b), std::max(a, b));
  };
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t j = 0; j < 3; ++j) byEdge[key(t, j)].push_back(t);
  std::vector<std::uint8_t> visibility;
  std::vector<std::uint32_t> neighbours;
  for (std::size_t t = 0; t < count; ++t) {
    for (std::size_t j = 0; j < 3; ++j) {
      const std::vector<std::size_t>& users = byEdge[key(t, j)];
      const std::size_t other = users[0] == t ? (users.size() > 1 ? users[1] : t) : users[0];
      if (other == t) {
        visibility.push_back(1);
        neighbours.push_back(0);
        continue;
      }
      const OdGeVector3d n1 = e.triangleNormals[t].normal(), n2 = e.triangleNormals[other].normal();
      visibility.push_back(n1.crossProduct(n2).length() <= 1e-8 ? 0 : 2);
      neighbours.push_back(std::uint32_t(other + 1));
    }
  }
  if (planar) e.setPlaneNormal(e.triangleNormals.front().normal());
  e.vertexNormals = vertexNormals;
  e.packNeighbours(neighbours);
  e.packEdgeFlags(visibility);
  return e;
}

// The six faces of an axis-aligned cube from the origin, one planar element of two triangles
// each: 12 triangles. Markers 5, 9, ... as faces 1, 2, ... of a B-rep.
inline std::vector<wrRenderCacheElement> cubeFaces(double size) {
  const double s = size;
  const OdGePoint3d c[8] = {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0},
                            {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  std::vector<wrRenderCacheElement> faces;
  for (int f = 0; f < 6; ++f) {
    std::vector<OdGePoint3d> points;
    for (int k : quads[f]) points.push_back(c[k]);
    faces.push_back(meshElement(points, {{0, 1, 2}, {0, 2, 3}}, true));
    faces.back().marker = 4 * (f + 1) + 1;
  }
  return faces;
}

// The side of a cylinder about the z axis, approximated by `sides` flat facets: vertex i of the
// bottom ring at angle 2 pi i / sides, vertex sides + i above it; radial vertex normals.
inline wrRenderCacheElement cylinderSide(int sides, double radius, double height) {
  std::vector<OdGePoint3d> points;
  std::vector<OdGeVector3d> normals;
  for (double z : {0.0, height}) {
    for (int i = 0; i < sides; ++i) {
      const double a = 2 * M_PI * i / sides;
      points.emplace_back(radius * std::cos(a), radius * std::sin(a), z);
      normals.emplace_back(std::cos(a), std::sin(a), 0.0);
    }
  }
  std::vector<Triangle> triangles;
  const std::uint32_t n = std::uint32_t(sides);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t b0 = i, b1 = (i + 1) % n, t0 = n + i, t1 = n + (i + 1) % n;
    triangles.push_back({b0, b1, t1});
    triangles.push_back({b0, t1, t0});
  }
  wrRenderCacheElement e = meshElement(points, triangles, false, normals);
  e.marker = 5;
  return e;
}

}  // namespace rendertest
