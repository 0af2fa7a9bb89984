// Picture files as the raster services read them: our own BMP reader (its compressions, row
// orders and headers, damaged and oversized files), the services' load with the pixel budget
// checked before decoding, and the raster processor's conversion.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/raster/OdGiBmpFormat.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/raster/OdGiRasterProcessorModule.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

std::vector<OdUInt8> le(std::initializer_list<std::pair<OdUInt32, int>> fields) {
  std::vector<OdUInt8> out;
  for (auto [value, bytes] : fields)
    for (int i = 0; i < bytes; ++i) out.push_back(OdUInt8(value >> (8 * i)));
  return out;
}

// A BMP file: the 14-byte file header, the info header, what lies between, the pixel bytes.
std::vector<OdUInt8> bmpFile(const std::vector<OdUInt8>& header,
                             const std::vector<OdUInt8>& between,
                             const std::vector<OdUInt8>& pixels) {
  const OdUInt32 offset = OdUInt32(14 + header.size() + between.size());
  std::vector<OdUInt8> file = {'B', 'M'};
  for (OdUInt8 b : le({{offset + OdUInt32(pixels.size()), 4}, {0, 4}, {offset, 4}})) file.push_back(b);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), between.begin(), between.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

std::vector<OdUInt8> infoHeader(OdInt32 width, OdInt32 height, OdUInt32 depth,
                                OdUInt32 compression) {
  return le({{40, 4}, {OdUInt32(width), 4}, {OdUInt32(height), 4}, {1, 2}, {depth, 2},
             {compression, 4}, {0, 4}, {3780, 4}, {3780, 4}, {0, 4}, {0, 4}});
}

std::vector<OdUInt8> rows(const OdGiRasterImage& image) {
  std::vector<OdUInt8> bytes(std::size_t(image.rowByteSize()) * image.heightInPixels());
  image.copyRows(bytes.data(), 0, image.heightInPixels());
  return bytes;
}

