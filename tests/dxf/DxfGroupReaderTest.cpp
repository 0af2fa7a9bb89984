// The group reader: line forms, value types by code, text decoding, and the errors of bad data.
#include <gtest/gtest.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "DxfTestUtil.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdNumberText.h"

namespace {

std::vector<OdDxfGroup> groupsOf(const std::string& data) { return readAllGroups(data); }

TEST(DxfGroupReader, LineFormsAndValueTypes) {
  // LF and CRLF mixed, blanks around codes, a last line without LF.
  const std::string data =
      "  0\r\nLINE\n 5 \n1A\r\n\t10\r\n1.5\n70\n-3\n90\n4294967295\n160\n-9007199254740993\n"
      "290\n1\n310\n00ff7A\n1071\n2.0\n1000\n  spaced text  \r\n105\n\n  8\nlast";
  const auto g = groupsOf(data);
  ASSERT_EQ(g.size(), 12u);
  EXPECT_EQ(g[0], OdDxfGroup(0, OdString("LINE")));
  EXPECT_EQ(g[1], OdDxfGroup(5, OdDbHandle(0x1A)));
  EXPECT_EQ(g[2], OdDxfGroup(10, 1.5));
  EXPECT_EQ(g[3], OdDxfGroup(70, OdInt64(-3)));
  EXPECT_EQ(g[4], OdDxfGroup(90, OdInt64(-1)));  // unsigned writers: the bit pattern counts
  EXPECT_EQ(g[5], OdDxfGroup(160, OdInt64(-9007199254740993LL)));
  EXPECT_EQ(g[6], OdDxfGroup(290, true));
  EXPECT_EQ(g[7], OdDxfGroup(310, std::vector<OdUInt8>{0x00, 0xFF, 0x7A}));
  EXPECT_EQ(g[8], OdDxfGroup(1071, OdInt64(2)));              // an integral real in an integer group
  EXPECT_EQ(g[9], OdDxfGroup(1000, OdString("  spaced text  ")));  // text keeps its blanks
  EXPECT_EQ(g[10], OdDxfGroup(105, OdDbHandle(0)));           // R12 writes empty handles
  EXPECT_EQ(g[11], OdDxfGroup(8, OdString("last")));
}

TEST(DxfGroupReader, TrailingBlankLinesAndDosEndMarkEndTheData) {
  EXPECT_EQ(groupsOf("0\nEOF\n\n  \r\n\x1a\n").size(), 1u);
  EXPECT_EQ(groupsOf("").size(), 0u);
  // A blank line followed by more data is a bad code, on the blank line.
  const auto e = readErrorOf([] { groupsOf("0\nEOF\n\n0\nX\n"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), eInvalidGroupCode);
  EXPECT_EQ(e->where(), 3u);
}

TEST(DxfGroupReader, MalformedGroupsRaiseTheirCodeAndLine) {
  struct Case {
    const char* data;
    OdResult code;
    OdUInt64 line;
  } cases[] = {
      {"0\nSECTION\nabc\nx\n", eInvalidGroupCode, 3},   // not a number
      {"0\nA\n85\n1\n", eInvalidGroupCode, 3},           // a code without a type
      {"1234567\nx\n", eInvalidGroupCode, 1},            // too many digits
      {"-1\nx\n", eInvalidGroupCode, 1},                 // negative codes are for programs only
      {"10\n1.5x\n", eInvalidGroupCode, 1},              // a real with trailing garbage
      {"10\nnan\n", eInvalidGroupCode, 1},               // not finite
      {"40\n1e999\n", eInvalidGroupCode, 1},
      {"70\n70000\n", eInvalidGroupCode, 1},             // outside 16 bits
      {"90\n99999999999\n", eInvalidGroupCode, 1},       // outside 32 bits
      {"160\n99999999999999999999999\n", eInvalidGroupCode, 1},  // outside 64 bits
      {"70\n\n", eInvalidGroupCode, 1},                  // an empty number
      {"70\n1.5\n", eInvalidGroupCode, 1},               // not integral
      {"5\nXYZ\n", eInvalidGroupCode, 1},                // not hexadecimal
      {"330\n11112222333344445\n", eInvalidGroupCode, 1},  // more than 64 bits
      {"310\nABC\n", eInvalidGroupCode, 1},              // odd number of digits
      {"0\nA\n10\n", eEndOfFile, 3},                     // a code without its value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto e = readErrorOf([&] { groupsOf(c.data); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), c.code);
    EXPECT_EQ(e->where(), c.line);
    EXPECT_FALSE(e->description().isEmpty());
  }
}

// Long binary lines are paired many digits at a time, short ends one pair at a time: every
// byte value in both cases, and a bad digit anywhere (in a full block or the end) fails.
TEST(DxfGroupReader, BinaryChunksDecodeEveryByteAndRefuseEveryBadDigit) {
  std::string upper;
  std::vector<OdUInt8> bytes;
  for (int b = 0; b < 256; ++b) {
    static const char kDigits[] = "0123456789ABCDEF";
    upper += kDigits[b >> 4];
    upper += kDigits[b & 15];
    bytes.push_back(OdUInt8(b));
  }
  upper += "7f";  // an end shorter than a block
  bytes.push_back(0x7F);
  std::string lower = upper;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& digits : {upper, lower}) {
    const auto g = groupsOf("310\n" + digits + "\n310\n" + digits + "\n");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0], OdDxfGroup(310, bytes));
    EXPECT_EQ(g[1], OdDxfGroup(310, bytes));
  }
  // Bytes next to the digit and letter ranges, and letters only a case fold away from them.
  for (const char bad : {'/', ':', '@', 'G', '`', 'g', ' ', '\x80', '\xC1', '\xE1'}) {
    for (const std::size_t at :
         {std::size_t(0), std::size_t(7), std::size_t(15), std::size_t(31), upper.size() - 1}) {
      std::string digits = upper;
      digits[at] = bad;
      SCOPED_TRACE(testing::Message() << int(static_cast<unsigned char>(bad)) << " at " << at);
      const auto e = readErrorOf([&] { groupsOf("310\n" + digits + "\n"); });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->code(), eInvalidGroupCode);
    }
  }
}

