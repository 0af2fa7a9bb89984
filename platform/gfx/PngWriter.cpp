#include "platform/gfx/PngWriter.h"
#include <cstdlib>
#include <png.h>
#include <zlib.h>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <vector>

namespace kx::gfx {
namespace {

// A picture of a drawing is mostly runs of one colour: zlib's search for runs of one byte
// finds nearly all the full search finds, in half the time (PngWriter.h).
constexpr int kCompressionStrategy = Z_RLE;

// libpng reports its errors by a long jump back into writeRows; warnings are of no use here.
void ignoreWarning(png_structp, png_const_charp) {}

// Straight RGB (or RGBA) bytes of one row of premultiplied pixels.
void fillRow(const PixelView& picture, int y, bool withAlpha, std::uint8_t* row) {
  for (int x = 0; x < picture.width; ++x) {
    const Argb c = unpremultiply(picture.at(x, y));
    *row++ = redOf(c);
    *row++ = greenOf(c);
    *row++ = blueOf(c);
    if (withAlpha) *row++ = alphaOf(c);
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
  png_set_compression_strategy(png, kCompressionStrategy);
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
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * (withAlpha ? 4 : 3));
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
