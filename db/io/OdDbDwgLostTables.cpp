#include "db/io/OdDbDwgLostTables.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbEntity.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/kernel/OdError.h"

namespace {

struct LostTableSlot {
  OdDbDatabaseImpl::Table slot;
  const char* name;
  const OdChar* tableClass;
};

// The tables of an R13–R2000 file (the VX table too: those releases write it).
constexpr LostTableSlot kLostTableSlots[] = {
    {OdDbDatabaseImpl::kBlockTable, "BLOCK_RECORD", u"AcDbBlockTable"},
    {OdDbDatabaseImpl::kLayerTable, "LAYER", u"AcDbLayerTable"},
    {OdDbDatabaseImpl::kTextStyleTable, "STYLE", u"AcDbTextStyleTable"},
    {OdDbDatabaseImpl::kLinetypeTable, "LTYPE", u"AcDbLinetypeTable"},
    {OdDbDatabaseImpl::kViewTable, "VIEW", u"AcDbViewTable"},
    {OdDbDatabaseImpl::kUCSTable, "UCS", u"AcDbUCSTable"},
    {OdDbDatabaseImpl::kViewportTable, "VPORT", u"AcDbViewportTable"},
    {OdDbDatabaseImpl::kRegAppTable, "APPID", u"AcDbRegAppTable"},
    {OdDbDatabaseImpl::kDimStyleTable, "DIMSTYLE", u"AcDbDimStyleTable"},
};

// An id the drawing names (or the null id) whose object the read did not find.
bool isLost(const OdDbObjectId& id) {
  return id.isNull() || id.openObject(OdDb::kForRead, true).isNull();
}

// A new object of `className` bound to `id`'s handle (a new handle for the null id), as a read
// binds the objects it finds; the id it got.
OdDbObjectId makeAt(OdDbDatabase* db, const OdChar* className, const OdDbObjectId& id,
                    const OdDbObjectId& owner) {
  OdDbObjectPtr object = OdDbObjectPtr(odrxCreateObject(OdString(className)));
  if (object.isNull()) throw OdError(eNotInitializedYet);
  const OdDbObjectId made =
      odDbAddObjectForLoad(db, object.get(), id.isNull() ? 0 : id.handle(), owner);
  object.detach()->releaseAfterRead();
  return made;
}

// The record `name` of `className` in the table `tableId`, made at `id`'s handle; false when the
// table holds one of that name already.
bool makeRecord(OdDbDatabase* db, const OdDbObjectId& tableId, const OdChar* className,
                const OdString& name, const OdDbObjectId& id) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForWrite);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  if (records == nullptr || !records->recordId(name).isNull()) return false;
  const OdDbObjectId made = makeAt(db, className, id, tableId);
  OdDbObjectPtr record = made.openObject(OdDb::kForWrite);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  if (named == nullptr) return false;
  named->setRecordName(name);
  records->addRecord(record.get());
  return true;
}

}  // namespace

std::vector<std::string> odDbDwgMakeLostTables(OdDbDatabase* db) {
  std::vector<std::string> made;
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  for (const LostTableSlot& table : kLostTableSlots) {
    OdDbObjectId& id = impl->m_tableIds[table.slot];
    if (!isLost(id)) continue;
    id = makeAt(db, table.tableClass, id, OdDbObjectId());
    made.push_back(std::string("table ") + table.name);
  }
  // The named objects dictionary, which every other dictionary hangs from.
  if (isLost(impl->m_rootDictionaryId)) {
    impl->m_rootDictionaryId =
        makeAt(db, u"AcDbDictionary", impl->m_rootDictionaryId, OdDbObjectId());
    made.push_back("named objects dictionary");
  }
  return made;
}

std::vector<std::string> odDbDwgMakeLostStandardRecords(OdDbDatabase* db) {
  std::vector<std::string> made;
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  struct StandardRecord {
    OdDbObjectId tableId;
    const OdChar* recordClass;
    const OdChar* name;
    OdDbObjectId id;  // where the header variables place it; null when they do not
  };
  const StandardRecord records[] = {
      {db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Model_Space",
       impl->m_caches[OdDbDatabaseImpl::kModelSpace]},
      {db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Paper_Space",
       impl->m_dwgExtras.paperSpaceBlock},
      {db->idOfLayerTable(), u"AcDbLayerTableRecord", u"0", OdDbObjectId()},
      {db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"ByBlock",
       impl->m_caches[OdDbDatabaseImpl::kByBlock]},
      {db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"ByLayer",
       impl->m_caches[OdDbDatabaseImpl::kByLayer]},
      {db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"Continuous",
       impl->m_caches[OdDbDatabaseImpl::kContinuous]},
  };
  for (const StandardRecord& record : records) {
    // A record the header places but the read did not find, or one the table lacks.
    if (!record.id.isNull() && !isLost(record.id)) continue;
    if (makeRecord(db, record.tableId, record.recordClass, OdString(record.name), record.id))
      made.push_back(
          (record.recordClass == OdString(u"AcDbBlockTableRecord") ? "block " : "record ") +
          OdString(record.name).toUtf8());
  }
  return made;
}

std::size_t odDbDwgRehomeEntitiesOfLostRecords(OdDbDatabase* db,
                                               const std::vector<OdDbObjectId>& ids) {
  const OdDbObjectId layerZero = db->idOfLayerZero();
  const OdDbObjectId byLayer = db->idOfByLayerLinetype();
  std::size_t changed = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    if (entity == nullptr) continue;
    const bool layerLost = isLost(entity->layerId()) && !layerZero.isNull();
    const bool linetypeLost =
        !entity->linetypeId().isNull() && isLost(entity->linetypeId()) && !byLayer.isNull();
    if (!layerLost && !linetypeLost) continue;
    entity->upgradeToWrite();
    if (layerLost) entity->setLayerId(layerZero, false, true);
    if (linetypeLost) entity->setLinetypeId(byLayer, false);
    ++changed;
  }
  return changed;
}
