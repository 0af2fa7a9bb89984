// The database's own undo records and their replay. Every record starts with the database's
// class tag and a 16-bit opcode; replaying one restores the old state through the setter that
// recorded it, which records the state it replaces in turn: that record is the redo.
//
// Opcodes: -5 to 0 and 16 the undo machinery's bookkeeping (OdDbUndoBookkeeping.h); 1 the working
// version pair; 2 a layout switch, 3 and 4 the bracket around one (OdDbLayoutSwitchUndo.cpp); 5 a
// block record's external-reference state (OdDbXrefBlockStateUndo.h); 6
// dimension variables by group code (OdDbDimVarsUndo.h); 7 and 8 the model- and paper-space UCS
// groups; 9 and 10 TEXTSTYLE and TEXTSIZE; 11 the current long transaction; 12 and 13 the id map
// of a drawing loaded as an external reference (OdDbXrefMapUndo.h); 14 the summary
// information (OdDbSummaryInfoUndo.cpp); 15 the names and marks of an external drawing's symbols
// (OdDbXrefSymbolNamesUndo.h); 17 to 244 the header
// variables (the undo codes of their rules, 139 CANNOSCALE by the scale's name); 327 to 332 USERS1
// to USERS5 and BINDTYPE, stored straight; 333 to 410 the dimension variables; 411 and 412 an
// editor notice of a variable (will change, changed) repeated. Any other opcode is passed over
// without reading on.
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDimVarsUndo.h"
#include "db/core/database/OdDbSummaryInfoUndo.h"
#include "db/core/database/OdDbUndoBookkeeping.h"
#include "db/core/database/OdDbXrefBlockStateUndo.h"
#include "db/core/database/OdDbXrefMapUndo.h"
#include "db/core/database/OdDbXrefSymbolNamesUndo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/kernel/OdError.h"

namespace {

enum Opcode : OdInt16 {
  kVersionPair = 1,
  kLayoutSwitch = 2,
  kLayoutBracketOpen = 3,
  kLayoutBracketClose = 4,
  kXrefBlockState = 5,
  kDimVarsByCode = 6,
  kLongTransaction = 11,
  kXrefMapDropped = 12,
  kXrefMapSet = 13,
  kXrefSymbolNames = 15,
  kSummaryInfo = 14,
  kUcs = 7,
  kPaperUcs = 8,
  kCurrentScale = 139,
  kUsers1 = 327,
  kUsers5 = 331,
  kBindType = 332,
  kEditorWillChange = 411,
  kEditorChanged = 412
};

// The database counts as being undone for as long as this lives: the header setters skip their
// checks, and the records they write while it lives are the redo.
class BeingUndone {
 public:
  explicit BeingUndone(OdDbDatabase* db) : m_impl(OdDbObjectImpl::getImpl(db)) {
    m_was = m_impl->isSet(OdDbStatus::kOpenForUndo);
    m_impl->setFlags(OdDbStatus::kOpenForUndo, true);
  }
  ~BeingUndone() { m_impl->setFlags(OdDbStatus::kOpenForUndo, m_was); }
  BeingUndone(const BeingUndone&) = delete;
  BeingUndone& operator=(const BeingUndone&) = delete;

 private:
  OdDbObjectImpl* m_impl;
  bool m_was = false;
};

void replayUcs(OdDbDatabase* db, bool paper, OdDbDwgFiler* record) {
  const OdGePoint3d origin = record->rdPoint3d();
  const OdGeVector3d xAxis = record->rdVector3d();
  const OdGeVector3d yAxis = record->rdVector3d();
  const OdDbObjectId named = record->rdHardPointerId();
  const OdInt16 orthographic = record->rdInt16();
  if (paper)
    db->setPUCSVariable(origin, xAxis, yAxis, named, orthographic);
  else
    db->setUCSVariable(origin, xAxis, yAxis, named, orthographic);
}

// A scale the collection no longer holds comes back as none.
void replayCurrentScale(OdDbDatabase* db, OdDbDwgFiler* record) {
  const OdString name = record->rdString();
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
  OdDbAnnotationScalePtr scale =
      name.isEmpty() || scales.isNull() ? OdDbAnnotationScalePtr() : scales->getScale(name);
  db->setCANNOSCALE(scale.get());
}

// Without an event object nothing is read: the recorder wrote the name only when it had one to
// tell.
void replayEditorNotice(OdDbDatabase* db, bool changed, OdDbDwgFiler* record) {
  OdRxEventPtr events = odrxEvent();
  if (events.isNull()) return;
  if (!dynamic_cast<OdRxEventImpl*>(events.get())) throw OdError_NotThatKindOfClass();
  const OdString name = record->rdString();
  if (changed)
    odDbEditorChanged(db, name);
  else
    odDbEditorWillChange(db, name);
}

}  // namespace

