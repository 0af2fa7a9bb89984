// The W3D opcode reader. The payload of each opcode, in the order read:
//   ';' comment: characters to the end of the line      0x04 end of the stream
//   'I' file information: flags (u32)                   's' reopen segment: key (i32)
//   '(' open segment, '<' and '{' referenced segment: name (u8 length, characters)
//   ')' close segment                                   '&' instance: name, 16 floats
//   'o' clip rectangle: 4 floats                        'O' clip region: count, points
//   '>' named view: projection (u8), position, target, up, field width and height, name
//   '}' camera of the active viewport: as '>' without the name
//   'V' visibility: mask, values (u32 each)             '"' colour: mask (u32), channel (u8), rgb
//   '~' colour RGB: mask (u32), red, green, blue (floats from 0 to 1)
//   '%' modelling matrix: 16 floats
//   'P' 'p' '@' '*' '#' 'h' enumerated attributes: one byte
//   0x0E '=' '+' ' ' sizes: a float and its units (u8)
//   'F' text font: option mask (u32), then by the mask: names (0x1), size and its units (0x2),
//       rotation in degrees (0x10), width scale (0x40), extra space and its units (0x100)
//   'U' user options, 'A' NURBS surface: byte count (u32) and the bytes
//   'C' 'c' '\' 'w' circle, arc, wedge, chord: start, middle, end point
//   'E' ellipse: centre, major axis, minor axis; 'e' elliptical arc: the same, start, end
//   'l' line: two points                                'L' 'G' polyline, polygon: count, points
//   'M' mesh: rows, columns (u32 each), rows x columns points
//   'N' NURBS curve: options (u8: 0x1 rational, 0x2 start and end given, 0x4 knots given),
//       degree (u8), control point count, the points, the weights when rational, degree +
//       count + 1 knots when given (else a clamped uniform vector), start and end when given
//   'T' text: position, length (u32), 8-bit characters
//   'x' text with encoding: position, encoding (u8), length (u32), characters (two bytes each,
//       UTF-16LE, for encodings 4 and 5)
//   'S' shell: options (u8: 0x1 face attributes), point count, points, face list length (u32),
//       the list (i32 each); with face attributes, per entry of the list: flags (u8) and rgb
// A point is three floats.
#include "dwfimport/W3dReader.h"
#include <cmath>
#include <cstring>

namespace TD_DWF_IMPORT {

namespace {
constexpr std::size_t kW3dFloatSize = 4;
constexpr std::size_t kW3dPointSize = 3 * kW3dFloatSize;
constexpr std::size_t kW3dMaxNurbsDegree = 25;
}  // namespace

W3dReader::W3dReader(std::span<const std::uint8_t> stream, W3dSink& sink)
    : m_bytes(stream), m_sink(sink) {}

void W3dReader::fail(const std::string& what) const {
  throw W3dFormatError("W3D stream: " + what + " (opcode at offset " +
                       std::to_string(m_opcodeStart) + ")");
}

void W3dReader::need(std::size_t count) const {
  if (count > remaining()) fail("object runs past the end of the stream");
}

std::uint8_t W3dReader::byte() {
  need(1);
  return m_bytes[m_pos++];
}

std::uint32_t W3dReader::u32() {
  need(4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_pos + static_cast<std::size_t>(i)];
  m_pos += 4;
  return v;
}

double W3dReader::real() {
  const std::uint32_t bits = u32();
  float value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) fail("a value that is not a finite number");
  return value;
}

OdGePoint3d W3dReader::point() {
  const double x = real(), y = real();
  return OdGePoint3d(x, y, real());
}

std::string W3dReader::shortString() {
  const std::size_t length = byte();
  need(length);
  std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
  m_pos += length;
  return s;
}

std::size_t W3dReader::count(std::size_t itemSize) {
  const std::size_t n = u32();
  if (itemSize != 0 && n > remaining() / itemSize) fail("a count larger than the stream");
  return n;
}

void W3dReader::skip(std::size_t size) {
  need(size);
  m_pos += size;
}

