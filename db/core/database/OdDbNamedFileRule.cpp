#include "db/core/database/OdDbNamedFileRule.h"
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/kernel/OdRegularFile.h"

namespace {

// The path with every link, "." and ".." resolved; empty when some part of it is not there.
std::string resolvedNamedPath(const std::string& path) {
  if (path.empty()) return {};
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string lexicalAbsoluteNamedPath(const std::string& path) {
  if (path.front() == '/') return odLexicallyNormalPath(path);
  char buffer[PATH_MAX];
  return odLexicallyNormalPath(std::string(::getcwd(buffer, sizeof buffer) ? buffer : "/") + "/" +
                               path);
}

// "/" and the folders right below it ("/home", "/tmp") hold what belongs to everyone.
bool isTopLevelFolder(const std::string& resolved) {
  return resolved.size() <= 1 || resolved.find('/', 1) == std::string::npos;
}

bool liesBelow(const std::string& resolved, const std::string& folder) {
  if (folder == "/") return resolved.size() > 1;
  return resolved.size() > folder.size() + 1 && resolved.compare(0, folder.size(), folder) == 0 &&
         resolved[folder.size()] == '/';
}

}  // namespace

void OdDbNamedFileFolders::allowTree(const std::string& folder) {
  const std::string resolved = resolvedNamedPath(folder);
  if (resolved.empty()) return;
  struct stat info {};
  if (::stat(resolved.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  const Place place{resolved, !isTopLevelFolder(resolved)};
  for (const Place& known : m_places)
    if (known.folder == place.folder && known.tree == place.tree) return;
  m_places.push_back(place);
}

void OdDbNamedFileFolders::allowDrawingFolders(const std::string& drawingFolder) {
  const std::string own =
      resolvedNamedPath(drawingFolder.empty() ? std::string(".") : drawingFolder);
  if (own.empty()) return;
  allowTree(own);
  // A top-level parent ("/home" of "/home/ann") would let in the files of everyone.
  if (isTopLevelFolder(own)) return;
  const std::string parent = own.substr(0, own.rfind('/'));
  if (!isTopLevelFolder(parent)) allowTree(parent);
}

void OdDbNamedFileFolders::add(const OdDbNamedFileFolders& other) {
  for (const Place& place : other.m_places) {
    bool known = false;
    for (const Place& mine : m_places)
      known = known || (mine.folder == place.folder && mine.tree == place.tree);
    if (!known) m_places.push_back(place);
  }
}

bool OdDbNamedFileFolders::contains(const std::string& resolved) const {
  for (const Place& place : m_places) {
    if (!liesBelow(resolved, place.folder)) continue;
    if (place.tree) return true;
    // Directly in the folder: no "/" after the folder's own.
    const std::size_t start = place.folder == "/" ? 1 : place.folder.size() + 1;
    if (resolved.find('/', start) == std::string::npos) return true;
  }
  return false;
}

OdDbNamedFileVerdict odDbCheckNamedFile(const std::string& path,
                                        const OdDbNamedFileFolders& allowed) {
  OdDbNamedFileVerdict verdict;
  struct stat own {};
  if (path.empty() || ::lstat(path.c_str(), &own) != 0) return verdict;
  const std::string resolved = resolvedNamedPath(path);
  // A link that leads nowhere is as missing as the file it names.
  if (resolved.empty()) return verdict;
  verdict.kind = OdDbNamedFileVerdict::kRefused;
  if (!allowed.contains(resolved)) {
    // Through a link (or a folder that is one) the line tells where the name really leads.
    const bool throughLink = resolved != lexicalAbsoluteNamedPath(path);
    verdict.reason = (throughLink ? "it leads to " + resolved + ", " : std::string()) +
                     kOdDbOutsideAllowedFolders;
    return verdict;
  }
  // A folder by the name is simply not the file.
  struct stat target {};
  if (::stat(resolved.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    verdict.kind = OdDbNamedFileVerdict::kMissing;
    return verdict;
  }
  // Opened as its users will open it: by the resolved path, through no link.
  OdFileKind kind = OdFileKind::kMissing;
  const int fd = odOpenResolvedFileForReading(resolved, &kind);
  if (fd >= 0) ::close(fd);
  if (kind == OdFileKind::kNotRegular) {
    verdict.reason = "not a regular file";
    return verdict;
  }
  if (kind != OdFileKind::kRegular) {
    verdict.kind = OdDbNamedFileVerdict::kMissing;
    return verdict;
  }
  verdict.kind = OdDbNamedFileVerdict::kAllowed;
  verdict.resolved = resolved;
  return verdict;
}