TEST(BmpReader, ReadsEachRowOrderCompressionAndHeader) {
  // 24 bits, 2 x 2: bottom row blue, green; top row red, white (rows padded to 8 bytes).
  const std::vector<OdUInt8> bottom = {255, 0, 0, 0, 255, 0, 0, 0},
                             top = {0, 0, 255, 255, 255, 255, 0, 0};
  std::vector<OdUInt8> bottomUp = bottom, topDown = top;
  bottomUp.insert(bottomUp.end(), top.begin(), top.end());
  topDown.insert(topDown.end(), bottom.begin(), bottom.end());
  const auto a = bmpFile(infoHeader(2, 2, 24, 0), {}, bottomUp);
  const auto b = bmpFile(infoHeader(2, -2, 24, 0), {}, topDown);
  OdExGiRasterImagePtr fromBottom = odReadBmp(a.data(), a.size(), 100);
  OdExGiRasterImagePtr fromTop = odReadBmp(b.data(), b.size(), 100);
  ASSERT_FALSE(fromBottom.isNull());
  ASSERT_FALSE(fromTop.isNull());
  EXPECT_EQ(rows(*fromBottom), bottomUp);
  EXPECT_EQ(rows(*fromTop), bottomUp);
  double x = 0, y = 0;
  EXPECT_EQ(fromBottom->nativeResolution(x, y), 3);
  EXPECT_EQ(x, 3780.0);
  EXPECT_TRUE(fromBottom->paletteByteSize() == 0);

  // 8-bit run lengths: three bytes 0x41 on the bottom row, then the end of the picture.
  const std::vector<OdUInt8> grey = {0, 0, 0, 0, 255, 255, 255, 0};
  const auto rle = bmpFile(infoHeader(4, 2, 8, 1), grey, {3, 0x41, 0, 0, 0, 1});
  OdExGiRasterImagePtr runs = odReadBmp(rle.data(), rle.size(), 100);
  ASSERT_FALSE(runs.isNull());
  EXPECT_EQ(rows(*runs), (std::vector<OdUInt8>{0x41, 0x41, 0x41, 0, 0, 0, 0, 0}));
  EXPECT_EQ(runs->paletteColorCount(), 2u);
  // A run longer than its row fills the row and no more; the next row starts at its own first
  // pixel, in 8 bits and in 4.
  const auto longRun = bmpFile(infoHeader(4, 2, 8, 1), grey, {255, 0x41, 0, 0, 2, 0x42, 0, 1});
  OdExGiRasterImagePtr clipped = odReadBmp(longRun.data(), longRun.size(), 100);
  ASSERT_FALSE(clipped.isNull());
  EXPECT_EQ(rows(*clipped), (std::vector<OdUInt8>{0x41, 0x41, 0x41, 0x41, 0x42, 0x42, 0, 0}));
  const auto longNibbles = bmpFile(infoHeader(9, 2, 4, 2), grey, {255, 0x12, 0, 0, 3, 0x34, 0, 1});
  OdExGiRasterImagePtr nibbles = odReadBmp(longNibbles.data(), longNibbles.size(), 100);
  ASSERT_FALSE(nibbles.isNull());
  EXPECT_EQ(rows(*nibbles), (std::vector<OdUInt8>{0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12, 0x12,
                                                  0x34, 0x30, 0, 0, 0, 0, 0, 0}));

  // 16 bits under 5-6-5 masks: a full red pixel becomes 32-bit red, opaque.
  const auto masks = le({{0xF800, 4}, {0x07E0, 4}, {0x001F, 4}});
  const auto sixteen = bmpFile(infoHeader(1, 1, 16, 3), masks, {0x00, 0xF8, 0, 0});
  OdExGiRasterImagePtr masked = odReadBmp(sixteen.data(), sixteen.size(), 100);
  ASSERT_FALSE(masked.isNull());
  EXPECT_EQ(masked->bitsPerPixel(), 32u);
  EXPECT_EQ(rows(*masked), (std::vector<OdUInt8>{0, 0, 255, 255}));

  // A core header: 16-bit sizes, three-byte palette entries, no resolution.
  const auto core = bmpFile(le({{12, 4}, {8, 2}, {1, 2}, {1, 2}, {1, 2}}),
                            {0, 0, 0, 255, 255, 255}, {0xA5, 0, 0, 0});
  OdExGiRasterImagePtr small = odReadBmp(core.data(), core.size(), 100);
  ASSERT_FALSE(small.isNull());
  EXPECT_EQ(small->widthInPixels(), 8u);
  EXPECT_EQ(small->nativeResolution(x, y), 3);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(small->paletteColor(1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(BmpReader, RefusesWhatItCannotReadAndSurvivesDamage) {
  const struct {
    const char* what;
    std::vector<OdUInt8> file;
    unsigned long long budget;
  } refused[] = {
      {"not BMP", {'P', 'K', 3, 4}, 100},
      {"no pixels", bmpFile(infoHeader(0, 5, 24, 0), {}, {}), 100},
      {"compression 4", bmpFile(infoHeader(2, 2, 24, 4), {}, {}), 100},
      {"run lengths of 24 bits", bmpFile(infoHeader(2, 2, 24, 1), {}, {}), 100},
      {"over the budget, from the header", bmpFile(infoHeader(1272, 60930, 24, 0), {}, {}),
       16ull << 20},
  };
  for (const auto& c : refused) {
    std::string why;
    EXPECT_TRUE(odReadBmp(c.file.data(), c.file.size(), c.budget, &why).isNull()) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // Missing bytes leave rows zero; a run past the rows and a delta far away are dropped.
  const auto cut = bmpFile(infoHeader(4, 4, 24, 0), {}, {1, 2, 3});
  OdExGiRasterImagePtr partial = odReadBmp(cut.data(), cut.size(), 100);
  ASSERT_FALSE(partial.isNull());
  EXPECT_EQ(rows(*partial)[0], 1);
  EXPECT_EQ(rows(*partial)[3], 0);
  const auto wild = bmpFile(infoHeader(2, 2, 8, 1), {}, {255, 7, 0, 2, 250, 250, 5, 9, 0, 0});
  EXPECT_FALSE(odReadBmp(wild.data(), wild.size(), 100).isNull());
  // What is read comes back written alike.
  OdExGiRasterImagePtr again = odReadBmp(cut.data(), cut.size(), 100);
  const std::vector<OdUInt8> written = odWriteBmp(*again);
  EXPECT_EQ(written.size(), 54u + 12u * 4u);
  EXPECT_EQ(rows(*odReadBmp(written.data(), written.size(), 100)), rows(*again));
}

class RasterServices : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
  }
  void TearDown() override {
    for (const std::string& file : m_files) ::unlink(file.c_str());
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  std::string file(const std::string& name, const std::vector<OdUInt8>& bytes) {
    const std::string path = ::testing::TempDir() + "kx_raster_" + std::to_string(::getpid()) + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    m_files.push_back(path);
    return path;
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<ExRasterModule> m_raster;
  std::vector<std::string> m_files;
};

TEST_F(RasterServices, ASmallFileDeclaringAHugePictureIsRefusedBeforeDecoding) {
  // An 8 x 8 JPEG whose frame header is made to declare 60930 x 60930 pixels, beyond the
  // picture limits.
  const std::vector<std::uint32_t> grey(64, 0xFF808080);
  const std::string jpeg = file(".jpg", {});
  kx::gfx::saveImage({grey.data(), 8, 8, 8, 96.0}, *kx::gfx::encoderForMimeType("image/jpeg"), jpeg);
  std::ifstream in(jpeg, std::ios::binary);
  std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)), {});
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = bytes[i + 7] = 60930 >> 8;
      bytes[i + 6] = bytes[i + 8] = 60930 & 0xFF;
      break;
    }
  const std::string huge = file("huge.jpg", bytes);
  OdString failure;
  EXPECT_TRUE(m_raster.loadRasterImage(OdString::fromUtf8(huge), 16ull << 20, &failure).isNull());
  EXPECT_NE(failure.toUtf8().find("60930 x 60930"), std::string::npos) << failure.toUtf8();
  // Within the budget the true picture comes, 24 bits, with its file as its source.
  OdGiRasterImagePtr plain = m_raster.loadRasterImage(OdString::fromUtf8(jpeg), 16ull << 20);
  ASSERT_FALSE(plain.isNull());
  EXPECT_EQ(plain->widthInPixels(), 8u);
  EXPECT_EQ(plain->sourcePath(), OdString::fromUtf8(jpeg));
  // A BMP goes through our own reader; a folder or a missing file is no picture.
  const auto bmp = bmpFile(infoHeader(1, 1, 24, 0), {}, {1, 2, 3, 0});
  EXPECT_FALSE(m_raster.loadRasterImage(OdString::fromUtf8(file(".bmp", bmp)), 1).isNull());
  EXPECT_TRUE(m_raster.loadRasterImage(OdString::fromUtf8(::testing::TempDir()), 100, &failure)
                  .isNull());
  EXPECT_EQ(failure, OdString(u"not a regular file"));
  EXPECT_TRUE(m_raster.loadRasterImage(u"/no/such/picture.png", 100).isNull());
}

