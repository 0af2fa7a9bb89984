/*
 * Turns Windows bitmaps into opaque Images in two steps: the header is read into a DibLayout, then
 * the rows are decoded with it. The three public entry points differ only in where they find the
 * rows: in a separate span, right after the palette, or at the offset a BMP file header gives. The
 * header step must come first, because the depth, masks and palette it settles are what the row
 * loop relies on without checking again. Input that is refused here ends in a GfxError.
 */
#include "platform/gfx/DibPicture.h"

#include <array>
#include <vector>
#include "platform/gfx/Colour.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"

namespace kx::gfx {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;

// Little-endian read with no bounds check: the caller must have made sure that four bytes are
// there. Each byte is widened before the shift, since a top byte of 0x80 or more would not fit a
// signed int.
std::uint32_t dibU32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t dibU16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// What the header says, and where the palette and rows lie in a packed bitmap.
struct DibLayout {
  long long width = 0;
  long long height = 0;  // positive: bottom row first
  bool topDown = false;
  unsigned bitsPerPixel = 0;
  std::uint32_t compression = kBiRgb;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue of 16- and 32-bit pixels
  std::vector<Argb> palette;
  // Counted from the start of the bitmap header, with any masks after it included, so the file
  // header's 14 bytes are not in it.
  std::size_t headerAndPaletteSize = 0;
  double dpi = 96.0;
};

[[noreturn]] void badBitmap(const std::string& what) { throw GfxError("bitmap " + what); }

// Walks `at` over the header, any masks that follow it and the palette. It never passes the end of
// `b`, so callers can cut a subspan there.
DibLayout readDibHeader(std::span<const std::uint8_t> b) {
  if (b.size() < 4) badBitmap("header cut short");
  const std::uint32_t headerSize = dibU32(b, 0);
  DibLayout d;
  std::size_t paletteEntrySize = 4;
  std::uint32_t colorsUsed = 0;
  if (headerSize == kCoreHeaderSize) {
    if (b.size() < kCoreHeaderSize) badBitmap("header cut short");
    // This short header holds unsigned 16-bit sizes, so such a bitmap is never top-down; its
    // palette entries have three bytes, not four.
    d.width = dibU16(b, 4);
    d.height = dibU16(b, 6);
    d.bitsPerPixel = dibU16(b, 10);
    paletteEntrySize = 3;
  } else if (headerSize >= kInfoHeaderSize && headerSize <= b.size()) {
    d.width = static_cast<std::int32_t>(dibU32(b, 4));
    d.height = static_cast<std::int32_t>(dibU32(b, 8));
    d.bitsPerPixel = dibU16(b, 14);
    d.compression = dibU32(b, 16);
    const double perMetre = static_cast<std::int32_t>(dibU32(b, 24));
    // 3780 pixels per metre give 96.012 DPI; a resolution outside the limits leaves the default of
    // 96.
    if (perMetre * 0.0254 >= kMinDpi && perMetre * 0.0254 <= kMaxDpi) d.dpi = perMetre * 0.0254;
    colorsUsed = dibU32(b, 32);
  } else {
    badBitmap("header of an unknown kind");
  }
  if (d.height < 0) {
    d.topDown = true;
    d.height = -d.height;
  }
  checkPictureSize(d.width, d.height, 96.0);
  std::size_t at = headerSize;
  if (d.compression == kBiBitFields || d.compression == kBiAlphaBitFields) {
    if (d.bitsPerPixel != 16 && d.bitsPerPixel != 32) badBitmap("with masks of a wrong depth");
    // The masks follow a 40-byte header; larger headers hold them inside.
    const std::size_t masksAt = kInfoHeaderSize;
    if (b.size() < masksAt + 12) badBitmap("masks cut short");
    for (std::size_t i = 0; i < 3; ++i) d.masks[i] = dibU32(b, masksAt + 4 * i);
    if (headerSize == kInfoHeaderSize) at += d.compression == kBiAlphaBitFields ? 16 : 12;
    // The alpha mask is not read, but the rows still begin after it.
    if (at > b.size()) badBitmap("masks cut short");
  } else if (d.compression != kBiRgb) {
    badBitmap("compression " + std::to_string(d.compression) + " is not supported");
  } else if (d.bitsPerPixel == 16) {
    d.masks = {0x7C00, 0x03E0, 0x001F};
  } else if (d.bitsPerPixel == 32) {
    d.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  }
  switch (d.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: badBitmap("depth " + std::to_string(d.bitsPerPixel) + " is not supported");
  }
  if (d.bitsPerPixel <= 8) {
    const std::uint32_t full = 1u << d.bitsPerPixel;
    // Zero means a full palette, and a larger count than the depth can index is cut to it: at 4
    // bits, both 0 and 300 give 16.
    const std::uint32_t count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
    for (std::uint32_t i = 0; i < count; ++i, at += paletteEntrySize) {
      // A palette cut short leaves its last colours black.
      if (at + paletteEntrySize > b.size()) {
        d.palette.resize(full, makeArgb(0xFF, 0, 0, 0));
        at = b.size();
        break;
      }
      // Entries are stored blue, green, red; the fourth byte of a longer entry is skipped.
      d.palette.push_back(makeArgb(0xFF, b[at + 2], b[at + 1], b[at]));
    }
    // Filled up to every index the depth can express, so decodeRows can look pixels up without a
    // range check.
    d.palette.resize(full, makeArgb(0xFF, 0, 0, 0));
  }
  d.headerAndPaletteSize = at;
  return d;
}

// The component of a masked pixel, scaled to 8 bits.
std::uint8_t maskedComponent(std::uint32_t pixel, std::uint32_t mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (mask == 0) return 0;
  unsigned shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  std::uint32_t bits = mask >> shift;
  unsigned width = 0;
  while (bits & 1u) ++width, bits >>= 1;
  const std::uint32_t value = (pixel & mask) >> shift;
  if (width >= 8) return static_cast<std::uint8_t>(value >> (width - 8));
  // Full scale maps to 255: with a 5-bit mask, 31 gives 255 and 16 gives 4080 / 31 = 131.
  return static_cast<std::uint8_t>(value * 255u / ((1u << width) - 1u));
}

Image decodeRows(const DibLayout& d, std::span<const std::uint8_t> rows) {
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so 151 / 32 * 4 = 16
  // bytes, one of them padding.
  const std::uint64_t stride =
      (static_cast<std::uint64_t>(d.width) * d.bitsPerPixel + 31) / 32 * 4;
  // Checked before the pixels are allocated, and it keeps each subspan below in range. Bytes
  // beyond the last row are ignored.
  if (stride * static_cast<std::uint64_t>(d.height) > rows.size())
    badBitmap("rows cut short");
  const std::size_t w = static_cast<std::size_t>(d.width);
  const std::size_t h = static_cast<std::size_t>(d.height);
  std::vector<std::uint32_t> pixels(w * h);
  for (std::size_t y = 0; y < h; ++y) {
    // The output is top row first: of 3 bottom-up rows, output row 0 comes from stored row 2.
    const std::size_t sourceRow = d.topDown ? y : h - 1 - y;
    const std::span<const std::uint8_t> row = rows.subspan(sourceRow * stride, stride);
    std::uint32_t* out = pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      switch (d.bitsPerPixel) {
        // The leftmost pixel sits in the highest bit, and at 4 bits in the high half of the byte.
        case 1: out[x] = d.palette[(row[x / 8] >> (7 - x % 8)) & 1u]; break;
        case 4: out[x] = d.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xFu]; break;
        case 8: out[x] = d.palette[row[x]]; break;
        case 16: {
          const std::uint32_t p = dibU16(row, 2 * x);
          out[x] = makeArgb(0xFF, maskedComponent(p, d.masks[0]), maskedComponent(p, d.masks[1]),
                            maskedComponent(p, d.masks[2]));
          break;
        }
        case 24: out[x] = makeArgb(0xFF, row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        // Only 32 bits can arrive here, as readDibHeader refuses other depths.
        default: {
          const std::uint32_t p = dibU32(row, 4 * x);
          out[x] = makeArgb(0xFF, maskedComponent(p, d.masks[0]), maskedComponent(p, d.masks[1]),
                            maskedComponent(p, d.masks[2]));
          break;
        }
      }
    }
  }
  // Image expects premultiplied pixels; with alpha at 0xFF throughout, these need no conversion.
  return Image(static_cast<int>(w), static_cast<int>(h), d.dpi, std::move(pixels));
}

}  // namespace

