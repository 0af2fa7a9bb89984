#include "db/core/object/OdDbObjectReactor.h"

#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdRxOverruleCount.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDatabaseReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbObjectOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPropertiesOverrule, OdRxOverrule)

void OdDbObjectReactor::copied(const OdDbObject*, const OdDbObject*) {}
void OdDbObjectReactor::erased(const OdDbObject*, bool) {}
void OdDbObjectReactor::goodbye(const OdDbObject*) {}
void OdDbObjectReactor::openedForModify(const OdDbObject*) {}
void OdDbObjectReactor::modified(const OdDbObject*) {}
void OdDbObjectReactor::modifiedGraphics(const OdDbObject*) {}
void OdDbObjectReactor::subObjModified(const OdDbObject*, const OdDbObject*) {}
void OdDbObjectReactor::modifyUndone(const OdDbObject*) {}
void OdDbObjectReactor::modifiedXData(const OdDbObject*) {}
void OdDbObjectReactor::unappended(const OdDbObject*) {}
void OdDbObjectReactor::reappended(const OdDbObject*) {}
void OdDbObjectReactor::objectClosed(const OdDbObjectId&) {}

void OdDbDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectUnAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectReAppended(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectModified(const OdDbDatabase*, const OdDbObject*) {}
void OdDbDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject*, bool) {}
void OdDbDatabaseReactor::headerSysVarWillChange(const OdDbDatabase*, const OdString&) {}
void OdDbDatabaseReactor::headerSysVarChanged(const OdDbDatabase*, const OdString&) {}
void OdDbDatabaseReactor::headerSysVar_TILEMODE_WillChange(const OdDbDatabase*) {}
void OdDbDatabaseReactor::headerSysVar_TILEMODE_Changed(const OdDbDatabase*) {}
void OdDbDatabaseReactor::goodbye(const OdDbDatabase*) {}
void OdDbDatabaseReactor::changeBracketOpened(const OdDbDatabase*) {}
void OdDbDatabaseReactor::changeBracketClosed(const OdDbDatabase*) {}
void OdDbDatabaseReactor::changeBracketAborted(const OdDbDatabase*) {}

OdResult OdDbObjectOverrule::open(OdDbObject* subject, OdDb::OpenMode mode) { return subject->openHook(mode); }
OdResult OdDbObjectOverrule::close(OdDbObject* subject) {
  subject->closeHook();
  return eOk;
}
OdResult OdDbObjectOverrule::erase(OdDbObject* subject, bool erasing) { return subject->eraseHook(erasing); }
