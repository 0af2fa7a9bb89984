/*
 * Collects the triangles of filled meshes and shells with true-colour vertices and paints them as
 * one smoothly coloured area, and draws flat TrueType text from a glyph cache where it can. A draw
 * call starts shading, then lets the base class break the geometry down; the overridden face
 * methods send the triangles back here, and a scope object flushes them at the end. The vertex
 * list, the triangle list and m_shading are shared by all these steps, with triangles referring to
 * vertices by index. Without shading, each override passes its call on to ExGiGDIGeometryPDF.
 */
#include "devices/ExGiGDIGeometry.h"
#include "devices/OdTtfFontsCache.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiTextServices.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "devices/ExDIBDrawingRoutines.h"
#include "devices/ExDevicePixels.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/gfx/Colour.h"

namespace {

// Ends shading however the mesh or shell leaves.
class ShadingScope {
 public:
  explicit ShadingScope(ExGiGDIGeometry& output) : m_output(output) {}
  // Runs on a throw too, so the triangles gathered so far are drawn and m_shading does not stay
  // set for the next primitive.
  ~ShadingScope() {
    if (m_output.shading()) m_output.flushShading();
  }
  ShadingScope(const ShadingScope&) = delete;
  ShadingScope& operator=(const ShadingScope&) = delete;

 private:
  ExGiGDIGeometry& m_output;
};

// A vertical line has a constant x, so x is what gets compared with it. The result is 64 bits wide
// to match the margin lines, which may lie outside the int range.
std::int64_t shadingCoordinate(const ExShadingVertex& v, bool vertical) {
  return vertical ? v.x : v.y;
}

}  // namespace

// One object serves two paths: the base class draws through it as converter, and shading takes its
// surface from it. With null routines, shaded triangles are still collected but the flush draws
// nothing.
void ExGiGDIGeometry::setDIBRoutines(ExDIBDrawingRoutines* routines) {
  m_routines = routines;
  setConverter(routines);
}

// ---- meshes and shells ----

void ExGiGDIGeometry::drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                               const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                               const OdGiVertexData* vertexData) {
  bool edges = false;
  // Multiplied in 64 bits because the product may not fit OdInt32: 50000 x 50000 is 2500000000,
  // above 2147483647. Such a mesh is drawn unshaded.
  const OdInt64 count = OdInt64(numRows) * numColumns;
  // beginShading stands last in the condition because it changes state: once it returns true,
  // shading is on and must be flushed.
  if (numRows > 0 && numColumns > 0 && count <= std::numeric_limits<OdInt32>::max() &&
      fillModeWithEdges(edges) &&
      beginShading(static_cast<OdInt32>(count), vertexList, vertexData)) {
    // Must outlive the base call below, during which triangleFaceOut fills the list; the flush
    // happens as this block is left.
    ShadingScope scope(*this);
    ExGiGDIGeometryPDF::drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
    return;
  }
  ExGiGDIGeometryPDF::drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
}

void ExGiGDIGeometry::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                OdInt32 faceListSize, const OdInt32* faceList,
                                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                const OdGiVertexData* vertexData) {
  bool edges = false;
  // A shell drawn as a selection or while dragging takes the plain path even when its vertices
  // have colours.
  if (shellFillWithEdges(edges) && !drawSelection() && !drawDragging() &&
      beginShading(numVertices, vertexList, vertexData)) {
    ShadingScope scope(*this);
    ExGiGDIGeometryPDF::drawShell(numVertices, vertexList, faceListSize, faceList, edgeData,
                                  faceData, vertexData);
    return;
  }
  ExGiGDIGeometryPDF::drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                                vertexData);
}

void ExGiGDIGeometry::shellFacesOut(OdInt32 faceListSize, const OdInt32* faceList,
                                    const OdGiEdgeData* edgeData, const OdGiFaceData* faceData) {
  // Shading goes straight to the simplifier, past the base method's pen narrowing and its
  // single-face flag, which concern faces handed to the converter.
  if (!m_shading)
    return ExGiGDIGeometryPDF::shellFacesOut(faceListSize, faceList, edgeData, faceData);
  OdGiGeometrySimplifier::shellFacesOut(faceListSize, faceList, edgeData, faceData);
}

