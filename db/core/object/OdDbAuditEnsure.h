// Checks the audit of a database's default objects leans on: a symbol table that must exist and
// a linetype record that must exist. Each reports what it finds missing to the audit and makes
// it when the audit fixes errors.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbObject;
class OdRxClass;

// The symbol table `tableId` when it opens as an object of `tableClass`. Otherwise an error is
// counted and reported ("Database", "Missing Symbol Table \"<class name>\"", "", "Created");
// without `fix` the error "Missing Symbol Table" is raised, with it a new table of the class is
// made resident in the database with no owner, stored in `tableId`, counted as fixed and
// answered.
OdDbObjectId odEnsureSymbolTable(OdDbDatabase* database, OdDbAuditInfo* auditInfo, bool fix,
                                 OdDbObjectId& tableId, OdRxClass* tableClass);

// Reports a linetype record `name` missing from `linetypeTable` (an error counted and reported
// as the table's, "LineType <name> missing", "", "Created"); with `fix` a record of that name
// and description is added to the table (open for write) and its id answered, else the null id.
OdDbObjectId odEnsureLinetypeRecord(OdDbAuditInfo* auditInfo, OdDbObject* linetypeTable, const OdString& name,
                                    const OdString& description, bool fix);
