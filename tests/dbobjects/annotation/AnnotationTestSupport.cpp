/*
 * Starts the kernel with the database module for each annotation test, stops it in reverse order,
 * and puts block references into model space for the tests that need one.
 */
#include "AnnotationTestSupport.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"

namespace {
const OdStaticModuleEntry kModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};
}  // namespace

void AnnotationDbTest::SetUp() {
  odInitialize(&m_services);
  // The map has to be in place before the load, which finds the module by its name.
  odrxInitStaticModuleMap(kModules);
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}

void AnnotationDbTest::TearDown() {
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdDbBlockReferencePtr appendInsertToModelSpace(OdDbDatabase* db) {
  OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
  insert->applyDatabaseCurrentProperties(db);
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  // Appending changes the block, hence the open for write above.
  space->appendOdDbEntity(insert.get());
  return insert;
}
