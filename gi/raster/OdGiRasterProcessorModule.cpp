/*
 * Registers one shared converter on the image class when the module starts and takes it off when
 * the module stops. A conversion reads the whole source into premultiplied colours, then walks the
 * result pixel by pixel. Each result position is scaled to the turned and flipped picture, mapped
 * back to a source pixel, made straight, and packed at the wanted depth. A destination image only
 * describes size, depth and perhaps palette; its pixels are not read or written. Failures are
 * thrown as OdError, with the result left null.
 */
#include "gi/raster/OdGiRasterProcessorModule.h"
#include <algorithm>
#include <vector>
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// 0x00RRGGBB of a straight colour from a premultiplied one (what the packing needs).
OdUInt32 straightRgb(OdUInt32 argb, OdUInt32 background) {
  const OdUInt32 alpha = argb >> 24;
  if (alpha == 0xFF) return argb & 0xFFFFFF;
  // A fully clear pixel has no colour to recover, and the division below would be by zero, so it
  // takes the background.
  if (alpha == 0) return background & 0xFFFFFF;
  // Undoes the premultiplying: a channel of 64 at alpha 128 becomes 64 * 255 / 128 = 127. The cap
  // matters when a channel exceeds its alpha, since a value above 255 would spill into the
  // neighbouring channel.
  const auto channel = [alpha](OdUInt32 v) { return std::min<OdUInt32>(255, v * 255 / alpha); };
  return channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 |
         channel(argb & 0xFF);
}

int nearestPaletteEntry(const std::vector<OdUInt32>& palette, OdUInt32 rgb) {
  int best = 0;
  // Minus one means no entry has been measured yet, so the first one is taken whatever its
  // distance. Later entries must be strictly nearer, so the lowest index wins among duplicates.
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = long((palette[i] >> 16) & 0xFF) - long((rgb >> 16) & 0xFF);
    const long dg = long((palette[i] >> 8) & 0xFF) - long((rgb >> 8) & 0xFF);
    const long db = long(palette[i] & 0xFF) - long(rgb & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = int(i);
  }
  return best;
}

