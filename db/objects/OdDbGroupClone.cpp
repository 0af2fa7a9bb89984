/*
 * Builds a new unnamed group from a source group during a clone operation. The copy is filled
 * while it is still outside the database; only then is it stored in the owner dictionary and its
 * id paired with the source's. Members that are to be replaced by their copies must already have
 * their pairs in the mapping when the function runs.
 */
#include "db/objects/OdDbGroupClone.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr OdUInt16 kClonedByWblock = 2;

// The wblock contexts that mark the copy: a whole drawing written out, and objects written out.
bool marksWblockCopy(const OdDbIdMapping& mapping) {
  const int context = int(mapping.deepCloneContext());
  return context == 3 || context == 9;
}
}  // namespace

OdDbObjectId odDbCloneGroup(const OdDbGroup* source, OdDbObject* owner, OdDbIdMapping& mapping,
                            OdDbGroupCloneKind kind) {
  if (!source) throw OdError(eNullObjectPointer);
  auto* dictionary = dynamic_cast<OdDbDictionary*>(owner);
  if (!dictionary) throw OdError(eInvalidOwnerObject);
  source->assertReadEnabled();
  const OdDbGroupImpl* from = static_cast<const OdDbGroupImpl*>(OdDbObjectImpl::getImpl(source));

  OdDbGroupPtr copy = OdDbGroup::createObject();
  auto* to = static_cast<OdDbGroupImpl*>(OdDbObjectImpl::getImpl(copy.get()));
  to->m_description = from->m_description;
  to->m_selectable = from->m_selectable;
  // Flags 3 give 1 on a deep clone: 3 & ~2 is 1, and the unnamed bit is already set. Flags 0 give
  // 3 on a wblock clone in context 3: 0 | 2, then | 1.
  OdUInt16 flags = from->m_flags;
  if (kind == OdDbGroupCloneKind::kWblockClone && marksWblockCopy(mapping))
    flags |= kClonedByWblock;
  else
    flags &= OdUInt16(~kClonedByWblock);
  to->m_flags = OdUInt16(flags | OdDbGroupImpl::kUnnamed);

  // Members are entered before the copy is resident: its first close makes it their reactor.
  const bool sameDrawing = owner->hostDatabase() == source->hostDatabase();
  for (const OdDbObjectId& member : from->m_entities) {
    if (member.isNull()) continue;
    OdDbObjectId mapped = mapping.destinationOf(member);
    if (mapped.isNull()) {
      if (!sameDrawing) continue;
      mapped = member;
    }
    // The id is pushed directly, as append would open the member for write and throw on a
    // duplicate.
    if (!copy->has(mapped)) to->m_entities.push_back(mapped);
  }

  const OdDbObjectId copyId = dictionary->setAt(OdString(u"*A"), copy.get());
  OdDbIdPair pair;
  pair.key = source->selfId();
  pair.value = copyId;
  pair.cloned = true;
  // A source outside a database has a null id and gets no pair.
  if (!pair.key.isNull()) mapping.assign(pair);
  return copyId;
}