void ExGiGDIGeometry::shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                                   const OdGeVector3d* normal) {
  // While shading, every face is triangulated so its triangles keep their vertex colours.
  if (!m_shading) return ExGiGDIGeometryPDF::shellFaceOut(faceListSize, faceList, normal);
  // The base method would hand a face without holes, such as {4, 0, 1, 2, 3}, to the converter as
  // one polygon, and no triangle of it would reach collectTriangle.
  OdGiGeometrySimplifier::shellFaceOut(faceListSize, faceList, normal);
}

void ExGiGDIGeometry::triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) {
  if (!m_shading) return ExGiGDIGeometryPDF::triangleFaceOut(indices, normal);
  for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
  const auto known = [this](OdInt32 i) { return std::size_t(i) < m_shadingVertices.size(); };
  // A corner the triangulation added has no colour of its own: the face is left flat.
  if (!known(indices[0]) || !known(indices[1]) || !known(indices[2]))
    return ExGiGDIGeometryPDF::triangleFaceOut(indices, normal);
  collectTriangle(std::uint32_t(indices[0]), std::uint32_t(indices[1]), std::uint32_t(indices[2]));
}

// ---- shading ----

bool ExGiGDIGeometry::beginShading(OdInt32 count, const OdGePoint3d* positions,
                                   const OdGiVertexData* vertexData) {
  // Refuses before touching any member, so on false the caller can draw the primitive the plain
  // way.
  if (count <= 0 || !positions || !vertexData || !vertexData->trueColors()) return false;
  const OdCmEntityColor* colours = vertexData->trueColors();
  m_shadingTriangles.clear();
  // One entry per position in the same order, so an index from the face list is also the index of
  // its shading vertex. Cut points are appended later and leave these indices valid.
  m_shadingVertices.assign(std::size_t(count), {});
  for (OdInt32 i = 0; i < count; ++i) {
    // Red goes in the low byte, the layout blended() works on channel by channel: red 255, green
    // 128, blue 0 becomes 0x0080FF.
    const std::uint32_t rgb =
        blended(std::uint32_t(colours[i].red()) | std::uint32_t(colours[i].green()) << 8 |
                std::uint32_t(colours[i].blue()) << 16);
    ExShadingVertex& v = m_shadingVertices[std::size_t(i)];
    v.x = roundedPixel(positions[i].x);
    v.y = roundedPixel(positions[i].y);
    // Widens 8 bits to 16 by a shift, so 200 becomes 51200 and full intensity is 0xFF00, not
    // 0xFFFF.
    v.red = std::uint16_t((rgb & 0xFF) << 8);
    v.green = std::uint16_t((rgb >> 8 & 0xFF) << 8);
    v.blue = std::uint16_t((rgb >> 16 & 0xFF) << 8);
  }
  m_shading = true;
  return true;
}

// Appends the point where the edge crosses the line and returns its index. The ends must lie
// strictly on opposite sides, as collectTriangle ensures; equal coordinates would divide by zero
// below.
std::uint32_t ExGiGDIGeometry::cutVertex(std::uint32_t from, std::uint32_t to, bool vertical,
                                         std::int64_t line) {
  const ExShadingVertex a = m_shadingVertices[from];
  const ExShadingVertex b = m_shadingVertices[to];
  const long double ca = (long double)shadingCoordinate(a, vertical);
  const long double cb = (long double)shadingCoordinate(b, vertical);
  // Share of the way along the edge: from x = 0 to x = 200 with the line at 50, t is 0.25, and a y
  // running from 0 to 80 gives 20.
  const long double t = (line - ca) / (cb - ca);
  ExShadingVertex v;
  const long double along =
      vertical ? a.y + t * ((long double)b.y - a.y) : a.x + t * ((long double)b.x - a.x);
  // The coordinate across the line is taken from the line itself, not computed, so the new point
  // lies exactly on it. The pieces then only touch the line and are not cut by it again.
  const std::int32_t cut = static_cast<std::int32_t>(line);
  const std::int32_t other = roundedPixel(double(along));
  v.x = vertical ? cut : other;
  v.y = vertical ? other : cut;
  const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
  if (length < 1e-10) {
    v = a;
    v.x = vertical ? cut : other;
    v.y = vertical ? other : cut;
  } else {
    // The colour share is measured to the rounded point that is stored, not taken from t. A
    // quarter of the way from red 65280 to red 0 gives 48960.
    const double d = std::hypot(double(v.x) - a.x, double(v.y) - a.y) / length;
    auto mix = [d](std::uint16_t p, std::uint16_t q) {
      return std::uint16_t(std::clamp(p + (double(q) - p) * d, 0.0, 65535.0));
    };
    v.red = mix(a.red, b.red);
    v.green = mix(a.green, b.green);
    v.blue = mix(a.blue, b.blue);
  }
  m_shadingVertices.push_back(v);
  return std::uint32_t(m_shadingVertices.size() - 1);
}

