#include "platform/gfx/AtomicFile.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>
#include "platform/gfx/GfxError.h"

namespace kx::gfx {
namespace {

std::string systemError(const std::string& what, const std::string& path, int error) {
  return "cannot write " + what + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

void writeFileAtomically(const std::string& utf8Path, const std::string& what,
                         const std::function<bool(std::FILE*)>& writer) {
  const std::filesystem::path target(utf8Path);
  if (target.filename().empty())
    throw GfxError("cannot write " + what + ": no file name in \"" + utf8Path + "\"");

  // The temporary file lives in the target's folder so that the final rename stays on one
  // file system and is atomic; a hidden name with a unique suffix keeps it out of the way.
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkstemp(buffer.data());
  if (fd < 0) throw GfxError(systemError(what, utf8Path, errno));
  const std::string temporary(buffer.data());
  ::fchmod(fd, 0644);  // mkstemp makes 0600; a picture is for others to read

  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    throw GfxError(systemError(what, utf8Path, error));
  }

  bool written = false;
  std::string failure;
  try {
    written = writer(file);
    if (!written) failure = "cannot write " + what + " \"" + utf8Path + "\": the encoder failed";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (written &&
      (std::fflush(file) != 0 || std::ferror(file) != 0 || ::fsync(::fileno(file)) != 0)) {
    written = false;
    failure = systemError(what, utf8Path, errno);
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    failure = systemError(what, utf8Path, errno);
  }
  if (written && ::rename(temporary.c_str(), utf8Path.c_str()) != 0) {
    written = false;
    failure = systemError(what, utf8Path, errno);
  }
  if (!written) {
    ::unlink(temporary.c_str());
    throw GfxError(failure);
  }
}

}  // namespace kx::gfx
