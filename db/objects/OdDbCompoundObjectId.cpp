/*
 * Keeps a path of object ids as a list of entries and lets copies share data until one of them
 * changes. Sharing happens at two levels: several values may hold one implementation, and several
 * implementations may hold one entry list. Before a change, ensureImpl separates the first level
 * and writableEntries the second. Setters that replace the whole path build a new list instead,
 * which leaves other holders of the old one untouched. A value without an implementation answers
 * queries as an empty path would.
 */
#include "db/objects/OdDbCompoundObjectId.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_DEFINE_MEMBERS_EX(OdDbImpCompoundObjectId, OdRxObject, nullptr, 0, 0, 0,
                       u"AcDbImpCompoundObjectId", u"", u"", 0, 0)
ODRX_DEFINE_MEMBERS_EX(
    OdDbImpBlockRefPathObjectId, OdDbImpCompoundObjectId,
    []() -> OdRxObjectPtr {
      // Attaching takes over the reference the new object starts with. An extra one would leak the
      // object and make ensureImpl see it as shared.
      return OdRxObjectPtr(static_cast<OdRxObject*>(
                               new OdRxObjectImpl<OdDbImpBlockRefPathObjectId>()),
                           kOdRxObjAttach);
    },
    0, 0, 0, u"AcDbImpBlockRefPathObjectId", u"", u"", 0, 0)
ODRX_CONS_DEFINE_MEMBERS(OdDbCompoundObjectId, OdRxObject, OdDbCompoundObjectId)

void odDbRegisterCompoundObjectIdClasses() {
  // The base class OdDbImpCompoundObjectId must be registered before the path class derived from
  // it; unregistering runs in the reverse order.
  OdDbCompoundObjectId::rxInitClass();
  OdDbImpCompoundObjectId::rxInitClass();
  OdDbImpBlockRefPathObjectId::rxInitClass();
}

void odDbUnregisterCompoundObjectIdClasses() {
  OdDbImpBlockRefPathObjectId::rxUninitClass();
  OdDbImpCompoundObjectId::rxUninitClass();
  OdDbCompoundObjectId::rxUninitClass();
}

namespace {
using PathEntry = OdDbImpBlockRefPathObjectId::Entry;

// The mark is relative to `db`: the same id gets 1 in a path of its own drawing and 2 in a path of
// another.
PathEntry pathEntryOf(const OdDbObjectId& id, OdDbDatabase* db) {
  return PathEntry{0, OdUInt8(id.databaseOfStub() == db ? 1 : 2), id};
}

// Reads the next group, which must have `code`; false (nothing read) otherwise.
bool nextPathGroupIs(OdDbDxfFiler* filer, int code) {
  if (filer->atEOF() || filer->peekGroupCode() != code) return false;
  filer->nextItem();
  return true;
}
}  // namespace

// ---- block-reference path -----------------------------------------------------------------------

const std::vector<PathEntry>& OdDbImpBlockRefPathObjectId::entries() const { return *m_entries; }

// Each change made in place must go through here. While another path holds the list, this path
// gets its own copy first; after that the count is 1 and further calls copy nothing. A reference
// to the entries taken earlier may then belong to the other path's list.
std::vector<PathEntry>& OdDbImpBlockRefPathObjectId::writableEntries() {
  if (m_entries.use_count() > 1) m_entries = std::make_shared<std::vector<Entry>>(*m_entries);
  return *m_entries;
}

bool OdDbImpBlockRefPathObjectId::isEqualTo(const OdDbImpCompoundObjectId* other) const {
  const auto* path = dynamic_cast<const OdDbImpBlockRefPathObjectId*>(other);
  // The comparison covers the marks as well as the ids, so {0, 1, A} and {0, 2, A} differ.
  return path && *path->m_entries == *m_entries;
}

OdDbObjectId OdDbImpBlockRefPathObjectId::topId() const {
  if (m_entries->empty()) throw OdError(eInvalidIndex);
  return m_entries->front().id;
}

