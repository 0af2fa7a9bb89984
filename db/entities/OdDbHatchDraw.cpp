// Drawing a hatch: the boundary loops are flattened into segments in the hatch plane, then
// either filled or crossed by the pattern's strokes.
#include <algorithm>
#include <cmath>
#include "db/core/OdDbDatabase.h"
#include "db/entities/OdDbHatch.h"
#include "db/entities/OdDbHatchGradient.h"
#include "db/entities/OdHatchPatternManager.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiHatchStrokes.h"
#include "gi/OdGiShellData.h"
#include "gi/OdGiSubEntityTraits.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// Chords per full turn of a curved edge: fine enough for pictures, bounded for hostile radii.
constexpr int kChordsPerTurn = 96;
// Also the limit for splines, whose chord count grows with their control points.
constexpr int kMaxChordsPerEdge = 4096;
// Without a database no host limit applies; the smaller default keeps stray hatches cheap.
constexpr double kDensityLimit = 1000000;
// Shaded pieces of one gradient: plenty for a smooth page, bounded for hostile boundaries.
constexpr std::size_t kMaxGradientPieces = 200000;

// Collects the boundary as separate segments. The vectors segments and flags run in parallel:
// flags[i] holds the loop flags of segments[i], so both must grow together.
struct Flattened {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  // The flags of the loop being flattened, copied to each segment added; flatten sets them before
  // a loop's first point.
  std::uint32_t bits = 0;
  OdGePoint2d last;
  bool started = false;
  void moveTo(const OdGePoint2d& p) {
    last = p;
    started = true;
  }
  // Without a current point this merely sets one, so the first point of a loop cannot be tied to
  // the end of the previous loop.
  void lineTo(const OdGePoint2d& p) {
    if (started) {
      segments.push_back({last, p});
      flags.push_back(bits);
    }
    moveTo(p);
  }
};

int chordsFor(double sweep) {
  // A quarter turn gives 0.25 * 96 = 24 chords; a partial chord is rounded up.
  const double n = std::ceil(std::fabs(sweep) / Oda2PI * kChordsPerTurn);
  // A sweep that is not finite counts as one chord, and the clamp comes before the conversion
  // because a double outside the range of int has no defined result.
  return int(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, double(kMaxChordsPerEdge)));
}

// Points of an arc of an ellipse (a circle when the axes are equal), from parameter `from` over
// `sweep`; a clockwise edge runs its parameters mirrored, as the files keep them.
template <class At>
void addCurve(Flattened& out, At at, double from, double sweep) {
  const int n = chordsFor(sweep);
  // Starts afresh at the curve's own first point, so a gap between this edge and the one before is
  // not bridged.
  out.moveTo(at(from));
  // Each parameter is worked out from the start instead of by adding steps, which keeps rounding
  // errors from piling up.
  for (int i = 1; i <= n; ++i) out.lineTo(at(from + sweep * i / n));
}

// The positive sweep from start to end, in radians. From 350 to 10 degrees the difference is -340,
// fmod keeps it, and adding a turn gives 20.
double sweepOf(double start, double end) {
  double sweep = end - start;
  if (!std::isfinite(sweep)) return 0.0;
  sweep = std::fmod(sweep, Oda2PI);
  // Equal angles, and angles a whole turn apart, mean a full closed curve rather than an empty
  // one; the small margin catches differences left by rounding.
  if (sweep <= 1e-12) sweep += Oda2PI;
  return sweep;
}

// A point of a NURBS curve by de Boor's rule; false when the knots do not fit the points.
bool splinePoint(const OdDbHatchEdge& e, double t, OdGePoint2d& out) {
  const int p = e.degree;
  const size_t n = e.controlPoints.size();
  // The degree limit keeps the p + 1 working values inside the arrays of 27, and the two counts
  // guarantee that the knot and point indices below stay in range.
  if (p < 1 || p > 25 || n < size_t(p) + 1 || e.knots.size() != n + p + 1) return false;
  // Finds the knot span holding t. It stops at n - 1, so the end parameter is evaluated in the
  // last span instead of running past the control points.
  size_t k = p;
  while (k + 1 < n && e.knots[k + 1] <= t) ++k;
  double x[27], y[27], w[27];
  for (int j = 0; j <= p; ++j) {
    const size_t i = k - p + j;
    // Points are carried multiplied by their weight and divided by the blended weight at the end,
    // which is what makes rational curves come out right. A missing weight counts as 1.
    w[j] = e.rational && i < e.weights.size() ? e.weights[i] : 1.0;
    x[j] = e.controlPoints[i].x * w[j];
    y[j] = e.controlPoints[i].y * w[j];
  }
  for (int r = 1; r <= p; ++r) {
    // Runs downwards because x[j - 1] must still hold the value of the previous round when x[j] is
    // computed from it.
    for (int j = p; j >= r; --j) {
      const size_t i = k - p + j;
      const double denom = e.knots[i + p - r + 1] - e.knots[i];
      // Repeated knots make the span empty; the factor 0 then avoids a division by zero and keeps
      // the earlier point.
      const double a = denom > 0 ? (t - e.knots[i]) / denom : 0.0;
      x[j] = (1 - a) * x[j - 1] + a * x[j];
      y[j] = (1 - a) * y[j - 1] + a * y[j];
      w[j] = (1 - a) * w[j - 1] + a * w[j];
    }
  }
  // A blended weight of zero has no finite point, so the caller is told to leave this parameter
  // out.
  if (w[p] == 0) return false;
  out = OdGePoint2d(x[p] / w[p], y[p] / w[p]);
  return std::isfinite(out.x) && std::isfinite(out.y);
}

