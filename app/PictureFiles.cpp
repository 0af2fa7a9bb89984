#include "app/PictureFiles.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// `start` followed by the components of `relative`, each component taken as it is when it exists
// and otherwise as the one entry of its folder that matches it case-insensitively.
std::string walkIgnoringCase(const fs::path& start, const fs::path& relative) {
  fs::path current = start;
  std::error_code error;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      current /= part;
      continue;
    }
    if (fs::exists(current / part, error)) {
      current /= part;
      continue;
    }
    fs::path found;
    fs::directory_iterator it(current.empty() ? fs::path(".") : current, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
      if (sameNameIgnoringCase(it->path().filename().string(), name)) {
        found = it->path().filename();
        break;
      }
    }
    if (found.empty()) return {};
    current /= found;
  }
  return fs::exists(fs::symlink_status(current, error)) ? current.string() : std::string();
}

// The walked path, resolved, when the named-file rule lets it be opened; a refusal is noted in
// `refused` (the first one: the others are other spellings of the same name).
std::string permittedPicture(const std::string& walked, const OdDbNamedFileFolders& allowed,
                             std::string* refused) {
  if (walked.empty()) return walked;
  const OdDbNamedFileVerdict verdict = odDbCheckNamedFile(walked, allowed);
  if (verdict.kind == OdDbNamedFileVerdict::kRefused && refused && refused->empty())
    *refused = walked + ": " + verdict.reason;
  return verdict.kind == OdDbNamedFileVerdict::kAllowed ? verdict.resolved : std::string();
}

}  // namespace

std::string findPictureFile(const std::string& nameInDrawing, const std::string& drawingFolder,
                            std::string* refused, const OdDbNamedFileFolders* allowedFolders) {
  std::string name = nameInDrawing;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) return {};
  const fs::path written(name);
  const fs::path folder = drawingFolder.empty() ? fs::path(".") : fs::path(drawingFolder);
  OdDbNamedFileFolders ownFolders;
  if (!allowedFolders) ownFolders.allowDrawingFolders(folder.string());
  const OdDbNamedFileFolders& allowed = allowedFolders ? *allowedFolders : ownFolders;
  // The full path of the author's machine, or a name relative to the drawing's folder
  // ("../images/a.png" from a sheet beside them). A drive letter ("C:/plans/a.png") is not a
  // folder here; it falls through to the bare name.
  const std::string walked = written.is_absolute() ? walkIgnoringCase("/", written.relative_path())
                                                   : walkIgnoringCase(folder, written);
  if (std::string found = permittedPicture(walked, allowed, refused); !found.empty()) return found;
  if (!written.has_filename()) return {};
  const std::string bare = written.filename().string();
  if (bare == "." || bare == "..") return {};
  return permittedPicture(walkIgnoringCase(folder, written.filename()), allowed, refused);
}
