// Listeners of database objects: transient reactors attached to one object by pointer, and
// database reactors attached to a database, which hear the object events of all its objects.
// Every event is empty in the bases. Persistent reactors (objects attached by id) hear the same
// events through OdDbObject's notification operations.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbObject;
class OdDbEntity;

class OdDbObjectReactor : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbObjectReactor);

  // The source object was copied into `newObject`.
  virtual void copied(const OdDbObject* object, const OdDbObject* newObject);
  virtual void erased(const OdDbObject* object, bool erasing);
  // The object is about to be deleted from memory (transient reactors only).
  virtual void goodbye(const OdDbObject* object);
  // The object is changed for the first time in this open.
  virtual void openedForModify(const OdDbObject* object);
  virtual void modified(const OdDbObject* object);
  virtual void modifiedGraphics(const OdDbObject* object);
  // An object owned by the object was modified.
  virtual void subObjModified(const OdDbObject* object, const OdDbObject* subObject);
  virtual void modifyUndone(const OdDbObject* object);
  virtual void modifiedXData(const OdDbObject* object);
  // An append was undone.
  virtual void unappended(const OdDbObject* object);
  // An un-append was undone.
  virtual void reappended(const OdDbObject* object);
  virtual void objectClosed(const OdDbObjectId& objectId);
};
using OdDbObjectReactorPtr = OdSmartPtr<OdDbObjectReactor>;

class OdDbDatabaseReactor : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDatabaseReactor);

  virtual void objectAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectReAppended(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectOpenedForModify(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectModified(const OdDbDatabase* database, const OdDbObject* object);
  virtual void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased);
  // Header-variable events (sent by the database and the header-variable setters).
  virtual void headerSysVarWillChange(const OdDbDatabase* database, const OdString& name);
  virtual void headerSysVarChanged(const OdDbDatabase* database, const OdString& name);
  // The same two events for TILEMODE alone (after the generic slot): the switch between model
  // and paper space that makes another layout current.
  virtual void headerSysVar_TILEMODE_WillChange(const OdDbDatabase* database);
  virtual void headerSysVar_TILEMODE_Changed(const OdDbDatabase* database);
  // The database is about to be destroyed; the last event a database reactor hears.
  virtual void goodbye(const OdDbDatabase* database);
  // A bracket of changes that belong together opened, closed, or left by an abort (the changes
  // made inside stay; the bracket only tells that they were not completed as one).
  virtual void changeBracketOpened(const OdDbDatabase* database);
  virtual void changeBracketClosed(const OdDbDatabase* database);
  virtual void changeBracketAborted(const OdDbDatabase* database);
};
using OdDbDatabaseReactorPtr = OdSmartPtr<OdDbDatabaseReactor>;

// Object overrules that the dispatchers of OdDbObject consult (kind 1 and 2 of the overrule
// chains). Overruling is off in this program, so the object's own operations always run.
#include "platform/kernel/OdRxOverrule.h"
#include "platform/kernel/OdRxOverruleCount.h"

class OdDbObjectOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbObjectOverrule);
  bool isApplicable(const OdRxObject*) const override { return false; }
  // Each answers the subject's own operation in the base; overrides may refuse.
  virtual OdResult open(OdDbObject* subject, OdDb::OpenMode mode);
  virtual OdResult close(OdDbObject* subject);
  virtual OdResult erase(OdDbObject* subject, bool erasing);
};

// The properties overrule (kind 2) with the entity's list operation.
class OdDbPropertiesOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPropertiesOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual void list(const OdDbEntity* entity);
};

// The first overrule of the kind's chain for the object's class that applies to it, or null.
// Every open and close of an object asks; nearly always no class has an overrule at all, which
// is known in line without entering the search.
inline OdRxOverrule* odFindApplicableOverrule(const OdRxObject* object, int kind) {
  if (!odRxAnyOverruleAttached()) return nullptr;
  return OdRxOverrule::findApplicable(object, kind);
}
