#pragma once
// The records a builder makes when it turns platform geometry into a new model: vertices
// shared by position, the spline surface of a platform NURBS surface, the interpolated curve
// that carries an edge's parameter-space curve, and the edges and coedges between them.
#include <vector>
#include "modeler/model/topology/AcisTopology.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeSurface.h"

namespace ACIS {

class File;
class Intcurve;
class Spline;
class Surface;

// True with the index of the first point from `start` on that coincides with `point` within
// the default tolerance; false for an empty array or no match. A start past the end is the
// kernel's invalid-index error.
bool findPoint(const std::vector<OdGePoint3d>& points, const OdGePoint3d& point, int& index,
               int start = 0);

// One per build: the vertices made so far and their positions. The vertices belong to the
// model. Shared vertices are found by a linear search: a build of n vertices makes O(n^2)
// comparisons, which the models built this way (a face or a few) never notice.
class builderVertexCache {
 public:
  explicit builderVertexCache(File* file) : m_file(file) {}

  File* file() const { return m_file; }
  const std::vector<Vertex*>& vertices() const { return m_vertices; }
  const std::vector<OdGePoint3d>& points() const { return m_points; }

  // The vertex at a coinciding position, else a new point record and vertex on it.
  // ABException 1 when a record cannot be made.
  Vertex* vertexAt(const OdGePoint3d& point);
  // A new "spline-surface" record on an exact subtype holding the NURBS surface's data, its
  // forms and singularities; none for a surface of any other kind.
  Spline* splineSurfaceFor(const OdGeSurface& surface);
  // A new interpolated curve whose subtype lies on the surface record with the 2D curve as
  // its parameter-space curve; none without a 2D curve or a surface record with a definition,
  // or when a record cannot be made.
  Intcurve* intcurveWithParamCurve(const OdGeCurve3d& curve, const OdGeNurbCurve2d* paramCurve,
                                   Surface* surface);
  // A new edge on the curve record between the cached vertices at the curve's ends: a
  // tolerant edge when the tolerance is above 0. None unless the surface record is a spline
  // surface.
  Edge* makeEdge(const OdGeCurve3d& curve, ENTITY* curveRecord, ENTITY* surface, double tolerance);

 private:
  File* m_file;
  std::vector<Vertex*> m_vertices;
  std::vector<OdGePoint3d> m_points;
};

// A new coedge on the edge, reversed when the flag is set; none when memory runs out.
Coedge* makeCoedge(Edge* edge, bool reversed);
// A new tolerant coedge on the edge over the parameter range; none when memory runs out.
Coedge* makeTcoedge(Edge* edge, bool reversed, double startParam, double endParam);

}  // namespace ACIS
