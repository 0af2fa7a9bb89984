// The DXF filers: the input filer over groups and over a live reader, the output filer in ASCII
// and binary, and round trips through both.
#include <gtest/gtest.h>

#include "DxfTestUtil.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDbDxfOutFiler.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

std::string streamBytes(OdMemoryStream& stream) {
  std::string bytes(stream.length(), '\0');
  stream.rewind();
  if (!bytes.empty()) stream.getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

std::string write(const std::vector<OdDxfGroup>& groups, bool binary, int version) {
  auto stream = OdMemoryStream::createNew();
  auto filer = OdDbDxfOutFiler::createObject(stream.get(), binary, version);
  for (const auto& g : groups) filer->writeGroup(g);
  return streamBytes(*stream);
}

TEST(DxfInFiler, ItemsPeeksAndPushBacks) {
  const std::vector<OdDxfGroup> groups = {
      {0, OdString("LINE")},  {999, OdString("comment")}, {100, OdString("AcDbEntity")}, {8, OdString("0")},
      {10, 1.0},              {20, 2.0},                  {30, 3.0},                     {11, 4.0},
      {21, 5.0},              {62, OdInt64(7)},           {330, OdDbHandle(0x1F)},       {0, OdString("ARC")}};
  auto filer = OdDbDxfInFiler::createOnGroups(groups, OdDb::vAC15);
  EXPECT_EQ(filer->dwgVersion(), OdDb::vAC15);
  EXPECT_EQ(filer->nextItem(), 0);
  EXPECT_EQ(filer->rdString(), OdString("LINE"));
  EXPECT_EQ(filer->peekGroupCode(), 100);  // the comment is passed over
  EXPECT_FALSE(filer->atSubclassData(OdString("AcDbLine")));
  EXPECT_TRUE(filer->atSubclassData(OdString("AcDbEntity")));
  filer->pushBackItem();  // the marker was consumed: it is the item to step back to
  EXPECT_EQ(filer->nextItem(), 100);
  EXPECT_EQ(filer->nextItem(), 8);
  filer->pushBackItem();
  EXPECT_EQ(filer->nextItem(), 8);
  EXPECT_EQ(filer->nextItem(), 10);
  EXPECT_EQ(filer->rdPoint3d(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(filer->nextItem(), 11);
  EXPECT_EQ(filer->rdPoint3d(), OdGePoint3d(4, 5, 0));  // no Z group: 0
  EXPECT_EQ(filer->nextItem(), 62);
  EXPECT_EQ(filer->rdInt16(), 7);
  EXPECT_EQ(filer->rdDouble(), 7.0);
  EXPECT_THROW(filer->rdString(), OdError);
  EXPECT_EQ(filer->nextItem(), 330);
  EXPECT_EQ(filer->rdHandle(), OdDbHandle(0x1F));
  EXPECT_TRUE(filer->rdObjectId().isNull());  // no resolver installed
  OdDbHandle asked;
  int askedCode = 0;
  filer->setHandleResolver([&](const OdDbHandle& h, int code) {
    asked = h;
    askedCode = code;
    return OdDbObjectId();
  });
  (void)filer->rdObjectId();
  EXPECT_EQ(asked, OdDbHandle(0x1F));
  EXPECT_EQ(askedCode, 330);
  EXPECT_TRUE(filer->atEndOfObject());
  EXPECT_FALSE(filer->atEOF());
  EXPECT_EQ(filer->nextItem(), 0);
  EXPECT_TRUE(filer->atEOF());
  EXPECT_EQ(filer->nextItem(), -1);
  EXPECT_THROW(filer->rdString(), OdError);  // nothing was read
  EXPECT_THROW(filer->wrString(1, OdString("x")), OdError);
}

TEST(DxfInFiler, CommentsAnywhereInGroupsHandedInArePassedOver) {
  // First, in a run, last: the filer never stops on one, also after a step back.
  const std::vector<OdDxfGroup> groups = {{999, OdString("a")}, {0, OdString("LINE")},
                                          {999, OdString("b")}, {999, OdString("c")},
                                          {8, OdString("0")},   {999, OdString("d")}};
  auto filer = OdDbDxfInFiler::createOnGroups(groups);
  EXPECT_EQ(filer->peekGroupCode(), 0);
  EXPECT_EQ(filer->nextItem(), 0);
  EXPECT_EQ(filer->peekGroupCode(), 8);
  EXPECT_EQ(filer->nextItem(), 8);
  filer->pushBackItem();
  EXPECT_EQ(filer->nextItem(), 8);
  EXPECT_TRUE(filer->atEOF());
  EXPECT_EQ(filer->nextItem(), -1);
  // Started again on the same groups, the filer reads them from their start.
  filer->restartOnGroups(groups);
  EXPECT_EQ(filer->nextItem(), 0);
  EXPECT_EQ(filer->rdString(), OdString("LINE"));
}

// A run of chunks is taken up to the length asked (the last one cut there) and stops, false, at
// a group of another code or the record's end, whatever length the file announced: over a
// record's groups and over a live reader alike.
TEST(DxfInFiler, ARunOfChunksIsTakenUpToItsLengthOrItsEnd) {
  const std::string data = "310\n0102\n310\n030405\n310\n06\n  1\nOLE\n";
  struct Case {
    std::size_t length;
    bool whole;
    std::vector<OdUInt8> bytes;
    int next;  // the code left for the next read
  };
  const Case cases[] = {{6, true, {1, 2, 3, 4, 5, 6}, 1},
                        {4, true, {1, 2, 3, 4}, 310},
                        {std::size_t(1) << 40, false, {1, 2, 3, 4, 5, 6}, 1},
                        {0, true, {}, 310}};
  for (const bool live : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (live ? "live reader, " : "groups, ") << c.length);
      OdDxfGroupReader reader(data.data(), data.size());
      std::vector<OdDxfGroup> groups;
      OdDxfGroup group;
      while (reader.next(group)) groups.push_back(group);
      OdDxfGroupReader again(data.data(), data.size());
      auto filer =
          live ? OdDbDxfInFiler::createOnReader(again) : OdDbDxfInFiler::createOnGroups(groups);
      std::vector<OdUInt8> out;
      EXPECT_EQ(filer->appendBinaryChunks(out, c.length, 310), c.whole);
      EXPECT_EQ(out, c.bytes);
      EXPECT_EQ(filer->peekGroupCode(), c.next);
    }
  }
}

// A look ahead for a group's text sees only the groups still to come, the first of the code,
// and answers nothing for a value that is no text or over a live reader.
TEST(DxfInFiler, TextAheadSeesOnlyTheGroupsStillToCome) {
  const std::vector<OdDxfGroup> groups = {{0, OdString("INSERT")},
                                          {8, OdString("Walls")},
                                          {70, OdInt64(2)},
                                          {2, OdString("Door")},
                                          {10, 1.0},
                                          {2, OdString("Window")}};
  auto filer = OdDbDxfInFiler::createOnGroups(groups);
  ASSERT_NE(filer->textAhead(8), nullptr);
  EXPECT_EQ(*filer->textAhead(8), OdString("Walls"));
  EXPECT_EQ(filer->textAhead(70), nullptr);  // an integer
  EXPECT_EQ(filer->textAhead(1), nullptr);
  filer->nextItem();
  filer->nextItem();  // on the layer: it is behind
  EXPECT_EQ(filer->textAhead(8), nullptr);
  ASSERT_NE(filer->textAhead(2), nullptr);
  EXPECT_EQ(*filer->textAhead(2), OdString("Door"));
  EXPECT_EQ(filer->nextItem(), 70);  // looking ahead moved nothing
  filer->nextItem();
  ASSERT_NE(filer->textAhead(2), nullptr);
  EXPECT_EQ(*filer->textAhead(2), OdString("Window"));

  const std::string data = "  0\nINSERT\n  2\nDoor\n  0\nEOF\n";
  OdDxfGroupReader reader(data.data(), data.size());
  auto streaming = OdDbDxfInFiler::createOnReader(reader);
  streaming->nextItem();
  EXPECT_EQ(streaming->textAhead(2), nullptr);
}

TEST(DxfInFiler, TypeMismatchesAndBrokenPointsRaise) {
  const std::vector<OdDxfGroup> groups = {{1, OdString("text")}, {10, 1.0}, {11, 2.0}, {310, std::vector<OdUInt8>{1}}};
  auto filer = OdDbDxfInFiler::createOnGroups(groups);
  filer->nextItem();
  try {
    filer->rdInt32();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidGroupCode);
  }
  filer->nextItem();
  try {
    filer->rdPoint3d();  // 10 without 20
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eBadDxfSequence);
  }
  filer->nextItem();
  filer->nextItem();
  EXPECT_EQ(filer->rdBinaryChunk(), std::vector<OdUInt8>{1});
  EXPECT_THROW(filer->rdDouble(), OdError);
}

