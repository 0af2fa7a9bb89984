// Test support for the annotation objects: a started kernel with the drawing-database module,
// host services that keep their warnings, and small helpers for styles and filers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbHostAppServices.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

class AnnotationHost : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  mutable std::vector<std::string> warnings;
};

class AnnotationDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new database with its default content.
  OdDbDatabasePtr newDatabase(int measurement = 0) { return m_host.newDatabase(true, measurement); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<AnnotationHost> m_host;
};

// Expects `action` to raise OdError with `code`.
template <class Action>
::testing::AssertionResult raises(OdResult code, Action&& action) {
  try {
    action();
  } catch (const OdError& error) {
    if (error.code() == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "raised " << int(error.code()) << " instead of " << int(code);
  }
  return ::testing::AssertionFailure() << "raised nothing, expected " << int(code);
}
