// Boundary checks of a hatch: tolerance, closure, crossings and the island rule.
#include "db/entities/hatches/OdDbHatchLoopChecks.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/kernel/OdError.h"

namespace {

// Turns the exception of edgeStart into an empty result, so that the tolerance can skip such an
// edge while the closure test treats it as a gap.
std::optional<OdGePoint2d> startOf(const OdDbHatchEdge& edge) {
  try {
    return odDbHatchLoops::edgeStart(edge);
  } catch (const OdError&) {
    return std::nullopt;  // a spline without points has no ends
  }
}

std::optional<OdGePoint2d> endOf(const OdDbHatchEdge& edge) {
  try {
    return odDbHatchLoops::edgeEnd(edge);
  } catch (const OdError&) {
    return std::nullopt;
  }
}

bool hasGeometry(const OdDbHatchLoop& loop) {
  return loop.isPolyline() ? !loop.vertices.empty() : !loop.edges.empty();
}

std::int32_t loopAt(const std::vector<std::int32_t>& loopOfSegment, std::size_t i) {
  if (i >= loopOfSegment.size()) throw OdError_InvalidIndex();
  return loopOfSegment[i];
}

const OdGeHatchSegment& segmentAt(const std::vector<OdGeHatchSegment>& segments, std::size_t i) {
  if (i >= segments.size()) throw OdError_InvalidIndex();
  return segments[i];
}

OdInt32 flagsOf(const std::vector<OdInt32>& loopFlags, std::int32_t loop) {
  if (loop < 0 || std::size_t(loop) >= loopFlags.size()) throw OdError_InvalidIndex();
  return loopFlags[std::size_t(loop)];
}

// Positive when b points counterclockwise of a, negative when clockwise, zero when they are
// parallel.
double crossOf(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// The point where the lines of c and e meet lies on both segments (within OdGeDefaultTol); parallel
// segments do not meet.
bool segmentsMeet(const OdGeHatchSegment& c, const OdGeHatchSegment& e) {
  const OdGeVector2d dc = c.end - c.start, de = e.end - e.start;
  const double denom = crossOf(dc, de);
  const double lc = dc.length(), le = de.length();
  // denom equals lc * le times the sine of the angle between the segments, so dividing out the
  // lengths makes this a test of the angle alone. It has to come before the divisions below;
  // segments of almost no length leave here too.
  if (lc <= OdGeDefaultTol || le <= OdGeDefaultTol || std::fabs(denom) <= OdGeDefaultTol * lc * le) return false;
  const OdGeVector2d w = e.start - c.start;
  const double s = crossOf(w, de) / denom;  // along c
  const double t = crossOf(w, dc) / denom;  // along e
  // s and t are fractions of each segment; multiplying by the length turns the overshoot into a
  // distance, so the tolerance means the same on short and long segments. For c from (0,0) to
  // (4,0) and e from (1,-1) to (1,3), denom is 16 and s = t = 4/16 = 0.25, which is the point
  // (1,0).
  return s * lc >= -OdGeDefaultTol && (s - 1.0) * lc <= OdGeDefaultTol && t * le >= -OdGeDefaultTol && (t - 1.0) * le <= OdGeDefaultTol;
}

bool isFirstOfLoop(const std::vector<std::int32_t>& loops, std::size_t i) {
  return i == 0 || loops[i - 1] != loops[i];
}
bool isLastOfLoop(const std::vector<std::int32_t>& loops, std::size_t i) {
  return i + 1 == loops.size() || loops[i + 1] != loops[i];
}

// Whether a crossing of segments lo < hi of one loop is only the joint they share.
bool areJoined(const std::vector<std::int32_t>& loops, std::size_t lo, std::size_t hi) {
  // Expects lo < hi within one loop. Neighbours differ by one; the other joint is where the loop
  // closes, so in a loop stored at 4 to 7 the pair 4 and 7 is joined as well.
  return hi - lo == 1 || (isFirstOfLoop(loops, lo) && isLastOfLoop(loops, hi));
}

}  // namespace

double odHatchLoopTolerance(const std::vector<OdDbHatchLoop>& loops) {
  OdGeExtents2d box;
  for (const OdDbHatchLoop& loop : loops) {
    if (!hasGeometry(loop)) continue;
    if (loop.isPolyline()) {
      for (const OdGePoint2d& p : loop.vertices) box.addPoint(p);
      continue;
    }
    // An edge adds its two ends and nothing between them, so an arc that bulges past its ends does
    // not widen the box.
    for (const OdDbHatchEdge& edge : loop.edges)
      for (const auto& p : {startOf(edge), endOf(edge)})
        if (p) box.addPoint(*p);
  }
  // Without a single point there is no size to measure, and the tolerance is zero. Otherwise a box
  // of 300 by 400 has a diagonal of 500 and gives 5e-5.
  if (!box.isValidExtents()) return 0.0;
  return 1e-7 * (box.maxPoint() - box.minPoint()).length();
}

bool odHatchEdgeLoopIsClosed(const std::vector<OdDbHatchEdge>& edges, double tolerance) {
  const OdGeTol tol(tolerance, tolerance);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const auto end = endOf(edges[i]);
    // The modulo pairs the last edge with the first. A lone edge is compared with itself, so it
    // passes when it ends where it starts, as a full circle does.
    const auto next = startOf(edges[(i + 1) % edges.size()]);
    if (!end || !next || !end->isEqualTo(*next, tol)) return false;
  }
  return true;
}

