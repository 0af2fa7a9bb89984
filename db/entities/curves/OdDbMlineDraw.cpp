// Drawing a multiline: the fill band between the outermost elements with its cap sectors, the
// cap arcs, the lines across the elements, and each element line with its breaks, in the
// colours and linetypes of the style's elements.
#include <cmath>
#include "db/entities/curves/OdDbMline.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGe.h"

namespace {

// Turns the vertices, miters and element parameters of a multiline into polygons, arcs and
// polylines. drawInWorldImpl opens the style, brings the line count into step and runs a
// short-lived MlineDrawing, whose constructor settles what is to be shown. Its draw method then
// emits the fill, the end caps and the joint lines, and last the element lines. Those are gathered
// in one Accumulator per element while the vertices are walked, because a line may run on over
// several segments before a break ends it.
constexpr OdInt32 kFillMarker = -48;

using Element = OdDbMlineStyleImpl::Element;

// One element's polylines while the vertices are walked.
struct Accumulator {
  // The polyline being built; empty when no piece is running.
  std::vector<OdGePoint3d> current;
  std::vector<std::vector<OdGePoint3d>> finished;
  // True when the last walked segment that had break parameters ended with its piece closed, so
  // nothing runs on into the next vertex.
  bool gap = false;
  void finish() {
    if (!current.empty()) finished.push_back(std::move(current));
    // A moved-from vector has no promised content, so it is cleared before it is used again.
    current.clear();
  }
};

// Holds references to the impl, the style and the draw target, so it must not outlive the call
// that creates it.
class MlineDrawing {
 public:
  MlineDrawing(const OdDbMlineImpl& impl, const OdDbMlineStyleImpl& style, OdGiWorldDraw& draw)
      : m_impl(impl),
        m_v(impl.m_vertices),
        m_style(style),
        m_elements(style.m_elements),
        m_traits(draw.entityTraits()),
        m_geometry(draw.worldGeometry()) {
    // The smaller of the two counts, so that an element index below m_count is valid in
    // m_elements. Missing vertex records are handled by param, which gives 0.
    m_count = std::min<size_t>(impl.m_lineCount, m_elements.size());
    m_closed = impl.isClosed();
    const OdGiRegenType regen = draw.regenerationKind();
    m_explode = regen == kOdGiForExplode;
    // A lone vertex has no segment to draw. For extents, the span across its elements is drawn in
    // place of a fill.
    m_extentsOfOne = regen == kOdGiForExtents && m_v.size() == 1;
    // The fill is a closed area like a solid's or a wide polyline's: with the drawing's fill
    // mode off it is left out, and the element lines and caps show the multiline alone.
    const OdGiContext* context = draw.drawContext();
    m_fillShown = !context || context->fillModeEnabled();
    m_suppressStart = (impl.m_flags & OdDbMlineImpl::kSuppressStart) != 0;
    m_suppressEnd = (impl.m_flags & OdDbMlineImpl::kSuppressEnd) != 0;
    // This flag counts only when exploding: the pieces then come without caps, end lines or joint
    // lines.
    if (m_explode && (impl.m_flags & OdDbMlineImpl::kExplodeBare)) {
      m_suppressStart = m_suppressEnd = true;
      m_noJoints = true;
    }
  }

  void draw() {
    const OdUInt16 flags = m_style.m_flags;
    // An exploded multiline gets no fill, and a fill needs at least two elements to lie between.
    // The single-vertex extents case goes in whatever the style's fill flag says.
    if (!m_explode &&
        (m_extentsOfOne || (m_fillShown && (flags & OdDbMlineStyle::kFillOn) && m_count > 1)))
      drawFill();
    else
      m_traits.assignFillType(kOdGiFillNever);
    if (!m_closed) {
      drawCaps(true);
      drawCaps(false);
    }
    std::vector<Accumulator> lines(m_count);
    const size_t n = m_v.size();
    // A closed multiline has no ends, so its first and last vertices follow the joint line flag
    // instead of the square cap flags.
    const bool startLine = m_closed ? (flags & OdDbMlineStyle::kDisplayMiters)
                                    : (flags & OdDbMlineStyle::kStartSquareCap);
    const bool endLine = m_closed ? (flags & OdDbMlineStyle::kDisplayMiters)
                                  : (flags & OdDbMlineStyle::kEndSquareCap);
    for (size_t v = 0; v < n; ++v) {
      const bool interior = v != 0 && v + 1 != n;
      if ((interior && (flags & OdDbMlineStyle::kDisplayMiters) && !m_noJoints) ||
          (v == 0 && startLine && !m_suppressStart) || (v + 1 == n && endLine && !m_suppressEnd))
        drawJoint(v);
      for (size_t e = 0; e < m_count; ++e) walk(lines[e], v, e);
    }
    for (size_t e = 0; e < m_count; ++e) drawElement(lines[e], e);
  }

