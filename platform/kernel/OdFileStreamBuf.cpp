#include "platform/kernel/OdFileStreamBuf.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdFileStreamBuf, OdStreamBuf)

namespace {
constexpr std::size_t kReadBufferSize = 1u << 16;

// Reads at `offset` until `count` bytes or the end of the file; -1 on a failed read.
ssize_t readFully(int fd, OdUInt8* out, std::size_t count, OdUInt64 offset) {
  std::size_t done = 0;
  while (done < count) {
    if (offset + done > OdUInt64(std::numeric_limits<off_t>::max())) break;
    const ssize_t n = ::pread(fd, out + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += std::size_t(n);
  }
  return ssize_t(done);
}
}  // namespace

OdFileStreamBuf::~OdFileStreamBuf() {
  try {
    close();
  } catch (...) {
    // A destructor cannot report; the descriptor is closed either way.
  }
}

OdSmartPtr<OdFileStreamBuf> OdFileStreamBuf::createNew(const OdString& path, OdUInt32 access,
                                                       OdUInt32 share, OdUInt32 disposition) {
  OdSmartPtr<OdFileStreamBuf> stream = OdRxObjectImpl<OdFileStreamBuf>::createObject();
  stream->open(path, access, share, disposition);
  return stream;
}

int odOpenFileDescriptor(const OdString& path, OdUInt32 access, OdUInt32 disposition) {
  if (path.isEmpty()) throw OdError_FileException(eNoFileName, path);
  const bool read = (access & Oda::kFileRead) != 0;
  const bool write = (access & Oda::kFileWrite) != 0;
  int flags = O_CLOEXEC;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case Oda::kCreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case Oda::kCreateAlways:
      flags |= O_CREAT | O_TRUNC;
      break;
    case Oda::kOpenExisting:
      break;
    case Oda::kOpenAlways:
      flags |= O_CREAT;
      break;
    case Oda::kTruncateExisting:
      flags |= O_TRUNC;
      break;
    default:
      throw OdError_CantOpenFile(path);
  }
  const std::string utf8 = path.toUtf8();
  if (read && !write && disposition == Oda::kOpenExisting) {
    // Reading is what drawings ask of the files they name: only a regular file, and never an
    // open that waits (a FIFO) or reads forever (a device).
    const int fd = (access & Oda::kFileNoLinks) ? odOpenResolvedFileForReading(utf8)
                                                : odOpenRegularFileForReading(utf8);
    if (fd < 0) throw OdError_CantOpenFile(path);
    return fd;
  }
  const int fd = ::open(utf8.c_str(), flags, 0666);
  if (fd < 0) throw OdError_CantOpenFile(path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw OdError_CantOpenFile(path);
  }
  return fd;
}

void OdFileStreamBuf::open(const OdString& path, OdUInt32 access, OdUInt32 share,
                           OdUInt32 disposition) {
  close();
  // A stream opened for reading must never lose the file's bytes: emptying needs write access.
  const bool empties = disposition == Oda::kCreateAlways || disposition == Oda::kTruncateExisting;
  if (empties && !(access & Oda::kFileWrite) && !path.isEmpty()) throw OdError_CantOpenFile(path);
  const int fd = odOpenFileDescriptor(path, access, disposition);
  m_fd = fd;
  m_path = path;
  m_access = access;
  m_share = share;
  m_pos = 0;
  m_buffered = 0;
  m_bufferStart = 0;
  m_pending.clear();
  m_written = false;
  m_writeFailed = false;
  // Only a file opened as it stands is a read stream: one just created is empty, and one that
  // may be written has no fixed length.
  const bool existing = disposition == Oda::kOpenExisting || disposition == Oda::kOpenAlways;
  struct stat info {};
  if (existing && (access & Oda::kFileRead) && !canWrite() && ::fstat(fd, &info) == 0 &&
      S_ISREG(info.st_mode) && info.st_size > 0) {
    m_readStream = true;
    m_readStreamLength = OdUInt64(info.st_size);
  }
}

void OdFileStreamBuf::close() {
  if (m_fd < 0) return;
  bool flushed = true;
  try {
    if (!m_writeFailed) flushWrites();
  } catch (...) {
    flushed = false;
  }
  if (m_written) ::fsync(m_fd);
  ::close(m_fd);
  m_fd = -1;
  const OdString path = m_path;
  m_path = OdString();
  m_access = 0;
  m_share = 0;
  m_pos = 0;
  m_readStream = false;
  m_readStreamLength = 0;
  m_buffered = 0;
  m_bufferStart = 0;
  m_pending.clear();
  m_written = false;
  m_writeFailed = false;
  if (!flushed) throw OdError_FileWriteError(path);
}

