#include "platform/gfx/RasterSurface.h"
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/RasterGeometry.h"

namespace kx::gfx {
namespace {

using detail::PointD;

// Cairo computes in 24.8 fixed point, so coordinates must stay well inside ±8 million.
// Geometry beyond this bound is cut to a box just around the surface before Cairo sees it.
constexpr double kSafeCoordinate = 1 << 20;
// Wider pens than this cannot be told apart on any surface we make.
constexpr double kWidestPen = 1e6;

void setColour(cairo_t* cr, Argb colour) {
  cairo_set_source_rgba(cr, redOf(colour) / 255.0, greenOf(colour) / 255.0, blueOf(colour) / 255.0,
                        alphaOf(colour) / 255.0);
}

std::int64_t roundHalfUp(double v) { return static_cast<std::int64_t>(std::floor(v + 0.5)); }

}  // namespace

struct RasterSurface::State {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
  double dpi = 0.0;
  ClipRegion clip;

  // One byte per pixel, non-zero where the current clip lets drawing through; made when a
  // thin line meets a clip, dropped whenever the clip changes.
  cairo_surface_t* clipMask = nullptr;
  // The mask's bytes and row length, read once when it is made.
  const unsigned char* clipMaskBytes = nullptr;
  std::size_t clipMaskStride = 0;

  // Thin lines write the pixels themselves. Cairo is told once when such a run of lines
  // begins (its pending drawing flushed) and once when it ends (the pixels marked changed),
  // not for every line: a picture of text is hundreds of thousands of short lines.
  bool writingPixels = false;
  // The surface's pixels and row length: an image surface keeps both for its whole life.
  unsigned char* data = nullptr;
  std::size_t stride = 0;

  void beginPixelWrites() {
    if (writingPixels) return;
    cairo_surface_flush(surface);
    writingPixels = true;
  }
  // Before anything Cairo draws, paints or reads.
  void endPixelWrites() {
    if (!writingPixels) return;
    cairo_surface_mark_dirty(surface);
    writingPixels = false;
  }

  ~State() {
    dropClipMask();
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }

  void dropClipMask() {
    if (clipMask != nullptr) cairo_surface_destroy(clipMask);
    clipMask = nullptr;
    clipMaskBytes = nullptr;
    clipMaskStride = 0;
  }

  // The mask is painted through the same clip paths with the same aliased sampling, so it
  // lets exactly the pixels through that Cairo's own clip does.
  const unsigned char* clipMaskData(std::size_t& stride) {
    if (clipMask == nullptr) {
      cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
      if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        throw GfxError("not enough memory to clip the picture");
      }
      cairo_t* m = cairo_create(mask);
      cairo_set_antialias(m, CAIRO_ANTIALIAS_NONE);
      cairo_t* saved = cr;
      cr = m;  // the path helpers draw on `cr`
      for (const Path& path : clip.paths()) applyClipPath(path);
      cr = saved;
      cairo_set_source_rgba(m, 0, 0, 0, 1);
      cairo_paint(m);
      cairo_destroy(m);
      cairo_surface_flush(mask);
      clipMask = mask;
      clipMaskStride = static_cast<std::size_t>(cairo_image_surface_get_stride(clipMask));
      clipMaskBytes = cairo_image_surface_get_data(clipMask);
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
      cairo_move_to(cr, points[0].x, points[0].y);
      for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
      cairo_close_path(cr);
      return;
    }
    std::vector<PointD> exact;
    exact.reserve(points.size());
    for (PointI p : points) exact.push_back({double(p.x), double(p.y)});
    const std::vector<PointD> cut =
        detail::clipPolygon(exact, -2.0, -2.0, width + 2.0, height + 2.0);
    if (cut.size() < 3) return;
    cairo_move_to(cr, cut[0].x, cut[0].y);
    for (std::size_t i = 1; i < cut.size(); ++i) cairo_line_to(cr, cut[i].x, cut[i].y);
    cairo_close_path(cr);
  }

  void appendPath(const Path& path) const {
    for (std::size_t i = 0; i < path.polygonCount(); ++i) appendPolygon(path.polygon(i));
  }

  void applyClipPath(const Path& path) {
    cairo_new_path(cr);
    appendPath(path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);  // an empty path clips everything away, as an empty region does
  }

