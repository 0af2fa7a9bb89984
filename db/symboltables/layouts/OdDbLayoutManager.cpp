/*
 * Finds a drawing's current layout from TILEMODE and the two space blocks, and carries out the
 * switches, creations, renames and deletions that touch the layout dictionary, the block table and
 * the header together. Queries go from a space block to its layout id, then to the dictionary for
 * a name. Each change checks its input, edits the objects and calls the listed reactors around the
 * edit, so the order of notices and edits is part of the contract. One manager, made on first
 * request under a lock and released at uninit, holds the reactor list; the drawing's state stays
 * in the database passed to each call.
 */
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include <algorithm>
#include <mutex>
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbHeaderRecords.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManagerReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManager, OdRxObject)

namespace {
// Checks the run-time class before the static_cast, so an id that leads to another kind of object
// ends in an error and not in a wrongly typed pointer.
template <class T>
OdSmartPtr<T> openLayoutObjectAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  if (!object->isKindOf(T::desc())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

OdDbLayoutImpl* layoutImpl(OdDbLayout* layout) {
  return static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(layout));
}

// The layout dictionary, or null when the drawing has none.
OdDbDictionaryPtr layoutDictionary(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
  // False asks for the id without creating the dictionary, so a query does not change the drawing.
  const OdDbObjectId id = db->idOfLayoutDictionary(false);
  return id.isNull() ? OdDbDictionaryPtr() : openLayoutObjectAs<OdDbDictionary>(id, mode);
}

// The entries are returned by value, so callers can open and modify layouts while they loop over
// them.
std::vector<std::pair<OdString, OdDbObjectId>> layoutEntries(OdDbDatabase* db) {
  OdDbDictionaryPtr layouts = layoutDictionary(db);
  if (layouts.isNull()) return {};
  return odDbEntryDictionary(layouts.get())->entries();
}

// A null id or a block that cannot be opened gives a null id, while an object that opens but is no
// block raises an error.
OdDbObjectId layoutIdOfBlock(const OdDbObjectId& blockId) {
  OdDbObjectPtr object;
  if (blockId.isNull() || blockId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return OdDbObjectId();
  const OdDbLayoutBlock* block = odDbLayoutBlock(object.get());
  if (!block) odThrowNotThatKindOfClass(object->isA(), OdDbBlockTableRecord::desc());
  return block->layoutObjectId();
}

// Never destroyed: the manager is first asked for during a conversion, after the host's exit
// handler that stops the modules was registered, so a static holder would be destroyed before
// that handler's uninit releases the manager (a second release of freed memory at exit).
OdDbLayoutManagerPtr& sharedManager() {
  static OdDbLayoutManagerPtr& manager = *new OdDbLayoutManagerPtr();
  return manager;
}
// Guards only the making and releasing of the shared pointer; calls on the manager itself run
// outside this lock.
std::mutex& sharedManagerLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

// ---- queries -------------------------------------------------------------------------------

OdDbObjectId OdDbLayoutManager::currentLayoutBlockId(OdDbDatabase* db) {
  return db->getTILEMODE() ? db->idOfModelSpaceBlock() : db->idOfPaperSpaceBlock();
}

OdDbObjectId OdDbLayoutManager::currentLayoutId(OdDbDatabase* db) {
  return layoutIdOfBlock(currentLayoutBlockId(db));
}

// The name returned is the dictionary key whose id matches, not the name stored in the layout
// object, so the cost grows with the number of entries.
OdString OdDbLayoutManager::currentLayoutName(OdDbDatabase* db, bool allowModel) {
  const OdDbObjectId layoutId =
      layoutIdOfBlock(allowModel ? currentLayoutBlockId(db) : db->idOfPaperSpaceBlock());
  if (layoutId.isNull()) return OdString();
  for (const auto& [name, id] : layoutEntries(db))
    if (id == layoutId) return name;
  return OdString();
}

OdDbObjectId OdDbLayoutManager::findLayoutNamed(OdDbDatabase* db, const OdString& name) {
  OdDbDictionaryPtr layouts = layoutDictionary(db);
  return layouts.isNull() ? OdDbObjectId() : odDbEntryDictionary(layouts.get())->findIdByName(name);
}

OdUInt32 OdDbLayoutManager::countLayouts(OdDbDatabase* db) {
  OdDbDictionaryPtr layouts = layoutDictionary(db);
  return layouts.isNull() ? 0 : odDbEntryDictionary(layouts.get())->numEntries();
}

// ---- the current layout ----------------------------------------------------------------------

void OdDbLayoutManager::switchLayout(OdDbDatabase* db, const OdDbObjectId& newId,
                                     const OdDbObjectId& oldId) {
  // The notice goes out before anything changes, so reactors still see the old layout as current.
  // An old object that is not a layout is passed over without a notice.
  if (oldId.isValid()) {
    OdDbObjectPtr old = oldId.openReferencedOrThrow(OdDb::kForRead);
    if (auto* layout = dynamic_cast<OdDbLayout*>(old.get())) {
      const OdString name = layout->getLayoutName();
      notify([&](OdDbLayoutManagerReactor& r) { r.layoutToBeDeactivated(name, oldId); });
    }
  }
  // Opening the new layout before the first edit means that an id of the wrong class raises its
  // error while the drawing is still unchanged.
  OdDbLayoutPtr layout = openLayoutObjectAs<OdDbLayout>(newId);
  layout->syncViewportLists();
  const OdDbObjectId blockId = layout->getBlockTableRecordId();
  const bool isModel = blockId == db->idOfModelSpaceBlock();
  // Going from one sheet to another needs the swap; going from the model to the sheet that already
  // holds the paper-space block changes only TILEMODE.
  const bool swapsSheet = !isModel && blockId != db->idOfPaperSpaceBlock();
  // Recorded before the swap, because idOfPaperSpaceBlock still gives the block about to be
  // displaced, which is the one undo has to put back.
  odRecordLayoutSwitchUndo(db, oldId, swapsSheet ? db->idOfPaperSpaceBlock() : OdDbObjectId(),
                           newId);
  if (swapsSheet)
    openLayoutObjectAs<OdDbBlockTable>(db->idOfBlockTable(), OdDb::kForWrite)
        ->swapPaperSpaceBlock(blockId);
  // Ends the read access here, since the same layout may be opened for write further down.
  layout.release();
  // The layout that stops being current keeps the paper-space linetype scaling it was shown with.
  if (oldId.isValid() && oldId != newId) {
    // Has to run before odDbApplyLayoutToDatabase, which replaces PSLTSCALE with the new layout's
    // value when that layout is a sheet.
    OdDbObjectPtr old = oldId.openReferencedOrThrow(OdDb::kForRead);
    if (auto* oldLayout = dynamic_cast<OdDbLayout*>(old.get());
        oldLayout && !oldLayout->isModelLayout() &&
        oldLayout->psLtScaleFlag() != db->getPSLTSCALE()) {
      // Write access is taken only once the flag is known to differ, so a layout that already
      // agrees is not modified.
      old->upgradeToWrite();
      oldLayout->setPsLtScaleFlag(db->getPSLTSCALE());
    }
  }
  // The space changes with the layout: the change is announced before it here, and after it
  // when the new layout is closed (so that what listens sees the layout current already).
  OdDbLayoutPtr pending;
  OdDbDatabaseImpl* header = OdDbDatabaseImpl::getImpl(db);
  // A switch between sheets keeps TILEMODE, and the sheet block is another one now.
  header->m_currentSpaceBlockId = isModel ? db->idOfModelSpaceBlock() : db->idOfPaperSpaceBlock();
  // From sheet to sheet both sides are false and no TILEMODE notice is sent; from the model to a
  // sheet they are true and false, and the block runs.
  if (db->getTILEMODE() != isModel) {
    odDbHeaderWillChange(db, u"TILEMODE");
    header->m_header.tilemode = isModel;
    pending = openLayoutObjectAs<OdDbLayout>(newId, OdDb::kForWrite);
    layoutImpl(pending.get())->m_tilemodeChangePending = true;
  }
  // Runs while the pending layout is still open, so the closing notice finds the header already
  // holding the new layout's values.
  odDbApplyLayoutToDatabase(db, newId);
  // Closed here rather than by the pointer's destructor, so that an error of the notice
  // reaches the caller.
  if (!pending.isNull()) pending.release();
}

// Choosing the layout that is already current returns before any notice or undo record. Otherwise
// layoutSwitched comes last, after switchLayout has finished without an error.
void OdDbLayoutManager::setCurrentLayoutId(OdDbDatabase* db, const OdDbObjectId& layoutId) {
  const OdDbObjectId oldId = currentLayoutId(db);
  if (oldId == layoutId) return;
  switchLayout(db, layoutId, oldId);
  const OdString name = openLayoutObjectAs<OdDbLayout>(layoutId)->getLayoutName();
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutSwitched(name, layoutId); });
}

