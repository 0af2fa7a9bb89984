// The drawing routines of the bitmap device: what the picture device hands the converter, this
// device paints itself into its own bitmap (GsDIBSection), through the same surface painter, so
// a drawing comes out with the same pixels. Colours are drawn as the device gives them (no
// colour mode, no pen table): a pen is its lineweight at the device's resolution, one pixel at
// least.
#pragma once

#include <vector>
#include "devices/ExConverterRoutines.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RasterSurface.h"

class ExDIBDrawingRoutines : public ExConverterRoutines {
 public:
  // The surface to draw on (null: every routine draws nothing) and its saved clips dropped.
  void setSurface(kx::gfx::RasterSurface* surface);
  kx::gfx::RasterSurface* surface() const { return m_surface; }
  // The device palette: colour indexes read from it (red in the low byte).
  void setPalette(std::vector<std::uint32_t> palette) { m_palette = std::move(palette); }
  void setBackground(std::uint32_t colorRef) { m_background = colorRef & 0xFFFFFFu; }
  // Resolution in dots per inch; 0 or less leaves every pen one pixel wide.
  void setResolution(double dotsPerInch) { m_pixelsPerMm = dotsPerInch / 25.4; }

  std::uint32_t aciColor(std::uint16_t index) const override;
  int colorMode() const override { return 0; }
  double pixelsPerMillimetre() const override { return m_pixelsPerMm; }

  void drawPolyline(std::span<const DevicePoint> points) override;
  void drawExtrudedPolyline(std::span<const DevicePoint> points,
                            const DevicePoint& extrusion) override;
  void drawPolygonOutline(std::span<const DevicePoint> points) override;
  void fillPolygon(std::span<const DevicePoint> points) override;
  void fillBackgroundPolygon(std::span<const DevicePoint> points) override;
  void fillDevicePolygon(std::span<const DevicePointI> points) override;
  int saveClip() override;
  void clipToPolygons(std::span<const DevicePointI> points, std::span<const int> loopCounts,
                      bool clip) override;
  int resetClip() override;
  void drawRasterImage(const DeviceRasterImage& image) override;
  // A picture that only names its file is not searched for: the device has no drawing folder.
  void notePicture(const COleDataCentent&) override {}

  // Primitives that reached the bitmap since the surface was set.
  std::size_t primitivesDrawn() const { return m_drawn; }

 private:
  kx::gfx::Pen pen() const;
  template <class Point>
  void fillWithColour(std::span<const Point> points);
  kx::gfx::Argb colour() const;

  kx::gfx::RasterSurface* m_surface = nullptr;
  std::vector<kx::gfx::ClipRegion> m_savedClips;
  std::vector<std::uint32_t> m_palette;
  std::uint32_t m_background = 0;
  double m_pixelsPerMm = 0.0;
  std::size_t m_drawn = 0;
};
