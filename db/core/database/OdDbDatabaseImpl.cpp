/*
 * Serves a drawing database's working state: the count of annotative entities, its registered
 * applications and the binary records kept by handle. The application lookups go through the table
 * id in m_tableIds and answer a null id or an empty name while that id is null. Between
 * startAppNameMemo and endAppNameMemo, names found by id are remembered. Binary records live in
 * two maps under one mutex, one holding bytes and one holding places in a file, and storing keeps
 * a handle in just one of them.
 */
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"

// Members are destroyed in reverse order of declaration, and m_idMap is declared near the top of
// the class, so without the reset it would outlive nearly all the others.
OdDbDatabaseImpl::~OdDbDatabaseImpl() {
  // The objects go first, while every other member is still whole.
  m_idMap.reset();
}

OdDbDatabaseImpl* OdDbDatabaseImpl::getImpl(const OdDbDatabase* db) {
  return db ? db->m_pDbImpl : nullptr;
}

void OdDbDatabaseImpl::annotativeObjectAdded() { ++m_annotativeCount; }

// The count stops at 0: going from 2 to 1 keeps the header flag, from 1 to 0 clears it, and a call
// at 0 changes nothing.
void OdDbDatabaseImpl::annotativeObjectRemoved() {
  // The last annotative entity gone, the drawing no longer needs to be marked annotative.
  if (m_annotativeCount > 0 && --m_annotativeCount == 0) m_header.annotativedwg = 0;
}

void OdDbDatabaseImpl::warning(const OdString& /*text*/) {}

namespace {
OdDbObjectPtr openTable(const OdDbObjectId& id, OdDb::OpenMode mode) {
  // A null id gives a null pointer instead of an attempt to open it; callers then test the table
  // cast from it.
  if (id.isNull()) return OdDbObjectPtr();
  return id.openObject(mode);
}
}  // namespace

OdDbObjectId OdDbDatabaseImpl::registeredAppId(const OdString& name) const {
  OdDbObjectPtr table = openTable(m_tableIds[kRegAppTable], OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

OdString OdDbDatabaseImpl::registeredAppName(const OdDbObjectId& id) const {
  if (!m_appNameMemoOn) return lookUpAppName(id);
  const auto found = m_appNameMemo.find(id.stub());
  if (found != m_appNameMemo.end()) return found->second;
  OdString name = lookUpAppName(id);
  // An empty answer is remembered too, so an id that names no application is also looked up just
  // once.
  m_appNameMemo.emplace(id.stub(), name);
  return name;
}

void OdDbDatabaseImpl::startAppNameMemo() {
  m_appNameMemo.clear();
  m_appNameMemoOn = true;
}

void OdDbDatabaseImpl::endAppNameMemo() {
  m_appNameMemoOn = false;
  m_appNameMemo.clear();
}

OdString OdDbDatabaseImpl::lookUpAppName(const OdDbObjectId& id) const {
  // Asked for every extended data group a drawing's objects carry: the casts are remembered.
  OdDbObjectPtr table = openTable(m_tableIds[kRegAppTable], OdDb::kForRead);
  OdDbRecordTable* records = odCachedCrossCast<OdDbRecordTable>(table.get());
  // Membership is checked before the record is opened, so an id from elsewhere yields an empty
  // name.
  if (!records || !records->hasRecord(id)) return OdString();
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* named = odCachedCrossCast<OdDbNamedRecord>(record.get());
  return named ? named->recordName() : OdString();
}

OdDbObjectId OdDbDatabaseImpl::addRegisteredApp(const OdString& name) {
  // The name is first looked up for reading, so asking for an existing application leaves the
  // table and the memo untouched.
  OdDbObjectId existing = registeredAppId(name);
  if (!existing.isNull()) return existing;
  // An id remembered with an empty name would keep that answer after its record is added, so the
  // memo starts afresh.
  m_appNameMemo.clear();
  OdDbObjectPtr table = openTable(m_tableIds[kRegAppTable], OdDb::kForWrite);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records) return OdDbObjectId();
  OdDbObjectPtr record = OdDbObjectPtr(odrxCreateObject(u"AcDbRegAppTableRecord"));
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  if (!named) throw OdError_NotThatKindOfClass();
  named->setRecordName(name);
  return records->addRecord(record.get());
}

OdDbObjectId OdDbDatabaseImpl::addObject(OdDbObject* object, const OdDbObjectId& owner) {
  return m_pOwnDatabase->addObjectWithOwner(object, owner);
}

void OdDbDatabaseImpl::storeDataRecord(OdUInt64 handle, std::vector<OdUInt8> bytes) {
  std::lock_guard<std::mutex> guard(m_dataStorageLock);
  // Dropping the handle from the other map makes the last store win, whichever form it had.
  m_dataStoragePlaces.erase(handle);
  m_dataStorage[handle] = std::move(bytes);
}

void OdDbDatabaseImpl::storeDataRecordPlace(OdUInt64 handle, OdDxfRecordPlace place) {
  std::lock_guard<std::mutex> guard(m_dataStorageLock);
  m_dataStorage.erase(handle);
  m_dataStoragePlaces[handle] = std::move(place);
}

OdDxfRecordPlace OdDbDatabaseImpl::dataRecordPlace(OdUInt64 handle) const {
  std::lock_guard<std::mutex> guard(m_dataStorageLock);
  const auto found = m_dataStoragePlaces.find(handle);
  return found == m_dataStoragePlaces.end() ? OdDxfRecordPlace() : found->second;
}

std::vector<OdUInt8> OdDbDatabaseImpl::dataRecord(OdUInt64 handle) const {
  // The place is copied out under the lock and its bytes are fetched after the lock is released,
  // so other threads need not wait for that.
  OdDxfRecordPlace place;
  {
    std::lock_guard<std::mutex> guard(m_dataStorageLock);
    const auto found = m_dataStorage.find(handle);
    if (found != m_dataStorage.end()) return found->second;
    const auto placed = m_dataStoragePlaces.find(handle);
    if (placed == m_dataStoragePlaces.end()) return {};
    place = placed->second;
  }
  return odDxfDataStorageBytesAt(place, handle);
}

std::vector<OdUInt8> OdDbDatabaseImpl::takeDataRecord(OdUInt64 handle) {
  OdDxfRecordPlace place;
  {
    std::lock_guard<std::mutex> guard(m_dataStorageLock);
    const auto found = m_dataStorage.find(handle);
    if (found != m_dataStorage.end()) {
      // The bytes are moved out before the erase destroys their map entry; a second take finds
      // nothing.
      std::vector<OdUInt8> bytes = std::move(found->second);
      m_dataStorage.erase(found);
      return bytes;
    }
    const auto placed = m_dataStoragePlaces.find(handle);
    if (placed == m_dataStoragePlaces.end()) return {};
    place = std::move(placed->second);
    m_dataStoragePlaces.erase(placed);
  }
  return odDxfDataStorageBytesAt(place, handle);
}

OdDbDatabaseSummaryInfo& OdDbDatabase::summaryInfo() const {
  return OdDbDatabaseImpl::getImpl(this)->m_summaryInfo;
}
