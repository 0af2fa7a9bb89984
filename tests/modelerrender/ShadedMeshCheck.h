// What the tests check of a whole solid drawn shaded: the shells of all its faces, taken to
// world coordinates, close up into one watertight mesh (every triangle side used once more, by
// a triangle running it the other way), whose signed volume is the solid's; every vertex lies
// on its face's surface and every triangle stays within the tessellation's deviation of it.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <tuple>
#include "modeler/render/OdBrepRenderer.h"
#include "modeler/render/wrFaceTable.h"
#include "tests/modelerrender/CacheRecordingDraw.h"

namespace rendertest {

struct MeshCheck {
  int triangles = 0;
  double volume = 0.0;
  int unpairedSides = 0;
  int doubledSides = 0;
  // In the B-rep's own coordinates, where the normals are: the volume is positive when the
  // triangles wind about normals out of the solid, and a triangle wound against the normals
  // at its corners (or its face's normal) is counted.
  double ownVolume = 0.0;
  int againstNormals = 0;
};

// Sides are matched by their end points rounded to 1e-6 (boundary points are shared exactly,
// so neighbouring faces meet at equal coordinates).
inline MeshCheck checkMesh(const std::vector<ShellRecord>& shells) {
  using Key = std::tuple<long long, long long, long long>;
  auto key = [](const OdGePoint3d& p) {
    return Key{std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6)};
  };
  std::map<std::pair<Key, Key>, int> sides;
  MeshCheck check;
  for (const ShellRecord& s : shells)
    for (std::size_t i = 0; i + 3 < s.faceList.size(); i += 4) {
      OdGePoint3d p[3];
      for (int j = 0; j < 3; ++j)
        p[j] = OdGePoint3d(s.vertices[std::size_t(s.faceList[i + 1 + std::size_t(j)])])
                   .transformBy(s.modelToWorld);
      // Corners collapsed onto one point (a cone's apex, a sphere's pole) leave a triangle
      // without area in space: it hides nothing and joins nothing.
      if (key(p[0]) == key(p[1]) || key(p[1]) == key(p[2]) || key(p[2]) == key(p[0])) continue;
      ++check.triangles;
      check.volume +=
          p[0].asVector().dotProduct(p[1].asVector().crossProduct(p[2].asVector())) / 6.0;
      OdGePoint3d q[3];
      OdGeVector3d normal;
      for (int j = 0; j < 3; ++j) {
        const std::size_t v = std::size_t(s.faceList[i + 1 + std::size_t(j)]);
        q[j] = OdGePoint3d(s.vertices[v]);
        if (v < s.vertexNormals.size()) normal += s.vertexNormals[v];
      }
      if (s.vertexNormals.empty() && i / 4 < s.faceNormals.size()) normal = s.faceNormals[i / 4];
      check.ownVolume +=
          q[0].asVector().dotProduct(q[1].asVector().crossProduct(q[2].asVector())) / 6.0;
      if ((q[1] - q[0]).crossProduct(q[2] - q[0]).dotProduct(normal) < 0.0) ++check.againstNormals;
      for (int j = 0; j < 3; ++j) ++sides[{key(p[j]), key(p[(j + 1) % 3])}];
    }
  for (const auto& [side, count] : sides) {
    if (count > 1) ++check.doubledSides;
    const auto back = sides.find({side.second, side.first});
    if (back == sides.end() || back->second != count) ++check.unpairedSides;
  }
  return check;
}

// How far the drawn shells stray from their faces' surfaces (in the B-rep's own coordinates,
// where the shells' vertices are).
struct SurfaceFit {
  int shellsWithoutFace = 0;
  int shellsWithoutNormals = 0;
  double worstVertex = 0.0;    // a vertex's distance from its surface
  double worstCentroid = 0.0;  // a triangle centroid's distance, over the sagitta allowed
};

// The sagitta of an arc of radius r over the angle step θ is r (1 - cos θ/2), its chord
// 2 r sin θ/2: so a chord c of a grid step may sag c tan(θ/4) / 2 from its surface. A triangle's
// centroid is measured against its longest side, which is at least the chord of a step it
// spans.
inline SurfaceFit fitShellsToSurfaces(const OdBrBrep& brep, const wrRenderSettings& settings,
                                      const std::vector<ShellRecord>& shells) {
  SurfaceFit fit;
  wrFaceTable faces;
  faces.build(brep, &settings);
  std::map<OdInt32, const OdGeSurface*> surfaceOfMarker;
  for (const auto& [key, entry] : faces)
    surfaceOfMarker[4 * (entry.index + 1) + 1] = &entry.adapter->geSurface();
  const double perChord = std::tan(settings.maxAngle * std::numbers::pi / 180.0 / 4.0) / 2.0;
  for (const ShellRecord& s : shells) {
    const auto found = surfaceOfMarker.find(s.marker);
    if (found == surfaceOfMarker.end()) {
      ++fit.shellsWithoutFace;
      continue;
    }
    if (s.faceNormals.empty() && s.vertexNormals.empty()) ++fit.shellsWithoutNormals;
    const OdGeSurface& surface = *found->second;
    for (const OdGePoint3d& p : s.vertices)
      fit.worstVertex = std::max(fit.worstVertex, surface.closestPointTo(p).distanceTo(p));
    for (std::size_t i = 0; i + 3 < s.faceList.size(); i += 4) {
      const OdGePoint3d& a = s.vertices[std::size_t(s.faceList[i + 1])];
      const OdGePoint3d& b = s.vertices[std::size_t(s.faceList[i + 2])];
      const OdGePoint3d& c = s.vertices[std::size_t(s.faceList[i + 3])];
      const double longest = std::max({a.distanceTo(b), b.distanceTo(c), c.distanceTo(a)});
      if (longest < 1e-9) continue;
      const OdGePoint3d centroid = a + ((b - a) + (c - a)) / 3.0;
      const double off = surface.closestPointTo(centroid).distanceTo(centroid);
      fit.worstCentroid = std::max(fit.worstCentroid, off / (perChord * longest));
    }
  }
  return fit;
}

// One shaded drawing of the B-rep with the settings given, through a recording device.
struct ShadedDrawing {
  OdBrepDrawResult result;
  std::vector<ShellRecord> shells;
  std::size_t lines = 0;
};

inline ShadedDrawing drawShaded(OdBrBrep& brep, const wrRenderSettings& settings) {
  OdBrepRendererImpl renderer;
  renderer.setRenderSettings(&settings);
  renderer.setBrep(&brep);
  OdStaticRxObject<CacheRecordingDraw> draw;
  ShadedDrawing drawing;
  drawing.result = renderer.drawWithResult(&draw, kBrepDrawShaded, nullptr);
  drawing.shells = draw.geometry.shells;
  drawing.lines = draw.geometry.lines.size();
  return drawing;
}

}  // namespace rendertest
