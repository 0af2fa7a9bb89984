/*
 * Turns parsed text fragments and paragraph records back into format codes, and contents into the
 * 8-bit text of older files. Writing codes starts in appendAsContents, which compares a fragment
 * with the base formatting through formatCodesAgainst, and that calls fontSwitchCode for a font
 * change. The 8-bit path starts in odContentsForEightBitFile, which lets odRewriteMTextContents
 * choose a code page for each run and then tests whether the bytes survive the drawing's page. The
 * functions share no state: an open group is carried between calls by the caller's own pointer.
 */
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdBigFontCodePage.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {

OdString ascii(const char* text) { return OdString(text); }

// The result ends in a comma, as the pieces of a paragraph code do: 0.25 is formatted as
// "0.250000" and comes back as "0.25,". Infinity and NaN become "0,".
OdString trimmedReal(double value) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  return odTrimRealText(ascii(buffer));
}

OdString decimal(long long value) { return ascii(std::to_string(value).c_str()); }

// A NaN on either side compares as not different, so such a value produces no code.
bool differs(double a, double b) { return std::fabs(a - b) > OdGeDefaultTol; }

// Where a fragment's characters belong: a TrueType character set's page, else its big font's;
// 0 when the fragment names neither.
int codePageOfFragment(const TextProps& fragment) {
  const OdGiTextStyle& style = fragment.textStyle;
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  style.typefaceInfo(typeface, bold, italic, charset, pitchAndFamily);
  // Character set 0 settles nothing here, and neither does one without a known page; both fall
  // through to the big font.
  if (!typeface.isEmpty() && charset != 0) {
    const int page = odCharsetToCodePage(unsigned(charset));
    if (page != CP_UNDEFINED) return page;
  }
  if (!style.bigFontFileName().isEmpty()) return odBigFontCodePage(style.bigFontFileName());
  return 0;
}

}  // namespace

OdString fontSwitchCode(const TextProps& fragment) {
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  fragment.textStyle->typefaceInfo(typeface, bold, italic, charset, pitchAndFamily);
  // A font without a typeface goes by its file name. With neither there is nothing to select, and
  // an empty code is returned instead of a switch to a nameless font.
  const OdString name = typeface.isEmpty() ? fragment.textStyle->fontFileName() : typeface;
  if (name.isEmpty()) return OdString();
  if (fragment.textStyle->isShxFont()) return u"\\F" + name + u";";
  return u"\\f" + name + u"|b" + decimal(bold) + u"|i" + decimal(italic) + u"|c" +
         decimal(charset) + u"|p" + decimal(pitchAndFamily) + u";";
}

// Codes are written only for properties that differ, so equal formattings give an empty string,
// which appendAsContents takes as "no group needed".
OdString formatCodesAgainst(const TextProps& fragment, const TextProps& base) {
  const OdGiTextStyle& a = fragment.textStyle;
  const OdGiTextStyle& b = base.textStyle;
  OdString out;
  if (fragment.alignment != base.alignment) out += u"\\A" + decimal(fragment.alignment) + u";";
  // Fonts are loaded only when drawn, so their names stand beside the font objects.
  if (a.font() != b.font() || a.bigFont() != b.bigFont() || a.fontFileName() != b.fontFileName() ||
      a.bigFontFileName() != b.bigFontFileName() || a.typeface() != b.typeface() ||
      a.typefaceDescriptor() != b.typefaceDescriptor())
    out += fontSwitchCode(fragment);
  // With a base height of 2.5, a fragment height of 5 gives "\H2.00000x;"; with a base height of 0
  // it gives "\H5.00000;", which also avoids dividing by zero.
  if (differs(a.textSize(), b.textSize()))
    // Against a base without height the height can only be given as it is.
    out += b.textSize() > OdGeDefaultTol ? u"\\H" + odMTextFixed5(a.textSize() / b.textSize()) + u"x;"
                                : u"\\H" + odMTextFixed5(a.textSize()) + u";";
  // The angle is held in radians and written in degrees: pi/12 becomes "\Q15.00000;".
  if (differs(a.obliquingAngle(), b.obliquingAngle()))
    out += u"\\Q" + odMTextFixed5(a.obliquingAngle() * 180.0 / std::numbers::pi) + u";";
  if (differs(a.xScale(), b.xScale()))
    out += b.xScale() > OdGeDefaultTol ? u"\\W" + odMTextFixed5(a.xScale() / b.xScale()) + u"x;"
                              : u"\\W" + odMTextFixed5(a.xScale()) + u";";
  if (differs(a.trackingPercent(), b.trackingPercent()))
    out += u"\\T" + odMTextFixed5(a.trackingPercent()) + u";";
  // The capital letter switches a decoration on and the small one off, so a fragment can also drop
  // a line that the base has.
  if (a.isUnderlined() != b.isUnderlined()) out += a.isUnderlined() ? u"\\L" : u"\\l";
  if (a.isOverlined() != b.isOverlined()) out += a.isOverlined() ? u"\\O" : u"\\o";
  if (a.isStriked() != b.isStriked()) out += a.isStriked() ? u"\\K" : u"\\k";
  // A true colour is packed with red in the lowest byte: red 255, green 128, blue 0 gives 255 +
  // 256 * 128 = 33023, written "\c33023;".
  if (fragment.color != base.color) {
    const OdCmEntityColor& c = fragment.color;
    if (c.isByACI())
      out += u"\\C" + decimal(c.colorIndex()) + u";";
    else if (c.isByColor())
      out += u"\\c" +
             decimal(static_cast<long long>(c.red()) + 256LL * c.green() + 65536LL * c.blue()) +
             u";";
    // By block and by layer have colour codes of their own; leaving them out would lose them.
    else if (c.isByBlock())
      out += u"\\C0;";
    else if (c.isByLayer())
      out += u"\\C256;";
  }
  return out;
}

