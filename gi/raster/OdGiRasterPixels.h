// Reading any picture of the geometry interface as 32-bit colours, with the adjustments an
// image entity carries: what a device needs to put the picture on its surface. The picture
// comes from a drawing's file: every row is read within its bounds and a size is checked
// against the caller's budget before anything is allocated.
#pragma once

#include <cstdint>
#include <vector>
#include "gi/raster/OdGiRasterImage.h"

struct OdGiPixelAdjustment {
  double brightness = 50.0;          // 0..100, 50 leaves the colours
  double contrast = 50.0;            // 0..100, 50 leaves the colours
  double fade = 0.0;                 // 0..100, towards the background colour
  OdUInt32 background = 0x00FFFFFF;  // 0x00RRGGBB
  // Two-colour pictures: the darker colour is drawn in this one, the lighter in the background.
  OdUInt32 foreground = 0x00000000;  // 0x00RRGGBB
  bool transparent = false;          // alpha and the transparent palette entry count (else opaque)
};

// Pixels 0xAARRGGBB premultiplied by alpha, top row first.
struct OdGiArgbPixels {
  OdUInt32 width = 0;
  OdUInt32 height = 0;
  std::vector<OdUInt32> pixels;
};

// The picture's pixels, or false when it holds none (a description), has a depth other than
// 1, 4, 8, 16, 24 or 32 bits, rows shorter than its width needs, more than `maxPixels` pixels,
// or a row that cannot be read.
bool odGiReadArgbPixels(const OdGiRasterImage& image, const OdGiPixelAdjustment& adjustment,
                        unsigned long long maxPixels, OdGiArgbPixels& out);

// The pictures odGiReadArgbPixels was asked to read in this process so far (tests and
// benchmarks count them).
std::uint64_t odGiArgbPixelReads();
