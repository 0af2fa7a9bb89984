#include "app/OutputNames.h"

std::string layoutFileNamePart(const std::string& layoutName) {
  std::string part;
  part.reserve(layoutName.size());
  for (std::size_t i = 0; i < layoutName.size(); ++i) {
    const char c = layoutName[i];
    if (c == '/' || c == '\\' || c == '\0') {
      part += '_';
    } else if (c == '.' && i + 1 < layoutName.size() && layoutName[i + 1] == '.') {
      part += "__";
      ++i;
    } else {
      part += c;
    }
  }
  return part;
}

std::string layoutOutputName(const std::string& folder, const std::string& baseName,
                             const std::string& layoutName) {
  return folder + baseName + "_" + layoutFileNamePart(layoutName);
}