// A picture file of more pixels than the budget comes reduced to it: its pixels are what the
// conversion's memory budget is asked for, and it tells the size of its file, which the image
// drawing it is placed by. A BMP file too, which our own reader would refuse. Bytes held in
// memory (a thumbnail, converted rather than drawn) are refused instead.
TEST_F(RasterServices, APictureBeyondTheBudgetComesReducedWithItsFilesSize) {
  const std::vector<std::uint32_t> red(64 * 48, 0xFFFF0000);
  for (const char* type : {"image/png", "image/bmp"}) {
    SCOPED_TRACE(type);
    const std::string path = file("wide", {});
    kx::gfx::saveImage({red.data(), 64, 48, 64, 96.0}, *kx::gfx::encoderForMimeType(type), path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)), {});
    auto budget = std::make_shared<OdMemoryBudget>(1 << 20);
    OdGiRasterImagePtr reduced;
    {
      const OdMemoryBudgetScope scope(budget);
      OdString failure;
      reduced = m_raster.loadRasterImage(OdString::fromUtf8(path), 1000, &failure);
      ASSERT_FALSE(reduced.isNull()) << failure.toUtf8();
      EXPECT_EQ(budget->taken(), 36u * 27u * 4u);
    }
    EXPECT_EQ(reduced->widthInPixels(), 36u);
    EXPECT_EQ(reduced->heightInPixels(), 27u);
    const auto* held = dynamic_cast<const OdExGiRasterImage*>(reduced.get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->fileWidthInPixels(), 64u);
    EXPECT_EQ(held->fileHeightInPixels(), 48u);
    OdString failure;
    EXPECT_TRUE(
        m_raster.loadRasterImageFromMemory(bytes.data(), bytes.size(), 1000, &failure).isNull());
    EXPECT_NE(failure.toUtf8().find("the picture being made can show"), std::string::npos)
        << failure.toUtf8();
    // Within the budget: the file's own pixels.
    OdGiRasterImagePtr whole = m_raster.loadRasterImage(OdString::fromUtf8(path), 64 * 48);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(dynamic_cast<const OdExGiRasterImage*>(whole.get())->fileWidthInPixels(), 64u);
    EXPECT_EQ(whole->widthInPixels(), 64u);
  }
}

TEST_F(RasterServices, TheProcessorTurnsSamplesAndPacksAtTheAskedDepth) {
  OdStaticRxObject<OdGiRasterProcessorModule> processor;
  processor.initApp();
  // 2 x 1: red, blue (24 bits, blue-green-red).
  OdExGiRasterImagePtr source = OdExGiRasterImage::create(2, 1, 24);
  const OdUInt8 row[] = {0, 0, 255, 255, 0, 0};
  std::copy(std::begin(row), std::end(row), source->row(0));
  // A quarter turn makes it 1 x 2 with blue (the right pixel) on top; 32 bits asked.
  OdStaticRxObject<OdGiRasterImageDesc> wanted;
  wanted.setColorDepth(32);
  OdGiRasterImagePtr turned = odGiRasterProcessorConvert(source.get(), false, 50, 50, 0, 0, false,
                                                         false, true, &wanted, false);
  ASSERT_EQ(turned->widthInPixels(), 1u);
  ASSERT_EQ(turned->heightInPixels(), 2u);
  EXPECT_EQ(rows(*turned), (std::vector<OdUInt8>{0, 0, 255, 255, 255, 0, 0, 255}));
  // Sampled to 4 x 1 through a two-entry palette at one bit.
  wanted.setColorDepth(1);
  wanted.setSize(4, 1);
  const OdUInt8 palette[] = {255, 0, 0, 0, 0, 0, 255, 0};  // blue, red
  wanted.assignPalette(sizeof palette, palette);
  OdGiRasterImagePtr packed = odGiRasterProcessorConvert(source.get(), true, 50, 50, 0, 0, false,
                                                         false, false, &wanted, false);
  EXPECT_EQ(rows(*packed)[0], 0xC0);  // red, red, blue, blue: 1100 in the high nibble
  processor.uninitApp();
}

}  // namespace
