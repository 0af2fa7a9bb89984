// Small helpers the database's own code shares: making objects of a registered class by name,
// reaching the container interfaces of opened objects, and suppressing undo for a scope.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"

namespace OdDbCore {

// A new object of the class registered under `className`: 255 when the class is not registered
// (or makes nothing), NotThatKindOfClass when it makes something other than a database object.
inline OdDbObjectPtr newObjectOfClass(const OdChar* className) {
  OdRxObjectPtr made = odrxCreateObject(className);
  if (made.isNull()) throw OdError(eNotInitializedYet);
  return OdDbObjectPtr(made);
}

// The interface of an opened object; NotThatKindOfClass when the object lacks it, null for null.
inline OdDbRecordTable* asTable(OdDbObject* object) {
  OdDbRecordTable* table = odDbRecordTable(object);
  if (object && !table) throw OdError_NotThatKindOfClass();
  return table;
}
inline OdDbEntryDictionary* asDictionary(OdDbObject* object) {
  OdDbEntryDictionary* dict = odDbEntryDictionary(object);
  if (object && !dict) throw OdError_NotThatKindOfClass();
  return dict;
}
inline OdDbNamedRecord* asNamedRecord(OdDbObject* object) {
  OdDbNamedRecord* record = odDbNamedRecord(object);
  if (object && !record) throw OdError_NotThatKindOfClass();
  return record;
}

// Raises the database's undo-suppression counter for a scope; lowers it again when nonzero.
class SuppressUndo {
 public:
  SuppressUndo(OdDbDatabaseImpl* db, bool active = true) : m_db(active ? db : nullptr) {
    if (m_db) ++m_db->m_undoSuppression;
  }
  ~SuppressUndo() {
    if (m_db && m_db->m_undoSuppression > 0) --m_db->m_undoSuppression;
  }
  SuppressUndo(const SuppressUndo&) = delete;
  SuppressUndo& operator=(const SuppressUndo&) = delete;

 private:
  OdDbDatabaseImpl* m_db;
};

}  // namespace OdDbCore
