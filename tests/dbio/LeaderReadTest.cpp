// Leaders, tolerance frames and multileaders from DXF records: the fields each keeps, the
// groups it writes back (so the next read makes the same object), and its DWG fields written
// and read back whole.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/RecordingGeometry.h"

using namespace dxfread;

namespace {

std::string leaderDrawing(const Groups& entities, const char* version = "AC1015") {
  Groups groups = smallDrawing();
  std::replace(groups.begin(), groups.end(), std::make_pair(1, std::string("AC1015")),
               std::make_pair(1, std::string(version)));
  // The application of the dimension overrides' extended data.
  const Groups appid = {{0, "TABLE"},
                        {2, "APPID"},
                        {5, "3"},
                        {330, "0"},
                        {100, "AcDbSymbolTable"},
                        {70, "1"},
                        {0, "APPID"},
                        {5, "12"},
                        {330, "3"},
                        {100, "AcDbSymbolTableRecord"},
                        {100, "AcDbRegAppTableRecord"},
                        {2, "ACAD"},
                        {70, "0"},
                        {0, "ENDTAB"}};
  auto tables = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("TABLES")));
  groups.insert(tables + 1, appid.begin(), appid.end());
  auto section = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  auto end = std::find(section, groups.end(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end, entities.begin(), entities.end());
  return dxfText(groups);
}

Groups leaderHead(const char* type, const char* handle, const char* subclass) {
  return {{0, type}, {5, handle}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, subclass}};
}

Groups joined(Groups a, const Groups& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The object's DXF groups from its own subclass marker on.
std::vector<OdDbDxfGroup> groupsFrom(const OdDbObject* object, OdDbDatabase* db, const char16_t* marker) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db);
  object->writeDxfFields(filer.get());
  const std::vector<OdDbDxfGroup>& all = filer->groups();
  auto at = std::find_if(all.begin(), all.end(), [&](const OdDbDxfGroup& g) {
    return g.code == 100 && std::get<OdString>(g.value) == OdString(marker);
  });
  return std::vector<OdDbDxfGroup>(at, all.end());
}

// Writes the object's DWG fields at `version` and reads them into a new object of its class;
// both then write the same DXF groups from `marker` on.
void expectDwgRoundTrip(const OdDbObject* original, OdDbDatabase* db, int version, const char16_t* marker) {
  OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, db);
  original->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create().get());
  ASSERT_FALSE(copy.isNull());
  ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
  const std::vector<OdDbDxfGroup> want = groupsFrom(original, db, marker);
  const std::vector<OdDbDxfGroup> got = groupsFrom(copy.get(), db, marker);
  ASSERT_EQ(want.size(), got.size());
  ASSERT_GT(want.size(), 3u);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].code, got[i].code);
    EXPECT_TRUE(want[i].value == got[i].value) << "group " << want[i].code << " at " << i;
  }
}

class LeaderRead : public DxfReadTest {
 protected:
  // The drawing read, written back as DXF and read again: both databases.
  std::pair<OdDbDatabasePtr, OdDbDatabasePtr> readTwice(const Groups& entities) {
    kxdump::ReadResult first = read(leaderDrawing(entities));
    EXPECT_FALSE(first.recovered) << first.normalError;
    if (first.db.isNull()) return {};
    kxdump::ReadResult second = read(kxdump::writeDxf(first.db.get()));
    EXPECT_FALSE(second.recovered) << second.normalError;
    return {first.db, second.db};
  }
  static OdDbObjectPtr at(OdDbDatabase* db, OdUInt64 handle) {
    return db->getOdDbObjectId(handle).openObject(OdDb::kForRead);
  }
};

