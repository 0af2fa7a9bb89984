// MPolygon loops taken from polylines and circles.
#include <cmath>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/hatches/OdDbMPolygon.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

bool sameNormal(const OdGeVector3d& a, const OdGeVector3d& b) {
  return std::fabs(a.x - b.x) <= OdGeDefaultTol && std::fabs(a.y - b.y) <= OdGeDefaultTol &&
         std::fabs(a.z - b.z) <= OdGeDefaultTol;
}

// Vertices and bulges of a plane with normal `normal` at `elevation`, as seen in the MPolygon's
// plane. In a plane of the same normal they stay as they are, whatever the elevations. Seen
// from the back of their own plane, arcs turn the other way: their bulges change sign.
void intoPlane(const OdDbHatchImpl& fill, const OdGeVector3d& normal, double elevation,
               std::vector<OdGePoint2d>& vertices, std::vector<double>& bulges) {
  if (sameNormal(normal, fill.m_normal)) return;
  const OdGeMatrix3d toPlane =
      OdGeMatrix3d::worldToPlane(fill.m_normal) * OdGeMatrix3d::planeToWorld(normal);
  for (OdGePoint2d& v : vertices) {
    const OdGePoint3d p = toPlane * OdGePoint3d(v.x, v.y, elevation);
    v.set(p.x, p.y);
  }
  if (normal.dotProduct(fill.m_normal) < 0.0)
    for (double& bulge : bulges) bulge = -bulge;
}

}  // namespace

OdResult OdDbMPolygon::addLoopFrom2dPolyline(const OdDb2dPolyline* polyline, bool rejectCrossing,
                                             double tolerance) {
  std::vector<OdGePoint2d> vertices;
  std::vector<double> bulges;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline)) {
    const auto* vertex = dynamic_cast<const OdDb2dVertex*>(object.get());
    if (!vertex) continue;
    const OdGePoint3d p = vertex->position();
    vertices.emplace_back(p.x, p.y);
    bulges.push_back(vertex->bulge());
  }
  intoPlane(mpolygonImpl()->fill(), polyline->normal(), polyline->elevation(), vertices, bulges);
  return addLoop(vertices, bulges, rejectCrossing, tolerance);
}

OdResult OdDbMPolygon::addLoopFromLwPolyline(const OdDbPolyline* polyline, bool rejectCrossing,
                                             double tolerance) {
  std::vector<OdGePoint2d> vertices;
  std::vector<double> bulges;
  for (unsigned i = 0; i < polyline->numVerts(); ++i) {
    vertices.push_back(polyline->point2dAt(i));
    bulges.push_back(polyline->bulgeAt(i));
  }
  intoPlane(mpolygonImpl()->fill(), polyline->normal(), polyline->elevation(), vertices, bulges);
  return addLoop(vertices, bulges, rejectCrossing, tolerance);
}

OdResult OdDbMPolygon::addLoopFromCircle(const OdDbCircle* circle, bool rejectCrossing,
                                         double tolerance) {
  // Seen from the MPolygon's plane whatever the circle's own plane: two half circles.
  const OdGePoint3d c =
      OdGeMatrix3d::worldToPlane(mpolygonImpl()->fill().m_normal) * circle->centerPoint();
  const double r = circle->radiusValue();
  return addLoop({OdGePoint2d(c.x + r, c.y), OdGePoint2d(c.x - r, c.y)}, {1.0, 1.0}, rejectCrossing,
                 tolerance);
}
