// The audit of a table: the block reference's (a table without a block of its own passes over
// the block), then its table style, which must open as a table style; a fixing audit gives a
// table without one the drawing's current table style.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {

bool auditOpensAsTableStyle(const OdDbObjectId& id) {
  if (id.isNull()) return false;
  try {
    OdDbObjectPtr object;
    return id.tryOpenReferenced(object, OdDb::kForRead) == eOk &&
           !OdDbTableStyle::cast(object.get()).isNull();
  } catch (const OdError&) {
    return false;
  }
}

}  // namespace

void OdDbTable::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  if (!auditInfo) return;
  if (blockTableRecord().isNull()) {
    // A table without a block of its own draws from its cells and makes its block when it is
    // changed: no block is no error here (a stand-in block would hide the cells).
    OdDbEntity::auditObject(auditInfo);
    tImpl()->fixScaleFactors(this, auditInfo, auditInfo->wantsFixes());
  } else {
    OdDbBlockReference::auditObject(auditInfo);
  }
  const OdDbObjectId styleId = tImpl()->m_tableStyleId;
  if (auditOpensAsTableStyle(styleId)) return;
  OdString what;
  what.format(u"TableStyle (%ls)", OdDbHandle(styleId.handle()).ascii().c_str());
  auditInfo->printError(this, what, OdString(u"Invalid"), OdString(u"Set to Default"));
  auditInfo->addErrorsFound(1);
  if (!auditInfo->wantsFixes()) return;
  assertWriteEnabled();
  tImpl()->m_tableStyleId = tImpl()->content().tableStyleId = db->getCTABLESTYLE();
  auditInfo->addErrorsFixed(1);
}
