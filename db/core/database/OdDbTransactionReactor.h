// OdDbTransactionReactor: hears a database's transactions begin, end and abort. The outermost
// end is announced before the changed objects are closed.
#pragma once

#include "platform/kernel/OdRxObject.h"

class OdDbDatabase;

class OdDbTransactionReactor : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTransactionReactor);

  virtual void beforeStart(OdDbDatabase* database);
  virtual void afterStart(OdDbDatabase* database);
  virtual void beforeEnd(OdDbDatabase* database);
  virtual void afterEnd(OdDbDatabase* database);
  virtual void beforeAbort(OdDbDatabase* database);
  virtual void afterAbort(OdDbDatabase* database);
  virtual void outermostEnding(OdDbDatabase* database);
};