class OdGiRasterConverter : public OdRasterConvertPE {
 public:
  void convertImage(OdGiRasterImagePtr& result, const OdGiRasterImage* source,
                    bool convertPalette, double brightness, double contrast, double fade,
                    OdUInt32 background, bool flipX, bool flipY, bool rotate90,
                    const OdGiRasterImage* destination, bool transparency) override {
    // Cleared before anything can throw, so the caller never keeps an earlier picture after a
    // failure.
    result = nullptr;
    if (!source) throw OdError(eNullObjectPointer);
    OdGiPixelAdjustment adjustment;
    adjustment.brightness = brightness;
    adjustment.contrast = contrast;
    adjustment.fade = fade;
    // The background comes as 0x00BBGGRR.
    adjustment.background =
        (background & 0xFF) << 16 | (background & 0xFF00) | ((background >> 16) & 0xFF);
    adjustment.transparent = transparency;
    OdGiArgbPixels pixels;
    if (!odGiReadArgbPixels(*source, adjustment, kRasterConvertMaxPixels, pixels))
      throw OdError(eNotApplicable);

    // Turned and flipped: w x h after the quarter turn.
    OdUInt32 w = pixels.width, h = pixels.height;
    if (rotate90) std::swap(w, h);
    // Works backwards, from a position in the turned picture to the source pixel that fills it.
    // The flips are undone first, so they act on the picture after its turn. For a 4 x 2 source
    // turned without flips, w is 2 and h is 4; position (1, 0) reads sx = 4 - 1 - 0 = 3, sy = 1,
    // the lower end of the right column.
    const auto sourceAt = [&](OdUInt32 x, OdUInt32 y) {
      if (flipX) x = w - 1 - x;
      if (flipY) y = h - 1 - y;
      // A quarter turn counter-clockwise: the source's right column becomes the top row.
      const OdUInt32 sx = rotate90 ? pixels.width - 1 - y : x;
      const OdUInt32 sy = rotate90 ? x : y;
      return pixels.pixels[std::size_t(sy) * pixels.width + sx];
    };

    // With no destination the result keeps the turned size at 32 bits. A destination replaces the
    // size only when both its sides are nonzero, and the depth only when it states one.
    OdUInt32 outWidth = w, outHeight = h, depth = 32;
    std::vector<OdUInt32> palette;  // 0x00RRGGBB
    const OdGiRasterImage* paletteSource = source;
    if (destination) {
      if (destination->widthInPixels() && destination->heightInPixels())
        outWidth = destination->widthInPixels(), outHeight = destination->heightInPixels();
      if (destination->bitsPerPixel()) depth = destination->bitsPerPixel();
      if (convertPalette) paletteSource = destination;
    }
    // Multiplied in 64 bits, because two 32-bit sides can wrap to a small product, and checked
    // before the result is allocated.
    if (static_cast<unsigned long long>(outWidth) * outHeight > kRasterConvertMaxPixels)
      throw OdError(eNotApplicable);
    if (depth <= 8) {
      std::vector<OdUInt8> raw(std::min<OdUInt32>(paletteSource->paletteByteSize(), 1024));
      paletteSource->copyPalette(raw.data());
      for (std::size_t i = 0; i + 4 <= raw.size(); i += 4)
        palette.push_back(OdUInt32(raw[i + 2]) << 16 | OdUInt32(raw[i + 1]) << 8 | raw[i]);
      // The nearest-entry search needs something to choose from, so an image without a palette
      // falls back to black and white.
      if (palette.empty()) palette = {0x000000, 0xFFFFFF};
      // Entries an index of this depth cannot reach are dropped: at 4 bits only the first 16 stay.
      // A larger index would run over into the bits of neighbouring pixels.
      palette.resize(std::min<std::size_t>(palette.size(), std::size_t(1) << depth));
    }
    OdExGiRasterImagePtr out = OdExGiRasterImage::create(outWidth, outHeight, depth);
    if (out.isNull()) throw OdError(eNotApplicable);
    if (depth <= 8) {
      std::vector<OdUInt8> entries;
      for (OdUInt32 c : palette)
        entries.insert(entries.end(), {OdUInt8(c), OdUInt8(c >> 8), OdUInt8(c >> 16), 0});
      out->setPalette(entries);
    }
    for (OdUInt32 y = 0; y < outHeight; ++y) {
      // Row 0 of the result is its bottom row.
      OdUInt8* row = out->row(outHeight - 1 - y);
      // Picks one source row without blending: from 100 rows to 25, row 10 reads row 40. The
      // 64-bit product cannot wrap, and since y is below outHeight the quotient stays below h.
      // Columns are chosen the same way.
      const OdUInt32 sy = OdUInt32(std::uint64_t(y) * h / outHeight);
      for (OdUInt32 x = 0; x < outWidth; ++x) {
        const OdUInt32 argb = sourceAt(OdUInt32(std::uint64_t(x) * w / outWidth), sy);
        const OdUInt32 rgb = straightRgb(argb, adjustment.background);
        switch (depth) {
          case 32:
            row[4 * x] = OdUInt8(rgb), row[4 * x + 1] = OdUInt8(rgb >> 8),
            row[4 * x + 2] = OdUInt8(rgb >> 16), row[4 * x + 3] = OdUInt8(argb >> 24);
            break;
          case 24:
            row[3 * x] = OdUInt8(rgb), row[3 * x + 1] = OdUInt8(rgb >> 8),
            row[3 * x + 2] = OdUInt8(rgb >> 16);
            break;
          case 16: {
            // Keeps the top five bits of each channel, red highest: 0xFF8000 gives 31, 16 and 0,
            // packed as 0x7E00 and stored low byte first.
            const OdUInt32 v = ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 |
                               ((rgb >> 3) & 0x1F);
            row[2 * x] = OdUInt8(v), row[2 * x + 1] = OdUInt8(v >> 8);
            break;
          }
          default: {
            const OdUInt32 index = OdUInt32(nearestPaletteEntry(palette, rgb));
            // Pixels fill a byte from its high bits down. At 4 bits, x = 3 starts at bit 12, which
            // is byte 1 with a shift of 8 - 4 - 4 = 0, the low half. The OR below keeps the pixels
            // already packed there, so it depends on the row starting out as zeros.
            const std::size_t bit = std::size_t(x) * depth;
            row[bit / 8] |= OdUInt8(index << (8 - depth - bit % 8));
            break;
          }
        }
      }
    }
    double xPerUnit = 0.0, yPerUnit = 0.0;
    const int unit = source->nativeResolution(xPerUnit, yPerUnit);
    out->setResolution(unit, xPerUnit, yPerUnit);
    result = out;
  }
};

// One converter serves every image, which works because it has no fields and keeps nothing between
// calls.
OdStaticRxObject<OdGiRasterConverter> g_rasterConverter;

}  // namespace

void OdGiRasterProcessorModule::initApp() {
  // Without the interface classes registered there is nothing to attach to.
  if (OdGiRasterImage::desc() && OdRasterConvertPE::desc())
    OdGiRasterImage::desc()->addX(OdRasterConvertPE::desc(), &g_rasterConverter);
}

// Undoes initApp, so images stop offering a converter that goes away with the module.
void OdGiRasterProcessorModule::uninitApp() {
  if (OdGiRasterImage::desc() && OdRasterConvertPE::desc())
    OdGiRasterImage::desc()->delX(OdRasterConvertPE::desc());
}
