#include "platform/gfx/PngWriter.h"
#include <cstdlib>
#include <png.h>
#include <zlib.h>
#include <cmath>
#include <csetjmp>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kx::gfx {
namespace {

// The full search's level: a third of the time of libpng's default for files about 5 % larger
// (PngWriter.h).
constexpr int kCompressionLevel = 6;

// Whether at least three in four pixels of a sample (one in 64) are grey, their three channels
// equal, as a black or white background is.
bool mostlyGrey(const PixelView& picture) {
  constexpr int kStep = 8;
  long grey = 0, sampled = 0;
  for (int y = 0; y < picture.height; y += kStep) {
    for (int x = 0; x < picture.width; x += kStep) {
      const Argb c = unpremultiply(picture.at(x, y));
      grey += redOf(c) == greenOf(c) && greenOf(c) == blueOf(c);
      ++sampled;
    }
  }
  return grey * 4 >= sampled * 3;
}

// zlib's memory level for the runs: its table of byte triples, which the runs never use but
// zlib shifts along with the window, goes from 32 K entries to 4 K, and its blocks hold 2 K
// symbols instead of 16 K, whose codes fit a drawing's pictures better (files 1 % smaller).
constexpr int kRunsMemoryLevel = 5;

// How zlib looks for repeats. A picture of a drawing is mostly its background. When that is a
// grey, each run of it is a run of one byte, and zlib's search for runs of one byte alone finds
// nearly all the full search finds, in a third of the time; a colour's bytes (red, green, blue
// in turn) make no such runs, and its pictures would come out dozens of times larger: they get
// the full search.
void chooseCompression(png_structp png, const PixelView& picture) {
  png_set_compression_level(png, kCompressionLevel);
  if (mostlyGrey(picture)) {
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_mem_level(png, kRunsMemoryLevel);
  } else {
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  }
}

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

// Only plain values live across the jump target: nothing here needs a destructor.
bool writeRows(png_structp png, png_infop info, const PixelView& picture, bool withAlpha,
               std::uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto perMetre = static_cast<png_uint_32>(std::lround(picture.dpi / 0.0254));
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  chooseCompression(png, picture);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    fillRow(picture, y, withAlpha, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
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
  // One byte more than the row's own: fillRow's last word.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * (withAlpha ? 4 : 3) + 1);
  png_init_io(png, file);
  const bool written = writeRows(png, info, picture, withAlpha, row.data());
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
