// First-release drawings ("AC1.40") built here: the head's settings and layer colours, the entity
// run with its inline blocks, erased records, and the damage a strict read refuses and a
// recovering read reports with what was lost.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "platform/dwg/DwgFilePreR13.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

// Builds a first-release drawing in memory. The chained calls append entity records to m_entities,
// and bytes() puts a head of 0x202 bytes before them. Each record() must be followed by exactly
// the values its kind carries, in file order, since nothing marks where one record ends and the
// next begins.
class R1Drawing {
 public:
  // Starts a record with two 16-bit words, kind and layer, and counts it for the head. A negative
  // kind is an erased record, which is counted and keeps its full body.
  R1Drawing& record(OdInt16 kind, OdInt16 layer = 1) {
    put16(kind);
    put16(layer);
    ++m_count;
    return *this;
  }
  // The double is copied in the machine's own byte order, so the file layout comes out right on a
  // little-endian host.
  R1Drawing& d(double v) {
    OdUInt8 b[8];
    std::memcpy(b, &v, 8);
    m_entities.insert(m_entities.end(), b, b + 8);
    return *this;
  }
  R1Drawing& s(OdInt16 v) {
    put16(v);
    return *this;
  }
  // A string is its 16-bit length and then its characters, with no terminator: "FOO" takes 5
  // bytes.
  R1Drawing& text(const std::string& t) {
    put16(OdInt16(t.size()));
    m_entities.insert(m_entities.end(), t.begin(), t.end());
    return *this;
  }

  // countDelta makes the head's entity count disagree with the records present, while the section
  // end at 0x24 stays true. It can be called repeatedly, as the builder is left unchanged.
  std::vector<OdUInt8> bytes(int countDelta = 0) const {
    std::vector<OdUInt8> file(0x202, 0);
    std::memcpy(file.data(), "AC1.40", 6);
    put32(file, 0x24, OdUInt32(0x202 + m_entities.size()));
    put16(file, 0x28, OdUInt16(m_count + countDelta));
    putD(file, 0x6A, 12.0);  // limits: maximum 12 x 9
    putD(file, 0x72, 9.0);
    putD(file, 0xB4, 0.5);  // text size
    // All 128 layers get 255 first, so layer 1 is the one entry that stands out. The table fills
    // 0xC8 to 0x1C7 and stays inside the head.
    for (int layer = 0; layer < 128; ++layer) put16(file, 0xC8 + 2 * std::size_t(layer), 255);
    put16(file, 0xC8 + 2, 3);  // layer 1 is green
    file.insert(file.end(), m_entities.begin(), m_entities.end());
    return file;
  }

 private:
  void put16(OdInt16 v) {
    m_entities.push_back(OdUInt8(v));
    // Shifting the unsigned form keeps the sign out of it: kind -1 is stored as FF FF.
    m_entities.push_back(OdUInt8(OdUInt16(v) >> 8));
  }
  static void put16(std::vector<OdUInt8>& f, std::size_t at, OdUInt16 v) {
    f[at] = OdUInt8(v);
    f[at + 1] = OdUInt8(v >> 8);
  }
  static void put32(std::vector<OdUInt8>& f, std::size_t at, OdUInt32 v) {
    for (int i = 0; i < 4; ++i) f[at + std::size_t(i)] = OdUInt8(v >> (8 * i));
  }
  static void putD(std::vector<OdUInt8>& f, std::size_t at, double v) {
    std::memcpy(&f[at], &v, 8);
  }

  std::vector<OdUInt8> m_entities;
  int m_count = 0;
};

// Gives each group as "code=value" with a space after it, the last one included, which is why the
// expected lines end in a space before the newline.
std::string r1GroupsOf(const OdDxfRecord& record) {
  std::string text;
  for (const OdDxfGroup& g : record.groups)
    text += std::to_string(g.code) + "=" + odDxfValueText(g.value).toUtf8() + " ";
  return text;
}

std::string r1RecordsOf(const std::vector<OdDxfRecord>& records) {
  std::string text;
  for (const OdDxfRecord& r : records) text += r1GroupsOf(r) + "\n";
  return text;
}

// A line, an erased line, rotated text, a block of one line and its reference, a repeat of a
// point, a shape file and a shape.
R1Drawing r1SampleDrawing() {
  // Twelve records. Every one counts in the head, including the erased line and the block and
  // repeat markers, though just five become entries of the entities section.
  R1Drawing drawing;
  drawing.record(1).d(1).d(2).d(3).d(4);
  // The erased line still carries its four coordinates, which a reader must step over to find the
  // text record behind it.
  drawing.record(-1).d(9).d(9).d(9).d(9);
  drawing.record(7).d(1).d(4).d(0.75).d(OdaPI / 2).text("FOO");
  drawing.record(12).text("B").d(6).d(1);
  drawing.record(1).d(6).d(1).d(7).d(2);
  drawing.record(13);
  drawing.record(14).text("B").d(6).d(1).d(0.5).d(0.5).d(OdaPI / 6);
  drawing.record(5);
  drawing.record(2, 0).d(1).d(7);
  drawing.record(6).s(3).s(2).d(1).d(1);  // columns, rows, their spacings
  drawing.record(10).text("ES");
  drawing.record(4).d(6).d(6).d(1).d(0).s(131);
  return drawing;
}

DwgReadOptions r1Recovering() {
  DwgReadOptions options;
  options.recover = true;
  return options;
}

}  // namespace

