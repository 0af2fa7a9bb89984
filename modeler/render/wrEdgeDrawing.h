// Drawing the edges of a B-rep as curves: every edge (all-edge drawing), the edges that bound
// no face (free-edge drawing, after shaded faces), or the edges met walking every loop of every
// face (face-loop drawing, an edge shared by two faces drawn once for each). Each edge goes out
// with its own colour when it has one and with GS marker 4k + 2, k its 1-based position in the
// B-rep's edge traversal. Elliptical arcs go out as arcs, ellipses or circles, line segments as
// two-point polylines, NURBS curves as NURBS, other curves as polylines sampled within the
// drawing's curve deviation.
//
// An edge without a curve (the apex of a cone) is a point of the model and draws nothing. An
// edge whose curve the model cannot make yet draws nothing either, and the drawers answer how
// many distinct such edges they met, so that the caller can say so.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrEdge.h"

// Each answers the number of edges left undrawn because their curve could not be made; 0 with a
// null draw object, which draws nothing and reads nothing.
int wrDrawAllEdges(const OdBrBrep& brep, OdGiCommonDraw* drawObject);
int wrDrawFreeEdges(const OdBrBrep& brep, OdGiCommonDraw* drawObject);
int wrDrawEdgesMode8(const OdBrBrep& brep, OdGiCommonDraw* drawObject);
// Every edge that bounds one of the faces (keyed as the face table keys them), once, in edge
// order: the outline of faces that shaded drawing could not shade.
int wrDrawEdgesOfFaces(const OdBrBrep& brep, OdGiCommonDraw* drawObject,
                       const std::unordered_set<std::int64_t>& faceKeys);

// What became of one edge.
enum class wrEdgeOutcome {
  kDrawn,
  // The edge has no curve: nothing to draw.
  kNoCurve,
  // The edge has a curve the model cannot make (or no end points for a straight edge).
  kUnreadable,
};

// Draws one edge's curve in the curve's direction into a geometry sink.
wrEdgeOutcome wrDrawEdgeCurve(const OdBrEdge& edge, OdGiGeometry& geometry, double deviation);

// The point of the edge's first vertex; the origin when it has none.
OdGePoint3d wrEdgeStartPoint(const OdBrEdge& edge);

// The points of the edge's first and second vertex (either output may be null); false unless
// both exist. Errors of the access layer give false.
bool edgeEndPoints(const OdBrEdge& edge, OdGePoint3d* start, OdGePoint3d* end);

// Appends every edge of the B-rep in edge-traversal order; true.
bool wrCollectEdges(std::vector<OdBrEdge>& list, const OdBrBrep& brep);

// The marker 4(i + 1) + 2 of the first entry i that is the same edge; -1 when none is.
std::int32_t wrEdgeMarkerIn(const std::vector<OdBrEdge>& list, const OdBrEdge& edge);

// The edge list of face-loop drawing with a lookup by interface, so that finding an edge's
// marker does not scan the list; it answers as wrEdgeMarkerIn does.
class wrEdgeMarkers {
 public:
  explicit wrEdgeMarkers(const OdBrBrep& brep);
  std::int32_t markerOf(const OdBrEdge& edge) const;

 private:
  std::vector<OdBrEdge> m_edges;
  std::unordered_map<const OdIBrEntity*, std::int32_t> m_markers;
};

// The distinct edges a drawing left out.
class wrUndrawnEdges {
 public:
  void add(const OdBrEdge& edge) { m_edges.insert(edge.brInterface()); }
  int count() const { return int(m_edges.size()); }

 private:
  std::unordered_set<const OdIBrEntity*> m_edges;
};
