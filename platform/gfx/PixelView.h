#pragma once

#include <cstddef>
#include <cstdint>
#include "platform/gfx/Colour.h"

namespace kx::gfx {

// A read-only view of 32-bit pixels, top row first, each word 0xAARRGGBB with the colour
// premultiplied by alpha (the layout of a Cairo ARGB32 surface). Opaque pixels are plain ARGB.
struct PixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::size_t strideWords = 0;  // words from one row to the next
  double dpi = 96.0;
  // Every pixel is known to be opaque without looking (a surface cleared to an opaque colour,
  // on which everything since was blended over): the save need not read them all to find out.
  // False says nothing.
  bool knownOpaque = false;

  // Rows nothing was drawn on since the surface was cleared, when not null: row y is all
  // `blankRow` where rowDrawn[y] is 0, and its own memory was never written (nor may be read).
  // A picture of a few strokes is then saved without its memory cleared or read: the writers
  // take such rows from `blankRow`, one row of the clear's pixel, as `row` gives them.
  const std::uint8_t* rowDrawn = nullptr;
  const std::uint32_t* blankRow = nullptr;

  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  bool isBlank(int y) const { return rowDrawn != nullptr && rowDrawn[y] == 0; }
  // The pixels of row y: `blankRow` for a blank row, the same pointer for all of them.
  const std::uint32_t* row(int y) const {
    return isBlank(y) ? blankRow : pixels + static_cast<std::size_t>(y) * strideWords;
  }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
};

// The straight colour of a pixel that is not opaque (the divisions by its alpha).
Argb unpremultiplyTranslucent(std::uint32_t premultiplied);

// The straight (not premultiplied) colour of a premultiplied pixel. Inline for the opaque
// pixels, nearly all of a picture, which are their own straight colour: a picture's save asks
// this of every pixel.
inline Argb unpremultiply(std::uint32_t premultiplied) {
  return (premultiplied >> 24) == 0xFF ? premultiplied : unpremultiplyTranslucent(premultiplied);
}

}  // namespace kx::gfx
