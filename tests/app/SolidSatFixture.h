// 3D solids for drawings a test writes as DXF text: the model of a primitive solid in SAT text,
// and SAT text in the groups a DXF file carries it in.
#pragma once

#include <string>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "platform/kernel/OdMemoryStream.h"

namespace kxtest {

// SAT text as DXF solids carry it: one group 1 a line, each byte from 0x21 to 0x7E stored as
// 159 minus the byte. These are the groups' values as read (a file writes a caret "^ ").
inline std::vector<std::string> satDxfLines(const std::string& sat) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : sat) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == '\n' || b == '\r') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
      continue;
    }
    line += b >= 0x21 && b <= 0x7E ? char(159 - b) : char(b);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The same lines as the text of a DXF file's groups.
inline std::string satGroups(const std::string& sat) {
  std::string groups;
  for (const std::string& line : satDxfLines(sat)) {
    groups += "1\n";
    for (char c : line) groups += c == '^' ? std::string("^ ") : std::string(1, c);
    groups += "\n";
  }
  return groups;
}

// The SAT text (version 7.0) of the model `build` makes of an empty file, e.g.
// satOf([](ACIS::File& f) { f.buildSphere(8); }).
template <class Build>
std::string satOf(Build build) {
  ACIS::File file;
  build(file);
  auto out = OdMemoryStream::createNew();
  file.writeStream(*out, ACIS::kTypeWordSat | 700, true);
  std::string text(std::size_t(out->length()), '\0');
  out->rewind();
  out->getBytes(text.data(), OdUInt32(text.size()));
  return text;
}

// The SAT text of a box of the given sides about the origin.
inline std::string boxSat(double x, double y, double z) {
  return satOf([&](ACIS::File& file) { file.buildBox(x, y, z); });
}

}  // namespace kxtest