// Calls itself on the pieces of each cut. A piece beyond a margin line fails the rectangle test
// and is dropped; the others go through the lines again until none crosses them, and only then is
// a triangle stored.
void ExGiGDIGeometry::collectTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::uint32_t corner[3] = {a, b, c};
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
  for (const std::uint32_t i : corner) {
    // An index without a vertex drops the whole triangle silently.
    if (i >= m_shadingVertices.size()) return;
    const ExShadingVertex& v = m_shadingVertices[i];
    minX = std::min<std::int64_t>(minX, v.x), maxX = std::max<std::int64_t>(maxX, v.x);
    minY = std::min<std::int64_t>(minY, v.y), maxY = std::max<std::int64_t>(maxY, v.y);
  }
  const Rect& r = deviceRect();
  // Tests the triangle's bounding box against the rectangle itself, not the margin: with maxX
  // 1000, a triangle starting at x = 1200 goes. One whose box overlaps while its area misses is
  // kept, which costs time but draws nothing wrong.
  if (maxX < r.minX || minX > r.maxX || maxY < r.minY || minY > r.maxY) return;
  // The four margin lines in order: left, then the near edge in y, right, the far edge in y.
  const struct {
    bool vertical;
    // Widened before the margin is applied, so a rectangle near the int limits cannot wrap. A
    // rectangle from 0 to 1000 gives lines at -4000 and 5000.
    std::int64_t line;
  } lines[4] = {{true, std::int64_t(r.minX) - kShadingMargin},
                {false, std::int64_t(r.minY) - kShadingMargin},
                {true, std::int64_t(r.maxX) + kShadingMargin},
                {false, std::int64_t(r.maxY) + kShadingMargin}};
  for (const auto& l : lines) {
    const std::int64_t low = l.vertical ? minX : minY;
    const std::int64_t high = l.vertical ? maxX : maxY;
    // Strict on both sides: a triangle that merely touches the line is left whole. This is what
    // ends the recursion, since each piece has its corners on the line as its extreme.
    if (!(low < l.line && l.line < high)) continue;
    // The side of each corner: -1, 0 on the line, +1.
    int side[3];
    for (int k = 0; k < 3; ++k) {
      const std::int64_t v = shadingCoordinate(m_shadingVertices[corner[k]], l.vertical);
      side[k] = v < l.line ? -1 : v > l.line ? 1 : 0;
    }
    // Corners on the line must be handled first. Sides such as 0, -1, +1 have no equal pair, so
    // the loop after this one would find nothing to cut and the triangle would be lost.
    for (int k = 0; k < 3; ++k) {
      const int p = (k + 1) % 3, q = (k + 2) % 3;
      if (side[k] == 0) {
        // A corner on the line: the opposite side is cut once, into two triangles.
        const std::uint32_t m = cutVertex(corner[p], corner[q], l.vertical, l.line);
        collectTriangle(corner[k], corner[p], m);
        collectTriangle(corner[k], m, corner[q]);
        return;
      }
    }
    for (int k = 0; k < 3; ++k) {
      const int p = (k + 1) % 3, q = (k + 2) % 3;
      if (side[p] == side[q] && side[k] != side[p]) {
        // Corner k alone on its side; the edges from it cross the line.
        const std::uint32_t mp = cutVertex(corner[k], corner[p], l.vertical, l.line);
        const std::uint32_t mq = cutVertex(corner[k], corner[q], l.vertical, l.line);
        collectTriangle(corner[k], mp, mq);
        // The four-sided rest mp, p, q, mq is split along the diagonal from mp to q. All three
        // pieces keep the corner order of the original.
        collectTriangle(mp, corner[p], corner[q]);
        collectTriangle(mp, corner[q], mq);
        return;
      }
    }
    return;
  }
  m_shadingTriangles.push_back({a, b, c});
}

