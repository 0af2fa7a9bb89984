#include "app/ComparablePaths.h"
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Links followed one after another before the path is left to the system to resolve, as many
// as the system itself follows.
constexpr int kMostLinks = 40;

std::string resolvedWhole(const fs::path& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? fs::absolute(path, error).lexically_normal().string() : canonical.string();
}

// Whether the system could not tell about a file (a file that is not there it can): such a
// path is left to it whole.
bool unknown(const std::error_code& error) {
  return error && error != std::errc::no_such_file_or_directory;
}

}  // namespace

std::string ComparablePaths::of(const std::string& given) {
  fs::path path(given);
  for (int links = 0; links < kMostLinks; ++links) {
    const fs::path name = path.filename();
    const fs::path folder = path.parent_path();
    // A bare name resolves against the current folder only when it exists.
    if (folder.empty() || name.empty() || name == "." || name == "..") return resolvedWhole(path);
    auto found = folders_.find(folder.string());
    if (found == folders_.end())
      found = folders_.emplace(folder.string(), resolvedWhole(folder)).first;
    const fs::path inFolder = fs::path(found->second) / name;
    std::error_code error;
    const fs::file_status own = fs::symlink_status(path, error);
    if (unknown(error)) return resolvedWhole(given);
    if (!fs::is_symlink(own)) return inFolder.string();
    // A link that leads nowhere is a name of its own; one that leads to a file is that file,
    // followed from the folder the link is in.
    const fs::file_status target = fs::status(path, error);
    if (unknown(error)) return resolvedWhole(given);
    if (!fs::exists(target)) return inFolder.string();
    const fs::path leadsTo = fs::read_symlink(path, error);
    if (error || leadsTo.empty()) return resolvedWhole(given);
    path = leadsTo.is_absolute() ? leadsTo : fs::path(found->second) / leadsTo;
  }
  return resolvedWhole(given);
}