// A point's groups as records hold them: three reals in a row are taken at once by a filer over
// a scan's groups; any other form is read group by group. Either way the point and where the
// filer stands after it are the same, with or without a look for comments.
TEST(DxfInFiler, PointsOfEveryFormLeaveTheFilerOnTheirLastGroup) {
  struct Case {
    const char* what;
    std::vector<OdDxfGroup> groups;  // after the point's X group 10 (or 11)
    OdGePoint3d point;
    int last;  // the code of the group the filer stands on after the point
    int next;  // the code after it, -1 at the end
  };
  const Case cases[] = {
      {"three reals",
       {{10, 1.5}, {20, -2.0}, {30, 3.0}, {62, OdInt64(1)}},
       {1.5, -2.0, 3.0},
       30,
       62},
      {"second point", {{11, 4.0}, {21, 5.0}, {31, 6.0}}, {4.0, 5.0, 6.0}, 31, -1},
      {"integer Y", {{10, 1.0}, {20, OdInt64(2)}, {30, 3.0}}, {1.0, 2.0, 3.0}, 30, -1},
      {"integer X", {{10, OdInt64(7)}, {20, 2.0}, {30, 3.0}}, {7.0, 2.0, 3.0}, 30, -1},
      {"no Z, another group", {{10, 1.0}, {20, 2.0}, {31, 9.0}}, {1.0, 2.0, 0.0}, 20, 31},
      {"no Z, at the end", {{10, 1.0}, {20, 2.0}}, {1.0, 2.0, 0.0}, 20, -1},
      {"Z of another point", {{10, 1.0}, {20, 2.0}, {11, 9.0}}, {1.0, 2.0, 0.0}, 20, 11},
  };
  for (const auto comments : {OdDbDxfInFiler::kNoComments, OdDbDxfInFiler::kMayHoldComments}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (comments == OdDbDxfInFiler::kNoComments ? ", no comments" : ", comments"));
      auto filer = OdDbDxfInFiler::createOnGroups(c.groups);
      filer->restartOnGroups(c.groups, comments);
      filer->nextItem();
      EXPECT_EQ(filer->rdPoint3d(), c.point);
      EXPECT_EQ(filer->currentGroup().code, c.last);
      EXPECT_EQ(filer->nextItem(), c.next);
    }
  }
  // A point without its Y raises in both forms of the read.
  const std::vector<OdDxfGroup> broken = {{10, 1.0}, {30, 2.0}, {20, 3.0}};
  auto filer = OdDbDxfInFiler::createOnGroups(broken);
  filer->restartOnGroups(broken, OdDbDxfInFiler::kNoComments);
  filer->nextItem();
  EXPECT_THROW(filer->rdPoint3d(), OdError);
}