void OdDbLayoutManager::setCurrentLayout(OdDbDatabase* db, const OdString& name) {
  const OdDbObjectId layoutId = findLayoutNamed(db, name);
  if (layoutId.isNull()) throw OdError(eSetActiveLayoutFailed);
  setCurrentLayoutId(db, layoutId);
}

// ---- creating, renaming, deleting ------------------------------------------------------------

OdDbObjectId OdDbLayoutManager::createLayout(OdDbDatabase* db, const OdString& name,
                                             OdDbObjectId* blockIdOut) {
  // Both name checks come before any object is made, so a refused name leaves no stray block
  // behind.
  if (name.isEmpty() || !OdDbLayout::isValidLayoutName(name)) throw OdError(eInvalidLayoutName);
  if (!findLayoutNamed(db, name).isNull()) throw OdError(eLayoutAlreadyExists);
  OdDbObjectId blockId;
  {
    // The inner scope closes the table and the new record before the record is opened again to
    // receive its layout id.
    OdSmartPtr<OdDbBlockTable> blocks =
        openLayoutObjectAs<OdDbBlockTable>(db->idOfBlockTable(), OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"*Paper_Space");
    blockId = blocks->addRecord(block.get());
  }
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(name);
  // A new layout takes the tab after the last one.
  layout->setTabOrder(int(countLayouts(db)));
  layout->setBlockTableRecordId(blockId);
  // Stored only after the tab order is set, because countLayouts would otherwise include the new
  // entry: with three entries present the new layout gets tab 3.
  const OdDbObjectId layoutId = odDbEntryDictionary(layoutDictionary(db, OdDb::kForWrite).get())
                                    ->storeEntry(name, layout.get());
  // The link back from block to layout is what layoutIdOfBlock reads; without it the new sheet
  // could not be recognised as current.
  openLayoutObjectAs<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->setLayoutId(layoutId);
  if (blockIdOut) *blockIdOut = blockId;
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutCreated(name, layoutId); });
  return layoutId;
}