bool odHatchEdgeLoopsAreClosed(const std::vector<OdDbHatchLoop>& loops, double tolerance) {
  return std::all_of(loops.begin(), loops.end(), [&](const OdDbHatchLoop& loop) {
    return loop.isPolyline() || !hasGeometry(loop) ||
           odHatchEdgeLoopIsClosed(loop.edges, tolerance);
  });
}

bool odHatchCheckLoopIntersections(const std::vector<OdDbHatchLoop>& loops,
                                   const std::vector<OdGeHatchSegment>& segments,
                                   const std::vector<std::int32_t>& loopOfSegment,
                                   bool& loopsCross) {
  using namespace odDbHatchLoopBits;
  // Set before the first return, so the caller reads a defined value on every path; it turns true
  // just when the result is true as well.
  loopsCross = false;
  bool anyRelevant = false;
  for (const OdDbHatchLoop& loop : loops) {
    if (loop.flags & kNotClosed) return false;
    const bool textIsland = (loop.flags & kTextIsland) && (loop.flags & OdDbHatchLoop::kTextbox);
    // A text island is left out when it carries both bits. One loop that counts is enough to go
    // on, and the flags are not read again: segments of duplicates and text islands still take
    // part in the crossing test below.
    if (!(loop.flags & kDuplicate) && !textIsland) anyRelevant = true;
  }
  if (!anyRelevant || segments.empty()) return false;
  if (loopOfSegment.size() != segments.size()) throw OdError_InvalidIndex();

  // Segments sorted by the left edge of their boxes: each meets only those whose box starts
  // before its own ends, so crowded boundaries are not compared pair by pair.
  const std::size_t n = segments.size();
  std::vector<double> minX(n), maxX(n), minY(n), maxY(n);
  for (std::size_t i = 0; i < n; ++i) {
    const OdGeHatchSegment& s = segments[i];
    minX[i] = std::min(s.start.x, s.end.x), maxX[i] = std::max(s.start.x, s.end.x);
    minY[i] = std::min(s.start.y, s.end.y), maxY[i] = std::max(s.start.y, s.end.y);
  }
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t(0));
  // Sorts indices and leaves the segments in place, because the joint test and the choice of the
  // deciding segment both need the boundary order.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return minX[a] < minX[b]; });

  // The first segment (in boundary order) with a crossing decides; a loop crossing itself there
  // outweighs a crossing with another loop.
  std::size_t decidingSegment = n;
  bool decidedBySelfCrossing = false;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t a = order[k];
    // Left edges rise along the order, so the first box that starts right of this one's end stops
    // the inner loop: the later ones start no further left.
    for (std::size_t m = k + 1; m < n && minX[order[m]] - OdGeDefaultTol <= maxX[a]; ++m) {
      const std::size_t b = order[m];
      if (minY[b] - OdGeDefaultTol > maxY[a] || maxY[b] + OdGeDefaultTol < minY[a]) continue;
      // The pair arrives in x order; this puts it back in boundary order.
      const std::size_t lo = std::min(a, b), hi = std::max(a, b);
      const bool sameLoop = loopOfSegment[lo] == loopOfSegment[hi];
      if (sameLoop && areJoined(loopOfSegment, lo, hi)) continue;
      // Skips the intersection test for pairs that could not change the outcome. Once segment 5
      // has been found to cross another loop, the pair 5 and 9 still matters if both are of one
      // loop, since that outweighs it, but a pair whose lower index is 7 does not.
      if (lo > decidingSegment || (lo == decidingSegment && (decidedBySelfCrossing || !sameLoop)))
        continue;
      if (!segmentsMeet(segments[lo], segments[hi])) continue;
      decidingSegment = lo;
      decidedBySelfCrossing = sameLoop;
    }
  }
  if (decidingSegment == n) return true;
  if (decidedBySelfCrossing) return false;
  loopsCross = true;
  return true;
}

