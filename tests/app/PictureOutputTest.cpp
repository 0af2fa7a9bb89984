/*
 * Drives the converter from output settings to a saved picture and checks the bytes, pixels and
 * surface lifetime that result. The fixture sets a small picture format, makes an output surface,
 * draws one diagonal through the converter and saves it under a name without extension. The
 * converter draws through state that lives only as long as the surface: the shared graphics for a
 * raster picture, the metafile context for a metafile. Settings must therefore come before the
 * surface, and drawing and saving while it is alive. The failure tests check that neither a
 * surface nor a file is left behind.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/PictureFileBytes.h"

namespace {

using kxtest::fileBytes;
using kxtest::readLe;
using kxtest::tiffTags;

class PictureOutputTest : public ::testing::Test {
 protected:
  // Settings for a 40 × 30 picture at 200 DPI with a red diagonal on white.
  void configure(int outputType, int backMode, int outOptions = 0) {
    converter.setColorOptions(7, backMode, 200 / kMillimetresPerInch);
    converter.setOutputFormat(outOptions, outputType, 200, 0, 0, 1, 40, 30);
  }
  // Returns the name as savePicture leaves it: it takes the string by reference and adds the
  // extension of the output type, so "picture" comes back as "picture.png" for type 3. The surface
  // is local and gone on return, so callers look only at the file.
  std::string drawAndSave(const std::string& base) {
    std::string name = (dir.path() / base).string();
    OutputSurface surface = converter.makeOutputSurface();
    converter.currentColor = colorTable[1];
    converter.currentColorIndex = 1;
    // Corner to corner of the 40 × 30 picture: the last column is 39 and the last row 29.
    const std::vector<DevicePoint> line = {{0, 0, 0}, {39, 29, 0}};
    converter.drawPolyline(line);
    converter.savePicture(surface, name);
    return name;
  }

  // Declared before the converter, so the folder outlives it when the fixture is destroyed.
  kxtest::TempDir dir;
  CIMGOpenDwg converter;
};

TEST_F(PictureOutputTest, RasterFormatsFollowTheOutputType) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ".bmp"}, {1, ".jpg"}, {2, ".gif"}, {3, ".png"}, {4, ".tif"}};
  for (const auto& [type, extension] : cases) {
    configure(type, 0);
    const std::string name = drawAndSave("picture");
    EXPECT_EQ(name, (dir.path() / ("picture" + extension)).string());
    const kx::gfx::Image image = kx::gfx::loadImage(name);
    EXPECT_EQ(image.width(), 40) << extension;
    EXPECT_EQ(image.height(), 30) << extension;
    if (type != 2) {  // GIF keeps no DPI
      EXPECT_NEAR(image.dpi(), 200.0, 1.0) << extension;
    }
  }
}

TEST_F(PictureOutputTest, BmpInGreyOrBlackAndWhiteIsOneBit) {
  for (const int backMode : {0, 1, 2}) {
    configure(0, backMode);
    const std::vector<std::uint8_t> bmp = fileBytes(drawAndSave("m" + std::to_string(backMode)));
    ASSERT_GT(bmp.size(), 30u);
    // Bits per pixel stand 14 bytes into the info header, which follows the 14-byte file header:
    // offset 28, two bytes. Hence the size check for more than 30 bytes above.
    EXPECT_EQ(readLe(bmp, 28, 2), backMode == 0 ? 24u : 1u) << "mode " << backMode;
  }
  // JPEG in black-and-white mode keeps its colour depth.
  configure(1, 2);
  const kx::gfx::Image jpeg = kx::gfx::loadImage(drawAndSave("bw"));
  EXPECT_EQ(jpeg.width(), 40);
}

TEST_F(PictureOutputTest, TiffCompressionFollowsTheOption) {
  const std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> cases = {
      {0, 5, 8},  // LZW, 8 bits per sample
      {1, 4, 1},  // CCITT Group 4, one bit
      {4, 5, 8},  // "packBits": the encoder's default
  };
  for (const auto& [option, compression, bits] : cases) {
    configure(4, 0, option);
    // The option is part of the file name, so each case reads its own file. A tag missing from the
    // file makes at() throw, which fails the test too.
    const std::map<int, std::uint32_t> tags =
        tiffTags(fileBytes(drawAndSave("t" + std::to_string(option))));
    EXPECT_EQ(tags.at(259), compression) << "option " << option;
    EXPECT_EQ(tags.at(258), bits) << "option " << option;
  }
}

TEST_F(PictureOutputTest, MetafilesNeedNoBitmap) {
  configure(5, 0);
  {
    // The inner block ends the surface's life, so that the check after it sees what its destructor
    // did.
    OutputSurface surface = converter.makeOutputSurface();
    EXPECT_EQ(surface.raster(), nullptr);
    EXPECT_EQ(converter.canvas.sharedGraphics, nullptr);
    ASSERT_NE(converter.metafileDc, nullptr);
  }
  EXPECT_EQ(converter.metafileDc, nullptr);  // released with the surface

  const std::vector<std::uint8_t> wmf = fileBytes(drawAndSave("w"));
  EXPECT_EQ(readLe(wmf, 0, 4), 0x9AC6CDD7u);  // placeable header
  configure(6, 0);
  const std::string emfName = drawAndSave("e");
  EXPECT_EQ(emfName.substr(emfName.size() - 4), ".emf");
  const std::vector<std::uint8_t> emf = fileBytes(emfName);
  EXPECT_EQ(readLe(emf, 0, 4), 1u);            // EMR_HEADER
  // The signature follows the record's type and size (8 bytes) and two 16-byte rectangles, bounds
  // and frame: 8 + 32 = 40.
  EXPECT_EQ(readLe(emf, 40, 4), 0x464D4520u);  // " EMF"
}

TEST_F(PictureOutputTest, RasterSurfaceIsSharedOnlyWhileItLives) {
  configure(3, 0);
  {
    OutputSurface surface = converter.makeOutputSurface();
    ASSERT_NE(converter.canvas.sharedGraphics, nullptr);
    EXPECT_EQ(converter.canvas.sharedGraphics->width(), 40);
    EXPECT_EQ(converter.canvas.sharedGraphics->pixel(0, 0),
              0xFFFFFFFFu);  // cleared to the background
  }
  EXPECT_EQ(converter.canvas.sharedGraphics, nullptr);
}

// A conversion's picture is made uncleared and cleared only once its drawing is read: what is
// drawn then lands on the same pixels as on a picture cleared as it was made, whatever the
// background (opaque, fully transparent, or painted with its alpha).
TEST_F(PictureOutputTest, APictureClearedLaterIsTheSameAsOneClearedAtOnce) {
  configure(3, 0);
  for (const kx::gfx::Argb background : {0xFF336699u, 0x00000000u, 0x80336699u}) {
    SCOPED_TRACE(background);
    converter.backgroundColor = background;
    std::vector<std::uint32_t> pictures[2];
    bool knownOpaque[2] = {};
    for (const bool later : {false, true}) {
      OutputSurface surface = converter.makeOutputSurface(later);
      // Called in both rounds, so the two differ only in when the picture is cleared.
      surface.readyToDraw();
      converter.currentColor = colorTable[1];
      converter.currentColorIndex = 1;
      const std::vector<DevicePoint> line = {{0, 0, 0}, {39, 29, 0}};
      converter.drawPolyline(line);
      const kx::gfx::PixelView view = surface.raster()->pixels();
      // The flag doubles as index: 0 holds the picture cleared at once, 1 the one cleared later,
      // each as 1200 pixels row by row.
      for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) pictures[later].push_back(view.at(x, y));
      knownOpaque[later] = view.knownOpaque;
    }
    EXPECT_EQ(pictures[1], pictures[0]);
    // Equal pixels are not enough: the view's opaque mark must agree as well.
    EXPECT_EQ(knownOpaque[1], knownOpaque[0]);
  }
}

// Each case is tried twice: makeOutputSurface throws, while convertFile turns the same failure
// into false and a reason.
TEST_F(PictureOutputTest, SizesThatCannotBeMadeFailTheDrawing) {
  struct Case {
    int dpi, width, height, outputType;
  };
  const std::vector<Case> cases = {
      {0, 40, 30, 3},                           // DPI 0
      {-100, 40, 30, 3},      {100, 0, 30, 3},  // empty picture
      {100, 30000, 30000, 3},                   // 900 megapixels
      {100, 30000, 30000, 6},                   // the same as a metafile
      {100, 40, 30, 9},                         // no such output type
  };
  for (const Case& c : cases) {
    converter.setColorOptions(7, 0, 1.0);
    converter.setOutputFormat(0, c.outputType, c.dpi, 0, 0, 1, c.width, c.height);
    EXPECT_THROW(converter.makeOutputSurface(), kx::gfx::GfxError)
        << c.dpi << " DPI " << c.width << " x " << c.height << " type " << c.outputType;
    EXPECT_EQ(converter.canvas.sharedGraphics, nullptr);

    const std::string input = dir.write("a.dwg");
    std::string name = (dir.path() / "a").string();
    EXPECT_FALSE(converter.convertFile(input, name));
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the reason open.
    EXPECT_EQ(converter.failureReason().rfind("Can not make the picture: ", 0), 0u)
        << converter.failureReason();
  }
}

TEST_F(PictureOutputTest, FailedSaveLeavesNoFile) {
  configure(3, 0);
  std::string name = (dir.path() / "missing folder" / "p").string();
  {
    OutputSurface surface = converter.makeOutputSurface();
    // The parent folder does not exist, so the file cannot be opened; saving must throw rather
    // than create the folder.
    EXPECT_THROW(converter.savePicture(surface, name), kx::gfx::GfxError);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing folder"));
  // Nothing else was written to the folder, so a count of 0 also rules out a partial file under
  // another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(PictureOutputTest, DrawingThatCannotBeOpenedIsNeverConverted) {
  configure(2, 0);
  std::string name = (dir.path() / "x").string();
  // A missing drawing is reported by the return value and a reason naming the path, not by an
  // exception.
  EXPECT_FALSE(converter.convertFile((dir.path() / "missing.dwg").string(), name));
  EXPECT_NE(converter.failureReason().find("missing.dwg"), std::string::npos);
  EXPECT_EQ(converter.canvas.sharedGraphics, nullptr);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            0);
}

}  // namespace
