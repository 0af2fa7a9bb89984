/*
 * Builds model records from platform curves and surfaces, all in the file the cache was given. The
 * spline surface record comes first, since both the interpolated curve and the edge are refused
 * without one. Making an edge looks up or creates its end vertices by position, which is how edges
 * that meet come to share a vertex; coedges are then put on the finished edge. Unsuitable input
 * mostly gives a null result, but a vertex that cannot be made raises an exception, and makeEdge
 * lets it pass to its caller.
 */
#include "modeler/model/records/BuilderRecords.h"
#include <memory>
#include <new>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "modeler/model/topology/TolerantTopology.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// Bs_Sing of one direction from the platform's property word.
int singularityOf(int properties) {
  if (properties & OdGeNurbSurface::kPoleAtMin) return kBsSingLow;
  if (properties & OdGeNurbSurface::kPoleAtMax) return kBsSingHigh;
  if (properties & OdGeNurbSurface::kPoleAtBoth) return kBsSingBoth;
  return kBsSingNone;
}

// Bs_Form of one direction: periodic wins over closed; a direction that is neither keeps
// the default.
int formOf(bool closed, int properties, int current) {
  if (properties & OdGeNurbSurface::kPeriodic) return kBsPeriodic;
  return closed ? kBsClosed : current;
}

}  // namespace

bool findPoint(const std::vector<OdGePoint3d>& points, const OdGePoint3d& point, int& index,
               int start) {
  // An empty list answers before the start is checked, so with no points even a bad start gives
  // false. Otherwise a start equal to the size is allowed and finds nothing: with 3 points, 3
  // returns false and 4 throws. The index is written only on a match.
  if (points.empty()) return false;
  if (start < 0 || std::size_t(start) > points.size()) throw OdError_InvalidIndex();
  for (std::size_t i = std::size_t(start); i < points.size(); ++i)
    if (points[i].isEqualTo(point)) {
      index = int(i);
      return true;
    }
  return false;
}

Vertex* builderVertexCache::vertexAt(const OdGePoint3d& point) {
  int index = 0;
  // Entry i of m_points is the position of entry i of m_vertices, so an index found in one list is
  // used in the other. Anything that reorders or removes entries must treat both alike.
  if (findPoint(m_points, point, index)) return m_vertices[std::size_t(index)];
  if (!m_file) throw ABException(1);
  try {
    Vertex* vertex = acisNewVertexAt(m_file, point);
    m_vertices.push_back(vertex);
    m_points.push_back(point);
    return vertex;
  } catch (const std::bad_alloc&) {
    // Running out of memory is reported with the same code as a missing file.
    throw ABException(1);
  }
}

Spline* builderVertexCache::splineSurfaceFor(const OdGeSurface& surface) {
  // The type test must come before the static_cast below, which checks nothing itself.
  if (surface.type() != OdGe::kNurbSurface || !m_file) return nullptr;
  const auto& nurbs = static_cast<const OdGeNurbSurface&>(surface);
  // The subtype's own ranges stay unset: the B-spline surface's knots give its extent.
  auto* exact = m_file->createSubtype<Exact_spl_sur>();
  auto data = std::make_unique<BS3_Surface>(nurbs);
  // The current form is passed in so that a direction neither closed nor periodic keeps what the
  // BS3_Surface constructor set.
  data->setUForm(formOf(nurbs.isClosedInU(), nurbs.propertiesInU(), data->uForm()));
  data->setVForm(formOf(nurbs.isClosedInV(), nurbs.propertiesInV(), data->vForm()));
  data->setUSingularity(singularityOf(nurbs.propertiesInU()));
  data->setVSingularity(singularityOf(nurbs.propertiesInV()));
  // Ownership passes to the subtype here and data is empty afterwards, so forms and singularities
  // have to be set before this line.
  exact->setApproximation(std::move(data));
  auto* record = m_file->create<Spline>();
  record->spline().setSubtype(exact);
  record->spline().setSense(false);
  return record;
}

