/*
 * Builds the kernel's exceptions and their texts. An OdError holds a shared, constant context,
 * which carries the result code and composes the description. The constructors differ in the
 * context they create, and the base class makes sure there is one. Typed errors read their extra
 * values, such as a handle or a file name, back out of the context by a cast. A context can lead
 * to a previous one, and describe() follows these links to tell the whole chain.
 */
#include "platform/kernel/OdError.h"

#include <charconv>

#include "platform/kernel/OdMessageTable.h"

namespace {

// Upper-case hexadecimal without leading zeros: 0x2af gives "2AF" and 0 gives "0". A 64-bit value
// needs at most 16 digits, so the buffer is always large enough. to_chars writes no terminator,
// hence the explicit length.
OdString hexText(OdUInt64 value) {
  char buf[20];
  auto res = std::to_chars(buf, buf + sizeof(buf), value, 16);
  for (char* p = buf; p != res.ptr; ++p) {
    if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 32);
  }
  return OdString::fromUtf8(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

// Null when the error holds another kind of context, so callers test the result before they read
// from it.
template <class Context>
const Context* contextAs(const OdError& error) {
  return dynamic_cast<const Context*>(error.context().get());
}

}  // namespace

[[noreturn]] void odThrowInvalidIndex() { throw OdError_InvalidIndex(); }

// ---- OdError ------------------------------------------------------------------------------

OdString OdErrorContextByCode::description() const { return m_text.isEmpty() ? odResultText(m_code) : m_text; }

OdError::OdError(OdResult code) : OdError(std::make_shared<OdErrorContextByCode>(code)) {}

OdError::OdError(OdResult code, const OdString& description)
    : OdError(std::make_shared<OdErrorContextByCode>(code, description)) {}

// A text without a code of its own is reported under eExtendedError.
OdError::OdError(const OdString& description)
    : OdError(std::make_shared<OdErrorContextByCode>(eExtendedError, description)) {}

// The empty text makes the new context describe itself by the text of its code. The cause's
// context is handed on, not copied.
OdError::OdError(OdResult code, const OdError& cause)
    : OdError(std::make_shared<OdErrorContextByCode>(code, OdString(), cause.context())) {}

// The other OdError constructors end up here. A null context is replaced by one with eNullPtr,
// which lets code(), description() and what() use m_context without a test.
OdError::OdError(std::shared_ptr<const OdErrorContext> context) : m_context(std::move(context)) {
  if (!m_context) m_context = std::make_shared<OdErrorContextByCode>(eNullPtr);
}

OdResult OdError::code() const noexcept { return m_context->code(); }

OdString OdError::description() const { return m_context->description(); }

// Joins the descriptions with line breaks, this error's own first and then each earlier one. With
// the bound of 64 the text holds at most 65 descriptions.
OdString OdError::describe() const {
  OdString text = m_context->description();
  // Chains are short; the bound only guards against a context that links back to itself.
  int depth = 0;
  for (auto ctx = m_context->previous(); ctx && depth < 64; ctx = ctx->previous(), ++depth) {
    text += u'\n';
    text += ctx->description();
  }
  return text;
}

// The returned pointer must outlive the call, so the text is stored in the context and stays valid
// as long as the context does. call_once lets several threads ask at the same time and builds the
// text once. If building it throws, the flag stays unset, this call answers the fixed text and a
// later call tries again.
const char* OdError::what() const noexcept {
  const OdErrorContext& head = *m_context;
  try {
    std::call_once(head.m_whatMade, [&] { head.m_what = describe().toUtf8(); });
  } catch (...) {
    return "OdError";  // no text to be had: a fixed one
  }
  return head.m_what.c_str();
}

// ---- with id ----------------------------------------------------------------------------

OdString OdErrorContextWithId::description() const {
  // With a result text "T", no name and handle 0x1F this gives "T: <object> (1F)".
  OdString text = odResultText(m_code);
  text += u": <";
  text += m_name.isEmpty() ? OdString(u"object") : m_name;
  text += u"> (";
  text += hexText(m_handle);
  text += u")";
  return text;
}

OdError_WithId::OdError_WithId(OdResult code, OdUInt64 handle, const OdString& name)
    : OdError(std::make_shared<OdErrorContextWithId>(code, handle, name)) {}

OdError_WithId::OdError_WithId(std::shared_ptr<const OdErrorContextWithId> context) : OdError(std::move(context)) {}

OdUInt64 OdError_WithId::handle() const noexcept {
  const auto* ctx = contextAs<OdErrorContextWithId>(*this);
  // An error built from a null context got a plain code context from OdError, so the cast fails
  // and the handle is 0.
  return ctx ? ctx->handle() : 0;
}

OdString OdError_WithId::name() const {
  const auto* ctx = contextAs<OdErrorContextWithId>(*this);
  return ctx ? ctx->name() : OdString();
}

// ---- typed errors -----------------------------------------------------------------------

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdString& fromClassName, const OdString& toClassName)
    : OdError(eNotThatKindOfClass,
              OdString().format(u"Object of class %ls can't be cast to %ls.", fromClassName.c_str(), toClassName.c_str())) {}

