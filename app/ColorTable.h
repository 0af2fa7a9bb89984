// The program's colour table and pen-width defaults, indexed by the drawing colour index (0-255).
#pragma once

#include <array>
#include <cstdint>

// A colour word as Windows keeps it: 0x00BBGGRR, red in the low byte.
using ColorRef = std::uint32_t;

constexpr int kColorTableSize = 256;

// Colour of each colour index in this program's own values (0 black, 1 red, ..., 7 white,
// 8 is 989898). They differ from the kernel's palettes on purpose: the drawing routines
// compare entity colours against this table to decide between pen-table and lineweight widths.
extern const std::array<ColorRef, kColorTableSize> colorTable;

constexpr double kDefaultPenWidthMm = 0.02;

// The pen-width table a new settings record starts with: 0.02 mm for every colour index.
inline std::array<double, kColorTableSize> defaultPenWidths() {
  std::array<double, kColorTableSize> widths{};
  widths.fill(kDefaultPenWidthMm);
  return widths;
}

// The opaque 0xAARRGGBB form of a colour word, as raster surfaces take it.
inline constexpr std::uint32_t opaqueArgb(ColorRef c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
