/*
 * Audits a layer table so that layer "0" exists and stands at index 0. The base class audit runs
 * first, even without audit info; then a missing "0" is created and a misplaced one moved, but
 * only when the audit wants fixes. Both checks share one error count.
 */
#include "db/symboltables/styles/OdDbLayerTable.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayerTable, OdDbSymbolTable, OdDbLayerTableImpl, u"AcDbLayerTable")

void OdDbLayerTable::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbSymbolTable::auditObject(auditInfo);
  if (!auditInfo) return;
  OdDbSymbolTableImpl* table = tableImpl();
  const bool fix = auditInfo->wantsFixes();
  const OdString self = odDbGetObjectName(this);
  int errors = 0;
  OdDbObjectId zero = table->findIdOfName(u"0", false);
  if (zero.isNull()) {
    ++errors;
    auditInfo->printError(self, u"Layer 0 missing", u"Invalid", u"Created");
    if (fix) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(u"0");
      if (!isOpenForWriteFlag()) upgradeToWrite();
      zero = addRecord(layer.get());
      // The new layer plots with the dictionary's default style.
      OdDbObjectPtr reopened = zero.openObject(OdDb::kForWrite);
      // The returned id is dropped on purpose: the getter stores the resolved default in the
      // record as a side effect.
      if (OdDbLayerTableRecordPtr made = OdDbLayerTableRecord::cast(reopened.get())) made->plotStyleNameId();
      if (OdDbDatabase* db = hostDatabase())
        OdDbDatabaseImpl::getImpl(db)->m_caches[OdDbDatabaseImpl::kLayerZero] = zero;
    }
  }
  // Also covers the layer just created, if it was not placed first. Without fixes a missing "0"
  // leaves the id null and this check is skipped.
  if (!zero.isNull() && (table->m_items.empty() || table->m_items[0] != zero)) {
    // For items A, B, "0" this stops at 2, the index reported.
    OdUInt32 at = 0;
    while (at < table->m_items.size() && table->m_items[at] != zero) ++at;
    ++errors;
    OdString value, rule, fixText;
    value.format(u"Layer 0 has invalid index %d", int(at));
    rule.format(u"Not %d", 0);
    fixText.format(u"Set to %d", 0);
    auditInfo->printError(self, value, rule, fixText);
    if (fix) {
      if (!isOpenForWriteFlag()) upgradeToWrite();
      table->reinsertRecord(zero);
    }
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}
