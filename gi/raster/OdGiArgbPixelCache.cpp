/*
 * Answers requests for converted pixels from a short list ordered by last use. A request becomes a
 * key of pixel address, layout and adjustment; a match moves to the back and is returned,
 * otherwise the picture is converted, appended, and older entries are dropped from the front.
 */
#include "gi/raster/OdGiArgbPixelCache.h"
#include <algorithm>

OdGiArgbPixelCache::Kept OdGiArgbPixelCache::keyOf(const OdGiRasterImage& image,
                                                   const OdGiPixelAdjustment& adjustment) {
  Kept key;
  // Pictures that share their pixels (images of one decoded file) share their conversion; any
  // other picture is its own object.
  key.pixelsAt = image.rowData() != nullptr ? static_cast<const void*>(image.rowData())
                                            : static_cast<const void*>(&image);
  key.width = image.widthInPixels();
  key.height = image.heightInPixels();
  key.depth = image.bitsPerPixel();
  key.rowBytes = image.rowByteSize();
  key.paletteBytes = image.paletteByteSize();
  key.transparentIndex = image.transparentIndex();
  key.adjustment = adjustment;
  return key;
}

bool OdGiArgbPixelCache::sameKey(const Kept& a, const Kept& b) {
  const OdGiPixelAdjustment& x = a.adjustment;
  const OdGiPixelAdjustment& y = b.adjustment;
  return a.pixelsAt == b.pixelsAt && a.width == b.width && a.height == b.height &&
         a.depth == b.depth && a.rowBytes == b.rowBytes && a.paletteBytes == b.paletteBytes &&
         a.transparentIndex == b.transparentIndex && x.brightness == y.brightness &&
         x.contrast == y.contrast && x.fade == y.fade && x.background == y.background &&
         x.foreground == y.foreground && x.transparent == y.transparent;
}

std::shared_ptr<const OdGiArgbPixels> OdGiArgbPixelCache::pixelsOf(
    const OdGiRasterImage& image, const OdGiPixelAdjustment& adjustment,
    unsigned long long maxPixels) {
  Kept key = keyOf(image, adjustment);
  const auto known =
      std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return sameKey(k, key); });
  if (known != m_kept.end()) {
    // Moves the match to the back and keeps the others in order: a, b, c, d with b asked for
    // becomes a, c, d, b.
    std::rotate(known, known + 1, m_kept.end());
    return m_kept.back().pixels;
  }
  auto pixels = std::make_shared<OdGiArgbPixels>();
  // A failed conversion is kept as a null result, so asking again with the same key does not
  // repeat the attempt. It counts as 0 pixels.
  if (!odGiReadArgbPixels(image, adjustment, maxPixels, *pixels)) pixels.reset();
  key.image = OdGiRasterImagePtr(&image);
  key.pixels = pixels;
  m_kept.push_back(std::move(key));
  // The oldest go first, down to the most kept; a picture larger than the room is not kept
  // past the next ask.
  const auto pixelCount = [](const Kept& k) {
    return k.pixels ? static_cast<unsigned long long>(k.pixels->pixels.size()) : 0ull;
  };
  unsigned long long total = 0;
  for (const Kept& k : m_kept) total += pixelCount(k);
  // The newest entry survives even when it alone exceeds the pixel limit. Four 4000 x 4000
  // pictures total 64,000,000 pixels, under the limit of 67,108,864, so a fifth entry pushes out
  // the oldest by count.
  while (m_kept.size() > 1 && (m_kept.size() > kMostKept || total > kMostKeptPixels)) {
    total -= pixelCount(m_kept.front());
    m_kept.erase(m_kept.begin());
  }
  return pixels;
}
