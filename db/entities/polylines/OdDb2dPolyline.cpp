#include "db/entities/polylines/OdDb2dPolyline.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/entities/polylines/OdDb2dPolylineCache.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2dPolyline, OdDbCurve, OdDb2dPolylineImpl, u"AcDb2dPolyline")

OdUInt16 OdDb2dPolyline::polylineFlags() const {
  assertReadEnabled();
  return OdDb2dPolylineImpl::getImpl(this)->m_flags;
}

double OdDb2dPolyline::elevation() const {
  assertReadEnabled();
  return OdDb2dPolylineImpl::getImpl(this)->m_elevation;
}

double OdDb2dPolyline::defaultStartWidth() const {
  assertReadEnabled();
  return OdDb2dPolylineImpl::getImpl(this)->m_defaultStartWidth;
}

double OdDb2dPolyline::defaultEndWidth() const {
  assertReadEnabled();
  return OdDb2dPolylineImpl::getImpl(this)->m_defaultEndWidth;
}

OdGeVector3d OdDb2dPolyline::normal() const {
  assertReadEnabled();
  return OdDb2dPolylineImpl::getImpl(this)->m_normal;
}

double OdDb2dPolyline::thickness() const {
  assertReadEnabled();
  return OdDb2dPolylineImpl::getImpl(this)->m_thickness;
}

bool OdDb2dPolyline::isClosed() const {
  assertReadEnabled();
  return (OdDb2dPolylineImpl::getImpl(this)->m_flags & 0x01) != 0;
}

void OdDb2dPolyline::markClosed() {
  assertWriteEnabled();
  OdDb2dPolylineImpl::getImpl(this)->m_flags |= 0x01;
}

void OdDb2dPolyline::makeOpen() {
  assertWriteEnabled();
  OdDb2dPolylineImpl::getImpl(this)->m_flags &= OdUInt16(~0x01);
}

void OdDb2dPolyline::setElevation(double elevation) {
  assertWriteEnabled();
  OdDb2dPolylineImpl::getImpl(this)->m_elevation = elevation;
}

void OdDb2dPolyline::setNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  if (!(length > 1e-10)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDb2dPolylineImpl::getImpl(this)->m_normal = normal / length;
}

void OdDb2dPolyline::setDefaultStartWidth(double width) {
  assertWriteEnabled();
  OdDb2dPolylineImpl::getImpl(this)->m_defaultStartWidth = width;
}

void OdDb2dPolyline::setDefaultEndWidth(double width) {
  assertWriteEnabled();
  OdDb2dPolylineImpl::getImpl(this)->m_defaultEndWidth = width;
}

OdDbObjectId OdDb2dPolyline::appendVertex(OdDbObject* vertex) {
  assertWriteEnabled();
  auto* typed = dynamic_cast<OdDb2dVertex*>(vertex);
  if (!typed) throw OdError(eInvalidInput);
  OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  auto* vertexRecord = static_cast<OdDb2dVertexImpl*>(typed->impl());
  if (vertexRecord->startWidth() < 0.0) vertexRecord->setStartWidth(record->m_defaultStartWidth);
  if (vertexRecord->endWidth() < 0.0) vertexRecord->setEndWidth(record->m_defaultEndWidth);
  odDbPolylineLoadChain(this, record->m_owned);
  return record->m_owned.addOwnedEntity(this, vertex);
}

void odDb2dPolylineTakeDefaultWidths(const OdDbObject* polyline, OdDbObject* vertex) {
  // Once per record read: the vertex is asked first and its widths next, the polyline only for
  // the rare vertex whose widths are still open.
  if (!vertex->isKindOf(OdDb2dVertex::desc())) return;
  auto* vertexRecord = static_cast<OdDb2dVertexImpl*>(vertex->impl());
  if (vertexRecord->startWidth() >= 0.0 && vertexRecord->endWidth() >= 0.0) return;
  if (!polyline->isKindOf(OdDb2dPolyline::desc())) return;
  const OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(polyline);
  if (vertexRecord->startWidth() < 0.0) vertexRecord->setStartWidth(record->m_defaultStartWidth);
  if (vertexRecord->endWidth() < 0.0) vertexRecord->setEndWidth(record->m_defaultEndWidth);
}

