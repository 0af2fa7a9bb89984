#include "gi/raster/OdRxRasterServicesModule.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>
#include "gi/raster/OdGiBmpFormat.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/raster/OdRxRasterSave.h"
#include "platform/gfx/DecodedPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/PictureReduction.h"
#include "platform/gfx/PngWriter.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRegularFile.h"

namespace {

OdGiRasterImagePtr rasterLoadFailure(OdString* failure, const std::string& why) {
  if (failure) *failure = OdString::fromUtf8(why);
  return OdGiRasterImagePtr();
}

// What a decoded pixel costs at most (four channels of a byte).
constexpr std::uint64_t kBytesPerDecodedPixel = 4;

std::string overMemoryBudget(const OdMemoryClaim& claim) {
  return "the picture needs more memory than the conversion's budget of " +
         std::to_string(claim.limit() >> 20) + " MB leaves";
}

// The decoded pixels of a picture its header declares `width` x `height`, asked of the
// conversion's memory budget before a pixel is decoded; false, with the reason, past it. A
// picture of more than `maxPixels` is decoded reduced to fit them, and asks for those. A size of
// no pixels, or beyond the picture limits, asks nothing: the decoder refuses it with its own
// reason.
bool claimDecodedPixels(long long width, long long height, unsigned long long maxPixels,
                        OdMemoryClaim& claim, std::string& why) {
  if (width <= 0 || height <= 0) return true;
  if (static_cast<unsigned long long>(width) >
      kx::gfx::kMaxPixelCount / static_cast<unsigned long long>(height))
    return true;
  const kx::gfx::PictureSize decoded = kx::gfx::reducedPictureSize(width, height, maxPixels);
  const unsigned long long pixels = static_cast<unsigned long long>(decoded.width) *
                                    static_cast<unsigned long long>(decoded.height);
  if (!claim.grow(pixels * kBytesPerDecodedPixel)) {
    why = overMemoryBudget(claim);
    return false;
  }
  return true;
}

// The width and height a BMP file's first 26 bytes declare (the rows may run top-down: a
// negative height).
void bmpDeclaredSize(const std::vector<OdUInt8>& head, long long& width, long long& height) {
  width = height = 0;
  if (head.size() < 26) return;
  const auto u16 = [&](std::size_t at) { return OdUInt32(head[at]) | OdUInt32(head[at + 1]) << 8; };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (u32(14) >= 40) {
    width = OdInt32(u32(18));
    height = OdInt32(u32(22));
    if (height < 0) height = -height;
  } else {
    width = u16(18);
    height = u16(20);
  }
}

// The whole file of `fd` from its start, its bytes asked of the memory budget by `claim`; false
// when it cannot be read, is larger than `limit` or than the budget leaves.
bool readWholeRasterFile(int fd, unsigned long long limit, std::vector<OdUInt8>& bytes,
                         std::string& why, OdMemoryClaim& claim) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<unsigned long long>(info.st_size) > limit) {
    why = "the file is too large";
    return false;
  }
  if (!claim.grow(static_cast<std::uint64_t>(info.st_size))) {
    why = overMemoryBudget(claim);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return true;
}

// Whether a BMP file its header declares `width` x `height` is read by our own reader: all but
// one of more pixels than `maxPixels` within the picture limits, which the picture library
// decodes reduced to fit them in its helper, whose memory is not the program's.
bool readByOwnBmpReader(long long width, long long height, unsigned long long maxPixels) {
  if (width <= 0 || height <= 0) return true;
  const unsigned long long pixels =
      static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
  return pixels <= maxPixels || pixels > kx::gfx::kMaxPixelCount;
}

