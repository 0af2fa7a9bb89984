// The SAT and SAB token streams and the keyword values.
#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/AcisStreamOut.h"
#include "modeler/model/stream/SatPlainTokens.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

using namespace ACIS;

// An input stream over bytes, in the form the bytes are.
struct StreamOver {
  explicit StreamOver(const std::string& bytes, bool sab, int version = 700)
      : stream(odCreateMemoryStream()) {
    // An empty string skips the write, so the stream stays empty; the end-of-data pointer cases
    // rely on this.
    if (!bytes.empty()) stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
    stream->rewind();
    source = std::make_unique<AUXStreamBufODInImpl>(*stream, sab ? 1 : 0);
    if (sab)
      in = std::make_unique<AUXStreamInBinaryOD>(*source);
    else
      in = std::make_unique<AUXStreamInTextOD>(*source);
    in->setVersion(version);
  }
  // The members are declared in the order they are built on one another, so destruction runs
  // reader, source, stream: none outlives the one it was constructed over.
  OdMemoryStreamPtr stream;
  std::unique_ptr<AUXStreamBufODInImpl> source;
  std::unique_ptr<AUXStreamIn> in;
};

// Gives 0 when the call returns normally and the exception's code when it raises ABException. Any
// other exception passes through, so end-of-data cases, which raise OdError, are checked with
// EXPECT_THROW instead.
int abCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ABException& e) {
    return e.code();
  }
  return 0;
}

TEST(AcisStream, SatRealsAreWrittenAsIntegersWhenWholeAndSmall) {
  AUXStreamOutTextOD out(700, 1e-6);
  // Each value is followed by one blank, so the expected text ends in one. -0.0 loses its sign,
  // 0.1 takes seventeen significant digits, and 2.5e9, beyond 32 bits, is still written without an
  // exponent.
  for (double value : {3.0, -999999.0, -0.0, 0.5, 0.1, 1e8, 2.5e9}) out.writeDouble(value);
  EXPECT_EQ(out.bytes(), "3 -999999 0 0.5 0.10000000000000001 100000000 2500000000 ");
  AUXStreamOutTextOD coarse(700, 1e-7);
  coarse.writeDouble(1e8);
  EXPECT_EQ(coarse.bytes(), "100000000 ");
  AUXStreamOutTextOD fine(700, 1e-6);
  fine.writeDouble(1e7);
  EXPECT_EQ(fine.bytes(), "10000000 ");
}

TEST(AcisStream, SatCountedStringsTakeTheAtSignFromVersion700) {
  // Reading at version 700 accepts the length with or without the at sign; only the writer's
  // spelling depends on the version, as the two output streams below show.
  for (const char* text : {"@7 unknown ", "7 unknown "}) {
    StreamOver s(text, false, 700);
    std::string value;
    s.in->readCountedString(value);
    EXPECT_EQ(value, "unknown") << text;
  }
  AUXStreamOutTextOD v700(700, 1e-6), v400(400, 1e-6);
  v700.writeCountedString("unknown");
  v400.writeCountedString("unknown");
  EXPECT_EQ(v700.bytes(), "@7 unknown ");
  EXPECT_EQ(v400.bytes(), "7 unknown ");
  // A length beyond the data is refused before anything is allocated.
  StreamOver hostile("@2000000000 abc", false, 700);
  std::string value;
  EXPECT_EQ(abCode([&] { hostile.in->readCountedString(value); }), 2);
}

TEST(AcisStream, SatTokensLongerThanTheirLimitsFail) {
  // Thirty digits are refused with code 2 whatever their value, while the twenty-nine ones in the
  // next test are still read and saturate. The limit counts characters, not magnitude.
  StreamOver integer(std::string(30, '1') + " ", false);
  std::int32_t i = 0;
  EXPECT_EQ(abCode([&] { integer.in->readInteger(i); }), 2);
  StreamOver real(std::string(60, '1') + " ", false);
  double d = 0;
  EXPECT_EQ(abCode([&] { real.in->readDouble(d); }), 2);
  // An identifier of 255 characters is still within its limit: code 0, and the name arrives whole.
  StreamOver word(std::string(255, 'a') + " ", false);
  std::string name;
  EXPECT_EQ(abCode([&] { word.in->readIdentifier(name); }), 0);
  EXPECT_EQ(name.size(), 255u);
}

