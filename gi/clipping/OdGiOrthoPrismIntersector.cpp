/*
 * Cuts primitives against m_prism and sends what remains to m_destination, which is the empty
 * geometry until setDestination is called. Polylines and unfilled outlines go through emitRuns,
 * and infinite lines join them once shortened to a finite segment. Faces and images go through
 * clipPolygonToPrism, which returns pieces and sets m_clipped. That flag describes the latest
 * clip, so it is read straight after the call. Extruded or filled shapes go to the base
 * simplifier, whose outputs polylineOut and polygonFaceOut override.
 */
#include "gi/clipping/OdGiOrthoPrismIntersector.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "gi/raster/OdGiRasterImages.h"
#include "gi/clipengine/ClipSpace.h"

namespace {

// A null or nearly zero vector counts as no extrusion, and the shape is then cut directly. A NaN
// length also fails the comparison and is unusable.
bool usableExtrusion(const OdGeVector3d* extrusion) {
  return extrusion && extrusion->length() > 1e-10;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// ExClip::ClipSpace, and the unique_ptr holding one needs the complete type to delete it.
OdGiOrthoPrismIntersector::OdGiOrthoPrismIntersector() = default;
OdGiOrthoPrismIntersector::~OdGiOrthoPrismIntersector() = default;

// One polyline can give several runs or none: a line that leaves the prism and comes back is drawn
// as two polylines, both with the same normal and marker.
void OdGiOrthoPrismIntersector::emitRuns(const OdGePoint3d* points, OdInt32 count,
                                         const OdGeVector3d* normal, OdInt32 marker) {
  m_prism.clipPolyline(points, count, m_runs);
  // Moving the runs into a local keeps this loop valid even if a destination call leads back into
  // this object and refills m_runs.
  const std::vector<OdGiClipPrism::Run> runs = std::move(m_runs);
  for (const OdGiClipPrism::Run& run : runs)
    m_destination->drawPolyline(OdInt32(run.size()), run.data(), normal, nullptr, marker);
}

void OdGiOrthoPrismIntersector::drawPolyline(OdInt32 n, const OdGePoint3d* pts,
                                             const OdGeVector3d* normal,
                                             const OdGeVector3d* extrusion, OdInt32 marker) {
  if (n <= 0 || !pts) return;
  // An extruded polyline sweeps out a surface, so cutting its points alone would not cut the
  // shape.
  if (usableExtrusion(extrusion)) {
    OdGiGeometrySimplifier::drawPolyline(n, pts, normal, extrusion, marker);
    return;
  }
  emitRuns(pts, n, normal, marker);
}

// The simplifier's output brings no marker argument, so the current one is read from
// outputMarker().
void OdGiOrthoPrismIntersector::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  emitRuns(points, count, nullptr, outputMarker());
}

void OdGiOrthoPrismIntersector::drawPolygon(OdInt32 n, const OdGePoint3d* pts,
                                            const OdGeVector3d* normal,
                                            const OdGeVector3d* extrusion) {
  if (n <= 0 || !pts) return;
  if (usableExtrusion(extrusion) || fillModeQuery()) {
    OdGiGeometrySimplifier::drawPolygon(n, pts, normal, extrusion);
    return;
  }
  // An unfilled polygon shows only its outline: the cut must not add edges along the boundary.
  std::vector<OdGePoint3d> outline(pts, pts + n);
  // Repeating the first point gives the closing side: a square of 4 points becomes a polyline of
  // 5, and its last side is cut like the others.
  outline.push_back(pts[0]);
  emitRuns(outline.data(), OdInt32(outline.size()), normal, -1);
}

void OdGiOrthoPrismIntersector::polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                                               const OdGeVector3d* normal) {
  // Fewer than three points span no face, so they are treated as a polyline.
  if (count < 3 || !points) {
    polylineOut(count, points);
    return;
  }
  std::vector<Piece> pieces;
  clipPolygonToPrism({std::vector<OdGePoint3d>(points, points + count)}, pieces);
  if (!m_clipped) {
    m_destination->drawPolygon(count, points, normal, nullptr);
    return;
  }
  for (const Piece& piece : pieces) {
    if (piece.holes.empty()) {
      m_destination->drawPolygon(OdInt32(piece.outer.size()), piece.outer.data(), normal, nullptr);
      continue;
    }
    // A boundary of several loops can leave a hole in the face: one shell keeps it open.
    std::vector<OdGePoint3d> vertices;
    std::vector<OdInt32> faces;
    for (std::size_t l = 0; l <= piece.holes.size(); ++l) {
      const std::vector<OdGePoint3d>& loop = l == 0 ? piece.outer : piece.holes[l - 1];
      // A negative count marks a hole of the preceding face. An outer loop of 4 with a hole of 3
      // gives 4, 0, 1, 2, 3, -3, 4, 5, 6.
      faces.push_back(l == 0 ? OdInt32(loop.size()) : -OdInt32(loop.size()));
      for (const OdGePoint3d& p : loop) {
        // The index is taken before the vertex is added, so it equals the number already stored
        // and runs on across loops.
        faces.push_back(OdInt32(vertices.size()));
        vertices.push_back(p);
      }
    }
    m_destination->drawShell(OdInt32(vertices.size()), vertices.data(), OdInt32(faces.size()),
                             faces.data(), nullptr, nullptr, nullptr);
  }
}

