#include "fonts/OdFontFileSearch.h"
#include <fontconfig/fontconfig.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include "fonts/FontLibraries.h"
#include "fonts/OdFontSupport.h"
#include "fonts/OdKeptFontAnswers.h"
#include "fonts/OdTrueTypeFace.h"
#include "platform/kernel/OdRegularFile.h"

namespace {

namespace fs = std::filesystem;

// The entry of `folder` whose name equals `name` ignoring case; an exact match wins.
fs::path findInFolder(const fs::path& folder, const OdString& name) {
  std::error_code error;
  const fs::path exact = folder / fs::path(name.toUtf8());
  if (fs::is_regular_file(exact, error)) return exact;
  fs::directory_iterator it(folder, error);
  if (error) return fs::path();
  for (const fs::directory_entry& entry : it) {
    if (OdString::fromUtf8(entry.path().filename().string()).iCompare(name) == 0 &&
        entry.is_regular_file(error))
      return entry.path();
  }
  return fs::path();
}

// The files of the system's font folders by name in lower case, each name's in the order
// fontconfig lists its folders (a folder's subfolders are among them: system fonts nest by
// family, /usr/share/fonts/truetype/dejavu). Made once per process, as fontconfig reads its
// folders once: a drawing whose styles name many missing TrueType files is not a walk of every
// font folder for each of them.
using SystemFontIndex = std::unordered_map<std::string, std::vector<fs::path>>;

const SystemFontIndex& systemFontIndex() {
  static const SystemFontIndex index = [] {
    SystemFontIndex made;
    for (const OdString& folder : odSystemFontFolders()) {
      std::error_code error;
      fs::directory_iterator it(fs::path(folder.toUtf8()), error);
      if (error) continue;
      for (const fs::directory_entry& entry : it) {
        if (entry.is_directory(error)) continue;
        made[odLowerAscii(entry.path().filename().string())].push_back(entry.path());
      }
    }
    return made;
  }();
  return index;
}

}  // namespace

std::vector<OdString> odSystemFontFolders() {
  std::vector<OdString> folders;
  {
    std::lock_guard fontconfig(odFontconfigLock());
    if (const auto kept = odKeptSystemFontFolders()) {
      for (const std::string& folder : *kept) folders.push_back(OdString::fromUtf8(folder.c_str()));
      return folders;
    }
  }
  if (odTextLibraries() == nullptr) return folders;
  std::lock_guard fontconfig(odFontconfigLock());
  FcStrList* list = odText().FcConfigGetFontDirs(nullptr);
  if (!list) return folders;
  std::vector<std::string> asked;
  while (FcChar8* dir = odText().FcStrListNext(list))
    asked.emplace_back(reinterpret_cast<const char*>(dir));
  odText().FcStrListDone(list);
  odKeepSystemFontFolders(odText(), asked);
  for (const std::string& folder : asked) folders.push_back(OdString::fromUtf8(folder.c_str()));
  return folders;
}

OdString odFindFontFile(const OdString& requested, const std::vector<OdString>& folders,
                        const OdString& defaultExtension, bool systemFolders) {
  OdString name = requested;
  name.trim();
  name.replace(u'\\', u'/');
  if (name.isEmpty()) return OdString();
  const int slash = name.reverseFind(u'/');
  OdString file = slash >= 0 ? name.mid(slash + 1) : name;
  if (file.isEmpty()) return OdString();
  if (file.find(u'.') < 0) file += defaultExtension;
  // A path that is already right needs no search.
  std::error_code error;
  if (slash >= 0 && name.find(u':') < 0) {
    const fs::path direct(name.left(slash + 1).toUtf8() + file.toUtf8());
    if (fs::is_regular_file(direct, error)) return OdString::fromUtf8(direct.string());
    const fs::path inFolder = findInFolder(direct.parent_path(), file);
    if (!inFolder.empty()) return OdString::fromUtf8(inFolder.string());
  }
  for (const OdString& folder : folders) {
    const fs::path found = findInFolder(fs::path(folder.toUtf8()), file);
    if (!found.empty()) return OdString::fromUtf8(found.string());
  }
  return systemFolders ? odFindSystemFontFile(file) : OdString();
}

OdString odFindSystemFontFile(const OdString& fileName) {
  const std::string name = fileName.toUtf8();
  if (name.empty() || name.find('/') != std::string::npos) return OdString();
  const SystemFontIndex& index = systemFontIndex();
  const auto same = index.find(odLowerAscii(name));
  if (same == index.end()) return OdString();
  // The name as it is written wins over one that differs in case.
  for (int exact = 1; exact >= 0; --exact) {
    for (const fs::path& path : same->second) {
      if ((path.filename().string() == name) != bool(exact)) continue;
      if (odRegularFileKind(path.string()) == OdFileKind::kRegular)
        return OdString::fromUtf8(path.string());
    }
  }
  return OdString();
}
