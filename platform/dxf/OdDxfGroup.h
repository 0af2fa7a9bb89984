// One DXF group (a code and its value) and the value type each group code carries.
// The type of a value is fixed by its code alone: binary DXF stores values without any tag, so
// reader and writer must agree on the table below for every code.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

enum class OdDxfValueType {
  kInvalid,  // no value type: the code is not a DXF group code
  kString,
  kDouble,
  kInt16,
  kInt32,
  kInt64,
  kBool,
  kHandle,   // hexadecimal text in ASCII and binary files
  kBinary    // hexadecimal text in ASCII files, a length-prefixed chunk in binary files
};

// The largest group code a file may carry (extended data ends at 1071).
constexpr int kOdDxfMaxGroupCode = 1071;

// The value type of each code, made at compile time: every group of a file asks for its type.
extern const std::array<OdDxfValueType, kOdDxfMaxGroupCode + 1> kOdDxfValueTypeOfCode;
inline OdDxfValueType odDxfValueType(int groupCode) noexcept {
  return unsigned(groupCode) <= unsigned(kOdDxfMaxGroupCode) ? kOdDxfValueTypeOfCode[groupCode]
                                                             : OdDxfValueType::kInvalid;
}
inline bool odDxfIsValidGroupCode(int groupCode) noexcept {
  return odDxfValueType(groupCode) != OdDxfValueType::kInvalid;
}
const char* odDxfValueTypeName(OdDxfValueType type) noexcept;

struct OdDxfGroup {
  // Integers of every width are kept as OdInt64; the code tells their width.
  using Value = std::variant<std::monostate, OdString, double, OdInt64, bool, OdDbHandle,
                             std::vector<OdUInt8>>;
  int code = 0;
  Value value;

  OdDxfGroup() = default;
  OdDxfGroup(int c, Value v) : code(c), value(std::move(v)) {}
  // A value made in place, of the alternative named.
  template <class T>
  OdDxfGroup(int c, std::in_place_type_t<T> type, const T& v) : code(c), value(type, v) {}

  // The text of a string group; empty for any other kind of value.
  const OdString& text() const {
    if (const auto* s = std::get_if<OdString>(&value)) return *s;
    return OdString::kEmpty;
  }
  bool isText(const OdChar* s) const { return code >= 0 && text() == s; }

  friend bool operator==(const OdDxfGroup& a, const OdDxfGroup& b);
};

// The value as text, for messages, dumps and independent comparisons (numbers in their
// shortest round-trip form, handles and chunks in upper-case hexadecimal).
OdString odDxfValueText(const OdDxfGroup::Value& value);
