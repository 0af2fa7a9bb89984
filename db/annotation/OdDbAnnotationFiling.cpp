/*
 * Small guards and lookups for the readers and writers of annotation objects. Input that cannot be
 * used comes back as false, a default colour, an empty name or a null id, so callers test the
 * result.
 */
#include "db/annotation/OdDbAnnotationFiling.h"

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"

bool odDwgCountFits(OdDbDwgFiler* filer, OdInt64 count, OdUInt64 bitsEach) {
  if (count < 0) return false;
  const OdUInt64 left = filer->bytesLeft();
  if (left == ~OdUInt64(0)) return true;
  // The 7 spare bits tolerate items that start inside a byte already begun: with 2 bytes left, 23
  // one-bit items pass and 24 do not.
  return OdUInt64(count) * bitsEach <= left * 8 + 7;
}

OdCmColor odColorFromPackedWord(OdInt32 word) {
  OdCmColor color;
  // The top byte alone decides: 0xC3000007 is kept whole, while 0xC4000007 leaves the colour as
  // constructed.
  switch (OdUInt8(OdUInt32(word) >> 24)) {
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC8:
      color.setColor(OdUInt32(word));
      break;
    default:
      break;
  }
  return color;
}

OdString odDimStyleNameOf(const OdDbObjectId& id) {
  if (id.isNull()) return OdString();
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString();
}

OdDbObjectId odDimStyleIdByName(OdDbDatabase* db, const OdString& name) {
  if (!db || name.isEmpty()) return OdDbObjectId();
  OdDbObjectPtr table = db->idOfDimStyleTable().openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}
