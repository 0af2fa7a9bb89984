// Drawing and exploding a 3D polyline: the curve runs through its simple or fit vertices; the
// control vertices a spline fit was made from form its frame.
#include <vector>
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineCache.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbPolylineSubentity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"

namespace {
struct CurveAndFrame {
  std::vector<OdGePoint3d> curve;
  std::vector<OdGePoint3d> frame;
};

// Entries that are not vertices of the polyline's kind (a damaged file) are passed over. The
// curve is made room for once, with the closing point: a polyline of a million vertices is
// drawn from one array of exactly its points.
CurveAndFrame curveAndFrame(const OdDb3dPolyline* polyline) {
  CurveAndFrame points;
  if (const auto* cache = dynamic_cast<const OdDb3dPolylineCache*>(odDbVertexCacheOf(polyline))) {
    // Without a flags array every cached point is on the curve.
    const std::vector<OdUInt8>& flags = cache->flags();
    points.curve.reserve(cache->positions().size() + 1);
    for (std::size_t i = 0; i < cache->positions().size(); ++i) {
      const bool control = i < flags.size() && (flags[i] & kOdDb3dVertexControl);
      (control ? points.frame : points.curve).push_back(cache->positions()[i]);
    }
    return points;
  }
  points.curve.reserve(odDbPolylineOwnedCount(polyline) + 1);
  odDbForEachLiveEntity(polyline, [&](const OdDbObject* entity) {
    if (!entity->isKindOf(OdDb3dPolylineVertex::desc())) return;
    const OdDb3dPolylineVertexImpl* record = odDb3dVertexRecord(entity);
    if (record->m_flags & kOdDb3dVertexControl)
      points.frame.push_back(record->m_position);
    else
      points.curve.push_back(record->m_position);
  });
  return points;
}
}  // namespace

bool OdDb3dPolyline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  CurveAndFrame points = curveAndFrame(this);
  if (points.curve.empty() && points.frame.empty()) return true;
  const OdDbDatabase* db = odDbOldPolylineDrawDatabase(this, worldDraw);
  odDbUseContinuousLinetype(db, worldDraw);
  if (isClosed()) {
    if (!points.curve.empty()) points.curve.push_back(points.curve.front());
    if (!points.frame.empty()) points.frame.push_back(points.frame.front());
  }
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  // The frame's selection markers follow those of the curve.
  OdInt32 frameMarker = 1;
  if (!points.curve.empty()) {
    geometry.drawPolyline(OdInt32(points.curve.size()), points.curve.data(), nullptr, 1);
    if (!odDbSplineFrameShown(db)) return true;
    frameMarker = OdInt32(points.curve.size());
  }
  if (!points.frame.empty())
    geometry.drawPolyline(OdInt32(points.frame.size()), points.frame.data(), nullptr, frameMarker);
  return true;
}

OdResult OdDb3dPolyline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d> curve = curveAndFrame(this).curve;
  if (curve.empty()) return eDegenerateGeometry;
  // A closed polyline, and one of a single vertex, end with the segment back to the first.
  const size_t segments = (isClosed() || curve.size() == 1) ? curve.size() : curve.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    auto* record = static_cast<OdDbLineImpl*>(line->impl());
    record->m_start = curve[i];
    record->m_end = curve[(i + 1) % curve.size()];
    line->setPropertiesFrom(this, false);
    pieces.push_back(OdRxObjectPtr(line.get()));
  }
  return eOk;
}

namespace {
// The ends of selection segment m (from 1), numbered as the drawing numbers them: the curve's
// segments first, then, when SPLFRAME shows it on a spline-fit polyline, the frame's. Answers
// 4 for a spline-fit polyline outside a drawing (whether its frame shows is unknown) and 5 for a
// missing segment.
struct SelectedSegment {
  OdResult status = eInvalidInput;
  OdGePoint3d start;
  OdGePoint3d end;
};

SelectedSegment segmentForSelection(const OdDb3dPolyline* polyline, OdGsMarker m) {
  SelectedSegment found;
  const bool splineFit = (polyline->polylineFlags() & 0x04) != 0;
  const OdDbDatabase* db = polyline->isInDatabase() ? polyline->hostDatabase() : nullptr;
  if (splineFit && !db) {
    found.status = eNotApplicable;
    return found;
  }
  if (m <= 0) return found;
  const bool closed = polyline->isClosed();
  const CurveAndFrame points = curveAndFrame(polyline);
  auto pick = [&](const std::vector<OdGePoint3d>& chain, std::size_t index) {
    if (index >= chain.size()) return false;
    std::size_t next = index + 1;
    if (next == chain.size()) {
      if (!closed) return false;
      next = 0;
    }
    found.status = eOk;
    found.start = chain[index];
    found.end = chain[next];
    return true;
  };
  const std::size_t index = std::size_t(m - 1);
  if (pick(points.curve, index)) return found;
  if (!splineFit || !odDbSplineFrameShown(db)) return found;
  const std::size_t curveSegments =
      points.curve.empty() ? 0 : (closed ? points.curve.size() : points.curve.size() - 1);
  if (index >= curveSegments) pick(points.frame, index - curveSegments);
  return found;
}
}  // namespace

OdResult OdDb3dPolyline::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                         const OdGePoint3d&, const OdGeMatrix3d&,
                                                         OdDbFullSubentPathArray& paths,
                                                         const OdDbObjectIdArray*) const {
  assertReadEnabled();
  if (!odDbPolylineServesSubentity(type) || marker <= 0) return eInvalidInput;
  const OdResult status = segmentForSelection(this, marker).status;
  if (status != eOk) return status;
  paths.push_back(odDbPolylineSubentPath(this, type, marker));
  return eOk;
}

OdResult OdDb3dPolyline::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                         OdGsMarkerArray& markers) const {
  assertReadEnabled();
  const OdDbSubentId& id = path.subentId;
  if (!odDbPolylineServesSubentity(id.type) || id.index <= 0) return eInvalidInput;
  const OdResult status = segmentForSelection(this, id.index).status;
  if (status != eOk) return status;
  markers.push_back(id.index);
  return eOk;
}

OdDbEntityPtr OdDb3dPolyline::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  assertReadEnabled();
  if (path.subentId.type != OdDb::kEdgeSubentType) return OdDbEntityPtr();
  const SelectedSegment segment = segmentForSelection(this, path.subentId.index);
  if (segment.status != eOk) return OdDbEntityPtr();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(segment.start);
  line->setEndPointValue(segment.end);
  return line;
}
