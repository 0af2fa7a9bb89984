// The draw-order table: the entity-to-sort-handle entries a file holds, the reverse index, and
// the whole block in draw order built from both when the block is drawn or the order edited.
#include "db/symboltables/blocks/OdDbSortentsTable.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSortentsTable, OdDbObject, OdDbSortentsTableImpl,
                          u"AcDbSortentsTable")

namespace {
constexpr const OdChar* kSortentsSubclass = u"AcDbSortentsTable";
const OdDbExtraClassRow kSortentsClass = {u"AcDbSortentsTable",
                                          u"AcDbObject",
                                          u"SORTENTSTABLE",
                                          u"ObjectDBX Classes",
                                          20,
                                          0,
                                          0x8000,
                                          384};

// The cast is unchecked, so the object must be a sort-order table. The impl comes back non-const
// even for a const object, which is how the const methods below can store the block id, the
// records and the rebuilt maps.
OdDbSortentsTableImpl* sortentsImpl(const OdDbObject* object) {
  return static_cast<OdDbSortentsTableImpl*>(OdDbObjectImpl::getImpl(object));
}

// The draw-order rule for records of one sort handle: the entity in its own place (own handle
// equal to the sort handle) comes first, the entities given that handle after it.
bool drawsBefore(const OdDbDrawOrderRecord& a, const OdDbDrawOrderRecord& b) {
  if (a.sortHandle != b.sortHandle) return a.sortHandle < b.sortHandle;
  const OdUInt64 ownA = a.entity.isNull() ? 0 : a.entity.handle();
  const OdUInt64 ownB = b.entity.isNull() ? 0 : b.entity.handle();
  // A null entity ties with every record of its sort handle, which lets firstRecordAtOrAbove probe
  // with a null id and land on the first record of a run.
  if (ownA == 0 || ownB == 0) return false;
  // An entity in its own place is keyed one lower: under sort handle 0x50, entity 0x50 gets 0x4F
  // and entity 0x7A keeps 0x50, so 0x50 draws first. The subtraction cannot wrap, since a zero own
  // handle has already returned.
  const OdUInt64 keyA = ownA == a.sortHandle ? a.sortHandle - 1 : a.sortHandle;
  const OdUInt64 keyB = ownB == b.sortHandle ? b.sortHandle - 1 : b.sortHandle;
  return keyA < keyB;
}

// The index of the first record whose sort handle is not below `sortHandle`.
std::size_t firstRecordAtOrAbove(const std::vector<OdDbDrawOrderRecord>& records,
                                 OdUInt64 sortHandle) {
  // The search needs the records ascending by sort handle, as buildOrder leaves them and the edits
  // below keep them. The result is records.size() when every sort handle is lower, so a caller
  // must check the bound before indexing.
  const OdDbDrawOrderRecord probe{sortHandle, OdDbObjectId()};
  return std::size_t(std::lower_bound(records.begin(), records.end(), probe, drawsBefore) -
                     records.begin());
}

OdString sortHandleText(OdUInt64 value) { return OdDbHandle(value).ascii(); }
}  // namespace

void odDbSortentsTableInitClass() {
  OdDbSortentsTable::rxInitClass();
  odDbRegisterExtraClass(kSortentsClass);
}

void odDbSortentsTableUninitClass() {
  odDbUnregisterExtraClass(kSortentsClass.name);
  OdDbSortentsTable::rxUninitClass();
}

// ---- the implementation's maps ----------------------------------------------------------------

void OdDbSortentsTableImpl::unlist(Entry& entry) {
  // Once the entity is taken out, `place` no longer points at a list element and must not be
  // erased again; the flag makes a repeated call do nothing.
  if (!entry.listed) return;
  entry.listed = false;
  auto list = m_sortHandleToEntities.find(entry.sortHandle);
  if (list == m_sortHandleToEntities.end()) return;
  list->second.erase(entry.place);
  // No empty list may stay behind, because keepsListOrder takes any key in this index as a sign
  // that the order was changed.
  if (list->second.empty()) m_sortHandleToEntities.erase(list);
}

