// The exception family of the whole system. An OdError is one shared reference to an error
// context: a result code, a text, and a link to the context of the error that caused it. Copies
// are cheap and never throw, so errors can be caught by value anywhere.
// OdError also is a std::exception: what() is the full text in UTF-8, so code that handles
// failures per drawing can catch std::exception alone.
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

// One link of an error's context chain.
class OdErrorContext {
 public:
  explicit OdErrorContext(std::shared_ptr<const OdErrorContext> previous = {})
      : m_previous(std::move(previous)) {}
  virtual ~OdErrorContext() = default;
  OdErrorContext(const OdErrorContext&) = delete;
  OdErrorContext& operator=(const OdErrorContext&) = delete;

  virtual OdResult code() const = 0;
  virtual OdString description() const = 0;
  // The context of the error this one was raised for, or null.
  const std::shared_ptr<const OdErrorContext>& previous() const noexcept { return m_previous; }

 private:
  friend class OdError;
  std::shared_ptr<const OdErrorContext> m_previous;
  // The UTF-8 text of the chain from this link, made on the first what(): most errors are
  // caught and handled by their code, and a recovering reader raises thousands a drawing.
  mutable std::once_flag m_whatMade;
  mutable std::string m_what;
};

// A result code with the message table's text for it, or with a text of its own.
class OdErrorContextByCode : public OdErrorContext {
 public:
  explicit OdErrorContextByCode(OdResult code, OdString text = OdString(),
                                std::shared_ptr<const OdErrorContext> previous = {})
      : OdErrorContext(std::move(previous)), m_code(code), m_text(std::move(text)) {}
  OdResult code() const override { return m_code; }
  OdString description() const override;

 private:
  OdResult m_code;
  OdString m_text;
};

class OdError : public std::exception {
 public:
  explicit OdError(OdResult code);
  // A code with a text of its own in place of the message table's.
  OdError(OdResult code, const OdString& description);
  // A text alone: code 313 "Extended error".
  explicit OdError(const OdString& description);
  explicit OdError(std::shared_ptr<const OdErrorContext> context);
  // A new error raised because of `cause`; the cause's context becomes the previous link.
  OdError(OdResult code, const OdError& cause);

  OdResult code() const noexcept;
  // The text of this error's own context.
  OdString description() const;
  // The full text: this context's text, then the text of each previous context on a line of
  // its own.
  OdString describe() const;
  // describe() in UTF-8, made on the first call and kept by the context.
  const char* what() const noexcept override;
  const std::shared_ptr<const OdErrorContext>& context() const noexcept { return m_context; }

 private:
  std::shared_ptr<const OdErrorContext> m_context;  // never null
};

// ---- errors naming an object ------------------------------------------------------------

// A code with the object it concerns: the object's 64-bit handle and a name (the class name of
// the object, or empty). Text: "<message>: <name> (<HANDLE>)", "object" standing in for an
// empty name and the handle in upper-case hexadecimal without leading zeros.
// The database layer derives from it to keep the object id as well.
class OdErrorContextWithId : public OdErrorContext {
 public:
  OdErrorContextWithId(OdResult code, OdUInt64 handle, OdString name,
                       std::shared_ptr<const OdErrorContext> previous = {})
      : OdErrorContext(std::move(previous)), m_code(code), m_handle(handle), m_name(std::move(name)) {}
  OdResult code() const override { return m_code; }
  OdString description() const override;
  OdUInt64 handle() const noexcept { return m_handle; }
  const OdString& name() const noexcept { return m_name; }

 private:
  OdResult m_code;
  OdUInt64 m_handle;
  OdString m_name;
};

class OdError_WithId : public OdError {
 public:
  OdError_WithId(OdResult code, OdUInt64 handle, const OdString& name = OdString());
  explicit OdError_WithId(std::shared_ptr<const OdErrorContextWithId> context);
  OdUInt64 handle() const noexcept;
  OdString name() const;
};

// 104 "Duplicate Record name", naming the record that already has the name.
class OdError_DuplicateRecordName : public OdError_WithId {
 public:
  explicit OdError_DuplicateRecordName(OdUInt64 existingRecordHandle, const OdString& className = OdString())
      : OdError_WithId(eDuplicateRecordName, existingRecordHandle, className) {}
};

// ---- typed errors -------------------------------------------------------------------------

// 63: an object cast to a class it is not. Text "Object of class <from> can't be cast to <to>.".
// The run-time class layer adds a maker that takes the two class descriptors.
class OdError_NotThatKindOfClass : public OdError {
 public:
  OdError_NotThatKindOfClass();
  OdError_NotThatKindOfClass(const OdString& fromClassName, const OdString& toClassName);
};

// 28 "Invalid index".
class OdError_InvalidIndex : public OdError {
 public:
  OdError_InvalidIndex() : OdError(eInvalidIndex) {}
};

// 68 "Invalid ResBuf".
class OdError_InvalidResBuf : public OdError {
 public:
  OdError_InvalidResBuf() : OdError(eInvalidResBuf) {}
};

