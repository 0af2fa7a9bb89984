/*
 * Lets an entity answer a change in an object it depends on. At module start one static watcher
 * per class is attached to the class descriptor as an extension; a change hook then passes the
 * entity to that watcher. Three of the watchers only mark the entity modified, while the leader's
 * recomputes from its annotation.
 */
#include "db/objects/OdDbEvalWatchers.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Casts the watcher or throws, naming the actual and the expected class; a null watcher is
// reported with a null actual class.
template <class T>
T* watchingObjectAs(OdDbObject* watcher) {
  T* object = T::cast(watcher).get();
  if (!object) odThrowNotThatKindOfClass(watcher ? watcher->isA() : nullptr, T::desc());
  return object;
}

// Marks the watcher modified, with its undo record: its graphics are made again.
void markWatcherModified(OdDbObject* watcher) {
  watcher->upgradeToWrite();
  watcher->assertWriteEnabled();
}

OdStaticRxObject<OdDbDimensionWatcherPE> s_dimensionWatcher;
OdStaticRxObject<OdDbLeaderWatcherPE> s_leaderWatcher;
OdStaticRxObject<OdDbFcfWatcherPE> s_fcfWatcher;
OdStaticRxObject<OdDbTableWatcherPE> s_tableWatcher;

// Holds the address of desc rather than its result, so the class is looked up when attaching or
// detaching, not during static initialization.
struct EvalWatcherBinding {
  OdRxClass* (*cls)();
  OdDbEvalWatcherPE* watcher;
};

const EvalWatcherBinding kEvalWatcherBindings[] = {
    {&OdDbDimension::desc, &s_dimensionWatcher},
    {&OdDbLeader::desc, &s_leaderWatcher},
    {&OdDbFcf::desc, &s_fcfWatcher},
    {&OdDbTable::desc, &s_tableWatcher},
};

}  // namespace

void OdDbDimensionWatcherPE::watchedObjectModified(OdDbObject* watcher, const OdDbObject*) {
  markWatcherModified(watchingObjectAs<OdDbDimension>(watcher));
}

void OdDbLeaderWatcherPE::watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) {
  // Checked before the cast, so a null watcher returns quietly here, whereas the dimension and
  // table watchers throw.
  if (!watcher || !changed || changed->isMarkedErased()) return;
  OdDbLeader* leader = watchingObjectAs<OdDbLeader>(watcher);
  leader->upgradeToWrite();
  leader->followAnnotation();
}

void OdDbFcfWatcherPE::watchedObjectModified(OdDbObject* watcher, const OdDbObject*) {
  if (watcher) markWatcherModified(watcher);
}

void OdDbTableWatcherPE::watchedObjectModified(OdDbObject* watcher, const OdDbObject*) {
  markWatcherModified(watchingObjectAs<OdDbTable>(watcher));
}

void odDbAttachEvalWatchers() {
  // Without the base extension class registered there is no key to attach under.
  if (!OdDbEvalWatcherPE::desc()) return;
  for (const EvalWatcherBinding& binding : kEvalWatcherBindings)
    if (OdRxClass* cls = binding.cls()) cls->addX(OdDbEvalWatcherPE::desc(), binding.watcher);
}

void odDbDetachEvalWatchers() {
  if (!OdDbEvalWatcherPE::desc()) return;
  for (const EvalWatcherBinding& binding : kEvalWatcherBindings)
    if (OdRxClass* cls = binding.cls()) cls->delX(OdDbEvalWatcherPE::desc());
}