// The end of a chunk that fills no whole block is read as the block that ends it, the pairs
// before it read twice: every length up to three blocks decodes to its bytes, and a bad digit
// at any place of any length fails, read one group at a time or with a record's groups.
TEST(DxfGroupReader, BinaryChunksOfEveryShortLengthDecodeAndRefuseABadDigitAnywhere) {
  static const char kDigits[] = "0123456789abcdef";
  for (std::size_t pairs = 0; pairs <= 40; ++pairs) {
    std::string digits;
    std::vector<OdUInt8> bytes;
    for (std::size_t i = 0; i < pairs; ++i) {
      const unsigned b = unsigned(i * 37 + 11) & 0xFF;  // neighbours differ in both digits
      digits += kDigits[b >> 4];
      digits += kDigits[b & 15];
      bytes.push_back(OdUInt8(b));
    }
    SCOPED_TRACE(testing::Message() << pairs << " pairs");
    const std::string data = "310\n" + digits + "\n  8\nA\n  0\nEOF\n";
    const auto one = groupsOf(data);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0], OdDxfGroup(310, bytes));
    OdDxfGroupReader reader(data.data(), data.size());
    std::vector<OdDxfGroup> together;
    OdDxfGroup next;
    ASSERT_TRUE(reader.readRecordGroups(together, next));
    ASSERT_EQ(together.size(), 2u);
    EXPECT_EQ(together[0], OdDxfGroup(310, bytes));
    for (std::size_t at = 0; at < digits.size(); ++at) {
      std::string bad = digits;
      bad[at] = at % 2 ? 'g' : ':';
      SCOPED_TRACE(testing::Message() << "bad digit at " << at);
      const std::string badData = "310\n" + bad + "\n  8\nA\n  0\nEOF\n";
      const auto e = readErrorOf([&] { groupsOf(badData); });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->code(), eInvalidGroupCode);
      OdDxfGroupReader badReader(badData.data(), badData.size());
      std::vector<OdDxfGroup> groups;
      const auto inRecord = readErrorOf([&] { badReader.readRecordGroups(groups, next); });
      ASSERT_TRUE(inRecord);
      EXPECT_EQ(inRecord->code(), eInvalidGroupCode);
    }
  }
}

