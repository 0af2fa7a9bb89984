// The pixels of the pictures a device draws, converted once for each picture and adjustment
// (brightness, contrast, fade, background and foreground, transparency): a picture placed by
// thousands of images, or by thousands of definitions of its file, is converted for the first
// and drawn from that conversion for the rest, where converting a large picture again for each
// took most of the drawing's time. The last few conversions are kept, as long as the cache lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "gi/raster/OdGiRasterPixels.h"

class OdGiArgbPixelCache {
 public:
  // The pixels of `image` under `adjustment`, converted now when no kept conversion is theirs;
  // null when the picture cannot be read (odGiReadArgbPixels). What is answered stays valid
  // until the next ask or clear().
  std::shared_ptr<const OdGiArgbPixels> pixelsOf(const OdGiRasterImage& image,
                                                 const OdGiPixelAdjustment& adjustment,
                                                 unsigned long long maxPixels);
  void clear() { m_kept.clear(); }

  // Conversions kept at most, and the pixels of all of them at most (four 4000 x 4000 pictures).
  static constexpr std::size_t kMostKept = 4;
  static constexpr unsigned long long kMostKeptPixels = 64ull << 20;

 private:
  struct Kept {
    OdGiRasterImagePtr image;  // held, so that the picture (and its address) outlives the key
    const void* pixelsAt = nullptr;
    OdUInt32 width = 0, height = 0, depth = 0, rowBytes = 0, paletteBytes = 0;
    int transparentIndex = -1;
    OdGiPixelAdjustment adjustment;
    std::shared_ptr<const OdGiArgbPixels> pixels;  // null: not readable
  };
  static Kept keyOf(const OdGiRasterImage& image, const OdGiPixelAdjustment& adjustment);
  static bool sameKey(const Kept& a, const Kept& b);
  std::vector<Kept> m_kept;  // the one used last at the back
};
