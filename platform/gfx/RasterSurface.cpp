#include "platform/gfx/RasterSurface.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/gfx/CairoLibrary.h"
#include "platform/gfx/CpuVectorLanes.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/PictureMemory.h"
#include "platform/gfx/RasterGeometry.h"
#include "platform/gfx/TriangleSpans.h"
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kx::gfx {
namespace {

using detail::PointD;

// Cairo computes in 24.8 fixed point, so coordinates must stay well inside ±8 million.
// Geometry beyond this bound is cut to a box just around the surface before Cairo sees it.
constexpr double kSafeCoordinate = 1 << 20;
// Wider pens than this cannot be told apart on any surface we make.
constexpr double kWidestPen = 1e6;

void setColour(const CairoApi* c, cairo_t* cr, Argb colour) {
  c->set_source_rgba(cr, redOf(colour) / 255.0, greenOf(colour) / 255.0, blueOf(colour) / 255.0,
                     alphaOf(colour) / 255.0);
}

std::int64_t roundHalfUp(double v) { return static_cast<std::int64_t>(std::floor(v + 0.5)); }

// The box of a clip path that is one axis-aligned rectangle, as [x0, x1) x [y0, y1) in whole
// pixels; false for any other path. Its corners are whole pixels, so the pixels whose centres
// lie inside are exactly those of the box, with no centre on an edge.
struct ClipBox {
  std::int64_t x0, y0, x1, y1;
};
bool clipPathBox(const Path& path, ClipBox& box) {
  if (path.polygonCount() != 1) return false;
  std::span<const PointI> p = path.polygon(0);
  if (p.size() == 5 && p[4] == p[0]) p = p.first(4);
  if (p.size() != 4) return false;
  const bool sidesAlongX =
      p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool sidesAlongY =
      p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!sidesAlongX && !sidesAlongY) return false;
  box = {std::min<std::int64_t>(p[0].x, p[2].x), std::min<std::int64_t>(p[0].y, p[2].y),
         std::max<std::int64_t>(p[0].x, p[2].x), std::max<std::int64_t>(p[0].y, p[2].y)};
  return true;
}

// Whole pixels within the far limit of State::drawLine are finite and already rounded: a thin
// line between them goes straight to the pixel walk (text is mostly such lines, a few pixels
// long).
bool nearWholePixel(PointI p) {
  constexpr int kNearPixel = 1'000'000'000;
  return p.x >= -kNearPixel && p.x <= kNearPixel && p.y >= -kNearPixel && p.y <= kNearPixel;
}

}  // namespace

struct RasterSurface::State {
  // The pixels, premultiplied ARGB rows of `stride` bytes. Thin lines and clears write them
  // directly; Cairo is opened and given them (`c`, `surface`, `cr`) only when something else is
  // drawn, so that a picture of thin lines never loads it.
  PictureMemory pixelMemory{0};
  const CairoApi* c = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
  double dpi = 0.0;
  ClipRegion clip;
  // The spans of fills written without Cairo (writeFillSpans) and the room a polygon's spans
  // are found in, kept for the next fill.
  std::vector<PixelRowSpan> fillSpans;
  PolygonSpanRoom polygonSpanRoom;

  // How the current clip limits thin lines, worked out when a thin line first meets it and
  // dropped whenever it changes: a clip of rectangles is the box of pixels inside them all
  // (`clipBox`); any other is a mask of one byte per pixel, non-zero where drawing goes through,
  // painted by Cairo (`clipMask`).
  bool clipBoxKnown = false;
  bool clipIsBox = false;
  ClipBox clipBox{};
  cairo_surface_t* clipMask = nullptr;
  // The mask's bytes and row length, read once when it is made.
  const unsigned char* clipMaskBytes = nullptr;
  std::size_t clipMaskStride = 0;

  // Thin lines write the pixels themselves. Cairo is told once when such a run of lines
  // begins (its pending drawing flushed) and once when it ends (the pixels marked changed),
  // not for every line: a picture of text is hundreds of thousands of short lines.
  bool writingPixels = false;
  // The surface's pixels and row length, for its whole life.
  unsigned char* data = nullptr;
  bool opaque = false;  // every pixel (PixelView::knownOpaque)
  std::size_t stride = 0;

  // The clear is lazy: it writes no pixel, and a row takes the clear's pixel only when
  // something is first drawn on it (drawRows) or the pixels are asked for. A sparse drawing's
  // picture is mostly rows no stroke reaches, which are then never written, nor read by the
  // save (PixelView::rowDrawn): clearing and scanning the memory of an almost blank picture
  // was most of its cost.
  std::vector<std::uint8_t> rowDrawn;   // per row: its memory holds its pixels
  std::size_t blankRows = 0;            // rows whose rowDrawn is 0
  std::vector<std::uint32_t> blankRow;  // one row of the clear's pixel

  // Thin lines on a row whose memory was never written go to the row's span, kept apart from
  // the picture (PixelView::RowSpan), while the spans fit their budget: a line across a sparse
  // picture touches most of its rows, and writing them meant faulting in and filling all its
  // memory. The pixel (x, y) of a thin line is spans[y].pixels[x - spans[y].x0] when x lies in
  // [x0, x1); a row in memory has the whole row as its span, so that a line begun on spans
  // goes on through memory once they are given up (moveSpansToMemory). A span starts a little
  // around its first pixel and grows, by at least its width, to each pixel beyond it, its
  // pixels moved to new room of the pool: the room it leaves is not used again.
  struct Span {
    std::uint32_t* pixels = nullptr;
    int x0 = 0, x1 = 0;
  };
  std::vector<Span> spans;  // per row, while rowDrawn is not empty
  bool keepSpans = false;   // thin lines on rows not in memory go to spans
  std::unique_ptr<std::uint32_t[]> spanPool;
  std::size_t spanPoolUsed = 0, spanPoolWords = 0;
  // For the view: the spans of the rows not in memory.
  mutable std::vector<PixelView::RowSpan> viewSpans;

  // A span's first room on each side of its first pixel: a line's pixels on one row are
  // mostly a few neighbours.
  static constexpr int kSpanMargin = 8;

  void clearLazily(std::uint32_t pixel) {
    rowDrawn.assign(static_cast<std::size_t>(height), 0);
    blankRow.assign(static_cast<std::size_t>(width), pixel);
    blankRows = static_cast<std::size_t>(height);
    spans.assign(static_cast<std::size_t>(height), Span{});
    spanPoolUsed = 0;
    // Spans of a sixteenth of the picture's pixels, beyond which its memory costs less than
    // going on with them.
    spanPoolWords = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 16;
    keepSpans = spanPoolWords >= static_cast<std::size_t>(width);
  }
  // Drops what the spans hold (a clear that writes every row).
  void dropSpans() {
    spans.clear();
    spanPool.reset();
    spanPoolUsed = spanPoolWords = 0;
    keepSpans = false;
  }
  std::uint32_t* rowMemory(std::size_t row) {
    return reinterpret_cast<std::uint32_t*>(data + row * stride);
  }
  bool rowInMemory(std::size_t row) const { return blankRows == 0 || rowDrawn[row] != 0; }

