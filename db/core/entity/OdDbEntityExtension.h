#pragma once
// The protocol extension of an entity's class, held for the call only; null when the extension
// is not registered or the entity's class has none.
#include "db/core/entity/OdDbEntity.h"
#include "platform/kernel/OdSmartPtr.h"

template <class Extension>
OdSmartPtr<Extension> odDbEntityExtension(const OdDbEntity* entity) {
  if (!Extension::desc()) return OdSmartPtr<Extension>();
  return Extension::cast(entity);
}
