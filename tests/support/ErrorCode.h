// The error code an action throws, for tests that check a refused call by its code.
#pragma once

#include "platform/kernel/OdError.h"

// The code of the OdError the action throws, or eOk when it throws none.
template <class F>
OdResult codeOf(F&& action) {
  try {
    action();
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}
