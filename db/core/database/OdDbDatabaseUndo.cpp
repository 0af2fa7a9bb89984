// The database's undo entry points: steps, marks and groups go to its undo recorder (made on
// first use); undo and redo put objects back through it.
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"

namespace {

OdDbDatabaseImpl* undoOwner(const OdDbDatabase* database) {
  return OdDbDatabaseImpl::getImpl(database);
}

// Marks the database as performing an undo or redo for as long as it lives.
class PerformingUndo {
 public:
  explicit PerformingUndo(OdDbDatabaseImpl* impl) : m_impl(impl) {
    m_impl->m_performingUndo = true;
  }
  ~PerformingUndo() { m_impl->m_performingUndo = false; }
  PerformingUndo(const PerformingUndo&) = delete;
  PerformingUndo& operator=(const PerformingUndo&) = delete;

 private:
  OdDbDatabaseImpl* m_impl;
};

}  // namespace

void odDbBeginUndoStep(OdDbDatabase* database) {
  OdDbDatabaseImpl* impl = undoOwner(database);
  if (impl->m_transactionDepth > 0) return;
  impl->undoRecorder(true)->startStep();
}

int odDbUndoMarkCount(const OdDbDatabase* database) {
  const OdDbUndoRecorderPtr& recorder = undoOwner(database)->m_undoRecorder;
  return recorder.isNull() ? 0 : recorder->markCount();
}

void odDbUndoLastStep(OdDbDatabase* database) {
  OdDbDatabaseImpl* impl = undoOwner(database);
  if (impl->m_transactionDepth > 0) return;
  OdDbUndoRecorder* recorder = impl->undoRecorder(false);
  if (!recorder || !recorder->canUndo()) throw OdError(eUndoOperationNotAvailable);
  PerformingUndo performing(impl);
  recorder->undoStep();
}

void odDbRedoLastStep(OdDbDatabase* database) {
  OdDbDatabaseImpl* impl = undoOwner(database);
  if (impl->m_transactionDepth > 0) return;
  OdDbUndoRecorder* recorder = impl->undoRecorder(false);
  if (!recorder || !recorder->canRedo()) return;
  // Not wrapped in a transaction: its end would close the objects after the replay and hand
  // their new states to the recorder as the next step's.
  PerformingUndo performing(impl);
  recorder->redoStep();
}

void odDbSetUndoGroup(OdDbDatabase* database, bool open) {
  OdDbDatabaseImpl* impl = undoOwner(database);
  if (impl->m_transactionDepth > 0) return;
  impl->undoRecorder(true)->setGroupOpen(open);
  if (open)
    impl->m_undoFlags |= OdDbDatabaseImpl::kUndoGroupOpen;
  else
    impl->m_undoFlags &= ~OdUInt32(OdDbDatabaseImpl::kUndoGroupOpen);
}

void odDbSetUndoMark(OdDbDatabase* database) {
  OdDbDatabaseImpl* impl = undoOwner(database);
  if (impl->m_transactionDepth > 0) return;
  impl->undoRecorder(true)->setMark();
}
