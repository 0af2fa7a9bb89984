// A DWFx page and its W2X extension, read into the W2D sink.
#include "dwfimport/XamlPageReader.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/DwfXml.h"
#include "dwfimport/W2dOpcodes.h"
#include "dwfimport/W2dReader.h"
#include "dwfimport/XamlClip.h"
#include "platform/ge/OdGe.h"

namespace TD_DWF_IMPORT {

namespace {

constexpr double kXamlMillimetresPerUnit = 25.4 / 96.0;
constexpr int kXamlCurveSteps = 8;

struct XamlAffine {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  void apply(double x, double y, double& ox, double& oy) const {
    ox = x * m11 + y * m21 + dx;
    oy = x * m12 + y * m22 + dy;
  }
  // This transform first, then `outer`.
  XamlAffine then(const XamlAffine& outer) const {
    XamlAffine r;
    r.m11 = m11 * outer.m11 + m12 * outer.m21;
    r.m12 = m11 * outer.m12 + m12 * outer.m22;
    r.m21 = m21 * outer.m11 + m22 * outer.m21;
    r.m22 = m21 * outer.m12 + m22 * outer.m22;
    outer.apply(dx, dy, r.dx, r.dy);
    return r;
  }
  double scale() const { return std::sqrt(std::fabs(m11 * m22 - m12 * m21)); }
};

XamlAffine xamlAffineOf(const std::string& text) {
  const std::vector<double> n = dwfXmlNumbers(text);
  XamlAffine a;
  if (n.size() != 6 || !std::all_of(n.begin(), n.end(), [](double v) { return std::isfinite(v); }))
    return a;
  a.m11 = n[0], a.m12 = n[1], a.m21 = n[2], a.m22 = n[3], a.dx = n[4], a.dy = n[5];
  return a;
}

// The child element "<Owner.Property>" of a node.
xmlNode* xamlPropertyElement(xmlNode* node, const std::string& property) {
  const std::string name = reinterpret_cast<const char*>(node->name) + ("." + property);
  for (xmlNode* c = node->children; c; c = c->next)
    if (dwfXmlNodeIs(c, name.c_str())) return c;
  return nullptr;
}

// The resources of a page: what "{StaticResource key}" in a property's value names, the entry of
// that key (x:Key) in the nearest ResourceDictionary of the element's or an enclosing element's
// Resources property. Each scope's entries are indexed once, so a page of many references to
// many entries costs no more than its tree. A key no scope holds is counted as an object not
// read: the property it stands for is not drawn (a transform stays the enclosing one).
class XamlResources {
 public:
  explicit XamlResources(W2dSink& sink) : m_sink(sink) {}

  // Whether `value` is a resource reference.
  static bool isReference(const std::string& value) {
    return value.size() > 2 && value.front() == '{' && value.back() == '}';
  }
  // The element a reference names; null (counted) when no scope holds it, or the value is a
  // markup extension other than a static resource.
  xmlNode* find(xmlNode* node, const std::string& value) {
    constexpr std::string_view head = "{StaticResource";
    std::string key;
    if (value.compare(0, head.size(), head) == 0) {
      std::size_t b = head.size(), e = value.size() - 1;
      while (b < e && std::isspace(static_cast<unsigned char>(value[b]))) ++b;
      while (e > b && std::isspace(static_cast<unsigned char>(value[e - 1]))) --e;
      key = value.substr(b, e - b);
    }
    for (xmlNode* scope = node; !key.empty() && scope && scope->type == XML_ELEMENT_NODE;
         scope = scope->parent) {
      const std::map<std::string, xmlNode*>& entries = entriesOf(scope);
      const auto found = entries.find(key);
      if (found != entries.end()) return found->second;
    }
    m_sink.opcodeSkipped(0);
    return nullptr;
  }

 private:
  const std::map<std::string, xmlNode*>& entriesOf(xmlNode* scope) {
    const auto known = m_scopes.find(scope);
    if (known != m_scopes.end()) return known->second;
    std::map<std::string, xmlNode*>& entries = m_scopes[scope];
    if (xmlNode* resources = xamlPropertyElement(scope, "Resources"))
      for (xmlNode* d = resources->children; d; d = d->next)
        if (dwfXmlNodeIs(d, "ResourceDictionary"))
          for (xmlNode* entry = d->children; entry; entry = entry->next)
            if (entry->type == XML_ELEMENT_NODE && dwfXmlHasAttribute(entry, "Key"))
              entries.emplace(dwfXmlAttribute(entry, "Key"), entry);
    return entries;
  }

  W2dSink& m_sink;
  std::map<const xmlNode*, std::map<std::string, xmlNode*>> m_scopes;
};

XamlAffine xamlTransformOf(xmlNode* node, XamlResources& resources) {
  if (dwfXmlHasAttribute(node, "RenderTransform")) {
    const std::string value = dwfXmlAttribute(node, "RenderTransform");
    if (!XamlResources::isReference(value)) return xamlAffineOf(value);
    xmlNode* named = resources.find(node, value);
    return named && dwfXmlNodeIs(named, "MatrixTransform")
               ? xamlAffineOf(dwfXmlAttribute(named, "Matrix"))
               : XamlAffine{};
  }
  if (xmlNode* property = xamlPropertyElement(node, "RenderTransform"))
    for (xmlNode* c = property->children; c; c = c->next)
      if (dwfXmlNodeIs(c, "MatrixTransform")) return xamlAffineOf(dwfXmlAttribute(c, "Matrix"));
  return {};
}

// "#RRGGBB" or "#AARRGGBB" as a W2D colour word (blue in the low byte); false for another
// kind of brush or a transparent colour.
bool xamlColor(const std::string& text, std::uint32_t& bgra) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (text.size() == 7) value |= 0xFF000000u;
  bgra = value;
  return (value >> 24) != 0;
}

// An element's or a brush's Opacity, 1 when it has none.
double xamlOpacity(xmlNode* node) {
  const std::vector<double> n = dwfXmlNumbers(dwfXmlAttribute(node, "Opacity"));
  return n.size() == 1 && std::isfinite(n[0]) ? std::clamp(n[0], 0.0, 1.0) : 1.0;
}

// The colour with its alpha scaled by an opacity.
std::uint32_t xamlFaded(std::uint32_t bgra, double opacity) {
  const double alpha = std::round(static_cast<double>(bgra >> 24) * opacity);
  return (bgra & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 255.0)) << 24);
}

