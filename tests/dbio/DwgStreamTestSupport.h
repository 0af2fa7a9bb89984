// Reading back what a DWG stream writer wrote: a bit reader over each of its streams, and ids
// resolved by the handles of a drawing (a handle the drawing does not hold reads as null).
#pragma once

#include "db/core/OdDbDatabase.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "tests/dbobjects/core/DwgRecordReading.h"

namespace dwgstream {

// The object libraries' tests read records back the same way.
inline DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  return dwgReaderOf(w, what);
}
using IdsByHandle = OdDbHandleIds;

}  // namespace dwgstream