TEST(DxfGroupReader, OverlongLineStopsAtTheCapWithoutReadingItAll) {
  std::string data = "1\n";
  data.append(10 * 1024 * 1024, 'x');
  data += "\n0\nEOF\n";
  const auto e = readErrorOf([&] { groupsOf(data); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code(), eStringTooLong);
  EXPECT_EQ(e->where(), 2u);

  // A recovering scan skips the line and goes on (it once stood still on it, for ever).
  std::string file = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n";
  file.append(10 * 1024 * 1024, 'x');
  file += "\n0\nLINE\n0\nENDSEC\n0\nEOF\n";
  OdDxfScanOptions options;
  options.recover = true;
  const OdDxfFileContents c = odDxfScanMemory(file.data(), file.size(), options);
  ASSERT_EQ(c.issueCount, 1u);
  EXPECT_EQ(c.issues[0].code, eStringTooLong);
  EXPECT_EQ(c.issues[0].where, 8u);
  ASSERT_EQ(c.entities.size(), 2u);
  EXPECT_TRUE(c.endOfFileFound);
}

TEST(DxfGroupReader, EscapesAndEncodings) {
  // \U+ anywhere in text; broken escapes stay as they are.
  auto g = groupsOf("1\nA\\U+00C4B\\U+12\\U+zzzz\\M+1829F\n");
  EXPECT_EQ(g[0].text(), OdString(u"A\u00C4B\\U+12\\U+zzzz\u3041"));

  // Before AC1021 the bytes are in the code page; the same bytes are UTF-8 from AC1021 on.
  const std::string bytes = "\xC3\x84";
  const std::string text = "1\n" + bytes + "\n";
  OdDxfGroupReader old(text.data(), text.size());
  old.setVersion(OdDb::vAC15);
  old.setCodePage(CP_ANSI_1252);
  OdDxfGroup v;
  ASSERT_TRUE(old.next(v));
  EXPECT_EQ(v.text(), OdString(u"\u00C3\u201E"));
  OdDxfGroupReader current(text.data(), text.size());
  current.setVersion(OdDb::vAC21);
  ASSERT_TRUE(current.next(v));
  EXPECT_EQ(v.text(), OdString(u"\u00C4"));
  // A UTF-8 byte order mark wins over the version.
  const std::string marked = "\xEF\xBB\xBF" + text;
  OdDxfGroupReader bom(marked.data(), marked.size());
  bom.setVersion(OdDb::vAC15);
  ASSERT_TRUE(bom.next(v));
  EXPECT_EQ(v.text(), OdString(u"\u00C4"));
}

TEST(DxfGroupReader, CodePageOfTheFileAppliesToItsText) {
  const std::string data = fixture("cp1251_r2000.dxf");
  const OdDxfFileContents contents = odDxfScanMemory(data.data(), data.size());
  EXPECT_EQ(contents.codePage, CP_ANSI_1251);
  EXPECT_EQ(contents.version, OdDb::vAC15);
  ASSERT_NE(contents.headerVariable(OdString("$PROJECTNAME")), nullptr);
  EXPECT_EQ(contents.headerVariable(OdString("$PROJECTNAME"))->find(1)->text(), OdString(u"Проект"));
  const auto layers = contents.tableRecordNames(OdString("LAYER"));
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0], OdString(u"Слой-1"));
  EXPECT_EQ(layers[1], OdString(u"ЖЖ and \u3041"));
}

TEST(DxfGroupReader, Utf8FromAc1021On) {
  const std::string data = fixture("roundtrip_r2010.dxf");
  const OdDxfFileContents contents = odDxfScanMemory(data.data(), data.size());
  EXPECT_EQ(contents.version, OdDb::vAC24);
  EXPECT_EQ(contents.maintenanceVersion, 6);
  EXPECT_EQ(contents.tableRecordNames(OdString("LAYER")), std::vector<OdString>{OdString(u"Ebene ÄÖÜ 中文")});
}

