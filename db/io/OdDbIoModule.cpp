/*
 * Connects reading to the database class: ReadPath forwards the extension's calls to the free read
 * functions, and the module attaches it at start and detaches it at stop.
 */
#include "db/io/OdDbIoModule.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/io/OdDbDatabaseRead.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
class ReadPath : public OdDbDatabaseReadPE {
 public:
  void readFromStream(OdDbDatabase* db, OdStreamBuf* stream, bool partialLoad,
                      OdDbAuditInfo* auditInfo, const OdString& password,
                      bool allowCodePageConversion) override {
    odDbReadFromStream(db, stream, partialLoad, auditInfo, password, allowCodePageConversion);
  }
  OdResult readDwgFileContents(OdDbDatabase* db) override { return odDbReadDwgFileContents(db); }
};

// One instance serves every database. It keeps no state; the database comes in with each call.
OdStaticRxObject<ReadPath> g_readPath;
}  // namespace

void odDbIoInitClasses() {
  odDbRegisterDwgLoaders();
  OdDbDatabase::desc()->addX(OdDbDatabaseReadPE::desc(), &g_readPath);
}

void odDbIoUninitClasses() {
  // Without a class description there is nothing to detach from.
  if (!OdDbDatabase::desc()) return;
  OdDbDatabase::desc()->delX(OdDbDatabaseReadPE::desc());
}

namespace {
// The drawing-database module: the object model, then the read path that needs its classes.
class OdDbDatabaseModule : public OdRxModule {
 public:
  // The object model goes first because addX needs the description of OdDbDatabase.
  void initApp() override {
    odDbObjectModelInitClasses(this);
    odDbIoInitClasses();
  }
  // Reverse order of initApp, so the extension is detached before the object model is taken down.
  void uninitApp() override {
    odDbIoUninitClasses();
    odDbObjectModelUninitClasses();
  }
};
}  // namespace

OdRxModule* odDbCreateDatabaseModule(const OdString& moduleName) {
  return OdRxStaticModule<OdDbDatabaseModule>::create(moduleName);
}
