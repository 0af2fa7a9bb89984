// Binding loaded objects to the stubs of their file handles.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/kernel/OdError.h"

OdDbObjectId odDbAddObjectForLoad(OdDbDatabase* database, OdDbObject* object, OdUInt64 handle,
                                  const OdDbObjectId& owner, bool recordClass) {
  if (!database || !object) throw OdError(eNullObjectPointer);
  OdDbObjectImpl* rec = object->impl();
  if (rec->m_pStub) return OdDbObjectId();
  OdDbDatabaseImpl* db = OdDbDatabaseImpl::getImpl(database);
  // A forward reference may have made the stub already; it is taken over as long as no object
  // holds it. Handle 0 is the database's own and never names an object.
  OdDbStub* stub =
      handle ? db->m_idMap->findOrInsert(handle) : db->m_idMap->insert(database->nextFreeHandle());
  if (!stub || stub->objectRaw()) throw OdError(eHandleExists);
  // The object is the load's own until bound: nothing else holds it.
  stub->bindFreshObject(object);
  stub->setOwner(owner);
  if (recordClass) database->recordClassOfObject(object);
  // Objects read from R12 and older files keep their original form until converted.
  if (!(db->m_beingLoaded && db->m_loadedVersion <= 16)) stub->setFlags(OdDbStubFlags::kConverted);
  // Fields kept in memory before the object had a database: rare, and only in rare fields.
  if (const OdDbObjectRareFields* rare = rec->rareIfAny();
      rare && !rare->m_pFieldsDictionary.isNull())
    rec->moveFieldsIntoDatabase(object);
  // A new object marked modified already, without an undo recorder or transaction, would gain
  // nothing from the write check: the cheaper test of that comes first.
  if (!rec->writeCheckWouldChangeNothing())
    OdDbObject::assertWriteAndRecordUndo(object, false, true);
  rec->m_fullUndoMark = db->m_transactionDepth;
  // The stub took its owner above: the object's own assignment of it would only repeat the
  // write check, once more for each of the drawing's objects.
  return OdDbObjectId(stub);
}

OdDbObjectId odDbAddUnloadedForLoad(OdDbDatabase* database, OdUInt64 handle,
                                    const OdDbObjectId& owner, OdDbOnDemandSource* source,
                                    OdUInt64 where) {
  if (!database || !source) throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl* db = OdDbDatabaseImpl::getImpl(database);
  OdDbStub* stub =
      handle ? db->m_idMap->findOrInsert(handle) : db->m_idMap->insert(database->nextFreeHandle());
  if (!stub || stub->objectRaw()) throw OdError(eHandleExists);
  // The stub's marks as the read of the object would have left them, set with the binding's.
  OdUInt32 marks = OdDbStubFlags::kModified;
  if (!(db->m_beingLoaded && db->m_loadedVersion <= 16)) marks |= OdDbStubFlags::kConverted;
  odDbBindUnloaded(stub, source, where, marks);
  if (!owner.isNull() || !stub->owner().isNull()) stub->setOwner(owner);
  return OdDbObjectId(stub);
}

void odDbMarkReferenced(const OdDbObjectId& id) {
  if (OdDbStub* stub = id.stub()) stub->setFlags(kOdDbStubReferenced);
}
