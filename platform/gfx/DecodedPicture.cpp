#include "platform/gfx/DecodedPicture.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureHelper.h"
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
  detail::PictureFile file;
  detail::pictureSizeByHelper(detail::pictureFileForHelper(utf8Path, file), utf8Path, width,
                              height);
}

void readPictureSize(int descriptor, const std::string& utf8Path, long long& width,
                     long long& height) {
  detail::pictureSizeByHelper(descriptor, utf8Path, width, height);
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
    detail::Dib converted = detail::convertTo32Bits(loaded.get());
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

DecodedPicture decodePicture(const std::string& utf8Path, unsigned long long maxPixels) {
  detail::PictureFile file;
  return detail::decodedPictureByHelper(detail::pictureFileForHelper(utf8Path, file), utf8Path,
                                        maxPixels);
}

DecodedPicture decodePicture(int descriptor, const std::string& utf8Path,
                             unsigned long long maxPixels) {
  return detail::decodedPictureByHelper(descriptor, utf8Path, maxPixels);
}

DecodedPicture decodePictureBytes(std::span<const std::uint8_t> bytes, const std::string& label,
                                  unsigned long long maxPixels) {
  if (bytes.empty()) throw GfxError(detail::pictureFailure(label, "it holds no bytes"));
  return detail::decodedPictureBytesByHelper(bytes, label, maxPixels);
}

namespace detail {

DecodedPicture decodedPictureHere(std::FILE* file, const std::string& utf8Path,
                                  unsigned long long maxPixels) {
  long long declaredWidth = 0, declaredHeight = 0;
  const FREE_IMAGE_FORMAT format = declaredPicture(utf8Path, file, declaredWidth, declaredHeight);
  checkDecodeBudget(utf8Path, declaredWidth, declaredHeight, maxPixels);
  const int orientation = taggedOrientation(format, file);
  return pictureOfLoaded(orientedAsTagged(orientation, Dib(loadPictureFile(format, file))),
                         utf8Path, maxPixels);
}

DecodedPicture decodedPictureBytesHere(std::span<const std::uint8_t> bytes,
                                       const std::string& label, unsigned long long maxPixels) {
  const FreeImageApi& fi = freeImage();
  if (bytes.empty()) throw GfxError(pictureFailure(label, "it holds no bytes"));
  // A read-only stream over the bytes, for the library's handle input.
  std::unique_ptr<std::FILE, MemoryStreamCloser> stream(
      ::fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
  if (!stream) throw GfxError(pictureFailure(label, "it cannot be opened in memory"));
  FreeImageIO io = streamIo();
  const FREE_IMAGE_FORMAT format = pictureFormatOfSignature(
      bytes, bytes.last(std::min(bytes.size(), kPictureSignatureTailBytes)), bytes.size());
  if (const std::string refusal = format == FIF_UNKNOWN ? "" : pictureRefusal(format, stream.get());
      !refusal.empty())
    throw GfxError(pictureFailure(label, refusal));
  if (format == FIF_UNKNOWN || !fi.FIFSupportsReading(format) || !fi.FIFSupportsNoPixels(format))
    throw GfxError(pictureFailure(label, "it is no picture of a format read from memory"));
  // The declared size first, without a pixel decoded.
  std::rewind(stream.get());
  {
    Dib header(fi.LoadFromHandle(format, &io, handleOf(stream.get()), FIF_LOAD_NOPIXELS));
    if (!header) throw GfxError(pictureFailure(label, damagedPicture(takeFreeImageMessage())));
    checkDecodeBudget(label, fi.GetWidth(header.get()), fi.GetHeight(header.get()), maxPixels);
  }
  const int orientation = taggedOrientation(format, stream.get());
  std::rewind(stream.get());
  return pictureOfLoaded(
      orientedAsTagged(orientation, Dib(fi.LoadFromHandle(format, &io, handleOf(stream.get()), 0))),
      label, maxPixels);
}

}  // namespace detail

}  // namespace kx::gfx
