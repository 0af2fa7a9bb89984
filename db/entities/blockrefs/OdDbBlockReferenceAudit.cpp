// The audit of a block reference: its scale factors and the block it inserts.
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockRefMessages.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbHandle.h"

namespace {
// A new block record in the reference's database, named after the missing id, standing in for
// the block the reference points at.
OdDbObjectId createStandIn(OdDbDatabase* db, const OdDbObjectId& missingId) {
  // With no block table or no new record, the result is a null id. The caller stores it as the
  // reference's block, and registration is then passed over.
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject(OdDb::kForWrite);
  OdDbRecordTable* table = odDbRecordTable(tableObject.get());
  if (!table) return OdDbObjectId();
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  if (record.isNull()) return OdDbObjectId();
  record->setName(odDbBlockRefMessage(kBlkRefMsgAuditGenerated) + u"_" + odDbHandleText(missingId));
  return table->addRecord(record.get());
}
}  // namespace

// Checks run from the scale factors to the inserted block, then to the block's list of references.
// Errors are reported and counted either way; the block id, the erased state and that list change
// only when the audit wants fixes.
void OdDbBlockReference::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  const bool fix = auditInfo->wantsFixes();
  OdDbBlockReferenceImpl* impl = refImpl();
  impl->fixScaleFactors(this, auditInfo, fix);

  const OdDbObjectId blockId = impl->m_blockId;
  OdDbObjectPtr record = blockId.openObject(OdDb::kForRead);
  // An id that opens an object of another kind counts as invalid too, just like one that opens
  // nothing.
  if (record.isNull() || !OdDbBlockRefRecord::isBlockRecord(record.get())) {
    OdDbObjectPtr erased = blockId.openObject(OdDb::kForRead, true);
    const bool isErasedRecord = !erased.isNull() && OdDbBlockRefRecord::isBlockRecord(erased.get());
    const OdString value = isErasedRecord
                               ? odDbBlockRefMessage(kBlkRefMsgRecordErased, odDbGetObjectName(erased.get()).c_str())
                               : odDbBlockRefMessage(kBlkRefMsgRecord, odDbHandleText(blockId).c_str());
    const OdString fixText = odDbBlockRefMessage(isErasedRecord ? kBlkRefMsgUnErased : kBlkRefMsgCreated);
    auditInfo->printError(odDbGetObjectName(this), value, odDbBlockRefMessage(kBlkRefMsgInvalid), fixText);
    auditInfo->addErrorsFound(1);
    if (fix) {
      if (isErasedRecord) {
        // The read opening is let go first, so that it does not overlap the write opening of the
        // same object.
        erased.release();
        OdDbObjectPtr writable = blockId.openObject(OdDb::kForWrite, true);
        if (!writable.isNull()) writable->setErasedState(false);
      } else if (OdDbDatabase* db = hostDatabase()) {
        // The missing record gets a stand-in under a new id, which the reference now inserts.
        impl->m_blockId = createStandIn(db, blockId);
      }
      auditInfo->addErrorsFixed(1);
    }
  }

  if (fix && isInDatabase() && !impl->m_blockId.isNull()) {
    OdDbObjectPtr target = impl->m_blockId.openObject(OdDb::kForWrite);
    if (!target.isNull() && OdDbBlockRefRecord::isBlockRecord(target.get())) {
      if (!OdDbBlockRefRecord::hasReferenceId(target.get(), selfId()))
        OdDbBlockRefRecord::addReferenceId(target.get(), selfId());
      // The flag is taken from the record's own list, not from the adding call; composeForLoad
      // registers only while it is false.
      impl->m_registered = OdDbBlockRefRecord::hasReferenceId(target.get(), selfId());
    }
  }
}