void OdDbSortentsTableImpl::assignSortHandle(OdUInt64 sortHandle, const OdDbObjectId& entity) {
  // All null entities share key 0, so a later one replaces the earlier. A new entry starts
  // unlisted, and unlist then leaves it alone.
  Entry& entry = m_entityToSortHandle[entity.isNull() ? 0 : entity.handle()];
  unlist(entry);
  // Fetched only after unlist, which may erase this very list when the entity stood alone under
  // the same sort handle; a reference taken earlier would dangle.
  EntityList& list = m_sortHandleToEntities[sortHandle];
  entry.entity = entity;
  entry.sortHandle = sortHandle;
  // An entity given the same sort handle again moves behind the others of that handle. A std::list
  // iterator stays valid while other elements come and go, so the entry can keep it.
  entry.place = list.insert(list.end(), entity);
  entry.listed = true;
}

// The entry answers even after unlist has taken its entity out of the reverse index.
OdUInt64 OdDbSortentsTableImpl::sortHandleOf(const OdDbObjectId& entity) const {
  const OdUInt64 own = entity.isNull() ? 0 : entity.handle();
  auto found = m_entityToSortHandle.find(own);
  return found == m_entityToSortHandle.end() ? own : found->second.sortHandle;
}

// Both maps are emptied together, because the entries of the first hold iterators into the lists
// of the second.
void OdDbSortentsTableImpl::clearMaps() {
  m_entityToSortHandle.clear();
  m_sortHandleToEntities.clear();
}

// ---- building and folding the order -------------------------------------------------------------

OdDbObjectId OdDbSortentsTable::resolveBlockId() const {
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  if (!table->m_blockId.isNull() && table->m_blockId.isLoadedOrLoadable()) return table->m_blockId;
  // Without a usable held id the search goes up two owners: the table's owner must be a
  // dictionary, and the dictionary's owner is taken if it is a block record. If it is not, the
  // held id is returned as it stands, possibly null, so callers open and cast the result.
  OdDbObjectPtr owner = owningObjectId().openReferencedOrThrow();
  if (!OdDbDictionary::cast(owner.get())) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr block = owner->owningObjectId().openObject();
  if (OdDbBlockTableRecord::cast(block.get())) table->m_blockId = block->selfId();
  return table->m_blockId;
}

void OdDbSortentsTable::buildOrder(const OdDbObjectIdArray* listOrder) const {
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  // The records may hold an edit that the maps lack, so a built order is not rebuilt here;
  // invalidateCache has to empty it first.
  if (!table->m_orderRecords.empty()) return;
  foldOrderIntoMaps();
  OdDbObjectIdArray blockIds;
  if (!listOrder) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(resolveBlockId().openObject().get());
    if (block.isNull()) throw OdError_NotThatKindOfClass();
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(true, false, false); !it->done();
         it->step(true, false))
      blockIds.append(it->objectId());
    listOrder = &blockIds;
  }

  // The block's entities by own handle; blocks drawn in handle order (the usual case) are
  // sorted already.
  std::vector<OdDbObjectId> byHandle(listOrder->begin(), listOrder->end());
  const auto ownLess = [](const OdDbObjectId& a, const OdDbObjectId& b) {
    return a.handle() < b.handle();
  };
  if (!std::is_sorted(byHandle.begin(), byHandle.end(), ownLess))
    std::stable_sort(byHandle.begin(), byHandle.end(), ownLess);

  // Entities the table lists but the block no longer holds leave the reverse index (their
  // entries stay, and are written, until the maps are rebuilt from the records).
  std::vector<bool> hasEntry(byHandle.size(), false);
  std::size_t at = 0;
  // Both sides ascend by own handle, so one forward pass pairs them. Calling unlist inside the
  // loop changes the entry and the reverse index but not the map being walked.
  for (auto& [own, entry] : table->m_entityToSortHandle) {
    while (at < byHandle.size() && byHandle[at].handle() < own) ++at;
    if (at < byHandle.size() && byHandle[at].handle() == own) {
      hasEntry[at] = true;
      continue;
    }
    table->unlist(entry);
  }

  // Two streams merged in sort-handle order: the unlisted entities in their own places, and
  // the listed ones by sort handle; at equal values the entity in its own place comes first.
  std::vector<OdDbDrawOrderRecord>& records = table->m_orderRecords;
  records.reserve(byHandle.size());
  std::size_t own = 0;
  const auto nextUnlisted = [&] {
    while (own < byHandle.size() && hasEntry[own]) ++own;
    return own < byHandle.size();
  };
  // With entities 0x10, 0x20 and 0x30, where 0x30 was given 0x10, the merge yields (0x10, 0x10),
  // (0x10, 0x30), (0x20, 0x20). With `<` in place of `<=` below, 0x30 would come out ahead of
  // 0x10.
  for (const auto& [sortHandle, ids] : table->m_sortHandleToEntities) {
    while (nextUnlisted() && byHandle[own].handle() <= sortHandle) {
      records.push_back({byHandle[own].handle(), byHandle[own]});
      ++own;
    }
    for (const OdDbObjectId& id : ids)
      if (!id.isNull() && id.isLoadedOrLoadable()) records.push_back({sortHandle, id});
  }
  // What remains lies above the highest listed sort handle; when no entity is listed, this loop
  // alone makes the whole order.
  while (nextUnlisted()) {
    records.push_back({byHandle[own].handle(), byHandle[own]});
    ++own;
  }
}

