// The default colour map of a W2D stream: the 256 colours of the usual CAD colour index, built
// from their rule (seven named colours, two greys, then 24 hues in five shades, each in a full
// and a half-saturated form, and six greys at the end). Channels are truncated, as the index's
// own table has them (half of 255 is 127), and kept in integers so that none can round past
// 255 into the next channel.
#include <algorithm>
#include "dwfimport/W2dOpcodes.h"

namespace TD_DWF_IMPORT {

namespace {

std::uint32_t w2dDefaultColorWord(int red, int green, int blue) {
  return 0xFF000000u | (static_cast<std::uint32_t>(red) << 16) |
         (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
}

// floor(255 * level * fraction), the level in twentieths and the fraction in eighths.
int w2dDefaultColorChannel(int levelTwentieths, int fractionEighths) {
  return 255 * levelTwentieths * fractionEighths / 160;
}

}  // namespace

std::uint32_t w2dDefaultColor(int index) {
  static const int named[10][3] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},
                                   {0, 255, 0},   {0, 255, 255}, {0, 0, 255},
                                   {255, 0, 255}, {255, 255, 255}, {128, 128, 128},
                                   {192, 192, 192}};
  index = std::clamp(index, 0, 255);
  if (index < 10) return w2dDefaultColorWord(named[index][0], named[index][1], named[index][2]);
  if (index >= 250) {
    // floor(255 * (0.2 + 0.16 * k)): 51 up to 255.
    const int grey = 255 * (20 + 16 * (index - 250)) / 100;
    return w2dDefaultColorWord(grey, grey, grey);
  }
  const int hue = (index - 10) / 10;          // 0..23, 15 degrees each
  const int shade = ((index - 10) % 10) / 2;  // 0 brightest .. 4 darkest
  const bool half = (index % 2) == 1;
  static const int levels[5] = {20, 13, 10, 6, 3};  // 1.0, 0.65, 0.5, 0.3, 0.15
  const int level = levels[shade];
  // The hue's place in its sixth of the circle, in eighths (0, 2, 4 or 6), and the value,
  // falling and rising channels of the usual hue rule; the half-saturated form lies halfway to
  // white.
  const int f = 2 * (hue % 4);
  const int v = 8;
  const int p = half ? 4 : 0;
  const int q = half ? 8 - f / 2 : 8 - f;
  const int t = half ? 4 + f / 2 : f;
  int rgb[3];
  switch (hue / 4) {
    case 0: rgb[0] = v; rgb[1] = t; rgb[2] = p; break;
    case 1: rgb[0] = q; rgb[1] = v; rgb[2] = p; break;
    case 2: rgb[0] = p; rgb[1] = v; rgb[2] = t; break;
    case 3: rgb[0] = p; rgb[1] = q; rgb[2] = v; break;
    case 4: rgb[0] = t; rgb[1] = p; rgb[2] = v; break;
    default: rgb[0] = v; rgb[1] = p; rgb[2] = q; break;
  }
  return w2dDefaultColorWord(w2dDefaultColorChannel(level, rgb[0]),
                             w2dDefaultColorChannel(level, rgb[1]),
                             w2dDefaultColorChannel(level, rgb[2]));
}

}  // namespace TD_DWF_IMPORT
