#include "platform/gfx/DecodedPicture.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/PictureSignature.h"

namespace kx::gfx {
namespace {

void checkDecodeBudget(const std::string& path, long long width, long long height,
                       unsigned long long maxPixels) {
  checkPictureSize(width, height, 96.0);
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
      maxPixels) {
    throw GfxError(detail::pictureFailure(
        path, "its " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels are more than the picture being made can show (" +
                  std::to_string(maxPixels) + ")"));
  }
}

}  // namespace

void readPictureSize(const std::string& utf8Path, long long& width, long long& height) {
  const detail::PictureFile file = detail::openPictureFile(utf8Path);
  (void)detail::declaredPicture(utf8Path, file.get(), width, height);
}

void readPictureSize(int descriptor, const std::string& utf8Path, long long& width,
                     long long& height) {
  const detail::PictureFile file = detail::openPictureDescriptor(descriptor);
  (void)detail::declaredPicture(utf8Path, file.get(), width, height);
}

namespace {

struct MemoryStreamCloser {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// The pixels of a loaded picture in a depth the raster services read.
DecodedPicture pictureOfLoaded(detail::Dib loaded, const std::string& utf8Path,
                               unsigned long long maxPixels) {
  const detail::FreeImageApi& fi = detail::freeImage();
  if (!loaded) {
    throw GfxError(detail::pictureFailure(
        utf8Path, detail::damagedPicture(detail::takeFreeImageMessage())));
  }
  checkDecodeBudget(utf8Path, fi.GetWidth(loaded.get()), fi.GetHeight(loaded.get()), maxPixels);
  // Deep colours, greys of 16 bits and the like become 32-bit colour.
  const unsigned depth = fi.GetBPP(loaded.get());
  const bool plain = fi.GetImageType(loaded.get()) == FIT_BITMAP &&
                     (depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 ||
                      depth == 32);
  if (!plain) {
    detail::Dib converted(fi.ConvertTo32Bits(loaded.get()));
    if (!converted) {
      throw GfxError(detail::pictureFailure(
          utf8Path, "its pixel type cannot be converted to 32 bits"));
    }
    loaded = std::move(converted);
  }
  FIBITMAP* dib = loaded.get();
  DecodedPicture picture;
  picture.width = static_cast<int>(fi.GetWidth(dib));
  picture.height = static_cast<int>(fi.GetHeight(dib));
  picture.bitsPerPixel = static_cast<int>(fi.GetBPP(dib));
  picture.pitch = fi.GetPitch(dib);
  const std::size_t needed =
      (static_cast<std::size_t>(picture.width) * picture.bitsPerPixel + 7) / 8;
  if (picture.width <= 0 || picture.height <= 0 || picture.pitch < needed ||
      picture.pitch % 4 != 0) {
    throw GfxError(detail::pictureFailure(utf8Path, detail::damagedPicture("")));
  }
  picture.rows.resize(picture.pitch * static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(picture.rows.data() + picture.pitch * static_cast<std::size_t>(y),
                fi.GetScanLine(dib, y), picture.pitch);
  }
  if (picture.bitsPerPixel <= 8) {
    const unsigned colours = fi.GetColorsUsed(dib);
    const RGBQUAD* palette = fi.GetPalette(dib);
    if (palette && colours > 0 && colours <= 256) {
      picture.palette.resize(std::size_t(colours) * 4);
      for (unsigned i = 0; i < colours; ++i) {
        picture.palette[4 * i] = palette[i].rgbBlue;
        picture.palette[4 * i + 1] = palette[i].rgbGreen;
        picture.palette[4 * i + 2] = palette[i].rgbRed;
        picture.palette[4 * i + 3] = 0;
      }
    }
    if (fi.IsTransparent(dib)) picture.transparentIndex = fi.GetTransparentIndex(dib);
  }
  picture.green6 = picture.bitsPerPixel == 16 && fi.GetGreenMask(dib) == FI16_565_GREEN_MASK;
  picture.dotsPerMetreX = fi.GetDotsPerMeterX(dib);
  picture.dotsPerMetreY = fi.GetDotsPerMeterY(dib);
  return picture;
}

}  // namespace

namespace {

DecodedPicture decodeOpenedPicture(const detail::PictureFile& file, const std::string& utf8Path,
                                   unsigned long long maxPixels) {
  long long declaredWidth = 0, declaredHeight = 0;
  const FREE_IMAGE_FORMAT format =
      detail::declaredPicture(utf8Path, file.get(), declaredWidth, declaredHeight);
  checkDecodeBudget(utf8Path, declaredWidth, declaredHeight, maxPixels);
  return pictureOfLoaded(detail::Dib(detail::loadPictureFile(format, file.get())), utf8Path,
                         maxPixels);
}

}  // namespace

DecodedPicture decodePicture(const std::string& utf8Path, unsigned long long maxPixels) {
  return decodeOpenedPicture(detail::openPictureFile(utf8Path), utf8Path, maxPixels);
}

DecodedPicture decodePicture(int descriptor, const std::string& utf8Path,
                             unsigned long long maxPixels) {
  return decodeOpenedPicture(detail::openPictureDescriptor(descriptor), utf8Path, maxPixels);
}

DecodedPicture decodePictureBytes(std::span<const std::uint8_t> bytes, const std::string& label,
                                  unsigned long long maxPixels) {
  const detail::FreeImageApi& fi = detail::freeImage();
  if (bytes.empty()) throw GfxError(detail::pictureFailure(label, "it holds no bytes"));
  // A read-only stream over the bytes, for the library's handle input.
  std::unique_ptr<std::FILE, MemoryStreamCloser> stream(
      ::fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
  if (!stream) throw GfxError(detail::pictureFailure(label, "it cannot be opened in memory"));
  FreeImageIO io = detail::streamIo();
  const FREE_IMAGE_FORMAT format = detail::pictureFormatOfSignature(
      bytes, bytes.last(std::min(bytes.size(), detail::kPictureSignatureTailBytes)), bytes.size());
  if (format != FIF_UNKNOWN && !detail::pictureFormatIsDecoded(format)) {
    throw GfxError(detail::pictureFailure(label, std::string("pictures of the format ") +
                                                     fi.GetFormatFromFIF(format) +
                                                     " are not supported"));
  }
  if (format == FIF_UNKNOWN || !fi.FIFSupportsReading(format) || !fi.FIFSupportsNoPixels(format))
    throw GfxError(detail::pictureFailure(label, "it is no picture of a format read from memory"));
  if (format == FIF_TIFF && !detail::tiffLayoutIsRead(stream.get())) {
    throw GfxError(detail::pictureFailure(
        label, "its pixel layout (samples a pixel, bits a sample) is not supported"));
  }
  if (format == FIF_TARGA && !detail::targaRunsFit(stream.get())) {
    throw GfxError(detail::pictureFailure(
        label, detail::damagedPicture("a run of its pixels goes beyond the picture")));
  }
  // The declared size first, without a pixel decoded.
  std::rewind(stream.get());
  {
    detail::Dib header(fi.LoadFromHandle(format, &io, detail::handleOf(stream.get()),
                                         FIF_LOAD_NOPIXELS));
    if (!header) {
      throw GfxError(detail::pictureFailure(
          label, detail::damagedPicture(detail::takeFreeImageMessage())));
    }
    checkDecodeBudget(label, fi.GetWidth(header.get()), fi.GetHeight(header.get()), maxPixels);
  }
  std::rewind(stream.get());
  return pictureOfLoaded(
      detail::Dib(fi.LoadFromHandle(format, &io, detail::handleOf(stream.get()), 0)), label,
      maxPixels);
}

}  // namespace kx::gfx