std::size_t odHatchPreviousSegment(std::size_t segment,
                                   const std::vector<std::int32_t>& loopOfSegment,
                                   const std::vector<OdGeHatchSegment>& segments) {
  const std::int32_t loop = loopAt(loopOfSegment, segment);
  if (segment >= segments.size()) throw OdError_InvalidIndex();
  // Relies on each loop's segments being consecutive. For a loop stored at 3 to 6, the one before
  // 5 is 4, while 3 has no predecessor in its loop and wraps to 6. A loop of one segment yields
  // itself.
  if (segment > 0 && loopOfSegment[segment - 1] == loop) return segment - 1;
  std::size_t last = segment;
  while (last + 1 < loopOfSegment.size() && loopOfSegment[last + 1] == loop) ++last;
  return last;
}

std::size_t odHatchNextSegment(std::size_t segment, const std::vector<std::int32_t>& loopOfSegment,
                               const std::vector<OdGeHatchSegment>& segments) {
  const std::int32_t loop = loopAt(loopOfSegment, segment);
  if (segment >= segments.size()) throw OdError_InvalidIndex();
  if (segment + 1 < loopOfSegment.size() && loopOfSegment[segment + 1] == loop) return segment + 1;
  std::size_t first = segment;
  while (first > 0 && loopOfSegment[first - 1] == loop) --first;
  return first;
}

