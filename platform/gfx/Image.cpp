#include "platform/gfx/Image.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureHelper.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/PictureReduction.h"
#include "platform/gfx/PictureSignature.h"

namespace kx::gfx {
namespace {

std::uint32_t premultiply(Argb c) {
  const std::uint32_t a = alphaOf(c);
  if (a == 0xFF) return c;
  const auto channel = [a](std::uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (channel(redOf(c)) << 16) | (channel(greenOf(c)) << 8) | channel(blueOf(c));
}

// A file's own resolution, or the screen's 96 DPI when it states none or an absurd one (it
// only matters for saving the picture again; drawing scales it to a rectangle anyway).
double dpiOf(FIBITMAP* dib) {
  const double dpi = detail::freeImage().GetDotsPerMeterX(dib) * 0.0254;
  return dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : 96.0;
}

std::string failure(const std::string& path, const std::string& reason) {
  return "cannot read picture \"" + path + "\": " + reason;
}

std::string damaged(const std::string& detail) {
  return detail.empty() ? "the file is damaged" : "the file is damaged (" + detail + ")";
}

// The size FreeImage will decode a GIF file at: its logical screen and its first image, each
// of which can be up to 65535 pixels square whatever the file's length.
std::pair<long long, long long> gifSize(const std::string& path, std::FILE* file) {
  const auto bad = [&path]() {
    return GfxError(failure(path, "the file is damaged (not a whole GIF header)"));
  };
  std::rewind(file);
  const auto read = [&](unsigned char* to, std::size_t n) {
    if (std::fread(to, 1, n, file) != n) throw bad();
  };
  const auto skip = [&](long n) {
    if (std::fseek(file, n, SEEK_CUR) != 0) throw bad();
  };
  unsigned char header[13];
  read(header, sizeof header);
  long long width = header[6] | header[7] << 8, height = header[8] | header[9] << 8;
  if (header[10] & 0x80) skip(3L << ((header[10] & 7) + 1));  // global colour table
  for (;;) {
    unsigned char introducer = 0;
    read(&introducer, 1);
    if (introducer == 0x2C) {  // the first image
      unsigned char descriptor[9];
      read(descriptor, sizeof descriptor);
      width = std::max<long long>(width, descriptor[4] | descriptor[5] << 8);
      height = std::max<long long>(height, descriptor[6] | descriptor[7] << 8);
      return {width, height};
    }
    if (introducer != 0x21) throw bad();  // only extensions may come before it
    skip(1);                              // the extension's label
    for (unsigned char blockSize = 0;;) {
      read(&blockSize, 1);
      if (blockSize == 0) break;
      skip(blockSize);
    }
  }
}

// The format told from the file's first and last bytes (PictureSignature.h).
FREE_IMAGE_FORMAT pictureFormatOfFile(std::FILE* file) {
  std::uint8_t head[detail::kPictureSignatureHeadBytes];
  const std::size_t headBytes = std::fread(head, 1, sizeof head, file);
  std::uint8_t tail[detail::kPictureSignatureTailBytes];
  std::size_t tailBytes = 0;
  if (std::fseek(file, -long(sizeof tail), SEEK_END) == 0)
    tailBytes = std::fread(tail, 1, sizeof tail, file);
  const long fileBytes = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  if (fileBytes < 0) return FIF_UNKNOWN;
  return detail::pictureFormatOfSignature({head, headBytes}, {tail, tailBytes},
                                          static_cast<unsigned long long>(fileBytes));
}

}  // namespace

Image::Image(int width, int height, double dpi, std::vector<std::uint32_t> premultipliedPixels)
    : width_(width), height_(height), dpi_(dpi), pixels_(std::move(premultipliedPixels)) {
  checkPictureSize(width, height, dpi);
  if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw GfxError("picture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels given " + std::to_string(pixels_.size()) + " pixel values");
  }
}

Image Image::filled(int width, int height, double dpi, Argb colour) {
  checkPictureSize(width, height, dpi);
  return Image(
      width, height, dpi,
      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                 premultiply(colour)));
}

PixelView Image::view() const {
  return PixelView{pixels_.data(), width_, height_, static_cast<std::size_t>(width_), dpi_};
}

