// Notices of header-variable changes. Every typed header setter tells three audiences, before
// it stores the value and after: the database's reactors through the slot that names the
// variable, the same reactors through the variable's own slot where it has one (TILEMODE), and
// the editor reactors registered with the process's event object. Each broadcast walks a
// snapshot of its reactor list and calls a reactor only while it is still registered: one that
// removes itself hears nothing more, one added meanwhile first hears the next change. The
// editor broadcast holds the event object's lock for its whole run (callbacks included).
#pragma once

#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// An event reactor that also hears of header-variable changes of any database.
class OdEditorReactor : public OdRxEventReactor {
 public:
  ODRX_DECLARE_MEMBERS(OdEditorReactor);
  virtual void sysVarWillChange(OdDbDatabase* /*database*/, const OdString& /*name*/) {}
  virtual void sysVarChanged(OdDbDatabase* /*database*/, const OdString& /*name*/) {}
};

// The notices around one change. An event object that is not the kernel's event implementation
// raises OdError_NotThatKindOfClass; without an event object the editor reactors are skipped.
void odDbHeaderWillChange(OdDbDatabase* database, const OdString& name);
void odDbHeaderChanged(OdDbDatabase* database, const OdString& name);

// The editor reactors alone: the application's variables, kept by the host services, concern
// no database's reactors.
void odDbEditorWillChange(OdDbDatabase* database, const OdString& name);
void odDbEditorChanged(OdDbDatabase* database, const OdString& name);

// Stores a value between the two notices.
template <class Store>
void odDbChangeHeader(OdDbDatabase* database, const OdString& name, Store&& store) {
  odDbHeaderWillChange(database, name);
  store();
  odDbHeaderChanged(database, name);
}

void odDbRegisterHeaderNotifyClasses();
void odDbUnregisterHeaderNotifyClasses();
