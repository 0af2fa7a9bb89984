/*
 * Builds a clip region from planar contours and tells whether points, boxes and spheres lie in it.
 * A new contour is turned to run one way about the first contour's normal, gets a side plane per
 * kept edge and is mapped into a 2D frame fixed by the first contour. The bounding planes and
 * tolerances are then refreshed from the enlarged rectangle, and the later tests read them.
 * Classification goes from cheap to costly: the bounding planes, the side planes of a single
 * convex contour, then, on request, the projected outline or disc. Classifiers answer 1 for
 * inside, 0 for outside and -1 for crossing or undecided, while -2 between the helpers passes the
 * question to the next stage. With no contours everything counts as inside.
 */
#include "gi/clipengine/ClipPoly.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "gi/clipengine/ClipSpace.h"

namespace ExClip {

namespace {

// A vector too short to divide by comes back unchanged, so a zero normal stays zero and setContour
// can refuse it.
OdGeVector3d unitOf(const OdGeVector3d& v) {
  const double len = std::sqrt(v.lengthSqrd());
  return len > 1e-300 ? v / len : v;
}

// A unit vector perpendicular to n: crossed with the Y axis when n is close to Z, else with Z.
OdGeVector3d perpendicularOf(const OdGeVector3d& n) {
  const OdGeVector3d axis = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64
                                ? OdGeVector3d(0, 1, 0)
                                : OdGeVector3d(0, 0, 1);
  return unitOf(axis.crossProduct(n));
}

// Half the sum of the cross products of consecutive points, measured along n: positive when the
// loop runs counter-clockwise about n. A unit square run that way about Z sums to (0, 0, 2) and
// gives 1.
double signedAreaAbout(const OdGePoint3d* pts, std::size_t count, const OdGeVector3d& n) {
  OdGeVector3d sum;
  for (std::size_t i = 0; i < count; ++i)
    sum += (pts[i] - OdGePoint3d()).crossProduct(pts[(i + 1) % count] - OdGePoint3d());
  return n.dotProduct(sum) / 2;
}

// Relies on the extents starting inverted (min 1e20, max -1e20), so that the first point sets both
// ends.
void grow(ClipExtents& e, const OdGePoint3d& p) {
  e.min.set(std::min(e.min.x, p.x), std::min(e.min.y, p.y), std::min(e.min.z, p.z));
  e.max.set(std::max(e.max.x, p.x), std::max(e.max.y, p.y), std::max(e.max.z, p.z));
}

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the direction
// from o to a, zero when the three are in line.
double cross2d(const OdGePoint3d& o, const OdGePoint3d& a, const OdGePoint3d& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Each segment's end points lie strictly on opposite sides of the other's line.
bool crossProperly(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                   const OdGePoint3d& d) {
  const double d1 = cross2d(a, b, c), d2 = cross2d(a, b, d);
  const double d3 = cross2d(c, d, a), d4 = cross2d(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The convex hull of points in x and y, counter-clockwise.
std::vector<OdGePoint3d> convexHull2d(std::vector<OdGePoint3d> pts) {
  std::sort(pts.begin(), pts.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  // Fewer than three points have no hull to build; they come back sorted, and classifyOutline
  // deals with the short outline.
  if (pts.size() < 3) return pts;
  std::vector<OdGePoint3d> hull(2 * pts.size());
  std::size_t k = 0;
  // First chain, left to right. Popping on zero as well as on right turns drops collinear and
  // repeated points, such as the corner pairs that coincide when a box is seen face on.
  for (const OdGePoint3d& p : pts) {
    while (k >= 2 && cross2d(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Second chain, right to left, starting at the last point but one. The bound lower = k + 1 keeps
  // the pops from eating into the finished first chain.
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross2d(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The second chain ends on the starting point again, so the last entry is dropped.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

double segmentDistance2d(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Parameter of the foot of the perpendicular from p; clamping it makes the nearer end point
  // count when the foot falls outside the segment. A segment of no length uses s = 0, which gives
  // the distance to a.
  double s = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  s = std::clamp(s, 0.0, 1.0);
  return std::hypot(a.x + s * dx - p.x, a.y + s * dy - p.y);
}

}  // namespace

ClipPoly::ClipPoly(ClipSpace* owner) : ClipShape(owner) { m_worldTol.target = &m_tolerance; }

void ClipPoly::setTolerance(const ClipTolerance& tolerance, const ClipTolerance* second) {
  ClipShape::setTolerance(tolerance, second);
  // Kept for updateBounds, which applies it to the plane tolerances when a contour is accepted.
  // Without a second tolerance the default setting replaces an earlier one.
  m_planeToleranceSetting = second ? *second : ClipTolerance{};
}

bool ClipPoly::addContour(const ClipPolyContourInput& input, int sense) {
  const double area =
      input.points && input.count ? signedAreaAbout(input.points, input.count, input.normal) : 0.0;
  // Logged before validation, so refused contours are recorded too. The area uses the caller's
  // normal and keeps its sign, which shows which way the caller ran the points.
  if (m_owner && m_owner->logger())
    m_owner->logger()->addContour(this, input.points ? input.count : 0, input.points, input.normal,
                                  area, sense);
  ClipPolyContour contour;
  if (!setContour(contour, input, sense)) return false;
  // Reached only once the contour has been stored; a refused one leaves the cached answers valid.
  m_convexKnown = false;
  m_simpleKnown = false;
  // Worked out now because the classifiers are const: they read the cached m_convex and cannot
  // compute it themselves.
  isConvex();
  return true;
}

// Fills target from the input, appends it to m_contours and updates the frame, rectangle and
// bounds. Every refusal comes before the append, so a false return adds no contour. The target
// must arrive fresh, since its extents and rect are grown from their inverted start values.
bool ClipPoly::setContour(ClipPolyContour& target, const ClipPolyContourInput& input, int sense) {
  if (!input.points || input.count <= 2) return false;
  for (std::size_t i = 0; i < input.count; ++i)
    if (!std::isfinite(input.points[i].x) || !std::isfinite(input.points[i].y) ||
        !std::isfinite(input.points[i].z))
      return false;
  const bool first = m_contours.empty();
  // Later contours take the first contour's normal whatever the caller passes, so that all are
  // wound about the same direction.
  const OdGeVector3d normal = unitOf(first ? input.normal : m_normal);
  if (normal.lengthSqrd() == 0) return false;
  if (first) m_normal = normal;
  // Stored counter-clockwise about the normal, so that every side plane faces into the
  // contour whichever way the caller ran it.
  std::vector<OdGePoint3d> pts(input.points, input.points + input.count);
  if (signedAreaAbout(pts.data(), pts.size(), normal) < 0) std::reverse(pts.begin(), pts.end());
  target.flags = sense == 1 ? std::uint32_t{kClipPolyKeepsOutside} : 0u;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const OdGeVector3d edge = pts[(i + 1) % n] - pts[i];
    const double length = std::sqrt(edge.lengthSqrd());
    // An edge this short has no usable direction and would give a meaningless side plane. Its
    // start vertex is dropped, and the previous edge in effect runs on to the next kept vertex.
    if (length <= 1e-10) continue;
    ClipPolyVertex v;
    v.point = pts[i];
    v.edgeDirection = edge / length;
    v.edgeLength = length;
    // For a counter-clockwise contour normal x edge points to the left, into the contour: normal
    // (0, 0, 1) and edge (1, 0, 0) give (0, 1, 0). A contour that keeps its outside has it
    // negated, so positive distances lie on the kept side either way.
    OdGeVector3d side = normal.crossProduct(v.edgeDirection);
    if (target.keepsOutside()) side = -side;
    v.sidePlane = ClipPlaneDef::through(pts[i], side);
    v.index = static_cast<int>(i);
    v.count = static_cast<int>(n);
    target.vertices.push_back(v);
    grow(target.extents, pts[i]);
  }
  // Counted again because dropped short edges can leave too few vertices even when the input had
  // three or more points.
  if (target.vertices.size() < 3) return false;
  const std::size_t count = target.vertices.size();
  // Up to 4 vertices give class 0, up to 8 class 1, up to 16 class 2 and more class 3, stored in
  // bits 2 and 3. Six vertices give class 1, so 0x4 is set.
  const std::uint32_t sizeClass = count <= 4 ? 0 : count <= 8 ? 1 : count <= 16 ? 2 : 3;
  target.flags |= sizeClass << 2;

  if (first) {
    const ClipExtents& e = target.extents;
    // A contour flat in Z, with some width in X and Y, uses the world axes, so that toFrame needs
    // only a subtraction.
    m_axisAligned =
        e.max.x - e.min.x > 1e-10 && e.max.y - e.min.y > 1e-10 && e.max.z - e.min.z <= 1e-10;
    if (m_axisAligned) {
      m_axes = {OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1)};
    } else {
      const OdGeVector3d x = perpendicularOf(normal);
      // x, normal x x and normal form a right-handed set of unit axes, so distances in the frame
      // equal world distances.
      m_axes = {x, normal.crossProduct(x), normal};
    }
    // The centre of the first contour's box keeps frame coordinates small. An offset of this point
    // along the normal does not alter frame x and y, which are what the containment tests use.
    m_origin =
        OdGePoint3d((e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2, (e.min.z + e.max.z) / 2);
    m_extents = e;
  } else {
    grow(m_extents, target.extents.min);
    grow(m_extents, target.extents.max);
  }
  // Done only after the frame exists, since the first contour itself defines the axes and origin
  // that toFrame uses.
  for (ClipPolyVertex& v : target.vertices) {
    v.framePoint = toFrame(v.point);
    target.rect[0] = std::min(target.rect[0], v.framePoint.x);
    target.rect[1] = std::min(target.rect[1], v.framePoint.y);
    target.rect[2] = std::max(target.rect[2], v.framePoint.x);
    target.rect[3] = std::max(target.rect[3], v.framePoint.y);
  }
  m_rect = {std::min(m_rect[0], target.rect[0]), std::min(m_rect[1], target.rect[1]),
            std::max(m_rect[2], target.rect[2]), std::max(m_rect[3], target.rect[3])};
  m_contours.push_back(std::move(target));
  // Must come before the hole test below, because pointInContour reads the plane tolerance set
  // here.
  updateBounds();

  ClipPolyContour& added = m_contours.back();
  if (first) {
    added.flags |= kClipPolyOuterContour;
    return true;
  }
  // A contour inside an earlier outer contour is a hole or an island; otherwise it starts a
  // region of its own.
  for (std::size_t c = 0; c + 1 < m_contours.size(); ++c) {
    if (!(m_contours[c].flags & kClipPolyOuterContour)) continue;
    for (const ClipPolyVertex& v : added.vertices) {
      const int r = pointInContour(c, v.framePoint.x, v.framePoint.y);
      // The first vertex clear of the boundary decides for this outer contour: 0 moves on to the
      // next one, 1 makes the new contour a hole or island. Vertices on the boundary (-1) are
      // passed over, and if all of them are, the contour does not count as inside.
      if (r == 0) break;
      if (r == 1) return true;
    }
  }
  added.flags |= kClipPolyOuterContour;
  return true;
}

// Derives the four bounding planes and both sets of tolerances from m_rect, so m_rect must already
// include the new contour. The plane tolerances follow the largest frame coordinate, the world
// tolerances the largest world coordinate of the four side midpoints.
void ClipPoly::updateBounds() {
  const auto [minX, minY, maxX, maxY] = m_rect;
  updateTolerances(m_planeTol,
                   std::max({std::fabs(minX), std::fabs(minY), std::fabs(maxX), std::fabs(maxY)}),
                   10, m_planeToleranceSetting);
  const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
  // Midpoints of the left, bottom, right and top sides, in the order of the normals below; each
  // normal points into the rectangle.
  const std::array<OdGePoint3d, 4> origins = {toWorld({minX, midY, 0}), toWorld({midX, minY, 0}),
                                              toWorld({maxX, midY, 0}), toWorld({midX, maxY, 0})};
  const std::array<OdGeVector3d, 4> normals = {m_axes[0], m_axes[1], -m_axes[0], -m_axes[1]};
  double magnitude = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    m_boundPlanes[i] = ClipPlaneDef::through(origins[i], normals[i]);
    magnitude = std::max(
        {magnitude, std::fabs(origins[i].x), std::fabs(origins[i].y), std::fabs(origins[i].z)});
  }
  updateTolerances(m_worldTol, magnitude, 10, m_toleranceSetting);
}

OdGePoint3d ClipPoly::toFrame(const OdGePoint3d& world) const {
  const OdGeVector3d v = world - m_origin;
  if (m_axisAligned) return OdGePoint3d(v.x, v.y, v.z);
  return OdGePoint3d(v.dotProduct(m_axes[0]), v.dotProduct(m_axes[1]), v.dotProduct(m_axes[2]));
}

OdGePoint3d ClipPoly::toWorld(const OdGePoint3d& f) const {
  // Undoes toFrame. The full sum also serves the axis-aligned case, where the axes are the world
  // axes.
  return m_origin + m_axes[0] * f.x + m_axes[1] * f.y + m_axes[2] * f.z;
}

// Counts how often a ray from (x, y) towards +x crosses the contour; an odd count means inside,
// whichever way the contour winds in the frame. For the square (0,0), (4,0), (4,4), (0,4) and the
// point (1, 1) only the edge at x = 4 is crossed, so the answer is 1.
int ClipPoly::pointInContour(std::size_t i, double x, double y) const {
  const ClipPolyContour& c = m_contours[i];
  const double t = m_planeTol.linear;
  if (c.vertices.empty() || x < c.rect[0] - t || y < c.rect[1] - t || x > c.rect[2] + t ||
      y > c.rect[3] + t)
    return 0;
  bool odd = false;
  const std::size_t n = c.vertices.size();
  for (std::size_t k = 0; k < n; ++k) {
    const OdGePoint3d& p = c.vertices[k].framePoint;
    const OdGePoint3d& q = c.vertices[(k + 1) % n].framePoint;
    // Boundary cases: the point is at the edge's end vertex, or lies between the ends of an edge
    // that is level with it. Checking only q is enough for vertices, as each vertex is the end of
    // one edge.
    if (std::fabs(q.y - y) <= t) {
      if (std::fabs(q.x - x) <= t) return -1;
      if (std::fabs(p.y - y) <= t && (x < q.x) == (x > p.x)) return -1;
    }
    // Only edges spanning the ray's height matter. A vertex exactly at height y counts as above
    // for both its edges, so a ray passing through it is not counted twice where the contour
    // merely goes on upwards.
    if ((y > p.y) == (y > q.y)) continue;
    const auto side = [&]() {
      // The sign of s, read with the edge's up or down direction, tells whether the edge passes
      // right of the point. For p = (0, 0), q = (4, 4) and the point (1, 2), s = 2 * (-1) - (-2) *
      // 3 = 4 on a rising edge, so it is a crossing. A value within the tolerance means the point
      // is on the edge.
      const double s = (q.y - y) * (p.x - x) - (p.y - y) * (q.x - x);
      if (std::fabs(s) <= t) return false;
      if ((p.y < q.y) == (s > t)) odd = !odd;
      return true;
    };
    // An edge with both ends to the right is surely crossed and one with both ends to the left is
    // not; only edges with an end on either side need the exact test.
    if (p.x >= x - t) {
      if (q.x > x) {
        odd = !odd;
      } else if (!side()) {
        return -1;
      }
    } else if (q.x > x && !side()) {
      return -1;
    }
  }
  return odd ? 1 : 0;
}

bool ClipPoly::containsFrame(double x, double y) const {
  if (m_contours.empty()) return true;
  // Parity over all contours, so that a point in a second disjoint outer contour is inside
  // even though the first contour misses it.
  bool odd = false;
  // A point in a hole toggles twice, once for the outer contour and once for the hole, and ends up
  // outside. A boundary result of -1 toggles like 1. The first contour's sense then inverts the
  // answer for the whole region.
  for (std::size_t i = 0; i < m_contours.size(); ++i)
    if (pointInContour(i, x, y) != 0) odd = !odd;
  return odd != m_contours.front().keepsOutside();
}

bool ClipPoly::containsPoint(const OdGePoint3d& point) const {
  const OdGePoint3d f = toFrame(point);
  return containsFrame(f.x, f.y);
}

// Flags only go from set to clear: a point that arrives cleared is not tested and counts as
// outside. Returns whether any point is still set. anyOutside is raised but not reset here, so the
// caller must initialise it.
bool ClipPoly::markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags,
                                bool& anyOutside) const {
  bool anyInside = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (flags[i] && containsPoint(points[i])) {
      anyInside = true;
    } else {
      flags[i] = 0;
      anyOutside = true;
    }
  }
  return anyInside;
}

bool ClipPoly::isConvex() {
  if (m_convexKnown) return m_convex;
  m_convexKnown = true;
  m_convex = false;
  if (m_contours.size() != 1) return false;
  // Tested for every size: a concave quadrilateral cut by its side planes would lose the
  // parts beyond its reflex corner.
  // A star turns the same way at every corner too, but twice around: the turns must add up
  // to one full turn.
  const std::vector<ClipPolyVertex>& v = m_contours.front().vertices;
  double turning = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const OdGeVector3d& a = v[i].edgeDirection;
    const OdGeVector3d& b = v[(i + 1) % v.size()].edgeDirection;
    // Negative for a right turn, which is a reflex corner in a counter-clockwise contour. The
    // small margin lets collinear vertices pass despite rounding.
    const double sine = a.crossProduct(b).dotProduct(m_normal);
    if (sine < -1e-12) return false;
    turning += std::atan2(sine, a.dotProduct(b));
  }
  // One full turn is 2 pi (a square: four times pi / 2) and a five-pointed star makes 4 pi (five
  // times 144 degrees), so 3 pi separates them with room for rounding on both sides.
  if (turning > 3 * std::numbers::pi) return false;
  m_convex = true;
  return true;
}

ClipPrism ClipPoly::boundingPrism() const {
  ClipPrism prism;
  const auto [minX, minY, maxX, maxY] = m_rect;
  prism.centre = toWorld({(minX + maxX) / 2, (minY + maxY) / 2, 0});
  prism.axis = m_axes[2];
  // u and v are half the rectangle's sides, measured from the centre. v runs against the frame's y
  // axis, so u x v points against the prism's axis.
  prism.u = m_axes[0] * ((maxX - minX) / 2);
  prism.v = m_axes[1] * (-(maxY - minY) / 2);
  prism.result = true;
  return prism;
}

// Returns false when the prism misses the polygon's bounding rectangle. An oblique prism also has
// its axial limits narrowed; one parallel to the normal is only tested for overlap and keeps its
// cross-section and limits. A polygon that keeps its outside cannot be bounded by its rectangle,
// so the prism then passes untouched.
bool ClipPoly::clipPrism(ClipPrism& prism) const {
  if (keepsOutside() || m_contours.empty()) return true;
  const OdGeVector3d axis = unitOf(prism.axis);
  const auto corners = prism.corners();
  if (std::fabs(std::fabs(axis.dotProduct(m_axes[2])) - 1) > 1e-10) {
    // Along an oblique axis the prism meets the polygon's rectangle between the parameter
    // where its leading corner reaches the rectangle's near side and the one where its
    // trailing corner leaves the far side.
    const OdGeVector3d u = unitOf(m_axes[0] * prism.axis.dotProduct(m_axes[0]) +
                                  m_axes[1] * prism.axis.dotProduct(m_axes[1]));
    const auto [minX, minY, maxX, maxY] = m_rect;
    const std::array<OdGePoint3d, 4> rect = {toWorld({minX, maxY, 0}), toWorld({minX, minY, 0}),
                                             toWorld({maxX, maxY, 0}), toWorld({maxX, minY, 0})};
    const OdGePoint3d* low = &rect[0];
    const OdGePoint3d* high = &rect[0];
    for (const OdGePoint3d& c : rect) {
      if ((c - *low).dotProduct(u) < 0) low = &c;
      if ((c - *high).dotProduct(u) > 0) high = &c;
    }
    const ClipPlaneDef nearSide = ClipPlaneDef::through(*low, u);
    const ClipPlaneDef farSide = ClipPlaneDef::through(*high, -u);
    std::optional<double> s1, s2;
    for (const OdGePoint3d& k : corners) {
      for (int side = 0; side < 2; ++side) {
        const ClipPlaneDef& plane = side ? farSide : nearSide;
        const double d0 = plane.distance(k), d1 = plane.distance(k + prism.axis);
        if (std::fabs(d0 - d1) <= 1e-10) continue;
        // Where the line from this corner along the axis meets the plane, in multiples of
        // prism.axis: d0 = -4 and d1 = -2 give s = 4 / 2 = 2. The smallest value is kept for the
        // near side and the largest for the far side, so the range covers all corners.
        const double s = -d0 / (d1 - d0);
        std::optional<double>& slot = side ? s2 : s1;
        slot = !slot ? s : side ? std::max(*slot, s) : std::min(*slot, s);
      }
    }
    if (!s1 || !s2) return true;
    // Intersected with limits the prism already has, so that it can only get shorter; an empty or
    // zero-length range clears the result.
    prism.min = prism.min ? std::max(*prism.min, *s1) : *s1;
    prism.max = prism.max ? std::min(*prism.max, *s2) : *s2;
    prism.result = *prism.max > *prism.min;
    return prism.result;
  }
  ClipLoop rect;
  for (const OdGePoint3d& c : corners) rect.vertices.push_back(c);
  // Each plane cuts what the previous ones left, which also finds a rectangle that straddles
  // several planes but passes the bounds at a corner. The planes are moved outwards by the
  // tolerance so that a prism just touching the bounds is not rejected.
  for (const ClipPlaneDef& plane : m_boundPlanes) {
    ClipPlaneDef loose = plane;
    loose.d += m_worldTol.linear;
    ClipLoop piece;
    const int r = cutConvexLoop(loose, rect, piece);
    if (r == -1) {
      prism.result = false;
      return false;
    }
    if (r == 0) rect = std::move(piece);
  }
  return true;
}

// An object wholly beyond one side of the bounding rectangle is outside every contour: 0 normally,
// 1 when the region keeps its outside. Otherwise -2, as being within the bounds settles nothing.
int ClipPoly::boundingTest(const std::function<bool(const ClipPlaneDef&)>& beyond) const {
  for (const ClipPlaneDef& plane : m_boundPlanes)
    if (beyond(plane)) return keepsOutside() ? 1 : 0;
  return -2;
}

// Depends on addContour having filled m_convex. With a half extent of 1 and a tolerance of 0.01, a
// centre at -1.5 from an edge plane is wholly behind it, as -1.5 < -1.01, and the answer is 0 for
// a region that keeps its inside. An object beside a corner may be wholly behind no single plane
// and stays undecided.
int ClipPoly::convexTest(const std::function<double(const ClipPlaneDef&, double&)>& reach) const {
  if (m_contours.size() != 1 || !m_convex) return -2;
  // Over the edge planes of a convex contour (facing the kept side): wholly behind one of them
  // is out of the region when it keeps its inside, wholly in front of one is in it when it keeps
  // its outside; clear of every plane on the other side decides the other way.
  const double tw = m_worldTol.linear;
  const bool outside = keepsOutside();
  bool allClear = true;
  for (const ClipPolyVertex& v : m_contours.front().vertices) {
    double dc = 0;
    const double r = reach(v.sidePlane, dc);
    if (!outside && dc < -(r + tw)) return 0;
    if (outside && dc > r + tw) return 1;
    allClear &= outside ? dc < -(r + tw) : dc > r + tw;
  }
  if (allClear) return outside ? 0 : 1;
  return -2;
}

// The outline must be convex and in frame coordinates. Once no edges cross, one point clear of a
// contour's boundary speaks for the whole outline, and parity over the contours gives the answer.
int ClipPoly::classifyOutline(const std::vector<OdGePoint3d>& outline) const {
  if (outline.size() < 2) return -1;
  const double t = m_planeTol.linear;
  bool odd = false;
  for (std::size_t c = 0; c < m_contours.size(); ++c) {
    const std::vector<ClipPolyVertex>& v = m_contours[c].vertices;
    for (std::size_t i = 0; i < outline.size(); ++i)
      for (std::size_t k = 0; k < v.size(); ++k)
        if (crossProperly(outline[i], outline[(i + 1) % outline.size()], v[k].framePoint,
                          v[(k + 1) % v.size()].framePoint))
          return -1;
    // No proper crossing: the outline lies inside the contour, outside it, or around it. The
    // first outline point clear of the boundary tells which of the first two.
    int inside = -1;
    for (const OdGePoint3d& p : outline) {
      inside = pointInContour(c, p.x, p.y);
      if (inside != -1) break;
    }
    // Every outline point is on the boundary, so the mean of the points, which lies within a
    // convex outline, is tried instead.
    if (inside == -1) {
      OdGePoint3d mid;
      for (const OdGePoint3d& p : outline)
        mid += (p - OdGePoint3d()) / static_cast<double>(outline.size());
      inside = pointInContour(c, mid.x, mid.y);
      if (inside == -1) return -1;
    }
    if (inside == 1) {
      odd = !odd;
      continue;
    }
    ClipLoop hull;
    hull.vertices = outline;
    // The outline is not inside this contour but may surround it, as a large box does a small
    // hole; then it covers both kept and removed area. With no crossing, one contour vertex is
    // enough to tell.
    if (outline.size() >= 3 && pointInLoop2d(v.front().framePoint, hull, t) != 0) return -1;
  }
  return odd != keepsOutside() ? 1 : 0;
}

// Once no contour edge comes within reach, the disc lies wholly on one side of each contour and
// its centre speaks for all of it. A contour surrounded by the disc has its edges within reach
// too, so it needs no separate test.
int ClipPoly::classifyDisc(const OdGePoint3d& centre, double radius) const {
  const double reach = radius + m_worldTol.linear;
  bool odd = false;
  for (std::size_t c = 0; c < m_contours.size(); ++c) {
    const std::vector<ClipPolyVertex>& v = m_contours[c].vertices;
    for (std::size_t k = 0; k < v.size(); ++k)
      if (segmentDistance2d(centre, v[k].framePoint, v[(k + 1) % v.size()].framePoint) <= reach)
        return -1;
    const int r = pointInContour(c, centre.x, centre.y);
    if (r == -1) return -1;
    if (r == 1) odd = !odd;
  }
  return odd != keepsOutside() ? 1 : 0;
}

int ClipPoly::classifyExtents(const ClipExtents& e, bool precise) const {
  if (m_contours.empty()) return 1;
  const double tw = m_worldTol.linear;
  // The box corner furthest along n; near gives the opposite one. If far is behind a plane the
  // whole box is, and if near is in front the whole box is. For n = (1, 0, 0) far takes max.x, and
  // the choice in y and z does not affect the distance.
  const auto far = [&](const OdGeVector3d& n) {
    return OdGePoint3d(n.x > 0 ? e.max.x : e.min.x, n.y > 0 ? e.max.y : e.min.y,
                       n.z > 0 ? e.max.z : e.min.z);
  };
  const auto near = [&](const OdGeVector3d& n) {
    return OdGePoint3d(n.x > 0 ? e.min.x : e.max.x, n.y > 0 ? e.min.y : e.max.y,
                       n.z > 0 ? e.min.z : e.max.z);
  };
  const int bound =
      boundingTest([&](const ClipPlaneDef& p) { return p.distance(far(p.normal)) < -tw; });
  if (bound != -2) return bound;
  if (m_contours.size() == 1 && m_convex && m_convexKnown) {
    const std::vector<ClipPolyVertex>& v = m_contours.front().vertices;
    if (!keepsOutside()) {
      for (const ClipPolyVertex& x : v)
        if (x.sidePlane.distance(far(x.sidePlane.normal)) < -tw) return 0;
      bool crossing = false;
      // The box is inside when even its nearest corner is not behind any edge plane by more than
      // the tolerance.
      for (const ClipPolyVertex& x : v)
        crossing |= x.sidePlane.distance(near(x.sidePlane.normal)) < -tw;
      if (!crossing) return 1;
    } else {
      for (const ClipPolyVertex& x : v)
        if (x.sidePlane.distance(near(x.sidePlane.normal)) > tw) return 1;
      bool crossing = false;
      for (const ClipPolyVertex& x : v)
        crossing |= x.sidePlane.distance(far(x.sidePlane.normal)) > tw;
      if (!crossing) return 0;
    }
    return -1;
  }
  if (!precise) return -1;
  ClipOrientedBox box{
      e.min, {e.max.x - e.min.x, 0, 0}, {0, e.max.y - e.min.y, 0}, {0, 0, e.max.z - e.min.z}};
  std::vector<OdGePoint3d> projected;
  for (const OdGePoint3d& c : box.corners()) projected.push_back(toFrame(c));
  // The box's shadow along the normal is the convex hull of its eight projected corners, which is
  // the convex outline classifyOutline needs.
  return classifyOutline(convexHull2d(projected));
}

int ClipPoly::classifyBox(const ClipOrientedBox& box, bool precise) const {
  if (m_contours.empty()) return 1;
  const double tw = m_worldTol.linear;
  const OdGePoint3d centre = box.origin + (box.a + box.b + box.c) * 0.5;
  // Half the box's extent along n, with a, b and c as full edge vectors: for edges (2,0,0),
  // (0,4,0), (0,0,6) and n = (1, 0, 0) it is 2 / 2 = 1. The box reaches this far on either side of
  // its centre.
  const auto halfReach = [&](const OdGeVector3d& n) {
    return (std::fabs(n.dotProduct(box.a)) + std::fabs(n.dotProduct(box.b)) +
            std::fabs(n.dotProduct(box.c))) /
           2;
  };
  const int bound = boundingTest([&](const ClipPlaneDef& p) {
    const double dc = p.distance(centre);
    return std::fabs(dc) > halfReach(p.normal) + tw && dc < 0;
  });
  if (bound != -2) return bound;
  const int convex = convexTest([&](const ClipPlaneDef& p, double& dc) {
    dc = p.distance(centre);
    return halfReach(p.normal);
  });
  if (convex != -2) return convex;
  if (!precise) return -1;
  std::vector<OdGePoint3d> projected;
  for (const OdGePoint3d& c : box.corners()) projected.push_back(toFrame(c));
  return classifyOutline(convexHull2d(projected));
}

int ClipPoly::classifySphere(const ClipSphere& sphere, bool precise) const {
  if (m_contours.empty()) return 1;
  const double tw = m_worldTol.linear;
  const int bound = boundingTest([&](const ClipPlaneDef& p) {
    const double dc = p.distance(sphere.centre);
    return std::fabs(dc) > sphere.radius + tw && dc < 0;
  });
  if (bound != -2) return bound;
  const int convex = convexTest([&](const ClipPlaneDef& p, double& dc) {
    dc = p.distance(sphere.centre);
    // The planes have unit normals, so the sphere's half extent is its radius in every direction.
    return sphere.radius;
  });
  if (convex != -2) return convex;
  if (!precise) return -1;
  // The frame preserves lengths, so the sphere's shadow is a disc of the same radius.
  return classifyDisc(toFrame(sphere.centre), sphere.radius);
}

}  // namespace ExClip
