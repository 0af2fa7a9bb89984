/*
 * Gives each DXF group code its value type and turns group values into text. The ranges are worked
 * out once, at compile time, into a table that the header's inline lookups index, so a wrong range
 * here changes how the ASCII and binary readers take a value. Comparison and text conversion work
 * on the variant's stored kind and do not consult the table.
 */
#include "platform/dxf/OdDxfGroup.h"

#include <algorithm>
#include <string>

#include "platform/kernel/OdNumberText.h"

namespace {

// The tests must stay in ascending order: each upper bound relies on the lines above having
// returned for smaller codes. Code 105 is taken as a handle just before the next line refuses 103
// to 109, and 290 fails the test for 289 and so becomes a boolean.
constexpr OdDxfValueType valueTypeByRange(int c) noexcept {
  using T = OdDxfValueType;
  if (c < 0) return T::kInvalid;
  if (c <= 9) return c == 5 ? T::kHandle : T::kString;
  if (c <= 59) return T::kDouble;
  if (c <= 79) return T::kInt16;
  if (c <= 89) return T::kInvalid;
  if (c <= 99) return T::kInt32;
  if (c == 100 || c == 101 || c == 102) return T::kString;
  if (c == 105) return T::kHandle;
  if (c <= 109) return T::kInvalid;
  if (c <= 149) return T::kDouble;
  if (c <= 159) return T::kInvalid;
  if (c <= 169) return T::kInt64;
  if (c <= 179) return T::kInt16;
  if (c <= 209) return T::kInvalid;
  if (c <= 239) return T::kDouble;
  if (c <= 269) return T::kInvalid;
  if (c <= 289) return T::kInt16;
  if (c <= 299) return T::kBool;
  if (c <= 309) return T::kString;
  if (c <= 319) return T::kBinary;
  if (c <= 369) return T::kHandle;
  if (c <= 389) return T::kInt16;
  if (c <= 399) return T::kHandle;
  if (c <= 409) return T::kInt16;
  if (c <= 419) return T::kString;
  if (c <= 429) return T::kInt32;
  if (c <= 439) return T::kString;
  if (c <= 459) return T::kInt32;
  if (c <= 469) return T::kDouble;
  if (c <= 479) return T::kString;
  if (c <= 481) return T::kHandle;
  // Stops at 998 so that 999, the comment code, falls to the next line and is a string.
  if (c <= 998) return T::kInvalid;
  if (c <= 1003) return T::kString;
  if (c == 1004) return T::kBinary;
  if (c == 1005) return T::kHandle;
  if (c <= 1009) return T::kString;
  if (c <= 1059) return T::kDouble;
  if (c <= 1070) return T::kInt16;
  if (c == 1071) return T::kInt32;
  return T::kInvalid;
}

constexpr std::array<OdDxfValueType, kOdDxfMaxGroupCode + 1> valueTypeTable() {
  std::array<OdDxfValueType, kOdDxfMaxGroupCode + 1> types{};
  for (int c = 0; c <= kOdDxfMaxGroupCode; ++c) types[std::size_t(c)] = valueTypeByRange(c);
  return types;
}

}  // namespace

// Initialisation without run-time code matters: the group reader's own static table copies this
// one, and the order of dynamic initialisation between source files is not fixed.
constinit const std::array<OdDxfValueType, kOdDxfMaxGroupCode + 1> kOdDxfValueTypeOfCode =
    valueTypeTable();

const char* odDxfValueTypeName(OdDxfValueType type) noexcept {
  switch (type) {
    case OdDxfValueType::kString: return "string";
    case OdDxfValueType::kDouble: return "real";
    case OdDxfValueType::kInt16: return "16-bit integer";
    case OdDxfValueType::kInt32: return "32-bit integer";
    case OdDxfValueType::kInt64: return "64-bit integer";
    case OdDxfValueType::kBool: return "boolean";
    case OdDxfValueType::kHandle: return "handle";
    case OdDxfValueType::kBinary: return "binary chunk";
    case OdDxfValueType::kInvalid: break;
  }
  return "invalid";
}

// Values of different kinds are never equal, even under one code: the integer 1 differs from the
// boolean true.
bool operator==(const OdDxfGroup& a, const OdDxfGroup& b) {
  if (a.code != b.code || a.value.index() != b.value.index()) return false;
  // Doubles compare bitwise-equal values; NaN never reaches a group (the reader refuses it).
  return a.value == b.value;
}

OdString odDxfValueText(const OdDxfGroup::Value& value) {
  struct Visitor {
    OdString operator()(std::monostate) const { return OdString(); }
    OdString operator()(const OdString& s) const { return s; }
    OdString operator()(double d) const { return OdString(odDoubleToShortestText(d)); }
    // The sign is that of the stored value: 65535 read for an ordinary 16-bit code is kept as -1
    // and shown as "-1".
    OdString operator()(OdInt64 i) const { return OdString(std::to_string(i)); }
    OdString operator()(bool b) const { return OdString(b ? "1" : "0"); }
    OdString operator()(const OdDbHandle& h) const { return h.ascii(); }
    OdString operator()(const std::vector<OdUInt8>& bytes) const {
      static const char kHex[] = "0123456789ABCDEF";
      std::string text;
      text.reserve(bytes.size() * 2);
      for (OdUInt8 b : bytes) {
        // The high half goes first, as parseHex expects: byte 0x4F gives "4", then "F".
        text += kHex[b >> 4];
        text += kHex[b & 15];
      }
      return OdString(text);
    }
  };
  return std::visit(Visitor{}, value);
}