OdDbObjectId OdDbImpBlockRefPathObjectId::leafId() const {
  if (m_entries->empty()) throw OdError(eInvalidIndex);
  return m_entries->back().id;
}

// An empty path and a lone leaf are both simple; one reference plus a leaf is not.
bool OdDbImpBlockRefPathObjectId::isSimple() const { return m_entries->size() < 2; }

void OdDbImpBlockRefPathObjectId::readDwg(OdDbDwgFiler* filer) {
  // The value is dropped, but it must be consumed to reach the count; writeDwg puts 0 there.
  filer->rdInt16();
  const OdInt32 count = filer->rdInt32();
  // Each entry read past the data throws: the count reserves nothing.
  for (OdInt32 i = 0; i < count; ++i) {
    Entry entry;
    entry.reserved = filer->rdUInt8();
    entry.databaseMark = filer->rdUInt8();
    entry.id = filer->rdSoftPointerId();
    writableEntries().push_back(entry);
  }
}

void OdDbImpBlockRefPathObjectId::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrInt16(0);
  filer->wrInt32(OdInt32(m_entries->size()));
  for (const Entry& entry : *m_entries) {
    filer->wrUInt8(entry.reserved);
    filer->wrUInt8(entry.databaseMark);
    filer->wrSoftPointerId(entry.id);
  }
}

OdResult OdDbImpBlockRefPathObjectId::readDxf(OdDbDxfFiler* filer) {
  // Unlike a loop that switches on group codes, this accepts one fixed order, the one writeDxf
  // produces: 90, 91, then 281, 280, 332 for each entry. A path of two entries takes 2 + 2 * 3 = 8
  // groups. An entry is added only once its three groups are read, so a failure leaves no
  // half-filled one.
  if (!nextPathGroupIs(filer, 90)) return eBadDxfSequence;
  filer->rdInt32();
  if (!nextPathGroupIs(filer, 91)) return eBadDxfSequence;
  const OdInt32 count = filer->rdInt32();
  for (OdInt32 i = 0; i < count; ++i) {
    Entry entry;
    if (!nextPathGroupIs(filer, 281)) return eBadDxfSequence;
    entry.reserved = OdUInt8(filer->rdInt16());
    if (!nextPathGroupIs(filer, 280)) return eBadDxfSequence;
    entry.databaseMark = OdUInt8(filer->rdInt16());
    if (!nextPathGroupIs(filer, 332)) return eBadDxfSequence;
    entry.id = filer->rdObjectId();
    writableEntries().push_back(entry);
  }
  return eOk;
}

void OdDbImpBlockRefPathObjectId::writeDxf(OdDbDxfFiler* filer) const {
  filer->wrInt32(90, 0);
  filer->wrInt32(91, OdInt32(m_entries->size()));
  for (const Entry& entry : *m_entries) {
    filer->wrInt16(281, entry.reserved);
    filer->wrInt16(280, entry.databaseMark);
    filer->wrObjectId(332, entry.id);
  }
}

void OdDbImpBlockRefPathObjectId::copyFrom(const OdDbImpCompoundObjectId* other,
                                           OdDbDatabase* db) {
  if (!other) return;
  if (const auto* path = dynamic_cast<const OdDbImpBlockRefPathObjectId*>(other)) {
    // Only the pointer to the list is copied, marks included, and `db` plays no part.
    m_entries = path->m_entries;
    return;
  }
  // Another kind of implementation is known only by its ids, so the marks are worked out anew from
  // `db`.
  std::vector<OdDbObjectId> ids;
  other->fullPath(ids);
  setFullPath(ids, db);
}

void OdDbImpBlockRefPathObjectId::setId(const OdDbObjectId& id) {
  m_entries = std::make_shared<std::vector<Entry>>(1, Entry{0, 1, id});
}

