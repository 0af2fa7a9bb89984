/*
 * Encodes a picture as PNG in stream order: signature, header and resolution, then the image data,
 * then an empty end chunk. writePng checks the size first and gives up at the first step that
 * fails. pngBytes runs it on a memory stream and copies the result out.
 */
#include "platform/gfx/PngWriter.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "platform/gfx/PictureSaveThreads.h"
#include "platform/gfx/PngChunk.h"
#include "platform/gfx/PngImageData.h"

namespace kx::gfx {
namespace {

// The widest and tallest picture written, as PNG readers commonly accept (libpng's own limit).
constexpr int kMostPngSide = 1'000'000;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The signature, the header (8-bit RGB or RGBA, not interlaced) and the resolution.
bool writePngHead(std::FILE* file, const PixelView& picture, bool withAlpha) {
  constexpr std::uint8_t kColourTypeRgb = 2, kColourTypeRgba = 6;
  // Bytes 10 to 12 stay zero: deflate compression, the standard filter method, no interlacing.
  std::uint8_t header[13] = {};
  storeBigEndian32(static_cast<std::uint32_t>(picture.width), header);
  storeBigEndian32(static_cast<std::uint32_t>(picture.height), header + 4);
  header[8] = 8;
  header[9] = withAlpha ? kColourTypeRgba : kColourTypeRgb;
  std::uint8_t resolution[9] = {};
  // An inch is 0.0254 m, so 96 dpi gives 3779.53, stored as 3780.
  const auto perMetre = static_cast<std::uint32_t>(std::lround(picture.dpi / 0.0254));
  storeBigEndian32(perMetre, resolution);
  storeBigEndian32(perMetre, resolution + 4);
  resolution[8] = 1;  // the unit is the metre
  return std::fwrite(kPngSignature, 1, sizeof kPngSignature, file) == sizeof kPngSignature &&
         writePngChunk(file, "IHDR", header, sizeof header) &&
         writePngChunk(file, "pHYs", resolution, sizeof resolution);
}

}  // namespace

bool writePng(std::FILE* file, const PixelView& picture, bool withAlpha) {
  // Refused before the first byte is written; the header's casts to unsigned rely on positive
  // sides.
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 ||
      picture.width > kMostPngSide || picture.height > kMostPngSide)
    return false;
  // A failure part-way leaves the bytes already written in the file.
  return writePngHead(file, picture, withAlpha) &&
         writePngImageData(file, picture, withAlpha,
                           pngSaveHelpers(picture, withAlpha, pictureSaveThreads())) &&
         writePngChunk(file, "IEND", nullptr, 0);
}

std::vector<std::uint8_t> pngBytes(const PixelView& picture, bool withAlpha) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = ::open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  const bool written = writePng(stream, picture, withAlpha);
  // Closing the stream settles the buffer and its size.
  const bool closed = std::fclose(stream) == 0;
  std::vector<std::uint8_t> bytes;
  // A partial picture is never returned: a failed write or close leaves the vector empty.
  if (written && closed && buffer != nullptr) bytes.assign(buffer, buffer + size);
  // open_memstream allocates the buffer with malloc and leaves freeing it to the caller, after the
  // close.
  std::free(buffer);
  return bytes;
}

}  // namespace kx::gfx
