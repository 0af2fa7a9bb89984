#include "fonts/OdFontFileSearch.h"
#include <fontconfig/fontconfig.h>
#include <filesystem>
#include <mutex>
#include <system_error>
#include "fonts/FontLibraries.h"
#include "fonts/OdTrueTypeFace.h"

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

// The same below `folder`, at most `depth` levels down (system font folders nest by family).
fs::path findBelow(const fs::path& folder, const OdString& name, int depth) {
  fs::path found = findInFolder(folder, name);
  if (!found.empty() || depth == 0) return found;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return fs::path();
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_directory(error)) continue;
    found = findBelow(entry.path(), name, depth - 1);
    if (!found.empty()) return found;
  }
  return fs::path();
}

}  // namespace

std::vector<OdString> odSystemFontFolders() {
  std::vector<OdString> folders;
  if (odTextLibraries() == nullptr) return folders;
  std::lock_guard fontconfig(odFontconfigLock());
  FcStrList* list = odText().FcConfigGetFontDirs(nullptr);
  if (!list) return folders;
  while (FcChar8* dir = odText().FcStrListNext(list))
    folders.push_back(OdString::fromUtf8(reinterpret_cast<const char*>(dir)));
  odText().FcStrListDone(list);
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
  if (systemFolders) {
    for (const OdString& folder : odSystemFontFolders()) {
      const fs::path found = findBelow(fs::path(folder.toUtf8()), file, 3);
      if (!found.empty()) return OdString::fromUtf8(found.string());
    }
  }
  return OdString();
}
