/*
 * Pins down how drawing text becomes character codes, from 16-bit text, from narrow bytes and
 * through the shared iterator object that the font services hand out. An iterator gets its text,
 * length, raw switch, code page and fonts up front, and each step consumes the control codes and
 * escapes before the character it returns. Flags and position therefore describe the character
 * just returned, and must be read before the next step. A code of 0 ends a walk. The wildcard
 * matcher is tested here too, on its own.
 */
#include <gtest/gtest.h>
#include "ShxTestSupport.h"
#include "fonts/OdDbTextIteratorImpl.h"
#include "fonts/OdFontServicesImpl.h"
#include "fonts/OdFontTable.h"
#include "fonts/OdTextIterator.h"
#include "fonts/OdWildcard.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace fonttest;

namespace {

// Walks the text to its end and gathers the codes. The length -1 makes the terminator end the
// text, and a null font leaves the iterator no font to ask about signs.
std::vector<OdUInt16> codesOf(const char16_t* text, OdFont* font = nullptr, bool raw = false) {
  OdTextIterator it(text, -1, raw, CP_ANSI_1252, font, nullptr);
  std::vector<OdUInt16> codes;
  for (OdUInt16 c = it.stepChar(); c != 0; c = it.stepChar()) codes.push_back(c);
  return codes;
}

using Codes = std::vector<OdUInt16>;

}  // namespace

TEST(TextIterator, ControlCodesAndEscapes) {
  OdShxFontPtr shapes10 = loadedShapeFont(shapeFontFile({{65, {0x10}}}));
  OdFontPtr unifont = odFontTable()->defaultFont();
  // One degree code has three answers: 127 in this shape font, 176 (the Unicode degree sign) in
  // the default font, and 256 when there is no font.
  EXPECT_EQ(codesOf(u"%%d", shapes10.get()), Codes{127});
  EXPECT_EQ(codesOf(u"%%d", unifont.get()), Codes{176});
  EXPECT_EQ(codesOf(u"%%d"), Codes{256});
  // A numeric code takes at most three digits, so 123 is the character and the 4 is ordinary text.
  EXPECT_EQ(codesOf(u"%%1234"), (Codes{123, '4'}));
  // The sign codes of old "1.0" shape fonts mean the signs in a font that lacks them, and stay
  // codes in one that has them (or when there is no font to ask).
  OdShxFontPtr with127 =
      loadedShapeFont(shapeFontFile({{127, {0x10}}}, "AutoCAD-86 shapes 1.1\r\n\x1a"));
  EXPECT_EQ(codesOf(u"%%127%%128%%129", unifont.get()), (Codes{176, 177, 216}));
  // This font holds 127 but not 128, so the first code stays as it is while the second turns into
  // 257.
  EXPECT_EQ(codesOf(u"%%127%%128", with127.get()), (Codes{127, 257}));
  EXPECT_EQ(codesOf(u"%%127"), Codes{127});
  EXPECT_EQ(codesOf(u"%%%"), Codes{'%'});
  EXPECT_EQ(codesOf(u"%%", nullptr, true), (Codes{'%', '%'}));
  EXPECT_EQ(codesOf(u"a%%"), (Codes{'a', '%'}));
  // Hexadecimal B0 is 176, the degree sign, so an escape ends at the same font-dependent code as
  // %%d above.
  EXPECT_EQ(codesOf(u"\\U+00B0", shapes10.get()), Codes{127});
  EXPECT_EQ(codesOf(u"\\u+4e2dX"), (Codes{0x4E2D, 'X'}));
  EXPECT_EQ(codesOf(u"\\U+12"), (Codes{'\\', 'U', '+', '1', '2'}));  // too short: plain text
}

