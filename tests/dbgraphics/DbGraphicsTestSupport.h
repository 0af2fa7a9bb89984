// The graphics adapters' fixture: the object model without the read path.
#pragma once

#include "db/objects/OdDbObjectsModule.h"
#include "tests/support/DbGraphicsTestSupport.h"

using DbGraphicsTest = DbGraphicsTestWith<&odDbCreateObjectModelModule>;

// The same with a new drawing of the object model's defaults, let go of before the modules.
class DbGraphicsDatabaseTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
  }
  void TearDown() override {
    db.release();
    DbGraphicsTest::TearDown();
  }
  OdDbDatabasePtr db;
};
