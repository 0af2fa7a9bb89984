// What the ASSURFACE readers share: where a record's DXF groups end, and whether a count read
// from a DWG record can be there at all.
#pragma once

#include "platform/kernel/OdTypes.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

// A bit-coded real takes at least two bits (0.0 and 1.0 are coded that short).
inline constexpr unsigned kOdAsMinBitsOfReal = 2;

// The next group starts another object, the extended data or another subclass.
bool odAsAtRecordBoundary(OdDbDxfFiler* filer);
// A count that is not negative and whose items, at `minBitsEach` each, fit in what the filer
// has left: a count beyond the record is refused before anything is sized by it.
bool odAsCountFits(OdDbDwgFiler* filer, OdInt64 count, unsigned minBitsEach);