void OdDbSortentsTable::foldOrderIntoMaps() const {
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  // Code that reads the maps has to come through here first, since an edit leaves them empty.
  // Whoever clears the flag must clear the maps too: the loop only adds or replaces entries, so
  // old ones would survive.
  if (table->m_mapsCurrent) return;
  // An entity whose sort handle is its own handle gets no entry, because sortHandleOf falls back
  // to that value anyway. Walking the records in draw order relists entities that share a handle
  // in the order they draw.
  for (const OdDbDrawOrderRecord& record : table->m_orderRecords)
    if (!record.entity.isNull() && record.sortHandle != record.entity.handle())
      table->assignSortHandle(record.sortHandle, record.entity);
  table->m_mapsCurrent = true;
}

// ---- public operations
// ----------------------------------------------------------------------------

OdDbObjectId OdDbSortentsTable::blockId() const {
  assertReadEnabled();
  return resolveBlockId();
}

void OdDbSortentsTable::setBlockId(const OdDbObjectId& blockId) {
  sortentsImpl(this)->m_blockId = blockId;
}

OdUInt64 OdDbSortentsTable::sortHandleOf(const OdDbObjectId& entity) const {
  assertReadEnabled();
  foldOrderIntoMaps();
  return sortentsImpl(this)->sortHandleOf(entity);
}

void OdDbSortentsTable::sortInDrawOrder(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  foldOrderIntoMaps();
  const OdDbSortentsTableImpl* table = sortentsImpl(this);
  // Each sort handle is looked up once instead of at every comparison, and the stable sort leaves
  // ids of equal sort handle in the order they came. The ids may be any subset, since only the
  // maps are consulted.
  std::vector<std::pair<OdUInt64, OdDbObjectId>> keyed;
  keyed.reserve(ids.size());
  for (const OdDbObjectId& id : ids) keyed.emplace_back(table->sortHandleOf(id), id);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) ids[i] = keyed[i].second;
}

// Entities move between records while the sort handles stay put. With records (0x10, A), (0x20,
// B), (0x30, C) and the list C, A, the positions found are 2 and 0, sorted to 0 and 2: C takes
// 0x10, A takes 0x30 and B keeps 0x20.
void OdDbSortentsTable::setRelativeDrawOrder(const OdDbObjectIdArray& ids) {
  assertWriteEnabled();
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  buildOrder(nullptr);
  if (table->m_orderRecords.empty()) return;
  // Needed even after buildOrder, which returns early on an order already built; that order may
  // hold an earlier edit, and the lookups below need it in the maps.
  foldOrderIntoMaps();
  std::vector<std::size_t> positions;
  positions.reserve(ids.size());
  for (const OdDbObjectId& id : ids) {
    const OdUInt64 key = table->sortHandleOf(id);
    std::size_t position = firstRecordAtOrAbove(table->m_orderRecords, key);
    // Several entities of one sort handle: the listed one's own record among them.
    while (position < table->m_orderRecords.size() &&
           table->m_orderRecords[position].sortHandle == key &&
           table->m_orderRecords[position].entity != id)
      ++position;
    // Thrown while positions are still being gathered, so a failed call leaves the records
    // unchanged.
    if (position >= table->m_orderRecords.size() ||
        table->m_orderRecords[position].sortHandle != key)
      throw OdError(eKeyNotFound);
    positions.push_back(position);
  }
  std::sort(positions.begin(), positions.end());
  for (std::size_t i = 0; i < positions.size(); ++i)
    table->m_orderRecords[positions[i]].entity = ids[i];
  // The records are the authority now; the next fold rebuilds the maps from them.
  table->clearMaps();
  table->m_mapsCurrent = false;
}