std::vector<OdDb2dPolylineCurveVertex> odDb2dPolylineCurveVertices(const OdDb2dPolyline* polyline) {
  const double defaultStart = polyline->defaultStartWidth();
  const double defaultEnd = polyline->defaultEndWidth();
  if (const auto* cache = dynamic_cast<const OdDb2dPolylineCache*>(odDbVertexCacheOf(polyline)))
    return cache->curveVertices(defaultStart, defaultEnd);
  std::vector<OdDb2dPolylineCurveVertex> vertices;
  OdDb2dPolylineCurveVertex vertex;
  odDbForEachLiveEntity(polyline, [&](const OdDbObject* entity) {
    if (odDb2dPolylineCurveVertexOf(entity, defaultStart, defaultEnd, vertex))
      vertices.push_back(vertex);
  });
  return vertices;
}

bool odDb2dPolylineCurveVertexOf(const OdDbObject* entry, double defaultStartWidth,
                                 double defaultEndWidth, OdDb2dPolylineCurveVertex& vertex) {
  // The class descriptor answers in a few steps where a dynamic cast, once per vertex of a long
  // polyline, would cost more than reading the vertex.
  if (!entry->isKindOf(OdDb2dVertex::desc())) return false;
  const auto* record = static_cast<const OdDb2dVertexImpl*>(entry->impl());
  if (record->m_vertexFlags & kOdDb2dVertexSplineFrame) return false;
  vertex.point.set(record->m_position.x, record->m_position.y);
  vertex.bulge = record->bulge();
  vertex.startWidth = record->startWidth() < 0.0 ? defaultStartWidth : record->startWidth();
  vertex.endWidth = record->endWidth() < 0.0 ? defaultEndWidth : record->endWidth();
  vertex.identifier = record->m_identifier;
  return true;
}

void OdDb2dPolylineCurveSummary::add(double bulge, OdInt32 identifier, double startWidth,
                                     double endWidth) {
  if (count++ == 0) {
    firstStartWidth = startWidth;
    firstEndWidth = endWidth;
  }
  anyBulge = anyBulge || std::fabs(bulge) > OdGeDefaultTol;
  anyIdentifier = anyIdentifier || identifier != 0;
  constantWidths = constantWidths && std::fabs(startWidth - endWidth) <= OdGeDefaultTol &&
                   std::fabs(startWidth - firstStartWidth) <= OdGeDefaultTol;
  anyWidth = anyWidth || startWidth != 0.0 || endWidth != 0.0;
}

void OdDb2dPolylineImpl::subObjectModified(OdDbObject* object, const OdDbObject* subObject) {
  odDbUpdateVertexCache(object, subObject);
  OdDbEntityImpl::subObjectModified(object, subObject);
}

// ---- DWG ----

void OdDb2dPolyline::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  filer->wrInt16(OdInt16(record->m_flags));
  filer->wrInt16(record->m_curveType);
  filer->wrDouble(record->m_defaultStartWidth);
  filer->wrDouble(record->m_defaultEndWidth);
  odDwgWriteThickness(filer, record->m_thickness);
  filer->wrDouble(record->m_elevation);
  odDwgWriteExtrusion(filer, record->m_normal);
  odDbPolylineWriteOwnedIds(this, record->m_owned, filer);
}

