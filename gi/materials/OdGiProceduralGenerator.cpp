/*
 * Paints wood and marble by turning noise into positions on a colour ramp. A generate call seeds
 * its own noise, builds the ramp from the two colours if none is held, and then computes each
 * pixel from its scaled position. The ramp stores red and blue swapped against the caller's words,
 * and the swap is undone as pixels are written. The ramp stays in the generator between calls, so
 * one that was set or built earlier takes precedence over the colours passed.
 */
#include "gi/materials/OdGiProceduralGenerator.h"
#include <climits>
#include <cmath>
#include <numbers>
#include "gi/materials/OdGiMaterialTextures.h"
#include "gi/materials/OdGiNoiseGenerator.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace OdGiRampMath {

namespace {
// Positions outside 0..1 wrap (t - floor t) or clamp.
double rampPosition(double t, bool wrap) {
  if (!wrap) return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  // Exactly 1 is left alone so that the last entry can be reached; 1.25 becomes 0.25 and -0.25
  // becomes 0.75.
  return (t < 0.0 || t > 1.0) ? t - std::floor(t) : t;
}
// An index at or past the ramp's end: wrapped or the last entry.
OdUInt32 adjustedIndex(const OdGiColorRamp& ramp, OdUInt32 index) {
  // The ramp must not be empty, as n is a divisor here; both fill functions test for that first.
  // With 256 entries, index 300 becomes 44 when wrapping and 255 otherwise.
  const OdUInt32 n = ramp.colors.size();
  if (index < n) return index;
  return ramp.wrap ? index % n : n - 1;
}
// A double truncated as the processor's conversion does: a value past the range of a 32-bit
// integer, or not a number, becomes the lowest integer.
long long truncatedInt32(double v) {
  // The lower bound is one below the smallest integer because the fraction is cut off:
  // -2147483648.5 still fits.
  return (std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0) ? static_cast<long long>(v)
                                                                     : INT_MIN;
}
}  // namespace

OdUInt32 redBlueSwap(OdUInt32 color) {
  // Alpha and green stay in place, so 0xFF112233 becomes 0xFF332211. Applying it twice restores
  // the word.
  return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

OdUInt32 rampIndex(const OdGiColorRamp& ramp, double t) {
  const OdUInt32 n = ramp.colors.size();
  // An infinite position wraps to no number at all.
  const double position = rampPosition(t, ramp.wrap);
  // The 0 for an empty ramp is no valid index; a caller has to test for emptiness before reading a
  // colour.
  if (n == 0 || std::isnan(position)) return 0;
  // Truncates: with 256 entries 0.5 gives 127 and 1.0 gives 255.
  return OdUInt32(position * double(n - 1));
}

OdUInt32 interpolateColor(OdUInt32 a, OdUInt32 b, double t, int mode, bool wrap) {
  t = rampPosition(t, wrap);
  if (std::isnan(t)) t = 0.0;
  OdUInt32 result = 0;
  // Treats the four bytes alike, alpha included. From 0 to 255 at t = 0.5, mode 0 gives 127, mode
  // 1 gives 15, mode 2 gives 239 and mode 3 gives 127; any other mode keeps the first colour.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const double from = double((a >> shift) & 0xFFu), to = double((b >> shift) & 0xFFu);
    double v = from;
    switch (mode) {
      case 0:
        v = from + (to - from) * t;
        break;
      case 1:
        v = from + std::pow(2.0, 8.0 * t) * (1.0 / 256.0) * (to - from);
        break;
      case 2:
        v = to + std::pow(2.0, 8.0 * (1.0 - t)) * (1.0 / 256.0) * (from - to);
        break;
      case 3: {
        const double s = (1.0 - std::cos(t * std::numbers::pi)) / 2.0;
        v = (1.0 - s) * from + s * to;
        break;
      }
      default:
        break;
    }
    result |= (OdUInt32(int(v)) & 0xFFu) << shift;
  }
  return result;
}

void fillRampRange(OdGiColorRamp& ramp, OdUInt32 color, OdUInt32 start, OdUInt32 end) {
  if (ramp.colors.isEmpty()) return;
  start = adjustedIndex(ramp, start);
  end = adjustedIndex(ramp, end);
  // Both ends are included. If the adjusted end lies before the start, nothing is written.
  for (OdUInt32 i = start; i <= end; ++i) ramp.colors[i] = color;
}

void fillRampGradient(OdGiColorRamp& ramp, OdUInt32 a, OdUInt32 b, OdUInt32 start, OdUInt32 end,
                      int mode) {
  if (ramp.colors.isEmpty()) return;
  start = adjustedIndex(ramp, start);
  end = adjustedIndex(ramp, end);
  // A single entry takes the first colour; the division below would otherwise be 0 by 0.
  if (start == end) return fillRampRange(ramp, a, start, end);
  // The fraction runs from 0 at start to 1 at end, and since wrapping leaves 1 unchanged, the last
  // entry is not thrown back to the first colour.
  for (OdUInt32 i = start; i <= end; ++i)
    ramp.colors[i] = interpolateColor(a, b, double(i - start) / double(end - start), mode, true);
}

void buildThreeColorRamp(OdGiColorRamp& ramp, OdUInt32 a, OdUInt32 b, OdUInt32 c, OdUInt32 n,
                         int mode) {
  ramp.colors.resize(n);
  // With 256 entries this fills 0 to 127 and the next call 127 to 255; the shared middle entry is
  // written twice.
  fillRampGradient(ramp, a, b, rampIndex(ramp, 0.0), rampIndex(ramp, 0.5), mode);
  fillRampGradient(ramp, b, c, rampIndex(ramp, 0.5), rampIndex(ramp, 1.0), mode);
}

