// The layout switch that undo puts back (OdDbLayoutSwitchPE of the core): the layout becomes
// current through the layout manager's own switch, which records the switch it undoes for redo
// and tells the manager's reactors, and the sheet block of the time comes back when the layout
// that was current is the model layout (a switch from it made another paper layout's block the
// sheet).
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class LayoutSwitchRestore : public OdDbLayoutSwitchPE {
 public:
  void restoreLayout(OdDbDatabase* db, const OdDbObjectId& layoutId, const OdDbObjectId& sheetBlock,
                     const OdDbObjectId& switchedTo) override {
    OdDbLayoutManager* manager = odDbLayoutManager();
    if (!manager) throw OdError(eNotInitializedYet);
    const OdDbObjectId current = manager->currentLayoutId(db);
    if (current == layoutId) {
      // A switch between sheets swapped the sheet block, and the block table put back before
      // this made the layout current again: the switch itself is left to record for redo.
      if (switchedTo.isValid() && switchedTo != layoutId)
        odRecordLayoutSwitchUndo(db, switchedTo, OdDbObjectId(), layoutId);
      return;
    }
    // The block table put back before this can name another sheet than the switch left (a
    // layout copied in the same step took the sheet): the switch below records that sheet's
    // layout, so redo, which replays newest first, goes there and on to the layout undone
    // (erased now, when the copy was undone with the switch, and back before redo replays).
    if (!switchedTo.isNull() && switchedTo != current && switchedTo != layoutId)
      odRecordLayoutSwitchUndo(db, switchedTo, OdDbObjectId(), layoutId);
    manager->setCurrentLayoutId(db, layoutId);
    if (sheetBlock.isNull() || sheetBlock == db->idOfPaperSpaceBlock()) return;
    OdDbObjectPtr object = layoutId.openReferencedOrThrow(OdDb::kForRead);
    const auto* layout = dynamic_cast<const OdDbLayout*>(object.get());
    if (!layout) throw OdError_NotThatKindOfClass();
    if (layout->getBlockTableRecordId() != db->idOfModelSpaceBlock()) return;
    object.release();
    OdDbObjectPtr table = db->idOfBlockTable().openReferencedOrThrow(OdDb::kForWrite);
    auto* blocks = dynamic_cast<OdDbBlockTable*>(table.get());
    if (!blocks) throw OdError_NotThatKindOfClass();
    blocks->swapPaperSpaceBlock(sheetBlock);
  }
  void notifyCurrentLayoutChanged(OdDbDatabase* /*db*/, const OdDbObjectId& layoutId) override {
    OdDbObjectPtr object = layoutId.openReferencedOrThrow(OdDb::kForRead);
    const auto* layout = dynamic_cast<const OdDbLayout*>(object.get());
    if (!layout) throw OdError_NotThatKindOfClass();
    const OdString name = layout->getLayoutName();
    object.release();
    if (OdDbLayoutManager* manager = odDbLayoutManager())
      manager->notify(
          [&](OdDbLayoutManagerReactor& reactor) { reactor.layoutSwitched(name, layoutId); });
  }
};

OdStaticRxObject<LayoutSwitchRestore> g_layoutSwitchRestore;

}  // namespace

void odDbAttachLayoutSwitchRestore() {
  OdDbDatabase::desc()->addX(OdDbLayoutSwitchPE::desc(), &g_layoutSwitchRestore);
}

void odDbDetachLayoutSwitchRestore() {
  if (OdDbDatabase::desc() && OdDbLayoutSwitchPE::desc())
    OdDbDatabase::desc()->delX(OdDbLayoutSwitchPE::desc());
}
