/*
 * Turns a wide line into flat polygons and round dots, and separately judges whether 2D polygons
 * and faces keep enough interior to be seen. The line part drops segments without direction, then
 * emits a start cap, a join and a quad per remaining segment, and an end cap; a false answer from
 * an output call stops the drawing. The visibility part shrinks a loop by kInset and accepts it
 * when the shrunken loop neither crosses itself nor turns over. Holes are also compared with
 * m_outerInset, which the checker keeps from an outer loop, so an outer loop has to be handled
 * before its holes.
 */
#include "devices/ExWideLinePolygons.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeTol.h"

namespace {

double lengthOf(const OdGeVector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

OdGeVector3d scaled(const OdGeVector3d& v, double s) {
  return OdGeVector3d(v.x * s, v.y * s, v.z * s);
}

}  // namespace

// ---- the wide-line client ----

OdExExtendedLineWeightStyleClient::OdExExtendedLineWeightStyleClient(const OdGeVector3d& normal,
                                                                     double width, int endStyle,
                                                                     int joinStyle)
    : m_normal(normal), m_half(width / 2.0), m_endStyle(endStyle), m_joinStyle(joinStyle) {
  // The projection in direction() subtracts the part along the normal and is right only for a unit
  // vector. A normal too short to scale becomes the z axis instead of being divided by nearly
  // zero.
  const double length = lengthOf(m_normal);
  m_normal = length > OdGeDefaultTol ? scaled(m_normal, 1.0 / length) : OdGeVector3d(0, 0, 1);
}

// Flattens the step from a to b into the plane across the normal, so the widths laid off from it
// stay in that plane. Answers false, leaving `out` untouched, when nothing longer than the
// tolerance remains: coinciding points, or a step straight along the normal.
bool OdExExtendedLineWeightStyleClient::direction(const OdGePoint3d& a, const OdGePoint3d& b,
                                                  OdGeVector3d& out) const {
  OdGeVector3d d = b - a;
  d -= scaled(m_normal, d.dotProduct(m_normal));
  const double length = lengthOf(d);
  if (!(length > OdGeContext::gTol.equalPoint())) return false;
  out = scaled(d, 1.0 / length);
  return true;
}

// The list's storage ends with the calling expression, so an output that keeps the points must
// copy them.
bool OdExExtendedLineWeightStyleClient::polygon(std::initializer_list<OdGePoint3d> points) {
  return outputPolygon(points.begin(), static_cast<int>(points.size()));
}

// A cap at `at` reaching out along `outward` (away from the line).
bool OdExExtendedLineWeightStyleClient::cap(const OdGePoint3d& at, const OdGeVector3d& outward) {
  const OdGeVector3d side = scaled(perpendicular(outward), m_half);
  const OdGeVector3d out = scaled(outward, m_half);
  // With half width 2 on a line ending towards +x, style 1 adds a rectangle reaching 2 past the
  // end, style 2 a round dot centred on the end, and style 3 a triangle with its tip 2 past it.
  // Other values add nothing and still count as success.
  switch (m_endStyle) {
    case 1:
      return polygon({at + side, at + out + side, at + out - side, at - side});
    case 2:
      return outputRoundPoint(at, m_normal, m_half);
    case 3:
      return polygon({at + side, at + out, at - side});
    default:
      return true;
  }
}

// Fills the gap that two segment quads leave on the outer side of a turn; on the inner side the
// quads overlap already.
bool OdExExtendedLineWeightStyleClient::join(const OdGePoint3d& at, const OdGeVector3d& previous,
                                             const OdGeVector3d& next) {
  if (m_joinStyle == 2) return outputRoundPoint(at, m_normal, m_half);
  if (m_joinStyle < 0 || m_joinStyle > 3) return true;
  // Signed turn about the normal, from -pi to pi: positive is a left turn. A nearly straight
  // continuation leaves no gap to fill.
  const double angle =
      std::atan2(previous.crossProduct(next).dotProduct(m_normal), previous.dotProduct(next));
  if (!(std::fabs(angle) > OdGeDefaultTol)) return true;
  // The wedge opens on the outer side of the turn: right of a left turn, left of a right one.
  const double side = angle > 0 ? -m_half : m_half;
  const OdGeVector3d before = scaled(perpendicular(previous), side);
  const OdGeVector3d after = scaled(perpendicular(next), side);
  if (m_joinStyle == 1) return polygon({at, at + before, at + after});
  OdGeVector3d bisector = before + after;
  const double length = lengthOf(bisector);
  // When the line doubles back on itself the two offsets cancel, so there is no bisector to point
  // a tip along.
  if (!(length > OdGeDefaultTol)) return true;
  double reach = m_half;
  const double cosine = std::fabs(std::cos(angle / 2.0));
  // Style 0 extends the tip to where the outer edges meet. For a right-angle left turn from +x to
  // +y with half width 2, the offsets are (0, -2) and (2, 0), the cosine is 0.707, the reach 2.83
  // and the tip (2, -2). Style 3 keeps the reach at 2, so its tip lies on the circle of the half
  // width.
  if (m_joinStyle == 0 && cosine > OdGeDefaultTol) reach = m_half / cosine;
  bisector = scaled(bisector, reach / length);
  return polygon({at, at + before, at + bisector, at + after});
}

bool OdExExtendedLineWeightStyleClient::drawWideLine(const OdGePoint3d* points, int count) {
  if (!points || count <= 0) return true;
  // The repeated first point counts, so the smallest closed line is a triangle given as four
  // points.
  const bool closed = count > 3 && points[0].isEqualTo(points[count - 1]);
  struct Segment {
    int from;
    OdGeVector3d dir;
  };
  std::vector<Segment> segments;
  for (int i = 0; i + 1 < count; ++i) {
    OdGeVector3d dir;
    if (direction(points[i], points[i + 1], dir)) segments.push_back({i, dir});
  }
  // A line without any direction has no sides to draw; only the round end style leaves a mark, one
  // dot at the first point.
  if (segments.empty())
    return m_endStyle == 2 ? outputRoundPoint(points[0], m_normal, m_half) : true;
  if (!closed && !cap(points[0], -segments.front().dir)) return false;
  // Starting from the last segment makes a closed line get its join at the first point, in place
  // of the two caps. The pointer stays valid because `segments` no longer grows.
  const OdGeVector3d* previous = closed ? &segments.back().dir : nullptr;
  for (const Segment& s : segments) {
    const OdGePoint3d& a = points[s.from];
    const OdGePoint3d& b = points[s.from + 1];
    if (previous && !join(a, *previous, s.dir)) return false;
    const OdGeVector3d side = scaled(perpendicular(s.dir), m_half);
    if (!polygon({a + side, b + side, b - side, a - side})) return false;
    previous = &s.dir;
  }
  return closed || cap(points[segments.back().from + 1], segments.back().dir);
}

// ---- the visibility checker ----

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the ray from o through
// a.
double cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Positive for a counter-clockwise loop, negative for a clockwise one, 0 for an empty one.
double signedArea(const std::vector<OdGePoint2d>& loop) {
  double area = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const OdGePoint2d& a = loop[i];
    const OdGePoint2d& b = loop[(i + 1) % loop.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2.0;
}

// Proper crossing of segments ab and cd (touching at an end does not count).
bool crosses(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c,
             const OdGePoint2d& d) {
  const double d1 = cross(c, d, a);
  const double d2 = cross(c, d, b);
  const double d3 = cross(a, b, c);
  const double d4 = cross(a, b, d);
  return ((d1 > OdGeDefaultTol && d2 < -OdGeDefaultTol) || (d1 < -OdGeDefaultTol && d2 > OdGeDefaultTol)) &&
         ((d3 > OdGeDefaultTol && d4 < -OdGeDefaultTol) || (d3 < -OdGeDefaultTol && d4 > OdGeDefaultTol));
}

// Even-odd test: counts the edges crossed by a ray from p towards +x. The test on y comes first
// and also keeps the division from meeting a horizontal edge.
bool inside(const std::vector<OdGePoint2d>& loop, const OdGePoint2d& p) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const OdGePoint2d& a = loop[i];
    const OdGePoint2d& b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Repeated neighbours and a closing copy of the first point would give edges of no length, which
// insetLoop refuses.
std::vector<OdGePoint2d> withoutRepeats(const OdGePoint2d* points, int count) {
  std::vector<OdGePoint2d> loop;
  for (int i = 0; i < count; ++i)
    if (loop.empty() || !loop.back().isEqualTo(points[i])) loop.push_back(points[i]);
  while (loop.size() > 1 && loop.front().isEqualTo(loop.back())) loop.pop_back();
  return loop;
}

}  // namespace

// The first edge at least 1 long serves as base line and alone decides: some point must lie 1 or
// more away from it. A 10 by 0.5 rectangle fails, since its far side is only 0.5 away. Without
// such an edge the answer is true.
bool OdPolygonVisibilityChecker::isNotSliver(const OdGePoint2d* points, int count) {
  if (!points || count <= 0) return true;
  for (int i = 0; i < count; ++i) {
    const OdGePoint2d& a = points[i];
    const OdGePoint2d& b = points[(i + 1) % count];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    if (squared < 1.0) continue;
    const double length = std::sqrt(squared);
    for (int k = 0; k < count; ++k) {
      const double distance = (dx * (points[k].y - a.y) - dy * (points[k].x - a.x)) / length;
      if (std::fabs(distance) >= 1.0) return true;
    }
    return false;
  }
  return true;
}

bool OdPolygonVisibilityChecker::insetLoop(const std::vector<OdGePoint2d>& loop, bool hole,
                                           std::vector<OdGePoint2d>& out) {
  out.clear();
  const std::size_t n = loop.size();
  if (n < 3) return false;
  // Inward is left of the edges of a counter-clockwise loop, right of a clockwise one.
  const double inward = signedArea(loop) > 0 ? 1.0 : -1.0;
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint2d& a = loop[(i + n - 1) % n];
    const OdGePoint2d& b = loop[i];
    const OdGePoint2d& c = loop[(i + 1) % n];
    OdGeVector2d e1(b.x - a.x, b.y - a.y);
    OdGeVector2d e2(c.x - b.x, c.y - b.y);
    const double l1 = e1.length();
    const double l2 = e2.length();
    if (!(l1 > OdGeDefaultTol && l2 > OdGeDefaultTol)) return false;
    e1 /= l1;
    e2 /= l2;
    // Sum of the two edges' inward normals, which points along the corner's bisector. If the edges
    // reverse on each other it vanishes, and the first edge's normal stands in.
    OdGeVector2d m(-e1.y * inward - e2.y * inward, e1.x * inward + e2.x * inward);
    const double ml = m.length();
    if (!(ml > OdGeDefaultTol))
      m = OdGeVector2d(-e1.y * inward, e1.x * inward);
    else
      m /= ml;
    // Dividing by the sine puts the corner kInset away from both edges, not kInset along the
    // bisector. At a right angle the unit bisector (-0.707, 0.707) becomes (-1, 1).
    const double sine = std::fabs(e1.crossProduct(m));
    if (sine > OdGeDefaultTol) m /= sine;
    const OdGePoint2d corner(b.x + kInset * m.x, b.y + kInset * m.y);
    if (!out.empty()) {
      const OdGePoint2d& last = out.back();
      // The newest inset edge is left out, as it shares the point `last`. Both the new edge and
      // the path from the original corner to its inset are tested against the earlier ones.
      for (std::size_t k = 0; k + 2 < out.size(); ++k)
        if (crosses(last, corner, out[k], out[k + 1]) || crosses(b, corner, out[k], out[k + 1]))
          return false;
    }
    if (hole) {
      if (!inside(m_outerInset, corner)) return false;
      for (std::size_t k = 0; !out.empty() && k < m_outerInset.size(); ++k)
        if (crosses(out.back(), corner, m_outerInset[k],
                    m_outerInset[(k + 1) % m_outerInset.size()]))
          return false;
    }
    out.push_back(corner);
  }
  // The closing inset edge against the edges between its ends.
  for (std::size_t k = 1; k + 2 < out.size(); ++k)
    if (crosses(out.back(), out.front(), out[k], out[k + 1])) return false;
  return true;
}

