/*
 * Keeps a picture's rows and palette in buffers that clones share. create() fixes the size and
 * zeroes the rows, the caller fills them through row() and setPalette(), and the const methods
 * then read them. Writing through row() after a clone() shows in both pictures, whereas
 * setPalette() puts in a new buffer and leaves the clones alone.
 */
#include "gi/raster/OdGiMemoryRasterImage.h"
#include <algorithm>
#include <cstring>
#include "gi/raster/OdGiRasterImages.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdExGiRasterImagePtr OdExGiRasterImage::create(OdUInt32 width, OdUInt32 height,
                                               OdUInt32 bitsPerPixel, unsigned long long maxBytes) {
  switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return OdExGiRasterImagePtr();
  }
  const unsigned long long rowBytes = odScanLineBytes(width, bitsPerPixel);
  // odScanLineBytes gives 0 when a row does not fit 32 bits, hence the test for 0. The product of
  // two 32-bit values cannot overflow the 64 bits used here.
  if (width == 0 || height == 0 || rowBytes == 0 || rowBytes * height > maxBytes)
    return OdExGiRasterImagePtr();
  auto* image = new OdRxObjectImpl<OdExGiRasterImage>();
  // Held before the pixels are allocated, so the object is released if that throws.
  OdExGiRasterImagePtr held(image, kOdRxObjAttach);
  image->m_width = width;
  image->m_height = height;
  image->m_depth = bitsPerPixel;
  image->m_pixels->assign(static_cast<std::size_t>(rowBytes * height), 0);
  image->m_alphaMode = bitsPerPixel == 32 ? 2 : -1;
  return held;
}

int OdExGiRasterImage::nativeResolution(double& xPerUnit, double& yPerUnit) const {
  xPerUnit = m_xPerUnit;
  yPerUnit = m_yPerUnit;
  return m_unit;
}

void OdExGiRasterImage::setResolution(int unit, double xPerUnit, double yPerUnit) {
  m_unit = unit;
  m_xPerUnit = xPerUnit;
  m_yPerUnit = yPerUnit;
}

OdUInt32 OdExGiRasterImage::paletteColor(OdUInt32 index) const {
  const std::vector<OdUInt8>& p = *m_palette;
  if (std::size_t(index) * 4 + 4 > p.size()) throw OdError(eInvalidIndex);
  const OdUInt8* e = p.data() + std::size_t(index) * 4;
  // Turns the stored blue, green, red order round: the bytes 10 20 30 00 (hex) give 0x00102030,
  // with red 0x30 lowest.
  return OdUInt32(e[2]) | OdUInt32(e[1]) << 8 | OdUInt32(e[0]) << 16 | OdUInt32(e[3]) << 24;
}

void OdExGiRasterImage::copyPalette(OdUInt8* bytes) const {
  // The caller's buffer must hold paletteByteSize() bytes.
  if (bytes && !m_palette->empty()) std::memcpy(bytes, m_palette->data(), m_palette->size());
}

void OdExGiRasterImage::setPalette(const std::vector<OdUInt8>& entries) {
  // A started entry at the end is dropped: 10 bytes keep two entries, 8 bytes.
  std::vector<OdUInt8> kept(entries.begin(),
                            entries.begin() + std::min<std::size_t>(entries.size() / 4, 256) * 4);
  m_palette = std::make_shared<std::vector<OdUInt8>>(std::move(kept));
}

void OdExGiRasterImage::copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount) const {
  if (!bytes || rowCount == 0) return;
  // Subtracting instead of adding keeps the test from wrapping round. With height 10 and first row
  // 8, a count of 3 exceeds the 2 rows left and throws.
  if (firstRow >= m_height || rowCount > m_height - firstRow) throw OdError(eInvalidIndex);
  const std::size_t rowBytes = rowByteSize();
  std::memcpy(bytes, m_pixels->data() + rowBytes * firstRow, rowBytes * rowCount);
}

OdUInt8* OdExGiRasterImage::row(OdUInt32 row) {
  if (row >= m_height) return nullptr;
  return m_pixels->data() + std::size_t(rowByteSize()) * row;
}

OdGiPixelLayout OdExGiRasterImage::pixelLayout() const {
  if (!m_palette->empty()) return odGiBgraLayout();
  switch (m_depth) {
    // Red lies at bit 10, green at 5 and blue at 0, so 0x7C00 is full red; the top bit belongs to
    // no component.
    case 16: return {10, 5, 5, 5, 0, 5, 0, 0, 16};
    case 24: return odGiBgrLayout();
    case 32: return odGiBgraLayout();
    // Depths 1, 4 and 8 without a palette have no component layout, and bitsPerPixel stays 0.
    default: return {};
  }
}

OdRxObjectPtr OdExGiRasterImage::clone() const {
  auto* copy = new OdRxObjectImpl<OdExGiRasterImage>();
  OdRxObjectPtr held(static_cast<OdRxObject*>(copy), kOdRxObjAttach);
  copy->m_width = m_width, copy->m_height = m_height, copy->m_depth = m_depth;
  copy->m_fileWidth = m_fileWidth, copy->m_fileHeight = m_fileHeight;
  copy->m_unit = m_unit, copy->m_xPerUnit = m_xPerUnit, copy->m_yPerUnit = m_yPerUnit;
  copy->m_pixels = m_pixels, copy->m_palette = m_palette;
  // The claim is shared like the pixels, so it lasts until the last picture using them is gone.
  copy->m_memory = m_memory;
  copy->m_sourceKind = m_sourceKind, copy->m_alphaMode = m_alphaMode;
  copy->m_transparentIndex = m_transparentIndex, copy->m_sourcePath = m_sourcePath;
  return held;
}
