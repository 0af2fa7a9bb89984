/*
 * Measures stacked text and places its two halves. odMeasureMTextStack measures each half with
 * measureStackHalf and combines the boxes by the kind of stack: "#" sets the halves side by side,
 * other kinds set them one above the other. odSplitMTextStack then turns those metrics and the
 * stack's position into two ordinary fragments and, for some kinds, a bar. The two share the same
 * gaps, h/3 between the halves with the bar in its middle, so a change to one must be made in the
 * other. The metrics must come from the same stack, and its position must be set before the split.
 */
#include "db/annotation/mtext/OdMTextStacks.h"
#include <algorithm>
#include <cmath>
#include "gi/OdGiContext.h"
#include "gi/OdGiTextServices.h"

namespace {
// Serves both as an angle in radians and as a length, for telling a real slant or shift from
// rounding noise.
constexpr double kStackTolerance = 1e-10;
// The slant of a diagonal stack's bar.
constexpr double kDiagonalBarAngle = 0.959931;  // 55 degrees

// One half of a stack as measured: where its ink starts and ends, the room it takes, its height,
// and what a slanted decoration adds on either side.
struct StackHalfBox {
  double advance = 0.0;
  double width = 0.0;
  double inkWidth = 0.0;
  double height = 0.0;
  double minX = 0.0, maxX = 0.0;
  // Signed amounts: the left one is zero or negative and is added to minX, the right one is zero
  // or positive.
  double obliqueLeft = 0.0, obliqueRight = 0.0;
};

bool stackStyleDecorated(const OdGiTextStyle& style) {
  return style.isUnderlined() || style.isOverlined() || style.isStriked();
}

// Measures characters of a half raw (percent codes are already signs), as any fragment of the
// line is measured: the room it takes is the larger of its advance and its ink's right end; SHX
// glyphs do not reach left of the pen, and trailing blanks add room but no ink.
StackHalfBox measureStackHalf(OdGiContext* context, const OdGiTextStyle& style, const OdChar* chars,
                              int length) {
  StackHalfBox box;
  // An empty half keeps all its zeros, and the split later reads an ink width of 0 as a half
  // without ink.
  if (length <= 0) return box;
  OdGePoint3d low, high, end;
  if (context)
    context->textExtentsBox(style, chars, length, OdGiTextServices::kRawText, low, high, &end);
  // A measurement that leaves all three of these values at zero counts as none. Four characters of
  // height 2.5 and width scale 1 are then taken as 4 * 2.5 * 0.8 = 8 wide, starting at 0.
  if (!context || (end.x == 0.0 && high.x == 0.0 && high.y == 0.0)) {
    // A context that cannot measure: a plain estimate, as for the words of the line.
    box.advance = box.width = box.maxX = box.inkWidth =
        length * style.textSize() * style.xScale() * 0.8;
    box.height = style.textSize();
    return box;
  }
  const bool shx = style.isShxFont();
  box.advance = end.x;
  box.minX = low.x;
  box.maxX = high.x;
  box.height = high.y - low.y;
  if (shx) {
    if (chars[0] != u' ') box.minX = std::max(low.x, 0.0);
    box.advance = std::max(box.advance, box.maxX);
  }
  box.width = std::max(box.advance, box.maxX);
  // A leading no-break space has no ink of its own, so the box is made to start at the pen and the
  // space keeps its room.
  if (chars[0] == OdChar(0x00A0)) box.minX = 0.0;
  box.inkWidth = box.maxX - box.minX;
  // Only plain trailing blanks are passed over. With "12  " the second measurement covers "12", so
  // maxX ends at the 2. A half of blanks alone has inked at 0 and keeps its first measurement.
  int inked = length;
  while (inked > 0 && chars[inked - 1] == u' ') --inked;
  if (inked > 0 && inked < length) {
    OdGePoint3d inkLow, inkHigh;
    context->textExtentsBox(style, chars, inked, OdGiTextServices::kRawText, inkLow, inkHigh);
    box.maxX = inkHigh.x;
  }
  const double oblique = style.obliquingAngle();
  const bool slanted = std::fabs(oblique) > kStackTolerance;
  if (!shx && slanted) box.minX = 0.0;
  // Lines drawn with slanted text lean with it, so the box grows by the lean over one text height:
  // 15 degrees at height 2.5 gives about 0.67. A backward slant goes to the left side.
  if (slanted && stackStyleDecorated(style)) {
    const double s = std::tan(oblique) * style.textSize();
    if (s < 0.0)
      box.obliqueLeft = s;
    else
      box.obliqueRight = shx ? std::max(0.0, box.maxX - box.advance) : s;
    if (!shx) box.width += std::fabs(s);
  }
  return box;
}

StackHalfBox measureStackHalf(OdGiContext* context, const OdGiTextStyle& style,
                              const OdString& half) {
  return measureStackHalf(context, style, half.c_str(), half.getLength());
}

// Works on a copy of the style with the slant removed; comparing its extents with the slanted ones
// shows how far the slant moved the ink.
StackHalfBox measureStackHalfUpright(OdGiContext* context, const OdGiTextStyle& style,
                                     const OdString& half) {
  OdGiTextStyle upright = style;
  upright.assignObliqueAngle(0.0);
  return measureStackHalf(context, upright, half);
}
}  // namespace

