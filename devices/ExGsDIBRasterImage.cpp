/*
 * Answers raster image queries straight from the shared bitmap and stores no copy, so the answers
 * follow the bitmap's present state. Without a bitmap, sizes and counts are 0 and the row pointer
 * is null, while asking for a palette colour or for rows throws.
 */
#include "devices/ExGsDIBRasterImage.h"
#include <algorithm>
#include "platform/kernel/OdError.h"

OdUInt32 ExGsDIBRasterImage::widthInPixels() const {
  return m_bitmap ? OdUInt32(m_bitmap->width()) : 0;
}
OdUInt32 ExGsDIBRasterImage::heightInPixels() const {
  return m_bitmap ? OdUInt32(m_bitmap->height()) : 0;
}
OdUInt32 ExGsDIBRasterImage::bitsPerPixel() const {
  return m_bitmap ? OdUInt32(m_bitmap->depth()) : 0;
}
OdUInt32 ExGsDIBRasterImage::paletteByteSize() const {
  return m_bitmap ? OdUInt32(m_bitmap->paletteData().size()) : 0;
}
// Four bytes an entry: 1024 bytes make 256 colours.
OdUInt32 ExGsDIBRasterImage::paletteColorCount() const { return paletteByteSize() / 4; }

OdUInt32 ExGsDIBRasterImage::paletteColor(OdUInt32 index) const {
  // Without a bitmap the count is 0, so any index throws before m_bitmap is used.
  if (index >= paletteColorCount()) throw OdError_InvalidIndex();
  const OdUInt8* entry = m_bitmap->paletteData().data() + std::size_t(index) * 4;
  // Entries are stored blue first and the result has red lowest: bytes 10 20 30 00 (hex) become
  // 0x00102030.
  return OdUInt32(entry[2]) | OdUInt32(entry[1]) << 8 | OdUInt32(entry[0]) << 16 |
         OdUInt32(entry[3]) << 24;
}

// The caller's buffer must hold paletteByteSize() bytes.
void ExGsDIBRasterImage::copyPalette(OdUInt8* bytes) const {
  if (!m_bitmap) return;
  std::copy(m_bitmap->paletteData().begin(), m_bitmap->paletteData().end(), bytes);
}

OdUInt32 ExGsDIBRasterImage::rowByteSize() const { return m_bitmap ? m_bitmap->scanLineSize() : 0; }

void ExGsDIBRasterImage::copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount) const {
  if (!m_bitmap) throw OdError_InvalidIndex();
  m_bitmap->copyScanLines(bytes, firstRow, rowCount);
}

const OdUInt8* ExGsDIBRasterImage::rowData() const { return m_bitmap ? m_bitmap->bits() : nullptr; }

OdGiPixelLayout ExGsDIBRasterImage::pixelLayout() const {
  OdGiPixelLayout layout;
  const OdUInt32 depth = bitsPerPixel();
  layout.bitsPerPixel = static_cast<OdUInt8>(depth);
  if (depth <= 8) return layout;  // indexes into the palette
  // Five bits a channel: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
  if (depth == 16) {
    layout.redShift = 10, layout.redBits = 5;
    layout.greenShift = 5, layout.greenBits = 5;
    layout.blueBits = 5;
    return layout;
  }
  layout.redShift = 16, layout.redBits = 8;
  layout.greenShift = 8, layout.greenBits = 8;
  layout.blueShift = 0, layout.blueBits = 8;
  return layout;
}
