#include "platform/ge/OdGeThrow.h"

#include "platform/kernel/OdError.h"

void odgeThrow(OdResult code) { throw OdError(code); }
