/*
 * Copies a caller's rows, palette and resolution into a FreeImage bitmap and has that library save
 * it into a growing byte buffer. encodePictureAtDepth checks format, depth, size and row storage
 * before dibOfPicture runs, because the copy itself tests none of them. The callbacks share one
 * EncodedBytes through the handle, so a write lands wherever the last read, write or seek left the
 * position. Failures found here leave as GfxError, and the buffer is moved out only after a
 * successful save.
 */
#include "platform/gfx/PictureAtDepthEncoder.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"

namespace kx::gfx {
namespace {

using detail::Dib;

bool isWrittenFormat(int format) {
  switch (format) {
    case FIF_BMP:
    case FIF_JPEG:
    case FIF_PNG:
    case FIF_TARGA:
    case FIF_TIFF:
    case FIF_GIF:
      return true;
    default:
      return false;
  }
}

// The bytes of the file the encoder writes, grown as it writes and seeks (the TIFF writer goes
// back to patch its directory offsets).
struct EncodedBytes {
  std::vector<std::uint8_t> bytes;
  std::size_t position = 0;
};

// Hands out whole items only: with 10 bytes left and a size of 4 it copies 2 items and moves on 8.
// The early return keeps the division from a zero size and the subtraction from wrapping after a
// seek past the end.
unsigned DLL_CALLCONV readEncoded(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  auto& out = *static_cast<EncodedBytes*>(handle);
  if (size == 0 || out.position >= out.bytes.size()) return 0;
  const std::size_t items = std::min<std::size_t>(count, (out.bytes.size() - out.position) / size);
  std::memcpy(buffer, out.bytes.data() + out.position, items * size);
  out.position += items * size;
  return static_cast<unsigned>(items);
}

unsigned DLL_CALLCONV writeEncoded(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  auto& out = *static_cast<EncodedBytes*>(handle);
  const std::size_t n = std::size_t(size) * count;
  // Grows only past the end, so rewriting 4 bytes at position 4 of a 10-byte file keeps its length
  // at 10; a gap left by seeking beyond the end fills with zeros.
  if (out.bytes.size() < out.position + n) out.bytes.resize(out.position + n);
  std::memcpy(out.bytes.data() + out.position, buffer, n);
  out.position += n;
  return count;
}

int DLL_CALLCONV seekEncoded(fi_handle handle, long offset, int origin) {
  auto& out = *static_cast<EncodedBytes*>(handle);
  const long long base = origin == SEEK_SET   ? 0
                         : origin == SEEK_CUR ? static_cast<long long>(out.position)
                                              : static_cast<long long>(out.bytes.size());
  const long long target = base + offset;
  if (target < 0) return -1;
  out.position = static_cast<std::size_t>(target);
  return 0;
}

long DLL_CALLCONV tellEncoded(fi_handle handle) {
  return static_cast<long>(static_cast<EncodedBytes*>(handle)->position);
}

Dib dibOfPicture(const PictureAtDepth& picture) {
  const detail::FreeImageApi& fi = detail::freeImage();
  // 16 bits a pixel can mean 5-5-5 or 5-6-5 to the library, so the masks say which; other depths
  // pass 0.
  const unsigned red = picture.bitsPerPixel == 16 ? FI16_555_RED_MASK : 0,
                 green = picture.bitsPerPixel == 16 ? FI16_555_GREEN_MASK : 0,
                 blue = picture.bitsPerPixel == 16 ? FI16_555_BLUE_MASK : 0;
  Dib dib(fi.Allocate(picture.width, picture.height, picture.bitsPerPixel, red, green, blue));
  if (!dib) {
    throw GfxError("not enough memory for a picture of " + std::to_string(picture.width) + " x " +
                   std::to_string(picture.height) + " pixels");
  }
  // The library pads rows to 4 bytes and the caller's pitch may differ: for 3 pixels of 24 bits
  // its pitch is 12, so a caller's 9 copies 9 and 16 copies 12.
  const std::size_t copied = std::min<std::size_t>(picture.pitch, fi.GetPitch(dib.get()));
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(fi.GetScanLine(dib.get(), y), picture.rows.data() + picture.pitch * std::size_t(y),
                copied);
  // 1-, 4- and 8-bit pictures come with a grey ramp; a palette of the picture's own replaces as
  // many entries as both hold.
  if (RGBQUAD* entries = fi.GetPalette(dib.get()); entries && !picture.palette.empty()) {
    const std::size_t room = std::size_t(fi.GetColorsUsed(dib.get())) * sizeof(RGBQUAD);
    std::memcpy(entries, picture.palette.data(), std::min(room, picture.palette.size()));
  }
  // A negative resolution becomes 0, as it would wrap when made unsigned.
  fi.SetDotsPerMeterX(dib.get(),
                      static_cast<unsigned>(std::lround(std::max(0.0, picture.dotsPerMetreX))));
  fi.SetDotsPerMeterY(dib.get(),
                      static_cast<unsigned>(std::lround(std::max(0.0, picture.dotsPerMetreY))));
  return dib;
}

}  // namespace

std::vector<std::uint8_t> encodePictureAtDepth(const PictureAtDepth& picture, int freeImageFormat,
                                               int flags) {
  if (!isWrittenFormat(freeImageFormat)) throw GfxError("the picture format is not written");
  switch (picture.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      throw GfxError("pictures of " + std::to_string(picture.bitsPerPixel) +
                     " bits a pixel are not written");
  }
  if (picture.width <= 0 || picture.height <= 0) throw GfxError("the picture is empty");
  checkPictureSize(picture.width, picture.height, 96.0);
  const unsigned long long rowBits =
      static_cast<unsigned long long>(picture.width) * unsigned(picture.bitsPerPixel);
  // The order matters: the first test proves the pitch is at least 1, so the division after it is
  // defined, and dividing avoids a product that could overflow. 10 pixels of 1 bit need (10 + 7) /
  // 8 = 2 bytes.
  if (picture.pitch < (rowBits + 7) / 8 ||
      picture.rows.size() / picture.pitch < std::size_t(picture.height))
    throw GfxError("the picture's rows are shorter than its size");
  const detail::FreeImageApi& fi = detail::freeImage();
  const auto format = static_cast<FREE_IMAGE_FORMAT>(freeImageFormat);
  Dib dib = dibOfPicture(picture);
  if (format == FIF_GIF && picture.bitsPerPixel > 8) {
    // A 24-bit picture goes to the quantiser as it is; 16 and 32 bits are converted first.
    Dib trueColour(picture.bitsPerPixel == 24 ? nullptr : fi.ConvertTo24Bits(dib.get()));
    Dib reduced(fi.ColorQuantize(trueColour ? trueColour.get() : dib.get(), FIQ_WUQUANT));
    if (!reduced) throw GfxError("cannot reduce the picture to 256 colours");
    dib = std::move(reduced);
  }
  // Read back from the bitmap, as the GIF reduction may have changed the caller's depth.
  const int depth = int(fi.GetBPP(dib.get()));
  if (!fi.FIFSupportsExportBPP(format, depth)) {
    throw GfxError(std::string("the ") + fi.GetFormatFromFIF(format) +
                   " writer takes no picture of " + std::to_string(depth) + " bits a pixel");
  }
  EncodedBytes out;
  FreeImageIO io{readEncoded, writeEncoded, seekEncoded, tellEncoded};
  detail::takeFreeImageMessage();
  if (!fi.SaveToHandle(format, dib.get(), &io, static_cast<fi_handle>(&out), flags)) {
    const std::string message = detail::takeFreeImageMessage();
    throw GfxError(std::string("the ") + fi.GetFormatFromFIF(format) + " encoder failed" +
                   (message.empty() ? "" : " (" + message + ")"));
  }
  return std::move(out.bytes);
}

}  // namespace kx::gfx
