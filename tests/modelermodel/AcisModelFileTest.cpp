// Reading and writing whole models: round trips through SAT and SAB, records of unknown type,
// record numbers, and models that break the rules.
#include <gtest/gtest.h>
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::satHeader;
using acistest::satRecords;
using acistest::writeModel;

constexpr std::uint32_t kSat700 = kTypeWordSat | 700;
constexpr std::uint32_t kSab700 = kTypeWordSab | 700;

TEST(AcisModelFile, ModelsWriteBackTheSameRecordsThroughSatAndSab) {
  for (const char* records : {acistest::kRegionRecords, acistest::kConeRecords}) {
    const std::string text = satHeader() + records;
    std::uint32_t typeWord = 0;
    auto model = readModel(text, false, &typeWord);
    ASSERT_TRUE(model);
    EXPECT_EQ(typeWord, kSat700);
    EXPECT_EQ(satRecords(writeModel(*model, kSat700)), records);

    const std::string sab = writeModel(*model, kSab700);
    EXPECT_EQ(sab.substr(0, 15), "ACIS BinaryFile");
    auto fromSab = readModel(sab, false, &typeWord);
    ASSERT_TRUE(fromSab);
    EXPECT_EQ(typeWord, kSab700);
    EXPECT_EQ(satRecords(writeModel(*fromSab, kSat700)), records);
    EXPECT_EQ(writeModel(*fromSab, kSab700).substr(20), sab.substr(20));
  }
}

// The text with every line break, "\r\n", "\n" or "\r", as one "\n".
std::string lineBroken(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i] == '\r' ? '\n' : text[i];
  }
  return lines;
}

TEST(AcisModelFile, ATextSplitOverBlocksAndLinesReadsTheSame) {
  // The region with every record broken over two lines (by either break alone or both, each
  // record's at its own place among its bytes), held in a stream of 64-byte pages.
  for (const char* lineBreak : {"\r\n\t", "\n ", "\r "}) {
    std::string broken;
    for (const char* c = acistest::kRegionRecords; *c; ++c)
      broken += (*c == '$' && c[1] == '1') ? lineBreak + std::string("$") : std::string(1, *c);
    const std::string text = satHeader() + broken;
    auto model = std::make_unique<File>();
    OdMemoryStreamPtr stream = odCreateMemoryStream(64);
    stream->putBytes(text.data(), OdUInt32(text.size()));
    stream->rewind();
    ASSERT_TRUE(model->readStream(stream.get(), nullptr, true, false));
    // Written as read, the records keep their lines (each break as the writer ends a line);
    // through SAB they take the writer's.
    EXPECT_EQ(lineBroken(satRecords(writeModel(*model, kSat700))), lineBroken(broken)) << lineBreak;
    auto fromSab = readModel(writeModel(*model, kSab700));
    ASSERT_TRUE(fromSab);
    EXPECT_EQ(satRecords(writeModel(*fromSab, kSat700)), acistest::kRegionRecords);
  }
}

TEST(AcisModelFile, AHeaderRecordLeadsEveryModelAndIsWrittenFromVersion20800) {
  auto model = readModel(satHeader() + acistest::kRegionRecords);
  ASSERT_TRUE(model);
  EXPECT_TRUE(dynamic_cast<Attrib_Unknown_AsmHeader*>(model->recordAt(0)));
  EXPECT_TRUE(dynamic_cast<Body*>(model->recordAt(1)));
  const std::string at21800 = writeModel(*model, kTypeWordSat | 21800);
  EXPECT_EQ(satRecords(at21800).substr(0, 31), "asmheader $-1 -1 @12 208.0.4.70");
  EXPECT_NE(at21800.find("End-of-ASM-data \r\n"), std::string::npos);
  EXPECT_EQ(at21800.substr(0, 15), "21800 27 2 12 \r");
  EXPECT_EQ(writeModel(*model, kTypeWordSab | 22300).substr(0, 15), "ASM BinaryFile4");
  EXPECT_EQ(writeModel(*model, kTypeWordSab | 21800).substr(0, 15), "ACIS BinaryFile");
}