// A brush: a solid colour, a gradient (its stops, by offset, and for a linear one its axis) or
// a picture (its source and viewport). Colours have the brush's opacity in their alpha.
struct XamlBrush {
  enum Kind { kNone, kSolid, kLinear, kRadial, kImage } kind = kNone;
  std::uint32_t colour = 0;
  std::vector<std::pair<double, std::uint32_t>> stops;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a linear gradient's start and end points
  bool relative = false;                  // points or viewport relative to the bounding box
  std::string source;
  std::vector<double> viewport;  // x, y, width, height

  // The colour at offset t of the gradient (stops interpolated channel by channel).
  std::uint32_t at(double t) const {
    if (stops.empty()) return 0;
    if (!(t > stops.front().first)) return stops.front().second;
    if (!(t < stops.back().first)) return stops.back().second;
    std::size_t i = 1;
    while (stops[i].first < t) ++i;
    const auto& [t0, c0] = stops[i - 1];
    const auto& [t1, c1] = stops[i];
    const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double a = (c0 >> shift) & 255u, b = (c1 >> shift) & 255u;
      out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * f)) << shift;
    }
    return out;
  }
  std::uint32_t mean() const {
    double sum[4] = {0, 0, 0, 0};
    for (const auto& stop : stops)
      for (int k = 0; k < 4; ++k) sum[k] += (stop.second >> (8 * k)) & 255u;
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k)
      out |= static_cast<std::uint32_t>(std::lround(sum[k] / static_cast<double>(stops.size())))
             << (8 * k);
    return out;
  }
};

XamlBrush xamlGradient(xmlNode* node, XamlBrush::Kind kind) {
  XamlBrush brush;
  brush.kind = kind;
  const double opacity = xamlOpacity(node);
  dwfXmlWalk(node, [&](xmlNode* stop) {
    if (!dwfXmlNodeIs(stop, "GradientStop")) return;
    std::uint32_t colour = 0;
    const std::vector<double> offset = dwfXmlNumbers(dwfXmlAttribute(stop, "Offset"));
    if (offset.size() != 1 || !std::isfinite(offset[0])) return;
    if (!xamlColor(dwfXmlAttribute(stop, "Color"), colour)) colour = 0;  // transparent
    brush.stops.emplace_back(offset[0], xamlFaded(colour, opacity));
  });
  std::stable_sort(brush.stops.begin(), brush.stops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::vector<double> start = dwfXmlNumbers(dwfXmlAttribute(node, "StartPoint"));
  const std::vector<double> end = dwfXmlNumbers(dwfXmlAttribute(node, "EndPoint"));
  if (start.size() == 2 && end.size() == 2)
    brush.x0 = start[0], brush.y0 = start[1], brush.x1 = end[0], brush.y1 = end[1];
  else if (kind == XamlBrush::kLinear)
    brush.kind = XamlBrush::kRadial;  // no axis: drawn in the stops' mean colour
  brush.relative = dwfXmlAttribute(node, "MappingMode") == "RelativeToBoundingBox";
  if (brush.stops.empty()) brush.kind = XamlBrush::kNone;
  return brush;
}

// A brush given as a colour attribute or as "<Owner.Property>" holding a SolidColorBrush,
// LinearGradientBrush, RadialGradientBrush or ImageBrush.
XamlBrush xamlBrushOf(xmlNode* node, const char* property, XamlResources& resources) {
  XamlBrush brush;
  xmlNode* named = nullptr;
  if (dwfXmlHasAttribute(node, property)) {
    const std::string value = dwfXmlAttribute(node, property);
    if (!XamlResources::isReference(value)) {
      if (xamlColor(value, brush.colour)) brush.kind = XamlBrush::kSolid;
      return brush;
    }
    named = resources.find(node, value);
    if (!named) return brush;
  }
  xmlNode* p = named ? nullptr : xamlPropertyElement(node, property);
  for (xmlNode* c = named ? named : p ? p->children : nullptr; c; c = named ? nullptr : c->next) {
    if (dwfXmlNodeIs(c, "SolidColorBrush")) {
      if (xamlColor(dwfXmlAttribute(c, "Color"), brush.colour)) {
        brush.kind = XamlBrush::kSolid;
        brush.colour = xamlFaded(brush.colour, xamlOpacity(c));
      }
      return brush;
    }
    if (dwfXmlNodeIs(c, "LinearGradientBrush")) return xamlGradient(c, XamlBrush::kLinear);
    if (dwfXmlNodeIs(c, "RadialGradientBrush")) return xamlGradient(c, XamlBrush::kRadial);
    if (dwfXmlNodeIs(c, "ImageBrush")) {
      brush.kind = XamlBrush::kImage;
      brush.source = dwfXmlAttribute(c, "ImageSource");
      brush.viewport = dwfXmlNumbers(dwfXmlAttribute(c, "Viewport"));
      brush.relative = dwfXmlAttribute(c, "ViewportUnits") == "RelativeToBoundingBox";
      brush.colour = xamlFaded(0xFFFFFFFFu, xamlOpacity(c));
      if (brush.source.empty() || (brush.colour >> 24) == 0)
        brush.kind = XamlBrush::kNone;
      return brush;
    }
  }
  return brush;
}

// A picture's pixel size from its PNG or JPEG header, and its W2D image kind; kind 0 for
// another kind of file (counted by the sink as a picture left out).
W2dImage xamlPicture(std::vector<std::uint8_t> bytes) {
  W2dImage image;
  const auto be16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] << 8 | bytes[at + 1]);
  };
  if (bytes.size() >= 24 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0 &&
      std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
    const std::uint32_t w = be16(16) << 16 | be16(18), h = be16(20) << 16 | be16(22);
    if (w > 0 && h > 0 && w <= 65535 && h <= 65535) {
      image.kind = kW2dImagePng;
      image.columns = static_cast<std::uint16_t>(w), image.rows = static_cast<std::uint16_t>(h);
    }
  } else if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    // The markers up to the first start of frame (SOF0 to SOF15 but DHT, JPG and DAC).
    for (std::size_t at = 2; at + 9 <= bytes.size() && bytes[at] == 0xFF;) {
      const std::uint8_t marker = bytes[at + 1];
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        image.rows = static_cast<std::uint16_t>(be16(at + 5));
        image.columns = static_cast<std::uint16_t>(be16(at + 7));
        if (image.rows > 0 && image.columns > 0) image.kind = kW2dImageJpeg;
        break;
      }
      at += 2 + be16(at + 2);
    }
  }
  if (image.kind != 0) image.data = std::move(bytes);
  return image;
}