OdMTextStackMetrics odMeasureMTextStack(OdGiContext* context, const TextProps& stack) {
  OdMTextStackMetrics m;
  OdGiTextStyle style = stack.textStyle;
  // The halves stand upright in vertical text too; its layout turns the stack as a whole.
  style.markVertical(false);
  const double h = style.textSize();
  const OdString top = stack.stackTop(), bottom = stack.stackBottom();
  StackHalfBox upper = measureStackHalf(context, style, top);
  StackHalfBox lower = measureStackHalf(context, style, bottom);
  m.stackTopInkWidth = upper.inkWidth;
  m.stackTopWidth = upper.width;
  m.stackTopHeight = upper.height;
  m.stackTopMinX = upper.minX;
  m.stackTopMaxX = upper.maxX;
  m.stackBottomInkWidth = lower.inkWidth;
  m.stackBottomWidth = lower.width;
  m.stackBottomHeight = lower.height;
  m.stackBottomMinX = lower.minX;
  // For "#" stacks this sum stays as it is; the other kinds add the gap between the halves further
  // down.
  m.stackHeight = upper.height + lower.height;

  const bool shx = style.isShxFont();
  const double oblique = style.obliquingAngle();
  const bool slanted = std::fabs(oblique) > kStackTolerance;
  // The sideways lean over one text height, negative for a backward slant.
  const double t = slanted ? std::tan(oblique) * h : 0.0;
  if (stack.stackKind != u'#') {
    // Lined up on a character: each half measured up to and with its first one.
    double alignedWidth = 0.0, extraWidth = 0.0;
    // Both halves must hold the character; if either lacks it, no shift is made and the halves
    // stay left-aligned.
    const int topAt = stack.stackAlignChar ? top.find(OdChar(stack.stackAlignChar)) : -1;
    const int bottomAt = stack.stackAlignChar ? bottom.find(OdChar(stack.stackAlignChar)) : -1;
    if (topAt >= 0 && bottomAt >= 0) {
      // Take "+0.05" over "-12.3" lined up on the point, each character 1 wide: a is 3 and b is 4,
      // so the shift is -1 and the upper half moves right by 1. The aligned width is max(2, 1) + 4
      // = 6, one more than either half, and that 1 becomes extraWidth.
      const double a = measureStackHalf(context, style, top.c_str(), topAt + 1).width;
      const double b = measureStackHalf(context, style, bottom.c_str(), bottomAt + 1).width;
      m.stackAlignShift = a - b;
      if (std::fabs(m.stackAlignShift) > kStackTolerance) {
        alignedWidth = std::max(upper.width - a, lower.width - b) + std::max(a, b);
        extraWidth = std::max(0.0, alignedWidth - std::max(upper.width, lower.width));
      }
    }
    m.stackInkWidth = m.inkWidth = std::max(upper.inkWidth, lower.inkWidth);
    const bool upperWider = upper.width > lower.width;
    // The room is counted from where the wider half's ink starts, not from its pen.
    m.width = std::max(upper.width, lower.width) - (upperWider ? upper.minX : lower.minX);
    m.maxX = std::max(lower.maxX, m.stackTopMaxX);
    if (slanted && !shx) {
      const double upperInk = upper.inkWidth + upper.obliqueRight - upper.obliqueLeft;
      const double lowerInk = lower.inkWidth + lower.obliqueRight - lower.obliqueLeft;
      m.stackTopMinX += upper.obliqueLeft;
      m.stackBottomMinX += lower.obliqueLeft;
      const double larger = std::max(upperInk, lowerInk);
      m.width = std::fabs(t) + larger;
      m.stackInkWidth = m.inkWidth = larger;
    } else if (slanted) {
      // SHX glyphs lean by their own shapes: the wider half upright shows how far.
      const StackHalfBox upright =
          measureStackHalfUpright(context, style, upperWider ? top : bottom);
      // The upright box gives the unslanted edge: a forward slant runs from the upright left edge
      // to the slanted right end, and a backward one takes off what the right end lost.
      const double widerMaxX = upperWider ? upper.maxX : lower.maxX;
      if (t >= 0.0)
        m.width = widerMaxX - upright.minX;
      else
        m.width = std::max(upper.width, lower.width) + std::fabs(t) -
                  std::min(m.stackTopMinX, m.stackBottomMinX) - (upright.maxX - widerMaxX);
    }
    // Shifting one half can make the pair wider than either half, so the aligned width is a lower
    // bound.
    m.width = std::max(alignedWidth, m.width);
    m.inkWidth += extraWidth;
    m.maxX += extraWidth;
    // The gap between the halves. The split puts half of it, h/6, on each side of the meeting
    // line.
    m.stackHeight += h / 3.0;
  } else {
    m.stackInkWidth = m.inkWidth = upper.width + lower.inkWidth;
    m.width = h / 3.0 + (m.stackTopMaxX - m.stackTopMinX) + lower.width - m.stackBottomMinX;
    if (slanted) {
      StackHalfBox upright;
      double c = 0.0;
      // A backward slant pulls the lower half's right end to the left; c is that distance, and the
      // SHX width below takes it off again.
      if (t < 0.0) {
        upright = measureStackHalfUpright(context, style, bottom);
        c = upright.maxX - lower.maxX;
      }
      // The edges are widened by the lean before the widths are computed from them, so these
      // adjustments must stay ahead of the m.width lines.
      if (!shx) {
        m.stackTopMinX += upper.obliqueLeft;
        m.stackBottomMinX += lower.obliqueLeft;
        if (t >= 0.0) {
          m.stackTopMaxX += t;
          m.width = h * 1.4 / 12.0 + (t + lower.maxX - m.stackBottomMinX) + h / 3.0 +
                    (m.stackTopMaxX - m.stackTopMinX);
        } else {
          m.width = (m.stackTopMaxX - m.stackTopMinX) + h / 3.0 + (lower.maxX - m.stackBottomMinX) +
                    h * 1.4 / 3.0;
        }
      } else {
        const double d = t >= 0.0 ? lower.maxX - m.stackBottomMinX
                                  : (upright.advance - m.stackBottomMinX - t) - c;
        m.width = h / 3.0 + (m.stackTopMaxX - m.stackTopMinX) + d;
      }
    }
    m.maxX = m.width;
  }
  // Taken before the two lines below reset the halves' starts, so the stack's box still begins at
  // the measured ink.
  m.minX = std::min(m.stackTopMinX, m.stackBottomMinX);
  // A half that begins with a blank is placed by its pen instead of its ink; otherwise the split
  // would subtract the blank's room and shift the characters left.
  if (!top.isEmpty() && top[0] == u' ') m.stackTopMinX = 0.0;
  if (!bottom.isEmpty() && bottom[0] == u' ') m.stackBottomMinX = 0.0;
  return m;
}

