// The edge samples of one shaded drawing: every edge of a B-rep sampled once in 3D, and the
// same samples mapped into the (u, v) space of every face that uses the edge, with samples
// added where an edge crosses a seam, meets a pole's corner or jumps further than a face's
// grid step, so that neighbouring faces are bounded by the same 3D points.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrFaceTable.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeNurbCurve2d.h"

// The bound of the inversions of one B-rep's samples on faces whose edges have no parameter
// curves (`wrInversionBudget`, as bicubic ones): 2048 for a B-rep of up to 32 faces
// (`kSampleInversionsPerBrep`), 64 for each face of a larger one. Sampling grows with the
// faces, as the rest of the drawing does: a body converted from a mesh takes 8 a face (two
// samples of each straight edge on each of its two faces), so a bound for the whole B-rep
// alone left every such body of more than 256 faces unshaded. A B-rep past its bound is drawn
// as its edges and isolines.
constexpr std::int64_t kSampleInversionsPerFace = 64 * 16;
// The bound of a B-rep whose faces have `faces` adapters.
constexpr std::int64_t wrSampleInversionBound(std::size_t faces) {
  return std::max(kSampleInversionsPerBrep, std::int64_t(faces) * kSampleInversionsPerFace);
}

// One use of an edge by a face's loop.
struct wrCoedgeSamples {
  const wrFaceEntry* face = nullptr;
  OdGePoint2dArray uv;
  std::unique_ptr<OdGeNurbCurve2d> pcurve;
  double paramOffset = 0.0;
  OdBrLoopEdgeTraverser coedge;
};

struct wrEdgeSamples {
  double period = 0.0;
  std::vector<std::int32_t> pointIndex;
  OdGeDoubleArray param;
  bool isNurbsCurve = false;
  OdBrEdge edge;
  std::vector<wrCoedgeSamples> uses;

  std::size_t count() const { return param.size(); }
};

struct wrVertexLoopUse {
  const wrFaceEntry* face = nullptr;
  OdGePoint2dArray uv;
};

// A loop of one vertex (a cone's apex): the vertex's image in its face's (u, v).
struct wrVertexLoop {
  std::vector<std::int32_t> pointIndex;
  OdBrLoop loop;
  std::vector<wrVertexLoopUse> uses;
};

// The most samples one edge may get.
inline constexpr std::size_t kMaxEdgeSamples = 50000;

class wrEdgeSampleTable {
 public:
  explicit wrEdgeSampleTable(OdGePoint3dArray& points) : m_points(points) {}

  // False when an edge cannot be sampled into the faces that use it (too many samples, or
  // equal parameters too far apart on a surface that is not NURBS).
  bool build(const OdBrBrep& brep, const wrFaceTable& faceTable, const wrRenderSettings& settings,
             const wrIsolineRequest* context);

  const wrEdgeSamples* find(const OdBrEdge& edge) const;
  const std::vector<wrVertexLoop>& vertexLoops() const { return m_vertexLoops; }
  OdGePoint3dArray& points() const { return m_points; }
  std::size_t edgeCount() const { return m_edges.size(); }
  const std::map<std::int64_t, wrEdgeSamples>& edges() const { return m_edges; }

  static std::int64_t keyOf(const OdBrEdge& edge) {
    return std::int64_t(reinterpret_cast<std::intptr_t>(edge.brInterface()));
  }

 private:
  bool addLoopEdges(OdBrLoopEdgeTraverser& coedges, const wrRenderSettings& settings,
                    const wrIsolineRequest* context);
  void addVertexLoop(const OdBrLoop& loop, const wrIsolineRequest* context);
  bool mapCoedge(wrEdgeSamples& record, std::size_t use, const OdGeCurve3d& curve,
                 const wrIsolineRequest* context, double gap, double t0);

  std::map<std::int64_t, wrEdgeSamples> m_edges;
  OdGeNurbCurve2d m_scratchPcurve;
  std::vector<wrVertexLoop> m_vertexLoops;
  const wrFaceTable* m_faceTable = nullptr;
  OdGePoint3dArray& m_points;
};

// Sample mapping of the edge sampling: the (u, v) of sample b in one use, with the samples a
// corner of a doubly closed surface needs; inserted counts the samples added before b.
bool mapSample(std::size_t b, wrSurface& adapter, wrEdgeSamples& record, std::size_t use,
               const OdGeCurve3d& curve, int& inserted, double hint, double uTol, double vTol,
               OdGePoint3dArray& points);
// One sample inserted at index into every array of the record, each use's (u, v) its own.
void insertSample(wrEdgeSamples& record, std::size_t index, std::int32_t pointIndex, double t,
                  const OdGeSurface* ownSurface, const OdGePoint2d& ownUv, const OdGePoint3d& point,
                  double hint);
void removeSample(wrEdgeSamples& record, std::size_t index);
// Walks from ta towards tb for the parameter whose (u, v) lies on the seam of coord.
bool findSeamCrossing(int coord, double ta, double tb, const OdGeCurve3d& curve,
                      const OdGeCurve2d* pcurve, double paramOffset, wrSurface& adapter,
                      const OdGeInterval& range, bool upperSide, OdGePoint2d& uv, double& t,
                      OdGePoint3d& point, double hint);