OdResult OdDb2dPolyline::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  record->m_flags = OdUInt16(filer->rdInt16());
  record->m_curveType = filer->rdInt16();
  record->m_defaultStartWidth = filer->rdDouble();
  record->m_defaultEndWidth = filer->rdDouble();
  record->m_thickness = odDwgReadThickness(filer);
  record->m_elevation = filer->rdDouble();
  record->m_normal = odCheckNormal(odDwgReadExtrusion(filer), filer->auditInfo(), this);
  record->m_owned.readDwgIds(filer);
  return eOk;
}

// ---- DXF ----

void OdDb2dPolyline::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(u"AcDb2dPolyline"));
  filer->wrInt16(66, 1);  // vertices follow
  filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, record->m_elevation));
  if (record->m_thickness != 0.0) filer->wrDouble(39, record->m_thickness);
  if (record->m_flags != 0) filer->wrInt16(70, OdInt16(record->m_flags));
  if (record->m_defaultStartWidth != 0.0) filer->wrDouble(40, record->m_defaultStartWidth);
  if (record->m_defaultEndWidth != 0.0) filer->wrDouble(41, record->m_defaultEndWidth);
  if (record->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->m_normal);
  if (record->m_curveType != 0) filer->wrInt16(75, record->m_curveType);
}

OdResult OdDb2dPolyline::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDb2dPolyline")) return eOk;
  OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        record->m_elevation = filer->rdPoint3d().z;
        break;
      case 39:
        record->m_thickness = filer->rdDouble();
        break;
      case 40:
        record->m_defaultStartWidth = filer->rdDouble();
        break;
      case 41:
        record->m_defaultEndWidth = filer->rdDouble();
        break;
      case 70:
        record->m_flags = OdUInt16(filer->rdInt16());
        break;
      case 75:
        record->m_curveType = filer->rdInt16();
        break;
      case 210:
        record->m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this);
        break;
      case 66:
      case 71:
      case 72:
      case 73:
      case 74:
        break;
      default:
        record->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  return eOk;
}

void OdDb2dPolyline::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrInt16(66, 1);
  if (version > 11) filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, record->m_elevation));
  if (version > 13 && record->m_thickness != 0.0) filer->wrDouble(39, record->m_thickness);
  if (record->m_flags != 0) filer->wrInt16(70, OdInt16(record->m_flags));
  if (record->m_defaultStartWidth != 0.0) filer->wrDouble(40, record->m_defaultStartWidth);
  if (record->m_defaultEndWidth != 0.0) filer->wrDouble(41, record->m_defaultEndWidth);
  if (version >= 12) {
    if (record->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->m_normal);
    if (record->m_curveType != 0) filer->wrInt16(75, record->m_curveType);
  }
}

OdResult OdDb2dPolyline::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(this);
  OdGeVector3d normal(0.0, 0.0, 0.0);
  double elevation38 = 0.0;
  bool elevationRead = false;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 30:
        record->m_elevation = filer->rdDouble();
        elevationRead = true;
        break;
      case 38:
        elevation38 = filer->rdDouble();
        break;
      case 39:
        record->m_thickness = filer->rdDouble();
        break;
      case 40:
        record->m_defaultStartWidth = filer->rdDouble();
        break;
      case 41:
        record->m_defaultEndWidth = filer->rdDouble();
        break;
      case 70:
        record->m_flags = OdUInt16(filer->rdInt16());
        break;
      case 75:
        record->m_curveType = filer->rdInt16();
        break;
      case 210:
        normal.x = filer->rdDouble();
        break;
      case 220:
        normal.y = filer->rdDouble();
        break;
      case 230:
        normal.z = filer->rdDouble();
        break;
      case 10:  // the dummy point's x and y mean nothing
      case 20:
      case 66:
      case 71:
      case 72:
      case 73:
      case 74:
        break;
      default:
        record->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  if (normal != OdGeVector3d(0.0, 0.0, 0.0))
    record->m_normal = odCheckNormal(normal, filer->auditInfo(), this);
  if (!elevationRead && std::fabs(elevation38) > 1e-10) record->m_elevation = elevation38;
  return eOk;
}
