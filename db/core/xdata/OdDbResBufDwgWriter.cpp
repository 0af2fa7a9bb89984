#include "db/core/xdata/OdDbResBufDwgWriter.h"

#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// How the DWG stream carries the value of a group code. This table is the DWG one: it differs
// from the DXF value kinds (codes 20 to 39 are single reals here, for instance).
enum class DwgValue {
  kNone, kString, kBool, kInt8, kInt16, kInt32, kInt64, kReal, kPoint, kBinary, kHandle,
  kSoftPointer, kHardPointer, kSoftOwner, kHardOwner, kColor
};

struct CodeRange {
  int first;
  int last;
  DwgValue kind;
};

constexpr CodeRange kRanges[] = {
    {-4, -4, DwgValue::kString},        {-2, -2, DwgValue::kHardPointer},
    {-1, -1, DwgValue::kSoftPointer},   {0, 4, DwgValue::kString},
    {5, 5, DwgValue::kSoftPointer},     {6, 9, DwgValue::kString},
    {10, 19, DwgValue::kPoint},         {20, 59, DwgValue::kReal},
    {60, 79, DwgValue::kInt16},         {90, 99, DwgValue::kInt32},
    {100, 102, DwgValue::kString},      {105, 105, DwgValue::kSoftPointer},
    {110, 119, DwgValue::kPoint},       {120, 149, DwgValue::kReal},
    {160, 169, DwgValue::kInt64},       {170, 179, DwgValue::kInt16},
    {210, 219, DwgValue::kPoint},       {220, 220, DwgValue::kReal},
    {221, 223, DwgValue::kPoint},       {230, 230, DwgValue::kReal},
    {231, 233, DwgValue::kPoint},       {270, 279, DwgValue::kInt16},
    {280, 289, DwgValue::kInt8},        {290, 299, DwgValue::kBool},
    {300, 309, DwgValue::kString},      {310, 319, DwgValue::kBinary},
    {320, 329, DwgValue::kHandle},      {330, 339, DwgValue::kSoftPointer},
    {340, 349, DwgValue::kHardPointer}, {350, 359, DwgValue::kSoftOwner},
    {360, 369, DwgValue::kHardOwner},   {370, 389, DwgValue::kInt16},
    {390, 399, DwgValue::kHandle},      {400, 409, DwgValue::kInt16},
    {410, 419, DwgValue::kString},      {420, 429, DwgValue::kInt32},
    {430, 439, DwgValue::kString},      {440, 459, DwgValue::kInt32},
    {460, 469, DwgValue::kReal},        {470, 479, DwgValue::kString},
    {999, 1003, DwgValue::kString},     {1004, 1004, DwgValue::kBinary},
    {1005, 1005, DwgValue::kSoftPointer}, {1010, 1013, DwgValue::kPoint},
    {1020, 1023, DwgValue::kReal},      {1030, 1033, DwgValue::kReal},
    {1040, 1042, DwgValue::kReal},      {1070, 1070, DwgValue::kInt16},
    {1071, 1071, DwgValue::kInt32},     {5001, 5001, DwgValue::kReal},
    {5002, 5002, DwgValue::kPoint},     {5003, 5003, DwgValue::kInt16},
    {5004, 5004, DwgValue::kReal},      {5005, 5005, DwgValue::kString},
    {5006, 5006, DwgValue::kHardPointer}, {5008, 5008, DwgValue::kReal},
    {5009, 5009, DwgValue::kPoint},     {5010, 5010, DwgValue::kInt32},
    {5011, 5011, DwgValue::kColor},     {5020, 5020, DwgValue::kString},
};

DwgValue dwgValueOf(int code) {
  for (const CodeRange& range : kRanges)
    if (code >= range.first && code <= range.last) return range.kind;
  return DwgValue::kNone;
}

// The item's object id: held directly, or found by its handle in the filer's database.
OdDbObjectId objectIdOf(const OdResBuf* item, const OdDbDwgFiler* filer) {
  if (const auto* id = std::get_if<OdDbObjectId>(&item->value())) return *id;
  const OdDbHandle handle = item->getHandle();
  OdDbDatabase* database = filer->database();
  if (!database) throw OdError(eNoDatabase);
  return database->getOdDbObjectId(handle.value());
}
}  // namespace

void odWriteResBufItemToDwg(OdDbDwgFiler* filer, const OdResBuf* item) {
  if (!filer || !item) throw OdError(eNullObjectPointer);
  const int code = item->restype();
  filer->wrInt16(OdInt16(code));
  switch (dwgValueOf(code)) {
    case DwgValue::kNone:
      break;
    case DwgValue::kString:
      filer->wrString(item->getString());
      break;
    case DwgValue::kBool:
      filer->wrBool(item->getInt64() != 0);
      break;
    case DwgValue::kInt8:
      filer->wrInt8(OdInt8(item->getInt64()));
      break;
    case DwgValue::kInt16:
      filer->wrInt16(item->getInt16());
      break;
    case DwgValue::kInt32:
      filer->wrInt32(item->getInt32());
      break;
    case DwgValue::kInt64:
      filer->wrInt64(item->getInt64());
      break;
    case DwgValue::kReal:
      filer->wrDouble(item->getDouble());
      break;
    case DwgValue::kPoint:
      filer->wrPoint3d(item->getPoint3d());
      break;
    case DwgValue::kBinary: {
      const std::vector<OdUInt8> bytes = item->getBinaryChunk();
      filer->wrInt32(OdInt32(bytes.size()));
      if (!bytes.empty()) filer->wrBytes(bytes.data(), OdUInt32(bytes.size()));
      break;
    }
    case DwgValue::kHandle:
      filer->wrDbHandle(item->getHandle());
      break;
    case DwgValue::kSoftPointer:
      filer->wrSoftPointerId(objectIdOf(item, filer));
      break;
    case DwgValue::kHardPointer:
      filer->wrHardPointerId(objectIdOf(item, filer));
      break;
    case DwgValue::kSoftOwner:
      filer->wrSoftOwnershipId(objectIdOf(item, filer));
      break;
    case DwgValue::kHardOwner:
      filer->wrHardOwnershipId(objectIdOf(item, filer));
      break;
    case DwgValue::kColor: {
      OdCmColor color;
      color.setColor(OdUInt32(item->getInt64()));
      color.writeDwgColor(filer);
      break;
    }
  }
}
