#include "devices/OdGiSnapshotImageImpl.h"
#include <algorithm>
#include <cstring>
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 30;

OdGiPixelLayout rgbLayout(OdUInt8 bits) {
  OdGiPixelLayout layout;
  layout.redShift = 16;
  layout.redBits = 8;
  layout.greenShift = 8;
  layout.greenBits = 8;
  layout.blueShift = 0;
  layout.blueBits = 8;
  layout.bitsPerPixel = bits;
  if (bits == 32) {
    layout.alphaShift = 24;
    layout.alphaBits = 8;
  }
  return layout;
}

}  // namespace

OdUInt32 OdGiSnapshotImageImpl::paletteColor(OdUInt32 index) const {
  if (index >= m_palette.size()) odThrowInvalidIndex();
  return m_palette[index];
}

void OdGiSnapshotImageImpl::copyPalette(OdUInt8* bytes) const {
  if (bytes && !m_palette.empty()) std::memcpy(bytes, m_palette.data(), m_palette.size() * 4);
}

void OdGiSnapshotImageImpl::copyRows(OdUInt8* bytes, OdUInt32 firstRow, OdUInt32 rowCount) const {
  if (!bytes || rowCount == 0) return;
  if (firstRow >= m_height || rowCount > m_height - firstRow) odThrowInvalidIndex();
  const std::size_t row = rowByteSize();
  std::memcpy(bytes, m_pixels.data() + row * firstRow, row * rowCount);
}

void OdGiSnapshotImageImpl::copyDescription(const OdGiRasterImage& other) {
  m_depth = other.bitsPerPixel();
  m_layout = other.pixelLayout();
  m_alignment = other.rowAlignment();
  m_palette.clear();
  if (m_depth <= 8)
    for (OdUInt32 i = 0; i < other.paletteColorCount(); ++i)
      m_palette.push_back(other.paletteColor(i));
}

void OdGiSnapshotImageImpl::setLayout(const OdGiPixelLayout& layout, OdUInt32 alignment) {
  m_layout = layout;
  m_alignment = alignment;
}

void OdGiSnapshotImageImpl::setSize(OdUInt32 width, OdUInt32 height, OdUInt32 depth) {
  const OdUInt32 oldWidth = m_width;
  const OdUInt32 oldDepth = m_depth;
  m_width = width;
  m_depth = depth;
  const std::uint64_t bytes = std::uint64_t(rowByteSize()) * height;
  if ((width && !rowByteSize()) || bytes > kMaxBytes) {
    m_width = oldWidth;
    m_depth = oldDepth;
    throw OdError(eInvalidInput);
  }
  m_height = height;
  m_pixels.assign(width && height ? static_cast<std::size_t>(bytes) : 0, 0);
}

void OdGiSnapshotImageImpl::paste(OdUInt32 x, OdUInt32 y, const OdGiRasterImage& source) {
  const OdUInt32 depth = source.bitsPerPixel();
  if (depth != m_depth || x >= m_width || y >= m_height || m_pixels.empty()) return;
  const OdUInt32 width = std::min(source.widthInPixels(), m_width - x);
  const OdUInt32 height = std::min(source.heightInPixels(), m_height - y);
  std::vector<OdUInt8> line(source.rowByteSize());
  const std::size_t row = rowByteSize();
  for (OdUInt32 i = 0; i < height; ++i) {
    source.copyRows(line.data(), i, 1);
    OdUInt8* target = m_pixels.data() + row * (y + i);
    if (depth == 1 || depth == 4) {
      const OdUInt32 perByte = 8 / depth;
      const OdUInt8 mask = depth == 1 ? 0x1 : 0xF;
      for (OdUInt32 k = 0; k < width; ++k) {
        const OdUInt32 from = k;
        const OdUInt32 to = x + k;
        const unsigned fromShift = (perByte - 1 - from % perByte) * depth;
        const unsigned toShift = (perByte - 1 - to % perByte) * depth;
        const OdUInt8 value = OdUInt8(line[from / perByte] >> fromShift & mask);
        OdUInt8& out = target[to / perByte];
        out = OdUInt8((out & ~(mask << toShift)) | value << toShift);
      }
    } else if (depth == 8 || depth == 16 || depth == 24 || depth == 32) {
      const OdUInt32 bytesPerPixel = depth / 8;
      std::memcpy(target + x * bytesPerPixel, line.data(), std::size_t(width) * bytesPerPixel);
    }
  }
}

OdSmartPtr<OdGiRasterImage> odgiTakeSnapshot(ExGsGDIVectorizeDevicePDF& device,
                                             const OdGsViewImpl* view, long x1, long y1, long x2,
                                             long y2) {
  OdSmartPtr<OdGiSnapshotImageImpl> image = OdRxObjectImpl<OdGiSnapshotImageImpl>::createObject();
  // The surface's description: the drawing context's depth, 24-bit without one.
  const int contextDepth = kx::gdi::GetDeviceCaps(device.drawingContext(), kx::gdi::BITSPIXEL);
  const OdUInt32 depth = contextDepth == 32 ? 32 : 24;
  image->setLayout(rgbLayout(static_cast<OdUInt8>(depth)), 4);
  const OdUInt32 width = static_cast<OdUInt32>(x2 > x1 ? x2 - x1 : x1 - x2);
  const OdUInt32 height = static_cast<OdUInt32>(y1 > y2 ? y1 - y2 : y2 - y1);
  if (width == 0 || height == 0) throw OdError(eInvalidInput);
  image->setSize(width, height, depth);
  // The region inside the device (and the view) would be copied from the drawing context here;
  // this platform's contexts keep no pixels, so it stays zero like the rest.
  (void)view;
  return OdSmartPtr<OdGiRasterImage>(image.get());
}