// 123 "XData size exceeded".
class OdError_XdataSizeExceeded : public OdError {
 public:
  OdError_XdataSizeExceeded() : OdError(eXdataSizeExceeded) {}
};

// 83 "Object improperly read", naming the object whose fields did not read back.
class OdError_DwgObjectImproperlyRead : public OdError_WithId {
 public:
  explicit OdError_DwgObjectImproperlyRead(OdUInt64 handle = 0, const OdString& className = OdString())
      : OdError_WithId(eDwgObjectImproperlyRead, handle, className) {}
};

// ---- file errors --------------------------------------------------------------------------

// A code with the file it concerns. Text: "<message>: <file name>" ("<message>" alone without
// a name).
class OdErrorContextWithFile : public OdErrorContext {
 public:
  OdErrorContextWithFile(OdResult code, OdString fileName,
                         std::shared_ptr<const OdErrorContext> previous = {})
      : OdErrorContext(std::move(previous)), m_code(code), m_fileName(std::move(fileName)) {}
  OdResult code() const override { return m_code; }
  OdString description() const override;
  const OdString& fileName() const noexcept { return m_fileName; }

 private:
  OdResult m_code;
  OdString m_fileName;
};

class OdError_FileException : public OdError {
 public:
  OdError_FileException(OdResult code, const OdString& fileName);
  OdString fileName() const;
};

// 46 "Unexpected end of file".
class OdError_EndOfFile : public OdError_FileException {
 public:
  explicit OdError_EndOfFile(const OdString& fileName = OdString()) : OdError_FileException(eEndOfFile, fileName) {}
};
// 48 "Can't open file".
class OdError_CantOpenFile : public OdError_FileException {
 public:
  explicit OdError_CantOpenFile(const OdString& fileName) : OdError_FileException(eCantOpenFile, fileName) {}
};
// 50 "File write error".
class OdError_FileWriteError : public OdError_FileException {
 public:
  explicit OdError_FileWriteError(const OdString& fileName) : OdError_FileException(eFileWriteError, fileName) {}
};
// 57 "File not found".
class OdError_FileNotFound : public OdError_FileException {
 public:
  explicit OdError_FileNotFound(const OdString& fileName) : OdError_FileException(eFileNotFound, fileName) {}
};

// ---- system variable errors ---------------------------------------------------------------

// A value refused by a system variable's setter; code 5 "Invalid input". The text depends on
// what is known about the refusal:
//   integer range  "Requires an integer between %d and %d." ("Requires %d or %d only." when the
//                  upper limit is the lower one plus 1)
//   real range     "Requires a real between %g and %g."
//   no range       "Cannot set %s to that value." with the variable's name
class OdInvalidSysvarValueErrCtx : public OdErrorContext {
 public:
  enum class Limits { kNone, kInteger, kReal };
  explicit OdInvalidSysvarValueErrCtx(OdString name) : m_name(std::move(name)) {}
  OdInvalidSysvarValueErrCtx(OdString name, OdInt32 lower, OdInt32 upper);
  OdInvalidSysvarValueErrCtx(OdString name, double lower, double upper);
  OdResult code() const override { return eInvalidInput; }
  OdString description() const override;
  const OdString& name() const noexcept { return m_name; }
  Limits limits() const noexcept { return m_limits; }
  double lowerLimit() const noexcept { return m_lower; }
  double upperLimit() const noexcept { return m_upper; }

 private:
  OdString m_name;
  Limits m_limits = Limits::kNone;
  double m_lower = 0.0;  // exact for every 32-bit integer limit
  double m_upper = 0.0;
};

class OdError_InvalidSysvarValue : public OdError {
 public:
  explicit OdError_InvalidSysvarValue(const OdString& name);
  explicit OdError_InvalidSysvarValue(std::shared_ptr<const OdInvalidSysvarValueErrCtx> context);
  OdString name() const;
};

// A variable name that a file names but the reader does not know: code 5, text message 655
// "Unknown System Variable %ls" with the name.
class OdErrorContextUnknownSysvar : public OdErrorContext {
 public:
  explicit OdErrorContextUnknownSysvar(OdString name) : m_name(std::move(name)) {}
  OdResult code() const override { return eInvalidInput; }
  OdString description() const override;
  const OdString& name() const noexcept { return m_name; }

 private:
  OdString m_name;
};

class OdError_UnknownSysvar : public OdError {
 public:
  explicit OdError_UnknownSysvar(const OdString& name);
  OdString name() const;
};

OdError_InvalidSysvarValue makeInvalidSysvarValueError(const OdString& name);
OdError_InvalidSysvarValue makeInvalidSysvarIntRangeError(const OdString& name, OdInt32 lower, OdInt32 upper);
OdError_InvalidSysvarValue makeInvalidSysvarRealRangeError(const OdString& name, double lower, double upper);
OdError_UnknownSysvar makeUnknownSysvarError(const OdString& name);

// Throws OdError_InvalidIndex; for templates that should not carry the throw inline.
[[noreturn]] void odThrowInvalidIndex();