// An elliptical arc of a figure: its points run from points[first] to points[last] (flattened
// between them), and its centre form in page units (angles in radians, the sweep signed).
struct XamlArc {
  std::size_t first = 0, last = 0;
  double cx = 0, cy = 0, rx = 0, ry = 0, rotation = 0, start = 0, sweep = 0;
};

struct XamlFigure {
  std::vector<std::pair<double, double>> points;
  bool closed = false;
  std::vector<XamlArc> arcs;
};

// An arc's flattening: one point per 32nd of a turn, at most 32.
constexpr double kXamlArcStep = OdaPI / 16;
constexpr int kXamlMaxArcSteps = 32;
// The points one path's data may flatten to (a few bytes of markup give up to 32 points).
constexpr std::size_t kXamlMaxPathPoints = std::size_t{1} << 22;

// What the figures of a path cost while they are read: a point or an arc (in a vector that may
// hold half as many again), and a figure.
constexpr std::uint64_t kXamlPointBytes = 24;
constexpr std::uint64_t kXamlFigureBytes = sizeof(XamlFigure) + 32;

// Path markup: M L H V C Q S T A Z (and their relative forms) and F, flattened to figures, which
// are asked of `memory` as they come (a few bytes of markup make a figure or 32 points).
class XamlPathMarkup {
 public:
  XamlPathMarkup(const std::string& text, DwfMemoryAccount& memory)
      : m_text(text), m_memory(memory) {}

  std::vector<XamlFigure> figures() {
    char command = 0;
    while (skipSpace(), m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        command = c;
        ++m_pos;
        if (command == 'Z' || command == 'z') close();
        if (command == 'F') number();
        continue;
      }
      if (!command || command == 'Z' || command == 'z' || command == 'F')
        throw W2dFormatError("DWFx page: path data with a number out of place");
      segment(command);
      if (command == 'M') command = 'L';
      if (command == 'm') command = 'l';
    }
    if (!m_figure.points.empty()) endFigure();
    return std::move(m_figures);
  }

 private:
  void skipSpace() {
    while (m_pos < m_text.size() &&
           (std::isspace(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == ','))
      ++m_pos;
  }
  double number() {
    skipSpace();
    double v = 0;
    const char* begin = m_text.data() + m_pos;
    const auto [end, error] = std::from_chars(begin, m_text.data() + m_text.size(), v);
    if (error != std::errc() || !std::isfinite(v))
      throw W2dFormatError("DWFx page: path data that is not a number");
    m_pos += static_cast<std::size_t>(end - begin);
    return v;
  }
  void endFigure() {
    m_memory.take(kXamlFigureBytes);
    m_figures.push_back(std::move(m_figure));
  }
  void to(double x, double y) {
    if (++m_pointCount > kXamlMaxPathPoints)
      throw W2dFormatError("DWFx page: path data with too many points");
    m_memory.take(kXamlPointBytes);
    m_x = x, m_y = y;
    m_figure.points.emplace_back(x, y);
  }
  void close() {
    if (m_figure.points.empty()) return;
    m_figure.closed = true;
    const auto start = m_figure.points.front();
    endFigure();
    m_figure = XamlFigure{};
    m_x = start.first, m_y = start.second;
  }
  void curve(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double x0 = m_x, y0 = m_y;
    for (int i = 1; i <= kXamlCurveSteps; ++i) {
      const double t = double(i) / kXamlCurveSteps, u = 1 - t;
      to(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
         u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
    }
    m_cx = x2, m_cy = y2;
  }
  // The arc from the current point to (x2, y2), from its endpoint form to its centre form
  // (radii too small to reach the end point are scaled up until they do).
  void arc(double rx, double ry, double degrees, bool large, bool sweep, double x2, double y2) {
    if (m_figure.points.empty()) m_figure.points.emplace_back(m_x, m_y);
    const double x1 = m_x, y1 = m_y;
    rx = std::fabs(rx), ry = std::fabs(ry);
    if (!(rx > 0.0) || !(ry > 0.0) || (x1 == x2 && y1 == y2)) return to(x2, y2);
    const double phi = degrees * OdaPI / 180.0, c = std::cos(phi), s = std::sin(phi);
    const double hx = (x1 - x2) / 2, hy = (y1 - y2) / 2;
    const double px = c * hx + s * hy, py = -s * hx + c * hy;
    const double lambda = px * px / (rx * rx) + py * py / (ry * ry);
    if (lambda > 1.0) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    const double den = rx * rx * py * py + ry * ry * px * px;
    double root = den > 0.0 ? std::sqrt(std::max(0.0, (rx * rx * ry * ry - den) / den)) : 0.0;
    if (large == sweep) root = -root;
    const double qx = root * rx * py / ry, qy = -root * ry * px / rx;
    XamlArc a;
    a.cx = c * qx - s * qy + (x1 + x2) / 2, a.cy = s * qx + c * qy + (y1 + y2) / 2;
    a.rx = rx, a.ry = ry, a.rotation = phi;
    a.start = std::atan2((py - qy) / ry, (px - qx) / rx);
    a.sweep = std::atan2((-py - qy) / ry, (-px - qx) / rx) - a.start;
    if (sweep && a.sweep < 0) a.sweep += Oda2PI;
    if (!sweep && a.sweep > 0) a.sweep -= Oda2PI;
    if (!std::isfinite(a.cx) || !std::isfinite(a.cy) || !std::isfinite(a.sweep) ||
        !std::isfinite(rx) || !std::isfinite(ry))
      return to(x2, y2);
    a.first = m_figure.points.size() - 1;
    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(a.sweep) / kXamlArcStep)),
                                 2, kXamlMaxArcSteps);
    for (int i = 1; i < steps; ++i) {
      const double t = a.start + a.sweep * i / steps;
      const double ex = rx * std::cos(t), ey = ry * std::sin(t);
      to(a.cx + c * ex - s * ey, a.cy + s * ex + c * ey);
    }
    to(x2, y2);
    a.last = m_figure.points.size() - 1;
    m_memory.take(sizeof(XamlArc) * 3 / 2);
    m_figure.arcs.push_back(a);
  }

  void segment(char command) {
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const double ox = relative ? m_x : 0.0, oy = relative ? m_y : 0.0;
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M': {
        const double x = number() + ox, y = number() + oy;
        if (!m_figure.points.empty()) endFigure();
        m_figure = XamlFigure{};
        to(x, y);
        break;
      }
      case 'L': {
        const double x = number() + ox;
        to(x, number() + oy);
        break;
      }
      case 'H':
        to(number() + ox, m_y);
        break;
      case 'V':
        to(m_x, number() + oy);
        break;
      case 'C': {
        const double x1 = number() + ox, y1 = number() + oy, x2 = number() + ox, y2 = number() + oy;
        const double x3 = number() + ox, y3 = number() + oy;
        curve(x1, y1, x2, y2, x3, y3);
        break;
      }
      case 'S': {
        const double x1 = 2 * m_x - m_cx, y1 = 2 * m_y - m_cy;
        const double x2 = number() + ox, y2 = number() + oy, x3 = number() + ox, y3 = number() + oy;
        curve(x1, y1, x2, y2, x3, y3);
        break;
      }
      case 'Q': {
        const double qx = number() + ox, qy = number() + oy, x3 = number() + ox, y3 = number() + oy;
        curve(m_x + 2.0 / 3 * (qx - m_x), m_y + 2.0 / 3 * (qy - m_y), x3 + 2.0 / 3 * (qx - x3),
              y3 + 2.0 / 3 * (qy - y3), x3, y3);
        break;
      }
      case 'T': {
        const double x = number() + ox;
        to(x, number() + oy);
        break;
      }
      case 'A': {
        const double rx = number(), ry = number(), degrees = number();
        const bool large = number() != 0.0;
        const bool sweep = number() != 0.0;
        const double x = number() + ox;
        arc(rx, ry, degrees, large, sweep, x, number() + oy);
        break;
      }
      default:
        throw W2dFormatError(std::string("DWFx page: unknown path command ") + command);
    }
    if (std::toupper(static_cast<unsigned char>(command)) != 'C' &&
        std::toupper(static_cast<unsigned char>(command)) != 'S')
      m_cx = m_x, m_cy = m_y;
  }

  const std::string& m_text;
  DwfMemoryAccount& m_memory;
  std::size_t m_pos = 0;
  double m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
  std::size_t m_pointCount = 0;
  XamlFigure m_figure;
  std::vector<XamlFigure> m_figures;
};

