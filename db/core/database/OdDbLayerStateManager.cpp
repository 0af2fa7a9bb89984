// The layer state manager's class, and the database's door to its one manager.
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"

// Registered with the core's classes without a constructor: the symbol-table library gives it
// the one that makes its managers.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayerStateManager, OdRxObject)

OdDbLayerStateManager* OdDbDatabase::layerStateManager() const {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(this);
  if (impl->m_layerStateManager.isNull()) {
    OdRxObjectPtr made = OdRxMembers::create(OdDbLayerStateManager::desc());
    if (made.isNull()) throw OdError(eNotInitializedYet);
    OdDbLayerStateManagerPtr manager = OdDbLayerStateManager::cast(made.get());
    if (manager.isNull()) throw OdError_NotThatKindOfClass();
    manager->setDatabase(const_cast<OdDbDatabase*>(this));
    impl->m_layerStateManager = manager;
  }
  return static_cast<OdDbLayerStateManager*>(impl->m_layerStateManager.get());
}
