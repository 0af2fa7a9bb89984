/*
 * Moves header variables kept as xrecords back into the drawing, driven by a table of key, group
 * code and kind. For each row odTakeHeaderRoundTripEntry takes the entry out of the dictionary,
 * and applyRow turns its data into a variable. Most kinds end in odRoundTripStoreVariable; the
 * dictionary kinds fill the database's id caches instead, and the lineweight and dimension style
 * rows each unpack several variables. Helpers signal bad data by throwing OdError, which
 * odReadHeaderRoundTripXrecord catches around the whole loop.
 */
#include "db/io/OdDbHeaderRoundTripXrecord.h"
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/OdDimensionInfo.h"
#include "db/io/OdDbRoundTripValues.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

namespace {

// Selects the conversion in applyRow. Rows with the same group code can need different handling:
// 90 is a plain integer for INSUNITS but packed bits for LWETCUNION.
enum class Kind {
  kInt32,
  kInt16,
  kText,
  kReal,
  kPoint,
  kLayoutDict,
  kPlotSettingsDict,
  kPlotStyleNameDict,
  kLineweightUnion,
  kPlaceHolder,
  kUcs,
  kDimStyleData
};

// groupCode is what the first item of the xrecord must carry. When storing, only kInt32 passes it
// on; the other kinds use codes of their own.
struct Row {
  const char16_t* key;
  int groupCode;
  Kind kind;
};

// The order matters: a failure ends the reading and leaves the later rows unread.
constexpr Row kRows[] = {
    {u"TSTACKALIGN", 90, Kind::kInt32},
    {u"TSTACKSIZE", 90, Kind::kInt32},
    {u"HYPERLINKBASE", 1, Kind::kText},
    {u"STYLESHEET", 1, Kind::kText},
    {u"LAYOUTDICT", 340, Kind::kLayoutDict},
    {u"PLOTSETDICT", 340, Kind::kPlotSettingsDict},
    {u"PLOTSTYLNAMDICT", 340, Kind::kPlotStyleNameDict},
    {u"LWETCUNION", 90, Kind::kLineweightUnion},
    {u"INSUNITS", 90, Kind::kInt32},
    {u"CEPSNTYPE", 90, Kind::kInt32},
    {u"CEPSNID", 340, Kind::kPlaceHolder},
    {u"FINGERPRINTGUID", 1, Kind::kText},
    {u"VERSIONGUID", 1, Kind::kText},
    {u"PSVPSCALE", 40, Kind::kReal},
    {u"PUCSORTHOVIEW", 70, Kind::kInt16},
    {u"PUCSORTHOREF", 340, Kind::kUcs},
    {u"PUCSBASE", 340, Kind::kUcs},
    {u"UCSORTHOREF", 340, Kind::kUcs},
    {u"UCSBASE", 340, Kind::kUcs},
    {u"PUCSORGTOP", 10, Kind::kPoint},
    {u"PUCSORGBOTTOM", 10, Kind::kPoint},
    {u"PUCSORGLEFT", 10, Kind::kPoint},
    {u"PUCSORGRIGHT", 10, Kind::kPoint},
    {u"PUCSORGFRONT", 10, Kind::kPoint},
    {u"PUCSORGBACK", 10, Kind::kPoint},
    {u"UCSORGTOP", 10, Kind::kPoint},
    {u"UCSORGBOTTOM", 10, Kind::kPoint},
    {u"UCSORGLEFT", 10, Kind::kPoint},
    {u"UCSORGRIGHT", 10, Kind::kPoint},
    {u"UCSORGFRONT", 10, Kind::kPoint},
    {u"UCSORTHOVIEW", 70, Kind::kInt16},
    {u"UCSORGBACK", 10, Kind::kPoint},
    {u"DIMSTYLEDATA", 1000, Kind::kDimStyleData},
};

// Lineweights by their five-bit index: the 24 standard weights, four unused slots, then by
// layer, by layer, by block and default.
constexpr OdInt32 kLineweights[32] = {0,   5,   9,  13, 15, 18, 20,  25,  30,  35,  40,
                                      50,  53,  60, 70, 80, 90, 100, 106, 120, 140, 158,
                                      200, 211, 0,  0,  0,  0,  -1,  -1,  -2,  -3};

// Integers must arrive as OdInt64, the integer type the group value is read back as elsewhere. The
// default code 70 serves the 16-bit values and the unpacked lineweight bits.
void store(OdDbDatabase* db, const OdChar* name, OdDxfGroup::Value value, int code = 70) {
  odRoundTripStoreVariable(db, OdString(name), {OdDxfGroup(code, std::move(value))});
}

// The object a reference item names, when it is of `cls`; the null id otherwise.
OdDbObjectId referencedObjectOf(OdDbDatabase* db, const OdResBuf* item, OdRxClass* cls) {
  const OdDbObjectId id = db->getOdDbObjectId(OdUInt64(item->getHandle()));
  if (id.isNull()) return OdDbObjectId();
  // The handle alone does not tell the class, so the object is opened to check it. A null answer
  // makes the caller leave the variable or cache as it was, instead of pointing it at an object of
  // the wrong class.
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  return !object.isNull() && object->isKindOf(cls) ? id : OdDbObjectId();
}

// Unpacks eight variables from one integer. For 0x2A3D the low five bits are 29, so CELWEIGHT is
// -1; ENDCAPS is 1, JOINSTYLE 0, LWDISPLAY 0, XEDIT 1, EXTNAMES 1, PSTYLEMODE 1 and OLESTARTUP 0.
// Bit 12 is not read.
void applyLineweightUnion(OdDbDatabase* db, OdInt32 bits) {
  store(db, u"CELWEIGHT", OdInt64(kLineweights[bits & 0x1F]));
  store(db, u"ENDCAPS", OdInt64((bits >> 5) & 3));
  store(db, u"JOINSTYLE", OdInt64((bits >> 7) & 3));
  // LWDISPLAY and XEDIT are kept inverted: a set bit means 0, so an integer of 0 turns both on.
  store(db, u"LWDISPLAY", OdInt64((bits & 0x200) == 0));
  store(db, u"XEDIT", OdInt64((bits & 0x400) == 0));
  store(db, u"EXTNAMES", OdInt64((bits >> 11) & 1));
  store(db, u"PSTYLEMODE", OdInt64((bits >> 13) & 1));
  store(db, u"OLESTARTUP", OdInt64((bits >> 14) & 1));
}

// "DSTYLE" "{" (1070 code, value)* "}": each pair goes straight into the header's dimension
// variables. A value of the wrong kind is warned about and passed over; a list of any other
// shape is invalid round-trip data.
void applyDimStyleData(OdDbDatabase* db, const OdResBuf* first) {
  OdDbHostAppServices* host = db->appServices();
  if (first->getString() != u"DSTYLE") throw OdError(eInvalidRoundTripR14Data);
  const OdResBuf* open = first->next();
  if (!open || open->restype() != 1002 || open->getString() != u"{")
    throw OdError(eInvalidRoundTripR14Data);
  // Items are consumed in pairs, and a 1002 is looked for only where a code is due. The loop has
  // no condition of its own: it ends by the return at the closing brace or by an exception.
  for (const OdResBuf* item = open->next();;) {
    // A list that ends without its "}" is as defective as any other broken shape.
    if (!item) throw OdError(eInvalidRoundTripR14Data);
    if (item->restype() == 1002) {
      if (item->getString() != u"}") throw OdError(eInvalidRoundTripR14Data);
      return;
    }
    if (item->restype() != 1070) throw OdError(eInvalidRoundTripR14Data);
    // Going through OdUInt16 keeps a code above 32767 from turning negative.
    const int code = int(OdUInt16(item->getInt16()));
    const OdResBuf* value = item->next();
    if (!value) throw OdError(eInvalidRoundTripR14Data);
    int index = -1;
    // The first variable with this code wins. A code that no variable has leaves index at -1, and
    // its pair is skipped without a warning.
    for (int i = 0; i < odDimVarCount() && index < 0; ++i)
      if (odDimVarAt(i).dxfCode == code) index = i;
    if (index >= 0) {
      // The value's own group code is dropped and the variable's is used: 1070 = 40 followed by
      // 1040 = 2.5 gives the group (40, 2.5). A value of a type not tried below leaves v empty,
      // which fits then turns down. An object id is passed as its handle.
      OdDxfGroup::Value v;
      if (const auto* s = std::get_if<OdString>(&value->value()))
        v = *s;
      else if (const auto* d = std::get_if<double>(&value->value()))
        v = *d;
      else if (const auto* n = std::get_if<OdInt64>(&value->value()))
        v = *n;
      else if (const auto* h = std::get_if<OdDbHandle>(&value->value()))
        v = *h;
      else if (const auto* id = std::get_if<OdDbObjectId>(&value->value()))
        v = OdDbHandle(id->handle());
      const OdDimVarDesc::Kind kind = odDimVarAt(index).kind;
      const bool textual = kind == OdDimVarDesc::kString;
      // Only text against non-text is checked here, and an id variable takes either. A real for an
      // integer variable passes, and the result of odDbSetHeaderVariableFromDxf decides.
      const bool fits =
          !std::holds_alternative<std::monostate>(v) &&
          (textual == std::holds_alternative<OdString>(v) || kind == OdDimVarDesc::kId);
      const OdResult result = fits
                                  ? odDbSetHeaderVariableFromDxf(
                                        db, OdString(odDimVarAt(index).name), {OdDxfGroup(code, v)})
                                  : eInvalidResBuf;
      if (result != eOk && host) host->warning(odFormatMessage(312));
    }
    item = value->next();
  }
}

// The group code of the first item has been checked by the time it gets here, so each case can
// call the matching getter. Only kDimStyleData reads beyond that item.
void applyRow(OdDbDatabase* db, const Row& row, const OdResBuf* item) {
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  switch (row.kind) {
    case Kind::kInt32:
      store(db, row.key, OdInt64(item->getInt32()), row.groupCode);
      break;
    case Kind::kInt16:
      // Read as unsigned: a stored -1 becomes 65535.
      store(db, row.key, OdInt64(OdUInt16(item->getInt16())));
      break;
    case Kind::kText:
      store(db, row.key, item->getString(), 1);
      break;
    case Kind::kReal:
      store(db, row.key, item->getDouble(), 40);
      break;
    case Kind::kPoint: {
      const OdGePoint3d p = item->getPoint3d();
      odRoundTripStoreVariable(db, OdString(row.key),
                               {OdDxfGroup(10, p.x), OdDxfGroup(20, p.y), OdDxfGroup(30, p.z)});
      break;
    }
    case Kind::kLayoutDict:
    case Kind::kPlotSettingsDict:
    case Kind::kPlotStyleNameDict: {
      const OdDbObjectId id = referencedObjectOf(db, item, OdDbDictionary::desc());
      // The xrecord is already erased at this point, so a reference that fails the class check is
      // dropped silently and the cache keeps its former id.
      if (id.isNull()) break;
      const OdDbDatabaseImpl::Cache slot =
          row.kind == Kind::kLayoutDict         ? OdDbDatabaseImpl::kLayoutDict
          : row.kind == Kind::kPlotSettingsDict ? OdDbDatabaseImpl::kPlotSettingsDict
                                                : OdDbDatabaseImpl::kPlotStyleNameDict;
      rec->m_caches[slot] = id;
      break;
    }
    case Kind::kPlaceHolder:
    case Kind::kUcs: {
      const OdDbObjectId id = referencedObjectOf(
          db, item, row.kind == Kind::kUcs ? OdDbUCSTableRecord::desc() : OdDbPlaceHolder::desc());
      if (!id.isNull()) store(db, row.key, OdDbHandle(id.handle()), 340);
      break;
    }
    case Kind::kLineweightUnion:
      applyLineweightUnion(db, item->getInt32());
      break;
    case Kind::kDimStyleData:
      applyDimStyleData(db, item);
      break;
  }
}

}  // namespace

