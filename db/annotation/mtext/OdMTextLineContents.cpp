/*
 * Turns laid-out text back into format codes. odMTextLineContents walks a line's fragments in
 * order and appends them to one string; openGroup carries over from fragment to fragment, because
 * a brace opened for one may still be open at the next. Tabs that are not kept become blanks
 * through odMTextSpacesForWidth, and odMTextIndentCode builds an indent on its own. Both size
 * their blanks with blankAdvance, which measures in the given fragment's text style.
 */
#include "db/annotation/mtext/OdMTextLineContents.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/mtext/OdMTextContentsWriter.h"

namespace {

// Beyond this many blanks a width is not worth writing out (a hostile tab stop or indent).
constexpr double kMostBlanks = 4096.0;

OdString blanks(int count) {
  OdString out;
  for (int i = 0; i < count; ++i) out += u" ";
  return out;
}

// An advance that is not finite comes back as 0, which the callers take as a blank without width
// and answer with an empty string.
double blankAdvance(const TextProps& fragment, OdGiContext* context, int count = 1) {
  const OdString text = blanks(count);
  const double advance = odMTextAdvance(context, fragment.textStyle, text.c_str(), count);
  return std::isfinite(advance) ? advance : 0.0;
}

// A stack half as the stacking code reads it back: its separators, semicolons and backslashes
// escaped, but for the backslash of a "\U+" or "\M+" character escape, which the code keeps.
OdString escapedStackHalf(const OdString& half) {
  OdString out;
  for (int i = 0; i < half.getLength(); ++i) {
    const OdChar c = half.c_str()[i];
    // The "+" must lie inside the half, so "\U+00B0" keeps its backslash while "a\b" becomes
    // "a\\b".
    const bool characterEscape = c == u'\\' && i + 2 < half.getLength() && half[i + 2] == u'+' &&
                                 (half[i + 1] == u'U' || half[i + 1] == u'M');
    if ((c == u'\\' && !characterEscape) || c == u';' || c == u'^' || c == u'/' || c == u'#' ||
        c == u'~')
      out += u"\\";
    out += OdString(&c, 1);
  }
  return out;
}

}  // namespace

OdString odMTextSpacesForWidth(const TextProps& fragment, double width, OdGiContext* context) {
  const double a = blankAdvance(fragment, context);
  const double b = width - a / 2.0;
  if (!(a > 0.00001) || !(b > 0.00001)) return OdString();
  // With blanks 1 wide and a width of 3.2, b is 2.7 and three blanks result. The small subtraction
  // keeps rounding noise on an exact 3.0 from giving a fourth.
  const double n = std::ceil(b / a - 1e-10);
  return blanks(int(std::clamp(n, 1.0, kMostBlanks)));
}

OdString odMTextIndentCode(const TextProps& fragment, double width, OdGiContext* context,
                           bool useSpaces) {
  const double s = blankAdvance(fragment, context);
  if (!(s > 0.00001) || !std::isfinite(width)) return OdString();
  if (!useSpaces) return u"\\pi" + odMTextFixed5(width) + u";";
  const double r = width / s;
  if (r < 0.1) return OdString();
  OdString out = u"{" + fontSwitchCode(fragment) + u"\\W";
  // One blank would need a width factor of 10 or more here, so the width is shared among several.
  // For 25 blank widths n is 3, and blanks that measure 3 together get the factor 8.33333.
  if (r >= 10.0) {
    const int n = int(std::min(std::trunc(r), kMostBlanks)) / 10 + 1;
    const double p = blankAdvance(fragment, context, n);
    if (!(p > 0.00001)) return OdString();
    return out + odMTextFixed5(width / p) + u";" + blanks(n) + u"}";
  }
  return out + odMTextFixed5(r) + u"; }";
}

OdString odMTextLineContents(const OdMTextLaidLine& line, const TextProps& base, bool keepTabs,
                             OdGiContext* context) {
  OdString out;
  const TextProps* openGroup = nullptr;
  auto closeGroup = [&] {
    if (openGroup) out += u"}";
    openGroup = nullptr;
  };
  for (const TextProps& fragment : line.fragments) {
    if (fragment.endsLine) continue;
    if (fragment.isTab) {
      if (keepTabs)
        out += u"\t";
      else
        out += odMTextSpacesForWidth(fragment, fragment.advance, context);
      continue;
    }
    if (fragment.isStacked) {
      // A stack brings its own braces and codes against the base, so it must not land inside the
      // group of the text before it.
      closeGroup();
      OdString stack = u"\\S" + escapedStackHalf(fragment.stackTop());
      const OdChar separator = OdChar(fragment.stackKind);
      const OdChar alignChar = OdChar(fragment.stackAlignChar);
      if (alignChar != 0)
        stack += u"~" + OdString(&alignChar, 1);  // a tolerance lined up on that character
      else if (separator != 0)
        stack += OdString(&separator, 1);
      stack += escapedStackHalf(fragment.stackBottom()) + u";";
      const OdString codes = formatCodesAgainst(fragment, base);
      out += codes.isEmpty() ? stack : u"{" + codes + stack + u"}";
      continue;
    }
    appendAsContents(fragment, out, openGroup, base);
  }
  // The last fragments may have left a group open; without this its brace would stay unmatched.
  closeGroup();
  return out;
}