// ---- files ------------------------------------------------------------------------------

OdString OdErrorContextWithFile::description() const {
  OdString text = odResultText(m_code);
  // Without a file name the result text stands alone, with no trailing colon.
  if (!m_fileName.isEmpty()) {
    text += u": ";
    text += m_fileName;
  }
  return text;
}

OdError_FileException::OdError_FileException(OdResult code, const OdString& fileName)
    : OdError(std::make_shared<OdErrorContextWithFile>(code, fileName)) {}

OdString OdError_FileException::fileName() const {
  const auto* ctx = contextAs<OdErrorContextWithFile>(*this);
  return ctx ? ctx->fileName() : OdString();
}

// ---- system variables -------------------------------------------------------------------

OdInvalidSysvarValueErrCtx::OdInvalidSysvarValueErrCtx(OdString name, OdInt32 lower, OdInt32 upper)
    : m_name(std::move(name)), m_limits(Limits::kInteger), m_lower(lower), m_upper(upper) {}

OdInvalidSysvarValueErrCtx::OdInvalidSysvarValueErrCtx(OdString name, double lower, double upper)
    : m_name(std::move(name)), m_limits(Limits::kReal), m_lower(lower), m_upper(upper) {}

// Range errors state only their limits; the variable's name enters the text just when no limits
// were given. name() answers it in both cases.
OdString OdInvalidSysvarValueErrCtx::description() const {
  switch (m_limits) {
    case Limits::kInteger: {
      const auto lo = static_cast<OdInt32>(m_lower);
      const auto hi = static_cast<OdInt32>(m_upper);
      // Neighbouring limits such as 0 and 1 take message 820, while 0 and 5 take 818. The sum is
      // done in 64 bits because adding 1 to the largest OdInt32 would overflow.
      const bool pair = static_cast<OdInt64>(hi) == static_cast<OdInt64>(lo) + 1;
      return odFormatMessage(pair ? 820 : 818, lo, hi);
    }
    case Limits::kReal:
      return odFormatMessage(819, m_lower, m_upper);
    case Limits::kNone:
      break;
  }
  const std::string name = m_name.toUtf8();
  return odFormatMessage(839, name.c_str());
}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(const OdString& name)
    : OdError(std::make_shared<OdInvalidSysvarValueErrCtx>(name)) {}

OdError_InvalidSysvarValue::OdError_InvalidSysvarValue(std::shared_ptr<const OdInvalidSysvarValueErrCtx> context)
    : OdError(std::move(context)) {}

OdString OdError_InvalidSysvarValue::name() const {
  const auto* ctx = contextAs<OdInvalidSysvarValueErrCtx>(*this);
  return ctx ? ctx->name() : OdString();
}

OdString OdErrorContextUnknownSysvar::description() const { return odFormatMessage(655, m_name.c_str()); }

OdError_UnknownSysvar::OdError_UnknownSysvar(const OdString& name)
    : OdError(std::make_shared<OdErrorContextUnknownSysvar>(name)) {}

OdString OdError_UnknownSysvar::name() const {
  const auto* ctx = contextAs<OdErrorContextUnknownSysvar>(*this);
  return ctx ? ctx->name() : OdString();
}

OdError_InvalidSysvarValue makeInvalidSysvarValueError(const OdString& name) { return OdError_InvalidSysvarValue(name); }

// The type of the limits picks the context's constructor and with it the message. Limits of 0 and
// 1 passed here give message 820, but 0.0 and 1.0 passed to the real version give 819.
OdError_InvalidSysvarValue makeInvalidSysvarIntRangeError(const OdString& name, OdInt32 lower, OdInt32 upper) {
  return OdError_InvalidSysvarValue(std::make_shared<OdInvalidSysvarValueErrCtx>(name, lower, upper));
}

OdError_InvalidSysvarValue makeInvalidSysvarRealRangeError(const OdString& name, double lower, double upper) {
  return OdError_InvalidSysvarValue(std::make_shared<OdInvalidSysvarValueErrCtx>(name, lower, upper));
}

OdError_UnknownSysvar makeUnknownSysvarError(const OdString& name) { return OdError_UnknownSysvar(name); }
