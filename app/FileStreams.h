// The file streams the system services hand to the kernel: one POSIX file descriptor each.
// OdRdFileBuf reads a whole drawing through one read-only memory mapping when it can, so the
// reader's many small reads and seeks are memory copies; OdWrFileBuf writes through an
// 8192-byte buffer.
#pragma once

#include <array>
#include <cstddef>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdStreamBuf.h"

// Unbuffered reading and writing.
class OdBaseFileBuf : public OdStreamBuf {
 public:
  OdBaseFileBuf() = default;
  ~OdBaseFileBuf() override;
  OdBaseFileBuf(const OdBaseFileBuf&) = delete;
  OdBaseFileBuf& operator=(const OdBaseFileBuf&) = delete;

  // Opens the file (closing any open one first). access: Oda::kFileRead and/or
  // Oda::kFileWrite; disposition: Oda::FileCreationDisposition. An empty path raises 51
  // "No filename"; any other failure, folders included, 48 "Can't open file" with the path.
  virtual void openFile(const OdString& path, OdUInt32 share, OdUInt32 access,
                        OdUInt32 disposition);
  virtual void closeFile();
  bool isOpen() const { return fd_ >= 0; }

  OdString fileName() override;
  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  void truncate() override;
  OdUInt64 seek(OdInt64 offset, int origin) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  OdUInt32 getShareMode() override;

 protected:
  [[noreturn]] void raise(OdResult code) const;
  int descriptor() const { return fd_; }
  bool writeFailed() const { return writeFailed_; }

 private:
  void requireOpen() const;

  bool writeFailed_ = false;
  int fd_ = -1;
  OdString fileName_;
  OdUInt32 share_ = 0;
  bool written_ = false;
};

// Writing through an 8192-byte buffer.
class OdWrFileBuf : public OdBaseFileBuf {
 public:
  static constexpr std::size_t kBufferSize = 8192;

  OdWrFileBuf() = default;
  ~OdWrFileBuf() override;

  // Read-only access raises 48: a write stream must be able to write.
  void openFile(const OdString& path, OdUInt32 share, OdUInt32 access,
                OdUInt32 disposition) override;
  void closeFile() override;

  OdUInt64 tell() override;
  OdUInt64 length() override;
  bool isEof() override;
  void truncate() override;
  OdUInt64 seek(OdInt64 offset, int origin) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0) override;

  // Bytes waiting in the buffer.
  std::size_t bufferedBytes() const { return count_; }

 private:
  void flush();

  std::array<OdUInt8, kBufferSize> buffer_{};
  std::size_t count_ = 0;
};

// Reading, through a memory mapping of the whole file when possible.
class OdRdFileBuf : public OdBaseFileBuf {
 public:
  OdRdFileBuf() = default;
  ~OdRdFileBuf() override;

  // Access with the write bit raises 48. Files opened as existing (dispositions 3 and 4) are
  // mapped when they are plain files; a mapping that fails leaves the stream reading through
  // the descriptor.
  void openFile(const OdString& path, OdUInt32 share, OdUInt32 access,
                OdUInt32 disposition) override;
  void closeFile() override;
  bool isMapped() const { return view_ != nullptr; }

  OdUInt64 tell() override;
  OdUInt64 length() override;
  bool isEof() override;
  void truncate() override;
  OdUInt64 seek(OdInt64 offset, int origin) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0) override;

 private:
  void unmap();

  const OdUInt8* view_ = nullptr;
  OdUInt64 size_ = 0;
  OdUInt64 position_ = 0;
};

// An error context carrying an operating-system error number (errno); its description is the
// system's text for it, its code 313 "Extended error".
class ErrorCtx : public OdErrorContext {
 public:
  explicit ErrorCtx(int systemError) : systemError_(systemError) {}
  OdResult code() const override { return eExtendedError; }
  OdString description() const override;
  int systemError() const { return systemError_; }

 private:
  int systemError_;
};
