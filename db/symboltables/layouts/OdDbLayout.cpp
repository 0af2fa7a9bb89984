/*
 * Answers a layout's queries from the fields of OdDbLayoutImpl and keeps its two viewport lists in
 * step with its block. The list queries run syncViewportLists first, which compares the lengths of
 * the lists and walks the block when they differ; the impl is reached through a non-const pointer,
 * so const methods refresh the lists too. makeViewportCurrent reorders the activation list alone,
 * and viewportStatusValue derives a viewport's number from that order. The free functions at the
 * end lead from a block to its layout and bound the number of active viewports.
 */
#include "db/symboltables/layouts/OdDbLayout.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayout, OdDbPlotSettings, OdDbLayoutImpl, u"AcDbLayout")

namespace {
// A null id and a failed open both give a null pointer, and dynamic_cast of null is null again, so
// callers that treat a missing object and one of another class alike need a single test after the
// cast.
OdDbObjectPtr openForRead(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return OdDbObjectPtr();
  return object;
}

bool isNullOrErased(const OdDbObjectId& id) { return id.isNull() || id.isErased(); }

// Moves the first occurrence of `id` to the front of `ids` (inserting it when absent).
void moveToFront(OdDbObjectIdArray& ids, const OdDbObjectId& id) {
  auto found = std::find(ids.begin(), ids.end(), id);
  // Erasing before inserting keeps the length when the id is present: [A, B, C] with C becomes [C,
  // A, B]. The length matters because syncViewportLists rebuilds when the two lists differ in it.
  if (found != ids.end()) ids.erase(found);
  ids.insert(ids.begin(), id);
}
}  // namespace

OdString OdDbLayout::getLayoutName() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_layoutName;
}

int OdDbLayout::getTabOrder() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_tabOrder;
}

void OdDbLayout::setTabOrder(int order) {
  assertWriteEnabled();
  OdDbLayoutImpl::getImpl(this)->m_tabOrder = order;
}

OdDbObjectId OdDbLayout::getBlockTableRecordId() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_blockId;
}

// Stores the id alone. The viewport lists still hold what was read from the former block;
// resetViewportLists makes the next query walk the new one.
void OdDbLayout::setBlockTableRecordId(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbLayoutImpl::getImpl(this)->m_blockId = id;
}

bool OdDbLayout::psLtScaleFlag() const {
  assertReadEnabled();
  return (OdDbLayoutImpl::getImpl(this)->m_layoutFlags & OdDbLayoutImpl::kPsLtScale) != 0;
}

void OdDbLayout::setPsLtScaleFlag(bool on) {
  assertWriteEnabled();
  OdInt16& flags = OdDbLayoutImpl::getImpl(this)->m_layoutFlags;
  // The other bits are kept: flags 3 switched off gives 2, so kLimCheck survives. The casts are
  // needed because the bit operators work in int.
  flags = on ? OdInt16(flags | OdDbLayoutImpl::kPsLtScale)
             : OdInt16(flags & ~OdDbLayoutImpl::kPsLtScale);
}

OdGePoint2d OdDbLayout::getLimMin() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_limMin;
}

OdGePoint2d OdDbLayout::getLimMax() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_limMax;
}

void OdDbLayout::setLimits(const OdGePoint2d& min, const OdGePoint2d& max) {
  assertWriteEnabled();
  OdDbLayoutImpl::getImpl(this)->m_limMin = min;
  OdDbLayoutImpl::getImpl(this)->m_limMax = max;
}

OdGePoint3d OdDbLayout::storedExtMin() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_extMin;
}

OdGePoint3d OdDbLayout::storedExtMax() const {
  assertReadEnabled();
  return OdDbLayoutImpl::getImpl(this)->m_extMax;
}

void OdDbLayout::setStoredExtents(const OdGePoint3d& min, const OdGePoint3d& max) {
  assertWriteEnabled();
  OdDbLayoutImpl::getImpl(this)->m_extMin = min;
  OdDbLayoutImpl::getImpl(this)->m_extMax = max;
}

bool OdDbLayout::isModelLayout() const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  // A layout without a database is not a model layout, so a true answer also tells the caller that
  // hostDatabase() is not null.
  return db && OdDbLayoutImpl::getImpl(this)->m_blockId == db->idOfModelSpaceBlock();
}

// ---- viewports ---------------------------------------------------------------------------------

