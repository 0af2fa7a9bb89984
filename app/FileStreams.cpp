/*
 * Reads and writes files through a POSIX descriptor, with a buffered layer for writing and a
 * memory-mapped layer for reading. The base class owns the descriptor and does plain system calls,
 * turning failures into exceptions that carry the file name. The writer gathers small writes in
 * memory and flushes them before anything that reads, moves or cuts the file, so the descriptor's
 * position plus the pending count is the logical position. The reader serves a mapped file from
 * memory with a position of its own, and otherwise falls back to the base class.
 */
#include "app/FileStreams.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include "platform/kernel/OdFileStreamBuf.h"

// ---- OdBaseFileBuf ----

OdBaseFileBuf::~OdBaseFileBuf() {
  try {
    OdBaseFileBuf::closeFile();
  } catch (...) {
    // A destructor cannot report; the descriptor is closed either way.
  }
}

void OdBaseFileBuf::raise(OdResult code) const { throw OdError_FileException(code, fileName_); }

void OdBaseFileBuf::requireOpen() const {
  if (fd_ < 0) raise(eFileInternalErr);
}

// The share mode is only recorded for getShareMode; the open call does not receive it. Closing the
// previous file first also clears writeFailed_, so an earlier failure does not carry over to the
// new file.
void OdBaseFileBuf::openFile(const OdString& path, OdUInt32 share, OdUInt32 access,
                             OdUInt32 disposition) {
  closeFile();
  const int fd = odOpenFileDescriptor(path, access, disposition);
  fd_ = fd;
  fileName_ = path;
  share_ = share;
  written_ = false;
}

// May be called repeatedly: with no descriptor it only resets the fields. The name is cleared too,
// so an error raised afterwards carries an empty one.
void OdBaseFileBuf::closeFile() {
  if (fd_ >= 0) {
    // Only a stream that completed a write is synced to the device; one that was just read closes
    // without that wait.
    if (written_) ::fsync(fd_);
    ::close(fd_);
    fd_ = -1;
  }
  fileName_ = OdString();
  share_ = 0;
  written_ = false;
  writeFailed_ = false;
}

OdString OdBaseFileBuf::fileName() { return fileName_; }

bool OdBaseFileBuf::isEof() { return tell() >= length(); }

OdUInt64 OdBaseFileBuf::tell() {
  requireOpen();
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) raise(eFileInternalErr);
  return static_cast<OdUInt64>(at);
}

OdUInt64 OdBaseFileBuf::length() {
  requireOpen();
  struct stat info {};
  if (::fstat(fd_, &info) != 0) raise(eFileInternalErr);
  return static_cast<OdUInt64>(info.st_size);
}

// Cuts at the current position, not at a given length; a position beyond the end extends the file
// instead.
void OdBaseFileBuf::truncate() {
  const OdUInt64 at = tell();
  if (::ftruncate(fd_, static_cast<off_t>(at)) != 0) raise(eFileInternalErr);
}

OdUInt64 OdBaseFileBuf::seek(OdInt64 offset, int origin) {
  requireOpen();
  // An origin other than current or end counts from the start.
  const int whence = origin == kSeekFromCurrent ? SEEK_CUR
                     : origin == kSeekFromEnd   ? SEEK_END
                                                : SEEK_SET;
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0) raise(eFileInternalErr);
  return static_cast<OdUInt64>(at);
}

OdUInt8 OdBaseFileBuf::getByte() {
  OdUInt8 value = 0;
  getBytes(&value, 1);
  return value;
}

void OdBaseFileBuf::getBytes(void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (buffer == nullptr) raise(eNullObjectPointer);
  // Kept for the way back: at 95 in a 100-byte file, a request for 10 reads 5, then meets the end,
  // returns to 95 and throws.
  const OdUInt64 start = tell();
  auto* out = static_cast<OdUInt8*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, count - done);
    // A signal interrupted the call before it transferred anything, so the same request is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raise(eFileInternalErr);
    if (n == 0) {
      // A short read consumes nothing: the reader may try again from the same place.
      ::lseek(fd_, static_cast<off_t>(start), SEEK_SET);
      throw OdError_EndOfFile(fileName_);
    }
    done += static_cast<std::size_t>(n);
  }
}

void OdBaseFileBuf::putByte(OdUInt8 value) { putBytes(&value, 1); }

