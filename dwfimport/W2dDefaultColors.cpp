// The default colour map of a W2D stream: the 256 colours of the usual CAD colour index, built
// from their rule (seven named colours, two greys, then 24 hues in five shades, each in a full
// and a half-saturated form, and six greys at the end).
#include <algorithm>
#include <cmath>
#include "dwfimport/W2dOpcodes.h"

namespace TD_DWF_IMPORT {

namespace {

std::uint32_t w2dDefaultColorWord(int red, int green, int blue) {
  return 0xFF000000u | (static_cast<std::uint32_t>(red) << 16) |
         (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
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
    const int grey = 51 + (index - 250) * 41;
    return w2dDefaultColorWord(grey, grey, grey);
  }
  const int hue = (index - 10) / 10;        // 0..23, 15 degrees each
  const int shade = ((index - 10) % 10) / 2;  // 0 brightest .. 4 darkest
  const bool half = (index % 2) == 1;
  static const double values[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  const double v = values[shade];
  const double s = half ? 0.5 : 1.0;
  const double h = hue * 15.0 / 60.0;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double rgb[3];
  switch (sector) {
    case 0: rgb[0] = v; rgb[1] = t; rgb[2] = p; break;
    case 1: rgb[0] = q; rgb[1] = v; rgb[2] = p; break;
    case 2: rgb[0] = p; rgb[1] = v; rgb[2] = t; break;
    case 3: rgb[0] = p; rgb[1] = q; rgb[2] = v; break;
    case 4: rgb[0] = t; rgb[1] = p; rgb[2] = v; break;
    default: rgb[0] = v; rgb[1] = p; rgb[2] = q; break;
  }
  return w2dDefaultColorWord(static_cast<int>(rgb[0] * 255 + 0.5), static_cast<int>(rgb[1] * 255 + 0.5),
                             static_cast<int>(rgb[2] * 255 + 0.5));
}

}  // namespace TD_DWF_IMPORT