// With a font, plain ASCII takes a short step: codes, escapes and the end around it must still
// be read as the full walk reads them.
TEST(TextIterator, PlainCharactersAroundCodesWithAFont) {
  OdFontPtr font = odFontTable()->defaultFont();
  EXPECT_EQ(codesOf(u"ab%%dc\\U+0041d%e", font.get()),
            (Codes{'a', 'b', 176, 'c', 'A', 'd', '%', 'e'}));
  EXPECT_EQ(codesOf(u"a%%ub%%uc", font.get(), true),
            (Codes{'a', '%', '%', 'u', 'b', '%', '%', 'u', 'c'}));

  OdTextIterator it(u"ab%%uc", -1, false, CP_ANSI_1252, font.get(), nullptr);
  EXPECT_EQ(it.stepChar(), 'a');
  EXPECT_EQ(it.stepChar(), 'b');
  EXPECT_FALSE(it.atEnd());
  // The %%u lies between b and c and is consumed only by the step that returns c, so the underline
  // is still off here.
  EXPECT_FALSE(it.underline());
  EXPECT_EQ(it.rawCode(), 'b');
  EXPECT_EQ(it.stepChar(), 'c');
  EXPECT_TRUE(it.underline());
  EXPECT_TRUE(it.atEnd());
  EXPECT_EQ(it.stepChar(), 0);

  // A length ends the text after plain characters too, and nothing beyond it is read.
  const char16_t cut[] = {u'x', u'y', u'z'};
  // The array has no terminator, so only the length of 2 stops the walk before z.
  OdTextIterator part(cut, 2, false, CP_ANSI_1252, font.get(), nullptr);
  EXPECT_EQ(part.stepChar(), 'x');
  EXPECT_FALSE(part.atEnd());
  EXPECT_EQ(part.stepChar(), 'y');
  EXPECT_TRUE(part.atEnd());
  EXPECT_EQ(part.stepChar(), 0);
}

TEST(TextIterator, DecorationSwitchesAndFlags) {
  OdTextIterator it(u"%%uA%%u%%uB", -1, false, CP_ANSI_1252, nullptr, nullptr);
  EXPECT_EQ(it.stepChar(), 'A');
  EXPECT_TRUE(it.underline());
  EXPECT_EQ(it.stepChar(), 'B');
  EXPECT_TRUE(it.underline());  // toggled twice
  EXPECT_TRUE(it.atEnd());
  EXPECT_EQ(it.stepChar(), 0);

  // The same ideograph comes first as an escape and then as itself, and only the literal one
  // counts as full width. The ideographic space after it does not, though it is literal too.
  OdTextIterator escaped(u"\\U+4E2D\x4E2D\x3000", -1, false, CP_ANSI_1252, nullptr, nullptr);
  escaped.stepChar();
  EXPECT_FALSE(escaped.fullWidth());
  escaped.stepChar();
  EXPECT_TRUE(escaped.fullWidth());
  escaped.stepChar();
  EXPECT_FALSE(escaped.fullWidth());

  // The digit 1 after the plus selects code page 932 and 81FF is the code within it. The expected
  // value comes from the same conversion, so the check holds whether or not the code is defined
  // there; an undefined one comes back unchanged.
  OdTextIterator m(u"\\M+181FF", -1, false, CP_ANSI_1252, nullptr, nullptr);
  OdChar expected = 0;
  const bool defined = odCodePageToWideChar(0x81FF, CP_ANSI_932, expected);
  const OdUInt16 got = m.stepChar();
  EXPECT_EQ(got, defined ? expected : 0x81FF);
  EXPECT_TRUE(m.atEnd());
}

TEST(TextIterator, RunsAndLengthLimits) {
  std::u16string text(251, u'x');
  OdTextIterator it(text.c_str(), -1, false, CP_ANSI_1252, nullptr, nullptr);
  OdString run;
  // The answer is 3 when more text follows the run, 1 for the last run and 0 when nothing is left:
  // 251 characters give 250, then 1, then none.
  EXPECT_EQ(it.copyRun(250, run), 3);
  EXPECT_EQ(run.getLength(), 250);
  EXPECT_EQ(it.copyRun(250, run), 1);
  EXPECT_EQ(run.getLength(), 1);
  EXPECT_EQ(it.copyRun(250, run), 0);

  // A length cuts the text even inside an escape, and nothing is read beyond it.
  const char16_t unterminated[] = {u'a', u'\\', u'U', u'+', u'0', u'0'};
  // The cut falls right after the backslash, which is then returned as plain text.
  OdTextIterator cut(unterminated, 2, false, CP_ANSI_1252, nullptr, nullptr);
  EXPECT_EQ(cut.stepChar(), 'a');
  EXPECT_EQ(cut.stepChar(), '\\');
  EXPECT_EQ(cut.stepChar(), 0);
}