int odHatchCountLoopCrossings(const std::vector<OdGeHatchSegment>& segments,
                              const std::vector<std::int32_t>& loopOfSegment,
                              const std::vector<OdInt32>& loopFlags, int mode, int loop,
                              bool& inTextBox) {
  inTextBox = false;
  const auto first = std::find(loopOfSegment.begin(), loopOfSegment.end(), loop);
  // A loop without segments has no point to start the ray from and reports no crossings.
  if (first == loopOfSegment.end()) return 0;
  const OdGePoint2d t = segmentAt(segments, std::size_t(first - loopOfSegment.begin())).start;
  auto onRayLine = [&](const OdGePoint2d& p) { return std::fabs(p.x - t.x) <= OdGeDefaultTol; };
  // Meaningful just for points that onRayLine rejects; a point on the line would be put on the
  // right.
  auto side = [&](const OdGePoint2d& p) { return p.x < t.x ? -1 : 1; };

  // The first vertex off the ray's line met walking the loop from segment `at`'s end `fromEnd`
  // away from that segment; `steps` bounds the walk for a loop lying wholly on the line.
  auto firstVertexOffLine = [&](std::size_t at, bool fromEnd) -> std::optional<OdGePoint2d> {
    std::size_t s = at;
    for (std::size_t steps = 0; steps < segments.size(); ++steps) {
      s = fromEnd ? odHatchNextSegment(s, loopOfSegment, segments)
                  : odHatchPreviousSegment(s, loopOfSegment, segments);
      const OdGePoint2d& far = fromEnd ? segmentAt(segments, s).end : segmentAt(segments, s).start;
      if (!onRayLine(far)) return far;
    }
    return std::nullopt;
  };

  int plain = 0, vertexHits = 0, text = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::int32_t other = loopAt(loopOfSegment, i);
    if (other == loop) continue;
    const OdInt32 f = flagsOf(loopFlags, other);
    bool asText = false;
    if (mode == 0) {
      asText = (f & OdDbHatchLoop::kTextbox) != 0;
    } else if (mode == 1) {
      // Mode 1 takes a loop with either of the two bits, whereas mode 2 below insists on bit 1: a
      // loop with 0x10 alone counts in mode 1 and is skipped in mode 2.
      if (!(f & 0x11)) continue;
      asText = (f & OdDbHatchLoop::kTextbox) != 0;
    } else {
      const OdInt32 kind = f & 0x19;
      if (kind == 9)
        asText = true;
      else if (kind != 1 && kind != 0x11)
        continue;
    }
    const OdGeHatchSegment& s = segments[i];
    // A segment with neither end above T cannot meet the upward ray.
    if (s.start.y <= t.y && s.end.y <= t.y) continue;
    const bool startOn = onRayLine(s.start), endOn = onRayLine(s.end);
    // A segment along the ray's line is not counted itself; the walk from its neighbours steps
    // over it and judges the crossing there.
    if (startOn && endOn) continue;
    int hits = 0;
    bool viaVertex = false;
    if (!startOn && !endOn) {
      if (side(s.start) == side(s.end)) continue;
      // Above T where it meets x = T.x: T lies on the side of the segment its direction makes it
      // pass over going right, or under going left.
      const double c = crossOf(s.end - s.start, t - s.start);
      // For T = (4,0) and a segment from (0,5) to (10,5), c is 10 * -5 = -50, and going right that
      // is a hit. Run backwards, c is 50 and going left is again a hit. A segment through T itself
      // gives zero and does not count.
      if ((s.end.x > s.start.x) ? c < 0 : c > 0) hits = 1;
    } else {
      const bool atEnd = endOn;
      const OdGePoint2d& v = atEnd ? s.end : s.start;
      const OdGePoint2d& away = atEnd ? s.start : s.end;
      if (v.y < t.y) continue;
      const auto beyond = firstVertexOffLine(i, atEnd);
      // The loop crosses at a vertex if it leaves the line on the other side from where it came.
      // With T.x = 4, the path (0,5), (4,5), (4,8), (9,8) comes from the left, walks over the
      // upright piece and leaves to the right: a hit. A corner that merely touches the line is
      // none.
      if (beyond && side(*beyond) != side(away)) hits = 1;
      viaVertex = true;
    }
    if (!hits) continue;
    if (asText)
      ++text;
    else if (viaVertex)
      ++vertexHits;
    else
      ++plain;
  }
  inTextBox = (text % 2) == 1;
  // A crossing through a vertex is met twice, from the segment arriving at the line and from the
  // one leaving it, hence the half. Two vertex hits and one plain hit make two crossings.
  return vertexHits / 2 + plain;
}

bool odHatchLoopIsFilled(const std::vector<OdGeHatchSegment>& segments,
                         const std::vector<std::int32_t>& loopOfSegment,
                         const std::vector<OdInt32>& loopFlags, int style, int loop, bool& isHole) {
  isHole = false;
  const OdInt32 f = flagsOf(loopFlags, loop);
  auto byParity = [&](int mode) {
    bool inText = false;
    const int n = odHatchCountLoopCrossings(segments, loopOfSegment, loopFlags, mode, loop, inText);
    // A loop inside a text box does not count, and isHole keeps its false.
    if (inText) return false;
    // An even number of crossings means filled, an odd number a hole: the outermost loop has 0, a
    // loop inside it 1, an island in that one 2. In modes 0 and 1 a text box is a hole whatever
    // the count.
    isHole = (n % 2) == 1 || (mode != 2 && (f & OdDbHatchLoop::kTextbox));
    return true;
  };
  if (style == 1) return (f & 0x11) ? byParity(1) : false;
  if (style == 2) {
    const OdInt32 kind = f & 0x19;
    if (kind == 1 || kind == 0x11) return byParity(2);
    if (kind == 9) {
      isHole = true;
      return true;
    }
    return false;
  }
  return byParity(0);
}