// A straight leader to text whose last segment stands across the text's axis ends in a
// hookline: the file form holds the hookline's start as a point of its own, which reading
// drops; the count (76) is a hint only; a point off the plane through the first vertex is moved
// into it. DWG files keep no such point: the hookline is worked out again after reading.
TEST_F(LeaderRead, HooklinePointIsDroppedAndVerticesLieInThePlane) {
  const Groups leader = joined(leaderHead("LEADER", "40", "AcDbLeader"),
                               {{73, "0"}, {75, "1"}, {76, "99"},
                                {10, "0"}, {20, "0"}, {30, "1"},
                                {10, "10"}, {20, "5"}, {30, "4"},
                                {10, "10.18"}, {20, "8"}, {30, "1"},
                                {10, "10"}, {20, "8"}, {30, "1"}});
  auto [first, second] = readTwice(leader);
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbLeaderPtr read = OdDbLeader::cast(at(db, 0x40).get());
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read->numVertices(), 3);
    EXPECT_EQ(read->vertexAt(1), OdGePoint3d(10, 5, 1));
    EXPECT_EQ(read->vertexAt(2), OdGePoint3d(10, 8, 1));
    EXPECT_TRUE(read->hasHookLine());
  }
  // Written back with its subclass and one point more than it has vertices.
  const std::vector<OdDbDxfGroup> groups = groupsFrom(at(first.get(), 0x40).get(), first.get(), u"AcDbLeader");
  ASSERT_FALSE(groups.empty());
  const auto count = std::find_if(groups.begin(), groups.end(), [](const OdDbDxfGroup& g) { return g.code == 76; });
  ASSERT_NE(count, groups.end());
  EXPECT_EQ(std::get<OdInt64>(count->value), 4);
  EXPECT_EQ(std::count_if(groups.begin(), groups.end(), [](const OdDbDxfGroup& g) { return g.code == 10; }), 4);
  expectDwgRoundTrip(at(first.get(), 0x40).get(), first.get(), OdDb::vAC18, u"AcDbLeader");
  expectDwgRoundTrip(at(first.get(), 0x40).get(), first.get(), OdDb::vAC32, u"AcDbLeader");
}

// Only a leader of more than two points loses one to the hookline; one of a single point reads
// and draws nothing (too few vertices), one of none is refused as degenerate.
TEST_F(LeaderRead, ShortLeadersKeepWhatTheyHave) {
  const Groups twoPoints = joined(leaderHead("LEADER", "40", "AcDbLeader"),
                                  {{75, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}});
  const Groups onePoint = joined(leaderHead("LEADER", "41", "AcDbLeader"), {{10, "3"}, {20, "3"}});
  kxdump::ReadResult result = read(leaderDrawing(joined(twoPoints, onePoint)));
  ASSERT_FALSE(result.db.isNull());
  OdDbLeaderPtr two = OdDbLeader::cast(at(result.db.get(), 0x40).get());
  OdDbLeaderPtr one = OdDbLeader::cast(at(result.db.get(), 0x41).get());
  ASSERT_FALSE(two.isNull());
  ASSERT_FALSE(one.isNull());
  EXPECT_EQ(two->numVertices(), 2);
  EXPECT_EQ(one->numVertices(), 1);
}

TEST_F(LeaderRead, ToleranceFrameKeepsTextPlaceAndDirection) {
  const Groups frame = joined(leaderHead("TOLERANCE", "40", "AcDbFcf"),
                              {{10, "2"}, {20, "3"}, {30, "0"}, {1, "{\\Fgdt;j}%%v0.5%%vA"},
                               {11, "0"}, {21, "1"}, {31, "0"}, {210, "0"}, {220, "0"}, {230, "0"}});
  auto [first, second] = readTwice(frame);
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbFcfPtr read = OdDbFcf::cast(at(db, 0x40).get());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->text(), OdString(u"{\\Fgdt;j}%%v0.5%%vA"));
    EXPECT_EQ(read->location(), OdGePoint3d(2, 3, 0));
    EXPECT_EQ(read->direction(), OdGeVector3d::kYAxis);
    EXPECT_EQ(read->normal(), OdGeVector3d::kZAxis);  // a zero normal reads as the default
  }
  expectDwgRoundTrip(at(first.get(), 0x40).get(), first.get(), OdDb::vAC18, u"AcDbFcf");
  expectDwgRoundTrip(at(first.get(), 0x40).get(), first.get(), OdDb::vAC32, u"AcDbFcf");
}

// The file writes a row break of the frame's text as "^J": it reads as the line feed that ends a
// row, and is written back so.
TEST_F(LeaderRead, ToleranceFrameRowsBreakAtTheFilesLineFeeds) {
  const Groups frame = joined(leaderHead("TOLERANCE", "40", "AcDbFcf"),
                              {{10, "0"}, {20, "0"}, {30, "0"}, {1, "{\\Fgdt;j}%%v0.5^J{\\Fgdt;r}%%v0.1"}});
  auto [first, second] = readTwice(frame);
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbFcfPtr read = OdDbFcf::cast(at(db, 0x40).get());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->text(), OdString(u"{\\Fgdt;j}%%v0.5\n{\\Fgdt;r}%%v0.1"));
  }
}

