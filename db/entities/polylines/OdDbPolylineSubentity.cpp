// Selection of the segments and vertices of the lightweight and 2D polylines: a selection
// marker is the number of the vertex a segment starts at, counted from 1, the same number the
// drawing gives the segment.
#include "db/entities/polylines/OdDbPolylineSubentity.h"
#include <cmath>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineSegmentEntity.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/kernel/OdError.h"

namespace {
// A bulge of exactly this size still counts as straight, in both polyline classes below.
constexpr double kStraightBulge = 1e-10;

// Whether `index` (from 1) names one of `count` vertices.
bool namesVertex(OdGsMarker index, std::size_t count) {
  // With 4 vertices the markers 1 to 4 pass; 0, negative numbers and 5 do not.
  return index > 0 && std::size_t(index) <= count;
}

// Both answers of a polyline whose markers number its `count` vertices.
OdResult pathsAtMarker(const OdDbObject* polyline, std::size_t count, OdDb::SubentType type,
                       OdGsMarker marker, OdDbFullSubentPathArray& paths) {
  // Both checks come before the array is touched, so a refused call leaves `paths` as it was. A
  // good call appends one path to whatever the array already holds.
  if (!odDbPolylineServesSubentity(type) || !namesVertex(marker, count)) return eInvalidInput;
  paths.push_back(odDbPolylineSubentPath(polyline, type, marker));
  return eOk;
}

// The reverse of pathsAtMarker: marker and subentity index are the same number, so the index is
// handed back unchanged once it passes the same checks.
OdResult markersAtPath(std::size_t count, const OdDbFullSubentPath& path,
                       OdGsMarkerArray& markers) {
  const OdDbSubentId& id = path.subentId;
  if (!odDbPolylineServesSubentity(id.type) || !namesVertex(id.index, count)) return eInvalidInput;
  markers.push_back(id.index);
  return eOk;
}
}  // namespace

// The pick point, view transform and insert stack are unnamed because the marker alone decides the
// answer.
OdResult OdDbPolyline::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                       const OdGePoint3d&, const OdGeMatrix3d&,
                                                       OdDbFullSubentPathArray& paths,
                                                       const OdDbObjectIdArray*) const {
  assertReadEnabled();
  return pathsAtMarker(this, vertexCount(), type, marker, paths);
}

OdResult OdDbPolyline::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                       OdGsMarkerArray& markers) const {
  assertReadEnabled();
  return markersAtPath(vertexCount(), path, markers);
}

OdDbEntityPtr OdDbPolyline::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  assertReadEnabled();
  const OdDbSubentId& id = path.subentId;
  // Another subentity type or an index past the last vertex gives a null entity, while an edge
  // index of zero or below goes on to the throw. Callers have to be ready for both outcomes.
  if (id.type != OdDb::kEdgeSubentType || id.index > OdGsMarker(vertexCount()))
    return OdDbEntityPtr();
  if (id.index <= 0) throw OdError(eInvalidIndex);
  // Markers count from 1 and segments from 0, so marker 1 reads the bulge and geometry of segment
  // 0.
  const unsigned segment = unsigned(id.index - 1);
  OdDbEntityPtr result;
  // A segment only drawn as an arc beyond this bulge is taken as its chord here too.
  if (std::fabs(bulgeAt(segment)) > kStraightBulge) {
    OdGeCircArc3d arc;
    arcSegment3dAt(segment, arc);
    OdDbArcPtr entity = OdDbArc::createObject();
    if (entity->setFromGeCurve(arc) != eOk) return OdDbEntityPtr();
    result = entity;
  } else {
    OdGeLineSeg3d line;
    lineSegment3dAt(segment, line);
    OdDbLinePtr entity = OdDbLine::createObject();
    // A line has a direction but does not fix a plane, so the polyline's normal is passed along
    // with it. The arc above brings its own plane.
    const OdGeVector3d planeNormal = normal();
    if (entity->setFromGeCurve(line, &planeNormal) != eOk) return OdDbEntityPtr();
    result = entity;
  }
  // Done after either branch, so that the arc and the line both take the polyline's properties.
  result->setPropertiesFrom(this, false);
  return result;
}

OdResult OdDb2dPolyline::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                         const OdGePoint3d&, const OdGeMatrix3d&,
                                                         OdDbFullSubentPathArray& paths,
                                                         const OdDbObjectIdArray*) const {
  assertReadEnabled();
  // The count comes from the same vertex list that subentityObjectDefault indexes, so a marker
  // means the same vertex in all three methods. Changing the source in one of them would shift the
  // numbering.
  return pathsAtMarker(this, odDb2dPolylineCurveVertices(this).size(), type, marker, paths);
}

OdResult OdDb2dPolyline::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                         OdGsMarkerArray& markers) const {
  assertReadEnabled();
  return markersAtPath(odDb2dPolylineCurveVertices(this).size(), path, markers);
}

OdDbEntityPtr OdDb2dPolyline::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  assertReadEnabled();
  const OdDbSubentId& id = path.subentId;
  if (id.type != OdDb::kEdgeSubentType) return OdDbEntityPtr();
  const std::vector<OdDb2dPolylineCurveVertex> vertices = odDb2dPolylineCurveVertices(this);
  if (!namesVertex(id.index, vertices.size())) return OdDbEntityPtr();
  const std::size_t a = std::size_t(id.index - 1);
  std::size_t b = a + 1;
  // The last vertex starts a segment only when the polyline is closed. With 4 vertices, marker 4
  // gives a = 3 and b = 4, which wraps to 0 for the closing segment; an open polyline gives a null
  // entity.
  if (b == vertices.size()) {
    if (!isClosed()) return OdDbEntityPtr();
    b = 0;
  }
  OdDbPolylineSegment segment;
  segment.start = vertices[a].point;
  segment.end = vertices[b].point;
  // The bulge belongs to the vertex where the segment starts; that of the end vertex shapes the
  // next segment.
  segment.bulge = vertices[a].bulge;
  // Set here because odDbPolylineSegmentEntity does not look at the size of the bulge, only at
  // this flag and the distance between the ends.
  segment.straight = std::fabs(segment.bulge) <= kStraightBulge;
  return odDbPolylineSegmentEntity(segment, normal(), elevation(), 0.0);
}
