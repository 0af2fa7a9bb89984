// A copy of a rectangle of a picture device's surface as a raster image. The device and its
// views take snapshots through odgiTakeSnapshot; no conversion asks for one.
#pragma once

#include <vector>
#include "gi/raster/OdGiRasterImage.h"

class ExGsGDIVectorizeDevicePDF;
class OdGsViewImpl;

class OdGiSnapshotImageImpl : public OdGiRasterImage {
 public:
  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  OdUInt32 bitsPerPixel() const override { return m_depth; }
  OdUInt32 paletteColorCount() const override { return OdUInt32(m_palette.size()); }
  // OdError_InvalidIndex past the palette.
  OdUInt32 paletteColor(OdUInt32 index) const override;
  OdUInt32 paletteByteSize() const override { return OdUInt32(m_palette.size() * 4); }
  void copyPalette(OdUInt8* bytes) const override;
  // Rows past the image raise OdError_InvalidIndex.
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  const OdUInt8* rowData() const override { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  // The pixel buffer (rows of rowByteSize bytes), for whoever fills the image.
  OdUInt8* pixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
  OdGiPixelLayout pixelLayout() const override { return m_layout; }
  OdUInt32 rowAlignment() const override { return m_alignment; }
  int sourceKind() const override { return 2; }

  // Depth, pixel layout and alignment of another image; its palette when 8 bits or fewer.
  void copyDescription(const OdGiRasterImage& other);
  void setLayout(const OdGiPixelLayout& layout, OdUInt32 alignment);
  // Zero-filled pixels of that size (none while either side is 0); 5 "Invalid input" for a
  // size whose rows would not fit memory bounds.
  void setSize(OdUInt32 width, OdUInt32 height, OdUInt32 depth);
  // Copies `source` line by line to (x, y) onward, clipped to this image. 1- and 4-bit pixels go
  // one by one into their bit or nibble; 8 to 32 bits in runs of bytes; other depths not at all.
  void paste(OdUInt32 x, OdUInt32 y, const OdGiRasterImage& source);

 private:
  std::vector<OdUInt8> m_pixels;
  OdUInt32 m_width = 0;
  OdUInt32 m_height = 0;
  OdUInt32 m_depth = 24;
  OdGiPixelLayout m_layout;
  std::vector<OdUInt32> m_palette;
  OdUInt32 m_alignment = 4;
};

// A snapshot of the device rectangle (x1, y1)-(x2, y2) (corners in any order), limited to the
// device and, with a view, to the view's area. 5 "Invalid input" for a rectangle of no size.
// The GDI layer keeps no pixels, so every pixel of the snapshot comes back as zero, inside the
// device and outside it alike.
OdSmartPtr<OdGiRasterImage> odgiTakeSnapshot(ExGsGDIVectorizeDevicePDF& device,
                                             const OdGsViewImpl* view, long x1, long y1, long x2,
                                             long y2);