void OdDbImpBlockRefPathObjectId::setPathAndLeaf(const OdDbObjectId& leafId,
                                                 const std::vector<OdDbObjectId>& path,
                                                 OdDbDatabase* db) {
  if (!db) db = leafId.databaseOfStub();
  // The list is built aside and put in place at the end, so an exception on the way leaves the old
  // path whole. References R1, R2 and leaf L give the entries R1, R2, L.
  auto entries = std::make_shared<std::vector<Entry>>();
  entries->reserve(path.size() + 1);
  for (const OdDbObjectId& id : path) entries->push_back(pathEntryOf(id, db));
  entries->push_back(Entry{0, 1, leafId});
  m_entries = std::move(entries);
}

void OdDbImpBlockRefPathObjectId::fullPath(std::vector<OdDbObjectId>& ids) const {
  ids.clear();
  for (const Entry& entry : *m_entries) ids.push_back(entry.id);
}

void OdDbImpBlockRefPathObjectId::pathWithoutLeaf(std::vector<OdDbObjectId>& ids) const {
  fullPath(ids);
  // R1, R2, L gives R1, R2; a lone leaf gives an empty list, and an empty path stays empty.
  if (!ids.empty()) ids.pop_back();
}

int OdDbImpBlockRefPathObjectId::setFullPath(const std::vector<OdDbObjectId>& ids,
                                             OdDbDatabase* db) {
  auto entries = std::make_shared<std::vector<Entry>>();
  // The last id becomes the leaf. An empty list of ids clears the path and gives 0, and no
  // database is looked up since there is no first id.
  if (!ids.empty()) {
    if (!db) db = ids.front().databaseOfStub();
    for (const OdDbObjectId& id : ids) entries->push_back(pathEntryOf(id, db));
  }
  m_entries = std::move(entries);
  return int(m_entries->size());
}

bool OdDbImpBlockRefPathObjectId::remapIds(const OdDbCompoundIdTranslation& translate) {
  bool changed = false;
  for (std::size_t i = 0; i < m_entries->size(); ++i) {
    const OdDbObjectId mapped = translate((*m_entries)[i].id);
    // Unchanged ids are skipped before writableEntries is called, so a shared list is copied only
    // when an id really changes. The list is indexed afresh at each step because that copy
    // replaces m_entries during the loop. Marks stay as they are.
    if (mapped == (*m_entries)[i].id) continue;
    writableEntries()[i].id = mapped;
    changed = true;
  }
  return changed;
}

OdGeMatrix3d OdDbImpBlockRefPathObjectId::transform() const {
  OdGeMatrix3d result;
  // With no reference above the leaf there is nothing to apply, and the result is the identity.
  if (m_entries->size() < 2) return result;
  // The loop stops one short of the end: the leaf may be any kind of object and is not opened.
  for (std::size_t i = 0; i + 1 < m_entries->size(); ++i) {
    OdDbObjectPtr opened = (*m_entries)[i].id.safeOpenObject(OdDb::kForRead);
    const auto* reference = dynamic_cast<const OdDbBlockReference*>(opened.get());
    if (!reference) throw OdError_NotThatKindOfClass();
    result.preMultBy(reference->blockTransform());
  }
  return result;
}

// ---- the value class ----------------------------------------------------------------------------

OdDbImpCompoundObjectId* OdDbCompoundObjectId::ensureImpl() {
  // Methods that change the value come through here, and what they get back is held by this value
  // alone.
  if (m_impl.isNull()) {
    m_impl = OdDbImpCompoundObjectIdPtr(
        static_cast<OdDbImpCompoundObjectId*>(new OdRxObjectImpl<OdDbImpBlockRefPathObjectId>()),
        kOdRxObjAttach);
  } else if (m_impl->numRefs() > 1) {
    // Another value shares this implementation: take a copy before changing it.
    OdDbImpCompoundObjectIdPtr shared = m_impl;
    // The local pointer `shared` keeps the old implementation alive for the copy below, whatever
    // the other holders do.
    m_impl = OdDbImpCompoundObjectIdPtr(
        static_cast<OdDbImpCompoundObjectId*>(new OdRxObjectImpl<OdDbImpBlockRefPathObjectId>()),
        kOdRxObjAttach);
    // This shares the entry list rather than duplicating it; the list itself is copied later, if
    // writableEntries is asked for it. The null database does not matter between two paths of the
    // same kind.
    m_impl->copyFrom(shared.get(), nullptr);
  }
  return m_impl.get();
}

