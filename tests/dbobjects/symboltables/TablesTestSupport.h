// Test support for the symbol tables, dictionaries and blocks: a started kernel with the drawing
// database module, host services that keep their warnings, an audit report that keeps its
// lines, a DXF controller that hands prepared records to the whole-table readers, and a
// drawing-order stand-in.
#pragma once

#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/ErrorCode.h"

class TablesHost : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  mutable std::vector<std::string> warnings;
};

// Keeps each error line as "name | value | rule | fix".
class TablesAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  explicit TablesAudit(bool fix = true) { setFixErrors(fix); }
  void printError(const OdString& name, const OdString& value, const OdString& rule,
                  const OdString& fix) override {
    lines.push_back(name.toUtf8() + " | " + value.toUtf8() + " | " + rule.toUtf8() + " | " +
                    fix.toUtf8());
  }
  std::vector<std::string> lines;
};

class TablesDbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  OdDbDatabasePtr newDatabase(int measurement = 0) { return m_host.newDatabase(true, measurement); }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<TablesHost> m_host;
};

// A new database whose paper-space block takes the viewports a test adds.
class PaperViewportsTest : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    db = newDatabase();
  }
  void TearDown() override {
    db.release();
    TablesDbTest::TearDown();
  }
  // Appends a viewport to the paper-space block and answers its id.
  OdDbObjectId addViewport(const OdGePoint3d& center, double width, double height, bool on = true) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(center);
    viewport->setWidth(width);
    viewport->setHeight(height);
    viewport->setOn(on);
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    return paper->appendOdDbEntity(viewport.get());
  }

  OdDbDatabasePtr db;
};

// An entity with given extents, or one that answers its block's extents (a block reference
// stand-in for nesting), and that can be told to throw while drawn.
class TestBoxEntity : public OdDbEntity {
 public:
  TestBoxEntity() : OdDbEntity(new OdDbEntityImpl()) {}
  static OdSmartPtr<TestBoxEntity> create(const OdGeExtents3d& box) {
    OdSmartPtr<TestBoxEntity> entity(new TestBoxEntity(), kOdRxObjAttach);
    entity->box = box;
    return entity;
  }
  static OdSmartPtr<TestBoxEntity> insertOf(const OdDbObjectId& block) {
    OdSmartPtr<TestBoxEntity> entity(new TestBoxEntity(), kOdRxObjAttach);
    entity->insertedBlock = block;
    return entity;
  }
  OdResult geometricExtents(OdGeExtents3d& extents) const override;
  // Notes its tag in `drawn`, throws when asked, and draws the inserted block nested.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;

  OdGeExtents3d box;
  OdDbObjectId insertedBlock;
  int tag = 0;
  std::vector<int>* drawn = nullptr;
  mutable int throwsLeft = 0;
  mutable int measures = 0;  // how often its own box was asked for
};

// A draw-order stand-in: entities in the order of the given list, the rest after them in list
// order.
class TestDrawOrder : public OdDbObject, public OdDbDrawOrderTable {
 public:
  static OdSmartPtr<TestDrawOrder> create() {
    return OdSmartPtr<TestDrawOrder>(new TestDrawOrder(), kOdRxObjAttach);
  }
  void setBlockId(const OdDbObjectId& id) override { blockId = id; }
  OdDbObjectIdArray entitiesInDrawOrder(const OdDbObjectIdArray& listOrder) override;
  void invalidateCache() override { ++invalidations; }
  OdDbObjectIdArray order;
  OdDbObjectId blockId;
  int invalidations = 0;
};

// A new record of a registered class, named.
OdDbObjectPtr newRecord(const OdChar* className, const OdString& name);
// Opens a table of the database for write.
OdDbSymbolTablePtr openTable(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForWrite);
// Adds a new block of that name to the database's block table.
OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name);
std::string u8(const OdString& text);
