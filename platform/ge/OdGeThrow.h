#pragma once
#include "platform/kernel/OdResult.h"

// Raises the kernel's OdError with the given code. Kept out of line so that the value-class
// headers need not pull in the error machinery.
[[noreturn]] void odgeThrow(OdResult code);
