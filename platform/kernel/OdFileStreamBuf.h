// The stream over a file of the file system: the only one the system services hand out, so
// drawings, settings and pictures all go through it.
//
// Reads go through a 64 KiB read-ahead, a read of at least that many bytes straight into the
// caller's memory; every read is a pread(2) at the stream's position, so a seek costs no system
// call, and one back into the bytes read ahead reads nothing again. The file is never mapped:
// were it cut short by another process while it is read, touching a mapped page past its new
// end would end the whole process (SIGBUS), a folder batch with it, where a read that comes up
// short is an end-of-file error for this one file. Writes go through an 8192-byte buffer; a
// block larger than that is written straight through.
//
// Opened for reading only as an existing file that is not empty, a stream is a read stream: its
// length is the one the file had when opened (a file cut short since then ends its reads early,
// with 46), a seek past that end raises 55, and truncation 50.
//
// Errors: an empty path raises OdError_FileException 51 "No filename"; open failures
// OdError_CantOpenFile (48) with the path (folders cannot be opened, and emptying a file needs
// write access); reads past the end OdError_EndOfFile (46) with the position kept; writes and
// truncation of a read stream, and failed writes, OdError_FileWriteError (50) (any other
// stream without write access reports truncation as 55); failed seeks and truncations 55
// "File internal error". The share value is stored and answered only: Linux has no mandatory
// file sharing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>
#include "platform/kernel/OdError.h"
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
  // Whether this is a read stream (see above), decided once when the file is opened: nothing
  // is written through it, so readAt gives the bytes getBytes would, up to length().
  bool isReadStream() const { return m_readStream; }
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
  // Reads up to `count` bytes of the file at `offset` (pread(2), past the read-ahead; the
  // position stays) and answers how many were read: fewer only where the file ends now, which
  // may be before the end it had when opened (another process cut it short). Bytes written to
  // the stream and not yet flushed are not seen. Raises 55 on a failed read or a stream not open
  // for reading.
  std::size_t readAt(OdUInt64 offset, void* buffer, std::size_t count) const;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  // A read stream copies from the file and keeps its position; otherwise the position ends at
  // `end`, as for every stream.
  void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0) override;
  OdUInt32 getShareMode() override;

 private:
  void requireOpen() const;
  bool canWrite() const { return (m_access & Oda::kFileWrite) != 0; }
  // Reads ahead from `offset`; false at the end of the file.
  bool fillReadBuffer(OdUInt64 offset);
  // Writes the buffered bytes to the file.
  void flushWrites();
  // Writes to the file at `offset`; a failure marks the stream and raises 50.
  void writeThrough(const OdUInt8* bytes, std::size_t count, OdUInt64 offset);

  int m_fd = -1;
  OdString m_path;
  OdUInt32 m_access = 0;
  OdUInt32 m_share = 0;
  // The position. The descriptor's own offset is never used: reads and writes name theirs.
  OdUInt64 m_pos = 0;
  bool m_readStream = false;
  OdUInt64 m_readStreamLength = 0;  // the file's length when a read stream was opened
  // m_buffered bytes read ahead, from m_bufferStart; they stay valid across seeks until something
  // is written.
  std::unique_ptr<OdUInt8[]> m_ahead;
  std::size_t m_buffered = 0;
  OdUInt64 m_bufferStart = 0;
  // Bytes written but not yet in the file; they end at m_pos. Never held together with
  // read-ahead bytes.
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
