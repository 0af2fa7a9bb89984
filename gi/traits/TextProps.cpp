/*
 * Answers questions about a laid-out text fragment and edits its drawn lines. Characters come out
 * of either the contents or the fragment's own `text`, and the two halves of a stack are cut from
 * `text` by offset. The sizing helpers read what measuring stored in the fragment, so measuring
 * has to come before them. Moving a fragment carries its placed lines along. Taking over a
 * strike-through changes the shared style through `edit()`, so other fragments with that style
 * keep theirs.
 */
#include "gi/traits/TextProps.h"
#include <cmath>
#include "platform/ge/OdGe.h"

OdString TextProps::runText() const {
  // Null when the fragment has no run at all; that and a zero length both give an empty string, so
  // the pointer is read only with a positive length.
  const OdChar* chars = runChars();
  return chars && runLength > 0 ? OdString(chars, runLength) : OdString();
}

OdString TextProps::stackTop() const {
  return stackTopLength > 0 ? OdString(text.c_str() + stackTopStart, stackTopLength) : OdString();
}

OdString TextProps::stackBottom() const {
  return stackBottomLength > 0 ? OdString(text.c_str() + stackBottomStart, stackBottomLength)
                               : OdString();
}

bool TextProps::sameFormatting(const TextProps& other, bool /*compareStyleLines*/) const {
  // Only these three flag bits take part in the comparison; a difference in any other flag bit
  // does not by itself make the formatting differ.
  constexpr OdUInt16 kLines =
      OdGiTextStyle::kUnderlined | OdGiTextStyle::kOverlined | OdGiTextStyle::kStriked;
  const OdGiTextStyle& a = textStyle;
  const OdGiTextStyle& b = other.textStyle;
  // Fonts are loaded only when drawn, so the names stand in for the font objects.
  return color == other.color && alignment == other.alignment &&
         (a.flags() & kLines) == (b.flags() & kLines) &&
         std::fabs(a.obliquingAngle() - b.obliquingAngle()) <= OdGeDefaultTol &&
         std::fabs(a.trackingPercent() - b.trackingPercent()) <= OdGeDefaultTol &&
         std::fabs(a.xScale() - b.xScale()) <= OdGeDefaultTol &&
         std::fabs(a.textSize() - b.textSize()) <= OdGeDefaultTol && a.font() == b.font() &&
         a.bigFont() == b.bigFont() && a.fontFileName() == b.fontFileName() &&
         a.bigFontFileName() == b.bigFontFileName() && a.typeface() == b.typeface();
}

double TextProps::fetchClampedMeasure(const TextProps& fragment) {
  const double left = fragment.extMin.x;
  // An `extMin.x` of -0.3 gives 0 for a fragment without the SHX flag and -0.3 for one with it.
  if (left < 0.0 && !(fragment.textStyle->flags() & OdGiTextStyle::kShxFont)) return 0.0;
  return left;
}

double TextProps::trailingGap(const TextProps& fragment) {
  if (fragment.textStyle->isVertical()) return 0.0;
  // With an advance of 10 and ink ending at 9.2 the gap is 0.8; ink that runs past the advance,
  // say to 10.5, counts as no gap.
  const double gap = fragment.advance - fragment.extMax.x;
  return gap > 0.0 ? gap : 0.0;
}

bool TextProps::hasText(const TextProps& fragment) {
  if (fragment.isStacked) return fragment.stackTopLength > 0 || fragment.stackBottomLength > 0;
  return fragment.runLength > 0;
}

double TextProps::lineHeightFor(const TextProps& fragment, bool measuredOnly) {
  if (measuredOnly) return fragment.height;
  if (fragment.isStacked) return fragment.stackHeight;
  const double size = fragment.textStyle->textSize();
  // The larger of nominal size and measured height, so a run of low letters still takes a full
  // line; `heightFor` takes the nominal size alone.
  return size > fragment.height ? size : fragment.height;
}

double TextProps::heightFor(const TextProps& fragment, bool measuredOnly) {
  if (measuredOnly) return fragment.height;
  return fragment.isStacked ? fragment.stackHeight : fragment.textStyle->textSize();
}

void TextProps::transformBy(TextProps& fragment, const OdGeMatrix3d& xform) {
  fragment.position.transformBy(xform);
  auto move = [&](bool has, OdGePoint3d& start, OdGePoint3d& end) {
    // End points without their flag hold no line, so they stay as they are.
    if (!has) return;
    start.transformBy(xform);
    end.transformBy(xform);
  };
  move(fragment.hasUnderline, fragment.underlineStart, fragment.underlineEnd);
  move(fragment.hasOverline, fragment.overlineStart, fragment.overlineEnd);
  move(fragment.hasStrike, fragment.strikeStart, fragment.strikeEnd);
}

void TextProps::takeStrikeThroughLine(TextProps& fragment, const TextProps& source) {
  if (!source.textStyle->isStriked()) return;
  const OdGePoint3d& origin = source.position;
  // With a text size of 2.5 and an origin at y = 10 the line lies at 11.25. Its x range is the one
  // measured for the underline, so the source must be measured and positioned first.
  const double y = source.textStyle->textSize() / 2.0 + origin.y;
  fragment.strikeStart = OdGePoint3d(source.underlineFromX + origin.x, y, origin.z);
  fragment.strikeEnd = OdGePoint3d(source.underlineToX + origin.x, y, origin.z);
  fragment.hasStrike = true;
  // Done last, since `source` may share this style or be the fragment itself, and its flag and
  // size are read above.
  fragment.textStyle.edit().markStrikeThrough(false);
}

OdString TextStack::stackCode(const TextStack& stack) {
  OdString code(u"\\S");
  code += stack.top;
  code += OdString(stack.separator, 1);
  code += stack.bottom;
  code += u";";
  return code;
}

OdString odDegreeSignString() { return OdString(OdChar(176), 1); }
OdString odPlusMinusSignString() { return OdString(OdChar(177), 1); }
