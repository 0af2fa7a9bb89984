// The record of opcode 15: the external drawing, by its block table's id; then for each of the
// three tables the number of its records (32 bits, so that a table changed since is refused
// rather than misread) and per record its dependent mark (boolean) and name (string).
#include "db/core/database/OdDbXrefSymbolNamesUndo.h"
#include <array>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdInt16 kXrefSymbolNamesOpcode = 15;

std::array<OdDbObjectId, 3> tablesOf(OdDbDatabase* db) {
  return {db->idOfBlockTable(), db->idOfLayerTable(), db->idOfLinetypeTable()};
}

// The records of the table the undo covers: every block record but the layouts' own.
std::vector<OdDbObjectId> coveredRecords(const OdDbObjectId& tableId, bool blocks) {
  OdDbObjectPtr table = tableId.openReferencedOrThrow(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records) throw OdError_NotThatKindOfClass();
  std::vector<OdDbObjectId> ids;
  for (const OdDbObjectId& id : records->recordIds()) {
    if (blocks) {
      OdDbObjectPtr record = id.openObject(OdDb::kForRead);
      const OdDbLayoutBlock* layoutBlock = odDbLayoutBlock(record.get());
      if (layoutBlock && !layoutBlock->layoutObjectId().isNull()) continue;
    }
    ids.push_back(id);
  }
  return ids;
}

}  // namespace

void odRecordXrefSymbolNamesUndo(OdDbDatabase* db, OdDbDatabase* external) {
  if (!db || !external) throw OdError(eNoDatabase);
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kXrefSymbolNamesOpcode);
  if (record.isNull()) return;
  record->wrSoftPointerId(external->idOfBlockTable());
  const std::array<OdDbObjectId, 3> tables = tablesOf(external);
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const std::vector<OdDbObjectId> ids = coveredRecords(tables[t], t == 0);
    record->wrInt32(OdInt32(ids.size()));
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      OdDbNamedRecord* named = odDbNamedRecord(object.get());
      if (!named) throw OdError_NotThatKindOfClass();
      record->wrBool(named->isXrefDependentRecord());
      record->wrString(named->recordName());
    }
  }
  odDbKeepDatabaseUndoRecord(db, record);
}

void odDbReplayXrefSymbolNamesUndo(OdDbDatabase* db, OdDbDwgFiler* record) {
  const OdDbObjectId externalTable = record->rdSoftPointerId();
  OdDbDatabase* external = externalTable.isNull() ? nullptr : externalTable.databaseOfStub();
  if (!external) throw OdError(eNoDatabase);
  odRecordXrefSymbolNamesUndo(db, external);
  const std::array<OdDbObjectId, 3> tables = tablesOf(external);
  const std::array<OdDbObjectId, 3> ownTables = tablesOf(db);
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const std::vector<OdDbObjectId> ids = coveredRecords(tables[t], t == 0);
    if (record->rdInt32() != OdInt32(ids.size())) throw OdError(eInvalidInput);
    for (const OdDbObjectId& id : ids) {
      const bool dependent = record->rdBool();
      const OdString name = record->rdString();
      OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForWrite);
      OdDbNamedRecord* named = odDbNamedRecord(object.get());
      if (!named) throw OdError_NotThatKindOfClass();
      named->setXrefDependentRecord(dependent);
      // Renamed while its table still indexes it, then handed to this drawing's table.
      if (named->recordName() != name) named->setRecordName(name);
      if (object->owningObjectId() != ownTables[t]) object->assignOwner(ownTables[t]);
    }
  }
}
