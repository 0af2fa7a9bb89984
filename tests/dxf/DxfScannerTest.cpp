// Section scanning: what the sections hold, and the errors of cut, garbled and hostile files in
// strict and in recovering scans.
#include <gtest/gtest.h>
#include "DxfTestUtil.h"
#include "platform/dxf/OdDbDxfOutFiler.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/Corpus.h"

namespace {

OdDxfFileContents scan(const std::string& data, bool recover = false) {
  OdDxfScanOptions options;
  options.recover = recover;
  return odDxfScanMemory(data.data(), data.size(), options);
}

TEST(DxfScanner, SectionsOfTheFixture) {
  const OdDxfFileContents c = scan(fixture("roundtrip_r2010.dxf"));
  EXPECT_EQ(c.sectionNames,
            (std::vector<OdString>{OdString("HEADER"), OdString("CLASSES"), OdString("TABLES"),
                                   OdString("ENTITIES"), OdString("THUMBNAILIMAGE"),
                                   OdString("OBJECTS")}));
  ASSERT_EQ(c.header.size(), 6u);
  const auto* insbase = c.headerVariable(OdString("$INSBASE"));
  ASSERT_NE(insbase, nullptr);
  EXPECT_EQ(insbase->groups.size(), 3u);
  EXPECT_EQ(c.headerVariable(OdString("$HANDSEED"))->find(5)->value,
            OdDxfGroup::Value(OdDbHandle(0x2F)));

  ASSERT_EQ(c.classes.size(), 2u);
  EXPECT_EQ(c.classes[1].dxfName, OdString("WIPEOUT"));
  EXPECT_EQ(c.classes[1].cppName, OdString("AcDbWipeout"));
  EXPECT_EQ(c.classes[1].appName,
            OdString("WipeOut|AutoCAD Express Tool|expresstools@autodesk.com"));
  EXPECT_EQ(c.classes[1].proxyFlags, 127);
  EXPECT_FALSE(c.classes[1].wasAProxy);
  EXPECT_TRUE(c.classes[1].isAnEntity);
  EXPECT_EQ(c.classes[0].instanceCount, 1);

  EXPECT_EQ(c.tables.size(), 3u);  // TABLE, LAYER, ENDTAB
  ASSERT_EQ(c.entities.size(), 2u);
  EXPECT_EQ(c.entities[0].type(), OdString("LINE"));
  EXPECT_EQ(c.entities[0].groups.size(), 21u);
  EXPECT_EQ(c.objects.size(), 2u);
  EXPECT_TRUE(c.endOfFileFound);
  EXPECT_FALSE(c.isR12OrOlder());
}

TEST(DxfScanner, R12FilesKeepTheirSpaceBlocks) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::string data = readTestFile(kxtest::corpusDrawing("r12/Leader.dxf").string());
  const OdDxfFileContents c = scan(data);
  EXPECT_EQ(c.version, OdDb::vAC09);
  EXPECT_TRUE(c.isR12OrOlder());
  int model = 0, paper = 0;
  for (const auto& name : c.blockNames()) {
    if (odDxfBlockSpace(name) == OdDxfBlockSpace::kModelSpace) {
      ++model;
      EXPECT_EQ(name, OdString("$MODEL_SPACE"));
    }
    if (odDxfBlockSpace(name) == OdDxfBlockSpace::kPaperSpace) {
      ++paper;
      EXPECT_EQ(name, OdString("$PAPER_SPACE"));
    }
  }
  EXPECT_EQ(model, 1);
  EXPECT_EQ(paper, 1);
  for (const auto& r : c.entities) EXPECT_EQ(r.find(100), nullptr) << "R12 has no subclass markers";
  EXPECT_EQ(odDxfBlockSpace(OdString("*Model_Space")), OdDxfBlockSpace::kModelSpace);
  EXPECT_EQ(odDxfBlockSpace(OdString("*Paper_Space0")), OdDxfBlockSpace::kNone);
}