// The first notice precedes every check, so it also goes out for a rename that will be refused,
// with a null id when no layout has the old name. The checks therefore sit inside the try, and a
// failure there sends abortLayoutRename before the same error travels on.
void OdDbLayoutManager::renameLayout(OdDbDatabase* db, const OdString& oldName,
                                     const OdString& newName) {
  const OdDbObjectId layoutId = findLayoutNamed(db, oldName);
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutToBeRenamed(oldName, newName, layoutId); });
  try {
    OdDbLayoutPtr layout = openLayoutObjectAs<OdDbLayout>(layoutId, OdDb::kForWrite);
    if (layout->isModelLayout()) throw OdError(eCannotRenameModelSpaceLayout);
    if (newName.isEmpty() || !OdDbLayout::isValidLayoutName(newName))
      throw OdError(eInvalidLayoutName);
    OdDbDictionaryPtr layouts = layoutDictionary(db, OdDb::kForWrite);
    const OdDbObjectId holder = odDbEntryDictionary(layouts.get())->findIdByName(newName);
    // A change of letter case alone keeps the entry.
    if (!holder.isNull() && holder != layoutId) throw OdError(eLayoutAlreadyExists);
    // The layout renames its dictionary entry itself.
    layout->setLayoutName(newName);
  } catch (...) {
    notify([&](OdDbLayoutManagerReactor& r) { r.abortLayoutRename(oldName, newName, layoutId); });
    throw;
  }
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutRenamed(oldName, newName, layoutId); });
}

