// The system services: how the kernel and the drawing layers reach the file system and the
// message texts. The application hands its own services object to odInitialize; the kernel
// never opens a file by itself.
#pragma once

#include <cstdarg>

#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdStreamBuf.h"
#include "platform/kernel/OdString.h"

class OdRxSystemServices : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxSystemServices);

  // A stream over the file. Errors are the stream's (48 "Can't open file", 51 "No filename").
  virtual OdStreamBufPtr createFile(const OdString& path, OdUInt32 access = Oda::kFileRead,
                                    OdUInt32 share = Oda::kShareDenyNo,
                                    OdUInt32 disposition = Oda::kOpenExisting) = 0;
  // True when the file exists, is not a folder and grants the access (Oda::kFileRead,
  // Oda::kFileWrite, both, or 0 for existence alone). Never raises.
  virtual bool accessFile(const OdString& path, OdUInt32 access) = 0;
  // Creation and modification times in seconds since 1970 UTC, and the size in bytes; -1 when
  // the file cannot be examined. Never raise.
  virtual OdInt64 getFileCTime(const OdString& path) = 0;
  virtual OdInt64 getFileMTime(const OdString& path) = 0;
  virtual OdInt64 getFileSize(const OdString& path) = 0;
  // The message table's text of a code, filled from `args` when given (OdString::format rules);
  // "Unknown message (code: <n>)" outside the table.
  virtual OdString formatMessage(unsigned int code, va_list* args = nullptr) = 0;
  // The code page of 8-bit text of unknown origin.
  virtual OdCodePageId systemCodePage() const = 0;
  // A new random GUID as text in braces with upper-case digits,
  // "{FAEB1C32-E019-11D5-929B-00C0DF256EC4}" (drawing fingerprints).
  virtual OdString createGuid();

  // formatMessage with the arguments given directly.
  OdString formatMsg(unsigned int code, ...);
};
using OdRxSystemServicesPtr = OdSmartPtr<OdRxSystemServices>;

// A plain implementation over the C library and POSIX calls, used by tests and tools. Not
// reference counted by itself: make it as OdStaticRxObject<OdPlainSystemServices> or through
// OdRxObjectImpl.
class OdPlainSystemServices : public OdRxSystemServices {
 public:
  OdStreamBufPtr createFile(const OdString& path, OdUInt32 access = Oda::kFileRead,
                            OdUInt32 share = Oda::kShareDenyNo,
                            OdUInt32 disposition = Oda::kOpenExisting) override;
  bool accessFile(const OdString& path, OdUInt32 access) override;
  OdInt64 getFileCTime(const OdString& path) override;
  OdInt64 getFileMTime(const OdString& path) override;
  OdInt64 getFileSize(const OdString& path) override;
  OdString formatMessage(unsigned int code, va_list* args = nullptr) override;
  OdCodePageId systemCodePage() const override;
};

// The services given to odInitialize; null before and after the kernel runs.
OdRxSystemServices* odrxSystemServices();
inline OdRxSystemServices* odSystemServicesObject() { return odrxSystemServices(); }
