// Loops of an old solid fill that only repeat another loop of the same hatch. Files before R2004
// kept such repeats (a boundary picked twice); filled by the even-odd rule, the two copies would
// cancel into a hole. The repeat is marked so that the fill passes over it.
#include <algorithm>
#include <cmath>
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/ge/OdGe.h"

namespace {
constexpr OdInt32 kDuplicateLoop = 0x100;
// Arcs are compared through chords this many per full turn; a copy of a loop, whichever way round
// and from whichever vertex, gives the same chords.
constexpr int kDuplicateCheckChordsPerTurn = 32;

struct Segment {
  OdGePoint2d start, end;
};
using Segments = std::vector<Segment>;

void addCurve(Segments& out, const OdDbHatchEdge& edge) {
  double sweep = std::fmod(edge.endAngle - edge.startAngle, Oda2PI);
  if (!std::isfinite(sweep)) return;
  if (sweep <= 1e-12) sweep += Oda2PI;
  const int count = std::max(1, int(std::ceil(sweep / Oda2PI * kDuplicateCheckChordsPerTurn)));
  OdGePoint2d previous = odDbHatchLoops::edgeStart(edge);
  for (int i = 1; i <= count; ++i) {
    OdDbHatchEdge piece = edge;
    piece.endAngle = edge.startAngle + sweep * i / count;
    // The last chord ends exactly at the edge's end.
    const OdGePoint2d next =
        i == count ? odDbHatchLoops::edgeEnd(edge) : odDbHatchLoops::edgeEnd(piece);
    out.push_back({previous, next});
    previous = next;
  }
}

Segments segmentsOf(const OdDbHatchLoop& loop) {
  Segments out;
  if (loop.isPolyline()) {
    const std::size_t n = loop.vertices.size();
    const std::size_t count = loop.closed ? n : (n == 0 ? 0 : n - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const OdGePoint2d p = loop.vertices[i], q = loop.vertices[(i + 1) % n];
      const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0.0;
      if (std::fabs(bulge) <= 1e-10 || p.isEqualTo(q)) {
        out.push_back({p, q});
        continue;
      }
      // The arc through p and q with that bulge, as an edge: centre and angles.
      const OdGeVector2d chord = q - p;
      const double sweep = 4.0 * std::atan(bulge);
      const double radius = chord.length() / (2.0 * std::sin(std::fabs(sweep) / 2.0));
      const OdGePoint2d middle = p + chord * 0.5;
      const OdGeVector2d normal = OdGeVector2d(-chord.y, chord.x).normal();
      const double toCentre = radius * std::cos(sweep / 2.0) * (bulge > 0 ? 1.0 : -1.0);
      OdDbHatchEdge arc;
      arc.kind = 2;
      arc.center = middle + normal * toCentre;
      arc.radius = radius;
      const double a = std::atan2(p.y - arc.center.y, p.x - arc.center.x);
      arc.counterClockwise = bulge > 0;
      arc.startAngle = arc.counterClockwise ? a : -a;
      arc.endAngle = arc.startAngle + std::fabs(sweep);
      Segments pieces;
      addCurve(pieces, arc);
      if (!pieces.empty()) {
        pieces.front().start = p;
        pieces.back().end = q;
      }
      out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
  }
  for (const OdDbHatchEdge& edge : loop.edges) {
    if (edge.kind == 1) {
      out.push_back({edge.start, edge.end});
    } else if (edge.kind == 2 || edge.kind == 3) {
      addCurve(out, edge);
    } else {
      const auto& points = edge.fitPoints.size() >= 2 ? edge.fitPoints : edge.controlPoints;
      for (std::size_t i = 1; i < points.size(); ++i) out.push_back({points[i - 1], points[i]});
    }
  }
  return out;
}

constexpr double kSamePoint = 1e-10;

bool same(const OdGePoint2d& a, const OdGePoint2d& b) {
  return std::fabs(a.x - b.x) <= kSamePoint && std::fabs(a.y - b.y) <= kSamePoint;
}

bool sameSegment(const Segment& a, const Segment& b) {
  return (same(a.start, b.start) && same(a.end, b.end)) ||
         (same(a.start, b.end) && same(a.end, b.start));
}

struct Endpoint {
  std::size_t loop, segment;
  bool start;
};
}  // namespace

void OdDbHatchImpl::markDuplicateLoops() {
  std::vector<Segments> lists;
  std::size_t total = 0;
  for (const OdDbHatchLoop& loop : m_loops) {
    Segments segments = segmentsOf(loop);
    // A damaged loop (a point that is no number) repeats nothing and has no place in the order.
    const bool finite = std::all_of(segments.begin(), segments.end(), [](const Segment& s) {
      return std::isfinite(s.start.x) && std::isfinite(s.start.y) && std::isfinite(s.end.x) &&
             std::isfinite(s.end.y);
    });
    if (!finite) segments.clear();
    total += segments.size();
    lists.push_back(std::move(segments));
  }
  if (total == 0) return;
  auto pointOf = [&](const Endpoint& e) {
    const Segment& s = lists[e.loop][e.segment];
    return e.start ? s.start : s.end;
  };
  // An exact order, so that the sort stays sound whatever points a file holds; points within
  // the tolerance are then found in a band of x around the one looked for.
  auto less = [&](const Endpoint& a, const Endpoint& b) {
    const OdGePoint2d pa = pointOf(a), pb = pointOf(b);
    return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
  };
  std::vector<Endpoint> records;
  records.reserve(total * 2);
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (std::size_t j = 0; j < lists[i].size(); ++j) {
      records.push_back({i, j, true});
      records.push_back({i, j, false});
    }
  std::sort(records.begin(), records.end(), less);

  for (std::size_t b = 0; b < lists.size(); ++b) {
    const Segments& mine = lists[b];
    const std::size_t n = mine.size();
    if (n == 0 || (m_loops[b].flags & kDuplicateLoop)) continue;
    const OdGePoint2d origin = mine[0].start;
    const auto first = std::partition_point(records.begin(), records.end(), [&](const Endpoint& e) {
      return pointOf(e).x < origin.x - kSamePoint;
    });
    for (auto at = first; at != records.end() && pointOf(*at).x <= origin.x + kSamePoint; ++at) {
      const Endpoint& r = *at;
      const Segments& theirs = lists[r.loop];
      if (r.loop == b || theirs.size() != n) continue;
      if (!same(mine[0].start, pointOf(r))) continue;
      bool match = true;
      if (n != 1) {
        // The other loop may run the same way or backwards from that point.
        const bool forward = sameSegment(mine[1], theirs[(r.segment + 1) % n]);
        for (std::size_t i = 1; i < n && match; ++i) {
          const std::size_t k = forward ? (r.segment + i) % n : (r.segment + n - i) % n;
          match = sameSegment(mine[i], theirs[k]);
        }
      }
      if (match) m_loops[r.loop].flags |= kDuplicateLoop;
    }
  }
}

void OdDbHatchImpl::composeForLoad(OdDbObject* object, int format, int version,
                                   OdDbAuditInfo* audit) {
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
  if (version < OdDb::vAC1018Pre && m_solidFill) markDuplicateLoops();
}
