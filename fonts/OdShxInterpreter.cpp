/*
 * Executes a shape's byte codes: runShape finds the shape in the font, steps over the bytes ahead
 * of its commands and feeds each command byte to execute until a zero. Drawing commands move
 * position and gather points in m_currentPolyline, which flushPolyline hands to the glyph, while
 * arcs go through emitArc. Sub-shapes run on the same object and share its pen, scale and position
 * stack; a big font's failed sub-shape is tried again in the linked font by a second interpreter.
 * A change to a command's operands needs the same change in skipCommand, or operand bytes would
 * run as commands.
 */
#include "fonts/OdShxInterpreter.h"
#include <cmath>
#include <numbers>
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

// Moves atan2's range of -pi to pi up to 0 to 2 pi, so that bulgeArc can put two angles in order
// by adding at most one turn.
double angleFrom(const OdGePoint2d& centre, const OdGePoint2d& p) {
  double a = std::atan2(p.y - centre.y, p.x - centre.x);
  if (a < 0) a += 2 * OdaPI;
  return a;
}

// The circle through three points; the caller makes sure they are not collinear.
OdGePoint2d circumcentre(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c) {
  // Zero for collinear points; the division then gives a centre that is not finite, which bulgeArc
  // notices by its radius.
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
          (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

}  // namespace

// The budget pointer aims at this object's own counter. Fallback interpreters receive the pointer,
// so this object has to outlive them.
ShxInterpreter::ShxInterpreter(const OdShxFont& font, OdUInt32 fontFlags, double sx, double sy)
    : scaleX(sx),
      scaleY(sy),
      m_font(&font),
      m_image(&font.image()),
      m_fontFlags(fontFlags),
      m_budget(&m_ownBudget) {
  m_currentPolyline.reserve(10);
}

// Takes over the parent's place in the drawing: the same glyph, position and budget counter, but a
// box, cursor and position stack of its own. The scale stays 1 until drawSubShape sets it.
ShxInterpreter::ShxInterpreter(const ShxInterpreter& parent, const OdShxFont& linked)
    : position(parent.position),
      measure(parent.measure),
      collect(parent.collect),
      props(parent.props),
      glyph(parent.glyph),
      m_font(&linked),
      m_image(&linked.image()),
      m_fontFlags(linked.flags()),
      m_depth(parent.m_depth),  // the fallback counts as nesting, so linked fonts cannot loop
      m_budget(parent.m_budget) {}

bool ShxInterpreter::spend() {
  if (*m_budget == 0) return false;
  --*m_budget;
  return true;
}

OdUInt8 ShxInterpreter::readByte() {
  if (m_cursor >= m_image->size()) throw OdError_InvalidIndex();
  return (*m_image)[m_cursor++];
}

OdResult ShxInterpreter::runShape(OdUInt16 code, OdGePoint2d& endPosition, bool suppressVertical) {
  const ShxShapeEntry* entry = m_font->findShape(code);
  if (!entry) return eKeyNotFound;
  // The outermost run is level one, so with a limit of 4 there is room for three levels of
  // sub-shapes below it.
  if (m_depth >= kMaxDepth) return eKeyNotFound;
  ++m_depth;
  pen = true;
  m_cursor = entry->offset;
  // Steps over the bytes in front of the commands, up to and including the zero that closes them.
  while (readByte() != 0) {
  }
  OdResult result = eOk;
  int countdown = 0;
  for (OdUInt8 command = readByte(); command != 0; command = readByte()) {
    result = execute(command, countdown, suppressVertical);
    // Scales multiplied or divided without end overflow; a shape that gets there is corrupt.
    if (result == eOk && !(std::isfinite(scaleX) && std::isfinite(scaleY) &&
                           std::isfinite(position.x) && std::isfinite(position.y)))
      result = eInvalidInput;
    if (result != eOk) break;
    --countdown;
  }
  // Reached after a failed command too: the end position is reported, the points gathered so far
  // still go to the glyph and the nesting level is given back.
  endPosition = position;
  flushPolyline();
  --m_depth;
  return result;
}

OdResult ShxInterpreter::execute(OdUInt8 command, int& countdown, bool suppressVertical) {
  if (!spend()) return eInvalidInput;
  switch (command) {
    case 1:
      pen = true;
      // runShape lowers this after each command, so the very next command sees 1 and any later one
      // sees 0 or less. That is how case 2 recognises a dot.
      countdown = 2;
      break;
    case 2:
      pen = false;
      if (countdown == 1) {  // a dot: 1 directly followed by 2
        addToBox(position);
        drawn = true;
      }
      break;
    case 3: {
      const OdUInt8 n = readByte();
      if (n == 0) return eInvalidInput;  // dividing the scale by zero: the shape is corrupt
      scaleX /= n;
      scaleY /= n;
      break;
    }
    case 4: {
      const OdUInt8 n = readByte();
      scaleX *= n;
      scaleY *= n;
      break;
    }
    case 5:
      m_positionStack.push_back(position);
      break;
    case 6:
      // A pop without a matching push is ignored and the position stays where it is.
      if (!m_positionStack.empty()) {
        position = m_positionStack.back();
        m_positionStack.pop_back();
      }
      break;
    case 7:
      return drawSubShape();
    case 8:
      beginPolyline(position);
      displace(false);
      break;
    case 9:
      beginPolyline(position);
      while (displace(true)) {
        // execute charged the whole run as one command, so every pair in it is charged here as
        // well.
        if (!spend()) return eInvalidInput;
      }
      break;
    case 10: {
      const OdUInt8 radius = readByte();
      const OdInt8 octant = readSigned();
      octantArc(0, 0, radius, octant);
      break;
    }
    case 11: {
      const OdUInt8 startOffset = readByte();
      const OdUInt8 endOffset = readByte();
      const OdUInt8 high = readByte();
      const OdUInt8 low = readByte();
      const OdInt8 octant = readSigned();
      octantArc(startOffset, endOffset, OdUInt32(high) * 256 + low, octant);
      break;
    }
    case 12:
      bulgeArc();
      break;
    case 13:
      while (bulgeArc()) {
        if (!spend()) return eInvalidInput;
      }
      break;
    case 14:
      // The command after 14 is for vertical text. When it applies, nothing is done here and the
      // loop in runShape executes it as usual; otherwise its bytes have to be consumed.
      if (!((props.flags & GlyphDrawProps::kVertical) && !suppressVertical)) skipCommand();
      break;
    default:
      vector(command);
      break;
  }
  return eOk;
}

// Flushes the pending polyline and starts the next one at p. Most drawing commands start a new
// piece this way, and flushPolyline joins pieces whose ends meet.
void ShxInterpreter::beginPolyline(const OdGePoint2d& p) {
  if (pen || measure) addToBox(p);
  flushPolyline();
  m_currentPolyline.assign(1, OdGePoint3d(p.x, p.y, 0.0));
  position = p;
}

void ShxInterpreter::lineTo(const OdGePoint2d& p) {
  // With the pen up no point is added, so the polyline keeps its lone start point and
  // flushPolyline drops it. Measuring treats the move as drawn.
  if (pen || measure) {
    addToBox(p);
    m_currentPolyline.emplace_back(p.x, p.y, 0.0);
  }
  position = p;
}

void ShxInterpreter::flushPolyline() {
  if (m_currentPolyline.size() > 1) {
    drawn = true;
    if (collect && glyph) {
      const OdGePoint3d& first = m_currentPolyline.front();
      // Points and counts grow together, so a glyph with points also has a last count to extend.
      // Joining leaves out the shared point: a two-point piece added to a polyline of 5 makes it
      // 6.
      const bool joins = !glyph->points.empty() &&
                         std::fabs(glyph->points.back().x - first.x) <= OdGeDefaultTol &&
                         std::fabs(glyph->points.back().y - first.y) <= OdGeDefaultTol;
      if (joins) {
        glyph->points.insert(glyph->points.end(), m_currentPolyline.begin() + 1,
                             m_currentPolyline.end());
        glyph->counts.back() += OdInt32(m_currentPolyline.size() - 1);
      } else {
        glyph->points.insert(glyph->points.end(), m_currentPolyline.begin(),
                             m_currentPolyline.end());
        glyph->counts.push_back(OdInt32(m_currentPolyline.size()));
      }
    }
  }
  m_currentPolyline.clear();
}

// Takes a counter-clockwise sweep from a0 up to a1, in radians. a1 may lie beyond 2 pi, but it
// must not be below a0, so callers order the angles first.
void ShxInterpreter::emitArc(const OdGePoint2d& centre, double a0, double a1, double radius) {
  if (!(pen || measure)) return;
  if (!(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(a0) &&
        std::isfinite(a1) && std::isfinite(radius)))
    return;
  // The exact box: both ends and every quadrant point the sweep passes.
  addToBox(centre + OdGeVector2d(radius * std::cos(a0), radius * std::sin(a0)));
  addToBox(centre + OdGeVector2d(radius * std::cos(a1), radius * std::sin(a1)));
  // A sweep from 45 to 225 degrees starts at k = 1 and adds the points at 90 and 180 degrees. The
  // second bound keeps the walk to a few steps however far away a1 is.
  for (int k = int(std::ceil(a0 / (OdaPI / 2))); k * (OdaPI / 2) <= a1 && k < int(a0 / (OdaPI / 2)) + 9;
       ++k) {
    const double a = k * (OdaPI / 2);
    addToBox(centre + OdGeVector2d(radius * std::cos(a), radius * std::sin(a)));
  }
  drawn = true;
  flushPolyline();
  if (collect && glyph) {
    // A full turn starts and ends at the same point, so three points could not describe it; it is
    // stored as a circle.
    if (std::fabs((a1 - a0) - 2 * OdaPI) > OdGeDefaultTol) {
      const OdGePoint2d start = centre + OdGeVector2d(radius * std::cos(a0), radius * std::sin(a0));
      const OdGePoint2d end = centre + OdGeVector2d(radius * std::cos(a1), radius * std::sin(a1));
      const double half = (a1 - a0) / 2;
      const OdGeVector2d s = start - centre;
      // Turning the start vector by half the sweep gives a point that is surely on the drawn side,
      // which the chord's midpoint could not tell.
      const OdGePoint2d middle = centre + OdGeVector2d(s.x * std::cos(half) - s.y * std::sin(half),
                                                       s.x * std::sin(half) + s.y * std::cos(half));
      glyph->arcs.push_back({start, middle, end});
    } else {
      glyph->circles.push_back({centre, radius});
    }
  }
}

void ShxInterpreter::vector(OdUInt8 command) {
  static constexpr double kDx[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
  static constexpr double kDy[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};
  // The high four bits are the length and the low four the direction: 0x24 is length 2 in
  // direction 4, straight up by 2 units before scaling. The diagonals are not normalised, so
  // direction 2 moves a full unit on both axes.
  const double length = command >> 4;
  const int direction = command & 0x0F;
  beginPolyline(position);
  position.x += kDx[direction] * length * scaleX;
  position.y += kDy[direction] * length * scaleY;
  lineTo(position);
}

bool ShxInterpreter::displace(bool untilZero) {
  const OdInt8 dx = readSigned();
  const OdInt8 dy = readSigned();
  // Only a run ends at a zero pair. For the single displacement of command 8 it is an ordinary
  // move of no length.
  if (untilZero && dx == 0 && dy == 0) return false;
  position.x += dx * scaleX;
  position.y += dy * scaleY;
  lineTo(position);
  return true;
}

void ShxInterpreter::octantArc(OdUInt8 startOffset, OdUInt8 endOffset, OdUInt32 radius,
                               OdInt8 octant) {
  const bool clockwise = octant < 0;
  // The sign gives the direction of travel and the remaining bits the octants. Byte 0x94 reads as
  // -108, and without the sign bit it is 0x14: start at octant 1 and go four octants clockwise.
  const int o = clockwise ? (octant & 0x7F) : octant;
  const int s = o >> 4;
  int n = o & 0x0F;
  if (n == 0) n = 8;
  // With an end offset the last octant is only partly drawn. Start octant 1, count 2 and end
  // offset 128 give e = 2 going counter-clockwise, so the arc ends at 2.5 octants, or 112.5
  // degrees.
  if (endOffset != 0) n -= 1;
  double a, b;
  if (!clockwise) {
    int e = s + n;
    if (e >= 8) e -= 8;
    a = (s + startOffset / 256.0) * OdaPI / 4;
    b = (e + endOffset / 256.0) * OdaPI / 4;
  } else {
    int e = s - n;
    if (e < 0) e += 8;
    a = (s - startOffset / 256.0) * OdaPI / 4;
    b = (e - endOffset / 256.0) * OdaPI / 4;
  }
  const double rx = radius * scaleX, ry = radius * scaleY;
  // The current position is the arc's start point, so the centre is found by going back along the
  // radius at angle a.
  const OdGePoint2d centre(position.x - rx * std::cos(a), position.y - ry * std::sin(a));
  double lo = clockwise ? b : a;
  double hi = clockwise ? a : b;
  // A count of 8 octants brings the end angle back to the start, and this turns the empty sweep
  // into a full circle.
  if (lo >= hi) hi += 2 * OdaPI;
  const bool savedPen = pen;
  // emitArc draws nothing with the pen up, so the pen is put down for the call. It is restored
  // before beginPolyline, which looks at it too.
  pen = true;
  emitArc(centre, lo, hi, rx);
  pen = savedPen;
  beginPolyline(OdGePoint2d(centre.x + rx * std::cos(b), centre.y + ry * std::sin(b)));
}

bool ShxInterpreter::bulgeArc() {
  const OdInt8 dx = readSigned();
  const OdInt8 dy = readSigned();
  const double x = dx * scaleX, y = dy * scaleY;
  // Returns before the bulge byte is read, because the pair that closes a run has none.
  if (x == 0 && y == 0) return false;
  const OdInt8 bulge = readSigned();
  if (bulge == 0) {
    beginPolyline(position);
    lineTo(OdGePoint2d(position.x + x, position.y + y));
    return true;
  }
  const OdGePoint2d s = position;
  const OdGePoint2d e(s.x + x, s.y + y);
  const double chord = std::hypot(x, y);
  // The height of the arc above its chord. A bulge of 127 gives half the chord, a semicircle: from
  // (0,0) to (10,0) the apex is (5,-5), to the right of the direction of travel, and the sweep
  // runs from 180 to 360 degrees.
  const double h = chord * bulge / 254.0;
  double direction;
  if (s.x == e.x) {
    direction = s.y < e.y ? OdaPI / 2 : -OdaPI / 2;
  } else {
    direction = std::atan(y / x);
    if (e.x < s.x) direction += OdaPI;
  }
  const double t = direction - OdaPI / 2;
  const OdGePoint2d apex((s.x + e.x) / 2 + h * std::cos(t), (s.y + e.y) / 2 + h * std::sin(t));
  const OdGePoint2d centre = circumcentre(s, apex, e);
  const double radius = std::hypot(s.x - centre.x, s.y - centre.y);
  if (!std::isfinite(radius)) {
    // A chord too short to place a circle on: draw it straight.
    beginPolyline(s);
    lineTo(e);
    return true;
  }
  double start = angleFrom(centre, s), end = angleFrom(centre, e);
  // emitArc sweeps counter-clockwise, so an arc with a negative bulge is handed over from its end
  // to its start.
  if (h < 0) std::swap(start, end);
  if (end < start) end += 2 * OdaPI;
  const bool savedPen = pen;
  pen = true;
  emitArc(centre, start, end, radius);
  pen = savedPen;
  beginPolyline(e);
  return true;
}

OdResult ShxInterpreter::drawSubShape() {
  const bool bigFont = m_fontFlags & kOdFontBig;
  bool extended = false;
  OdUInt16 number;
  double savedScaleX = scaleX, savedScaleY = scaleY;
  OdGePoint2d savedPosition = position;
  if (bigFont) {
    number = readByte();
    if (number == 0) {
      extended = true;
      const OdUInt8 high = readByte();
      number = OdUInt16(high * 256 + readByte());
      const OdInt8 ox = readSigned(), oy = readSigned(), w = readSigned(), hgt = readSigned();
      position.x += ox;
      position.y += oy;
      // The sub-shape's own size replaces the current scale instead of multiplying it: a width of
      // 8 in a font of width 16 gives 0.5. A font width of zero leaves the scale as it was.
      if (m_font->bigWidth() != 0) scaleX = double(w) / m_font->bigWidth();
      if (m_font->bigHeight() != 0) scaleY = double(hgt) / m_font->bigHeight();
    }
  } else if (m_fontFlags & kOdFontUnifont) {
    const OdUInt8 high = readByte();
    number = OdUInt16(high * 256 + readByte());
  } else {
    number = readByte();
  }
  const bool suppressVertical = !bigFont || extended;
  // runShape moves this object's cursor into the sub-shape, so the place after the operands is
  // kept for the return.
  m_pcStack.push_back(m_cursor);
  OdGePoint2d end;
  OdResult result = runShape(number, end, suppressVertical);
  // Depth and budget pass to the fallback, so a call that failed by nesting too deep or by a spent
  // budget fails there again.
  if (result != eOk && bigFont && m_font->linkedFont()) {
    const OdShxFont& linked = *m_font->linkedFont();
    ShxInterpreter fallback(*this, linked);
    auto usable = [](double above) { return std::fabs(above) <= OdGeDefaultTol ? 1.0 : above; };
    // Brings the linked font's characters to this font's height: 8 above the baseline here and 16
    // there give 0.5. A height of about zero counts as 1, which avoids dividing by it.
    const double k = usable(m_font->getAbove()) / usable(linked.getAbove());
    fallback.scaleX = scaleX * k;
    fallback.scaleY = scaleY * k;
    result = fallback.runShape(number, end, suppressVertical);
    box.addExt(fallback.box);
    position = end;
    drawn = fallback.drawn;
  }
  m_cursor = m_pcStack.back();
  m_pcStack.pop_back();
  // Only the extended form is undone. After a plain call the caller goes on from the sub-shape's
  // end position and scale.
  if (extended) {
    scaleX = savedScaleX;
    scaleY = savedScaleY;
    position = savedPosition;
  }
  return result;
}

void ShxInterpreter::skipCommand() {
  OdUInt8 command = readByte();
  while (command == 14) command = readByte();  // each further 14 skips the command after it
  switch (command) {
    case 3:
    case 4:
      readByte();
      break;
    case 7:
      readByte();
      // A unifont sub-shape number takes two bytes, as in drawSubShape.
      if (m_fontFlags & kOdFontUnifont) readByte();
      break;
    case 8:
    case 10:
      readByte();
      readByte();
      break;
    case 9:
      // Runs until the closing zero pair. If there is none, readByte ends the loop by throwing at
      // the end of the image.
      for (;;) {
        const OdUInt8 dx = readByte(), dy = readByte();
        if (dx == 0 && dy == 0) break;
      }
      break;
    case 11:
      for (int i = 0; i < 5; ++i) readByte();
      break;
    case 12:
      for (int i = 0; i < 3; ++i) readByte();
      break;
    case 13:
      for (;;) {
        const OdUInt8 dx = readByte(), dy = readByte();
        if (dx == 0 && dy == 0) break;
        readByte();
      }
      break;
    default:
      break;
  }
}
