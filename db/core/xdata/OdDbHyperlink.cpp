#include "db/core/xdata/OdDbHyperlink.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHyperlinkCollection, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEntityHyperlinkPE, OdRxObject)

OdString OdDbHyperlinkImpl::displayString() const {
  if (!m_description.isEmpty()) return m_description;
  if (!m_subLocation.isEmpty()) return m_name + OdString(u" - ") + m_subLocation;
  return m_name;
}

void odDbRegisterHyperlinkClasses() {
  if (!OdDbHyperlinkCollection::desc()) OdDbHyperlinkCollection::rxInitClass();
  if (!OdDbEntityHyperlinkPE::desc()) OdDbEntityHyperlinkPE::rxInitClass();
}

void odDbUnregisterHyperlinkClasses() {
  if (OdDbEntityHyperlinkPE::desc()) OdDbEntityHyperlinkPE::rxUninitClass();
  if (OdDbHyperlinkCollection::desc()) OdDbHyperlinkCollection::rxUninitClass();
}
