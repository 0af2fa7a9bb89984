// A DWFx page and its W2X extension, read into the W2D sink.
#include "dwfimport/XamlPageReader.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include "dwfimport/DwfXml.h"
#include "dwfimport/W2dReader.h"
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

XamlAffine xamlTransformOf(xmlNode* node) {
  if (dwfXmlHasAttribute(node, "RenderTransform"))
    return xamlAffineOf(dwfXmlAttribute(node, "RenderTransform"));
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

// A brush given as an attribute or as "<Owner.Property><SolidColorBrush Color=.../>".
bool xamlBrush(xmlNode* node, const char* property, std::uint32_t& bgra) {
  if (dwfXmlHasAttribute(node, property)) return xamlColor(dwfXmlAttribute(node, property), bgra);
  if (xmlNode* p = xamlPropertyElement(node, property))
    for (xmlNode* c = p->children; c; c = c->next)
      if (dwfXmlNodeIs(c, "SolidColorBrush")) return xamlColor(dwfXmlAttribute(c, "Color"), bgra);
  return false;
}

struct XamlFigure {
  std::vector<std::pair<double, double>> points;
  bool closed = false;
};

// Path markup: M L H V C Q S T A Z (and their relative forms) and F, flattened to figures.
class XamlPathMarkup {
 public:
  explicit XamlPathMarkup(const std::string& text) : m_text(text) {}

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
    if (!m_figure.points.empty()) m_figures.push_back(std::move(m_figure));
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
  void to(double x, double y) {
    m_x = x, m_y = y;
    m_figure.points.emplace_back(x, y);
  }
  void close() {
    if (m_figure.points.empty()) return;
    m_figure.closed = true;
    const auto start = m_figure.points.front();
    m_figures.push_back(std::move(m_figure));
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
  void segment(char command) {
    const bool relative = std::islower(static_cast<unsigned char>(command));
    const double ox = relative ? m_x : 0.0, oy = relative ? m_y : 0.0;
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M': {
        const double x = number() + ox, y = number() + oy;
        if (!m_figure.points.empty()) m_figures.push_back(std::move(m_figure));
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
        for (int i = 0; i < 5; ++i) number();  // radii, rotation and flags: the arc's chord
        const double x = number() + ox;
        to(x, number() + oy);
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
  std::size_t m_pos = 0;
  double m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
  XamlFigure m_figure;
  std::vector<XamlFigure> m_figures;
};

// The figures of a Path: its Data attribute, or a PathGeometry (Figures, or PathFigure elements
// with line and polyline segments).
std::vector<XamlFigure> xamlPathFigures(xmlNode* path) {
  if (dwfXmlHasAttribute(path, "Data"))
    return XamlPathMarkup(dwfXmlAttribute(path, "Data")).figures();
  std::vector<XamlFigure> figures;
  xmlNode* data = xamlPropertyElement(path, "Data");
  if (!data) return figures;
  dwfXmlWalk(data, [&](xmlNode* node) {
    if (dwfXmlNodeIs(node, "PathGeometry") && dwfXmlHasAttribute(node, "Figures")) {
      std::vector<XamlFigure> more = XamlPathMarkup(dwfXmlAttribute(node, "Figures")).figures();
      std::move(more.begin(), more.end(), std::back_inserter(figures));
    } else if (dwfXmlNodeIs(node, "PathFigure")) {
      XamlFigure figure;
      figure.closed = dwfXmlAttribute(node, "IsClosed") == "true";
      const std::vector<double> start = dwfXmlNumbers(dwfXmlAttribute(node, "StartPoint"));
      if (start.size() == 2) figure.points.emplace_back(start[0], start[1]);
      for (xmlNode* c = node->children; c; c = c->next) {
        if (!dwfXmlNodeIs(c, "PolyLineSegment") && !dwfXmlNodeIs(c, "LineSegment")) continue;
        const std::string text =
            dwfXmlAttribute(c, dwfXmlNodeIs(c, "LineSegment") ? "Point" : "Points");
        std::string spaced = text;
        std::replace(spaced.begin(), spaced.end(), ',', ' ');
        std::vector<XamlFigure> parsed =
            XamlPathMarkup("M " + (spaced.empty() ? std::string("0 0") : spaced)).figures();
        if (!parsed.empty() && !text.empty())
          figure.points.insert(figure.points.end(), parsed[0].points.begin(),
                               parsed[0].points.end());
      }
      if (!figure.points.empty()) figures.push_back(std::move(figure));
    }
  });
  return figures;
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
                               const std::vector<std::uint8_t>& extension, W2dSink& sink)
    : m_page(page), m_extension(extension), m_sink(sink) {}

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

  struct Pending {
    xmlNode* node;
    XamlAffine transform;
    int depth;
  };
  std::vector<Pending> stack;
  for (xmlNode* c = root->last; c; c = c->prev) stack.push_back({c, XamlAffine{}, 1});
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
    const XamlAffine transform = xamlTransformOf(node).then(item.transform);
    if (canvas) {
      if (item.depth >= W2dReader::kMaxNesting)
        throw W2dFormatError("DWFx page: groups nested too deep");
      for (xmlNode* c = node->last; c; c = c->prev) stack.push_back({c, transform, item.depth + 1});
      continue;
    }
    if (path) {
      const std::vector<XamlFigure> figures = xamlPathFigures(node);
      std::uint32_t colour = 0;
      if (xamlBrush(node, "Fill", colour)) {
        points.clear();
        counts.clear();
        for (const XamlFigure& f : figures) {
          if (f.points.size() < 3) continue;
          for (const auto& [x, y] : f.points) points.push_back(logical(transform, x, y));
          counts.push_back(static_cast<std::int32_t>(f.points.size()));
        }
        if (!counts.empty()) {
          r.fill = true;
          r.fillPattern = 1;
          r.color = W2dColor{colour, -1, true};
          m_sink.contourSet(points, counts, r);
        }
      }
      if (xamlBrush(node, "Stroke", colour)) {
        r.fill = false;
        r.color = W2dColor{colour, -1, true};
        const std::vector<double> thickness =
            dwfXmlNumbers(dwfXmlAttribute(node, "StrokeThickness"));
        const double mm =
            (thickness.size() == 1 && std::isfinite(thickness[0]) ? std::fabs(thickness[0]) : 1.0) *
            transform.scale() * kXamlMillimetresPerUnit;
        // W2D weights become lineweights at 2.11 hundredths of a millimetre each.
        r.lineWeight = static_cast<std::int32_t>(std::min(mm * 100.0 / 2.11, 1e6));
        for (const XamlFigure& f : figures) {
          if (f.points.size() < 2) continue;
          points.clear();
          for (const auto& [x, y] : f.points) points.push_back(logical(transform, x, y));
          if (f.closed) points.push_back(points.front());
          m_sink.polyline(points, r);
        }
      }
      continue;
    }
    // Glyphs.
    std::string text = dwfXmlAttribute(node, "UnicodeString");
    if (text.rfind("{}", 0) == 0) text.erase(0, 2);
    std::uint32_t colour = 0;
    const std::vector<double> x = dwfXmlNumbers(dwfXmlAttribute(node, "OriginX"));
    const std::vector<double> y = dwfXmlNumbers(dwfXmlAttribute(node, "OriginY"));
    const std::vector<double> em = dwfXmlNumbers(dwfXmlAttribute(node, "FontRenderingEmSize"));
    if (text.empty() || x.size() != 1 || y.size() != 1 || em.size() != 1 ||
        !xamlBrush(node, "Fill", colour))
      continue;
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
    m_sink.text(logical(transform, x[0], y[0]), text, r);
  }
}

}  // namespace TD_DWF_IMPORT
