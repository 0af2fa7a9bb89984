// The DXF loader on small drawings: objects by record name bound to their handles, containers,
// references and their 0x40 mark, R12 rules, what is added when missing, and the difference
// between a normal read (the first structural error fails it) and a recover read (reported,
// repaired, the load goes on).
#include <algorithm>
#include <cstdio>
#include "DxfReadTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/io/OdDbFileLoader.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdMessageTable.h"

using namespace dxfread;

namespace {

std::string classOf(OdDbDatabase* db, OdUInt64 handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead, true);
  return object.isNull() ? std::string() : object->isA()->name().toUtf8();
}

OdUInt64 ownerOf(OdDbDatabase* db, OdUInt64 handle) {
  const OdDbObjectId id = db->getOdDbObjectId(handle);
  return id.isNull() ? 0 : id.stub()->owner().handle();
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

Groups replaced(Groups groups, int code, const std::string& from, const std::string& to) {
  for (auto& g : groups) {
    if (g.first == code && g.second == from) {
      g.second = to;
      break;
    }
  }
  return groups;
}

Groups withEntities(Groups groups, const Groups& extra) {
  auto at = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  groups.insert(at + 1, extra.begin(), extra.end());
  return groups;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

using DxfReadLoader = DxfReadTest;

TEST_F(DxfReadLoader, BuildsObjectsAtTheirHandlesInTheirContainers) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  EXPECT_TRUE(db->loadedFromDxf());
  EXPECT_EQ(db->fileVersion(), 23);

  EXPECT_EQ(classOf(db, 0x30), "AcDbLine");
  EXPECT_EQ(classOf(db, 0x31), "AcDbCircle");
  EXPECT_EQ(ownerOf(db, 0x30), 0x1Fu);
  EXPECT_EQ(db->idOfModelSpaceBlock().handle(), 0x1Fu);
  EXPECT_EQ(db->idOfLayerTable().handle(), 0x2u);
  EXPECT_EQ(db->idOfBlockTable().handle(), 0x1u);
  EXPECT_EQ(db->idOfNamedObjectsDictionary().handle(), 0xCu);

  const auto layers = kxdump::tableRecordNames(db, "LAYER");
  EXPECT_TRUE(contains(layers, "0"));
  EXPECT_TRUE(contains(layers, "Walls"));
  EXPECT_EQ(db->getCLAYER().handle(), 0x11u);

  // A reference read before its object (the dictionary entry D) made the stub the object then
  // took; every referenced stub carries 0x40, an object nothing refers to does not.
  EXPECT_EQ(classOf(db, 0xD), "AcDbDictionary");
  EXPECT_TRUE(db->getOdDbObjectId(0xD).stub()->hasFlag(kOdDbStubReferenced));
  EXPECT_TRUE(db->getOdDbObjectId(0x1F).stub()->hasFlag(kOdDbStubReferenced));
  EXPECT_FALSE(db->getOdDbObjectId(0x31).stub()->hasFlag(kOdDbStubReferenced));

  // New objects never take a handle of the file.
  EXPECT_GE(db->nextFreeHandle(), 0x100u);
}

TEST_F(DxfReadLoader, KeepsHeaderVariablesItCannotSetYet) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  const std::string text = dxfText(smallDrawing());
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  OdDbDatabasePtr db = kernel().host().newDatabase(false);
  OdDbDxfLoader loader(stream.get());
  db->setBeingLoaded(true);
  loader.readDatabase(db.get(), nullptr);
  db->setBeingLoaded(false);
  bool kept = false;
  for (const auto& v : loader.keptHeaderVariables())
    kept = kept || v.name == OdString(u"$NOSUCHVARIABLE");
  EXPECT_TRUE(kept);
}

