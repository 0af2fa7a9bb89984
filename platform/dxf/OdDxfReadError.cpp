#include "platform/dxf/OdDxfReadError.h"
#include <memory>
#include <string>
#include "platform/dxf/OdDxfMessageText.h"
#include "platform/kernel/OdMessageTable.h"

OdString odDxfReadErrorText(OdResult code, OdUInt64 where, bool binary, const OdString& detail) {
  OdDxfMessageText text;
  if (const OdChar* known = odMessageTemplate(code))
    text << std::u16string_view(known);
  else
    text << odResultText(code);
  text << std::string_view(binary ? " at byte " : " at line ") << OdUInt64(where);
  if (!detail.isEmpty()) text << std::string_view(": ") << detail;
  return text.text();
}

namespace {

// The error's text is made when asked for: a recovering read notes the text of at most its first
// issues, and goes past thousands of bad lines in a garbled file.
class DxfReadErrorContext : public OdErrorContext {
 public:
  DxfReadErrorContext(OdResult code, OdUInt64 where, bool binary, const OdString& detail)
      : m_code(code), m_where(where), m_binary(binary), m_detail(detail) {}
  OdResult code() const override { return m_code; }
  OdString description() const override { return odDxfReadErrorText(m_code, m_where, m_binary, m_detail); }

 private:
  OdResult m_code;
  OdUInt64 m_where;
  bool m_binary;
  OdString m_detail;
};

}  // namespace

OdDxfReadError::OdDxfReadError(OdResult code, OdUInt64 where, bool binary, const OdString& detail)
    : OdError(std::make_shared<const DxfReadErrorContext>(code, where, binary, detail)),
      m_where(where),
      m_binary(binary),
      m_detail(detail) {}
