// Keeping a multiline's directions, miters and element parameters consistent with its vertex
// positions and its style.
#include <algorithm>
#include <cmath>
#include "db/entities/OdDbMline.h"
#include "db/tables/OdDbMlineStyle.h"
#include "platform/kernel/OdError.h"

namespace {

// One absolute tolerance serves lengths, vector components and sines; it does not grow with the
// size of the drawing.
constexpr double kTiny = 1e-10;

bool isZero(const OdGeVector3d& v) { return v.length() <= kTiny; }

// A vector of zero or non-finite length comes back unchanged, so callers test the result with
// isZero to detect coincident points.
OdGeVector3d unit(const OdGeVector3d& v) {
  const double length = v.length();
  return length > 0.0 && std::isfinite(length) ? v / length : v;
}

// The negated test makes a NaN component count as a difference, which a plain greater-than test
// would miss.
bool differs(const OdGeVector3d& a, const OdGeVector3d& b) {
  return !(std::fabs(a.x - b.x) <= kTiny && std::fabs(a.y - b.y) <= kTiny &&
           std::fabs(a.z - b.z) <= kTiny);
}

// The miter at a joint always points to the left of the direction of travel.
OdGeVector3d miterAt(const OdGeVector3d& d0, const OdGeVector3d& n, const OdGeVector3d& d1) {
  // For unit directions the difference lies on the joint's bisector, and only its sign is left to
  // choose. Going +X then +Y with normal +Z, m is (1,-1,0) and its side is -Z, so it is negated to
  // (-0.707,0.707,0).
  OdGeVector3d m = d0 - d1;
  // On a straight joint the difference vanishes, so the miter is the perpendicular in the plane.
  if (isZero(m)) return unit(n.crossProduct(d1));
  const OdGeVector3d side = d1.crossProduct(m);
  // When the path doubles back, m is parallel to d1 and has no side; it is then made to point
  // against d1.
  if (!isZero(side)) {
    if (n.dotProduct(side) <= 0) m.negate();
  } else if (d1.dotProduct(m) >= 0) {
    m.negate();
  }
  return unit(m);
}

OdGeVector3d turned(OdGeVector3d v, double angle, const OdGeVector3d& axis) {
  return unit(v.rotateBy(angle, axis));
}

}  // namespace

// The offset that lies on the vertices: the highest element for kTop, 0 for kZero, else the
// lowest. With offsets 0.5 and -0.5, kTop gives 0.5. The result is cached and reused until the
// field holds kUnknownOffset again.
double OdDbMlineImpl::referenceOffset(const OdDbMlineStyle& style) {
  if (m_referenceOffset != kUnknownOffset) return m_referenceOffset;
  const auto& elements = OdDbMlineStyleImpl::getImpl(&style)->m_elements;
  double offset = 0.0;
  if (!elements.empty() && m_justification != kZero) {
    const auto [low, high] =
        std::minmax_element(elements.begin(), elements.end(),
                            [](const auto& a, const auto& b) { return a.offset < b.offset; });
    offset = m_justification == kTop ? high->offset : low->offset;
  }
  return m_referenceOffset = offset;
}

// Works in a fixed order: directions from positions, miters from directions, then element
// parameters from both. Parameters survive at vertices whose miter did not change.
void OdDbMlineImpl::recompute(const OdDbMlineStyle& style) {
  const size_t n = m_vertices.size();
  if (n == 0) return;
  std::vector<OdGeVector3d> oldMiters;
  for (const OdDbMlineVertex& v : m_vertices) oldMiters.push_back(v.miter);
  if (n == 1) {
    m_vertices[0].direction = OdGeVector3d(0, 1, 0);
    m_vertices[0].miter = OdGeVector3d(0, -1, 0);
  } else {
    // updateVertex later uses this point to hold moved vertices in the plane.
    m_basePoint = m_vertices[0].position;
    for (size_t i = 0; i + 1 < n; ++i)
      m_vertices[i].direction = unit(m_vertices[i + 1].position - m_vertices[i].position);
    m_vertices[n - 1].direction = isClosed()
                                      ? unit(m_vertices[0].position - m_vertices[n - 1].position)
                                      : m_vertices[n - 2].direction;
    // Coincident vertices take the direction of the next segment that has one.
    OdGeVector3d fallback = m_vertices[n - 1].direction;
    // The last direction can be zero when the end points coincide; the search then wraps round to
    // the first usable direction from the start.
    if (isZero(fallback))
      for (const OdDbMlineVertex& v : m_vertices)
        if (!isZero(v.direction)) {
          fallback = v.direction;
          break;
        }
    if (isZero(fallback)) {
      for (OdDbMlineVertex& v : m_vertices) v.direction = OdGeVector3d(1, 0, 0);
    } else {
      // Walking backwards lets a run of coincident vertices inherit from the segment after it.
      for (size_t i = n; i-- > 0;) {
        if (isZero(m_vertices[i].direction))
          m_vertices[i].direction = fallback;
        else
          fallback = m_vertices[i].direction;
      }
    }
    // Miters read the neighbours' directions, so every direction must be final before this loop.
    for (size_t i = 0; i < n; ++i) m_vertices[i].miter = miterOfVertex(style, i);
  }
  for (size_t i = 0; i < n; ++i)
    if (differs(oldMiters[i], m_vertices[i].miter)) m_vertices[i].elements.clear();

  defaultParameters(style);
}