void OdDbLayout::syncViewportLists() const {
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(this);
  // Length is all that is compared. A viewport added to the block is not noticed here while the
  // lengths agree, which is why registerViewport has to enter it.
  if (impl->m_viewportIds.size() == impl->m_activeViewportIds.size()) return;
  // Two empty lists have equal length, so for the model layout later calls end at the first test
  // without walking its block.
  if (isModelLayout()) {
    impl->m_viewportIds.clear();
    impl->m_activeViewportIds.clear();
    return;
  }
  // The flag is cleared first, so the stored order is applied once. If the lengths still differ
  // afterwards, as when the block has no unerased viewport, the plain walk below takes over.
  if (impl->m_sortOnRebuild) {
    impl->m_sortOnRebuild = false;
    rebuildSortedViewportLists();
    if (impl->m_viewportIds.size() == impl->m_activeViewportIds.size()) return;
  }
  OdDbObjectPtr object = openForRead(impl->m_blockId);
  if (object.isNull()) return;  // the queries answer from the old lists
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!block) odThrowNotThatKindOfClass(object->isA(), OdDbBlockTableRecord::desc());
  // Erased viewports stay in the lists (the walks skip them), so that unerasing one needs no
  // rebuild.
  impl->m_viewportIds.clear();
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(true, false); !it->done();
       it->step(true, false))
    if (OdDbObjectPtr entity = it->mayBeKindOf(OdDbViewport::desc())
                                   ? it->entity(OdDb::kForRead, true)
                                   : OdDbObjectPtr();
        dynamic_cast<OdDbViewport*>(entity.get()))
      impl->m_viewportIds.push_back(it->objectId());
  // Taken by value, because the next statement overwrites the list it comes from. A null id, as
  // left by resetViewportLists, means nobody is remembered, and the activation list keeps the
  // block's order.
  const OdDbObjectId current =
      impl->m_activeViewportIds.empty() ? OdDbObjectId() : impl->m_activeViewportIds.front();
  impl->m_activeViewportIds = impl->m_viewportIds;
  if (!current.isNull() && !impl->m_activeViewportIds.empty() &&
      impl->m_activeViewportIds.front() != current)
    moveToFront(impl->m_activeViewportIds, current);
}

void OdDbLayout::resetViewportLists() const {
  assertReadEnabled();
  OdDbLayoutImpl::getImpl(this)->m_viewportIds.clear();
  // One null id against an empty viewport list gives lengths 1 and 0. Two empty lists would count
  // as in step, and the block would not be walked.
  OdDbLayoutImpl::getImpl(this)->m_activeViewportIds = {OdDbObjectId()};
}

void OdDbLayout::rebuildSortedViewportLists() const {
  assertReadEnabled();
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(this);
  OdDbObjectPtr object = openForRead(impl->m_blockId);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!block) return;
  impl->m_viewportIds.clear();
  struct Entry {
    OdDbObjectId id;
    OdUInt16 numberKey;    // number - 1 as unsigned: 0 sorts last
    OdUInt16 stackingKey;  // as unsigned: -1 sorts last
  };
  std::vector<Entry> entries;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(true, true); !it->done();
       it->step(true, true)) {
    if (!it->mayBeKindOf(OdDbViewport::desc())) continue;
    OdDbObjectPtr entity = it->entity(OdDb::kForRead, false);
    if (auto* viewport = dynamic_cast<OdDbViewport*>(entity.get())) {
      // The keys wrap on purpose: numbers 2, 0 and 1 give 1, 65535 and 0, so the order becomes 1,
      // 2, 0. A stacking value of -1 likewise becomes 65535, while 0 sorts first.
      const auto* fields = static_cast<const OdDbViewportImpl*>(OdDbObjectImpl::getImpl(viewport));
      entries.push_back(
          {it->objectId(), OdUInt16(fields->m_number - 1), OdUInt16(fields->m_stackingValue)});
    }
  }
  if (entries.empty()) return;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.numberKey < b.numberKey; });
  for (const Entry& entry : entries) impl->m_viewportIds.push_back(entry.id);
  // The entries are in number order by now and the sort is stable, so viewports with equal
  // stacking values keep the order of their numbers.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.stackingKey < b.stackingKey; });
  // Read before the list is cleared. Only a list of exactly one id counts as a remembered
  // viewport, and it is moved forward below only if the walk found it, so an id from elsewhere
  // does not enter the list.
  const OdDbObjectId remembered =
      impl->m_activeViewportIds.size() == 1 ? impl->m_activeViewportIds.front() : OdDbObjectId();
  impl->m_activeViewportIds.clear();
  for (const Entry& entry : entries) impl->m_activeViewportIds.push_back(entry.id);
  if (!remembered.isNull() &&
      std::find(impl->m_activeViewportIds.begin(), impl->m_activeViewportIds.end(), remembered) !=
          impl->m_activeViewportIds.end())
    moveToFront(impl->m_activeViewportIds, remembered);
}

