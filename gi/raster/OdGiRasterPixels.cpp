#include "gi/raster/OdGiRasterPixels.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <new>
#include "platform/kernel/OdError.h"

namespace {

// One component of a packed pixel widened to eight bits (a 5-bit 31 gives 255).
OdUInt32 widenedComponent(OdUInt32 word, OdUInt8 shift, OdUInt8 bits) {
  if (bits == 0 || shift >= 32) return 0;
  if (bits >= 8) return (word >> (shift + (bits - 8))) & 0xFF;
  const OdUInt32 value = (word >> shift) & ((1u << bits) - 1u);
  return value * 255 / ((1u << bits) - 1u);
}

// One channel value through brightness, then contrast: 50 leaves a value as it is. Both keep
// the ends of the range where they can (a brightened 254 stays short of white, a lighter
// contrast keeps black and white), and a result is cut to a byte towards zero.
OdUInt8 toneOf(int value, double brightness, double contrast) {
  const auto toByte = [](double x) { return x > 255.0 ? 255.0 : x < 0.0 ? 0.0 : std::trunc(x); };
  double v = value;
  if (std::fabs(brightness - 50.0) > 1e-10) {
    if (brightness < 50.0) {
      if (std::fabs(brightness) <= 1e-10)
        v = 0.0;
      else if (v != 255.0)
        v = toByte(v - (1.0 - brightness / 50.0) * 200.0);
    } else if (std::fabs(brightness - 100.0) <= 1e-10) {
      v = 255.0;
    } else if (v != 255.0) {
      v = std::min(toByte(v + (brightness - 50.0) / 50.0 * 127.0), 254.0);
    }
  }
  if (std::fabs(contrast - 50.0) > 1e-10) {
    const double f = contrast / 50.0;
    if (contrast < 50.0) {
      double d = v - 127.5;
      if (std::fabs(f) <= 1e-10 || std::fabs(d) < 127.0) {
        const double k = (1.0 - f) * (1.0 - f) * 127.5;
        d = d > 0.0 ? std::max(d - k, 0.0) : std::min(d + k, 0.0);
      }
      v = toByte(127.5 + d);
    } else {
      const double d = v - 127.0, k = (f - 1.0) * (f - 1.0) * 127.0;
      v = toByte(127.0 + (d > 0.0 ? d + k : d - k));
    }
  }
  return OdUInt8(v);
}

// The colour curve of brightness, contrast and fade (towards the background), one table for
// each of the three channels.
struct RasterPixelsCurve {
  std::array<std::array<OdUInt8, 256>, 3> table{};
  bool identity = true;

  explicit RasterPixelsCurve(const OdGiPixelAdjustment& a) {
    const double f = std::clamp(a.fade, 0.0, 100.0) / 100.0;
    const bool faded = f > 1e-12;
    identity =
        std::fabs(a.brightness - 50.0) <= 1e-10 && std::fabs(a.contrast - 50.0) <= 1e-10 && !faded;
    for (int channel = 0; channel < 3; ++channel) {
      const double toward = (a.background >> (16 - 8 * channel)) & 0xFF;
      for (int v = 0; v < 256; ++v) {
        const double toned = toneOf(v, a.brightness, a.contrast);
        double x = toned;
        if (faded) {
          // Halves round up.
          const double e = toned + f * (toward - toned);
          x = std::floor(e) + (e - std::floor(e) >= 0.5 ? 1.0 : 0.0);
        }
        table[channel][v] = OdUInt8(std::clamp(x, 0.0, 255.0));
      }
    }
  }
  OdUInt32 apply(OdUInt32 rgb) const {
    if (identity) return rgb;
    return OdUInt32(table[0][(rgb >> 16) & 0xFF]) << 16 |
           OdUInt32(table[1][(rgb >> 8) & 0xFF]) << 8 | table[2][rgb & 0xFF];
  }
};

OdUInt32 premultiplied(OdUInt32 alpha, OdUInt32 rgb) {
  if (alpha == 0xFF) return 0xFF000000u | rgb;
  const auto scale = [alpha](OdUInt32 v) { return (v * alpha + 127) / 255; };
  return alpha << 24 | scale((rgb >> 16) & 0xFF) << 16 | scale((rgb >> 8) & 0xFF) << 8 |
         scale(rgb & 0xFF);
}

// Whether the pixels are blue, green and red bytes (and alpha, at 32 bits): the word of each is
// 0xAARRGGBB as it stands, the layout of nearly every picture a drawing holds.
bool plainBgrLayout(OdUInt32 depth, const OdGiPixelLayout& layout, bool withAlpha) {
  return (depth == 24 || depth == 32) && layout.redShift == 16 && layout.redBits == 8 &&
         layout.greenShift == 8 && layout.greenBits == 8 && layout.blueShift == 0 &&
         layout.blueBits == 8 && (!withAlpha || (layout.alphaShift == 24 && layout.alphaBits == 8));
}

// One row of such pixels, the same colours the general path makes of them, without taking
// every pixel apart: an opaque picture's row as shown is a loop the compiler widens.
template <OdUInt32 Bytes>
void readPlainBgrRow(const OdUInt8* row, OdUInt32 width, bool withAlpha,
                     const RasterPixelsCurve& curve, OdUInt32* target) {
  const auto wordAt = [row](OdUInt32 x) {
    const OdUInt8* p = row + static_cast<std::size_t>(x) * Bytes;
    OdUInt32 word = OdUInt32(p[0]) | OdUInt32(p[1]) << 8 | OdUInt32(p[2]) << 16;
    if constexpr (Bytes == 4) word |= OdUInt32(p[3]) << 24;
    return word;
  };
  if (!withAlpha && curve.identity) {
    for (OdUInt32 x = 0; x < width; ++x) target[x] = 0xFF000000u | (wordAt(x) & 0xFFFFFFu);
    return;
  }
  for (OdUInt32 x = 0; x < width; ++x) {
    const OdUInt32 word = wordAt(x);
    target[x] = premultiplied(withAlpha ? word >> 24 : 0xFFu, curve.apply(word & 0xFFFFFFu));
  }
}

OdUInt32 lightnessOf(OdUInt32 rgb) {
  return 30 * ((rgb >> 16) & 0xFF) + 59 * ((rgb >> 8) & 0xFF) + 11 * (rgb & 0xFF);
}

}  // namespace

