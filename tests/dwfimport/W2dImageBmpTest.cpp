// Raw W2D pixels become BMP files the project's own BMP reader reads back to the same colours:
// rows from the top, red and blue in their places, rows padded to four bytes, one-byte pixels
// through the colour map; data short of its pixels, or a one-byte kind without a map, give none.
#include <gtest/gtest.h>
#include "dwfimport/W2dImageBmp.h"
#include "dwfimport/W2dImageTiff.h"
#include "dwfimport/W2dOpcodes.h"
#include "platform/gfx/DecodedPicture.h"
#include "platform/gfx/DibPicture.h"

using namespace TD_DWF_IMPORT;

namespace {

W2dImage rawImage(int kind, std::uint16_t columns, std::uint16_t rows, std::vector<std::uint8_t> data,
                  std::vector<std::uint32_t> colorMap = {}) {
  W2dImage image;
  image.kind = kind;
  image.columns = columns;
  image.rows = rows;
  image.data = std::move(data);
  image.colorMap = std::move(colorMap);
  return image;
}

TEST(W2dImageBmpTest, RawPixelsReadBackAsTheirColours) {
  // Three columns, two rows: the top row red, green, blue; the bottom row white, black, grey.
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255,
                                         255, 255, 255, 0, 0, 0, 128, 128, 128};
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  // The same picture through a colour map (blue in the low byte).
  const std::vector<std::uint32_t> map = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                          0xFFFFFFFFu, 0xFF000000u, 0xFF808080u};
  const std::uint32_t expected[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                        {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u}};
  const struct {
    const char* name;
    W2dImage image;
    std::size_t rowBytes;  // padded to four
  } cases[] = {
      {"RGB, 3 pad bytes a row", rawImage(kW2dImageRgb, 3, 2, rgb), 12},
      {"RGBA", rawImage(kW2dImageRgba, 3, 2, rgba), 12},
      {"indexed", rawImage(kW2dImageIndexed, 3, 2, {0, 1, 2, 3, 4, 5}, map), 4},
      {"mapped", rawImage(kW2dImageMapped, 3, 2, {0, 1, 2, 3, 4, 5}, map), 4},
  };
  for (const auto& c : cases) {
    const auto bmp = w2dImageAsBmp(c.image);
    ASSERT_TRUE(bmp) << c.name;
    EXPECT_EQ(bmp->size(), 54 + 4 * c.image.colorMap.size() + 2 * c.rowBytes) << c.name;
    const kx::gfx::Image decoded = kx::gfx::decodeBmpFile(*bmp);
    ASSERT_EQ(decoded.width(), 3) << c.name;
    ASSERT_EQ(decoded.height(), 2) << c.name;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(decoded.pixel(x, y), expected[y][x]) << c.name << " at " << x << "," << y;
  }
}

// Bitonal pixels are bits, the first the high one, each row on whole bytes: through the map's
// two colours.
TEST(W2dImageBmpTest, BitonalPixelsReadBackThroughTheirMap) {
  const auto bmp = w2dImageAsBmp(rawImage(kW2dImageBitonalMapped, 3, 2, {0xA0, 0x40},
                                          {0xFFFFFFFFu, 0xFF0000FFu, 0xFFFF0000u}));
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->size(), 54u + 2 * 4 + 2 * 4);  // two palette entries, rows padded to four
  const kx::gfx::Image decoded = kx::gfx::decodeBmpFile(*bmp);
  const std::uint32_t white = 0xFFFFFFFFu, blue = 0xFF0000FFu;
  const std::uint32_t expected[2][3] = {{blue, white, blue}, {white, blue, white}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(decoded.pixel(x, y), expected[y][x]) << x << "," << y;
  EXPECT_FALSE(w2dImageAsBmp(rawImage(kW2dImageBitonalMapped, 9, 2, {0, 0, 0}, {0, 0})));
}

TEST(W2dImageBmpTest, ImagesThatCannotBeWrittenGiveNone) {
  EXPECT_FALSE(w2dImageAsBmp(rawImage(kW2dImageRgb, 3, 2, std::vector<std::uint8_t>(17))));
  EXPECT_FALSE(w2dImageAsBmp(rawImage(kW2dImageRgb, 65535, 65535, std::vector<std::uint8_t>(16))));
  EXPECT_FALSE(w2dImageAsBmp(rawImage(kW2dImageIndexed, 2, 2, {0, 0, 0, 0})));
  EXPECT_FALSE(w2dImageAsBmp(rawImage(kW2dImageRgb, 0, 2, {})));
  EXPECT_FALSE(w2dImageAsBmp(rawImage(kW2dImageGroup4, 8, 1, {0})));
}

}  // namespace

namespace {

// The colour of pixel (x, y), y from the top, of a decoded one-bit picture.
std::uint32_t faxPixelColour(const kx::gfx::DecodedPicture& picture, int x, int y) {
  const std::size_t row = picture.pitch * static_cast<std::size_t>(picture.height - 1 - y);
  const int bit = (picture.rows[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
  const std::uint8_t* entry = picture.palette.data() + 4 * bit;
  return (std::uint32_t{entry[2]} << 16) | (std::uint32_t{entry[1]} << 8) | entry[0];
}

// Group 4 fax data of an 8 x 2 picture: the top row white, white, four black, white, white (a
// horizontal run), the bottom row white (a pass over the black run).
const std::vector<std::uint8_t> kFaxData = {0x2E, 0xE3, 0x00, 0x10, 0x01};
// The same picture in Group 3 one-dimensional coding: each row after an end-of-line code, the
// top row white 2, black 4, white 2, the bottom row white 8.
const std::vector<std::uint8_t> kGroup3Data = {0x00, 0x17, 0x6E, 0x00, 0x33};

TEST(W2dImageTiffTest, FaxDataDecodesThroughItsTiffWrapper) {
  struct Case {
    int kind;
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> colorMap;
    std::uint32_t ink, paper;
  };
  const Case cases[] = {
      {kW2dImageGroup4, kFaxData, {}, 0x000000, 0xFFFFFF},
      // Mapped: index 0 (the white of the fax) is the map's first colour, ink its second.
      {kW2dImageGroup4XMapped, kFaxData, {0xFF00FF00, 0xFFFF0000}, 0xFF0000, 0x00FF00},
      {kW2dImageGroup3X, kGroup3Data, {}, 0x000000, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    const auto tiff = w2dImageAsFaxTiff(rawImage(c.kind, 8, 2, c.data, c.colorMap));
    ASSERT_TRUE(tiff) << c.kind;
    const kx::gfx::DecodedPicture picture = kx::gfx::decodePictureBytes(*tiff, "fax", 1000);
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 2);
    ASSERT_EQ(picture.bitsPerPixel, 1);
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(faxPixelColour(picture, x, 0), x >= 2 && x < 6 ? c.ink : c.paper) << c.kind << " " << x;
      EXPECT_EQ(faxPixelColour(picture, x, 1), c.paper) << c.kind << " " << x;
    }
  }
  EXPECT_FALSE(w2dImageAsFaxTiff(rawImage(kW2dImageGroup4, 8, 2, {})));
  EXPECT_FALSE(w2dImageAsFaxTiff(rawImage(kW2dImageGroup4, 0, 2, kFaxData)));
  EXPECT_FALSE(w2dImageAsFaxTiff(rawImage(kW2dImageGroup4XMapped, 8, 2, kFaxData, {0xFF000000})));
  EXPECT_FALSE(w2dImageAsFaxTiff(rawImage(kW2dImageRgb, 8, 2, kFaxData)));
}

}  // namespace