bool OdDbCompoundObjectId::isEqualTo(const OdDbCompoundObjectId& other) const {
  if (m_impl.isNull() || other.m_impl.isNull()) return m_impl.isNull() && other.m_impl.isNull();
  return m_impl->isEqualTo(other.m_impl.get());
}

OdDbObjectId OdDbCompoundObjectId::topId() const {
  if (m_impl.isNull()) throw OdError(eInvalidIndex);
  return m_impl->topId();
}

OdDbObjectId OdDbCompoundObjectId::leafId() const {
  if (m_impl.isNull()) throw OdError(eInvalidIndex);
  return m_impl->leafId();
}

bool OdDbCompoundObjectId::isSimple() const { return m_impl.isNull() || m_impl->isSimple(); }

void OdDbCompoundObjectId::setId(const OdDbObjectId& id) { ensureImpl()->setId(id); }

void OdDbCompoundObjectId::setPathAndLeaf(const OdDbObjectId& leafId,
                                          const std::vector<OdDbObjectId>& path,
                                          OdDbDatabase* db) {
  ensureImpl()->setPathAndLeaf(leafId, path, db);
}

std::vector<OdDbObjectId> OdDbCompoundObjectId::fullPath() const {
  std::vector<OdDbObjectId> ids;
  if (!m_impl.isNull()) m_impl->fullPath(ids);
  return ids;
}

std::vector<OdDbObjectId> OdDbCompoundObjectId::pathWithoutLeaf() const {
  std::vector<OdDbObjectId> ids;
  if (!m_impl.isNull()) m_impl->pathWithoutLeaf(ids);
  return ids;
}

int OdDbCompoundObjectId::setFullPath(const std::vector<OdDbObjectId>& ids, OdDbDatabase* db) {
  return ensureImpl()->setFullPath(ids, db);
}

bool OdDbCompoundObjectId::remapIds(const OdDbCompoundIdTranslation& translate) {
  // The null test comes first so that a value with nothing to remap does not acquire an
  // implementation.
  return !m_impl.isNull() && ensureImpl()->remapIds(translate);
}

OdGeMatrix3d OdDbCompoundObjectId::transform() const {
  return m_impl.isNull() ? OdGeMatrix3d() : m_impl->transform();
}

void OdDbCompoundObjectId::copyFrom(const OdDbCompoundObjectId& other, OdDbDatabase* db) {
  // Without this test a self-copy would release the very data it is about to read.
  if (&other == this) return;
  if (other.m_impl.isNull()) {
    m_impl.release();
    return;
  }
  // A fresh implementation that shares the other's entries until one of them changes.
  m_impl.release();
  ensureImpl()->copyFrom(other.m_impl.get(), db);
}

void OdDbCompoundObjectId::readDwg(OdDbDwgFiler* filer) { ensureImpl()->readDwg(filer); }

void OdDbCompoundObjectId::writeDwg(OdDbDwgFiler* filer) const {
  if (m_impl.isNull()) {
    // The same two values as an empty path writes, so readDwg needs no special case.
    filer->wrInt16(0);
    filer->wrInt32(0);
    return;
  }
  m_impl->writeDwg(filer);
}

OdResult OdDbCompoundObjectId::readDxf(OdDbDxfFiler* filer) { return ensureImpl()->readDxf(filer); }

void OdDbCompoundObjectId::writeDxf(OdDbDxfFiler* filer) const {
  if (m_impl.isNull()) {
    // Both groups are written even with no entries, because readDxf refuses data that lacks
    // either.
    filer->wrInt32(90, 0);
    filer->wrInt32(91, 0);
    return;
  }
  m_impl->writeDxf(filer);
}
