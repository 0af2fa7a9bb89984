#include "platform/gfx/AtomicFile.h"
#include <cerrno>
#include <cstring>
#include <filesystem>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/TemporaryFiles.h"

namespace kx::gfx {

void writeFileAtomically(const std::string& utf8Path, const std::string& what,
                         const std::function<bool(std::FILE*)>& writer) {
  const std::filesystem::path target(utf8Path);
  if (target.filename().empty())
    throw GfxError("cannot write " + what + ": no file name in \"" + utf8Path + "\"");

  // The temporary file lives in the target's folder so that the final rename stays on one
  // file system and is atomic; its hidden name keeps it out of the way.
  TemporaryFile temporary(utf8Path, what);
  std::FILE* file = ::fdopen(temporary.fd(), "wb");
  if (file == nullptr) throw GfxError(systemError(what, utf8Path, errno));
  temporary.releaseDescriptor();

  bool written = false;
  std::string failure;
  // An encoder stops at the first write the system refuses, so the error then is that write's.
  int writeError = 0;
  try {
    errno = 0;
    written = writer(file);
    writeError = errno;
    if (!written) failure = "cannot write " + what + " \"" + utf8Path + "\": the encoder failed";
  } catch (const std::exception& e) {
    writeError = errno;
    failure = e.what();
  }
  // An encoder that failed because its file could not be written (a full disk) says so, not
  // that it failed.
  if (!written && std::ferror(file) != 0 && writeError != 0)
    failure = systemError(what, utf8Path, writeError);
  // No fsync: the rename alone makes the picture appear whole or not at all, and forcing each
  // picture to the disk cost a batch far more than writing it.
  if (written && (std::fflush(file) != 0 || std::ferror(file) != 0)) {
    written = false;
    failure = systemError(what, utf8Path, errno);
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    failure = systemError(what, utf8Path, errno);
  }
  if (written && !temporary.renameTo(utf8Path)) {
    written = false;
    failure = systemError(what, utf8Path, errno);
  }
  if (!written) throw GfxError(failure);  // the temporary file goes with `temporary`
}

}  // namespace kx::gfx