void OdDbSortentsTable::fullDrawOrder(OdDbObjectIdArray& ids) const {
  assertReadEnabled();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(resolveBlockId().openObject().get());
  if (block.isNull()) throw OdError_NotThatKindOfClass();
  // Cleared only once the block is open, so a throw above leaves the caller's array as it was.
  ids.clear();
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(true, true, true); !it->done();
       it->step(true, true))
    ids.append(it->objectId());
}

OdDbObjectIdArray OdDbSortentsTable::entitiesInDrawOrder(const OdDbObjectIdArray& listOrder) {
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  // The list counts only when no order is built yet. Otherwise the stored order comes back even if
  // the block's entities have changed, until invalidateCache is called.
  buildOrder(&listOrder);
  OdDbObjectIdArray ordered;
  ordered.reserve(OdUInt32(table->m_orderRecords.size()));
  for (const OdDbDrawOrderRecord& record : table->m_orderRecords) ordered.append(record.entity);
  return ordered;
}

bool OdDbSortentsTable::keepsListOrder(const OdDbCompactIdList& listOrder) {
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  // A built order may hold an edit of the records: it alone answers.
  if (!table->m_orderRecords.empty()) return false;
  foldOrderIntoMaps();
  // An entry whose entity has left the block also answers false, since unlist does not remove it
  // from the first map.
  if (!table->m_entityToSortHandle.empty() || !table->m_sortHandleToEntities.empty()) return false;
  // With no entity given another sort handle, the order is the list's by own handle, equal
  // handles in the list's order (buildOrder's stable sort).
  // Each id's handle taken once, in line unless its stub stands for another: a block of
  // thousands of entities is asked this at each of its draws.
  const OdDbCompactIdList::Stubs stubs = listOrder.stubs();
  const OdDbCompactIdList::size_type count = listOrder.length();
  const auto handleOf = [](OdDbStub* stub) -> OdUInt64 {
    if (!stub) return 0;
    if (stub->hasFlag(OdDbStubFlags::kRedirected)) [[unlikely]]
      return OdDbObjectId(stub).handle();
    return stub->handle();
  };
  OdUInt64 previous = count ? handleOf(stubs[0]) : 0;
  for (OdDbCompactIdList::size_type i = 1; i < count; ++i) {
    const OdUInt64 handle = handleOf(stubs[i]);
    // Equal neighbours pass: 0x20, 0x21, 0x21 keeps the order, while 0x20, 0x1F does not. Empty
    // and single-entry lists fall through to true.
    if (handle < previous) return false;
    previous = handle;
  }
  return true;
}

void OdDbSortentsTable::invalidateCache() {
  // Folding comes first because an edit may exist in the records alone, and clearing them would
  // lose it.
  foldOrderIntoMaps();
  sortentsImpl(this)->m_orderRecords.clear();
}

// ---- fields
// -----------------------------------------------------------------------------------------

OdResult OdDbSortentsTable::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  const OdInt32 count = filer->rdInt32();
  // A corrupt count reserves nothing: every pair read past the data throws.
  if (count < 0) return eInvalidInput;
  table->m_orderRecords.clear();
  table->clearMaps();
  table->m_mapsCurrent = false;
  // The stream holds the count, the block id, then a sort handle and an entity for each pair;
  // writeDwgFields must keep the same sequence.
  table->m_blockId = filer->rdSoftPointerId();
  for (OdInt32 i = 0; i < count; ++i) {
    const OdUInt64 sortHandle = filer->rdDbHandle();
    const OdDbObjectId entity = filer->rdSoftPointerId();
    // A later pair for the same entity overrides the earlier one, so the maps can end up with
    // fewer entries than `count`.
    table->assignSortHandle(sortHandle, entity);
  }
  table->m_mapsCurrent = true;
  return eOk;
}

void OdDbSortentsTable::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbSortentsTableImpl* table = sortentsImpl(this);
  const OdDb::FilerType kind = filer->filerType();
  // These two kinds of copy get the block id and a count of zero, so no entries travel with them,
  // yet the stream still has the layout readDwgFields expects.
  if (kind == OdDb::kDeepCloneFiler || kind == OdDb::kWblockCloneFiler) {
    filer->wrInt32(0);
    filer->wrSoftPointerId(table->m_blockId);
    return;
  }
  // After a reorder or a repair the maps are empty until folded; without this call the count and
  // the pairs would miss the edit.
  foldOrderIntoMaps();
  filer->wrInt32(OdInt32(table->m_entityToSortHandle.size()));
  filer->wrSoftPointerId(table->m_blockId);
  for (const auto& [own, entry] : table->m_entityToSortHandle) {
    filer->wrDbHandle(OdDbHandle(entry.sortHandle));
    filer->wrSoftPointerId(entry.entity);
  }
}

