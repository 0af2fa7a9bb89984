// The binary side of the W2D reader: the header, the single-byte opcodes and the extended
// binary opcodes ("{" size opcode payload "}"). The ASCII opcodes are in W2dAsciiOpcodes.cpp.
#include "dwfimport/W2dReader.h"

#include <algorithm>
#include <cstring>
#include "dwfimport/W2dAsciiOpcodes.h"
#include "dwfimport/W2dOpcodes.h"

namespace TD_DWF_IMPORT {

// Turns the bytes of a W2D stream into calls on a sink. read() checks the header, resets the
// drawing state and loops over readOpcode(), which consumes an opcode with its operands and then
// changes m_rendition, moves the current point or hands an object to m_sink. The integer readers
// call need() before they advance m_pos, so a truncated operand ends in a W2dFormatError. Points
// are deltas added to m_current, which makes the order of decoding matter: a skipped or reordered
// operand shifts what follows.
W2dHeader parseW2dHeader(std::span<const std::uint8_t> b) {
  W2dHeader header;
  // The comparisons and digit tests below index up to b[11]. A refused header keeps version 0,
  // which read() takes as "no header".
  if (b.size() < 12) return header;
  const bool w2d = std::memcmp(b.data(), "(W2D V", 6) == 0;
  const bool dwf = std::memcmp(b.data(), "(DWF V", 6) == 0;
  if (!w2d && !dwf) return header;
  const auto digit = [&](int i) { return b[i] >= '0' && b[i] <= '9'; };
  if (!digit(6) || !digit(7) || b[8] != '.' || !digit(9) || !digit(10) || b[11] != ')')
    return header;
  header.isW2d = w2d;
  // "06.01" gives 0 * 1000 + 6 * 100 + 0 * 10 + 1 = 601. "00.00" gives 0 and is therefore refused
  // by read() as well.
  header.version = (b[6] - '0') * 1000 + (b[7] - '0') * 100 + (b[9] - '0') * 10 + (b[10] - '0');
  return header;
}

W2dReader::W2dReader(std::span<const std::uint8_t> stream, W2dSink& sink)
    : m_bytes(stream), m_sink(sink) {}

// The offset is m_pos at the time of the call. The integer readers check before they move, so it
// is the start of the value that did not fit.
void W2dReader::fail(const std::string& what) const {
  throw W2dFormatError("W2D stream: " + what + " at offset " + std::to_string(m_pos));
}

// Comparing with remaining() avoids the overflow that m_pos + count could have; it relies on m_pos
// never passing the end of m_bytes.
void W2dReader::need(std::size_t count) const {
  if (count > remaining()) fail(kW2dPastTheEnd);
}

std::uint8_t W2dReader::byte() {
  need(1);
  return m_bytes[m_pos++];
}

std::uint16_t W2dReader::u16() {
  need(2);
  // Low byte first: 34 12 gives 0x1234.
  const std::uint16_t v = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
  m_pos += 2;
  return v;
}

std::int16_t W2dReader::i16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t W2dReader::u32() {
  need(4);
  std::uint32_t v = 0;
  // Starts at the highest byte and shifts down to the lowest: 78 56 34 12 gives 0x12345678.
  for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_pos + static_cast<std::size_t>(i)];
  m_pos += 4;
  return v;
}

std::int32_t W2dReader::i32() { return static_cast<std::int32_t>(u32()); }

void W2dReader::read() {
  const W2dHeader header = parseW2dHeader(m_bytes);
  if (header.version == 0) fail("no W2D header");
  m_pos = 12;
  // Relative points and node steps count from zero at the start of a stream, and an empty colour
  // map sends index lookups to the default colours.
  m_rendition = W2dRendition{};
  m_current = {};
  m_lastNode = 0;
  m_colorMap.clear();
  // The 1 added keeps the step above zero for streams under 200 bytes; 10000 bytes give a step of
  // 51.
  const std::size_t progressStep = m_bytes.size() / 200 + 1;
  m_progressNext = 0;
  while (!m_ended && !atEnd()) {
    if (m_progress.progress && m_pos >= m_progressNext) {
      m_progress.bytesRead(m_pos);
      m_progressNext = m_pos + progressStep;
    }
    if (!readOpcode()) break;
  }
  m_progress.bytesRead(m_bytes.size());
}