namespace detail {

FREE_IMAGE_FORMAT declaredPicture(const std::string& utf8Path, std::FILE* file, long long& width,
                                  long long& height) {
  ensureFreeImage();
  takeFreeImageMessage();
  const FREE_IMAGE_FORMAT format = file ? pictureFormatOfFile(file) : FIF_UNKNOWN;
  if (format == FIF_UNKNOWN || !freeImage().FIFSupportsReading(format)) {
    throw GfxError(failure(utf8Path, "not a picture file of a known format, or not readable"));
  }
  if (const std::string refusal = pictureRefusal(format, file); !refusal.empty())
    throw GfxError(failure(utf8Path, refusal));
  // The size from the header alone, before any pixel is decoded. FreeImage reads headers alone
  // for most formats; GIF's size we read ourselves; a format whose size cannot be known first
  // is not loaded at all (its decoder could allocate without bound).
  if (freeImage().FIFSupportsNoPixels(format)) {
    Dib header(loadPictureFile(format, file, FIF_LOAD_NOPIXELS));
    if (!header) throw GfxError(failure(utf8Path, damaged(takeFreeImageMessage())));
    width = freeImage().GetWidth(header.get());
    height = freeImage().GetHeight(header.get());
    // A picture that its tag turns a quarter stands the other way round once decoded.
    if (const int orientation = taggedOrientation(format, file);
        orientation >= 5 && orientation <= 8)
      std::swap(width, height);
  } else if (format == FIF_GIF) {
    std::tie(width, height) = gifSize(utf8Path, file);
  } else {
    throw GfxError(failure(utf8Path, std::string("pictures of the format ") +
                                         freeImage().GetFormatFromFIF(format) +
                                         " are not supported"));
  }
  std::rewind(file);
  return format;
}

std::string pictureFailure(const std::string& path, const std::string& reason) {
  return failure(path, reason);
}

std::string damagedPicture(const std::string& detail) { return damaged(detail); }

void pictureSizeHere(std::FILE* file, const std::string& label, long long& width,
                     long long& height) {
  (void)declaredPicture(label, file, width, height);
}

Image imageHere(std::FILE* file, const std::string& utf8Path, unsigned long long maxPixels) {
  long long declaredWidth = 0, declaredHeight = 0;
  const FREE_IMAGE_FORMAT format = declaredPicture(utf8Path, file, declaredWidth, declaredHeight);
  checkPictureSize(declaredWidth, declaredHeight, 96.0);

  const int orientation = taggedOrientation(format, file);
  const int flags = reducingLoadFlags(format, declaredWidth, declaredHeight, maxPixels);
  Dib loaded = orientedAsTagged(orientation, Dib(loadPictureFile(format, file, flags)));
  if (!loaded) throw GfxError(failure(utf8Path, damaged(takeFreeImageMessage())));
  const long long width = freeImage().GetWidth(loaded.get());
  const long long height = freeImage().GetHeight(loaded.get());
  checkPictureSize(width, height, 96.0);
  // Pixels its decoder scaled down are as many to the inch fewer than its file's.
  double dpi = dpiOf(loaded.get());
  if (flags != 0) dpi = std::max(kMinDpi, dpi * width / double(declaredWidth));

  const PictureSize reduced = reducedPictureSize(width, height, maxPixels);
  if (reduced.width < width || reduced.height < height) {
    std::vector<std::uint32_t> pixels =
        averagedPixelsOf(loaded.get(), reduced.width, reduced.height);
    if (pixels.empty())
      throw GfxError(failure(utf8Path, "its pixel type cannot be converted to 32 bits"));
    for (std::uint32_t& pixel : pixels) pixel = premultiply(pixel);
    // The same picture over fewer pixels: as many of them to the inch fewer.
    dpi = std::max(kMinDpi, dpi * reduced.width / double(width));
    return Image(reduced.width, reduced.height, dpi, std::move(pixels));
  }

  Dib rgba = convertTo32Bits(loaded.get());
  if (!rgba) throw GfxError(failure(utf8Path, "its pixel type cannot be converted to 32 bits"));
  loaded.reset();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (long long y = 0; y < height; ++y) {
    // FreeImage keeps the bottom row first.
    const BYTE* line = freeImage().GetScanLine(rgba.get(), static_cast<int>(height - 1 - y));
    std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y * width);
    for (long long x = 0; x < width; ++x) {
      const BYTE* p = line + 4 * x;
      out[x] = premultiply(
          makeArgb(p[FI_RGBA_ALPHA], p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE]));
    }
  }
  return Image(static_cast<int>(width), static_cast<int>(height), dpi, std::move(pixels));
}

}  // namespace detail

Image loadImage(const std::string& utf8Path, unsigned long long maxPixels) {
  detail::PictureFile file;
  return detail::imageByHelper(detail::pictureFileForHelper(utf8Path, file), utf8Path, maxPixels);
}

}  // namespace kx::gfx