void W3dReader::read() {
  m_pos = 0;
  m_depth = 0;
  const std::size_t progressStep = m_bytes.size() / 200 + 1;
  std::size_t progressNext = 0;
  while (m_pos < m_bytes.size()) {
    if (m_progress.progress && m_pos >= progressNext) {
      m_progress.bytesRead(m_pos);
      progressNext = m_pos + progressStep;
    }
    if (!readOpcode()) break;
  }
  m_progress.bytesRead(m_bytes.size());
}

bool W3dReader::readOpcode() {
  m_opcodeStart = m_pos;
  const char op = static_cast<char>(byte());
  switch (op) {
    case 0x04:
      return false;
    case ';':
      while (m_pos < m_bytes.size() && m_bytes[m_pos++] != '\n') {
      }
      break;
    case 'I':
      u32();
      break;
    case 's':
      u32();
      break;
    case '(':
      if (++m_depth > kMaxSegmentDepth) fail("segments nested too deep");
      m_sink.openSegment(shortString());
      break;
    case ')':
      if (m_depth > 0) --m_depth;
      m_sink.closeSegment();
      break;
    case '<':
    case '{':
      m_sink.referencedSegment(shortString());
      break;
    case '&':
      shortString();
      skip(16 * kW3dFloatSize);
      break;
    case 'o':
      skip(4 * kW3dFloatSize);
      break;
    case 'O':
      skip(count(kW3dPointSize) * kW3dPointSize);
      break;
    case '>':
    case '}':
      cameraOpcode(op);
      break;
    case 'V': {
      const std::uint32_t mask = u32();
      m_sink.visibility(mask, u32());
      break;
    }
    case '"':
      u32();
      byte();
      skip(3 * kW3dFloatSize);
      break;
    case '~': {
      const std::uint32_t mask = u32();
      std::array<double, 3> rgb{};
      for (double& c : rgb) c = real();
      m_sink.colorRgb(mask, rgb);
      break;
    }
    case '%': {
      std::array<double, 16> m{};
      for (double& v : m) v = real();
      m_sink.modellingMatrix(m);
      break;
    }
    case 'P':
    case 'p':
    case '@':
    case '*':
    case '#':
    case 'h':
      byte();
      break;
    case 0x0E:
    case '=':
    case '+':
    case ' ':
      real();
      byte();
      break;
    case 'F':
      textFont();
      break;
    case 'U':
    case 'A':
      skip(count(1));
      break;
    case 'C':
    case 'c':
    case '\\':
    case 'w': {
      const OdGePoint3d start = point(), middle = point();
      m_sink.circle(op, start, middle, point());
      break;
    }
    case 'E':
    case 'e': {
      const OdGePoint3d centre = point();
      const OdGeVector3d major = point().asVector(), minor = point().asVector();
      double start = 0.0, end = 1.0;
      if (op == 'e') {
        start = real();
        end = real();
      }
      m_sink.ellipse(op, centre, major, minor, start, end);
      break;
    }
    case 'l': {
      const OdGePoint3d a = point();
      m_sink.line(a, point());
      break;
    }
    case 'L':
    case 'G': {
      std::vector<OdGePoint3d> points(count(kW3dPointSize));
      for (OdGePoint3d& p : points) p = point();
      m_sink.polypoint(op, points);
      break;
    }
    case 'M': {
      const std::uint64_t rows = u32(), columns = u32();
      if (rows * columns > remaining() / kW3dPointSize) fail("a mesh larger than the stream");
      skip(static_cast<std::size_t>(rows * columns) * kW3dPointSize);
      break;
    }
    case 'N':
      nurbsCurve();
      break;
    case 'T':
      textOpcode(false);
      break;
    case 'x':
      textOpcode(true);
      break;
    case 'S':
      shell();
      break;
    default:
      fail("unknown opcode " + std::to_string(static_cast<unsigned char>(op)));
  }
  return true;
}

void W3dReader::textFont() {
  W3dFont font;
  font.mask = u32();
  if (font.mask & kW3dFontNames) font.names = shortString();
  if (font.mask & kW3dFontSize) {
    font.size = real();
    byte();
  }
  if (font.mask & kW3dFontRotation) font.rotation = real();
  if (font.mask & kW3dFontWidthScale) font.widthScale = real();
  if (font.mask & kW3dFontExtraSpace) {
    font.extraSpace = real();
    byte();
  }
  m_sink.textFont(font);
}