OdDbObjectIdArray OdDbLayout::collectViewportIds() const {
  assertReadEnabled();
  syncViewportLists();
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : OdDbLayoutImpl::getImpl(this)->m_viewportIds)
    if (!isNullOrErased(id)) ids.push_back(id);
  return ids;
}

OdDbObjectIdArray OdDbLayout::activationOrderIds() const {
  assertReadEnabled();
  syncViewportLists();
  OdDbObjectIdArray ids;
  for (const OdDbObjectId& id : OdDbLayoutImpl::getImpl(this)->m_activeViewportIds)
    if (!isNullOrErased(id)) ids.push_back(id);
  return ids;
}

OdDbObjectId OdDbLayout::overallViewportId() const {
  assertReadEnabled();
  syncViewportLists();
  // Unlike the other list queries this does not skip erased ids: an erased overall viewport keeps
  // its role, and the next viewport is not mistaken for it.
  const OdDbObjectIdArray& ids = OdDbLayoutImpl::getImpl(this)->m_viewportIds;
  return ids.empty() ? OdDbObjectId() : ids.front();
}

OdDbObjectId OdDbLayout::currentViewportId() const {
  assertReadEnabled();
  // The model layout's lists are kept empty, so its answer comes from the viewport table instead.
  // A table that cannot be opened gives the null id.
  if (isModelLayout()) {
    OdDbObjectPtr object = openForRead(hostDatabase()->idOfViewportTable());
    if (object.isNull()) return OdDbObjectId();
    auto* table = dynamic_cast<OdDbViewportTable*>(object.get());
    if (!table) odThrowNotThatKindOfClass(object->isA(), OdDbViewportTable::desc());
    return table->activeRecordId();
  }
  syncViewportLists();
  for (const OdDbObjectId& id : OdDbLayoutImpl::getImpl(this)->m_activeViewportIds)
    if (!isNullOrErased(id)) return id;
  return OdDbObjectId();
}

void OdDbLayout::makeViewportCurrent(const OdDbObjectId& viewportId) {
  // The class is checked before the lists are consulted, and membership before anything is
  // changed, so a refused id leaves the activation order as it was.
  OdDbObjectPtr object = viewportId.openReferencedOrThrow(OdDb::kForRead);
  if (!dynamic_cast<OdDbViewport*>(object.get()))
    odThrowNotThatKindOfClass(object->isA(), OdDbViewport::desc());
  assertReadEnabled();
  syncViewportLists();
  const OdDbObjectIdArray& ids = OdDbLayoutImpl::getImpl(this)->m_viewportIds;
  if (std::find(ids.begin(), ids.end(), viewportId) == ids.end()) throw OdError(eInvalidInput);
  assertWriteEnabled();
  moveToFront(OdDbLayoutImpl::getImpl(this)->m_activeViewportIds, viewportId);
  // The current sheet's new current viewport brings the drawing's view state in line with it.
  OdDbDatabase* db = hostDatabase();
  // Only the current paper layout, with TILEMODE off, goes on to touch the view state. For any
  // other layout just the activation order changes.
  if (!db || db->getTILEMODE() || odDbPaperSpaceLayoutId(db) != selfId()) return;
  const auto* viewport = static_cast<const OdDbViewport*>(object.get());
  if (viewportId == overallViewportId())
    viewport->activateAsOverall();
  else
    viewport->activateAsModelView();
}

// Counts the shown viewports that come before this one. With a limit of 2 and A, B, C all shown in
// that order, A gets 1 and B gets 2; passing B raises the count to 3, the loop ends and C gets -1.
// A hidden viewport in between takes no place.
OdInt16 OdDbLayout::viewportStatusValue(const OdDbViewport* viewport) {
  if (!viewport || !viewport->isDisplayed()) return 0;
  OdDbObjectPtr object = openForRead(odDbLayoutIdOfBlock(viewport->owningObjectId()));
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  if (!layout || layout->collectViewportIds().empty()) return 0;
  OdDbDatabase* db = viewport->hostDatabase();
  const int limit = odDbMaxActiveViewports(db);
  int count = 1;
  for (const OdDbObjectId& id : layout->activationOrderIds()) {
    if (count > limit) break;
    if (id == viewport->selfId()) return OdInt16(count);
    OdDbObjectPtr entry = openForRead(id);
    if (entry.isNull()) continue;
    auto* other = dynamic_cast<OdDbViewport*>(entry.get());
    if (!other) odThrowNotThatKindOfClass(entry->isA(), OdDbViewport::desc());
    if (other->isDisplayed()) ++count;
  }
  return -1;
}