 private:
  const std::vector<double>* params(size_t v, size_t e) const {
    return e < m_v[v].elements.size() ? &m_v[v].elements[e].segment : nullptr;
  }
  size_t paramCount(size_t v, size_t e) const {
    const auto* p = params(v, e);
    return p ? p->size() : 0;
  }
  double param(size_t v, size_t e, size_t k) const {
    const auto* p = params(v, e);
    return p && k < p->size() ? (*p)[k] : 0.0;
  }
  // With no parameters the index wraps round to the largest size_t, which param rejects, so the
  // result is 0.
  double lastParam(size_t v, size_t e) const { return param(v, e, paramCount(v, e) - 1); }
  // Item 0 is the distance along the miter. A vertex at (0,0) with miter (0,1) and item 0 of 0.5
  // gives (0,0.5).
  OdGePoint3d point(size_t v, size_t e) const {
    return m_v[v].position + m_v[v].miter * param(v, e, 0);
  }
  bool sameLook(size_t i, size_t j) const {
    return m_elements[i].color == m_elements[j].color &&
           m_elements[i].linetypeId == m_elements[j].linetypeId;
  }
  void quad(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
            const OdGePoint3d& d) {
    const OdGePoint3d points[4] = {a, b, c, d};
    m_geometry.drawPolygon(4, points);
  }

  // The fill's start (or end) point of one element at an open end, moved to where the
  // element's first piece starts (or its last piece ends).
  OdGePoint3d openStart(size_t e) const {
    OdGePoint3d p = point(0, e);
    // Item 1 is where the first visible piece starts. With items {0.5, 2, 6} the fill begins 2
    // along the segment, level with the line.
    if (!m_closed && paramCount(0, e) >= 2)
      p += m_v[0].direction * std::min(param(0, e, 1), lastParam(0, e));
    return p;
  }
  OdGePoint3d openEnd(size_t e) const {
    // Needs at least two vertices; drawFill returns earlier for fewer.
    const size_t last = m_v.size() - 1, prev = last - 1;
    const size_t count = paramCount(last, e), prevCount = paramCount(prev, e);
    // An odd item count of three or more means the pieces on the last segment are all closed
    // pairs. With {0.5, 0, 4} the line stops 4 along it, and the fill ends there and not at the
    // last vertex.
    if (count < 2 && prevCount >= 3 && prevCount % 2 == 1)
      return point(prev, e) + m_v[prev].direction * lastParam(prev, e);
    if (count >= 2) return point(last, e) + m_v[last].direction * lastParam(last, e);
    return point(last, e);
  }

  void drawFill() {
    m_traits.assignFillType(kOdGiFillAlways);
    m_traits.assignTrueColor(m_style.m_fillColor.entityColor());
    m_traits.assignSelectionMarker(kFillMarker);
    if (m_count == 0) return;
    const size_t first = 0, last = m_count - 1, n = m_v.size();
    OdGePoint3d prevFirst = openStart(first), prevLast = openStart(last);
    if (m_extentsOfOne) {
      const OdGePoint3d span[2] = {prevFirst, prevLast};
      m_geometry.drawPolyline(2, span);
      return;
    }
    if (n < 2) return;
    // An open multiline stops before the last vertex, which openEnd handles; a closed one goes
    // through all of them and then back to vertex 0. With four vertices that is v = 1, 2 when open
    // and v = 1, 2, 3 when closed.
    for (size_t v = 1; v + (m_closed ? 0 : 1) < n; ++v) {
      const OdGePoint3d f = point(v, first), l = point(v, last);
      quad(prevFirst, f, l, prevLast);
      prevFirst = f, prevLast = l;
    }
    if (m_closed) {
      quad(prevFirst, point(0, first), point(0, last), prevLast);
      return;
    }
    quad(prevFirst, openEnd(first), openEnd(last), prevLast);
    // Half discs under the round caps.
    const OdUInt16 flags = m_style.m_flags;
    const auto sector = [&](size_t v, bool start) {
      const OdUInt16 outer = start ? OdDbMlineStyle::kStartRoundCap : OdDbMlineStyle::kEndRoundCap;
      const OdUInt16 inner =
          start ? OdDbMlineStyle::kStartInnerArcs : OdDbMlineStyle::kEndInnerArcs;
      size_t a = 0, b = 0;
      // The outer round cap covers the widest pair, so the inner pair gets a sector only without
      // it. Inner arcs need four elements, since with three the second from each side is the same
      // one.
      if ((flags & outer) && m_count > 1)
        a = 0, b = m_count - 1;
      else if ((flags & inner) && m_count > 3)
        a = 1, b = m_count - 2;
      else
        return;
      // The circle spans the two elements: offsets 1 and -1 give a centre on the vertex and radius
      // 1, offsets 3 and 1 a centre 2 along the miter and radius 1.
      const double da = param(v, a, 0), db = param(v, b, 0);
      OdGeVector3d from = m_v[v].direction;
      from.rotateBy(start ? m_style.m_startAngle : m_style.m_endAngle + OdaPI, m_impl.m_normal);
      m_geometry.drawCircularArc(m_v[v].position + m_v[v].miter * ((da + db) / 2),
                                 std::fabs(da - db) / 2, m_impl.m_normal, from, OdaPI,
                                 kOdGiArcSector);
    };
    if (!m_suppressStart) sector(0, true);
    if (!m_suppressEnd) sector(n - 1, false);
  }

