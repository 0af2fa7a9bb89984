// The model texts of the solid entities of a DXF file, read in place for the tests that check
// corpus solids.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace acistest {

// The model texts of a DXF file's solid, body, region and surface entities: groups 1 end a
// line, groups 3 carry the first pieces of a long one; the DXF caret escapes are undone and
// every byte 0x21..0x7E stored as 159 minus itself.
inline std::vector<std::string> dxfModelTexts(const std::filesystem::path& path) {
  std::vector<std::string> models;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return models;
  std::ifstream file(path, std::ios::binary);
  std::string code, value;
  std::string* current = nullptr;
  auto trimmed = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
  };
  while (std::getline(file, code) && std::getline(file, value)) {
    code = trimmed(code);
    value = trimmed(value);
    const std::string key =
        code.substr(code.find_first_not_of(' ') == std::string::npos ? code.size()
                                                                     : code.find_first_not_of(' '));
    if (key == "0") {
      const bool solid = value == "3DSOLID" || value == "BODY" || value == "REGION" ||
                         (value.size() > 7 && value.compare(value.size() - 7, 7, "SURFACE") == 0);
      if (solid) {
        models.emplace_back();
        current = &models.back();
      } else {
        current = nullptr;
      }
    } else if (current && (key == "1" || key == "3")) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c == '^' && i + 1 < value.size()) {
          const unsigned char next = static_cast<unsigned char>(value[++i]);
          c = next == ' ' ? '^' : static_cast<unsigned char>(next - 64);
        }
        if (c >= 0x21 && c <= 0x7E) c = static_cast<unsigned char>(159 - c);
        current->push_back(static_cast<char>(c));
      }
      if (key == "1") current->push_back('\n');
    }
  }
  models.erase(
      std::remove_if(models.begin(), models.end(), [](const std::string& m) { return m.empty(); }),
      models.end());
  return models;
}

}  // namespace acistest
