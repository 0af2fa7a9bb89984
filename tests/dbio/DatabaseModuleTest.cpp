// The drawing-database module starts every library of the database in order and stops them all:
// a class of each library is usable after the start and gone after the stop.
#include <gtest/gtest.h>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/io/OdDbIoModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
const OdStaticModuleEntry kDatabaseModules[] = {
    {kOdDbModuleName, &odDbCreateDatabaseModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

// One class per library, and from the core the classes it used to reach only through static
// registration.
const char16_t* const kClassesOfEveryLibrary[] = {
    u"AcDbXrecord",           // core
    u"AcDbSpatialFilter",     // core, clip filters
    u"AcDbLayerTableRecord",  // tables
    u"AcDbCellStyleMap",      // tables, registered outside the class map
    u"AcDbLine",              // entities
    u"AcDbMText",             // annotation
    u"AcDbMaterial",          // objects
};

class DatabaseModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odrxInitStaticModuleMap(kDatabaseModules);
  }
  void TearDown() override { odUninitialize(); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
};
}  // namespace

TEST_F(DatabaseModuleTest, StartRegistersEveryLibraryAndStopRemovesThem) {
  for (int round = 0; round < 2; ++round) {  // a second start after a stop works the same
    SCOPED_TRACE(round);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
    for (const char16_t* name : kClassesOfEveryLibrary) {
      SCOPED_TRACE(OdString(name).toUtf8());
      OdRxClassPtr cls = odrxFindClass(name);
      ASSERT_FALSE(cls.isNull());
      OdRxObjectPtr object = cls->create();
      ASSERT_FALSE(object.isNull());
      EXPECT_EQ(object->isA()->name(), OdString(name));
    }
    // The read path is attached to the database class last.
    EXPECT_FALSE(OdDbDatabase::desc()->getX(OdDbDatabaseReadPE::desc()).isNull());
    EXPECT_FALSE(OdDbDatabase::desc()->getX(OdDbDefaultContentPE::desc()).isNull());

    ASSERT_TRUE(odrxUnloadModule(kOdDbModuleName));
    for (const char16_t* name : kClassesOfEveryLibrary)
      EXPECT_TRUE(odrxFindClass(name).isNull()) << OdString(name).toUtf8();
    EXPECT_TRUE(odrxFindClass(u"AcDbDatabase").isNull());
    EXPECT_TRUE(odrxFindClass(u"AcDbObject").isNull());
  }
}
