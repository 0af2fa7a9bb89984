// A started kernel with the object model and a new database per test, and what an import left
// in a block: one line per entity ("AcDbLine", "AcDbHatch", ...).
#pragma once

#include <string>
#include <vector>
#include "db/core/OdDbEntity.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/objects/OdDbObjectsModule.h"
#include "tests/support/DbGraphicsTestSupport.h"

class DwfImportTest : public DbGraphicsTestWith<&odDbCreateObjectModelModule> {
 protected:
  using Base = DbGraphicsTestWith<&odDbCreateObjectModelModule>;
  void SetUp() override {
    Base::SetUp();
    db = newDatabase(true, 1);
  }
  void TearDown() override {
    db.release();
    Base::TearDown();
  }

  // The class names of the entities of a block, in order.
  static std::vector<std::string> entityClasses(const OdDbObjectId& blockId) {
    std::vector<std::string> names;
    OdDbObjectPtr object = blockId.openObject(OdDb::kForRead);
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      names.push_back(it->entity()->isA()->name().toUtf8());
    return names;
  }

  OdDbDatabasePtr db;
};