  // Rows [y0, y1] (cut to the surface) given the clear's pixel, and what their spans hold,
  // where they have not yet, before pixels there are written or read.
  static constexpr std::int64_t kRowsAskedInLine = 16;
  void drawRows(std::int64_t y0, std::int64_t y1) {
    if (blankRows == 0) return;
    y0 = std::max<std::int64_t>(y0, 0);
    y1 = std::min<std::int64_t>(y1, height - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
      if (rowDrawn[static_cast<std::size_t>(y)] != 0) {
        // Many rows drawn already are passed over in one scan: a long line down a picture
        // drawn partly asked each of its rows (a few are asked in line, as a glyph's are).
        if (y1 - y < kRowsAskedInLine) continue;
        const std::uint8_t* at = rowDrawn.data() + y;
        const auto* blank = static_cast<const std::uint8_t*>(
            std::memchr(at, 0, static_cast<std::size_t>(y1 - y + 1)));
        if (!blank) return;
        y += blank - at;
      }
      const auto row = static_cast<std::size_t>(y);
      beginPixelWrites();
      std::uint32_t* memory = rowMemory(row);
      std::copy(blankRow.begin(), blankRow.end(), memory);
      Span& span = spans[row];
      if (span.x0 < span.x1)
        std::copy(span.pixels, span.pixels + (span.x1 - span.x0), memory + span.x0);
      span = {memory, 0, width};
      rowDrawn[row] = 1;
      --blankRows;
    }
  }
  void drawAllRows() { drawRows(0, height - 1); }
  // The rows of the points' lines.
  void drawRowsOf(std::span<const PointI> points) {
    if (blankRows == 0 || points.empty()) return;
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(), [](PointI a, PointI b) { return a.y < b.y; });
    drawRows(lowest->y, highest->y);
  }

  // The spans given up: every row that has one is written to memory.
  void moveSpansToMemory() {
    keepSpans = false;
    for (std::size_t row = 0; row < spans.size(); ++row)
      if (spans[row].x0 < spans[row].x1 && !rowInMemory(row))
        drawRows(static_cast<std::int64_t>(row), static_cast<std::int64_t>(row));
    spanPool.reset();
    spanPoolUsed = spanPoolWords = 0;
  }

  // Where a thin line writes pixel (x, y) of the surface.
  std::uint32_t* linePixel(int x, int y) {
    const Span& span = spans[static_cast<std::size_t>(y)];
    if (x < span.x0 || x >= span.x1) [[unlikely]]
      return widenSpan(x, y);
    return span.pixels + (x - span.x0);
  }
  [[gnu::noinline]] std::uint32_t* widenSpan(int x, int y) {
    const auto row = static_cast<std::size_t>(y);
    Span& span = spans[row];
    if (!keepSpans || rowInMemory(row)) {
      drawRows(y, y);
      if (blankRows == 0) span = {rowMemory(row), 0, width};  // drawRows leaves it then
      return span.pixels + x;
    }
    const bool fresh = span.x0 >= span.x1;
    const int grow = fresh ? kSpanMargin : std::max(kSpanMargin, span.x1 - span.x0);
    const int x0 = std::max(0, fresh ? x - grow : std::min(span.x0, x - grow));
    const int x1 = std::min(width, fresh ? x + grow : std::max(span.x1, x + grow));
    const auto words = static_cast<std::size_t>(x1 - x0);
    if (words > spanPoolWords - spanPoolUsed) {
      moveSpansToMemory();
      return widenSpan(x, y);
    }
    if (!spanPool) spanPool = std::make_unique_for_overwrite<std::uint32_t[]>(spanPoolWords);
    std::uint32_t* room = spanPool.get() + spanPoolUsed;
    spanPoolUsed += words;
    const std::uint32_t* blank = blankRow.data();
    if (fresh) {
      std::copy(blank + x0, blank + x1, room);
    } else {
      std::copy(blank + x0, blank + span.x0, room);
      std::copy(span.pixels, span.pixels + (span.x1 - span.x0), room + (span.x0 - x0));
      std::copy(blank + span.x1, blank + x1, room + (span.x1 - x0));
    }
    span = {room, x0, x1};
    return room + (x - x0);
  }

  void beginPixelWrites() {
    if (writingPixels) return;
    if (surface != nullptr) c->surface_flush(surface);
    writingPixels = true;
  }
  // Before anything Cairo draws, paints or reads.
  void endPixelWrites() {
    if (!writingPixels) return;
    if (surface != nullptr) c->surface_mark_dirty(surface);
    writingPixels = false;
  }

  // Cairo on the pixels, with the current clip; opened on the first call.
  cairo_t* cairoContext() {
    if (cr != nullptr) {
      endPixelWrites();
      return cr;
    }
    c = &cairoLibrary();
    surface = c->image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height,
                                               static_cast<int>(stride));
    if (c->surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      const std::string reason = c->status_to_string(c->surface_status(surface));
      c->surface_destroy(surface);
      surface = nullptr;
      throw GfxError("cannot draw on the picture: " + reason);
    }
    cairo_t* context = c->create(surface);
    if (c->status(context) != CAIRO_STATUS_SUCCESS) {
      const std::string reason = c->status_to_string(c->status(context));
      c->destroy(context);
      throw GfxError("cannot draw on the picture: " + reason);
    }
    // Aliased drawing, as the converter's pictures have always been drawn.
    c->set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cr = context;
    writingPixels = false;  // Cairo has not seen the pixels before: nothing to flush or mark
    for (const Path& path : clip.paths()) applyClipPath(path);
    return cr;
  }

  ~State() {
    dropClipMask();
    if (cr != nullptr) c->destroy(cr);
    if (surface != nullptr) c->surface_destroy(surface);
  }

  void dropClipMask() {
    if (clipMask != nullptr) c->surface_destroy(clipMask);
    clipMask = nullptr;
    clipBoxKnown = false;
    clipMaskBytes = nullptr;
    clipMaskStride = 0;
  }

  // Whether every clip path is a rectangle, and then the pixels inside them all.
  bool clipOfBoxes(ClipBox& inside) const {
    inside = {0, 0, width, height};
    for (const Path& path : clip.paths()) {
      ClipBox box{};
      if (!clipPathBox(path, box)) return false;
      inside = {std::max(inside.x0, box.x0), std::max(inside.y0, box.y0),
                std::min(inside.x1, box.x1), std::min(inside.y1, box.y1)};
    }
    return true;
  }

  // Writes `fillSpans` (any order, overlapping or not) in an opaque colour under no clip or a
  // box clip: each row's run taken into memory as a fill's rows are and written at once.
  void writeFillSpans(Argb colour) {
    std::vector<PixelRowSpan>& spans = fillSpans;
    if (spans.empty()) return;
    std::sort(spans.begin(), spans.end(), [](const PixelRowSpan& l, const PixelRowSpan& r) {
      return l.y != r.y ? l.y < r.y : l.x0 < r.x0;
    });
    const ClipBox box = clip.isWhole() ? ClipBox{0, 0, width, height} : clipBox;
    const auto write = [&](const PixelRowSpan& s) {
      const std::int64_t x0 = std::max<std::int64_t>(s.x0, box.x0);
      const std::int64_t x1 = std::min<std::int64_t>(s.x1, box.x1);
      if (x0 >= x1 || s.y < box.y0 || s.y >= box.y1) return;
      drawRows(s.y, s.y);
      beginPixelWrites();
      std::fill_n(rowMemory(static_cast<std::size_t>(s.y)) + x0, x1 - x0, colour);
    };
    PixelRowSpan run = spans.front();
    for (std::size_t i = 1; i < spans.size(); ++i) {
      const PixelRowSpan& next = spans[i];
      if (next.y == run.y && next.x0 <= run.x1) {
        run.x1 = std::max(run.x1, next.x1);
        continue;
      }
      write(run);
      run = next;
    }
    write(run);
  }

  // Whether every point lies in the box a fill is kept to (the whole surface, or a box clip on
  // it), edges included: no edge of a fill of them is cut, by the surface or the clip.
  bool allInFillBox(std::span<const PointI> points) {
    if (!clipIsWholeOrBox()) return false;
    const ClipBox box = clip.isWhole() ? ClipBox{0, 0, width, height} : clipBox;
    return std::all_of(points.begin(), points.end(), [&box](PointI p) {
      return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1;
    });
  }

  // Whether the clip is the whole surface or a box of pixels, the pixels a fill under it keeps
  // (what thin lines and writeFillSpans keep to); under any other clip Cairo's fill can keep
  // pixels that the clip's mask leaves out.
  bool clipIsWholeOrBox() {
    if (clip.isWhole()) return true;
    if (!clipBoxKnown) {
      clipIsBox = clipOfBoxes(clipBox);
      clipBoxKnown = true;
    }
    return clipIsBox;
  }

  // What limits a thin line's pixels: nothing (a whole clip), a box, or a mask.
  struct ThinLineClip {
    bool boxed = false;
    ClipBox box{};
    const unsigned char* mask = nullptr;
    std::size_t maskStride = 0;

    // Pixel (x, y), at `row` and `column` of the surface.
    bool blocks(int x, int y, std::size_t row, std::size_t column) const {
      if (boxed) return x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1;
      return mask != nullptr && mask[row * maskStride + column] == 0;
    }
  };
  ThinLineClip thinLineClip() {
    ThinLineClip limits;
    if (clip.isWhole()) return limits;
    if (!clipBoxKnown) {
      clipIsBox = clipOfBoxes(clipBox);
      clipBoxKnown = true;
    }
    if (clipIsBox) {
      limits.boxed = true;
      limits.box = clipBox;
      return limits;
    }
    limits.mask = clipMaskData(limits.maskStride);
    return limits;
  }

  // The mask is painted through the same clip paths with the same aliased sampling, so it
  // lets exactly the pixels through that Cairo's own clip does.
  const unsigned char* clipMaskData(std::size_t& stride) {
    if (clipMaskBytes == nullptr) {
      cairoContext();
      cairo_surface_t* mask = c->image_surface_create(CAIRO_FORMAT_A8, width, height);
      if (c->surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        c->surface_destroy(mask);
        throw GfxError("not enough memory to clip the picture");
      }
      cairo_t* m = c->create(mask);
      c->set_antialias(m, CAIRO_ANTIALIAS_NONE);
      cairo_t* saved = cr;
      cr = m;  // the path helpers draw on `cr`
      for (const Path& path : clip.paths()) applyClipPath(path);
      cr = saved;
      c->set_source_rgba(m, 0, 0, 0, 1);
      c->paint(m);
      c->destroy(m);
      c->surface_flush(mask);
      clipMask = mask;
      clipMaskStride = static_cast<std::size_t>(c->image_surface_get_stride(clipMask));
      clipMaskBytes = c->image_surface_get_data(clipMask);
    }
    stride = clipMaskStride;
    return clipMaskBytes;
  }

  // Appends polygons to Cairo's current path, cutting far-away geometry to the surface.
  void appendPolygon(std::span<const PointI> points) const {
    if (points.size() < 3) return;
    const bool far = std::any_of(points.begin(), points.end(), [](PointI p) {
      return std::abs(double(p.x)) > kSafeCoordinate || std::abs(double(p.y)) > kSafeCoordinate;
    });
    if (!far) {
      c->move_to(cr, points[0].x, points[0].y);
      for (std::size_t i = 1; i < points.size(); ++i) c->line_to(cr, points[i].x, points[i].y);
      c->close_path(cr);
      return;
    }
    std::vector<PointD> exact;
    exact.reserve(points.size());
    for (PointI p : points) exact.push_back({double(p.x), double(p.y)});
    const std::vector<PointD> cut =
        detail::clipPolygon(exact, -2.0, -2.0, width + 2.0, height + 2.0);
    if (cut.size() < 3) return;
    c->move_to(cr, cut[0].x, cut[0].y);
    for (std::size_t i = 1; i < cut.size(); ++i) c->line_to(cr, cut[i].x, cut[i].y);
    c->close_path(cr);
  }

  void appendPath(const Path& path) const {
    for (std::size_t i = 0; i < path.polygonCount(); ++i) appendPolygon(path.polygon(i));
  }

  // On Cairo's clip, once it is open (cairoContext applies the whole clip when it opens).
  void applyClipPath(const Path& path) {
    if (cr == nullptr) return;
    c->new_path(cr);
    appendPath(path);
    c->set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c->clip(cr);  // an empty path clips everything away, as an empty region does
  }

  void applyClip() {
    dropClipMask();
    if (cr == nullptr) return;
    c->reset_clip(cr);
    for (const Path& path : clip.paths()) applyClipPath(path);
  }

  // Thin lines are written straight into the pixels: going through Cairo would cost a path
  // of one rectangle per step of a diagonal line.
  void drawThinLine(Argb colour, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                    std::int64_t y1) {
    if (alphaOf(colour) == 0) return;
    const ThinLineClip limits = thinLineClip();

    const bool onSpans = keepSpans;
    if (!onSpans) drawRows(std::min(y0, y1), std::max(y0, y1));
    beginPixelWrites();
    const std::uint32_t a = alphaOf(colour);
    const std::uint32_t source = premultipliedPixel(colour);
    detail::forEachThinLinePixel(x0, y0, x1, y1, width, height, [&](int x, int y) {
      const auto row = static_cast<std::size_t>(y), column = static_cast<std::size_t>(x);
      if (limits.blocks(x, y, row, column)) return;
      auto* pixel = onSpans ? linePixel(x, y) : rowMemory(row) + column;
      *pixel = a == 0xFF ? source : blendOver(source, *pixel);
    });
  }

  // What drawThinLine writes for a line from a pixel to itself, `times` over: that pixel alone,
  // when it is on the surface and the clip lets it through.
  void drawThinDot(Argb colour, int x, int y, int times) {
    if (alphaOf(colour) == 0 || x < 0 || x >= width || y < 0 || y >= height) return;
    const ThinLineClip limits = thinLineClip();
    const auto row = static_cast<std::size_t>(y), column = static_cast<std::size_t>(x);
    if (limits.blocks(x, y, row, column)) return;
    beginPixelWrites();
    const std::uint32_t source = premultipliedPixel(colour);
    std::uint32_t* pixel = keepSpans ? linePixel(x, y) : (drawRows(y, y), rowMemory(row) + column);
    if (alphaOf(colour) == 0xFF) {
      *pixel = source;
      return;
    }
    for (int i = 0; i < times; ++i) *pixel = blendOver(source, *pixel);
  }

  // What a run of thin lines in one colour writes with, worked out once for the run.
  struct ThinLineRun {
    ThinLineClip limits;
    // The pixels a line may write without asking the clip for each (see thinPolylinePixels).
    ClipBox open{};
    std::uint32_t alpha = 0, source = 0;
    Argb colour = 0;
    bool onSpans = false;  // the pixels go through linePixel
  };
  void beginThinLines(Argb colour, ThinLineRun& run) {
    run.limits = thinLineClip();
    beginPixelWrites();
    run.alpha = alphaOf(colour);
    run.source = premultipliedPixel(colour);
    run.colour = colour;
    run.onSpans = keepSpans;
    run.open = run.limits.mask == nullptr ? unmaskedBox(run.limits) : ClipBox{0, 0, 0, 0};
  }

  // drawThinLine from each point to the next, set up once for all of them.
  void drawThinPolyline(Argb colour, std::span<const PointI> points) {
    if (alphaOf(colour) == 0 || points.size() < 2) return;
    ThinLineRun run;
    beginThinLines(colour, run);
    if (!run.onSpans) drawRowsOf(points);
    thinPolylinePixels(run, points);
  }

  // drawThinPolyline for each polyline of a run (their points one after another, `counts` each
  // one's number), set up once for all of them, when the first of them draws anything.
  void drawThinPolylines(Argb colour, std::span<const PointI> points,
                         std::span<const std::size_t> counts) {
    if (alphaOf(colour) == 0) return;
    ThinLineRun run;
    bool begun = false;
    std::size_t first = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      const std::size_t count = counts[k];
      if (count > points.size() - first) break;
      const auto piece = points.subspan(first, count);
      first += count;
      if (piece.size() < 2) continue;
      if (!begun) {
        beginThinLines(colour, run);
        begun = true;
        const auto rest = points.subspan(first - count);
        if (!run.onSpans) drawRowsOf(rest);
        if (run.alpha == 0xFF && allInOpenBox(run, rest)) {
          if (run.onSpans)
            opaquePolylinesInOpenBox<true>(run, rest, counts.subspan(k));
          else
            opaquePolylinesInOpenBox<false>(run, rest, counts.subspan(k));
          return;
        }
      }
      thinPolylinePixels(run, piece);
    }
  }

  // Whether every point lies in the run's open box (see thinPolylinePixelsIn).
  static bool allInOpenBox(const ThinLineRun& run, std::span<const PointI> points) {
    const std::int64_t left = run.open.x0, top = run.open.y0;
    const auto across = static_cast<std::uint64_t>(std::max<std::int64_t>(run.open.x1 - left, 0));
    const auto down = static_cast<std::uint64_t>(std::max<std::int64_t>(run.open.y1 - top, 0));
    std::size_t i = 0;
    bool inside = true;
#if defined(__SSE2__) && defined(__x86_64__)
    // Two points at a time. The box lies on the surface (its start 0 or more, its end at most
    // the int maximum), so a coordinate's distance from the start taken modulo 2^32 is below
    // the box's size just when the coordinate is in the box: compared unsigned, as signed
    // numbers with the top bit flipped.
    static_assert(sizeof(PointI) == 2 * sizeof(std::int32_t), "two points in 16 bytes");
    const __m128i flip = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
    const __m128i start =
        _mm_set_epi32(static_cast<std::int32_t>(top), static_cast<std::int32_t>(left),
                      static_cast<std::int32_t>(top), static_cast<std::int32_t>(left));
    const __m128i size = _mm_xor_si128(
        _mm_set_epi32(static_cast<std::int32_t>(down), static_cast<std::int32_t>(across),
                      static_cast<std::int32_t>(down), static_cast<std::int32_t>(across)),
        flip);
    __m128i all = _mm_set1_epi32(-1);
    for (; i + 2 <= points.size(); i += 2) {
      const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points.data() + i));
      const __m128i distance = _mm_xor_si128(_mm_sub_epi32(at, start), flip);
      all = _mm_and_si128(all, _mm_cmpgt_epi32(size, distance));
    }
    inside = _mm_movemask_epi8(all) == 0xFFFF;
