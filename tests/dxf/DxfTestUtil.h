// Helpers shared by the DXF tests: fixtures, group lists, error capture.
#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/dxf/OdDxfReadError.h"

inline std::string readTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string fixture(const char* name) { return readTestFile(std::string(KX_TEST_DATA_DIR) + "/" + name); }

inline std::vector<OdDxfGroup> readAllGroups(const std::string& data) {
  OdDxfGroupReader reader(data.data(), data.size());
  std::vector<OdDxfGroup> groups;
  OdDxfGroup g;
  OdString variable;
  while (reader.next(g)) {
    // Follow the header the way the scanner does, so that text decodes alike.
    if (g.code == 9) variable = g.text();
    else if (g.code == 0) variable = OdString();
    else if (!variable.isEmpty()) odDxfApplyHeaderVariable(reader, variable, g);
    groups.push_back(g);
  }
  return groups;
}

// Readable groups in failure messages.
inline void PrintTo(const OdDxfGroup& g, std::ostream* os) {
  *os << g.code << ":" << odDxfValueText(g.value).toUtf8();
}

// The error a call raises, or nothing.
inline std::optional<OdDxfReadError> readErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const OdDxfReadError& e) {
    return e;
  }
  return std::nullopt;
}