void OdFileStreamBuf::requireOpen() const {
  if (m_fd < 0) throw OdError_FileException(eFileInternalErr, m_path);
}

bool OdFileStreamBuf::fillReadBuffer(OdUInt64 offset) {
  // Not value-initialised: the read fills what is used.
  if (!m_ahead) m_ahead = std::make_unique_for_overwrite<OdUInt8[]>(kReadBufferSize);
  m_buffered = 0;
  const ssize_t n = readFully(m_fd, m_ahead.get(), kReadBufferSize, offset);
  if (n < 0) throw OdError_FileException(eFileInternalErr, m_path);
  m_buffered = std::size_t(n);
  m_bufferStart = offset;
  return m_buffered != 0;
}

void OdFileStreamBuf::writeThrough(const OdUInt8* bytes, std::size_t count, OdUInt64 offset) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(m_fd, bytes + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_writeFailed = true;
      throw OdError_FileWriteError(m_path);
    }
    done += std::size_t(n);
  }
  m_written = true;
}

void OdFileStreamBuf::flushWrites() {
  if (m_pending.empty()) return;
  std::vector<OdUInt8> pending;
  pending.swap(m_pending);  // a failed write must not leave them to be written twice
  writeThrough(pending.data(), pending.size(), m_pos - pending.size());
}

OdString OdFileStreamBuf::fileName() { return m_path; }

bool OdFileStreamBuf::isEof() { return tell() >= length(); }

OdUInt64 OdFileStreamBuf::tell() {
  requireOpen();
  return m_pos;
}

OdUInt64 OdFileStreamBuf::length() {
  requireOpen();
  if (m_readStream) return m_readStreamLength;
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) throw OdError_FileException(eFileInternalErr, m_path);
  const OdUInt64 size = OdUInt64(info.st_size);
  return m_pending.empty() ? size : std::max(size, m_pos);
}

void OdFileStreamBuf::truncate() {
  requireOpen();
  if (!canWrite()) {
    // Open for reading only: the file cannot be cut.
    if (m_readStream) throw OdError_FileWriteError(m_path);
    throw OdError_FileException(eFileInternalErr, m_path);
  }
  flushWrites();
  m_buffered = 0;
  if (::ftruncate(m_fd, off_t(m_pos)) != 0) throw OdError_FileException(eFileInternalErr, m_path);
}

OdUInt64 OdFileStreamBuf::seek(OdInt64 offset, int origin) {
  requireOpen();
  OdInt64 base = 0;
  switch (origin) {
    case kSeekFromStart:
      base = 0;
      break;
    case kSeekFromCurrent:
      base = OdInt64(m_pos);
      break;
    case kSeekFromEnd:
      base = OdInt64(length());
      break;
    default:
      throw OdError(eInvalidInput);
  }
  if ((offset < 0 && -(offset + 1) >= base) || (offset > 0 && offset > INT64_MAX - base))
    throw OdError_FileException(eFileInternalErr, m_path);
  const OdUInt64 target = OdUInt64(base + offset);
  // Nothing can be written past the end of a read stream, so there is nowhere to go there.
  if (m_readStream && target > m_readStreamLength)
    throw OdError_FileException(eFileInternalErr, m_path);
  flushWrites();
  // The read-ahead stays: reads name their offset, and a seek back into it reads nothing again.
  m_pos = target;
  return m_pos;
}

OdUInt8 OdFileStreamBuf::getByte() {
  // Read-ahead bytes are never held beside bytes to be written, nor by a closed stream.
  if (m_pos >= m_bufferStart && m_pos - m_bufferStart < m_buffered)
    return m_ahead[std::size_t(m_pos++ - m_bufferStart)];
  OdUInt8 value = 0;
  getBytes(&value, 1);
  return value;
}