// Cutting a file anywhere before its end gives an error, never a crash or a partial success;
// a recovering scan keeps what it read and reports the early end.
TEST(DxfScanner, EveryCutOfTheFileFailsCleanly) {
  const std::string data = fixture("roundtrip_r2010.dxf");
  const std::size_t complete = data.rfind("EOF") + 3;
  for (std::size_t cut = 0; cut < complete; ++cut) {
    const std::string part = data.substr(0, cut);
    const auto e = readErrorOf([&] { scan(part); });
    ASSERT_TRUE(e) << "cut at " << cut;
    EXPECT_TRUE(e->code() == eEndOfFile || e->code() == eInvalidGroupCode ||
                e->code() == eBadDxfSequence)
        << e->what();
    const OdDxfFileContents recovered = scan(part, true);
    ASSERT_GE(recovered.issueCount, 1u);
  }
  EXPECT_NO_THROW(scan(data.substr(0, complete)));
}

TEST(DxfScanner, CutsAtSectionBoundariesOfCorpusFiles) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"/drawings/sample_2018.dxf", "/drawings/r12/Leader.dxf", "/drawings/2000/TS1.dxf"}) {
    const std::string data = readTestFile(kxtest::corpusRoot().string() + name);
    SCOPED_TRACE(name);
    const OdDxfFileContents whole = scan(data);
    for (const char* mark : {"\nSECTION", "\nENDSEC"}) {
      for (std::size_t at = data.find(mark); at != std::string::npos;
           at = data.find(mark, at + 1)) {
        const std::string part = data.substr(0, at + 1);  // ends after the group 0 line
        const auto e = readErrorOf([&] { scan(part); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), eEndOfFile);
        const OdDxfFileContents recovered = scan(part, true);
        EXPECT_EQ(recovered.issues.back().code, eEndOfFile);
        EXPECT_LE(recovered.entities.size(), whole.entities.size());
      }
    }
  }
}

TEST(DxfScanner, SequenceErrors) {
  struct Case {
    const char* data;
    OdResult code;
  } cases[] = {
      {"0\nLINE\n0\nEOF\n", eBadDxfSequence},                  // a record outside sections
      {"0\nSECTION\n0\nENDSEC\n0\nEOF\n", eBadDxfSequence},    // a section without a name
      {"0\nSECTION\n2\nENTITIES\n0\nEOF\n", eBadDxfSequence},  // EOF inside a section
      {"0\nSECTION\n2\nENTITIES\n0\nSECTION\n2\nOBJECTS\n0\nENDSEC\n0\nEOF\n", eBadDxfSequence},
      {"0\nSECTION\n2\nENTITIES\n8\n0\n0\nENDSEC\n0\nEOF\n",
       eBadDxfSequence},  // a group before any record
      {"0\nSECTION\n2\nHEADER\n70\n1\n0\nENDSEC\n0\nEOF\n",
       eBadDxfSequence},  // a value before any variable
      {"0\nSECTION\n2\nHEADER\n9\n$X\n0\nLINE\n0\nENDSEC\n0\nEOF\n", eBadDxfSequence},
      {"0\nSECTION\n2\nCLASSES\n0\nLINE\n0\nENDSEC\n0\nEOF\n", eBadDxfSequence},
      {"0\nSECTION\n2\nENTITIES\n0\nENDSEC\n", eEndOfFile},  // no EOF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto e = readErrorOf([&] { scan(c.data); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), c.code);
    const OdDxfFileContents recovered = scan(c.data, true);
    ASSERT_EQ(recovered.issueCount, 1u);
    EXPECT_EQ(recovered.issues[0].code, c.code);
  }
}