std::string W2dReader::cutShort() const {
  if (m_ended) return {};
  return "W2D stream: the stream ends before its (EndOfDWF) at offset " +
         std::to_string(m_bytes.size());
}

// 05 gives 5, while 00 2C 01 gives 300 + 256 = 556. The result is never 0 and at most 65791, so a
// caller gets at least one item.
std::size_t W2dReader::pointCount() {
  const std::size_t count = byte();
  return count != 0 ? count : std::size_t{u16()} + 256;
}

// Moves m_current and returns it, so the next point, even one of a later opcode, is counted from
// here. x and y are read in separate statements because their order in the stream is fixed.
W2dPoint W2dReader::relativePoint(bool wide) {
  // Relative coordinates wrap as the 32-bit logical space does.
  const std::int64_t dx = wide ? i32() : i16();
  const std::int64_t dy = wide ? i32() : i16();
  // The sum is taken in 64 bits, where it cannot overflow, and then cut to its low 32 bits:
  // 2147483647 + 1 becomes -2147483648.
  m_current.x = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_current.x + dx));
  m_current.y = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_current.y + dy));
  return m_current;
}

void W2dReader::relativePoints(std::size_t count, bool wide, std::vector<W2dPoint>& points) {
  // The count is checked against the bytes left before anything is reserved.
  need(count * (wide ? 8 : 4));
  points.clear();
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) points.push_back(relativePoint(wide));
}

void W2dReader::binaryPoints(bool wide, std::vector<W2dPoint>& points) {
  relativePoints(pointCount(), wide, points);
}

std::uint32_t W2dReader::indexedColor(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < m_colorMap.size())
    return m_colorMap[static_cast<std::size_t>(index)];
  return w2dDefaultColor(index);
}

// The index is resolved with the map in force now and kept beside the resulting colour.
void W2dReader::colorIndex(int index) {
  m_rendition.color.bgra = indexedColor(index);
  m_rendition.color.mapIndex = index;
  m_rendition.color.setByStream = true;
}

