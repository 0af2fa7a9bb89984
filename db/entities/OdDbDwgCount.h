// Counts read from DWG files, checked before anything is sized by them.
#pragma once

#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

// Refused (eDwgObjectImproperlyRead) when negative or when the bytes left cannot hold that many
// items of `minBits` bits each, so a hostile count never reserves memory.
inline unsigned odDbCheckedDwgCount(OdDbDwgFiler* filer, OdInt64 count, unsigned minBits) {
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  const OdUInt64 bytesLeft = filer->bytesLeft();
  if (bytesLeft < OdUInt64(-1) / 8 && OdUInt64(count) * minBits > bytesLeft * 8)
    throw OdError(eDwgObjectImproperlyRead);
  return unsigned(count);
}
