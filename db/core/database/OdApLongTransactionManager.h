// The long-transaction manager, published in the kernel's service dictionary as
// "OdApLongTransactionManager" while the database core runs. This program checks no objects out
// into long transactions; what the manager answers is which long transaction is current in a
// drawing (the drawing's own record of it, OdDbDatabase::currentLongTransactionId, which undo
// puts back), so that the graphics system can ask it of the drawing an object belongs to.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

inline constexpr const OdChar* kOdApLongTransactionManagerService = u"OdApLongTransactionManager";

class OdApLongTransactionManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdApLongTransactionManager);
  // The long transaction current in the drawing that `id` belongs to; null for a null id, an id
  // of no drawing or a drawing without one.
  virtual OdDbObjectId currentLongTransactionFor(const OdDbObjectId& id) const = 0;
};
using OdApLongTransactionManagerPtr = OdSmartPtr<OdApLongTransactionManager>;

// The published manager; null while the core is not started (or something else stands under
// the service's name).
OdApLongTransactionManagerPtr odApLongTransactionManager();

// The class and the service, made by the core's start and taken away by its end; a manager
// published by another module is left to it.
void odDbRegisterLongTransactionManager();
void odDbUnregisterLongTransactionManager();