TEST(AcisStream, SatIntegersReadTheirLeadingDigitsAndSaturate) {
  // As C's strtoll reads a token: a sign, the leading digits, the rest ignored; beyond 64 bits
  // the largest value of the sign, whose low 32 bits the integer keeps.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"123", 123},
      {"-5", -5},
      {"+7", 7},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {"4294967297", 1},
      {"99999999999999999999", -1},
      {"-99999999999999999999", 0},
      {"-9223372036854775808", 0},
      {"9223372036854775808", std::int32_t(std::uint32_t(INT64_MAX))},
      {"18446744073709551616", -1},
      {"-9223372036854775809", 0},
      {"0000000000000000000000042", 42},
      {std::string(29, '1'), std::int32_t(std::uint32_t(INT64_MAX))}};
  // Traced: 4294967297 is 2^32 + 1, so its low 32 bits give 1. 99999999999999999999 saturates to
  // the largest 64-bit value, whose low 32 bits are all ones, hence -1; its negative saturates to
  // the smallest, whose low 32 bits are 0.
  for (const auto& [text, expected] : cases) {
    StreamOver s(text + " 8", false);
    std::int32_t value = 0, next = 0;
    s.in->readInteger(value).readInteger(next);
    EXPECT_EQ(value, expected) << text;
    EXPECT_EQ(next, 8) << text;  // the blank after the token taken, the next token whole
  }
  // The last token of the data ends it.
  StreamOver last("42", false);
  std::int32_t value = 0;
  last.in->readInteger(value);
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(last.source->atEnd());
}

// A real as the full reading takes its token: one '+' dropped, the longest decimal prefix
// converted, 0 when there is none.
double satRealOf(std::string_view token) {
  // std::from_chars takes a leading '-' but no '+', so the plus has to go first. Just one is
  // dropped: "+-1" becomes "-1" and converts to -1.
  if (!token.empty() && token[0] == '+') token.remove_prefix(1);
  double value = 0.0;
  // Conversion stops at the first character that does not fit, so "5x" gives 5 and "12#" gives 12.
  // "-" and "I" have no numeric prefix and set an error, which becomes 0.
  if (std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc())
    value = 0.0;
  return value;
}

TEST(AcisStream, SatRealsAndPointersReadAlikeInEveryForm) {
  // Short decimals are read in one pass over their bytes, any other spelling by the full
  // conversion: either way the same bits, and the token and one blank taken.
  const std::vector<std::string> reals = {"0",
                                          "-0",
                                          "+0",
                                          "5",
                                          "-3.75",
                                          "2.5",
                                          "+2.5",
                                          "0.1",
                                          "-0.30000000000000004",
                                          "123456789012345",
                                          "1234567890123456",
                                          "12345678.9012345",
                                          "1234567.89012345678",
                                          "0.000000000000001",
                                          "0.0000000000000001",
                                          "9007199254740993",
                                          "1.",
                                          ".5",
                                          "-.5",
                                          "1e5",
                                          "9.9999999999999995e-07",
                                          "5x",
                                          "12#",
                                          "-",
                                          "+-1",
                                          "I",
                                          "00000000000000000002.5"};
  // The four endings cover a blank, a line end, a tab followed by a blank, and the end of the data
  // straight after the token.
  for (const std::string& token : reals)
    for (const char* after : {" 8", "\n8", "\t 8", ""}) {
      StreamOver s(" " + token + after, false);
      // Starts at 1.0 so that a token without a number, such as "-", has to be set to 0 by the
      // reader and cannot pass by being left alone.
      double value = 1.0;
      s.in->readDouble(value);
      // Bits are compared because 0.0 == -0.0 holds, and a lost sign on "-0" would go unnoticed.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(satRealOf(token)))
          << token;
      // The position is the leading blank, the token, and one separator if there is one: for "2.5"
      // before "\t 8" that is 1 + 3 + 1 = 5, with the blank after the tab left unread.
      EXPECT_EQ(s.source->position(), 1 + token.size() + (*after ? 1 : 0)) << token;
    }
  struct Pointer {
    const char* text;
    bool refused;        // with ABException 2
    std::int32_t index;  // what the link keeps: none (-1) beyond the links' range
  } pointers[] = {{"$12 ", false, 12},
                  {"$-1 ", false, -1},
                  {"$0", false, 0},
                  {"$+7\n", false, 7},
                  {"$ 12 ", false, 12},
                  {"$12x ", false, 12},
                  {"$268435455 ", false, (1 << 28) - 1},
                  {"$268435456 ", false, -1},
                  {"$1234567890 ", false, -1},
                  {"$4294967308 ", false, 12},
                  {"12 ", true, 0},
                  {"#", true, 0}};
  for (const Pointer& p : pointers) {
    StreamOver s(p.text, false);
    AUXPointer link;
    const int code = abCode([&] { s.in->readPointer(link); });
    EXPECT_EQ(code, p.refused ? 2 : 0) << p.text;
    if (p.refused) continue;
    // The low 32 bits are taken before the range check: 4294967308 is 2^32 + 12 and gives 12.
    // 268435455, which is 2^28 - 1, is the largest index kept; one more gives -1.
    EXPECT_EQ(link.storedIndex(), p.index) << p.text;
    // Everything up to the end is consumed, including the "x" in "$12x " and the blank after it.
    EXPECT_TRUE(s.source->atEnd()) << p.text;
  }
  // A pointer at the end of the data, or with nothing after its '$', is the end-of-data error.
  for (const char* text : {"", "  ", "$"}) {
    StreamOver s(text, false);
    AUXPointer link;
    EXPECT_THROW(s.in->readPointer(link), OdError) << text;
  }
}