// Coordinates as CAD programs write them, 16 to 19 digits with a few before the point, in lines
// of 17 to 26 bytes: read in place, each must be the general conversion's, to the bit, also
// past 2^53 and where the digits run past what the in-place forms take.
TEST(DxfGroupReader, LongRealsReadInPlaceEqualTheGeneralRule) {
  std::mt19937_64 random(20261229);
  std::string data;
  std::vector<std::string> texts;
  for (int i = 0; i < 4000; ++i) {
    const int whole = int(random() % 11);         // 0 to 10 digits before the point
    const int fraction = 7 + int(random() % 14);  // 7 to 20 after it
    std::string text = random() % 3 == 0 ? "-" : "";
    for (int d = 0; d < whole; ++d) text += char('0' + random() % 10);
    text += '.';
    for (int d = 0; d < fraction; ++d) text += char('0' + (i % 7 == 0 ? 9 : random() % 10));
    texts.push_back(text);
    data += " 10\n" + text + "\n";
  }
  data += "  0\nEOF\n";
  const auto g = groupsOf(data);
  ASSERT_EQ(g.size(), texts.size() + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    double expected = 0.0;
    ASSERT_TRUE(odParseDouble(std::string_view(texts[i]), expected));
    const double* got = std::get_if<double>(&g[i].value);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::memcmp(got, &expected, sizeof expected), 0) << *got << " vs " << expected;
  }
}

