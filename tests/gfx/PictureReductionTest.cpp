// A picture file of more pixels than the picture being made can show is decoded reduced to fit
// that budget, in every format, by the helper: its colours averaged (by their alpha), a
// two-colour picture's lines kept, and the file's own size told with the pixels. Only a picture
// beyond the picture limits is refused (and one held in memory, whose pixels are converted).
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/gfx/DecodedPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/OneBitImage.h"
#include "platform/gfx/PictureReduction.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

using test::readBytes;
using test::TempFolder;

constexpr unsigned long long kBudget = 1000;

TEST(PictureReduction, TheReducedSizeKeepsTheProportionsWithinTheBudget) {
  struct Case {
    long long width, height;
    unsigned long long budget;
    int reducedWidth, reducedHeight;
  };
  const Case cases[] = {
      {64, 48, 0, 64, 48},         // no budget
      {64, 48, 3072, 64, 48},      // exactly the budget
      {64, 48, 1000, 36, 27},      // 972 pixels
      {256, 192, 1000, 36, 27},    // the same proportions
      {1000, 1000, 1000, 31, 31},  // square
      {65535, 2, 1000, 1000, 1},   // a strip keeps a row
      {3, 65535, 1000, 1, 1000},   // and a column
      {20000, 15000, 16ull << 20, 4729, 3547},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const PictureSize size = reducedPictureSize(c.width, c.height, c.budget);
    EXPECT_EQ(size.width, c.reducedWidth);
    EXPECT_EQ(size.height, c.reducedHeight);
    if (c.budget != 0) {
      EXPECT_LE(std::uint64_t(size.width) * std::uint64_t(size.height), c.budget);
    }
  }
}

// Quadrants of a picture, top-left red, top-right green, bottom-left blue, bottom-right white.
constexpr std::uint32_t kQuadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

std::vector<std::uint32_t> quadrantPixels(int width, int height) {
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[std::size_t(y) * width + x] = kQuadrants[(y >= height / 2) * 2 + (x >= width / 2)];
  return pixels;
}

