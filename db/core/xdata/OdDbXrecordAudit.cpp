// The audit of an xrecord: a merge style no clone can use, and data items whose group code an
// xrecord cannot hold (outside 1 to 4999, or of no known form).
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbAuditInfo.h"

void OdDbXrecord::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  OdDbXrecordImpl* impl = OdDbXrecordImpl::getImpl(this);
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(this);
  const auto report = [&](const OdString& value, const OdString& rule, const OdString& fixText) {
    auditInfo->printError(name, value, rule, fixText);
    auditInfo->addErrorsFound(1);
    if (!fix) return false;
    assertWriteEnabled();
    auditInfo->addErrorsFixed(1);
    return true;
  };
  if (impl->m_mergeStyle < 0 || impl->m_mergeStyle > 5) {
    OdString value, rule, fixText;
    value.format(u"Duplicate record cloning (merge) flag (%d)", int(impl->m_mergeStyle));
    rule.format(u"Not %d..%d", 0, 5);
    fixText.format(u"Set to %d", 1);
    if (report(value, rule, fixText)) impl->m_mergeStyle = 1;
  }
  for (const OdResBuf* item = impl->data().get(); item; item = item->next()) {
    const int code = item->restype();
    if (code >= 1 && code <= 4999 && odDxfGroupCodeType(code) != OdDxfCode::kInvalid) continue;
    if (report(u"XRecord contains invalid groupcode", u"Invalid", u"Removed"))
      impl->setData(OdResBufPtr());
    break;
  }
}
