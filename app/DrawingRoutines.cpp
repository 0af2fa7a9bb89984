// The drawing routines and the pen rule: every vector primitive of a picture is drawn here,
// on the raster surface or, for WMF and EMF output, on the metafile.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "app/SurfaceWorker.h"
#include "devices/ExSurfacePainter.h"
#include "platform/gfx/Colour.h"

using kx::gfx::PointI;

namespace {

bool metafileOutput(int outputType) { return outputType == 5 || outputType == 6; }

// Device y grows upwards, picture y downwards from the top edge.
PointI pixelOf(int height, double x, double y) {
  return ExSurfacePainter::surfacePixel(height, x, y);
}
PointI pixelOf(int height, const DevicePoint& p) { return pixelOf(height, p.x, p.y); }
PointI pixelOf(int height, const DevicePointI& p) {
  return pixelOf(height, static_cast<double>(p.x), static_cast<double>(p.y));
}

template <typename Point>
std::vector<PointI> pixelsOf(int height, std::span<const Point> points) {
  std::vector<PointI> pixels;
  pixels.reserve(points.size());
  for (const Point& p : points) pixels.push_back(pixelOf(height, p));
  return pixels;
}

ColorRef backgroundColorRef(int backColor) {
  return colorTable[static_cast<std::size_t>(backColor)];
}

// A pen or brush selected into the metafile for one primitive, then deselected and deleted.
class SelectedObject {
 public:
  SelectedObject(kx::gfx::Metafile& metafile, kx::gfx::GdiObject object)
      : metafile_(metafile), object_(object), previous_(metafile.selectObject(object)) {}
  ~SelectedObject() {
    metafile_.selectObject(previous_);
    metafile_.deleteObject(object_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  kx::gfx::Metafile& metafile_;
  kx::gfx::GdiObject object_;
  kx::gfx::GdiObject previous_;
};

void outlineClosed(kx::gfx::Metafile& metafile, const std::vector<PointI>& pixels) {
  metafile.moveTo(pixels.front());
  for (std::size_t i = 1; i < pixels.size(); ++i) metafile.lineTo(pixels[i]);
  metafile.lineTo(pixels.front());
}

}  // namespace

// ---- The pen rule ----

std::uint32_t CIMGOpenDwg::aciColor(std::uint16_t index) const {
  // The device asks only for indexes below its palette's size; past the table there is none.
  return index < kColorTableSize ? colorTable[index] : colorTable[0];
}

ColorRef CIMGOpenDwg::outputColor() const {
  ColorRef c = currentColor & 0x00FFFFFFu;
  // A colour equal to the background would vanish: black instead, or white on black.
  if (c == backgroundColorRef(BackColor)) c = BackColor == 0 ? colorTable[7] : colorTable[0];
  if (BackMode == 0) return c;
  if (BackMode == 1) {
    const double r = c & 0xFF;
    const double g = (c >> 8) & 0xFF;
    const double b = (c >> 16) & 0xFF;
    const auto grey = static_cast<ColorRef>(0.299 * r + 0.587 * g + 0.114 * b + 0.5);
    return grey | (grey << 8) | (grey << 16);
  }
  return colorTable[0];
}

void CIMGOpenDwg::keepMappedColor() {
  if (BackMode == 0)
    currentColor = outputColor();
  else if (BackMode != 1)
    currentColor = colorTable[0];
}

double CIMGOpenDwg::penWidthMillimetres() const {
  // Entities drawn in a table colour take that colour's pen; true colours (and every entity
  // when "Use Default Width" is on) take their lineweight. An index past the table never
  // reads it.
  double width = currentLineweight / 100.0;
  if (UseDefaultWidth == 0 && currentColorIndex < kColorTableSize &&
      currentColor == colorTable[currentColorIndex]) {
    width = penWidthTable[currentColorIndex];
  }
  // A pen width from a configuration file may be anything: no pen is narrower than nothing.
  return std::isfinite(width) && width > 0.0 ? width : 0.0;
}

float CIMGOpenDwg::rasterPenWidth() const {
  const double width = pixelsPerMm * penWidthMillimetres();
  return std::isfinite(width) ? static_cast<float>(width) : 0.0f;
}

void CIMGOpenDwg::penForCurrentColor(ColorRef& colour, int& width) const {
  colour = outputColor();
  width = std::max(1, truncatedPixels(penWidthMillimetres() * pixelsPerMm));
}

void CIMGOpenDwg::notePrimitive(std::size_t points) {
  // The background masks are left out: they draw the paper, not the layout.
  if (points > 0) ++primitivesDrawn_;
}

// ---- Lines ----

void CIMGOpenDwg::drawPolyline(std::span<const DevicePoint> points) {
  notePrimitive(points.size());
  if (metafileOutput(OutputType)) return drawPolylineMetafile(points);
  if (canvas.sharedGraphics == nullptr || points.empty()) return;
  const kx::gfx::Pen pen{kx::gfx::opaqueFromColorRef(outputColor()), rasterPenWidth()};
  canvas.surfaceWorker->polyline(OutPixHeight, pen, points);
}

void CIMGOpenDwg::drawPolylines(std::span<const DevicePoint> points, std::span<const int> counts) {
  if (metafileOutput(OutputType) || canvas.sharedGraphics == nullptr)
    return ExConverterRoutines::drawPolylines(points, counts);
  const kx::gfx::Pen pen{kx::gfx::opaqueFromColorRef(outputColor()), rasterPenWidth()};
  // A run as the device hands it over (every polyline with points, their sum the points'
  // number) is told by one pass without a branch a polyline; any other is cut where it goes
  // wrong. Every polyline taken has points: each one is a primitive drawn.
  std::int64_t sum = 0;
  int fewest = 1;
  for (const int count : counts) {
    sum += count;
    fewest = std::min(fewest, count);
  }
  std::size_t first = points.size(), taken = counts.size();
  if (fewest <= 0 || sum != static_cast<std::int64_t>(points.size())) {
    first = taken = 0;
    for (const int count : counts) {
      if (count <= 0 || static_cast<std::size_t>(count) > points.size() - first) break;
      first += static_cast<std::size_t>(count);
      ++taken;
    }
  }
  primitivesDrawn_ += taken;
  canvas.surfaceWorker->polylines(OutPixHeight, pen, points.first(first), counts.first(taken));
}

void CIMGOpenDwg::drawPolylineMetafile(std::span<const DevicePoint> points) {
  if (!metafileDc) return;
  std::vector<std::pair<PointI, PointI>> steps;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const PointI from = pixelOf(OutPixHeight, points[i - 1]);
    const PointI to = pixelOf(OutPixHeight, points[i]);
    if (to != from) steps.emplace_back(from, to);
  }
  if (points.empty()) return;
  if (steps.empty()) {
    // A point, or a polyline within one pixel: a line to the next pixel, whose end a line
    // leaves out, records the dot that would otherwise be lost.
    const PointI dot = pixelOf(OutPixHeight, points[0]);
    steps.emplace_back(dot, PointI{dot.x + 1, dot.y});
  }
  ColorRef colour = 0;
  int width = 1;
  penForCurrentColor(colour, width);
  SelectedObject pen(*metafileDc, metafileDc->createSolidPen(width, colour));
  for (const auto& [from, to] : steps) {
    metafileDc->moveTo(from);
    metafileDc->lineTo(to);
  }
}

namespace {
PointI topPixelOf(int height, const DevicePoint& p, const DevicePoint& extrusion) {
  return pixelOf(height, p.x + extrusion.x, p.y + extrusion.y);
}
}  // namespace

void CIMGOpenDwg::drawExtrudedPolyline(std::span<const DevicePoint> points,
                                       const DevicePoint& extrusion) {
  notePrimitive(points.size());
  if (metafileOutput(OutputType)) return drawExtrudedPolylineMetafile(points, extrusion);
  if (canvas.sharedGraphics == nullptr || points.empty()) return;
  const kx::gfx::Pen pen{kx::gfx::opaqueFromColorRef(outputColor()), rasterPenWidth()};
  canvas.surfaceWorker->extrudedPolyline(OutPixHeight, pen, points, extrusion);
}

void CIMGOpenDwg::drawExtrudedPolylineMetafile(std::span<const DevicePoint> points,
                                               const DevicePoint& extrusion) {
  if (!metafileDc || points.empty()) return;
  // Every pixel first: a point that has none stops the primitive before anything is recorded.
  const std::vector<PointI> bases = pixelsOf(OutPixHeight, points);
  std::vector<PointI> tops;
  tops.reserve(points.size());
  for (const DevicePoint& p : points) tops.push_back(topPixelOf(OutPixHeight, p, extrusion));
  ColorRef colour = 0;
  int width = 1;
  penForCurrentColor(colour, width);
  SelectedObject pen(*metafileDc, metafileDc->createSolidPen(width, colour));
  metafileDc->moveTo(bases[0]);
  metafileDc->lineTo(tops[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    metafileDc->moveTo(bases[i - 1]);
    metafileDc->lineTo(bases[i]);
    metafileDc->lineTo(tops[i]);
    metafileDc->lineTo(tops[i - 1]);
  }
}

void CIMGOpenDwg::drawPolygonOutline(std::span<const DevicePoint> points) {
  notePrimitive(points.size());
  if (metafileOutput(OutputType)) return drawPolygonOutlineMetafile(points);
  if (canvas.sharedGraphics == nullptr || points.empty()) return;
  const kx::gfx::Pen pen{kx::gfx::opaqueFromColorRef(outputColor()), rasterPenWidth()};
  canvas.surfaceWorker->polygonOutline(OutPixHeight, pen, points);
}

void CIMGOpenDwg::drawPolygonOutlineMetafile(std::span<const DevicePoint> points) {
  if (!metafileDc || points.empty()) return;
  ColorRef colour = 0;
  int width = 1;
  penForCurrentColor(colour, width);
  SelectedObject pen(*metafileDc, metafileDc->createSolidPen(width, colour));
  outlineClosed(*metafileDc, pixelsOf(OutPixHeight, points));
}

// ---- Fills ----

void CIMGOpenDwg::fillRasterPolygon(const std::vector<PointI>& pixels) {
  const ColorRef colour = outputColor();
  keepMappedColor();
  canvas.surfaceWorker->fill(kx::gfx::opaqueFromColorRef(colour), pixels,
                             ExSurfacePainter::fillEdgesOf(*this));
}

void CIMGOpenDwg::fillMetafilePolygon(const std::vector<PointI>& pixels) {
  ColorRef colour = 0;
  int width = 1;
  penForCurrentColor(colour, width);
  SelectedObject pen(*metafileDc, metafileDc->createSolidPen(width, colour));
  outlineClosed(*metafileDc, pixels);
  const kx::gfx::GdiObject brush = metafileDc->createSolidBrush(colour);
  metafileDc->fillPolygonRegion(pixels, brush);
  metafileDc->deleteObject(brush);
}

void CIMGOpenDwg::fillPolygon(std::span<const DevicePoint> points) {
  notePrimitive(points.size());
  if (metafileOutput(OutputType)) return fillPolygonMetafile(points);
  if (canvas.sharedGraphics == nullptr || points.size() < 3) return;
  fillRasterPolygon(pixelsOf(OutPixHeight, points));
}

void CIMGOpenDwg::fillTriangles(std::span<const DevicePoint> corners) {
  // A metafile keeps each as a polygon of its own, and glyph outlines draw each one's edges.
  if (metafileOutput(OutputType) || outlineGlyphs != 0)
    return ExConverterRoutines::fillTriangles(corners);
  const std::size_t count = corners.size() / 3;
  for (std::size_t i = 0; i < count; ++i) notePrimitive(3);
  if (canvas.sharedGraphics == nullptr || count == 0) return;
  // Each triangle takes the colour its fill would: the rule applied once more must keep it.
  const ColorRef before = currentColor;
  const ColorRef colour = outputColor();
  keepMappedColor();
  if (count > 1 && outputColor() != colour) {
    currentColor = before;
    for (std::size_t i = 0; i < count; ++i)
      fillRasterPolygon(pixelsOf(OutPixHeight, corners.subspan(3 * i, 3)));
    return;
  }
  canvas.surfaceWorker->fillTriangles(kx::gfx::opaqueFromColorRef(colour),
                                      pixelsOf(OutPixHeight, corners.first(3 * count)));
}

void CIMGOpenDwg::fillPolygonMetafile(std::span<const DevicePoint> points) {
  if (!metafileDc || points.size() < 3) return;
  fillMetafilePolygon(pixelsOf(OutPixHeight, points));
}

void CIMGOpenDwg::fillDevicePolygon(std::span<const DevicePointI> points) {
  notePrimitive(points.size());
  if (metafileOutput(OutputType)) return fillDevicePolygonMetafile(points);
  if (canvas.sharedGraphics == nullptr || points.size() < 3) return;
  fillRasterPolygon(pixelsOf(OutPixHeight, points));
}

void CIMGOpenDwg::fillDevicePolygonMetafile(std::span<const DevicePointI> points) {
  if (!metafileDc || points.size() < 3) return;
  fillMetafilePolygon(pixelsOf(OutPixHeight, points));
}

void CIMGOpenDwg::fillBackgroundPolygon(std::span<const DevicePoint> points) {
  if (metafileOutput(OutputType)) return fillBackgroundPolygonMetafile(points);
  if (canvas.sharedGraphics == nullptr || points.size() < 3) return;
  // Masks take the background colour in every colour mode.
  currentColor = backgroundColorRef(BackColor);
  canvas.surfaceWorker->mask(kx::gfx::opaqueFromColorRef(currentColor),
                             pixelsOf(OutPixHeight, points));
}

void CIMGOpenDwg::fillBackgroundPolygonMetafile(std::span<const DevicePoint> points) {
  if (!metafileDc || points.size() < 3) return;
  const ColorRef colour = backgroundColorRef(BackColor);
  const std::vector<PointI> pixels = pixelsOf(OutPixHeight, points);
  SelectedObject pen(*metafileDc, metafileDc->createSolidPen(1, colour));
  outlineClosed(*metafileDc, pixels);
  const kx::gfx::GdiObject brush = metafileDc->createSolidBrush(colour);
  metafileDc->fillPolygonRegion(pixels, brush);
  metafileDc->deleteObject(brush);
}

// ---- Clips (raster output only: a metafile stays unclipped) ----

int CIMGOpenDwg::saveClip() {
  if (canvas.sharedGraphics != nullptr) canvas.surfaceWorker->saveClip();
  return 0;
}

void CIMGOpenDwg::clipToPolygons(std::span<const DevicePointI> points,
                                 std::span<const int> loopCounts, bool /*clip*/) {
  keepMappedColor();
  if (canvas.sharedGraphics == nullptr) return;
  canvas.surfaceWorker->intersectClip(ExSurfacePainter::clipPath(OutPixHeight, points, loopCounts));
}

int CIMGOpenDwg::resetClip() {
  if (canvas.sharedGraphics == nullptr) return 0;
  canvas.surfaceWorker->restoreClip();
  return 0;
}
