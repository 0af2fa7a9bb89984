// The host application's services as the database sees them: the class it makes databases of,
// a few settings, the host's message texts, and newDatabase, through which every database is
// made. The application derives its services object from this class.
#pragma once

#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

class OdDbHostAppServices : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

  // The class whose objects newDatabase makes (the registered "OdDbDatabase").
  virtual OdRxClass* databaseClass() const;
  // A number the database keeps from its creation; this host answers 0.
  virtual OdUInt32 zeroResultA() const { return 0; }
  // Whether new databases need the dimension block recompute module.
  virtual bool getRecomputeDimBlocksRequired() const { return true; }
  // The host's message of a code; the base knows 459 "Layout%d".
  virtual OdString formatMessage(unsigned int code) const;
  // A warning about the drawing that needs no answer (repairs made while reading a file). The
  // base writes it to standard error as one line; applications route it elsewhere.
  virtual void warning(const OdString& message) const;
  // When set, a new database starts recording undo at once (off in this system).
  virtual bool undoAtCreation() const { return false; }

  // A new database bound to these services, with the default content for the measurement (0
  // imperial, 1 metric) or, without it, only its code page; announced to the event reactors.
  virtual OdDbDatabasePtr newDatabase(bool defaultContent = true, int measurement = 0);
};
using OdDbHostAppServicesPtr = OdSmartPtr<OdDbHostAppServices>;
