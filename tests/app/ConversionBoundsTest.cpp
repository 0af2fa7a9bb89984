// What bounds a conversion beside its memory: its time (a drawing past it fails alone, with its
// reason, and the next drawing converts), and the work its pictures cost (a picture placed by
// thousands of definitions of its file is converted once for the device).
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include "gi/raster/OdGiRasterPixels.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "tests/app/BudgetDrawings.h"
#include "tests/app/ConverterFixture.h"

namespace {

using namespace std::chrono_literals;

// A solid fill of a thousand random triangles, which crosses itself everywhere, in a block
// inserted `inserts` times: some 0.25 s of drawing an insert, well within the drawing steps
// at twenty.
std::string insertedTriangleFill(int inserts) {
  return kxtest::blockInsertedDrawing(kxtest::randomTriangleHatch(1000, 1), inserts);
}

// A W2D sheet of `lines` red diagonals: its import makes an entity of each.
std::string w2dSheetOfLines(int lines) {
  std::string sheet =
      "(W2D V06.00)(Units 'Millimeters' ((100 0 0 0)(0 100 0 0)(0 0 1 0)(0 0 0 1)))"
      "C 255,0,0,255 ";
  for (int i = 0; i < lines; ++i) sheet += "L 0," + std::to_string(i) + " 4000,4000 ";
  return sheet + "(EndOfDWF)";
}

class ConversionBoundsTest : public kxtest::ConverterFixture {};

// Each drawing past its time fails alone with the reason, through the drawing passes (a fill
// drawn twenty times, a plain drawing given no time at all) and through an import, which
// counts every entity it makes; the same converter then converts the sample drawing.
TEST_F(ConversionBoundsTest, ADrawingPastItsTimeFailsAloneWithTheReason) {
  const std::string sample = KX_EXAMPLES_DIR "/sample.dxf";
  const struct {
    std::string drawing;
    std::chrono::milliseconds budget;
    std::string reason;
  } cases[] = {
      {dir.write("fill.dxf", insertedTriangleFill(20)), 1s,
       "Drawing stopped: the drawing takes more than 1 s to convert"},
      {sample, 0ms, "Drawing stopped: the drawing takes more than 0 s to convert"},
      {dir.write("sheet.dwf", w2dSheetOfLines(20000)), 0ms,
       "Drawing stopped: the drawing takes more than 0 s to convert"},
  };
  for (const auto& c : cases) {
    converter().setTimeBudget(c.budget);
    std::string output = dir.str() + "/out";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(converter().convertFile(c.drawing, output)) << c.drawing;
    EXPECT_NE(converter().failureReason().find(c.reason), std::string::npos)
        << converter().failureReason();
    EXPECT_LT(std::chrono::steady_clock::now() - started, c.budget + 3s) << c.drawing;
    converter().setTimeBudget(OdTimeBudget::kDefault);
    std::string next = dir.str() + "/sample";
    EXPECT_TRUE(converter().convertFile(sample, next)) << converter().failureReason();
  }
}

// Two thousand definitions of one picture file, each drawn by an image of its own: the device
// converts the decoded picture once for them all, and once more for each other brightness.
TEST_F(ConversionBoundsTest, ManyDefinitionsOfOnePictureConvertItOncePerAdjustment) {
  kx::gfx::saveImage(kx::gfx::Image::filled(64, 64, 96, kx::gfx::makeArgb(255, 255, 0, 0)).view(),
                     kx::gfx::ImageFormat::Png, dir.str() + "/red.png");
  const struct {
    const char* what;
    int (*brightness)(int);
    std::uint64_t conversions;
  } cases[] = {
      {"one brightness", [](int) { return 50; }, 1},
      {"two brightnesses in turn", [](int i) { return i % 2 == 0 ? 50 : 70; }, 2},
  };
  for (const auto& c : cases) {
    const std::string drawing =
        dir.write(std::string("images-") + std::to_string(c.conversions) + ".dxf",
                  kxtest::imagesOfOneFile("red.png", 64, 2000, {.brightness = c.brightness}));
    std::string output = dir.str() + "/images";
    const std::uint64_t before = odGiArgbPixelReads();
    ASSERT_TRUE(converter().convertFile(drawing, output)) << converter().failureReason();
    EXPECT_EQ(odGiArgbPixelReads() - before, c.conversions) << c.what;
    EXPECT_EQ(converter().notDrawn(), "") << c.what;
  }
}

}  // namespace
