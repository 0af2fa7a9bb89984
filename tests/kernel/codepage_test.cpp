/*
 * Checks conversion between UTF-16 text and code page bytes, and the lookups between page numbers,
 * names, Windows numbers and charsets. Known text and byte pairs are converted both ways, then
 * come characters and bytes that a page cannot express. Page numbers that are not known fall back
 * to the system page, ANSI 1252, whose table is finally compared byte by byte with iconv.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdString.h"

TEST(OdCodePage, RoundTripsThroughEachKindOfPage) {
  struct Case {
    int page;
    std::u16string text;
    std::string bytes;
  };
  // The literal for 1250 is split because a hex escape takes in as many hex digits as follow, and
  // the letter d is one. The 1200 bytes are UTF-16 with the low byte first and contain a zero, so
  // their length is given explicitly.
  const Case cases[] = {
      {CP_ANSI_1252, u"Caf\u00E9 \u20AC", "Caf\xE9 \x80"},
      {CP_ANSI_1251, u"\u041F\u043B\u0430\u043D", "\xCF\xEB\xE0\xED"},
      {CP_ANSI_1250, u"\u0141\u00F3d\u017A", "\xA3\xF3""d\x9F"},
      {CP_DOS437, u"\u2554\u00E7", "\xC9\x87"},
      {CP_ANSI_932, u"\u3072\u30E9A", "\x82\xD0\x83\x89" "A"},
      {CP_ANSI_936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {CP_ANSI_949, u"\uD55C", "\xC7\xD1"},
      {CP_ANSI_950, u"\u4E2D", "\xA4\xA4"},
      {CP_UTF8, u"\u00E9\u4E2D", "\xC3\xA9\xE4\xB8\xAD"},
      {CP_ANSI_1200, u"A\u4E2D", std::string("A\0\x2D\x4E", 4)},
  };
  for (const Case& c : cases) {
    // Starts at the opposite of the expected result, so the call has to set it.
    bool all = false;
    EXPECT_EQ(odUtf16ToCodePage(c.text, c.page, '?', &all), c.bytes) << odCodePageName(c.page);
    EXPECT_TRUE(all) << odCodePageName(c.page);
    EXPECT_EQ(odCodePageToUtf16(c.bytes, c.page), c.text) << odCodePageName(c.page);
  }
}

TEST(OdCodePage, CharactersMissingFromThePageAreReplacedAndReported) {
  // A, e acute and a CJK ideograph into ANSI 1252: the ideograph has no place there.
  bool all = true;
  EXPECT_EQ(odUtf16ToCodePage(u"A\u00E9\u4E2D", CP_ANSI_1252, '?', &all), "A\xE9?");
  EXPECT_FALSE(all);
  EXPECT_FALSE(odIsRepresentable(u"\u4E2D", CP_ANSI_1252));
  EXPECT_TRUE(odIsRepresentable(u"\u4E2D", CP_ANSI_936));
  // Empty text has no character that could be missing.
  EXPECT_TRUE(odIsRepresentable(u"", CP_ANSI_1252));
  // A surrogate pair is one character and gets one replacement.
  EXPECT_EQ(odUtf16ToCodePage(u"x\U0001F600y", CP_ANSI_1251, '_'), "x_y");
  EXPECT_FALSE(odIsRepresentable(u"\U0001F600", CP_ANSI_932));
  // Bytes a page does not define read as U+FFFD; a lead byte without a trail byte too.
  EXPECT_EQ(odCodePageToUtf16("\x81", CP_ANSI_1252), u"\uFFFD");
  // 0x82 opens a two-byte code in this page, but the text ends there.
  EXPECT_EQ(odCodePageToUtf16("a\x82", CP_ANSI_932), u"a\uFFFD");
  EXPECT_EQ(odCodePageToUtf16("\x80", CP_ASCII), u"\uFFFD");
}

TEST(OdCodePage, DoubleByteCodesAreOneCharacterOnlyInDoubleBytePages) {
  // The same two bytes form one character where 0x82 is a lead byte, and two characters in a
  // single-byte page.
  EXPECT_EQ(odCodePageToUtf16("\x82\xA0", CP_ANSI_932).size(), 1u);
  EXPECT_EQ(odCodePageToUtf16("\x82\xA0", CP_ANSI_1252).size(), 2u);
  OdChar ch = 0;
  // A two-byte code is packed with the lead byte high: 0x82 and 0xA0 make 0x82A0. Single-byte
  // codes leave the high byte zero.
  EXPECT_TRUE(odCodePageToWideChar(0x82A0, CP_ANSI_932, ch));
  EXPECT_EQ(ch, u'\u3042');
  OdUInt16 code = 0;
  EXPECT_TRUE(odWideCharToCodePage(u'\u3042', CP_ANSI_932, code));
  EXPECT_EQ(code, 0x82A0);
  EXPECT_TRUE(odWideCharToCodePage(u'\u00E9', CP_ANSI_1252, code));
  EXPECT_EQ(code, 0xE9);
  EXPECT_FALSE(odWideCharToCodePage(u'\u4E2D', CP_ANSI_1252, code));
  // A code above 0xFF cannot belong to a single-byte page, so it is refused rather than truncated.
  EXPECT_FALSE(odCodePageToWideChar(0x82A0, CP_ANSI_1252, ch));
}

TEST(OdCodePage, NamesNumbersAndKinds) {
  EXPECT_STREQ(odCodePageName(CP_ANSI_1252), "ansi_1252");
  EXPECT_STREQ(odCodePageName(CP_ANSI_932), "ansi_932");
  EXPECT_STREQ(odCodePageName(CP_DOS437), "dos437");
  EXPECT_STREQ(odCodePageName(999), "undefined");
  // Names are matched without regard to case.
  EXPECT_EQ(odCodePageFromName("ANSI_1252"), CP_ANSI_1252);
  EXPECT_EQ(odCodePageFromName("Ansi_1361"), CP_ANSI_1361);
  EXPECT_EQ(odCodePageFromName("no_such_page"), CP_UNDEFINED);
  // The round trip also requires the names to be distinct, since a repeated name could lead back
  // to only one of its pages.
  for (int page = 1; page < CP_CNT; ++page) EXPECT_EQ(odCodePageFromName(odCodePageName(page)), page);

  EXPECT_EQ(odCodePageToWindows(CP_ANSI_1252), 1252u);
  EXPECT_EQ(odCodePageToWindows(CP_ANSI_874), 874u);
  EXPECT_EQ(odCodePageToWindows(CP_UNDEFINED), 3u);
  EXPECT_EQ(odCodePageToWindows(77), 3u);
  EXPECT_EQ(odWindowsToCodePage(1251), CP_ANSI_1251);
  EXPECT_EQ(odWindowsToCodePage(65001), CP_UNDEFINED);
  EXPECT_EQ(odCharsetToCodePage(128), CP_ANSI_932);
  EXPECT_EQ(odCharsetToCodePage(130), CP_ANSI_1361);

  int multi = 0;
  // Each true adds one, so the total changes if a page is added to or dropped from the multi-byte
  // set.
  for (int page = 0; page < CP_CNT; ++page) multi += odCodePageIsMultiByte(page);
  EXPECT_EQ(multi, 10);
  EXPECT_TRUE(odCodePageIsMultiByte(CP_BIG5));
  EXPECT_FALSE(odCodePageIsMultiByte(CP_ANSI_1252));
  EXPECT_EQ(odSystemCodePage(), CP_ANSI_1252);
}

TEST(OdCodePage, UnknownPagesReadAsTheSystemPage) {
  // 0xE9 is e acute in ANSI 1252, which shows which page was substituted; negative and too large
  // numbers are treated alike.
  EXPECT_EQ(odCodePageToUtf16("\xE9", CP_UNDEFINED), u"\u00E9");
  EXPECT_EQ(odCodePageToUtf16("\xE9", -4), u"\u00E9");
  EXPECT_EQ(odUtf16ToCodePage(u"\u00E9", 12345), "\xE9");
  EXPECT_EQ(OdString("\xE9t\xE9", CP_UNDEFINED), u"\u00E9t\u00E9");
}

// The system page's table is the program's own: every byte reads as the system's converter reads
// it, the codes it leaves undefined included.
TEST(OdCodePage, TheSystemPageReadsAsTheSystemConverterReadsIt) {
  // Naming the byte order keeps iconv from writing a byte order mark, so one character yields
  // exactly two bytes.
  iconv_t cd = iconv_open("UTF-16LE", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP1252 converter";
  for (unsigned b = 1; b < 256; ++b) {
    // Resets the converter, so a byte that failed leaves no state behind for the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(b)}, out[8] = {};
    char *inPtr = in, *outPtr = out;
    // iconv advances the pointers and lowers the counts, so they are set up anew for every byte.
    std::size_t inLeft = 1, outLeft = sizeof out;
    const bool converted =
        iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1) && outPtr - out == 2;
    OdChar ours = 0;
    const bool read = odCodePageToWideChar(OdUInt16(b), CP_ANSI_1252, ours);
    // Undefined codes must be refused by both sides; a byte that one side accepts and the other
    // rejects fails here.
    ASSERT_EQ(read, converted) << "byte " << b;
    if (!converted) continue;
    // Joins the bytes low first: 0x80 comes out as AC 20 and gives 0x20AC. The unsigned casts stop
    // bytes above 0x7F from being sign-extended into the high half.
    const OdChar theirs =
        OdChar(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
    EXPECT_EQ(ours, theirs) << "byte " << b;
    OdUInt16 back = 0;
    EXPECT_TRUE(odWideCharToCodePage(ours, CP_ANSI_1252, back) && back == b) << "byte " << b;
  }
  iconv_close(cd);
}
