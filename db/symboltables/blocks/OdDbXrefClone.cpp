/*
 * Copies objects of a referenced drawing into a host in two phases. odXrefCloneObject makes an
 * empty copy and enters an unfinished pair in the id mapping; odXrefFillClones later completes the
 * unfinished pairs. Filling writes the source to a memory filer, swaps the ids by the mapping and
 * reads the result into the copy, so an id whose pair is entered only afterwards is not
 * translated.
 */
#include "db/symboltables/blocks/OdDbXrefClone.h"
#include <variant>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// What a symbol record was placed with in the host: its fill must not take the source's.
struct XrefRecordIdentity {
  OdString name;
  OdUInt8 dependency = 0;
  OdDbObjectId xrefBlockId;
};
constexpr OdUInt8 kXrefDependencyBits =
    OdDbSymbolTableRecordImpl::kXrefDependent | OdDbSymbolTableRecordImpl::kXrefResolved;
}  // namespace

OdDbObjectId odXrefCloneObject(OdDbIdMapping& mapping, const OdDbObjectId& source,
                               const std::function<OdDbObjectId(OdDbObject*)>& place) {
  OdDbObjectPtr object = source.openReferencedOrThrow(OdDb::kForRead);
  OdRxClass* cls = object->isA();
  OdDbObjectPtr copy = cls ? OdDbObject::cast(cls->create().get()) : OdDbObjectPtr();
  if (copy.isNull()) odThrowNotThatKindOfClass(cls, OdDbObject::desc());
  const OdDbObjectId copyId = place(copy.get());
  // The last flag, false, marks the copy as still to be filled; odXrefFillClones selects pairs by
  // it. If `place` throws, no pair is entered.
  mapping.assign(OdDbIdPair{source, copyId, true, false});
  return copyId;
}

void odXrefFillClone(OdDbIdMapping& mapping, const OdDbObjectId& source, const OdDbObjectId& copy) {
  OdDbDatabase* host = mapping.destDb();
  OdSmartPtr<OdDbMemoryDwgFiler> filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, host);
  {
    OdDbObjectPtr object = source.openReferencedOrThrow(OdDb::kForRead);
    object->writeDwgRecord(filer.get());
  }
  // An id without a pair keeps the source's value unless it is an ownership id, which is nulled.
  for (OdDbDwgValueLog::Item& item : filer->log().editableItems()) {
    if (!OdDbDwgValueLog::isId(item.kind)) continue;
    const OdDbObjectId id = std::get<OdDbObjectId>(item.value);
    if (id.isNull()) continue;
    if (const OdDbObjectId mapped = mapping.destinationOf(id); !mapped.isNull()) {
      item.value = mapped;
    } else if (OdDbDwgValueLog::isOwnershipId(item.kind)) {
      // What the source owns stays the source's: the copy does not claim it.
      item.value = OdDbObjectId();
    }
  }
  // The filer stands at its end after writing; reading has to start from the first value.
  filer->rewind();
  OdDbObjectPtr target = copy.openReferencedOrThrow(OdDb::kForWrite);
  OdDbSymbolTableRecordImpl* record = dynamic_cast<OdDbSymbolTableRecord*>(target.get())
                                          ? OdDbSymbolTableRecordImpl::getImpl(target.get())
                                          : nullptr;
  // Saved before the read, which overwrites all three with the source's values.
  XrefRecordIdentity identity;
  if (record)
    identity = {record->m_name, OdUInt8(record->flags() & kXrefDependencyBits),
                record->m_xrefBlockId};
  const OdResult read = target->readDwgRecord(filer.get());
  if (read != eOk) throw OdError(read);
  if (record) {
    record->m_name = identity.name;
    // The other flags come from the source; only the dependency bits are put back.
    record->setFlags(OdUInt8((record->flags() & ~kXrefDependencyBits) | identity.dependency));
    record->m_xrefBlockId = identity.xrefBlockId;
  }
  // Reactors the mapping did not translate still point into the source's drawing and are dropped
  // here.
  for (const OdDbObjectId& reactor : target->persistentReactorIds()) {
    const OdDbStub* stub = reactor.stub();
    if (!stub || stub->database() != host) target->detachPersistentReactorId(reactor);
  }
  mapping.assign(OdDbIdPair{source, copy, true, true});
}

void odXrefFillClones(OdDbIdMapping& mapping) {
  for (const OdDbIdPair& pair : mapping.pairs()) {
    // Skipping finished pairs means a repeated call fills only copies added since.
    if (!pair.cloned || pair.ownerTranslated || pair.value.isNull()) continue;
    odXrefFillClone(mapping, pair.key, pair.value);
  }
}
