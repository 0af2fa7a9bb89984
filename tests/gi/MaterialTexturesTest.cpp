// Noise, the wood and marble generator, texture entries with their pixel data, opacity
// patterns, the texture manager and the material items.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>
#include "gi/traits/OdAciPalette.h"
#include "gi/OdGiDrawable.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/OdGiModule.h"
#include "gi/raster/OdGiRasterProcessorModule.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "gi/materials/OdGiMapperItem.h"
#include "gi/materials/OdGiMaterialItem.h"
#include "gi/materials/OdGiMaterialTextureManager.h"
#include "gi/materials/OdGiNoiseGenerator.h"
#include "gi/materials/OdGiProceduralGenerator.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

using namespace OdGiRampMath;

// Gives each test a running kernel with the module loaded, and collects the temporary files it
// writes so that TearDown can delete them, also after a failed assertion. The helpers create
// entries, name the class of pixel data an entry is to use, and read the pixels back.
class MaterialTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
  }
  void TearDown() override {
    for (const std::string& file : m_files) ::unlink(file.c_str());
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  // Writes the bytes to a temporary file and notes it for deletion. The process number in the name
  // keeps test processes that run at once from overwriting each other's files.
  std::string file(const std::string& name, const std::vector<OdUInt8>& bytes) {
    const std::string path = ::testing::TempDir() + "kx_tex_" + std::to_string(::getpid()) + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed out for reading.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    m_files.push_back(path);
    return path;
  }
  static OdGiMaterialTextureEntryPtr newEntry() { return OdGiMaterialTextureEntry::createObject(); }
  static const OdRxClass* dataClass() { return OdGiDefaultMaterialTextureDataImpl::desc(); }
  // Copies the pixels into a standard vector, which the tests can compare and print. The entry
  // must already hold a data object, as textureData() is used without a null check.
  static std::vector<OdUInt32> pixelsOf(const OdGiMaterialTextureEntry& entry,
                                        OdUInt32* width = nullptr, OdUInt32* height = nullptr) {
    OdArray<OdUInt32> pixels;
    OdUInt32 w = 0, h = 0;
    entry.textureData()->pixels(pixels, w, h);
    if (width) *width = w;
    if (height) *height = h;
    return std::vector<OdUInt32>(pixels.begin(), pixels.end());
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
  std::vector<std::string> m_files;
  OdGiTextureDeviceData m_device;
};

// Sets the colour alone; the other fields of the record keep their defaults.
OdGiMaterialColorRecord trueColor(OdUInt8 r, OdUInt8 g, OdUInt8 b) {
  OdGiMaterialColorRecord record;
  record.color = OdCmEntityColor(r, g, b);
  return record;
}

// ---- noise ------------------------------------------------------------------------------------

TEST_F(MaterialTextures, NoiseVanishesAtLatticePointsAndIsReproducibleBySeed) {
  // Two generators with the same seed show that a sequence depends on the seed and not on the
  // object.
  OdGiNoiseGeneratorPtr a = OdGiNoiseGenerator::createObject();
  OdGiNoiseGeneratorPtr b = OdGiNoiseGenerator::createObject();
  // Dimension 0 answers without any table.
  EXPECT_EQ(a->noiseOfDimension(OdGePoint3d(0.3, 0.4, 0.5), 0), 0.0);
  a->setSeed(32000);
  b->setSeed(32000);
  // Gradient noise is zero wherever all coordinates are whole numbers. The points include negative
  // and large values, which must be wrapped into the tables without changing that.
  for (const OdGePoint3d& p :
       {OdGePoint3d(0, 0, 0), OdGePoint3d(3, -7, 12), OdGePoint3d(-4100, 5, 1)}) {
    const double xy[2] = {p.x, p.y};
    EXPECT_EQ(a->noise1(p.x), 0.0);
    EXPECT_EQ(a->noise2(xy), 0.0);
    EXPECT_EQ(a->noise3(p), 0.0);
  }
  // A generator that returned zero everywhere would pass the equality and the bound below, so at
  // least one sample has to differ from zero.
  bool varies = false;
  // The start 0.05 and the step 0.37 keep the eight samples of t off the whole numbers, where the
  // noise would vanish.
  for (double t = 0.05; t < 3.0; t += 0.37) {
    const OdGePoint3d p(t, 1.7 * t, 0.3 * t);
    EXPECT_EQ(a->noise3(p), b->noise3(p));
    EXPECT_LE(std::fabs(a->noise3(p)), 1.5);
    varies = varies || a->noise3(p) != 0.0;
  }
  EXPECT_TRUE(varies);
  // Coordinates no lattice holds give no number or a value, never a read outside the tables.
  EXPECT_FALSE(std::isinf(a->noise3(OdGePoint3d(1e300, -1e300, NAN))));
}

TEST_F(MaterialTextures, OctaveSumsFollowTheirDefinitions) {
  OdGiNoiseGeneratorPtr noise = OdGiNoiseGenerator::createObject();
  noise->setSeed(7);
  const OdGePoint3d p(0.37, 1.21, 0.55);
  // At frequency 1 the sum has a single octave, the absolute noise itself.
  EXPECT_EQ(noise->turbulence(p, 1.0), std::fabs(noise->noise3(p)));
  // Below 1 there is no octave to add, so the sum stays 0.
  EXPECT_EQ(noise->turbulence(p, 0.5), 0.0);
  EXPECT_EQ(noise->turbulence(p, INFINITY), 0.0);  // a frequency that never halves below 1
  // More octaves add more terms; the result has to stay within -1 to 1 however high the frequency
  // is.
  for (double f : {1.0, 64.0, 1e6}) {
    const double sum = noise->fractalSum(p, f);
    EXPECT_GE(sum, -1.0);
    EXPECT_LE(sum, 1.0);
  }
  // 3.5 octaves: four whole octaves with weights l^(-iH), and half of a fifth.
  const double h = 0.8, l = 2.1;
  double expected = 0.0;
  OdGePoint3d q = p;
  // The point is scaled by l after each octave, so when the loop ends q is p times l^4, the place
  // of the fifth octave that the next statement adds.
  for (int i = 0; i < 4; ++i, q = OdGePoint3d(q.x * l, q.y * l, q.z * l))
    expected += noise->noise3(q) * std::pow(l, -i * h);
  // The fraction 3.5 - 3 = 0.5 weighs the last octave, so the sum changes smoothly as the octave
  // count grows.
  expected += noise->noise3(q) * 0.5 * std::pow(l, -4 * h);
  // The powers are formed in another way here than by repeated scaling, so the last digits may
  // differ.
  EXPECT_NEAR(noise->fractionalBrownian(p, h, l, 3.5), expected, 1e-12);
  // Counts past the weight table are clamped, not read past it.
  EXPECT_TRUE(std::isfinite(noise->fractionalBrownian(p, h, l, 1e9)));
}

// ---- the colour ramp --------------------------------------------------------------------------

TEST_F(MaterialTextures, RampPositionsWrapOrClamp) {
  OdGiColorRamp ramp;
  // With eleven colours the index is t times 10, which makes the expected numbers easy to read
  // off.
  ramp.colors.resize(11);
  struct Case {
    bool wrap;
    // Clamping takes 1.7 to 1 and so to index 10, and -0.2 to index 0. Wrapping keeps the
    // fraction: 1.7 becomes 0.7, index 7, and -0.2 becomes 0.8, index 8. Values with no fraction
    // to keep, NaN and infinity, give 0.
    double t;
    OdUInt32 index;
  } cases[] = {{false, 1.7, 10}, {false, -0.2, 0}, {true, 1.7, 7},     {true, -0.2, 8},
               {true, 0.5, 5},   {true, NAN, 0},   {true, INFINITY, 0}};
  for (const Case& c : cases) {
    ramp.wrap = c.wrap;
    EXPECT_EQ(rampIndex(ramp, c.t), c.index) << c.wrap << " " << c.t;
  }
  // An empty ramp has no last index to scale by. The answer is 0, which still names no colour, so
  // a caller has to check for an empty ramp before reading one.
  EXPECT_EQ(rampIndex(OdGiColorRamp(), 0.7), 0u);
}

TEST_F(MaterialTextures, ColourInterpolationByMode) {
  // The four bytes of b differ, so a byte that was mixed into its neighbour or taken from the
  // wrong place would show.
  const OdUInt32 a = 0x00000000, b = 0xFF80FF40;
  // The bytes are interpolated one by one and truncated: 0xFF / 2 = 127.5 gives 7F, 0x80 gives 40
  // and 0x40 gives 20.
  EXPECT_EQ(interpolateColor(a, b, 0.5, 0, false), 0x7F407F20u);
  // Cosine: at a third the way, a quarter of the difference.
  EXPECT_EQ(interpolateColor(0, 0xFFFFFFFF, 1.0 / 3.0, 3, false), 0x3F3F3F3Fu);
  // Linear mode at the same position as the cosine case: 255 / 3 = 85, which is 0x55.
  EXPECT_EQ(interpolateColor(0, 0xFFFFFFFF, 1.0 / 3.0, 0, false), 0x55555555u);
  EXPECT_EQ(interpolateColor(0, 0xFFFFFFFF, 1.5, 0, true), 0x7F7F7F7Fu);  // wrapped to 1/2
  // The exponential mode does not start exactly at A: A + (B - A) / 256, truncated.
  EXPECT_EQ(interpolateColor(0x10101010, 0x00000000, 0.0, 1, false), 0x0F0F0F0Fu);
  // ... and the other exponential mode does not end exactly at B: B + (A - B) / 256.
  EXPECT_EQ(interpolateColor(a, b, 1.0, 2, false), 0xFE7FFE3Fu);
  // The top byte and the one for green stay; the bytes 22 and 44 change places.
  EXPECT_EQ(redBlueSwap(0x11223344), 0x11443322u);
}

TEST_F(MaterialTextures, WoodBuildsAThreeColourRampOnceAndKeepsIt) {
  OdGiProceduralGeneratorPtr generator = OdGiProceduralGenerator::createObject();
  std::vector<OdUInt32> pixels(256 * 4);
  // The image only points at the vector's storage, so the vector must keep its size while the
  // image is in use.
  OdGiProceduralImage image{pixels.data(), 256, 4};
  const OdUInt32 first = 0xFF102030, second = 0xFFA0B0C0;
  generator->generateWood(first, second, 1.0, 1.0, 1.0, image, 1.0);
  const OdGiColorRamp& ramp = generator->colorRamp();
  // One ramp entry per column of the picture.
  ASSERT_EQ(ramp.colors.size(), 256u);
  // In the ramp's own layout, red and blue exchanged.
  EXPECT_EQ(ramp.colors[0], redBlueSwap(first));
  // The second colour sits in the middle, at (256 - 1) / 2 = 127 in whole numbers, and the first
  // colour is at both ends, so neighbouring bands meet in the same colour.
  EXPECT_EQ(ramp.colors[127], redBlueSwap(second));
  EXPECT_EQ(ramp.colors[255], redBlueSwap(first));
  // A second generation in other colours keeps the ramp: the same picture.
  std::vector<OdUInt32> again(pixels.size());
  // Black and white would change the picture if the ramp were rebuilt. A caller that wants other
  // colours therefore needs a new generator.
  generator->generateWood(0xFF000000, 0xFFFFFFFF, 1.0, 1.0, 1.0, {again.data(), 256, 4}, 1.0);
  EXPECT_EQ(again, pixels);
}

TEST_F(MaterialTextures, WoodAndMarblePixelsFollowTheirFormulas) {
  // Without noise (p1 = 0) wood is bands across y: k = trunc((n / p3) y p2), n / p3 entries a
  // unit of y, each band running through the three-colour ramp.
  OdGiProceduralGeneratorPtr wood = OdGiProceduralGenerator::createObject();
  // Eight columns give a ramp of eight entries, few enough to work out by hand.
  const OdUInt32 w = 8, h = 8;
  std::vector<OdUInt32> pixels(w * h);
  // The first colour is black and the second has a blue of 0xFE = 254, so blue alone tells the
  // position in the ramp.
  wood->generateWood(0xFF000000, 0xFF0000FE, 0.0, 1.0, 0.5, {pixels.data(), w, h}, 1.0);
  for (OdUInt32 i = 0; i < h; ++i) {
    // The factor is 8 / 0.5 = 16, so row i has 16 * i / 8 = 2i: the rows run through the entries
    // 0, 2, 4, 6 twice.
    const int k = int((8.0 / 0.5) * (double(i) / h)) % 8;  // entries 0..3 rise to blue, then fall
    // Row 1 has k = 2 and blue 254 * 2 / 3 = 169.3, cut to 169. Row 2 has k = 4, one of the four
    // falling steps: 254 - 254 / 4 = 190.5, cut to 190.
    const OdUInt32 blue =
        k <= 3 ? OdUInt32(0xFE * (k / 3.0)) : OdUInt32(0xFE + (0 - 0xFE) * ((k - 3) / 4.0));
    // Without noise a row has one colour, so any column would do; 5 is simply one of them.
    EXPECT_EQ(pixels[i * w + 5], 0xFF000000u | blue) << "row " << i;
  }
  // Marble with p1 = 0 is (sin x + 1) / 2 along a gradient from the second colour to the first.
  OdGiProceduralGeneratorPtr marble = OdGiProceduralGenerator::createObject();
  // The first colour is pure red and the second pure blue, so the two bytes show the mixture
  // independently.
  marble->generateMarble(0xFFFF0000, 0xFF0000FF, 0.0, 1.0, {pixels.data(), w, h}, 4.0);
  for (OdUInt32 j = 0; j < w; ++j) {
    // The last argument, 4, is the width in pattern units: column j lies at x = j / 2.
    const double x = (double(j) / w) * 4.0;
    // The sine is moved to 0 to 1 and scaled to the last index, 7. Column 0 gives 0.5 * 7 = 3.5,
    // cut to entry 3.
    const OdUInt32 index = OdUInt32(((std::sin(x) + 1.0) * 0.5) * 7);
    const double t = index / 7.0;
    // For entry 3, t is 3 / 7: red is 109 and blue 255 - 109.3 = 145.7, cut to 145.
    const OdUInt32 red = OdUInt32(255 * t), blue = OdUInt32(255 + (0 - 255) * t);
    // The pattern does not depend on y when the noise is off, so one row stands for the picture.
    EXPECT_EQ(pixels[3 * w + j], 0xFF000000u | (red << 16) | blue) << "column " << j;
  }
}

// Checks both the result and the cost of wrapping an index. Adding the ramp length until the index
// is no longer negative would take 2^31 / 256, over eight million, additions for a single pixel at
// the lowest integer.
TEST_F(MaterialTextures, WoodIndicesFarBelowZeroWrapInOneStep) {
  OdGiNoiseGeneratorPtr noise = OdGiNoiseGenerator::createObject();
  noise->setSeed(32000);
  OdGiColorRamp ramp;
  // The colours are 100 plus their index, so the returned value names the entry that was picked:
  // 107 is entry 7.
  for (OdUInt32 i = 0; i < 8; ++i) ramp.colors.append(100 + i);
  // k = (8 / -1) * 3.125 = -25 = -3n - 1, which wraps to n - 1.
  EXPECT_EQ(woodColor(ramp, 0.0, 3.125, *noise, 0.0, 1.0, -1.0), 107u);
  // The default wood (all parameters 0) divides by zero: the lowest integer, wrapped at once.
  EXPECT_EQ(woodColor(ramp, 0.0, 0.5, *noise, 0.0, 0.0, 0.0), 100u);
  OdGiProceduralGeneratorPtr generator = OdGiProceduralGenerator::createObject();
  // A full-sized picture, so that a slow wrap would be felt. These two generations have no
  // expected pixels; they pass by finishing.
  std::vector<OdUInt32> pixels(256 * 256);
  generator->generateWood(0xFF000000, 0xFFFFFFFF, 0.0, 0.0, 0.0, {pixels.data(), 256, 256}, 1.0);
  // A new generator, as the old one would keep the ramp it built for the wood.
  generator = OdGiProceduralGenerator::createObject();
  generator->generateMarble(0xFF000000, 0xFFFFFFFF, 0.0, 0.0, {pixels.data(), 256, 256}, 1.0);
}

// ---- texture entries --------------------------------------------------------------------------

TEST_F(MaterialTextures, DefaultTextureDataKeepsPixelsAndTheirWidth) {
  OdGiMaterialTextureDataPtr data = OdGiDefaultMaterialTextureDataImpl::createObject();
  OdArray<OdUInt32> pixels;
  // Nonzero at first, so that the zeros expected below must have been written by pixels() and are
  // not left over.
  OdUInt32 w = 9, h = 9;
  data->pixels(pixels, w, h);
  EXPECT_TRUE(pixels.isEmpty());
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(h, 0u);
  EXPECT_FALSE(data->hasPixels());
  const OdUInt32 block[6] = {1, 2, 3, 4, 5, 6};
  OdGiBgraImageData image;
  // Six words as two rows of three. The width differs from the height, so exchanging the two would
  // be noticed.
  image.pixels = block, image.width = 3, image.height = 2;
  data->setPixels(OdGiTextureDeviceData(), image);
  data->pixels(pixels, w, h);
  EXPECT_EQ(pixels.size(), 6u);
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 2u);
  OdGiMaterialTextureEntryPtr entry = newEntry();
  // A new entry has a size and a scale for generated pictures but no data object until something
  // is loaded.
  EXPECT_EQ(entry->generatedWidth(), 256u);
  EXPECT_EQ(entry->generatedScale(), 1.0);
  EXPECT_FALSE(entry->hasTextureData());
}