// A multileader as a 2010 file writes it: one leader of one line to a text, the dog-leg from
// the connection point towards the text. A break without its segment is dropped.
const Groups kMLeader = {
    {270, "2"}, {300, "CONTEXT_DATA{"}, {40, "1.0"}, {10, "16.7"}, {20, "14.5"}, {30, "0"},
    {41, "0.18"}, {140, "0.18"}, {145, "0.09"}, {174, "1"}, {175, "1"}, {176, "2"}, {177, "0"},
    {290, "1"}, {304, "LEADER"}, {11, "0"}, {21, "0"}, {31, "1"}, {12, "17.76"}, {22, "14.63"},
    {32, "0"}, {13, "1"}, {23, "0"}, {33, "0"}, {43, "0"}, {170, "1"}, {90, "-1073741824"},
    {171, "3"}, {172, "5"}, {296, "0"}, {110, "20.3"}, {120, "13.7"}, {130, "0"}, {111, "1"},
    {121, "0"}, {131, "0"}, {112, "0"}, {122, "1"}, {132, "0"}, {297, "0"},
    {302, "LEADER{"}, {290, "1"}, {291, "1"}, {10, "18.2"}, {20, "14.5"}, {30, "0"}, {11, "-1"},
    {21, "0"}, {31, "0"}, {90, "0"}, {40, "0.36"}, {304, "LEADER_LINE{"}, {11, "5"}, {21, "5"},
    {31, "0"}, {10, "20.3"}, {20, "13.7"}, {30, "0"}, {91, "0"}, {305, "}"}, {271, "0"},
    {303, "}"}, {272, "9"}, {273, "9"}, {301, "}"}, {90, "279552"}, {170, "1"},
    {91, "-1056964608"}, {171, "-2"}, {290, "1"}, {291, "1"}, {41, "0.36"}, {42, "0.18"},
    {172, "2"}, {173, "1"}, {95, "1"}, {174, "1"}, {175, "2"}, {92, "-1056964608"}, {292, "0"},
    {93, "-1056964608"}, {10, "1"}, {20, "1"}, {30, "1"}, {43, "0"}, {176, "0"}, {293, "0"},
    {294, "0"}, {178, "0"}, {179, "3"}, {45, "1.0"}, {271, "0"}, {272, "9"}, {273, "9"}};

TEST_F(LeaderRead, MultileaderKeepsItsLeadersAndContent) {
  auto [first, second] = readTwice(joined(leaderHead("MULTILEADER", "40", "AcDbMLeader"), kMLeader));
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbMLeaderPtr read = OdDbMLeader::cast(at(db, 0x40).get());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->contentType(), 2);
    ASSERT_EQ(read->leaderRootCount(), 1);
    const std::vector<OdGePoint3d> points = read->leaderLinePoints(0, 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], OdGePoint3d(20.3, 13.7, 0));
    EXPECT_EQ(points[1], OdGePoint3d(18.2, 14.5, 0));
    const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(read.get())->m_context;
    ASSERT_TRUE(context.hasText && context.text);
    EXPECT_EQ(context.text->contents, OdString(u"LEADER"));
    EXPECT_EQ(context.text->alignment, 3);
    EXPECT_DOUBLE_EQ(context.roots[0].doglegLength, 0.36);
    EXPECT_TRUE(context.roots[0].lines[0].breaks.empty());
  }
  expectDwgRoundTrip(at(first.get(), 0x40).get(), first.get(), OdDb::vAC21, u"AcDbMLeader");
  expectDwgRoundTrip(at(first.get(), 0x40).get(), first.get(), OdDb::vAC32, u"AcDbMLeader");
}