void addSpline(Flattened& out, const OdDbHatchEdge& e) {
  OdGePoint2d p;
  // Evaluating the start of the curve doubles as the test whether knots and points fit together;
  // if not, the fallback below is used.
  if (splinePoint(e, e.knots.empty() ? 0 : e.knots[e.degree], p)) {
    // The curve is defined from knot number `degree` to the knot whose index is the count of
    // control points. With degree 3 and 4 points these are knots 3 and 4.
    const double t0 = e.knots[e.degree], t1 = e.knots[e.controlPoints.size()];
    // Eight chords for each control point, so 10 points give 80; beyond 512 points the limit of
    // 4096 applies.
    const int n = int(std::min<size_t>(kMaxChordsPerEdge, 8 * e.controlPoints.size()));
    out.moveTo(p);
    // A parameter without a valid point is skipped, and the next chord runs from the last good
    // point.
    for (int i = 1; i <= n; ++i)
      if (splinePoint(e, t0 + (t1 - t0) * i / n, p)) out.lineTo(p);
    return;
  }
  // Knots that do not fit: the fit points, else the control polygon, keep the area closed.
  const auto& points = e.fitPoints.size() >= 2 ? e.fitPoints : e.controlPoints;
  // The first point merely starts the line; the others each add a segment.
  for (size_t i = 0; i < points.size(); ++i) i == 0 ? out.moveTo(points[i]) : out.lineTo(points[i]);
}

void addEdge(Flattened& out, const OdDbHatchEdge& e) {
  switch (e.kind) {
    case 1:
      out.moveTo(e.start);
      out.lineTo(e.end);
      break;
    case 2: {
      // Mirrors clockwise edges by negating the parameter, while sweepOf still works on the angles
      // as stored and yields a positive sweep.
      const double sign = e.counterClockwise ? 1.0 : -1.0;
      addCurve(
          out,
          [&](double t) {
            return OdGePoint2d(e.center.x + e.radius * std::cos(sign * t),
                               e.center.y + e.radius * std::sin(sign * t));
          },
          e.startAngle, sweepOf(e.startAngle, e.endAngle));
      break;
    }
    case 3: {
      const double sign = e.counterClockwise ? 1.0 : -1.0;
      // The minor axis is the major one turned a quarter left and scaled by the ratio: (4, 0) with
      // ratio 0.5 gives (0, 2). Its length therefore need not be stored.
      const OdGeVector2d major = e.majorAxis, minor(-major.y * e.ratio, major.x * e.ratio);
      addCurve(
          out,
          [&](double t) {
            const double c = std::cos(sign * t), s = std::sin(sign * t);
            return OdGePoint2d(e.center.x + major.x * c + minor.x * s,
                               e.center.y + major.y * c + minor.y * s);
          },
          e.startAngle, sweepOf(e.startAngle, e.endAngle));
      break;
    }
    case 4:
      addSpline(out, e);
      break;
  }
}

