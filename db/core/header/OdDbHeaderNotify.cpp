/*
 * Delivers the notices around a variable change to the database's reactors first and the editor
 * reactors second. Both public pairs build on two helpers that walk a reactor list and call a
 * given function on each; the editor-only pair uses just the second helper. Editor reactors are
 * recognised by their runtime class, so they hear nothing until that class is registered.
 */
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEditorReactor, OdRxEventReactor)

namespace {

template <class Send>
void toDatabaseReactors(OdDbDatabase* database, Send&& send) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(database);
  if (!impl) return;
  // The reference follows the current list while the copy keeps the list as it was at the start,
  // so a callback may add or remove reactors without disturbing the loop.
  const OdArray<OdDbDatabaseReactor*>& live = impl->m_reactors;
  const OdArray<OdDbDatabaseReactor*> snapshot = live;  // shares the buffer
  for (OdDbDatabaseReactor* reactor : snapshot)
    if (live.contains(reactor)) send(reactor);
}

template <class Send>
void toEditorReactors(Send&& send) {
  OdRxEventPtr events = odrxEvent();
  if (events.isNull()) return;
  auto* impl = dynamic_cast<OdRxEventImpl*>(events.get());
  if (!impl) throw OdError(eNotThatKindOfClass);
  impl->broadcast([&](OdRxEventReactor* reactor) {
    // The class test is what makes the static_cast valid, since the event object also holds
    // reactors of other types. The descriptor is null before registration, hence the first
    // condition.
    if (OdEditorReactor::desc() && reactor->isKindOf(OdEditorReactor::desc()))
      send(static_cast<OdEditorReactor*>(reactor));
  });
}

// Case is ignored, so "tilemode" reaches the dedicated slot as well.
bool isTilemode(const OdString& name) { return name.iCompare(OdString(u"TILEMODE")) == 0; }

}  // namespace

void odDbHeaderWillChange(OdDbDatabase* database, const OdString& name) {
  const bool tilemode = isTilemode(name);
  toDatabaseReactors(database, [&](OdDbDatabaseReactor* reactor) {
    reactor->headerSysVarWillChange(database, name);
    if (tilemode) reactor->headerSysVar_TILEMODE_WillChange(database);
  });
  toEditorReactors([&](OdEditorReactor* reactor) { reactor->sysVarWillChange(database, name); });
}

void odDbHeaderChanged(OdDbDatabase* database, const OdString& name) {
  const bool tilemode = isTilemode(name);
  toDatabaseReactors(database, [&](OdDbDatabaseReactor* reactor) {
    reactor->headerSysVarChanged(database, name);
    if (tilemode) reactor->headerSysVar_TILEMODE_Changed(database);
  });
  toEditorReactors([&](OdEditorReactor* reactor) { reactor->sysVarChanged(database, name); });
}

void odDbEditorWillChange(OdDbDatabase* database, const OdString& name) {
  toEditorReactors([&](OdEditorReactor* reactor) { reactor->sysVarWillChange(database, name); });
}

void odDbEditorChanged(OdDbDatabase* database, const OdString& name) {
  toEditorReactors([&](OdEditorReactor* reactor) { reactor->sysVarChanged(database, name); });
}

void odDbRegisterHeaderNotifyClasses() {
  // The descriptor doubles as the registered flag, so a second call does nothing.
  if (!OdEditorReactor::desc()) OdEditorReactor::rxInitClass();
}

void odDbUnregisterHeaderNotifyClasses() {
  if (OdEditorReactor::desc()) OdEditorReactor::rxUninitClass();
}
