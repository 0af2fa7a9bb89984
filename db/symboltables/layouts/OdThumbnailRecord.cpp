/*
 * Turns a layout's preview picture from PNG into a headerless bitmap and back, using the raster
 * services module for the decoding and encoding. Towards the bitmap, the PNG is decoded, passed
 * through BMP, and its header, palette and rows are written out by hand. Towards PNG, a file
 * header is computed and put in front of the stored bitmap so that the services can load it as a
 * BMP file. Both directions empty the target first and the source last, so a failure in between
 * leaves the source intact.
 */
#include "db/symboltables/layouts/OdThumbnailRecord.h"
#include <cstdint>
#include "gi/raster/OdGiRasterProcessing.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxModule.h"

namespace {

// This is both the space kept before the palette and the value written into the header's own size
// field.
constexpr std::size_t kBitmapInfoHeaderSize = 40;
constexpr std::size_t kBmpFileHeaderSize = 14;

// The raster services, or null when the module cannot be loaded; a module of that name that
// is something else is an error.
OdSmartPtr<OdRxRasterServices> thumbnailRasterServices() {
  OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"RxRasterServices", true);
  if (module.isNull()) return OdSmartPtr<OdRxRasterServices>();
  OdSmartPtr<OdRxRasterServices> services = OdRxRasterServices::cast(module.get());
  if (services.isNull()) throw OdError_NotThatKindOfClass();
  return services;
}

// Writes the lowest byte first, as bitmap headers need on any machine: 40 in 4 bytes becomes 0x28,
// 0, 0, 0.
void putThumbnailWord(std::vector<OdUInt8>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(OdUInt8(value >> (8 * i)));
}

// Reverses putThumbnailWord. Nothing is checked here, so the caller must know that at + size lies
// within the bytes.
std::uint32_t thumbnailWordAt(const std::vector<OdUInt8>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

}  // namespace

bool OdThumbnailRecord::convertPngToDib() {
  if (png.empty()) return false;
  dib.clear();
  OdSmartPtr<OdRxRasterServices> services = thumbnailRasterServices();
  if (services.isNull() || !services->isFormatSupported(kOdRasterFormatPng)) return false;
  OdGiRasterImagePtr decoded =
      services->loadRasterImageFromMemory(png.data(), png.size(), kThumbnailMaxPixels);
  if (decoded.isNull()) return false;
  // Through BMP and back: the picture in the depth, palette and row layout a bitmap keeps.
  const std::vector<OdUInt8> bmp = services->convertRasterImage(*decoded, kOdRasterFormatBmp);
  if (bmp.empty()) return false;
  OdGiRasterImagePtr image =
      services->loadRasterImageFromMemory(bmp.data(), bmp.size(), kThumbnailMaxPixels);
  if (image.isNull()) return false;
  const std::uint32_t paletteBytes = image->paletteByteSize();
  const std::size_t rowBytes = image->rowByteSize();
  const std::size_t rows = rowBytes * image->heightInPixels();
  std::vector<OdUInt8> out;
  out.reserve(kBitmapInfoHeaderSize + paletteBytes + rows);
  putThumbnailWord(out, kBitmapInfoHeaderSize, 4);
  putThumbnailWord(out, image->widthInPixels(), 4);
  putThumbnailWord(out, image->heightInPixels(), 4);
  putThumbnailWord(out, 1, 2);  // planes
  putThumbnailWord(out, image->bitsPerPixel(), 2);
  putThumbnailWord(out, 0, 4);  // uncompressed
  putThumbnailWord(out, std::uint32_t(rows), 4);
  for (int unused = 0; unused < 4; ++unused) putThumbnailWord(out, 0, 4);  // resolutions, colours
  // The fields above fill exactly 40 bytes (4+4+4+2+2+4+4 and four times 4), so this adds zeroed
  // room for the palette and the rows, which are then copied in place.
  out.resize(kBitmapInfoHeaderSize + paletteBytes + rows);
  if (paletteBytes > 0) image->copyPalette(out.data() + kBitmapInfoHeaderSize);
  if (rows > 0)
    image->copyRows(out.data() + kBitmapInfoHeaderSize + paletteBytes, 0, image->heightInPixels());
  dib = std::move(out);
  png.clear();
  return true;
}

bool OdThumbnailRecord::convertDibToPng() {
  if (dib.empty()) return false;
  png.clear();
  OdSmartPtr<OdRxRasterServices> services = thumbnailRasterServices();
  if (services.isNull() || !services->isFormatSupported(kOdRasterFormatBmp)) return false;
  // The last field read below is the bit depth in bytes 14 and 15, so 16 bytes are enough for the
  // reads.
  if (dib.size() < 16) return false;
  const std::uint64_t headerSize = thumbnailWordAt(dib, 0, 4);
  const std::int64_t width = std::int32_t(thumbnailWordAt(dib, 4, 4));
  // Read as signed because a negative height marks rows stored top down. Held in 64 bits, even the
  // lowest 32-bit value can be negated below.
  const std::int64_t height = std::int32_t(thumbnailWordAt(dib, 8, 4));
  const std::uint32_t bits = thumbnailWordAt(dib, 14, 2);
  if (width <= 0 || bits == 0 || bits > 32) return false;
  // A bitmap of 8 bits or fewer is taken to carry its full palette, whatever it says it uses.
  const std::uint64_t rowBytes = ((std::uint64_t(width) * bits + 31) / 32) * 4;
  // A palette entry takes 4 bytes: 8 bits give 4 << 8 = 1024 bytes, 4 bits give 64.
  const std::uint64_t paletteBytes = bits <= 8 ? 4ull << bits : 0;
  const std::uint64_t pixelOffset = kBmpFileHeaderSize + headerSize + paletteBytes;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, so 32 bytes. Five such rows
  // after an offset of 14 + 40 make a file of 214 bytes.
  const std::uint64_t fileSize =
      pixelOffset + rowBytes * std::uint64_t(height < 0 ? -height : height);
  // The size field of a BMP file header has 32 bits, so a larger sum could not be written.
  if (fileSize > 0xFFFFFFFFull) return false;
  std::vector<OdUInt8> bmp{'B', 'M'};
  bmp.reserve(kBmpFileHeaderSize + dib.size());
  putThumbnailWord(bmp, std::uint32_t(fileSize), 4);
  putThumbnailWord(bmp, 0, 4);
  putThumbnailWord(bmp, std::uint32_t(pixelOffset), 4);
  bmp.insert(bmp.end(), dib.begin(), dib.end());
  OdGiRasterImagePtr image =
      services->loadRasterImageFromMemory(bmp.data(), bmp.size(), kThumbnailMaxPixels);
  if (image.isNull()) return false;
  std::vector<OdUInt8> out = services->convertRasterImage(*image, kOdRasterFormatPng);
  if (out.empty()) return false;
  png = std::move(out);
  dib.clear();
  return true;
}
