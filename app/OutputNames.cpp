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

namespace {

// Whether a drawing of the batch whose base is longer than this drawing's could give a layout
// this name: the owner of a name is the drawing of the longest base it begins with.
bool claimedByLongerBase(const std::string& name, const std::string& baseName,
                         const std::set<std::string>& batchBases) {
  for (std::size_t at = baseName.size() + 1; at < name.size(); ++at) {
    if (name[at] == '_' && batchBases.count(name.substr(0, at)) != 0) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> layoutPictureNames(const std::string& baseName,
                                            const std::vector<std::string>& layoutNames,
                                            const std::set<std::string>& batchBases) {
  std::vector<std::string> pictures;
  pictures.reserve(layoutNames.size());
  std::set<std::string> given;
  const auto free = [&](const std::string& name) {
    return given.count(name) == 0 && !claimedByLongerBase(name, baseName, batchBases);
  };
  for (const std::string& layoutName : layoutNames) {
    const std::string part = layoutFileNamePart(layoutName);
    std::string name = baseName + "_" + part;
    // A number after the layout name cannot leave a longer base's names, one after the base
    // can: with finitely many bases and layouts one of the two is free before long.
    for (int n = 2; !free(name); ++n) {
      name = baseName + "_" + part + std::to_string(n);
      if (free(name)) break;
      name = baseName + "_" + std::to_string(n) + "_" + part;
    }
    given.insert(name);
    pictures.push_back(name);
  }
  return pictures;
}
