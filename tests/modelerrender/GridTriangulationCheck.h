// What the tests check of a curved face's triangulation in its parameter space: every sample
// point of the face's region lies in exactly one triangle and every point outside it in none
// (so the triangles stay inside the loops, do not overlap and cover the face), their areas add
// up to the region's, the boundary's shared 3D points lie on the surface, and every triangle
// stays close to the surface between its corners.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include "modeler/render/wrCellGrid.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrDrawBrep.h"
#include "modeler/render/wrEdgeSampleTable.h"
#include "modeler/render/wrFaceTable.h"
#include "modeler/render/wrParamBox.h"
#include "modeler/render/wrParamGrid.h"
#include "platform/ge/OdGeTess2.h"

namespace rendertest {

// One triangle in (u, v) with its corners on the surface.
struct UvTriangle {
  OdGePoint2d uv[3];
  OdGePoint3d xyz[3];
};

// How a set of triangles fits its face.
struct TriangleFit {
  int samples = 0;
  int misplaced = 0;  // inside the region but in no triangle or in two; outside but covered
  double regionArea = 0.0;
  double triangleArea = 0.0;
  double worstOffSurface = 0.0;  // the shared points' distance from the surface
  double worstBulge = 0.0;       // centroid distance from the surface over the longest side
};

// The face preparation of the shaded path: loops from the edge samples, normalised and closed,
// cut at the seams and assembled into regions on closed surfaces, with their boundary edges.
// False when the face gives no loops to triangulate.
inline bool prepareShadedFace(wrFaceLoops& loops, const OdBrFace& face,
                              const wrEdgeSampleTable& table) {
  wrSurface& adapter = loops.adapter();
  bool flip = paramOrientationFlip(adapter);
  if (!loops.buildLoops(face, table)) return false;
  loops.normaliseLoops(flip, false, false);
  loops.closeAllLoops();
  const OdGeSurface& surface = adapter.geSurface();
  const OdGeTol tol(1e-10, 1e-10);
  if (surface.isClosedInU(tol) || surface.isClosedInV(tol)) {
    wrParamBox box(adapter, loops.points(), loops.edgePool(), loops.nodePool());
    wrLoneLoopOrientation(loops, flip);
    box.splitLoops(loops);
    if (flip) {
      box.flipKinds();
      loops.flipLoopKinds();
    }
    box.sortSides();
    if (!box.addCorners(loops)) return false;
    box.sortSides();
    loops.addBoundaryEdges();
    if (!box.assembleRegions(loops, true)) return false;
  } else {
    if (loops.removeDegenerateLoops()) return false;
    if (flip) loops.flipLoopKinds();
    if (loops.loops().size() == 1 && loops.loops().front().kind == 1)
      adapter.setWindingFlipped(true);
    loops.addBoundaryEdges();
  }
  loops.fuseCoincidentNodes();
  loops.removeDegenerateLoops();
  return !loops.loops().empty();
}

inline double triangleArea(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c) {
  return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

// Even-odd inside test over the loops' segments.
inline bool insideLoops(const std::vector<std::vector<OdGePoint2d>>& loops, const OdGePoint2d& p) {
  bool inside = false;
  for (const auto& loop : loops)
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const OdGePoint2d& a = loop[i];
      const OdGePoint2d& b = loop[(i + 1) % loop.size()];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
        inside = !inside;
    }
  return inside;
}

// The region's area as the platform tessellator fills the loops (even-odd).
inline double regionArea(const std::vector<std::vector<OdGePoint2d>>& loops) {
  OdGePoint2dArray points;
  OdGeTess2 tess;
  std::vector<std::vector<std::int32_t>> contours;
  for (const auto& loop : loops) {
    auto& contour = contours.emplace_back();
    for (const OdGePoint2d& p : loop) {
      contour.push_back(std::int32_t(points.size()));
      points.push_back(p);
    }
  }
  tess.setPoints(points);
  for (const auto& contour : contours) tess.addContour(contour.data(), unsigned(contour.size()));
  std::vector<OdGeTess2::Triangle> result;
  tess.triangulate(result);
  double area = 0.0;
  for (const auto& t : result)
    area += std::fabs(
        triangleArea(tess.point(t.v[0].index), tess.point(t.v[1].index), tess.point(t.v[2].index)));
  return area;
}

inline std::vector<std::vector<OdGePoint2d>> loopPolygons(const wrFaceLoops& loops) {
  std::vector<std::vector<OdGePoint2d>> polygons;
  for (const wrFaceLoop& loop : loops.loops()) {
    auto& polygon = polygons.emplace_back();
    for (const stNode* n : loop.nodes) polygon.push_back(n->point());
  }
  return polygons;
}

// Samples the loops' box at random points (a fixed seed) and measures the triangles' fit.
inline TriangleFit fitTriangles(const std::vector<std::vector<OdGePoint2d>>& loops,
                                const std::vector<UvTriangle>& triangles,
                                const OdGeSurface& surface, int sampleCount = 400) {
  TriangleFit fit;
  fit.regionArea = regionArea(loops);
  OdGeExtents2d box;
  for (const auto& loop : loops)
    for (const OdGePoint2d& p : loop) box.addPoint(p);
  if (!box.isValidExtents()) return fit;
  for (const UvTriangle& t : triangles) {
    fit.triangleArea += std::fabs(triangleArea(t.uv[0], t.uv[1], t.uv[2]));
    const OdGePoint2d mid((t.uv[0].x + t.uv[1].x + t.uv[2].x) / 3.0,
                          (t.uv[0].y + t.uv[1].y + t.uv[2].y) / 3.0);
    const OdGePoint3d flat = t.xyz[0] + ((t.xyz[1] - t.xyz[0]) + (t.xyz[2] - t.xyz[0])) / 3.0;
    const double longest = std::max({t.xyz[0].distanceTo(t.xyz[1]), t.xyz[1].distanceTo(t.xyz[2]),
                                     t.xyz[2].distanceTo(t.xyz[0])});
    if (longest > 1e-9)
      fit.worstBulge = std::max(fit.worstBulge, surface.evalPoint(mid).distanceTo(flat) / longest);
  }
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> u(box.minPoint().x, box.maxPoint().x);
  std::uniform_real_distribution<double> v(box.minPoint().y, box.maxPoint().y);
  for (int s = 0; s < sampleCount; ++s) {
    const OdGePoint2d p(u(random), v(random));
    int covering = 0;
    for (const UvTriangle& t : triangles) {
      double a0 = triangleArea(t.uv[0], t.uv[1], p), a1 = triangleArea(t.uv[1], t.uv[2], p),
             a2 = triangleArea(t.uv[2], t.uv[0], p);
      if ((a0 > 0 && a1 > 0 && a2 > 0) || (a0 < 0 && a1 < 0 && a2 < 0)) ++covering;
    }
    ++fit.samples;
    if (covering != (insideLoops(loops, p) ? 1 : 0)) ++fit.misplaced;
  }
  return fit;
}

// The graph triangles with their 3D corners: the shared point of a boundary node, the surface
// point of an interior one.
inline std::vector<UvTriangle> graphTriangles(const std::vector<stTriangle>& triangles,
                                              const OdGeSurface& surface,
                                              const OdGePoint3dArray& points, double& offSurface) {
  std::vector<UvTriangle> out;
  for (const stTriangle& t : triangles) {
    UvTriangle& u = out.emplace_back();
    for (int k = 0; k < 3; ++k) {
      const stNode* n = t.nodes[k];
      u.uv[k] = n->point();
      const OdGePoint3d onSurface = surface.evalPoint(n->point());
      if (n->pointIndex >= 0 && std::size_t(n->pointIndex) < points.size()) {
        u.xyz[k] = points[std::size_t(n->pointIndex)];
        offSurface = std::max(offSurface, u.xyz[k].distanceTo(onSurface));
      } else {
        u.xyz[k] = onSurface;
      }
    }
  }
  return out;
}

inline std::vector<UvTriangle> gridTriangles(const std::vector<wrGridVertex>& records,
                                             const std::vector<std::int32_t>& faceList,
                                             const OdGeSurface& surface) {
  std::vector<UvTriangle> out;
  for (std::size_t f = 0; f + 3 < faceList.size(); f += 4) {
    EXPECT_EQ(faceList[f], 3);
    UvTriangle& u = out.emplace_back();
    for (int k = 0; k < 3; ++k) {
      const wrGridVertex& r = records.at(std::size_t(faceList[f + 1 + std::size_t(k)]));
      u.uv[k] = r.uv;
      u.xyz[k] = r.hasPoint ? r.point : surface.evalPoint(r.uv);
    }
  }
  return out;
}

struct TriangulationTally {
  int curvedFaces = 0;
  int prepared = 0;
  int triangulated = 0;
  int nurbsGrids = 0;
  std::size_t triangles = 0;
  // Sides inside a face (not its boundary) with a triangle on one side only: a crack.
  int openInteriorSides = 0;
  double worstBulge = 0.0;
};

// Triangle sides that are no segment of the face's loops (so inside the face) with a triangle
// on one side only: cracks.
inline int openInteriorSides(const std::vector<stTriangle>& triangles, const wrFaceLoops& loops) {
  std::set<std::pair<const stNode*, const stNode*>> boundary;
  for (const wrFaceLoop& loop : loops.loops())
    for (std::size_t i = 0; i < loop.nodes.size(); ++i) {
      const stNode* a = loop.nodes[i];
      const stNode* b = loop.nodes[(i + 1) % loop.nodes.size()];
      boundary.insert({a, b});
      boundary.insert({b, a});
    }
  int open = 0;
  for (const stTriangle& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const stEdge* e = t.nodes[k]->findStarEdge(t.nodes[(k + 1) % 3]);
      if (!e) {
        ++open;
        continue;
      }
      if (boundary.count({e->a, e->b}) == 0 && (e->tri[0] == -1 || e->tri[1] == -1)) ++open;
    }
  return open;
}

inline void expectFits(const TriangleFit& fit, double size, const std::string& where) {
  EXPECT_LE(fit.misplaced, std::max(2, fit.samples / 100)) << where;
  EXPECT_NEAR(fit.triangleArea, fit.regionArea, 0.01 * fit.regionArea + 1e-12) << where;
  EXPECT_LE(fit.worstOffSurface, 1e-5 * size) << where;
  EXPECT_LE(fit.worstBulge, 0.25) << where;
}

// Triangulates every curved face of the B-rep over its grid (and every NURBS face over its
// cell grid too) and checks each result's fit.
inline void checkCurvedFaces(const OdBrBrep& brep, double size, TriangulationTally& tally,
                             const std::set<std::int64_t>& skipped, const std::string& where) {
  wrRenderSettings settings;
  wrFaceTable faces;
  faces.build(brep, &settings);
  OdGePoint3dArray points;
  wrEdgeSampleTable table(points);
  ASSERT_TRUE(table.build(brep, faces, settings, nullptr)) << where;
  stNodePool nodes;
  stEdgePool edges;
  OdGeLineSeg2d scratch;
  for (const auto& [key, entry] : faces) {
    const OdGeSurface& surface = entry.adapter->geSurface();
    if (surface.type() == OdGe::kPlane || skipped.count(key)) continue;
    const std::string face =
        where + " face " + std::to_string(entry.index) + " kind " + std::to_string(surface.type());
    ++tally.curvedFaces;
    wrFaceLoops loops(*entry.adapter, points, &edges, nodes);
    if (prepareShadedFace(loops, entry.face, table)) {
      ++tally.prepared;
      ASSERT_TRUE(loops.subdivideToLattice(*entry.adapter, true, nullptr, scratch)) << face;
      std::vector<stTriangle> triangles;
      ASSERT_TRUE(wrTriangulateOverGrid(loops, triangles)) << face;
      tally.triangulated += triangles.empty() ? 0 : 1;
      tally.triangles += triangles.size();
      tally.openInteriorSides += openInteriorSides(triangles, loops);
      TriangleFit fit;
      const std::vector<UvTriangle> lifted =
          graphTriangles(triangles, surface, points, fit.worstOffSurface);
      const double off = fit.worstOffSurface;
      fit = fitTriangles(loopPolygons(loops), lifted, surface);
      fit.worstOffSurface = off;
      tally.worstBulge = std::max(tally.worstBulge, fit.worstBulge);
      expectFits(fit, size, face);
      if (surface.type() == OdGe::kNurbSurface) {
        wrRenderSettings working = settings;
        std::vector<wrGridVertex> records;
        std::vector<std::int32_t> faceList;
        wrTriangulateNurbsCells(loops, working, records, faceList);
        ++tally.nurbsGrids;
        const std::vector<UvTriangle> cells = gridTriangles(records, faceList, surface);
        EXPECT_FALSE(cells.empty()) << face;
        TriangleFit gridFit = fitTriangles(loopPolygons(loops), cells, surface);
        EXPECT_LE(gridFit.misplaced, std::max(2, gridFit.samples / 100)) << face << " cells";
        EXPECT_NEAR(gridFit.triangleArea, gridFit.regionArea, 0.01 * gridFit.regionArea + 1e-12)
            << face << " cells";
      }
    }
    nodes.rewind();
    edges.rewind();
  }
}

}  // namespace rendertest
