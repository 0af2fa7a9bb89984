#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include "platform/gfx/Colour.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// A solid pen. The width is in pixels and is used as given; a width of one pixel or less
// draws a line one pixel wide.
struct Pen {
  Argb colour = 0xFF000000;
  float width = 1.0f;
};

// A 32-bit ARGB picture of W × H pixels at a resolution, and the drawing operations the
// converter needs on it. Drawing is aliased (no antialiasing) and clipped by the current clip.
//
// Pixel geometry: pixel (i, j) is the unit square [i, i+1) × [j, j+1).
// - Fills and clips cover the pixels whose centres lie inside the polygon, so the rectangle
//   (0, 0)-(4, 4) covers exactly the pixels 0..3 in both directions.
// - Lines join pixel centres: a line between the points (x0, y0) and (x1, y1) is drawn through
//   the pixels (round(x0), round(y0)) and (round(x1), round(y1)), both ends included. A line of
//   one pixel or less is a Bresenham line; a wider line is a band of that width centred on the
//   same centre line, with flat ends.
class RasterSurface {
 public:
  // Throws GfxError for a refused size or resolution (checkRasterSize) or when the surface
  // cannot be allocated. The surface starts cleared to the given colour.
  RasterSurface(int width, int height, double dpi, Argb clearColour = 0xFFFFFFFF);
  // The same, its pixels left unset: the caller clears it (clear) before any other use.
  // Writing a picture's memory for the first time is most of what making it costs, which a
  // conversion whose drawing cannot be read need not pay.
  struct LeftUncleared {};
  RasterSurface(int width, int height, double dpi, LeftUncleared);
  ~RasterSurface();
  RasterSurface(RasterSurface&&) noexcept;
  RasterSurface& operator=(RasterSurface&&) noexcept;
  RasterSurface(const RasterSurface&) = delete;
  RasterSurface& operator=(const RasterSurface&) = delete;

  int width() const;
  int height() const;
  double dpi() const;

  // Sets every pixel to the colour (straight ARGB), whatever the clip.
  void clear(Argb colour);

  void drawLine(const Pen& pen, PointI from, PointI to);
  void drawLine(const Pen& pen, PointF from, PointF to);
  // A dot on the pixel: four tiny strokes around it, as wide as the pen (what a point or a line
  // shorter than a pixel draws).
  void drawDot(const Pen& pen, PointI pixel);
  // Lines from each point to the next; a single point draws nothing.
  void drawPolyline(const Pen& pen, std::span<const PointI> points);
  // drawPolyline for each of the polylines whose points follow one another in `points`,
  // `counts` giving each one's number (a count past the points left ends the list). A thin pen
  // sets up its colour and the clip once for all of them.
  void drawPolylines(const Pen& pen, std::span<const PointI> points,
                     std::span<const std::size_t> counts);
  // As drawPolyline, then the closing line from the last point to the first.
  void drawPolygonOutline(const Pen& pen, std::span<const PointI> points);

  // Fills the inside of the polygon (alternate rule), no outline. Fewer than three points, or
  // points all on one line, fill nothing.
  void fillPolygon(Argb colour, std::span<const PointI> points);
  void fillPath(Argb colour, const Path& path);
  // Fills the triangles that follow one another in `corners` (three corners each, a
  // remainder ignored) in one pass: the pixels that fillPolygon of each would fill.
  void fillTriangles(Argb colour, std::span<const PointI> corners);

  // Draws the image scaled into the rectangle (bilinear), blended over the surface.
  void drawImage(const Image& image, const RectF& destination);
  void drawImage(const PixelView& image, const RectF& destination);
  // Draws the image on the parallelogram that the affine map puts it on: the picture point
  // (px, py), measured from its top-left corner in pixels, lands at origin + px xAxis + py yAxis.
  // Only the inside of `clip` (surface points, alternate rule) is drawn, when it has three or
  // more points. A magnified picture shows its pixels as squares; a reduced one is smoothed.
  // A degenerate map (zero or parallel axes) draws nothing.
  void drawImageMapped(const PixelView& image, PointF origin, PointF xAxis, PointF yAxis,
                       std::span<const PointF> clip = {});

  // The clip: intersectClip narrows it to the inside of the path, replaceClip makes the
  // path the clip, resetClip makes the whole surface drawable again. clip() and setClip()
  // save and restore it as a value.
  void intersectClip(const Path& path);
  void replaceClip(const Path& path);
  void resetClip();
  const ClipRegion& clip() const;
  void setClip(const ClipRegion& clip);

  // Straight ARGB of one pixel; throws std::out_of_range outside the surface.
  Argb pixel(int x, int y) const;
  // The pixels as they are now; valid until the next drawing call or the surface's end.
  PixelView pixels() const;
  // The same, the rows nothing was drawn on since the clear left blank (PixelView::rowDrawn),
  // and those only thin lines were drawn on as spans over the blank row (PixelView::RowSpan):
  // for the picture writers, which take those rows from the view's one blank row and the
  // spans; a caller that reads the memory itself asks pixels().
  PixelView pixelsWithBlankRows() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kx::gfx
