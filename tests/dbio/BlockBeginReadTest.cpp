// A DXF BLOCK record gives its block table record the base point, flags, path and description,
// and a written file carries them back: a block whose base point were lost would place every
// insert of it wrongly.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

using namespace dxfread;

namespace {

// Adds three blocks to a small drawing, one ordinary and two external references, and checks what
// their block table records hold after a read and again after a write and second read. Each block
// is filed in two places that must agree: a BLOCK_RECORD among the tables, and a BLOCK whose group
// 330 names that record's handle. The checks look only at the table records, so every value they
// find must have travelled there from the BLOCK.
Groups drawingWithBlocks() {
  Groups groups = smallDrawing();
  // The records come in the order DOOR, SITE, PLAN, while the BLOCKs below come as DOOR, PLAN,
  // SITE. Matching them by position instead of by handle or name would therefore give PLAN and
  // SITE each other's values.
  const Groups records = {
      {0, "BLOCK_RECORD"},
      {5, "40"},
      {330, "1"},
      {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"},
      {2, "DOOR"},
      {0, "BLOCK_RECORD"},
      {5, "46"},
      {330, "1"},
      {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"},
      {2, "SITE"},
      {0, "BLOCK_RECORD"},
      {5, "43"},
      {330, "1"},
      {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"},
      {2, "PLAN"},
  };
  // The search stops at the first such pair, which has to be the name in the table record and not
  // the one in a later BLOCK. The new records start right behind that name.
  auto paperRecord =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("*Paper_Space")));
  groups.insert(paperRecord + 1, records.begin(), records.end());
  // Group 70 holds the flags: 12 is 4 (external reference) plus 8 (overlay), and 8 is the overlay
  // bit alone.
  const Groups blocks = {
      // An ordinary block whose writer put its name into the path group.
      {0, "BLOCK"},
      {5, "41"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockBegin"},
      {2, "DOOR"},
      {70, "0"},
      {10, "5.0"},
      {20, "6.0"},
      {30, "0.5"},
      {3, "DOOR"},
      {1, "DOOR"},
      {4, "A door"},
      {0, "ENDBLK"},
      {5, "42"},
      {330, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockEnd"},
      // An overlaid external reference, unloaded.
      {0, "BLOCK"},
      {5, "44"},
      {330, "43"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockBegin"},
      {2, "PLAN"},
      {70, "12"},
      {71, "1"},
      {10, "1.0"},
      {20, "2.0"},
      {30, "3.0"},
      {3, "PLAN"},
      {1, "plans/plan.dwg"},
      {0, "ENDBLK"},
      {5, "45"},
      {330, "43"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockEnd"},
      // An overlay marked by the overlay bit alone, as some writers do.
      {0, "BLOCK"},
      {5, "47"},
      {330, "46"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockBegin"},
      {2, "SITE"},
      {70, "8"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {3, "SITE"},
      {1, "site.dxf"},
      {0, "ENDBLK"},
      {5, "48"},
      {330, "46"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockEnd"},
  };
  // Searched for only now, because the insertion above may have invalidated earlier iterators. The
  // two pairs before the section's name are its SECTION and the previous ENDSEC, hence the step
  // back by two.
  auto entities =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  groups.insert(entities - 2, blocks.begin(), blocks.end());  // before the ENDSEC of BLOCKS
  return groups;
}

OdDbBlockTableRecordPtr block(OdDbDatabase* db, OdUInt64 handle) {
  return OdDbBlockTableRecord::cast(db->getOdDbObjectId(handle).openObject().get());
}

}  // namespace

class BlockBeginRead : public DxfReadTest {};

TEST_F(BlockBeginRead, BlockRecordsTakeTheirHeaderFromTheBlockRecordAndWriteItBack) {
  kxdump::ReadResult first = read(dxfText(drawingWithBlocks()));
  ASSERT_FALSE(first.db.isNull()) << first.recoverError;
  ASSERT_FALSE(first.recovered) << first.normalError;
  kxdump::ReadResult second = read(kxdump::writeDxf(first.db.get()));
  ASSERT_FALSE(second.db.isNull()) << second.recoverError;
  // Both results stay alive through the loop, as it uses plain pointers to their databases.
  for (OdDbDatabase* db : {first.db.get(), second.db.get()}) {
    OdDbBlockTableRecordPtr door = block(db, 0x40);
    ASSERT_FALSE(door.isNull());
    EXPECT_TRUE(door->origin().isEqualTo(OdGePoint3d(5, 6, 0.5)));
    EXPECT_EQ(door->comments(), OdString(u"A door"));
    // The file does give this block the path "DOOR", but its flags are 0, so the path must not be
    // kept.
    EXPECT_TRUE(door->pathName().isEmpty()) << "an ordinary block has no path";
    EXPECT_FALSE(door->isFromExternalReference());

    OdDbBlockTableRecordPtr plan = block(db, 0x43);
    ASSERT_FALSE(plan.isNull());
    EXPECT_TRUE(plan->origin().isEqualTo(OdGePoint3d(1, 2, 3)));
    EXPECT_TRUE(plan->isFromExternalReference());
    EXPECT_TRUE(plan->isFromOverlayReference());
    // Comes from group 71, which only this block has.
    EXPECT_TRUE(plan->isUnloaded());
    EXPECT_EQ(plan->pathName(), OdString(u"plans/plan.dwg"));

    OdDbBlockTableRecordPtr site = block(db, 0x46);
    ASSERT_FALSE(site.isNull());
    // With flags of 8 the external reference bit is not set, yet the overlay bit alone must make
    // the block an external reference.
    EXPECT_TRUE(site->isFromExternalReference());
    EXPECT_TRUE(site->isFromOverlayReference());
    EXPECT_EQ(site->pathName(), OdString(u"site.dxf"));
  }
}
