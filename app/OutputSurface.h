// The picture of one conversion: a raster surface for BMP, JPEG, GIF, PNG and TIFF output or
// the converter's metafile for WMF and EMF output, alive from before the drawing is opened to
// after it is saved.
#pragma once

#include <memory>
#include <optional>
#include "platform/gdi/Gdi.h"
#include "platform/gfx/Colour.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/RasterSurface.h"

class CIMGOpenDwg;
class SurfaceWorker;

// What one converter draws on. Each converter has its own, and hands it with itself to the
// device it is attached to: two drawings converted on two threads never share a surface.
struct ConversionCanvas {
  // The raster surface of the conversion in progress; null outside a raster conversion. The
  // drawing routines draw on it.
  kx::gfx::RasterSurface* sharedGraphics = nullptr;
  // What paints sharedGraphics, set with it: the drawing routines hand it their pixels, and
  // whatever reads or draws on the surface itself drains it first.
  SurfaceWorker* surfaceWorker = nullptr;
  // The discarding metafile context of the converter's batch, handed to the graphics device as
  // "WindowHDC1"; 0 outside a batch.
  kx::gdi::HDC batchMetafileDc = 0;
};

class OutputSurface {
 public:
  // Raster output: takes the surface and makes it the converter's canvas.sharedGraphics.
  // Metafile output: no surface; the converter's metafileDc is already made.
  OutputSurface(CIMGOpenDwg& converter, std::unique_ptr<kx::gfx::RasterSurface> bitmap);
  // Raster output whose surface was made uncleared: readyToDraw() clears it to `background`.
  OutputSurface(CIMGOpenDwg& converter, std::unique_ptr<kx::gfx::RasterSurface> bitmap,
                kx::gfx::Argb background);
  // Releases the surface: the canvas's sharedGraphics emptied, the converter's metafile and saved
  // clips dropped, whether the conversion ended normally or by an exception.
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;
  // A moved-from surface releases nothing.
  OutputSurface(OutputSurface&& other) noexcept;
  OutputSurface& operator=(OutputSurface&&) = delete;

  // The raster surface with everything handed to its worker applied; null for a metafile.
  // Raises what the worker carried.
  kx::gfx::RasterSurface* raster();

  // Before anything is drawn: the surface cleared, if it was made uncleared.
  void readyToDraw();

 private:
  CIMGOpenDwg* converter_;
  std::unique_ptr<kx::gfx::RasterSurface> bitmap_;
  std::optional<kx::gfx::Argb> clearTo_;   // until readyToDraw() clears the surface
  std::unique_ptr<SurfaceWorker> worker_;  // after the bitmap: ends before it
};