void addBulgedSegment(Flattened& out, const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
  // Written as a negated comparison so that a bulge that is not a number also ends up as a
  // straight segment.
  if (!(std::fabs(bulge) >= 1e-10) || !std::isfinite(bulge)) {
    out.moveTo(a);
    out.lineTo(b);
    return;
  }
  // The bulge is the tangent of a quarter of the arc's angle: 1 gives 4 * 45 = 180 degrees, a half
  // circle. The sign is kept and later gives the direction.
  const double included = 4 * std::atan(bulge);
  const OdGeVector2d chord = b - a;
  const double length = chord.length();
  // Coinciding end points leave no chord to build an arc on and would divide by zero below.
  if (length <= 0) return;
  // Half the chord over the sine of half the angle: a chord of 2 with bulge 1 gives radius 1.
  const double radius = length / (2 * std::sin(std::fabs(included) / 2));
  // Becomes negative for arcs of more than half a turn, which puts the centre on the other side of
  // the chord.
  const double toCenter =
      radius * std::cos(included / 2);  // signed distance from the chord's middle
  const OdGePoint2d middle(0.5 * (a.x + b.x), 0.5 * (a.y + b.y));
  const OdGeVector2d normal(-chord.y / length, chord.x / length);
  // A positive bulge has its centre to the left of the chord for arcs below half a turn, a
  // negative one to the right. For (0, 0) to (2, 0) with bulge 1 the centre is (1, 0) and the arc
  // passes through (1, -1).
  const double side = bulge > 0 ? 1.0 : -1.0;
  const OdGePoint2d center = middle + normal * (toCenter * side);
  const double start = std::atan2(a.y - center.y, a.x - center.x);
  // The signed angle serves as the sweep, so a negative bulge runs clockwise from a to b.
  addCurve(
      out,
      [&](double t) {
        return OdGePoint2d(center.x + std::fabs(radius) * std::cos(t),
                           center.y + std::fabs(radius) * std::sin(t));
      },
      start, included);
}

// Turns all loops into one list of segments; the flags copied along are what still tells the fill
// and stroke code which kind of loop a segment came from.
Flattened flatten(const std::vector<OdDbHatchLoop>& loops) {
  Flattened out;
  for (const OdDbHatchLoop& loop : loops) {
    out.bits = std::uint32_t(loop.flags);
    // Forgets the end of the previous loop, so that no segment can join two loops.
    out.started = false;
    if (loop.isPolyline()) {
      const size_t n = loop.vertices.size();
      // A closed loop has as many segments as vertices, the last one leading back to the first; an
      // open one has one fewer. Four vertices give 4 or 3.
      const size_t count = loop.closed || n < 2 ? n : n - 1;
      // Fewer than two vertices make no segment, whatever the count above says.
      for (size_t i = 0; i < count && n >= 2; ++i)
        addBulgedSegment(out, loop.vertices[i], loop.vertices[(i + 1) % n],
                         loop.hasBulges && i < loop.bulges.size() ? loop.bulges[i] : 0.0);
    } else {
      for (const OdDbHatchEdge& edge : loop.edges) addEdge(out, edge);
    }
  }
  return out;
}

// The lines of a pattern the record holds none of: a user-defined pattern from its angle and
// spacing, a predefined one from the built-in libraries.
OdHatchPattern patternFor(const OdDbHatchImpl& impl, bool metric) {
  OdHatchPattern lines;
  // A user-defined pattern is one family of lines one unit apart, spread by the scale below: scale
  // 5 puts them 5 units apart. The double option adds a second family at right angles.
  if (impl.m_patternType == 0) {
    OdHatchPatternLine line;
    line.offsetY = 1;
    lines.append(line);
    if (impl.m_patternDouble) {
      line.angle = OdaPI2;
      lines.append(line);
    }
  } else {
    // Created on the first predefined pattern and kept for later calls. The initialisation of a
    // local static runs once even when several threads arrive together.
    static const OdHatchPatternManagerPtr manager = odCreatePatternManager();
    if (manager->retrievePattern(impl.m_patternType, impl.m_patternName, metric, lines) != eOk)
      return {};
  }
  const double scale = impl.m_patternScale, rotation = impl.m_patternAngle;
  const double c = std::cos(rotation), s = std::sin(rotation);
  // Offsets are given in each line's own direction and turn by its full angle, whereas base points
  // belong to the pattern and turn by the pattern's rotation alone. With rotation 90 degrees and
  // scale 5, offset (0, 1) of a line at angle 0 becomes (-5, 0) and base (1, 0) becomes (0, 5).
  for (OdHatchPatternLine& line : lines) {
    const double angle = line.angle + rotation;
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double ox = line.offsetX, oy = line.offsetY;
    line.offsetX = (ox * ca - oy * sa) * scale;
    line.offsetY = (ox * sa + oy * ca) * scale;
    const double bx = line.baseX * scale, by = line.baseY * scale;
    line.baseX = bx * c - by * s;
    line.baseY = bx * s + by * c;
    line.angle = angle;
    // Dash lengths run along the line, so they are scaled but not rotated.
    for (double& d : line.dashes) d *= scale;
  }
  return lines;
}

