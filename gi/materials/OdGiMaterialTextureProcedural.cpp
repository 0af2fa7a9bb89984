// The pixels a texture entry computes itself: wood and marble through the procedural generator,
// and the 8 × 8 ordered-dither cell that stands for an opacity.
#include <array>
#include <vector>
#include "gi/traits/OdAciPalette.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gi/materials/OdGiMaterialTextureEntryImpl.h"
#include "gi/materials/OdGiMaterialTextureLoaderExt.h"
#include "gi/materials/OdGiProceduralGenerator.h"
#include "platform/kernel/OdError.h"

namespace {

// The ordered-dither (Bayer) thresholds of the cell, row by row.
constexpr int kDitherThresholds[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// Cells set at each of the 100 opacity levels.
constexpr int kCellsOfLevel[100] = {
    0,  0,  1,  2,  2,  3,  4,  4,  5,  6,  6,  7,  7,  8,  9,  9,  10, 11, 11, 12,
    13, 13, 14, 15, 15, 16, 16, 17, 18, 18, 19, 20, 20, 21, 22, 22, 23, 24, 24, 25,
    26, 26, 27, 27, 28, 29, 29, 30, 31, 31, 32, 33, 33, 34, 35, 35, 36, 36, 37, 38,
    38, 39, 40, 40, 41, 42, 42, 43, 44, 44, 45, 45, 46, 47, 47, 48, 49, 49, 50, 51,
    51, 52, 53, 53, 54, 54, 55, 56, 56, 57, 58, 58, 59, 60, 60, 61, 62, 62, 63, 64};

// The thresholds are the numbers 0 to 63, each used once, so comparing them with a count sets
// exactly that many bits, and a higher level keeps the cells of the lower ones. Level 3 has 2
// cells, thresholds 0 and 1: bit 0 of row 0 and bit 4 of row 4. Level 50 has 32 cells, which gives
// the rows 0x55 and 0xAA in turn, a checkerboard.
constexpr std::array<std::array<OdUInt8, 8>, 100> makeOpacityPatterns() {
  std::array<std::array<OdUInt8, 8>, 100> table{};
  for (int level = 0; level < 100; ++level)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        if (kDitherThresholds[r][c] < kCellsOfLevel[level]) table[level][r] |= OdUInt8(1u << c);
  return table;
}
constexpr auto kOpacityPatterns = makeOpacityPatterns();

// A procedural colour as an opaque caller word; colours without red, green and blue of their
// own stand as black (the first colour) and white (the second).
OdUInt32 proceduralColor(const OdGiMaterialColorRecord& record, bool second) {
  // The method decides which part of the colour is read; with a method not listed below, the black
  // or white chosen here stays.
  const OdCmEntityColor& color = record.color;
  OdUInt32 rgb = second ? 0xFFFFFFu : 0u;
  switch (color.colorMethod()) {
    case OdCmEntityColor::kByColor:
      rgb = (OdUInt32(color.red()) << 16) | (OdUInt32(color.green()) << 8) | color.blue();
      break;
    case OdCmEntityColor::kByACI:
    case OdCmEntityColor::kLayerFrozen:
      // The mask drops the upper half of the packed value, so the palette is asked for an index
      // from 0 to 65535.
      rgb = odAciToRgb(int(color.color() & 0xFFFFu));
      break;
    default:
      break;
  }
  // Red 255, green 128 and blue 0 give 0xFFFF8000. Adding works like OR-ing as long as rgb stays
  // within its low 24 bits.
  return 0xFF000000u + rgb;
}

}  // namespace

const OdUInt8* odGiOpacityPattern(int level) {
  // Levels outside 0..99 take the nearest end. The result points at eight bytes of the static
  // table, one per row with column 0 in the lowest bit; the caller must not free it.
  return kOpacityPatterns[level < 0 ? 0 : (level > 99 ? 99 : level)].data();
}

bool OdGiMaterialTextureEntryImpl::loadProcedural(const OdGiTextureDeviceData& deviceData,
                                                  const OdRxClass* dataClass,
                                                  const OdGiContext* context,
                                                  const OdGiMaterialTexture* texture,
                                                  OdGiMaterialTextureLoaderExt* extension) {
  // Data that is already known ends the load here, before any pixels are computed.
  if (takeKnownData(deviceData, dataClass, context, texture, extension)) return true;
  OdSmartPtr<OdGiProceduralTexture> procedural(texture);
  const bool made = generate(deviceData, dataClass, *procedural);
  // Only a successful result is handed to the extension, so a failed generation is not remembered
  // for this texture.
  if (made && extension) extension->rememberTextureData(texture, m_data.get());
  return made;
}

bool OdGiMaterialTextureEntryImpl::generate(const OdGiTextureDeviceData& deviceData,
                                            const OdRxClass* dataClass,
                                            const OdGiProceduralTexture& texture) {
  // This has to come first: m_data is dereferenced further down.
  if (!createData(dataClass)) return false;
  OdGiProceduralGeneratorPtr generator = OdGiProceduralGenerator::createObject();
  // The generated size is the device's; a size no texture needs is refused rather than
  // allocated.
  if ((unsigned long long)m_width * m_height > OdGiRasterImageLoader::kMaxTexturePixels) {
    m_failure = u"the generated size is larger than a texture may be";
    return false;
  }
  // The size test has to precede this allocation, and both products are widened first so that a
  // large width times height cannot wrap to a small number. The vector owns the pixels that block
  // and image point to, so those pointers hold only until this method returns.
  std::vector<OdUInt32> pixels(std::size_t(m_width) * m_height);
  OdGiProceduralImage block;
  block.pixels = pixels.data();
  block.width = m_width;
  block.height = m_height;
  // A host's generator gets the first chance, for wood and marble too; the built-in generators run
  // only when it declines.
  const bool delegated = generator->delegateGeneration(&texture, block, m_scale);
  if (!delegated) {
    const OdRxClass* cls = texture.isA();
    // The class descriptor is tested for null before it is used in the derivation test. A class
    // derived from wood is drawn as wood.
    if (OdGiWoodTexture::desc() && cls->isDerivedFrom(OdGiWoodTexture::desc())) {
      OdSmartPtr<OdGiWoodTexture> wood(&texture);
      generator->generateWood(proceduralColor(wood->firstColor(), false),
                              proceduralColor(wood->secondColor(), true), wood->parameter1(),
                              wood->parameter2(), wood->parameter3(), block, m_scale);
    } else if (OdGiMarbleTexture::desc() && cls->isDerivedFrom(OdGiMarbleTexture::desc())) {
      OdSmartPtr<OdGiMarbleTexture> marble(&texture);
      generator->generateMarble(proceduralColor(marble->firstColor(), false),
                                proceduralColor(marble->secondColor(), true), marble->parameter1(),
                                marble->parameter2(), block, m_scale);
    } else {
      return hasTextureData();  // only a host's generator fills other procedural textures
    }
  }
  // Both routes, delegated and built-in, have filled the same buffer by now and share this
  // hand-over.
  OdGiBgraImageData image;
  image.pixels = pixels.data();
  image.width = m_width;
  image.height = m_height;
  m_data->setPixels(deviceData, image);
  return hasTextureData();
}

bool OdGiMaterialTextureEntryImpl::loadOpacityPattern(const OdGiTextureDeviceData& deviceData,
                                                      const OdRxClass* dataClass,
                                                      const OdGiContext*, double opacity,
                                                      OdGiMaterialTextureLoaderExt*) {
  if (!createData(dataClass)) return false;
  // 3 - truncate(-100 opacity): 3 plus the whole percentage for opacities from 0 to 1.
  const double scaled = opacity * -100.0;
  // Opacity 0.5 gives 3 + 50 = 53, a pattern of 34 cells; opacity 1 gives 103, which is cut to 99
  // and sets all 64.
  long long level = 3;
  // A value that is not a number differs from itself and takes level 0. The two limits keep huge
  // values away from the integer conversion, which is undefined for a double out of range.
  if (scaled != scaled)
    level = 0;
  else if (scaled < -1000.0)
    level = 99;
  else if (scaled > 1000.0)
    level = 0;
  else
    level = 3 - static_cast<long long>(scaled);
  const OdUInt8* pattern = odGiOpacityPattern(int(level < 0 ? 0 : (level > 99 ? 99 : level)));
  OdUInt32 cells[64];
  // Cell i is bit i % 8 of row i / 8, so cell 10 is bit 2 of row 1. A set bit becomes opaque
  // white, a clear one a word with zero alpha.
  for (int i = 0; i < 64; ++i) cells[i] = (pattern[i / 8] >> (i % 8)) & 1u ? 0xFFFFFFFFu : 0u;
  OdGiBgraImageData image;
  image.pixels = cells;
  image.width = 8;
  image.height = 8;
  m_data->setPixels(deviceData, image);
  return hasTextureData();
}
