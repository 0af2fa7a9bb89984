// A stream over a file of the file system, as the plain system services hand out.
//
// Reading goes through a 64 KiB buffer; writing is direct. Open failures raise
// OdError_CantOpenFile (48) with the path (folders cannot be opened), an empty path
// OdError_FileException 51 "No filename"; reads past the end OdError_EndOfFile (46) with the
// position kept; failed writes OdError_FileWriteError (50); failed seeks and truncations 55
// "File internal error". The share value is stored and answered only: Linux has no mandatory
// file sharing.
#pragma once

#include <vector>

#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdStreamBuf.h"

// Opens `path` as the access and creation disposition ask and answers the descriptor, which
// the caller closes. Folders and unknown dispositions are refused with OdError_CantOpenFile; an
// empty path raises eNoFileName.
int odOpenFileDescriptor(const OdString& path, OdUInt32 access, OdUInt32 disposition);

class OdFileStreamBuf : public OdStreamBuf {
 public:
  ODRX_DECLARE_MEMBERS(OdFileStreamBuf);

  OdFileStreamBuf() = default;
  ~OdFileStreamBuf() override;

  // Opens a file; access is a combination of Oda::kFileRead and Oda::kFileWrite, disposition
  // one of Oda::FileCreationDisposition (other values raise 48).
  static OdSmartPtr<OdFileStreamBuf> createNew(const OdString& path, OdUInt32 access,
                                               OdUInt32 share = Oda::kShareDenyNo,
                                               OdUInt32 disposition = Oda::kOpenExisting);

  void open(const OdString& path, OdUInt32 access, OdUInt32 share, OdUInt32 disposition);
  void close();
  bool isOpen() const { return m_fd >= 0; }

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

 private:
  void requireOpen() const;
  // Drops buffered bytes and puts the file offset back at the logical position.
  void dropReadBuffer();
  bool fillReadBuffer();

  int m_fd = -1;
  OdString m_path;
  OdUInt32 m_access = 0;
  OdUInt32 m_share = 0;
  OdUInt64 m_pos = 0;  // logical position
  std::vector<OdUInt8> m_buffer;  // bytes read ahead, from m_bufferStart
  OdUInt64 m_bufferStart = 0;
};
