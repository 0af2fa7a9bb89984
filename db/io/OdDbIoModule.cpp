#include "db/io/OdDbIoModule.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseExtensions.h"
#include "db/core/OdDbDatabaseModule.h"
#include "db/io/OdDbDatabaseRead.h"
#include "db/io/OdDbDefaultContent.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/tables/OdDbLinetypeTableRecord.h"
#include "db/tables/OdDbStandardContent.h"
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

class DefaultContent : public OdDbDefaultContentPE {
 public:
  void createDefaultContent(OdDbDatabase* db, int measurement) override {
    odDbCreateDefaultContent(db, measurement);
  }
  OdDbObjectPtr createStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId) override {
    return odCreateStandardMlineStyle(byLayerLinetypeId);
  }
  void fillDefaultScaleList(OdDbDatabase* db) override { odFillDefaultScaleList(db); }
  void createDefaultMaterials(OdDbDatabase* db) override { odCreateDefaultMaterials(db); }
  void ensureVisualStyleDictionary(OdDbDatabase* db) override { odEnsureVisualStyleDictionary(db); }
  void setLinetypeComments(OdDbObject* record, const OdString& text) override {
    OdDbLinetypeTableRecordPtr(record)->setComments(text);
  }
  OdRxObjectPtr createObjectContextManager(OdDbDatabase* db) override {
    return odCreateObjectContextManager(db);
  }
  OdRxObjectPtr pickAnnotationScale(OdDbDatabase* db, const OdString& name) override {
    return odPickAnnotationScale(db, name);
  }
};

OdStaticRxObject<ReadPath> g_readPath;
OdStaticRxObject<DefaultContent> g_defaultContent;
}  // namespace

void odDbIoInitClasses() {
  odDbRegisterDwgLoaders();
  OdDbDatabase::desc()->addX(OdDbDatabaseReadPE::desc(), &g_readPath);
  OdDbDatabase::desc()->addX(OdDbDefaultContentPE::desc(), &g_defaultContent);
}

void odDbIoUninitClasses() {
  if (!OdDbDatabase::desc()) return;
  OdDbDatabase::desc()->delX(OdDbDefaultContentPE::desc());
  OdDbDatabase::desc()->delX(OdDbDatabaseReadPE::desc());
}

namespace {
// The drawing-database module: the object model, then the read path that needs its classes.
class OdDbDatabaseModule : public OdRxModule {
 public:
  void initApp() override {
    odDbObjectModelInitClasses(this);
    odDbIoInitClasses();
  }
  void uninitApp() override {
    odDbIoUninitClasses();
    odDbObjectModelUninitClasses();
  }
};
}  // namespace

OdRxModule* odDbCreateDatabaseModule(const OdString& moduleName) {
  return OdRxStaticModule<OdDbDatabaseModule>::create(moduleName);
}
