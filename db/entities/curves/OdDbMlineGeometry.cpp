// Keeping a multiline's directions, miters and element parameters consistent with its vertex
// positions and its style.
#include <algorithm>
#include <cmath>
#include "db/entities/curves/OdDbMline.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

bool isZero(const OdGeVector3d& v) { return v.length() <= OdGeDefaultTol; }

OdGeVector3d unit(const OdGeVector3d& v) {
  const double length = v.length();
  return length > 0.0 && std::isfinite(length) ? v / length : v;
}

bool differs(const OdGeVector3d& a, const OdGeVector3d& b) {
  return !(std::fabs(a.x - b.x) <= OdGeDefaultTol && std::fabs(a.y - b.y) <= OdGeDefaultTol &&
           std::fabs(a.z - b.z) <= OdGeDefaultTol);
}

// The miter at a joint always points to the left of the direction of travel.
OdGeVector3d miterAt(const OdGeVector3d& d0, const OdGeVector3d& n, const OdGeVector3d& d1) {
  OdGeVector3d m = d0 - d1;
  if (isZero(m)) return unit(n.crossProduct(d1));
  const OdGeVector3d side = d1.crossProduct(m);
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

void OdDbMlineImpl::recompute(const OdDbMlineStyle& style) {
  const size_t n = m_vertices.size();
  if (n == 0) return;
  std::vector<OdGeVector3d> oldMiters;
  for (const OdDbMlineVertex& v : m_vertices) oldMiters.push_back(v.miter);
  if (n == 1) {
    m_vertices[0].direction = OdGeVector3d(0, 1, 0);
    m_vertices[0].miter = OdGeVector3d(0, -1, 0);
  } else {
    m_basePoint = m_vertices[0].position;
    for (size_t i = 0; i + 1 < n; ++i)
      m_vertices[i].direction = unit(m_vertices[i + 1].position - m_vertices[i].position);
    m_vertices[n - 1].direction = isClosed()
                                      ? unit(m_vertices[0].position - m_vertices[n - 1].position)
                                      : m_vertices[n - 2].direction;
    // Coincident vertices take the direction of the next segment that has one.
    OdGeVector3d fallback = m_vertices[n - 1].direction;
    if (isZero(fallback))
      for (const OdDbMlineVertex& v : m_vertices)
        if (!isZero(v.direction)) {
          fallback = v.direction;
          break;
        }
    if (isZero(fallback)) {
      for (OdDbMlineVertex& v : m_vertices) v.direction = OdGeVector3d(1, 0, 0);
    } else {
      for (size_t i = n; i-- > 0;) {
        if (isZero(m_vertices[i].direction))
          m_vertices[i].direction = fallback;
        else
          fallback = m_vertices[i].direction;
      }
    }
    for (size_t i = 0; i < n; ++i) m_vertices[i].miter = miterOfVertex(style, i);
  }
  for (size_t i = 0; i < n; ++i)
    if (differs(oldMiters[i], m_vertices[i].miter)) m_vertices[i].elements.clear();

  defaultParameters(style);
}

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
  std::vector<bool> regenerated(m_vertices.size(), false);
  for (size_t j = 0; j < m_vertices.size(); ++j) {
    OdDbMlineVertex& v = m_vertices[j];
    if (v.elements.size() == elements.size()) continue;
    double sine = v.direction.crossProduct(v.miter).length();
    if (std::fabs(sine) <= OdGeDefaultTol) sine = sine == 0.0 ? -0.001 : 0.001;
    v.elements.assign(elements.size(), {});
    for (size_t k = 0; k < elements.size(); ++k)
      v.elements[k].segment = {(elements[k].offset - reference) / sine * m_scale, 0.0};
    regenerated[j] = true;
  }
  carryBreaks(regenerated);
}

void OdDbMlineImpl::saveVertex(std::size_t index) {
  OdDbMlineVertex& v = m_vertices[index];
  if (!v.saved) v.saved = std::make_shared<OdDbMlineVertex>(v);
}