  void drawCaps(bool start) {
    if (start ? m_suppressStart : m_suppressEnd) return;
    const OdUInt16 flags = m_style.m_flags;
    const bool outer =
        flags & (start ? OdDbMlineStyle::kStartRoundCap : OdDbMlineStyle::kEndRoundCap);
    const bool inner =
        flags & (start ? OdDbMlineStyle::kStartInnerArcs : OdDbMlineStyle::kEndInnerArcs);
    const size_t c = m_count;
    if (!((outer && c > 1) || (inner && c > 3))) return;
    const size_t v = start ? 0 : m_v.size() - 1;
    const OdGeVector3d b = start ? m_impl.m_normal : -m_impl.m_normal;
    const OdGeVector3d cv = start ? -m_v[0].direction : m_v[v].direction;
    const double a = start ? m_style.m_startAngle : OdaPI - m_style.m_endAngle;
    // Pairs elements from the outside in. Five elements with both kinds of arcs give (0,4) and
    // (1,3), and the middle one has no partner. Without the outer cap the pairs start at 1.
    for (size_t i = outer ? 0 : 1; i < c - 1 - i; ++i) {
      const size_t j = c - 1 - i;
      const double di = param(v, i, 0), dj = param(v, j, 0);
      const OdGePoint3d centre = m_v[v].position + m_v[v].miter * ((di + dj) / 2);
      const double radius = std::fabs(di - dj) / 2;
      // Start arcs count down from -1 and end arcs from -32, so the pair number can be got back
      // from the marker.
      m_traits.assignSelectionMarker(start ? -1 - OdInt32(i) : -32 - OdInt32(i));
      m_traits.assignTrueColor(m_elements[i].color.entityColor());
      // Elements that look alike share one half circle. Otherwise each draws its own part from a
      // common starting direction, turning opposite ways; the two sweeps add up to half a turn, so
      // with a quarter-turn angle each gets a quarter.
      if (sameLook(i, j)) {
        OdGeVector3d from = cv;
        from.rotateBy(a, b);
        m_geometry.drawCircularArc(centre, radius, -b, from, OdaPI);
      } else {
        const bool mirrored = m_impl.m_scale < 0;
        m_geometry.drawCircularArc(centre, radius, mirrored ? b : -b, cv, mirrored ? a : OdaPI - a);
        m_traits.assignTrueColor(m_elements[j].color.entityColor());
        m_geometry.drawCircularArc(centre, radius, mirrored ? -b : b, cv, mirrored ? OdaPI - a : a);
      }
      // Without inner arcs only the outermost pair is drawn.
      if (!inner) break;
    }
  }