// Points on the line are base + direction * t. The direction is not normalized, so t counts in
// lengths of it; a ray starts at t = 0.
void OdGiOrthoPrismIntersector::clipUnbounded(const OdGePoint3d& base,
                                              const OdGeVector3d& direction, bool bothWays) {
  const double len = direction.length();
  // Written as a negated test so that a NaN length is rejected along with zero.
  if (!(len > 0.0) || !std::isfinite(len)) return;
  double from = bothWays ? -std::numeric_limits<double>::infinity() : 0.0;
  double to = std::numeric_limits<double>::infinity();
  // Limit the parameter range to the slab of each bounded axis.
  auto limit = [&](double origin, double step, double lo, double hi) {
    if (step == 0.0) {
      if (origin < lo || origin > hi) from = to + 1.0;
      return;
    }
    // With origin 5, step -1 and bounds 0 to 10, the divisions give 5 and -5; the swap restores
    // the order, and t is limited to -5 to 5.
    double t0 = (lo - origin) / step, t1 = (hi - origin) / step;
    if (t0 > t1) std::swap(t0, t1);
    from = std::max(from, t0);
    to = std::min(to, t1);
  };
  // The box is only a first cut that makes the line finite. A boundary that does not fill its box
  // is handled by emitRuns on the resulting segment.
  if (m_prism.hasBoundary()) {
    const OdGeExtents3d& box = m_prism.boundaryBox();
    limit(base.x, direction.x, box.minPoint().x, box.maxPoint().x);
    limit(base.y, direction.y, box.minPoint().y, box.maxPoint().y);
  }
  if (m_prism.clipsLower() || m_prism.clipsUpper())
    limit(base.z, direction.z, m_prism.lowerZ(), m_prism.upperZ());
  if (!std::isfinite(from) || !std::isfinite(to)) {
    // Nothing bounds the line along its direction: it passes as it came.
    if (from <= to) {
      if (bothWays)
        m_destination->drawXline(base, direction);
      else
        m_destination->drawRay(base, direction);
    }
    return;
  }
  // An empty range means the slabs do not overlap along the line, so it misses the prism's box.
  if (from > to) return;
  const OdGePoint3d segment[2] = {base + direction * from, base + direction * to};
  emitRuns(segment, 2, nullptr, -1);
}

void OdGiOrthoPrismIntersector::drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  clipUnbounded(a, b - a, true);
}
void OdGiOrthoPrismIntersector::drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  clipUnbounded(a, b - a, false);
}