TEST_F(MaterialTextures, OpacityPatternsSetTheLowestThresholdsFirst) {
  struct Case {
    double opacity;
    // The number of set cells out of 64. Opacity 0 still sets two cells, and a half sets 34 rather
    // than 32. Values above 1 count as 1, while a value just below 0, at -0.03, sets none, as NaN
    // does.
    int cells;
  } cases[] = {{0.0, 2}, {0.5, 34}, {1.0, 64}, {7.0, 64}, {-0.03, 0}, {-5.0, 0}, {NAN, 0}};
  for (const Case& c : cases) {
    OdGiMaterialTextureEntryPtr entry = newEntry();
    const bool loaded =
        entry->loadOpacityPattern(m_device, dataClass(), nullptr, c.opacity, nullptr);
    OdUInt32 w = 0, h = 0;
    const std::vector<OdUInt32> pixels = pixelsOf(*entry, &w, &h);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 8u);
    int set = 0;
    for (OdUInt32 p : pixels) {
      // A cell is wholly opaque or wholly clear; partial opacity comes from how many cells are
      // set.
      EXPECT_TRUE(p == 0xFFFFFFFFu || p == 0u);
      set += p != 0;
    }
    EXPECT_EQ(set, c.cells) << c.opacity;
    EXPECT_TRUE(loaded);  // eight by eight words are stored either way
    // The two cells with the lowest threshold lie four rows and four columns apart, which spreads
    // the sparsest pattern evenly when the tile repeats.
    if (c.opacity == 0.0) {
      EXPECT_EQ(pixels[0], 0xFFFFFFFFu);          // row 0, column 0
      EXPECT_EQ(pixels[4 * 8 + 4], 0xFFFFFFFFu);  // row 4, column 4
    }
  }
}