// `openGroup` is left pointing at the fragment that opened the group, so that fragment must stay
// alive and in place until the group is closed. A list that reallocates between calls would leave
// it dangling.
void appendAsContents(const TextProps& fragment, OdString& out, const TextProps*& openGroup,
                      const TextProps& base) {
  OdString chars;
  const OdChar* run = fragment.runChars();
  for (OdInt32 i = 0; run && i < fragment.runLength; ++i) {
    // Braces too: written bare they would open and close groups when read again.
    if (run[i] == u'\\' || run[i] == u'{' || run[i] == u'}') chars += u"\\";
    chars += OdString(run + i, 1);
  }
  // Inside a group of the same formatting the characters follow directly, so neighbouring
  // fragments share one pair of braces.
  if (openGroup && fragment.sameFormatting(*openGroup, false)) {
    out += chars;
    return;
  }
  // Closing the group brings the formatting back to the base, which is why the next codes are
  // worked out against `base` and not against the fragment before.
  if (openGroup) {
    out += u"}";
    openGroup = nullptr;
  }
  const OdString codes = formatCodesAgainst(fragment, base);
  // A fragment formatted like the base is written bare, and `openGroup` stays null.
  if (!codes.isEmpty()) {
    out += u"{" + codes;
    openGroup = &fragment;
  }
  out += chars;
}