namespace {

bool nearZero(double value) { return std::fabs(value) <= OdGeDefaultTol; }

double miterDistance(const OdDbMlineVertex& v, std::size_t element) {
  return element < v.elements.size() && !v.elements[element].segment.empty()
             ? v.elements[element].segment[0]
             : 0.0;
}

// Where element `element` of a segment starts: the vertex moved along its miter.
OdGePoint3d elementStart(const OdDbMlineVertex& v, std::size_t element) {
  return v.position + v.miter * miterDistance(v, element);
}

bool sameDirection(const OdGeVector3d& a, const OdGeVector3d& b) {
  if (isZero(a) || isZero(b)) return isZero(a) && isZero(b);
  return unit(a).dotProduct(unit(b)) >= 1.0 - 1e-10;
}

// Working flags per element while the breaks are carried along the vertices.
enum BreakFlags : OdUInt32 {
  kVertexMoved = 1,      // some vertex of this element moved (stays set)
  kRanOn = 2,            // the previous segment's list was even: the element ran into this vertex
  kStartedAtVertex = 4,  // the element started exactly at the previous vertex
  kSameDirection = 8,    // the previous segment kept its direction
};

// Carries the break parameters of one element from the saved copy `c` of a vertex to its new
// place: `K` is the element's new segment, `L` the old one, `last` marks the last vertex of an
// open multiline.
void carryElement(std::vector<double>& cs, const std::vector<double>& vs, OdUInt32& f, bool moved,
                  const OdGeVector3d& K, const OdGeVector3d& L, bool last, bool secondToLast) {
  const bool startedAtVertex = cs.size() == 2 && nearZero(cs[1]);
  if (last && !(!moved && (f & kSameDirection))) {
    if (startedAtVertex) {
      if (!(f & kRanOn)) cs.pop_back();
    } else if (cs.size() > 1) {
      // Keeps the first item only. An erase rather than resize(1): GCC 12 at -O3 follows
      // resize's growing branch, which cannot run here, and reports a false array-bounds error.
      cs.erase(cs.begin() + 1, cs.end());
    }
  }
  if (cs.empty()) cs.push_back(0.0);
  if (!vs.empty()) cs[0] = vs[0];
  f |= kSameDirection;

  const double newLength = K.length();
  auto clampItem = [&](double& item) {
    if ((f & kVertexMoved) && item < -OdGeDefaultTol) item = 0.0;
    if (!(f & kVertexMoved) && item > newLength + OdGeDefaultTol) item = newLength;
  };
  if (sameDirection(K, L)) {
    const double diff = newLength - L.length();
    if (std::fabs(diff) > OdGeDefaultTol) {
      if (f & kVertexMoved) {
        if ((f & kRanOn) &&
            ((cs.size() >= 2 && !nearZero(cs[1])) || (cs.size() < 2 && !(f & kStartedAtVertex))))
          cs.insert(cs.begin() + 1, 0.0);
        for (std::size_t k = 1; k < cs.size(); ++k)
          if (!nearZero(cs[k])) cs[k] += diff;
      }
      for (std::size_t k = 1; k < cs.size(); ++k) clampItem(cs[k]);
    }
  } else {
    f &= ~OdUInt32(kSameDirection);
    if (cs.size() < 2) {
      if ((f & kVertexMoved) && (f & kRanOn) && !(f & kStartedAtVertex)) cs.push_back(0.0);
    } else {
      cs.resize(2);
      if ((f & kVertexMoved) && (f & kRanOn) && !nearZero(cs[1])) cs.insert(cs.begin() + 1, 0.0);
      double& back = cs.back();
      if ((f & kVertexMoved) && back < -OdGeDefaultTol) back = 0.0;
      if (back > newLength + OdGeDefaultTol) back = newLength;
    }
  }
  // Pairs of empty pieces at the start say nothing.
  std::size_t zeros = 0;
  while (1 + zeros < cs.size() && nearZero(cs[1 + zeros])) ++zeros;
  if (zeros > 2) cs.erase(cs.begin() + 1, cs.begin() + 1 + std::ptrdiff_t(zeros / 2 * 2));
  // Nor do pairs of pieces that end where the segment ends.
  if (cs.size() > 1) {
    std::size_t trailing = 0;
    while (cs.size() - trailing > 1 && std::fabs(cs[cs.size() - 1 - trailing] - newLength) <= OdGeDefaultTol)
      ++trailing;
    if (trailing >= 1 && !nearZero(cs[1]) && secondToLast)
      cs.resize(cs.size() - trailing);
    else if (trailing > 1)
      cs.resize(cs.size() - trailing / 2 * 2);
  }
  if (cs.size() % 2 == 0)
    f |= kRanOn;
  else
    f &= ~OdUInt32(kRanOn);
  if (startedAtVertex)
    f |= kStartedAtVertex;
  else
    f &= ~OdUInt32(kStartedAtVertex);
}

}  // namespace