TEST(DxfGroupReader, RealsAndCodesReadInPlaceEqualTheGeneralRule) {
  // Codes and reals of the usual forms are read straight from the read-ahead window; every
  // form must give what the general conversion gives, to the bit.
  const char* reals[] = {"0", "-0.0", "1.5", "  12.250000", "-.5", "5.", "+7.25", "1.5 \t",
                         "123456789012345", "0.000000000000001", "1234567890123456",  // 16 digits
                         "1e3", "  -2.5E-3 ", "0.1000000000000000055511151231257827",
                         // digit runs read eight at a time: shorter, exactly eight, longer
                         "12345678", "87654321.5", "1.23456789", "99999999.9999999",
                         "0000000000001.25", "7654321.1234567e2", "-31415926.5358979",
                         // 16 to 19 digits as CAD programs write them: exact up to a mantissa
                         // of 2^53, the general rule past it, and past 19 digits
                         "7415.452716225407", "-0.1234567890123456", "9007199254740992",
                         "9007199254740993", "9.007199254740993", "9999.999999999999",
                         "12.34567890123456789", "0.00000000000000001", "1234567890123456789",
                         "12345678901234567890", "0.0000000000000000001234",
                         // 17 to 26 bytes: eight digits before the point at most, nine to
                         // sixteen after it, nineteen in all; the rest by the rules above
                         "12345678.123456789", "-12345678.12345678901", "1.2345678901234567",
                         ".12345678901234567", "-.1234567890123456789", "99999999.99999999999",
                         "123456789.12345678", "1234.123456789012345678", "12.345678901234567 "};
  // Short lines are read whole: up to eight digits each side of the point, fifteen in all,
  // sixteen bytes; longer ones and other forms go by the rules above.
  const char* shortReals[] = {"20.000000",
                              "-3.500000",
                              "7",
                              "-0",
                              ".12345678",
                              "12345678.1234567",
                              "1234567.12345678",
                              "-1234567.1234567",
                              "12345678.12345678",
                              "123456789.5",
                              "1.123456789",
                              "-12345678",
                              "00000000.00000001",
                              "0.",
                              "-.5"};
  std::vector<const char*> all(std::begin(reals), std::end(reals));
  all.insert(all.end(), std::begin(shortReals), std::end(shortReals));
  // Blank lines after the data leave the window room past the value, as in a file.
  const std::string room(32, '\n');
  for (const char* text : all) {
    for (const int form : {0, 1, 2}) {
      const char* eol = form == 1 ? "\r\n" : "\n";
      SCOPED_TRACE(std::string(text) + (form == 0 ? " LF" : form == 1 ? " CRLF" : " LF, room"));
      const auto g = groupsOf(std::string(" 10") + eol + text + eol + "  0" + eol + "EOF" + eol +
                              (form == 2 ? room : std::string()));
      ASSERT_EQ(g.size(), 2u);
      EXPECT_EQ(g[0].code, 10);
      double expected = 0.0;
      ASSERT_TRUE(odParseDouble(std::string_view(text), expected));
      const double* got = std::get_if<double>(&g[0].value);
      ASSERT_TRUE(got);
      EXPECT_EQ(std::memcmp(got, &expected, sizeof expected), 0) << *got << " vs " << expected;
      EXPECT_EQ(g[1], OdDxfGroup(0, OdString("EOF")));
    }
  }
  // What is no real in those forms is refused, wherever the line ends.
  for (const char* text : {"1.2.3", "-", ".", "-.", "1-", "--1", "1 2", "-+1", "1.-2", "..5",
                           "1234.5678901234.5", "-1234-5678.90123456", "12345678.12345678-"}) {
    for (const std::string& after : {std::string(), room}) {
      SCOPED_TRACE(std::string(text) + (after.empty() ? "" : " room"));
      const auto error =
          readErrorOf([&] { groupsOf(std::string(" 10\n") + text + "\n  0\nEOF\n" + after); });
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code(), eInvalidGroupCode);
      EXPECT_EQ(error->where(), 1u);
    }
  }
  // Code lines of three columns are read at once; what that reading refuses goes the general
  // way, which trims blanks and tabs and raises its error for anything else.
  const struct {
    const char* line;
    int code;  // -1: no group code
  } codes[] = {{"  0", 0},   {" 10", 10}, {"330", 330}, {"090", 90}, {" 1 ", 1},
               {"\t10", 10}, {"1 0", -1}, {"0 1", -1},  {" -1", -1}, {"  x", -1},
               {"007", 7},   {" 01", 1},  {"   ", -1},  {"x10", -1}, {"10 ", 10}};
  for (const auto& c : codes) {
    for (const int form : {0, 1, 2}) {
      const char* eol = form == 1 ? "\r\n" : "\n";
      SCOPED_TRACE(std::string(c.line) + (form == 0 ? " LF" : form == 1 ? " CRLF" : " LF, room"));
      const std::string data = std::string(c.line) + eol + "7" + eol + "  0" + eol + "EOF" + eol +
                               (form == 2 ? room : std::string());
      if (c.code < 0) {
        const auto error = readErrorOf([&] { groupsOf(data); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), eInvalidGroupCode);
        EXPECT_EQ(error->where(), 1u);
        continue;
      }
      const auto g = groupsOf(data);
      ASSERT_EQ(g.size(), 2u);
      EXPECT_EQ(g[0].code, c.code);
      EXPECT_EQ(odDxfValueText(g[0].value), OdString("7"));
    }
  }
  // Lines the in-place forms pass over still meet the general rules and their errors.
  EXPECT_EQ(groupsOf("+10\n1\n")[0], OdDxfGroup(10, 1.0));
  EXPECT_EQ(groupsOf("0010\n1\n")[0], OdDxfGroup(10, 1.0));
  const auto tooLong = readErrorOf([] {
    const std::string data = "10\n123456.25\n";
    OdDxfGroupReader reader(data.data(), data.size());
    reader.setLineCap(4);
    OdDxfGroup g;
    reader.next(g);
  });
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->code(), eStringTooLong);
  EXPECT_EQ(tooLong->where(), 2u);
}


