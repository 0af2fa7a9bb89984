/*
 * Keeps an ordered list of member ids under a name that is not stored here: it is the group's key
 * in the dictionary that owns it. Membership is recorded on both sides, as an id in the group and
 * as a persistent reactor on the member. append() sets the reactor at once when the group has an
 * id, closeHook() sets or removes them when a group is new, erased or brought back, and
 * auditObject() looks for members that lack theirs. The list may hold null and erased ids, so code
 * that walks it has to expect them.
 */
#include "db/objects/OdDbGroup.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbIdsKept.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbGroup, OdDbObject, OdDbGroupImpl, u"AcDbGroup")

namespace {
OdDbGroupImpl* groupImpl(const OdDbObject* object) {
  return static_cast<OdDbGroupImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kGroupSubclass = u"AcDbGroup";
// The key of a group that no dictionary names, and the lead character of unnamed groups' keys.
constexpr const OdChar* kUnnamedGroupKey = u"*A";

// "*A1" counts as unnamed and "WALLS" does not; an empty name is not unnamed either.
bool isUnnamedKey(const OdString& name) { return name.getLength() > 0 && name[0] == u'*'; }

OdString handleText(const OdDbObjectId& id) { return OdDbHandle(id.handle()).ascii(); }

// Opens every member for write (erased ones too) and adds or removes the group among its
// persistent reactors. A member that cannot be opened now is passed over: the audit reports it.
void updateMemberReactors(const OdDbObjectIdArray& members, const OdDbObjectId& groupId,
                          bool attach) {
  for (const OdDbObjectId& member : members) {
    // Null ids are ordinary entries: a fixing audit leaves one in place of each member it cannot
    // open.
    if (member.isNull()) continue;
    OdDbObjectPtr entity = member.openObject(OdDb::kForWrite, true);
    if (entity.isNull()) continue;
    if (attach)
      entity->attachPersistentReactorId(groupId);
    else
      entity->detachPersistentReactorId(groupId);
  }
}
}  // namespace

OdString OdDbGroup::name() const {
  assertReadEnabled();
  // The owner is asked on each call, so a rename made in the dictionary shows at once. Without a
  // dictionary as owner, or without an entry in it, the answer is "*A".
  OdDbObjectPtr owner = owningObjectId().openObject(OdDb::kForRead);
  if (const OdDbDictionary* dictionary = OdDbDictionary::cast(owner.get()).get()) {
    const OdString key = dictionary->nameOfId(selfId());
    if (!key.isEmpty()) return key;
  }
  return OdString(kUnnamedGroupKey);
}

void OdDbGroup::setName(const OdString& name) {
  assertWriteEnabled();
  OdDbObjectPtr owner = owningObjectId().openObject(OdDb::kForWrite);
  OdDbDictionary* dictionary = OdDbDictionary::cast(owner.get()).get();
  // The name exists only as a dictionary key, so a group outside a dictionary has nothing to
  // rename.
  if (!dictionary) throw OdError(eInvalidOwnerObject);
  OdDbGroupImpl* group = groupImpl(this);
  const bool unnamed = isUnnamedKey(name);
  // A group already flagged unnamed keeps its present key: asking for "*A" on "*A3" changes
  // nothing.
  if (unnamed && (group->m_flags & OdDbGroupImpl::kUnnamed) != 0) return;
  // The rename comes before the flag changes, so if it throws, the flag still fits the old key.
  dictionary->renameEntry(dictionary->nameOfId(selfId()), name);
  if (unnamed)
    group->m_flags |= OdDbGroupImpl::kUnnamed;
  else
    group->m_flags &= OdUInt16(~OdDbGroupImpl::kUnnamed);
}

OdString OdDbGroup::description() const {
  assertReadEnabled();
  return groupImpl(this)->m_description;
}

bool OdDbGroup::isSelectable() const {
  assertReadEnabled();
  return groupImpl(this)->m_selectable;
}

bool OdDbGroup::isAnonymous() const {
  assertReadEnabled();
  // Answers from the flag, which the readers and setName() set, without looking at the dictionary
  // key.
  return (groupImpl(this)->m_flags & OdDbGroupImpl::kUnnamed) != 0;
}

OdDbObjectIdArray OdDbGroup::memberIds() const {
  assertReadEnabled();
  // Returned as stored, so callers may meet null and erased ids and must check before opening
  // them.
  return groupImpl(this)->m_entities;
}

bool OdDbGroup::has(const OdDbObjectId& id) const {
  assertReadEnabled();
  // Walks the list from the start, so each append(), which asks this first, takes longer as the
  // group grows.
  for (const OdDbObjectId& member : groupImpl(this)->m_entities)
    if (member.sameTarget(id)) return true;
  return false;
}

void OdDbGroup::append(const OdDbObjectId& id) {
  assertWriteEnabled();
  if (has(id)) throw OdError(eEntityAlreadyInGroup);
  groupImpl(this)->m_entities.push_back(id);
  const OdDbObjectId groupId = selfId();
  // Without an id of its own the group cannot be named as a reactor yet; closeHook() attaches it
  // to the whole list when the new group is closed with an id.
  if (groupId.isNull()) return;
  OdDbObjectPtr entity = id.safeOpenObject(OdDb::kForWrite);
  entity->attachPersistentReactorId(groupId);
}

void OdDbGroup::setSelectable(bool selectable) {
  assertWriteEnabled();
  groupImpl(this)->m_selectable = selectable;
}

OdResult OdDbGroup::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbGroupImpl* group = groupImpl(this);
  group->m_description = filer->rdString();
  // Kept unsigned but filed as a signed 16-bit number; the cast here and the one in the writer
  // preserve the bits.
  group->m_flags = OdUInt16(filer->rdInt16());
  group->m_selectable = filer->rdInt16() > 0;
  const OdInt32 count = filer->rdInt32();
  // A corrupt count reserves nothing: every id read past the data throws.
  if (count < 0) return eInvalidInput;
  const bool file = filer->filerType() == OdDb::kFileFiler;
  group->m_entities.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdHardPointerId();
    // From a file null ids are dropped. Other filers keep them, so the entries return in the
    // places they were written from.
    if (!file || !id.isNull()) group->m_entities.push_back(id);
  }
  return eOk;
}

