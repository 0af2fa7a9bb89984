/*
 * Answers the kernel's questions about files and turns its error codes into text. Paths are
 * converted to UTF-8 before they reach the POSIX calls, and an empty path is refused before any
 * call. Only createFile raises an error for it; accessFile answers false, and the time and size
 * queries answer -1, so their callers test the result.
 */
#include "app/SystemServices.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRegularFile.h"

namespace {

constexpr unsigned int kMessageTableSize = 856;

// Fills info only on success. stat follows symbolic links, so size and time are those of the
// link's target.
bool statFile(const OdString& path, struct stat& info) {
  return !path.isEmpty() && ::stat(path.toUtf8().c_str(), &info) == 0;
}

}  // namespace

RxSystemServicesImpl::RxSystemServicesImpl() : codePage_(kOdSystemCodePage) {
  // The seed belongs to the whole process: constructing another instance restarts the rand
  // sequence for everyone.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

OdStreamBufPtr RxSystemServicesImpl::createFile(const OdString& path, OdUInt32 access,
                                                OdUInt32 share, OdUInt32 disposition) {
  if (path.isEmpty()) throw OdError(eNoFileName);
  return OdFileStreamBuf::createNew(path, access, share, disposition);
}

bool RxSystemServicesImpl::accessFile(const OdString& path, OdUInt32 access) {
  if (path.isEmpty()) return false;
  const std::string name = path.toUtf8();
  int mode = F_OK;
  // With neither bit set, mode stays F_OK and access tests existence alone; with both set, both
  // rights must be granted.
  if (access & Oda::kFileRead) mode |= R_OK;
  if (access & Oda::kFileWrite) mode |= W_OK;
  // Whatever passes here may be opened by a font or picture library that would wait on a FIFO
  // or read a device forever: regular files only.
  return odRegularFileKind(name) == OdFileKind::kRegular && ::access(name.c_str(), mode) == 0;
}

OdInt64 RxSystemServicesImpl::getFileCTime(const OdString& path) {
  if (path.isEmpty()) return -1;
  // The birth time where the file system keeps one; else the status-change time, the nearest
  // POSIX has.
  struct statx info {};
  if (::statx(AT_FDCWD, path.toUtf8().c_str(), 0, STATX_BTIME | STATX_CTIME, &info) != 0) {
    return -1;
  }
  // The mask tells which fields were really filled; an unsupported birth time leaves its bit
  // clear.
  if (info.stx_mask & STATX_BTIME) return static_cast<OdInt64>(info.stx_btime.tv_sec);
  return static_cast<OdInt64>(info.stx_ctime.tv_sec);
}

OdInt64 RxSystemServicesImpl::getFileMTime(const OdString& path) {
  struct stat info {};
  return statFile(path, info) ? static_cast<OdInt64>(info.st_mtime) : -1;
}

OdInt64 RxSystemServicesImpl::getFileSize(const OdString& path) {
  struct stat info {};
  return statFile(path, info) ? static_cast<OdInt64>(info.st_size) : -1;
}

OdString RxSystemServicesImpl::formatMessage(unsigned int code, va_list* args) {
  // The code is unsigned, so a negative one wraps to a huge number and lands here; the cast prints
  // -1 as -1 again.
  if (code >= kMessageTableSize) {
    OdString text;
    text.format(u"Unknown message (code: %d)", static_cast<int>(code));
    return text;
  }
  if (args == nullptr) return odResultText(static_cast<int>(code));
  va_list copy;
  // Formatting consumes a va_list; working on a copy leaves the caller's list where it stood.
  va_copy(copy, *args);
  OdString text = odFormatMessageV(static_cast<int>(code), copy);
  va_end(copy);
  return text;
}