void ExGiGDIGeometry::flushShading() {
  // Cleared before drawing, so from here on faces take the base class's path again.
  m_shading = false;
  if (!m_shadingTriangles.empty() && !m_shadingVertices.empty()) {
    const Rect& r = deviceRect();
    int left = std::numeric_limits<int>::max(), bottom = left;
    int right = std::numeric_limits<int>::min(), top = right;
    // The box spans all vertices, including those of dropped triangles, so it may be larger than
    // what is drawn. Clipping it to the device rectangle bounds the pixel buffer: x from -4000 to
    // 300 becomes 0 to 300, 301 columns.
    for (const ExShadingVertex& v : m_shadingVertices) {
      left = std::min(left, int(v.x)), right = std::max(right, int(v.x));
      bottom = std::min(bottom, int(v.y)), top = std::max(top, int(v.y));
    }
    left = std::max(left, r.minX), right = std::min(right, r.maxX);
    bottom = std::max(bottom, r.minY), top = std::min(top, r.maxY);
    if (left <= right && bottom <= top) {
      if (m_gradientsAsPolys)
        drawShadingAsRectangles(left, bottom, right, top);
      else
        drawShadingAsBitmap(left, bottom, right, top);
    }
  }
  m_shadingVertices.clear();
  m_shadingTriangles.clear();
}

std::vector<std::uint32_t> ExGiGDIGeometry::rasterizedShading(int left, int bottom, int width,
                                                              int height, std::uint32_t empty,
                                                              std::uint8_t alpha) const {
  // Rows run upward in device space from the box's bottom; the pixels' bytes are blue, green,
  // red and alpha, which read as 0xAARRGGBB.
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), empty);
  ExGradientTriangleRasterizer raster;
  raster.setTarget(std::uint32_t(width), std::uint32_t(height),
                   reinterpret_cast<std::uint8_t*>(pixels.data()), alpha);
  // The vertices stay in device coordinates while the pixel buffer starts at the box's corner; the
  // clip below is given in buffer pixels.
  raster.setOrigin(left, bottom);
  raster.clipToRect(0, 0, width - 1, height - 1);
  raster.fillTriangles(m_shadingVertices, m_shadingTriangles);
  return pixels;
}

void ExGiGDIGeometry::drawShadingAsBitmap(int left, int bottom, int right, int top) {
  kx::gfx::RasterSurface* surface = m_routines ? m_routines->surface() : nullptr;
  if (!surface) return;
  const int width = right - left + 1, height = top - bottom + 1;
  // Alpha 255 where a triangle drew, 0 (transparent) elsewhere.
  const std::vector<std::uint32_t> pixels = rasterizedShading(left, bottom, width, height, 0, 255);
  // With a surface 100 high and bottom 10, buffer row 0 fills the band between 91 and 90, which is
  // surface row 90, and later rows go upward from there.
  const kx::gfx::PixelView view{pixels.data(), width, height, std::size_t(width), 96.0};
  // Device row y lies on surface row (surface height - y): the bitmap is laid on upside down.
  surface->drawImageMapped(view, {double(left), double(surface->height() - bottom + 1)}, {1.0, 0.0},
                           {0.0, -1.0});
}