OdUInt32 woodColor(const OdGiColorRamp& ramp, double x, double y, OdGiNoiseGenerator& noise,
                   double p1, double p2, double p3) {
  const double v = noise.noise3(OdGePoint3d(x, y, 0.0));
  const long long n = ramp.colors.size();
  if (n == 0) return 0;
  // With n = 256, p1 = 1, p2 = 1, p3 = 2, noise 0.5 and y = 0.5 this is 64 × 0.5 + 128 × 0.5 = 96.
  // A p3 of 0 leads to an infinite or undefined value, which truncatedInt32 turns into the lowest
  // integer.
  long long k = truncatedInt32((double(n / 4) * p1 * v + (double(n) / p3) * y) * p2);
  // Adding n until k is not negative, in one step: a k far below 0 would take millions.
  if (k < 0) k = (k % n + n) % n;
  // Only the upper side obeys the ramp's wrap flag; negative positions have been wrapped already,
  // -300 to 212 for 256 entries.
  if (k >= n) k = ramp.wrap ? k % n : n - 1;
  return ramp.colors[OdUInt32(k)];
}

OdUInt32 marbleColor(const OdGiColorRamp& ramp, double x, double y, OdGiNoiseGenerator& noise,
                     double p1, double p2) {
  // At frequency 1 the turbulence is a single octave, the absolute noise value.
  const double t = noise.turbulence(OdGePoint3d(2.0 * x / p2, 2.0 * y / p2, 0.0), 1.0);
  // Brings the sine from -1..1 to 0..1. If p2 is 0, the value is not a number and rampIndex
  // answers the first entry.
  const double s = (std::sin(10.0 * t * p1 + x) + 1.0) * 0.5;
  if (ramp.colors.isEmpty()) return 0;
  return ramp.colors[rampIndex(ramp, s)];
}

}  // namespace OdGiRampMath

namespace {

using namespace OdGiRampMath;

OdGiNoiseGeneratorPtr seededNoise() {
  OdGiNoiseGeneratorPtr noise = OdGiNoiseGenerator::createObject();
  // The fixed seed gives each generation the same tables, so equal inputs paint equal pixels.
  noise->setSeed(32000);
  return noise;
}

template <class ColorAt>
void fillImage(const OdGiProceduralImage& image, double scale, ColorAt colorAt) {
  if (!image.pixels) return;
  for (OdUInt32 i = 0; i < image.height; ++i) {
    // Each axis runs from 0 up to, but not including, scale: four columns at scale 2 lie at 0,
    // 0.5, 1 and 1.5. An image of zero height or width skips the loops, and with them the
    // divisions.
    const double y = (double(i) / double(image.height)) * scale;
    // Widened before multiplying so that the row offset of a large image does not wrap at 32 bits.
    OdUInt32* row = image.pixels + std::size_t(i) * image.width;
    for (OdUInt32 j = 0; j < image.width; ++j)
      row[j] = redBlueSwap(colorAt((double(j) / double(image.width)) * scale, y));
  }
}

class OdGiProceduralGeneratorImpl : public OdGiProceduralGenerator {
 public:
  bool delegateGeneration(const OdGiProceduralTexture* texture, const OdGiProceduralImage& image,
                          double scale) override {
    // Looks for a protocol extension attached to the generator's class. Without one the answer is
    // false, and the caller goes on to the built-in patterns.
    OdGiProceduralGeneratorPEPtr extension = OdGiProceduralGeneratorPE::cast(this);
    return extension.get() && extension->generateProceduralTexture(texture, image, scale);
  }
  void generateWood(OdUInt32 first, OdUInt32 second, double p1, double p2, double p3,
                    const OdGiProceduralImage& image, double scale) override {
    OdGiNoiseGeneratorPtr noise = seededNoise();
    // The ramp runs from the first colour to the second and back, with as many entries as the
    // image has columns.
    if (m_ramp.colors.isEmpty())
      buildThreeColorRamp(m_ramp, redBlueSwap(first), redBlueSwap(second), redBlueSwap(first),
                          image.width, 0);
    fillImage(image, scale,
              [&](double x, double y) { return woodColor(m_ramp, x, y, *noise, p1, p2, p3); });
  }
  void generateMarble(OdUInt32 first, OdUInt32 second, double p1, double p2,
                      const OdGiProceduralImage& image, double scale) override {
    OdGiNoiseGeneratorPtr noise = seededNoise();
    if (m_ramp.colors.isEmpty()) {
      m_ramp.colors.resize(image.width);
      // Marble runs once from the second colour to the first, so the lowest sine values show the
      // second.
      fillRampGradient(m_ramp, redBlueSwap(second), redBlueSwap(first), rampIndex(m_ramp, 0.0),
                       rampIndex(m_ramp, 1.0), 0);
    }
    fillImage(image, scale,
              [&](double x, double y) { return marbleColor(m_ramp, x, y, *noise, p1, p2); });
  }
  // The entries are expected with red in the low byte, as fillImage swaps them on the way out.
  void setColorRamp(const OdGiColorRamp& ramp) override { m_ramp = ramp; }
  // Gives direct access to the held ramp; emptying it makes the next generate call build one from
  // its colours.
  OdGiColorRamp& colorRamp() override { return m_ramp; }

 private:
  OdGiColorRamp m_ramp;
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdGiProceduralGenerator, OdRxObject, OdGiProceduralGeneratorImpl)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiProceduralGeneratorPE, OdRxObject)
