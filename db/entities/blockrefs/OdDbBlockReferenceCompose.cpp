// The block reference's after-load step, run by the file loaders for every reference right after
// it has read its fields.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"

namespace {

// Registers the reference with its block. The record may already list it (DWG files above
// version 21 carry the list, and the record may have been read first): it is never added twice.
bool registerWithBlock(OdDbObject* reference, const OdDbObjectId& blockId) {
  OdDbObjectPtr record = blockId.openObject(OdDb::kForWrite);
  if (record.isNull() || !OdDbBlockRefRecord::isBlockRecord(record.get())) return false;
  if (OdDbBlockRefRecord::hasReferenceId(record.get(), reference->selfId())) return true;
  return OdDbBlockRefRecord::addReferenceId(record.get(), reference->selfId());
}

}  // namespace

void OdDbBlockReferenceImpl::composeForLoad(OdDbObject* object, int format, int version,
                                            OdDbAuditInfo* audit) {
  // What older versions keep in "ACAD" extended data comes back into the entity's own fields.
  OdDbEntityImpl::composeForLoad(object, format, version, audit);

  // The attributes and the SEQEND run their own step as the loader meets them; a SEQEND that is
  // already there is closed once more so that it settles against its owner.
  if (!audit && !m_attributes.seqEndId().isNull()) {
    OdDbObjectPtr seqEnd = m_attributes.seqEndId().openObject(OdDb::kForWrite);
    (void)seqEnd;
  }

  // Per-scale data against the inserted block. Most references carry an empty set: it is passed
  // over before the collection's name is made.
  if (const OdDbContextDataSet* contexts = contextDataSetToRead();
      contexts && !contexts->isEmpty() && contexts->collection(kOdDbAnnotationScalesCollection)) {
    OdDbObjectPtr record = m_blockId.openObject(OdDb::kForRead);
    const bool annotativeBlock = !record.isNull() && OdDbBlockRefRecord::isAnnotative(record.get());
    if (!annotativeBlock) {
      // The block lost its annotative state: the reference keeps its look at the current scale.
      if (OdDbObjectContextData* current = currentScaleContextData())
        applyContextData(object, current);
    } else if (contexts->defaultContext(kOdDbAnnotationScalesCollection)) {
      syncDefaultContextData(object, format != 0);
    }
  }

  if (object->isInDatabase() && !m_registered && !m_blockId.isNull())
    m_registered = registerWithBlock(object, m_blockId);
}
