// What a block reference does after a file read (registration with its block, never twice), the
// end marker that refuses to be erased on its own, and a block with nested references drawn
// through a recording geometry.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "../support/RecordingGeometry.h"
#include "BlockRefTestSupport.h"
#include "db/core/OdDbComposeForLoad.h"
#include "db/core/OdDbSpatialFilter.h"
#include "db/entities/OdDbSequenceEnd.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {
using Groups = std::vector<std::pair<int, std::string>>;

std::string dxfText(const Groups& groups) {
  std::ostringstream text;
  for (const auto& [code, value] : groups) text << code << "\n" << value << "\n";
  return text.str();
}

Groups insertGroups(const char* handle, const char* x, const char* xdictionary = nullptr) {
  Groups groups = {{0, "INSERT"}, {5, handle}, {330, "1F"}};
  if (xdictionary) groups.insert(groups.end(), {{102, "{ACAD_XDICTIONARY"}, {360, xdictionary}, {102, "}"}});
  groups.insert(groups.end(), {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"},
                               {2, "B"}, {10, x}, {20, "0.0"}, {30, "0.0"}});
  return groups;
}

// The reference 61 clipped to the rectangle (0,0)-(2,1): its extension dictionary (70) holds
// "ACAD_FILTER" (71), which holds the spatial filter "SPATIAL" (72). The filter's own
// extension dictionary (73) keeps the inverted clip (0,0)-(1,1) that was saved as this one.
Groups xclipObjects() {
  Groups groups = {
      {0, "DICTIONARY"}, {5, "70"}, {330, "61"}, {100, "AcDbDictionary"}, {280, "1"}, {3, "ACAD_FILTER"}, {360, "71"},
      {0, "DICTIONARY"}, {5, "71"}, {330, "70"}, {100, "AcDbDictionary"}, {280, "1"}, {3, "SPATIAL"}, {360, "72"},
      {0, "DICTIONARY"}, {5, "73"}, {330, "72"}, {100, "AcDbDictionary"}, {280, "1"}, {3, "ACAD_XREC_ROUNDTRIP"},
      {360, "74"},
      {0, "XRECORD"}, {5, "74"}, {330, "73"}, {100, "AcDbXrecord"}, {280, "1"},
      {102, "ACAD_INVERTEDCLIP_ROUNDTRIP"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {10, "1.0"}, {20, "1.0"}, {30, "0.0"},
      {102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {10, "2.0"}, {20, "1.0"},
      {30, "0.0"},
      {0, "SPATIAL_FILTER"}, {5, "72"}, {330, "71"}, {102, "{ACAD_XDICTIONARY"}, {360, "73"}, {102, "}"},
      {100, "AcDbFilter"}, {100, "AcDbSpatialFilter"},
      {70, "2"}, {10, "0.0"}, {20, "0.0"}, {10, "2.0"}, {20, "1.0"},
      {210, "0.0"}, {220, "0.0"}, {230, "1.0"}, {11, "0.0"}, {21, "0.0"}, {31, "0.0"},
      {71, "1"}, {72, "0"}, {73, "0"}};
  const char* identity[12] = {"1.0", "0.0", "0.0", "0.0", "0.0", "1.0", "0.0", "0.0", "0.0", "0.0", "1.0", "0.0"};
  for (int matrix = 0; matrix < 2; ++matrix)
    for (const char* value : identity) groups.push_back({40, value});
  return groups;
}

// An R2000 drawing with block "B" (one line) inserted twice in model space. The record lists
// its references (331) as files do; the reader takes them from the references themselves.
std::string drawingWithTwoInserts(bool clipped = false) {
  Groups groups = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "FF"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, "3"},
      {0, "BLOCK_RECORD"}, {5, "1F"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "*Model_Space"},
      {0, "BLOCK_RECORD"}, {5, "1B"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "*Paper_Space"},
      {0, "BLOCK_RECORD"}, {5, "50"}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
      {2, "B"}, {102, "{BLKREFS"}, {331, "60"}, {331, "61"}, {102, "}"},
      {0, "ENDTAB"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {5, "20"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
      {2, "*Model_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Model_Space"},
      {0, "ENDBLK"}, {5, "21"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"},
      {0, "BLOCK"}, {5, "1C"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbBlockBegin"},
      {2, "*Paper_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Paper_Space"},
      {0, "ENDBLK"}, {5, "1D"}, {330, "1B"}, {100, "AcDbEntity"}, {67, "1"}, {8, "0"}, {100, "AcDbBlockEnd"},
      {0, "BLOCK"}, {5, "51"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
      {2, "B"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "B"},
      {0, "LINE"}, {5, "52"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
      {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "0.0"}, {31, "0.0"},
      {0, "ENDBLK"}, {5, "53"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"}};
  for (const auto& group : insertGroups("60", "0.0")) groups.push_back(group);
  for (const auto& group : insertGroups("61", "5.0", clipped ? "70" : nullptr)) groups.push_back(group);
  for (const auto& group : Groups{{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
                                  {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}})
    groups.push_back(group);
  if (clipped)
    for (const auto& group : xclipObjects()) groups.push_back(group);
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfText(groups);
}

OdDbObjectIdArray referencesOf(const OdDbObjectId& blockId) {
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(blockId.openObject().get());
  OdDbObjectIdArray ids;
  record->getBlockReferenceIds(ids);
  return ids;
}

// Draws nested drawables for real, noting the model transform at which each arrives.
class TransformNotingDrawer : public KxNestedDrawer {
 public:
  explicit TransformNotingDrawer(KxRecordingWorldDraw& draw) : m_draw(draw) {}
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    arrivals.emplace_back(drawable, m_draw.geometry().modelToWorldMatrix());
    m_draw.drawNestedDrawable(drawable);
  }
  std::vector<std::pair<const OdGiDrawable*, OdGeMatrix3d>> arrivals;

 private:
  KxRecordingWorldDraw& m_draw;
};
}  // namespace

TEST_F(BlockRefTest, BlkLoadedReferencesRegisterWithTheirBlockOnce) {
  const std::string text = drawingWithTwoInserts();
  OdStreamBufPtr stream = OdMemoryStream::createNew();
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  OdDbDatabasePtr db = m_host.readDrawingStream(stream.get());
  ASSERT_FALSE(db.isNull());
  const OdDbObjectId blockId = db->getOdDbObjectId(0x50);
  const OdDbObjectIdArray ids = referencesOf(blockId);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], db->getOdDbObjectId(0x60));
  EXPECT_EQ(ids[1], db->getOdDbObjectId(0x61));
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(ids[0].openObject().get());
  EXPECT_TRUE(ref->refImpl()->m_registered);
}

TEST_F(BlockRefTest, BlkXclipReadFromDxfClipsTheDrawAndComesBackInverted) {
  const std::string text = drawingWithTwoInserts(true);
  OdStreamBufPtr stream = OdMemoryStream::createNew();
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  OdDbDatabasePtr db = m_host.readDrawingStream(stream.get());
  ASSERT_FALSE(db.isNull());
  OdDbObjectPtr ref = db->getOdDbObjectId(0x61).openObject();
  OdDbSpatialFilterPtr filter = odDbSpatialFilterOf(ref.get());
  ASSERT_FALSE(filter.isNull());
  EXPECT_TRUE(filter->isEnabled());
  // The read made it the inverted clip it was before the save, and dropped the xrecord.
  EXPECT_TRUE(filter->isInverted());
  ASSERT_EQ(filter->boundary().size(), 2u);
  EXPECT_EQ(filter->boundary()[1], OdGePoint2d(1, 1));
  EXPECT_TRUE(db->getOdDbObjectId(0x74).isErased());
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  ref->drawInWorld(&draw);
  EXPECT_EQ(log.only({"beginClipBoundary"}), std::vector<std::string>{"beginClipBoundary 2"});
  // The other reference has no clip.
  OdDbObjectPtr plain = db->getOdDbObjectId(0x60).openObject();
  EXPECT_TRUE(odDbSpatialFilterOf(plain.get()).isNull());
}

TEST_F(BlockRefTest, BlkComposeAfterLoadKeepsAReferenceTheFileAlreadyListed) {
  // A DWG record of version 22 or above brings its reference list; the reference read after it
  // must not add itself a second time.
  const OdDbObjectId block = addBlock("LISTED");
  OdDbBlockReferencePtr ref = addReference(block);
  ref->refImpl()->m_registered = false;
  ASSERT_EQ(referencesOf(block).size(), 1u);
  odDbComposeForLoad(ref.get(), 0, 29, nullptr);
  EXPECT_EQ(referencesOf(block).size(), 1u);
  EXPECT_TRUE(ref->refImpl()->m_registered);

  // One the record does not list yet is added.
  {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    OdDbBlockTableRecord::removeReferenceId(record.get(), ref->selfId());
  }
  ref->refImpl()->m_registered = false;
  odDbComposeForLoad(ref.get(), 1, 23, nullptr);
  const OdDbObjectIdArray ids = referencesOf(block);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], ref->selfId());
}

TEST_F(BlockRefTest, BlkSequenceEndIsErasedOnlyWithItsOwner) {
  const OdDbObjectId block = addBlock("ATT");
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbSequenceEndPtr seqEnd = OdDbSequenceEnd::createObject();
  const OdDbObjectId seqEndId = m_db->addObjectWithOwner(seqEnd.get(), ref->selfId());
  ref->refImpl()->m_attributes.setSeqEndId(seqEndId);

  EXPECT_EQ(seqEnd->setErasedState(true), eCannotBeErased);
  EXPECT_FALSE(seqEndId.isErased());

  EXPECT_EQ(ref->setErasedState(true), eOk);
  EXPECT_EQ(seqEnd->setErasedState(true), eOk);
  EXPECT_TRUE(seqEndId.isErased());
}

TEST_F(BlockRefTest, BlkNestedReferencesDrawWithBalancedTransforms) {
  // INNER (a line from the origin to (1, 0, 0)) sits in OUTER at (10, 0, 0) scaled 2; OUTER is
  // inserted in model space at (0, 100, 0) turned a quarter.
  const OdDbObjectId inner = addBlock("INNER");
  const OdDbObjectId innerLine = addLine(inner, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdDbObjectId outer = addBlock("OUTER");
  addLine(outer, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 1, 0));
  {
    OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
    nested->setPosition(OdGePoint3d(10, 0, 0));
    nested->setScaleFactors(OdGeScale3d(2, 2, 2));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(outer.openObject(OdDb::kForWrite).get());
    record->appendOdDbEntity(nested.get());
    nested->setBlockTableRecord(inner);
  }
  OdDbBlockReferencePtr top = addReference(outer);
  top->setPosition(OdGePoint3d(0, 100, 0));
  top->setRotation(M_PI / 2);
  top.release();

  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  TransformNotingDrawer drawer(draw);
  draw.geometry().setNestedDrawer(&drawer);
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject().get());
  space->drawInWorld(&draw);

  // Every push is popped, and never more pops than pushes on the way.
  int depth = 0, deepest = 0;
  for (const std::string& name : log.names()) {
    if (name == "beginModelTransform" || name == "beginModelTransformByNormal") deepest = std::max(deepest, ++depth);
    if (name == "endModelTransform") {
      ASSERT_GE(--depth, 0);
    }
  }
  EXPECT_EQ(depth, 0);
  EXPECT_GE(deepest, 2);
  EXPECT_TRUE(draw.geometry().modelToWorldMatrix().isIdentity());

  // The inner line arrives under both insertions: its end (1, 0, 0) becomes (12, 0, 0) in OUTER,
  // then (0, 112, 0) in the world.
  OdDbObjectPtr line = innerLine.openObject();
  const OdGeMatrix3d* atInnerLine = nullptr;
  for (const auto& [drawable, xform] : drawer.arrivals)
    if (drawable == line.get()) atInnerLine = &xform;
  ASSERT_NE(atInnerLine, nullptr);
  OdGePoint3d end(1, 0, 0);
  EXPECT_TRUE(end.transformBy(*atInnerLine).isEqualTo(OdGePoint3d(0, 112, 0), OdGeTol(1e-9)));
}