#endif
    for (; i < points.size(); ++i)
      inside &= static_cast<std::uint64_t>(std::int64_t{points[i].x} - left) < across &&
                static_cast<std::uint64_t>(std::int64_t{points[i].y} - top) < down;
    return inside;
  }

  // What thinPolylinePixelsIn<true> writes for each polyline (as drawThinPolylines hands them
  // over), when every point lies in the open box: every line writes the pixels of its ends and,
  // between ends that are not neighbours, the walk's. An opaque pixel comes out the same
  // however often and in whatever order it is written, and a line's start is the previous
  // line's end, written already: a polyline writes its first point, then each line its end
  // (or its walk, ends included).
  template <bool OnSpans>
  void opaquePolylinesInOpenBox(const ThinLineRun& run, std::span<const PointI> points,
                                std::span<const std::size_t> counts) {
    // Every step of every stroke passes here: what the steps read is kept in locals (a walk
    // between them, called rather than inlined, would have it all kept on the stack).
    const std::uint32_t source = run.source;
    unsigned char* const pixels = data;
    const std::size_t rowBytes = stride;
    const auto write = [&](int x, int y) __attribute__((always_inline)) {
      if constexpr (OnSpans)
        *linePixel(x, y) = source;
      else
        *(reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * rowBytes) +
          static_cast<std::size_t>(x)) = source;
    };
    std::size_t first = 0;
    for (const std::size_t count : counts) {
      if (count > points.size() - first) break;
      const PointI* piece = points.data() + first;
      first += count;
      if (count < 2) continue;
      PointI from = piece[0];
      write(from.x, from.y);
      for (std::size_t i = 1; i < count; ++i) {
        const PointI to = piece[i];
        // Both in the box: the differences fit in an int.
        const int dx = to.x - from.x, dy = to.y - from.y;
        if (static_cast<unsigned>(dx + 1) <= 2u && static_cast<unsigned>(dy + 1) <= 2u)
          write(to.x, to.y);
        else
          opaqueWalkInOpenBox<OnSpans>(from, to, source);
        from = to;
      }
    }
  }
  // The pixels of a line along a row or a column whose ends lie in the open box (most edges of
  // a plan are such lines), on rows of plain memory: a row's as one fill, a column's down its
  // stride. A walk writes every pixel of such a line once too, so its order does not show.
  // False for a line along neither axis.
  template <bool Opaque>
  bool axisLineInOpenBox(PointI from, PointI to, std::uint32_t source) {
    const auto put = [source](std::uint32_t & pixel) __attribute__((always_inline)) {
      pixel = Opaque ? source : blendOver(source, pixel);
    };
    if (from.y == to.y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(from.y) * stride);
      const int first = std::min(from.x, to.x), last = std::max(from.x, to.x);
      if constexpr (Opaque)
        std::fill(row + first, row + last + 1, source);
      else
        for (int x = first; x <= last; ++x) put(row[x]);
      return true;
    }
    if (from.x == to.x) {
      const int first = std::min(from.y, to.y), last = std::max(from.y, to.y);
      unsigned char* at = data + static_cast<std::size_t>(first) * stride +
                          static_cast<std::size_t>(from.x) * sizeof(std::uint32_t);
      for (int y = first; y <= last; ++y, at += stride) put(*reinterpret_cast<std::uint32_t*>(at));
      return true;
    }
    return false;
  }

  // The walk of one such line whose ends are no neighbours.
  template <bool OnSpans>
  [[gnu::noinline]] void opaqueWalkInOpenBox(PointI from, PointI to, std::uint32_t source) {
    if constexpr (!OnSpans)
      if (axisLineInOpenBox<true>(from, to, source)) return;
    const auto write = [&](int x, int y) __attribute__((always_inline)) {
      if constexpr (OnSpans)
        *linePixel(x, y) = source;
      else
        *(reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride) +
          static_cast<std::size_t>(x)) = source;
    };
    detail::forEachThinLinePixel(from.x, from.y, to.x, to.y, width, height, write);
  }

  // The pixels of the lines from each point to the next. Text strokes are mostly steps to a
  // neighbouring pixel: such a step writes its two pixels, start first, as the walk does,
  // without the walk.
  void thinPolylinePixels(const ThinLineRun& run, std::span<const PointI> points) {
    if (run.onSpans) {
      if (run.alpha == 0xFF)
        thinPolylinePixelsIn<true, true>(run, points);
      else
        thinPolylinePixelsIn<false, true>(run, points);
    } else {
      if (run.alpha == 0xFF)
        thinPolylinePixelsIn<true, false>(run, points);
      else
        thinPolylinePixelsIn<false, false>(run, points);
    }
  }
  template <bool Opaque, bool OnSpans>
  void thinPolylinePixelsIn(const ThinLineRun& run, std::span<const PointI> points) {
    const std::uint32_t source = run.source;
    const auto write = [&](int x, int y) __attribute__((always_inline)) {
      std::uint32_t* pixel;
      if constexpr (OnSpans)
        pixel = linePixel(x, y);
      else
        pixel = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride) +
                static_cast<std::size_t>(x);
      *pixel = Opaque ? source : blendOver(source, *pixel);
    };
    const ThinLineClip& limits = run.limits;
    const auto plot = [&](int x, int y) __attribute__((always_inline)) {
      if (!limits.blocks(x, y, static_cast<std::size_t>(y), static_cast<std::size_t>(x)))
        write(x, y);
    };
    // A line's pixels lie in the box of its end pixels: with no mask, a line whose ends are
    // both on the surface and inside the clip's box writes all of them without asking the clip
    // pixel by pixel (text strokes nearly always are such lines).
    const std::int64_t left = run.open.x0, top = run.open.y0;
    const auto across = static_cast<std::uint64_t>(std::max<std::int64_t>(run.open.x1 - left, 0));
    const auto down = static_cast<std::uint64_t>(std::max<std::int64_t>(run.open.y1 - top, 0));
    const auto inOpenBox = [&](PointI p) {
      return static_cast<std::uint64_t>(std::int64_t{p.x} - left) < across &&
             static_cast<std::uint64_t>(std::int64_t{p.y} - top) < down;
    };
    const auto onSurface = [this](PointI p) {
      return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
    };
    bool fromOpen = inOpenBox(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const PointI from = points[i - 1], to = points[i];
      const bool toOpen = inOpenBox(to);
      const bool bothOpen = fromOpen && toOpen;
      fromOpen = toOpen;
      // In 64 bits: far ends may lie anywhere in the int range.
      const std::int64_t dx = std::int64_t{to.x} - from.x, dy = std::int64_t{to.y} - from.y;
      const bool neighbour = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
      if (bothOpen) {
        if (neighbour) {
          write(from.x, from.y);
          if (dx != 0 || dy != 0) write(to.x, to.y);
        } else if (OnSpans || !axisLineInOpenBox<Opaque>(from, to, source)) {
          detail::forEachThinLinePixel(from.x, from.y, to.x, to.y, width, height, write);
        }
        continue;
      }
      if (neighbour && onSurface(from) && onSurface(to)) {
        plot(from.x, from.y);
        if (dx != 0 || dy != 0) plot(to.x, to.y);
        continue;
      }
      // A far end is brought in first, as RasterSurface::drawLine does for such a line.
      if (!nearWholePixel(from) || !nearWholePixel(to)) {
        drawLine(Pen{run.colour, 1.0f}, {double(from.x), double(from.y)},
                 {double(to.x), double(to.y)});
        continue;
      }
      detail::forEachThinLinePixel(from.x, from.y, to.x, to.y, width, height, plot);
    }
  }

  // The surface's pixels cut to the clip's box, for a clip that is no mask (an empty box when
  // the clip leaves nothing).
  ClipBox unmaskedBox(const ThinLineClip& limits) const {
    ClipBox open{0, 0, width, height};
    if (!limits.boxed) return open;
    open = {std::max(open.x0, limits.box.x0), std::max(open.y0, limits.box.y0),
            std::min(open.x1, limits.box.x1), std::min(open.y1, limits.box.y1)};
    return open;
  }

  // The colour as a premultiplied pixel; the last one is kept, as lines come in runs of one
  // colour.
  std::uint32_t premultipliedPixel(Argb colour) {
    if (colour == lastLineColour && lastLinePixelKnown) return lastLinePixel;
    const std::uint32_t a = alphaOf(colour);
    const auto premultiplied = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    lastLinePixel = (a << 24) | (premultiplied(redOf(colour)) << 16) |
                    (premultiplied(greenOf(colour)) << 8) | premultiplied(blueOf(colour));
    lastLineColour = colour;
    lastLinePixelKnown = true;
    return lastLinePixel;
  }
  Argb lastLineColour{};
  std::uint32_t lastLinePixel = 0;
  bool lastLinePixelKnown = false;

  // Premultiplied source over premultiplied destination.
  static std::uint32_t blendOver(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t value =
          ((source >> shift) & 0xFF) + (((destination >> shift) & 0xFF) * keep + 127) / 255;
      out |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return out;
  }

  // A line through pixel centres: the band of the pen's width around the segment between
  // the centres of the end pixels, with flat ends.
  void drawWideLine(const Pen& pen, PointD from, PointD to) {
    const double lineWidth = std::min<double>(pen.width, kWidestPen);
    const double margin = lineWidth + 2.0;
    const auto cut = detail::clipSegment({from.x + 0.5, from.y + 0.5}, {to.x + 0.5, to.y + 0.5},
                                         -margin, -margin, width + margin, height + margin);
    if (!cut) return;
    drawAllRows();
    cairoContext();
    c->new_path(cr);
    c->move_to(cr, cut->first.x, cut->first.y);
    c->line_to(cr, cut->second.x, cut->second.y);
    c->set_line_width(cr, lineWidth);
    c->set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColour(c, cr, pen.colour);
    c->stroke(cr);
  }

  void drawLine(const Pen& pen, PointD from, PointD to) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y))
      return;
    // Bring far end points in before rounding them to whole pixels; the part of the line
    // that crosses the surface stays where it was.
    constexpr double kFar = 1e9;
    if (std::max({std::abs(from.x), std::abs(from.y), std::abs(to.x), std::abs(to.y)}) > kFar) {
      const auto cut = detail::clipSegment(from, to, -kFar, -kFar, kFar, kFar);
      if (!cut) return;
      from = cut->first;
      to = cut->second;
    }
    if (!(pen.width > 1.0f)) {  // also a NaN width
      drawThinLine(pen.colour, roundHalfUp(from.x), roundHalfUp(from.y), roundHalfUp(to.x),
                   roundHalfUp(to.y));
    } else {
      drawWideLine(pen, {std::floor(from.x + 0.5), std::floor(from.y + 0.5)},
                   {std::floor(to.x + 0.5), std::floor(to.y + 0.5)});
    }
  }
};

