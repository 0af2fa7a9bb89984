// Drawing and exploding a 3D polyline: the curve runs through its simple or fit vertices; the
// control vertices a spline fit was made from form its frame.
#include <vector>
#include "db/entities/OdDb3dPolyline.h"
#include "db/entities/OdDb3dPolylineCache.h"
#include "db/entities/OdDb3dPolylineVertex.h"
#include "db/entities/OdDbLine.h"
#include "db/entities/OdDbOldPolylineDraw.h"
#include "db/entities/OdDbPolylineOwnedList.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"

namespace {
struct CurveAndFrame {
  std::vector<OdGePoint3d> curve;
  std::vector<OdGePoint3d> frame;
};

// Entries that are not vertices of the polyline's kind (a damaged file) are passed over.
CurveAndFrame curveAndFrame(const OdDb3dPolyline* polyline) {
  CurveAndFrame points;
  if (const auto* cache = dynamic_cast<const OdDb3dPolylineCache*>(odDbVertexCacheOf(polyline))) {
    // Without a flags array every cached point is on the curve.
    const std::vector<OdUInt8>& flags = cache->flags();
    for (std::size_t i = 0; i < cache->positions().size(); ++i) {
      const bool control = i < flags.size() && (flags[i] & kOdDb3dVertexControl);
      (control ? points.frame : points.curve).push_back(cache->positions()[i]);
    }
    return points;
  }
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline)) {
    if (!dynamic_cast<const OdDb3dPolylineVertex*>(object.get())) continue;
    const OdDb3dPolylineVertexImpl* record = odDb3dVertexRecord(object.get());
    if (record->m_flags & kOdDb3dVertexControl)
      points.frame.push_back(record->m_position);
    else
      points.curve.push_back(record->m_position);
  }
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
