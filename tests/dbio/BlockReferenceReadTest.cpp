// Block references read from a file: each registers with its block once, and a clip saved for
// an older version comes back as the inverted clip it was.
#include "DxfReadTestSupport.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "tests/support/RecordingGeometry.h"

using namespace dxfread;

namespace {
// Assembles DXF drawings in memory and checks how block references are tied to their blocks and
// clips after a read. Two tests share one drawing in which block "B" (50) is inserted as 60 and
// 61; on request 61 also gets an extension dictionary that leads to a spatial filter. The third
// test writes its own text without handles, so its inserts can find their blocks by name only. An
// insert made here gets the extension dictionary groups only if a handle for one is passed, and
// that dictionary must then be among the drawing's objects.
Groups insertGroups(const char* handle, const char* x, const char* xdictionary = nullptr) {
  Groups groups = {{0, "INSERT"}, {5, handle}, {330, "1F"}};
  if (xdictionary)
    groups.insert(groups.end(), {{102, "{ACAD_XDICTIONARY"}, {360, xdictionary}, {102, "}"}});
  groups.insert(groups.end(), {{100, "AcDbEntity"},
                               {8, "0"},
                               {100, "AcDbBlockReference"},
                               {2, "B"},
                               {10, x},
                               {20, "0.0"},
                               {30, "0.0"}});
  return groups;
}

// The reference 61 clipped to the rectangle (0,0)-(2,1): its extension dictionary (70) holds
// "ACAD_FILTER" (71), which holds the spatial filter "SPATIAL" (72). The filter's own
// extension dictionary (73) keeps the inverted clip (0,0)-(1,1) that was saved as this one.
Groups xclipObjects() {
  // Objects name each other by handle before they appear: dictionary 71 names filter 72, and
  // dictionary 73 has it as its owner, though the filter is filed last. The references can
  // therefore be resolved only once the objects have been read. In the xrecord the first pair of
  // points is the inverted clip, and the second, (0,0)-(2,1), equals the boundary filed in the
  // filter itself.
  Groups groups = {{0, "DICTIONARY"},
                   {5, "70"},
                   {330, "61"},
                   {100, "AcDbDictionary"},
                   {280, "1"},
                   {3, "ACAD_FILTER"},
                   {360, "71"},
                   {0, "DICTIONARY"},
                   {5, "71"},
                   {330, "70"},
                   {100, "AcDbDictionary"},
                   {280, "1"},
                   {3, "SPATIAL"},
                   {360, "72"},
                   {0, "DICTIONARY"},
                   {5, "73"},
                   {330, "72"},
                   {100, "AcDbDictionary"},
                   {280, "1"},
                   {3, "ACAD_XREC_ROUNDTRIP"},
                   {360, "74"},
                   {0, "XRECORD"},
                   {5, "74"},
                   {330, "73"},
                   {100, "AcDbXrecord"},
                   {280, "1"},
                   {102, "ACAD_INVERTEDCLIP_ROUNDTRIP"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {10, "1.0"},
                   {20, "1.0"},
                   {30, "0.0"},
                   {102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {10, "2.0"},
                   {20, "1.0"},
                   {30, "0.0"},
                   {0, "SPATIAL_FILTER"},
                   {5, "72"},
                   {330, "71"},
                   {102, "{ACAD_XDICTIONARY"},
                   {360, "73"},
                   {102, "}"},
                   {100, "AcDbFilter"},
                   {100, "AcDbSpatialFilter"},
                   {70, "2"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {10, "2.0"},
                   {20, "1.0"},
                   {210, "0.0"},
                   {220, "0.0"},
                   {230, "1.0"},
                   {11, "0.0"},
                   {21, "0.0"},
                   {31, "0.0"},
                   {71, "1"},
                   {72, "0"},
                   {73, "0"}};
  // Three rows of four numbers: the unit axes, each followed by a zero offset.
  const char* identity[12] = {"1.0", "0.0", "0.0", "0.0", "0.0", "1.0",
                              "0.0", "0.0", "0.0", "0.0", "1.0", "0.0"};
  // The filter takes two matrices, so 24 groups of code 40 follow. They go to the end of the list,
  // which is why the filter has to be the last object in it.
  for (int matrix = 0; matrix < 2; ++matrix)
    for (const char* value : identity) groups.push_back({40, value});
  return groups;
}

// An R2000 drawing with block "B" (one line) inserted twice in model space. The record lists
// its references (331) as files do; the reader takes them from the references themselves.
std::string drawingWithTwoInserts(bool clipped = false) {
  // The text is put together in file order, because later parts are only appended. Handles must
  // stay unique over the whole drawing, including the 70 to 74 that the clip objects use.
  Groups groups = {{0, "SECTION"},
                   {2, "HEADER"},
                   {9, "$ACADVER"},
                   {1, "AC1015"},
                   {9, "$HANDSEED"},
                   {5, "FF"},
                   {0, "ENDSEC"},
                   {0, "SECTION"},
                   {2, "TABLES"},
                   {0, "TABLE"},
                   {2, "BLOCK_RECORD"},
                   {5, "1"},
                   {330, "0"},
                   {100, "AcDbSymbolTable"},
                   {70, "3"},
                   {0, "BLOCK_RECORD"},
                   {5, "1F"},
                   {330, "1"},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbBlockTableRecord"},
                   {2, "*Model_Space"},
                   {0, "BLOCK_RECORD"},
                   {5, "1B"},
                   {330, "1"},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbBlockTableRecord"},
                   {2, "*Paper_Space"},
                   {0, "BLOCK_RECORD"},
                   {5, "50"},
                   {330, "1"},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbBlockTableRecord"},
                   {2, "B"},
                   {102, "{BLKREFS"},
                   {331, "60"},
                   {331, "61"},
                   {102, "}"},
                   {0, "ENDTAB"},
                   {0, "ENDSEC"},
                   {0, "SECTION"},
                   {2, "BLOCKS"},
                   {0, "BLOCK"},
                   {5, "20"},
                   {330, "1F"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbBlockBegin"},
                   {2, "*Model_Space"},
                   {70, "0"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {3, "*Model_Space"},
                   {0, "ENDBLK"},
                   {5, "21"},
                   {330, "1F"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbBlockEnd"},
                   {0, "BLOCK"},
                   {5, "1C"},
                   {330, "1B"},
                   {100, "AcDbEntity"},
                   {67, "1"},
                   {8, "0"},
                   {100, "AcDbBlockBegin"},
                   {2, "*Paper_Space"},
                   {70, "0"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {3, "*Paper_Space"},
                   {0, "ENDBLK"},
                   {5, "1D"},
                   {330, "1B"},
                   {100, "AcDbEntity"},
                   {67, "1"},
                   {8, "0"},
                   {100, "AcDbBlockEnd"},
                   {0, "BLOCK"},
                   {5, "51"},
                   {330, "50"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbBlockBegin"},
                   {2, "B"},
                   {70, "0"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {3, "B"},
                   {0, "LINE"},
                   {5, "52"},
                   {330, "50"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbLine"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {11, "1.0"},
                   {21, "0.0"},
                   {31, "0.0"},
                   {0, "ENDBLK"},
                   {5, "53"},
                   {330, "50"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbBlockEnd"},
                   {0, "ENDSEC"},
                   {0, "SECTION"},
                   {2, "ENTITIES"}};
  // Reference 60 goes in before 61, and the registration test expects the block to list them in
  // this order.
  for (const auto& group : insertGroups("60", "0.0")) groups.push_back(group);
  // Only this reference can be clipped, which leaves 60 as the plain one to compare with. Its
  // dictionary handle and the clip objects below depend on the same flag, so neither is filed
  // without the other.
  for (const auto& group : insertGroups("61", "5.0", clipped ? "70" : nullptr))
    groups.push_back(group);
  // The OBJECTS section is left open here so that the clip objects can still join it; its ENDSEC
  // follows after them.
  for (const auto& group : Groups{{0, "ENDSEC"},
                                  {0, "SECTION"},
                                  {2, "OBJECTS"},
                                  {0, "DICTIONARY"},
                                  {5, "C"},
                                  {330, "0"},
                                  {100, "AcDbDictionary"}})
    groups.push_back(group);
  if (clipped)
    for (const auto& group : xclipObjects()) groups.push_back(group);
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfText(groups);
}

// The id must be that of a block table record, as the result of the cast is used without a test.
// The ids come back in the order the record gives them.
OdDbObjectIdArray referencesOf(const OdDbObjectId& blockId) {
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(blockId.openObject().get());
  OdDbObjectIdArray ids;
  record->getBlockReferenceIds(ids);
  return ids;
}

using BlockReferenceRead = DxfReadTest;
}  // namespace

TEST_F(BlockReferenceRead, LoadedReferencesRegisterWithTheirBlockOnce) {
  const std::string text = drawingWithTwoInserts();
  kxdump::ReadResult r = read(text);
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  const OdDbObjectId blockId = db->getOdDbObjectId(0x50);
  const OdDbObjectIdArray ids = referencesOf(blockId);
  // The file names the two references twice, in the block's 331 groups and as the INSERTs
  // themselves. Counting both sources would give four ids instead of two.
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], db->getOdDbObjectId(0x60));
  EXPECT_EQ(ids[1], db->getOdDbObjectId(0x61));
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(ids[0].openObject().get());
  // The list alone shows only the block's side; this flag shows that the reference knows of the
  // registration too.
  EXPECT_TRUE(ref->refImpl()->m_registered);
}

TEST_F(BlockReferenceRead, XclipReadFromDxfClipsTheDrawAndComesBackInverted) {
  const std::string text = drawingWithTwoInserts(true);
  kxdump::ReadResult r = read(text);
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbObjectPtr ref = db->getOdDbObjectId(0x61).openObject();
  // The filter is reached from the reference, so this also covers the dictionaries 70 and 71
  // between them.
  OdDbSpatialFilterPtr filter = odDbSpatialFilterOf(ref.get());
  ASSERT_FALSE(filter.isNull());
  EXPECT_TRUE(filter->isEnabled());
  // The read made it the inverted clip it was before the save, and dropped the xrecord.
  EXPECT_TRUE(filter->isInverted());
  // A rectangle is held as two opposite corners, not four points.
  ASSERT_EQ(filter->boundary().size(), 2u);
  // The filter's own record files (2,1) as this corner. Finding (1,1) means that the boundary was
  // replaced by the first pair of points in the xrecord.
  EXPECT_EQ(filter->boundary()[1], OdGePoint2d(1, 1));
  // The id is still found by its handle after the erase, so the state of the xrecord can be asked
  // for.
  EXPECT_TRUE(db->getOdDbObjectId(0x74).isErased());
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  ref->drawInWorld(&draw);
  // Comparing with a list of one entry also shows that the clip is begun just once for the draw.
  EXPECT_EQ(log.only({"beginClipBoundary"}), std::vector<std::string>{"beginClipBoundary 2"});
  // The other reference has no clip.
  OdDbObjectPtr plain = db->getOdDbObjectId(0x60).openObject();
  EXPECT_TRUE(odDbSpatialFilterOf(plain.get()).isNull());
}

// Blocks that insert blocks defined after them (a chain, each inserting the next): each insert
// finds its block, however many the table gained since the insert before asked.
TEST_F(BlockReferenceRead, InsertsOfBlocksDefinedLaterFindTheirBlocks) {
  // Long enough for the block table to grow many times while inserts are waiting for blocks that
  // are not there yet.
  constexpr int kChain = 40;
  // There are no tables and no handles in this text, so a block exists only from its BLOCK onwards
  // and its name is the only way to it.
  std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  for (int i = 0; i < kChain; ++i) {
    text += "0\nBLOCK\n8\n0\n2\nN" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    // N0 inserts N1, N1 inserts N2 and so on up to N38, which inserts N39. The last block gets a
    // line instead, as there is no N40 to insert.
    if (i + 1 < kChain)
      text += "0\nINSERT\n8\n0\n2\nN" + std::to_string(i + 1) + "\n10\n1\n20\n0\n30\n0\n";
    else
      text += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    text += "0\nENDBLK\n8\n0\n";
  }
  // The drawing itself inserts only N0, the head of the chain; the other blocks are reached
  // through it.
  text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nN0\n10\n0\n20\n0\n30\n0\n";
  text += "0\nENDSEC\n0\nEOF\n";
  kxdump::ReadResult r = read(text);
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
  ASSERT_TRUE(table);
  // Stops before the last block, N39, which holds the line and no insert.
  for (int i = 0; i + 1 < kChain; ++i) {
    SCOPED_TRACE(i);
    const OdDbObjectId blockId = table->getAt(OdString(("N" + std::to_string(i)).c_str()));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    ASSERT_TRUE(block);
    OdDbBlockEntityIteratorPtr it = block->newIterator();
    // Each of these blocks was given one entity, so the first one the iterator yields must be the
    // insert.
    ASSERT_FALSE(it->done());
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(it->entity().get());
    ASSERT_TRUE(insert);
    // The expected id is looked up by name in the finished table. For i = 0 the insert inside N0
    // must point to the record of N1; an insert tied to a wrong block, or to none, fails under its
    // own index.
    EXPECT_EQ(insert->blockTableRecord(),
              table->getAt(OdString(("N" + std::to_string(i + 1)).c_str())));
  }
}
