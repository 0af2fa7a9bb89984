// The checks a shape passes before it is kept: the audit of a recover read and the save's
// refusal of a shape without a name.
#include "db/annotation/text/OdDbShape.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdMessageTable.h"

void OdDbShape::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  if (!auditInfo) return;
  const OdDbShapeImpl* impl = shapeImpl();
  bool damaged = false;
  auto report = [&](int message) {
    auditInfo->addErrorsFound(1);
    auditInfo->printError(odDbGetObjectName(this), odFormatMessage(message), odFormatMessage(508),
                          odFormatMessage(527));
    if (auditInfo->wantsFixes()) auditInfo->addErrorsFixed(1);
    damaged = true;
  };
  if (impl->m_styleId.isNull()) report(713);
  if (impl->m_shapeNumber == 0) report(714);
  if (damaged && auditInfo->wantsFixes()) {
    assertWriteEnabled();
    // An object outside any database has nothing to be erased from: it stays as it is.
    if (!selfId().isNull()) setErasedState(true);
  }
}

bool OdDbShape::writeToDwgFiler(OdDbDwgFiler* filer) const {
  if (!filer || filer->filerType() == OdDb::kBagFiler || !shapeName().isEmpty()) return true;
  OdDbDatabase* db = filer->database();
  if (!db) db = hostDatabase();
  if (db && db->appServices()) {
    const OdDbObjectId styleId = shapeImpl()->m_styleId;
    OdDbObjectPtr style = styleId.isNull() ? OdDbObjectPtr() : styleId.openObject();
    const OdDbTextStyleTableRecord* record = OdDbTextStyleTableRecord::cast(style.get()).get();
    db->appServices()->warning(record ? odFormatMessage(715, record->fileName().c_str())
                                      : odFormatMessage(713));
  }
  return false;
}
