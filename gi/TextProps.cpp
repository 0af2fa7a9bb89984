/*
 * Answers layout questions about a text fragment from figures it already holds, and edits a
 * fragment when it is transformed or takes over another's strike-through. Nothing here measures
 * text, so the lengths, heights and ink box must be filled in before the sizing helpers are asked.
 * A stacked fragment is judged by its stack fields, an unstacked one by its text length and size.
 */
#include "gi/TextProps.h"

namespace kx::gi {

double TextProps::fetchClampedMeasure(const TextProps& fragment) {
  const double left = fragment.inkMin.x;
  if (left < 0.0 && !(fragment.flags() & OdGiTextStyle::kShxFont)) return 0.0;
  return left;
}

double TextProps::trailingGap(const TextProps& fragment) {
  if (fragment.isVertical()) return 0.0;
  // An advance end of 10 with ink up to 9.2 leaves 0.8; ink up to 10.3 overhangs and gives 0, not
  // a negative gap.
  const double gap = fragment.advanceEnd - fragment.inkMax.x;
  return gap > 0.0 ? gap : 0.0;
}

bool TextProps::hasText(const TextProps& fragment) {
  if (fragment.stacked) return fragment.stackTopLength > 0 || fragment.stackBottomLength > 0;
  return fragment.textLength > 0;
}

double TextProps::lineHeightFor(const TextProps& fragment, bool measuredOnly) {
  if (measuredOnly) return fragment.measuredHeight;
  if (fragment.stacked) return fragment.stackHeight;
  // The larger value wins, so ink taller than the nominal size widens the line: size 2.5 measured
  // at 3.1 gives 3.1, where heightFor still answers 2.5.
  return fragment.textSize() > fragment.measuredHeight ? fragment.textSize()
                                                       : fragment.measuredHeight;
}

double TextProps::heightFor(const TextProps& fragment, bool measuredOnly) {
  if (measuredOnly) return fragment.measuredHeight;
  return fragment.stacked ? fragment.stackHeight : fragment.textSize();
}

void TextProps::transformBy(TextProps& fragment, const OdGeMatrix3d& xform) {
  fragment.position.transformBy(xform);
  for (Line* line : {&fragment.underline, &fragment.overline, &fragment.strikeThrough}) {
    if (!line->present) continue;
    line->start.transformBy(xform);
    line->end.transformBy(xform);
  }
}

void TextProps::takeStrikeThroughLine(TextProps& fragment, const TextProps& source) {
  if (!source.isStriked()) return;
  const OdGePoint3d& origin = source.position;
  // The line is laid parallel to the x axis, so a rotation has to come afterwards through
  // transformBy, which moves it once present is set.
  const double y = source.textSize() / 2.0 + origin.y;
  fragment.strikeThrough.start = OdGePoint3d(source.strikeThroughStart + origin.x, y, origin.z);
  fragment.strikeThrough.end = OdGePoint3d(source.strikeThroughEnd + origin.x, y, origin.z);
  fragment.strikeThrough.present = true;
  fragment.markStrikeThrough(false);
}

OdString TextStack::stackCode(const TextStack& stack) {
  OdString code(u"\\S");
  code += stack.top;
  code += OdString(stack.separator, 1);
  code += stack.bottom;
  code += u";";
  return code;
}

}  // namespace kx::gi

OdString odDegreeSignString() { return OdString(OdChar(176), 1); }
OdString odPlusMinusSignString() { return OdString(OdChar(177), 1); }