// The figures of a geometry property (a Path's Data, an element's Clip): the attribute's path
// markup, or a PathGeometry (Figures, or PathFigure elements). Asked of `memory`, which the
// caller keeps as long as it keeps the figures.
std::vector<XamlFigure> xamlGeometryFigures(xmlNode* path, const char* property,
                                            DwfMemoryAccount& memory, XamlResources& resources) {
  std::vector<XamlFigure> figures;
  xmlNode* data = nullptr;
  if (dwfXmlHasAttribute(path, property)) {
    const std::string value = dwfXmlAttribute(path, property);
    if (!XamlResources::isReference(value)) return XamlPathMarkup(value, memory).figures();
    data = resources.find(path, value);
  } else {
    data = xamlPropertyElement(path, property);
  }
  if (!data) return figures;
  dwfXmlWalk(data, [&](xmlNode* node) {
    if (dwfXmlNodeIs(node, "PathGeometry") && dwfXmlHasAttribute(node, "Figures")) {
      std::vector<XamlFigure> more =
          XamlPathMarkup(dwfXmlAttribute(node, "Figures"), memory).figures();
      std::move(more.begin(), more.end(), std::back_inserter(figures));
    } else if (dwfXmlNodeIs(node, "PathFigure")) {
      // The figure's segments written as path markup, so that both forms read alike.
      const std::vector<double> start = dwfXmlNumbers(dwfXmlAttribute(node, "StartPoint"));
      if (start.size() != 2) return;
      std::string markup = "M " + dwfXmlAttribute(node, "StartPoint");
      for (xmlNode* c = node->children; c; c = c->next) {
        const auto add = [&](const char* command, const char* attribute) {
          const std::string value = dwfXmlAttribute(c, attribute);
          if (!value.empty()) markup += std::string(" ") + command + " " + value;
        };
        if (dwfXmlNodeIs(c, "LineSegment")) add("L", "Point");
        else if (dwfXmlNodeIs(c, "PolyLineSegment")) add("L", "Points");
        else if (dwfXmlNodeIs(c, "PolyBezierSegment")) add("C", "Points");
        else if (dwfXmlNodeIs(c, "PolyQuadraticBezierSegment")) add("Q", "Points");
        else if (dwfXmlNodeIs(c, "ArcSegment")) {
          const std::string size = dwfXmlAttribute(c, "Size"), point = dwfXmlAttribute(c, "Point");
          if (size.empty() || point.empty()) continue;
          const std::string rotation = dwfXmlAttribute(c, "RotationAngle");
          markup += " A " + size + " " + (rotation.empty() ? "0" : rotation) + " " +
                    (dwfXmlAttribute(c, "IsLargeArc") == "true" ? "1" : "0") + " " +
                    (dwfXmlAttribute(c, "SweepDirection") == "Clockwise" ? "1" : "0") + " " +
                    point;
        }
      }
      if (dwfXmlAttribute(node, "IsClosed") == "true") markup += " Z";
      std::vector<XamlFigure> parsed = XamlPathMarkup(markup, memory).figures();
      std::move(parsed.begin(), parsed.end(), std::back_inserter(figures));
    }
  });
  return figures;
}

