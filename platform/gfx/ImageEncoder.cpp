#include "platform/gfx/ImageEncoder.h"
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include "platform/gfx/AtomicFile.h"
#include "platform/gfx/CpuVectorLanes.h"
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/gfx/PngWriter.h"

namespace kx::gfx {
namespace {

using detail::Dib;

const char* nameOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::Bmp:
      return "BMP";
    case ImageFormat::Jpeg:
      return "JPEG";
    case ImageFormat::Gif:
      return "GIF";
    case ImageFormat::Png:
      return "PNG";
    case ImageFormat::Tiff:
      return "TIFF";
  }
  return "picture";
}

FREE_IMAGE_FORMAT freeImageFormatOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::Bmp:
      return FIF_BMP;
    case ImageFormat::Jpeg:
      return FIF_JPEG;
    case ImageFormat::Gif:
      return FIF_GIF;
    case ImageFormat::Png:
      return FIF_PNG;
    case ImageFormat::Tiff:
      return FIF_TIFF;
  }
  return FIF_UNKNOWN;
}

Dib allocate(int width, int height, int bitsPerPixel, double dpi) {
  Dib dib(detail::freeImage().Allocate(width, height, bitsPerPixel, 0, 0, 0));
  if (!dib) {
    throw GfxError("not enough memory for a picture of " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels");
  }
  const auto perMetre = static_cast<unsigned>(std::lround(dpi / 0.0254));
  detail::freeImage().SetDotsPerMeterX(dib.get(), perMetre);
  detail::freeImage().SetDotsPerMeterY(dib.get(), perMetre);
  return dib;
}

// Compiled twice, the one with 256-bit lanes chosen where the processor has them.
KX_CLONED_FOR_AVX2 bool isOpaque(const PixelView& picture) {
  if (picture.knownOpaque) return true;
  // A whole row's alphas are combined before they are looked at: a loop without an early exit
  // runs several pixels a step, and nearly every picture is opaque to its last row.
  // The blank rows (PixelView::rowDrawn) are one row, looked at once.
  // A spanned row is its span and the blank row.
  const auto opaque = [](const std::uint32_t* pixels, int count) {
    std::uint32_t alphas = 0xFF000000;
    for (int x = 0; x < count; ++x) alphas &= pixels[x];
    return (alphas >> 24) == 0xFF;
  };
  const std::uint32_t* blankRowSeen = nullptr;
  for (int y = 0; y < picture.height; ++y) {
    if (picture.isSpanned(y)) {
      const PixelView::RowSpan& span = picture.span(y);
      if (!opaque(span.pixels, span.x1 - span.x0)) return false;
    }
    const std::uint32_t* row = picture.row(y);
    if (row == blankRowSeen) continue;
    if (!picture.isBlank(y) && !picture.isSpanned(y)) {
      if (!opaque(row, picture.width)) return false;
      continue;
    }
    blankRowSeen = row;
    if (!opaque(row, picture.width)) return false;
  }
  return true;
}

// A 24-bit (or, with alpha, 32-bit) FreeImage picture of the pixels; FreeImage keeps rows
// bottom first.
Dib trueColourDib(const PixelView& picture, bool withAlpha) {
  const int bytesPerPixel = withAlpha ? 4 : 3;
  Dib dib = allocate(picture.width, picture.height, bytesPerPixel * 8, picture.dpi);
  // The blank rows (PixelView::rowDrawn) are one line, converted once and copied.
  // A spanned row is that line with its span converted over it.
  const BYTE* blankLine = nullptr;
  const std::size_t lineBytes = static_cast<std::size_t>(picture.width) * bytesPerPixel;
  const auto convert = [&](const std::uint32_t* pixels, int from, int to, BYTE* line) {
    for (int x = from; x < to; ++x) {
      const Argb c = unpremultiply(pixels[x - from]);
      BYTE* p = line + x * bytesPerPixel;
      p[FI_RGBA_RED] = redOf(c);
      p[FI_RGBA_GREEN] = greenOf(c);
      p[FI_RGBA_BLUE] = blueOf(c);
      if (withAlpha) p[FI_RGBA_ALPHA] = alphaOf(c);
    }
  };
  for (int y = 0; y < picture.height; ++y) {
    BYTE* line = detail::freeImage().GetScanLine(dib.get(), picture.height - 1 - y);
    const bool blank = picture.isBlank(y);
    if ((blank || picture.isSpanned(y)) && blankLine != nullptr) {
      std::copy_n(blankLine, lineBytes, line);
      if (!blank) {
        const PixelView::RowSpan& span = picture.span(y);
        convert(span.pixels, span.x0, span.x1, line);
      }
      continue;
    }
    if (blank) blankLine = line;
    picture.forEachRun(y, 0, picture.width, [&](const std::uint32_t* pixels, int from, int to) {
      convert(pixels, from, to, line);
    });
  }
  return dib;
}

// GIF holds at most 256 colours: an exact palette when the picture has no more, otherwise a
// palette quantised from the picture (Wu's method).
Dib paletteDib(const PixelView& picture) {
  std::unordered_map<std::uint32_t, BYTE> indexOf;
  std::vector<std::uint32_t> palette;
  bool exact = true;
  std::uint32_t lastPixel = ~picture.at(0, 0);
  // A blank row (PixelView::rowDrawn) brings no colour after the first.
  // In a spanned row, the blank row's pixels either side of its span are one colour: the
  // first of them stands for the rest.
  bool blankSeen = false;
  const auto note = [&](std::uint32_t pixel) {
    if (pixel == lastPixel) return true;
    lastPixel = pixel;
    const std::uint32_t rgb = unpremultiply(lastPixel) & 0xFFFFFF;
    if (indexOf.contains(rgb)) return true;
    if (palette.size() == 256) return false;
    indexOf.emplace(rgb, static_cast<BYTE>(palette.size()));
    palette.push_back(rgb);
    return true;
  };
  for (int y = 0; y < picture.height && exact; ++y) {
    if (picture.isBlank(y) && std::exchange(blankSeen, true)) continue;
    picture.forEachRun(y, 0, picture.width, [&](const std::uint32_t* pixels, int from, int to) {
      const bool ofBlankRow = picture.isSpanned(y) && pixels == picture.blankRow + from;
      const int count = ofBlankRow ? 1 : to - from;
      for (int x = 0; x < count && exact; ++x) exact = note(pixels[x]);
    });
  }
  if (!exact) {
    Dib full = trueColourDib(picture, false);
    Dib quantised(detail::freeImage().ColorQuantize(full.get(), FIQ_WUQUANT));
    if (!quantised) throw GfxError("cannot reduce the picture to 256 colours");
    return quantised;
  }
  Dib dib = allocate(picture.width, picture.height, 8, picture.dpi);
  RGBQUAD* entries = detail::freeImage().GetPalette(dib.get());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    entries[i].rgbRed = static_cast<BYTE>(palette[i] >> 16);
    entries[i].rgbGreen = static_cast<BYTE>(palette[i] >> 8);
    entries[i].rgbBlue = static_cast<BYTE>(palette[i]);
    entries[i].rgbReserved = 0;
  }
  // Drawings come in long runs of one colour: remember the last lookup.
  lastPixel = picture.at(0, 0);
  BYTE lastIndex = indexOf.at(unpremultiply(lastPixel) & 0xFFFFFF);
  const BYTE* blankLine = nullptr;  // the blank rows' line, made once and copied
  const auto index = [&](const std::uint32_t* pixels, int from, int to, BYTE* line) {
    for (int x = from; x < to; ++x) {
      const std::uint32_t pixel = pixels[x - from];
      if (pixel != lastPixel) {
        lastPixel = pixel;
        lastIndex = indexOf.at(unpremultiply(pixel) & 0xFFFFFF);
      }
      line[x] = lastIndex;
    }
  };
  for (int y = 0; y < picture.height; ++y) {
    BYTE* line = detail::freeImage().GetScanLine(dib.get(), picture.height - 1 - y);
    const bool blank = picture.isBlank(y);
    if ((blank || picture.isSpanned(y)) && blankLine != nullptr) {
      std::copy_n(blankLine, picture.width, line);
      if (!blank) {
        const PixelView::RowSpan& span = picture.span(y);
        index(span.pixels, span.x0, span.x1, line);
      }
      continue;
    }
    if (blank) blankLine = line;
    picture.forEachRun(y, 0, picture.width, [&](const std::uint32_t* pixels, int from, int to) {
      index(pixels, from, to, line);
    });
  }
  return dib;
}