TEST(NarrowText, EncodingAndWalking) {
  OdTextIterator it(u"A\u00E9\u4E2D", -1, false, CP_ANSI_1252, nullptr, nullptr);
  std::string narrow;
  it.toNarrowText(narrow, CP_ANSI_1252);
  // Code page 1252 has the accented letter as the single byte E9 but lacks the ideograph, which is
  // written as an escape.
  EXPECT_EQ(narrow, std::string("A\xE9\\U+4E2D"));
  OdTextIterator other(u"\u4E2D", -1, false, CP_ANSI_1252, nullptr, nullptr);
  other.toNarrowText(narrow, CP_ANSI_932);
  EXPECT_EQ(narrow, "\\U+4E2D");

  char buffer[8];
  // The escape takes seven characters, so a room of 6 gives 0 and nothing is counted as written.
  // The text is read back by its length, not by a terminator.
  EXPECT_EQ(odFormatUnicodeEscape(0xabcd, buffer, 6), 0);
  EXPECT_EQ(odFormatUnicodeEscape(0xabcd, buffer, 7), 7);
  EXPECT_EQ(std::string(buffer, 7), "\\U+ABCD");

  NarrowTextIterator runs;
  const std::string abc = "ABC";
  runs.bind(abc, CP_ANSI_1252);
  std::string out;
  const std::pair<int, const char*> expected[] = {{3, "A"}, {3, "B"}, {1, "C"}, {0, ""}};
  for (const auto& [answer, text] : expected) {
    // A limit of 2 yields one character a call here, unlike the wide copyRun above, which fills
    // its limit of 250 completely.
    EXPECT_EQ(runs.copyRun(2, out), answer);
    EXPECT_EQ(out, text);
  }

  const std::string pair = "\x82\xA0";
  NarrowTextIterator dbcs;
  dbcs.bind(pair, CP_ANSI_932);
  // In code page 932 the two bytes form one character. In 1252 each byte is a step of its own and
  // arrives widened with its sign, so 82 becomes FF82.
  EXPECT_EQ(dbcs.step(), 0x82A0);
  EXPECT_EQ(dbcs.step(), 0);
  dbcs.bind(pair, CP_ANSI_1252);
  EXPECT_EQ(dbcs.step(), 0xFF82);
  EXPECT_EQ(dbcs.step(), 0xFFA0);

  const std::string escaped = "\\u+00e9\\M+181FFx\\U+12";
  NarrowTextIterator esc;
  esc.bind(escaped, CP_ANSI_1252);
  EXPECT_EQ(esc.step(), 0x00E9);
  // The narrow walk returns the multibyte code itself, without the conversion to Unicode that
  // OdTextIterator tries.
  EXPECT_EQ(esc.step(), 0x81FF);
  EXPECT_EQ(esc.step(), 'x');
  EXPECT_EQ(esc.step(), '\\');

  EXPECT_TRUE(odIsPlainNarrowText("plain", CP_ANSI_1252));
  // A backslash may open an escape, so the text is not plain; under code page 932 even bare
  // letters are refused.
  EXPECT_FALSE(odIsPlainNarrowText("a\\b", CP_ANSI_1252));
  EXPECT_FALSE(odIsPlainNarrowText("plain", CP_ANSI_932));
}

