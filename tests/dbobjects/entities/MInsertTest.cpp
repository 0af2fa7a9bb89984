// The multiple insert: its array drawn cell by cell under the block transform, counts a damaged
// file gets wrong, and its four array fields through DWG, DXF and R12 DXF.
#include <algorithm>
#include <cmath>
#include "BlockRefTestSupport.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "tests/support/RecordingGeometry.h"

namespace {
// Notes where the block origin lands for every nested drawing of the block.
class OriginDrawer : public KxNestedDrawer {
 public:
  explicit OriginDrawer(OdGiGeometry& geometry) : m_geometry(geometry) {}
  void drawNestedDrawable(const OdGiDrawable*) override {
    OdGePoint3d origin = OdGePoint3d::kOrigin;
    origins.push_back(origin.transformBy(m_geometry.modelToWorldMatrix()));
  }
  std::vector<OdGePoint3d> origins;

 private:
  OdGiGeometry& m_geometry;
};

class MInsertTest : public BlockRefTest {
 protected:
  OdDbMInsertBlockPtr addMInsert(const OdDbObjectId& block) {
    OdDbMInsertBlockPtr minsert = OdDbMInsertBlock::createObject();
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(minsert.get());
    minsert->setBlockTableRecord(block);
    return minsert;
  }

  std::vector<OdGePoint3d> cellOrigins(const OdDbMInsertBlock* minsert) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    OriginDrawer drawer(draw.geometry());
    draw.geometry().setNestedDrawer(&drawer);
    EXPECT_TRUE(minsert->drawInWorld(&draw));
    EXPECT_EQ(log.only({"beginModelTransform"}).size(), log.only({"endModelTransform"}).size());
    return drawer.origins;
  }
};
}  // namespace

TEST_F(MInsertTest, MInsertDrawsOneBlockPerCellTheSpacingApart) {
  const OdDbObjectId block = addBlock("CELL");
  addLine(block, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
  OdDbMInsertBlockPtr minsert = addMInsert(block);
  minsert->setPosition(OdGePoint3d(100, 0, 0));
  minsert->setScaleFactors(OdGeScale3d(2, 2, 2));
  minsert->setRotation(M_PI / 2);
  minsert->setRows(3);
  minsert->setColumns(2);
  minsert->setRowSpacing(10);
  minsert->setColumnSpacing(5);
  const std::vector<OdGePoint3d> origins = cellOrigins(minsert.get());
  ASSERT_EQ(origins.size(), 6u);
  // Row by row; columns along the turned X axis (world +Y), rows along the turned Y axis
  // (world -X), in world units whatever the scale.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      EXPECT_TRUE(origins[size_t(row * 2 + column)].isEqualTo(
          OdGePoint3d(100 - row * 10.0, column * 5.0, 0)));
    }
  }
  // The extents reach every cell, so that a zoom to the drawing's extents shows the whole array:
  // the line (0,0)-(1,1) turned and doubled lies in x 98..100, y 0..2 in the first cell.
  OdGeExtents3d extents;
  ASSERT_EQ(minsert->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(78, 0, 0))) << extents.minPoint().x;
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(100, 7, 0))) << extents.maxPoint().y;
}

TEST_F(MInsertTest, MInsertCountsBelowOneDrawOneCell) {
  OdDbMInsertBlockPtr minsert = addMInsert(addBlock("ONE"));
  minsert->setColumnSpacing(-4);
  minsert->setColumns(2);
  for (OdInt16 rows : {OdInt16(0), OdInt16(-7)}) {
    minsert->setRows(rows);
    const std::vector<OdGePoint3d> origins = cellOrigins(minsert.get());
    ASSERT_EQ(origins.size(), 2u);
    // A negative spacing grows the array towards negative X.
    EXPECT_TRUE(origins[1].isEqualTo(OdGePoint3d(-4, 0, 0)));
  }
  // A hostile array stops at a million cells.
  minsert->setRows(32767);
  minsert->setColumns(32767);
  EXPECT_EQ(cellOrigins(minsert.get()).size(), 32767u * (1000000u / 32767u));
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(minsert->explode(pieces), eNotApplicable);
}

TEST_F(MInsertTest, MInsertArrayFieldsSurviveEveryFileForm) {
  OdDbMInsertBlockPtr minsert = addMInsert(addBlock("ARRAY"));
  minsert->setRows(4);
  minsert->setColumns(3);
  minsert->setRowSpacing(2.5);
  minsert->setColumnSpacing(-1.5);
  auto same = [](const OdDbMInsertBlock* a, const OdDbMInsertBlock* b) {
    EXPECT_EQ(a->rows(), b->rows());
    EXPECT_EQ(a->columns(), b->columns());
    EXPECT_EQ(a->rowSpacing(), b->rowSpacing());
    EXPECT_EQ(a->columnSpacing(), b->columnSpacing());
  };

  OdDbMemoryDwgFilerPtr dwg =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  minsert->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbMInsertBlockPtr fromDwg = addMInsert(OdDbObjectId());
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  same(minsert.get(), fromDwg.get());

  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  minsert->writeDxfFields(dxf.get());
  // The reference's own groups, from its subclass marker.
  std::vector<OdDbDxfGroup>& groups = dxf->groups();
  const auto own = std::find_if(groups.begin(), groups.end(), [](const OdDbDxfGroup& g) {
    return g.code == 100 && std::get<OdString>(g.value) == OdString(u"AcDbMInsertBlock");
  });
  ASSERT_NE(own, groups.end());
  groups.erase(groups.begin(), own);
  dxf->rewind();
  OdDbMInsertBlockPtr fromDxf = addMInsert(OdDbObjectId());
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  same(minsert.get(), fromDxf.get());

  // The R12 form keeps the array too (its reading is the reference's R12 reader).
  OdDbMemoryDxfFilerPtr r12 =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
  minsert->writeDxfR12Fields(r12.get());
  std::vector<int> codes = r12->codes();
  const auto array = std::find(codes.begin(), codes.end(), 70);
  ASSERT_NE(array, codes.end());
  EXPECT_EQ(std::vector<int>(array, array + 4), (std::vector<int>{70, 71, 44, 45}));
}

TEST_F(MInsertTest, MInsertSpacingsScaleWithItAndAuditRepairsItsCounts) {
  OdDbMInsertBlockPtr minsert = addMInsert(addBlock("GRID"));
  minsert->setRowSpacing(2);
  minsert->setColumnSpacing(-1);
  ASSERT_EQ(minsert->transformBy(OdGeMatrix3d::scaling(3.0)), eOk);
  EXPECT_EQ(minsert->rowSpacing(), 6.0);
  EXPECT_EQ(minsert->columnSpacing(), -3.0);

  minsert->setRows(0);
  minsert->setColumns(-2);
  BlkRefAuditLog audit;
  audit.setFixErrors(true);
  minsert->auditObject(&audit);
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_EQ(audit.errorsFixed(), 2);
  EXPECT_EQ(audit.lines, (std::vector<std::string>{"Number of rows (0) | Not >0 | Set to 1",
                                                   "Number of columns (-2) | Not >0 | Set to 1"}));
  EXPECT_EQ(minsert->rows(), 1);
  EXPECT_EQ(minsert->columns(), 1);
}
