// The database's undo recorder, the smallest form of the undo machinery: a row of undo steps.
// In each step it keeps, for every object changed in it, the object's fields and erase state as
// they were before its first change in the step (an object new in the step counts as erased
// before it). Undoing a step puts those back, newest first, and keeps the states it replaced
// for redo. Partial undo data that objects write is taken and dropped: the fields cover it. The
// database's header is not recorded.
#pragma once

#include <set>
#include <vector>
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbObjectId.h"

class OdDbObject;

class OdDbUndoRecorder : public OdDbRecordingDwgFilerT<OdDbUndoFiler> {
 public:
  static OdSmartPtr<OdDbUndoRecorder> createObject(OdDbDatabase* database);
  OdDb::FilerType filerType() const override { return OdDb::kUndoFiler; }
  // Keeps the object's state when it is the object's first appearance in the open step.
  void writeObjectState(OdRxObject* object, bool autoUndo) override;

  // Keeps a change of the database's own header in the open step (see OdDbHeaderChange.h); while
  // a step is put back, in the step that redo puts back.
  void recordDatabaseChange(const OdDbMemoryDwgFilerPtr& record);
  // Keeps `object` alive for as long as the step that records a change naming it by address
  // (an external drawing a block record let go of), or the redo step a replay makes.
  void holdForUndo(const OdRxObjectPtr& object);

  // A new step (an empty open one serves again); inside an open group the group's step goes
  // on. A new step ends what redo had.
  void startStep();
  bool hasOpenStep() const { return !m_steps.empty(); }
  // Opening closes an open group first; the group's changes are one step.
  void setGroupOpen(bool open);
  bool isGroupOpen() const { return m_groupOpen; }
  // A mark starts a step; marks outside groups are counted.
  void setMark();
  int markCount() const { return m_marks; }

  bool canUndo() const;
  bool canRedo() const;
  // Puts back the newest step that recorded something; raises 290 "Undo operation is not
  // available" when there is none.
  void undoStep();
  // Puts back what the last undo replaced; nothing when there is nothing to redo.
  void redoStep();

 private:
  struct ObjectState {
    OdDbObjectId id;
    OdDbMemoryDwgFilerPtr fields;
    bool erased = false;
  };
  struct Step {
    std::vector<ObjectState> states;  // in the order of first change
    std::set<OdDbObjectId> recorded;
    std::vector<OdDbMemoryDwgFilerPtr> headerChanges;  // in the order made
    std::vector<OdRxObjectPtr> held;                   // named by address in headerChanges
  };
  ObjectState capture(OdDbObject* object) const;
  static void restore(const ObjectState& state);
  // Restores the step's states, newest first, and answers the states they replaced.
  Step replay(const Step& step);
  void dropPartialData() { log().clear(); }

  std::vector<Step> m_steps;
  std::vector<Step> m_redo;
  bool m_groupOpen = false;
  bool m_replaying = false;
  Step* m_replayTarget = nullptr;  // where the header changes a replay makes are kept
  int m_marks = 0;
};
using OdDbUndoRecorderPtr = OdSmartPtr<OdDbUndoRecorder>;
