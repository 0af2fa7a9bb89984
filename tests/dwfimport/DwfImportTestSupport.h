// A started kernel with the object model and a new database per test, and what an import left
// in a block: one line per entity ("AcDbLine", "AcDbHatch", ...).
#pragma once

#include <string>
#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "dwfimport/DwfImporter.h"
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

  // The entities the import made in a block, in order. A sheet's layout gets its overall
  // viewport when it is made current; that viewport is the layout's, not the sheet's, and is
  // left out.
  static std::vector<OdDbEntityPtr> sheetEntities(const OdDbObjectId& blockId) {
    std::vector<OdDbEntityPtr> entities;
    OdDbObjectPtr object = blockId.openObject(OdDb::kForRead);
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
    OdDbObjectId overall;
    if (OdDbObjectPtr layout = block->getLayoutId().openObject(OdDb::kForRead); !layout.isNull())
      overall = OdDbLayout::cast(layout.get())->overallViewportId();
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (it->objectId() != overall) entities.push_back(it->entity());
    return entities;
  }
  // The class names of the sheet's entities of a block, in order.
  static std::vector<std::string> entityClasses(const OdDbObjectId& blockId) {
    std::vector<std::string> names;
    for (const OdDbEntityPtr& entity : sheetEntities(blockId))
      names.push_back(entity->isA()->name().toUtf8());
    return names;
  }

  // Imports a package or stream given as its bytes into the test's database.
  int importBytes(std::vector<std::uint8_t> bytes) {
    importer.settings().Database = db;
    importer.settings().StreamBytes = std::move(bytes);
    return importer.import();
  }

  // The block of the layout of that name (null when there is none).
  OdDbObjectId blockOfLayout(const char* name) {
    const OdDbObjectId id = OdDbLayoutManager::findLayoutNamed(db, OdString::fromUtf8(name));
    if (id.isNull()) return {};
    OdDbObjectPtr layout = id.openObject();
    return OdDbLayout::cast(layout.get())->getBlockTableRecordId();
  }

  OdDbDatabasePtr db;
  OdStaticRxObject<TD_DWF_IMPORT::DwfImporter> importer;
};
