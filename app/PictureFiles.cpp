#include "app/PictureFiles.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include "platform/kernel/OdRegularFile.h"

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

// The walked path when it is a regular file; a FIFO, device or folder by the name is noted in
// `refused` (a folder is merely not a picture).
std::string regularOnly(const std::string& path, std::string* refused) {
  if (path.empty()) return path;
  const OdFileKind kind = odRegularFileKind(path);
  if (kind == OdFileKind::kRegular) return path;
  std::error_code error;
  if (kind == OdFileKind::kNotRegular && refused && !fs::is_directory(path, error))
    *refused = path + ": not a regular file";
  return {};
}

}  // namespace

std::string findPictureFile(const std::string& nameInDrawing, const std::string& drawingFolder,
                            std::string* refused) {
  std::string name = nameInDrawing;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) return {};
  const fs::path written(name);
  const fs::path folder = drawingFolder.empty() ? fs::path(".") : fs::path(drawingFolder);
  if (written.is_absolute()) {
    // The full path of the author's machine: kept when it is a regular file here.
    if (std::string found = regularOnly(walkIgnoringCase("/", written.relative_path()), refused);
        !found.empty())
      return found;
  } else if (!odPathIsInside(folder.string() + "/" + written.string(), folder.string())) {
    // "../../etc/x.png" leads out of the drawing's folder: a drawing may not reach there.
    if (const std::string found = walkIgnoringCase(folder, written); !found.empty() && refused)
      *refused = found + ": outside the search folders";
  } else if (std::string found = regularOnly(walkIgnoringCase(folder, written), refused);
             !found.empty()) {
    // A drive letter ("C:/plans/a.png") is not a folder here; it falls through to the bare name.
    return found;
  }
  if (!written.has_filename()) return {};
  const std::string bare = written.filename().string();
  if (bare == "." || bare == "..") return {};
  return regularOnly(walkIgnoringCase(folder, written.filename()), refused);
}
