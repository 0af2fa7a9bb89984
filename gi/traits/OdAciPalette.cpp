#include "gi/traits/OdAciPalette.h"

#include <limits>

namespace {

using Rgb = std::array<OdUInt8, 3>;
using RgbQuad = std::array<OdUInt8, 4>;

// One channel of a hue-group entry: floor(255 * level * fraction), with the level in tenths and
// the fraction in 32nds so the arithmetic stays exact integers.
constexpr OdUInt8 hueChannel(int levelTenths, int fraction32) {
  return OdUInt8(255 * levelTenths * fraction32 / (10 * 32));
}

// Entries 10-249: 24 hues 15 degrees apart, each in five levels of brightness, alternating
// between the full colour and a paler one halfway to white.
constexpr Rgb hueEntry(int index) {
  const int h = (index - 10) / 10;
  const int k = (index - 10) % 10;
  constexpr int levelTenths[5] = {10, 8, 6, 5, 3};
  const int level = levelTenths[k / 2];
  const int t16 = (h % 4) * 4;  // t = (h mod 4) / 4, in 16ths
  int f16[3] = {0, 0, 0};       // the full colour's channel fractions, in 16ths
  switch (h / 4) {
    case 0: f16[0] = 16; f16[1] = t16; f16[2] = 0; break;
    case 1: f16[0] = 16 - t16; f16[1] = 16; f16[2] = 0; break;
    case 2: f16[0] = 0; f16[1] = 16; f16[2] = t16; break;
    case 3: f16[0] = 0; f16[1] = 16 - t16; f16[2] = 16; break;
    case 4: f16[0] = t16; f16[1] = 0; f16[2] = 16; break;
    default: f16[0] = 16; f16[1] = 0; f16[2] = 16 - t16; break;
  }
  Rgb entry{};
  for (int c = 0; c < 3; ++c) {
    // Full: f in 32nds is 2 * f16. Pale: (1 + f) / 2 in 32nds is 16 + f16.
    const int f32 = (k % 2 == 0) ? 2 * f16[c] : 16 + f16[c];
    entry[c] = hueChannel(level, f32);
  }
  return entry;
}

constexpr std::array<Rgb, 256> buildPalette() {
  std::array<Rgb, 256> palette{};
  constexpr Rgb first[10] = {{0, 0, 0},     {255, 0, 0},     {255, 255, 0},   {0, 255, 0},
                             {0, 255, 255}, {0, 0, 255},     {255, 0, 255},   {255, 255, 255},
                             {128, 128, 128}, {192, 192, 192}};
  for (int i = 0; i < 10; ++i) palette[i] = first[i];
  for (int i = 10; i < 250; ++i) palette[i] = hueEntry(i);
  for (int i = 250; i < 256; ++i) {
    // floor(255 * (0.2 + 0.16 * (i - 250))), exactly.
    const OdUInt8 grey = OdUInt8(255 * (20 + 16 * (i - 250)) / 100);
    palette[i] = {grey, grey, grey};
  }
  return palette;
}

constexpr std::array<RgbQuad, 256> buildQuads(const std::array<Rgb, 256>& palette) {
  std::array<RgbQuad, 256> quads{};
  for (int i = 0; i < 256; ++i) quads[i] = {palette[i][0], palette[i][1], palette[i][2], 0};
  return quads;
}

constexpr std::array<Rgb, 256> kPalette = buildPalette();
constexpr std::array<RgbQuad, 256> kPaletteQuads = buildQuads(kPalette);

static_assert(kPalette[11] == Rgb{255, 127, 127});
static_assert(kPalette[21] == Rgb{255, 159, 127});
static_assert(kPalette[249] == Rgb{76, 38, 47});
static_assert(kPalette[255] == Rgb{255, 255, 255});

// The nearest-colour search over entries 1-255. Entry 0 stands for "by block", not for a
// colour, so it is never an answer. The distance is the squared distance in RGB; among equally
// near entries the lowest index wins, so a colour of the first ten entries maps to them (pure
// red to 1, not 10).
class AciPaletteMatcher {
 public:
  explicit AciPaletteMatcher(const std::array<RgbQuad, 256>& entries) : m_entries(entries) {}

  int nearestIndex(OdUInt8 red, OdUInt8 green, OdUInt8 blue) const noexcept {
    int best = 1;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 1; i < 256; ++i) {
      const int dr = int(m_entries[i][0]) - red;
      const int dg = int(m_entries[i][1]) - green;
      const int db = int(m_entries[i][2]) - blue;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
        if (distance == 0) break;
      }
    }
    return best;
  }

 private:
  const std::array<RgbQuad, 256>& m_entries;
};

const AciPaletteMatcher& matcher() noexcept {
  // Built once, thread-safely, on first use.
  static const AciPaletteMatcher instance(kPaletteQuads);
  return instance;
}

}  // namespace

const std::array<std::array<OdUInt8, 3>, 256>& odAciPaletteRgb() noexcept { return kPalette; }

const std::array<std::array<OdUInt8, 4>, 256>& odAciPaletteRgbQuad() noexcept {
  return kPaletteQuads;
}

OdUInt32 odAciToRgb(int index) noexcept {
  const Rgb& entry = kPalette[index & 0xFF];
  return (OdUInt32(entry[0]) << 16) | (OdUInt32(entry[1]) << 8) | entry[2];
}

int odNearestAciForRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) noexcept {
  return odAciPaletteNearestIndex((OdUInt32(blue) << 16) | (OdUInt32(green) << 8) | red);
}

int odAciPaletteNearestIndex(OdUInt32 bgrColor) noexcept {
  return matcher().nearestIndex(OdUInt8(bgrColor), OdUInt8(bgrColor >> 8),
                                OdUInt8(bgrColor >> 16));
}