TEST_F(MaterialTextures, ProceduralTexturesGenerateThroughTheEntry) {
  // Each call uses a new entry, so nothing is carried over from the texture before. On failure the
  // pixels are emptied, and an earlier result cannot be mistaken for the new one.
  auto generate = [&](const OdGiMaterialTexture* texture, std::vector<OdUInt32>& pixels) {
    OdGiMaterialTextureEntryPtr entry = newEntry();
    // Smaller than the default of 256, and not square, so the pixel count of 32 * 16 shows that
    // the entry's size is used.
    entry->setGeneratedSize(32, 16);
    const bool made = entry->loadFromTexture(m_device, dataClass(), nullptr, texture, nullptr);
    pixels = made ? pixelsOf(*entry) : std::vector<OdUInt32>();
    return made;
  };
  // By layer colours stand as black and white: a grey pattern.
  OdSmartPtr<OdGiWoodTexture> wood = OdGiWoodTexture::createObject();
  wood->setFirstColor(OdGiMaterialColorRecord{0, 1.0, OdCmEntityColor(OdCmEntityColor::kByLayer)});
  wood->setSecondColor(OdGiMaterialColorRecord{0, 1.0, OdCmEntityColor(OdCmEntityColor::kByLayer)});
  wood->setParameter1(1.0), wood->setParameter2(1.0), wood->setParameter3(0.25);
  std::vector<OdUInt32> greys;
  ASSERT_TRUE(generate(wood.get(), greys));
  ASSERT_EQ(greys.size(), 32u * 16u);
  bool light = false, dark = false;
  for (OdUInt32 p : greys) {
    // Generated pictures are opaque.
    EXPECT_EQ(p >> 24, 0xFFu);
    // Equal red, green and blue make a grey, which is all that mixing black and white can give.
    EXPECT_TRUE(((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF));
    // Values near both ends must occur; a picture of one flat grey would pass the checks above.
    light = light || (p & 0xFF) > 0xC0, dark = dark || (p & 0xFF) < 0x40;
  }
  EXPECT_TRUE(light && dark);
  // A palette colour and the true colour of the same red, green and blue give the same pixels.
  OdSmartPtr<OdGiMarbleTexture> marble = OdGiMarbleTexture::createObject();
  OdGiMaterialColorRecord aci;
  aci.color = OdCmEntityColor(OdCmEntityColor::kByACI);
  aci.color.setColorIndex(30);
  // The packed value has red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the way the
  // shifts below take it apart.
  const OdUInt32 rgb = odAciToRgb(30);
  marble->setFirstColor(aci), marble->setSecondColor(trueColor(0, 0, 255));
  marble->setParameter1(1.0), marble->setParameter2(1.0);
  std::vector<OdUInt32> fromIndex, fromRgb;
  ASSERT_TRUE(generate(marble.get(), fromIndex));
  marble->setFirstColor(trueColor(OdUInt8(rgb >> 16), OdUInt8(rgb >> 8), OdUInt8(rgb)));
  ASSERT_TRUE(generate(marble.get(), fromRgb));
  EXPECT_EQ(fromIndex, fromRgb);
  // A generic texture needs a host's generator: none here, so empty data and false.
  OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
  // A fresh entry, so the data object found on it below was put there by the failed load.
  OdGiMaterialTextureEntryPtr entry = newEntry();
  EXPECT_FALSE(entry->loadFromTexture(m_device, dataClass(), nullptr, generic.get(), nullptr));
  // A failed load leaves a data object without pixels rather than a null pointer, so hasPixels()
  // and not the pointer tells whether there is a picture.
  ASSERT_FALSE(entry->textureData().isNull());
  EXPECT_FALSE(entry->textureData()->hasPixels());
  // A generated size no texture needs is refused, not allocated.
  entry->setGeneratedSize(0x10000, 0x10000);
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. The sides have to be judged without
  // relying on that product.
  EXPECT_FALSE(entry->loadFromTexture(m_device, dataClass(), nullptr, wood.get(), nullptr));
  EXPECT_FALSE(entry->loadFailure().isEmpty());
}

// Answers every lookup with data of its own and counts what it is told.
class CountingLoader : public OdGiMaterialTextureLoaderExt {
 public:
  // The manager asks this first; with loads set to false it must not go on to loadTextureEntry.
  bool canLoadTexture(const OdGiMaterialTexture*) override { return loads; }
  OdGiMaterialTextureEntryPtr loadTextureEntry(const OdGiTextureDeviceData&, OdUInt32, OdUInt32,
                                               OdUInt32, const OdGiMaterialTexture*) override {
    return OdGiMaterialTextureEntry::createObject();
  }
  // A null known means the lookup found nothing, and the entry then has to load by itself.
  OdGiMaterialTextureDataPtr findFileTextureData(const OdGiTextureDeviceData&, const OdRxClass*,
                                                 const OdGiContext*, OdGiMaterialTextureEntry*,
                                                 const OdString&) override {
    return known;
  }
  OdGiMaterialTextureDataPtr findTextureData(const OdGiTextureDeviceData&, const OdRxClass*,
                                             const OdGiContext*, OdGiMaterialTextureEntry*,
                                             const OdGiMaterialTexture*) override {
    return known;
  }
  void rememberFileTextureData(const OdString&, OdGiMaterialTextureData*) override { ++remembered; }
  void rememberTextureData(const OdGiMaterialTexture*, OdGiMaterialTextureData*) override {
    ++remembered;
  }
  // Held by a smart pointer and returned as it is, so a test can tell by the address that an entry
  // took over this very object.
  OdGiMaterialTextureDataPtr known;
  bool loads = true;
  int remembered = 0;
};

// Counts the notices around a load. A failure raises both counters, so told is the number of calls
// in total.
class CountingLoadPE : public OdGiMaterialTextureLoadPE {
 public:
  void beforeLoad(OdString&, OdRxObject*) override { ++told; }
  void loadSucceeded(const OdString&, OdRxObject*) override { ++told; }
  void loadFailed(const OdString&, OdRxObject*) override { ++told, ++failed; }
  int told = 0, failed = 0;
};

TEST_F(MaterialTextures, MapsAndLoaderExtensionsDecideWhatIsLoaded) {
  OdGiMaterialTextureEntryPtr entry = newEntry();
  OdGiMaterialMapRecord map;  // a file map without a name or a texture
  // A map that names nothing to load returns before a data object is made, so the pointer stays
  // null. A load that is tried and fails leaves an empty object instead, as the file case below
  // shows.
  EXPECT_FALSE(entry->loadFromMaterialMap(m_device, dataClass(), nullptr, map, nullptr));
  EXPECT_TRUE(entry->textureData().isNull());
  // A source number that is none of the known kinds is refused even though a usable texture is
  // attached.
  map.source = 7;
  map.texture = OdGiWoodTexture::createObject();
  EXPECT_FALSE(entry->loadFromMaterialMap(m_device, dataClass(), nullptr, map, nullptr));

  // Data the loader extension already has answers a file without the file or the load hooks.
  OdStaticRxObject<CountingLoader> loader;
  loader.known = OdGiDefaultMaterialTextureDataImpl::createObject();
  OdStaticRxObject<CountingLoadPE> hooks;
  // The hooks are attached to the class and not to this entry, so they hear the loads of any entry
  // until delX.
  OdGiMaterialTextureEntry::desc()->addX(OdGiMaterialTextureLoadPE::desc(), &hooks);
  EXPECT_TRUE(entry->loadFromFile(m_device, dataClass(), nullptr, u"/no/such/file.png", &loader));
  // The entry shares the loader's object; nothing is copied.
  EXPECT_EQ(entry->textureData().get(), loader.known.get());
  EXPECT_EQ(hooks.told, 0);
  // Without it the file is tried, fails, and the hooks hear it; the entry keeps empty data.
  EXPECT_FALSE(entry->loadFromFile(m_device, dataClass(), nullptr, u"/no/such/file.png", nullptr));
  // One call before the load and one for the failure. The load answered by the extension earlier
  // added none.
  EXPECT_EQ(hooks.told, 2);
  EXPECT_EQ(hooks.failed, 1);
  EXPECT_FALSE(entry->textureData().isNull());
  EXPECT_FALSE(entry->loadFailure().isEmpty());
  // The hooks object lives on this function's stack, so the class has to let go of it before the
  // function returns.
  OdGiMaterialTextureEntry::desc()->delX(OdGiMaterialTextureLoadPE::desc());
}

TEST_F(MaterialTextures, PictureFilesAreReadAsBgraWordsWithinTheTextureBound) {
  // The modules are registered by their factory functions under the names the loading code looks
  // up, so no shared library has to be found.
  OdRxDynamicLinker::loadModuleWithEntry(u"RxRasterServices",
                                         &OdRxStaticModule<ExRasterModule>::create);
  OdRxDynamicLinker::loadModuleWithEntry(u"RasterProcessor",
                                         &OdRxStaticModule<OdGiRasterProcessorModule>::create);
  // A 2 x 1 BMP of 8 bits through a two-entry palette (blue, red): the palette is expanded.
  auto bmp = [](OdInt32 width, OdInt32 height) {
    // 54 bytes of headers, 8 for two palette entries and 4 for one row: rows in a BMP are padded
    // to a multiple of four bytes. Larger sizes passed in change the header but not the length of
    // the file.
    std::vector<OdUInt8> b(54 + 8 + 4, 0);
    // BMP numbers are stored with the lowest byte first, whatever the byte order of the machine.
    auto put32 = [&](std::size_t at, OdUInt32 v) {
      for (int i = 0; i < 4; ++i) b[at + i] = OdUInt8(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, OdUInt32(b.size()));
    // The offset of the pixels, 62, just after the palette.
    put32(10, 54 + 8);
    put32(14, 40);
    put32(18, OdUInt32(width));
    put32(22, OdUInt32(height));
    // One plane, and 8 bits a pixel, so that a pixel is an index into the palette.
    b[26] = 1, b[28] = 8;
    put32(46, 2);
    put32(54, 0x000000FF), put32(58, 0x00FF0000);  // blue, red (blue-green-red-reserved)
    // The first pixel takes palette entry 0, blue, and the second entry 1, red.
    b[62] = 0, b[63] = 1;
    return b;
  };
  OdGiMaterialTextureEntryPtr entry = newEntry();
  OdSmartPtr<OdGiImageFileTexture> texture = OdGiImageFileTexture::createObject();
  texture->setSourceFileName(OdString::fromUtf8(file("small.bmp", bmp(2, 1))));
  // The reason is printed with a failure, and the assertion stops the test before pixels that are
  // not there are read.
  ASSERT_TRUE(entry->loadFromTexture(m_device, dataClass(), nullptr, texture.get(), nullptr))
      << entry->loadFailure().toUtf8();
  OdUInt32 w = 0, h = 0;
  const std::vector<OdUInt32> pixels = pixelsOf(*entry, &w, &h);
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 1u);
  ASSERT_EQ(pixels.size(), 2u);
  // The mask drops the top byte, which this test leaves open. In the word blue is lowest and red
  // is in bits 16 to 23.
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(pixels[1] & 0xFFFFFFu, 0xFF0000u);
  // A header declaring a picture past the bound, a folder, a missing file: refused with a reason.
  for (const std::string& path : {file("huge.bmp", bmp(20000, 20000)), ::testing::TempDir(),
                                  std::string("/no/such/picture.bmp")}) {
    // The declared 20000 x 20000 picture would need 1.6 GB as four-byte words, while the file has
    // 66 bytes; the header alone must be enough to refuse it.
    EXPECT_FALSE(
        entry->loadFromFile(m_device, dataClass(), nullptr, OdString::fromUtf8(path), nullptr));
    EXPECT_FALSE(entry->loadFailure().isEmpty()) << path;
  }
  // A raster image texture is converted the same way; one past the bound is refused.
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(1, 1, 24);
  // Rows of a 24-bit image hold blue, green, red, so the bytes 3, 2, 1 become the word 0x010203.
  image->row(0)[0] = 3, image->row(0)[1] = 2, image->row(0)[2] = 1;
  OdSmartPtr<OdGiRasterImageTexture> raster = OdGiRasterImageTexture::createObject();
  raster->setRasterImage(image.get());
  ASSERT_TRUE(entry->loadFromTexture(m_device, dataClass(), nullptr, raster.get(), nullptr));
  EXPECT_EQ(pixelsOf(*entry)[0] & 0xFFFFFFu, 0x010203u);
  // Unloaded in the reverse order of loading, and before TearDown ends the kernel.
  OdRxDynamicLinker::unloadModule(u"RasterProcessor");
  OdRxDynamicLinker::unloadModule(u"RxRasterServices");
}

// ---- the texture manager ----------------------------------------------------------------------

TEST_F(MaterialTextures, TheManagerLinksByCachingMode) {
  OdGiMaterialTextureManagerPtr manager = OdGiMaterialTextureManager::createObject();
  OdSmartPtr<OdGiWoodTexture> wood = OdGiWoodTexture::createObject();
  OdSmartPtr<OdGiImageFileTexture> file = OdGiImageFileTexture::createObject();
  file->setSourceFileName(u"brick.png");
  OdGiMaterialTextureEntryPtr woodEntry = newEntry(), fileEntry = newEntry();
  // Mode 0 links textures that go by a file name and ignores the procedural one, mode 1 links
  // both, and mode 2 links neither.
  struct Case {
    int mode;
    bool woodLinked, fileLinked;
  } cases[] = {{0, false, true}, {1, true, true}, {2, false, false}};
  for (const Case& c : cases) {
    // Removes the links of the mode before, which would otherwise still be found and counted.
    manager->unlinkAll();
    manager->setCachingMode(c.mode);
    manager->linkTexture(wood, woodEntry);
    manager->linkTexture(file, fileEntry);
    EXPECT_EQ(manager->findByTexture(wood).get() == woodEntry.get(), c.woodLinked) << c.mode;
    EXPECT_EQ(manager->findByFileName(u"brick.png").get() == fileEntry.get(), c.fileLinked)
        << c.mode;
    EXPECT_TRUE(manager->findByFileName(u"Brick.png").isNull());  // names compare exactly
    // The two flags add up to the expected number of pairs: 1, 2 and 0 for the three modes.
    EXPECT_EQ(manager->linkCount(), OdUInt32(c.woodLinked + c.fileLinked));
  }
  // Mode 2 still hands out what the loader extension loads, and remembers nothing.
  OdStaticRxObject<CountingLoader> loader;
  manager->setLoaderExtension(&loader);
  // The manager is still in mode 2 from the last round of the loop.
  OdGiMaterialTextureEntryPtr loaded = manager->findOrLoadByTexture(m_device, 1, 2, 3, wood);
  EXPECT_FALSE(loaded.isNull());
  EXPECT_EQ(manager->linkCount(), 0u);
  manager->setCachingMode(1);
  // In mode 1 the loaded entry is linked under its name, so the plain lookup below finds the same
  // entry.
  loaded = manager->findOrLoadByFileName(m_device, 0, 0, 0, u"stone.png");
  EXPECT_TRUE(manager->isLinked(loaded));
  EXPECT_EQ(manager->findByFileName(u"stone.png").get(), loaded.get());
  // The loader now declines, and the result is null although its loadTextureEntry would still
  // return an entry.
  loader.loads = false;
  EXPECT_TRUE(manager->findOrLoadByFileName(m_device, 0, 0, 0, u"other.png").isNull());
  // The loader is declared after the manager and so is destroyed before it; detaching keeps the
  // manager from being left with a pointer to a dead object.
  manager->setLoaderExtension(nullptr);
}

TEST_F(MaterialTextures, TheManagerKeepsOnePairPerEqualTexture) {
  OdGiMaterialTextureManagerPtr manager = OdGiMaterialTextureManager::createObject();
  OdGiMaterialTextureEntryPtr first = newEntry(), second = newEntry();
  manager->linkFileName(u"a.png", first);
  // The second link under an equal name replaces the entry of the existing pair. The count stays
  // 1, and the first entry is no longer linked.
  manager->linkFileName(u"a.png", second);
  ASSERT_EQ(manager->linkCount(), 1u);
  EXPECT_EQ(manager->entryAt(0).get(), second.get());
  EXPECT_FALSE(manager->isLinked(first));
  // One entry under two textures: an unlink removes only the first pair.
  manager->linkFileName(u"b.png", second);
  // The entry is now under a.png and b.png, and the pair for a.png is the first. A caller that
  // wants an entry gone entirely has to repeat the unlink while isLinked is true.
  manager->unlink(second);
  ASSERT_EQ(manager->linkCount(), 1u);
  EXPECT_TRUE(manager->isLinked(second));
  EXPECT_EQ(OdSmartPtr<OdGiImageFileTexture>(manager->textureAt(0))->sourceFileName(),
            OdString(u"b.png"));
  // With one pair, 0 is the only valid index, and 1 is the nearest one past the end.
  EXPECT_THROW(manager->textureAt(1), OdError);
  EXPECT_THROW(manager->entryAt(7), OdError);
  // Maps: a procedural map is never found in mode 0, nor a file map with no name or texture.
  OdGiMaterialMapRecord procedural;
  procedural.source = OdGiMaterialMapRecord::kProcedural;
  procedural.texture = OdGiWoodTexture::createObject();
  // In mode 0 this call stores nothing for a procedural map, which is why the lookup below stays
  // null.
  manager->linkMaterialMap(procedural, first);
  EXPECT_TRUE(manager->findByMaterialMap(procedural).isNull());
  EXPECT_TRUE(manager->findByMaterialMap(OdGiMaterialMapRecord()).isNull());
  OdGiMaterialMapRecord named;
  named.fileName = u"b.png";
  named.texture = OdGiWoodTexture::createObject();  // in mode 0 a file map goes by its name
  // The entry linked under b.png is found even though the map carries a wood texture.
  EXPECT_EQ(manager->findByMaterialMap(named).get(), second.get());
}

// ---- material items ---------------------------------------------------------------------------

TEST_F(MaterialTextures, MaterialItemsHoldOneEntryPerChannel) {
  OdGiMaterialRenderItemPtr item = OdGiMaterialRenderItem::createObject();
  // Creating an entry again makes a new one and puts it in the channel; the first lives on only
  // through the pointer a.
  OdGiMaterialTextureEntryPtr a = item->createDiffuseEntry(), b = item->createDiffuseEntry();
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(item->diffuseEntry().get(), b.get());
  item->createOpacityEntry();
  EXPECT_TRUE(item->hasOpacityEntry());
  EXPECT_FALSE(item->hasBumpEntry());
  // Removing clears the channel, so both the query and the pointer must say so.
  item->removeOpacityEntry();
  EXPECT_FALSE(item->hasOpacityEntry());
  EXPECT_TRUE(item->opacityEntry().isNull());
  item->setMaterialKey(42);
  EXPECT_FALSE(item->materialKeyDiffers(42));
  EXPECT_TRUE(item->materialKeyDiffers(43));
  // The cached data may be any runtime object; a texture serves here because it is easy to create.
  OdRxObjectPtr data = OdGiWoodTexture::createObject();
  item->setCachedData(data);
  EXPECT_EQ(item->cachedData().get(), data.get());
  // The render item can also be reached through the base class it is registered under.
  EXPECT_TRUE(OdGiMaterialItem::cast(item.get()).get() != nullptr);
}

// The classes are already registered when the test body starts, as SetUp has loaded the module.
TEST_F(MaterialTextures, ClassesAreRegisteredByTheModuleAndRefusedTwice) {
  for (const char16_t* name :
       {u"OdGiMaterialTextureManager", u"OdGiMaterialTextureEntry", u"OdGiNoiseGenerator",
        u"OdGiProceduralGenerator", u"OdGiMapperItemEntry", u"OdGiMapperRenderItem",
        u"OdGiMaterialRenderItem"}) {
    OdRxClassPtr cls = odrxFindClass(name);
    ASSERT_FALSE(cls.isNull()) << OdString(name).toUtf8();
    // Finding the class is not enough: it also needs a working factory, so that objects can be
    // created by name.
    EXPECT_FALSE(cls->create().isNull());
  }
  // The loader extension is an interface: its class is registered, but creating one gives null
  // because a host has to supply the implementation.
  EXPECT_TRUE(odrxFindClass(u"OdGiMaterialTextureLoaderExt")->create().isNull());
  EXPECT_EQ(OdGiMapperRenderItem::desc()->parent(), OdGiMapperItem::desc());
  // Written out instead of using EXPECT_THROW because the error code is checked as well as the
  // type.
  try {
    OdGiNoiseGenerator::rxInitClass();
    // Reached only when the second registration did not throw.
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
}

}  // namespace
