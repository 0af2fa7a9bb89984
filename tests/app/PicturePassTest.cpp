// Raster images drawn from their files after the render: where the file is found (names
// written on another system) and where the picture lands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>
#include "app/OutputSurface.h"
#include "app/PictureFiles.h"
#include "platform/gfx/Colour.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "tests/app/ConverterFixture.h"

namespace {

using kx::gfx::makeArgb;

void writePng(const std::string& path, kx::gfx::Argb colour) {
  kx::gfx::saveImage(kx::gfx::Image::filled(2, 2, 96, colour).view(), kx::gfx::ImageFormat::Png,
                     path);
}

TEST(PictureFiles, NamesFromAnotherSystemFindTheirFile) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Pics");
  dir.write("Pics/Site.png");
  dir.write("logo.JPG");
  const std::string folder = dir.str();
  struct Case {
    std::string written;
    std::string found;  // relative to the folder; empty: none
  };
  const Case cases[] = {
      {"Pics\\Site.png", "Pics/Site.png"},           // backslashes
      {"PICS\\site.PNG", "Pics/Site.png"},           // case of folder and file
      {"C:\\Drawings\\LOGO.jpg", "logo.JPG"},        // another system's folder: the bare name
      {folder + "/pics/SITE.PNG", "Pics/Site.png"},  // absolute, wrong case
      {"Pics\\", ""},                                // a folder is no picture
      {"nothing.png", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string expected = c.found.empty() ? "" : folder + "/" + c.found;
    EXPECT_EQ(findPictureFile(c.written, folder), expected) << c.written;
  }
}

TEST(PictureFiles, OnlyRegularFilesInsideTheDrawingsFolderAndItsParentAreTaken) {
  kxtest::TempDir dir, other;
  dir.write("project/beside.png");
  const std::string elsewhere = other.write("outside.png");
  dir.write("project/plans/.keep");
  const std::string folder = dir.str() + "/project/plans";
  ASSERT_EQ(::mkfifo((folder + "/pipe.png").c_str(), 0600), 0);
  const std::string up = "../../../" + other.path().filename().string() + "/outside.png";
  const std::string rule = ": outside the folders a drawing may name files in";
  struct Case {
    std::string written;
    std::string found;
    std::string refused;
  };
  const Case cases[] = {
      // Opened, a FIFO would wait for a writer for ever.
      {"pipe.png", "", folder + "/pipe.png: not a regular file"},
      {"/dev/zero", "", "/dev/zero" + rule},
      // Sheets and their pictures are kept side by side.
      {"..\\beside.png", dir.str() + "/project/beside.png", ""},  // answered resolved
      {dir.str() + "/project/beside.png", dir.str() + "/project/beside.png", ""},
      // Another folder, by its full path or climbing there.
      {elsewhere, "", elsewhere + rule},
      {up, "", folder + "/" + up + rule},
  };
  for (const Case& c : cases) {
    std::string refused;
    EXPECT_EQ(findPictureFile(c.written, folder, &refused), c.found) << c.written;
    EXPECT_EQ(refused, c.refused) << c.written;
  }
}

class PicturePassTest : public kxtest::ConverterFixture {};

// A picture named by its file, as the device notes it.
COleDataCentent filePicture(DevicePoint a, DevicePoint b, const std::string& file) {
  COleDataCentent item;
  item.corner1 = a;
  item.corner2 = b;
  item.filePath = file;
  return item;
}

TEST_F(PicturePassTest, EachImageIsStretchedIntoItsRectangleAndMissingOnesLeaveTheDrawing) {
  std::filesystem::create_directories(dir.path() / "Pics");
  writePng(dir.str() + "/Pics/Site.png", makeArgb(255, 255, 0, 0));
  writePng(dir.str() + "/blue.png", makeArgb(255, 0, 0, 255));
  OutputSurface surface = converter().makeOutputSurface();
  // Device pixels, y up: the picture's rows count down from kHeight.
  converter().notePicture(filePicture({10, 90, 0}, {50, 60, 0}, "PICS\\site.PNG"));
  converter().notePicture(
      filePicture({150, 10, 0}, {110, 40, 0}, "D:\\elsewhere\\BLUE.PNG"));  // corners swapped
  converter().notePicture(filePicture({60, 90, 0}, {100, 60, 0}, "missing.png"));
  converter().notePicture(filePicture({60, 40, 0}, {100, 10, 0}, ""));  // no file
  converter().drawCollectedPictures(dir.str());
  const kx::gfx::PixelView pixels = surface.raster()->pixels();
  const kx::gfx::Argb black = makeArgb(255, 0, 0, 0);
  EXPECT_EQ(pixels.at(30, 25), makeArgb(255, 255, 0, 0));
  EXPECT_EQ(pixels.at(130, 75), makeArgb(255, 0, 0, 255));
  EXPECT_EQ(pixels.at(80, 25), black);
  EXPECT_EQ(pixels.at(80, 75), black);
  EXPECT_EQ(pixels.at(5, 5), black);
}

// One decoded copy per file, whatever the order the pictures come in, its pixels asked of the
// conversion's memory budget first: with room for one 64 x 64 picture, the file named twice
// is drawn twice and the other file is not drawn, and said so once.
TEST_F(PicturePassTest, PicturesOfOneFileShareOneCopyWithinTheMemoryBudget) {
  kx::gfx::saveImage(kx::gfx::Image::filled(64, 64, 96, makeArgb(255, 255, 0, 0)).view(),
                     kx::gfx::ImageFormat::Png, dir.str() + "/red.png");
  kx::gfx::saveImage(kx::gfx::Image::filled(64, 64, 96, makeArgb(255, 0, 0, 255)).view(),
                     kx::gfx::ImageFormat::Png, dir.str() + "/blue.png");
  OutputSurface surface = converter().makeOutputSurface();
  converter().notePicture(filePicture({10, 90, 0}, {50, 60, 0}, "red.png"));
  converter().notePicture(filePicture({60, 90, 0}, {100, 60, 0}, "blue.png"));
  converter().notePicture(filePicture({110, 90, 0}, {150, 60, 0}, "red.png"));
  converter().notePicture(filePicture({10, 40, 0}, {50, 10, 0}, "blue.png"));
  auto budget = std::make_shared<OdMemoryBudget>(64 * 64 * 4 + 1000);
  {
    const OdMemoryBudgetScope scope(budget);
    converter().drawCollectedPictures(dir.str());
  }
  EXPECT_EQ(budget->taken(), 0u) << "the copies go with the pass";
  const kx::gfx::PixelView pixels = surface.raster()->pixels();
  EXPECT_EQ(pixels.at(30, 25), makeArgb(255, 255, 0, 0));
  EXPECT_EQ(pixels.at(130, 25), makeArgb(255, 255, 0, 0));
  EXPECT_EQ(pixels.at(80, 25), makeArgb(255, 0, 0, 0));
  EXPECT_EQ(pixels.at(30, 75), makeArgb(255, 0, 0, 0));
  EXPECT_EQ(converter().notDrawn(),
            "1 image not readable: " + (dir.path() / "blue.png").string());
}

// A picture of more pixels than the pass's budget (16 megapixels at the least) is drawn reduced
// to it, its pixels asked of the memory budget at that size, into the same rectangle: a
// picture 4097 pixels square, red on its left half and blue on its right.
TEST_F(PicturePassTest, APictureBeyondThePixelBudgetIsDrawnReducedToIt) {
  {
    std::vector<kx::gfx::Argb> halves(std::size_t(4097) * 4097, makeArgb(255, 255, 0, 0));
    for (std::size_t y = 0; y < 4097; ++y)
      std::fill_n(halves.begin() + y * 4097 + 2049, 2048, makeArgb(255, 0, 0, 255));
    kx::gfx::saveImage({halves.data(), 4097, 4097, 4097, 96.0}, kx::gfx::ImageFormat::Png,
                       dir.str() + "/large.png");
  }
  OutputSurface surface = converter().makeOutputSurface();
  converter().notePicture(filePicture({10, 90, 0}, {90, 10, 0}, "large.png"));
  auto budget = std::make_shared<OdMemoryBudget>((16ull << 20) * 4 + 4096);
  {
    const OdMemoryBudgetScope scope(budget);
    converter().drawCollectedPictures(dir.str());
  }
  EXPECT_EQ(converter().notDrawn(), "");
  const kx::gfx::PixelView pixels = surface.raster()->pixels();
  EXPECT_EQ(pixels.at(30, 50), makeArgb(255, 255, 0, 0));
  EXPECT_EQ(pixels.at(70, 50), makeArgb(255, 0, 0, 255));
  EXPECT_EQ(pixels.at(95, 50), makeArgb(255, 0, 0, 0));
}

TEST_F(PicturePassTest, MetafileOutputCarriesNoPictures) {
  writePng(dir.str() + "/blue.png", makeArgb(255, 0, 0, 255));
  converter().OutputType = 5;
  OutputSurface surface = converter().makeOutputSurface();
  converter().notePicture(filePicture({0, 0, 0}, {100, 100, 0}, "blue.png"));
  converter().drawCollectedPictures(dir.str());  // no raster surface: nothing to draw on
  EXPECT_EQ(surface.raster(), nullptr);
}

}  // namespace

