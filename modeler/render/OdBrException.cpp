#include "modeler/render/OdBrException.h"

OdString OdBrErrorContext::description() const {
  OdString text;
  text.format(u"BREP error %d", m_brepCode);
  return text;
}

OdBrException::OdBrException(int brepCode)
    : OdError(std::make_shared<const OdBrErrorContext>(brepCode)) {}

int OdBrException::brepCode() const noexcept {
  return static_cast<const OdBrErrorContext&>(*context()).brepCode();
}