OdResult OdDbSortentsTable::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kSortentsSubclass)) return eOk;
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  OdDbObjectId entity;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // Peeking leaves the stopping group unread for the next reader: 0 starts the next object and
    // 1001 starts extended data.
    if (code <= 0 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 331:
        // Held until the group 5 that follows supplies the sort handle, so writeDxfFields has to
        // put 331 before 5 in each pair.
        entity = filer->rdObjectId();
        break;
      case 5:
        table->assignSortHandle(filer->rdHandle(), entity);
        break;
      case 330:
        table->m_blockId = filer->rdObjectId();
        break;
      default:
        break;
    }
  }
  table->m_mapsCurrent = true;
  return eOk;
}

void OdDbSortentsTable::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kSortentsSubclass);
  OdDbObjectId block = sortentsImpl(this)->m_blockId;
  try {
    block = resolveBlockId();
  } catch (const OdError&) {
    // A table outside a block's dictionary writes the block it was last told of.
  }
  filer->wrObjectId(330, block);
  foldOrderIntoMaps();
  for (const auto& [own, entry] : sortentsImpl(this)->m_entityToSortHandle) {
    filer->wrObjectId(331, entry.entity);
    filer->wrHandle(5, OdDbHandle(entry.sortHandle));
  }
}

// ---- audit
// ------------------------------------------------------------------------------------------

void OdDbSortentsTable::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  OdDbSortentsTableImpl* table = sortentsImpl(this);
  const bool fix = auditInfo->wantsFixes();

  // Opens the block anew on each call, so it can be asked again once the held id is dropped; an
  // OdError on the way counts as not found.
  const auto blockFound = [&] {
    try {
      return !OdDbBlockTableRecord::cast(resolveBlockId().openObject().get()).isNull();
    } catch (const OdError&) {
      return false;
    }
  };
  if (!blockFound()) {
    const OdDbObjectId block = table->m_blockId;
    OdString handle = block.isNull() ? OdString(u"0") : sortHandleText(block.handle());
    OdString value;
    value.format(u"BlockTableRecord (%ls)", handle.c_str());
    auditInfo->printError(this, value, OdString(u"Invalid"), OdString(u"Repaired"));
    auditInfo->addErrorsFound(1);
    if (!fix) return;
    // Dropping the held id forces resolveBlockId onto the owner chain. If that fails as well, the
    // error stays counted as found but not as fixed, and the order is not checked.
    table->m_blockId = OdDbObjectId();
    if (!blockFound()) return;
    auditInfo->addErrorsFixed(1);
  }

  buildOrder(nullptr);
  std::vector<OdDbDrawOrderRecord>& records = table->m_orderRecords;
  if (records.empty()) return;
  int errors = 0;
  // `expected` is the lowest sort handle the next run may take. Fixing 10, 10, 10, 11, 20 spreads
  // the first run to 10, 11, 12 and sets it to 13; then 11 is lifted to 13 and 20 stays. The draw
  // order is kept and the handles become distinct.
  OdUInt64 expected = records.front().sortHandle;
  for (std::size_t start = 0; start < records.size();) {
    std::size_t end = start + 1;
    while (end < records.size() && records[end].sortHandle == records[start].sortHandle) ++end;
    if (fix && records[start].sortHandle < expected) {
      for (std::size_t i = start; i < end; ++i) records[i].sortHandle = expected;
      ++expected;
    }
    if (end - start >= 2) {
      // One error for each run, however many records share the handle; a single record that was
      // merely lifted is not counted.
      ++errors;
      auditInfo->printError(this, sortHandleText(records[start + 1].sortHandle),
                            OdString(u"Duplicate keys were found"), sortHandleText(expected));
      if (fix)
        for (std::size_t i = start + 1; i < end; ++i)
          records[i].sortHandle = records[i - 1].sortHandle + 1;
    }
    expected = records[end - 1].sortHandle + 1;
    start = end;
  }
  if (errors == 0) return;
  auditInfo->addErrorsFound(errors);
  if (!fix) return;
  auditInfo->addErrorsFixed(errors);
  // Folding does not remove entries, so the old ones must go before the repaired records are
  // folded in.
  table->clearMaps();
  table->m_mapsCurrent = false;
}
