#include "platform/gfx/PngWriter.h"
#include <png.h>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/gfx/PngRowFilters.h"
#include "platform/gfx/ZlibPieceStream.h"

namespace kx::gfx {
namespace {

// Compressed image data is written out as an IDAT chunk once this much has gathered: a
// drawing's picture fits one, and a huge one keeps no more than this in memory.
constexpr std::size_t kIdatChunkBytes = std::size_t{1} << 20;

// libpng reports its errors by a long jump back into writeRows; warnings are of no use here.
void ignoreWarning(png_structp, png_const_charp) {}

// Straight RGB (or RGBA) bytes of one row of premultiplied pixels. Without alpha every pixel
// is opaque, its own straight colour: each is stored as one word whose bytes in memory are red,
// green, blue and a spare byte, which the next pixel's word overwrites (the row has one byte
// more for the last). The save asks this of every pixel of the picture.
void fillRow(const PixelView& picture, int y, bool withAlpha, std::uint8_t* row) {
  static_assert(std::endian::native == std::endian::little, "a word's low byte first in memory");
  const std::uint32_t* pixels = &picture.pixels[static_cast<std::size_t>(y) * picture.strideWords];
  if (!withAlpha) {
    for (int x = 0; x < picture.width; ++x) {
      // 0xAARRGGBB turned to 0xBBGGRRAA, then moved down a byte: red lowest.
      const std::uint32_t bytes = __builtin_bswap32(pixels[x]) >> 8;
      std::memcpy(row + 3 * static_cast<std::size_t>(x), &bytes, sizeof bytes);
    }
    return;
  }
  for (int x = 0; x < picture.width; ++x) {
    const Argb c = unpremultiply(pixels[x]);
    *row++ = redOf(c);
    *row++ = greenOf(c);
    *row++ = blueOf(c);
    *row++ = alphaOf(c);
  }
}

// Whether the picture is (nearly) all background, judged from one row in 16: fewer run breaks
// there than a handful of short strokes would make. Such a picture is compressed as one stream
// (ZlibPieceStream.h).
bool nearlyAllBackground(const PixelView& picture, bool withAlpha, std::uint8_t* row) {
  constexpr int kRowStep = 16;
  constexpr std::size_t kFewBreaks = 64;
  const std::size_t bytesPerPixel = withAlpha ? 4 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * bytesPerPixel;
  std::size_t breaks = 0;
  for (int y = 0; y < picture.height && breaks < kFewBreaks; y += kRowStep) {
    fillRow(picture, y, withAlpha, row);
    breaks += countRowRunBreaks(row, nullptr, rowBytes, bytesPerPixel).least();
  }
  return breaks < kFewBreaks;
}

void writeImageData(png_structp png, std::vector<std::uint8_t>& compressed) {
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), compressed.data(),
                  compressed.size());
  compressed.clear();
}

// Each row is filtered by whichever of None, Sub and Up leaves it the fewest run breaks, and
// compressed in pieces (ZlibPieceStream.h); libpng writes the header and the chunks. Only plain
// values and references live across the jump target: nothing here needs a destructor.
bool writeRows(png_structp png, png_infop info, const PixelView& picture, bool withAlpha,
               std::uint8_t* const rows[2], ZlibPieceStream& stream) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto perMetre = static_cast<png_uint_32>(std::lround(picture.dpi / 0.0254));
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  const std::size_t bytesPerPixel = withAlpha ? 4 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * bytesPerPixel;
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* row = rows[y % 2];
    const std::uint8_t* above = y > 0 ? rows[(y + 1) % 2] : nullptr;
    fillRow(picture, y, withAlpha, row);
    const RowRunBreaks breaks = countRowRunBreaks(row, above, rowBytes, bytesPerPixel);
    writeFilteredRow(breaks.fewest(), row, above, rowBytes, bytesPerPixel, stream.nextRow());
    stream.rowWritten(breaks.least());
    if (stream.compressed().size() >= kIdatChunkBytes) writeImageData(png, stream.compressed());
  }
  stream.finish();
  if (!stream.ok()) return false;
  writeImageData(png, stream.compressed());
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  return true;
}

}  // namespace

bool writePng(std::FILE* file, const PixelView& picture, bool withAlpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // The row and the one above it, each one byte longer than its own: fillRow's last word.
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * (withAlpha ? 4 : 3);
  std::vector<std::uint8_t> current(rowBytes + 1), previous(rowBytes + 1);
  std::uint8_t* const rows[2] = {current.data(), previous.data()};
  ZlibPieceStream stream(rowBytes + 1, nearlyAllBackground(picture, withAlpha, current.data()));
  png_init_io(png, file);
  const bool written = stream.ok() && writeRows(png, info, picture, withAlpha, rows, stream);
  png_destroy_write_struct(&png, &info);
  return written;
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
  if (written && closed && buffer != nullptr) bytes.assign(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace kx::gfx
