#pragma once

#include <cstdint>

namespace kx::gfx {

// A colour as the raster surface stores it: 0xAARRGGBB.
using Argb = std::uint32_t;

// A colour as Windows colour tables and metafiles give it: 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;

constexpr Argb makeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Argb{a} << 24) | (Argb{r} << 16) | (Argb{g} << 8) | Argb{b};
}

constexpr std::uint8_t alphaOf(Argb c) { return static_cast<std::uint8_t>(c >> 24); }
constexpr std::uint8_t redOf(Argb c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t greenOf(Argb c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t blueOf(Argb c) { return static_cast<std::uint8_t>(c); }

// The opaque surface colour of a colour-table entry (its high byte is ignored).
constexpr Argb opaqueFromColorRef(ColorRef c) {
  return makeArgb(0xFF, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                  static_cast<std::uint8_t>(c >> 16));
}

constexpr ColorRef colorRefFromArgb(Argb c) {
  return ColorRef{redOf(c)} | (ColorRef{greenOf(c)} << 8) | (ColorRef{blueOf(c)} << 16);
}

}  // namespace kx::gfx
