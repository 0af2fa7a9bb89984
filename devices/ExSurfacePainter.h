// How device primitives land on a raster surface, shared by every routine set that paints one
// (the converter's picture and the bitmap device's own bitmap), so the same drawing gives the
// same pixels on both: device points are pixels with y up; point (x, y) falls in surface pixel
// (trunc(x + 0.5), trunc(height - y + 0.5)). A point that is not finite has no pixel: each
// routine here throws PointNotFinite for it before it draws anything of its primitive.
#pragma once

#include <cstdint>
#include <span>
#include <vector>
#include "devices/ExConverterRoutines.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RasterSurface.h"

namespace ExSurfacePainter {

// Truncated toward zero, saturated to the int range (NaN gives 0).
int truncatedPixel(double value);
// The pixel of a device point; PointNotFinite for a point that is not finite.
kx::gfx::PointI surfacePixel(int height, double x, double y);
std::vector<kx::gfx::PointI> surfacePixels(int height, std::span<const DevicePoint> points);
std::vector<kx::gfx::PointI> surfacePixels(int height, std::span<const DevicePointI> points);

// Lines from point to point; a polyline whose points all fall on one pixel becomes a dot as
// wide as the pen.
void polyline(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
              std::span<const DevicePoint> points);
// polyline for each of the polylines whose points follow one another in `points`, `counts`
// giving each one's number of points (a count that is not positive or runs past the points ends
// the list): the pixels of them all are worked out first and drawn with one set-up.
void polylines(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
               std::span<const DevicePoint> points, std::span<const int> counts);
// The base line, the top line moved by the extrusion, and the edges between them.
void extrudedPolyline(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
                      std::span<const DevicePoint> points, const DevicePoint& extrusion);
void polygonOutline(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
                    std::span<const DevicePoint> points);
// What a fill draws besides the pixels its inside covers.
enum class FillEdges : std::uint8_t {
  kNone,
  // Its edges, one pixel wide, so thin strokes of small glyphs do not vanish.
  kOutline,
  // When its pixels all lie on one line (thinner than a pixel everywhere, it covers no pixel
  // centre), that line one pixel wide, or a dot: a wide polyline or a solid seen from afar.
  kLineWhenThin,
};
void fill(kx::gfx::RasterSurface& surface, kx::gfx::Argb colour,
          std::span<const kx::gfx::PointI> pixels, FillEdges edges);
// The edges that the converter's flags ask of its next fill.
FillEdges fillEdgesOf(const ExConverterRoutines& converter);
// The clip path of the loops (loop counts past the points end the list; loops of fewer than
// three points add nothing).
kx::gfx::Path clipPath(int height, std::span<const DevicePointI> points,
                       std::span<const int> loopCounts);
// A picture with its pixels, mapped onto the surface and clipped to its clip polygon.
void rasterImage(kx::gfx::RasterSurface& surface, int height, const DeviceRasterImage& image);

}  // namespace ExSurfacePainter
