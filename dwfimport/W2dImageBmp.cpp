#include "dwfimport/W2dImageBmp.h"

#include <algorithm>
#include "dwfimport/W2dOpcodes.h"

namespace TD_DWF_IMPORT {

namespace {

void bmpPutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void bmpPutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  bmpPutU16(out, v & 0xFFFFu);
  bmpPutU16(out, v >> 16);
}

}  // namespace

bool w2dImageIsRawPixels(int kind) {
  return kind == kW2dImageBitonalMapped || kind == kW2dImageIndexed || kind == kW2dImageMapped ||
         kind == kW2dImageRgb || kind == kW2dImageRgba;
}

std::optional<std::vector<std::uint8_t>> w2dImageAsBmp(const W2dImage& image) {
  if (!w2dImageIsRawPixels(image.kind) || image.columns == 0 || image.rows == 0) return {};
  const std::size_t pixelBytes =
      image.kind == kW2dImageRgb ? 3 : image.kind == kW2dImageRgba ? 4 : 1;
  if (pixelBytes == 1 && image.colorMap.empty()) return {};
  // Bitonal rows hold one bit a pixel, the first in the high bit, each row ending on a byte.
  const bool bitonal = image.kind == kW2dImageBitonalMapped;
  const std::size_t rowBytes =
      bitonal ? (std::size_t{image.columns} + 7) / 8 : std::size_t{image.columns} * pixelBytes;
  // Checked before anything is reserved: the data must hold every pixel it promises.
  if (image.data.size() / image.rows < rowBytes) return {};
  const std::size_t pad = (4 - rowBytes % 4) % 4;
  // One-byte pixels reach 256 entries at most, bits two; the rest of a longer map is never used.
  const std::size_t paletteSize = std::min<std::size_t>(image.colorMap.size(), bitonal ? 2 : 256);
  const std::size_t paletteBytes = paletteSize * 4;
  const std::size_t fileSize = 54 + paletteBytes + (rowBytes + pad) * image.rows;

  std::vector<std::uint8_t> out;
  out.reserve(fileSize);
  out.push_back('B');
  out.push_back('M');
  bmpPutU32(out, static_cast<std::uint32_t>(fileSize));
  bmpPutU32(out, 0);
  bmpPutU32(out, static_cast<std::uint32_t>(54 + paletteBytes));
  bmpPutU32(out, 40);
  bmpPutU32(out, image.columns);
  bmpPutU32(out, image.rows);
  bmpPutU16(out, 1);
  bmpPutU16(out, static_cast<std::uint32_t>(bitonal ? 1 : 8 * pixelBytes));
  out.insert(out.end(), 16, 0);
  // The palette's size, so readers do not take a full 256-entry palette for granted.
  bmpPutU32(out, static_cast<std::uint32_t>(paletteSize));
  bmpPutU32(out, 0);
  // Colour map entries are RGBA words with blue in the low byte: the palette's B, G, R, 0.
  for (std::size_t i = 0; i < paletteSize; ++i) bmpPutU32(out, image.colorMap[i] & 0x00FFFFFFu);
  for (std::size_t row = image.rows; row-- > 0;) {
    const std::uint8_t* pixel = image.data.data() + row * rowBytes;
    if (pixelBytes == 1) {
      out.insert(out.end(), pixel, pixel + rowBytes);
    } else {
      for (std::size_t column = 0; column < image.columns; ++column, pixel += pixelBytes) {
        out.push_back(pixel[2]);
        out.push_back(pixel[1]);
        out.push_back(pixel[0]);
        if (pixelBytes == 4) out.push_back(pixel[3]);
      }
    }
    out.insert(out.end(), pad, 0);
  }
  return out;
}

}  // namespace TD_DWF_IMPORT