TEST_F(DxfReadLoader, R12DrawingGetsBlocksSpacesAndStandardRecords) {
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"},   {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"},    {8, "0"},        {2, "$MODEL_SPACE"},
      {70, "0"},      {10, "0.0"},   {20, "0.0"},     {30, "0.0"},     {0, "ENDBLK"},
      {8, "0"},       {0, "BLOCK"},  {8, "0"},        {2, "DOOR"},     {70, "0"},
      {10, "0.0"},    {20, "0.0"},   {30, "0.0"},     {0, "LINE"},     {8, "0"},
      {10, "0.0"},    {20, "0.0"},   {11, "1.0"},     {21, "1.0"},     {0, "ENDBLK"},
      {8, "0"},       {0, "ENDSEC"}, {0, "SECTION"},  {2, "ENTITIES"}, {0, "INSERT"},
      {8, "0"},       {2, "DOOR"},   {10, "5.0"},     {20, "5.0"},     {0, "POLYLINE"},
      {8, "0"},       {66, "1"},     {70, "8"},       {0, "VERTEX"},   {8, "0"},
      {10, "0.0"},    {20, "0.0"},   {30, "0.0"},     {70, "32"},      {0, "VERTEX"},
      {8, "0"},       {10, "1.0"},   {20, "1.0"},     {30, "1.0"},     {70, "32"},
      {0, "SEQEND"},  {8, "0"},      {0, "LINE"},     {8, "0"},        {67, "1"},
      {10, "0.0"},    {20, "0.0"},   {11, "2.0"},     {21, "2.0"},     {0, "ENDSEC"},
      {0, "EOF"},
  };
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  EXPECT_EQ(db->fileVersion(), 16);

  const auto blocks = kxdump::tableRecordNames(db, "BLOCK_RECORD");
  EXPECT_TRUE(contains(blocks, "*Model_Space"));
  EXPECT_TRUE(contains(blocks, "*Paper_Space"));
  EXPECT_TRUE(contains(blocks, "DOOR"));
  EXPECT_FALSE(contains(blocks, "$MODEL_SPACE"));
  EXPECT_TRUE(contains(kxdump::tableRecordNames(db, "LAYER"), "0"));
  const auto linetypes = kxdump::tableRecordNames(db, "LTYPE");
  EXPECT_TRUE(contains(linetypes, "ByLayer"));
  EXPECT_TRUE(contains(linetypes, "ByBlock"));
  EXPECT_FALSE(db->idOfNamedObjectsDictionary().isNull());

  // Handles are made in record order; the vertices belong to their polyline, and the kind of
  // each comes from the flags R12 files carry in place of subclass markers.
  std::vector<std::string> classes;
  std::vector<OdUInt64> owners;
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(db)->m_idMap->stubsInHandleOrder()) {
    OdDbObjectPtr object = OdDbObjectId(stub).openObject(OdDb::kForRead, true);
    if (object.isNull()) continue;
    classes.push_back(object->isA()->name().toUtf8());
    owners.push_back(stub->owner().handle());
  }
  auto at = [&](const std::string& cls) {
    return std::find(classes.begin(), classes.end(), cls) - classes.begin();
  };
  const auto polyline = at("AcDb3dPolyline");
  ASSERT_LT(std::size_t(polyline), classes.size());
  ASSERT_LT(std::size_t(polyline + 3), classes.size());
  EXPECT_EQ(classes[polyline + 1], "AcDb3dPolylineVertex");
  EXPECT_EQ(classes[polyline + 3], "AcDbSequenceEnd");
  EXPECT_EQ(owners[polyline + 1], owners[polyline + 2]);
  EXPECT_NE(owners[polyline + 1], owners[polyline]);

  // The paper-space line (67 = 1) is owned by the paper space block.
  const auto model = kxdump::modelSpaceCounts(db);
  std::size_t lines = 0;
  for (const auto& [name, count] : model)
    if (name == "LINE") lines = count;
  EXPECT_EQ(lines, 0u);
}