TEST(AcisStream, SatPlainDecimalsReadToTheNearestDouble) {
  // Decimals of up to nineteen digits, the point anywhere, and the seventeen-digit spellings the
  // writer gives any double: each read in one pass as the full conversion reads it, to the bit (a
  // wrong power, an inexact step or a tie rounded the wrong way shows in the last bit).
  std::mt19937_64 random(7);
  std::vector<std::string> tokens;
  for (int round = 0; round < 20000; ++round) {
    const int count = 1 + int(random() % 19);
    std::string token = random() % 2 ? "-" : "";
    // The point falls before digit number point, counted from 0. A draw of 0 leaves the token a
    // whole number, so no generated token begins or ends with a point.
    const int point = int(random() % std::uint64_t(count));
    for (int i = 0; i < count; ++i) {
      if (i == point && i > 0) token += '.';
      token += char('0' + random() % 10);
    }
    tokens.push_back(token);
    char written[32];
    // Shifting right by 11 leaves 53 bits, which a double holds exactly, and ldexp scales them
    // down by up to 2^109. Seventeen significant digits are enough to identify any double.
    std::snprintf(written, sizeof written, "%.17g",
                  std::ldexp(double(random() >> 11), -int(random() % 110)));
    // %.17g turns to an exponent for values below 1e-4; those spellings are not plain decimals and
    // are left out.
    if (!std::strchr(written, 'e')) tokens.push_back(written);
  }
  // Ties: halfway between two doubles, exactly and by a last digit's excess either way.
  for (const char* tie :
       {"9007199254740993", "9007199254740995", "0.1000000000000000055511151231257827",
        "4503599627370496.5", "4503599627370497.5", "2.2250738585072014", "0.30000000000000004",
        "0.29999999999999999"})
    tokens.push_back(tie);
  for (const std::string& token : tokens) {
    double value = 0.0;
    std::string_view spelling;
    const std::size_t taken = satPlainReal(token, value, spelling);
    // Counts every digit, leading zeros included, but neither the sign nor the point.
    const std::size_t digits =
        std::count_if(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Up to fifteen digits the one-pass reading has to succeed. A longer token may be declined by
    // returning 0, and then there is no value to compare.
    if (digits <= 15) {
      EXPECT_EQ(taken, token.size()) << token;
    }
    if (taken == 0) continue;
    // Once a token is accepted it is taken whole; a partial count would leave its tail to be read
    // as the next token.
    EXPECT_EQ(taken, token.size()) << token;
    EXPECT_EQ(spelling, token);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(satRealOf(token)))
        << token;
  }
}

