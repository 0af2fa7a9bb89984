// The first releases' exchange files (no group codes) read into the records of an R12 file:
// values spread over lines, texts after numbers, the writer's leftovers after the end mark, and
// the errors of a damaged file.
#include <gtest/gtest.h>
#include <string>
#include "platform/dxf/OdDxfR1Text.h"
#include "platform/dxf/OdDxfReadError.h"

namespace {

// Writes one line per record, each group as code=value with a space after it, so the expected
// texts below end in a space before the newline. A group added, lost or moved changes the text.
std::string r1TextRecordsOf(const std::vector<OdDxfRecord>& records) {
  std::string text;
  for (const OdDxfRecord& r : records) {
    for (const OdDxfGroup& g : r.groups)
      text += std::to_string(g.code) + "=" + odDxfValueText(g.value).toUtf8() + " ";
    text += "\n";
  }
  return text;
}

// Line ends are mixed on purpose: the first item uses CRLF, the rest LF. SOLID spreads its eight
// numbers over two lines, and what follows the \x1A byte must yield no record.
const char* const kFile =
    "EXTENTS,1\r\n0.000000,8.000000,0.000000,7.000000\r\n"
    "LAYER,1\n1\n"
    "TEXT,1\n1.000000,4.000000,0.750000,90.000000\nFOO\n"
    "SOLID,2\n7.000000,1.000000,8.000000,2.000000\n7.000000,3.000000,8.000000,4.000000\n"
    "BLOCK,1\n6.000000,1.000000\nB\nLINE,1\n6,1,7,2\nENDBLK,1\n"
    "INSERT,1\n6.000000,1.000000,0.500000,0.500000,30.000000\nB\n"
    "\x1A,255,255\n255,255\n";

}  // namespace

TEST(DxfR1Text, ItemsBecomeTheRecordsOfAnR12File) {
  // A trailing carriage return must not hide an item line, while a padded group code line must not
  // pass for one.
  EXPECT_TRUE(odDxfIsR1TextItemLine("EXTENTS,1\r"));
  EXPECT_FALSE(odDxfIsR1TextItemLine("  0"));
  const OdDxfR1TextResult read = odDxfReadR1Text(kFile, false);
  EXPECT_EQ(r1TextRecordsOf(read.contents.entities),
            "0=TEXT 8=1 10=1 20=4 30=0 40=0.75 1=FOO 7=STANDARD 50=90 \n"
            "0=SOLID 8=2 10=7 20=1 30=0 11=8 21=2 31=0 12=7 22=3 32=0 13=8 23=4 33=0 \n"
            "0=INSERT 8=1 2=B 10=6 20=1 30=0 41=0.5 42=0.5 50=30 \n");
  // LINE lies between BLOCK and ENDBLK, so it lands here and not among the entities; INSERT, after
  // ENDBLK, is an entity again.
  EXPECT_EQ(r1TextRecordsOf(read.contents.blocks),
            "0=BLOCK 8=0 2=B 70=0 10=6 20=1 30=0 3=B \n"
            "0=LINE 8=1 10=6 20=1 30=0 11=7 21=2 31=0 \n"
            "0=ENDBLK 8=0 \n");
  const OdDxfHeaderVariable* extmax = read.contents.headerVariable(OdString(u"$EXTMAX"));
  ASSERT_NE(extmax, nullptr);
  // The fourth EXTENTS number, 7, is the second value of $EXTMAX.
  EXPECT_EQ(std::get<double>(extmax->groups[1].value), 7.0);
  // Layer 2 has no LAYER item; only SOLID,2 mentions it.
  EXPECT_EQ(read.contents.tableRecordNames(OdString(u"LAYER")).size(), 3u);  // 0, 1 and 2
}

TEST(DxfR1Text, DamageFailsAStrictReadAndARecoveringReadKeepsWhatCameBefore) {
  const std::string good = "LINE,1\n1,2,3,4\n";
  struct Case {
    const char* what;
    std::string tail;
    OdResult code;
  } const cases[] = {
      {"unknown item", "CURVE,1\n1,2\n", eBadDxfSequence},
      {"a value that is no number", "POINT,1\n1,x\n", eInvalidGroupCode},
      {"more values than the item holds", "POINT,1\n1,2,3\n", eInvalidGroupCode},
      {"ends inside an item", "TEXT,1\n1,2,3\n", eEndOfFile},
      {"text where an item should start", "hello\n", eBadDxfSequence},
      {"an end of a block never begun", "ENDBLK,1\n", eBadDxfSequence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = good + c.tail;
    try {
      odDxfReadR1Text(file, false);
      // Without this, a strict read that returned normally would go unnoticed.
      ADD_FAILURE() << "read strictly";
    } catch (const OdDxfReadError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    const OdDxfR1TextResult read = odDxfReadR1Text(file, true);
    ASSERT_EQ(read.contents.issues.size(), 1u);
    EXPECT_EQ(read.contents.issues[0].code, c.code);
    // Only the LINE stays: TEXT, cut after three of its four numbers, leaves no partial record.
    EXPECT_EQ(read.contents.entities.size(), 1u);
  }
}