RasterSurface::RasterSurface(int width, int height, double dpi, Argb clearColour)
    : RasterSurface(width, height, dpi, LeftUncleared{}) {
  clear(clearColour);
}

RasterSurface::RasterSurface(int width, int height, double dpi, LeftUncleared)
    : state_(std::make_unique<State>()) {
  checkRasterSize(width, height, dpi);
  state_->width = width;
  state_->height = height;
  state_->dpi = dpi;
  // Rows of whole 32-bit pixels, as Cairo lays out an image of this format.
  const std::size_t words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  state_->pixelMemory = PictureMemory(words * 4);
  if (state_->pixelMemory.data() == nullptr) {
    throw GfxError("cannot make a picture of " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels: out of memory");
  }
  state_->data = state_->pixelMemory.data();
  state_->stride = static_cast<std::size_t>(width) * 4;
}

RasterSurface::~RasterSurface() = default;
RasterSurface::RasterSurface(RasterSurface&&) noexcept = default;
RasterSurface& RasterSurface::operator=(RasterSurface&&) noexcept = default;

int RasterSurface::width() const { return state_->width; }
int RasterSurface::height() const { return state_->height; }
double RasterSurface::dpi() const { return state_->dpi; }

void RasterSurface::clear(Argb colour) {
  // Opaque and fully transparent colours are written as Cairo would paint them; a colour in
  // between is left to Cairo's own rounding of the premultiplied channels.
  // Every drawing operation blends over what is there (the pixel writers and Cairo's default
  // operator), which leaves an opaque pixel opaque: only a clear changes whether the picture
  // is opaque.
  state_->opaque = alphaOf(colour) == 0xFF;
  if (alphaOf(colour) == 0xFF || alphaOf(colour) == 0) {
    const std::uint32_t pixel = alphaOf(colour) == 0 ? 0 : state_->premultipliedPixel(colour);
    state_->beginPixelWrites();
    state_->clearLazily(pixel);
    return;
  }
  // Cairo's paint below writes every row.
  state_->rowDrawn.clear();
  state_->blankRows = 0;
  state_->dropSpans();
  cairo_t* cr = state_->cairoContext();
  const CairoApi* c = state_->c;
  c->save(cr);
  c->reset_clip(cr);
  c->set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setColour(c, cr, colour);
  c->paint(cr);
  c->restore(cr);
}

void RasterSurface::drawLine(const Pen& pen, PointI from, PointI to) {
  if (!(pen.width > 1.0f) && nearWholePixel(from) && nearWholePixel(to)) {
    state_->drawThinLine(pen.colour, from.x, from.y, to.x, to.y);
    return;
  }
  state_->drawLine(pen, {double(from.x), double(from.y)}, {double(to.x), double(to.y)});
}

void RasterSurface::drawDot(const Pen& pen, PointI pixel) {
  // With a thin pen each of the four strokes rounds to the dot's own pixel (a thin line's ends
  // are rounded to whole pixels), so the pixel itself is drawn four times over, without a line's
  // walk per stroke: short lines of a drawing seen from far off are nearly all dots. A pixel
  // near the surface's far limit keeps the strokes.
  constexpr int kDotNearLimit = 1 << 29;
  const auto near = [](int c) { return c > -kDotNearLimit && c < kDotNearLimit; };
  if (!(pen.width > 1.0f) && near(pixel.x) && near(pixel.y)) {
    state_->drawThinDot(pen.colour, pixel.x, pixel.y, 4);
    return;
  }
  const PointF p{static_cast<double>(pixel.x), static_cast<double>(pixel.y)};
  drawLine(pen, p, PointF{p.x, p.y - 0.1});
  drawLine(pen, p, PointF{p.x, p.y + 0.1});
  drawLine(pen, p, PointF{p.x - 0.1, p.y});
  drawLine(pen, p, PointF{p.x + 0.1, p.y});
}

void RasterSurface::drawLine(const Pen& pen, PointF from, PointF to) {
  state_->drawLine(pen, {from.x, from.y}, {to.x, to.y});
}

void RasterSurface::drawPolyline(const Pen& pen, std::span<const PointI> points) {
  if (!(pen.width > 1.0f) && std::all_of(points.begin(), points.end(), nearWholePixel)) {
    state_->drawThinPolyline(pen.colour, points);
    return;
  }
  for (std::size_t i = 1; i < points.size(); ++i) drawLine(pen, points[i - 1], points[i]);
}

void RasterSurface::drawPolylines(const Pen& pen, std::span<const PointI> points,
                                  std::span<const std::size_t> counts) {
  // Each line of a thin polyline is drawn as drawLine draws it alone, far ends or not.
  if (!(pen.width > 1.0f)) {
    state_->drawThinPolylines(pen.colour, points, counts);
    return;
  }
  std::size_t first = 0;
  for (const std::size_t count : counts) {
    if (count > points.size() - first) break;
    drawPolyline(pen, points.subspan(first, count));
    first += count;
  }
}

void RasterSurface::drawPolygonOutline(const Pen& pen, std::span<const PointI> points) {
  drawPolyline(pen, points);
  if (points.size() >= 2) drawLine(pen, points.back(), points.front());
}

namespace {
// Whether every corner lies on one line (or all are one point): such a polygon has no inside, and
// Cairo fills no pixel for it. In 128 bits: corners may lie anywhere in the int range.
// Whether the box round the points holds few enough pixels that working out a fill's spans and
// writing them costs less than Cairo's set-up; Cairo fills a large area faster.
bool fewPixelsForSpans(std::span<const PointI> points) {
  constexpr std::int64_t kMostPixels = 8192;  // a glyph of some 90 pixels square
  const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                 [](PointI a, PointI b) { return a.x < b.x; });
  const auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                                 [](PointI a, PointI b) { return a.y < b.y; });
  return (std::int64_t{right->x} - left->x) * (std::int64_t{bottom->y} - top->y) <= kMostPixels;
}