// The entry leaves the dictionary before anything about it is checked, so it is gone even when the
// answer is false or an exception follows. The xrecord itself is erased only once its data has
// passed; chain keeps hold of that data for the caller.
bool odTakeHeaderRoundTripEntry(OdDbDictionary* roundTrip, OdResBufPtr& chain, const OdString& key,
                                int groupCode) {
  const OdDbObjectId id = roundTrip->removeEntryByName(key);
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite);
  if (object.isNull() || !object->isKindOf(OdDbXrecord::desc())) return false;
  OdDbXrecordPtr record(object);
  chain = record->rbChain();
  if (chain.isNull() || chain->restype() != groupCode) throw OdError(eInvalidResBuf);
  record->setErasedState(true);
  return true;
}

// Without the round-trip dictionary there is nothing to do and no warning. Entries whose keys are
// not in kRows stay in it, and the dictionary itself is not removed.
void odReadHeaderRoundTripXrecord(OdDbDatabase* db) {
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  // Raised outside the try block, so a missing named objects dictionary reaches the caller as an
  // error, not as a warning.
  if (rootObject.isNull()) throw OdError(eNullObjectId);
  OdDbDictionaryPtr root(rootObject);
  OdDbObjectPtr entry =
      root->getAt(OdString(u"ACDBHEADERROUNDTRIPXREC")).openObject(OdDb::kForWrite);
  if (entry.isNull()) return;
  OdDbDictionaryPtr roundTrip(entry);
  OdResBufPtr chain;
  // One try around the whole loop, not one per row, is what makes the first OdError stop all later
  // rows.
  try {
    for (const Row& row : kRows)
      if (odTakeHeaderRoundTripEntry(roundTrip.get(), chain, OdString(row.key), row.groupCode))
        applyRow(db, row, chain.get());
  } catch (const OdError&) {
    if (OdDbHostAppServices* host = db->appServices())
      host->warning(odFormatMessage(eInvalidRoundTripR14Data));
  }
}