TEST(DxfGroupReader, LongMantissasReadAsTheGeneralRuleReadsThem) {
  // Mantissas past 2^53 of 16 to 19 digits (CAD programs write 16 and 17) are divided in a wider
  // real and rounded on, unless that lands exactly halfway between two doubles: every one must
  // give what the general conversion gives, to the bit. Random numbers, and numbers written
  // next to a halfway point (the rounding the shortcut must leave alone).
  std::mt19937_64 random(20261228);
  std::vector<std::string> texts;
  for (int i = 0; i < 60000; ++i) {
    const int digits = 16 + int(random() % 4);
    std::string text = std::to_string(1 + random() % 9);
    while (int(text.size()) < digits) text += char('0' + random() % 10);
    text.insert(text.begin() + 1 + std::ptrdiff_t(random() % std::uint64_t(digits)), '.');
    if (random() % 2) text.insert(text.begin(), '-');
    texts.push_back(text);
  }
  char buffer[64];
  for (int i = 0; i < 60000; ++i) {
    const double x = std::ldexp(double(random() >> 11), -int(random() % 50));
    const long double halfway = (static_cast<long double>(x) + std::nextafter(x, 1e300)) / 2;
    std::snprintf(buffer, sizeof buffer, "%.*Lg", 16 + int(random() % 4), halfway);
    texts.emplace_back(buffer);
  }
  texts.insert(texts.end(), {"9007199254740993", "9007199254740995.0", "18014398509481985",
                             "9999999999999999999", "1.000000000000000111", "0.9999999999999999999",
                             "4503599627370496.5", "4503599627370497.5", "-7423.932614447353"});
  std::string data;
  for (const std::string& text : texts) data += " 10\n" + text + "\n";
  data += "  0\nEOF\n";
  const auto groups = groupsOf(data);
  ASSERT_EQ(groups.size(), texts.size() + 1);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    double expected = 0.0;
    ASSERT_TRUE(odParseDouble(std::string_view(texts[i]), expected)) << texts[i];
    const double* got = std::get_if<double>(&groups[i].value);
    ASSERT_TRUE(got) << texts[i];
    if (std::memcmp(got, &expected, sizeof expected) != 0 && ++differing < 10)
      ADD_FAILURE() << texts[i] << ": " << *got << " vs " << expected;
  }
  EXPECT_EQ(differing, 0u);
}
TEST(DxfGroupReader, TextsStayWhatTheyWereWhenOthersTakeTheirPlaceInTheShare) {
  // More distinct short texts than the reader shares at once, read twice: the places of the
  // share are taken over again and again, while the text read before is still held by the
  // caller or after it was let go. Plain, escaped and 8-bit texts take turns, at lengths that
  // grow and shrink.
  std::string data;
  std::vector<OdString> expected;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 6000; ++i) {
      std::string bytes = "N" + std::to_string(i) + std::string(std::size_t(i % 9), 'x');
      std::u16string text(bytes.begin(), bytes.end());
      if (i % 50 == 0) {
        bytes += "\\U+00C4";
        text += u'\u00C4';
      } else if (i % 70 == 1) {
        bytes += "\xC3\x84";  // two 8-bit characters of the file's code page
        text += u"\u00C3\u201E";
      } else if (i % 90 == 2) {
        bytes += "\\";  // a backslash that starts no escape
        text += u'\\';
      }
      data += "  1\n" + bytes + "\n";
      expected.emplace_back(text);
    }
  }
  OdDxfGroupReader reader(data.data(), data.size());
  reader.setVersion(OdDb::vAC15);
  reader.setCodePage(CP_ANSI_1252);
  std::vector<std::pair<std::size_t, OdString>> held;
  OdDxfGroup g;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(reader.next(g));
    ASSERT_EQ(g.text(), expected[i]) << i;
    if (i % 3 == 0) held.emplace_back(i, g.text());
  }
  EXPECT_FALSE(reader.next(g));
  for (const auto& [i, text] : held) EXPECT_EQ(text, expected[i]) << i;
}

