#include "platform/dxf/OdDxfReadError.h"

#include <string>

#include "platform/kernel/OdMessageTable.h"

namespace {

OdString readErrorText(OdResult code, OdUInt64 where, bool binary, const OdString& detail) {
  OdString text = odResultText(code);
  text += OdString(binary ? " at byte " : " at line ");
  text += OdString(std::to_string(where));
  if (!detail.isEmpty()) {
    text += OdString(": ");
    text += detail;
  }
  return text;
}

}  // namespace

OdDxfReadError::OdDxfReadError(OdResult code, OdUInt64 where, bool binary, const OdString& detail)
    : OdError(code, readErrorText(code, where, binary, detail)), m_where(where), m_binary(binary), m_detail(detail) {}
