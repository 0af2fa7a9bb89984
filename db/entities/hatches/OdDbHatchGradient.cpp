// Gradient kinds, positions and colours, and the shading of a fill into pieces of one colour.
#include "db/entities/hatches/OdDbHatchGradient.h"
#include <algorithm>
#include <cmath>
#include "gi/traits/OdAciPalette.h"
#include "platform/ge/OdGe.h"

namespace {

// Turns a gradient description and a triangulated fill into small convex polygons with one flat
// colour each. odDbShadeGradient drives the work: it measures the fill, chooses a grid coarse
// enough for the piece limit, clips the triangles against that grid, then asks
// odDbGradientParameter for a position at each piece's centre and odDbGradientColorAt for the
// colour there. Kind names and stop colours are translated by separate functions, whose results
// the caller passes in. Nothing is kept between calls, and angles are in radians throughout.
constexpr double kSqrt2 = 1.41421356237309504880;

// Rotates a vector counter-clockwise about the origin, so callers subtract a centre first and add
// it back afterwards.
OdGePoint2d turned(const OdGePoint2d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGePoint2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

OdGePoint2d plus(const OdGePoint2d& a, const OdGePoint2d& b) {
  return OdGePoint2d(a.x + b.x, a.y + b.y);
}
OdGePoint2d minus(const OdGePoint2d& a, const OdGePoint2d& b) {
  return OdGePoint2d(a.x - b.x, a.y - b.y);
}
double distance(const OdGePoint2d& a, const OdGePoint2d& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The point the curved gradient radiates from, and the nearest and farthest points of the box
// as seen from it.
double curvedParameter(const OdGePoint2d& L, const OdGePoint2d& H, const OdGePoint2d& M,
                       const OdGePoint2d& point, double a, double s) {
  const double w = H.x - L.x, h = H.y - L.y;
  if (!(h > 0.0)) return 0.0;
  // F sets how far away the radiating point lies, and grows for wide boxes so the arcs flatten.
  // With a 4 by 2 box F is 16 / 2 = 8, and without angle or shift P lies 12 below the centre.
  const double F = h < w ? w * w / h : h;
  const OdGePoint2d P = minus(plus(M, turned(OdGePoint2d(0.0, -1.5 * F), a)),
                              turned(OdGePoint2d(s / 2 * h, -s / 2 * h), a));
  OdGePoint2d N, Q;
  if (L.x <= P.x && P.x <= H.x) {
    // P is level with the box horizontally, so the nearest point is straight across on the facing
    // edge and the farthest is a corner on the opposite edge.
    N = OdGePoint2d(P.x, M.y < P.y ? H.y : L.y);
    Q = OdGePoint2d(M.x >= P.x ? H.x : L.x, M.y < P.y ? L.y : H.y);
  } else if (L.y <= P.y && P.y <= H.y) {
    N = OdGePoint2d(M.x >= P.x ? L.x : H.x, P.y);
    Q = OdGePoint2d(M.x >= P.x ? H.x : L.x, M.y >= P.y ? H.y : L.y);
  } else {
    // The corners go round the box in order, so the index two further on is the diagonally
    // opposite corner: nearest 3 gives farthest (3 + 2) % 4 = 1.
    const OdGePoint2d corners[4] = {L, OdGePoint2d(H.x, L.y), H, OdGePoint2d(L.x, H.y)};
    int nearest = 0;
    for (int i = 1; i < 4; ++i)
      if (distance(corners[i], P) < distance(corners[nearest], P)) nearest = i;
    N = corners[nearest];
    Q = corners[(nearest + 2) % 4];
  }
  const double f = distance(N, P), span = distance(Q, P) - f;
  if (!(std::fabs(span) > 0.0)) return 0.0;
  // The distance beyond the nearest point is scaled to a quarter turn, giving cos 0 = 1 at N and
  // cos 90° = 0 at Q.
  return std::cos((distance(point, P) - f) * (OdaPI / 2) / span);
}

}  // namespace

OdDbGradientKind odDbGradientKindFromName(const OdString& name, bool& inverted) {
  OdString rest = name;
  // The prefix is judged by itself, so inverted is set even when the remainder matches no kind.
  // "INVCYLINDER" gives inverted and kCylinder.
  inverted = name.getLength() >= 3 && name.left(3).iCompare(u"INV") == 0;
  if (inverted) rest = name.mid(3);
  static const struct {
    const char16_t* name;
    OdDbGradientKind kind;
  } kKinds[] = {{u"SPHERICAL", OdDbGradientKind::kSpherical},
                {u"HEMISPHERICAL", OdDbGradientKind::kHemispherical},
                {u"CURVED", OdDbGradientKind::kCurved},
                {u"LINEAR", OdDbGradientKind::kLinear},
                {u"CYLINDER", OdDbGradientKind::kCylinder}};
  for (const auto& k : kKinds)
    if (rest.iCompare(k.name) == 0) return k.kind;
  return OdDbGradientKind::kUnknown;
}

OdDbGradientBox odDbGradientTurnedBox(const OdDbGradientBox& box, double angle) {
  const OdGePoint2d M((box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2);
  // The extents start inside out, so the first corner replaces both limits.
  OdDbGradientBox out{OdGePoint2d(1e300, 1e300), OdGePoint2d(-1e300, -1e300)};
  for (const OdGePoint2d& c : {box.low, OdGePoint2d(box.high.x, box.low.y), box.high,
                               OdGePoint2d(box.low.x, box.high.y)}) {
    // Each corner is turned about the centre, which stays put. A 4 by 2 box turned by 90° becomes
    // 2 by 4.
    const OdGePoint2d p = plus(M, turned(minus(c, M), angle));
    out.low = OdGePoint2d(std::min(out.low.x, p.x), std::min(out.low.y, p.y));
    out.high = OdGePoint2d(std::max(out.high.x, p.x), std::max(out.high.y, p.y));
  }
  return out;
}

// Each kind computes a raw position that may leave 0 to 1; the clamp and the inversion at the end
// are shared. For linear and cylinder shapes the caller passes a box already turned by the angle,
// but the point itself unturned.
double odDbGradientParameter(const OdDbGradientBox& box, const OdGePoint2d& point,
                             const OdDbGradientShape& shape) {
  const OdGePoint2d L = box.low, H = box.high;
  const double w = H.x - L.x, h = H.y - L.y, a = shape.angle, s = shape.shift;
  const OdGePoint2d M((L.x + H.x) / 2, (L.y + H.y) / 2);
  double t = 0.0;
  switch (shape.kind) {
    case OdDbGradientKind::kSpherical: {
      const double R = std::max(w, h) / 2;
      const OdGePoint2d C = minus(M, turned(OdGePoint2d(R * s / 2, -R * s / 2), a));
      const double d = distance(point, C);
      // A quarter-circle profile: 1 at the centre and 0 at distance R, with points farther out
      // staying at 0. For R = 10 and d = 6 it gives (12.81 - 10) / 4.14, about 0.68.
      if (R > 0.0 && d <= R) t = (std::sqrt(2 * R * R - d * d) - R) / (R * (kSqrt2 - 1));
      break;
    }
    case OdDbGradientKind::kHemispherical: {
      const double D = std::hypot(w, h);
      // Here the shift acts as a switch, and its size has no effect. Any shift puts the centre
      // half a diagonal away towards the lower left, before the angle is added; without one it
      // lies straight below the middle.
      const OdGePoint2d C = std::fabs(s) > 1e-10
                                ? plus(M, turned(OdGePoint2d(D / 2, 0.0), a - 2.356194490192345))
                                : plus(M, turned(OdGePoint2d(0.0, -D / 2), a));
      if (D > 0.0) t = std::sin((D - distance(point, C)) / D * OdaPI / 2);
      break;
    }
    case OdDbGradientKind::kCurved:
      t = curvedParameter(L, H, M, point, a, s);
      break;
    case OdDbGradientKind::kLinear: {
      const OdGePoint2d p = plus(M, turned(minus(point, M), -a));
      // The point has been turned back, so x alone decides. With w = 10 and a shift of 1 the left
      // edge starts at 0.25 and the clamp holds 1 from 7.5 onwards.
      if (w > 0.0) t = (p.x - L.x + s / 4 * w) / w;
      break;
    }
    case OdDbGradientKind::kCylinder: {
      const OdGePoint2d p = plus(M, turned(minus(point, M), -a));
      const double u = w / 2, x = p.x + s / 2 * u;
      // Each side gets its own reach so that both edges stay at r = 0 while the peak moves. With w
      // = 8 and a shift of 1, x is moved by 2, the peak lies 2 left of the centre, and the reaches
      // are 2 and 6.
      const double reach = u * (x < M.x ? 1 - s / 2 : 1 + s / 2);
      if (reach != 0.0) {
        const double r = 1 - std::fabs(x - L.x - u) / reach;
        // The sine runs from -45° at r = 0 to 90° at r = 1; the offset and divisor map that to 0
        // and 1.
        t = (std::sin(3 * OdaPI / 4 * r - OdaPI / 4) + kSqrt2 / 2) / (1 + kSqrt2 / 2);
      }
      break;
    }
    case OdDbGradientKind::kUnknown:
      break;
  }
  // This must come before the clamp, which would let a NaN through to the conversion into colour
  // bytes.
  if (!std::isfinite(t)) t = 0.0;
  t = std::clamp(t, 0.0, 1.0);
  // Inversion comes last, so a fallback position of 0 becomes 1 for an inverted shape.
  return shape.inverted ? 1 - t : t;
}

bool odDbGradientColorsRgb(const std::vector<OdCmColor>& colors, OdDbGradientRgb& first,
                           OdDbGradientRgb& second) {
  if (colors.size() < 2) return false;
  for (int i = 0; i < 2; ++i) {
    OdDbGradientRgb& out = i == 0 ? first : second;
    const OdCmColor& c = colors[size_t(i)];
    // A colour that is neither kind leaves its output as the caller set it, and the result is
    // still true.
    if (c.isByColor()) {
      out = {c.red(), c.green(), c.blue()};
    } else if (c.isByACI()) {
      const OdUInt32 rgb = odAciToRgb(c.colorIndex());
      out = {OdUInt8(rgb >> 16), OdUInt8(rgb >> 8), OdUInt8(rgb)};
    }
  }
  return true;
}

OdCmEntityColor odDbGradientColorAt(double t, const OdDbGradientRgb& first,
                                    const OdDbGradientRgb& second) {
  OdUInt8 channel[3];
  for (int i = 0; i < 3; ++i) {
    const double v = (1 - t) * first[size_t(i)] + t * second[size_t(i)];
    const double whole = std::floor(v);
    // Halfway between 10 and 21 is 15.5, which becomes 16.
    channel[i] = OdUInt8(std::clamp(v - whole >= 0.5 ? whole + 1 : whole, 0.0, 255.0));
  }
  return OdCmEntityColor(channel[0], channel[1], channel[2]);
}

namespace {

// Points in the frame of the gradient's cells: u across the bands, v along them.
struct CellPoint {
  double u, v;
};

// Keeps the part of a convex polygon on one side of the line `coordinate` = c. The crossing of
// an edge is computed from its end points in a fixed order, so the two polygons that share the
// edge get the very same point and their pieces meet without a gap.
void clipPolygon(const std::vector<CellPoint>& in, bool alongU, double c, bool keepAbove,
                 std::vector<CellPoint>& out) {
  // The output is emptied before the input is read, so the two must be different vectors.
  out.clear();
  const auto value = [&](const CellPoint& p) { return alongU ? p.u : p.v; };
  const auto inside = [&](const CellPoint& p) { return keepAbove ? value(p) >= c : value(p) <= c; };
  for (size_t i = 0; i < in.size(); ++i) {
    const CellPoint& a = in[i];
    const CellPoint& b = in[(i + 1) % in.size()];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    // Past this test the ends lie on different sides, so their values differ and the division
    // below cannot be by zero.
    if (ia == ib) continue;
    const bool ordered = a.u < b.u || (a.u == b.u && a.v < b.v);
    const CellPoint& p = ordered ? a : b;
    const CellPoint& q = ordered ? b : a;
    const double t = (c - value(p)) / (value(q) - value(p));
    // The clipped coordinate is then set to c itself, so rounding cannot leave the new point
    // slightly off the cut.
    CellPoint x{p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
    (alongU ? x.u : x.v) = c;
    out.push_back(x);
  }
}

}  // namespace

std::vector<OdDbGradientPiece> odDbShadeGradient(const std::vector<OdGePoint2d>& triangles,
                                                 const OdDbGradientShape& shape,
                                                 const OdDbGradientRgb& first,
                                                 const OdDbGradientRgb& second,
                                                 std::size_t maxPieces) {
  std::vector<OdDbGradientPiece> out;
  // Leftover points that do not make a whole triangle are ignored: 8 points count as 6.
  const size_t count = triangles.size() / 3 * 3;
  if (count == 0) return out;
  OdDbGradientBox box{OdGePoint2d(1e300, 1e300), OdGePoint2d(-1e300, -1e300)};
  for (size_t i = 0; i < count; ++i) {
    const OdGePoint2d& p = triangles[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return out;
    box.low = OdGePoint2d(std::min(box.low.x, p.x), std::min(box.low.y, p.y));
    box.high = OdGePoint2d(std::max(box.high.x, p.x), std::max(box.high.y, p.y));
  }
  // The linear and cylinder gradients change only across their direction: bands along it are
  // enough. The others change both ways and take square cells.
  const bool banded =
      shape.kind == OdDbGradientKind::kLinear || shape.kind == OdDbGradientKind::kCylinder;
  const double angle = banded ? shape.angle : 0.0;
  const double ca = std::cos(angle), sa = std::sin(angle);
  std::vector<CellPoint> cells(count);
  double lowU = 1e300, highU = -1e300, lowV = 1e300, highV = -1e300;
  for (size_t i = 0; i < count; ++i) {
    const OdGePoint2d& p = triangles[i];
    // Turns the point by -angle, so the bands become upright strips in u. For the round kinds the
    // angle is 0 and u, v are simply x, y.
    cells[i] = {p.x * ca + p.y * sa, -p.x * sa + p.y * ca};
    lowU = std::min(lowU, cells[i].u), highU = std::max(highU, cells[i].u);
    lowV = std::min(lowV, cells[i].v), highV = std::max(highV, cells[i].v);
  }
  if (!(std::isfinite(lowU) && std::isfinite(highU) && std::isfinite(lowV) && std::isfinite(highV)))
    return out;
  // Until here the box holds the plain extents of the fill.
  if (banded) box = odDbGradientTurnedBox(box, shape.angle);

  // Fewer cells when the fill's triangles would cut into more pieces than allowed.
  int across = banded ? 256 : 160, along = banded ? 1 : 160;
  const auto cellRange = [](double lo, double hi, double low, double step, int n) {
    const auto at = [&](double x) {
      // The clamp puts a point on the far edge into the last cell instead of one past it. An
      // extent without size has step 0 and uses cell 0.
      return step > 0 ? std::clamp(int(std::floor((x - low) / step)), 0, n - 1) : 0;
    };
    return std::pair<int, int>(at(lo), at(hi));
  };
  double stepU = 0, stepV = 0;
  for (;;) {
    stepU = (highU - lowU) / across, stepV = (highV - lowV) / along;
    size_t estimate = 0;
    // Counts the cells under each triangle's bounding range, which is at least the number of
    // pieces it can yield. Counting stops once the limit is passed.
    for (size_t i = 0; i < count && estimate <= maxPieces; i += 3) {
      const auto [u0, u1] =
          cellRange(std::min({cells[i].u, cells[i + 1].u, cells[i + 2].u}),
                    std::max({cells[i].u, cells[i + 1].u, cells[i + 2].u}), lowU, stepU, across);
      const auto [v0, v1] =
          cellRange(std::min({cells[i].v, cells[i + 1].v, cells[i + 2].v}),
                    std::max({cells[i].v, cells[i + 1].v, cells[i + 2].v}), lowV, stepV, along);
      estimate += size_t(u1 - u0 + 1) * size_t(v1 - v0 + 1);
    }
    if (estimate <= maxPieces) break;
    // Not even one piece per triangle fits: the caller fills the area in one colour.
    if (across == 1 && along == 1) return out;
    // A triangle spanning the full 160 by 160 grid counts as 25600; with a limit of 10000 one
    // halving gives 80 by 80, or 6400, which fits.
    across = std::max(1, across / 2), along = std::max(1, along / 2);
  }

  // The reverse of the turn that made the cells, as pieces are returned in the hatch plane.
  const auto toPlane = [&](const CellPoint& c) {
    return OdGePoint2d(c.u * ca - c.v * sa, c.u * sa + c.v * ca);
  };
  const auto cutAt = [](double low, double step, int i, int n, double high) {
    // The last cut is the exact upper limit, since low + step * n could round below it and shave
    // the edge of the fill.
    return i >= n ? high : low + step * i;
  };
  std::vector<CellPoint> triangle(3), strip, work, cell;
  for (size_t i = 0; i < count && out.size() < maxPieces; i += 3) {
    triangle.assign(cells.begin() + std::ptrdiff_t(i), cells.begin() + std::ptrdiff_t(i + 3));
    const auto [u0, u1] =
        cellRange(std::min({triangle[0].u, triangle[1].u, triangle[2].u}),
                  std::max({triangle[0].u, triangle[1].u, triangle[2].u}), lowU, stepU, across);
    const auto [v0, v1] =
        cellRange(std::min({triangle[0].v, triangle[1].v, triangle[2].v}),
                  std::max({triangle[0].v, triangle[1].v, triangle[2].v}), lowV, stepV, along);
    for (int a = u0; a <= u1; ++a) {
      clipPolygon(triangle, true, cutAt(lowU, stepU, a, across, highU), true, work);
      // The strip is kept in its own buffer because the loop below reuses work for each cell.
      clipPolygon(work, true, cutAt(lowU, stepU, a + 1, across, highU), false, strip);
      if (strip.size() < 3) continue;
      for (int b = v0; b <= v1 && out.size() < maxPieces; ++b) {
        clipPolygon(strip, false, cutAt(lowV, stepV, b, along, highV), true, work);
        clipPolygon(work, false, cutAt(lowV, stepV, b + 1, along, highV), false, cell);
        // The v range belongs to the whole triangle, so cells beside its slanted sides can miss
        // this strip and come out empty.
        if (cell.size() < 3) continue;
        OdDbGradientPiece piece;
        piece.triangle = i / 3;
        double cx = 0, cy = 0;
        for (const CellPoint& c : cell) {
          piece.corners.push_back(toPlane(c));
          cx += piece.corners.back().x, cy += piece.corners.back().y;
        }
        // The mean of the corners lies within the convex piece. It is taken in plane coordinates
        // because odDbGradientParameter applies the angle itself.
        const OdGePoint2d centre(cx / double(cell.size()), cy / double(cell.size()));
        piece.color = odDbGradientColorAt(odDbGradientParameter(box, centre, shape), first, second);
        out.push_back(std::move(piece));
      }
    }
  }
  return out;
}
