// Hatches are the only entities converted here: the other entities' own conversions (attribute
// text, for one) are not part of this pass and must not start because of it.
#include "db/entities/hatches/OdDbHatchAfterLoad.h"
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// The limit is inclusive: a file of version 20 has its references examined, one of version 21 does
// not.
constexpr int kLastVersionWithoutHatches = 20;  // AC1013

// The audit report takes precedence. The host is warned only when there is no audit, and with
// neither of them the failure passes silently. Without an audit `database` is dereferenced, so it
// must not be null.
void report(OdDbDatabase* database, OdDbAuditInfo* audit, const OdDbObject* hatch,
            const OdError& error) {
  if (audit) {
    audit->printError(odDbGetObjectName(hatch), OdString(u"Hatch data of an older version"),
                      error.description(), OdString(u"Skipped"));
  } else if (OdDbHostAppServices* host = database->appServices()) {
    host->warning(OdString(u"Hatch data of an older version skipped: ") + error.description());
  }
}
// Block references that stand for hatches in files before R14 give way to the hatches their
// extended data keeps; the hatch takes the reference's id and place in the block.
void restoreHatchesFromReferences(OdDbDatabase* database, OdDbBlockTableRecord* block,
                                  OdDbAuditInfo* audit) {
  // Ids are gathered first and converted afterwards, because converting appends hatches to this
  // same block and erases references, which should not happen under a running iterator.
  std::vector<OdDbObjectId> candidates;
  for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
       entities->step()) {
    OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
    // The class is compared exactly, so an object of a class derived from the block reference is
    // not a candidate.
    if (entity.isNull() || entity->isA() != OdDbBlockReference::desc()) continue;
    if (!entity->xdataForApplication(OdString(u"ACAD")).isNull())
      candidates.push_back(entity->selfId());
  }
  for (const OdDbObjectId& id : candidates) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      auto* reference = dynamic_cast<OdDbBlockReference*>(object.get());
      if (!reference) continue;
      OdResBufPtr data = reference->xdataForApplication(OdString(u"ACAD"));
      OdDbHatchPtr hatch = OdDbHatch::createObject();
      // False means that no hatch could be read from the data. The reference then stays in the
      // block, and the new hatch, not yet appended, goes away with its smart pointer.
      if (!hatch->hatchImpl()->setFromHatchXdata(hatch.get(), data.get(), reference)) continue;
      block->upgradeToWrite();
      block->appendOdDbEntity(hatch.get());
      // After the exchange `id` names the hatch, so whatever pointed at the reference now finds
      // the hatch. If the exchange is refused, the appended hatch is erased again, or the block
      // would hold both.
      if (hatch->swapIdWith(id) != eOk) {
        hatch->setErasedState(true);
        continue;
      }
      reference->setErasedState(true);  // now under the id the hatch was given
    } catch (const OdError& error) {
      if (OdDbObjectPtr object = id.openObject()) report(database, audit, object.get(), error);
    }
  }
}

}  // namespace

void odDbHatchesConvertAfterLoad(OdDbDatabase* database, int version, OdDbAuditInfo* audit) {
  OdDbObjectPtr tableObject;
  if (!database || database->idOfBlockTable().tryOpenReferenced(tableObject) != eOk) return;
  auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
  if (!table) return;
  const int format = database->loadedFromDxf() ? 1 : 0;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecord();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
    if (!block) continue;
    OdDbHostAppServices* host = database->appServices();
    // Without a host the restoring counts as switched on. It runs before the loop over hatches, so
    // that loop also meets the hatches restored here.
    if (version <= kLastVersionWithoutHatches && (!host || host->getRestoreHatchFromBlkRef()))
      restoreHatchesFromReferences(database, block, audit);
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      if (!entities->mayBeKindOf(OdDbHatch::desc())) continue;
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      auto* hatch = dynamic_cast<OdDbHatch*>(entity.get());
      // What is converted hangs on the extension dictionary; a hatch without one is passed over
      // before it is opened for write.
      if (!hatch || hatch->xdictionaryId().isNull()) continue;
      try {
        hatch->upgradeToWrite();
        hatch->hatchImpl()->convertAfterLoad(hatch, format, version);
      } catch (const OdError& error) {
        report(database, audit, hatch, error);
      }
    }
  }
}