OdString paragraphFormatCode(const ParagraphProps& paragraph, bool plainForm) {
  // Lengths in the extended form are divided by a quarter of the default tab interval: with an
  // interval of 10 the unit is 2.5, and an indent of 5 is written as 2. An interval that is zero,
  // negative or not finite gives a unit of 1, so the division is always defined.
  double unit = paragraph.defaultTabInterval / 4.0;
  if (!std::isfinite(unit) || unit <= OdGeDefaultTol) unit = 1.0;
  const double scale = plainForm ? 1.0 : unit;
  OdString out = plainForm ? u"\\p" : u"\\px";
  // With `hasIndents` set both indents are written even when zero, so an explicit zero is not
  // lost.
  if (paragraph.hasIndents || std::fabs(paragraph.firstIndent) > OdGeDefaultTol)
    out += u"i" + trimmedReal(paragraph.firstIndent / scale);
  if (paragraph.hasIndents || std::fabs(paragraph.leftIndent) > OdGeDefaultTol)
    out += u"l" + trimmedReal(paragraph.leftIndent / scale);
  // Right indent, spacing, line spacing and alignment go out in the extended form only. The line
  // spacing factor is not a length and is not divided by the unit.
  if (!plainForm) {
    if (std::fabs(paragraph.rightIndent) > OdGeDefaultTol)
      out += u"r" + trimmedReal(paragraph.rightIndent / unit);
    if (paragraph.hasSpaceBefore) out += u"b" + trimmedReal(paragraph.spaceBefore / unit);
    if (paragraph.hasSpaceAfter) out += u"a" + trimmedReal(paragraph.spaceAfter / unit);
    if (paragraph.hasLineSpacing) {
      static const OdChar* const kKinds[] = {u"*", u"e", u"a", u"m"};
      // A kind outside the table is written as "*" instead of reading past its end; alignments and
      // tab stops are guarded the same way.
      const OdInt32 kind = paragraph.lineSpacingKind;
      out += u"s" + OdString(kKinds[kind >= 0 && kind <= 3 ? kind : 0]) +
             trimmedReal(paragraph.lineSpacingFactor);
    }
    if (paragraph.hasAlignment) {
      static const OdChar* const kAlignments[] = {u"*", u"l", u"c", u"r", u"j", u"d"};
      const OdInt32 alignment = paragraph.alignment;
      out += u"q" + OdString(kAlignments[alignment >= 0 && alignment <= 5 ? alignment : 0]) + u",";
    }
  }
  if (!paragraph.tabStops.empty()) {
    out += u"t";
    // The kind letters the reader knows keep centred, right and decimal stops what they are;
    // positions are in text heights in the extended form and drawing units in the plain one,
    // as the reader takes them.
    static const OdChar* const kKinds[] = {u"", u"c", u"r", u"D.", u"D,", u"D "};
    for (const TabStop& stop : paragraph.tabStops)
      out += OdString(kKinds[stop.kind >= 0 && stop.kind <= 5 ? stop.kind : 0]) +
             trimmedReal(stop.position / scale);
  }
  // The bare prefix is two or three characters long, so anything shorter than four means that no
  // piece was added.
  if (out.getLength() < 4) return OdString();
  if (out.c_str()[out.getLength() - 1] != u',') return OdString();
  // The comma after the last piece gives way to the closing semicolon: "\pxi0,l2," becomes
  // "\pxi0,l2;".
  return OdString(out.c_str(), out.getLength() - 1) + u";";
}

OdString odMTextFixed5(double value) {
  if (!std::isfinite(value)) value = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  return ascii(buffer);
}

OdString odTrimRealText(const OdString& formatted) {
  std::u16string text(formatted.c_str(), size_t(formatted.getLength()));
  // Without this test the zeros of a whole number would be stripped too, and "100" would become
  // "1".
  if (text.find(u'.') == std::u16string::npos) return formatted;
  while (!text.empty() && text.back() == u'0') text.pop_back();
  if (!text.empty() && text.back() == u'.') text.pop_back();
  text += u',';
  return OdString(text.c_str(), int(text.size()));
}

OdString odRelativizeHeightCodes(const OdString& contents, double height) {
  const OdChar* chars = contents.c_str();
  const int n = contents.getLength();
  // A height that cannot serve as a divisor leaves the contents untouched.
  if (!std::isfinite(height) || height <= OdGeDefaultTol) return contents;
  std::u16string out;
  out.reserve(size_t(n));
  for (int i = 0; i < n;) {
    if (chars[i] != u'\\' || i + 1 >= n) {
      out.push_back(chars[i++]);
      continue;
    }
    // Codes are taken two characters at a time, so the second backslash of an escaped pair is
    // never mistaken for the start of a height code.
    const OdChar code = chars[i + 1];
    if (code != u'H' && code != u'h') {
      // Any other code, an escaped backslash among them, is copied whole.
      out.push_back(chars[i]);
      out.push_back(chars[i + 1]);
      i += 2;
      continue;
    }
    int end = i + 2;
    while (end < n && chars[end] != u';') ++end;
    const std::u16string argument(chars + i + 2, size_t(end - i - 2));
    const bool relative = !argument.empty() && (argument.back() == u'x' || argument.back() == u'X');
    if (end >= n || relative) {
      // A relative height, or a code cut off at the end, stays as it is.
      out.append(chars + i, size_t(std::min(end + 1, n) - i));
      i = std::min(end + 1, n);
      continue;
    }
    std::string digits;
    // Characters outside ASCII become "?", at which strtod stops, so only the number in front of
    // them counts.
    for (char16_t c : argument) digits.push_back(c < 0x80 ? char(c) : '?');
    const double value = std::strtod(digits.c_str(), nullptr);
    const OdString code16 = u"\\H" + odMTextFixed5(value / height) + u"x;";
    out.append(code16.c_str(), size_t(code16.getLength()));
    i = end + 1;
  }
  return OdString(out.c_str(), int(out.size()));
}