OdResult OdDbDatabase::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) {
  if (cls != OdDbDatabase::desc()) return OdDbObject::applyPartialUndo(filer, cls);
  BeingUndone undoing(this);
  const OdInt16 opcode = filer->rdInt16();
  switch (opcode) {
    case kVersionPair: {
      const OdInt16 version = filer->rdInt16();
      const OdInt16 maintenance = filer->rdInt16();
      setFileVersionAlt(version, maintenance);
      return eOk;
    }
    case kLayoutSwitch:
      odDbReplayLayoutSwitchUndo(this, filer);
      return eOk;
    case kLayoutBracketOpen:
    case kLayoutBracketClose:
      odDbReplayLayoutSwitchBracket(this, opcode == kLayoutBracketOpen, filer);
      return eOk;
    case kXrefBlockState:
      odDbReplayBlockXrefStateUndo(this, filer);
      return eOk;
    case kDimVarsByCode:
      odDbReplayDimVarsUndo(this, filer);
      return eOk;
    case kLongTransaction:
      setCurrentLongTransactionId(filer->rdSoftPointerId());
      return eOk;
    case kXrefMapDropped:
      odDbReplayXrefMapRestore(this, filer);
      return eOk;
    case kXrefMapSet:
      odDbReplayXrefMapDrop(this);
      return eOk;
    case kXrefSymbolNames:
      odDbReplayXrefSymbolNamesUndo(this, filer);
      return eOk;
    case kSummaryInfo:
      odDbReplaySummaryInfoUndo(this, filer);
      return eOk;
    case kUcs:
    case kPaperUcs:
      replayUcs(this, opcode == kPaperUcs, filer);
      return eOk;
    case kCurrentScale:
      replayCurrentScale(this, filer);
      return eOk;
    case kBindType:
      m_pDbImpl->m_bindType = filer->rdInt16();
      return eOk;
    case kEditorWillChange:
    case kEditorChanged:
      replayEditorNotice(this, opcode == kEditorChanged, filer);
      return eOk;
    default:
      break;
  }
  if (odDbReplayUndoBookkeeping(this, opcode, filer)) return eOk;
  if (opcode >= kUsers1 && opcode <= kUsers5) {
    m_pDbImpl->m_userStrings[opcode - kUsers1] = filer->rdString();
    return eOk;
  }
  // The variables' own codes (9, 10, 17 to 244, 333 to 410); anything else is no record of ours.
  odDbReplayVariableUndo(this, opcode, filer);
  return eOk;
}

void odRecordSysVarEventUndo(OdDbDatabase* db, const OdString& name, bool changed) {
  OdDbMemoryDwgFilerPtr record =
      odDbNewDatabaseUndoRecord(db, changed ? kEditorChanged : kEditorWillChange);
  if (record.isNull()) return;
  record->wrString(name);
  odDbKeepDatabaseUndoRecord(db, record);
}

void odRecordUserVariableUndo(OdDbDatabase* db, int which) {
  if (which < 0 || which > 5) throw OdError(eInvalidIndex);
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, OdInt16(kUsers1 + which));
  if (record.isNull()) return;
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  if (which == 5)
    record->wrInt16(impl->m_bindType);
  else
    record->wrString(impl->m_userStrings[which]);
  odDbKeepDatabaseUndoRecord(db, record);
}

OdDbObjectId OdDbDatabase::currentLongTransactionId() const {
  return m_pDbImpl->m_currentLongTransactionId;
}

void OdDbDatabase::setCurrentLongTransactionId(const OdDbObjectId& id) {
  if (OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(this, kLongTransaction);
      !record.isNull()) {
    record->wrSoftPointerId(m_pDbImpl->m_currentLongTransactionId);
    odDbKeepDatabaseUndoRecord(this, record);
  }
  m_pDbImpl->m_currentLongTransactionId = id;
}
