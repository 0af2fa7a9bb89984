// 3D solids for drawings a test writes as DXF text: a box's model in SAT text, and SAT text in
// the groups a DXF file carries it in.
#pragma once

#include <string>
#include "modeler/model/AcisFile.h"
#include "platform/kernel/OdMemoryStream.h"

namespace kxtest {

// SAT text as DXF files carry it: each line a group 1, each byte from 0x21 to 0x7E stored as 159
// minus the byte, a caret written "^ ".
inline std::string satGroups(const std::string& sat) {
  std::string groups, line;
  const auto flush = [&] {
    if (!line.empty()) groups += "1\n" + line + "\n";
    line.clear();
  };
  for (char c : sat) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == '\n' || b == '\r') {
      flush();
      continue;
    }
    const char stored = b >= 0x21 && b <= 0x7E ? char(159 - b) : char(b);
    line += stored;
    if (stored == '^') line += ' ';
  }
  flush();
  return groups;
}

// The SAT text of a box of the given sides about the origin.
inline std::string boxSat(double x, double y, double z) {
  ACIS::File file;
  file.buildBox(x, y, z);
  auto out = OdMemoryStream::createNew();
  file.writeStream(*out, ACIS::kTypeWordSat | 700, true);
  std::string text(std::size_t(out->length()), '\0');
  out->rewind();
  out->getBytes(text.data(), OdUInt32(text.size()));
  return text;
}

}  // namespace kxtest
