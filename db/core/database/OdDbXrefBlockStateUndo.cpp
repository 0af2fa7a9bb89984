// The record of opcode 5: the block record, its flags (8 bits) and second flag word (16 bits),
// the external drawing by address (8 bytes; held by the undo step) and, when there is one, the
// host's referencing block and the drawing's id map.
#include "db/core/database/OdDbXrefBlockStateUndo.h"
#include <cstdint>
#include <cstring>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbXrefMapUndo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/object/OdDbIdMapping.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdInt16 kXrefBlockStateOpcode = 5;

// Value-initialised, so a block for which readState fills in no drawing carries a null external,
// and the record then ends after the address.
struct BlockState {
  OdUInt8 flags = 0;
  OdUInt16 state = 0;
  OdDbDatabase* external = nullptr;
};

// Both ways through the undo depend on this read: an object that readState refuses raises
// NotThatKindOfClass before a record is begun.
BlockState stateOf(const OdDbObject* block) {
  BlockState state;
  if (!odDbXrefBlockState().readState(block, state.flags, state.state, state.external))
    throw OdError_NotThatKindOfClass();
  return state;
}

}  // namespace

void odRecordBlockXrefStateUndo(OdDbDatabase* db, const OdDbObjectId& block) {
  if (!db) throw OdError(eNoDatabase);
  OdDbObjectPtr object = block.openReferencedOrThrow(OdDb::kForRead);
  const BlockState state = stateOf(object.get());
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kXrefBlockStateOpcode);
  // A null record means there is nothing to write into, so the call ends without holding the
  // drawing.
  if (record.isNull()) return;
  record->wrSoftPointerId(block);
  record->wrUInt8(state.flags);
  // The unsigned word goes through a signed field and is cast back by the replay: 0x8001 is
  // written as -32767 and read again as 0x8001.
  record->wrInt16(OdInt16(state.state));
  const std::uint64_t address = reinterpret_cast<std::uintptr_t>(state.external);
  record->wrBytes(&address, sizeof address);
  if (state.external) {
    // The record carries the drawing only as a number, which holds no reference. Without this hold
    // the drawing could be destroyed and the replay would turn the number into a dangling pointer.
    odDbHoldForDatabaseUndo(db, OdRxObjectPtr(state.external));
    const OdDbDatabaseImpl* external = OdDbDatabaseImpl::getImpl(state.external);
    record->wrSoftPointerId(external->m_xrefHostBlockId);
    record->wrBool(external->m_xrefIdMapping != nullptr);
    if (external->m_xrefIdMapping) odDbWriteXrefIdMap(record.get(), *external->m_xrefIdMapping);
  }
  odDbKeepDatabaseUndoRecord(db, record);
}

// Fields are read in exactly the order odRecordBlockXrefStateUndo writes them; a field added to
// one must be added to the other.
void odDbReplayBlockXrefStateUndo(OdDbDatabase* db, OdDbDwgFiler* record) {
  const OdDbObjectId block = record->rdSoftPointerId();
  const OdUInt8 flags = record->rdUInt8();
  const OdUInt16 state = OdUInt16(record->rdInt16());
  std::uint64_t address = 0;
  record->rdBytes(&address, sizeof address);
  // Only this database's own records name a drawing, which their step holds alive.
  auto* external = reinterpret_cast<OdDbDatabase*>(std::uintptr_t(address));
  OdDbObjectPtr object = block.openReferencedOrThrow(OdDb::kForWrite);
  // Must come before writeState: recorded afterwards, the redo record would hold the restored
  // state instead of the one being replaced.
  odRecordBlockXrefStateUndo(db, block);
  odDbXrefBlockState().writeState(object.get(), flags, state, external);
  // For a null drawing the writer stopped after the address, so reading further would run past the
  // record's data.
  if (!external) return;
  const OdDbObjectId hostBlock = record->rdSoftPointerId();
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(external);
  // The boolean says whether a map follows. A map brings its own referencing block with it;
  // without one, the block id read above is stored directly.
  if (record->rdBool()) {
    impl->setXrefIdMapping(odDbReadXrefIdMap(record, external));
  } else {
    impl->setXrefIdMapping(nullptr);
    impl->m_xrefHostBlockId = hostBlock;
  }
}
