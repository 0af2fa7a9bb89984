// The record of opcode 6: the number of variables (32 bits), then per variable its group code
// (16 bits) and its old value in the form of its kind.
#include "db/core/database/OdDbDimVarsUndo.h"
#include <vector>
#include "db/core/OdDimensionInfo.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Must stay equal to `kDimVarsByCode` in OdDbDatabasePartialUndo.cpp, whose switch sends the
// record back to `odDbReplayDimVarsUndo`.
constexpr OdInt16 kDimVarsByCodeOpcode = 6;

// Searches the variable table from the start and returns the table index, or -1 for a code that is
// zero, negative or not in the table.
int variableOfGroupCode(int code) {
  if (code <= 0) return -1;
  for (int i = 0; i < odDimVarCount(); ++i)
    if (odDimVarAt(i).dxfCode == code) return i;
  return -1;
}

// The kind of the variable at `index` decides which one member of `value` counts; the others keep
// their defaults.
struct CodedValue {
  int index = -1;
  OdDimVarValue value;
};

bool isIntegerKind(OdDimVarDesc::Kind kind) {
  return kind == OdDimVarDesc::kInt16 || kind == OdDimVarDesc::kBool ||
         kind == OdDimVarDesc::kUInt8 || kind == OdDimVarDesc::kLineWeight;
}

// The item's held type must fit the variable's kind, as nothing is converted: an integer given for
// a real variable raises eInvalidResBuf. An unknown group code raises eInvalidInput.
CodedValue fromBuffer(const OdResBuf* item) {
  CodedValue coded;
  coded.index = variableOfGroupCode(item->restype());
  if (coded.index < 0) throw OdError(eInvalidInput);
  const OdDimVarDesc::Kind kind = odDimVarAt(coded.index).kind;
  const OdResBuf::Value& value = item->value();
  if (isIntegerKind(kind) && std::holds_alternative<OdInt64>(value)) {
    coded.value.integer = std::get<OdInt64>(value);
  } else if (kind == OdDimVarDesc::kReal && std::holds_alternative<double>(value)) {
    coded.value.real = std::get<double>(value);
  } else if (kind == OdDimVarDesc::kString && std::holds_alternative<OdString>(value)) {
    coded.value.text = std::get<OdString>(value);
  } else if (kind == OdDimVarDesc::kId && std::holds_alternative<OdDbObjectId>(value)) {
    coded.value.id = std::get<OdDbObjectId>(value);
  } else if (kind == OdDimVarDesc::kColor && std::holds_alternative<OdInt64>(value)) {
    // A plain integer for a colour is taken as a colour index (ACI).
    coded.value.color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByACI);
    coded.value.color.setColorIndex(OdInt16(std::get<OdInt64>(value)));
  } else if (kind == OdDimVarDesc::kColor &&
             std::holds_alternative<std::shared_ptr<const OdCmColor>>(value)) {
    coded.value.color = item->getColor();
  } else {
    throw OdError(eInvalidResBuf);
  }
  return coded;
}

// `readValue` must mirror this field for field: the record holds no lengths or type tags, so one
// mismatch shifts everything read after it.
void writeValue(OdDbDwgFiler* record, const CodedValue& coded) {
  record->wrInt16(OdInt16(odDimVarAt(coded.index).dxfCode));
  switch (odDimVarAt(coded.index).kind) {
    case OdDimVarDesc::kReal:
      record->wrDouble(coded.value.real);
      break;
    case OdDimVarDesc::kString:
      record->wrString(coded.value.text);
      break;
    case OdDimVarDesc::kId:
      record->wrHardPointerId(coded.value.id);
      break;
    case OdDimVarDesc::kColor:
      coded.value.color.writeDwgColor(record);
      break;
    default:
      // The integer, boolean, byte and line weight kinds all take 32 bits here, whatever their own
      // width.
      record->wrInt32(OdInt32(coded.value.integer));
      break;
  }
}

CodedValue readValue(OdDbDwgFiler* record) {
  CodedValue coded;
  coded.index = variableOfGroupCode(record->rdInt16());
  // The code alone tells the form of the value behind it, so an unknown one cannot be skipped.
  if (coded.index < 0) throw OdError(eInvalidInput);
  switch (odDimVarAt(coded.index).kind) {
    case OdDimVarDesc::kReal:
      coded.value.real = record->rdDouble();
      break;
    case OdDimVarDesc::kString:
      coded.value.text = record->rdString();
      break;
    case OdDimVarDesc::kId:
      coded.value.id = record->rdHardPointerId();
      break;
    case OdDimVarDesc::kColor:
      coded.value.color.readDwgColor(record);
      break;
    default:
      coded.value.integer = record->rdInt32();
      break;
  }
  return coded;
}

// Stores the values, the ones they replace recorded first as one record.
void setAll(OdDbDatabase* db, const std::vector<CodedValue>& values) {
  // A null record only means that no undo is written; the values are stored all the same.
  if (OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, kDimVarsByCodeOpcode);
      !record.isNull()) {
    record->wrInt32(OdInt32(values.size()));
    // All old values are read before the first store. If a variable at 1.0 comes twice, as 2.0 and
    // then 3.0, the record holds 1.0 twice and the replay ends at 1.0.
    for (const CodedValue& coded : values)
      writeValue(record.get(), {coded.index, odDimVarGet(db->dimensionVariables(), coded.index)});
    odDbKeepDatabaseUndoRecord(db, record);
  }
  for (const CodedValue& coded : values)
    odDimVarSet(db->dimensionVariables(), coded.index, coded.value);
}

}  // namespace

// The whole chain is converted before anything is stored, so a bad item raises its error with
// every variable unchanged.
void odDbSetDimVarsByGroupCode(OdDbDatabase* db, const OdResBuf* chain) {
  if (!db) throw OdError(eNoDatabase);
  std::vector<CodedValue> values;
  for (const OdResBuf* item = chain; item; item = item->next()) values.push_back(fromBuffer(item));
  setAll(db, values);
}

// Expects the opcode to be read already. Going through `setAll` records the values being replaced,
// which makes the redo.
void odDbReplayDimVarsUndo(OdDbDatabase* db, OdDbDwgFiler* record) {
  const OdInt32 count = record->rdInt32();
  // A variable may occur more than once, so the count may exceed the table's size, up to four
  // times.
  if (count < 0 || count > odDimVarCount() * 4) throw OdError(eInvalidInput);
  std::vector<CodedValue> values;
  for (OdInt32 i = 0; i < count; ++i) values.push_back(readValue(record));
  setAll(db, values);
}