TEST(AcisModelFile, UnknownRecordsAreKeptTokenForToken) {
  // A wholly unknown record, a partly known attribute (its known base reads its own fields and
  // the rest is kept), and an unknown record holding a subtype block and a pointer that moves
  // when the header record is dropped.
  const std::string records = acistest::kUnknownRecords;
  auto model = readModel(satHeader() + records);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->recordCount(), 4);
  auto* attribute = dynamic_cast<Attrib*>(model->recordAt(2));
  ASSERT_TRUE(attribute);
  ASSERT_TRUE(attribute->unknownPart());
  EXPECT_EQ(attribute->unknownPart()->unknownName(), "shade-st");
  EXPECT_EQ(attribute->owner(), model->recordAt(1));
  auto* unknown = dynamic_cast<UnknownEntity*>(model->recordAt(3));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->unknownPart()->unknownName(), "lattice_spec");
  EXPECT_EQ(satRecords(writeModel(*model, kSat700)), records);
  // Through SAB and back, and written twice, the kept pointers still name the body.
  auto fromSab = readModel(writeModel(*model, kSab700));
  ASSERT_TRUE(fromSab);
  EXPECT_EQ(satRecords(writeModel(*fromSab, kSat700)), records);
  EXPECT_EQ(satRecords(writeModel(*fromSab, kSat700)), records);
  // From version 20800 the header record comes first and the kept pointers follow the body.
  const std::string at21800 = satRecords(writeModel(*model, kTypeWordSat | 21800));
  EXPECT_NE(at21800.find("lattice_spec $-1 -1 3 1.5 $1 I { exactsur ref 0 } #"), std::string::npos)
      << at21800;
}

TEST(AcisModelFile, AKeptWordTooLongForASabNameStaysAWord) {
  // The word after a kept "{" is kept as the subtype's name only when SAB can hold it.
  const std::string records =
      "lattice_spec $-1 -1 { " + std::string(300, 'n') + " } #\r\nEnd-of-ACIS-data \r\n";
  auto model = readModel(satHeader() + records);
  ASSERT_TRUE(model);
  auto fromSab = readModel(writeModel(*model, kSab700));
  ASSERT_TRUE(fromSab);
  EXPECT_EQ(satRecords(writeModel(*fromSab, kSat700)), records);
}

TEST(AcisModelFile, UnknownNamesAndTheExactNameClass) {
  const std::string records =
      "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
      "Body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
      "End-of-acis-DATA \r\n";
  auto model = readModel(satHeader() + records);
  ASSERT_TRUE(model);
  EXPECT_TRUE(dynamic_cast<Body*>(model->recordAt(2)));
  const std::string below700 =
      "400 0 1 0 \r\n7 maker 6 ACIS 4 date \r\n1 1e-06 1e-10 \r\n"
      "unknown_kind $-1 a$b 7 #\r\nEnd-of-ACIS-data \r\n";
  auto old = readModel(below700);
  ASSERT_TRUE(old);
  EXPECT_EQ(satRecords(writeModel(*old, kTypeWordSat | 400)),
            "unknown_kind $-1 a_b 7 #\r\nEnd-of-ACIS-data \r\n");
}

TEST(AcisModelFile, RecordNumbersOrderTheTableAndGapsResolveToNothing) {
  // Shuffled numbers with a gap at 2: "$2" names no record.
  const std::string text = satHeader() +
                           "-3 point $-1 -1 $-1 1 2 3 #\r\n"
                           "-0 body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
                           "-1 vertex $-1 -1 $-1 $2 $3 #\r\n"
                           "-1000000000 point $-1 -1 $-1 4 5 6 #\r\n"
                           "End-of-ACIS-data \r\n";
  auto model = readModel(text);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->recordCount(), 5);
  auto* vertex = dynamic_cast<Vertex*>(model->recordAt(2));
  ASSERT_TRUE(vertex);
  EXPECT_EQ(vertex->edge(), nullptr);
  EXPECT_EQ(vertex->position(), OdGePoint3d(1, 2, 3));
}

TEST(AcisModelFile, ARecordCountShortOfTheRecordsRefusesTheModel) {
  const std::string body = "body $-1 -1 $-1 $1 $-1 $-1 #\r\n";
  const std::string lump = "lump $-1 -1 $-1 $-1 $-1 $0 #\r\n";
  struct Case {
    int count;
    std::string records;
    bool read;
  } cases[] = {
      {2, body + lump, true},                                    // counted exactly, no end marker
      {1, body + "End-of-ACIS-data \r\n", true},                 // the marker after the count
      {1, body + "  \r\n", true},                                // blanks after the count
      {1, body + lump, false},                                   // a record past the count
      {1, body + "-1 lump $-1 -1 $-1 $-1 $-1 $0 #\r\n", false},  // numbered
      {1, body + "LUMP $-1 -1 $-1 $-1 $-1 $0 #\r\n", false},     // in capitals
      {1, body + "xyz-attrib $-1 -1 $-1 $-1 $0 #\r\n", false},   // of a known base kind
  };
  for (const Case& c : cases)
    EXPECT_EQ(readModel(satHeader(700, c.count) + c.records) != nullptr, c.read)
        << c.count << " " << c.records;
}

