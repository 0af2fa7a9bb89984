// The area a hatch fills. Loops that do not cross each other are measured exactly, filled loops
// added and holes taken away under the island style; loops that cross each other are measured
// by the fill that would be drawn, since only the fill knows which parts their crossing covers.
#include <cmath>
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchFlatten.h"
#include "db/entities/hatches/OdDbHatchLoopChecks.h"
#include "db/entities/hatches/OdDbHatchPE.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

double cross(const OdGeVector2d& a, const OdGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Sweep of an arc edge from its start to its end parameter, in the direction it runs.
double areaSweepOf(double start, double end) {
  double sweep = std::fmod(end - start, Oda2PI);
  if (!std::isfinite(sweep)) return 0.0;
  if (sweep <= 1e-12) sweep += Oda2PI;
  return sweep;
}

// The area between a circular arc of radius r over `sweep` and its chord.
double circularSegment(double r, double sweep) { return 0.5 * r * r * (sweep - std::sin(sweep)); }

double polylineLoopArea(const OdDbHatchLoop& loop) {
  const std::size_t n = loop.vertices.size();
  if (n < 2) return 0.0;
  const OdGePoint2d& p0 = loop.vertices[0];
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint2d& a = loop.vertices[i];
    const OdGePoint2d& b = loop.vertices[(i + 1) % n];
    sum += 0.5 * cross(a - p0, b - p0);
    // An open chain closes with a straight chord, whatever its last bulge says.
    const bool closing = i + 1 == n;
    const double bulge = loop.hasBulges && i < loop.bulges.size() ? loop.bulges[i] : 0.0;
    if (std::fabs(bulge) < 1e-10 || (closing && !loop.closed)) continue;
    const double included = 4.0 * std::atan(std::fabs(bulge));
    const double half = std::sin(included / 2);
    if (half <= 0.0) continue;
    const double radius = (b - a).length() / (2 * half);
    sum += (bulge > 0 ? 1.0 : -1.0) * circularSegment(radius, included);
  }
  return std::fabs(sum);
}

// The area between a spline edge and its chord, from points along it.
double splineSegment(const OdDbHatchEdge& edge) {
  OdDbHatchLoop single;
  single.edges.push_back(edge);
  const OdDbHatchFlattened flat = odDbFlattenHatchLoops({single});
  if (flat.segments.empty()) return 0.0;
  const OdGePoint2d s = flat.segments.front().start;
  double sum = 0.0;
  for (const OdGeHatchSegment& segment : flat.segments)
    sum += 0.5 * cross(segment.start - s, segment.end - s);
  return sum;
}

double edgeLoopArea(const OdDbHatchLoop& loop) {
  if (loop.edges.empty()) return 0.0;
  const OdGePoint2d p0 = odDbHatchLoops::edgeStart(loop.edges.front());
  double sum = 0.0;
  for (const OdDbHatchEdge& edge : loop.edges) {
    OdGePoint2d start, end;
    try {
      start = odDbHatchLoops::edgeStart(edge);
      end = odDbHatchLoops::edgeEnd(edge);
    } catch (const OdError&) {
      continue;  // an edge without ends adds nothing
    }
    sum += 0.5 * cross(start - p0, end - p0);
    const double direction = edge.counterClockwise ? 1.0 : -1.0;
    switch (edge.kind) {
      case 2:
        sum +=
            direction * circularSegment(edge.radius, areaSweepOf(edge.startAngle, edge.endAngle));
        break;
      case 3: {
        // The affine image of a circular segment: the axes' cross product scales it.
        const double sweep = areaSweepOf(edge.startAngle, edge.endAngle);
        const double axes = edge.majorAxis.lengthSqrd() * edge.ratio;
        sum += direction * 0.5 * axes * (sweep - std::sin(sweep));
        break;
      }
      case 4:
        sum += splineSegment(edge);
        break;
      default:
        break;
    }
  }
  return std::fabs(sum);
}

// Edge loops put in order by matching ends, for loops stored in no particular order. A loop
// that does not chain stays as it is (the crossing check then judges it).
std::vector<OdDbHatchLoop> chainedLoops(const std::vector<OdDbHatchLoop>& loops) {
  std::vector<OdDbHatchLoop> copy = loops;
  for (OdDbHatchLoop& loop : copy) {
    if (loop.isPolyline() || loop.edges.size() < 2) continue;
    OdDbHatchLoop chained = loop;
    try {
      odDbHatchLoops::chainEdges(chained);
      loop = std::move(chained);
    } catch (const OdError&) {
    }
  }
  return copy;
}

}  // namespace

OdResult OdDbHatchImpl::computeArea(double& area) const {
  const double tolerance = odHatchLoopTolerance(m_loops);
  const std::vector<OdDbHatchLoop> loops =
      odHatchEdgeLoopsAreClosed(m_loops, tolerance) ? m_loops : chainedLoops(m_loops);
  const OdDbHatchFlattened boundary = odDbFlattenHatchLoops(loops);
  bool loopsCross = false;
  if (!odHatchCheckLoopIntersections(loops, boundary.segments, boundary.loops, loopsCross))
    return eInvalidInput;

  double sum = 0.0;
  if (loopsCross) {
    const OdGeHatchTolerance fillTolerance = odDbHatchFillTolerance(boundary);
    std::vector<OdGeHatchTrapezoid> pieces;
    odHatchFillTrapezoids(boundary.segments, boundary.flags, m_hatchStyle, fillTolerance, pieces);
    if (pieces.empty()) return eInvalidInput;
    for (const OdGeHatchTrapezoid& t : pieces)
      sum += 0.5 * (t.x1 - t.x0) * ((t.upper0 - t.lower0) + (t.upper1 - t.lower1));
    area = std::fabs(sum);
    return eOk;
  }

  std::vector<OdInt32> flags;
  for (const OdDbHatchLoop& loop : loops) flags.push_back(loop.flags);
  for (std::size_t i = 0; i < loops.size(); ++i) {
    const OdInt32 bits = loops[i].flags;
    const bool textIsland =
        (bits & odDbHatchLoopBits::kTextIsland) && (bits & OdDbHatchLoop::kTextbox);
    const bool passedOver =
        m_solidFill && (bits & (odDbHatchLoopBits::kNotClosed | odDbHatchLoopBits::kDuplicate));
    if (textIsland || passedOver) continue;
    bool hole = false;
    if (!odHatchLoopIsFilled(boundary.segments, boundary.loops, flags, m_hatchStyle, int(i), hole))
      continue;
    const double loopArea =
        loops[i].isPolyline() ? polylineLoopArea(loops[i]) : edgeLoopArea(loops[i]);
    sum += hole ? -loopArea : loopArea;
  }
  area = sum;
  return eOk;
}

OdResult OdDbHatch::area(double& area) const {
  assertReadEnabled();
  if (OdDbHatchPEPtr extension = odQueryHatchPE(this); !extension.isNull())
    return extension->getArea(this, area);
  return hatchImpl()->computeArea(area);
}
