/*
 * Matches the first six bytes of a drawing against one constant table whose rows pair each code
 * with the layout that picks its loader and the kernel's format number. Both lookups walk the
 * table in order and compare whole strings, case included, so "ac1015" is unknown while "AC402b"
 * is found.
 */
#include "platform/dwg/DwgVersion.h"

#include <cstring>

namespace {

// The code is held in the row, not pointed at: a table of addresses is relocated at every start.
struct KnownVersion {
  // Six characters and the closing zero, which the comparison with a std::string needs to find the
  // end.
  char code[7];
  DwgLayout layout;
  int version;
};

// Rows may share a number: "AC402b" and "AC1018" both give vAC18.
constexpr KnownVersion kVersions[] = {
    {"AC1.40", DwgLayout::kPreR13, 0},      {"AC1.50", DwgLayout::kPreR13, 0},
    {"AC2.10", DwgLayout::kPreR13, 0},      {"AC2.21", DwgLayout::kPreR13, 0},
    {"AC2.22", DwgLayout::kPreR13, 0},      {"AC1001", DwgLayout::kPreR13, 0},
    {"AC1002", DwgLayout::kPreR13, 0},      {"AC1003", DwgLayout::kPreR13, 0},
    {"AC1004", DwgLayout::kPreR13, 0},      {"AC1006", DwgLayout::kPreR13, 0},
    {"AC1009", DwgLayout::kPreR13, OdDb::vAC09},
    {"AC1010", DwgLayout::kR13, OdDb::vAC10},   {"AC1011", DwgLayout::kR13, OdDb::vAC11},
    {"AC1012", DwgLayout::kR13, OdDb::vAC12},   {"AC1013", DwgLayout::kR13, OdDb::vAC13},
    {"AC1500", DwgLayout::kR13, OdDb::vAC150},  {"AC402b", DwgLayout::kR2004, OdDb::vAC18},
    {"AC701a", DwgLayout::kR2007, OdDb::vAC1021Pre},
    {"AC1014", DwgLayout::kR13, OdDb::vAC14},
    {"AC1015", DwgLayout::kR13, OdDb::vAC15},
    {"AC1018", DwgLayout::kR2004, OdDb::vAC18},
    {"AC1021", DwgLayout::kR2007, OdDb::vAC21},
    {"AC1024", DwgLayout::kR2004, OdDb::vAC24},
    {"AC1027", DwgLayout::kR2004, OdDb::vAC27},
    {"AC1032", DwgLayout::kR2004, OdDb::vAC32},
};

}  // namespace

DwgVersionInfo dwgIdentify(const OdUInt8* data, std::size_t size) {
  DwgVersionInfo info;
  // Too few bytes leave the default result, whose layout is kUnknown.
  if (data == nullptr || size < 6) return info;
  const std::string code(reinterpret_cast<const char*>(data), 6);
  for (const KnownVersion& known : kVersions) {
    if (code == known.code) {
      info.code = code;
      info.layout = known.layout;
      info.version = known.version;
      // Maintenance release byte of the R13+ header; the old layout has none there.
      if (known.layout != DwgLayout::kPreR13 && size > 0x0B) info.maintenance = data[0x0B];
      return info;
    }
  }
  return info;
}

int dwgVersionNumber(const std::string& code) {
  for (const KnownVersion& known : kVersions)
    if (code == known.code) return known.version;
  // Known codes such as "AC1006" also give 0, so 0 alone does not mean an unknown code.
  return 0;
}
