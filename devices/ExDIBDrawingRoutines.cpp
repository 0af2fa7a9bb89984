/*
 * Paints the device's primitives into a bitmap surface that the caller supplies and this class
 * does not delete. The device sets the inherited drawing state, such as colour and lineweight,
 * before a primitive; each routine reads it at the moment of the call and hands the work to the
 * surface painter or the surface. The surface height goes along with the points because device y
 * grows upwards. Without a surface the drawing and clip routines do nothing.
 */
#include "devices/ExDIBDrawingRoutines.h"
#include <cmath>
#include "devices/ExSurfacePainter.h"
#include "platform/gfx/Colour.h"

// Saved clips belong to the previous surface, so they are dropped and the count restarts. Palette,
// background and resolution are kept.
void ExDIBDrawingRoutines::setSurface(kx::gfx::RasterSurface* surface) {
  m_surface = surface;
  m_savedClips.clear();
  m_drawn = 0;
}

// An index beyond the palette gives 0, black; the mask drops the byte above the three colour
// bytes.
std::uint32_t ExDIBDrawingRoutines::aciColor(std::uint16_t index) const {
  return index < m_palette.size() ? m_palette[index] & 0xFFFFFFu : 0u;
}

kx::gfx::Argb ExDIBDrawingRoutines::colour() const {
  return kx::gfx::opaqueFromColorRef(currentColor);
}

// Lineweight is in hundredths of a millimetre: 25 at 10 pixels per millimetre gives 2.5 pixels. A
// zero, negative or non-finite result becomes width 0.
kx::gfx::Pen ExDIBDrawingRoutines::pen() const {
  const double width = currentLineweight / 100.0 * m_pixelsPerMm;
  return {colour(), std::isfinite(width) && width > 0.0 ? static_cast<float>(width) : 0.0f};
}

void ExDIBDrawingRoutines::drawPolyline(std::span<const DevicePoint> points) {
  if (!m_surface || points.empty()) return;
  ++m_drawn;
  ExSurfacePainter::polyline(*m_surface, m_surface->height(), pen(), points);
}

void ExDIBDrawingRoutines::drawExtrudedPolyline(std::span<const DevicePoint> points,
                                                const DevicePoint& extrusion) {
  if (!m_surface || points.empty()) return;
  ++m_drawn;
  ExSurfacePainter::extrudedPolyline(*m_surface, m_surface->height(), pen(), points, extrusion);
}

void ExDIBDrawingRoutines::drawPolygonOutline(std::span<const DevicePoint> points) {
  if (!m_surface || points.empty()) return;
  ++m_drawn;
  ExSurfacePainter::polygonOutline(*m_surface, m_surface->height(), pen(), points);
}

// Shared by both point types. Fewer than three points enclose no area, so they are dropped before
// being counted.
template <class Point>
void ExDIBDrawingRoutines::fillWithColour(std::span<const Point> points) {
  if (!m_surface || points.size() < 3) return;
  ++m_drawn;
  ExSurfacePainter::fill(*m_surface, colour(),
                         ExSurfacePainter::surfacePixels(m_surface->height(), points),
                         ExSurfacePainter::fillEdgesOf(*this));
}

void ExDIBDrawingRoutines::fillPolygon(std::span<const DevicePoint> points) {
  fillWithColour(points);
}

void ExDIBDrawingRoutines::fillDevicePolygon(std::span<const DevicePointI> points) {
  fillWithColour(points);
}

// Uses the background colour rather than the current one, and does not add to the count of
// primitives drawn.
void ExDIBDrawingRoutines::fillBackgroundPolygon(std::span<const DevicePoint> points) {
  if (!m_surface || points.size() < 3) return;
  m_surface->fillPolygon(kx::gfx::opaqueFromColorRef(m_background),
                         ExSurfacePainter::surfacePixels(m_surface->height(), points));
}

int ExDIBDrawingRoutines::saveClip() {
  if (m_surface) m_savedClips.push_back(m_surface->clip());
  return 0;
}

// Intersecting can only narrow the clip; widening it again takes resetClip, hence a saveClip
// beforehand. The flag is ignored.
void ExDIBDrawingRoutines::clipToPolygons(std::span<const DevicePointI> points,
                                          std::span<const int> loopCounts, bool) {
  if (!m_surface) return;
  m_surface->intersectClip(ExSurfacePainter::clipPath(m_surface->height(), points, loopCounts));
}

int ExDIBDrawingRoutines::resetClip() {
  if (!m_surface) return 0;
  // Each pop gives back the clip of its push; an unmatched pop opens the whole bitmap.
  if (m_savedClips.empty()) {
    m_surface->resetClip();
  } else {
    m_surface->setClip(m_savedClips.back());
    m_savedClips.pop_back();
  }
  return 0;
}

void ExDIBDrawingRoutines::drawRasterImage(const DeviceRasterImage& image) {
  if (!m_surface) return;
  ++m_drawn;
  ExSurfacePainter::rasterImage(*m_surface, m_surface->height(), image);
}