OdExGiRasterImagePtr imageOfDecodedPicture(const kx::gfx::DecodedPicture& picture) {
  const bool sixteen = picture.bitsPerPixel == 16;
  OdExGiRasterImagePtr image =
      OdExGiRasterImage::create(OdUInt32(picture.width), OdUInt32(picture.height),
                                sixteen ? 24 : OdUInt32(picture.bitsPerPixel));
  if (image.isNull()) return image;
  const std::size_t rowBytes = image->rowByteSize();
  for (int y = 0; y < picture.height; ++y) {
    const OdUInt8* from = picture.rows.data() + picture.pitch * std::size_t(y);
    OdUInt8* to = image->row(OdUInt32(y));
    if (!sixteen) {
      std::copy(from, from + std::min(rowBytes, picture.pitch), to);
      continue;
    }
    // 5-5-5 or 5-6-5 widened to blue, green, red.
    for (int x = 0; x < picture.width; ++x) {
      const OdUInt32 v = from[2 * x] | OdUInt32(from[2 * x + 1]) << 8;
      const OdUInt32 b = v & 0x1F, g = picture.green6 ? (v >> 5) & 0x3F : (v >> 5) & 0x1F,
                     r = picture.green6 ? v >> 11 : (v >> 10) & 0x1F;
      to[3 * x] = OdUInt8(b * 255 / 31);
      to[3 * x + 1] = OdUInt8(g * 255 / (picture.green6 ? 63 : 31));
      to[3 * x + 2] = OdUInt8(r * 255 / 31);
    }
  }
  image->setPalette(picture.palette);
  image->setTransparentIndex(picture.transparentIndex);
  if (picture.fileWidth > picture.width || picture.fileHeight > picture.height)
    image->setFileSize(OdUInt32(picture.fileWidth), OdUInt32(picture.fileHeight));
  image->setResolution(3, picture.dotsPerMetreX, picture.dotsPerMetreY);
  return image;
}

}  // namespace

// Photoshop files and icons are not among them: on a damaged file the picture library's readers
// of them write beyond their blocks, and a drawing's picture comes from anyone.
OdArray<OdUInt32> ExRasterModule::supportedFormats() const {
  return {odRasterCode("BMP "), odRasterCode("JPEG"), odRasterCode("PNG "), odRasterCode("GIF "),
          odRasterCode("TIFF"), odRasterCode("PCX "), odRasterCode("TGA ")};
}

OdGiRasterImagePtr ExRasterModule::loadRasterImage(const OdString& path,
                                                   unsigned long long maxPixels,
                                                   OdString* failure) const {
  const std::string file = path.toUtf8();
  // Only a regular file is looked at, by the path the search resolved, through no link; its
  // first bytes tell a BMP file, which is read whole from that one descriptor.
  OdFileKind kind = OdFileKind::kMissing;
  const int fd = odOpenResolvedFileForReading(file, &kind);
  if (fd < 0) {
    return rasterLoadFailure(failure, kind == OdFileKind::kNotRegular ? "not a regular file"
                                                                      : "the file cannot be read");
  }
  std::vector<OdUInt8> head(26);
  const ssize_t headBytes = ::pread(fd, head.data(), head.size(), 0);
  head.resize(headBytes > 0 ? std::size_t(headBytes) : 0);
  long long width = 0, height = 0;
  bmpDeclaredSize(head, width, height);
  const bool bmp = head.size() >= 2 && head[0] == 'B' && head[1] == 'M' &&
                   readByOwnBmpReader(width, height, maxPixels);
  // The decoded pixels are asked of the conversion's memory budget before they are decoded, and
  // held from it while the picture lives.
  OdMemoryClaim pixels;
  std::string why;
  std::vector<OdUInt8> bytes;
  OdMemoryClaim fileBytes;
  bool read = false;
  if (bmp) {
    read = claimDecodedPixels(width, height, maxPixels, pixels, why) &&
           readWholeRasterFile(fd, kMaxBmpFileBytes, bytes, why, fileBytes);
  }
  struct ClosesThePictureFile {
    int fd;
    ~ClosesThePictureFile() { ::close(fd); }
  } closer{fd};
  if (bmp) {
    if (!read) return rasterLoadFailure(failure, why);
    OdExGiRasterImagePtr image = odReadBmp(bytes.data(), bytes.size(), maxPixels, &why);
    if (image.isNull()) return rasterLoadFailure(failure, why);
    image->setSourcePath(path);
    image->holdMemory(std::move(pixels));
    return image;
  }
  try {
    // The picture library reads the descriptor checked here, not the path again.
    kx::gfx::readPictureSize(fd, file, width, height);
    if (!claimDecodedPixels(width, height, maxPixels, pixels, why))
      return rasterLoadFailure(failure, why);
    OdExGiRasterImagePtr image = imageOfDecodedPicture(kx::gfx::decodePicture(fd, file, maxPixels));
    if (image.isNull()) return rasterLoadFailure(failure, "a pixel depth that is not read");
    image->setSourceKind(0);
    image->setSourcePath(path);
    image->holdMemory(std::move(pixels));
    return image;
  } catch (const kx::gfx::GfxError& error) {
    return rasterLoadFailure(failure, error.what());
  } catch (const std::bad_alloc&) {
    return rasterLoadFailure(failure, "not enough memory for the picture");
  }
}