// A stroke's StrokeDashArray (dash and gap lengths in turn, in stroke thicknesses; an odd count
// runs twice) as a user dash pattern of `thickness` logical units a unit: its lengths relative,
// its pattern scale their sum. The pattern's number stands for its lengths and its scale, so
// that a dash array is one linetype however many pages use it. Without one (or with lengths
// that draw nothing), the stroke is continuous.
void xamlDashes(const std::string& text, double thickness, W2dRendition& r) {
  r.dashPattern = -1;
  r.dashLengths.clear();
  r.patternScale = 0.0;
  std::vector<double> lengths = dwfXmlNumbers(text);
  if (lengths.empty() || !std::all_of(lengths.begin(), lengths.end(), [](double v) {
        return std::isfinite(v) && v >= 0.0 && v < 1e6;
      }))
    return;
  if (lengths.size() % 2) lengths.insert(lengths.end(), lengths.begin(), lengths.end());
  double sum = 0.0;
  for (double v : lengths) sum += v;
  const double scale = sum * thickness;
  if (!(sum > 0.0) || !(scale >= 1.0) || !(scale < 2e9)) return;
  std::uint64_t key = 1469598103934665603ull;  // FNV-1a over the lengths and the scale
  const auto mix = [&](std::uint64_t v) { key = (key ^ v) * 1099511628211ull; };
  for (double v : lengths) {
    r.dashLengths.push_back(static_cast<std::uint16_t>(std::lround(v / sum * 10000.0)));
    mix(r.dashLengths.back());
  }
  mix(static_cast<std::uint64_t>(std::llround(scale)));
  r.dashPattern = 36 + static_cast<std::int32_t>(key % 2000000000u);
  r.patternScale = scale;
}

