#include "db/io/OdDbDwgLostTables.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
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

bool isOfClass(const OdDbObject* object, const OdChar* className) {
  return object != nullptr && object->isA()->name() == OdString(className);
}

// The first of `objects` of `className` that `accept` takes; the null id when none is.
template <class Accept>
OdDbObjectId firstOfClass(const std::vector<OdDbObjectId>& objects, const OdChar* className,
                          Accept accept) {
  for (const OdDbObjectId& id : objects) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (isOfClass(object.get(), className) && accept(object.get())) return id;
  }
  return OdDbObjectId();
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

// The record `name` of `className` in the table `tableId`, made at `id`'s handle; the null id when
// the table holds one of that name already (unless `whateverTheNames`: a space's record, which a
// numbered layout block's name would match).
OdDbObjectId makeRecord(OdDbDatabase* db, const OdDbObjectId& tableId, const OdChar* className,
                        const OdString& name, const OdDbObjectId& id,
                        bool whateverTheNames = false) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForWrite);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  if (records == nullptr || (!whateverTheNames && !records->recordId(name).isNull()))
    return OdDbObjectId();
  const OdDbObjectId made = makeAt(db, className, id, tableId);
  OdDbObjectPtr record = made.openObject(OdDb::kForWrite);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  if (named == nullptr) return OdDbObjectId();
  named->setRecordName(name);
  records->addRecord(record.get());
  return made;
}

}  // namespace

std::vector<std::string> odDbDwgMakeLostTables(OdDbDatabase* db,
                                               const std::vector<OdDbObjectId>& objects) {
  std::vector<std::string> made;
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  for (const LostTableSlot& table : kLostTableSlots) {
    OdDbObjectId& id = impl->m_tableIds[table.slot];
    if (id.isNull())
      id = firstOfClass(objects, table.tableClass, [](const OdDbObject*) { return true; });
    if (!isLost(id)) continue;
    id = makeAt(db, table.tableClass, id, OdDbObjectId());
    made.push_back(std::string("table ") + table.name);
  }
  return made;
}

std::vector<std::string> odDbDwgMakeLostStandardRecords(OdDbDatabase* db,
                                                        const std::vector<OdDbObjectId>& objects,
                                                        std::vector<OdDbObjectId>& madeBlocks) {
  std::vector<std::string> made;
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  // The named objects dictionary, which every other dictionary hangs from.
  OdDbObjectId& root = impl->m_rootDictionaryId;
  if (root.isNull())
    root = firstOfClass(objects, u"AcDbDictionary", [](const OdDbObject* dictionary) {
      return dictionary->owningObjectId().isNull();
    });
  if (isLost(root)) {
    root = makeAt(db, u"AcDbDictionary", root, OdDbObjectId());
    made.push_back("named objects dictionary");
  }
  struct StandardRecord {
    OdDbObjectId tableId;
    const OdChar* recordClass;
    const OdChar* name;
    OdDbObjectId id;        // where the header variables (or the block table) place it; else null
    const bool* spaceLost;  // a space's: whether the record the block table names is lost
  };
  // Without the header variables (a file cut short before them), the block table names the two
  // spaces' records, where the entities they own name them too. A space is lost when the record
  // the table names for it is.
  OdDbObjectId modelSpace = impl->m_caches[OdDbDatabaseImpl::kModelSpace];
  OdDbObjectId paperSpace = impl->m_dwgExtras.paperSpaceBlock;
  bool modelSpaceLost = true;
  bool paperSpaceLost = true;
  {
    OdDbObjectPtr object = db->idOfBlockTable().openObject(OdDb::kForRead);
    if (const auto* blocks = dynamic_cast<const OdDbBlockTable*>(object.get())) {
      if (modelSpace.isNull()) modelSpace = blocks->getModelSpaceId();
      if (paperSpace.isNull()) paperSpace = blocks->getPaperSpaceId();
      modelSpaceLost = isLost(blocks->getModelSpaceId());
      paperSpaceLost = isLost(blocks->getPaperSpaceId());
    }
  }
  const StandardRecord records[] = {
      {db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Model_Space", modelSpace, &modelSpaceLost},
      {db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Paper_Space", paperSpace, &paperSpaceLost},
      {db->idOfLayerTable(), u"AcDbLayerTableRecord", u"0", OdDbObjectId(), nullptr},
      {db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"ByBlock",
       impl->m_caches[OdDbDatabaseImpl::kByBlock], nullptr},
      {db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"ByLayer",
       impl->m_caches[OdDbDatabaseImpl::kByLayer], nullptr},
      {db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"Continuous",
       impl->m_caches[OdDbDatabaseImpl::kContinuous], nullptr},
  };
  for (const StandardRecord& record : records) {
    const bool space = record.spaceLost != nullptr;
    // Nothing to make: a space whose record the block table names was found, or a record the
    // header places was (one the table holds by its name, makeRecord leaves).
    if (space ? !*record.spaceLost : !record.id.isNull() && !isLost(record.id)) continue;
    const OdDbObjectId id =
        makeRecord(db, record.tableId, record.recordClass, OdString(record.name), record.id, space);
    if (id.isNull()) continue;
    if (space) madeBlocks.push_back(id);
    made.push_back((space ? "block " : "record ") + OdString(record.name).toUtf8());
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
