// The pixel memory of a bitmap device: a device-independent bitmap (rows bottom-up, each row
// padded to four bytes, 1 to 32 bits a pixel, a colour table below 16 bits) and the drawing
// surface the device paints on. The surface is 32-bit whatever the bitmap's depth; the bitmap's
// bits are packed from it when the device ends its paint (syncBits), so a reader of the bits sees
// the last finished picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "platform/gdi/Gdi.h"
#include "platform/gfx/RasterSurface.h"

class GsDIBSection {
 public:
  GsDIBSection() = default;
  ~GsDIBSection();
  GsDIBSection(const GsDIBSection&) = delete;
  GsDIBSection& operator=(const GsDIBSection&) = delete;

  // The memory context the bitmap device draws with, made on the first call (0 when none can
  // be made); it lives as long as the section.
  kx::gdi::HDC memoryContext();
  // Makes the bitmap of width × height at `depth` bits a pixel. A bitmap of that size and depth
  // is kept as it is (its pixels too); any other is replaced. 5 "Invalid input" for a size of 0
  // or less or a depth other than 1, 2, 4, 8, 16, 24, 32; 313 "Extended error" when the bitmap
  // cannot be made (a size past the raster limits).
  void create(int width, int height, int depth);
  bool exists() const { return m_surface.has_value(); }
  // 0 without a bitmap.
  int width() const;
  int height() const;
  int depth() const { return exists() ? m_depth : 0; }
  // Bytes of one row: width × depth bits rounded up to whole bytes, then to a multiple of 4.
  std::uint32_t scanLineSize() const;
  static std::uint32_t scanLineSizeFor(int width, int depth);
  // Copies `count` rows from row `first` (bottom-up order). The caller keeps them within the
  // height; rows past it raise OdError_InvalidIndex.
  void copyScanLines(std::uint8_t* destination, std::uint32_t first, std::uint32_t count) const;
  const std::uint8_t* bits() const { return m_bits.empty() ? nullptr : m_bits.data(); }

  // The colour table: one entry per colour (red in the low byte, as palettes are given), kept as
  // blue, green, red and the entry's top byte. Used to pack pixels of 8 bits or fewer.
  void setColorTable(std::span<const std::uint32_t> colours);
  const std::vector<std::uint8_t>& paletteData() const { return m_paletteData; }

  // Restores nothing and forgets the bitmap: the surface and the bits go.
  void releaseBitmap();

  // The surface the device draws on; null without a bitmap.
  kx::gfx::RasterSurface* surface() { return m_surface ? &*m_surface : nullptr; }
  // Packs the surface into the bits at the bitmap's depth.
  void syncBits();

 private:
  std::uint8_t nearestIndex(std::uint32_t argb) const;

  kx::gdi::HDC m_memoryDc = 0;
  std::optional<kx::gfx::RasterSurface> m_surface;
  int m_depth = 0;
  std::vector<std::uint8_t> m_bits;
  std::vector<std::uint8_t> m_paletteData;
};
