#include "platform/kernel/OdRegularFile.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

OdFileKind odRegularFileKind(const std::string& utf8Path) {
  OdFileKind kind = OdFileKind::kMissing;
  const int fd = odOpenRegularFileForReading(utf8Path, &kind);
  if (fd >= 0) ::close(fd);
  return kind;
}

namespace {

// File systems whose files the kernel makes up as they are read (/proc/self/mem, /sys/...):
// they say they are regular, but their bytes are no file's, and some never end.
bool onKernelMadeFileSystem(int fd) {
  struct statfs system {};
  if (::fstatfs(fd, &system) != 0) return true;
  static constexpr unsigned long kMadeUp[] = {
      0x9fa0,      // proc
      0x62656572,  // sysfs
      0x64626720,  // debugfs
      0x74726163,  // tracefs
      0x73636673,  // securityfs
      0x62656570,  // configfs
      0xde5e81e4,  // efivarfs
  };
  for (const unsigned long type : kMadeUp)
    if (static_cast<unsigned long>(system.f_type) == type) return true;
  return false;
}

// The last step of both opens: `fd`, just opened non-blocking, kept only when it is a regular
// file of bytes, and made blocking again for the plain reads of its users.
int keptWhenRegular(int fd, OdFileKind& answer) {
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || onKernelMadeFileSystem(fd)) {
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

constexpr int kRegularReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

}  // namespace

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
  const int fd = ::open(utf8Path.c_str(), kRegularReadFlags);
  if (fd < 0) return -1;
  return keptWhenRegular(fd, answer);
}

int odOpenResolvedFileForReading(const std::string& utf8Path, OdFileKind* kind) {
  OdFileKind unused;
  OdFileKind& answer = kind ? *kind : unused;
  answer = OdFileKind::kMissing;
  if (utf8Path.empty()) return -1;
  // Each folder of the path is opened from the one before it, none through a link: a part made
  // a link since the path was resolved ends the walk.
  int folder = ::open(utf8Path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return -1;
  std::size_t start = 0;
  for (;;) {
    while (start < utf8Path.size() && utf8Path[start] == '/') ++start;
    const std::size_t end = utf8Path.find('/', start);
    if (end == std::string::npos) break;
    const std::string part = utf8Path.substr(start, end - start);
    const int next = ::openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int why = errno;
    ::close(folder);
    if (next < 0) {
      if (why == ENOTDIR || why == ELOOP) answer = OdFileKind::kNotRegular;
      return -1;
    }
    folder = next;
    start = end + 1;
  }
  const std::string name = utf8Path.substr(start);
  struct stat info {};
  if (name.empty() || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (name.empty()) answer = OdFileKind::kNotRegular;  // a folder, named with its "/"
    ::close(folder);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    // A link, FIFO or device is refused before it is opened, as above.
    ::close(folder);
    answer = OdFileKind::kNotRegular;
    return -1;
  }
  const int fd = ::openat(folder, name.c_str(), kRegularReadFlags | O_NOFOLLOW);
  const int why = errno;
  ::close(folder);
  if (fd < 0) {
    if (why == ELOOP) answer = OdFileKind::kNotRegular;
    return -1;
  }
  return keptWhenRegular(fd, answer);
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