// Receives dashes in the hatch plane and draws them in world space. It keeps references to the
// geometry and the matrix, so both must outlive it.
struct WorldDashes : OdGeHatchDashTaker {
  OdGiWorldGeometry& geometry;
  const OdGeMatrix3d& toWorld;
  double elevation;
  WorldDashes(OdGiWorldGeometry& g, const OdGeMatrix3d& m, double z)
      : geometry(g), toWorld(m), elevation(z) {}
  bool addDash(const OdGePoint2d& a, const OdGePoint2d& b) override {
    // The elevation is applied in the hatch plane, before the matrix, and so shifts the dash along
    // the hatch normal.
    const OdGePoint3d points[2] = {toWorld * OdGePoint3d(a.x, a.y, elevation),
                                   toWorld * OdGePoint3d(b.x, b.y, elevation)};
    geometry.drawPolyline(2, points);
    return true;
  }
};

std::vector<OdGeHatchTrapezoid> fillPieces(const Flattened& boundary, int style,
                                           const OdGeHatchTolerance& tolerance) {
  std::vector<OdGeHatchTrapezoid> pieces;
  // Passes the loop flags and the hatch style along with the segments, since the boundary alone
  // does not say which nested areas are to stay empty.
  odHatchFillTrapezoids(boundary.segments, boundary.flags, style, tolerance, pieces);
  return pieces;
}

void drawFill(OdGiWorldDraw* worldDraw, const std::vector<OdGeHatchTrapezoid>& pieces,
              const OdGeMatrix3d& toWorld, double elevation) {
  // Returns before the fill type is changed when there is nothing to fill.
  if (pieces.empty()) return;
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faces;
  // Each trapezoid takes four vertices and five face entries: the corner count and four indices.
  vertices.reserve(pieces.size() * 4);
  faces.reserve(pieces.size() * 5);
  for (const OdGeHatchTrapezoid& t : pieces) {
    // A face is its corner count followed by vertex indices; the second trapezoid is written as 4,
    // 4, 5, 6, 7.
    faces.push_back(4);
    // The corners go round the outline, along the lower side and back along the upper one; another
    // order would make the face cross itself.
    for (const OdGePoint2d& p : {OdGePoint2d(t.x0, t.lower0), OdGePoint2d(t.x1, t.lower1),
                                 OdGePoint2d(t.x1, t.upper1), OdGePoint2d(t.x0, t.upper0)}) {
      faces.push_back(OdInt32(vertices.size()));
      vertices.push_back(toWorld * OdGePoint3d(p.x, p.y, elevation));
    }
  }
  worldDraw->entityTraits().assignFillType(kOdGiFillAlways);
  worldDraw->worldGeometry().drawShell(OdInt32(vertices.size()), vertices.data(),
                                       OdInt32(faces.size()), faces.data());
}

// False when the hatch holds no gradient that can be shaded: fewer than two colours, a name
// of no known kind, or a fill too finely cut for the piece limit.
bool drawGradient(OdGiWorldDraw* worldDraw, const OdDbHatchImpl& impl,
                  const std::vector<OdGeHatchTrapezoid>& pieces, const OdGeMatrix3d& toWorld,
                  double elevation) {
  OdDbGradientShape shape;
  shape.kind = odDbGradientKindFromName(impl.m_gradientName, shape.inverted);
  shape.angle = impl.m_patternAngle;
  shape.shift = impl.m_gradientShift;
  OdDbGradientRgb first{}, second{};
  // All the refusals come before anything is drawn, so the caller can fall back to a plain fill
  // without painting twice.
  if (shape.kind == OdDbGradientKind::kUnknown ||
      !odDbGradientColorsRgb(impl.m_gradientColors, first, second))
    return false;
  std::vector<OdGePoint2d> triangles;
  triangles.reserve(pieces.size() * 6);
  for (const OdGeHatchTrapezoid& t : pieces) {
    const OdGePoint2d a(t.x0, t.lower0), b(t.x1, t.lower1), c(t.x1, t.upper1), d(t.x0, t.upper0);
    // The trapezoid is cut along the diagonal a to c. Where it tapers to a point at x1, b equals c
    // and the first triangle is left out; the second is left out likewise when a equals d.
    if (t.upper1 - t.lower1 > 0) triangles.insert(triangles.end(), {a, b, c});
    if (t.upper0 - t.lower0 > 0) triangles.insert(triangles.end(), {a, c, d});
  }
  const std::vector<OdDbGradientPiece> shaded =
      odDbShadeGradient(triangles, shape, first, second, kMaxGradientPieces);
  // Nothing shaded counts as success if there was no area to shade. With triangles present it
  // means the shading was refused, and the caller fills plainly.
  if (shaded.empty()) return triangles.empty();
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faces;
  std::vector<OdCmEntityColor> colors;
  colors.reserve(shaded.size());
  for (const OdDbGradientPiece& piece : shaded) {
    // Pieces may differ in their number of corners, so the count comes from the piece itself.
    faces.push_back(OdInt32(piece.corners.size()));
    for (const OdGePoint2d& p : piece.corners) {
      faces.push_back(OdInt32(vertices.size()));
      vertices.push_back(toWorld * OdGePoint3d(p.x, p.y, elevation));
    }
    // One colour for each face, pushed in the same order as the faces; the two lists must stay in
    // step.
    colors.push_back(piece.color);
  }
  OdGiFaceData faceData;
  // The colours are complete before their address is handed over, because adding another could
  // move the vector's storage.
  faceData.setTrueColors(colors.data());
  worldDraw->entityTraits().assignFillType(kOdGiFillAlways);
  worldDraw->worldGeometry().drawShell(OdInt32(vertices.size()), vertices.data(),
                                       OdInt32(faces.size()), faces.data(), nullptr, &faceData);
  return true;
}