TEST(DxfScanner, RecoveringScanGoesPastBadGroups) {
  const std::string data =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nbad\n20\n2.0\n999\nnote\nxyz\n1\n0\nCIRCLE\n40\n1."
      "0\n0\nENDSEC\n0\nEOF\n";
  const auto e = readErrorOf([&] { scan(data); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->where(), 7u);
  const OdDxfFileContents c = scan(data, true);
  ASSERT_EQ(c.issueCount, 2u);
  EXPECT_EQ(c.issues[0].where, 7u);
  EXPECT_EQ(c.issues[1].where, 13u);
  ASSERT_EQ(c.entities.size(), 2u);
  EXPECT_EQ(c.entities[0].groups.size(), 2u);  // LINE and its 20 (the comment is no group)
  EXPECT_EQ(c.entities[1].type(), OdString("CIRCLE"));
  EXPECT_TRUE(c.endOfFileFound);
}

// A DIMSTYLE record's group 5 names its arrow block (R12 and R14 files write it; its handle is
// in 105): the names come as texts, hexadecimal or empty ones too, in text and binary files,
// and group 5 is a handle again in the next record.
TEST(DxfScanner, DimStyleGroup5IsABlockName) {
  const std::vector<std::pair<int, std::string>> groups = {
      {0, "SECTION"},  {2, "TABLES"}, {0, "TABLE"},    {2, "DIMSTYLE"}, {70, "1"},
      {0, "DIMSTYLE"}, {105, "1F"},   {2, "STANDARD"}, {5, "ARCHTICK"}, {5, ""},
      {5, "A1"},       {0, "ENDTAB"}, {0, "TABLE"},    {2, "LAYER"},    {5, "2A"},
      {0, "ENDTAB"},   {0, "ENDSEC"}, {0, "EOF"}};
  std::string text;
  std::string binary(OdDxfGroupReader::kBinarySentinel, OdDxfGroupReader::kBinarySentinelSize);
  for (const auto& [code, value] : groups) {
    text += std::to_string(code) + "\n" + value + "\n";
    binary += char(code & 0xFF);
    binary += char(code >> 8);
    if (code == 70) {
      binary += std::string("\1\0", 2);
      continue;
    }
    binary += value;
    binary += '\0';
  }
  for (const std::string& data : {text, binary}) {
    const OdDxfFileContents c = scan(data);
    ASSERT_EQ(c.tables.size(), 5u);
    const OdDxfRecord& style = c.tables[1];
    ASSERT_EQ(style.type(), OdString("DIMSTYLE"));
    EXPECT_EQ(style.find(105)->value, OdDxfGroup::Value(OdDbHandle(0x1F)));
    std::vector<OdDxfGroup::Value> names;
    for (const OdDxfGroup& g : style.groups)
      if (g.code == 5) names.push_back(g.value);
    const std::vector<OdDxfGroup::Value> expected = {OdString("ARCHTICK"), OdString(),
                                                     OdString("A1")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(c.tables[3].find(5)->value, OdDxfGroup::Value(OdDbHandle(0x2A)));
  }
}

// A recovering scan notes each bad pair of lines without raising its error: the note is the
// error a strict scan raises, at a bad pair inside a record, at its end, between records and on
// a line too long to be read in place.
TEST(DxfScanner, RecoveringScanNotesTheErrorAStrictScanRaises) {
  const std::string longValue(9000, '7');
  const struct {
    const char* what;
    std::string pair;
    bool inRecord;
  } cases[] = {
      {"not a code", "abc\nx\n", true},
      {"no such code", "1234\nx\n", true},
      {"real", "10\nbad\n", true},
      {"16-bit range", "70\n99999\n", true},
      {"handle", "5\nXYZ\n", true},
      {"binary", "310\nZZ\n", true},
      {"long integer", "90\n" + longValue + "x\n", true},
      {"between records", "10\nbad\n", false},
      {"not a code between records", "abc\nx\n", false},
  };
  for (const auto& c : cases) {
    const std::string data = std::string("0\nSECTION\n2\nENTITIES\n") +
                             (c.inRecord ? "0\nLINE\n8\n0\n" : "") + c.pair +
                             "0\nCIRCLE\n40\n1.0\n0\nENDSEC\n0\nEOF\n";
    const auto strict = readErrorOf([&] { scan(data); });
    ASSERT_TRUE(strict) << c.what;
    const OdDxfFileContents recovered = scan(data, true);
    ASSERT_EQ(recovered.issueCount, 1u) << c.what;
    const OdDxfIssue& issue = recovered.issues[0];
    EXPECT_EQ(issue.code, strict->code()) << c.what;
    EXPECT_EQ(issue.where, strict->where()) << c.what;
    EXPECT_EQ(issue.detail, strict->detail()) << c.what;
    EXPECT_EQ(issue.message(), strict->description()) << c.what;
    ASSERT_FALSE(recovered.entities.empty()) << c.what;
    EXPECT_EQ(recovered.entities.back().type(), OdString("CIRCLE")) << c.what;
    EXPECT_TRUE(recovered.endOfFileFound) << c.what;
  }
}

// The texts a report shows for a bad pair or a group out of its place: the value as far as 40
// printable bytes, the code, the line and the section, word for word.
TEST(DxfScanner, IssueTextsShowTheValueTheCodeAndTheLine) {
  const std::string head = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n";
  const std::string tail = "0\nENDSEC\n0\nEOF\n";
  const struct {
    std::string data;
    std::u16string text;
  } cases[] = {
      {head + "abc\nx\n" + tail, u"Invalid group code at line 9: \"abc\" is not a group code"},
      {head + "1234\nx\n" + tail, u"Invalid group code at line 9: group code 1234 does not exist"},
      {head + "40\n" + std::string(39, '1') + "\x01" + "23\n" + tail,
       u"Invalid group code at line 9: \"" + std::u16string(39, u'1') +
           u"?...\" is not a real (group code 40)"},
      {"0\nSECTION\n2\nHEADER\n1\nabc\n" + tail,
       u"Bad Dxf sequence at line 5: group 1 \"abc\" before the first header variable"},
      {"0\nSECTION\n2\nENTITIES\n8\nWALLS\n" + tail,
       u"Bad Dxf sequence at line 5: group 8 \"WALLS\" before the first record of ENTITIES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto strict = readErrorOf([&] { scan(c.data); });
    ASSERT_TRUE(strict);
    EXPECT_EQ(strict->description(), OdString(c.text));
    const OdDxfFileContents recovered = scan(c.data, true);
    ASSERT_FALSE(recovered.issues.empty());
    EXPECT_EQ(recovered.issues[0].message(), OdString(c.text));
  }
}

// A binary file's issue says its place as a byte offset, as the strict scan's error does.
TEST(DxfScanner, IssueOfABinaryFileNamesTheByte) {
  auto stream = OdMemoryStream::createNew();
  auto filer = OdDbDxfOutFiler::createObject(stream.get(), true, OdDb::vAC24);
  for (const OdDxfGroup& g : std::vector<OdDxfGroup>{{0, OdString("SECTION")},
                                                     {2, OdString("ENTITIES")},
                                                     {0, OdString("LINE")},
                                                     {8, OdString("0")},
                                                     {10, 1.0}})
    filer->writeGroup(g);
  std::string data(stream->length(), '\0');
  stream->rewind();
  stream->getBytes(data.data(), OdUInt32(data.size()));
  data.resize(data.size() - 3);  // the last real cut short

  const auto strict = readErrorOf([&] { scan(data); });
  ASSERT_TRUE(strict);
  const OdDxfFileContents recovered = scan(data, true);
  ASSERT_FALSE(recovered.issues.empty());
  const OdDxfIssue& issue = recovered.issues[0];
  EXPECT_TRUE(issue.binary);
  EXPECT_EQ(issue.message(), strict->description());
  EXPECT_NE(issue.message().find(OdString(" at byte ")), -1);
}

TEST(DxfScanner, HostileCountsAndSkippedSectionsCostNothing) {
  // Counts are kept as values, never used to size anything; skipped sections keep nothing.
  std::string data =
      "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nX\n90\n2147483647\n91\n-2147483648\n0\nENDSEC\n";
  data += "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n2147483647\n";
  for (int i = 0; i < 1000; ++i) data += "310\n" + std::string(254, 'A') + "\n";
  data += "0\nENDSEC\n0\nSECTION\n2\nACDSDATA\n0\nACDSSCHEMA\n90\n0\n0\nENDSEC\n";
  data += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n32767\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
  const OdDxfFileContents c = scan(data);
  ASSERT_EQ(c.classes.size(), 1u);
  EXPECT_EQ(c.classes[0].proxyFlags, 2147483647);
  EXPECT_EQ(c.classes[0].instanceCount, -2147483647 - 1);
  EXPECT_EQ(c.tables.size(), 2u);
  EXPECT_TRUE(c.hasSection(OdString("THUMBNAILIMAGE")));
  EXPECT_TRUE(c.hasSection(OdString("ACDSDATA")));
}

// The data storage keeps, by their owners' handles, a solid's model and a layout's preview; a
// record with a piece of another name, or without an owner, keeps nothing.
TEST(DxfScanner, DataStorageKeepsModelsAndLayoutPreviews) {
  const auto record = [](const std::string& handle, const std::string& piece,
                         const std::string& hex) {
    std::string r = "0\nACDSRECORD\n90\n0\n2\nAcDbDs::ID\n280\n10\n";
    if (!handle.empty()) r += "320\n" + handle + "\n";
    return r + "2\n" + piece + "\n280\n15\n94\n" + std::to_string(hex.size() / 2) + "\n310\n" +
           hex + "\n";
  };
  std::string data = "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n6\n0\nACDSSCHEMA\n90\n0\n";
  data += record("22", "Thumbnail_Data", "89504E47");
  data += record("2B0", "AcDbDs::TreatedAsObjectData", "0102");
  data += record("", "Thumbnail_Data", "89504E47");
  data += record("2A1", "ASM_Data", "414331");
  data += "0\nENDSEC\n0\nEOF\n";
  const OdDxfFileContents c = scan(data);
  ASSERT_EQ(c.dataStorage.size(), 2u);
  EXPECT_EQ(c.dataStorage[0].handle, 0x22u);
  EXPECT_EQ(c.dataStorage[0].bytes, (std::vector<OdUInt8>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(c.dataStorage[1].handle, 0x2A1u);
  EXPECT_EQ(c.dataStorage[1].bytes, (std::vector<OdUInt8>{'A', 'C', '1'}));
}

TEST(DxfScanner, IssuesOfARecoveringScanAreBounded) {
  std::string data = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 5000; ++i) data += "abc\nx\n";
  data += "0\nENDSEC\n0\nEOF\n";
  const OdDxfFileContents c = scan(data, true);
  EXPECT_EQ(c.issueCount, 5000u);
  EXPECT_EQ(c.issues.size(), OdDxfFileContents::kMaxIssues);
}

// A caller that tells only the first issue's text gets that one whole; every later issue, a bad
// pair or a group out of its place, keeps what and where as a full scan notes them.
TEST(DxfScanner, IssuesPastThoseAskedForKeepNoDetail) {
  const std::string data =
      "0\nSECTION\n2\nENTITIES\n8\n0\n0\nLINE\n10\nbad\nabc\nx\n1234\nx\n"
      "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n9\n$X\n0\nEOF\n";
  const OdDxfFileContents full = scan(data, true);
  OdDxfScanOptions options;
  options.recover = true;
  options.issueDetails = 1;
  const OdDxfFileContents first = odDxfScanMemory(data.data(), data.size(), options);
  ASSERT_EQ(full.issueCount, 6u);
  ASSERT_EQ(first.issueCount, full.issueCount);
  ASSERT_EQ(first.issues.size(), full.issues.size());
  EXPECT_EQ(first.issues[0].message(), full.issues[0].message());
  EXPECT_FALSE(first.issues[0].detail.isEmpty());
  for (std::size_t i = 1; i < full.issues.size(); ++i) {
    EXPECT_FALSE(full.issues[i].detail.isEmpty()) << i;
    EXPECT_TRUE(first.issues[i].detail.isEmpty()) << i;
    EXPECT_EQ(first.issues[i].code, full.issues[i].code) << i;
    EXPECT_EQ(first.issues[i].where, full.issues[i].where) << i;
    EXPECT_EQ(first.issues[i].section, full.issues[i].section) << i;
  }
  EXPECT_EQ(first.entities.size(), full.entities.size());
}

// A scan with a sink hands out every record once, whole, in file order and with its section, and
// keeps none of them; the rest of the contents is what a collecting scan finds.
TEST(DxfScanner, SinkTakesEachRecordAsItIsRead) {
  struct Taken {
    OdDxfRecordSection section;
    OdString type;
    std::size_t groups;
    OdUInt64 where;
  };
  struct Collect : OdDxfRecordSink {
    std::vector<Taken> taken;
    void record(OdDxfRecordSection section, const OdDxfRecord& r,
                const OdDxfFileContents& soFar) override {
      taken.push_back({section, r.type(), r.groups.size(), r.where});
      EXPECT_EQ(soFar.header.size(), 6u);  // the header came before every record
    }
  } sink;
  const std::string data = fixture("roundtrip_r2010.dxf");
  const OdDxfFileContents whole = scan(data);
  OdDxfGroupReader reader(data.data(), data.size());
  const OdDxfFileContents streamed = odDxfScan(reader, {}, &sink);

  EXPECT_TRUE(streamed.tables.empty() && streamed.entities.empty() && streamed.objects.empty());
  EXPECT_EQ(streamed.sectionNames, whole.sectionNames);
  EXPECT_EQ(streamed.classes.size(), whole.classes.size());
  std::vector<std::pair<OdDxfRecordSection, const OdDxfRecord*>> expected;
  for (const auto& r : whole.tables) expected.emplace_back(OdDxfRecordSection::kTables, &r);
  for (const auto& r : whole.entities) expected.emplace_back(OdDxfRecordSection::kEntities, &r);
  for (const auto& r : whole.objects) expected.emplace_back(OdDxfRecordSection::kObjects, &r);
  ASSERT_EQ(sink.taken.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sink.taken[i].section, expected[i].first) << i;
    EXPECT_EQ(sink.taken[i].type, expected[i].second->type()) << i;
    EXPECT_EQ(sink.taken[i].groups, expected[i].second->groups.size()) << i;
    EXPECT_EQ(sink.taken[i].where, expected[i].second->where) << i;
  }
}

// A sink's records are handed over in batches; what it sees must be what it would see if each
// record went the moment its last group was read: the same records in file order, the issues
// found up to then, and the source read ahead as far as then (a stream is read in blocks of
// 64 KiB). The data crosses block borders mid-record and holds a bad group mid-record, a
// comment, a record of many groups and one of long texts.
// LINEs across read-ahead blocks, a bad group mid-record (the 700th), a comment, a record of many
// groups and one of long texts.
std::string recordsOfEveryKind() {
  std::string data = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 3000; ++i) {
    data += "  0\nLINE\n  5\n" + std::to_string(100 + i) + "\n330\n1F\n100\nAcDbEntity\n  8\nL" +
            std::to_string(i % 7) + "\n 10\n" + std::to_string(i) + ".5\n 20\n0.0\n 11\n1.0\n";
    if (i == 700) data += " 10\nbad\n 21\n2.0\n";
    if (i == 1200) data += "999\nnote\n 31\n3.0\n";
    if (i == 1500) {
      data += "  0\nLWPOLYLINE\n 90\n400\n";
      for (int v = 0; v < 400; ++v) data += " 10\n" + std::to_string(v) + "\n 20\n1.25\n";
    }
    if (i == 2100) {
      data += "  0\nMTEXT\n";
      for (int t = 0; t < 3; ++t) data += "  3\n" + std::string(2000, char('a' + t)) + "\n";
    }
    if (i == 2500) {  // past the bytes from which a sink read ahead lets go of values at once
      data += "  0\nMTEXT\n";
      for (int t = 0; t < 40; ++t) data += "  3\n" + std::string(2000, char('a' + t % 26)) + "\n";
    }
  }
  data += "  0\nENDSEC\n  0\nEOF\n";
  return data;
}

TEST(DxfScanner, SinkInBatchesSeesWhatItWouldRecordByRecord) {
  const std::string data = recordsOfEveryKind();
  ASSERT_GT(data.size(), 3u * 65536);
  OdDxfScanOptions options;
  options.recover = true;
  const OdDxfFileContents whole = odDxfScanMemory(data.data(), data.size(), options);
  ASSERT_EQ(whole.issueCount, 1u);
  ASSERT_EQ(whole.entities.size(), 3003u);

  struct Seen {
    OdDxfRecord record;
    std::size_t issues;
    OdUInt64 readAhead;
  };
  struct Collect : OdDxfRecordSink {
    OdStreamBuf* stream = nullptr;
    std::vector<Seen> seen;
    void record(OdDxfRecordSection, const OdDxfRecord& r, const OdDxfFileContents& soFar) override {
      seen.push_back({r, soFar.issues.size(), stream->tell()});
    }
  } sink;
  auto stream = OdMemoryStream::createNew();
  stream->putBytes(data.data(), OdUInt32(data.size()));
  stream->rewind();
  sink.stream = stream.get();
  OdDxfGroupReader reader(stream.get());
  const OdDxfFileContents streamed = odDxfScan(reader, options, &sink);

  ASSERT_EQ(streamed.issueCount, 1u);
  EXPECT_EQ(streamed.issues[0].where, whole.issues[0].where);
  EXPECT_EQ(streamed.issues[0].message(), whole.issues[0].message());
  ASSERT_EQ(sink.seen.size(), whole.entities.size());
  for (std::size_t i = 0; i < sink.seen.size(); ++i) {
    const OdDxfRecord& got = sink.seen[i].record;
    const OdDxfRecord& expected = whole.entities[i];
    ASSERT_EQ(got.groups, expected.groups) << i;
    ASSERT_EQ(got.where, expected.where) << i;
    ASSERT_EQ(got.offset, expected.offset) << i;
    ASSERT_EQ(got.length, expected.length) << i;
    // Going record by record, the sink has a record once the group that ends it is read: the
    // issues up to there are noted, and the blocks up to there read.
    const std::size_t ends = std::size_t(expected.offset + expected.length);
    const std::size_t endsLine = data.find('\n', data.find('\n', ends) + 1) + 1;
    const std::size_t lastLine = i + 1 < whole.entities.size() ? whole.entities[i + 1].where
                                                               : ~OdUInt64(0);
    EXPECT_EQ(sink.seen[i].issues, whole.issues[0].where < lastLine ? 1u : 0u) << i;
    const OdUInt64 blocks = (endsLine + 65535) / 65536;
    EXPECT_EQ(sink.seen[i].readAhead, std::min<OdUInt64>(blocks * 65536, data.size())) << i;
  }

  // A strict scan hands over every record before the one with the bad group, then fails there.
  stream->rewind();
  sink.seen.clear();
  OdDxfGroupReader strictReader(stream.get());
  const auto e = readErrorOf([&] { odDxfScan(strictReader, {}, &sink); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->where(), whole.issues[0].where);
  ASSERT_EQ(sink.seen.size(), 700u);
  EXPECT_EQ(sink.seen.back().record.groups, whole.entities[699].groups);
}

// A scan that reads ahead on a thread of its own hands the sink what a scan in turn hands it:
// the same records in the same order, each with the issues, version, code page and header
// variables the scan had read by then (here a second header comes after the records: its
// $ACADVER switches the reader); a strict scan's error after the records before it; and an
// error the sink throws ends the scan.
TEST(DxfScanner, ReadingAheadHandsTheSinkWhatAScanInTurnDoes) {
  std::string data =
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n"
      "$DWGCODEPAGE\n  3\nANSI_1251\n  0\nENDSEC\n" +
      recordsOfEveryKind();
  data.insert(data.size() - std::string("  0\nEOF\n").size(),
              "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n  0\nENDSEC\n"
              "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n  0\nENDSEC\n");
  struct Seen {
    OdDxfRecordSection section;
    OdDxfRecord record;
    std::size_t issues;
    int version;
    int textCodePage;
    std::size_t header;
  };
  struct Collect : OdDxfRecordSink {
    std::vector<Seen> seen;
    std::size_t throwAt = ~std::size_t(0);
    void record(OdDxfRecordSection section, const OdDxfRecord& r,
                const OdDxfFileContents& soFar) override {
      if (seen.size() == throwAt) throw OdError(eInvalidInput);
      seen.push_back({section, r, soFar.issues.size(), soFar.version, soFar.textCodePage,
                      soFar.header.size()});
    }
  };
  const auto scanOnce = [&](bool recover, bool readAhead, Collect& sink) {
    OdDxfScanOptions options;
    options.recover = recover;
    options.readAhead = readAhead;
    OdDxfGroupReader reader(data.data(), data.size());
    return odDxfScan(reader, options, &sink);
  };
  Collect inTurn, ahead;
  const OdDxfFileContents expected = scanOnce(true, false, inTurn);
  const OdDxfFileContents got = scanOnce(true, true, ahead);
  ASSERT_EQ(expected.issueCount, 1u);
  EXPECT_EQ(got.issueCount, 1u);
  EXPECT_EQ(got.header.size(), expected.header.size());
  EXPECT_EQ(got.version, expected.version);
  ASSERT_EQ(inTurn.seen.size(), 3004u);
  ASSERT_EQ(ahead.seen.size(), inTurn.seen.size());
  for (std::size_t i = 0; i < inTurn.seen.size(); ++i) {
    const Seen& a = ahead.seen[i];
    const Seen& b = inTurn.seen[i];
    ASSERT_EQ(a.section, b.section) << i;
    ASSERT_EQ(a.record.groups, b.record.groups) << i;
    ASSERT_EQ(a.record.offset, b.record.offset) << i;
    ASSERT_EQ(a.record.length, b.record.length) << i;
    ASSERT_EQ(a.issues, b.issues) << i;
    ASSERT_EQ(a.version, b.version) << i;
    ASSERT_EQ(a.textCodePage, b.textCodePage) << i;
    ASSERT_EQ(a.header, b.header) << i;
  }
  // What the second header changed is seen by the last record alone.
  EXPECT_NE(inTurn.seen.back().version, inTurn.seen.front().version);
  EXPECT_EQ(inTurn.seen.back().header, 3u);

  Collect strict;
  const auto e = readErrorOf([&] { scanOnce(false, true, strict); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->where(), expected.issues[0].where);
  ASSERT_EQ(strict.seen.size(), 700u);
  EXPECT_EQ(strict.seen.back().record.groups, inTurn.seen[699].record.groups);

  for (const std::size_t throwAt : {std::size_t(0), std::size_t(1000)}) {
    Collect failing;
    failing.throwAt = throwAt;
    EXPECT_THROW(scanOnce(true, true, failing), OdError);
    EXPECT_EQ(failing.seen.size(), throwAt);
  }
}

// The last record before an early end still reaches the sink in a recovering scan.
TEST(DxfScanner, SinkGetsTheLastRecordOfACutFile) {
  struct Count : OdDxfRecordSink {
    std::vector<OdString> types;
    void record(OdDxfRecordSection, const OdDxfRecord& r, const OdDxfFileContents&) override {
      types.push_back(r.type());
    }
  } sink;
  const std::string data = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n0\nCIRCLE\n40\n1.0\n";
  OdDxfGroupReader reader(data.data(), data.size());
  OdDxfScanOptions options;
  options.recover = true;
  const OdDxfFileContents c = odDxfScan(reader, options, &sink);
  EXPECT_EQ(sink.types, (std::vector<OdString>{OdString("LINE"), OdString("CIRCLE")}));
  EXPECT_EQ(c.issueCount, 1u);
}

}  // namespace