// An image is cut by its outline: each piece of the outline inside the prism draws the image
// again with that piece as its boundary, in the image's pixel coordinates.
void OdGiOrthoPrismIntersector::drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u,
                                                const OdGeVector3d& v, const OdGiRasterImage* img,
                                                const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                                                double br, double co, double fa) {
  if (!img) return;
  OdGePoint3dArray outline;
  odGiRasterBoundaryPoints(o, u, v, *img, bnd, nb, outline);
  const std::vector<std::vector<OdGePoint3d>> loops = {
      std::vector<OdGePoint3d>(outline.begin(), outline.end())};
  std::vector<Piece> pieces;
  clipPolygonToPrism(loops, pieces);
  // An uncut image keeps the caller's own boundary arguments, with no conversion to pixels and
  // back.
  if (!m_clipped) {
    m_destination->drawRasterImage(o, u, v, img, bnd, nb, tr, br, co, fa);
    return;
  }
  // Pixel (x, y) lies at o + v h + u (x + 0.5) - v (y + 0.5): solve for x and y in the plane
  // of u and v.
  const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
  const double det = uu * vv - uv * uv;
  // The determinant is zero when u and v are parallel or one is zero; toPixel divides by it.
  if (!(std::fabs(det) > 0.0)) return;
  const OdGePoint3d top = o + v * double(img->heightInPixels());
  auto toPixel = [&](const OdGePoint3d& p) {
    const OdGeVector3d r = p - top;
    const double ru = r.dotProduct(u), rv = r.dotProduct(v);
    const double s = (ru * vv - rv * uv) / det, t = (rv * uu - ru * uv) / det;
    // Here s = x + 0.5 and t = -(y + 0.5). The point `top` itself gives s = t = 0, so pixel (-0.5,
    // -0.5); for a height of 100, o gives t = -100 and y = 99.5.
    return OdGePoint2d(s - 0.5, -t - 0.5);
  };
  for (const Piece& piece : pieces) {
    std::vector<OdGePoint2d> pixels;
    for (const OdGePoint3d& p : piece.outer) pixels.push_back(toPixel(p));
    if (pixels.size() < 3) continue;
    // A boundary is one loop: each hole joins it by a slit from the outer loop's first point
    // and back, which encloses nothing.
    for (const std::vector<OdGePoint3d>& hole : piece.holes) {
      // Outer A B C D with hole P Q R becomes A B C D A P Q R P, and closing the loop returns to
      // A. A further hole starts from A again.
      pixels.push_back(pixels.front());
      for (const OdGePoint3d& p : hole) pixels.push_back(toPixel(p));
      pixels.push_back(toPixel(hole.front()));
    }
    m_destination->drawRasterImage(o, u, v, img, pixels.data(), OdUInt32(pixels.size()), tr, br, co,
                                   fa);
  }
}
// Metafiles are forwarded whole, without a test against the prism.
void OdGiOrthoPrismIntersector::drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u,
                                             const OdGeVector3d& v, const OdGiMetafile* mf, bool dc,
                                             bool clip) {
  m_destination->drawMetafile(o, u, v, mf, dc, clip);
}
void OdGiOrthoPrismIntersector::passExtents(const OdGePoint3d* extents, bool valid) {
  m_destination->passExtents(extents, valid);
}
void OdGiOrthoPrismIntersector::passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) {
  m_destination->passBoundaryInfo(box, flags);
}

void OdGiOrthoPrismIntersector::drawPolypoint(OdInt32 n, const OdGePoint3d* pts,
                                              const OdCmEntityColor* colors, const OdUInt32* transp,
                                              const OdGeVector3d* normals, const OdGeVector3d* exts,
                                              const OdInt32* markers, OdInt32 size) {
  if (!pts) return;
  for (OdInt32 i = 0; i < n; ++i) {
    if (!m_prism.contains(pts[i])) continue;
    // Points go out one at a time, with each optional array advanced by the same index, so a point
    // keeps its own color, normal and marker when earlier ones are dropped.
    m_destination->drawPolypoint(1, pts + i, colors ? colors + i : nullptr,
                                 transp ? transp + i : nullptr, normals ? normals + i : nullptr,
                                 exts ? exts + i : nullptr, markers ? markers + i : nullptr, size);
  }
}

void OdGiOrthoPrismIntersector::drawRowOfDots(OdInt32 n, const OdGePoint3d& start,
                                              const OdGeVector3d& step) {
  for (OdInt32 i = 0; i < n; ++i) {
    // Each position is computed from the start, so rounding does not build up along the row. Dots
    // inside the prism leave as rows of one.
    const OdGePoint3d dot = start + step * double(i);
    if (m_prism.contains(dot)) m_destination->drawRowOfDots(1, dot, step);
  }
}
