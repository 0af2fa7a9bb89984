/*
 * Gives the object tests a working surrounding: a started kernel with the classes registered, and
 * a database kept in memory. Objects become resident through `add`, which makes a stub in the id
 * map and points it at the object. Registered applications are resident objects too, found through
 * a table that must be created before the first application is added. The table files its records
 * under upper-cased names, so a lookup ignores case while each record keeps its name as given.
 */
#include "DbObjectTestSupport.h"

ODRX_DEFINE_MEMBERS_EX(KxTestObject, OdDbObject, nullptr, 0, 0, 0, u"KxTestObject", u"KXTEST", u"", 0, 0)
ODRX_DEFINE_MEMBERS_EX(KxTestLine, OdDbObject, nullptr, 0, 0, 0, u"AcDbLine", u"LINE", u"", 0, 0)
ODRX_DEFINE_MEMBERS_EX(KxTestRegApp, OdDbObject, nullptr, 0, 0, 0, u"AcDbRegAppTableRecord", u"APPID", u"", 0, 0)
ODRX_DEFINE_MEMBERS_EX(KxTestRegAppTable, OdDbObject, nullptr, 0, 0, 0, u"AcDbRegAppTable", u"TABLE", u"", 0, 0)

namespace {
std::u16string upper(const OdString& s) {
  OdString u = s;
  u.makeUpper();
  return std::u16string(u.view());
}
}  // namespace

OdDbObjectId KxTestRegAppTable::recordId(const OdString& n, bool) const {
  auto it = records.find(upper(n));
  // An unknown name gives a null id; the flag for erased records has no influence.
  return it == records.end() ? OdDbObjectId() : it->second;
}
bool KxTestRegAppTable::hasRecord(const OdDbObjectId& id) const {
  for (const auto& [name, rid] : records)
    if (rid == id) return true;
  return false;
}
std::vector<OdDbObjectId> KxTestRegAppTable::recordIds(bool) const {
  std::vector<OdDbObjectId> ids;
  // The ids come in the order of the upper-cased names, not in the order of adding.
  for (const auto& [name, rid] : records) ids.push_back(rid);
  return ids;
}

FakeDatabase::~FakeDatabase() = default;

OdDbObjectId FakeDatabase::add(OdDbObject* object, OdUInt64 handle, const OdDbObjectId& owner) {
  OdDbStub* stub = m_map.insert(handle ? handle : m_map.nextHandle());
  stub->setObjectPointer(object);
  stub->setOwner(owner);
  return OdDbObjectId(stub);
}

void FakeDatabase::withRegAppTable() {
  auto table = newObject<KxTestRegAppTable>();
  regAppTable = add(table.get());
}

OdDbObjectId FakeDatabase::registeredAppId(const OdString& name) const {
  if (OdDbObjectPtr table = regAppTable.openObject()) return static_cast<KxTestRegAppTable*>(table.get())->recordId(name);
  return OdDbObjectId();
}

OdString FakeDatabase::registeredAppName(const OdDbObjectId& id) const {
  // Opens erased records as well, so their names can still be told; an object that is no named
  // record yields an empty string.
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  if (auto* named = odDbNamedRecord(record.get())) return named->recordName();
  return OdString();
}

OdDbObjectId FakeDatabase::addRegisteredApp(const OdString& name) {
  OdDbObjectPtr table = regAppTable.openObject(OdDb::kForWrite);
  if (!table) return OdDbObjectId();
  auto* regApps = static_cast<KxTestRegAppTable*>(table.get());
  // Adding a known name again, in whatever case, returns the existing id, so no second record
  // arises.
  if (OdDbObjectId existing = regApps->recordId(name); !existing.isNull()) return existing;
  auto record = newObject<KxTestRegApp>();
  record->name = name;
  const OdDbObjectId id = add(record.get(), 0, regAppTable);
  regApps->records[upper(name)] = id;
  return id;
}

void DbObjectTest::SetUp() {
  // The kernel has to run before classes can be registered, and `OdDbObject` goes ahead of the
  // test classes derived from it.
  odInitialize(&m_services);
  OdDbObject::rxInitClass();
  OdDbObjectReactor::rxInitClass();
  OdDbDatabaseReactor::rxInitClass();
  OdResBuf::rxInitClass();
  KxTestObject::rxInitClass();
  KxTestLine::rxInitClass();
  KxTestRegApp::rxInitClass();
  KxTestRegAppTable::rxInitClass();
}

// Undoes `SetUp` in exactly the reverse order, so derived classes leave before their base and the
// kernel stops last.
void DbObjectTest::TearDown() {
  KxTestRegAppTable::rxUninitClass();
  KxTestRegApp::rxUninitClass();
  KxTestLine::rxUninitClass();
  KxTestObject::rxUninitClass();
  OdResBuf::rxUninitClass();
  OdDbDatabaseReactor::rxUninitClass();
  OdDbObjectReactor::rxUninitClass();
  OdDbObject::rxUninitClass();
  odUninitialize();
}