TEST(AcisModelFile, HeaderCountsAndVersions) {
  // A record count ends the read without an end marker.
  auto counted = readModel(satHeader(700, 1) + "body $-1 -1 $-1 $-1 $-1 $-1 #\r\ngarbage");
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->recordCount(), 2);
  EXPECT_FALSE(readModel(satHeader(20900) + "End-of-ACIS-data \r\n"));
  EXPECT_FALSE(readModel(satHeader(700) + "body $-1 -1 $-1 $-1 $-1"));
  // Ten bytes are no model at all, and no failure.
  std::uint32_t typeWord = 77;
  auto empty = readModel("0123456789", false, &typeWord);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->recordCount(), 0);
  EXPECT_EQ(typeWord, 77u);
  // Two bodies fail a read that asks for one.
  const std::string two =
      satHeader() + "body $-1 -1 $-1 $-1 $-1 $-1 #\r\nbody $-1 -1 $-1 $-1 $-1 $-1 #\r\n";
  EXPECT_TRUE(readModel(two + "End-of-ACIS-data \r\n"));
  EXPECT_FALSE(readModel(two + "End-of-ACIS-data \r\n", true));
}

TEST(AcisModelFile, AnOlderModelRaisedToANewerSabVersionKeepsItsTopology) {
  // A box as a version 400 model (the text newer files of the drawings hold as SAB 21800 or
  // 22300): raised, it reads back as that version with the same faces, edges and vertices, and
  // lowered again it gives the same 400 text.
  File box;
  box.buildBox(2, 3, 4);
  const std::string at400 = writeModel(box, kTypeWordSat | 400);
  std::uint32_t typeWord = 0;
  auto old = readModel(at400, false, &typeWord);
  ASSERT_TRUE(old);
  ASSERT_EQ(typeWord, kTypeWordSat | 400);
  for (const int version : {21800, 22300}) {
    SCOPED_TRACE(version);
    const std::string sab = writeModel(*old, kTypeWordSab | std::uint32_t(version));
    auto raised = readModel(sab, false, &typeWord);
    ASSERT_TRUE(raised);
    EXPECT_EQ(typeWord, kTypeWordSab | std::uint32_t(version));
    EXPECT_EQ(raised->faceCount(), 6);
    EXPECT_EQ(raised->edgeCount(), 12);
    EXPECT_EQ(raised->vertexCount(), 8);
    EXPECT_EQ(raised->classifyBody(), 2);
    EXPECT_EQ(satRecords(writeModel(*raised, kTypeWordSat | 400)), satRecords(at400));
  }
}

TEST(AcisModelFile, BodiesComeFirst) {
  auto model = readModel(satHeader() +
                         "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
                         "point $-1 -1 $-1 0 0 0 #\r\n"
                         "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
                         "End-of-ACIS-data \r\n");
  ASSERT_TRUE(model);
  EXPECT_TRUE(dynamic_cast<Body*>(model->recordAt(1)));
  EXPECT_TRUE(dynamic_cast<Body*>(model->recordAt(2)));
  EXPECT_TRUE(dynamic_cast<Point*>(model->recordAt(3)));
}

