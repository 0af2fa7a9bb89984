// A started kernel with a drawing-database module loaded, the graphics extensions attached, host
// services and new databases. The module is a parameter: the object model alone for the graphics
// adapters, the full database module (with the read path) where drawings are read.
#pragma once

#include <gtest/gtest.h>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

template <OdRxModule* (*CreateModule)(const OdString&)>
class DbGraphicsTestWith : public ::testing::Test {
 protected:
  void SetUp() override {
    static const OdStaticModuleEntry modules[] = {
        {kOdDbModuleName, CreateModule},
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
