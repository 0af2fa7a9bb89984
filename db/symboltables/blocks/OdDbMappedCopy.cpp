/*
 * Copies in two phases, so that references in a circle need no special order. copyObject() and
 * copyEntity() first make new objects of the same classes and note each pair in m_mapping and
 * m_copies; fill() then writes each source to a memory filer, swaps the ids in its log and reads
 * the result into the copy. Between the two, a copy into another drawing asks unmappedReferences()
 * what is left and answers with map() or further copies. fill() comes last, once the mapping is
 * complete.
 */
#include "db/symboltables/blocks/OdDbMappedCopy.h"
#include <deque>
#include <unordered_set>
#include <variant>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// The filer's log keeps every written value with its kind, so callers find and change ids without
// knowing the object's class.
OdSmartPtr<OdDbMemoryDwgFiler> recordOf(const OdDbObject* object, OdDbDatabase* db) {
  OdSmartPtr<OdDbMemoryDwgFiler> filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, db);
  object->writeDwgRecord(filer.get());
  return filer;
}
}  // namespace

void OdDbMappedCopy::map(const OdDbObjectId& source, const OdDbObjectId& copy) {
  // The pair stays out of m_copies, so fill() never touches this destination, yet copyObject()
  // takes the source as done.
  m_mapping.assign({source, copy, false});
}

OdDbObjectId OdDbMappedCopy::makeCopy(const OdDbObjectId& source,
                                      const std::function<OdDbObjectId(OdDbObject*)>& place) {
  OdDbObjectPtr object = source.openReferencedOrThrow(OdDb::kForRead);
  OdRxClass* cls = object->isA();
  OdDbObjectPtr copy = cls ? OdDbObject::cast(cls->create().get()) : OdDbObjectPtr();
  if (copy.isNull()) odThrowNotThatKindOfClass(cls, OdDbObject::desc());
  // The id exists only once `place` has made the object resident, so the mapping is noted after
  // it.
  const OdDbObjectId copyId = place(copy.get());
  m_mapping.assign({source, copyId, true});
  m_copies.emplace_back(source, copyId);
  return copyId;
}

OdDbObjectId OdDbMappedCopy::copyObject(const OdDbObjectId& source,
                                        const std::function<OdDbObjectId(OdDbObject*)>& place) {
  const OdDbObjectId first = makeCopy(source, place);
  // What the copied objects own, one level after another (no recursion however deep a
  // drawing nests its dictionaries); each object is copied once.
  std::deque<std::pair<OdDbObjectId, OdDbObjectId>> owners{{source, first}};
  // For a polyline P with vertices V1 and V2, the first round takes P and queues both vertices
  // with their copies; the next two rounds look for what V1 and V2 own.
  while (!owners.empty()) {
    // Named copies, not a structured binding: clang 14 lets no lambda capture one.
    const OdDbObjectId owner = owners.front().first;
    const OdDbObjectId ownerCopy = owners.front().second;
    owners.pop_front();
    OdDbObjectPtr object = owner.openReferencedOrThrow(OdDb::kForRead);
    const OdSmartPtr<OdDbMemoryDwgFiler> filer = recordOf(object.get(), m_source);
    object.release();
    for (const OdDbDwgValueLog::Item& item : filer->log().items()) {
      if (!OdDbDwgValueLog::isOwnershipId(item.kind)) continue;
      const OdDbObjectId owned = std::get<OdDbObjectId>(item.value);
      // An object already mapped is passed over, which also ends the walk when ownership ids lead
      // back to an earlier object.
      if (owned.isNull() || !m_mapping.destinationOf(owned).isNull()) continue;
      OdDbObjectPtr part;
      if (owned.tryOpenReferenced(part, OdDb::kForRead, false) != eOk || part.isNull()) continue;
      // The part must name this owner too; an ownership id in the record alone does not get it
      // copied.
      if (part->owningObjectId() != owner) continue;
      part.release();
      const OdDbObjectId partCopy = makeCopy(
          owned, [&](OdDbObject* made) { return m_db->addObjectWithOwner(made, ownerCopy); });
      owners.emplace_back(owned, partCopy);
    }
  }
  return first;
}

OdDbObjectId OdDbMappedCopy::copyEntity(const OdDbObjectId& source, OdDbBlockTableRecord* block) {
  return copyObject(source, [block](OdDbObject* made) { return block->appendOdDbEntity(made); });
}

void OdDbMappedCopy::fill() {
  std::unordered_set<const OdDbStub*> copies;
  for (const auto& made : m_copies) copies.insert(made.second.stub());
  for (const auto& [source, copyId] : m_copies) {
    OdDbObjectPtr object = source.openReferencedOrThrow(OdDb::kForRead);
    OdSmartPtr<OdDbMemoryDwgFiler> filer = recordOf(object.get(), m_source);
    object.release();
    for (OdDbDwgValueLog::Item& item : filer->log().editableItems()) {
      if (!OdDbDwgValueLog::isId(item.kind)) continue;
      const OdDbObjectId id = std::get<OdDbObjectId>(item.value);
      if (id.isNull()) continue;
      // An entity on layer L keeps L within one drawing; across drawings it gets the layer L is
      // mapped to, or a null id when L is unmapped.
      if (const OdDbObjectId mapped = m_mapping.destinationOf(id); !mapped.isNull())
        item.value = mapped;
      else if (isAcrossDatabases() && id.databaseOfStub() == m_source)
        item.value = OdDbObjectId();  // no object of the source drawing is named by a copy
    }
    // The filer stands at its end after the writing, so it goes back to the start before the copy
    // reads from it.
    filer->rewind();
    filer->setDatabase(m_db);
    OdDbObjectPtr copy = copyId.openReferencedOrThrow(OdDb::kForWrite);
    const OdResult read = copy->readDwgRecord(filer.get());
    if (read != eOk) throw OdError(read);
    // Only objects in m_copies count here: a reactor known through map() alone is detached as
    // well.
    for (const OdDbObjectId& reactor : copy->persistentReactorIds())
      if (!copies.count(reactor.stub())) copy->detachPersistentReactorId(reactor);
  }
}

std::vector<OdDbObjectId> OdDbMappedCopy::unmappedReferences(std::size_t& from) const {
  std::vector<OdDbObjectId> found;
  std::unordered_set<const OdDbStub*> seen;
  // With three copies made, a call from 0 leaves `from` at 3; after two more copies the next call
  // looks at just those two.
  for (; from < m_copies.size(); ++from) {
    OdDbObjectPtr object = m_copies[from].first.openReferencedOrThrow(OdDb::kForRead);
    const OdSmartPtr<OdDbMemoryDwgFiler> filer = recordOf(object.get(), m_source);
    // Listeners are not what the object refers to: fill() keeps only those copied with it.
    std::unordered_set<const OdDbStub*> reactors;
    for (const OdDbObjectId& reactor : object->persistentReactorIds())
      reactors.insert(reactor.stub());
    object.release();
    for (const OdDbDwgValueLog::Item& item : filer->log().items()) {
      if (!OdDbDwgValueLog::isId(item.kind)) continue;
      const OdDbObjectId id = std::get<OdDbObjectId>(item.value);
      if (id.isNull() || !m_mapping.destinationOf(id).isNull()) continue;
      if (reactors.count(id.stub())) continue;
      if (seen.insert(id.stub()).second) found.push_back(id);
    }
  }
  return found;
}