namespace {
std::atomic<std::uint64_t> g_argbPixelReads{0};
}  // namespace

std::uint64_t odGiArgbPixelReads() { return g_argbPixelReads.load(std::memory_order_relaxed); }

bool odGiReadArgbPixels(const OdGiRasterImage& image, const OdGiPixelAdjustment& adjustment,
                        unsigned long long maxPixels, OdGiArgbPixels& out) {
  g_argbPixelReads.fetch_add(1, std::memory_order_relaxed);
  out = OdGiArgbPixels();
  try {
    const OdUInt32 width = image.widthInPixels(), height = image.heightInPixels();
    const OdUInt32 depth = image.bitsPerPixel();
    if (width == 0 || height == 0) return false;
    if (static_cast<unsigned long long>(width) * height > maxPixels) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
      return false;
    const unsigned long long needed = (static_cast<unsigned long long>(width) * depth + 7) / 8;
    const OdUInt32 rowBytes = image.rowByteSize();
    if (rowBytes == 0 || rowBytes < needed || rowBytes > needed + 64) return false;

    // The palette as 0x00RRGGBB, with the transparent entry's index.
    std::vector<OdUInt32> palette;
    const bool indexed = depth <= 8;
    if (indexed) {
      const OdUInt32 bytes = image.paletteByteSize();
      if (bytes > 4 * 256) return false;
      std::vector<OdUInt8> raw(bytes);
      image.copyPalette(raw.data());
      for (std::size_t i = 0; i + 4 <= raw.size(); i += 4)
        palette.push_back(OdUInt32(raw[i + 2]) << 16 | OdUInt32(raw[i + 1]) << 8 | raw[i]);
      palette.resize(std::size_t(1) << depth, 0);
    }
    int transparentIndex = adjustment.transparent ? image.transparentIndex() : -1;
    const bool twoColour = depth == 1 && image.paletteByteSize() >= 8;
    if (twoColour) {
      // A two-colour picture shows the current colour on the background.
      const int lighter = lightnessOf(palette[0]) > lightnessOf(palette[1]) ? 0 : 1;
      palette[lighter] = adjustment.background & 0xFFFFFF;
      palette[1 - lighter] = adjustment.foreground & 0xFFFFFF;
      if (adjustment.transparent) transparentIndex = lighter;
    }
    const OdGiPixelLayout layout = image.pixelLayout();
    const bool withAlpha = adjustment.transparent && depth == 32 && layout.alphaBits > 0;
    // Brightness, contrast and fade are for pictures of many colours: a two-colour picture
    // already shows the drawing's own colours, which they would turn grey or lose.
    OdGiPixelAdjustment toned = adjustment;
    if (twoColour) toned.brightness = 50.0, toned.contrast = 50.0, toned.fade = 0.0;
    const RasterPixelsCurve curve(toned);
    const bool plainBgr = !indexed && plainBgrLayout(depth, layout, withAlpha);

    out.pixels.resize(static_cast<std::size_t>(width) * height);
    std::vector<OdUInt8> buffer;
    const OdUInt8* block = image.rowData();
    for (OdUInt32 r = 0; r < height; ++r) {
      const OdUInt8* row;
      if (block) {
        row = block + static_cast<std::size_t>(rowBytes) * r;
      } else {
        buffer.resize(rowBytes);
        image.copyRows(buffer.data(), r, 1);
        row = buffer.data();
      }
      // Row 0 is the bottom row.
      OdUInt32* target = out.pixels.data() + static_cast<std::size_t>(height - 1 - r) * width;
      if (plainBgr) {
        if (depth == 32)
          readPlainBgrRow<4>(row, width, withAlpha, curve, target);
        else
          readPlainBgrRow<3>(row, width, withAlpha, curve, target);
        continue;
      }
      for (OdUInt32 x = 0; x < width; ++x) {
        OdUInt32 rgb = 0, alpha = 0xFF;
        if (indexed) {
          const std::size_t bit = static_cast<std::size_t>(x) * depth;
          const OdUInt32 index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1u);
          rgb = palette[index];
          if (int(index) == transparentIndex) alpha = 0;
        } else {
          const OdUInt8* p = row + static_cast<std::size_t>(x) * (depth / 8);
          OdUInt32 word = 0;
          for (OdUInt32 b = 0; b < depth / 8; ++b) word |= OdUInt32(p[b]) << (8 * b);
          rgb = widenedComponent(word, layout.redShift, layout.redBits) << 16 |
                widenedComponent(word, layout.greenShift, layout.greenBits) << 8 |
                widenedComponent(word, layout.blueShift, layout.blueBits);
          if (withAlpha) alpha = widenedComponent(word, layout.alphaShift, layout.alphaBits);
        }
        target[x] = premultiplied(alpha, curve.apply(rgb));
      }
    }
    out.width = width;
    out.height = height;
    return true;
  } catch (const OdError&) {
    out = OdGiArgbPixels();
    return false;
  } catch (const std::bad_alloc&) {
    out = OdGiArgbPixels();
    return false;
  }
}
