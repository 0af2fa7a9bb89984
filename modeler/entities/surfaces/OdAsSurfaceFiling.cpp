/*
 * Two stateless tests on a filer: one looks ahead for a record's end, the other weighs a count
 * against the bits left.
 */
#include "modeler/entities/surfaces/OdAsSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

bool odAsAtRecordBoundary(OdDbDxfFiler* filer) {
  return filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData() ||
         filer->peekGroupCode() == 100;
}

bool odAsCountFits(OdDbDwgFiler* filer, OdInt64 count, unsigned minBitsEach) {
  if (count < 0) return false;
  // Saturated, so bytes times 8 cannot wrap.
  const OdUInt64 bitsLeft =
      filer->bytesLeft() > (~OdUInt64(0) >> 3) ? ~OdUInt64(0) : filer->bytesLeft() * 8;
  return OdUInt64(count) <= bitsLeft / (minBitsEach == 0 ? 1 : minBitsEach);
}
