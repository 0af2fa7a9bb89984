/*
 * Starts the kernel and loads the object model module around each test, and gives tests helpers to
 * write an object out and read it back. SetUp goes from services to the static module map to
 * loading the module by name. TearDown undoes the load and then the kernel, so a fixture has to
 * release its databases before calling it.
 */
#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"

namespace {
const OdStaticModuleEntry kDatabaseTestModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};
}  // namespace

void DbDatabaseTest::SetUp() {
  odInitialize(&m_services);
  odrxInitStaticModuleMap(kDatabaseTestModules);
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}

void DbDatabaseTest::TearDown() {
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdDbDatabasePtr DbDatabaseTest::newDatabase(bool defaultContent, int measurement) {
  return m_host.newDatabase(defaultContent, measurement);
}

OdDbObjectPtr DbNewDatabaseTest::readBack(const OdDbObject* object, OdDbMemoryDwgFiler* filer) {
  object->writeDwgFields(filer);
  filer->rewind();
  // The copy is filed in the database before it reads, so the read runs on an object that already
  // has an owner and a database.
  OdDbObjectPtr read = resident(OdDbObjectPtr(object->isA()->create()));
  EXPECT_EQ(read->readDwgFields(filer), eOk);
  return read;
}

OdDbObjectPtr DbNewDatabaseTest::readBack(const OdDbObject* object, OdDbMemoryDxfFiler* filer) {
  object->writeDxfFields(filer);
  filer->rewind();
  OdDbObjectPtr read = resident(OdDbObjectPtr(object->isA()->create()));
  EXPECT_EQ(read->readDxfFields(filer), eOk);
  return read;
}

std::string classAt(OdDbDatabase* db, OdUInt64 handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead, true);
  return object.isNull() ? std::string() : utf8(object->isA()->name());
}

std::string nameOf(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* record = odDbNamedRecord(object.get());
  return record ? utf8(record->recordName()) : std::string();
}