Dib oneBitDib(const OneBitImage& picture) {
  Dib dib = allocate(picture.width(), picture.height(), 1, picture.dpi());
  RGBQUAD* entries = detail::freeImage().GetPalette(dib.get());
  entries[0] = RGBQUAD{0, 0, 0, 0};
  entries[1] = RGBQUAD{255, 255, 255, 0};
  // Both keep eight pixels to a byte, leftmost in the high bit.
  for (int y = 0; y < picture.height(); ++y) {
    std::copy_n(picture.row(y), picture.bytesPerRow(),
                detail::freeImage().GetScanLine(dib.get(), picture.height() - 1 - y));
  }
  return dib;
}

void writeDib(FIBITMAP* dib, ImageFormat format, int flags, const std::string& path) {
  detail::takeFreeImageMessage();
  writeFileAtomically(path, std::string(nameOf(format)) + " picture", [&](std::FILE* file) {
    FreeImageIO io = detail::streamIo();
    if (detail::freeImage().SaveToHandle(freeImageFormatOf(format), dib, &io,
                                         detail::handleOf(file), flags))
      return true;
    const std::string message = detail::takeFreeImageMessage();
    throw GfxError("cannot write " + std::string(nameOf(format)) + " picture \"" + path +
                   "\": the encoder failed" + (message.empty() ? "" : " (" + message + ")"));
  });
}

}  // namespace