bool cornersOnOneLine(std::span<const PointI> points) {
  __extension__ typedef __int128 Wide;
  const PointI first = points[0];
  std::size_t i = 1;
  while (i < points.size() && points[i] == first) ++i;
  if (i == points.size()) return true;
  const std::int64_t ax = std::int64_t{points[i].x} - first.x;
  const std::int64_t ay = std::int64_t{points[i].y} - first.y;
  for (++i; i < points.size(); ++i) {
    const std::int64_t bx = std::int64_t{points[i].x} - first.x;
    const std::int64_t by = std::int64_t{points[i].y} - first.y;
    if (Wide{ax} * by != Wide{ay} * bx) return false;
  }
  return true;
}
}  // namespace

void RasterSurface::fillPolygon(Argb colour, std::span<const PointI> points) {
  // Most triangles of a small glyph's fill fall on one line once their corners are whole
  // pixels: they are left out before the path and Cairo's set-up.
  if (points.size() < 3 || cornersOnOneLine(points)) return;
  // A small opaque polygon that nothing cuts (a glyph's outline, say): the pixels Cairo's fill
  // covers, worked out and written straight into the rows without its set-up.
  if (alphaOf(colour) == 0xFF && fewPixelsForSpans(points) && state_->allInFillBox(points)) {
    state_->fillSpans.clear();
    appendPolygonSpans(points, state_->width, state_->height, state_->fillSpans,
                       state_->polygonSpanRoom);
    state_->writeFillSpans(colour);
    return;
  }
  fillPath(colour, Path(points));
}