void W3dReader::textOpcode(bool withEncoding) {
  const OdGePoint3d position = point();
  const int encoding = withEncoding ? byte() : 0;
  const bool wide = encoding == 4 || encoding == 5;
  const std::size_t length = count(wide ? 2 : 1);
  std::u16string text(length, u'\0');
  for (char16_t& c : text) {
    if (wide) {
      const std::uint8_t low = byte();
      c = static_cast<char16_t>(low | (byte() << 8));
    } else {
      c = byte();  // 8-bit text: the code page's first 256 characters
    }
  }
  m_sink.text(position, text);
}

void W3dReader::nurbsCurve() {
  W3dNurbsCurve curve;
  const std::uint8_t options = byte();
  curve.degree = byte();
  if (curve.degree < 1 || static_cast<std::size_t>(curve.degree) > kW3dMaxNurbsDegree)
    fail("a curve degree out of range");
  curve.rational = (options & 0x1) != 0;
  const std::size_t n = count(kW3dPointSize);
  curve.controlPoints.resize(n);
  for (OdGePoint3d& p : curve.controlPoints) p = point();
  if (curve.rational) {
    need(n * kW3dFloatSize);
    curve.weights.resize(n);
    for (double& w : curve.weights) w = real();
  }
  const std::size_t knots = n + static_cast<std::size_t>(curve.degree) + 1;
  if (options & 0x4) {
    need(knots * kW3dFloatSize);
    curve.knots.resize(knots);
    for (double& k : curve.knots) k = real();
  } else {
    // Clamped and uniform.
    const std::size_t d = static_cast<std::size_t>(curve.degree);
    const double spans = n > d ? static_cast<double>(n - d) : 1.0;
    curve.knots.resize(knots);
    for (std::size_t i = 0; i < knots; ++i)
      curve.knots[i] = i <= d ? 0.0 : i >= n ? 1.0 : static_cast<double>(i - d) / spans;
  }
  if (options & 0x2) skip(2 * kW3dFloatSize);
  m_sink.nurbsCurve(curve);
}

void W3dReader::shell() {
  W3dShell s;
  const std::uint8_t options = byte();
  // Any other option is a form of the shell this reader does not know (a compressed one):
  // its bytes are not points, and reading them as points would draw what the model is not.
  if (options & ~0x1u)
    fail("a compressed shell or one of another form (options " + std::to_string(options) +
         "), which is not read");
  s.points.resize(count(kW3dPointSize));
  for (OdGePoint3d& p : s.points) p = point();
  s.faces.resize(count(4));
  for (std::int32_t& v : s.faces) v = i32();
  // Every entry's indices name points and stay inside the list.
  std::size_t entries = 0;
  for (std::size_t p = 0; p < s.faces.size(); ++entries) {
    const std::int64_t n = std::llabs(static_cast<long long>(s.faces[p]));
    if (static_cast<std::uint64_t>(n) > s.faces.size() - p - 1)
      fail("a shell face runs past its list");
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
      if (s.faces[p + i] < 0 || static_cast<std::size_t>(s.faces[p + i]) >= s.points.size())
        fail("a shell face names a point the shell does not have");
    p += static_cast<std::size_t>(n) + 1;
  }
  if (options & 0x1) {
    s.hasFaceAttributes = true;
    need(entries * (1 + 3 * kW3dFloatSize));
    s.faceFlags.resize(entries);
    s.faceColors.resize(entries);
    for (std::size_t f = 0; f < entries; ++f) {
      s.faceFlags[f] = byte();
      for (double& c : s.faceColors[f]) c = real();
    }
  }
  m_sink.shell(s);
}

void W3dReader::cameraOpcode(char opcode) {
  W3dCamera camera;
  camera.perspective = byte() == 1;
  camera.position = point();
  camera.target = point();
  camera.up = point().asVector();
  camera.fieldWidth = real();
  camera.fieldHeight = real();
  if (opcode == '>') camera.name = shortString();
  m_sink.camera(opcode, camera);
}

}  // namespace TD_DWF_IMPORT