TEST(DxfGroupReader, RecordGroupsReadTogetherEqualGroupsReadOneByOne) {
  // A record's groups in the usual forms and in those the general rule reads (an exponent, a
  // sign, blanks, a long text, a wide table count, chunks plain, blank-padded, empty and long,
  // a code of four columns), LF and
  // CRLF, up to the next record, a comment or the end of the data.
  const std::string longText(60, 't');
  const std::string record =
      " 70\n70000\n  5\n1A\n330\n 1f \n100\nAcDbEntity\n  8\nLayer\\U+00C4\n 10\n1e3\n"
      " 20\r\n-2.5\r\n 30\n+7\n 62\n+5\n 62\n  256\n290\n1\n 71\n1.0\n310\n0A0B\n  1\n" +
      longText + "\n1000\n\n1071\n-1\n 90\n4294967295\n310\n 0c0D \n310\n\n310\n" +
      std::string(40, 'e') + "\n";
  for (const char* stop : {"  0\nLINE\n", "999\nnote\n", ""}) {
    SCOPED_TRACE(stop);
    const std::string data = "  0\nTABLE\n" + record + stop + " 10\n9.5\n";
    OdDxfGroupReader oneByOne(data.data(), data.size());
    oneByOne.setWideCountCode(70);
    OdDxfGroup g;
    std::vector<OdDxfGroup> expected;
    ASSERT_TRUE(oneByOne.next(g));
    while (oneByOne.next(g) && g.code != 0 && g.code != 999) expected.push_back(g);
    const bool stopped = *stop != '\0';
    const OdDxfGroup stopGroup = g;

    OdDxfGroupReader together(data.data(), data.size());
    together.setWideCountCode(70);
    ASSERT_TRUE(together.next(g));
    std::vector<OdDxfGroup> groups;
    OdDxfGroup next;
    // Without a stop the record runs to the end of the data, the last group included.
    EXPECT_EQ(together.readRecordGroups(groups, next), stopped);
    EXPECT_EQ(groups, expected);
    if (stopped) {
      EXPECT_EQ(next, stopGroup);
      EXPECT_EQ(together.groupStart(), oneByOne.groupStart());
      EXPECT_EQ(together.groupStartByte(), oneByOne.groupStartByte());
      ASSERT_TRUE(together.next(g));
      EXPECT_EQ(g, OdDxfGroup(10, 9.5));
    }
  }
}

TEST(DxfGroupReader, RecordsReadIntoThePlacesOfOthersTakeTheirOwnValues) {
  // Each record is read over the places of the one before (as the scan reuses them): a place
  // keeps its value's kind when the codes agree and changes kind when they do not (a text over
  // a real, a handle over a text, an integer over a handle, a chunk and back, a short chunk over
  // a long one).
  const std::string data =
      "  0\nA\n  8\nL1\n 10\n1.5\n  5\n1F\n 62\n7\n310\n0A0B0C0D0E0F101112131415161718\n"
      "  0\nB\n  8\nL2\n 10\n-2.25\n  5\n2E\n 62\n1\n310\nFF\n"
      "  0\nC\n 10\n3.0\n  8\nL3\n 62\n5\n  5\n3D\n  1\nx\n"
      "  0\nD\n310\n0B\n 70\n4\n 10\n4.5\n  8\nL1\n290\n1\n"
      "  0\nEOF\n";
  OdDxfGroupReader oneByOne(data.data(), data.size());
  std::vector<std::vector<OdDxfGroup>> expected;
  OdDxfGroup g;
  while (oneByOne.next(g)) {
    if (g.code == 0)
      expected.emplace_back();
    else
      expected.back().push_back(g);
  }
  expected.pop_back();  // EOF

  OdDxfGroupReader reader(data.data(), data.size());
  ASSERT_TRUE(reader.next(g));
  std::vector<OdDxfGroup> places;
  for (std::size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE(r);
    std::size_t count = 0;
    OdDxfGroup next;
    ASSERT_EQ(reader.readRecordGroups(places, count, next, OdDxfGroupReader::kNoLimit),
              OdDxfGroupReader::RecordEnd::kStop);
    EXPECT_EQ(std::vector<OdDxfGroup>(places.begin(), places.begin() + count), expected[r]);
    EXPECT_EQ(next.code, 0);
  }
}

