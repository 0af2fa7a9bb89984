// The kernel with the object model and the legacy render module loaded, for each test; a test
// that keeps a drawing releases it in its own TearDown before this one runs.
#pragma once

#include <gtest/gtest.h>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/objects/OdAveModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

class LegacyRenderTestEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    static const OdStaticModuleEntry modules[] = {
        {kOdDbModuleName, &odDbCreateObjectModelModule},
        ODRX_STATIC_MODULE_ENTRY("TD_Ave", OdAveModuleImpl),
        ODRX_END_STATIC_MODULE_MAP(),
    };
    odInitialize(&m_services);
    odrxInitStaticModuleMap(modules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
    ASSERT_FALSE(odrxLoadModule(kOdAveModuleName, false).isNull());
  }
  void TearDown() override {
    odrxUnloadModule(kOdAveModuleName);
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }
  OdDbDatabasePtr newDatabase() { return m_host.newDatabase(true); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<OdDbHostAppServices> m_host;
};