TEST(AcisStream, SatRecordNumbers) {
  struct Case {
    const char* text;
    int number;
    const char* rest;
  } cases[] = {{"-12 body", 12, "body"}, {"body", -1, "body"}, {"-x body", -1, "x"}};
  // The number follows a dash. Without one the result is -1 and nothing is consumed, so "body" is
  // still there to read. In "-x body" the dash is consumed, the number is -1 and "x" comes next.
  for (const Case& c : cases) {
    StreamOver s(c.text, false);
    int number = 0;
    s.in->readRecordNumber(number);
    EXPECT_EQ(number, c.number) << c.text;
    std::string rest;
    s.in->readIdentifier(rest);
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  // A dash with a blank after it is an error, unlike a dash with a letter after it.
  StreamOver dash("- body", false);
  int number = 0;
  EXPECT_EQ(abCode([&] { dash.in->readRecordNumber(number); }), 2);
}

TEST(AcisStream, LogicalKeywords) {
  AUXLogicalReverse reverse;
  // parse answers whether the word is known, and the object itself then converts to the value
  // read. Case does not matter, and the digit "1" stands for true.
  EXPECT_TRUE(reverse.parse("REVERSED") && reverse);
  EXPECT_TRUE(reverse.parse("Forward") && !reverse);
  EXPECT_TRUE(reverse.parse("1") && reverse);
  EXPECT_FALSE(reverse.parse("yes"));
  // Starts true, so that "forward" has to change the value.
  AUXLogicalVDir vdir(true);
  EXPECT_TRUE(vdir.parse("forward") && !vdir);
  EXPECT_TRUE(vdir.parse("reverse_v") && vdir);
  // Only the v direction takes the plain words; another kind keeps its own.
  EXPECT_FALSE(reverse.parse("reverse"));
  // Assignment through the base takes the value and leaves the kind, and so the keywords.
  AUXLogicalHasZ hasZ(false);
  static_cast<AUXLogical&>(hasZ) = AUXLogicalHasRail(true);
  EXPECT_STREQ(hasZ.keyword(), "no_z");
  EXPECT_STREQ(AUXLogical(false).keyword(), "False");
  EXPECT_EQ(AUXLogical(true).binaryTag(), 10);
  AUXLogical generic(true);
  EXPECT_FALSE(generic.setFromTag(11));
  // Below version 200 SAT writes logicals as 1 and 0.
  AUXStreamOutTextOD old(150, 1e-6);
  old.writeLogical(AUXLogicalHasZ(true)).writeLogical(AUXLogicalHasZ(false));
  EXPECT_EQ(old.bytes(), "1 0 ");
  AUXStreamOutTextOD current(700, 1e-6);
  // The words run against the class names: AUXLogicalHasZ(true) is written no_z and
  // AUXLogicalHasRail(false) has_rail.
  current.writeLogical(AUXLogicalHasZ(true)).writeLogical(AUXLogicalHasRail(false));
  EXPECT_EQ(current.bytes(), "no_z has_rail ");
}

TEST(AcisStream, EnumerationNames) {
  Enum::Bs_Sing sing;
  sing.parse("BOTH");
  EXPECT_EQ(sing.value(), 3);
  sing.parse("2");
  EXPECT_EQ(sing.value(), 2);
  // A number has to be spelled exactly: "02" is refused although "2" is accepted, and "4" is
  // refused with the same code.
  EXPECT_EQ(abCode([&] { sing.parse("02"); }), 2);
  EXPECT_EQ(abCode([&] { sing.parse("4"); }), 2);
  Enum::RadiusCount radius(0);
  EXPECT_EQ(radius.name(), "single_radius");
  // A second spelling for value 0, accepted on reading, while name() gives single_radius.
  radius.parse("one_radius");
  EXPECT_EQ(radius.value(), 0);
  // A value outside the enumeration can be constructed and named without an exception.
  Enum::Bs_Form outside(99);
  EXPECT_EQ(outside.name(), "unknown");
}

TEST(AcisStream, SabIdentifiersAreCutIntoPieces) {
  AUXStreamOutBinaryOD out(700, 1e-6);
  out.writeIdentifier("End-of-ACIS-data").writeIdentifier("body");
  // Each piece is a tag, a length byte and its characters: 0x0e when another piece follows, 0x0d
  // for the last. The hyphens are not stored; the reader puts them back. The literals are split
  // after each length because a hex escape would otherwise swallow following letters such as the E
  // of "End". The first string is 5 + 4 + 6 + 6 = 21 bytes.
  const std::string expected = std::string(
                                   "\x0e\x03"
                                   "End"
                                   "\x0e\x02"
                                   "of"
                                   "\x0e\x04"
                                   "ACIS"
                                   "\x0d\x04"
                                   "data",
                                   21) +
                               std::string(
                                   "\x0d\x04"
                                   "body",
                                   6);
  EXPECT_EQ(out.bytes(), expected);
  StreamOver s(out.bytes(), true);
  std::string name;
  s.in->readIdentifier(name);
  EXPECT_EQ(name, "End-of-ACIS-data");
  s.in->readIdentifier(name);
  EXPECT_EQ(name, "body");
}

TEST(AcisStream, SabCountedStringTagsFollowTheLength) {
  // The lengths sit at the steps between tags: 255 is the most one byte can count, 256 needs two,
  // and 65536 is the first that two cannot hold.
  for (const auto& [length, tag] : {std::pair{255, 7}, std::pair{256, 8}, std::pair{65536, 9}}) {
    AUXStreamOutBinaryOD out(700, 1e-6);
    out.writeCountedString(std::string(std::size_t(length), 'x'));
    EXPECT_EQ(std::uint8_t(out.bytes()[0]), tag) << length;
    StreamOver s(out.bytes(), true);
    std::string value;
    s.in->readCountedString(value);
    EXPECT_EQ(int(value.size()), length);
  }
}

TEST(AcisStream, SabNonFiniteRealsReadAsZero) {
  AUXStreamOutBinaryOD out(700, 1e-6);
  out.writeDouble(std::numeric_limits<double>::infinity())
      .writeDouble(std::nan(""))
      .writeDouble(1.5);
  StreamOver s(out.bytes(), true);
  // The first two start at 1 so that their zeros must come from the read. The third shows that the
  // reader is still aligned after the non-finite values.
  double a = 1, b = 1, c = 0;
  s.in->readDouble(a).readDouble(b).readDouble(c);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(c, 1.5);
}

TEST(AcisStream, SabLiteralSectionsHoldSatText) {
  // A record that writes its fields as text inside SAB, read back by the ordinary readers.
  AUXStreamOutBinaryOD out(700, 1e-6);
  out.beginLiteral();
  // The same write calls as for ordinary fields; beginLiteral before them turns their output to
  // text, and endRecord has to follow before the bytes are examined.
  out.writeVector(OdGeVector3d(1, 0, 0.5)).writeDouble(2).writeLogical(AUXLogicalRotate(true));
  out.endRecord();
  ASSERT_EQ(std::uint8_t(out.bytes()[0]), 18);
  StreamOver s(out.bytes(), true);
  OdGeVector3d v;
  double scale = 0;
  AUXLogicalRotate rotate;
  // The reader is not told about the literal section: tag 18 leads it there, and the calls need
  // only match the order of writing.
  s.in->readVector(v).readDouble(scale).readLogical(rotate);
  EXPECT_EQ(v, OdGeVector3d(1, 0, 0.5));
  EXPECT_EQ(scale, 2.0);
  EXPECT_TRUE(rotate);
}

TEST(AcisStream, Int64InSabBeforeVersion21500IsTwoIntegers) {
  AUXStreamOutBinaryOD out(21200, 1e-6);
  out.writeInt64(-5);
  // Two integers of one tag byte and four value bytes each make ten bytes.
  ASSERT_EQ(out.bytes().size(), 10u);
  StreamOver s(out.bytes(), true, 21200);
  std::int64_t value = 0;
  s.in->readInt64(value);
  // A negative value shows that both halves are joined again with the sign intact.
  EXPECT_EQ(value, -5);
}

TEST(AcisStream, FourthHeaderInteger) {
  // The number does not rise with the version: 21200 gives 26, while the later 21700 and 22300
  // give 4.
  EXPECT_EQ(AUXStreamOut::fourthHeaderInteger(21700), 4);
  EXPECT_EQ(AUXStreamOut::fourthHeaderInteger(700), 0);
  EXPECT_EQ(AUXStreamOut::fourthHeaderInteger(21200), 26);
  EXPECT_EQ(AUXStreamOut::fourthHeaderInteger(22300), 4);
}

TEST(AcisStream, KeptSabTokensStopAtTheRecordEndAndRefuseStrayTags) {
  AUXStreamOutBinaryOD out(700, 1e-6);
  out.writeInteger(7)
      .writeDouble(0.25)
      .writePointerIndex(3)
      .writeLogical(AUXLogical(true))
      .writeCountedString("ab");
  out.endRecord();
  StreamOver s(out.bytes(), true);
  KeptTokens tokens;
  s.in->readRestAsTokens(tokens);
  // Each token is kept as text with its SAB tag. The pointer loses its '$', the logical becomes
  // its word, and the record end stops the reading without being kept as a token.
  const KeptTokens expected = {{"7", 4}, {"0.25", 6}, {"3", 12}, {"True", 10}, {"ab", 7}};
  EXPECT_EQ(tokens, expected);
  // The length is passed explicitly because the second byte is zero, where a plain C string would
  // end.
  StreamOver stray(std::string("\x05\x00", 2), true);
  EXPECT_EQ(abCode([&] { stray.in->readRestAsTokens(tokens); }), 2);
}

TEST(AcisStream, ReadingPastTheEndRaisesTheKernelError) {
  StreamOver s("12", false);
  std::int32_t value = 0;
  s.in->readInteger(value);
  EXPECT_EQ(value, 12);
  // The first read may end at the end of the data; only asking for another token raises the error.
  EXPECT_THROW(s.in->readInteger(value), OdError);
}

}  // namespace
