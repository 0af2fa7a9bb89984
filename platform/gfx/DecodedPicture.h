#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kx::gfx {

// A picture file's pixels in the depth its format holds them, for the raster services that
// hand pictures to the drawing: rows bottom-up (row 0 the bottom row), each `pitch` bytes (a
// multiple of four), 1, 4, 8, 16, 24 or 32 bits a pixel; 24 and 32 bits blue, green, red
// (alpha) in byte order, 16 bits 5-5-5 or 5-6-5 (`green6`); palette entries blue, green, red,
// reserved.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::size_t pitch = 0;
  std::vector<std::uint8_t> rows;
  std::vector<std::uint8_t> palette;
  bool green6 = false;
  int transparentIndex = -1;
  double dotsPerMetreX = 0.0;
  double dotsPerMetreY = 0.0;
  // The picture's size in its file: larger than width x height when its pixels were reduced to
  // fit the budget (PictureReduction.h), the pixels then standing for the file's whole picture.
  int fileWidth = 0;
  int fileHeight = 0;
};

// The picture's width and height as its header declares them, nothing decoded. Throws
// GfxError for a file that is no readable picture.
void readPictureSize(const std::string& utf8Path, long long& width, long long& height);

// Decodes a picture file of a format a drawing's pictures come in (PictureSignature.h). The size
// its header declares is checked against the picture limits before any pixel is decoded; a
// picture of more than `maxPixels` (the caller's budget) is decoded reduced to fit it. Throws
// GfxError for a file that cannot be read, is no picture, or is beyond the picture limits.
DecodedPicture decodePicture(const std::string& utf8Path, unsigned long long maxPixels);

// The same two over a picture file the caller has opened and checked (`descriptor`, read from
// the file's start and left open); `utf8Path` only names it in failure texts.
void readPictureSize(int descriptor, const std::string& utf8Path, long long& width,
                     long long& height);
DecodedPicture decodePicture(int descriptor, const std::string& utf8Path,
                             unsigned long long maxPixels);

// The same for a picture file's bytes held in memory; `label` names them in failure texts.
// Only formats whose size can be read before decoding (PNG, JPEG, GIF, TIFF, ...) are taken.
// Their pixels are converted rather than drawn (a drawing's thumbnail), so a picture of more than
// `maxPixels` is refused, not reduced.
DecodedPicture decodePictureBytes(std::span<const std::uint8_t> bytes, const std::string& label,
                                  unsigned long long maxPixels);

}  // namespace kx::gfx