Intcurve* builderVertexCache::intcurveWithParamCurve(const OdGeCurve3d& curve,
                                                     const OdGeNurbCurve2d* paramCurve,
                                                     Surface* surface) {
  if (!paramCurve || !surface || !m_file) return nullptr;
  auto* spline = dynamic_cast<Spline*>(surface);
  if (!spline || !spline->spline().subtype()) return nullptr;
  // The 3D B-spline: the curve itself when it is one, else its NURBS form.
  OdGeNurbCurve3d nurbs;
  // The type tag makes each static_cast valid. Any other curve kind leaves before a subtype or
  // record has been created, so nothing unused stays in the file.
  switch (curve.type()) {
    case OdGe::kNurbCurve3d:
      nurbs = static_cast<const OdGeNurbCurve3d&>(curve);
      break;
    case OdGe::kLineSeg3d:
      nurbs = OdGeNurbCurve3d(static_cast<const OdGeLineSeg3d&>(curve));
      break;
    case OdGe::kCircArc3d:
      nurbs = OdGeNurbCurve3d(static_cast<const OdGeCircArc3d&>(curve));
      break;
    case OdGe::kEllipArc3d:
      nurbs = OdGeNurbCurve3d(static_cast<const OdGeEllipArc3d&>(curve));
      break;
    default:
      return nullptr;
  }
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots(1e-9);
  OdGePoint2dArray points2d;
  OdGeDoubleArray weights;
  paramCurve->getDefinitionData(degree, rational, periodic, knots, points2d, weights);
  OdGePoint3dArray points;
  // setOnSurface is given 3D points, so the parameter-space control points are lifted with z = 0:
  // (u, v) becomes (u, v, 0).
  for (const OdGePoint2d& p : points2d) points.append(OdGePoint3d(p.x, p.y, 0.0));

  // The subtype shares the surface record's spline subtype through a definition of its own.
  auto onSurface = std::make_unique<SplineDef>(m_file);
  onSurface->setSubtype(spline->spline().subtype());
  onSurface->setSense(spline->spline().sense());
  auto* subtype = m_file->createSubtype<Par_int_cur>();
  // The first argument is the curve in space; the degree, knots, points, weights and periodic flag
  // all describe the parameter-space curve.
  subtype->setOnSurface(BS3_Curve(nurbs), 0.001, std::move(onSurface), degree, knots, points,
                        weights, periodic);
  auto* record = m_file->create<Intcurve>();
  record->intcurve().setSubtype(subtype);
  return record;
}

Edge* builderVertexCache::makeEdge(const OdGeCurve3d& curve, ENTITY* curveRecord, ENTITY* surface,
                                   double tolerance) {
  // The surface is only checked, not stored in the edge. Checking it before the vertex lookups
  // means a refused call adds no vertices.
  if (!surface || !m_file ||
      !keywordEqualsNoCase(surface->typeName(m_file->version()), "spline-surface"))
    return nullptr;
  // For a closed curve the second lookup finds the vertex of the first, so the edge starts and
  // ends at the same vertex.
  Vertex* start = vertexAt(curve.startPoint());
  Vertex* end = vertexAt(curve.endPoint());
  try {
    if (tolerance > 0.0) return m_file->create<Tedge>(curveRecord, start, end, false, tolerance);
    return m_file->create<Edge>(curveRecord, start, end, false);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Coedge* makeCoedge(Edge* edge, bool reversed) {
  // The coedge is created in the edge's own file, so an edge without a file gives none.
  if (!edge || !edge->file()) return nullptr;
  try {
    return edge->file()->create<Coedge>(edge, reversed);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Coedge* makeTcoedge(Edge* edge, bool reversed, double startParam, double endParam) {
  // As in makeCoedge, the edge supplies the file. The parameters are passed on as given, without
  // ordering or range checks.
  if (!edge || !edge->file()) return nullptr;
  try {
    return edge->file()->create<Tcoedge>(edge, reversed, startParam, endParam);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace ACIS