bool near(std::uint32_t argb, std::uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int(argb >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
      return false;
  return true;
}

// The colour of a decoded picture's pixel (x, y from the top), as ARGB.
std::uint32_t decodedPixel(const DecodedPicture& picture, int x, int y) {
  const std::uint8_t* p = picture.rows.data() +
                          picture.pitch * std::size_t(picture.height - 1 - y) +
                          std::size_t(x) * (picture.bitsPerPixel / 8);
  const std::uint32_t alpha = picture.bitsPerPixel == 32 ? p[3] : 0xFF;
  return alpha << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Every format, and a JPEG its decoder first scales to a quarter: the same picture over fewer
// pixels, the right way up, its resolution with it, the file's size told with the decoded one.
TEST(PictureReduction, APictureBeyondTheBudgetIsDecodedReducedToIt) {
  const TempFolder folder;
  struct Case {
    const char* what;
    ImageFormat format;
    int width, height;
    int tolerance;  // lossy formats
  };
  const Case cases[] = {
      {"PNG", ImageFormat::Png, 64, 48, 0},    {"TIFF", ImageFormat::Tiff, 64, 48, 0},
      {"BMP", ImageFormat::Bmp, 64, 48, 0},    {"GIF", ImageFormat::Gif, 64, 48, 8},
      {"JPEG", ImageFormat::Jpeg, 64, 48, 24}, {"scaled JPEG", ImageFormat::Jpeg, 256, 192, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint32_t> pixels = quadrantPixels(c.width, c.height);
    const std::string path = folder.file("picture");
    saveImage({pixels.data(), c.width, c.height, std::size_t(c.width), 150.0}, c.format, path);

    const Image image = loadImage(path, kBudget);
    ASSERT_EQ(image.width(), 36);
    ASSERT_EQ(image.height(), 27);
    // GIF keeps no resolution.
    const bool resolved = c.format != ImageFormat::Gif;
    if (resolved) {
      EXPECT_NEAR(image.dpi(), 150.0 * 36 / c.width, 0.5);
    }
    const DecodedPicture decoded = decodePicture(path, kBudget);
    ASSERT_EQ(decoded.width, 36);
    ASSERT_EQ(decoded.height, 27);
    EXPECT_EQ(decoded.fileWidth, c.width);
    EXPECT_EQ(decoded.fileHeight, c.height);
    EXPECT_EQ(decoded.bitsPerPixel, 24);  // opaque
    if (resolved) {
      EXPECT_NEAR(decoded.dotsPerMetreX, 150 / 0.0254 * 36 / c.width, 20.0);
    }
    // The centre of each quadrant.
    const int at[4][2] = {{8, 6}, {27, 6}, {8, 20}, {27, 20}};
    for (int q = 0; q < 4; ++q) {
      EXPECT_TRUE(near(image.pixel(at[q][0], at[q][1]), kQuadrants[q], c.tolerance))
          << q << ": " << std::hex << image.pixel(at[q][0], at[q][1]);
      EXPECT_TRUE(near(decodedPixel(decoded, at[q][0], at[q][1]), kQuadrants[q], c.tolerance))
          << q << ": " << std::hex << decodedPixel(decoded, at[q][0], at[q][1]);
    }
    // Held in memory, as a thumbnail is, its pixels are converted, not drawn: refused, never
    // reduced (GIF is not read from there at all).
    if (c.format != ImageFormat::Gif) {
      EXPECT_THROW((void)decodePictureBytes(readBytes(path), "in memory", kBudget), GfxError);
      EXPECT_EQ(decodePictureBytes(readBytes(path), "in memory", 1u << 20).width, c.width);
    }
    // Within the budget it is the file's own.
    const DecodedPicture whole = decodePicture(path, 1u << 20);
    EXPECT_EQ(whole.width, c.width);
    EXPECT_EQ(whole.fileWidth, c.width);
  }
}

// Opaque white beside fully transparent black, pixel by pixel: averaged by their alpha the
// reduced pixels are half-transparent white, not an opaque or half-transparent grey.
TEST(PictureReduction, ColoursAreAveragedByTheirAlpha) {
  const TempFolder folder;
  std::vector<std::uint32_t> pixels(64 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) pixels[std::size_t(y) * 64 + x] = (x + y) % 2 ? 0xFFFFFFFF : 0;
  const std::string path = folder.file("alpha.png");
  saveImage({pixels.data(), 64, 48, 64, 96.0}, ImageFormat::Png, path);

  const DecodedPicture decoded = decodePicture(path, kBudget);
  ASSERT_EQ(decoded.bitsPerPixel, 32);
  const Image image = loadImage(path, kBudget);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{17, 13}, std::pair{35, 26}}) {
    const std::uint32_t straight = decodedPixel(decoded, x, y);
    EXPECT_EQ(straight & 0xFFFFFF, 0xFFFFFFu) << std::hex << straight;
    EXPECT_NEAR(int(straight >> 24), 128, 64) << std::hex << straight;
    // Premultiplied: each colour as much as the alpha.
    const std::uint32_t premultiplied = image.pixel(x, y);
    EXPECT_NEAR(int(premultiplied & 0xFF), int(premultiplied >> 24), 1)
        << std::hex << premultiplied;
  }
}

// A scan's one-pixel lines on rows and columns a plain sampling would skip stay whole, in the
// scan's two colours; the paper stays paper.
TEST(PictureReduction, ATwoColourPictureKeepsItsLines) {
  const TempFolder folder;
  OneBitImage scan(64, 48, 200.0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) scan.setWhite(x, y, y != 21 && x != 33);
  for (const ImageFormat format : {ImageFormat::Tiff, ImageFormat::Bmp}) {
    const std::string path = folder.file("scan");
    saveOneBitImage(scan, format, path);
    const DecodedPicture decoded = decodePicture(path, kBudget);
    ASSERT_EQ(decoded.bitsPerPixel, 1);
    ASSERT_EQ(decoded.width, 36);
    ASSERT_EQ(decoded.height, 27);
    EXPECT_EQ(decoded.fileWidth, 64);
    ASSERT_GE(decoded.palette.size(), 8u);
    const auto ink = [&](int x, int y) {
      const int bit =
          decoded.rows[decoded.pitch * std::size_t(decoded.height - 1 - y) + x / 8] >> (7 - x % 8) &
          1;
      const std::uint8_t* entry = decoded.palette.data() + 4 * bit;
      return entry[0] + entry[1] + entry[2] < 3 * 128;
    };
    int inkedRows = 0, inkedColumns = 0, inked = 0;
    for (int y = 0; y < 27; ++y) {
      bool whole = true;
      for (int x = 0; x < 36; ++x) whole = whole && ink(x, y), inked += ink(x, y);
      inkedRows += whole;
    }
    for (int x = 0; x < 36; ++x) {
      bool whole = true;
      for (int y = 0; y < 27; ++y) whole = whole && ink(x, y);
      inkedColumns += whole;
    }
    EXPECT_EQ(inkedRows, 1);
    EXPECT_EQ(inkedColumns, 1);
    EXPECT_EQ(inked, 36 + 27 - 1);
  }
}

// Beyond the picture limits a picture is still refused before a pixel is decoded, whatever the
// budget; the refusal says its size.
TEST(PictureReduction, APictureBeyondTheLimitsIsStillRefused) {
  const TempFolder folder;
  const std::vector<std::uint32_t> grey(8 * 8, 0xFF808080);
  const std::string path = folder.file("huge.jpg");
  saveImage({grey.data(), 8, 8, 8, 96.0}, ImageFormat::Jpeg, path);
  std::vector<std::uint8_t> bytes = readBytes(path);
  // The frame header made to declare 60000 x 60000 pixels.
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = bytes[i + 7] = 60000 >> 8;
      bytes[i + 6] = bytes[i + 8] = 60000 & 0xFF;
      break;
    }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  for (const unsigned long long budget : {kBudget, 16ull << 20}) {
    try {
      (void)decodePicture(path, budget);
      ADD_FAILURE() << "decoded";
    } catch (const GfxError& error) {
      EXPECT_NE(std::string(error.what()).find("60000 x 60000"), std::string::npos) << error.what();
    }
    EXPECT_THROW((void)loadImage(path, budget), GfxError);
  }
}

}  // namespace
}  // namespace kx::gfx
