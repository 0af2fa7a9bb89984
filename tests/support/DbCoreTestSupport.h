// Test support at the database core: a started kernel with only the core's classes registered,
// so new databases are bare (no default content: that is made by the object libraries), and the
// small reports the core's checks write to.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/Utf8Text.h"

// An audit report that keeps each line as "name|value|validation|default".
class AuditLog : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override {
    lines.push_back(utf8(name) + "|" + utf8(value) + "|" + utf8(validation) + "|" +
                    utf8(defaultValue));
  }
  std::vector<std::string> lines;
};

// Host services that keep the warnings they are given.
class WarningLog : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(utf8(message)); }
  mutable std::vector<std::string> warnings;
};

// The core's classes alone, under the database module's name.
class DbCoreModule : public OdRxModule {
 public:
  void initApp() override { odDbCoreInitClasses(this); }
  void uninitApp() override { odDbCoreUninitClasses(); }
};

class DbCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const OdStaticModuleEntry modules[] = {
        {kOdDbModuleName, &OdRxStaticModule<DbCoreModule>::create},
        ODRX_END_STATIC_MODULE_MAP(),
    };
    odInitialize(&m_services);
    odrxInitStaticModuleMap(modules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
  }
  void TearDown() override {
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }
  // A database without default content: the core cannot make it.
  OdDbDatabasePtr newBareDatabase() { return m_host.newDatabase(false); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<OdDbHostAppServices> m_host;
};