// A picture under a turned reference (a DWF sheet's picture in a rotated underlay) fills its
// parallelogram, not the upright rectangle of its corners: a two-pixel picture, red then blue
// along its top row, turned a quarter left so that its row runs up the page.
TEST_F(PicturePassTest, ASlantedPictureFillsItsParallelogram) {
  const kx::gfx::Argb red = makeArgb(255, 255, 0, 0), blue = makeArgb(255, 0, 0, 255);
  kx::gfx::saveImage(kx::gfx::Image(2, 1, 96, {red, blue}).view(), kx::gfx::ImageFormat::Png,
                     dir.str() + "/turned.png");
  OutputSurface surface = converter().makeOutputSurface();
  COleDataCentent item = filePicture({60, 20, 0}, {90, 60, 0}, "turned.png");
  item.mapped = true;
  item.upperLeft = {90, 20, 0};
  item.across = {0, 40, 0};
  item.down = {-30, 0, 0};
  converter().notePicture(item);
  converter().drawCollectedPictures(dir.str());
  const kx::gfx::PixelView pixels = surface.raster()->pixels();
  // Device y up: surface row = kHeight - y.
  const auto at = [&](int x, int y) { return pixels.at(x, kxtest::ConverterFixture::kHeight - y); };
  EXPECT_EQ(at(65, 30), red);
  EXPECT_EQ(at(85, 30), red);
  EXPECT_EQ(at(65, 50), blue);
  EXPECT_EQ(at(85, 50), blue);
  EXPECT_EQ(at(75, 70), makeArgb(255, 0, 0, 0));
}

// A clipped picture (a DWF sheet's picture in a clipped underlay) shows only inside its clip.
TEST_F(PicturePassTest, AClippedPictureShowsOnlyInsideItsClip) {
  const kx::gfx::Argb red = makeArgb(255, 255, 0, 0);
  writePng(dir.str() + "/red.png", red);
  OutputSurface surface = converter().makeOutputSurface();
  COleDataCentent item = filePicture({20, 20, 0}, {100, 80, 0}, "red.png");
  item.mapped = true;
  item.upperLeft = {20, 80, 0};
  item.across = {80, 0, 0};
  item.down = {0, -60, 0};
  item.clip = {{20, 20, 0}, {100, 20, 0}, {20, 80, 0}};  // the lower-left half
  converter().notePicture(item);
  converter().drawCollectedPictures(dir.str());
  const kx::gfx::PixelView pixels = surface.raster()->pixels();
  const auto at = [&](int x, int y) { return pixels.at(x, kxtest::ConverterFixture::kHeight - y); };
  EXPECT_EQ(at(30, 30), red);
  EXPECT_EQ(at(90, 70), makeArgb(255, 0, 0, 0));
}
