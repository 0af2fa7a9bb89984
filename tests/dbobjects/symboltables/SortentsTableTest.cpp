// The draw-order table: the order a block draws in (own handles, shared sort handles, edits),
// its DWG and DXF fields and its audit.
#include "TablesTestSupport.h"
#include "db/symboltables/blocks/OdDbSortentsTable.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/filers/OdDbStub.h"
#include "tests/support/RecordingGeometry.h"

namespace {
class SortentsTableTest : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    db = newDatabase();
    space = db->idOfModelSpaceBlock();
    for (int tag = 1; tag <= 5; ++tag) {
      OdSmartPtr<TestBoxEntity> entity = TestBoxEntity::create(OdGeExtents3d());
      entity->tag = tag;
      entity->drawn = &m_drawn;
      boxes.append(block()->appendOdDbEntity(entity.get()));
    }
  }
  void TearDown() override {
    db.release();
    TablesDbTest::TearDown();
  }
  OdDbBlockTableRecordPtr block(OdDb::OpenMode mode = OdDb::kForWrite) {
    return OdDbBlockTableRecord::cast(space.openObject(mode).get());
  }
  OdDbSortentsTablePtr table() {
    return OdDbSortentsTable::cast(block()->getSortentsTable(true).get());
  }
  OdDbSortentsTableImpl* tableImpl() {
    return static_cast<OdDbSortentsTableImpl*>(OdDbObjectImpl::getImpl(table().get()));
  }
  std::vector<int> draw() {
    m_drawn.clear();
    KxDrawLog log;
    KxRecordingWorldDraw worldDraw(log);
    block(OdDb::kForRead)->drawInWorld(&worldDraw);
    return m_drawn;
  }
  OdUInt64 handleOf(int tag) const { return boxes[tag - 1].handle(); }

  OdDbDatabasePtr db;
  OdDbObjectId space;
  OdDbObjectIdArray boxes;
  std::vector<int> m_drawn;
};
}  // namespace

TEST_F(SortentsTableTest, EntitiesDrawBySortHandleSharedOnesAfterTheOneInItsOwnPlace) {
  ASSERT_FALSE(table().isNull());
  EXPECT_EQ(draw(), (std::vector<int>{1, 2, 3, 4, 5}));  // no entries: handle order
  tableImpl()->assignSortHandle(handleOf(1), boxes[2]);
  table()->invalidateCache();
  EXPECT_EQ(draw(), (std::vector<int>{1, 3, 2, 4, 5}));
  // A later entity given the same sort handle follows the earlier one.
  tableImpl()->assignSortHandle(handleOf(1), boxes[4]);
  table()->invalidateCache();
  EXPECT_EQ(draw(), (std::vector<int>{1, 3, 5, 2, 4}));
  // A sort handle beyond every entity sends it to the front.
  tableImpl()->assignSortHandle(0x7FFFFFFF, boxes[0]);
  table()->invalidateCache();
  EXPECT_EQ(draw(), (std::vector<int>{3, 5, 2, 4, 1}));
  OdDbObjectIdArray ids;
  table()->fullDrawOrder(ids);
  EXPECT_EQ(ids.length(), 5u);
  EXPECT_EQ(ids[4], boxes[0]);
  EXPECT_EQ(table()->blockId(), space);

  // An entity that leaves the block leaves the order; one added later draws in its own place.
  boxes[2].openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_EQ(draw(), (std::vector<int>{5, 2, 4, 1}));
}

// A table that gives no entity another sort handle keeps a list already in handle order as it
// stands (the block's walk then takes the block's own list); anything else is sorted.
TEST_F(SortentsTableTest, OnlyAListInHandleOrderUnderAnEmptyTableKeepsItsOrder) {
  const OdDbObjectIdArray reversed{boxes[4], boxes[3], boxes[2], boxes[1], boxes[0]};
  EXPECT_TRUE(table()->keepsListOrder(OdDbCompactIdList(boxes)));
  EXPECT_FALSE(table()->keepsListOrder(OdDbCompactIdList(reversed)));
  // Ids go by the handles their ids give: a null id's is 0, and a stub standing for another
  // (a translated id) gives its target's, not its own.
  OdDbStub standsFor(nullptr, 1);
  standsFor.setRedirectTarget(boxes[4].stub());
  const auto keeps = [&](const OdDbObjectIdArray& ids) {
    return table()->keepsListOrder(OdDbCompactIdList(ids));
  };
  EXPECT_TRUE(keeps({OdDbObjectId(), boxes[0], boxes[1]}));
  EXPECT_FALSE(keeps({boxes[0], OdDbObjectId(), boxes[1]}));
  EXPECT_TRUE(keeps({boxes[0], OdDbObjectId(&standsFor)}));
  EXPECT_FALSE(keeps({OdDbObjectId(&standsFor), boxes[0]}));
  EXPECT_EQ(table()->entitiesInDrawOrder(reversed), boxes);
  // An order once built answers for itself, and an entry ends the shortcut.
  EXPECT_FALSE(table()->keepsListOrder(OdDbCompactIdList(boxes)));
  table()->invalidateCache();
  EXPECT_TRUE(table()->keepsListOrder(OdDbCompactIdList(boxes)));
  tableImpl()->assignSortHandle(handleOf(5), boxes[0]);
  table()->invalidateCache();
  EXPECT_FALSE(table()->keepsListOrder(OdDbCompactIdList(boxes)));
  EXPECT_EQ(draw(), (std::vector<int>{2, 3, 4, 5, 1}));
}