void drawBoundary(OdGiWorldDraw* worldDraw, const Flattened& boundary, const OdGeMatrix3d& toWorld,
                  double elevation) {
  // Borrows the dash taker to place the segments in the world, each drawn as a line of two points.
  WorldDashes lines(worldDraw->worldGeometry(), toWorld, elevation);
  for (const OdGeHatchSegment& s : boundary.segments) lines.addDash(s.start, s.end);
}

}  // namespace

// Flattens the loops once and uses the result for whichever look applies: gradient, plain fill, or
// pattern strokes with the outline as a last resort.
bool OdDbHatch::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbHatchImpl* impl = hatchImpl();
  const Flattened boundary = flatten(impl->m_loops);
  // A hatch without usable boundary counts as drawn.
  if (boundary.segments.empty()) return true;
  // The limits start inside out, so the first point replaces all four.
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  for (const OdGeHatchSegment& s : boundary.segments)
    for (const OdGePoint2d& p : {s.start, s.end}) {
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  // The second tolerance grows with the size of the boundary, since rounding errors do: an area of
  // 300 by 200 gives 2e-11 * 500 = 1e-8. Below a combined size of 1 it stays at 2e-11.
  const OdGeHatchTolerance tolerance{2e-11 / 3,
                                     2e-11 * std::max(1.0, (xmax - xmin) + (ymax - ymin))};
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(impl->m_normal);

  // Fill and gradient share the same trapezoids, so a gradient that is refused costs no second
  // computation.
  if (impl->m_solidFill || impl->m_gradient) {
    const std::vector<OdGeHatchTrapezoid> pieces =
        fillPieces(boundary, impl->m_hatchStyle, tolerance);
    if (impl->m_gradient && drawGradient(worldDraw, *impl, pieces, toWorld, impl->m_elevation))
      return true;
    // A gradient that cannot be shaded is filled in its first colour.
    if (impl->m_gradient && !impl->m_gradientColors.empty())
      worldDraw->entityTraits().assignTrueColor(impl->m_gradientColors.front().entityColor());
    // For a solid hatch the colour traits are left as they were on entry.
    drawFill(worldDraw, pieces, toWorld, impl->m_elevation);
    return true;
  }
  // A copy, because it may be replaced below while the hatch itself stays unchanged during
  // drawing.
  OdHatchPattern lines = impl->m_patternLines;
  if (lines.empty()) {
    const OdDbDatabase* db = hostDatabase();
    // Without a database the pattern is looked up as not metric. The lines found are used for this
    // drawing and not stored in the hatch.
    lines = patternFor(*impl, db && db->getMEASUREMENT() != 0);
  }
  WorldDashes dashes(worldDraw->worldGeometry(), toWorld, impl->m_elevation);
  // The density limit bounds the work for a pattern far too fine for its area; the result tells
  // whether the strokes could be made.
  const OdResult result =
      odComputeHatchLineStrokes(lines, boundary.segments, boundary.flags, tolerance,
                                impl->m_hatchStyle, kDensityLimit, dashes);
  // A pattern too fine for its area shows as its outline rather than as nothing.
  if (result != eOk) drawBoundary(worldDraw, boundary, toWorld, impl->m_elevation);
  return true;
}
