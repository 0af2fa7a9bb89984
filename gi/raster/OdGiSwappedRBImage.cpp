/*
 * Wraps another image and answers from it on demand, exchanging red and blue while rows are copied
 * out. The wrapped image is not changed, and nothing is cached, so each copy does the exchange
 * again. The reported layout is exchanged as well, so that it describes the bytes copyRows
 * delivers; direct row access is withheld above 8 bits because those bytes are still in the old
 * order.
 */
#include "gi/raster/OdGiSwappedRBImage.h"
#include <algorithm>
#include <vector>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The cast only satisfies the pointer type: the wrapper calls nothing but reading methods. The
// smart pointer keeps the wrapped image alive as long as the wrapper.
OdGiSwappedRBImage::OdGiSwappedRBImage(const OdGiRasterImage* wrapped)
    : m_wrapped(const_cast<OdGiRasterImage*>(wrapped)) {
  if (m_wrapped.isNull()) throw OdError(eNullObjectPointer);
}

// The buffer must hold paletteByteSize() bytes. An entry of 0x00112233 is written as 11, 22, 33,
// 0.
void OdGiSwappedRBImage::copyPalette(OdUInt8* bytes) const {
  if (!bytes) return;
  const OdUInt32 count = m_wrapped->paletteColorCount();
  for (OdUInt32 i = 0; i < count; ++i) {
    const OdUInt32 value = m_wrapped->paletteColor(i);
    bytes[4 * i] = OdUInt8(value >> 16);
    bytes[4 * i + 1] = OdUInt8(value >> 8);
    bytes[4 * i + 2] = OdUInt8(value);
    bytes[4 * i + 3] = 0;
  }
}

void OdGiSwappedRBImage::copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount) const {
  const OdUInt32 depth = m_wrapped->bitsPerPixel();
  if (depth <= 8) {
    m_wrapped->copyRows(bytes, firstRow, rowCount);
    return;
  }
  if (!bytes || rowCount == 0) return;
  // The shifts count bits within a pixel, so dividing by 8 gives byte offsets: a shift of 16 is
  // byte 2.
  const OdGiPixelLayout layout = m_wrapped->pixelLayout();
  const std::size_t pixelBytes = depth / 8, redByte = layout.redShift / 8,
                    blueByte = layout.blueShift / 8;
  const std::size_t rowBytes = m_wrapped->rowByteSize();
  const std::size_t width = m_wrapped->widthInPixels();
  // A layout whose bytes lie outside the pixel leaves the pixels as they are.
  const bool swaps = redByte < pixelBytes && blueByte < pixelBytes && redByte != blueByte &&
                     width * pixelBytes <= rowBytes;
  // Rows pass through this buffer one at a time and are copied out whole, so padding after the
  // last pixel arrives unchanged.
  std::vector<OdUInt8> row(rowBytes);
  for (OdUInt32 r = 0; r < rowCount; ++r) {
    m_wrapped->copyRows(row.data(), firstRow + r, 1);
    if (swaps)
      for (std::size_t x = 0; x < width; ++x)
        std::swap(row[x * pixelBytes + redByte], row[x * pixelBytes + blueByte]);
    std::copy(row.begin(), row.end(), bytes + rowBytes * r);
  }
}

const OdUInt8* OdGiSwappedRBImage::rowData() const {
  return m_wrapped->bitsPerPixel() > 8 ? nullptr : m_wrapped->rowData();
}

OdGiPixelLayout OdGiSwappedRBImage::pixelLayout() const {
  OdGiPixelLayout layout = m_wrapped->pixelLayout();
  if (!layout.isRgb24() && !layout.isBgr24() && !layout.isRgba32() && !layout.isBgra32()) return {};
  std::swap(layout.redShift, layout.blueShift);
  return layout;
}

OdRxObjectPtr OdGiSwappedRBImage::clone() const { throw OdError(eNotApplicable); }

OdGiRasterImagePtr odGiNewSwappedRBImage(const OdGiRasterImage* image) {
  return OdGiRasterImagePtr(
      static_cast<OdGiRasterImage*>(new OdRxObjectImpl<OdGiSwappedRBImage>(image)), kOdRxObjAttach);
}
