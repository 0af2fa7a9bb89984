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
  // `blankRow` where rowDrawn[y] is 0 (but for its span, below), and its own memory was never
  // written (nor may be read). A picture of a few strokes is then saved without its memory
  // cleared or read: the writers take such rows from `blankRow`, one row of the clear's pixel,
  // as `row` gives them.
  const std::uint8_t* rowDrawn = nullptr;
  const std::uint32_t* blankRow = nullptr;

  // What was drawn on a row whose memory was never written, kept apart from the picture: the
  // row is `blankRow` with the span's pixels over [x0, x1). A line across a sparse picture
  // touches most rows, and the memory of all of them (fresh pages) cost more than the save.
  struct RowSpan {
    const std::uint32_t* pixels = nullptr;  // pixel x0 first
    int x0 = 0, x1 = 0;
    bool empty() const { return x0 >= x1; }
  };
  // One a row when not null; a row drawn in memory (rowDrawn[y] not 0) has an empty one.
  const RowSpan* rowSpans = nullptr;

  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  // Row y is `blankRow` throughout.
  bool isBlank(int y) const { return inBlankRow(y) && !hasSpan(y); }
  // Row y is `blankRow` with its span over it.
  bool isSpanned(int y) const { return inBlankRow(y) && hasSpan(y); }
  const RowSpan& span(int y) const { return rowSpans[y]; }
  // The memory of row y: `blankRow` for a blank row, the same pointer for all of them, and for
  // a spanned row the blank row under its span (see forEachRun).
  const std::uint32_t* row(int y) const {
    return inBlankRow(y) ? blankRow : pixels + static_cast<std::size_t>(y) * strideWords;
  }
  // Pixels [from, to) of row y as runs that each lie in one place: `visit(source, x0, x1)`
  // for each, left to right, with `source` the pixel x0.
  template <class Visit>
  void forEachRun(int y, int from, int to, Visit&& visit) const {
    if (!isSpanned(y)) {
      if (from < to) visit(row(y) + from, from, to);
      return;
    }
    const RowSpan& s = rowSpans[y];
    const int x0 = s.x0 < from ? from : s.x0 > to ? to : s.x0;
    const int x1 = s.x1 < x0 ? x0 : s.x1 > to ? to : s.x1;
    if (from < x0) visit(blankRow + from, from, x0);
    if (x0 < x1) visit(s.pixels + (x0 - s.x0), x0, x1);
    if (x1 < to) visit(blankRow + x1, x1, to);
  }
  std::uint32_t at(int x, int y) const {
    if (isSpanned(y)) {
      const RowSpan& s = rowSpans[y];
      if (x >= s.x0 && x < s.x1) return s.pixels[x - s.x0];
    }
    return row(y)[x];
  }

 private:
  bool inBlankRow(int y) const { return rowDrawn != nullptr && rowDrawn[y] == 0; }
  bool hasSpan(int y) const { return rowSpans != nullptr && !rowSpans[y].empty(); }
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