TEST(Wildcard, Patterns) {
  // The rows cover commas between alternatives, ~ for negation, # for a digit, a backtick for a
  // literal character, and matching that ignores case. In "*ab?" against "abcabd" the first "ab"
  // leaves text over, so the star has to widen to "abc" before the match succeeds.
  const struct {
    const char16_t* text;
    const char16_t* pattern;
    bool match;
  } cases[] = {
      {u"", u"*", true},
      {u"", u"?", false},
      {u"apple", u"A*,B*", true},
      {u"banana", u"A*,B*", true},
      {u"cherry", u"A*,B*", false},
      {u"cherry", u"~A*", true},
      {u"apple", u"~A*", false},
      {u"B7", u"[a-c]#", true},
      {u"d7", u"[a-c]#", false},
      {u"d7", u"[~a-c]#", true},
      {u"a*b", u"a`*b", true},
      {u"axb", u"a`*b", false},
      {u"a,b", u"a`,b", true},
      {u"abx", u"**x", true},
      {u"C", u"*ABC", false},
      {u"-", u".", true},
      {u" ", u".", true},
      {u"a", u".", false},
      {u"5", u".", false},
      {u"Layer12", u"LAYER##", true},
      {u"x]", u"[]]]", false},
      {u"]", u"[]]", true},
      {u"abcabd", u"*ab?", true},
      {u"ROMANS", u"romans", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(odWildcardMatch(OdString(c.text), OdString(c.pattern)), c.match)
        << OdString(c.text).toUtf8() << " ~ " << OdString(c.pattern).toUtf8();
}

TEST(TextIterator, SharedObjectFaceWalksRawOrDecodedUpToTheLength) {
  const char16_t* text = u"%%uA%%dB";
  struct Case {
    bool raw;
    int length;
    Codes expected;
  };
  // Length 4 covers exactly "%%uA", so the walk ends after A and never reaches the degree code.
  for (const Case& c : {Case{true, -1, Codes{'%', '%', 'u', 'A', '%', '%', 'd', 'B'}},
                        Case{false, -1, Codes{'A', 256, 'B'}}, Case{false, 4, Codes{'A'}}}) {
    OdDbTextIteratorPtr it =
        OdDbTextIteratorImpl::createObject(text, c.length, c.raw, CP_ANSI_1252, nullptr);
    Codes codes;
    for (OdUInt16 code = it->nextChar(); code != 0; code = it->nextChar()) {
      codes.push_back(code);
      // Raw walks are left out because there %%u is returned as characters and switches nothing.
      if (!c.raw && code == 'A') {
        EXPECT_TRUE(it->currentCharProps().underline);
        EXPECT_EQ(it->currentPosition(), text + 4);
      }
    }
    EXPECT_EQ(codes, c.expected) << "raw " << c.raw << ", length " << c.length;
  }
}

// The walk the font services hand out (the one the database's graphics extension passes on)
// answers in the style's fonts, and keeps them: the style and every other holder may go first.
TEST(TextIterator, TheFontServicesWalkInTheFontsOfTheStyleAndHoldThem) {
  const char16_t* text = u"A\\M+08140A";
  OdDbTextIteratorPtr it;
  {
    OdShxFontPtr main = loadedShapeFont(shapeFontFile({{0, fontInformation(10, 2)}, {65, {0xA0}}}));
    OdShxFontPtr big =
        loadedShapeFont(shapeFontFile({{0, fontInformation(20, 2)}, {0x8140, {0xA0}}}));
    // The font is built like the main one, so the big-font flag has to be set by hand.
    big->setFlags(big->flags() | kOdFontBig);
    OdGiTextStyle style;
    style.setFont(OdRxObjectPtr(main.get()));
    style.setBigFont(OdRxObjectPtr(big.get()));
    OdSmartPtr<OdDbFontServicesImpl> services =
        OdRxObjectImpl<OdDbFontServicesImpl>::createObject();
    it = services->makeTextIterator(text, -1, false, CP_ANSI_932, &style);
  }
  ASSERT_FALSE(it.isNull());
  std::vector<std::pair<OdUInt16, bool>> walked;
  for (OdUInt16 code = it->nextChar(); code != 0; code = it->nextChar())
    walked.emplace_back(code, it->currentCharProps().fromBigFont);
  EXPECT_EQ(walked,
            (std::vector<std::pair<OdUInt16, bool>>{{'A', false}, {0x8140, true}, {'A', false}}));
  // One A, eight characters of escape and another A make 10, so the position ends just behind the
  // text.
  EXPECT_EQ(it->currentPosition(), text + 10);
}