TEST_F(DxfReadLoader, NormalReadFailsAndRecoverReportsEachStructuralProblem) {
  struct Case {
    const char* what;
    std::string text;
    OdResult normalCode;
    const char* auditText;  // a part of the audit line the recover read writes
  };
  const Groups base = smallDrawing();
  const Case cases[] = {
      {"duplicate handle", dxfText(replaced(base, 5, "31", "30")), eHandleExists,
       "Handle already in use"},
      {"vertex without polyline",
       dxfText(withEntities(base, {{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}})),
       eBadDxfSequence, "Sub-entity without its parent"},
      {"bad group code", dxfText(replaced(base, 40, "3.0", "three")), eInvalidGroupCode, "three"},
      {"truncated", dxfText(base).substr(0, dxfText(base).find("ENTITIES") + 20), eEndOfFile, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxdump::ReadResult r = read(c.text);
    ASSERT_TRUE(r.recovered) << "the normal read should have failed with " << c.normalCode;
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    if (*c.auditText) {
      EXPECT_TRUE(anyLineHas(r.auditLines, c.auditText)) << r.normalError;
    }
  }
}

TEST_F(DxfReadLoader, CycleOfOwnersIsBrokenInRecoverMode) {
  Groups groups = smallDrawing();
  // Dictionary C is owned by D and D by C: neither is the root, and the chain never ends.
  auto c = std::find(groups.begin(), groups.end(), std::make_pair(5, std::string("C")));
  ASSERT_NE(c, groups.end());
  (c + 1)->second = "D";
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_TRUE(r.recovered);
  EXPECT_NE(r.normalError.find("cycle"), std::string::npos) << r.normalError;
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;
  EXPECT_TRUE(anyLineHas(r.auditLines, "Owners form a cycle"));
  // The drawing still has a named objects dictionary to hang its dictionaries on.
  EXPECT_FALSE(r.db->idOfNamedObjectsDictionary().isNull());
}

// A longer cycle entered from an object outside it: the walk from the lowest handle (the object
// outside, 40) goes round 42, 43, 41, and 41, whose owner is already on the walk, loses its
// owner; the others keep theirs.
TEST_F(DxfReadLoader, CycleEnteredFromOutsideLosesOneOwnerAtTheObjectClosingIt) {
  Groups groups = smallDrawing();
  auto objects = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("OBJECTS")));
  ASSERT_NE(objects, groups.end());
  const Groups added = {
      {0, "DICTIONARY"}, {5, "40"}, {330, "42"}, {100, "AcDbDictionary"},
      {0, "DICTIONARY"}, {5, "41"}, {330, "42"}, {100, "AcDbDictionary"},
      {0, "DICTIONARY"}, {5, "42"}, {330, "43"}, {100, "AcDbDictionary"},
      {0, "DICTIONARY"}, {5, "43"}, {330, "41"}, {100, "AcDbDictionary"},
  };
  groups.insert(objects + 1, added.begin(), added.end());
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_TRUE(r.recovered);
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;
  const auto ownerOf = [&](OdUInt64 handle) {
    const OdDbObjectId id = r.db->getOdDbObjectId(handle);
    return id.isNull() ? ~OdUInt64(0) : id.stub()->owner().handle();
  };
  EXPECT_EQ(ownerOf(0x41), 0u);
  EXPECT_EQ(ownerOf(0x42), 0x43u);
  EXPECT_EQ(ownerOf(0x43), 0x41u);
  EXPECT_EQ(ownerOf(0x40), 0x42u);
  // The walk's marks on the stubs are gone once the read is done.
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(r.db)->m_idMap->stubsInHandleOrder())
    EXPECT_FALSE(stub->hasFlag(OdDbStubFlags::kWalkOpen | OdDbStubFlags::kWalkDone))
        << stub->handle();
}

TEST_F(DxfReadLoader, UnknownRecordsAreKeptAsProxiesWithoutFailingTheRead) {
  const Groups groups = withEntities(smallDrawing(), {{0, "NO_SUCH_ENTITY"}, {5, "40"}, {8, "0"}});
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.recovered) << r.normalError;
  EXPECT_EQ(classOf(r.db.get(), 0x40), "AcDbProxyEntity");
}

TEST_F(DxfReadLoader, ContentNoLoaderAcceptsIsAnUnknownFileType) {
  // ("EXTENTS,1" opens a DXF file of the format before group codes: refused as that instead.)
  for (const std::string& text :
       {std::string(), std::string("EXTENTS\n"), std::string("\x01\x02garbage")}) {
    kxdump::ReadResult r = read(text);
    EXPECT_TRUE(r.recovered);
    EXPECT_TRUE(r.db.isNull());
    EXPECT_NE(r.recoverError.find(odResultText(eUnknownFileType).toUtf8()), std::string::npos)
        << r.recoverError;
  }
}

TEST_F(DxfReadLoader, SalvageWithoutAuditInformationUsesItsOwn) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  const std::string text = dxfText(withEntities(smallDrawing(), {{0, "VERTEX"}, {8, "0"}}));
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  OdDbDatabasePtr db = kernel().host().salvageDrawingFile(stream.get());
  ASSERT_FALSE(db.isNull());
  EXPECT_FALSE(db->isBeingLoaded());
  EXPECT_EQ(db->readDwgFileContents(), eOk);
  // A database never read from a file has nothing to complete.
  EXPECT_EQ(kernel().host().newDatabase(false)->readDwgFileContents(), eOk);
}

