#pragma once

#include <optional>
#include <string>
#include <string_view>
#include "platform/gfx/OneBitImage.h"
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

enum class ImageFormat { Bmp, Jpeg, Gif, Png, Tiff };

// The encoder for a MIME type: "image/bmp", "image/jpeg", "image/gif", "image/png",
// "image/tiff", compared exactly (case-sensitive); none for any other text.
std::optional<ImageFormat> encoderForMimeType(std::string_view mimeType);

// The extension a saved picture of the format gets: ".bmp", ".jpg", ".gif", ".png", ".tif".
std::string_view extensionOf(ImageFormat format);

enum class TiffCompression {
  Lzw,          // the default
  CcittGroup4,  // one-bit pictures only
};

// How each format is written from a 32-bit picture, the resolution stored in every format
// that has a field for it (BMP, JPEG, PNG, TIFF; GIF has none):
// - BMP: 24 bits per pixel.
// - JPEG: 24 bits per pixel, quality 75.
// - GIF: 8 bits per pixel, an exact palette when the picture has 256 colours or fewer,
//   otherwise a quantised one (Wu).
// - PNG: 24 bits per pixel, or 32 when a pixel is not opaque.
// - TIFF: LZW, 24 bits per pixel, or 32 when a pixel is not opaque.
// The file is written to a temporary name in the target folder and renamed over the target
// when complete, so a failed save leaves the target as it was and no partial file behind.
// Throws GfxError on any failure (empty picture, CCITT compression asked for a 32-bit picture,
// encoder failure, folder not writable, ...).
void saveImage(const PixelView& picture, ImageFormat format, const std::string& utf8Path,
               TiffCompression tiffCompression = TiffCompression::Lzw);

// One-bit pictures: BMP at 1 bit per pixel with a black/white palette, or TIFF at 1 bit per
// pixel with LZW or CCITT Group 4. Other formats are refused with GfxError, as is an empty
// picture; otherwise as saveImage.
void saveOneBitImage(const OneBitImage& picture, ImageFormat format, const std::string& utf8Path,
                     TiffCompression tiffCompression = TiffCompression::CcittGroup4);

}  // namespace kx::gfx
