// Walking and editing the owned list, the SEQEND that closes it, and its audit.
#include <algorithm>
#include <set>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"

namespace {
bool isLive(const OdDbObjectId& id) { return !id.isNullOrErased(); }
}  // namespace

OdDbObjectId OdEntitySeqEndContainer::firstOwnedId() const {
  const auto it = std::find_if(m_ids.begin(), m_ids.end(), isLive);
  return it == m_ids.end() ? OdDbObjectId() : *it;
}

// For entries A, an erased B, C and a SEQEND S, starting from the null id gives A, C, S and then
// the null id. An empty list goes straight to S.
OdDbObjectId OdEntitySeqEndContainer::nextOwnedId(const OdDbObjectId& id) const {
  if (id.isNull()) {
    const OdDbObjectId first = firstOwnedId();
    return first.isNull() ? m_seqEndId : first;
  }
  if (id == m_seqEndId) return OdDbObjectId();
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  // The search goes on behind the given entry, so an entry erased during the walk still leads to
  // the next live one. An id that is not listed leads to the SEQEND.
  if (it != m_ids.end()) it = std::find_if(it + 1, m_ids.end(), isLive);
  return it == m_ids.end() ? m_seqEndId : *it;
}

int OdEntitySeqEndContainer::liveIndexOf(const OdDbObjectId& id) const {
  int live = 0;
  for (const OdDbObjectId& entry : m_ids) {
    // Compared before the live test, so an erased entry is found too and answers the number of
    // live entries before it.
    if (entry == id) return live;
    if (isLive(entry)) ++live;
  }
  return -1;
}

OdDbObjectId OdEntitySeqEndContainer::insertOwnedEntityAfter(OdDbObject* owner,
                                                             const OdDbObjectId& existing,
                                                             OdDbObject* entity) {
  // An unlisted id makes `find` answer the end, so in a list of three `at` becomes 4. After the
  // append the size is also 4, the test below fails, and the new entry stays last.
  const std::size_t at =
      existing.isNull()
          ? 0
          : std::size_t(std::find(m_ids.begin(), m_ids.end(), existing) - m_ids.begin()) + 1;
  const OdDbObjectId id = addOwnedEntity(owner, entity);
  // addOwnedEntity appended; move the new entry into place.
  if (!id.isNull() && at < m_ids.size()) {
    m_ids.pop_back();
    m_ids.insert(m_ids.begin() + long(at), id);
  }
  return id;
}

// Takes out the first match only and leaves the entity itself alone; erasing it is the caller's
// part. An id that is not listed changes nothing.
void OdEntitySeqEndContainer::removeId(const OdDbObjectId& id) {
  const auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it != m_ids.end()) m_ids.erase(it);
}

void OdEntitySeqEndContainer::ensureSeqEnd(OdDbObject* owner) {
  // An owner that has a SEQEND id keeps it, even if the id cannot be opened, so repeated calls
  // make only one. The audit relies on this and nulls a bad id first.
  if (!m_seqEndId.isNull() || !owner->isInDatabase() || owner->isMarkedErased()) return;
  OdDbSequenceEndPtr seqEnd = OdDbSequenceEnd::createObject();
  if (seqEnd.isNull()) throw OdError(eNotInitializedYet);
  if (const OdDbEntity* entity = OdDbEntity::cast(owner).get())
    seqEnd->setPropertiesFrom(entity, false);
  m_seqEndId = owner->hostDatabase()->addObjectWithOwner(seqEnd.get(), owner->selfId());
}

int OdEntitySeqEndContainer::audit(OdDbObject* owner, OdDbAuditInfo* auditInfo,
                                   const std::function<bool(const OdRxClass*)>& allowed,
                                   bool seqEndRequired) {
  const bool fix = auditInfo->wantsFixes();
  const OdString ownerName = odDbGetObjectName(owner);
  const OdString invalid(u"Invalid");
  int errors = 0;
  // The first entry of an id stays and later ones are the errors: A, B, A becomes A, B, null when
  // the audit fixes.
  std::set<OdDbObjectId> seen;
  // The list lives in the owner's record: the owner is made writable before the first repair.
  bool writable = false;
  auto removeEntry = [&](OdDbObjectId& entry) {
    if (!writable) owner->assertWriteEnabled();
    writable = true;
    // Overwrites the entry in place, since erasing it from m_ids would invalidate the loop that is
    // running over the list.
    entry = OdDbObjectId();
  };
  for (OdDbObjectId& entry : m_ids) {
    if (!isLive(entry)) continue;
    if (!seen.insert(entry).second) {
      auditInfo->printError(
          ownerName,
          OdString(u"Multiple entries of reference ") + OdDbHandle(entry.handle()).ascii(), invalid,
          OdString(u"Removed"));
      ++errors;
      if (fix) removeEntry(entry);
      continue;
    }
    OdDbObjectPtr object = entry.openObject(OdDb::kForRead);
    // An entry that cannot be opened has no class to test and is passed over without being
    // counted.
    if (object.isNull() || allowed(object->isA())) continue;
    auditInfo->printError(ownerName,
                          OdString(u"Invalid subentity type ") + odDbGetObjectName(object.get()),
                          invalid, OdString(u"Removed"));
    ++errors;
    if (fix) removeEntry(entry);
  }
  // Only the list's errors are reported here; the SEQEND adds its own one below, so nothing is
  // counted twice. When fixing, each of these errors has already been repaired in the loop.
  auditInfo->addErrorsFound(errors);
  if (fix) auditInfo->addErrorsFixed(errors);

  if (!seqEndRequired && m_seqEndId.isNull()) return errors;
  // A null id, an id that does not open and an object of another class all end in the same repair.
  OdDbObjectPtr seqEnd = m_seqEndId.openObject(OdDb::kForRead);
  if (!seqEnd.isNull() && seqEnd->isKindOf(OdDbSequenceEnd::desc())) return errors;
  auditInfo->printError(ownerName, OdString(u"Entry object SEQEND"), invalid, OdString(u"Created"));
  auditInfo->addErrorsFound(1);
  if (fix) {
    if (!writable) owner->assertWriteEnabled();
    // Without this, ensureSeqEnd would see an id and return without making anything.
    m_seqEndId = OdDbObjectId();
    ensureSeqEnd(owner);
    auditInfo->addErrorsFixed(1);
  }
  return errors + 1;
}
