/*
 * Reports a missing default object to the audit and, when fixing, creates it. The table check does
 * its own looking; the linetype function makes no search and relies on the caller having found the
 * record missing. Both report first, so the finding is recorded even when nothing is repaired.
 */
#include "db/core/object/OdDbAuditEnsure.h"

#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

OdDbObjectId odEnsureSymbolTable(OdDbDatabase* database, OdDbAuditInfo* auditInfo, bool fix,
                                 OdDbObjectId& tableId, OdRxClass* tableClass) {
  if (!database || !tableClass) throw OdError(eNullObjectPointer);
  {
    // An object of another class counts as missing too. The inner scope releases it before the id
    // is replaced.
    OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
    if (!table.isNull() && table->isKindOf(tableClass)) return tableId;
  }
  if (auditInfo) {
    auditInfo->addErrorsFound(1);
    OdString value;
    value.format(u"Missing Symbol Table \"%ls\"", tableClass->name().c_str());
    auditInfo->printError(OdString(u"Database"), value, OdString(), OdString(u"Created"));
  }
  if (!fix) throw OdError(OdString(u"Missing Symbol Table"));
  OdRxObjectPtr made = tableClass->create();
  OdDbObjectPtr table = OdDbObject::cast(made.get());
  // Raised before the id is assigned, so a class that makes no database object leaves the caller's
  // id unchanged.
  if (table.isNull()) throw OdError_NotThatKindOfClass();
  tableId = database->addObjectWithOwner(table.get(), OdDbObjectId());
  if (auditInfo) auditInfo->addErrorsFixed(1);
  return tableId;
}

OdDbObjectId odEnsureLinetypeRecord(OdDbAuditInfo* auditInfo, OdDbObject* linetypeTable, const OdString& name,
                                    const OdString& description, bool fix) {
  if (auditInfo) {
    auditInfo->addErrorsFound(1);
    OdString value;
    value.format(u"LineType %ls missing", name.c_str());
    const OdString tableName = linetypeTable && linetypeTable->isA() ? linetypeTable->isA()->name() : OdString();
    auditInfo->printError(tableName, value, OdString(), OdString(u"Created"));
  }
  // A null table is still reported above, with an empty table name, but ends here even when
  // fixing.
  if (!fix || !linetypeTable) return OdDbObjectId();
  OdDbRecordTable* table = OdDbCore::asTable(linetypeTable);
  OdDbObjectPtr record = OdDbCore::newObjectOfClass(u"AcDbLinetypeTableRecord");
  OdDbCore::asNamedRecord(record.get())->setRecordName(name);
  odDbDefaultContent().setLinetypeComments(record.get(), description);
  return table->addRecord(record.get());
}
