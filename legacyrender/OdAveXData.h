// Walking a holder's extended data item by item, as every legacy record reader does: each step
// moves to the next item and requires its group code; a missing item or one of another code is
// error 68 ("Invalid ResBuf"), which ends the reading where it stands.
#pragma once

#include "db/core/xdata/OdResBuf.h"

class OdDbObject;

// Moves `cursor` to the next item and requires it to carry `groupCode`; raises
// OdError(eInvalidResBuf) otherwise (the cursor then stays where it was).
const OdResBuf* odAveExpectNext(int groupCode, const OdResBuf*& cursor);

// The holder's items of `appName`, its 1001 item first; null when it has none.
OdResBufPtr odAveXData(const OdDbObject* holder, const OdChar* appName);