void OdDbGroup::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbGroupImpl* group = groupImpl(this);
  filer->wrString(group->m_description);
  filer->wrInt16(OdInt16(group->m_flags));
  filer->wrInt16(group->m_selectable ? 1 : 0);
  if (filer->filerType() == OdDb::kFileFiler) {
    // Counts and ids go to separate streams of the file: the reader meets the count first.
    OdInt32 written = 0;
    // Erased members are left out and not counted: five members with one erased give four ids and
    // a count of 4. A count that disagreed with the ids would put the reader out of step.
    for (const OdDbObjectId& id : group->m_entities) {
      if (id.isErased()) continue;
      filer->wrHardPointerId(id);
      ++written;
    }
    filer->wrInt32(written);
  } else {
    // Outside files the list goes whole, erased members included, so what is read back has the
    // same entries in the same order.
    filer->wrInt32(OdInt32(group->m_entities.size()));
    for (const OdDbObjectId& id : group->m_entities) filer->wrHardPointerId(id);
  }
}

OdResult OdDbGroup::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this section is no error: the group keeps the values it has.
  if (!filer->atSubclassData(kGroupSubclass)) return eOk;
  OdDbGroupImpl* group = groupImpl(this);
  OdDbIdsKept kept;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // Code 0 starts the next object, 100 the next subclass and 1001 extended data. Peeking leaves
    // that group unread for whoever reads on.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 70:
        group->m_flags = OdUInt16(filer->rdInt16());
        break;
      case 71:
        group->m_selectable = filer->rdInt16() != 0;
        break;
      case 300:
        group->m_description = filer->rdString();
        break;
      case 340: {
        const OdDbObjectId id = filer->rdObjectId();
        // An id the list already holds is passed over, in keeping with append(), which refuses
        // duplicates.
        if (kept.contains(group->m_entities, id)) break;
        group->m_entities.push_back(id);
        // A list of result buffers is no file: nothing else will tell the member of its group.
        if (filer->filerType() == OdDb::kBagFiler && !selfId().isNull()) {
          OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
          if (!entity.isNull()) entity->attachPersistentReactorId(selfId());
        }
        break;
      }
      default:
        // nextItem() has already stepped past the group, so an unknown code is simply skipped.
        break;
    }
  }
  return eOk;
}

