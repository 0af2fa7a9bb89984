// Test support for the layer, linetype and style tests: a started kernel with the drawing
// database module loaded, host services that keep their warnings, and an audit report that keeps
// its lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

// Host services that keep every warning.
class StylesHost : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  mutable std::vector<std::string> warnings;
};

// An audit report that keeps each error line as "value | rule | fix".
class StylesAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  explicit StylesAudit(bool fix = true) { setFixErrors(fix); }
  void printError(const OdString&, const OdString& value, const OdString& rule, const OdString& fix) override {
    lines.push_back(value.toUtf8() + " | " + rule.toUtf8() + " | " + fix.toUtf8());
  }
  std::vector<std::string> lines;
};

class StylesDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new database with default content.
  OdDbDatabasePtr newDatabase(int measurement = 0);

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<StylesHost> m_host;
};

std::string stylesUtf8(const OdString& text);