TEST(DxfGroupReader, ABadGroupInARecordIsLeftOutWithTheErrorOfItsLine) {
  // A value unfit for its code (a chunk of an odd count of digits, a bad digit, a blank between
  // them), a code without a type, no code: each raises 67 on its line, leaves the group out and
  // consumes it, so that reading goes on with the group after it.
  for (const char* bad : {" 10\n1.5x\n", " 85\n1\n", "1072\n1\n", " 70\n70000\n", "  5\nXYZ\n",
                          "abc\n1\n", "310\nABC\n", "310\n0A0G\n", "310\n0A 0B\n"}) {
    SCOPED_TRACE(bad);
    const std::string data = "  8\nA\n" + std::string(bad) + "  8\nB\n  0\nEOF\n";
    OdDxfGroupReader reader(data.data(), data.size());
    std::vector<OdDxfGroup> groups;
    OdDxfGroup next;
    const auto e = readErrorOf([&] { reader.readRecordGroups(groups, next); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), eInvalidGroupCode);
    EXPECT_EQ(e->where(), 3u);
    EXPECT_EQ(groups, std::vector<OdDxfGroup>{OdDxfGroup(8, OdString("A"))});
    EXPECT_TRUE(reader.readRecordGroups(groups, next));
    EXPECT_EQ(groups.back(), OdDxfGroup(8, OdString("B")));
    EXPECT_EQ(next, OdDxfGroup(0, OdString("EOF")));
  }
}

OdStreamBufPtr memoryStreamOf(const std::string& data) {
  auto stream = OdMemoryStream::createNew();
  stream->putBytes(data.data(), OdUInt32(data.size()));
  stream->rewind();
  return OdStreamBufPtr(stream.get());
}

TEST(DxfGroupReader, ReadsFromAStreamAcrossBlockBorders) {
  // Values that straddle the stream's read-ahead blocks come back whole.
  std::string data;
  for (int i = 0; i < 20000; ++i) data += "1\nvalue number " + std::to_string(i) + "\n";
  const OdStreamBufPtr stream = memoryStreamOf(data);
  OdDxfGroupReader reader(stream.get());
  OdDxfGroup g;
  int n = 0;
  while (reader.next(g)) {
    ASSERT_EQ(g.text().toUtf8(), "value number " + std::to_string(n));
    ++n;
  }
  EXPECT_EQ(n, 20000);

  // Codes and reals that straddle a border are read the general way, with their lines counted.
  std::string reals;
  for (int i = 0; i < 30000; ++i) reals += " 10\n" + std::to_string(i) + ".125\n";
  const OdStreamBufPtr realStream = memoryStreamOf(reals);
  OdDxfGroupReader realReader(realStream.get());
  for (n = 0; realReader.next(g); ++n) {
    ASSERT_EQ(g, OdDxfGroup(10, double(n) + 0.125));
    ASSERT_EQ(realReader.groupStart(), OdUInt64(2 * n + 1));
  }
  EXPECT_EQ(n, 30000);
}

TEST(DxfGroupReader, DecodedTextKeepsEveryUnit) {
  // Plain ASCII is taken unit for unit, whatever its length and bytes; a backslash or a byte
  // above 0x7F goes through escapes and the encoding.
  const std::string nul("A\0B", 3);
  const std::string longText(300, 'x');
  const struct {
    std::string bytes;
    bool utf8;
    std::u16string expected;
  } cases[] = {
      {"", false, u""},
      {"AcDbEntity", false, u"AcDbEntity"},
      {nul, false, std::u16string(u"A\0B", 3)},
      {longText, true, std::u16string(300, u'x')},
      {"C:\\dir\\U+", false, u"C:\\dir\\U+"},
      {"x\\U+0041y", false, u"xAy"},
      // Format codes of multiline text are backslashes that start no escape.
      {"Note 1:\\Pover\\fArial;\\", false, u"Note 1:\\Pover\\fArial;\\"},
      {"a\\M+1\\U+", false, u"a\\M+1\\U+"},
      {"\\\\U+0041\\Pb\\U+00C4", false, u"\\A\\Pb\u00C4"},
      {"\xC3\x84", true, u"\u00C4"},
      {"\xC3\x84", false, u"\u00C3\u201E"},
  };
  for (const auto& c : cases) {
    const OdString text = odDxfDecodeText(c.bytes, c.utf8, CP_ANSI_1252);
    EXPECT_EQ(text.view(), std::u16string_view(c.expected)) << c.bytes;
    EXPECT_EQ(text.isEmpty(), c.expected.empty()) << c.bytes;
  }
}

}  // namespace
