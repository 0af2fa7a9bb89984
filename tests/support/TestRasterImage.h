// A raster image of a given size and depth without pixels, for tests of what is drawn around
// images. Not reference counted: make it on the stack and keep it alive while it is drawn.
#pragma once

#include "gi/raster/OdGiRasterImage.h"
#include "platform/kernel/OdRxObjectImpl.h"

class KxTestRasterImage : public OdStaticRxObject<OdGiRasterImage> {
 public:
  KxTestRasterImage(OdUInt32 width, OdUInt32 height, OdUInt32 bitsPerPixel)
      : m_width(width), m_height(height), m_depth(bitsPerPixel) {}
  OdUInt32 widthInPixels() const override { return m_width; }
  OdUInt32 heightInPixels() const override { return m_height; }
  OdUInt32 bitsPerPixel() const override { return m_depth; }
  OdUInt32 paletteColorCount() const override { return 0; }
  OdUInt32 paletteColor(OdUInt32) const override { return 0; }
  OdUInt32 paletteByteSize() const override { return 0; }
  void copyPalette(OdUInt8*) const override {}
  void copyRows(OdUInt8*, OdUInt32, OdUInt32) const override {}
  const OdUInt8* rowData() const override { return nullptr; }
  OdGiPixelLayout pixelLayout() const override { return {}; }
  OdUInt32 rowAlignment() const override { return 4; }

 private:
  OdUInt32 m_width, m_height, m_depth;
};