// The outputs are overwritten while the stack is still being read, so neither of them may be the
// stack itself.
void odSplitMTextStack(const TextProps& stack, const OdMTextStackMetrics& m, TextProps& upper,
                       TextProps& lower, std::optional<OdMTextStackBar>& bar) {
  bar.reset();
  const double x = stack.position.x, y = stack.position.y, z = stack.position.z;
  const double h = stack.textStyle->textSize();
  const double middle = y + m.stackHeight / 2.0;
  for (TextProps* half : {&upper, &lower}) {
    *half = stack;
    half->isStacked = false;
    half->stackKind = half->stackAlignChar = 0;
    half->stackTopStart = half->stackTopLength = 0;
    half->stackBottomStart = half->stackBottomLength = 0;
    if (half->textStyle->isVertical()) half->textStyle.edit().markVertical(false);
    half->hasUnderline = half->hasOverline = half->hasStrike = false;
  }
  // Read from the stack and not from the copies, whose start and length fields have just been
  // cleared.
  upper.text = stack.stackTop();
  lower.text = stack.stackBottom();
  for (TextProps* half : {&upper, &lower}) {
    // Each half now owns its characters, so the pointers copied from the stack's run and source
    // are dropped and the length is that of the new text.
    half->run = nullptr;
    half->runInText = true;
    half->runLength = half->text.getLength();
    half->source = nullptr;
    half->sourceLength = 0;
  }

  if (stack.stackKind != u'#') {
    const bool fraction = stack.stackKind == u'/';
    // Where the halves meet: the stack's middle, unless one half has no ink and the line
    // alignment puts the other on the baseline or under the line's top.
    double r = middle;
    // With h = 3 and both halves 3 high, the height is 7 and the middle is y + 3.5: the lower half
    // then stands on y and the upper on y + 4. When a half has no ink, these cases choose r so
    // that the lower one lands with its baseline or its top on y.
    if (stack.alignment == 2) {
      if (m.stackBottomInkWidth == 0.0 || m.stackTopInkWidth == 0.0) r = y + h / 6.0;
    } else if (stack.alignment == 0) {
      if (m.stackBottomInkWidth == 0.0)
        r = y + h / 6.0;
      else if (m.stackTopInkWidth == 0.0)
        r = y + h / 6.0 + m.stackBottomHeight;
    }
    // A fraction centres each half in the wider ink: with 4 for the stack and 2 for this half it
    // starts at x + 1. Subtracting the half's minX puts its ink, not its pen, at that place.
    const double lowerStart =
        fraction ? x + m.stackInkWidth / 2.0 - m.stackBottomInkWidth / 2.0 : x;
    lower.position.set(lowerStart - m.stackBottomMinX, r - h / 6.0 - m.stackBottomHeight, z);
    const double upperStart = fraction ? x + m.stackInkWidth / 2.0 - m.stackTopInkWidth / 2.0 : x;
    // The upper baseline is half a gap above the middle, unless the lower half has no height; then
    // it is a fixed h/3 above y.
    const double rise = m.stackBottomHeight != 0.0 || stack.alignment == 1
                            ? h / 6.0 + m.stackHeight / 2.0
                            : h / 3.0;
    upper.position.set(upperStart - m.stackTopMinX, y + rise, z);
    if (fraction)
      bar = OdMTextStackBar{OdGePoint3d(x, r, z), OdGePoint3d(x + m.stackInkWidth, r, z)};
    // The half that falls short is always moved to the right, so neither goes left of the stack's
    // start.
    if (stack.stackAlignChar != 0 && std::fabs(m.stackAlignShift) > kStackTolerance) {
      if (m.stackAlignShift > 0.0)
        lower.position.x += m.stackAlignShift;
      else
        upper.position.x -= m.stackAlignShift;
    }
  } else {
    // Side by side, the lower half stands on y and the upper on the middle, which is y + h when
    // both are h high. If one half is empty, the other is moved by h/6.
    const bool upperEmpty = stack.stackTopLength == 0, lowerEmpty = stack.stackBottomLength == 0;
    const double upperWidth = m.stackTopMaxX - m.stackTopMinX;
    upper.position.set(x - m.stackTopMinX, middle + (lowerEmpty ? h / 6.0 : 0.0), z);
    lower.position.set(x + h / 3.0 + upperWidth - m.stackBottomMinX,
                       y - (upperEmpty ? h / 6.0 : 0.0), z);
    const OdGePoint3d centre(x + upperWidth + h / 6.0,
                             middle + (upperEmpty || lowerEmpty ? h / 6.0 : 0.0), z);
    // Reaches h from the centre, so the whole bar is 2h long. The centre lies h/6 past the upper
    // half, in the middle of the h/3 gap.
    const OdGeVector3d half(h * std::cos(kDiagonalBarAngle), h * std::sin(kDiagonalBarAngle), 0.0);
    bar = OdMTextStackBar{centre - half, centre + half};
  }
}