// Block content: the block, its colour and its whole placement (sixteen 47 groups) come back.
TEST_F(LeaderRead, MultileaderBlockContentKeepsItsPlacement) {
  Groups blockContent = {{270, "2"}, {300, "CONTEXT_DATA{"}, {40, "1.0"}, {290, "0"}, {296, "1"},
                         {341, "1F"}, {14, "0"}, {24, "0"}, {34, "1"}, {15, "4"}, {25, "5"}, {35, "0"},
                         {16, "2"}, {26, "2"}, {36, "2"}, {46, "0"}, {93, "-1056964608"}};
  const char* matrix[16] = {"2", "0", "0", "4", "0", "2", "0", "5", "0", "0", "2", "0", "0", "0", "0", "1"};
  for (const char* value : matrix) blockContent.push_back({47, value});
  blockContent.insert(blockContent.end(), {{110, "0"}, {120, "0"}, {130, "0"}, {301, "}"}, {172, "1"}});
  auto [first, second] = readTwice(joined(leaderHead("MULTILEADER", "40", "AcDbMLeader"), blockContent));
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbMLeaderPtr read = OdDbMLeader::cast(at(db, 0x40).get());
    ASSERT_FALSE(read.isNull());
    const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(read.get())->m_context;
    ASSERT_TRUE(context.hasBlock && context.block);
    EXPECT_EQ(context.block->location, OdGePoint3d(4, 5, 0));
    EXPECT_EQ(context.block->transform(0, 3), 4.0);
    EXPECT_EQ(context.block->transform(1, 1), 2.0);
    EXPECT_EQ(context.block->transform(3, 3), 1.0);
  }
}