TEST(DxfInFiler, StreamsAWholeFileWithItsCodePage) {
  const std::string data = fixture("cp1251_r2000.dxf");
  OdDxfGroupReader reader(data.data(), data.size());
  auto filer = OdDbDxfInFiler::createOnReader(reader);
  std::vector<OdString> layers;
  int records = 0;
  bool inLayer = false;
  for (int code = filer->nextItem(); code >= 0; code = filer->nextItem()) {
    if (code == 0) {
      ++records;
      inLayer = filer->rdString() == u"LAYER";
    } else if (code == 2 && inLayer) {
      layers.push_back(filer->rdString());
    }
  }
  EXPECT_EQ(records, 9);
  EXPECT_EQ(layers, (std::vector<OdString>{OdString(u"Слой-1"), OdString(u"ЖЖ and \u3041")}));
}

TEST(DxfOutFiler, WritesWhatTheInFilerReadsBack) {
  for (const bool binary : {false, true}) {
    for (const int version : {int(OdDb::vAC09), int(OdDb::vAC15), int(OdDb::vAC32)}) {
      SCOPED_TRACE(std::string(binary ? "binary " : "ascii ") + std::to_string(version));
      auto stream = OdMemoryStream::createNew();
      auto out = OdDbDxfOutFiler::createObject(stream.get(), binary, version);
      const OdString text(u"line one\nline two \u00E9 \u0416 \U0001F600 end");
      std::vector<OdUInt8> chunk(300);
      for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = OdUInt8(i * 7);
      out->wrString(0, OdString("ENTITY"));
      out->wrString(1, text);
      out->wrPoint3d(10, OdGePoint3d(0.1, -2.5e-300, 1e300));
      out->wrPoint2d(11, OdGePoint2d(1.0 / 3.0, 2));
      out->wrDouble(40, 3.14159265358979, 3);
      out->wrInt16(70, -2);
      out->wrInt32(90, 2000000000);
      out->wrInt64(160, -(OdInt64(1) << 60));
      out->wrBool(290, true);
      out->wrHandle(5, OdDbHandle(0xABCDEF0123ULL));
      out->wrObjectId(330, OdDbObjectId());
      out->wrBinaryChunk(310, chunk.data(), OdUInt32(chunk.size()));
      out->wrInt16(1071, 5);
      EXPECT_THROW(out->wrString(10, OdString("not a real")), OdError);
      EXPECT_THROW(out->wrInt16(85, 1), OdError);
      EXPECT_THROW(out->nextItem(), OdError);

      const std::string bytes = streamBytes(*stream);
      OdDxfGroupReader reader(bytes.data(), bytes.size());
      reader.setVersion(version);
      reader.setCodePage(CP_ANSI_1252);
      EXPECT_EQ(reader.isBinary(), binary);
      EXPECT_EQ(reader.hasTwoByteCodes(), !binary || version >= OdDb::vAC12);
      auto in = OdDbDxfInFiler::createOnReader(reader, version);
      EXPECT_EQ(in->nextItem(), 0);
      EXPECT_EQ(in->nextItem(), 1);
      EXPECT_EQ(in->rdString(), text);
      EXPECT_EQ(in->nextItem(), 10);
      EXPECT_EQ(in->rdPoint3d(), OdGePoint3d(0.1, -2.5e-300, 1e300));
      EXPECT_EQ(in->nextItem(), 11);
      EXPECT_EQ(in->rdPoint2d(), OdGePoint2d(1.0 / 3.0, 2));
      EXPECT_EQ(in->nextItem(), 40);
      if (binary) EXPECT_EQ(in->rdDouble(), 3.14159265358979);  // binary keeps every bit
      else EXPECT_EQ(in->rdDouble(), 3.14);
      EXPECT_EQ(in->nextItem(), 70);
      EXPECT_EQ(in->rdInt16(), -2);
      EXPECT_EQ(in->nextItem(), 90);
      EXPECT_EQ(in->rdInt32(), 2000000000);
      EXPECT_EQ(in->nextItem(), 160);
      EXPECT_EQ(in->rdInt64(), -(OdInt64(1) << 60));
      EXPECT_EQ(in->nextItem(), 290);
      EXPECT_TRUE(in->rdBool());
      EXPECT_EQ(in->nextItem(), 5);
      EXPECT_EQ(in->rdHandle(), OdDbHandle(0xABCDEF0123ULL));
      EXPECT_EQ(in->nextItem(), 330);
      EXPECT_TRUE(in->rdHandle().isNull());
      std::vector<OdUInt8> back;
      while (in->peekGroupCode() == 310) {
        in->nextItem();
        const auto part = in->rdBinaryChunk();
        EXPECT_LE(part.size(), OdDbDxfOutFiler::kMaxChunkBytes);
        back.insert(back.end(), part.begin(), part.end());
      }
      EXPECT_EQ(back, chunk);
      EXPECT_EQ(in->nextItem(), 1071);
      EXPECT_EQ(in->rdInt32(), 5);
      EXPECT_TRUE(in->atEOF());
    }
  }
}