void RasterSurface::fillTriangles(Argb colour, std::span<const PointI> corners) {
  // Cairo's fill of each triangle is a few thousand instructions of set-up for the few dozen
  // pixels of a glyph's triangle. An opaque colour covers what it covers whatever the order, so
  // the triangles' spans are worked out as Cairo would fill them, united row by row and written
  // straight into the rows, cut to a box clip as Cairo cuts them. A large triangle, one far off
  // the surface, a colour that blends and any clip but a box leave the triangles to Cairo.
  std::vector<PixelRowSpan>& spans = state_->fillSpans;
  spans.clear();
  const bool bySpans = alphaOf(colour) == 0xFF && state_->clipIsWholeOrBox();
  for (std::size_t i = 0; i + 3 <= corners.size(); i += 3) {
    const std::span<const PointI> triangle = corners.subspan(i, 3);
    if (cornersOnOneLine(triangle)) continue;
    if (!bySpans || !withinTriangleSpanLimit(triangle) || !fewPixelsForSpans(triangle)) {
      fillPath(colour, Path(triangle));
      continue;
    }
    appendTriangleSpans(triangle[0], triangle[1], triangle[2], state_->width, state_->height,
                        spans);
  }
  state_->writeFillSpans(colour);
}

void RasterSurface::fillPath(Argb colour, const Path& path) {
  // Only the rows the path spans (and one on each side) take the clear's pixels first: a small
  // fill on an otherwise sparse picture leaves its other rows blank for the writers.
  std::int64_t top = std::numeric_limits<std::int64_t>::max();
  std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
  for (std::size_t i = 0; i < path.polygonCount(); ++i)
    for (const PointI p : path.polygon(i)) {
      top = std::min<std::int64_t>(top, p.y);
      bottom = std::max<std::int64_t>(bottom, p.y);
    }
  if (top > bottom) return;  // no corner, nothing to fill
  state_->drawRows(top - 1, bottom + 1);
  cairo_t* cr = state_->cairoContext();
  const CairoApi* c = state_->c;
  c->new_path(cr);
  state_->appendPath(path);
  c->set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColour(c, cr, colour);
  c->fill(cr);
}

