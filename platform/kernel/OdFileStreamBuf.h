// The stream over a file of the file system: the only one the system services hand out, so
// drawings, settings and pictures all go through it.
//
// Opened for reading only (and as an existing file), a plain file is mapped into memory whole:
// the readers' many small reads and seeks are then memory copies. Anything else is read through
// a 64 KiB read-ahead. Writes go through an 8192-byte buffer; a block larger than that is
// written straight through.
//
// Errors: an empty path raises OdError_FileException 51 "No filename"; open failures
// OdError_CantOpenFile (48) with the path (folders cannot be opened, and emptying a file needs
// write access); reads past the end OdError_EndOfFile (46) with the position kept; writes and
// truncation of a stream without write access, and failed writes, OdError_FileWriteError (50)
// (a read stream that is not mapped reports truncation as 55); failed seeks and truncations 55
// "File internal error". The share value is stored and answered only: Linux has no mandatory
// file sharing.
#pragma once

#include <cstddef>
#include <vector>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileMapping.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdStreamBuf.h"

// Opens `path` as the access and creation disposition ask and answers the descriptor, which
// the caller closes. Folders and unknown dispositions are refused with OdError_CantOpenFile; an
// empty path raises eNoFileName.
int odOpenFileDescriptor(const OdString& path, OdUInt32 access, OdUInt32 disposition);

class OdFileStreamBuf : public OdStreamBuf {
 public:
  ODRX_DECLARE_MEMBERS(OdFileStreamBuf);

  static constexpr std::size_t kWriteBufferSize = 8192;

  OdFileStreamBuf() = default;
  // Closes the file; bytes that cannot be written then are lost (close() reports them).
  ~OdFileStreamBuf() override;

  // Opens a file; access is a combination of Oda::kFileRead and Oda::kFileWrite, disposition
  // one of Oda::FileCreationDisposition (other values raise 48).
  static OdSmartPtr<OdFileStreamBuf> createNew(const OdString& path, OdUInt32 access,
                                               OdUInt32 share = Oda::kShareDenyNo,
                                               OdUInt32 disposition = Oda::kOpenExisting);

  // Closes any open file first.
  void open(const OdString& path, OdUInt32 access, OdUInt32 share, OdUInt32 disposition);
  // Writes the buffered bytes (unless a write already failed) and closes; a failed write
  // raises 50 after the file is closed all the same.
  void close();
  bool isOpen() const { return m_fd >= 0; }
  // Whether reads come from a memory mapping; decided once when the file is opened.
  bool isMapped() const { return m_mapping.isMapped(); }
  // The mapped bytes, for a reader that reads the whole file in place (null when not mapped).
  // They stay valid while the stream stays open; the file's pages come in as they are touched.
  const OdUInt8* mappedData() const { return m_mapping.data(); }
  OdUInt64 mappedSize() const { return m_mapping.size(); }
  // Bytes written to the stream that are not in the file yet.
  std::size_t bufferedBytes() const { return m_pending.size(); }

  OdString fileName() override;
  bool isEof() override;
  OdUInt64 tell() override;
  // Counts the buffered bytes too.
  OdUInt64 length() override;
  void truncate() override;
  OdUInt64 seek(OdInt64 offset, int origin) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  // As getBytes, but a mapped file's bytes are read into the buffer (read(2)) rather than copied
  // from the mapping: for a reader that walks a file once into a block of its own, which then
  // touches no page of the mapping. A fault on a mapped page can cost several times the copy of
  // the page.
  void getBytesWithoutMapping(void* buffer, OdUInt32 count);
  // Reads up to `count` bytes of the file at `offset` (pread(2): never through the mapping, and
  // the position stays) and answers how many were read: fewer only where the file ends now, which
  // may be before the end it had when opened (another process cut it short). A reader that holds
  // its own bytes so gets a short read where one through the mapping would end the process
  // (SIGBUS). Raises 55 on a failed read or a stream not open for reading.
  std::size_t readAt(OdUInt64 offset, void* buffer, std::size_t count) const;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  // A mapped stream copies straight from the mapping and keeps its position; otherwise the
  // position ends at `end`, as for every stream.
  void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0) override;
  OdUInt32 getShareMode() override;

 private:
  void requireOpen() const;
  bool canWrite() const { return (m_access & Oda::kFileWrite) != 0; }
  // Drops buffered bytes and puts the file offset back at the logical position.
  void dropReadBuffer();
  bool fillReadBuffer();
  // Writes the buffered bytes to the file.
  void flushWrites();
  // Writes to the file at its offset; a failure marks the stream and raises 50.
  void writeThrough(const OdUInt8* bytes, std::size_t count);

  int m_fd = -1;
  OdString m_path;
  OdUInt32 m_access = 0;
  OdUInt32 m_share = 0;
  OdUInt64 m_pos = 0;  // logical position
  OdFileMapping m_mapping;
  std::vector<OdUInt8> m_buffer;  // bytes read ahead, from m_bufferStart
  OdUInt64 m_bufferStart = 0;
  // Bytes written but not yet in the file; they end at m_pos, and the file offset is where they
  // start. Never held together with read-ahead bytes.
  std::vector<OdUInt8> m_pending;
  bool m_written = false;
  // Set before a failed write raises, so that closing does not write the same bytes again.
  bool m_writeFailed = false;
};

// An error context carrying an operating-system error number (errno): its description is the
// system's text for it, its code 313 "Extended error".
class ErrorCtx : public OdErrorContext {
 public:
  explicit ErrorCtx(int systemError) : m_systemError(systemError) {}
  OdResult code() const override { return eExtendedError; }
  OdString description() const override;
  int systemError() const { return m_systemError; }

 private:
  int m_systemError;
};
