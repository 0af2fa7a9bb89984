// The control codes of a text as a device-context text draws them: symbols, character codes,
// Unicode and double-byte escapes, and the runs of underline, overline and strike-through.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "devices/ExGDITextControlCodes.h"
#include "platform/kernel/OdCodePage.h"

namespace {

std::u16string translated(std::u16string_view text, bool fontHasDiameter = true) {
  ExGDITranslatedText out;
  EXPECT_TRUE(exgdiTranslateControlCodes(
      text, [&](char16_t c) { return fontHasDiameter && c == u'\u2205'; }, out));
  return out.text;
}

TEST(TextControlCodes, CodesBecomeTheirCharacters) {
  const struct {
    std::u16string_view text;
    std::u16string_view expected;
  } cases[] = {
      {u"%%%", u"%"},
      {u"%%%%%%", u"%%"},
      {u"50%%d", u"50\u00B0"},
      {u"%%D%%P", u"\u00B0\u00B1"},
      {u"%%p0.5", u"\u00B10.5"},
      {u"%%c10", u"\u220510"},
      {u"%%065B", u"AB"},
      {u"%%65", u"A"},
      {u"%%1234", u"{4"},  // three digits at most
      {u"%%0", u"0"},      // code 0: the signs and all digits but the last go
      {u"%%000x", u"0x"},
      {u"%%z", u"z"},  // anything else loses the signs only
      {u"a%%", u"a"},
      {u"%", u"%"},
      {u"\\U+00E9t", u"\u00E9t"},
      {u"\\u+263A", u"\u263A"},
      {u"\\U+00G1", u"\\U+00G1"},  // not four hexadecimal digits: left as it is
      {u"\\U+00E", u"\\U+00E"},
      {u"\\M+6", u"\\M+6"},
      {u"\\M+682A0", u"\\M+682A0"},  // no code page 6
      {u"\\M+1zzzz", u"\\M+1zzzz"},
      {u"\\P", u"\\P"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translated(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
  EXPECT_EQ(translated(u"%%c10", false), u"\u00D810") << "a font without the diameter sign";
}

TEST(TextControlCodes, DoubleByteCharactersComeThroughTheirCodePage) {
  // Digit 1 is the Japanese page, 5 the simplified Chinese one.
  OdChar expected = 0;
  ASSERT_TRUE(odCodePageToWideChar(0x82A0, CP_ANSI_932, expected));
  EXPECT_EQ(translated(u"\\M+182A0!"), std::u16string(1, expected) + u"!");
  ASSERT_TRUE(odCodePageToWideChar(0xB0A1, CP_ANSI_936, expected));
  EXPECT_EQ(translated(u"\\m+5B0A1"), std::u16string(1, expected));
  // A code the page does not define fails the translation: the text is drawn as outlines.
  ExGDITranslatedText out;
  EXPECT_FALSE(exgdiTranslateControlCodes(u"\\M+1FFFF", nullptr, out));
}

TEST(TextControlCodes, DecorationTogglesBecomeRuns) {
  using Runs = std::vector<ExGDITextRun>;
  const struct {
    std::u16string_view text;
    std::u16string_view expected;
    Runs runs;
  } cases[] = {
      {u"abc", u"abc", {{0, 0}, {3, 0}}},
      {u"a%%ub%%uc", u"abc", {{0, 0}, {1, 1}, {2, 0}, {3, 0}}},
      {u"%%u%%Oab", u"ab", {{0, 3}, {2, 0}}},  // two toggles at one place: one run
      {u"ab%%k", u"ab", {{0, 0}, {2, 0}}},     // a toggle at the end changes nothing
      {u"%%ua%%kb", u"ab", {{0, 1}, {1, 5}, {2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    ExGDITranslatedText out;
    ASSERT_TRUE(exgdiTranslateControlCodes(c.text, nullptr, out));
    EXPECT_EQ(out.text, c.expected);
    EXPECT_EQ(out.runs, c.runs);
  }
}

}  // namespace