std::string xamlFontName(const std::string& uri) {
  std::string name =
      uri.substr(uri.find_last_of("/\\") == std::string::npos ? 0 : uri.find_last_of("/\\") + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

XamlPageReader::XamlPageReader(const std::vector<std::uint8_t>& page,
                               const std::vector<std::uint8_t>& extension, W2dSink& sink,
                               ResourceLoader resources)
    : m_page(page), m_extension(extension), m_sink(sink), m_resources(std::move(resources)) {}

void XamlPageReader::read() {
  const DwfXmlDocument page(m_page, "a DWFx page");
  xmlNode* root = page.root();
  if (!dwfXmlNodeIs(root, "FixedPage")) throw W2dFormatError("DWFx page: not a fixed page");
  const std::vector<double> width = dwfXmlNumbers(dwfXmlAttribute(root, "Width"));
  const std::vector<double> height = dwfXmlNumbers(dwfXmlAttribute(root, "Height"));
  if (width.size() != 1 || height.size() != 1 || !(width[0] > 0) || !(height[0] > 0) ||
      !(width[0] < 1e7) || !(height[0] < 1e7))
    throw W2dFormatError("DWFx page: a page without a sound width and height");
  const double pageHeight = height[0];

  if (!m_extension.empty()) {
    const DwfXmlDocument extension(m_extension, "a W2X stream");
    dwfXmlWalk(extension.root(), [&](xmlNode* node) {
      const std::string target = dwfXmlAttribute(node, "refName");
      if (target.empty()) return;
      Attribute a;
      a.kind = reinterpret_cast<const char*>(node->name);
      if (a.kind == "Layer") {
        const std::vector<double> number = dwfXmlNumbers(dwfXmlAttribute(node, "Number"));
        if (number.size() != 1 || !(std::fabs(number[0]) < 2e9)) return;
        a.number = static_cast<std::int32_t>(number[0]);
        a.text = dwfXmlAttribute(node, "Name");
      } else if (a.kind == "Visibility") {
        const std::string value = dwfXmlAttribute(node, "Value");
        a.number = value == "false" || value == "0" ? 0 : 1;
      } else {
        return;
      }
      m_attributes[target].push_back(std::move(a));
    });
  }

  // Logical units are 1/100 millimetre: the units transform maps millimetres onto them.
  W2dMatrix units{100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m_sink.units(units, "Millimeters");
  m_sink.plotInfo({width[0] * kXamlMillimetresPerUnit, height[0] * kXamlMillimetresPerUnit, true});

  W2dRendition r;
  r.colorAlphaIsOpacity = true;
  std::vector<W2dPoint> points;
  std::vector<std::int32_t> counts;
  const auto logical = [&](const XamlAffine& t, double x, double y) {
    double px = 0, py = 0;
    t.apply(x, y, px, py);
    const auto clamp = [](double v) {
      return static_cast<std::int32_t>(std::clamp(std::round(v), -2147483647.0, 2147483647.0));
    };
    return W2dPoint{clamp(px * kLogicalPerPageUnit),
                    clamp((pageHeight - py) * kLogicalPerPageUnit)};
  };

  // A logical box; empty when min > max.
  struct Box {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    void add(const W2dPoint& p) {
      minX = std::min(minX, double(p.x)), minY = std::min(minY, double(p.y));
      maxX = std::max(maxX, double(p.x)), maxY = std::max(maxY, double(p.y));
    }
    bool meets(const Box& o) const {
      return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    Box meet(const Box& o) const {
      return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX),
              std::min(maxY, o.maxY)};
    }
  };
  const Box everywhere{-std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()};
  // The figures' box in their own (page) space.
  const auto pageBox = [](const std::vector<XamlFigure>& figures) {
    std::array<double, 4> box{std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (const XamlFigure& f : figures)
      for (const auto& [x, y] : f.points)
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
  };
  const auto figuresBox = [&](const std::vector<XamlFigure>& figures, const XamlAffine& t) {
    Box box;
    for (const XamlFigure& f : figures)
      for (const auto& [x, y] : f.points) box.add(logical(t, x, y));
    return box;
  };

  // A stroked circular arc, or a whole ellipse, as the sink's ellipse, where the page-to-logical
  // mapping keeps shapes (a rotation, a uniform scale and the turn of Y); false where it does
  // not, or the arc is too short for the 16-bit angles: the arc stays flattened in its polyline.
  const auto arcAsEllipse = [&](const XamlArc& a, const XamlAffine& t, W2dEllipse& e) {
    // The linear part of the mapping: x' = k (m11 x + m21 y), y' = -k (m12 x + m22 y).
    const double l11 = t.m11, l12 = t.m21, l21 = -t.m12, l22 = -t.m22;
    const double ca = std::hypot(l11, l21), cb = std::hypot(l12, l22);
    if (!(ca > 0.0) || std::fabs(ca - cb) > 1e-9 * ca ||
        std::fabs(l11 * l12 + l21 * l22) > 1e-9 * ca * cb)
      return false;
    const double turn = std::atan2(l21, l11);
    const bool mirrored = l11 * l22 - l12 * l21 < 0.0;
    const double tilt = mirrored ? turn - a.rotation : turn + a.rotation;
    double from = mirrored ? -a.start : a.start, sweep = mirrored ? -a.sweep : a.sweep;
    if (sweep < 0.0) from += sweep, sweep = -sweep;
    const auto units = [](double angle) {
      return static_cast<std::uint16_t>(
          static_cast<std::int64_t>(std::llround(angle / Oda2PI * 65536.0)) & 0xFFFF);
    };
    const double scale = ca * kLogicalPerPageUnit;
    const double major = a.rx * scale, minor = a.ry * scale;
    if (!(major >= 1.0) || !(minor >= 1.0) || major > 2e9 || minor > 2e9) return false;
    e.centre = logical(t, a.cx, a.cy);
    e.major = static_cast<std::uint32_t>(std::lround(major));
    e.minor = static_cast<std::uint32_t>(std::lround(minor));
    e.tilt = units(tilt);
    const bool full = sweep >= Oda2PI - 1e-9;
    // A part of an ellipse stays flattened: the sink's ends of an elliptical arc are not the
    // page's parametric angles.
    if (!full && std::fabs(a.rx - a.ry) > 1e-9 * std::max(a.rx, a.ry)) return false;
    e.start = full ? 0 : units(from);
    e.end = full ? 0 : units(from + sweep);
    return full || e.start != e.end;
  };

  // A convex figure (its closing point left out) as a fan of triangles; empty when it is not.
  const auto convexFan = [](const XamlFigure& f) {
    std::vector<std::pair<double, double>> p = f.points;
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    std::vector<std::array<std::pair<double, double>, 3>> fan;
    if (p.size() < 3) return fan;
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      const auto& c = p[(i + 2) % p.size()];
      const double cross =
          (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
      const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (s != 0 && sign != 0 && s != sign) return decltype(fan){};
      if (s != 0) sign = s;
    }
    for (std::size_t i = 1; i + 1 < p.size(); ++i) fan.push_back({p[0], p[i], p[i + 1]});
    return fan;
  };

  // A figure of three points or more as one more contour of `points` and `counts`, cut to the
  // clip.
  std::vector<W2dPoint> contour;
  const auto addContour = [&](const XamlFigure& f, const XamlAffine& transform,
                              const XamlClipBox& cut) {
    if (f.points.size() < 3) return;
    contour.clear();
    for (const auto& [x, y] : f.points) contour.push_back(logical(transform, x, y));
    if (!cut.unbounded()) contour = xamlClipContour(contour, cut);
    if (contour.size() < 3) return;
    points.insert(points.end(), contour.begin(), contour.end());
    counts.push_back(static_cast<std::int32_t>(contour.size()));
  };
  // The gradient triangle of `points` and `colours`, cut to the clip: what is left is a fan of
  // triangles whose new corners take the colours between the old ones.
  std::vector<std::uint32_t> colours;
  const auto cutGradientTriangle = [&](const XamlClipBox& cut) {
    if (cut.unbounded() ||
        std::all_of(points.begin(), points.end(), [&](const W2dPoint& p) { return cut.contains(p); })) {
      m_sink.gouraudPolytriangle(points, colours, r);
      return;
    }
    const std::array<W2dPoint, 3> corner{points[0], points[1], points[2]};
    const std::array<std::uint32_t, 3> shade{colours[0], colours[1], colours[2]};
    const std::vector<W2dPoint> left = xamlClipContour(corner, cut);
    const double area = double(corner[1].x - corner[0].x) * double(corner[2].y - corner[0].y) -
                        double(corner[2].x - corner[0].x) * double(corner[1].y - corner[0].y);
    if (left.size() < 3 || area == 0.0) return;
    const auto colourAt = [&](const W2dPoint& p) {
      const auto weight = [&](const W2dPoint& a, const W2dPoint& b) {
        return (double(b.x - a.x) * double(p.y - a.y) - double(p.x - a.x) * double(b.y - a.y)) / area;
      };
      const double w[3] = {weight(corner[1], corner[2]), weight(corner[2], corner[0]),
                           weight(corner[0], corner[1])};
      std::uint32_t mixed = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        double channel = 0.0;
        for (int i = 0; i < 3; ++i) channel += w[i] * double((shade[std::size_t(i)] >> shift) & 0xFFu);
        mixed |= static_cast<std::uint32_t>(std::clamp(std::round(channel), 0.0, 255.0)) << shift;
      }
      return mixed;
    };
    for (std::size_t i = 1; i + 1 < left.size(); ++i) {
      points.assign({left[0], left[i], left[i + 1]});
      colours.assign({colourAt(left[0]), colourAt(left[i]), colourAt(left[i + 1])});
      m_sink.gouraudPolytriangle(points, colours, r);
    }
  };

  struct Pending {
    xmlNode* node;
    XamlAffine transform;
    int depth;
    double opacity;
    Box clip;
  };
  XamlResources resources(m_sink);
  std::vector<Pending> stack;
  for (xmlNode* c = root->last; c; c = c->prev) stack.push_back({c, XamlAffine{}, 1, 1.0, everywhere});
  while (!stack.empty()) {
    const Pending item = stack.back();
    stack.pop_back();
    xmlNode* node = item.node;
    if (node->type != XML_ELEMENT_NODE) continue;
    const bool canvas = dwfXmlNodeIs(node, "Canvas"), path = dwfXmlNodeIs(node, "Path"),
               glyphs = dwfXmlNodeIs(node, "Glyphs");
    if (!canvas && !path && !glyphs) continue;
    const auto known = m_attributes.find(dwfXmlAttribute(node, "Name"));
    if (known != m_attributes.end())
      for (const Attribute& a : known->second) {
        if (a.kind == "Layer") {
          r.layerNumber = a.number;
          r.layerAnnounced = true;
          m_sink.layer(a.number, a.text, r);
        } else {
          r.visible = a.number != 0;
        }
      }
    const XamlAffine transform = xamlTransformOf(node, resources).then(item.transform);
    const double opacity = item.opacity * xamlOpacity(node);
    // The clip is in the element's own space; what lies wholly outside its bounds is not drawn.
    Box clip = item.clip;
    if (dwfXmlHasAttribute(node, "Clip") || xamlPropertyElement(node, "Clip")) {
      DwfMemoryAccount clipMemory;
      clip = clip.meet(
          figuresBox(xamlGeometryFigures(node, "Clip", clipMemory, resources), transform));
    }
    if (!(opacity > 0.0) || !clip.meets(clip)) continue;
    if (canvas) {
      if (item.depth >= W2dReader::kMaxNesting)
        throw W2dFormatError("DWFx page: groups nested too deep");
      for (xmlNode* c = node->last; c; c = c->prev)
        stack.push_back({c, transform, item.depth + 1, opacity, clip});
      continue;
    }
    if (path) {
      DwfMemoryAccount figuresMemory;
      const std::vector<XamlFigure> figures =
          xamlGeometryFigures(node, "Data", figuresMemory, resources);
      const Box bounds = figuresBox(figures, transform);
      if (!bounds.meets(clip)) continue;
      // Content wholly inside the clip is not cut.
      const XamlClipBox cut = bounds.minX >= clip.minX && bounds.maxX <= clip.maxX &&
                                      bounds.minY >= clip.minY && bounds.maxY <= clip.maxY
                                  ? XamlClipBox{everywhere.minX, everywhere.minY, everywhere.maxX,
                                                everywhere.maxY}
                                  : XamlClipBox{clip.minX, clip.minY, clip.maxX, clip.maxY};
      const XamlBrush fill = xamlBrushOf(node, "Fill", resources);
      // A solid fill of the figures of three points or more, as one contour set.
      const auto solidFill = [&](std::uint32_t colour) {
        colour = xamlFaded(colour, opacity);
        if ((colour >> 24) == 0) return;
        points.clear();
        counts.clear();
        for (const XamlFigure& f : figures) addContour(f, transform, cut);
        if (counts.empty()) return;
        r.fill = true;
        r.fillPattern = 1;
        r.color = W2dColor{colour, -1, true};
        m_sink.contourSet(points, counts, r);
      };
      if (fill.kind == XamlBrush::kSolid) {
        solidFill(fill.colour);
      } else if (fill.kind == XamlBrush::kRadial) {
        solidFill(fill.mean());
      } else if (fill.kind == XamlBrush::kLinear) {
        // The gradient's axis in the path's space (a relative one over the figures' box).
        double x0 = fill.x0, y0 = fill.y0, x1 = fill.x1, y1 = fill.y1;
        if (fill.relative) {
          const auto [minX, minY, maxX, maxY] = pageBox(figures);
          x0 = minX + fill.x0 * (maxX - minX), y0 = minY + fill.y0 * (maxY - minY);
          x1 = minX + fill.x1 * (maxX - minX), y1 = minY + fill.y1 * (maxY - minY);
        }
        const double length2 = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
        for (const XamlFigure& f : figures) {
          const auto fan = convexFan(f);
          if (fan.empty() || !(length2 > 0.0) || !std::isfinite(length2)) {
            // Not a fan of triangles: the stops' mean colour.
            points.clear();
            counts.clear();
            const std::uint32_t colour = xamlFaded(fill.mean(), opacity);
            if ((colour >> 24) == 0) continue;
            addContour(f, transform, cut);
            if (counts.empty()) continue;
            r.fill = true;
            r.fillPattern = 1;
            r.color = W2dColor{colour, -1, true};
            m_sink.contourSet(points, counts, r);
            continue;
          }
          r.fill = true;
          r.fillPattern = 1;
          r.color = W2dColor{xamlFaded(fill.mean(), opacity), -1, true};
          for (const auto& triangle : fan) {
            points.clear();
            colours.clear();
            for (const auto& [x, y] : triangle) {
              points.push_back(logical(transform, x, y));
              const double t = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length2;
              colours.push_back(xamlFaded(fill.at(t), opacity));
            }
            cutGradientTriangle(cut);
          }
        }
      } else if (fill.kind == XamlBrush::kImage && !figures.empty()) {
        // The picture over its viewport (absolute, or relative to the figures' box), its
        // rectangle turned into logical corners.
        const auto [minX, minY, maxX, maxY] = pageBox(figures);
        double vx = minX, vy = minY, vw = maxX - minX, vh = maxY - minY;
        const std::vector<double>& v = fill.viewport;
        if (v.size() == 4 && std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); })) {
          if (fill.relative)
            vx = minX + v[0] * (maxX - minX), vy = minY + v[1] * (maxY - minY),
            vw = v[2] * (maxX - minX), vh = v[3] * (maxY - minY);
          else
            vx = v[0], vy = v[1], vw = v[2], vh = v[3];
        }
        W2dImage image = xamlPicture(m_resources ? m_resources(fill.source) : std::vector<std::uint8_t>{});
        Box corners;
        for (const auto& [x, y] : {std::pair{vx, vy}, {vx + vw, vy}, {vx, vy + vh}, {vx + vw, vy + vh}})
          corners.add(logical(transform, x, y));
        const auto clamp = [](double d) {
          return static_cast<std::int32_t>(std::clamp(d, -2147483647.0, 2147483647.0));
        };
        image.minCorner = {clamp(corners.minX), clamp(corners.minY)};
        image.maxCorner = {clamp(corners.maxX), clamp(corners.maxY)};
        r.fill = false;
        // The picture is as opaque as its element, whatever colour came before it.
        r.color.bgra = xamlFaded(r.color.bgra | 0xFF000000u, opacity);
        m_sink.image(image, r);
      }
      const XamlBrush stroke = xamlBrushOf(node, "Stroke", resources);
      std::uint32_t colour = stroke.kind == XamlBrush::kSolid ? stroke.colour
                             : stroke.kind == XamlBrush::kLinear || stroke.kind == XamlBrush::kRadial
                                 ? stroke.mean()
                                 : 0;
      colour = xamlFaded(colour, opacity);
      if ((colour >> 24) != 0) {
        r.fill = false;
        r.color = W2dColor{colour, -1, true};
        const std::vector<double> thickness =
            dwfXmlNumbers(dwfXmlAttribute(node, "StrokeThickness"));
        const double mm =
            (thickness.size() == 1 && std::isfinite(thickness[0]) ? std::fabs(thickness[0]) : 1.0) *
            transform.scale() * kXamlMillimetresPerUnit;
        // W2D weights become lineweights at 2.11 hundredths of a millimetre each.
        r.lineWeight = static_cast<std::int32_t>(std::min(mm * 100.0 / 2.11, 1e6));
        xamlDashes(dwfXmlAttribute(node, "StrokeDashArray"),
                   mm / kXamlMillimetresPerUnit * kLogicalPerPageUnit, r);
        for (const XamlFigure& f : figures) {
          if (f.points.size() < 2) continue;
          // Polylines between the arcs handed on as arcs.
          std::size_t runStart = 0;
          const auto run = [&](std::size_t end, bool closing) {
            points.clear();
            for (std::size_t i = runStart; i <= end && i < f.points.size(); ++i)
              points.push_back(logical(transform, f.points[i].first, f.points[i].second));
            if (closing && !points.empty()) {
              const W2dPoint first = logical(transform, f.points.front().first, f.points.front().second);
              if (!(points.back() == first) || points.size() == 1) points.push_back(first);
            }
            if (points.size() < 2) return;
            if (cut.unbounded()) m_sink.polyline(points, r);
            else
              for (const std::vector<W2dPoint>& piece : xamlClipPolyline(points, cut))
                m_sink.polyline(piece, r);
          };
          for (const XamlArc& a : f.arcs) {
            W2dEllipse e;
            if (a.first < runStart || !arcAsEllipse(a, transform, e)) continue;
            // An arc the clip cuts goes on flattened, with the polyline it lies in.
            bool arcInside = true;
            for (std::size_t i = a.first; i <= a.last && i < f.points.size(); ++i)
              arcInside = arcInside && cut.contains(logical(transform, f.points[i].first, f.points[i].second));
            if (!arcInside) continue;
            if (a.first > runStart) run(a.first, false);
            m_sink.outlineEllipse(e, r);
            runStart = a.last;
          }
          if (runStart + 1 < f.points.size() || f.closed) run(f.points.size() - 1, f.closed);
        }
      }
      continue;
    }
    // Glyphs.
    std::string text = dwfXmlAttribute(node, "UnicodeString");
    if (text.rfind("{}", 0) == 0) text.erase(0, 2);
    const std::vector<double> x = dwfXmlNumbers(dwfXmlAttribute(node, "OriginX"));
    const std::vector<double> y = dwfXmlNumbers(dwfXmlAttribute(node, "OriginY"));
    const std::vector<double> em = dwfXmlNumbers(dwfXmlAttribute(node, "FontRenderingEmSize"));
    const XamlBrush fill = xamlBrushOf(node, "Fill", resources);
    // Glyphs given by their indices alone (a subset font's, without the characters) are not
    // read: counted, not passed over in silence.
    if (text.empty() && !dwfXmlAttribute(node, "Indices").empty()) m_sink.opcodeSkipped(0);
    // A gradient's text is drawn in the mean of its stops, as a gradient's stroke is.
    const bool gradient = fill.kind == XamlBrush::kLinear || fill.kind == XamlBrush::kRadial;
    if (text.empty() || x.size() != 1 || y.size() != 1 || em.size() != 1 ||
        (fill.kind != XamlBrush::kSolid && !gradient))
      continue;
    const std::uint32_t colour = xamlFaded(gradient ? fill.mean() : fill.colour, opacity);
    const W2dPoint origin = logical(transform, x[0], y[0]);
    Box at;
    at.add(origin);
    if ((colour >> 24) == 0 || !at.meets(clip)) continue;
    r.fill = false;
    r.color = W2dColor{colour, -1, true};
    r.font.name = xamlFontName(dwfXmlAttribute(node, "FontUri"));
    r.font.height = static_cast<std::int32_t>(
        std::clamp(std::fabs(em[0]) * transform.scale() * kLogicalPerPageUnit, 0.0, 2e9));
    // The baseline's direction, Y turned up: 65536 units a turn.
    const double angle = std::atan2(-transform.m12, transform.m11);
    r.font.rotation = static_cast<std::uint16_t>(
        static_cast<std::int64_t>(std::lround(angle / Oda2PI * 65536.0)) & 0xFFFF);
    m_sink.font(r);
    m_sink.text(origin, text, r, nullptr);
  }
}

}  // namespace TD_DWF_IMPORT
