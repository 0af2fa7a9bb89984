/*
 * Reduces a picture to one bit per pixel, white where the conversion's own rule holds for the
 * pixel's unpremultiplied colour.
 */
#include <string>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/OneBitImage.h"

namespace kx::gfx {
namespace {

// Only white pixels are written, so this relies on a new OneBitImage being black.
template <typename IsWhite>
OneBitImage reduce(const PixelView& picture, const char* what, IsWhite isWhite) {
  if (picture.empty()) throw GfxError(std::string(what) + ": the picture is empty");
  OneBitImage result(picture.width, picture.height, picture.dpi);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (isWhite(unpremultiply(picture.at(x, y)))) result.setWhite(x, y, true);
    }
  }
  return result;
}

int squared(int v) { return v * v; }

}  // namespace

// Compares squared distances to black and to white. The squares cancel, which leaves red + green +
// blue of 383 or more as white: 128 in each channel (384) is white, 127 (381) is black.
OneBitImage convertWB(const PixelView& picture) {
  return reduce(picture, "black and white conversion", [](Argb c) {
    const int r = redOf(c), g = greenOf(c), b = blueOf(c);
    const int toBlack = squared(r) + squared(g) + squared(b);
    const int toWhite = squared(255 - r) + squared(255 - g) + squared(255 - b);
    return toWhite < toBlack;  // a tie goes to black
  });
}

// Only an exact match in all three channels turns white; alpha is not compared.
OneBitImage convertWB2(const PixelView& picture, Rgb key) {
  return reduce(picture, "keyed black and white conversion", [key](Argb c) {
    return redOf(c) == key.red && greenOf(c) == key.green && blueOf(c) == key.blue;
  });
}

}  // namespace kx::gfx
