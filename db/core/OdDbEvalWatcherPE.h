// OdDbEvalWatcherPE: the extension through which objects that depend on others (dimensions,
// leaders, tolerances, tables, dimension break data) learn that an object they watch changed.
// A class that watches attaches an implementation to its class object; the notify functions do
// nothing for classes without one.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdDbObject;

class OdDbEvalWatcherPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEvalWatcherPE);

  virtual void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) = 0;
  virtual void auxiliaryNotify(OdDbObject* /*watcher*/, int /*flag*/) {}
};
using OdDbEvalWatcherPEPtr = OdSmartPtr<OdDbEvalWatcherPE>;

void odNotifyEvalWatcherModified(OdDbObject* watcher, const OdDbObject* changed);
void odNotifyEvalWatcherAux(OdDbObject* watcher, int flag);

void odDbRegisterEvalWatcherClass();
void odDbUnregisterEvalWatcherClass();