void OdFileStreamBuf::getBytes(void* buffer, OdUInt32 count) {
  requireOpen();
  if (count == 0) return;
  if (!buffer) throw OdError(eNullObjectPointer);
  if (!(m_access & Oda::kFileRead)) throw OdError_FileException(eFileInternalErr, m_path);
  auto* out = static_cast<OdUInt8*>(buffer);
  flushWrites();
  const bool allBuffered =
      m_buffered != 0 && m_pos >= m_bufferStart && m_pos + count <= m_bufferStart + m_buffered;
  if (allBuffered) {
    std::memcpy(out, m_ahead.get() + (m_pos - m_bufferStart), count);
    m_pos += count;
    return;
  }
  // A read that would pass the end copies nothing.
  const OdUInt64 size = length();
  if (m_pos > size || count > size - m_pos) throw OdError_EndOfFile(m_path);
  // A short read (the file was cut short since) consumes nothing either: the position is only
  // moved once all the bytes are in.
  OdUInt64 at = m_pos;
  OdUInt32 done = 0;
  while (done < count) {
    const bool inBuffer = m_buffered != 0 && at >= m_bufferStart && at < m_bufferStart + m_buffered;
    if (!inBuffer) {
      if (count - done >= kReadBufferSize) {
        // A block as large as the read-ahead goes straight to the caller, read once.
        const ssize_t n = readFully(m_fd, out + done, count - done, at);
        if (n < 0) throw OdError_FileException(eFileInternalErr, m_path);
        if (std::size_t(n) < count - done) throw OdError_EndOfFile(m_path);
        break;
      }
      if (!fillReadBuffer(at)) throw OdError_EndOfFile(m_path);
    }
    const std::size_t offset = std::size_t(at - m_bufferStart);
    const std::size_t n = std::min<std::size_t>(count - done, m_buffered - offset);
    std::memcpy(out + done, m_ahead.get() + offset, n);
    done += OdUInt32(n);
    at += n;
  }
  m_pos += count;
}

std::size_t OdFileStreamBuf::readAt(OdUInt64 offset, void* buffer, std::size_t count) const {
  requireOpen();
  if (!(m_access & Oda::kFileRead)) throw OdError_FileException(eFileInternalErr, m_path);
  if (count == 0) return 0;
  if (!buffer) throw OdError(eNullObjectPointer);
  const ssize_t n = readFully(m_fd, static_cast<OdUInt8*>(buffer), count, offset);
  if (n < 0) throw OdError_FileException(eFileInternalErr, m_path);
  return std::size_t(n);
}

void OdFileStreamBuf::putByte(OdUInt8 value) { putBytes(&value, 1); }

void OdFileStreamBuf::putBytes(const void* buffer, OdUInt32 count) {
  requireOpen();
  if (count == 0) return;
  if (!buffer) throw OdError(eNullObjectPointer);
  if (!canWrite()) throw OdError_FileWriteError(m_path);
  const auto* in = static_cast<const OdUInt8*>(buffer);
  m_buffered = 0;  // what was read ahead may be written over
  if (count > kWriteBufferSize) {
    flushWrites();
    writeThrough(in, count, m_pos);
    m_pos += count;
    return;
  }
  if (m_pending.size() + count > kWriteBufferSize) flushWrites();
  if (m_pending.capacity() < kWriteBufferSize) m_pending.reserve(kWriteBufferSize);
  m_pending.insert(m_pending.end(), in, in + count);
  m_pos += count;
}

void OdFileStreamBuf::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
  requireOpen();
  if (!m_readStream) {
    flushWrites();
    OdStreamBuf::copyDataTo(dest, start, end);
    return;
  }
  if (!dest) throw OdError_FileException(eNullObjectPointer, m_path);
  if (start == 0 && end == 0) {
    start = m_pos;
    end = m_readStreamLength;
  }
  if (end <= start) return;
  if (end > m_readStreamLength) throw OdError_EndOfFile(m_path);
  // Read at the offsets in bounded pieces (the position is not used); a file cut short since
  // it was opened ends the copy with 46.
  std::vector<OdUInt8> piece(std::size_t(std::min<OdUInt64>(end - start, OdUInt64(1) << 20)));
  for (OdUInt64 at = start; at < end;) {
    const auto n = std::size_t(std::min<OdUInt64>(end - at, piece.size()));
    if (readAt(at, piece.data(), n) < n) throw OdError_EndOfFile(m_path);
    dest->putBytes(piece.data(), OdUInt32(n));
    at += n;
  }
}

OdUInt32 OdFileStreamBuf::getShareMode() { return m_share; }

OdString ErrorCtx::description() const {
  char text[256] = {};
  // The GNU form answers a pointer that may or may not be `text`.
  const char* message = ::strerror_r(m_systemError, text, sizeof text);
  return OdString::fromUtf8(message != nullptr ? message : "");
}
