// The undo record of a layout switch (opcode 2): the layout current before the switch, and the
// sheet block of that time when the switch made another block the sheet. Replaying it switches
// back through the layout library's switch (OdDbLayoutSwitchPE), which records the switch it
// undoes: the redo. A database without that library has no layouts to switch between but those
// of its two spaces: there the replay makes the layout's space current again (TILEMODE, told as
// a change of TILEMODE) and records the layout it leaves.
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"

namespace {

constexpr OdInt16 kLayoutSwitchOpcode = 2;
constexpr OdInt16 kBracketOpenOpcode = 3;
constexpr OdInt16 kBracketCloseOpcode = 4;

OdDbObjectId layoutOfSpaceBlock(const OdDbObjectId& block) {
  OdDbObjectPtr record = block.openObject(OdDb::kForRead);
  const OdDbLayoutBlock* space = odDbLayoutBlock(record.get());
  return space ? space->layoutObjectId() : OdDbObjectId();
}

}  // namespace

OdDbObjectId odDbCurrentLayoutOfSpace(OdDbDatabase* db) {
  return layoutOfSpaceBlock(db->getTILEMODE() ? db->idOfModelSpaceBlock()
                                              : db->idOfPaperSpaceBlock());
}

void odRecordLayoutSwitchUndo(OdDbDatabase* db, const OdDbObjectId& previousLayout,
                              const OdDbObjectId& previousSheetBlock,
                              const OdDbObjectId& switchedTo) {
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kLayoutSwitchOpcode);
  if (record.isNull()) return;
  record->wrSoftPointerId(previousLayout);
  record->wrSoftPointerId(previousSheetBlock);
  record->wrSoftPointerId(switchedTo);
  odDbKeepDatabaseUndoRecord(db, record);
}

void odDbReplayLayoutSwitchUndo(OdDbDatabase* db, OdDbDwgFiler* record) {
  const OdDbObjectId layout = record->rdSoftPointerId();
  const OdDbObjectId sheetBlock = record->rdSoftPointerId();
  const OdDbObjectId switchedTo = record->rdSoftPointerId();
  if (OdDbLayoutSwitchPE* layouts = odDbLayoutSwitchIfAttached()) {
    layouts->restoreLayout(db, layout, sheetBlock, switchedTo);
    return;
  }
  odRecordLayoutSwitchUndo(db, odDbCurrentLayoutOfSpace(db), OdDbObjectId(), layout);
  const bool model = layout == layoutOfSpaceBlock(db->idOfModelSpaceBlock());
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  const OdDbObjectId block = model ? db->idOfModelSpaceBlock() : db->idOfPaperSpaceBlock();
  if (impl->m_header.tilemode == model) {
    impl->m_currentSpaceBlockId = block;
    return;
  }
  odDbChangeHeader(db, u"TILEMODE", [&] {
    impl->m_header.tilemode = model;
    impl->m_currentSpaceBlockId = block;
  });
}

void odRecordLayoutSwitchBracket(OdDbDatabase* db, bool opening, const OdDbObjectId& a,
                                 const OdDbObjectId& b) {
  OdDbMemoryDwgFilerPtr record =
      odDbNewDatabaseUndoRecord(db, opening ? kBracketOpenOpcode : kBracketCloseOpcode);
  if (record.isNull()) return;
  record->wrSoftPointerId(a);
  record->wrSoftPointerId(b);
  odDbKeepDatabaseUndoRecord(db, record);
}

void odDbReplayLayoutSwitchBracket(OdDbDatabase* db, bool opening, OdDbDwgFiler* record) {
  const OdDbObjectId a = record->rdSoftPointerId();
  const OdDbObjectId b = record->rdSoftPointerId();
  odRecordLayoutSwitchBracket(db, !opening, b, a);
  if (!opening) return;
  // Without the layout library there is no layout manager to tell; the layout must still open.
  if (OdDbLayoutSwitchPE* layouts = odDbLayoutSwitchIfAttached())
    layouts->notifyCurrentLayoutChanged(db, a);
  else
    a.openReferencedOrThrow(OdDb::kForRead);
}