void OdBaseFileBuf::putBytes(const void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (buffer == nullptr) raise(eNullObjectPointer);
  requireOpen();
  const auto* in = static_cast<const OdUInt8*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Marked first, so closing does not try to write the same bytes again.
      writeFailed_ = true;
      throw OdError_FileWriteError(fileName_);
    }
    // A write may take fewer bytes than asked; the loop goes on from the first byte not yet taken.
    done += static_cast<std::size_t>(n);
  }
  written_ = true;
}

OdUInt32 OdBaseFileBuf::getShareMode() { return share_; }

// ---- OdWrFileBuf ----

OdWrFileBuf::~OdWrFileBuf() {
  // The pending bytes must be flushed here: the buffer no longer exists when the base destructor
  // runs. That one closes again, but finds no descriptor left.
  try {
    OdWrFileBuf::closeFile();
  } catch (...) {
    // The bytes that could not be written are lost; a destructor cannot report it.
  }
}

void OdWrFileBuf::openFile(const OdString& path, OdUInt32 share, OdUInt32 access,
                           OdUInt32 disposition) {
  if (access == Oda::kFileRead) throw OdError_CantOpenFile(path);
  count_ = 0;
  OdBaseFileBuf::openFile(path, share, access, disposition);
}

void OdWrFileBuf::flush() {
  if (count_ == 0) return;
  const auto n = static_cast<OdUInt32>(count_);
  // Emptied before the write, so bytes whose write throws are not offered again by a later flush.
  count_ = 0;
  OdBaseFileBuf::putBytes(buffer_.data(), n);
}

void OdWrFileBuf::closeFile() {
  if (isOpen() && !writeFailed()) {
    try {
      flush();
    } catch (...) {
      count_ = 0;
      // The descriptor is released before the flush's error goes on to the caller, so a failed
      // close still leaves the stream closed.
      OdBaseFileBuf::closeFile();
      throw;
    }
  }
  count_ = 0;
  OdBaseFileBuf::closeFile();
}

OdUInt64 OdWrFileBuf::tell() { return OdBaseFileBuf::tell() + count_; }

// Pending bytes may reach past the file's end or lie inside it. In a 100-byte file, 20 pending at
// 100 give 120, while 5 pending at 10 give 15 and the length stays 100.
OdUInt64 OdWrFileBuf::length() { return std::max(OdBaseFileBuf::length(), tell()); }

bool OdWrFileBuf::isEof() { return tell() >= length(); }

void OdWrFileBuf::truncate() {
  flush();
  OdBaseFileBuf::truncate();
}

OdUInt64 OdWrFileBuf::seek(OdInt64 offset, int origin) {
  flush();
  return OdBaseFileBuf::seek(offset, origin);
}

OdUInt8 OdWrFileBuf::getByte() {
  flush();
  return OdBaseFileBuf::getByte();
}

void OdWrFileBuf::getBytes(void* buffer, OdUInt32 count) {
  flush();
  OdBaseFileBuf::getBytes(buffer, count);
}

void OdWrFileBuf::putByte(OdUInt8 value) {
  if (count_ == kBufferSize) flush();
  buffer_[count_++] = value;
}

void OdWrFileBuf::putBytes(const void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (buffer == nullptr) raise(eNullObjectPointer);
  // A block larger than the whole buffer goes straight to the descriptor, after the pending bytes
  // so that the order is kept.
  if (count > kBufferSize) {
    flush();
    OdBaseFileBuf::putBytes(buffer, count);
    return;
  }
  // An exact fit stays in the buffer, which may therefore be left full; putByte makes room before
  // it stores.
  if (count_ + count > kBufferSize) flush();
  std::memcpy(buffer_.data() + count_, buffer, count);
  count_ += count;
}

void OdWrFileBuf::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
  flush();
  OdStreamBuf::copyDataTo(dest, start, end);
}

// ---- OdRdFileBuf ----

OdRdFileBuf::~OdRdFileBuf() {
  try {
    OdRdFileBuf::closeFile();
  } catch (...) {
  }
}

