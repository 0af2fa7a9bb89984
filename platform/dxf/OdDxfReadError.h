// The error every malformed DXF input raises: a kernel result code (46 end of file, 67 invalid
// group code, 69 bad DXF sequence, 154 string too long) with the place it was found, so that a
// strict read fails with a clear message and a recovering read can turn it into an audit line.
#pragma once

#include "platform/kernel/OdError.h"

// The text of such an error: the code's message, the place, and the detail after a colon.
OdString odDxfReadErrorText(OdResult code, OdUInt64 where, bool binary, const OdString& detail);

class OdDxfReadError : public OdError {
 public:
  // `where` is the 1-based line of an ASCII file or the byte offset of a binary one.
  OdDxfReadError(OdResult code, OdUInt64 where, bool binary, const OdString& detail);

  OdUInt64 where() const noexcept { return m_where; }
  bool binary() const noexcept { return m_binary; }
  // The detail alone, without the code's text and the place (for audit lines).
  const OdString& detail() const noexcept { return m_detail; }

 private:
  OdUInt64 m_where;
  bool m_binary;
  OdString m_detail;
};
