// The record of opcode 12: the referencing block of the host (its database is the map's
// destination, this drawing its source), the merge's kind and duplicate rule (16 bits each), the
// number of pairs (32 bits) and each pair's source id, destination id and two flags.
#include "db/core/database/OdDbXrefMapUndo.h"
#include <memory>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/object/OdDbIdMapping.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// The two opcodes undo each other: replaying 12 sets the map and records 13, and replaying 13
// drops it and records 12, so undo and redo can alternate without end.
constexpr OdInt16 kXrefMapDroppedOpcode = 12;
constexpr OdInt16 kXrefMapSetOpcode = 13;
// More pairs than a drawing has objects mean a damaged record.
constexpr OdInt32 kMostPairs = 1 << 26;

}  // namespace

// The opcode alone is enough, since the map to drop is found through the database when the record
// is replayed.
void odRecordXrefMapDropUndo(OdDbDatabase* db) {
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kXrefMapSetOpcode);
  if (!record.isNull()) odDbKeepDatabaseUndoRecord(db, record);
}

void odDbDropXrefIdMap(OdDbDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  if (!impl->m_xrefIdMapping) return;
  if (OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kXrefMapDroppedOpcode);
      !record.isNull()) {
    // Written while the drawing still has its map; once setXrefIdMapping(nullptr) has run there
    // would be nothing left to record.
    odDbWriteXrefIdMap(record.get(), *impl->m_xrefIdMapping);
    odDbKeepDatabaseUndoRecord(db, record);
  }
  // Done even when no undo record was given: the drop itself does not depend on undo.
  impl->setXrefIdMapping(nullptr);
}

// Also used inside the record of opcode 5, so a change of this layout touches both kinds of record
// and must be matched in odDbReadXrefIdMap.
void odDbWriteXrefIdMap(OdDbDwgFiler* record, const OdDbIdMapping& map) {
  record->wrSoftPointerId(map.xrefBlockId());
  record->wrInt16(OdInt16(map.deepCloneContext()));
  record->wrInt16(OdInt16(map.duplicateRecordCloning()));
  const std::vector<OdDbIdPair> pairs = map.pairs();
  record->wrInt32(OdInt32(pairs.size()));
  for (const OdDbIdPair& pair : pairs) {
    record->wrSoftPointerId(pair.key);
    record->wrSoftPointerId(pair.value);
    record->wrBool(pair.cloned);
    record->wrBool(pair.ownerTranslated);
  }
}

std::shared_ptr<OdDbIdMapping> odDbReadXrefIdMap(OdDbDwgFiler* record, OdDbDatabase* source) {
  const OdDbObjectId hostBlock = record->rdSoftPointerId();
  const OdInt16 context = record->rdInt16();
  const OdInt16 duplicates = record->rdInt16();
  const OdInt32 count = record->rdInt32();
  // Checked before the loop trusts it: a negative count or one above 67,108,864 ends the read with
  // eInvalidInput, before a map is made.
  if (count < 0 || count > kMostPairs) throw OdError(eInvalidInput);
  auto map = std::make_shared<OdDbIdMapping>(
      source, hostBlock.isNull() ? nullptr : hostBlock.databaseOfStub());
  map->setXrefBlockId(hostBlock);
  map->setDeepCloneContext(OdDbIdMapping::DeepCloneContext(context));
  map->setDuplicateRecordCloning(OdDbIdMapping::DuplicateRecordCloning(duplicates));
  for (OdInt32 i = 0; i < count; ++i) {
    OdDbIdPair pair;
    pair.key = record->rdSoftPointerId();
    pair.value = record->rdSoftPointerId();
    pair.cloned = record->rdBool();
    pair.ownerTranslated = record->rdBool();
    // A pair with a null key is left out of the map, but its four fields have been read by then,
    // so the next pair still starts at the right place.
    if (!pair.key.isNull()) map->assign(pair);
  }
  return map;
}

// The map is read in full before it is set, so a record refused by odDbReadXrefIdMap leaves the
// drawing's map as it was and records nothing for redo.
void odDbReplayXrefMapRestore(OdDbDatabase* db, OdDbDwgFiler* record) {
  OdDbDatabaseImpl::getImpl(db)->setXrefIdMapping(odDbReadXrefIdMap(record, db));
  odRecordXrefMapDropUndo(db);
}

// odDbDropXrefIdMap writes the opcode 12 record itself, so redo needs no further step here.
void odDbReplayXrefMapDrop(OdDbDatabase* db) { odDbDropXrefIdMap(db); }