TEST(DwgR1, EntitiesBlocksAndLayersBecomeTheRecordsOfAnR12File) {
  const DwgPreR13Result read = dwgReadPreR13(r1SampleDrawing().bytes(), {});
  EXPECT_TRUE(read.issues.empty());
  EXPECT_EQ(read.version, 2);
  // The line between kinds 12 and 13 is missing here because it belongs to block B. The point
  // between kinds 5 and 6 appears once, not 3 x 2 times. Angles are stored in radians and come out
  // in degrees, and pi/6 shows the rounding of that conversion.
  EXPECT_EQ(r1RecordsOf(read.contents.entities),
            "0=LINE 8=1 10=1 20=2 30=0 11=3 21=4 31=0 \n"
            "0=TEXT 8=1 10=1 20=4 30=0 40=0.75 1=FOO 7=STANDARD 50=90 \n"
            "0=INSERT 8=1 2=B 10=6 20=1 30=0 41=0.5 42=0.5 50=29.999999999999996 \n"
            "0=POINT 8=0 10=1 20=7 30=0 \n"
            "0=SHAPE 8=1 10=6 20=6 30=0 40=1 70=131 \n");
  EXPECT_EQ(r1RecordsOf(read.contents.blocks),
            "0=BLOCK 8=0 2=B 70=0 10=6 20=1 30=0 3=B \n"
            "0=LINE 8=1 10=6 20=1 30=0 11=7 21=2 31=0 \n"
            "0=ENDBLK 8=0 \n");
  // Layer 0 always, layer 1 in its colour; the shape file as a style record.
  EXPECT_EQ(r1RecordsOf(read.contents.tables),
            "0=TABLE 2=LAYER \n"
            "0=LAYER 2=0 70=0 62=7 6=CONTINUOUS \n"
            "0=LAYER 2=1 70=0 62=3 6=CONTINUOUS \n"
            "0=ENDTAB \n"
            "0=TABLE 2=STYLE \n"
            "0=STYLE 2=STANDARD 70=0 40=0 41=1 50=0 71=0 42=0.5 3=txt \n"
            "0=STYLE 2= 70=1 40=0 41=1 50=0 71=0 42=0 3=ES \n"
            "0=ENDTAB \n");
  const OdDxfHeaderVariable* limmax = read.contents.headerVariable(OdString(u"$LIMMAX"));
  ASSERT_NE(limmax, nullptr);
  EXPECT_EQ(std::get<double>(limmax->groups[0].value), 12.0);
  EXPECT_EQ(std::get<double>(limmax->groups[1].value), 9.0);
  // The repeat is not turned into entities, so it has to be named among the things left out.
  ASSERT_EQ(read.omitted.size(), 2u);
  EXPECT_EQ(read.omitted[0].first, OdString(u"REPEAT"));
}

TEST(DwgR1, DamageFailsAStrictReadAndARecoveringReadSaysWhatWasLost) {
  struct Case {
    const char* what;
    std::vector<OdUInt8> bytes;
    OdResult strict;
    // Counts entries of the entities section, not records read. With the count one too low, 11
    // records are read and the shape is missed, leaving 4 of the 5.
    std::size_t entitiesKept;  // by a recovering read
    const char* lastIssue;
  };
  std::vector<OdUInt8> unknownKind = r1SampleDrawing().bytes();
  // Two lines of 4 + 4 * 8 = 36 bytes precede it, so this hits the low byte of the text's kind,
  // turning 7 into 99. Its length is then unknown and nothing behind it can be located: 2 of 12
  // records are read, one of them erased, so 1 entity is kept.
  unknownKind[0x202 + 36 * 2] = 99;  // the third record (after two lines of 36 bytes)
  const std::vector<OdUInt8> whole = r1SampleDrawing().bytes();
  const Case cases[] = {
      {"more entities counted than the section holds", r1SampleDrawing().bytes(1), eEndOfFile, 5,
       "1 of 13 entities lost"},
      {"fewer entities counted than the section holds", r1SampleDrawing().bytes(-1),
       eDwgNeedsRecovery, 4, "bytes after its 11 entities"},
      {"a record of unknown kind", unknownKind, eDwgNeedsRecovery, 1, "10 of 12 entities lost"},
      {"truncated inside the last record", std::vector<OdUInt8>(whole.begin(), whole.end() - 3),
       eDwgNeedsRecovery, 4, "1 of 12 entities lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      dwgReadPreR13(c.bytes, {});
      ADD_FAILURE() << "read strictly";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), c.strict);
    }
    const DwgPreR13Result read = dwgReadPreR13(c.bytes, r1Recovering());
    ASSERT_FALSE(read.issues.empty());
    // The loss is looked for in the last issue, as other issues may come before it.
    EXPECT_NE(read.issues.back().what.find(c.lastIssue), std::string::npos)
        << read.issues.back().what;
    EXPECT_EQ(read.contents.entities.size(), c.entitiesKept);
  }
  std::vector<OdUInt8> beforeTheHead = whole;
  // The intact end is 0x202 + 317 = 0x33F, so clearing the second byte and setting the first gives
  // 0x10. Even a recovering read must throw here, as no entity section is left to salvage.
  beforeTheHead[0x25] = 0;  // the section would end inside the head
  beforeTheHead[0x24] = 0x10;
  try {
    dwgReadPreR13(beforeTheHead, r1Recovering());
    ADD_FAILURE() << "an entity section inside the head was read";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);
  }
}
