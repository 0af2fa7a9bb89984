/*
 * Checks that numbers are read and written with a dot whatever the C locale says. The shared
 * checks in checkNumbers run once under the locale the program has and once under one with a
 * decimal comma, which is built on the spot if none is installed. A separate test holds
 * odStrToDouble against std::from_chars, bit for bit, over chosen and generated decimals. Integer
 * parsing is checked at the ends of its ranges. The locale belongs to the whole process, so the
 * test that changes it sets it back to "C".
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <cmath>
#include <limits>
#include <string>

#include "platform/kernel/OdNumberText.h"
#include "platform/kernel/OdString.h"

namespace {

// A plain function rather than a test, so that it can run under either locale. It uses EXPECT
// checks only, so one failure does not hide the rest.
void checkNumbers() {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Blanks around a number are accepted, but text left over after it is not. "1e-400" is too small
  // for a double and counts as a valid zero.
  const Case cases[] = {
      {"1.5", true, 1.5},      {"  -2.5e3 ", true, -2500.0}, {"+.5", true, 0.5},   {"7.", true, 7.0},
      {"1e-400", true, 0.0},   {"1,5", false, 0},            {"abc", false, 0},    {"", false, 0},
      {"--1", false, 0},       {"1.5x", false, 0},           {"0x10", false, 0},   {"-0", true, -0.0},
  };
  for (const Case& c : cases) {
    // Starts from a value no case expects, so a parse that answers true without storing its result
    // is noticed, even where the result is 0.
    double v = 42.0;
    EXPECT_EQ(odParseDouble(std::string_view(c.text), v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    double w = 42.0;
    EXPECT_EQ(odParseDouble(OdString(c.text).view(), w), c.ok) << c.text;
  }
  double v = 0;
  // Too large a number is accepted as infinity, not refused.
  EXPECT_TRUE(odParseDouble(std::string_view("1e400"), v));
  EXPECT_TRUE(std::isinf(v));
  EXPECT_TRUE(odParseDouble(std::string_view("-inf"), v));
  EXPECT_TRUE(std::isinf(v) && v < 0);
  EXPECT_TRUE(odParseDouble(std::string_view("nan"), v));
  EXPECT_TRUE(std::isnan(v));

  // The answer is the count of characters used, leading blanks included: "12.5" gives 4, and "
  // 3.25" below gives 5.
  EXPECT_EQ(odStrToDouble(std::string_view("12.5abc"), v), 4u);
  EXPECT_EQ(v, 12.5);
  EXPECT_EQ(odStrToDouble(std::u16string_view(u" 3.25\u00E9"), v), 5u);
  EXPECT_EQ(v, 3.25);
  char* end = nullptr;
  const char* text = "0.125;";
  EXPECT_EQ(odStrToD(text, &end), 0.125);
  EXPECT_EQ(end, text + 5);

  EXPECT_EQ(odDoubleToText(1.5, 'f', 2), "1.50");
  EXPECT_EQ(odDoubleToText(1234.5), "1234.5");
  EXPECT_EQ(odDoubleToText(1e-5, 'E', 1), "1.0E-05");
  EXPECT_EQ(odDoubleToShortestText(0.1), "0.1");
  EXPECT_EQ(OdString().format(u"%.3f|%g", 2.5, 0.125), u"2.500|0.125");
  EXPECT_EQ(odDoubleToString(-0.75), u"-0.75");
}

}  // namespace

TEST(OdNumberText, ParsesAndWritesWithADotAlways) { checkNumbers(); }

// Plain decimals take a shorter way than the general conversion: both must give the same bits
// and use the same characters, at the limits of that way (15 significant digits, 22 fraction
// digits) and past them.
TEST(OdNumberText, PlainDecimalsMatchTheGeneralConversion) {
  std::vector<std::string> texts = {
      "0.1", "0.3", "123456789012345", "1234567890123456", "9007199254740993", "0.000001",
      "0.0000000000000000000001", "0.00000000000000000000001", "999999999999999.9",
      "1.7976931348623157", "000000000000000000000012.5", "4503599627370497.5", "1.", ".5",
      "1.2.3", "7e", "0.30000000000000004", "2.2250738585072014", "-0.0", "12abc"};
  // Fixed-seed values written as the writers of drawings write them.
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  // Each round steps a xorshift generator, so every run tests the same values.
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    double d;
    // The upper 52 bits become the fraction of a double in [1, 2). Taking away 1 and scaling by a
    // power from -6 to 9 spreads the values from below a millionth up to a billion: state % 16 ==
    // 8 multiplies by 100.
    const std::uint64_t bits = (state >> 12) | 0x3FF0000000000000ULL;
    std::memcpy(&d, &bits, sizeof d);
    d = (d - 1.0) * std::pow(10.0, int(state % 16) - 6);
    char text[64];
    // "%.15g" stays at the limit of 15 significant digits, while "%.16g" and "%.17g" can pass it.
    // The g forms also write exponents for small values, such as "5e-07".
    static const char* kFormats[] = {"%.6f", "%.15g", "%.16g", "%.17g", "%.10f"};
    std::snprintf(text, sizeof text, kFormats[i % 5], d);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double expected = 0.0;
    const bool negative = !text.empty() && text[0] == '-';
    const char* from = text.data() + (negative ? 1 : 0);
    // Parsing starts after the minus, but the count below is taken from the start of the text, so
    // it includes the sign. For "1.2.3" both ways must stop after 3 characters.
    const auto general = std::from_chars(from, text.data() + text.size(), expected);
    if (negative) expected = -expected;
    double parsed = 42.0;
    const std::size_t used = odStrToDouble(std::string_view(text), parsed);
    EXPECT_EQ(used, std::size_t(general.ptr - text.data())) << text;
    // Compares bytes because == would take -0.0 and 0.0 as equal.
    EXPECT_EQ(std::memcmp(&parsed, &expected, sizeof parsed), 0)
        << text << ": " << parsed << " against " << expected;
  }
}

// Makes a locale whose decimal separator is a comma when none is installed: a few categories
// copied from POSIX and a numeric part of its own, compiled by localedef into a temporary folder
// that LOCPATH points to. Answers the locale name, or empty when that is not possible.
std::string makeCommaLocale(const std::filesystem::path& dir) {
  // With an error code the call does not throw; a folder that cannot be made gives an empty name,
  // and the caller skips the test.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return {};
  const std::filesystem::path source = dir / "comma.src";
  {
    // The inner block closes the file, so its text is written out before localedef reads it.
    std::ofstream out(source);
    out << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
           "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
           "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n";
  }
  // -c makes localedef write its output in spite of warnings.
  const std::string command = "localedef -c -i '" + source.string() + "' -f ANSI_X3.4-1968 '" +
                              (dir / "xx_COMMA").string() + "' >/dev/null 2>&1";
  (void)std::system(command.c_str());  // warns (and answers 1) about the categories left out
  // The exit status says nothing useful here, so success is judged by whether the compiled locale
  // exists.
  if (!std::filesystem::exists(dir / "xx_COMMA")) return {};
  // Must be set before the caller's setlocale, which looks the name up in this folder.
  setenv("LOCPATH", dir.c_str(), 1);
  return "xx_COMMA";
}

TEST(OdNumberText, UnaffectedByALocaleWithADecimalComma) {
  // The process number keeps test runs at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kx_comma_locale_" + std::to_string(::getpid()));
  std::vector<std::string> names = {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8"};
  bool switched = false;
  // Stops trying at the first name that works, so that locale stays in force.
  for (const std::string& name : names) switched = switched || std::setlocale(LC_ALL, name.c_str()) != nullptr;
  if (!switched) {
    const std::string made = makeCommaLocale(dir);
    switched = !made.empty() && std::setlocale(LC_ALL, made.c_str()) != nullptr;
  }
  if (!switched) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "no locale with a decimal comma available";
  }
  // The C library now writes and reads a comma; the kernel must not.
  char printed[16];
  // Proves that the comma really is in force; otherwise the checks below would show nothing new.
  std::snprintf(printed, sizeof(printed), "%.1f", 1.5);
  EXPECT_STREQ(printed, "1,5");
  checkNumbers();
  // Later tests in this process print with snprintf and would get commas if the locale stayed.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  std::filesystem::remove_all(dir);
}

TEST(OdNumberText, Integers) {
  OdInt64 i = 0;
  EXPECT_TRUE(odParseInt(std::string_view(" -42 "), i));
  EXPECT_EQ(i, -42);
  // The least value has no positive counterpart in 64 bits: the same digits without the minus
  // overflow and are refused below.
  EXPECT_TRUE(odParseInt(std::string_view("-9223372036854775808"), i));
  EXPECT_EQ(i, std::numeric_limits<OdInt64>::min());
  EXPECT_FALSE(odParseInt(std::string_view("9223372036854775808"), i));
  EXPECT_FALSE(odParseInt(std::string_view("12a"), i));
  // With base 16 the "0x" prefix is accepted.
  EXPECT_TRUE(odParseInt(std::string_view("0x1F"), i, 16));
  EXPECT_EQ(i, 31);
  EXPECT_TRUE(odParseInt(std::u16string_view(u"+17"), i));
  EXPECT_EQ(i, 17);
  OdUInt64 u = 0;
  EXPECT_TRUE(odParseUInt(std::string_view("18446744073709551615"), u));
  EXPECT_EQ(u, std::numeric_limits<OdUInt64>::max());
  // A minus is refused, not wrapped round to the largest value as strtoull would do.
  EXPECT_FALSE(odParseUInt(std::string_view("-1"), u));
}