namespace {

// A picture's pixels as a Cairo pattern, for one drawing call; the pixels are borrowed.
struct SurfacePictureSource {
  const CairoApi* c;
  cairo_surface_t* surface = nullptr;
  cairo_pattern_t* pattern = nullptr;

  SurfacePictureSource(const CairoApi* api, const PixelView& image) : c(api) {
    surface = c->image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels)),
        CAIRO_FORMAT_ARGB32, image.width, image.height, static_cast<int>(image.strideWords * 4));
    if (c->surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      c->surface_destroy(surface);
      throw GfxError("cannot draw a picture of " + std::to_string(image.width) + " x " +
                     std::to_string(image.height) + " pixels");
    }
    pattern = c->pattern_create_for_surface(surface);
  }
  ~SurfacePictureSource() {
    c->pattern_destroy(pattern);
    c->surface_destroy(surface);
  }
  SurfacePictureSource(const SurfacePictureSource&) = delete;
  SurfacePictureSource& operator=(const SurfacePictureSource&) = delete;
};

}  // namespace

void RasterSurface::drawImage(const Image& image, const RectF& destination) {
  drawImage(image.view(), destination);
}

void RasterSurface::drawImage(const PixelView& image, const RectF& destination) {
  if (image.empty()) return;
  const double x0 = std::min(destination.x, destination.x + destination.width);
  const double x1 = std::max(destination.x, destination.x + destination.width);
  const double y0 = std::min(destination.y, destination.y + destination.height);
  const double y1 = std::max(destination.y, destination.y + destination.height);
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  if (destination.width == 0.0 || destination.height == 0.0) return;
  // Only the part of the rectangle on the surface is filled, in device space, so that a
  // huge rectangle does not overflow Cairo's coordinates.
  const double left = std::max(x0, 0.0), right = std::min(x1, double(state_->width));
  const double top = std::max(y0, 0.0), bottom = std::min(y1, double(state_->height));
  if (left >= right || top >= bottom) return;

  state_->drawRows(static_cast<std::int64_t>(std::floor(top)),
                   static_cast<std::int64_t>(std::ceil(bottom)));
  cairo_t* cr = state_->cairoContext();
  const CairoApi* c = state_->c;
  const SurfacePictureSource source(c, image);
  cairo_pattern_t* pattern = source.pattern;
  // The pattern matrix maps surface coordinates to picture coordinates.
  cairo_matrix_t matrix;
  c->matrix_init_scale(&matrix, image.width / destination.width, image.height / destination.height);
  c->matrix_translate(&matrix, -destination.x, -destination.y);
  c->pattern_set_matrix(pattern, &matrix);
  c->pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  c->pattern_set_extend(pattern, CAIRO_EXTEND_PAD);

  c->new_path(cr);
  c->rectangle(cr, left, top, right - left, bottom - top);
  c->set_source(cr, pattern);
  c->fill(cr);
  c->set_source_rgb(cr, 0, 0, 0);  // let go of the caller's pixels
}

