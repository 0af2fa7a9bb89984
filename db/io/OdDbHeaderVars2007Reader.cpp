/*
 * Restores dimension variables from a dictionary of xrecords, each entry on its own: an OdError
 * raised while applying one is caught inside the loop, and the next is still tried. The group code
 * in the table both validates an entry and picks its conversion in apply. The dictionary is
 * unlinked last, once the loop is done with it.
 */
#include "db/io/OdDbHeaderVars2007Reader.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/io/OdDbRoundTripValues.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {

struct Entry {
  const char16_t* name;
  int groupCode;
};
constexpr Entry kEntries[] = {{u"DIMFXL", 40},    {u"DIMFXLON", 290}, {u"DIMARCSYM", 70},
                              {u"DIMJOGANG", 40}, {u"DIMTFILL", 70},  {u"DIMTFILLCLR", 1004}};

// The colour is the third little-endian word of the chunk; the first two carry nothing used.
bool colorOfChunk(const std::vector<OdUInt8>& chunk, OdCmColor& color) {
  // Three words of four bytes each must be present.
  if (chunk.size() < 12) return false;
  // Bytes 01 02 03 C3 at offsets 8 to 11 give 0xC3030201. Each byte is widened to unsigned before
  // shifting, so the top one cannot overflow a signed int.
  const OdUInt32 word = OdUInt32(chunk[8]) | OdUInt32(chunk[9]) << 8 | OdUInt32(chunk[10]) << 16 |
                        OdUInt32(chunk[11]) << 24;
  color.setColor(word);
  return true;
}

void apply(OdDbDatabase* db, const Entry& entry, const OdResBuf* item) {
  const OdString name(entry.name);
  switch (entry.groupCode) {
    case 40:
      odRoundTripStoreVariable(db, name, {OdDxfGroup(40, item->getDouble())});
      return;
    case 1004: {
      OdCmColor color;
      // A chunk too short to hold the colour word is passed over like a missing entry.
      if (colorOfChunk(item->getBinaryChunk(), color)) db->setDimtfillclr(color);
      return;
    }
    // Serves codes 70 and 290: DIMFXLON is checked as 290 in the xrecord but stored under 70.
    default:
      odRoundTripStoreVariable(db, name, {OdDxfGroup(70, OdInt64(item->getInt16()))});
      return;
  }
}

}  // namespace

void odRead2007HeaderVarsRoundTrip(OdDbDatabase* db, OdDbAuditInfo* audit) {
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  if (rootObject.isNull()) throw OdError(eNullObjectId);
  OdDbDictionaryPtr root(rootObject);
  OdDbObjectPtr object =
      root->openEntryByName(OdString(u"ACAD_2007HEADERVARS_RT"), OdDb::kForWrite);
  if (object.isNull()) return;
  OdDbDictionaryPtr store(object);
  for (const Entry& entry : kEntries) {
    OdDbObjectPtr record = store->openEntryByName(OdString(entry.name), OdDb::kForWrite);
    if (record.isNull() || !record->isKindOf(OdDbXrecord::desc())) continue;
    OdResBufPtr chain = OdDbXrecordPtr(record)->rbChain();
    if (chain.isNull() || chain->restype() != entry.groupCode) continue;
    try {
      apply(db, entry, chain.get());
    } catch (const OdError&) {
      odReportUnrestoredSysVar(db, audit, OdString(entry.name), nullptr);
    }
  }
  // Reached whatever the entries held, but not when the dictionary was absent. The loop erases no
  // xrecord itself.
  root->removeEntryByName(OdString(u"ACAD_2007HEADERVARS_RT"));
}
