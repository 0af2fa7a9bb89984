// What objects, ids and stubs ask of the database they live in. Every stub carries a pointer to
// its database's link, so the object base reaches the id map, the undo filer and the database
// reactors without depending on the database class. The database implementation implements
// this interface; the defaults describe a database without undo, locking or tables.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDatabaseReactor;
class OdDbIdMap;
class OdDbMutexPool;
class OdDbObject;
class OdDbUndoFiler;

class OdDbDatabaseLink {
 public:
  virtual ~OdDbDatabaseLink() = default;

  // The database this link belongs to (the first argument of every database event).
  virtual OdDbDatabase* linkedDatabase() const = 0;
  // The database's map from handle to stub.
  virtual OdDbIdMap* idMap() const = 0;

  // ---- undo ----
  // The undo filer, or null when undo is not recorded.
  virtual OdDbUndoFiler* undoFiler() const { return nullptr; }
  virtual OdInt32 currentUndoStep() const { return 0; }
  // The object was changed for the first time at the current transaction level: the database
  // holds it until the outermost transaction ends.
  virtual void enterTransaction(OdDbObject* /*object*/) {}
  // Undo recording is blocked for the whole database.
  virtual bool isUndoBlocked() const { return false; }
  // The database asks every change to record the whole object state.
  virtual bool wantsFullUndoRecord() const { return false; }
  // The host services enable recording the position of an erased object in its owner.
  virtual bool recordsErasePosition() const { return false; }

  // ---- threads and loading ----
  // 0 single-threaded, 1 multi-threaded drawing, 2 multi-threaded loading.
  virtual int multiThreadMode() const { return 0; }
  // Objects are read from the file on demand.
  virtual bool readsObjectsOnDemand() const { return false; }
  // Mode 2: a release that leaves more than the stub's reference may just decrement.
  virtual bool allowsPlainRelease() const { return false; }
  // Mode 1: the per-object locks; null when the database keeps none.
  virtual OdDbMutexPool* objectLocks() const { return nullptr; }
  // Objects a reader has just filled may close without their events and undo
  // (OdDbObject::releaseAfterRead): the database is being loaded on one thread, records no undo
  // and has no database reactor.
  virtual bool closesReadObjectsPlainly() const { return false; }

  // ---- bookkeeping ----
  // The registered database reactors; null when the database has none.
  virtual const OdArray<OdDbDatabaseReactor*>* databaseReactors() const { return nullptr; }
  // Sets the database's modified bit (change-state bit 0x4).
  virtual void markDatabaseModified() {}
  // Adds to the running total of stored-copy values of objects dropped for good.
  virtual void addDroppedStoredCopy(OdUInt64 /*value*/) {}
  // An object was un-erased: caches that may have forgotten it are reset.
  virtual void objectUnerased(const OdDbObjectId& /*id*/) {}
  // A warning for the host application (its warnText).
  virtual void warning(const OdString& /*text*/) {}

  // ---- standard objects ----
  virtual OdDbObjectId namedObjectsDictionaryId() const { return OdDbObjectId(); }
  virtual OdDbObjectId regAppTableId() const { return OdDbObjectId(); }
  // The registered application record of that name (caseless), or the null id.
  virtual OdDbObjectId registeredAppId(const OdString& /*name*/) const { return OdDbObjectId(); }
  // The name of a registered application record; empty when the id names none.
  virtual OdString registeredAppName(const OdDbObjectId& /*id*/) const { return OdString(); }
  // Adds a registered application record of that name (when missing) and answers its id; the
  // null id when the database has no registered-application table.
  virtual OdDbObjectId addRegisteredApp(const OdString& /*name*/) { return OdDbObjectId(); }
  // Makes `object` database-resident with `owner` (the database's addObjectWithOwner).
  virtual OdDbObjectId addObject(OdDbObject* /*object*/, const OdDbObjectId& /*owner*/) { return OdDbObjectId(); }
};
