// Filling a lightweight polyline from an old-style 2D polyline: the after-load step of old files
// (PLINETYPE 2) converts simple and curve-fit 2D polylines, and drawing may copy one into a
// temporary lightweight polyline.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr OdUInt16 kSplineFitConvert = 0x04;
// The frame (control) vertices of a spline fit carry no part of the drawn curve.
constexpr OdUInt8 kSplineFrameVertex = 0x10;

double widthOr(double width, double polylineDefault) {
  return width < 0.0 ? polylineDefault : width;
}
}  // namespace

OdResult OdDbPolyline::convertFromOldStyle(OdDbEntity* source, bool handOver) {
  if (handOver && isInDatabase()) return eAlreadyInDb;
  OdDb2dPolyline* polyline = source ? OdDb2dPolyline::cast(source).get() : nullptr;
  if (!polyline) return eIllegalEntityType;
  if (polyline->polylineFlags() & kSplineFitConvert) return eNotApplicable;
  const OdResult res = copyFromOldStyle(polyline, false);
  if (res == eOk && handOver) polyline->handOverIdentityAndGsNode(this);
  return res;
}

OdResult OdDbPolyline::copyFromOldStyle(const OdDb2dPolyline* polyline, bool drawing) {
  assertWriteEnabled();
  auto* impl = static_cast<OdDbPolylineImpl*>(this->impl());
  const auto* source = static_cast<const OdDb2dPolylineImpl*>(polyline->impl());
  setPropertiesFrom(polyline, false);
  impl->m_closed = (polyline->polylineFlags() & 0x01) != 0;
  impl->m_plinegen = (polyline->polylineFlags() & 0x80) != 0;
  impl->m_elevation = polyline->elevation();
  impl->m_thickness = source->m_thickness;
  setNormal(source->m_normal);

  // A polyline may have millions of vertices, most without bulge, identifier or width of their
  // own: the arrays of those are begun only at the first vertex that needs them, with the
  // vertices before it filled in (zeros, or the first vertex's widths).
  std::vector<OdGePoint2d> points;
  std::vector<double> bulges;
  std::vector<OdInt32> identifiers;
  std::vector<OdDbPolylineWidths> widths;
  OdDb2dPolylineCurveSummary summary;
  bool keepBulges = false, keepIdentifiers = false, keepWidths = false;
  auto take = [&](const OdGePoint2d& point, double bulge, OdInt32 identifier,
                  const OdDbPolylineWidths& w) {
    summary.add(bulge, identifier, w.start, w.end);
    if (bulge != 0.0 && !keepBulges) {
      keepBulges = true;
      bulges.assign(points.size(), 0.0);
    }
    if (keepBulges) bulges.push_back(bulge);
    if (identifier != 0 && !keepIdentifiers) {
      keepIdentifiers = true;
      identifiers.assign(points.size(), 0);
    }
    if (keepIdentifiers) identifiers.push_back(identifier);
    if ((!summary.sameAsFirstWidths(w.start, w.end) || !summary.constantWidths) && !keepWidths) {
      keepWidths = true;
      widths.assign(points.size(), {summary.firstStartWidth, summary.firstEndWidth});
    }
    if (keepWidths) widths.push_back(w);
    points.push_back(point);
  };
  if (drawing && odDbVertexCacheOf(polyline)) {
    // A drawing reads the vertex cache; no vertex is rebuilt for it.
    const std::vector<OdDb2dPolylineCurveVertex> vertices = odDb2dPolylineCurveVertices(polyline);
    points.reserve(vertices.size());
    for (const OdDb2dPolylineCurveVertex& v : vertices)
      take(v.point, v.bulge, v.identifier, OdDbPolylineWidths{v.startWidth, v.endWidth});
  } else {
    const std::vector<OdDbObjectId> vertexIds = odDbPolylineOwnedIds(polyline);
    points.reserve(vertexIds.size());
    for (const OdDbObjectId& id : vertexIds) {
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      if (object.isNull()) continue;  // erased vertices are not part of the chain
      OdDb2dVertexPtr vertex = OdDb2dVertex::cast(object.get());
      // A damaged file's stray entry is passed over when drawing: the drawing must go on.
      if (vertex.isNull() && drawing) continue;
      if (vertex.isNull()) throw OdError(eNotThatKindOfClass);
      const auto* v = static_cast<const OdDb2dVertexImpl*>(vertex->impl());
      if (v->m_vertexFlags & kSplineFrameVertex) continue;
      if (!drawing && !vertex->xdataForApplication().isNull()) return eNotApplicable;
      const OdGePoint3d p = vertex->position();
      take(OdGePoint2d(p.x, p.y), vertex->bulge(), v->m_identifier,
           OdDbPolylineWidths{widthOr(vertex->startWidth(), polyline->defaultStartWidth()),
                              widthOr(vertex->endWidth(), polyline->defaultEndWidth())});
    }
  }
  impl->m_points = std::move(points);
  impl->m_bulges = summary.anyBulge ? std::move(bulges) : std::vector<double>();
  impl->m_identifiers = summary.anyIdentifier ? std::move(identifiers) : std::vector<OdInt32>();
  if (summary.constantWidths) {
    impl->m_constantWidth = impl->m_points.empty() ? 0.0 : summary.firstStartWidth;
    impl->m_widths.clear();
  } else {
    impl->m_widths = std::move(widths);
  }
  if (!drawing) impl->ensureTwoVertices();
  return eOk;
}

bool odDbConvertOldPolylineAfterLoad(OdDbObject* owner, int fileVersion) {
  constexpr int kR14 = 21;
  OdDb2dPolyline* polyline = OdDb2dPolyline::cast(owner).get();
  if (!polyline || fileVersion > kR14 || !polyline->isInDatabase()) return false;
  OdDbHostAppServices* host = polyline->hostDatabase()->appServices();
  if (!host || host->getPLINETYPE() != 2) return false;
  // The list is taken first: after the hand-over the old polyline no longer stands for its id.
  const std::vector<OdDbObjectId> owned = odDbPolylineOwnedIds(polyline);
  OdDbPolylinePtr replacement = OdDbPolyline::createObject();
  if (replacement->convertFromOldStyle(polyline, true) != eOk) return false;
  for (const OdDbObjectId& id : owned) {
    OdDbObjectPtr vertex = id.openObject(OdDb::kForWrite, true);
    if (!vertex.isNull() && !vertex->isMarkedErased()) vertex->setErasedState(true);
  }
  if (OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline)) {
    OdDbObjectPtr seqEnd = list->seqEndId().openObject(OdDb::kForWrite, true);
    if (!seqEnd.isNull() && !seqEnd->isMarkedErased()) seqEnd->setErasedState(true);
  }
  return true;
}