// Covers the drawn pixels greedily with rectangles: each free pixel, scanned from the bottom row,
// seeds one, and its pixels are marked so that no later rectangle includes them.
void ExGiGDIGeometry::drawShadingAsRectangles(int left, int bottom, int right, int top) {
  kx::gfx::RasterSurface* surface = m_routines ? m_routines->surface() : nullptr;
  if (!surface) return;
  const int width = right - left + 1, height = top - bottom + 1;
  // Black with alpha 255 marks a pixel no triangle drew; the triangles are drawn with alpha 0.
  std::vector<std::uint32_t> pixels =
      rasterizedShading(left, bottom, width, height, 0xFF000000u, 0);
  // Half the threshold, because each pixel is compared with the seed: at 10, each channel may be 5
  // above or below it, so two pixels of one rectangle differ by at most 10.
  const int tolerance = m_threshold >> 1;
  auto at = [&](int column, int row) -> std::uint32_t& {
    return pixels[std::size_t(row) * std::size_t(width) + std::size_t(column)];
  };
  auto close = [tolerance](std::uint32_t p, std::uint32_t q) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)) > tolerance) return false;
    return true;
  };
  auto usable = [&](int column, int row, std::uint32_t seed) {
    const std::uint32_t v = at(column, row);
    // Top byte 0 means drawn by a triangle and not yet taken; empty and taken pixels both carry
    // 255 there.
    return (v >> 24) == 0 && close(v, seed);
  };
  const int surfaceHeight = surface->height();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const std::uint32_t seed = at(column, row);
      if ((seed >> 24) != 0) continue;
      int runWidth = 1;
      while (column + runWidth < width && usable(column + runWidth, row, seed)) ++runWidth;
      int bestWidth = runWidth, bestRows = 1, rows = 1, w = runWidth;
      // Grows the run row by row. The width can only shrink, and the largest area seen wins:
      // widths 10, 6 and 2 give areas 10, 12 and 6, so the rectangle is 6 by 2.
      for (int next = row + 1; next < height; ++next) {
        int n = 0;
        while (n < w && usable(column + n, next, seed)) ++n;
        if (n == 0) break;
        w = n;
        ++rows;
        if (w * rows > bestWidth * bestRows) bestWidth = w, bestRows = rows;
      }
      int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
      for (int y = row; y < row + bestRows; ++y) {
        for (int x = column; x < column + bestWidth; ++x) {
          std::uint32_t& v = at(x, y);
          for (int k = 0; k < 3; ++k) {
            const int c = int(v >> (8 * k) & 0xFF);
            low[k] = std::min(low[k], c), high[k] = std::max(high[k], c);
          }
          // Sets only the top byte; the colour bits stay as they were.
          v |= 0xFF000000u;  // taken
        }
      }
      // Fills with the middle of each channel's range, so lows and highs of 100 and 107 give 103.
      // Index 0 is blue and 2 is red, hence the reversed order.
      const kx::gfx::Argb colour =
          kx::gfx::makeArgb(255, std::uint8_t(low[2] + ((high[2] - low[2]) >> 1)),
                            std::uint8_t(low[1] + ((high[1] - low[1]) >> 1)),
                            std::uint8_t(low[0] + ((high[0] - low[0]) >> 1)));
      // Device rows row .. row + bestRows - 1 above the box's bottom, as surface pixels.
      const int x0 = left + column, x1 = x0 + bestWidth;
      // Flips rows to the surface's downward axis, with y1 exclusive: height 100, bottom 10, row 0
      // and three rows give 88 to 91, that is surface rows 88, 89 and 90.
      const int y0 = surfaceHeight - (bottom + row + bestRows - 1),
                y1 = surfaceHeight - (bottom + row) + 1;
      const kx::gfx::PointI corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      surface->fillPolygon(colour, corners);
    }
  }
}

void ExGiGDIGeometry::renderTrueTypeText(OdGiContext& context, const OdGePoint3d& position,
                                         const OdGeVector3d& u, const OdGeVector3d& v,
                                         const OdChar* msg, OdInt32 length, bool raw,
                                         const OdGiTextStyle* style,
                                         const OdGeVector3d* extrusion) {
  // A thickened text is extruded glyph by glyph: only flat text is played from the cache.
  if (m_glyphCache && style && !extrusion) {
    // Works on a copy because the caller's style is const; the fonts and the loaded flag set below
    // do not reach the caller.
    OdGiTextStyle loaded = *style;
    if (!loaded.isLoaded() || loaded.font().isNull()) {
      // Without text services the style goes on as it is, and prepareText decides whether it can
      // be used.
      if (OdGiTextServicesPtr services = odGiTextServices()) {
        services->loadStyleFonts(loaded, context.database());
        loaded.setLoadedFlag(true);
      }
    }
    OdTtfPreparedText prepared;
    if (m_glyphCache->prepareText(position, u, v, msg, length, raw, loaded, context, prepared,
                                  this)) {
      m_glyphCache->playText(prepared, this);
      return;
    }
  }
  // Reached without a cache or style, for thickened text, and when the cache refuses the text; the
  // caller's own style is passed, not the loaded copy.
  ExGiGDIGeometryPDF::renderTrueTypeText(context, position, u, v, msg, length, raw, style,
                                         extrusion);
}
