// The host services' password cache: made once, on first use, under the services' lock.
#include <mutex>

#include "db/core/database/OdDbHostAppServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdRxObjectPtr OdDbHostAppServices::newPasswordCache() {
  return OdRxObjectImpl<OdDbPasswordCache>::createObject();
}

OdDbPasswordCachePtr OdDbHostAppServices::passwordCache() {
  std::lock_guard<OdMutex> lock(m_servicesLock);
  if (m_passwordCache.isNull()) {
    const OdRxObjectPtr made = newPasswordCache();
    const OdDbPasswordCache* cache = dynamic_cast<const OdDbPasswordCache*>(made.get());
    if (!cache) throw OdError_NotThatKindOfClass();
    m_passwordCache = OdDbPasswordCachePtr(cache);
  }
  return m_passwordCache;
}
