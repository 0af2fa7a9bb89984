/*
 * Feeds short multiline-text contents to the fragment parser and checks the fragments, shared
 * styles, paragraph records and formatting stack that come out. The helper parse() puts a base
 * formatting on the stack, runs the parser once and returns the contents together with what was
 * parsed, since fragments refer to their characters by pointer. Tables of cases compare the
 * fragments' texts through texts(); other tests read single fields of a fragment or paragraph. The
 * tab stop search and the unit scans are tested directly, without a parse.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "db/annotation/mtext/OdMTextFragments.h"
#include "db/annotation/mtext/OdMTextUnitScan.h"

namespace {
struct Parsed {
  OdString contents;
  TextPropsList fragments;
  TextPropsStack stack;
  std::vector<ParagraphProps> paragraphs;

  // Copies the fragments so that tests can index them. A copy still holds only a pointer to its
  // characters, so its text may be read only while the contents live; its flags and numbers may be
  // read later.
  std::vector<TextProps> list() const { return {fragments.begin(), fragments.end()}; }
};

// Parses with a base formatting of height `height`; the contents stay alive in the result.
Parsed parse(const std::u16string& text, double height = 1.0, bool fields = false,
             bool plain = false) {
  Parsed p;
  p.contents = OdString(text.c_str(), int(text.size()));
  TextProps base;
  base.textStyle.edit().setTextSize(height);
  base.textStyle.edit().assignFontFileName(u"txt");
  // The parser takes its starting formatting from the stack, so the base has to be there before
  // the parse. It is also what remains once the groups have closed.
  p.stack.push_back(base);
  // The iterator is given the characters of p.contents, not those of the caller's text, because
  // the result must not depend on an argument that may be a temporary.
  OdMTextIterator it(p.contents.c_str(), p.contents.getLength());
  // Has to be set before parseFragments, which does the whole parse in one call.
  it.recogniseFields = fields;
  it.parseFragments(p.fragments, p.stack, p.paragraphs, plain);
  return p;
}

std::u16string str(const OdString& s) { return std::u16string(s.c_str(), s.getLength()); }

// The texts of the fragments that carry characters, markers as "|".
std::vector<std::u16string> texts(const Parsed& p) {
  std::vector<std::u16string> out;
  for (const TextProps& f : p.fragments) {
    // Line ends and tabs are tested first, so a marker shows as "|" whatever else it holds.
    // Fragments with neither characters nor a stack are left out, which is why contents of codes
    // alone can expect an empty list.
    if (f.endsLine || f.isTab)
      out.push_back(u"|");
    else if (f.runLength > 0 || f.isStacked)
      out.push_back(str(f.runText()));
  }
  return out;
}
}  // namespace

TEST(MTextFormatCodes, FragmentsAndMarkers) {
  // Blanks stay with the word before them, so "two  words" splits after both. An unknown code such
  // as \X stays as text, while a known code cut off by the end, such as \H, leaves none. A line
  // feed gives a marker, a carriage return only a break between fragments. The text of a stack is
  // its two halves without the separator, so 1/2 reads "12".
  struct Case {
    std::u16string contents;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u"two  words", {u"two  ", u"words"}},
      {u"a\\Pb", {u"a", u"|", u"b"}},
      {u"{\\H2x;big}small", {u"big", u"small"}},
      {u"\\Xabc", {u"\\Xabc"}},
      {u"\\\\", {u"\\"}},
      {u"a\\{b\\}", {u"a", u"{", u"b", u"}"}},
      {u"end\\", {u"end", u"\\"}},
      {u"a%%db", {u"a\u00B0b"}},
      {u"x%%p1 %%C2", {u"x\u00B11 ", u"\u22052"}},
      {u"%%u keeps", {u"%%u ", u"keeps"}},
      {u"a\tb", {u"a", u"|", u"b"}},
      {u"a\nb\rc", {u"a", u"|", u"b", u"c"}},
      {u"\\L\\l\\O\\o\\K\\kx", {u"x"}},
      {u"\\", {u"\\"}},
      {u"\\H", {}},
      {u"\\Farial", {}},
      {u"\\pxi1", {}},
      {u"\\S1/2", {u"12"}},
      {u"}}}{{{x", {u"x"}},
      {u"\u4E24\u4E2A,x", {u"\u4E24", u"\u4E2A,", u"x"}},
      {u"a\u00A0\u4E24", {u"a\u00A0\u4E24"}},
      // Runs of plain characters end at every code, brace and word break.
      {u"xy{zz}w", {u"xy", u"zz", u"w"}},
      {u"ab\u4E24cd", {u"ab", u"\u4E24", u"cd"}},
      {u"\u4E24ab", {u"\u4E24", u"ab"}},
      {u"a\u00A0bc d", {u"a\u00A0bc ", u"d"}},
      {u"ab%%dcd\\Pef", {u"ab\u00B0cd", u"|", u"ef"}},
      {u"\u00E9t\u00E9 ~x\u007Fy", {u"\u00E9t\u00E9 ", u"~x\u007Fy"}},
      // An embedded 0 ends the contents, wherever it stands among the units.
      {std::u16string(u"ab\0cd", 5), {u"ab"}},
      {std::u16string(u"abcdefg\0hij", 11), {u"abcdefg"}},
      {std::u16string(u"abcd efgh\0", 10), {u"abcd ", u"efgh"}},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.contents);
    // The label narrows each unit to a char, so it is readable only for the ASCII cases.
    EXPECT_EQ(texts(p), c.expected) << std::string(c.contents.begin(), c.contents.end());
  }
}

TEST(MTextFormatCodes, EmptyContentsGiveOneEmptyFragmentAndParagraph) {
  const Parsed p = parse(u"", 2.5);
  ASSERT_EQ(p.fragments.size(), 1u);
  EXPECT_EQ(p.fragments.front().runLength, 0);
  ASSERT_EQ(p.paragraphs.size(), 1u);
  // The default tab interval is four text heights: 4 * 2.5 = 10.
  EXPECT_DOUBLE_EQ(p.paragraphs[0].defaultTabInterval, 10.0);
}

TEST(MTextFormatCodes, ParagraphBreakCopiesTheParagraphRecord) {
  const Parsed p = parse(u"\\pxqc;a\\Pb");
  const auto f = p.list();
  // The paragraph code makes no fragment of its own: the three are "a", the break and "b".
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[1].endsLine && f[1].endsParagraph && !f[1].endsColumn);
  ASSERT_EQ(p.paragraphs.size(), 2u);
  // The centring was set before the break, and the new paragraph has it because its record starts
  // as a copy of the one before.
  EXPECT_EQ(p.paragraphs[1].alignment, 2);
  const Parsed column = parse(u"a\\Nb");
  EXPECT_TRUE(column.list()[1].endsColumn);
}

TEST(MTextFormatCodes, HeightWidthAndBracesNest) {
  const Parsed p = parse(u"{\\H2x;big}small", 1.5);
  const auto f = p.list();
  // The "x" makes the height a factor of the current one: 2 * 1.5 = 3. The closing brace brings
  // 1.5 back and marks the next fragment as changed.
  EXPECT_DOUBLE_EQ(f[0].textStyle->textSize(), 3.0);
  EXPECT_DOUBLE_EQ(f[1].textStyle->textSize(), 1.5);
  EXPECT_TRUE(f[1].formatChanged);
  EXPECT_EQ(p.stack.size(), 1u);

  // Heights that are zero, negative, not a number or too large for a double are ignored and leave
  // 1.0. Width factors are limited instead: 20 becomes 10 and 0.01 becomes 0.1. With an "x" the
  // factor multiplies the current one, so 2 and then 0.5x give 1.
  struct Case {
    std::u16string contents;
    double height, width;
  } cases[] = {
      {u"\\H0;x", 1.0, 1.0},         {u"\\H-1;x", 1.0, 1.0},  {u"\\H2.5;x", 2.5, 1.0},
      {u"\\Hnan;x", 1.0, 1.0},       {u"\\W20;x", 1.0, 10.0}, {u"\\W0.01;x", 1.0, 0.1},
      {u"\\W2;\\W0.5x;x", 1.0, 1.0}, {u"\\H 3 ;x", 3.0, 1.0}, {u"\\H1e400;x", 1.0, 1.0},
  };
  for (const Case& c : cases) {
    const Parsed q = parse(c.contents);
    const TextProps& last = q.fragments.back();
    EXPECT_DOUBLE_EQ(last.textStyle->textSize(), c.height)
        << std::string(c.contents.begin(), c.contents.end());
    EXPECT_NEAR(last.textStyle->xScale(), c.width, 1e-12)
        << std::string(c.contents.begin(), c.contents.end());
  }
}

// Fragments of one formatting share its style, and a code changes the style only from where it
// stands: never that of a fragment parsed before it, nor of the formatting a group returns to.
TEST(MTextFormatCodes, CodesChangeTheSharedStyleOnlyFromWhereTheyStand) {
  const Parsed p = parse(u"one two \\Lthree {\\H2;four }five \\lsix");
  // The pointers lead into p.fragments, which must not change while they are in use.
  std::vector<const TextProps*> words;
  for (const TextProps& f : p.fragments)
    if (f.runLength > 0) words.push_back(&f);
  ASSERT_EQ(words.size(), 6u);
  struct Expected {
    const char16_t* text;
    bool underlined;
    double height;
  } expected[] = {{u"one ", false, 1.0}, {u"two ", false, 1.0}, {u"three ", true, 1.0},
                  {u"four ", true, 2.0}, {u"five ", true, 1.0}, {u"six", false, 1.0}};
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Takes the first three units as the label, so each expected text needs at least three; "six"
    // has just that.
    SCOPED_TRACE(std::string(expected[i].text, expected[i].text + 3));
    EXPECT_EQ(str(words[i]->runText()), expected[i].text);
    EXPECT_EQ(words[i]->textStyle->isUnderlined(), expected[i].underlined);
    EXPECT_DOUBLE_EQ(words[i]->textStyle->textSize(), expected[i].height);
  }
  EXPECT_TRUE(words[0]->textStyle.sharesWith(words[1]->textStyle));
  EXPECT_TRUE(words[2]->textStyle.sharesWith(words[4]->textStyle)) << "the group's end";
  EXPECT_FALSE(words[1]->textStyle.sharesWith(words[2]->textStyle));

  // The caller's base formatting, which the parse starts from, stays as it was.
  TextProps base;
  base.textStyle.edit().setTextSize(1.0);
  // The stack's entry is a copy of base and may share its style, so the parser's edit for \L must
  // separate the two before changing anything.
  TextPropsStack stack{base};
  TextPropsList fragments;
  std::vector<ParagraphProps> paragraphs;
  const OdString contents(u"\\Lx");
  OdMTextIterator(contents.c_str(), contents.getLength())
      .parseFragments(fragments, stack, paragraphs, false);
  ASSERT_FALSE(fragments.empty());
  EXPECT_TRUE(fragments.back().textStyle->isUnderlined());
  EXPECT_FALSE(base.textStyle->isUnderlined());
}

TEST(MTextFormatCodes, ColoursAlignmentObliqueTracking) {
  // Returns a copy of the last fragment after its contents are gone, so only its formatting may be
  // read, not its characters.
  auto last = [](const std::u16string& s) { return parse(s).fragments.back(); };
  EXPECT_TRUE(last(u"\\C0;x").color.isByBlock());
  EXPECT_TRUE(last(u"\\C256;x").color.isByLayer());
  EXPECT_TRUE(last(u"\\C257;x").color.isNone());
  EXPECT_TRUE(last(u"\\C300;x").color.isByLayer());
  EXPECT_TRUE(last(u"\\C-1;x").color.isByLayer());
  EXPECT_EQ(last(u"\\C5;x").color.colorIndex(), 5);
  // The number of \c holds red in its lowest byte, so 255 is pure red; 33023 = 255 + 128 * 256
  // would be red 255, green 128.
  const TextProps red = last(u"\\c255;x");
  EXPECT_TRUE(red.color.isByColor());
  EXPECT_EQ(red.color.red(), 255);
  EXPECT_EQ(red.color.green(), 0);
  // Out-of-range values are brought to a limit: alignment -3 becomes 0 and, below, tracking 9
  // becomes 4.
  EXPECT_EQ(last(u"\\A-3;x").alignment, 0);
  EXPECT_EQ(last(u"\\A2;x").alignment, 2);
  EXPECT_NEAR(last(u"\\Q15;x").textStyle->obliquingAngle(), 15.0 * M_PI / 180.0, 1e-12);
  EXPECT_DOUBLE_EQ(last(u"\\T9;x").textStyle->trackingPercent(), 4.0);
  const TextProps lines = last(u"\\L\\Ox");
  EXPECT_TRUE(lines.textStyle->isUnderlined() && lines.textStyle->isOverlined());
  EXPECT_FALSE(lines.textStyle->isStriked());
}

TEST(MTextFormatCodes, FontCodes) {
  // The declared return type makes a style of its own from the fragment's shared one, so it
  // outlives the parse.
  auto last = [](const std::u16string& s) -> OdGiTextStyle {
    return parse(s).fragments.back().textStyle;
  };
  EXPECT_EQ(str(last(u"\\Fromans;x").fontFileName()), u"romans");
  const OdGiTextStyle tt = last(u"\\fArial|b1|i0|c0|p34;x");
  OdString face;
  // Each starting value differs from the one expected, so an output that typefaceInfo leaves unset
  // fails the test.
  bool bold = false, italic = true;
  int charset = -1, pitch = 0;
  tt.typefaceInfo(face, bold, italic, charset, pitch);
  EXPECT_EQ(str(face), u"Arial");
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 0);
  EXPECT_EQ(pitch, 34);
  // A comma separates the font file from the big font file.
  const OdGiTextStyle both = last(u"\\Fsimplex.shx,bigfont.shx;x");
  EXPECT_EQ(str(both.fontFileName()), u"simplex.shx");
  EXPECT_EQ(str(both.bigFontFileName()), u"bigfont.shx");
  // A font code without a name leaves the font as it was.
  EXPECT_EQ(str(last(u"\\Fromans;\\F;x").fontFileName()), u"romans");
  EXPECT_EQ(str(last(u"\\fisocp.shx;x").fontFileName()), u"isocp.shx");
  // A TrueType file named by either code is TrueType text; a shape font keeps the big font of
  // the text before it.
  EXPECT_TRUE(last(u"\\Fromans.shx,big.shx;\\Fsimplex;x").isShxFont());
  EXPECT_EQ(str(last(u"\\Fromans.shx,big.shx;\\Fsimplex;x").bigFontFileName()), u"big.shx");
  for (const char16_t* code : {u"\\fArial.TTF;x", u"\\Ftimes.ttf;x", u"\\Fmsgothic.ttc,big.shx;x",
                               u"\\Fromans.shx,big.shx;\\farial.ttf;x"}) {
    const OdGiTextStyle style = last(code);
    EXPECT_FALSE(style.isShxFont()) << style.fontFileName().toUtf8();
    // An empty typeface shows that the font is known by its file and not by a face name.
    EXPECT_TRUE(style.typeface().isEmpty());
  }
  // The options of a code naming a file are the style the file is asked for in; \F without a
  // file extension names a file alone.
  EXPECT_EQ(last(u"\\farial.ttf|b1|i1|c161|p34;x").typefaceDescriptor(), 0x300A122u);
  EXPECT_EQ(last(u"\\Fromans|b1;x").typefaceDescriptor(), 0u);
}

TEST(MTextFormatCodes, ParagraphCodes) {
  // With "x" the lengths are in text heights, here 2: indents 1 and 2 become 2 and 4, tab stops 3
  // and 5 become 6 and 10. The "c" before 5 makes that stop centred, kind 1.
  const Parsed rel = parse(u"\\pxi1,l2,qc,t3,c5;x", 2.0);
  const ParagraphProps& p = rel.paragraphs.back();
  EXPECT_DOUBLE_EQ(p.firstIndent, 2.0);
  EXPECT_DOUBLE_EQ(p.leftIndent, 4.0);
  EXPECT_EQ(p.alignment, 2);
  ASSERT_EQ(p.tabStops.size(), 2u);
  EXPECT_DOUBLE_EQ(p.tabStops[0].position, 6.0);
  EXPECT_EQ(p.tabStops[0].kind, 0);
  EXPECT_DOUBLE_EQ(p.tabStops[1].position, 10.0);
  EXPECT_EQ(p.tabStops[1].kind, 1);

  // Without "x" the lengths are taken as they stand, so the second stop stays at 4 although the
  // height is 2.
  const Parsed abs = parse(u"\\pt2,4;x", 2.0);
  ASSERT_EQ(abs.paragraphs.back().tabStops.size(), 2u);
  EXPECT_DOUBLE_EQ(abs.paragraphs.back().tabStops[1].position, 4.0);

  const Parsed spacing = parse(u"\\pxsm1.5,b1;x", 2.0);
  EXPECT_EQ(spacing.paragraphs.back().lineSpacingKind, 3);
  // The line spacing is a factor and is not scaled by the height, unlike the space before, where 1
  // becomes 2.
  EXPECT_DOUBLE_EQ(spacing.paragraphs.back().lineSpacingFactor, 1.5);
  EXPECT_DOUBLE_EQ(spacing.paragraphs.back().spaceBefore, 2.0);
}

TEST(MTextFormatCodes, StacksAndFields) {
  const Parsed s = parse(u"1\\S3^4;x");
  const auto f = s.list();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[1].isStacked);
  EXPECT_EQ(f[1].stackKind, u'^');
  EXPECT_EQ(str(f[1].stackTop()), u"3");
  EXPECT_EQ(str(f[1].stackBottom()), u"4");
  // The escaped slash is a character of the upper half, so the stack splits at "#".
  EXPECT_EQ(str(parse(u"\\Sa\\/b#c;").list()[0].stackTop()), u"a/b");

  // Fields are recognised only when asked for. The delimiters go, the text between them becomes a
  // field fragment, and the text after it is marked as changed.
  const Parsed fld = parse(u"x%<y>%z", 1.0, true);
  const auto g = fld.list();
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(str(g[1].runText()), u"y");
  EXPECT_TRUE(g[1].isField);
  EXPECT_FALSE(g[2].isField);
  EXPECT_TRUE(g[2].formatChanged);
  EXPECT_EQ(texts(parse(u"x%<y", 1.0, true)), std::vector<std::u16string>{u"x%<y"});
}

// How "\\S" splits its text: the last separator counts, escapes are characters of their half,
// "~" names the character the halves line up on, the signs of percent codes are read per half.
TEST(MTextFormatCodes, StackCodesSplitIntoHalves) {
  // Separators before the last one are dropped, so 1/2/3 gives "12" over "3". In 1.5~.22.25 the
  // "~." splits the halves and belongs to neither; the kind is then "^".
  struct Case {
    std::u16string contents, top, bottom;
    char16_t kind, alignChar = 0;
  } cases[] = {
      {u"\\S1/2;", u"1", u"2", u'/'},
      {u"\\S+0.1^-0.2;", u"+0.1", u"-0.2", u'^'},
      {u"\\S3;", u"3", u"", u'^'},  // no separator: a tolerance stack of its upper half
      {u"\\S1/2/3;", u"12", u"3", u'/'},
      {u"\\S1\\/2#3;", u"1/2", u"3", u'#'},
      {u"\\S1\\;2^x", u"1;2", u"x", u'^'},  // no ";" at the end: the contents end it
      {u"\\S%%d^%%p;", u"\u00B0", u"\u00B1", u'^'},
      {u"\\S%%c/%%u;", u"\u2205", u"%%u", u'/'},
      {u"\\S1.5~.22.25;", u"1.5", u"22.25", u'^', u'.'},
      {u"\\S\\U+00B0/2;", u"\\U+00B0", u"2", u'/'},  // an escape stays one character
      {u"\\S1/2\\", u"1", u"2", u'/'},               // a backslash at the end ends it
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.contents);
    // Guards the access to the first fragment below.
    ASSERT_FALSE(p.fragments.empty()) << p.contents.toUtf8();
    const TextProps& f = p.fragments[0];
    EXPECT_TRUE(f.isStacked);
    EXPECT_EQ(str(f.stackTop()), c.top) << p.contents.toUtf8();
    EXPECT_EQ(str(f.stackBottom()), c.bottom) << p.contents.toUtf8();
    EXPECT_EQ(f.stackKind, c.kind) << p.contents.toUtf8();
    EXPECT_EQ(f.stackAlignChar, c.alignChar) << p.contents.toUtf8();
  }
  // What follows a stack starts with the formatting the stack had, without its stack data.
  const auto after = parse(u"\\S1.5~.2;x").list();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_FALSE(after[1].isStacked);
  EXPECT_EQ(after[1].stackAlignChar, 0);
}

TEST(MTextFormatCodes, PlainModeReadsNoCodes) {
  // Here the second blank is a fragment of its own, whereas with codes read both blanks stay with
  // the word.
  const Parsed p = parse(u"a\\Pb  c", 1.0, false, true);
  EXPECT_EQ(texts(p), (std::vector<std::u16string>{u"a\\Pb ", u" ", u"c"}));
}

TEST(MTextFormatCodes, NextTabStop) {
  ParagraphProps p;
  p.defaultTabInterval = 4.0;
  TabStop stop;
  // The default stops are multiples of the interval, and the next one lies strictly beyond the
  // position: 5 gives 8, and 8 gives 12.
  p.nextTabStop(5, 5, stop, false);
  EXPECT_DOUBLE_EQ(stop.position, 8.0);
  p.nextTabStop(8, 8, stop, false);
  EXPECT_DOUBLE_EQ(stop.position, 12.0);
  // An explicit stop at 6.5 comes before the default one at 8 and wins. Passing true as the last
  // argument skips explicit stops, which gives 8 again.
  p.tabStops.push_back(TabStop{6.5, 2, true});
  p.nextTabStop(5, 5, stop, false);
  EXPECT_DOUBLE_EQ(stop.position, 6.5);
  EXPECT_EQ(stop.kind, 2);
  EXPECT_TRUE(stop.isExplicit);
  p.nextTabStop(5, 5, stop, true);
  EXPECT_DOUBLE_EQ(stop.position, 8.0);
}

TEST(MTextFormatCodes, HostileContentsEndCleanly) {
  std::u16string deep(100000, u'{');
  deep += u"x";
  const Parsed p = parse(deep);
  EXPECT_EQ(texts(p), std::vector<std::u16string>{u"x"});
  // The stack stops growing, yet groups beyond its depth still close in order.
  EXPECT_LE(p.stack.size(), 1000u);
  // The 2000 groups go deeper than the stack may grow. After as many closing braces the height of
  // 3 must be gone and only the base left.
  const Parsed closed =
      parse(std::u16string(2000, u'{') + u"\\H3;a" + std::u16string(2000, u'}') + u"b");
  EXPECT_DOUBLE_EQ(closed.fragments.back().textStyle->textSize(), 1.0);
  EXPECT_EQ(closed.stack.size(), 1u);
  for (const char16_t* cut :
       {u"\\C",       u"\\c12",    u"\\A",   u"\\f",   u"\\Fa,", u"\\Fa|b", u"\\p",
        u"\\px",      u"\\pxt",    u"\\pxq", u"\\pxs", u"\\S",   u"\\S1/",  u"\\S1~",
        u"\\S\\U+00", u"\\S\\M+1", u"\\S%%", u"\\Q",   u"%%",    u"%<"}) {
    const Parsed q = parse(cut);
    // Even a cut-off code that yields no characters leaves a fragment, which callers that take the
    // last one rely on.
    EXPECT_GE(q.fragments.size(), 1u);
  }
}

TEST(MTextFormatCodes, UnitScansFindTheFirstMatchAtEveryOffset) {
  // Four units a step: a match in any lane, past the last whole step, or none at all.
  for (std::size_t length = 0; length <= 11; ++length) {
    // With at equal to length the text holds no match, and the search is expected to return the
    // end.
    for (std::size_t at = 0; at <= length; ++at) {
      std::u16string text(length, u'a');
      if (at < length) text[at] = u'\\';
      if (at + 1 < length) text[at + 1] = u'U';
      const OdChar* begin = text.data();
      EXPECT_EQ(odFirstUnitOf(begin, begin + length, u'\\') - begin, std::ptrdiff_t(at));
      if (at + 2 < length) text[at + 2] = u'+';
      const OdString held(text.c_str(), int(length));
      // The three units fit only if at + 2 is below length: in 5 units a start at 2 is found,
      // while a start at 3 leaves just "\U".
      EXPECT_EQ(odTextHolds(held, u"\\U+", 3), at + 2 < length) << length << " " << at;
    }
  }
  // A unit of the high half, and a near miss before the match.
  const std::u16string high = u"\u8000\uFFFFx\\U\\U+";
  // The unit 0x8000 comes first and must not be taken for 0xFFFF, which stands at index 1.
  EXPECT_EQ(odFirstUnitOf(high.data(), high.data() + high.size(), 0xFFFF) - high.data(), 1);
  EXPECT_TRUE(odTextHolds(OdString(high.c_str(), int(high.size())), u"\\U+", 3));
}
