/*
 * Moves a fixed set of dimension variables between an OdDimensionInfo and extended data on an
 * object, one application per variable, with text fill and its colour sharing one. A table
 * describes the entries that consist of a single key and value, and two switches on the DXF code
 * link each row to its variable; text fill has its own code because it can hold two pairs. Taking
 * removes an application's data whether or not its value could be used, and reports the codes that
 * were. Writing follows a list of such codes and needs the object to be in a database.
 */
#include "db/annotation/dimensions/OdDbDimConversionXdata.h"
#include <algorithm>
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObject.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"

namespace {
constexpr const OdChar* kTextFillApp = u"ACAD_DSTYLE_DIMTEXT_FILL";

// One variable's entry: its application, key, value group and DXF code.
struct ConversionEntry {
  // The key is the number the 1070 item must hold, the group is the type the value item must have,
  // and the code selects the variable in takeEntry and entryValue.
  const OdChar* app;
  int key;
  int group;
  int code;
};
// Row order matters: rows 0 and 1 are handled before the text fill and the rest after it, in both
// directions. A new row also needs a case in both switches and its code in
// odDimConversionXdataCodes.
constexpr ConversionEntry kConversionEntries[] = {
    {u"ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL", 379, 1070, 90},
    {u"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL", 384, 1040, 50},
    {u"ACAD_DSTYLE_DIMEXT_ENABLED", 383, 1070, 290},
    {u"ACAD_DSTYLE_DIMEXT_LENGTH", 378, 1040, 49},
    {u"ACAD_DSTYLE_DIM_LINETYPE", 380, 1005, 345},
    {u"ACAD_DSTYLE_DIM_EXT1_LINETYPE", 381, 1005, 346},
    {u"ACAD_DSTYLE_DIM_EXT2_LINETYPE", 382, 1005, 347},
};

// The value behind key `key` when the key directly follows the application's 1001 item and the
// value has group `group`.
const OdResBuf* conversionPairValue(const OdResBuf* chain, int key, int group) {
  // The first item is the 1001 with the application name, so the key is looked for behind it. For
  // key 378 and group 1040, the chain 1001, 1070 = 378, 1040 = 2.5 gives the last item; with a
  // 1070 value in its place the result is null.
  const OdResBuf* keyItem = chain ? chain->next() : nullptr;
  if (!keyItem || keyItem->restype() != 1070 || keyItem->getInt32() != key) return nullptr;
  const OdResBuf* value = keyItem->next();
  return value && value->restype() == group ? value : nullptr;
}

// The fill colour as the 24-byte record of key 377: 24, 1, the colour word, three zeros.
std::vector<OdUInt8> fillColourRecord(const OdCmColor& color) {
  std::vector<OdUInt8> bytes(24, 0);
  // Stores a word with its lowest byte first: 0xC2FF8040 at offset 8 becomes the bytes 64, 128,
  // 255, 194. takeTextFill puts the colour together in the same order.
  auto put = [&](int at, OdUInt32 word) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = OdUInt8(word >> (8 * i));
  };
  put(0, 24);
  put(4, 1);
  put(8, color.color());
  return bytes;
}

// Text fill: its pairs may stand anywhere in the group.
bool takeTextFill(OdDbObject* object, OdDimensionInfo& v, std::vector<int>& taken) {
  OdResBufPtr chain = object->xdataForApplication(OdString(kTextFillApp));
  if (!chain) return false;
  // The walk needs an item behind the current one, so a key at the very end is ignored. It moves
  // one item at a time, and jumps over the value once a pair is recognised so that the value is
  // not tested as a key.
  for (const OdResBuf* item = chain->next(); item && item->next(); item = item->next()) {
    if (item->restype() != 1070) continue;
    const OdResBuf* value = item->next();
    if (item->getInt32() == 376 && (value->restype() == 1070 || value->restype() == 1071)) {
      v.dimtfill = value->getInt16();
      taken.push_back(69);
      item = value;
    } else if (item->getInt32() == 377 && value->restype() == 1004) {
      // A chunk too short for the colour is passed over.
      const std::vector<OdUInt8> bytes = value->getBinaryChunk();
      // The colour word fills bytes 8 to 11, so 12 bytes are enough and the rest of the record is
      // not looked at.
      if (bytes.size() >= 12) {
        v.dimtfillclr.setColor(OdUInt32(bytes[8]) | (OdUInt32(bytes[9]) << 8) |
                               (OdUInt32(bytes[10]) << 16) | (OdUInt32(bytes[11]) << 24));
        taken.push_back(70);
      }
      item = value;
    }
  }
  // The data goes even if no pair fitted. The result tells only that the application was present,
  // not that a value was taken.
  OdDbRoundTrip::clearXdataOf(object, OdString(kTextFillApp));
  return true;
}