// The rows come on their own, so a palette cut short still decodes here, with black for the lost
// colours.
Image decodeDib(std::span<const std::uint8_t> header, std::span<const std::uint8_t> rows) {
  return decodeRows(readDibHeader(header), rows);
}

Image decodePackedDib(std::span<const std::uint8_t> bytes) {
  const DibLayout d = readDibHeader(bytes);
  return decodeRows(d, bytes.subspan(d.headerAndPaletteSize));
}

Image decodeBmpFile(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kFileHeaderSize = 14;
  // The length test also covers the offset read from bytes 10 to 13 below.
  if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
    throw GfxError("not a BMP file");
  const std::span<const std::uint8_t> packed = bytes.subspan(kFileHeaderSize);
  const DibLayout d = readDibHeader(packed);
  const std::uint32_t rowsAt = dibU32(bytes, 10);
  // The offset counts from the start of the file. With a 40-byte header and no masks or palette,
  // the smallest accepted is 54; an offset of 0 falls through to the rows right after the header.
  if (rowsAt >= kFileHeaderSize + d.headerAndPaletteSize && rowsAt < bytes.size())
    return decodeRows(d, bytes.subspan(rowsAt));
  return decodeRows(d, packed.subspan(d.headerAndPaletteSize));
}

}  // namespace kx::gfx