std::optional<ImageFormat> encoderForMimeType(std::string_view mimeType) {
  if (mimeType == "image/bmp") return ImageFormat::Bmp;
  if (mimeType == "image/jpeg") return ImageFormat::Jpeg;
  if (mimeType == "image/gif") return ImageFormat::Gif;
  if (mimeType == "image/png") return ImageFormat::Png;
  if (mimeType == "image/tiff") return ImageFormat::Tiff;
  return std::nullopt;
}

std::string_view extensionOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::Bmp:
      return ".bmp";
    case ImageFormat::Jpeg:
      return ".jpg";
    case ImageFormat::Gif:
      return ".gif";
    case ImageFormat::Png:
      return ".png";
    case ImageFormat::Tiff:
      return ".tif";
  }
  return "";
}

void saveImage(const PixelView& picture, ImageFormat format, const std::string& utf8Path,
               TiffCompression tiffCompression) {
  if (picture.empty()) throw GfxError("cannot write \"" + utf8Path + "\": the picture is empty");
  checkPictureSize(picture.width, picture.height, picture.dpi);
  // FreeImage is opened by the formats that use it, when they first do: PNG never does.
  switch (format) {
    case ImageFormat::Bmp:
      writeDib(trueColourDib(picture, false).get(), format, BMP_DEFAULT, utf8Path);
      return;
    case ImageFormat::Jpeg:
      writeDib(trueColourDib(picture, false).get(), format, JPEG_QUALITYGOOD, utf8Path);
      return;
    case ImageFormat::Gif:
      writeDib(paletteDib(picture).get(), format, GIF_DEFAULT, utf8Path);
      return;
    case ImageFormat::Png: {
      // libpng itself: FreeImage cannot be told the row filter (see PngWriter.h).
      const bool withAlpha = !isOpaque(picture);
      writeFileAtomically(utf8Path, "PNG picture",
                          [&](std::FILE* file) { return writePng(file, picture, withAlpha); });
      return;
    }
    case ImageFormat::Tiff:
      if (tiffCompression == TiffCompression::CcittGroup4) {
        throw GfxError("cannot write \"" + utf8Path +
                       "\": CCITT Group 4 compression needs a one-bit picture");
      }
      writeDib(trueColourDib(picture, !isOpaque(picture)).get(), format, TIFF_LZW, utf8Path);
      return;
  }
  throw GfxError("cannot write \"" + utf8Path + "\": unknown picture format");
}

void saveOneBitImage(const OneBitImage& picture, ImageFormat format, const std::string& utf8Path,
                     TiffCompression tiffCompression) {
  if (picture.empty()) throw GfxError("cannot write \"" + utf8Path + "\": the picture is empty");
  detail::ensureFreeImage();
  if (format == ImageFormat::Bmp) {
    writeDib(oneBitDib(picture).get(), format, BMP_DEFAULT, utf8Path);
  } else if (format == ImageFormat::Tiff) {
    const int flags = tiffCompression == TiffCompression::CcittGroup4 ? TIFF_CCITTFAX4 : TIFF_LZW;
    writeDib(oneBitDib(picture).get(), format, flags, utf8Path);
  } else {
    throw GfxError("cannot write \"" + utf8Path +
                   "\": a one-bit picture is written as BMP or TIFF only");
  }
}

}  // namespace kx::gfx