// A host that throws the audit lines away says so: the recover read then counts the same errors
// found and fixed, and makes no line for the problems of the file's scan and load (the closing
// passes after the load still report through the audit as they find).
TEST_F(DxfReadLoader, RecoverReadWithoutWantedLinesCountsTheSameErrors) {
  struct CountingAudit : OdDbAuditInfo {
    using OdDbAuditInfo::printError;
    void printError(const OdString& name, const OdString&, const OdString&,
                    const OdString&) override {
      if (name.find(OdString("Line or offset ")) == 0) ++scanLines;
    }
    int scanLines = 0;
  };
  // Bad pairs the scan goes past, a sub-entity without its parent, a value no field takes.
  std::string text = dxfText(replaced(
      withEntities(smallDrawing(), {{0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"}}), 40, "3.0",
      "three"));
  const std::size_t entities = text.find("ENTITIES\n") + 9;
  text.insert(entities, "abc\nx\n1234\ny\n");

  const auto salvage = [&](CountingAudit& audit) {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    stream->putBytes(text.data(), OdUInt32(text.size()));
    stream->rewind();
    OdDbDatabasePtr db = kernel().host().salvageDrawingFile(stream.get(), &audit);
    ASSERT_FALSE(db.isNull());
  };
  CountingAudit told;
  salvage(told);
  CountingAudit quiet;
  quiet.setWantsErrorLines(false);
  salvage(quiet);
  ASSERT_GE(told.scanLines, 3);
  EXPECT_EQ(quiet.numErrors(), told.numErrors());
  EXPECT_EQ(quiet.errorsFixed(), told.errorsFixed());
  EXPECT_EQ(quiet.scanLines, 0);
}

// Each audit line of the scan names its own problem and that problem's code, also when the codes
// of the problems in turn differ.
TEST_F(DxfReadLoader, RecoverReadLinesNameEachProblemAndItsCode) {
  struct LineAudit : OdDbAuditInfo {
    using OdDbAuditInfo::printError;
    void printError(const OdString& name, const OdString& value, const OdString& validation,
                    const OdString&) override {
      if (name.find(OdString("Line or offset ")) == 0) lines.push_back(value + u" / " + validation);
    }
    std::vector<OdString> lines;
  };
  std::string text = dxfText(withEntities(smallDrawing(), {}));
  text.insert(text.find("ENTITIES\n") + 9, "abc\nx\n8\nWALLS\n1234\ny\n");
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  LineAudit audit;
  ASSERT_FALSE(kernel().host().salvageDrawingFile(stream.get(), &audit).isNull());
  const std::size_t line =
      std::size_t(std::count(text.begin(), text.begin() + text.find("abc\n"), '\n')) + 1;
  const auto at = [&](std::size_t n) { return OdString(std::to_string(line + n)); };
  const std::vector<OdString> expected = {
      u"Invalid group code at line " + at(0) +
          u": \"abc\" is not a group code / Invalid group code",
      u"Bad Dxf sequence at line " + at(2) +
          u": group 8 \"WALLS\" before the first record of ENTITIES / Bad Dxf sequence",
      u"Invalid group code at line " + at(4) +
          u": group code 1234 does not exist / Invalid group code",
  };
  EXPECT_EQ(audit.lines, expected);
}

// Records are loaded as they are scanned: an object the loader has to make before the last
// record (a block record the file lacks) must not take a handle a later record of the file claims.
namespace {
// A block "DOOR" (BLOCK 40, ENDBLK 41) without its block record.
Groups withDoorBlock(Groups groups) {
  const Groups block = {
      {0, "BLOCK"},
      {5, "40"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockBegin"},
      {2, "DOOR"},
      {70, "0"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {3, "DOOR"},
      {1, ""},
      {0, "ENDBLK"},
      {5, "41"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbBlockEnd"},
  };
  auto blocksEnd =
      std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("BLOCKS")));
  groups.insert(blocksEnd + 1, block.begin(), block.end());
  return groups;
}
}  // namespace

TEST_F(DxfReadLoader, ObjectsMadeWhileRecordsStillComeLeaveTheFileHandlesFree) {
  Groups groups = smallDrawing();
  groups = replaced(groups, 5, "FF", "200");
  // A block without its block record, then entities whose handles lie above every earlier one.
  groups = withDoorBlock(groups);
  groups = withEntities(
      groups, {
                  {0, "LINE"},       {5, "42"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbLine"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"},         {21, "1.0"},
                  {0, "LINE"},       {5, "43"},   {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbLine"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"},         {21, "1.0"},
              });
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  EXPECT_EQ(classOf(db, 0x42), "AcDbLine");
  EXPECT_EQ(classOf(db, 0x43), "AcDbLine");
  EXPECT_TRUE(contains(kxdump::tableRecordNames(db, "BLOCK_RECORD"), "DOOR"));
  EXPECT_GE(db->nextFreeHandle(), 0x200u);
}

// A table's record count is a hint: writers put counts past 65,535 into its 16-bit group, and the
// read takes them as they stand, in a normal read. The same value in a field of a record stays
// an error of the file.
TEST_F(DxfReadLoader, TableCountsPastSixteenBitsReadNormally) {
  kxdump::ReadResult wide = read(dxfText(replaced(smallDrawing(), 70, "2", "100002")));
  ASSERT_FALSE(wide.recovered) << wide.normalError;
  EXPECT_TRUE(contains(kxdump::tableRecordNames(wide.db.get(), "LAYER"), "Walls"));

  Groups inRecord = smallDrawing();
  auto layerFlags =
      std::find(inRecord.begin(), inRecord.end(), std::make_pair(2, std::string("Walls")));
  (layerFlags + 1)->second = "100002";  // the record's own group 70
  kxdump::ReadResult bad = read(dxfText(inRecord));
  EXPECT_TRUE(bad.recovered);
  EXPECT_NE(bad.normalError.find("100002"), std::string::npos) << bad.normalError;
}

// Records of one name whose subclass markers name different classes: each takes the class its
// own marker names, whatever the record before it took.
TEST_F(DxfReadLoader, RecordsOfOneNameTakeTheClassTheirMarkerNames) {
  const std::pair<const char*, const char*> records[] = {{"50", "AcDbBlockReference"},
                                                         {"51", "AcDbMInsertBlock"},
                                                         {"52", "AcDbMInsertBlock"},
                                                         {"53", "AcDbBlockReference"}};
  Groups entities;
  for (const auto& [handle, marker] : records) {
    const Groups insert = {{0, "INSERT"}, {5, handle},   {330, "1F"}, {100, "AcDbEntity"},
                           {8, "0"},      {100, marker}, {2, "DOOR"}, {10, "0.0"},
                           {20, "0.0"},   {30, "0.0"}};
    entities.insert(entities.end(), insert.begin(), insert.end());
  }
  kxdump::ReadResult r = read(dxfText(withEntities(withDoorBlock(smallDrawing()), entities)));
  ASSERT_FALSE(r.recovered) << r.normalError;
  EXPECT_EQ(classOf(r.db.get(), 0x50), "AcDbBlockReference");
  EXPECT_EQ(classOf(r.db.get(), 0x51), "AcDbMInsertBlock");
  EXPECT_EQ(classOf(r.db.get(), 0x52), "AcDbMInsertBlock");
  EXPECT_EQ(classOf(r.db.get(), 0x53), "AcDbBlockReference");
}

// The loader remembers the classes of the last few record names: more names than it keeps, in
// turn and again in another order, with a name no class reads among them, must each still make
// their own class (and an old release's 3DLINE a line).
TEST_F(DxfReadLoader, RecordsOfManyNamesInTurnEachTakeTheirOwnClass) {
  struct Kind {
    const char* type;
    const char* cls;
    Groups fields;  // after the entity's common groups
  };
  const Groups linePoints = {{100, "AcDbLine"}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"},
                             {11, "3.0"},       {21, "4.0"}, {31, "0.0"}};
  const Kind kinds[] = {
      {"LINE", "AcDbLine", linePoints},
      {"CIRCLE",
       "AcDbCircle",
       {{100, "AcDbCircle"}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {40, "1.0"}}},
      {"ARC",
       "AcDbArc",
       {{100, "AcDbCircle"},
        {10, "1.0"},
        {20, "2.0"},
        {30, "0.0"},
        {40, "1.0"},
        {100, "AcDbArc"},
        {50, "0.0"},
        {51, "90.0"}}},
      {"POINT", "AcDbPoint", {{100, "AcDbPoint"}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"}}},
      {"NO_SUCH_ENTITY", "AcDbProxyEntity", {}},
      {"3DLINE", "AcDbLine", linePoints},
  };
  const std::size_t kKinds = std::size(kinds);
  Groups entities;
  std::vector<std::pair<OdUInt64, std::string>> expected;
  OdUInt64 handle = 0x50;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < kKinds; ++i) {
      // The second pass goes backwards: every name comes back after the others have passed.
      const Kind& kind = kinds[pass == 0 ? i : kKinds - 1 - i];
      char text[17];
      std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
      const Groups common = {{0, kind.type}, {5, text}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}};
      entities.insert(entities.end(), common.begin(), common.end());
      entities.insert(entities.end(), kind.fields.begin(), kind.fields.end());
      expected.emplace_back(handle++, kind.cls);
    }
  }
  kxdump::ReadResult r = read(dxfText(withEntities(smallDrawing(), entities)));
  ASSERT_FALSE(r.recovered) << r.normalError;
  for (const auto& [h, cls] : expected) EXPECT_EQ(classOf(r.db.get(), h), cls) << std::hex << h;
}
