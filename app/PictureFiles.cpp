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
  return fs::is_regular_file(current, error) ? current.string() : std::string();
}

}  // namespace

std::string findPictureFile(const std::string& nameInDrawing, const std::string& drawingFolder) {
  std::string name = nameInDrawing;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) return {};
  const fs::path written(name);
  const fs::path folder = drawingFolder.empty() ? fs::path(".") : fs::path(drawingFolder);
  if (written.is_absolute()) {
    if (std::string found = walkIgnoringCase("/", written.relative_path()); !found.empty())
      return found;
  } else if (std::string found = walkIgnoringCase(folder, written); !found.empty()) {
    // A drive letter ("C:/plans/a.png") is not a folder here; it falls through to the bare name.
    return found;
  }
  if (!written.has_filename()) return {};
  return walkIgnoringCase(folder, written.filename());
}