bool OdPolygonVisibilityChecker::isPolygonVisible(const OdGePoint2d* points, int count) {
  if (!points || count <= 0) return false;
  const std::vector<OdGePoint2d> loop = withoutRepeats(points, count);
  const double area = signedArea(loop);
  std::vector<OdGePoint2d> inset;
  if (!insetLoop(loop, false, inset) || inset.size() < 3) return false;
  // Multiplying by the original orientation makes a turned-over inset negative: a long strip
  // narrower than twice kInset has its long sides swap places and is refused.
  const double insetArea = signedArea(inset) * (area > 0 ? 1.0 : -1.0);
  return insetArea > 0.0 && insetArea <= std::fabs(area);
}

bool OdPolygonVisibilityChecker::isFaceVisible(int faceListSize, const int* faceList,
                                               int vertexCount, const OdGePoint2d* vertices,
                                               bool insetAlways) {
  if (!faceList || faceListSize <= 0 || !vertices) return false;
  // The loops first, each checked against the vertices.
  std::vector<std::pair<bool, std::vector<OdGePoint2d>>> loops;
  // Each loop is a count followed by that many vertex indices, a negative count marking a hole: 4,
  // 0, 1, 2, 3, -3, 4, 5, 6 is a quad with a triangular hole. A zero count, a count running past
  // the list or an index outside the vertices rejects the whole face before any geometry is done.
  for (int at = 0; at < faceListSize;) {
    const int counted = faceList[at];
    const int n = counted < 0 ? -counted : counted;
    if (n == 0 || n > faceListSize - at - 1) return false;
    std::vector<OdGePoint2d> loop;
    for (int k = 1; k <= n; ++k) {
      const int index = faceList[at + k];
      if (index < 0 || index >= vertexCount) return false;
      loop.push_back(vertices[index]);
    }
    loops.push_back({counted < 0, std::move(loop)});
    at += n + 1;
  }
  // A lone loop of up to four points takes the cheaper sliver test unless the caller insists on
  // the inset.
  if (loops.size() == 1 && loops[0].second.size() < 5 && !insetAlways)
    return isNotSliver(loops[0].second.data(), static_cast<int>(loops[0].second.size()));
  std::vector<OdGePoint2d> inset;
  // One failing loop makes the whole face invisible.
  for (const auto& [hole, points] : loops) {
    const std::vector<OdGePoint2d> loop = withoutRepeats(points.data(), int(points.size()));
    if (!hole) {
      const double area = signedArea(loop);
      if (!insetLoop(loop, false, inset) || inset.size() < 3) return false;
      const double insetArea = signedArea(inset) * (area > 0 ? 1.0 : -1.0);
      if (!(insetArea > 0.0 && insetArea <= std::fabs(area))) return false;
      m_outerInset = inset;
    } else if (m_outerInset.empty() || !insetLoop(loop, true, inset)) {
      return false;
    }
  }
  return true;
}