void RasterSurface::drawImageMapped(const PixelView& image, PointF origin, PointF xAxis,
                                    PointF yAxis, std::span<const PointF> clip) {
  if (image.empty()) return;
  const double det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  const double values[] = {origin.x, origin.y, xAxis.x, xAxis.y, yAxis.x, yAxis.y, det};
  for (double v : values)
    if (!std::isfinite(v)) return;
  const double w = image.width, h = image.height;
  // A parallelogram thinner than a millionth of a pixel shows nothing, and its inverse map
  // would not be finite.
  if (std::fabs(det) * w * h < 1e-6) return;

  // The parallelogram cut to the surface (Cairo's fixed-point coordinates end near ±8 million).
  const auto at = [&](double px, double py) {
    return PointD{origin.x + px * xAxis.x + py * yAxis.x, origin.y + px * xAxis.y + py * yAxis.y};
  };
  const std::vector<PointD> corners{at(0, 0), at(w, 0), at(w, h), at(0, h)};
  const std::vector<PointD> frame =
      detail::clipPolygon(corners, -2.0, -2.0, state_->width + 2.0, state_->height + 2.0);
  if (frame.size() < 3) return;
  std::vector<PointD> cut;
  if (clip.size() >= 3) {
    std::vector<PointD> exact;
    exact.reserve(clip.size());
    for (PointF p : clip) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      exact.push_back({p.x, p.y});
    }
    cut = detail::clipPolygon(exact, -2.0, -2.0, state_->width + 2.0, state_->height + 2.0);
    if (cut.size() < 3) return;
  }

  state_->drawAllRows();
  cairo_t* cr = state_->cairoContext();
  const CairoApi* c = state_->c;
  const SurfacePictureSource source(c, image);
  cairo_pattern_t* pattern = source.pattern;
  // The pattern matrix maps surface coordinates back to picture coordinates.
  cairo_matrix_t matrix;
  c->matrix_init(&matrix, xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y);
  if (c->matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return;
  c->pattern_set_matrix(pattern, &matrix);
  const double scale = std::sqrt(std::fabs(det));
  c->pattern_set_filter(pattern, scale >= 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  c->pattern_set_extend(pattern, CAIRO_EXTEND_PAD);

  c->save(cr);
  const auto append = [c, cr](const std::vector<PointD>& polygon) {
    c->move_to(cr, polygon[0].x, polygon[0].y);
    for (std::size_t i = 1; i < polygon.size(); ++i) c->line_to(cr, polygon[i].x, polygon[i].y);
    c->close_path(cr);
  };
  c->set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (!cut.empty()) {
    c->new_path(cr);
    append(cut);
    c->clip(cr);
  }
  c->new_path(cr);
  append(frame);
  c->set_source(cr, pattern);
  c->fill(cr);
  c->restore(cr);  // the surface's own clip and a source that lets go of the caller's pixels
}

void RasterSurface::intersectClip(const Path& path) {
  state_->clip.intersect(path);
  state_->dropClipMask();
  state_->applyClipPath(path);
}

void RasterSurface::replaceClip(const Path& path) {
  state_->clip = ClipRegion();
  state_->clip.intersect(path);
  state_->applyClip();
}

void RasterSurface::resetClip() {
  state_->clip = ClipRegion();
  state_->applyClip();
}

const ClipRegion& RasterSurface::clip() const { return state_->clip; }

void RasterSurface::setClip(const ClipRegion& clip) {
  state_->clip = clip;
  state_->applyClip();
}

Argb RasterSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= state_->width || y >= state_->height) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the picture");
  }
  const auto row = static_cast<std::size_t>(y);
  if (state_->rowInMemory(row)) return unpremultiply(pixelsWithBlankRows().at(x, y));
  const State::Span& span = state_->spans[row];
  const bool inSpan = x >= span.x0 && x < span.x1;
  return unpremultiply(inSpan ? span.pixels[x - span.x0]
                              : state_->blankRow[static_cast<std::size_t>(x)]);
}

PixelView RasterSurface::pixels() const {
  state_->drawAllRows();
  return pixelsWithBlankRows();
}

PixelView RasterSurface::pixelsWithBlankRows() const {
  state_->endPixelWrites();
  if (state_->surface != nullptr) state_->c->surface_flush(state_->surface);
  const auto* data = reinterpret_cast<const std::uint32_t*>(state_->data);
  const std::size_t stride = state_->stride / 4;
  PixelView view{data, state_->width, state_->height, stride, state_->dpi, state_->opaque};
  if (state_->blankRows > 0) {
    view.rowDrawn = state_->rowDrawn.data();
    view.blankRow = state_->blankRow.data();
    if (state_->spanPoolUsed > 0) {
      std::vector<PixelView::RowSpan>& spans = state_->viewSpans;
      spans.assign(state_->spans.size(), PixelView::RowSpan{});
      for (std::size_t row = 0; row < spans.size(); ++row)
        if (state_->rowDrawn[row] == 0)
          spans[row] = {state_->spans[row].pixels, state_->spans[row].x0, state_->spans[row].x1};
      view.rowSpans = spans.data();
    }
  }
  return view;
}

}  // namespace kx::gfx
