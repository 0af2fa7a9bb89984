// The block record's external-reference state as undo reads and puts it back
// (OdDbXrefBlockStatePE of the core). The record flags and the unloaded mark are filed fields,
// which the object's own undo puts back before any database record is replayed; the replay
// stores what the fields do not hold: the drawing and how its last load went.
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class XrefBlockStateRestore : public OdDbXrefBlockStatePE {
 public:
  bool readState(const OdDbObject* block, OdUInt8& flags, OdUInt16& state,
                 OdDbDatabase*& external) override {
    const auto* record = dynamic_cast<const OdDbBlockTableRecord*>(block);
    if (!record) return false;
    record->assertReadEnabled();
    const OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(record);
    flags = impl->flags();
    state = impl->m_secondFlags;
    external = impl->heldXrefDatabase();
    return true;
  }
  void writeState(OdDbObject* block, OdUInt8 /*flags*/, OdUInt16 state,
                  OdDbDatabase* external) override {
    auto* record = dynamic_cast<OdDbBlockTableRecord*>(block);
    if (!record) throw OdError_NotThatKindOfClass();
    record->assertWriteEnabled();
    OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(record);
    constexpr OdUInt16 kLoadState = OdDbBlockTableRecordImpl::kXrefLoadFailed |
                                    OdDbBlockTableRecordImpl::kXrefFileNotFound |
                                    OdDbBlockTableRecordImpl::kXrefCircular;
    impl->m_secondFlags = OdUInt16((impl->m_secondFlags & ~kLoadState) | (state & kLoadState));
    impl->setXrefDatabase(external);
  }
};

OdStaticRxObject<XrefBlockStateRestore> g_xrefBlockStateRestore;

}  // namespace

void odDbAttachXrefBlockStateRestore() {
  OdDbDatabase::desc()->addX(OdDbXrefBlockStatePE::desc(), &g_xrefBlockStateRestore);
}

void odDbDetachXrefBlockStateRestore() {
  if (OdDbDatabase::desc() && OdDbXrefBlockStatePE::desc())
    OdDbDatabase::desc()->delX(OdDbXrefBlockStatePE::desc());
}
