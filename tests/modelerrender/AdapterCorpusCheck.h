// What the corpus tests check of a solid model's faces: every face gets a surface adapter, and
// every coedge of every face traces into the face's parameter space as a polyline whose ends
// land on the coedge's own ends (through its parameter-space curve when that one matches its
// edge, through point inversion otherwise).
#pragma once

#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrFaceTable.h"
#include "platform/ge/OdGeExtents3d.h"

namespace rendertest {

struct AdapterTally {
  int faces = 0;
  int adapters = 0;
  std::map<int, int> kinds;  // of the adapters' surfaces
  int traced = 0;
  int throughPcurve = 0;
  int pointEdges = 0;  // edges without a curve: a cone's apex
  int poleImages = 0;  // vertex loops on a pole, imaged as the pole's side
};

// A loop of one vertex on a pole of the surface (a cone's apex): its image is a polyline along
// the pole's side, every point of which is the vertex.
inline void checkVertexLoop(wrSurface& adapter, const OdBrLoop& loop, double tol,
                            AdapterTally& tally, const std::string& where) {
  OdBrLoopVertexTraverser vertices;
  if (vertices.setLoop(loop) != odbrOK || !adapter.hasDegenerateSide(kDegenerateAny)) return;
  const OdGePoint3d point = vertices.getVertex().getPoint();
  OdGePoint2dArray uv;
  adapter.vertexImage(point, &uv, nullptr);
  ASSERT_GE(uv.size(), 2u) << where;
  for (const OdGePoint2d& p : uv)
    EXPECT_LE(adapter.geSurface().evalPoint(p).distanceTo(point), tol) << where;
  ++tally.poleImages;
}

inline double brepSize(const OdBrBrep& brep) {
  OdGeExtents3d box;
  OdBrBrepVertexTraverser vertices;
  if (vertices.setBrep(brep) != odbrOK) return 1.0;
  for (; !vertices.done(); vertices.next()) box.addPoint(vertices.getVertex().getPoint());
  return std::max(1.0, box.minPoint().distanceTo(box.maxPoint()));
}

inline void checkCoedge(wrSurface& adapter, const OdBrLoopEdgeTraverser& coedges, double tol,
                        AdapterTally& tally, const std::string& where) {
  const OdBrEdge edge = coedges.getEdge();
  const std::unique_ptr<OdGeCurve3d> curve = edge.getCurve();
  if (!curve) {
    ++tally.pointEdges;
    return;
  }
  OdGePoint3d first, second;
  if (!edgeEndPoints(edge, &first, &second)) {
    OdGeInterval interval;
    curve->getInterval(interval);
    first = curve->evalPoint(interval.lowerBound());
    second = curve->evalPoint(interval.upperBound());
  }
  const bool withEdge = coedges.getEdgeOrientToLoop();
  OdGeNurbCurve2d pcurve;
  int status = 0;
  const bool usePcurve =
      coedgeParamCurve(coedges, edge, curve.get(), adapter.geSurface(), pcurve, status);
  tally.throughPcurve += usePcurve ? 1 : 0;
  OdGePoint2dArray uv;
  adapter.traceEdge(first, second, edge.getOrientToCurve(), withEdge, *curve,
                    usePcurve ? &pcurve : nullptr, &uv);
  ASSERT_GE(uv.size(), 2u) << where;
  for (const OdGePoint2d& p : uv) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << where;
  // The coedge's ends in loop direction.
  const OdGePoint3d& from = withEdge ? first : second;
  const OdGePoint3d& to = withEdge ? second : first;
  const OdGeSurface& surface = adapter.geSurface();
  EXPECT_LE(surface.evalPoint(uv.first()).distanceTo(from), tol) << where;
  EXPECT_LE(surface.evalPoint(uv.last()).distanceTo(to), tol) << where;
  ++tally.traced;
}

// Checks the faces of one model, adding to the tally.
inline void checkAdapters(const OdBrBrep& brep, AdapterTally& tally) {
  const double tol = 1e-5 * brepSize(brep);
  wrRenderSettings settings;
  wrFaceTable table;
  table.build(brep, &settings);
  tally.faces += table.faceCount();
  tally.adapters += int(table.size());
  for (const auto& [key, entry] : table) {
    wrSurface& adapter = *entry.adapter;
    ++tally.kinds[adapter.geSurface().type()];
    adapter.curveDeviation = 1e-3 * brepSize(brep);
    OdBrFaceLoopTraverser loops;
    if (loops.setFace(entry.face) != odbrOK) continue;
    for (; !loops.done(); loops.next()) {
      OdBrLoopEdgeTraverser coedges;
      const std::string where = "face " + std::to_string(entry.index) + " kind " +
                                std::to_string(adapter.geSurface().type());
      if (coedges.setLoop(loops.getLoop()) != odbrOK) {
        checkVertexLoop(adapter, loops.getLoop(), tol, tally, where);
        continue;
      }
      for (; !coedges.done(); coedges.next()) checkCoedge(adapter, coedges, tol, tally, where);
    }
  }
}

}  // namespace rendertest
