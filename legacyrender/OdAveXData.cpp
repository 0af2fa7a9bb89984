/*
 * Fetches one application's extended data and steps through it with a check on each group code.
 */
#include "legacyrender/OdAveXData.h"
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdError.h"

const OdResBuf* odAveExpectNext(int groupCode, const OdResBuf*& cursor) {
  // The cursor moves only after the code matches, so a failed step leaves it on the last accepted
  // item. A null cursor fails like the end of the chain.
  const OdResBuf* next = cursor ? cursor->next() : nullptr;
  if (!next || next->restype() != groupCode) throw OdError(eInvalidResBuf);
  cursor = next;
  return next;
}

OdResBufPtr odAveXData(const OdDbObject* holder, const OdChar* appName) {
  if (!holder) return OdResBufPtr();
  OdResBufPtr chain = holder->xdataForApplication(OdString(appName));
  // Callers start on the 1001 item and step past it, so a chain that begins otherwise would lose
  // its first value.
  if (chain.isNull() || chain->restype() != 1001) return OdResBufPtr();
  return chain;
}