void OdDbGroup::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kGroupSubclass);
  const OdDbGroupImpl* group = groupImpl(this);
  filer->wrString(300, group->m_description);
  filer->wrInt16(70, OdInt16(group->m_flags));
  filer->wrInt16(71, group->m_selectable ? 1 : 0);
  // No count is written in this form, so erased members can be left out without further
  // bookkeeping.
  for (const OdDbObjectId& id : group->m_entities)
    if (!id.isErased()) filer->wrObjectId(340, id);
}

void OdDbGroup::closeHook() {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId groupId = selfId();
  // Undo and notification replay a state the members already know; a read gives the members
  // their reactors from the file.
  if (!groupId.isNull() && !(db && db->isBeingLoaded()) && !isUndoing() && !isNotifying()) {
    const OdDbObjectIdArray& members = groupImpl(this)->m_entities;
    // An erased group withdraws from its members, a new or restored one attaches to them. Any
    // other close touches no member, because append() has already dealt with those it added.
    if (isMarkedErased()) {
      // Only the close that follows the change of erase state does the work; closing an erased
      // group again leaves the members alone.
      if (eraseStatusToggled()) updateMemberReactors(members, groupId, false);
    } else if (isNewObject() || eraseStatusToggled()) {
      updateMemberReactors(members, groupId, true);
    }
  }
  OdDbObject::closeHook();
}

// A copied member may carry this group's id among its reactors although the group does not list
// it. Detaching keeps both sides in agreement.
void OdDbGroup::copied(const OdDbObject* /*object*/, const OdDbObject* newObject) {
  if (!newObject || newObject->currentOpenMode() != 1) return;
  // The copy is open for write: the notification hands it over to change.
  const_cast<OdDbObject*>(newObject)->detachPersistentReactorId(selfId());
}

void OdDbGroup::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  if (!auditInfo) return;
  const bool fix = auditInfo->wantsFixes();
  const OdDbObjectId groupId = selfId();
  OdDbGroupImpl* group = groupImpl(this);
  int errors = 0;
  // Entries are replaced in place and none is removed, so the index stays valid while fixing.
  for (std::size_t i = 0; i < group->m_entities.size(); ++i) {
    const OdDbObjectId member = group->m_entities[i];
    // Null and erased entries are no errors, so a member nulled by an earlier fix is not reported
    // again.
    if (member.isNull() || member.isErased()) continue;
    OdDbObjectPtr entity = member.openObject(OdDb::kForRead);
    if (entity.isNull()) {
      ++errors;
      auditInfo->printError(this, odFormatMessage(696, handleText(member).c_str()),
                            odFormatMessage(508), odFormatMessage(527));
      if (fix) {
        // Asked for only when an entry is about to change, so this loop needs no write access to
        // the group when it merely reports.
        assertWriteEnabled();
        // A null keeps the other members in their places; the file reader drops null ids.
        group->m_entities[i] = OdDbObjectId();
      }
      continue;
    }
    if (entity->hasPersistentReactor(groupId)) continue;
    ++errors;
    auditInfo->printError(this, odFormatMessage(697, handleText(member).c_str()),
                          odFormatMessage(508), odFormatMessage(700));
    if (fix) {
      // The read access must be given up first, or it would stand in the way of opening the same
      // member for write.
      entity.release();
      OdDbObjectPtr writable = member.openObject(OdDb::kForWrite);
      if (!writable.isNull()) writable->attachPersistentReactorId(groupId);
    }
  }
  auditInfo->addErrorsFound(errors);
  if (fix) auditInfo->addErrorsFixed(errors);
}
