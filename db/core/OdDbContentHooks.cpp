/*
 * Holds the process-wide hook table and raises the error for missing hooks.
 */
#include "db/core/OdDbContentHooks.h"

#include "platform/kernel/OdError.h"

OdDbContentHooks& odDbContentHooks() {
  static OdDbContentHooks hooks;
  return hooks;
}

void odDbThrowMissingHook() { throw OdError(eNotInitializedYet); }
