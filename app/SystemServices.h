// The application's system services: every file the kernel and the drawing code open goes
// through them, as do the texts of the kernel's error codes.
#pragma once

#include "platform/kernel/OdRxSystemServices.h"

class RxSystemServicesImpl : public OdRxSystemServices {
 public:
  RxSystemServicesImpl();

  // The kernel's file stream (OdFileStreamBuf): mapped when opened to read an existing file,
  // writing through its buffer when the access has the write bit. An empty path raises 51
  // "No filename"; open failures pass on (48).
  OdStreamBufPtr createFile(const OdString& path, OdUInt32 access = Oda::kFileRead,
                            OdUInt32 share = Oda::kShareDenyNo,
                            OdUInt32 disposition = Oda::kOpenExisting) override;
  bool accessFile(const OdString& path, OdUInt32 access) override;
  OdInt64 getFileCTime(const OdString& path) override;
  OdInt64 getFileMTime(const OdString& path) override;
  OdInt64 getFileSize(const OdString& path) override;
  // Codes from 856 on: "Unknown message (code: <n>)"; below, the message table's text, filled
  // from the arguments when given.
  OdString formatMessage(unsigned int code, va_list* args = nullptr) override;
  OdCodePageId systemCodePage() const override { return codePage_; }

 private:
  OdCodePageId codePage_;
};

class ExSystemServices : public RxSystemServicesImpl {
 public:
  ExSystemServices() = default;
  ~ExSystemServices() override = default;
};
