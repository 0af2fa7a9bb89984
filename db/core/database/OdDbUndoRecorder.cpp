#include "db/core/database/OdDbUndoRecorder.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Changes made while a state is put back are not recorded: they are the undo itself.
class UndoReplayQuiet {
 public:
  explicit UndoReplayQuiet(OdDbObject* object) : m_object(object) {
    m_object->suppressUndoRecording(true);
  }
  ~UndoReplayQuiet() { m_object->suppressUndoRecording(false); }
  UndoReplayQuiet(const UndoReplayQuiet&) = delete;
  UndoReplayQuiet& operator=(const UndoReplayQuiet&) = delete;

 private:
  OdDbObject* m_object;
};

bool stepRecordedNothing(const auto& step) {
  return step.states.empty() && step.headerChanges.empty();
}

}  // namespace

OdDbUndoRecorderPtr OdDbUndoRecorder::createObject(OdDbDatabase* database) {
  auto recorder = OdRxObjectImpl<OdDbUndoRecorder>::createObject();
  recorder->setDatabase(database);
  recorder->setFilerType(OdDb::kUndoFiler);
  return recorder;
}

void OdDbUndoRecorder::writeObjectState(OdRxObject* object, bool /*autoUndo*/) {
  dropPartialData();
  auto* changed = dynamic_cast<OdDbObject*>(object);
  // The database's own state is its header, which undo does not put back (as abort does not).
  if (m_replaying || m_steps.empty() || !changed || dynamic_cast<OdDbDatabase*>(changed)) return;
  const OdDbObjectId id = changed->impl()->objectId();
  Step& step = m_steps.back();
  if (id.isNull() || !step.recorded.insert(id).second) return;
  step.states.push_back(capture(changed));
}

void OdDbUndoRecorder::recordDatabaseChange(const OdDbMemoryDwgFilerPtr& record) {
  dropPartialData();
  if (m_replaying) {
    if (m_replayTarget) m_replayTarget->headerChanges.push_back(record);
    return;
  }
  if (m_steps.empty()) return;
  m_steps.back().headerChanges.push_back(record);
}

void OdDbUndoRecorder::holdForUndo(const OdRxObjectPtr& object) {
  if (m_replaying) {
    if (m_replayTarget) m_replayTarget->held.push_back(object);
    return;
  }
  if (!m_steps.empty()) m_steps.back().held.push_back(object);
}

OdDbUndoRecorder::ObjectState OdDbUndoRecorder::capture(OdDbObject* object) const {
  ObjectState state;
  state.id = object->impl()->objectId();
  state.erased = object->isNewObject() || object->isMarkedErased();
  state.fields = OdDbMemoryDwgFiler::createObject(OdDb::kUndoFiler, OdDb::kDHL_CURRENT, database());
  object->writeDwgFields(state.fields.get());
  return state;
}

void OdDbUndoRecorder::restore(const ObjectState& state) {
  OdDbObjectPtr object = state.id.openObject(OdDb::kForWrite, true);
  if (object.isNull()) return;
  UndoReplayQuiet quiet(object.get());
  // The close tells the object's reactors that the change was undone.
  object->impl()->setFlags(OdDbStatus::kOpenForUndo, true);
  state.fields->rewind();
  const OdResult read = object->readDwgFields(state.fields.get());
  if (read != eOk) throw OdError(read);
  if (object->isMarkedErased() != state.erased) {
    const OdResult erase = object->setErasedState(state.erased);
    if (erase != eOk) throw OdError(erase);
  }
}

OdDbUndoRecorder::Step OdDbUndoRecorder::replay(const Step& step) {
  Step replaced;
  m_replaying = true;
  try {
    for (auto it = step.states.rbegin(); it != step.states.rend(); ++it) {
      OdDbObjectPtr object = it->id.openObject(OdDb::kForRead, true);
      if (object.isNull()) continue;
      replaced.states.insert(replaced.states.begin(), capture(object.get()));
      object = OdDbObjectPtr();
      restore(*it);
    }
    // Newest first, so that a variable changed twice in the step ends with its first old value;
    // each replayed change records the value it replaces for the way back.
    m_replayTarget = &replaced;
    for (auto it = step.headerChanges.rbegin(); it != step.headerChanges.rend(); ++it) {
      (*it)->rewind();
      odDbApplyHeaderUndoRecord(database(), it->get());
    }
  } catch (...) {
    m_replaying = false;
    m_replayTarget = nullptr;
    throw;
  }
  m_replaying = false;
  m_replayTarget = nullptr;
  return replaced;
}

void OdDbUndoRecorder::startStep() {
  dropPartialData();
  m_redo.clear();
  if (m_groupOpen && !m_steps.empty()) return;
  if (!m_steps.empty() && stepRecordedNothing(m_steps.back())) return;
  m_steps.emplace_back();
}

void OdDbUndoRecorder::setGroupOpen(bool open) {
  m_groupOpen = false;
  startStep();
  m_groupOpen = open;
}

void OdDbUndoRecorder::setMark() {
  if (!m_groupOpen) ++m_marks;
  startStep();
}

bool OdDbUndoRecorder::canUndo() const {
  return std::any_of(m_steps.begin(), m_steps.end(),
                     [](const Step& step) { return !stepRecordedNothing(step); });
}

bool OdDbUndoRecorder::canRedo() const { return !m_redo.empty(); }

void OdDbUndoRecorder::undoStep() {
  while (!m_steps.empty() && stepRecordedNothing(m_steps.back())) m_steps.pop_back();
  if (m_steps.empty()) throw OdError(eUndoOperationNotAvailable);
  const Step step = std::move(m_steps.back());
  m_steps.pop_back();
  if (m_marks > 0) --m_marks;
  // Changes after the undo go into a step of their own. It is open while the step is put back:
  // an object erased by the undo stays in the database for redo.
  m_steps.emplace_back();
  m_redo.push_back(replay(step));
}

void OdDbUndoRecorder::redoStep() {
  if (m_redo.empty()) return;
  const Step step = std::move(m_redo.back());
  m_redo.pop_back();
  if (m_steps.empty()) m_steps.emplace_back();
  Step replaced = replay(step);
  if (stepRecordedNothing(m_steps.back())) m_steps.pop_back();
  m_steps.push_back(std::move(replaced));
  m_steps.emplace_back();
}