void OdDbLayout::registerViewport(const OdDbObjectId& viewportId) const {
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(this);
  // The lists are already due for a rebuild, and the walk of the block finds the new viewport
  // itself; appending here as well could enter it twice.
  if (impl->m_viewportIds.size() != impl->m_activeViewportIds.size()) {
    syncViewportLists();
    return;
  }
  OdDbObjectIdArray& ids = impl->m_viewportIds;
  if (std::find(ids.begin(), ids.end(), viewportId) != ids.end()) return;
  ids.push_back(viewportId);
  OdDbObjectIdArray& active = impl->m_activeViewportIds;
  // Both lists were empty, so there is no current viewport to keep, and front() below needs an
  // entry.
  if (active.empty()) {
    active.push_back(viewportId);
    return;
  }
  const OdDbObjectId current = active.front();
  // Only the first place survives: with viewports [A, B, C] and activation order [B, C, A],
  // entering D gives [B, A, C, D].
  active = ids;
  if (!current.isNull()) moveToFront(active, current);
}

OdResult OdDbLayout::geometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!db) {
    extents = OdGeExtents3d();
    return eInvalidExtents;
  }
  const OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(this);
  if (isModelLayout()) {
    const OdGePoint2d min = db->getLIMMIN(), max = db->getLIMMAX();
    extents.set(OdGePoint3d(min.x, min.y, 0.0), OdGePoint3d(max.x, max.y, 0.0));
  } else if (collectViewportIds().size() < 2) {
    extents.set(OdGePoint3d(impl->m_limMin.x, impl->m_limMin.y, 0.0),
                OdGePoint3d(impl->m_limMax.x, impl->m_limMax.y, 0.0));
  } else {
    // Starts from an empty box so that only floating viewports count. The overall viewport is
    // passed over because it shows the sheet itself.
    extents = OdGeExtents3d();
    const OdDbObjectId overall = overallViewportId();
    for (const OdDbObjectId& id : collectViewportIds()) {
      if (id == overall) continue;
      OdDbObjectPtr object = openForRead(id);
      if (object.isNull()) continue;
      auto* viewport = dynamic_cast<OdDbViewport*>(object.get());
      if (!viewport) odThrowNotThatKindOfClass(object->isA(), OdDbViewport::desc());
      OdGeExtents3d box;
      if (viewport->isDisplayed() && viewport->geometricExtents(box) == eOk) extents.addExt(box);
    }
  }
  // Reached for instance when every floating viewport is hidden and the union stays empty. The
  // caller then still gets eOk with a usable box, 297 by 210 or 11 by 8.5.
  if (!extents.isValidExtents()) {
    const bool metric = db->getMEASUREMENT() == 1;
    extents.set(OdGePoint3d(0.0, 0.0, 0.0),
                metric ? OdGePoint3d(297.0, 210.0, 0.0) : OdGePoint3d(11.0, 8.5, 0.0));
  }
  return eOk;
}

// ---- lookups -----------------------------------------------------------------------------------

OdDbObjectId odDbLayoutIdOfBlock(const OdDbObjectId& blockId) {
  // An unopenable id and an object that is not a block record both end in the null id, which
  // viewportStatusValue in turn reports as 0.
  OdDbObjectPtr object = openForRead(blockId);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  return block ? block->getLayoutId() : OdDbObjectId();
}

OdDbObjectId odDbPaperSpaceLayoutId(OdDbDatabase* database) {
  return database ? odDbLayoutIdOfBlock(database->idOfPaperSpaceBlock()) : OdDbObjectId();
}

int odDbMaxActiveViewports(const OdDbDatabase* database) {
  constexpr int kFewest = 2, kMost = 64;
  if (!database) return kMost;
  // A stored 0 or a negative value gives 2, 48 stays 48 and 1000 gives 64.
  return std::clamp<int>(OdDbDatabaseImpl::getImpl(database)->m_header.maxactvp, kFewest, kMost);
}