void OdDbLayoutManager::deleteLayout(OdDbDatabase* db, const OdString& name) {
  const OdDbObjectId layoutId = findLayoutNamed(db, name);
  // Raised before the first notice, so no abort notice has to follow.
  if (layoutId.isErased()) throw OdError(eInvalidKey);
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutToBeRemoved(name, layoutId); });
  // Does not return: it tells the reactors and then throws, and the code after each call relies on
  // that.
  auto abort = [&](OdResult code) {
    notify([&](OdDbLayoutManagerReactor& r) { r.abortLayoutRemoved(name, layoutId); });
    throw OdError(code);
  };
  OdDbObjectId blockId;
  {
    OdDbLayoutPtr layout = openLayoutObjectAs<OdDbLayout>(layoutId);
    blockId = layout->getBlockTableRecordId();
  }
  if (blockId == db->idOfModelSpaceBlock()) abort(eCannotDeleteModelSpaceLayout);

  OdDbObjectId replacement;
  // Only deleting the sheet in the paper-space block calls for a replacement. For another sheet
  // the id stays null, and the layoutSwitched notice below is skipped too.
  if (blockId == db->idOfPaperSpaceBlock()) {
    const OdDbObjectId modelLayoutId = layoutIdOfBlock(db->idOfModelSpaceBlock());
    // There is no early exit, so the last match wins: with entries Model, A, B and C, deleting C
    // picks B.
    for (const auto& [key, id] : layoutEntries(db))
      if (id != modelLayoutId && id != layoutId && !id.isErased()) replacement = id;
    if (replacement.isNull()) abort(eCannotDeleteLastPaperSpaceLayout);
    if (db->getTILEMODE()) {
      // The replacement becomes the paper layout without becoming current.
      const OdDbObjectId replacementBlock =
          openLayoutObjectAs<OdDbLayout>(replacement)->getBlockTableRecordId();
      if (replacementBlock != db->idOfPaperSpaceBlock())
        openLayoutObjectAs<OdDbBlockTable>(db->idOfBlockTable(), OdDb::kForWrite)
            ->swapPaperSpaceBlock(replacementBlock);
      odDbApplyLayoutToDatabase(db, replacement);
    } else {
      // Calls switchLayout and not setCurrentLayoutId, which would send layoutSwitched while the
      // old layout still exists.
      switchLayout(db, replacement, layoutId);
    }
  }
  int tabOrder = 0;
  {
    OdDbLayoutPtr layout = openLayoutObjectAs<OdDbLayout>(layoutId, OdDb::kForWrite);
    // Layout and block are both opened for write before the entry is removed, so a failure to open
    // either leaves the dictionary as it was.
    OdDbBlockTableRecordPtr block =
        openLayoutObjectAs<OdDbBlockTableRecord>(layout->getBlockTableRecordId(), OdDb::kForWrite);
    tabOrder = layout->getTabOrder();
    odDbEntryDictionary(layoutDictionary(db, OdDb::kForWrite).get())->removeEntry(layoutId);
    layout->setErasedState(true);
    block->setErasedState(true);
  }
  // Closes the gap in the tabs: with A, B and C on tabs 1, 2 and 3, deleting A moves B to 1 and C
  // to 2. Layouts before the gap are only read.
  for (const auto& [key, id] : layoutEntries(db)) {
    if (id.isErased()) continue;
    OdDbLayoutPtr other = openLayoutObjectAs<OdDbLayout>(id);
    if (other->getTabOrder() > tabOrder) {
      other->upgradeToWrite();
      other->setTabOrder(other->getTabOrder() - 1);
    }
  }
  // Sent after the tabs are settled. With TILEMODE on, the layout named here is the model layout,
  // which stayed current while the sheet behind it changed.
  if (!replacement.isNull()) {
    const OdDbObjectId current = currentLayoutId(db);
    const OdString currentName = openLayoutObjectAs<OdDbLayout>(current)->getLayoutName();
    notify([&](OdDbLayoutManagerReactor& r) { r.layoutSwitched(currentName, current); });
  }
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutRemoved(name, layoutId); });
}

// ---- reactors --------------------------------------------------------------------------------

bool OdDbLayoutManager::isListed(const OdDbLayoutManagerReactor* reactor) const {
  return std::any_of(
      m_reactors.begin(), m_reactors.end(),
      [&](const OdDbLayoutManagerReactorPtr& listed) { return listed.get() == reactor; });
}

// A null pointer is ignored. The list keeps a smart pointer to the reactor, which holds it until
// removeReactor drops the entry.
void OdDbLayoutManager::addReactor(OdDbLayoutManagerReactor* reactor) {
  if (reactor && !isListed(reactor)) m_reactors.push_back(OdDbLayoutManagerReactorPtr(reactor));
}

void OdDbLayoutManager::removeReactor(OdDbLayoutManagerReactor* reactor) {
  auto found = std::find_if(
      m_reactors.begin(), m_reactors.end(),
      [&](const OdDbLayoutManagerReactorPtr& listed) { return listed.get() == reactor; });
  // Erasing during a callback is allowed because notify walks a copy of the list and asks isListed
  // before each call.
  if (found != m_reactors.end()) m_reactors.erase(found);
}

OdDbLayoutManager* odDbLayoutManager() {
  std::lock_guard<std::mutex> guard(sharedManagerLock());
  OdDbLayoutManagerPtr& manager = sharedManager();
  // The attach form takes over the reference the new object starts with and adds none, so the
  // release at uninit is not outweighed by a leftover count. Callers get a plain pointer that they
  // do not own.
  if (manager.isNull())
    manager = OdDbLayoutManagerPtr(new OdRxObjectImpl<OdDbLayoutManager>(), kOdRxObjAttach);
  return manager.get();
}

void odDbLayoutManagerInitClasses() {
  OdDbLayoutManagerReactor::rxInitClass();
  OdDbLayoutManager::rxInitClass();
  odDbAttachLayoutSwitchRestore();
  odDbAttachHeaderRecords();
}

// Undoes the start in reverse order. The manager is released before its class is unregistered,
// since an object must not outlive its class description.
void odDbLayoutManagerUninitClasses() {
  odDbDetachHeaderRecords();
  odDbDetachLayoutSwitchRestore();
  {
    std::lock_guard<std::mutex> guard(sharedManagerLock());
    sharedManager().release();
  }
  OdDbLayoutManager::rxUninitClass();
  OdDbLayoutManagerReactor::rxUninitClass();
}