// The fixture's groups survive writing in ASCII and in binary and reading back, file as a whole.
TEST(DxfOutFiler, AsciiAndBinaryRoundTripOfAFile) {
  const std::string original = fixture("roundtrip_r2010.dxf");
  const std::vector<OdDxfGroup> groups = readAllGroups(original);
  ASSERT_GT(groups.size(), 100u);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    const std::string written = write(groups, binary, OdDb::vAC24);
    EXPECT_EQ(readAllGroups(written), groups);
    const OdDxfFileContents a = odDxfScanMemory(original.data(), original.size());
    const OdDxfFileContents b = odDxfScanMemory(written.data(), written.size());
    EXPECT_EQ(b.binary, binary);
    ASSERT_EQ(b.entities.size(), a.entities.size());
    for (std::size_t i = 0; i < a.entities.size(); ++i) EXPECT_EQ(b.entities[i].groups, a.entities[i].groups);
    EXPECT_EQ(b.tableRecordNames(OdString("LAYER")), a.tableRecordNames(OdString("LAYER")));
  }
  // R12 binary: one-byte codes, 255 announcing the larger ones.
  const std::string r12 = write(groups, true, OdDb::vAC09);
  EXPECT_EQ(static_cast<unsigned char>(r12[OdDxfGroupReader::kBinarySentinelSize]), 255);  // the 999 comment
  // (The fixture's header says AC1024, so its text is read back as UTF-8 while an R12 writer
  // wrote it in the code page: compare the codes.)
  auto codes = [](const std::vector<OdDxfGroup>& list) {
    std::vector<int> out;
    for (const auto& g : list) out.push_back(g.code);
    return out;
  };
  EXPECT_EQ(codes(readAllGroups(r12)), codes(groups));
  const std::vector<OdDxfGroup> withoutComment(groups.begin() + 1, groups.end());
  const std::string plain = write(withoutComment, true, OdDb::vAC09);
  EXPECT_EQ(plain[OdDxfGroupReader::kBinarySentinelSize + 1], 'S');  // 0, then "SECTION"
  EXPECT_EQ(codes(readAllGroups(plain)), codes(withoutComment));
}