OdGiRasterImagePtr ExRasterModule::loadRasterImageFromMemory(const OdUInt8* bytes, std::size_t size,
                                                             unsigned long long maxPixels,
                                                             OdString* failure) const {
  if (bytes == nullptr || size == 0) return rasterLoadFailure(failure, "no picture bytes");
  // The pixels are held from the conversion's memory budget as a file's are: a BMP's asked by
  // its header before decoding, another format's (its header read inside the decoder, within
  // `maxPixels`) once decoded.
  OdMemoryClaim pixels;
  std::string why;
  long long width = 0, height = 0;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    bmpDeclaredSize(std::vector<OdUInt8>(bytes, bytes + std::min<std::size_t>(size, 26)), width,
                    height);
    if (!claimDecodedPixels(width, height, maxPixels, pixels, why))
      return rasterLoadFailure(failure, why);
    OdExGiRasterImagePtr image = odReadBmp(bytes, size, maxPixels, &why);
    if (image.isNull()) return rasterLoadFailure(failure, why);
    image->holdMemory(std::move(pixels));
    return image;
  }
  try {
    OdExGiRasterImagePtr image = imageOfDecodedPicture(
        kx::gfx::decodePictureBytes({bytes, size}, "picture in memory", maxPixels));
    if (image.isNull()) return rasterLoadFailure(failure, "a pixel depth that is not read");
    if (!claimDecodedPixels(image->widthInPixels(), image->heightInPixels(), maxPixels, pixels,
                            why))
      return rasterLoadFailure(failure, why);
    image->holdMemory(std::move(pixels));
    return image;
  } catch (const kx::gfx::GfxError& error) {
    return rasterLoadFailure(failure, error.what());
  } catch (const std::bad_alloc&) {
    return rasterLoadFailure(failure, "not enough memory for the picture");
  }
}

std::vector<OdUInt8> ExRasterModule::convertRasterImage(const OdGiRasterImage& image,
                                                        OdUInt32 formatId,
                                                        const OdUInt32* options) const {
  if (formatId == kOdRasterFormatBmp) return odWriteBmp(image);
  if (formatId != kOdRasterFormatPng) return odRasterFileBytes(image, formatId, options, true);
  OdGiPixelAdjustment asStored;
  asStored.transparent = true;
  OdGiArgbPixels pixels;
  if (!odGiReadArgbPixels(image, asStored, kMaxConvertedPixels, pixels)) return {};
  const kx::gfx::PixelView view{pixels.pixels.data(), int(pixels.width), int(pixels.height),
                                pixels.width, 96.0};
  const bool withAlpha = std::any_of(pixels.pixels.begin(), pixels.pixels.end(),
                                     [](OdUInt32 p) { return (p >> 24) != 0xFF; });
  return kx::gfx::pngBytes(view, withAlpha);
}