std::string odRewriteMTextContents(const OdString& contents, OdDbDatabase* db,
                                   const OdDbObjectId& styleId) {
  if (contents.isEmpty()) return std::string();
  const int drawingPage = db ? int(db->getDWGCODEPAGE()) : int(odSystemCodePage());
  TextProps base;
  OdString styleBigFont;
  if (OdDbTextStyleTableRecordPtr style = odOpenTextStyleOrStandard(db, styleId); !style.isNull())
    styleBigFont = style->bigFontFileName();
  // The base has to be complete before the stack is built from it, as the parse starts from that
  // formatting.
  if (!styleBigFont.isEmpty()) base.textStyle.edit().assignBigFontFileName(styleBigFont);
  base.textStyle.edit().setCodePage(drawingPage);
  TextPropsStack stack{base};
  TextPropsList fragments;
  std::vector<ParagraphProps> paragraphs;
  OdMTextIterator iterator(contents.c_str(), contents.getLength());
  iterator.keepCodeFragments = true;
  iterator.applyWordBreaks = true;
  iterator.recogniseFields = false;
  iterator.parseFragments(fragments, stack, paragraphs, false);

  // Everything between two runs of characters is codes (plain ASCII) and goes out in the
  // drawing's page; each run goes out in its font's page.
  const OdChar* begin = contents.c_str();
  // Runs are located by comparing their pointers with this buffer, so `contents` must stay
  // unchanged until the last piece is written.
  const OdChar* end = begin + contents.getLength();
  const OdChar* cursor = begin;
  std::string out;
  for (const TextProps& fragment : fragments) {
    // Characters kept in the fragment itself have no place in this buffer. Their source text is
    // not lost: it goes out with the next stretch between runs.
    if (fragment.runInText || !fragment.run || fragment.runLength <= 0) continue;
    const OdChar* run = fragment.run;
    // `cursor` only moves forward, so a run that starts before it or reaches past the end is
    // passed over and nothing is written twice.
    if (run < cursor || run + fragment.runLength > end) continue;
    out += odEncodeWithEscapes(OdString(cursor, int(run - cursor)), drawingPage);
    // The base carries the style's big font, so a fragment without a font switch of its own
    // takes the big font's page.
    int page = codePageOfFragment(fragment);
    if (page == 0) page = drawingPage;
    out += odEncodeWithEscapes(OdString(run, fragment.runLength), page);
    cursor = run + fragment.runLength;
  }
  // The rest after the last run, such as a closing brace, or the whole contents when no run was
  // taken.
  out += odEncodeWithEscapes(OdString(cursor, int(end - cursor)), drawingPage);
  return out;
}

// A null filer gives false.
bool odFilerHoldsEightBitText(const OdDbFiler* filer) {
  return filer && filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() < OdDb::vAC21;
}

OdString odContentsForEightBitFile(const OdString& contents, OdDbDatabase* db,
                                   const OdDbObjectId& styleId) {
  if (contents.isEmpty()) return contents;
  // This must be the same choice as in odRewriteMTextContents, because the bytes made there are
  // read in this page here.
  const int drawingPage = db ? int(db->getDWGCODEPAGE()) : int(odSystemCodePage());
  const std::string bytes = odRewriteMTextContents(contents, db, styleId);
  // In a drawing of page 1252, a character stored in page 932 as the bytes 82 A0 becomes the two
  // characters U+201A and U+00A0; encoding those in page 1252 yields 82 A0 again.
  const std::u16string wide = odCodePageToUtf16(bytes, drawingPage);
  bool exact = false;
  // Both tests are needed: equal bytes show that the round trip holds, and `exact` that no
  // character was replaced by "?" on the way.
  if (odUtf16ToCodePage(wide, drawingPage, '?', &exact) != bytes || !exact) return contents;
  return OdString(wide.c_str(), int(wide.size()));
}