// SAT text as another writer lays it out: reals of 19 digits (not all of them exact), "-0",
// a record over two lines without trailing blanks, a blank line, and no end marker.
TEST(AcisModelFile, AModelWrittenAtItsOwnVersionComesBackAsItWasRead) {
  const std::string records =
      "asmheader $-1 -1 @12 223.0.1.1930 #\r\n"
      "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
      "straight-curve $-1 -1 $-1 1315.457956660249238 -0 0\r\n"
      "\r\n"
      " 0.7701844267111915832 0.6378212514894381346 0 F 0 F 234.5875071134482823 #\r\n"
      "ellipse-curve $-1 -1 $-1 1791.250225321059816 1740.365869994848481 0 0 0 1 "
      "123.2563505940379542 3.487078423977664432 -0 0.6207582628642982492 I I #\r\n";
  const std::string text =
      "20800 4 2 0\r\n"
      "16 Kestrix fixtures 20 ASM 223.0.1.1930 OSX 0\r\n"
      "1 9.999999999999999547e-07 1.000000000000000036e-10\r\n" +
      records;
  auto model = readModel(text);
  ASSERT_TRUE(model);
  EXPECT_EQ(writeModel(*model, kTypeWordSat | 20800), text);
  // At another version the model is ours: our digits, our layout, our end marker.
  const std::string raised = satRecords(writeModel(*model, kTypeWordSat | 21800));
  EXPECT_NE(raised.find("straight-curve $-1 -1 $-1 1315.4579566602492 0 0 0.770184426711"),
            std::string::npos)
      << raised;
  EXPECT_NE(raised.find("End-of-ASM-data \r\n"), std::string::npos);
  // And written again at the version it was read in, still ours.
  EXPECT_EQ(satRecords(writeModel(*model, kTypeWordSat | 20800)).find("-0 "), std::string::npos);
}

// Models read with the same header strings hold one copy of them: each keeps its own strings
// through another model's read and another model's write at a new version.
TEST(AcisModelFile, HeaderStringsStayEachModelsOwn) {
  const std::string ours = satHeader(700, 26) + acistest::kRegionRecords;
  const std::string theirs =
      "700 26 1 0 \r\n@9 Elsewhere @12 ACIS 7.00 NT @24 Tue Dec 29 09:00:00 2026 \r\n"
      "1 9.9999999999999995e-07 1e-10 \r\n" +
      std::string(acistest::kRegionRecords);
  auto first = readModel(ours);
  auto other = readModel(theirs);
  auto third = readModel(ours);
  ASSERT_TRUE(first && other && third);
  EXPECT_EQ(first->header().texts, third->header().texts);
  EXPECT_NE(first->header().texts, other->header().texts);
  // Written at another version, a model takes our strings and this day's date.
  const std::string raised = writeModel(*first, kTypeWordSat | 21800);
  EXPECT_EQ(raised.find("Mon Dec 28 08:00:00 2026"), std::string::npos) << raised;
  EXPECT_EQ(writeModel(*third, kSat700), ours);
  EXPECT_EQ(writeModel(*other, kSat700), theirs);
  // A model made here, with no strings read, writes ours.
  File made;
  made.buildBox(1, 1, 1);
  EXPECT_NE(
      writeModel(made, kSat700).find("@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT"),
      std::string::npos);
}

// A value spelt twice keeps its first spelling in every place, whichever comes later; a pattern
// reference keeps the record it names, and one outside the table is written as none; a history
// integer (nearly always -1) comes back as read.
TEST(AcisModelFile, RepeatedRealsPatternsAndHistoriesComeBackAsRead) {
  const std::string records =
      "asmheader $-1 -1 @12 223.0.1.1930 #\r\n"
      "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n"
      "point $-1 -1 $1 0.50 2.5e0 5e-1 #\r\n"
      "point $-1 7 $-1 .5 2.50 0.50 #\r\n";
  const std::string text =
      "20800 4 2 0\r\n"
      "16 Kestrix fixtures 20 ASM 223.0.1.1930 OSX 0\r\n"
      "1 9.999999999999999547e-07 1.000000000000000036e-10\r\n" +
      records;
  auto model = readModel(text);
  ASSERT_TRUE(model);
  const std::string written = writeModel(*model, kTypeWordSat | 20800);
  EXPECT_NE(written.find("point $-1 -1 $1 0.50 2.5e0 0.50 #"), std::string::npos) << written;
  EXPECT_NE(written.find("point $-1 7 $-1 0.50 2.5e0 0.50 #"), std::string::npos) << written;
  EXPECT_EQ(model->recordAt(3)->historyIndex(), 7);
  EXPECT_EQ(model->recordAt(2)->historyIndex(), -1);

  std::string outside = text;
  outside.replace(outside.find("$1 0.50"), 2, "$9");
  auto pointingNowhere = readModel(outside);
  ASSERT_TRUE(pointingNowhere);
  EXPECT_NE(writeModel(*pointingNowhere, kTypeWordSat | 20800).find("point $-1 -1 $-1 0.50"),
            std::string::npos);
}

}  // namespace