TEST(DxfBinary, EveryCutAndGarbledCodeFailsCleanly) {
  const std::vector<OdDxfGroup> groups = readAllGroups(fixture("roundtrip_r2010.dxf"));
  const std::string data = write(groups, true, OdDb::vAC24);
  for (std::size_t cut = OdDxfGroupReader::kBinarySentinelSize; cut + 1 < data.size(); ++cut) {
    const std::string part = data.substr(0, cut);
    const auto e = readErrorOf([&] { odDxfScanMemory(part.data(), part.size()); });
    ASSERT_TRUE(e) << "cut at " << cut;
  }
  // A code that does not exist, and a chunk longer than what remains.
  std::string bad = data.substr(0, OdDxfGroupReader::kBinarySentinelSize) + std::string("\x55\x00", 2) + "x";
  auto e = readErrorOf([&] { odDxfScanMemory(bad.data(), bad.size()); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), eInvalidGroupCode);
  EXPECT_EQ(e->where(), OdDxfGroupReader::kBinarySentinelSize);
  bad = data.substr(0, OdDxfGroupReader::kBinarySentinelSize) + std::string("\x36\x01\xFF\x01\x02", 5);
  e = readErrorOf([&] { odDxfScanMemory(bad.data(), bad.size()); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), eEndOfFile);
  // A string without its terminating zero, longer than the cap.
  bad = data.substr(0, OdDxfGroupReader::kBinarySentinelSize) + std::string("\x01\x00", 2) +
        std::string(2 * OdDxfGroupReader::kDefaultLineCap, 'a');
  e = readErrorOf([&] { odDxfScanMemory(bad.data(), bad.size()); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), eStringTooLong);
}

}  // namespace
