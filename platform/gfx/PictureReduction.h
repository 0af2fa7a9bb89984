#pragma once

// A picture file larger than the picture being made can show is decoded reduced to that size:
// the picture is drawn into the same rectangle either way, and at the output's resolution the
// reduced pixels lose nothing of it.

#include <cstdint>
#include <functional>
#include <vector>
#include "platform/gfx/DecodedPicture.h"

namespace kx::gfx {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a picture of `width` x `height` pixels is decoded at within `maxPixels`: its own when
// it fits (or `maxPixels` is 0), else the largest of its proportions within the budget, at least
// one pixel each way. Sides that are not positive are given back as they are.
PictureSize reducedPictureSize(long long width, long long height, unsigned long long maxPixels);

namespace detail {

// The pixels of a picture `from` large, 24 bits a pixel or 32 with straight alpha
// (`bytesPerPixel` 3 or 4) in the picture library's byte order (its rows top row first from
// `row`), averaged into `to` (no larger): each
// reduced pixel is the mean of the pixels whose centres fall inside it, their colours weighted
// by their alpha (plain where all of them are transparent, so that a transparent background keeps
// its colour for a picture drawn without transparency). Straight ARGB, top row first.
std::vector<std::uint32_t> averagedPixels(PictureSize from, PictureSize to, int bytesPerPixel,
                                          const std::function<const std::uint8_t*(int)>& row);

// Straight ARGB pixels (top row first) as a decoded picture: 24 bits when every pixel is opaque,
// else 32.
DecodedPicture decodedOfArgb(const std::vector<std::uint32_t>& pixels, PictureSize size);

// A two-colour picture (1 bit a pixel, with its palette) reduced to `to`: a reduced pixel has the
// darker colour, the ink of a scan or a line drawing, where any pixel inside it has, so that
// lines one pixel wide stay whole.
DecodedPicture reducedTwoColour(const DecodedPicture& picture, PictureSize to);

}  // namespace detail

}  // namespace kx::gfx
