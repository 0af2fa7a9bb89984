// The audit of an MPolygon: a degenerate-loop count above the loops it has, and an MPolygon
// without loops, which has nothing to show and is removed when the audit fixes.
#include "db/entities/hatches/OdDbMPolygon.h"
#include "platform/filers/OdDbAuditInfo.h"

void OdDbMPolygon::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  OdDbMPolygonImpl* impl = mpolygonImpl();
  const bool fix = auditInfo->wantsFixes();
  const size_t loops = impl->fill().m_loops.size();
  if (loops > 0 && OdInt64(loops) < impl->m_degenerateLoopCount) {
    OdString value, rule;
    value.format(u"Degenerate loops %d", int(impl->m_degenerateLoopCount));
    rule.format(u"Not 0..%d", int(loops));
    auditInfo->printError(odDbGetObjectName(this), value, rule, OdString(u"Set to 0"));
    auditInfo->addErrorsFound(1);
    if (fix) {
      assertWriteEnabled();
      impl->m_degenerateLoopCount = 0;
      auditInfo->addErrorsFixed(1);
    }
  }
  if (loops == 0) {
    auditInfo->printError(odDbGetObjectName(this), OdString(u"No Closed Hatch Boundary Loops"),
                          OdString(u"Invalid"), OdString(u"Removed"));
    auditInfo->addErrorsFound(1);
    if (fix && isInDatabase()) {
      assertWriteEnabled();
      if (setErasedState(true) == eOk) auditInfo->addErrorsFixed(1);
    }
  }
}
