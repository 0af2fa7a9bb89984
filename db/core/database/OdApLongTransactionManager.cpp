/*
 * Publishes one manager object under a service name and answers its queries from the database that
 * owns the id asked about. Registration makes the class descriptor first and then the service;
 * removal runs in the reverse order. A module flag records whether the published object was made
 * here.
 */
#include "db/core/database/OdApLongTransactionManager.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdApLongTransactionManager, OdRxObject)

namespace {

class DrawingLongTransactions : public OdApLongTransactionManager {
 public:
  OdDbObjectId currentLongTransactionFor(const OdDbObjectId& id) const override {
    const OdDbDatabase* database = id.isNull() ? nullptr : id.owningDatabase();
    return database ? database->currentLongTransactionId() : OdDbObjectId();
  }
};

bool g_ownsLongTransactionManager = false;

}  // namespace

OdApLongTransactionManagerPtr odApLongTransactionManager() {
  OdRxObjectPtr service = odrxGetService(kOdApLongTransactionManagerService);
  // An object of another type under this name casts to null instead of raising.
  return OdApLongTransactionManagerPtr(dynamic_cast<OdApLongTransactionManager*>(service.get()));
}

void odDbRegisterLongTransactionManager() {
  if (!OdApLongTransactionManager::desc()) OdApLongTransactionManager::rxInitClass();
  // A manager already published stays, and the flag is not set for it, so the removal below leaves
  // it in place.
  if (!odrxGetService(kOdApLongTransactionManagerService).isNull()) return;
  // Attaching takes over the reference the new object starts with, rather than adding one that
  // nobody would release.
  OdApLongTransactionManagerPtr manager(
      static_cast<OdApLongTransactionManager*>(new OdRxObjectImpl<DrawingLongTransactions>()),
      kOdRxObjAttach);
  odrxPutService(kOdApLongTransactionManagerService, manager.get());
  g_ownsLongTransactionManager = true;
}

void odDbUnregisterLongTransactionManager() {
  if (g_ownsLongTransactionManager) {
    odrxRemoveService(kOdApLongTransactionManagerService);
    g_ownsLongTransactionManager = false;
  }
  if (OdApLongTransactionManager::desc()) OdApLongTransactionManager::rxUninitClass();
}