// Files up to R14 have no leader arrowhead variable: the leader draws the arrowhead its DIMBLK
// override names (DIMBLK1 when DIMSAH is set), found or made as a block, unless it overrides
// DIMLDRBLK itself. Later files are taken as they are.
TEST_F(LeaderRead, OlderFilesNameTheArrowheadInTheDimblkOverride) {
  struct Case {
    const char* name;
    const char* version;
    Groups overrides;
    const char* arrowhead;  // "" for the standard one
  } const cases[] = {
      {"DIMBLK", "AC1014", {{1070, "5"}, {1000, "_DOT"}}, "DOT"},
      {"DIMBLK1 with DIMSAH",
       "AC1014",
       {{1070, "173"}, {1070, "1"}, {1070, "5"}, {1000, "_DOT"}, {1070, "6"}, {1000, "_OBLIQUE"}},
       "OBLIQUE"},
      {"own DIMLDRBLK", "AC1014", {{1070, "341"}, {1005, "0"}, {1070, "5"}, {1000, "_DOT"}}, ""},
      {"R2000 file", "AC1015", {{1070, "5"}, {1000, "_DOT"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Groups path = {{76, "2"}, {10, "0"}, {20, "0"}, {30, "0"},
                         {10, "4"}, {20, "2"}, {30, "0"}};
    const Groups dstyle = {{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}};
    Groups leader = joined(joined(leaderHead("LEADER", "40", "AcDbLeader"), path), dstyle);
    leader = joined(joined(leader, c.overrides), {{1002, "}"}});
    kxdump::ReadResult result = read(leaderDrawing(leader, c.version));
    ASSERT_FALSE(result.db.isNull()) << result.normalError;
    OdDbLeaderPtr read = OdDbLeader::cast(at(result.db.get(), 0x40).get());
    ASSERT_FALSE(read.isNull());
    const OdString arrowhead = odArrowBlockNameFromId(read->dimldrblk());
    EXPECT_EQ(arrowhead.iCompare(OdString::fromUtf8(c.arrowhead)), 0) << arrowhead.toUtf8();
    // A block arrowhead is drawn as the block, the standard one as a triangle of its own.
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    ASSERT_TRUE(read->drawInWorld(&draw));
    const bool nested =
        std::find(log.lines.begin(), log.lines.end(), "drawNested begin") != log.lines.end();
    EXPECT_EQ(nested, *c.arrowhead != 0);
  }
}

// The box of the note is measured again once the drawing is read (files from R2010 on do not
// keep it, and the note may come after the leader): a text gives its laid-out size, a frame its
// corners with its width as the box height and its height as the box width.
TEST_F(LeaderRead, BoxIsMeasuredFromTheNoteAfterTheRead) {
  const Groups leaders = joined(joined(leaderHead("LEADER", "40", "AcDbLeader"), {{73, "0"},
                                                                                  {10, "0"},
                                                                                  {20, "0"},
                                                                                  {10, "4"},
                                                                                  {20, "2"},
                                                                                  {10, "6"},
                                                                                  {20, "2"},
                                                                                  {340, "50"}}),
                                joined(leaderHead("LEADER", "41", "AcDbLeader"), {{73, "1"},
                                                                                  {10, "0"},
                                                                                  {20, "5"},
                                                                                  {10, "4"},
                                                                                  {20, "7"},
                                                                                  {10, "6"},
                                                                                  {20, "7"},
                                                                                  {340, "51"}}));
  const Groups notes = joined(
      joined(leaderHead("MTEXT", "50", "AcDbMText"),
             {{10, "6.2"}, {20, "2.2"}, {30, "0"}, {40, "0.5"}, {71, "7"}, {1, "NOTE TEXT"}}),
      joined(leaderHead("TOLERANCE", "51", "AcDbFcf"),
             {{10, "6.2"}, {20, "7"}, {30, "0"}, {1, "{\\Fgdt;j}%%v0.5%%vA"}}));
  kxdump::ReadResult result = read(leaderDrawing(joined(leaders, notes), "AC1024"));
  ASSERT_FALSE(result.db.isNull()) << result.normalError;
  OdDbDatabase* db = result.db.get();
  OdDbLeaderPtr toText = OdDbLeader::cast(at(db, 0x40).get());
  OdDbLeaderPtr toFrame = OdDbLeader::cast(at(db, 0x41).get());
  OdDbMTextPtr text = OdDbMText::cast(at(db, 0x50).get());
  OdDbFcfPtr frame = OdDbFcf::cast(at(db, 0x51).get());
  ASSERT_TRUE(toText && toFrame && text && frame);

  double width = 0.0, height = 0.0;
  text->laidOutSize(width, height);
  EXPECT_GT(width, 1.0);
  EXPECT_GT(height, 0.4);
  EXPECT_DOUBLE_EQ(OdDbLeaderImpl::getImpl(toText.get())->m_boxWidth, width);
  EXPECT_DOUBLE_EQ(OdDbLeaderImpl::getImpl(toText.get())->m_boxHeight, height);

  std::vector<OdGePoint3d> corners;
  frame->boxCorners(nullptr, corners);
  ASSERT_EQ(corners.size(), 4u);
  const OdDbLeaderImpl* boxed = OdDbLeaderImpl::getImpl(toFrame.get());
  EXPECT_DOUBLE_EQ(boxed->m_boxHeight, corners[0].distanceTo(corners[1]));
  EXPECT_DOUBLE_EQ(boxed->m_boxWidth, corners[0].distanceTo(corners[3]));
  EXPECT_GT(boxed->m_boxHeight, boxed->m_boxWidth);  // a frame of one row is wider than high
}

// The 2010 drawing keeps no box: it comes from the note, as large as the DXF twin keeps it where
// the fonts do not matter (the text's one line, the frame's one row).
TEST_F(LeaderRead, NewerDwgLeadersTakeTheirBoxFromTheNote) {
  KX_SKIP_WITHOUT_CORPUS();
  odDbRegisterDwgLoaders();
  kxdump::ReadResult result = kxdump::readFile(kernel(), corpusPath("2010/Leader.dwg"));
  ASSERT_FALSE(result.db.isNull()) << result.normalError;
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(result.db->idOfModelSpaceBlock().openObject().get());
  ASSERT_FALSE(model.isNull());
  int leaders = 0;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbLeaderPtr leader = OdDbLeader::cast(it->entity().get());
    if (leader.isNull()) continue;
    ++leaders;
    const OdDbLeaderImpl* box = OdDbLeaderImpl::getImpl(leader.get());
    if (leader->annotationKind() == OdDbLeaderImpl::kMText) {
      EXPECT_NEAR(box->m_boxHeight, 0.18, 1e-9);
      EXPECT_GT(box->m_boxWidth, 0.5);
    } else {
      ASSERT_EQ(leader->annotationKind(), OdDbLeaderImpl::kFcf);
      EXPECT_NEAR(box->m_boxWidth, 0.36, 1e-9);
      EXPECT_GT(box->m_boxHeight, 0.5);
    }
  }
  EXPECT_EQ(leaders, 2);
}

}  // namespace