  void drawJoint(size_t v) {
    if (m_count == 0) return;
    const size_t last = m_count - 1;
    // Joint markers start at 33, and element lines use the element index plus 1.
    m_traits.assignSelectionMarker(33 + OdInt32(v));
    const OdGePoint3d p = point(v, 0), q = point(v, last);
    m_traits.assignTrueColor(m_elements[0].color.entityColor());
    if (sameLook(0, last)) {
      const OdGePoint3d line[2] = {p, q};
      m_geometry.drawPolyline(2, line, &m_impl.m_normal);
      return;
    }
    // When the outer elements differ, the line is split midway between them and each half takes
    // the colour of its own side.
    const OdGePoint3d m =
        m_v[v].position + m_v[v].miter * ((param(v, 0, 0) + param(v, last, 0)) / 2);
    const OdGePoint3d half[2] = {p, m};
    m_geometry.drawPolyline(2, half, &m_impl.m_normal);
    m_traits.assignTrueColor(m_elements[last].color.entityColor());
    const OdGePoint3d other[2] = {q, m};
    m_geometry.drawPolyline(2, other, &m_impl.m_normal);
  }

  void walk(Accumulator& line, size_t v, size_t e) const {
    const OdGePoint3d base = point(v, e);
    const size_t count = paramCount(v, e);
    const size_t m = count > 1 ? count - 1 : 0;
    // No break parameters means no piece starts here. A line still running from the previous
    // segment ends at this vertex, as it does at the last vertex of an open multiline that holds
    // only offsets.
    if (m == 0) {
      if (!line.gap && !line.current.empty()) {
        line.current.push_back(base);
        line.finish();
      }
      return;
    }
    // The first piece starts away from the vertex, so the line arriving here is ended at the
    // vertex. At a start of about zero it goes on through the joint as one polyline.
    if (std::fabs(param(v, e, 1)) > 1e-10 && !line.gap && !line.current.empty()) {
      line.current.push_back(base);
      line.finish();
    }
    // Odd items start a piece and even ones end it. With {0.5, 0, 3, 5} one piece runs from 0 to
    // 3, and another starts at 5 and stays open for the next vertex.
    for (size_t k = 1; k <= m; ++k) {
      line.current.push_back(base + m_v[v].direction * param(v, e, k));
      if (k % 2 == 0) line.finish();
    }
    line.gap = m % 2 == 0;
  }

  void drawElement(Accumulator& line, size_t e) {
    if (!line.current.empty()) {
      // A line still open after the last vertex of a closed multiline runs back to the first one.
      if (m_closed) line.current.push_back(point(0, e));
      line.finish();
    }
    if (line.finished.empty()) return;
    m_traits.assignSelectionMarker(OdInt32(e) + 1);
    m_traits.assignTrueColor(m_elements[e].color.entityColor());
    if (!m_elements[e].linetypeId.isNull())
      m_traits.assignLineType(m_elements[e].linetypeId.stub());
    for (const auto& points : line.finished) {
      // When exploding, each stretch goes out as a polyline of two points, so that the pieces
      // become single lines: four points give three of them.
      if (!m_explode) {
        m_geometry.drawPolyline(OdInt32(points.size()), points.data(), &m_impl.m_normal);
        continue;
      }
      for (size_t i = 0; i + 1 < points.size(); ++i)
        m_geometry.drawPolyline(2, &points[i], &m_impl.m_normal);
    }
  }

  const OdDbMlineImpl& m_impl;
  const std::vector<OdDbMlineVertex>& m_v;
  const OdDbMlineStyleImpl& m_style;
  const std::vector<Element> m_elements;
  OdGiSubEntityTraits& m_traits;
  OdGiWorldGeometry& m_geometry;
  size_t m_count = 0;
  bool m_closed = false, m_explode = false, m_extentsOfOne = false, m_fillShown = true;
  bool m_suppressStart = false, m_suppressEnd = false, m_noJoints = false;
};

}  // namespace

bool OdDbMline::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  OdDbMlineImpl* impl = mlineImpl();
  // Later code takes the first and last vertex without checking, so an empty multiline must leave
  // here.
  if (impl->m_vertices.empty()) return true;
  OdDbMlineStylePtr style;
  if (!impl->m_styleId.isNull())
    style = OdDbMlineStyle::cast(impl->m_styleId.openObject(OdDb::kForRead));
  if (style.isNull()) {
    // Its style is gone (erased, or a reference nothing answers): none of it is drawn, and the
    // picture must not pass for complete.
    if (isInDatabase() && worldDraw->regenerationKind() != kOdGiForExplode)
      odGiReportNotDrawn(worldDraw->drawContext(), *this);
    return true;
  }
  // Must come before MlineDrawing is built: its constructor takes the line count, and recompute
  // may replace the vertex data it draws from.
  impl->syncLineCount(*style);
  MlineDrawing(*impl, *OdDbMlineStyleImpl::getImpl(style.get()), *worldDraw).draw();
  return true;
}