void OdRdFileBuf::openFile(const OdString& path, OdUInt32 share, OdUInt32 access,
                           OdUInt32 disposition) {
  if (access & Oda::kFileWrite) throw OdError_CantOpenFile(path);
  closeFile();
  OdBaseFileBuf::openFile(path, share, access, disposition);
  if (disposition != Oda::kOpenExisting && disposition != Oda::kOpenAlways) return;
  // Only plain files are mapped; anything else (and any failure here) is read through the
  // descriptor.
  struct stat info {};
  // An empty file is left unmapped as well, since mmap refuses a length of zero.
  if (::fstat(descriptor(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return;
  const auto size = static_cast<OdUInt64>(info.st_size);
  if (size > std::numeric_limits<std::size_t>::max()) return;
  void* view =
      ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, descriptor(), 0);
  if (view == MAP_FAILED) return;
  view_ = static_cast<const OdUInt8*>(view);
  size_ = size;
  position_ = 0;
}

void OdRdFileBuf::unmap() {
  // size_ is still needed to release the view, so it is reset only afterwards.
  if (view_ != nullptr) {
    ::munmap(const_cast<OdUInt8*>(view_), static_cast<std::size_t>(size_));
  }
  view_ = nullptr;
  size_ = 0;
  position_ = 0;
}

void OdRdFileBuf::closeFile() {
  unmap();
  OdBaseFileBuf::closeFile();
}

OdUInt64 OdRdFileBuf::tell() { return isMapped() ? position_ : OdBaseFileBuf::tell(); }

OdUInt64 OdRdFileBuf::length() { return isMapped() ? size_ : OdBaseFileBuf::length(); }

// Equality is enough here: seeking and reading keep position_ from passing size_.
bool OdRdFileBuf::isEof() { return isMapped() ? position_ == size_ : OdBaseFileBuf::isEof(); }

void OdRdFileBuf::truncate() {
  // Open for reading only: the file cannot be cut.
  raise(isMapped() ? eFileWriteError : eFileInternalErr);
}

OdUInt64 OdRdFileBuf::seek(OdInt64 offset, int origin) {
  if (!isMapped()) return OdBaseFileBuf::seek(offset, origin);
  // Floating point lets an unsigned position and a signed offset be added without wrapping around.
  const auto size = static_cast<long double>(size_);
  long double target = 0;
  switch (origin) {
    case kSeekFromStart:
      target = static_cast<long double>(offset);
      break;
    case kSeekFromCurrent:
      target = static_cast<long double>(position_) + offset;
      break;
    case kSeekFromEnd:
      target = size + offset;
      break;
    default:
      return position_;
  }
  // The end itself is a valid target. With 100 bytes, -10 from the end gives 90, and 1 from the
  // end is refused with the position unchanged.
  if (target < 0 || target > size) raise(eFileInternalErr);
  position_ = static_cast<OdUInt64>(target);
  return position_;
}

OdUInt8 OdRdFileBuf::getByte() {
  if (!isMapped()) return OdBaseFileBuf::getByte();
  if (position_ >= size_) throw OdError_EndOfFile(fileName());
  return view_[position_++];
}

void OdRdFileBuf::getBytes(void* buffer, OdUInt32 count) {
  if (!isMapped()) return OdBaseFileBuf::getBytes(buffer, count);
  if (count == 0) return;
  if (buffer == nullptr) raise(eNullObjectPointer);
  // Compared with what remains rather than by adding to the position, which cannot underflow while
  // position_ stays within size_. A request that is too long copies nothing.
  if (count > size_ - position_) throw OdError_EndOfFile(fileName());
  std::memcpy(buffer, view_ + position_, count);
  position_ += count;
}

void OdRdFileBuf::putByte(OdUInt8 /*value*/) { throw OdError_FileWriteError(fileName()); }

void OdRdFileBuf::putBytes(const void* /*buffer*/, OdUInt32 /*count*/) {
  throw OdError_FileWriteError(fileName());
}

void OdRdFileBuf::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
  if (!isMapped()) return OdStreamBuf::copyDataTo(dest, start, end);
  if (dest == nullptr) raise(eNullObjectPointer);
  // Both bounds zero mean the rest of the file from the current position, not an empty range.
  if (start == 0 && end == 0) {
    start = position_;
    end = size_;
  }
  if (end <= start) return;
  if (end > size_) throw OdError_EndOfFile(fileName());
  // Straight from the mapping, in pieces a single write call can take.
  constexpr OdUInt64 kPiece = 1u << 30;
  // The count passed on is 32 bits wide, so 2.5 GiB goes out as 1, 1 and 0.5 GiB.
  for (OdUInt64 at = start; at < end;) {
    const auto n = static_cast<OdUInt32>(std::min(end - at, kPiece));
    dest->putBytes(view_ + at, n);
    at += n;
  }
  // Unlike an unmapped stream, a mapped copy reads nothing through the position, so it stays.
}

// ---- ErrorCtx ----

OdString ErrorCtx::description() const {
  char text[256] = {};
  // This form of strerror_r returns the message's address, which need not be the buffer passed in,
  // so the result is read through the pointer.
  const char* message = ::strerror_r(systemError_, text, sizeof text);
  return OdString::fromUtf8(message != nullptr ? message : "");
}
