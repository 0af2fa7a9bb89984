// OdDbDatabaseCollection: the drawing databases alive in the process, in the order they were
// made. It hears of them through the kernel's event object ("OdRxEvent"): the host services
// announce each database they make and each database announces its destruction. Databases made
// before the collection are not in it. Made through its class object, never stored.
#pragma once

#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObject.h"

class OdDbDatabaseCollection : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDatabaseCollection);
  // An iterator over the databases. It holds the collection's lock for its whole life, so
  // databases made or destroyed on other threads wait until it is gone; the same thread may
  // make more iterators.
  virtual OdRxIteratorPtr newIterator() = 0;
  virtual OdInt32 count() const = 0;
};
using OdDbDatabaseCollectionPtr = OdSmartPtr<OdDbDatabaseCollection>;

void odDbRegisterDatabaseCollectionClass();
void odDbUnregisterDatabaseCollectionClass();