  void applyClip() {
    dropClipMask();
    cairo_reset_clip(cr);
    for (const Path& path : clip.paths()) applyClipPath(path);
  }

  // Thin lines are written straight into the pixels: going through Cairo would cost a path
  // of one rectangle per step of a diagonal line.
  void drawThinLine(Argb colour, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                    std::int64_t y1) {
    if (alphaOf(colour) == 0) return;
    std::size_t maskStride = 0;
    const unsigned char* mask = clip.isWhole() ? nullptr : clipMaskData(maskStride);

    beginPixelWrites();
    const std::uint32_t a = alphaOf(colour);
    const std::uint32_t source = premultipliedPixel(colour);
    detail::forEachThinLinePixel(x0, y0, x1, y1, width, height, [&](int x, int y) {
      const auto row = static_cast<std::size_t>(y), column = static_cast<std::size_t>(x);
      if (mask != nullptr && mask[row * maskStride + column] == 0) return;
      auto* pixel = reinterpret_cast<std::uint32_t*>(data + row * stride) + column;
      *pixel = a == 0xFF ? source : blendOver(source, *pixel);
    });
  }

  // drawThinLine from each point to the next, set up once for all of them. Text strokes are
  // mostly steps to a neighbouring pixel: such a step writes its two pixels, start first, as
  // the walk does, without the walk.
  void drawThinPolyline(Argb colour, std::span<const PointI> points) {
    if (alphaOf(colour) == 0 || points.size() < 2) return;
    std::size_t maskStride = 0;
    const unsigned char* mask = clip.isWhole() ? nullptr : clipMaskData(maskStride);

    beginPixelWrites();
    const std::uint32_t a = alphaOf(colour);
    const std::uint32_t source = premultipliedPixel(colour);
    const auto plot = [&](int x, int y) __attribute__((always_inline)) {
      const auto row = static_cast<std::size_t>(y), column = static_cast<std::size_t>(x);
      if (mask != nullptr && mask[row * maskStride + column] == 0) return;
      auto* pixel = reinterpret_cast<std::uint32_t*>(data + row * stride) + column;
      *pixel = a == 0xFF ? source : blendOver(source, *pixel);
    };
    const auto onSurface = [this](PointI p) {
      return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
      const PointI from = points[i - 1], to = points[i];
      const int dx = to.x - from.x, dy = to.y - from.y;
      if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && onSurface(from) && onSurface(to)) {
        plot(from.x, from.y);
        if (dx != 0 || dy != 0) plot(to.x, to.y);
        continue;
      }
      detail::forEachThinLinePixel(from.x, from.y, to.x, to.y, width, height, plot);
    }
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
    endPixelWrites();
    cairo_new_path(cr);
    cairo_move_to(cr, cut->first.x, cut->first.y);
    cairo_line_to(cr, cut->second.x, cut->second.y);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColour(cr, pen.colour);
    cairo_stroke(cr);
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
    : state_(std::make_unique<State>()) {
  checkRasterSize(width, height, dpi);
  state_->width = width;
  state_->height = height;
  state_->dpi = dpi;
  state_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS) {
    throw GfxError("cannot make a picture of " + std::to_string(width) + " x " +
                   std::to_string(height) +
                   " pixels: " + cairo_status_to_string(cairo_surface_status(state_->surface)));
  }
  state_->data = cairo_image_surface_get_data(state_->surface);
  state_->stride = static_cast<std::size_t>(cairo_image_surface_get_stride(state_->surface));
  state_->cr = cairo_create(state_->surface);
  if (cairo_status(state_->cr) != CAIRO_STATUS_SUCCESS) {
    throw GfxError(std::string("cannot draw on the picture: ") +
                   cairo_status_to_string(cairo_status(state_->cr)));
  }
  // Aliased drawing, as the converter's pictures have always been drawn.
  cairo_set_antialias(state_->cr, CAIRO_ANTIALIAS_NONE);
  clear(clearColour);
}

RasterSurface::~RasterSurface() = default;
RasterSurface::RasterSurface(RasterSurface&&) noexcept = default;
RasterSurface& RasterSurface::operator=(RasterSurface&&) noexcept = default;

int RasterSurface::width() const { return state_->width; }
int RasterSurface::height() const { return state_->height; }
double RasterSurface::dpi() const { return state_->dpi; }

