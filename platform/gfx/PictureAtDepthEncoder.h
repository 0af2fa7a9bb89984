// Pictures written at the depth they are held in (1 to 32 bits a pixel, with their palette), as
// the raster services save the images the program made, into the bytes of a picture file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kx::gfx {

// A picture's rows bottom-up (row 0 the bottom row), `pitch` bytes each, at 1, 4, 8, 16 (5-5-5),
// 24 or 32 bits a pixel (24 and 32 bits blue, green, red (alpha) in byte order); palette entries
// of four bytes, blue, green, red, reserved.
struct PictureAtDepth {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::size_t pitch = 0;
  std::span<const std::uint8_t> rows;
  std::span<const std::uint8_t> palette;
  double dotsPerMetreX = 0.0;
  double dotsPerMetreY = 0.0;
};

// The picture as a file of the picture library's format `freeImageFormat` (its own numbers: BMP
// 0, JPEG 2, PNG 13, Targa 17, TIFF 18 and GIF 25 are written) under its save `flags`. GIF takes
// 8 bits a pixel at most: a deeper picture is reduced to 256 colours (Wu's quantiser) first.
// Throws GfxError for another format, a picture whose rows are shorter than its size says, a
// depth the format does not take (JPEG of a 4-bit picture, say) or an encoder failure.
std::vector<std::uint8_t> encodePictureAtDepth(const PictureAtDepth& picture, int freeImageFormat,
                                               int flags);

}  // namespace kx::gfx