// The variable is set and its code reported only if the pair fits the table row. Otherwise the
// variable keeps the value it came with.
void takeEntry(OdDbObject* object, const ConversionEntry& entry, OdDimensionInfo& v,
               OdDbDatabase* db, std::vector<int>& taken) {
  OdResBufPtr chain = object->xdataForApplication(OdString(entry.app));
  if (!chain) return;
  if (const OdResBuf* value = conversionPairValue(chain.get(), entry.key, entry.group)) {
    switch (entry.code) {
      case 90:
        v.dimarcsym = value->getInt16();
        break;
      case 50:
        v.dimjogang = value->getDouble();
        break;
      case 290:
        v.dimfxlon = value->getInt16() != 0;
        break;
      case 49:
        v.dimfxl = value->getDouble();
        break;
      case 345:
        v.dimltype = odDimXdataItemId(value, db);
        break;
      case 346:
        v.dimltex1 = odDimXdataItemId(value, db);
        break;
      case 347:
        v.dimltex2 = odDimXdataItemId(value, db);
        break;
      default:
        break;
    }
    taken.push_back(entry.code);
  }
  // Reached for a fitting and an unfitting pair alike, so the entry does not stay on the object
  // after a load.
  OdDbRoundTrip::clearXdataOf(object, OdString(entry.app));
}

// The inverse of the switch in takeEntry. The value types must agree with the group column of the
// table, or the entry would not be recognised when taken back. Linetypes are written as handles.
OdResBufPtr entryValue(const ConversionEntry& entry, const OdDimensionInfo& v) {
  switch (entry.code) {
    case 90:
      return OdResBuf::newRb(1070, OdInt64(v.dimarcsym));
    case 50:
      return OdResBuf::newRb(1040, v.dimjogang);
    case 290:
      return OdResBuf::newRb(1070, OdInt64(v.dimfxlon ? 1 : 0));
    case 49:
      return OdResBuf::newRb(1040, v.dimfxl);
    case 345:
      return OdResBuf::newRb(1005, OdDbHandle(v.dimltype.handle()));
    case 346:
      return OdResBuf::newRb(1005, OdDbHandle(v.dimltex1.handle()));
    case 347:
      return OdResBuf::newRb(1005, OdDbHandle(v.dimltex2.handle()));
    default:
      return OdResBufPtr();
  }
}

bool hasCode(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}
}  // namespace

OdDbObjectId odDimXdataItemId(const OdResBuf* item, OdDbDatabase* db) {
  // An item holds either an id, used as it is, or a handle, which needs a database to be resolved.
  // Anything else gives a null id.
  if (std::holds_alternative<OdDbObjectId>(item->value())) return item->getObjectId();
  if (std::holds_alternative<OdDbHandle>(item->value()) && db)
    return db->getOdDbObjectId(item->getHandle().value());
  return OdDbObjectId();
}

const std::vector<int>& odDimConversionXdataCodes() {
  // 69 stands for the fill and its colour together, so 70 is not listed, although
  // odTakeDimConversionXdata can report it.
  static const std::vector<int> codes = {90, 50, 69, 290, 49, 345, 346, 347};
  return codes;
}

std::vector<int> odTakeDimConversionXdata(OdDbObject* object, OdDimensionInfo& vars,
                                          OdDbDatabase* db) {
  // Codes are collected in the order of handling, so a complete set gives 90, 50, 69, 70, 290, 49,
  // 345, 346, 347.
  std::vector<int> taken;
  takeEntry(object, kConversionEntries[0], vars, db, taken);
  takeEntry(object, kConversionEntries[1], vars, db, taken);
  takeTextFill(object, vars, taken);
  for (std::size_t i = 2; i < std::size(kConversionEntries); ++i)
    takeEntry(object, kConversionEntries[i], vars, db, taken);
  return taken;
}

void odWriteDimConversionXdata(OdDbObject* object, const OdDimensionInfo& vars,
                               const std::vector<int>& codes) {
  if (!object->hostDatabase()) return;
  auto write = [&](const OdChar* app, std::vector<OdResBufPtr> pairs) {
    // The application name is registered before data under that name is set on the object.
    odRegisterDimXdataApp(object, app);
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(app));
    for (const OdResBufPtr& item : pairs) OdDbRoundTrip::append(chain, item);
    object->setXData(chain.get());
  };
  auto writeEntry = [&](const ConversionEntry& entry) {
    if (hasCode(codes, entry.code))
      write(entry.app, {OdResBuf::newRb(1070, OdInt64(entry.key)), entryValue(entry, vars)});
  };
  writeEntry(kConversionEntries[0]);
  writeEntry(kConversionEntries[1]);
  if (hasCode(codes, 69)) {
    std::vector<OdResBufPtr> pairs = {OdResBuf::newRb(1070, OdInt64(376)),
                                      OdResBuf::newRb(1070, OdInt64(vars.dimtfill))};
    // The colour pair is written only for fill 2. With any other fill the application holds the
    // 376 pair alone, and the colour is not carried.
    if (vars.dimtfill == 2) {
      OdResBufPtr colour = OdResBuf::newRb(1004);
      colour->setBinaryChunk(fillColourRecord(vars.dimtfillclr));
      pairs.push_back(OdResBuf::newRb(1070, OdInt64(377)));
      pairs.push_back(colour);
    }
    write(kTextFillApp, pairs);
  }
  for (std::size_t i = 2; i < std::size(kConversionEntries); ++i) writeEntry(kConversionEntries[i]);
}