void OdDbMlineImpl::carryBreaks(const std::vector<bool>& regenerated) {
  const std::size_t n = m_vertices.size();
  std::size_t start = 0;
  while (start < n && !(m_vertices[start].saved && regenerated[start])) ++start;
  if (start == n) {
    // Copies whose records were not made anew have nothing to carry.
    for (OdDbMlineVertex& v : m_vertices) v.saved.reset();
    return;
  }
  std::vector<OdUInt32> flags;
  for (std::size_t j = start; j < n; ++j) {
    OdDbMlineVertex& v = m_vertices[j];
    if (!v.saved) {
      if (!isClosed()) break;
      continue;
    }
    OdDbMlineVertex& c = *v.saved;
    if (c.elements.empty()) c.elements = v.elements;
    if (c.elements.empty()) continue;
    if (c.elements.size() < v.elements.size())
      c.elements.insert(c.elements.end(), v.elements.begin() + std::ptrdiff_t(c.elements.size()),
                        v.elements.end());
    if (flags.size() < v.elements.size()) flags.resize(v.elements.size(), 0);
    const bool last = j + 1 == n && !isClosed();
    const bool moved = c.position != v.position;
    for (std::size_t i = 0; i < v.elements.size(); ++i) {
      if (moved) flags[i] |= kVertexMoved;
      OdGeVector3d K, L;
      if (!last) {
        const OdDbMlineVertex& w = m_vertices[(j + 1) % n];
        const OdDbMlineVertex& o = w.saved && !w.saved->elements.empty() ? *w.saved : w;
        L = elementStart(o, i) - elementStart(c, i);
        K = elementStart(w, i) - elementStart(v, i);
      }
      carryElement(c.elements[i].segment, v.elements[i].segment, flags[i], moved, K, L, last,
                   j + 2 == n);
    }
    v.elements = c.elements;
  }
  for (OdDbMlineVertex& v : m_vertices) v.saved.reset();
}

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
  moved -= normal * normal.dotProduct(moved - m_basePoint);

  auto direction = [&](std::size_t j) -> OdGeVector3d& { return m_vertices[j].direction; };
  auto position = [&](std::size_t j) -> const OdGePoint3d& { return m_vertices[j].position; };
  if (i > 0 || isClosed()) {
    const std::size_t previous = i > 0 ? i - 1 : n - 1;
    OdGeVector3d arriving = unit(position(i) - position(previous));
    if (isZero(arriving))
      arriving = i == 0 ? direction(n - 2) : i == 1 ? OdGeVector3d(0, 1, 0) : direction(i - 2);
    direction(previous) = arriving;
  }
  OdGeVector3d leaving = i + 1 < n    ? unit(position(i + 1) - position(i))
                         : isClosed() ? unit(position(0) - position(i))
                                      : direction(i - 1);
  if (isZero(leaving)) leaving = i > 0 ? direction(i - 1) : OdGeVector3d(0, 1, 0);
  direction(i) = leaving;
  if (!isClosed() && i + 2 == n) direction(n - 1) = leaving;

  std::vector<std::size_t> joints;
  if (i <= 1 || (i + 2 >= n && isClosed())) joints.push_back(0);
  if (i + 2 >= n || (i <= 1 && isClosed())) joints.push_back(n - 1);
  for (std::size_t j = std::max<std::size_t>(1, i > 0 ? i - 1 : 0); j <= i + 1 && j + 2 <= n; ++j)
    joints.push_back(j);
  for (std::size_t j : joints) {
    saveVertex(j);
    m_vertices[j].miter = miterOfVertex(style, j);
    m_vertices[j].elements.clear();
  }
  defaultParameters(style);
}