void RasterSurface::clear(Argb colour) {
  state_->endPixelWrites();
  cairo_t* cr = state_->cr;
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setColour(cr, colour);
  cairo_paint(cr);
  cairo_restore(cr);
}

namespace {
// Whole pixels within the far limit of State::drawLine are finite and already rounded: a thin
// line between them goes straight to the pixel walk (text is mostly such lines, a few pixels
// long).
bool nearWholePixel(PointI p) {
  constexpr int kNearPixel = 1'000'000'000;
  return p.x >= -kNearPixel && p.x <= kNearPixel && p.y >= -kNearPixel && p.y <= kNearPixel;
}
}  // namespace

void RasterSurface::drawLine(const Pen& pen, PointI from, PointI to) {
  if (!(pen.width > 1.0f) && nearWholePixel(from) && nearWholePixel(to)) {
    state_->drawThinLine(pen.colour, from.x, from.y, to.x, to.y);
    return;
  }
  state_->drawLine(pen, {double(from.x), double(from.y)}, {double(to.x), double(to.y)});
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

void RasterSurface::drawPolygonOutline(const Pen& pen, std::span<const PointI> points) {
  drawPolyline(pen, points);
  if (points.size() >= 2) drawLine(pen, points.back(), points.front());
}

void RasterSurface::fillPolygon(Argb colour, std::span<const PointI> points) {
  if (points.size() < 3) return;
  fillPath(colour, Path(points));
}

void RasterSurface::fillPath(Argb colour, const Path& path) {
  state_->endPixelWrites();
  cairo_t* cr = state_->cr;
  cairo_new_path(cr);
  state_->appendPath(path);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColour(cr, colour);
  cairo_fill(cr);
}

namespace {

// A picture's pixels as a Cairo pattern, for one drawing call; the pixels are borrowed.
struct SurfacePictureSource {
  cairo_surface_t* surface = nullptr;
  cairo_pattern_t* pattern = nullptr;

  explicit SurfacePictureSource(const PixelView& image) {
    surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels)),
        CAIRO_FORMAT_ARGB32, image.width, image.height, static_cast<int>(image.strideWords * 4));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      throw GfxError("cannot draw a picture of " + std::to_string(image.width) + " x " +
                     std::to_string(image.height) + " pixels");
    }
    pattern = cairo_pattern_create_for_surface(surface);
  }
  ~SurfacePictureSource() {
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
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

  const SurfacePictureSource source(image);
  cairo_pattern_t* pattern = source.pattern;
  // The pattern matrix maps surface coordinates to picture coordinates.
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, image.width / destination.width,
                          image.height / destination.height);
  cairo_matrix_translate(&matrix, -destination.x, -destination.y);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);

  state_->endPixelWrites();
  cairo_t* cr = state_->cr;
  cairo_new_path(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);  // let go of the caller's pixels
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

  const SurfacePictureSource source(image);
  cairo_pattern_t* pattern = source.pattern;
  // The pattern matrix maps surface coordinates back to picture coordinates.
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y);
  if (cairo_matrix_invert(&matrix) != CAIRO_STATUS_SUCCESS) return;
  cairo_pattern_set_matrix(pattern, &matrix);
  const double scale = std::sqrt(std::fabs(det));
  cairo_pattern_set_filter(pattern, scale >= 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);

  state_->endPixelWrites();
  cairo_t* cr = state_->cr;
  cairo_save(cr);
  const auto append = [cr](const std::vector<PointD>& polygon) {
    cairo_move_to(cr, polygon[0].x, polygon[0].y);
    for (std::size_t i = 1; i < polygon.size(); ++i) cairo_line_to(cr, polygon[i].x, polygon[i].y);
    cairo_close_path(cr);
  };
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (!cut.empty()) {
    cairo_new_path(cr);
    append(cut);
    cairo_clip(cr);
  }
  cairo_new_path(cr);
  append(frame);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_restore(cr);  // the surface's own clip and a source that lets go of the caller's pixels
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
  return unpremultiply(pixels().at(x, y));
}

PixelView RasterSurface::pixels() const {
  state_->endPixelWrites();
  cairo_surface_flush(state_->surface);
  const auto* data =
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(state_->surface));
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(state_->surface)) / 4;
  return PixelView{data, state_->width, state_->height, stride, state_->dpi};
}

}  // namespace kx::gfx
