// Which entities each kind of complex entity may own, and the checks of the old-style
// polylines' vertices against their polyline.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdRxClass.h"

namespace {
bool isNamedOrDerived(const OdRxClass* cls, const OdChar* name) {
  for (; cls; cls = cls->parent())
    if (cls->name() == OdString(name)) return true;
  return false;
}

// The sub-entity classes of an owner class; empty for an owner this list does not know.
std::vector<const OdChar*> ownedClassesOf(const OdDbObject* owner) {
  const OdRxClass* cls = owner->isA();
  if (isNamedOrDerived(cls, u"AcDb2dPolyline")) return {u"AcDb2dVertex"};
  if (isNamedOrDerived(cls, u"AcDb3dPolyline")) return {u"AcDb3dPolylineVertex"};
  if (isNamedOrDerived(cls, u"AcDbPolygonMesh")) return {u"AcDbPolygonMeshVertex"};
  if (isNamedOrDerived(cls, u"AcDbPolyFaceMesh"))
    return {u"AcDbPolyFaceMeshVertex", u"AcDbFaceRecord"};
  if (isNamedOrDerived(cls, u"AcDbBlockReference")) return {u"AcDbAttribute"};
  return {};
}

bool isOldStylePolyline(const OdDbObject* owner) {
  return !isNamedOrDerived(owner->isA(), u"AcDbBlockReference") && !ownedClassesOf(owner).empty();
}

// The curve type word of the polylines that have one.
OdInt16* curveTypeOf(OdDbObject* polyline) {
  if (polyline->isKindOf(OdDb2dPolyline::desc()))
    return &static_cast<OdDb2dPolylineImpl*>(polyline->impl())->m_curveType;
  if (polyline->isKindOf(OdDb3dPolyline::desc()))
    return &static_cast<OdDb3dPolylineImpl*>(polyline->impl())->m_curveType;
  return nullptr;
}

// Vertices share their polyline's layer, linetype and colour; face records keep their own.
int auditVertexProperties(OdDbEntity* polyline, const std::vector<OdDbObjectId>& vertices,
                          OdDbAuditInfo* auditInfo) {
  const bool fix = auditInfo->wantsFixes();
  int errors = 0;
  for (const OdDbObjectId& id : vertices) {
    OdDbObjectPtr object = id.openObject(fix ? OdDb::kForWrite : OdDb::kForRead);
    OdDbEntity* vertex = OdDbEntity::cast(object.get()).get();
    if (!vertex || isNamedOrDerived(vertex->isA(), u"AcDbFaceRecord")) continue;
    const OdString name = odDbGetObjectName(vertex);
    if (vertex->layerId() != polyline->layerId()) {
      ++errors;
      auditInfo->printError(name,
                            OdString(u"Layer ") + vertex->layerName() + u" doesn't match to owner",
                            OdString(u"Should match to owner"),
                            OdString(u"Set to default Layer \"") + polyline->layerName() + u"\"");
      if (fix) vertex->setLayerId(polyline->layerId(), false, true);
    }
    if (vertex->linetypeId() != polyline->linetypeId()) {
      ++errors;
      auditInfo->printError(
          name, OdString(u"LineType ") + vertex->linetypeName() + u" doesn't match to owner",
          OdString(u"Should match to owner"),
          OdString(u"Set to default LineType \"") + polyline->linetypeName() + u"\"");
      if (fix) vertex->setLinetypeId(polyline->linetypeId(), false);
    }
    if (vertex->colorWord() != polyline->colorWord()) {
      ++errors;
      auditInfo->printError(
          name, OdString().format(u"Color %d doesn't match to owner", int(vertex->colorIndex())),
          OdString(u"Should match to owner"),
          OdString().format(u"Set to %d", int(polyline->colorIndex())));
      if (fix) vertex->setColor(polyline->color(), false);
    }
  }
  return errors;
}
}  // namespace

void OdEntitySeqEndContainer::auditOwned(OdDbObject* owner, OdDbAuditInfo* auditInfo) {
  const std::vector<const OdChar*> classes = ownedClassesOf(owner);
  if (classes.empty() || !auditInfo) return;
  const bool oldStyle = isOldStylePolyline(owner);
  audit(
      owner, auditInfo,
      [&](const OdRxClass* cls) {
        for (const OdChar* name : classes)
          if (isNamedOrDerived(cls, name)) return true;
        return false;
      },
      oldStyle || !liveIds().empty());
  if (!oldStyle) return;

  auto* polyline = static_cast<OdDbEntity*>(owner);
  int errors = auditVertexProperties(polyline, liveIds(), auditInfo);
  if (OdInt16* curveType = curveTypeOf(owner)) {
    const OdInt16 type = *curveType;
    if (type != 0 && type != 5 && type != 6 && type != 8) {
      ++errors;
      auditInfo->printError(odDbGetObjectName(owner),
                            OdString().format(u"Curves and smooth surface type (%d)", int(type)),
                            OdString(u"Not 0, 5, 6, or 8"), OdString(u"Set to 0"));
      if (auditInfo->wantsFixes()) {
        owner->assertWriteEnabled();
        *curveType = 0;
      }
    }
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (auditInfo->wantsFixes()) auditInfo->addErrorsFixed(errors);
  }
}

bool OdEntitySeqEndContainer::nothingToFinish(const OdDbObject* owner) const {
  // A block reference is no polyline (neither converted nor cached): without attributes, by
  // list or by chain, it needs no SEQEND either.
  // A plain INSERT, by far the most frequent, is told by its class alone.
  return m_firstId.isNull() && m_ids.empty() && owner &&
         (owner->isA() == OdDbBlockReference::desc() ||
          owner->isKindOf(OdDbBlockReference::desc()));
}

void OdEntitySeqEndContainer::finishLoad(OdDbObject* owner, int fileVersion) {
  // Files up to R2000 name only an insert's first and last attribute; the list in between comes
  // from the attributes' next-entity links, now that every object of the file is in. Polylines
  // walk their own chain when first asked for it.
  if (!m_firstId.isNull() && m_ids.empty() && OdDbBlockReference::cast(owner))
    odDbPolylineLoadChain(owner, *this);
  if (isOldStylePolyline(owner) || !liveIds().empty()) ensureSeqEnd(owner);
  if (odDbConvertOldPolylineAfterLoad(owner, fileVersion)) return;
  odDbCacheVerticesAfterLoad(owner);
}
