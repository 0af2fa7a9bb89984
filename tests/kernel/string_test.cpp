/*
 * Checks the wide string and its narrow counterpart: shared buffers that detach on an edit,
 * strings standing on a literal, conversions between encodings, comparison, searching, editing and
 * formatting. One table of edits serves both the test on copies and the test on literals, so an
 * edit added there is tried against both kinds of storage. Formatting checks go through a small
 * variadic helper that returns UTF-8. The narrow forms a string keeps are tested alone, through
 * copies and from several threads at once.
 */
#include <gtest/gtest.h>
#include "tests/support/Utf8Text.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <climits>
#include <cstdarg>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/kernel/OdAnsiString.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdString.h"

namespace {

// Passes its variable arguments on through formatV, so these checks cover the va_list route, while
// the edits table and the self-formatting check use format.
std::string fmt(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  OdString s;
  s.formatV(format, args);
  va_end(args);
  return s.toUtf8();
}

// Every kind of edit, each made to a string holding "alpha".
const std::vector<std::pair<const char*, void (*)(OdString&)>>& edits() {
  // The lambdas capture nothing and so convert to plain function pointers. An entry must really
  // change "alpha", because the copy test expects the edited string to differ from its copy.
  static const std::vector<std::pair<const char*, void (*)(OdString&)>> kEdits = {
      {"setAt", [](OdString& s) { s.setAt(0, u'X'); }},
      {"+=", [](OdString& s) { s += u"!"; }},
      {"replace", [](OdString& s) { s.replace(u'a', u'b'); }},
      {"replace text", [](OdString& s) { s.replace(OdString(u"al"), OdString(u"ZZ")); }},
      {"makeUpper", [](OdString& s) { s.makeUpper(); }},
      {"insert", [](OdString& s) { s.insert(1, u'-'); }},
      {"deleteChars", [](OdString& s) { s.deleteChars(0, 2); }},
      {"trimLeft", [](OdString& s) { s.trimLeft(u'a'); }},
      {"format", [](OdString& s) { s.format(u"%d", 7); }},
      {"getBuffer",
       [](OdString& s) {
         s.getBuffer(10)[0] = u'Q';
         s.releaseBuffer();
       }},
      {"empty", [](OdString& s) { s.empty(); }},
  };
  return kEdits;
}

}  // namespace

TEST(OdString, CopyIsUnaffectedByLaterChangesOfTheOriginal) {
  // Each edit must detach the edited string from the copies that share its buffer.
  for (const auto& [name, edit] : edits()) {
    OdString original(u"alpha");
    const OdString copy = original;
    EXPECT_TRUE(copy.isShared()) << name;
    edit(original);
    EXPECT_EQ(copy, OdString(u"alpha")) << name;
    EXPECT_NE(original, copy) << name;
    // Once the edited string has its own buffer, the copy is the sole holder of the old one. A
    // count left too high would show here.
    EXPECT_FALSE(copy.isShared()) << name;
  }
}

TEST(OdString, StandsOnALiteralUntilEdited) {
  // In read-only memory: an edit that wrote into the literal would fault.
  static const char16_t kLasting[] = u"alpha";
  const OdString lasting = OdString::fromLiteral(kLasting);
  // Comparing the pointers, not the texts, proves that the string stands on the literal itself.
  EXPECT_EQ(lasting.c_str(), kLasting);  // not copied
  EXPECT_EQ(lasting.getLength(), 5);
  EXPECT_EQ(lasting, OdString(u"alpha"));
  EXPECT_EQ(lasting.iCompare(OdString(u"ALPHA")), 0);
  EXPECT_EQ(lasting.hash(), OdString(u"alpha").hash());
  EXPECT_STREQ(lasting.ansiString(), "alpha");
  EXPECT_EQ(lasting.getAt(4), u'a');
  for (const auto& [name, edit] : edits()) {
    OdString standing = OdString::fromLiteral(kLasting);
    const OdString copy = standing;
    // An ordinary string gets the same edit, so the outcome for the literal can be compared
    // without writing down an expected text per edit.
    OdString own(u"alpha");
    edit(standing);
    edit(own);
    EXPECT_EQ(standing, own) << name;
    EXPECT_EQ(standing.getLength(), own.getLength()) << name;
    EXPECT_EQ(copy.c_str(), kLasting) << name;
  }
  EXPECT_EQ(std::u16string(kLasting), u"alpha");
  // A null pointer is accepted and gives an empty string, like an empty literal.
  EXPECT_TRUE(OdString::fromLiteral(nullptr).isEmpty());
  EXPECT_TRUE(OdString::fromLiteral(u"").isEmpty());
}

