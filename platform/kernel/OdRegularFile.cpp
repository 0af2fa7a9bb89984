#include "platform/kernel/OdRegularFile.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

OdFileKind odRegularFileKind(const std::string& utf8Path) {
  OdFileKind kind = OdFileKind::kMissing;
  const int fd = odOpenRegularFileForReading(utf8Path, &kind);
  if (fd >= 0) ::close(fd);
  return kind;
}

int odOpenRegularFileForReading(const std::string& utf8Path, OdFileKind* kind) {
  OdFileKind unused;
  OdFileKind& answer = kind ? *kind : unused;
  answer = OdFileKind::kMissing;
  if (utf8Path.empty()) return -1;
  struct stat info {};
  if (::stat(utf8Path.c_str(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    // Opening some devices already does something (a tape rewinds, a terminal attaches): a
    // file that is not regular is refused before it is opened.
    answer = OdFileKind::kNotRegular;
    return -1;
  }
  const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    answer = OdFileKind::kNotRegular;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  answer = OdFileKind::kRegular;
  return fd;
}

std::string odLexicallyNormalPath(const std::string& path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      // Above "/" there is nothing, but keeping the ".." makes the path fail every containment
      // test instead of landing somewhere it does not point.
      parts.push_back(part);
      continue;
    }
    parts.push_back(part);
  }
  std::string joined = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  return joined.empty() ? std::string(".") : joined;
}

namespace {

std::string absoluteNormal(const std::string& path, const std::string& base) {
  if (!path.empty() && path.front() == '/') return odLexicallyNormalPath(path);
  std::string from = base;
  if (from.empty() || from.front() != '/') {
    char buffer[4096];
    const std::string current = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    from = from.empty() ? current : current + "/" + from;
  }
  return odLexicallyNormalPath(from + "/" + path);
}

}  // namespace

bool odPathIsInside(const std::string& path, const std::string& folder, const std::string& base) {
  if (path.empty() || folder.empty()) return false;
  const std::string candidate = absoluteNormal(path, base);
  const std::string root = absoluteNormal(folder, base);
  const auto climbsAboveRoot = [](const std::string& normal) {
    return normal == "/.." || normal.compare(0, 4, "/../") == 0;
  };
  if (climbsAboveRoot(candidate) || climbsAboveRoot(root)) return false;
  if (root == "/") return true;
  return candidate == root ||
         (candidate.size() > root.size() && candidate.compare(0, root.size(), root) == 0 &&
          candidate[root.size()] == '/');
}
