// A started kernel with the drawing-database module loaded (every library of the object model),
// the graphics extensions attached, host services and a new database with default content.
#pragma once

#include <gtest/gtest.h>

#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseModule.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

class DbGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const OdStaticModuleEntry modules[] = {
        {kOdDbModuleName, &odDbCreateDatabaseModule},
        ODRX_END_STATIC_MODULE_MAP(),
    };
    odInitialize(&m_services);
    odrxInitStaticModuleMap(modules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
    odDbAttachGraphicsExtensions();
  }
  void TearDown() override {
    odDbDetachGraphicsExtensions();
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }
  OdDbDatabasePtr newDatabase(bool defaultContent = true, int measurement = 0) {
    return m_host.newDatabase(defaultContent, measurement);
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<OdDbHostAppServices> m_host;
};