TEST(OdString, Utf8RoundTripAndMalformedInput) {
  const std::string text = "Plan \xC3\xA9tage \xE4\xB8\xAD \xF0\x9F\x98\x80";  // é, 中, an emoji
  const OdString s(text);
  EXPECT_EQ(s.getLength(), 5 + 6 + 2 + 2);  // the emoji is a surrogate pair
  EXPECT_EQ(s.getAt(5), u'\u00E9');
  EXPECT_EQ(s.toUtf8(), text);

  // A truncated sequence, an encoded surrogate and a stray continuation byte each become one
  // U+FFFD; C0 and C1 never start a sequence, so each byte of an overlong pair is replaced.
  const OdString bad(std::string("a\xE4\xB8" "b\xC0\xAF" "c\xED\xA0\x80" "d\x80"));
  // The literals are split because a hexadecimal escape takes in all the hex digits that follow:
  // "\xB8b" would be read as one number.
  EXPECT_EQ(bad.toUtf8(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\xEF\xBF\xBD");

  // An unpaired surrogate in UTF-16 is not written as invalid UTF-8.
  const char16_t lone[] = {u'x', 0xD800, u'y', 0};
  EXPECT_EQ(OdString(lone).toUtf8(), "x\xEF\xBF\xBDy");

  // Texts that are ASCII throughout, or only after their first character, or empty.
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {{"", u""},
                        {"LAYER 0", u"LAYER 0"},
                        {"\xC3\xA9tage", u"\u00E9tage"},
                        {"\xE4\xB8\xAD", u"\u4E2D"}};
  for (const Case& c : cases) {
    EXPECT_EQ(odUtf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(odUtf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(OdString, CaselessOrderIsAStrictWeakOrderIndependentOfCase) {
  // Compared by code unit, "Abb" would follow "ABC", since b is 98 and B is 66. Folding both to
  // one case gives abb < abc < abd.
  const OdString abb(u"Abb"), abc(u"ABC"), abd(u"abd");
  EXPECT_LT(abb.iCompare(abc), 0);
  EXPECT_LT(abc.iCompare(abd), 0);
  EXPECT_LT(abb.iCompare(abd), 0);
  EXPECT_GT(abd.iCompare(abb), 0);
  EXPECT_EQ(OdString(u"LAYER").iCompare(u"layer"), 0);
  EXPECT_LT(OdString(u"lay").iCompare(u"LAYER"), 0);  // a prefix sorts first
  // The empty string (no text at all) sorts first; a copy, sharing the text, equals it.
  EXPECT_LT(OdString().iCompare(abb), 0);
  EXPECT_GT(abb.iCompare(OdString()), 0);
  EXPECT_EQ(OdString().iCompare(OdString()), 0);
  EXPECT_EQ(OdString(abb).iCompare(abb), 0);

  // Beyond ASCII: accented letters, Cyrillic, Greek final sigma, the Kelvin sign.
  EXPECT_EQ(OdString(u"\u00C9TAGE").iCompare(u"\u00E9tage"), 0);
  EXPECT_EQ(OdString(u"\u0421\u041B\u041E\u0419").iCompare(u"\u0441\u043B\u043E\u0439"), 0);
  EXPECT_EQ(OdString(u"\u03A3").iCompare(u"\u03C2"), 0);
  EXPECT_EQ(OdString(u"\u212A").iCompare(u"k"), 0);

  std::vector<OdString> names = {u"b", u"A", u"a2", u"B1", u"\u00E9", u"E"};
  // Sorting by code unit would put all capitals first: A, B1, E, a2, b. The caseless order keeps
  // a2 next to A, and the accented letter comes after E.
  std::sort(names.begin(), names.end(), OdStringLessNoCase());
  std::vector<std::string> sorted;
  for (const OdString& n : names) sorted.push_back(utf8(n));
  EXPECT_EQ(sorted, (std::vector<std::string>{"A", "a2", "b", "B1", "E", "\xC3\xA9"}));

  std::map<OdString, int, OdStringLessNoCase> byName{{u"Layer1", 1}};
  EXPECT_EQ(byName.count(u"LAYER1"), 1u);
}

TEST(OdString, ExactComparisonAndHashing) {
  EXPECT_NE(OdString(u"abc"), OdString(u"ABC"));
  EXPECT_LT(OdString(u"ABC"), OdString(u"abc"));
  EXPECT_EQ(OdString(u"abc"), u"abc");
  EXPECT_EQ(OdString("abc"), OdString(u"abc"));
  std::unordered_set<OdString> set{u"one", u"two"};
  // The set finds the string built from narrow text, so equal texts must hash alike however they
  // were made. The other case counts as a different key.
  EXPECT_EQ(set.count(OdString("two")), 1u);
  EXPECT_EQ(set.count(OdString(u"TWO")), 0u);
}

TEST(OdString, PiecesClampInsteadOfFailing) {
  const OdString s(u"Hello World");
  EXPECT_EQ(s.left(5), u"Hello");
  EXPECT_EQ(s.right(5), u"World");
  EXPECT_EQ(s.mid(6), u"World");
  EXPECT_EQ(s.mid(6, 100), u"World");
  // The start is moved from -3 to 0 and the count stays 2, giving "He".
  EXPECT_EQ(s.mid(-3, 2), u"He");
  EXPECT_TRUE(s.mid(50).isEmpty());
  EXPECT_EQ(s.left(-1), u"");
  EXPECT_EQ(s.right(100), s);
  EXPECT_EQ(s.find(u'o'), 4);
  EXPECT_EQ(s.find(u'o', 5), 7);
  EXPECT_EQ(s.find(u'o', 100), -1);
  EXPECT_EQ(s.find(OdString(u"World")), 6);
  EXPECT_EQ(s.find(OdString(u"xyz")), -1);
  EXPECT_EQ(s.reverseFind(u'o'), 7);
  // The result is the earliest place in the text, not the first character of the set: W is at 6
  // and d at 10.
  EXPECT_EQ(s.findOneOf(u"dW"), 6);
  EXPECT_EQ(s.spanExcluding(u" "), u"Hello");
  EXPECT_EQ(s.spanIncluding(u"Hel"), u"Hell");
}

TEST(OdString, EditsIncludingSelfReference) {
  OdString s(u"abcabc");
  EXPECT_EQ(s.replace(OdString(u"bc"), OdString(u"X")), 2);
  EXPECT_EQ(s, u"aXaX");
  EXPECT_EQ(s.remove(u'X'), 2);
  EXPECT_EQ(s, u"aa");
  // Source and target are the same buffer here and in the next edits, so the text must be read
  // before that buffer is changed or released.
  s += s;
  EXPECT_EQ(s, u"aaaa");
  s.insert(2, s);
  EXPECT_EQ(s, u"aaaaaaaa");
  EXPECT_EQ(s.replace(s, OdString(u"z")), 1);
  EXPECT_EQ(s, u"z");
  s += s.c_str();
  EXPECT_EQ(s, u"zz");
  // A place beyond the end is taken as the end, and the new length is returned.
  EXPECT_EQ(s.insert(100, u'!'), 3);
  EXPECT_EQ(s, u"zz!");
  // The range from -1 to 1 is cut to the text, so one character goes and "z!" remains. The next
  // two calls have ranges that are empty or end before 0, and their extreme values must not
  // overflow when start and count are combined.
  EXPECT_EQ(s.deleteChars(-1, 2), 2);
  EXPECT_EQ(s.deleteChars(-5, INT_MIN), 2);
  EXPECT_EQ(s.deleteChars(INT_MIN, INT_MAX), 2);
  EXPECT_EQ(s, u"z!");
  EXPECT_EQ(s.deleteChars(5, 2), 2);

  OdString t(u" \t padded \r\n");
  EXPECT_EQ(t.trim(), u"padded");
  OdString u(u"xxABxx");
  EXPECT_EQ(u.trimLeft(u'x').trimRight(OdString(u"x")), u"AB");

  OdString cases(u"Stra\u00DFe \u00E9t\u00E9 \u03C3");
  cases.makeUpper();
  EXPECT_EQ(cases, u"STRA\u00DFE \u00C9T\u00C9 \u03A3");  // sharp s has no one-letter upper case
  cases.makeLower();
  EXPECT_EQ(cases, u"stra\u00DFe \u00E9t\u00E9 \u03C3");
}

TEST(OdString, BadIndexThrowsInvalidIndex) {
  OdString s(u"ab");
  EXPECT_EQ(s[1], u'b');
  // Index 2 equals the length of "ab" and is the first invalid one. INT_MAX would show an overflow
  // in the range check.
  for (const int index : {-1, 2, INT_MAX}) {
    try {
      (void)s.getAt(index);
      ADD_FAILURE() << index;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidIndex);
    }
    EXPECT_THROW(s.setAt(index, u'x'), OdError_InvalidIndex);
  }
  EXPECT_THROW((void)OdString().getAt(0), OdError_InvalidIndex);
}

TEST(OdString, FormatEachConversion) {
  EXPECT_EQ(fmt(u"%d|%i|%5d|%-5d|%05d|%+d|% d", 42, -7, 42, 42, -42, 3, 3), "42|-7|   42|42   |-0042|+3| 3");
  EXPECT_EQ(fmt(u"%u|%x|%X|%#x|%o|%.3d", 4000000000u, 255u, 255u, 255u, 8u, 5), "4000000000|ff|FF|0xff|10|005");
  // The length modifiers cut the value to size: 70000 - 65536 = 4464 for a short, and 300 - 256 =
  // 44 for an unsigned char.
  EXPECT_EQ(fmt(u"%ld|%lld|%I64d|%hd|%hhu|%zu", -5L, 9000000000LL, -9000000000LL, 70000, 300, std::size_t(12)),
            "-5|9000000000|-9000000000|4464|44|12");
  EXPECT_EQ(fmt(u"%d|%d", INT_MIN, INT_MAX), "-2147483648|2147483647");
  // 2.5 lies exactly halfway and is rounded to the even 2. The # flag keeps the decimal point even
  // without digits after it.
  EXPECT_EQ(fmt(u"%f|%.2f|%8.3f|%-8.1f|%+.1f|%.0f|%#.0f", 1.5, 3.14159, 2.5, 2.5, 2.0, 2.5, 3.0),
            "1.500000|3.14|   2.500|2.5     |+2.0|2|3.");
  EXPECT_EQ(fmt(u"%e|%.2E|%g|%g|%g|%G|%.3g", 12345.678, 0.000123, 0.0001, 100000.0, 1e20, 1e-10, 3.14159),
            "1.234568e+04|1.23E-04|0.0001|100000|1e+20|1E-10|3.14");
  EXPECT_EQ(fmt(u"%g|%g|%f|%010.2f", 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0 * 0.0, -1.5), "inf|-inf|nan|-000001.50");
  EXPECT_EQ(fmt(u"%ls|%s|%5ls|%-4s|%.2ls|%.3s", u"wide", "narrow \xC3\xA9", u"ab", "cd", u"xyz", "abcdef"),
            "wide|narrow \xC3\xA9|   ab|cd  |xy|abc");
  EXPECT_EQ(fmt(u"%c%c%lc|%3c", u'a', 0x4E2D, u'z', u'q'), "a\xE4\xB8\xADz|  q");
  // Each star takes its int before the value it applies to: 4 is the width for 7, 1 the precision
  // for 2.25, and 3 the left-aligned width for 1.
  EXPECT_EQ(fmt(u"100%% %*d|%.*f|%-*d|", 4, 7, 1, 2.25, 3, 1), "100%    7|2.2|1  |");
  EXPECT_EQ(fmt(u"%ls|%s", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)), "(null)|(null)");
  // Unknown conversions stand as written and consume nothing; %n writes nothing.
  int target = 99;
  // As %y takes no argument, 5 goes to the first %d. %n does take its pointer, or 6 would not
  // reach the last %d, but it leaves the target at 99.
  EXPECT_EQ(fmt(u"%y%d%n%d", 5, &target, 6), "%y56");
  EXPECT_EQ(target, 99);
  EXPECT_EQ(fmt(u"end %"), "end %");
  EXPECT_EQ(fmt(u"%ls", OdString(u"From OdString").c_str()), "From OdString");
  OdString self(u"me");
  self.format(u"%ls+%ls", self.c_str(), self.c_str());  // arguments read before the result lands
  EXPECT_EQ(self, u"me+me");
}

TEST(OdString, FormatBoundsHugeWidthsAndPrecisions) {
  const std::string wide = fmt(u"%*d", INT_MAX, 1);
  EXPECT_LE(wide.size(), 70000u);
  EXPECT_EQ(wide.back(), '1');
  const std::string precise = fmt(u"%.*f", INT_MAX, 1.0);
  EXPECT_LE(precise.size(), 500u);
  // The precision has more digits than an int can hold, so reading it must stop at a limit, and
  // the number itself still has to be printed.
  EXPECT_EQ(fmt(u"%.99999999999999999999d", 5).back(), '5');
}

TEST(OdString, NarrowFormIsKeptPerCodePage) {
  OdString s(u"caf\u00E9 \u4E2D");
  const char* first = s.ansiString(CP_ANSI_1252);
  EXPECT_STREQ(first, "caf\xE9 ?");
  EXPECT_EQ(s.ansiString(CP_ANSI_1252), first);  // kept, not rebuilt
  EXPECT_STREQ(s.ansiString(CP_ANSI_1251), "caf? ?");
  EXPECT_STREQ(s.ansiString(CP_ANSI_936), "caf\xA8\xA6 \xD6\xD0");
  const OdString copy = s;
  // The pointer from the first call is still good after forms for two other code pages were added,
  // so adding one must not move those already kept.
  EXPECT_EQ(copy.ansiString(CP_ANSI_1252), first);  // shared with the buffer
  s += u'!';
  EXPECT_STREQ(s.ansiString(CP_ANSI_1252), "caf\xE9 ?!");
  EXPECT_STREQ(copy.ansiString(CP_ANSI_1252), "caf\xE9 ?");
  EXPECT_STREQ(OdString().ansiString(), "");
  // A buffer nobody shares is edited in place: the narrow forms it had go with the old text.
  OdString own(u"abc");
  EXPECT_STREQ(own.ansiString(CP_ANSI_1252), "abc");
  own.setAt(0, u'x');
  EXPECT_STREQ(own.ansiString(CP_ANSI_1252), "xbc");
  // This edit goes through a raw pointer that the string cannot watch, so the old narrow form must
  // be dropped around getBuffer and releaseBuffer.
  own.getBuffer(3)[1] = u'y';
  own.releaseBuffer(3);
  EXPECT_STREQ(own.ansiString(CP_ANSI_1252), "xyc");
}

TEST(OdString, NarrowFormsOfASharedStringOnManyThreads) {
  // Readers on several threads add narrow forms to one shared buffer at the same time.
  const OdString shared(u"Stra\u00DFe \u0416 \u4E2D");
  const OdCodePageId pages[] = {CP_ANSI_1252, CP_ANSI_1251, CP_ANSI_936, CP_ANSI_932, CP_UTF8};
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const OdString copy = shared;
        // The offset by thread number makes the threads ask for different code pages at the same
        // step, which mixes adding a form with looking one up.
        const OdCodePageId page = pages[(i + t) % 5];
        // The expected text is converted afresh, without the kept forms. Mismatches are counted in
        // an atomic and checked once, after the threads are joined.
        if (copy.ansiString(page) != odUtf16ToCodePage(shared.view(), page)) ++wrong;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(OdAnsiString, CodePageConversionsAndEdits) {
  const OdAnsiString a(OdString(u"\u00C9t\u00E9 \u20AC"), CP_ANSI_1252);
  EXPECT_EQ(a.str(), "\xC9t\xE9 \x80");
  // The way back relies on the code page the narrow string remembers: 0x80 is the euro sign in
  // 1252.
  EXPECT_EQ(OdString(a), u"\u00C9t\u00E9 \u20AC");
  OdAnsiString b("  Mixed Case  ");
  b.trimLeft().trimRight().makeUpper();
  EXPECT_EQ(b.str(), "MIXED CASE");
  EXPECT_EQ(b.iCompare(OdAnsiString("mixed case")), 0);
  EXPECT_LT(OdAnsiString("Abb").iCompare(OdAnsiString("ABC")), 0);
  EXPECT_EQ(b.mid(6, 2).str(), "CA");
  EXPECT_EQ(b.replace(OdAnsiString("CASE"), OdAnsiString("c")), 1);
  EXPECT_EQ(b.str(), "MIXED c");
  // "MIXED c" has seven characters, so 7 is the first index out of range.
  EXPECT_THROW((void)b.getAt(7), OdError_InvalidIndex);
  OdAnsiString f;
  // The code page is set before formatting because the wide argument is converted to it: U+0416
  // becomes 0xC6 in 1251. The tie 0.25 rounds to the even 0.2.
  f.setCodepage(CP_ANSI_1251);
  f.format("%s=%ls %d %.1f", "x", u"\u0416", 12, 0.25);
  EXPECT_EQ(f.str(), "x=\xC6 12 0.2");
}
