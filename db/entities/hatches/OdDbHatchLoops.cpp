// Edges and loops of a hatch in its plane: ends, reversal, transforms and chaining.
#include <algorithm>
#include <cmath>
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/kernel/OdError.h"

namespace odDbHatchLoops {
namespace {
double signOf(const OdDbHatchEdge& edge) { return edge.counterClockwise ? 1.0 : -1.0; }

// The major axis turned a quarter counterclockwise and shortened by the ratio: (4,0) with ratio
// 0.5 gives (0,2).
OdGeVector2d minorAxisOf(const OdDbHatchEdge& edge) {
  return OdGeVector2d(-edge.majorAxis.y * edge.ratio, edge.majorAxis.x * edge.ratio);
}

// The point of an arc edge at parameter `t` (the files' convention: a clockwise arc runs
// through the angles -t).
OdGePoint2d arcPoint(const OdDbHatchEdge& edge, double t) {
  // A clockwise arc with t at a quarter turn therefore lies below the centre, not above it. Code
  // that changes counterClockwise must keep the stored angles in step with this.
  const double angle = signOf(edge) * t;
  if (edge.kind == 2)
    return edge.center + OdGeVector2d(std::cos(angle), std::sin(angle)) * edge.radius;
  return edge.center + edge.majorAxis * std::cos(angle) + minorAxisOf(edge) * std::sin(angle);
}

// A single fit point does not describe a curve, so the control points are used then. The result
// refers into the edge and lives no longer than it does.
const std::vector<OdGePoint2d>& splinePoints(const OdDbHatchEdge& edge) {
  return edge.fitPoints.size() >= 2 ? edge.fitPoints : edge.controlPoints;
}

// Both axes of the same length and at right angles: the transform keeps circles circles.
bool keepsCircles(const OdGeMatrix2d& xform) {
  const OdGeVector2d x(xform(0, 0), xform(1, 0)), y(xform(0, 1), xform(1, 1));
  const double lx = x.length(), ly = y.length();
  // Scales with the axes but does not drop below 1e-10, so tiny transforms are judged by an
  // absolute limit. Mirrors pass this test too; transformEdge handles them by flipping the
  // direction.
  const double tol = 1e-10 * std::max({lx, ly, 1.0});
  return lx > tol && ly > tol && std::fabs(x.dotProduct(y)) <= tol * std::max(lx, ly) &&
         std::fabs(lx - ly) <= tol;
}

// Leaves out the translation, because axes and tangents are directions and must not move with the
// origin.
OdGeVector2d linear(const OdGeMatrix2d& xform, const OdGeVector2d& v) {
  return OdGeVector2d(xform(0, 0) * v.x + xform(0, 1) * v.y, xform(1, 0) * v.x + xform(1, 1) * v.y);
}

// The major axis is laid along x, so the angles of the arc serve unchanged as ellipse parameters.
void circleToEllipse(OdDbHatchEdge& edge) {
  edge.kind = 3;
  edge.majorAxis = OdGeVector2d(edge.radius, 0.0);
  edge.ratio = 1.0;
}

// An elliptical arc under any linear map: the images of the axes are conjugate diameters, from
// which the principal axes are found again; the parameters shift by the angle between them.
void transformEllipse(OdDbHatchEdge& edge, const OdGeMatrix2d& xform) {
  const OdGeVector2d u = linear(xform, edge.majorAxis), v = linear(xform, minorAxisOf(edge));
  // This angle makes the two combinations below perpendicular: their dot product vanishes when the
  // tangent of twice the angle is 2u.v / (u.u - v.v). For u = (1,0) and v = (1,1) it is half of
  // atan2(2, -1), about 58.3 degrees, giving axes of about 1.618 and 0.618.
  const double shift0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
  OdGeVector2d major = u * std::cos(shift0) + v * std::sin(shift0);
  OdGeVector2d minor = v * std::cos(shift0) - u * std::sin(shift0);
  double shift = shift0;
  // atan2 already selects the longer axis as major, so this swap matters just for rounding between
  // nearly equal lengths. Turning both axes by a quarter has to go with a quarter more shift, or
  // the ends would move along the curve.
  if (minor.length() > major.length()) {
    const OdGeVector2d oldMajor = major;
    major = minor;
    minor = -oldMajor;
    shift += OdaPI / 2.0;
  }
  // Read before the direction may flip below, since the stored parameters still follow the old
  // direction here.
  const double sign = signOf(edge);
  edge.center = xform * edge.center;
  edge.startAngle -= sign * shift;
  edge.endAngle -= sign * shift;
  const double majorLength = major.length();
  edge.majorAxis = major;
  // An ellipse collapsed to a point would divide by zero; it gets ratio 1 instead.
  edge.ratio = majorLength > 1e-300 ? minor.length() / majorLength : 1.0;
  // A minor axis on the clockwise side of the major one turns the direction of the parameter.
  const double cross = major.x * minor.y - major.y * minor.x;
  // minorAxisOf can give just the counterclockwise side. For major (2,0) and minor (0,-1) it would
  // return (0,1); with the direction flipped the sine changes sign as well, so the unchanged
  // parameters name the same points.
  if (cross < 0.0) edge.counterClockwise = !edge.counterClockwise;
}

void transformEdge(OdDbHatchEdge& edge, const OdGeMatrix2d& xform, bool even) {
  switch (edge.kind) {
    case 1:
      edge.start = xform * edge.start;
      edge.end = xform * edge.end;
      break;
    case 2: {
      if (!even) {
        // A circle becomes an ellipse under uneven scaling or shear, so the arc changes its kind
        // first and then takes the general path.
        circleToEllipse(edge);
        transformEllipse(edge, xform);
        break;
      }
      const OdGeVector2d x = linear(xform, OdGeVector2d(1.0, 0.0));
      if (xform.isMirrored()) edge.counterClockwise = !edge.counterClockwise;
      // Uses the direction after the flip. Mirroring x to -x turns the x axis to 180 degrees: a
      // counterclockwise arc from 0 to 90 becomes clockwise from -180 to -90, which names the
      // points at 180 and 90.
      const double turn = signOf(edge) * std::atan2(x.y, x.x);
      edge.center = xform * edge.center;
      edge.radius *= x.length();
      edge.startAngle += turn;
      edge.endAngle += turn;
      break;
    }
    case 3:
      transformEllipse(edge, xform);
      break;
    case 4:
      // Knots and weights stay as they are, since an affine map of a spline is the spline of the
      // mapped points.
      for (OdGePoint2d& p : edge.controlPoints) p = xform * p;
      for (OdGePoint2d& p : edge.fitPoints) p = xform * p;
      edge.startTangent = linear(xform, edge.startTangent);
      edge.endTangent = linear(xform, edge.endTangent);
      break;
  }
}

// A polyline loop as lines and circular arcs, each running from its vertex to the next.
void polylineToEdges(OdDbHatchLoop& loop) {
  const std::size_t n = loop.vertices.size();
  // The check for an empty list keeps n - 1 from wrapping round to a huge unsigned count.
  const std::size_t segments = loop.closed ? n : (n == 0 ? 0 : n - 1);
  std::vector<OdDbHatchEdge> edges;
  for (std::size_t i = 0; i < segments; ++i) {
    const OdGePoint2d p = loop.vertices[i], q = loop.vertices[(i + 1) % n];
    const double bulge = i < loop.bulges.size() ? loop.bulges[i] : 0.0;
    OdDbHatchEdge edge;
    // Equal ends give no chord to build an arc on, so such a segment becomes a line whatever its
    // bulge. Missing bulges were read as zero above.
    if (std::fabs(bulge) > 1e-10 && !p.isEqualTo(q)) {
      OdGeCircArc2d arc;
      arc.set(p, q, std::fabs(bulge));
      const double ref = std::atan2(arc.refVec().y, arc.refVec().x);
      edge.kind = 2;
      edge.center = arc.center();
      edge.radius = arc.radius();
      // The arc counts its angles from its reference vector, the edge from the x axis, hence the
      // added ref.
      edge.startAngle = ref + arc.startAng();
      edge.endAngle = ref + arc.endAng();
      if (bulge < 0.0) {
        // The mirror image about the chord: the same arc built from q to p, run backwards.
        OdGeCircArc2d back;
        back.set(q, p, std::fabs(bulge));
        const double backRef = std::atan2(back.refVec().y, back.refVec().x);
        edge.center = back.center();
        edge.startAngle = backRef + back.startAng();
        edge.endAngle = backRef + back.endAng();
        reverseEdge(edge);
      }
    } else {
      edge.start = p;
      edge.end = q;
    }
    edges.push_back(std::move(edge));
  }
  // Clearing the flag makes this an edge loop, so the edge pass in transformLoop can go over the
  // result.
  loop.flags &= ~OdDbHatchLoop::kPolyline;
  loop.vertices.clear();
  loop.bulges.clear();
  loop.hasBulges = false;
  loop.edges = std::move(edges);
}

bool anyBulge(const OdDbHatchLoop& loop) {
  return std::any_of(loop.bulges.begin(), loop.bulges.end(),
                     [](double b) { return std::fabs(b) > 1e-10; });
}
}  // namespace

OdDbHatchEdge ellipticalEdge(const OdGePoint2d& center, const OdGeVector2d& u,
                             const OdGeVector2d& v, double start, double end) {
  OdDbHatchEdge edge;
  edge.kind = 3;
  edge.majorAxis = OdGeVector2d(1.0, 0.0);
  edge.startAngle = start;
  edge.endAngle = end;
  OdGeMatrix2d frame;
  frame(0, 0) = u.x;
  frame(1, 0) = u.y;
  frame(0, 1) = v.x;
  frame(1, 1) = v.y;
  frame(0, 2) = center.x;
  frame(1, 2) = center.y;
  // The matrix columns are u, v and the centre, so transformEllipse does the work of finding the
  // principal axes; u and v need not be perpendicular.
  transformEllipse(edge, frame);
  const double radius = edge.majorAxis.length();
  if (std::fabs(edge.ratio - 1.0) <= 1e-10) {
    // A circle: the parameter counts from the major axis, the arc's angles from the x axis.
    const double turn = signOf(edge) * std::atan2(edge.majorAxis.y, edge.majorAxis.x);
    edge.kind = 2;
    edge.radius = radius;
    edge.startAngle += turn;
    edge.endAngle += turn;
  }
  return edge;
}

OdGePoint2d edgeStart(const OdDbHatchEdge& edge) {
  switch (edge.kind) {
    case 1:
      return edge.start;
    case 2:
    case 3:
      return arcPoint(edge, edge.startAngle);
    default: {
      const auto& points = splinePoints(edge);
      if (points.empty()) throw OdError(eInvalidInput);
      return points.front();
    }
  }
}

OdGePoint2d edgeEnd(const OdDbHatchEdge& edge) {
  switch (edge.kind) {
    case 1:
      return edge.end;
    case 2:
    case 3:
      return arcPoint(edge, edge.endAngle);
    default: {
      const auto& points = splinePoints(edge);
      if (points.empty()) throw OdError(eInvalidInput);
      return points.back();
    }
  }
}

void reverseEdge(OdDbHatchEdge& edge) {
  switch (edge.kind) {
    case 1:
      std::swap(edge.start, edge.end);
      break;
    case 2:
    case 3: {
      // The other direction of the parameter: -t names the same point.
      const double start = edge.startAngle;
      edge.counterClockwise = !edge.counterClockwise;
      // A counterclockwise arc from 0 to 90 degrees becomes a clockwise one from -90 to 0, which
      // starts at the point at 90 and ends at the point at 0.
      edge.startAngle = -edge.endAngle;
      edge.endAngle = -start;
      break;
    }
    case 4: {
      std::reverse(edge.controlPoints.begin(), edge.controlPoints.end());
      std::reverse(edge.weights.begin(), edge.weights.end());
      std::reverse(edge.fitPoints.begin(), edge.fitPoints.end());
      if (!edge.knots.empty()) {
        // Reflecting the knots keeps them rising over the same range: 0, 0, 1, 3, 3 becomes 0, 0,
        // 2, 3, 3.
        const double sum = edge.knots.front() + edge.knots.back();
        std::reverse(edge.knots.begin(), edge.knots.end());
        for (double& k : edge.knots) k = sum - k;
      }
      const OdGeVector2d start = edge.startTangent;
      // The tangents trade places and change sign, because the curve is now travelled the other
      // way.
      edge.startTangent = -edge.endTangent;
      edge.endTangent = -start;
      break;
    }
  }
}

void transformLoop(OdDbHatchLoop& loop, const OdGeMatrix2d& xform) {
  const bool even = keepsCircles(xform);
  if (loop.isPolyline()) {
    // A bulge describes a circular arc, so bulged polylines under an uneven transform are turned
    // into edges. Without bulges, the vertices can go through any transform as they are.
    if (anyBulge(loop) && !even) {
      polylineToEdges(loop);
    } else {
      for (OdGePoint2d& p : loop.vertices) p = xform * p;
      if (xform.isMirrored())
        for (double& b : loop.bulges) b = -b;
      return;
    }
  }
  for (OdDbHatchEdge& edge : loop.edges) transformEdge(edge, xform, even);
}

// Reorders and reverses the edges in place until each starts where the one before it ends. Throws
// for an empty or open loop; a throw midway leaves the edges placed so far in their new order.
void chainEdges(OdDbHatchLoop& loop) {
  if (loop.isPolyline()) {
    if (!loop.closed) throw OdError(eInvalidInput);
    return;
  }
  std::vector<OdDbHatchEdge>& edges = loop.edges;
  const std::size_t n = edges.size();
  if (n == 0) throw OdError(eInvalidInput);
  double tolerance = 1e-6;
  std::vector<OdGePoint2d> starts, ends;
  for (const OdDbHatchEdge& edge : edges) {
    starts.push_back(edgeStart(edge));
    ends.push_back(edgeEnd(edge));
  }
  // Holds the tolerance by reference, so widening it further down also affects the later calls.
  auto meets = [&](const OdGePoint2d& a, const OdGePoint2d& b) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
  };
  if (n == 1) {
    if (!meets(starts[0], ends[0])) throw OdError(eInvalidInput);
    return;
  }
  // Large loops are chained with a tolerance in proportion to their size.
  double minX = starts[0].x, maxX = minX, minY = starts[0].y, maxY = minY;
  for (const auto* points : {&starts, &ends})
    for (const OdGePoint2d& p : *points) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  const double size = (maxX - minX) + (maxY - minY);
  // A loop of 300 by 200 has size 500 and is chained within 5e-4; up to size 1 the fixed 1e-6
  // stays.
  if (size > 1.0) tolerance = size * 1e-6;
  OdGePoint2d at = ends[0];
  for (std::size_t k = 1; k < n; ++k) {
    std::size_t j = k;
    bool reversed = false;
    // Takes the first edge that touches the open end, trying its start before its end. The first
    // edge keeps its place and direction, so it sets the direction of the whole loop.
    for (; j < n; ++j) {
      if (meets(starts[j], at)) break;
      if (meets(ends[j], at)) {
        reversed = true;
        break;
      }
    }
    if (j == n) throw OdError(eInvalidInput);
    if (reversed) {
      reverseEdge(edges[j]);
      std::swap(starts[j], ends[j]);
    }
    // starts and ends must be swapped along with the edges, since later searches read the ends
    // from them.
    std::swap(edges[j], edges[k]);
    std::swap(starts[j], starts[k]);
    std::swap(ends[j], ends[k]);
    at = ends[k];
  }
  if (!meets(at, starts[0])) throw OdError(eInvalidInput);
}
}  // namespace odDbHatchLoops