TEST_F(SortentsTableTest, RelativeOrderSwapsPlacesAndSurvivesTheFields) {
  OdDbSortentsTablePtr order = table();
  order->upgradeToWrite();
  // 4 goes where 2 was, 2 where 4 was: each takes the sort handle of its new place.
  order->setRelativeDrawOrder(OdDbObjectIdArray{boxes[3], boxes[1]});
  EXPECT_EQ(draw(), (std::vector<int>{1, 4, 3, 2, 5}));
  EXPECT_EQ(order->sortHandleOf(boxes[3]), handleOf(2));
  EXPECT_EQ(order->sortHandleOf(boxes[1]), handleOf(4));
  OdDbObjectIdArray some{boxes[1], boxes[4], boxes[3]};
  order->sortInDrawOrder(some);
  EXPECT_EQ(some, (OdDbObjectIdArray{boxes[3], boxes[1], boxes[4]}));
  OdDbObjectPtr stranger = OdDbObject::cast(odrxCreateObject(OdString(u"AcDbLine")).get());
  const OdDbObjectId outside = db->addObjectWithOwner(stranger.get());
  EXPECT_EQ(codeOf([&] { order->setRelativeDrawOrder(OdDbObjectIdArray{outside}); }), eKeyNotFound);

  // DWG (file and copy) and DXF keep the two entries; a clone keeps only the block.
  for (OdDb::FilerType kind : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    auto dwg = OdDbMemoryDwgFiler::createObject(kind, OdDb::vAC32, db.get());
    order->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbSortentsTablePtr copy = OdDbSortentsTable::createObject();
    ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(copy->sortHandleOf(boxes[3]), handleOf(2)) << kind;
    EXPECT_EQ(copy->sortHandleOf(boxes[1]), handleOf(4)) << kind;
    EXPECT_EQ(copy->sortHandleOf(boxes[0]), handleOf(1)) << kind;
  }
  auto clone = OdDbMemoryDwgFiler::createObject(OdDb::kDeepCloneFiler, OdDb::vAC32, db.get());
  order->writeDwgFields(clone.get());
  clone->rewind();
  OdDbSortentsTablePtr cloned = OdDbSortentsTable::createObject();
  ASSERT_EQ(cloned->readDwgFields(clone.get()), eOk);
  EXPECT_EQ(cloned->sortHandleOf(boxes[3]), handleOf(4));

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  order->writeDxfFields(dxf.get());
  const std::vector<int> codes = dxf->codes();
  EXPECT_EQ(std::vector<int>(codes.end() - 6, codes.end()),
            (std::vector<int>{100, 330, 331, 5, 331, 5}));
  dxf->rewind();
  OdDbSortentsTablePtr read = OdDbSortentsTable::createObject();
  db->addObjectWithOwner(read.get());
  ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(read->sortHandleOf(boxes[1]), handleOf(4));
  EXPECT_EQ(read->sortHandleOf(boxes[3]), handleOf(2));
}

TEST_F(SortentsTableTest, FieldsFromStrangersAndTheAudit) {
  // Without its subclass marker a DXF record reads as an empty table; a negative DWG count is
  // refused before anything is read.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  dxf->add(331, boxes[0]);
  dxf->add(5, OdString(u"FF"));
  OdDbSortentsTablePtr empty = OdDbSortentsTable::createObject();
  ASSERT_EQ(empty->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(empty->sortHandleOf(boxes[0]), handleOf(1));
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  empty->OdDbObject::writeDwgFields(dwg.get());
  dwg->wrInt32(-1);
  dwg->rewind();
  EXPECT_EQ(OdDbSortentsTable::createObject()->readDwgFields(dwg.get()), eInvalidInput);

  // Sort handles 500, 500, 501: one duplicate run, repaired into 500, 501, 502.
  tableImpl()->assignSortHandle(0x500, boxes[0]);
  tableImpl()->assignSortHandle(0x500, boxes[1]);
  tableImpl()->assignSortHandle(0x501, boxes[2]);
  OdDbSortentsTablePtr order = table();
  order->upgradeToWrite();
  order->invalidateCache();
  TablesAudit audit(true);
  order->auditObject(&audit);
  ASSERT_EQ(audit.lines.size(), 1u);
  EXPECT_NE(audit.lines[0].find("| 500 | Duplicate keys were found |"), std::string::npos)
      << audit.lines[0];
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.errorsFixed(), 1);
  EXPECT_EQ(order->sortHandleOf(boxes[1]), 0x501u);
  EXPECT_EQ(order->sortHandleOf(boxes[2]), 0x502u);
  EXPECT_EQ(draw(), (std::vector<int>{4, 5, 1, 2, 3}));
}