// Closed ends take the joint across the closing segment. Open ends turn their own direction about
// the normal by the style's angle: +X turned by 90 degrees about +Z gives +Y.
OdGeVector3d OdDbMlineImpl::miterOfVertex(const OdDbMlineStyle& style, std::size_t i) const {
  const std::size_t n = m_vertices.size();
  const OdDbMlineStyleImpl* s = OdDbMlineStyleImpl::getImpl(&style);
  const OdGeVector3d& N = m_normal;
  if (i == 0)
    return isClosed() ? miterAt(m_vertices[n - 1].direction, N, m_vertices[0].direction)
                      : turned(m_vertices[0].direction, s->m_startAngle, N);
  if (i + 1 == n)
    return isClosed() ? miterAt(m_vertices[n - 2].direction, N, m_vertices[n - 1].direction)
                      : turned(m_vertices[n - 1].direction, s->m_endAngle, N);
  return miterAt(m_vertices[i - 1].direction, N, m_vertices[i].direction);
}

void OdDbMlineImpl::defaultParameters(const OdDbMlineStyle& style) {
  // Default parameters for the vertices whose records do not match the style.
  const auto& elements = OdDbMlineStyleImpl::getImpl(&style)->m_elements;
  const double reference = referenceOffset(style);
  for (OdDbMlineVertex& v : m_vertices) {
    // Only the count is compared, so a caller that wants fresh values clears the elements first.
    if (v.elements.size() == elements.size()) continue;
    // Offsets are measured square to the segment but stored along the miter, hence the division by
    // the sine. At a right-angled corner the sine is 0.707, so 0.5 from the reference at scale 1
    // becomes 0.707.
    double sine = v.direction.crossProduct(v.miter).length();
    // A miter that runs along the segment would divide by almost nothing; a divisor of size 0.001
    // keeps the parameter finite.
    if (std::fabs(sine) <= kTiny) sine = sine == 0.0 ? -0.001 : 0.001;
    v.elements.assign(elements.size(), {});
    for (size_t k = 0; k < elements.size(); ++k)
      v.elements[k].segment = {(elements[k].offset - reference) / sine * m_scale, 0.0};
  }
}

// Repairs the multiline after vertex i has moved, touching only the directions and miters that
// depend on it.
void OdDbMlineImpl::updateVertex(const OdDbMlineStyle& style, std::size_t i) {
  const std::size_t n = m_vertices.size();
  if (n == 0) throw OdError(eNotApplicable);
  if (i >= n) throw OdError(eInvalidIndex);
  if (n == 1) {
    m_vertices[0].direction = OdGeVector3d(0, 1, 0);
    m_vertices[0].miter = OdGeVector3d(0, -1, 0);
    defaultParameters(style);
    return;
  }
  // The vertex stays in the multiline's plane.
  const OdGeVector3d normal = unit(m_normal);
  OdGePoint3d& moved = m_vertices[i].position;
  // Removes the part of the move along the normal: with normal +Z and a base point at z 0, (3,4,5)
  // becomes (3,4,0).
  moved -= normal * normal.dotProduct(moved - m_basePoint);

  auto direction = [&](std::size_t j) -> OdGeVector3d& { return m_vertices[j].direction; };
  auto position = [&](std::size_t j) -> const OdGePoint3d& { return m_vertices[j].position; };
  if (i > 0 || isClosed()) {
    const std::size_t previous = i > 0 ? i - 1 : n - 1;
    OdGeVector3d arriving = unit(position(i) - position(previous));
    // A zero-length arriving segment borrows the direction before it, or +Y if it is the first
    // segment.
    if (isZero(arriving))
      arriving = i == 0 ? direction(n - 2) : i == 1 ? OdGeVector3d(0, 1, 0) : direction(i - 2);
    direction(previous) = arriving;
  }
  // An open multiline's last vertex copies the direction just stored for the previous one, so the
  // arriving side must be done first.
  OdGeVector3d leaving = i + 1 < n    ? unit(position(i + 1) - position(i))
                         : isClosed() ? unit(position(0) - position(i))
                                      : direction(i - 1);
  if (isZero(leaving)) leaving = i > 0 ? direction(i - 1) : OdGeVector3d(0, 1, 0);
  direction(i) = leaving;
  if (!isClosed() && i + 2 == n) direction(n - 1) = leaving;

  std::vector<std::size_t> joints;
  // Moving vertex i changes the directions of i-1 and i, and so the miters from i-1 to i+1. With 6
  // vertices and i = 3, the loop below yields 2, 3 and 4; the two ends are added here, across the
  // closing segment too.
  if (i <= 1 || (i + 2 >= n && isClosed())) joints.push_back(0);
  if (i + 2 >= n || (i <= 1 && isClosed())) joints.push_back(n - 1);
  for (std::size_t j = std::max<std::size_t>(1, i > 0 ? i - 1 : 0); j <= i + 1 && j + 2 <= n; ++j)
    joints.push_back(j);
  for (std::size_t j : joints) {
    m_vertices[j].miter = miterOfVertex(style, j);
    m_vertices[j].elements.clear();
  }
  defaultParameters(style);
}
