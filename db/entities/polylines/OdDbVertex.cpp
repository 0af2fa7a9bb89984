#include "db/entities/polylines/OdDbVertex.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbVertex, OdDbEntity, u"AcDbVertex")

void OdDbVertex::writeDxfVertexFrame(OdDbDxfFiler* filer, const OdChar* kindMarker) const {
  OdDbEntity::writeDxfFields(filer);
  // R12 files have no subclass markers.
  if (filer->dwgVersion() > OdDb::vAC09) {
    filer->wrSubclassMarker(OdString(u"AcDbVertex"));
    filer->wrSubclassMarker(OdString(kindMarker));
  }
}

OdResult OdDbVertex::readDxfVertexFrame(OdDbDxfFiler* filer, bool& atKindData) {
  atKindData = false;
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  filer->atSubclassData(u"AcDbVertex");
  // Any vertex kind's marker opens the kind's data: the groups mean the same for every kind. The
  // 2D vertex, by far the most frequent, is asked first.
  for (const OdChar* marker : {u"AcDb2dVertex", u"AcDb3dPolylineVertex", u"AcDbPolyFaceMeshVertex",
                               u"AcDbPolygonMeshVertex"}) {
    if (filer->atSubclassData(marker)) {
      atKindData = true;
      break;
    }
  }
  return eOk;
}

// ---- complex entities read from DXF ----

// The records after an INSERT (attributes, SEQEND) join the insert's list when a file is read:
// an insert that does not know its attributes would write no 66 and lose them in the next file.
// A record of a kind the insert cannot hold is refused with eWrongObjectType; the loader reports
// it and keeps the record under its owner. The vertices, face records and SEQEND of a polyline
// or mesh join the polyline's list.
void odDbAppendLoadedSubEntity(OdDbObject* complexEntity, OdDbObject* subEntity) {
  // Once per record read: the class descriptor answers where a dynamic cast would cost more than
  // joining the list.
  if (!subEntity || !subEntity->isKindOf(OdDbEntity::desc())) return;
  auto* entity = static_cast<OdDbEntity*>(subEntity);
  odDb2dPolylineTakeDefaultWidths(complexEntity, entity);
  if (odDbPolylineAppendLoaded(complexEntity, entity)) return;
  auto* reference = dynamic_cast<OdDbBlockReference*>(complexEntity);
  if (!reference) return;
  if (entity->isKindOf(OdDbSequenceEnd::desc())) {
    reference->refImpl()->m_attributes.setSeqEndId(entity->selfId());
    return;
  }
  reference->appendAttribute(entity);
}