bool W2dReader::readOpcode() {
  // Kept so that an unknown opcode can be reported at its own offset.
  const std::size_t start = m_pos;
  const std::uint8_t op = byte();
  W2dRendition& r = m_rendition;
  switch (op) {
    case ' ': case '\t': case '\r': case '\n': case 0:
      return true;
    case '(':
      extendedAscii(1);
      return true;
    case '{':
      extendedBinary();
      return true;
    case kW2dSetColorRgba:
      r.color.bgra = u32();
      // Drops the index an earlier indexed colour left, which would no longer match bgra.
      r.color.mapIndex = -1;
      r.color.setByStream = true;
      return true;
    case kW2dSetColorIndex:
      colorIndex(byte());
      return true;
    case kW2dSetLineWeight:
      r.lineWeight = i32();
      return true;
    case kW2dSetLayer: {
      r.layerNumber = i32();
      // Set before the sink is called, so the rendition it receives already counts the layer as
      // announced. The binary form carries a number but no name.
      r.layerAnnounced = true;
      m_sink.layer(r.layerNumber, std::string(), r);
      return true;
    }
    case kW2dFillOn: r.fill = true; return true;
    case kW2dFillOff: r.fill = false; return true;
    case kW2dVisibleOn: r.visible = true; return true;
    case kW2dVisibleOff: r.visible = false; return true;
    case kW2dLine16: case kW2dLine32:
      // A line is a polyline of two points with no count in the stream. m_points is reused by
      // later opcodes, so a sink must copy the points it wants to keep.
      relativePoints(2, op == kW2dLine32, m_points);
      m_sink.polyline(m_points, r);
      return true;
    case kW2dPolyline16: case kW2dPolyline32:
      binaryPoints(op == kW2dPolyline32, m_points);
      m_sink.polyline(m_points, r);
      return true;
    case kW2dPolygon16: case kW2dPolygon32:
      binaryPoints(op == kW2dPolygon32, m_points);
      m_sink.polygon(m_points, r);
      return true;
    case kW2dPolytriangle16: case kW2dPolytriangle32:
      binaryPoints(op == kW2dPolytriangle32, m_points);
      m_sink.polytriangle(m_points, r);
      return true;
    case kW2dPolymarker16: case kW2dPolymarker32:
      binaryPoints(op == kW2dPolymarker32, m_points);
      m_sink.polymarker(m_points, r);
      return true;
    case kW2dContourSet16: case kW2dContourSet32: {
      // The number of contours comes first, then the point counts of all contours, then their
      // points in one run.
      const std::size_t contours = pointCount();
      // A contour's count takes at least one byte, so this bounds the reserve below before the
      // counts themselves are read.
      need(contours);
      std::vector<std::int32_t> counts;
      counts.reserve(contours);
      std::size_t total = 0;
      for (std::size_t i = 0; i < contours; ++i) {
        counts.push_back(static_cast<std::int32_t>(pointCount()));
        total += static_cast<std::size_t>(counts.back());
      }
      // Counts of 4 and 3 read 7 points in one chain of deltas: the second contour's first point
      // is counted from the first contour's last.
      relativePoints(total, op == kW2dContourSet32, m_points);
      m_sink.contourSet(m_points, counts, r);
      return true;
    }
    case kW2dCircle16: case kW2dCircle32: {
      W2dEllipse e;
      e.centre = relativePoint(op == kW2dCircle32);
      // One unsigned radius serves as both axes; start, end and tilt keep their zero defaults.
      e.major = e.minor = op == kW2dCircle32 ? u32() : u16();
      if (r.fill) m_sink.filledEllipse(e, r);
      else m_sink.outlineEllipse(e, r);
      return true;
    }
    case kW2dEllipse32: {
      W2dEllipse e;
      e.centre = relativePoint(true);
      e.major = u32();
      e.minor = u32();
      e.start = u16();
      e.end = u16();
      e.tilt = u16();
      if (r.fill) m_sink.filledEllipse(e, r);
      else m_sink.outlineEllipse(e, r);
      return true;
    }
    case kW2dGouraudPolyline16: case kW2dGouraudPolyline32:
    case kW2dGouraudPolytriangle16: case kW2dGouraudPolytriangle32: {
      const bool wide = op == kW2dGouraudPolyline32 || op == kW2dGouraudPolytriangle32;
      const std::size_t count = pointCount();
      // A point takes 4 or 8 bytes and its colour 4 more, interleaved: three narrow points need 24
      // bytes.
      need(count * (wide ? 12 : 8));
      m_points.clear();
      m_colors.clear();
      for (std::size_t i = 0; i < count; ++i) {
        m_points.push_back(relativePoint(wide));
        m_colors.push_back(u32());
      }
      if (op == kW2dGouraudPolyline16 || op == kW2dGouraudPolyline32)
        m_sink.gouraudPolyline(m_points, m_colors, r);
      else
        m_sink.gouraudPolytriangle(m_points, m_colors, r);
      return true;
    }
    case kW2dSetLinePattern:
      // The pattern number is stored in the form of a count, so it cannot be 0 here.
      setLinePattern(static_cast<std::int64_t>(pointCount()));
      return true;
    case kW2dText: {
      const W2dPoint at = relativePoint(true);
      const std::uint32_t length = u32();
      // The length is in bytes and comes from the stream, so it is checked before the string is
      // built from it.
      need(length);
      const std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
      m_pos += length;
      m_sink.text(at, text, r, nullptr);
      return true;
    }
    case kW2dSetOrigin32:
      // Sets the current point outright instead of adding to it; the next relative point counts
      // from here.
      m_current.x = i32();
      m_current.y = i32();
      return true;
    case kW2dObjectNodeAuto: case kW2dObjectNode16: case kW2dObjectNode32: {
      // Node numbers wrap as the format's 32-bit numbers do.
      const std::int64_t step = op == kW2dObjectNodeAuto ? 1 : op == kW2dObjectNode16 ? i16() : 0;
      m_lastNode = op == kW2dObjectNode32
                       ? i32()
                       : static_cast<std::int32_t>(static_cast<std::uint32_t>(m_lastNode + step));
      m_sink.objectNode(m_lastNode, std::string());
      return true;
    }
    default:
      if (W2dAsciiOpcodes::isSingleLetter(static_cast<char>(op))) {
        singleLetterAscii(static_cast<char>(op));
        return true;
      }
      // An ASCII opcode is followed by a blank (its operands) or the next opcode's "(": a
      // letter followed by anything else may be a binary opcode whose operands are unknown.
      const auto asciiFollows = [this] {
        // Looks at the next byte without consuming it; the end of the stream also counts as an
        // ASCII ending.
        if (atEnd()) return true;
        const std::uint8_t c = m_bytes[m_pos];
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(';
      };
      if (op >= 'A' && op <= 'Z' && asciiFollows()) {
        skipUnknownAsciiLetter();
        m_sink.opcodeSkipped(op);
        return true;
      }
      // byte() has already passed the opcode, so the position goes back for fail() to name the
      // right offset.
      m_pos = start;
      fail("unknown opcode 0x" + [&] {
        static const char digits[] = "0123456789abcdef";
        return std::string{digits[op >> 4], digits[op & 15]};
      }());
  }
}

void W2dReader::extendedBinary() {
  const std::uint32_t size = u32();
  // size counts from here and covers the two-byte opcode, the payload and the closing brace, hence
  // at least 3.
  if (size < 3 || size > remaining()) fail("extended binary opcode with a bad size");
  const std::size_t end = m_pos + size;
  if (m_bytes[end - 1] != '}') fail("extended binary opcode not closed by '}'");
  const int opcode = u16();
  // end - 1 is the brace's position, so the payload readers get a limit that leaves it out.
  if (w2dIsImageOpcode(opcode)) image(opcode, end - 1);
  else if (opcode != kW2dSetDashPattern || !binaryDashPattern(end - 1))
    m_sink.opcodeSkipped(opcode);
  m_pos = end;  // what the opcode holds beyond what was read, or an opcode not read, is skipped
}

void W2dReader::image(int kind, std::size_t end) {
  W2dImage img;
  img.kind = kind;
  img.columns = u16();
  img.rows = u16();
  // The corners are relative points too: the second is counted from the first, and points after
  // the image from the second.
  img.minCorner = relativePoint(true);
  img.maxCorner = relativePoint(true);
  if (w2dImageHasColorMap(kind)) {
    const std::size_t colors = pointCount();
    need(colors * 4);
    img.colorMap.reserve(colors);
    for (std::size_t i = 0; i < colors; ++i) img.colorMap.push_back(u32());
  }
  img.identifier = i32();
  const std::uint32_t size = u32();
  // The reads above are bounded by the stream, not by this opcode, so m_pos may already lie past
  // end. That is tested first because end - m_pos is unsigned and would wrap.
  if (m_pos > end || size > end - m_pos) fail("image data runs past its opcode");
  img.data.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                  m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
  m_pos += size;
  m_sink.image(img, m_rendition);
}

bool W2dReader::binaryDashPattern(std::size_t end) {
  const std::int32_t number = i32();
  const std::size_t count = static_cast<std::uint16_t>(i16());
  // A payload of another shape is not a dash pattern as read here: it is skipped with its
  // opcode, as unknown opcodes are.
  if (m_pos > end || count * 2 != end - m_pos) return false;
  if (count > kMaxDashes) fail("bad dash pattern");
  std::vector<std::uint16_t> lengths;
  lengths.reserve(count);
  for (std::size_t i = 0; i < count; ++i) lengths.push_back(u16());
  setDashPattern(number, std::move(lengths));
  return true;
}

void W2dReader::setLinePattern(std::int64_t number) {
  // The range is tested in 64 bits before the cast, since 4294967298 cut to an int would pass as
  // pattern 2.
  m_rendition.linePattern = number >= 1 && number <= kW2dLinePatternCount
                                ? static_cast<int>(number)
                                : 1;
}

void W2dReader::setDashPattern(std::int64_t number, std::vector<std::uint16_t> lengths) {
  W2dRendition& r = m_rendition;
  // Clearing comes before the range test, so number 10 without lengths clears the pattern while 10
  // with lengths fails.
  if (number < 0 || lengths.empty()) {
    r.dashPattern = -1;
    r.dashLengths.clear();
    return;
  }
  // Numbers below 36 are the predefined line patterns'.
  if (number < 36 || number > INT32_MAX) fail("bad dash pattern number");
  r.dashPattern = static_cast<std::int32_t>(number);
  r.dashLengths = std::move(lengths);
}

}  // namespace TD_DWF_IMPORT
