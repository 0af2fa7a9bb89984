// The pixel layout predicates and the wrapper that presents a picture with red and blue
// exchanged.
#include <gtest/gtest.h>
#include <vector>
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/raster/OdGiSwappedRBImage.h"
#include "platform/kernel/OdError.h"

namespace {

TEST(PixelLayout, PredicatesTellTheFourByteOrders) {
  const struct {
    const char* what;
    OdGiPixelLayout layout;
    bool rgb24, rgba32, bgr24, bgra32;
  } cases[] = {
      {"blue-green-red", odGiBgrLayout(), false, false, true, false},
      {"blue-green-red-alpha", odGiBgraLayout(), false, false, false, true},
      {"red-green-blue", {0, 8, 8, 8, 16, 8, 0, 0, 24}, true, false, false, false},
      {"red-green-blue-alpha", {0, 8, 8, 8, 16, 8, 24, 8, 32}, false, true, false, false},
      // 24 bits leave alpha untested; 32 bits without alpha at 24 are none of them.
      {"24 bits with alpha fields", {0, 8, 8, 8, 16, 8, 24, 8, 24}, true, false, false, false},
      {"32 bits without alpha", {16, 8, 8, 8, 0, 8, 0, 0, 32}, false, false, false, false},
      {"5-5-5", {10, 5, 5, 5, 0, 5, 0, 0, 16}, false, false, false, false},
      {"none", {}, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.layout.isRgb24(), c.rgb24) << c.what;
    EXPECT_EQ(c.layout.isRgba32(), c.rgba32) << c.what;
    EXPECT_EQ(c.layout.isBgr24(), c.bgr24) << c.what;
    EXPECT_EQ(c.layout.isBgra32(), c.bgra32) << c.what;
  }
}

std::vector<OdUInt8> swappedRows(const OdGiRasterImage& image) {
  std::vector<OdUInt8> bytes(std::size_t(image.rowByteSize()) * image.heightInPixels());
  image.copyRows(bytes.data(), 0, image.heightInPixels());
  return bytes;
}

TEST(SwappedRBImage, ExchangesRedAndBlueOfTrueColourPixels) {
  // 2 x 2 at 24 bits: rows of 8 bytes, the padding left alone.
  OdExGiRasterImagePtr image = OdExGiRasterImage::create(2, 2, 24);
  const OdUInt8 bottom[] = {1, 2, 3, 4, 5, 6, 0, 0}, top[] = {7, 8, 9, 10, 11, 12, 0, 0};
  std::copy(std::begin(bottom), std::end(bottom), image->row(0));
  std::copy(std::begin(top), std::end(top), image->row(1));
  OdGiRasterImagePtr swapped = odGiNewSwappedRBImage(image.get());
  EXPECT_TRUE(swapped->pixelLayout().isRgb24());
  EXPECT_EQ(swapped->pixelLayout().redShift, 0);
  EXPECT_EQ(swapped->pixelLayout().blueShift, 16);
  EXPECT_EQ(swappedRows(*swapped),
            (std::vector<OdUInt8>{3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}));
  std::vector<OdUInt8> second(8);
  swapped->copyRows(second.data(), 1, 1);
  EXPECT_EQ(second, (std::vector<OdUInt8>{9, 8, 7, 12, 11, 10, 0, 0}));
  EXPECT_EQ(swapped->rowData(), nullptr);
  EXPECT_EQ(swapped->widthInPixels(), 2u);
  // Swapped twice is the picture itself; alpha stays in place at 32 bits.
  EXPECT_TRUE(odGiNewSwappedRBImage(swapped.get())->pixelLayout().isBgr24());
  EXPECT_EQ(swappedRows(*odGiNewSwappedRBImage(swapped.get())), swappedRows(*image));
  OdExGiRasterImagePtr alpha = OdExGiRasterImage::create(1, 1, 32);
  const OdUInt8 pixel[] = {10, 20, 30, 40};
  std::copy(std::begin(pixel), std::end(pixel), alpha->row(0));
  OdGiRasterImagePtr swappedAlpha = odGiNewSwappedRBImage(alpha.get());
  EXPECT_TRUE(swappedAlpha->pixelLayout().isRgba32());
  EXPECT_EQ(swappedRows(*swappedAlpha), (std::vector<OdUInt8>{30, 20, 10, 40}));
  // Rows past the last are refused as the wrapped picture refuses them; a copy is refused.
  EXPECT_THROW(swapped->copyRows(second.data(), 2, 1), OdError);
  EXPECT_THROW(swapped->clone(), OdError);
  EXPECT_THROW(odGiNewSwappedRBImage(nullptr), OdError);
}

TEST(SwappedRBImage, LeavesPaletteIndicesAndOtherLayoutsAlone) {
  OdExGiRasterImagePtr indexed = OdExGiRasterImage::create(4, 1, 8);
  indexed->setPalette({10, 20, 30, 99, 40, 50, 60, 99});
  const OdUInt8 indices[] = {0, 1, 1, 0};
  std::copy(std::begin(indices), std::end(indices), indexed->row(0));
  OdGiRasterImagePtr swapped = odGiNewSwappedRBImage(indexed.get());
  // The palette's blue-green-red-alpha layout is reported red-first; the indices stay.
  EXPECT_TRUE(indexed->pixelLayout().isBgra32());
  EXPECT_TRUE(swapped->pixelLayout().isRgba32());
  EXPECT_EQ(swappedRows(*swapped), (std::vector<OdUInt8>{0, 1, 1, 0}));
  EXPECT_EQ(swapped->rowData(), indexed->rowData());
  // Entries come from the wrapped ones, blue first, the reserved byte cleared.
  ASSERT_EQ(swapped->paletteByteSize(), 8u);
  std::vector<OdUInt8> palette(8);
  swapped->copyPalette(palette.data());
  EXPECT_EQ(palette, (std::vector<OdUInt8>{10, 20, 30, 0, 40, 50, 60, 0}));
  // 5-5-5 is reported as no layout (nine zero bytes).
  OdGiRasterImagePtr sixteen = odGiNewSwappedRBImage(OdExGiRasterImage::create(2, 2, 16).get());
  const OdGiPixelLayout none = sixteen->pixelLayout();
  EXPECT_EQ(none.redBits + none.greenBits + none.blueBits + none.bitsPerPixel, 0);
}

}  // namespace
