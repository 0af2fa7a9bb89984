// Test support for the annotation objects: a started kernel with the drawing-database module,
// host services that keep their warnings, and small helpers for styles and filers.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "gi/OdGiContext.h"
#include "gi/traits/OdGiTextStyle.h"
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

// The same with a new database (default content) for the test, released before the kernel stops.
class AnnotationDrawingTest : public AnnotationDbTest {
 protected:
  void SetUp() override {
    AnnotationDbTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    AnnotationDbTest::TearDown();
  }

  OdDbDatabasePtr m_db;
};

class OdDbBlockReference;
// A block reference appended to the model space of `db`, with the drawing's current properties.
OdSmartPtr<OdDbBlockReference> appendInsertToModelSpace(OdDbDatabase* db);

// Expects `action` to raise OdError with `code`.
template <class Action>
::testing::AssertionResult raises(OdResult code, Action&& action) {
  try {
    action();
  } catch (const OdError& error) {
    if (error.code() == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "raised " << int(error.code()) << " instead of " << int(code);
  }
  return ::testing::AssertionFailure() << "raised nothing, expected " << int(code);
}

// Measures every character as 1 wide per unit of height and width factor, standing on the
// baseline: text layouts come out in round numbers without fonts.
class MonospaceContext : public OdGiContext {
 public:
  void textExtentsBox(const OdGiTextStyle& style, const OdChar* /*text*/, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* end) override {
    const double w = length * style.textSize() * style.xScale();
    minPoint.set(0, 0, 0);
    maxPoint.set(w, style.textSize(), 0);
    if (end) end->set(w, 0, 0);
  }
};
