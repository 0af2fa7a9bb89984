/*
 * Brings the kernel up around each test with the database module linked in statically, and takes
 * it down in reverse order.
 */
#include "StylesTestSupport.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"

namespace {
// Passed on without a length, so the end macro must stay last.
const OdStaticModuleEntry kStylesModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};
}  // namespace

void StylesDbTest::SetUp() {
  odInitialize(&m_services);
  odrxInitStaticModuleMap(kStylesModules);
  // Needs the map set above; on failure gtest skips the test body but still runs TearDown.
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}

void StylesDbTest::TearDown() {
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdDbDatabasePtr StylesDbTest::newDatabase(int measurement) { return m_host.newDatabase(true, measurement); }

std::string stylesUtf8(const OdString& text) { return text.toUtf8(); }
