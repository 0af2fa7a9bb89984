// The audit of an entity's common properties. A reference that does not lead to an object of
// the right kind in this database would make every later use of the property fail or draw
// wrongly, so each is checked against the table or dictionary it must belong to.
#include "db/core/values/OdCmColor.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdEntityContainer.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbHandle.h"

namespace {
bool isOfClass(const OdDbObject* object, const OdChar* className) {
  for (const OdRxClass* cls = object ? object->isA() : nullptr; cls; cls = cls->parent())
    if (cls->name() == OdString(className)) return true;
  return false;
}

// True when `id` opens as a live object of the class that the table of `tableId` holds.
bool isRecordOf(const OdDbObjectId& tableId, const OdDbObjectId& id, const OdChar* className) {
  if (id.isNullOrErased()) return false;
  OdDbObjectPtr object = id.openObject();
  if (!isOfClass(object.get(), className)) return false;
  OdDbObjectPtr table = tableId.openObject();
  const OdDbRecordTable* records = odDbRecordTable(table.get());
  return records && records->hasRecord(id);
}

// True when `id` opens as a live entry of the dictionary of `dictionaryId`.
bool isEntryOf(const OdDbObjectId& dictionaryId, const OdDbObjectId& id,
               const OdChar* className = nullptr) {
  if (id.isNullOrErased()) return false;
  OdDbObjectPtr object = id.openObject();
  if (object.isNull() || (className && !isOfClass(object.get(), className))) return false;
  OdDbObjectPtr dictionary = dictionaryId.openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  return entries && entries->hasEntry(id);
}
}  // namespace

void OdDbEntity::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  OdDbDatabase* db = hostDatabase();
  if (!auditInfo || !db) return;
  const bool fix = auditInfo->wantsFixes();
  if (fix) assertWriteEnabled();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  const OdString name = odDbGetObjectName(this);
  int errors = 0;
  auto report = [&](const OdString& value, const OdString& rule, const OdString& fixText) {
    ++errors;
    auditInfo->printError(name, value, rule, fixText);
  };

  // Plot style: a named style must be an entry of the plot style name dictionary.
  OdDbObjectId plotStyleId;
  if (plotStyleNameType(&plotStyleId) == 3) {
    const OdDbObjectId dictionaryId = db->idOfPlotStyleNameDictionary(false);
    if (plotStyleId.isNull()) {
      OdDbObjectPtr dictionary = dictionaryId.openObject();
      if (const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get()))
        plotStyleId = entries->defaultEntryId();
    }
    if (!isEntryOf(dictionaryId, plotStyleId)) {
      report(OdString().format(u"PlotStyleName Id %ls", odDbHandleText(plotStyleId).c_str()),
             OdString(u"Invalid"), OdString(u"Set to ByLayer"));
      if (fix) {
        record->m_plotStyleNameType = 0;
        record->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, OdDbObjectId());
        record->mark(OdDbEntityImpl::kPlotStyleSet);
      }
    }
  }

  // Colour: an index colour outside 0..256 (none included) becomes by layer.
  if ((record->m_color >> 24) > OdCmEntityColor::kByColor) {
    const int index = OdCmEntityColor::toColorIndex(record->m_color);
    if (index < 0 || index > 256) {
      auditInfo->printError(name, OdString().format(u"Color index %d", index),
                            OdString(u"Not 1..255, ByBlock, or ByLayer"),
                            OdString(u"Set to ByLayer"));
      auditInfo->printError(name, OdString(u"Color value"), OdString(), OdString());
      auditInfo->addErrorsFound(1);
      if (fix) {
        auditInfo->addErrorsFixed(1);
        record->m_color = OdDbColorWord::kByLayer;
        record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
      }
    }
  }

  // Linetype scale: zero passes, a negative scale does not.
  if (record->entityRare().m_linetypeScale < 0.0) {
    report(OdString().format(u"%ls - %g", u"LinetypeScale", record->entityRare().m_linetypeScale),
           OdString(u"Not >0"), OdString().format(u"Set to %g", 1.0));
    if (fix) record->storeLinetypeScale(1.0);
  }

  // Linetype and layer: records of this database's tables.
  const OdDbObjectId linetype = linetypeId();
  if (!isRecordOf(db->idOfLinetypeTable(), linetype, u"AcDbLinetypeTableRecord")) {
    report(OdString().format(u"LineType Id %ls", odDbHandleText(linetype).c_str()),
           OdString(u"Invalid"), OdString().format(u"Set to default LineType \"%ls\"", u"ByLayer"));
    if (fix) record->m_linetypeId = db->idOfByLayerLinetype();
  }
  const OdDbObjectId layer = layerId();
  if (!isRecordOf(db->idOfLayerTable(), layer, u"AcDbLayerTableRecord")) {
    OdString layerZero = u"0";
    OdDbObjectPtr zero = db->idOfLayerZero().openObject();
    if (const OdDbNamedRecord* named = odDbNamedRecord(zero.get())) layerZero = named->recordName();
    report(OdString().format(u"Layer Id %ls", odDbHandleText(layer).c_str()), OdString(u"Invalid"),
           OdString().format(u"Set to default Layer \"%ls\"", layerZero.c_str()));
    if (fix) record->m_layerId = db->idOfLayerZero();
  }

  // Material: an entry of the material dictionary.
  const OdDbObjectId material = resolvedMaterialId();
  if (!material.isNull() &&
      !isEntryOf(db->idOfMaterialDictionary(false), material, u"AcDbMaterial")) {
    report(OdString().format(u"Material Id %ls", odDbHandleText(material).c_str()),
           OdString(u"Invalid"), OdString(u"Set to ByLayer"));
    if (fix) {
      record->storeRareId(&OdDbEntityRareFields::m_materialId, OdDbObjectId());
      record->setMaterialKind(0);
      record->storeRareId(&OdDbEntityRareFields::m_materialId, resolvedMaterialId());
    }
  }

  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
  // A complex entity answers for the list of entities it owns.
  if (OdEntityContainer* owned = record->entityContainer()) owned->auditOwned(this, auditInfo);
}
