// The bitmap device's picture as a raster image: the rows, palette and depth of its bitmap
// (GsDIBSection) as they stand after the last update. It shares the bitmap, so it stays valid
// after the device is gone.
#pragma once

#include <memory>
#include "devices/GsDIBSection.h"
#include "gi/raster/OdGiRasterImage.h"

class ExGsDIBRasterImage : public OdGiRasterImage {
 public:
  void setBitmap(std::shared_ptr<const GsDIBSection> bitmap) { m_bitmap = std::move(bitmap); }

  // 0 by 0 before the first update.
  OdUInt32 widthInPixels() const override;
  OdUInt32 heightInPixels() const override;
  OdUInt32 bitsPerPixel() const override;
  OdUInt32 paletteColorCount() const override;
  // Red in the low byte, then green, blue and the entry's flags; OdError_InvalidIndex past the
  // palette.
  OdUInt32 paletteColor(OdUInt32 index) const override;
  OdUInt32 paletteByteSize() const override;
  void copyPalette(OdUInt8* bytes) const override;
  OdUInt32 rowByteSize() const override;
  void copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount = 1) const override;
  const OdUInt8* rowData() const override;
  // Red at bit 16, green at 8, blue at 0, 8 bits each (5 each at 16 bits; palette indexes at 8
  // bits or fewer).
  OdGiPixelLayout pixelLayout() const override;
  OdUInt32 rowAlignment() const override { return 4; }

 private:
  std::shared_ptr<const GsDIBSection> m_bitmap;
};
