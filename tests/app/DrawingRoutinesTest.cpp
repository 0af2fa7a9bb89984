#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "tests/app/AppTestSupport.h"

namespace {

constexpr int kSize = 20;
constexpr std::uint32_t kRoutineBlack = 0xFF000000u;
constexpr std::uint32_t kRoutineWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRoutineRed = 0xFFFF0000u;

// A 20 × 20 picture at 100 DPI on a white background, pens 0.02 mm (one pixel).
class DrawingRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override { useOutput(3, 7, 0); }
  void TearDown() override { surface.reset(); }

  void useOutput(int outputType, int backColor, int backMode) {
    surface.reset();
    converter.OutputType = outputType;
    converter.setColorOptions(backColor, backMode, 100 / kMillimetresPerInch);
    converter.setOutputFormat(2, outputType, 100, 0, 0, 1, kSize, kSize);
    surface.emplace(converter.makeOutputSurface());
  }
  void useColorIndex(int index) {
    converter.currentColorIndex = static_cast<std::uint16_t>(index);
    converter.currentColor = colorTable[static_cast<std::size_t>(index)];
  }
  std::uint32_t pixel(int x, int y) const { return converter.canvas.sharedGraphics->pixel(x, y); }
  // A horizontal line across the picture through pixel row `row` (device y is upwards).
  void horizontalLine(int row) {
    const double y = kSize - row;
    const std::vector<DevicePoint> line = {{0.0, y, 0.0}, {kSize - 1.0, y, 0.0}};
    converter.drawPolyline(line);
  }
  int paintedRowsAtColumn(int x, std::uint32_t background) const {
    int rows = 0;
    for (int y = 0; y < kSize; ++y) rows += pixel(x, y) != background ? 1 : 0;
    return rows;
  }
  std::vector<std::uint8_t> metafileBytes() const { return converter.metafileDc->bytes(); }

  CIMGOpenDwg converter;
  std::optional<OutputSurface> surface;
};

TEST_F(DrawingRoutinesTest, ColourRule) {
  struct Case {
    int backColor, backMode;
    ColorRef colour, expected;
  };
  const std::vector<Case> cases = {
      {7, 0, 0x0000FF, 0x0000FF},  // red on white stays red
      {7, 0, 0xFFFFFF, 0x000000},  // white on white becomes black
      {0, 0, 0x000000, 0xFFFFFF},  // black on black becomes white
      {1, 0, 0x0000FF, 0x000000},  // red on red becomes black
      {7, 1, 0x0000FF, 0x4C4C4C},  // grey of pure red is 76
      {7, 1, 0x00FF00, 0x969696},  // grey of pure green is 150
      {7, 2, 0x0000FF, 0x000000},  // black-and-white: all black
      {0, 2, 0xFFFFFF, 0x000000},
      {0, 9, 0x00FF00, 0x000000},  // any other mode counts as black-and-white
  };
  for (const Case& c : cases) {
    converter.setColorOptions(c.backColor, c.backMode, 1.0);
    converter.currentColor = c.colour;
    EXPECT_EQ(converter.outputColor(), c.expected)
        << "background " << c.backColor << " mode " << c.backMode << " colour " << c.colour;
  }
}

TEST_F(DrawingRoutinesTest, LinesAreDrawnInTheMappedColour) {
  useColorIndex(1);
  horizontalLine(5);
  EXPECT_EQ(pixel(10, 5), kRoutineRed);
  EXPECT_EQ(pixel(10, 4), kRoutineWhite);

  useOutput(3, 7, 1);
  useColorIndex(1);
  horizontalLine(5);
  EXPECT_EQ(pixel(10, 5), 0xFF4C4C4Cu);

  useOutput(3, 7, 0);
  useColorIndex(7);  // white on the white background
  horizontalLine(5);
  EXPECT_EQ(pixel(10, 5), kRoutineBlack);
}

TEST_F(DrawingRoutinesTest, WidthFromThePenTableOrTheLineweight) {
  converter.penWidthTable[1] = 5.0 / converter.pixelsPerMm;  // five pixels
  converter.currentLineweight = static_cast<std::int32_t>(300 / converter.pixelsPerMm);

  useColorIndex(1);  // a table colour: the pen table decides
  horizontalLine(10);
  EXPECT_EQ(paintedRowsAtColumn(10, kRoutineWhite), 5);

  useOutput(3, 7, 0);
  converter.currentColorIndex = 1;
  converter.currentColor = 0x0000FE;  // a true colour: the lineweight decides (3 pixels)
  horizontalLine(10);
  EXPECT_EQ(paintedRowsAtColumn(10, kRoutineWhite), 3);

  useOutput(3, 7, 0);
  useColorIndex(1);
  converter.setUseDefaultWidth(1);  // every pen from the lineweight
  horizontalLine(10);
  EXPECT_EQ(paintedRowsAtColumn(10, kRoutineWhite), 3);

  converter.setUseDefaultWidth(0);
  converter.currentColorIndex = 300;  // no such index: the lineweight, no table read
  EXPECT_NEAR(converter.rasterPenWidth(), 0.76 * converter.pixelsPerMm, 1e-5);
}

TEST_F(DrawingRoutinesTest, MetafilePensAreAtLeastOnePixel) {
  ColorRef colour = 0;
  int width = 0;
  useColorIndex(3);
  converter.penForCurrentColor(colour, width);  // 0.02 mm at 100 DPI
  EXPECT_EQ(width, 1);
  EXPECT_EQ(colour, colorTable[3]);
  converter.penWidthTable[3] = 1.0;  // 3.93 pixels, truncated
  converter.penForCurrentColor(colour, width);
  EXPECT_EQ(width, 3);
  converter.currentColor = 0x123456;
  converter.currentLineweight = -3;  // "default" lineweight: still one pixel
  converter.penForCurrentColor(colour, width);
  EXPECT_EQ(width, 1);
}

TEST_F(DrawingRoutinesTest, PolylineWithinOnePixelIsADot) {
  // A point entity arrives as two equal points; a single point and points that round to one
  // pixel must show the same dot.
  const std::vector<std::vector<DevicePoint>> dots = {
      {{4.2, kSize - 6.0, 0.0}},
      {{4.2, kSize - 6.0, 0.0}, {4.2, kSize - 6.0, 0.0}},
      {{4.2, kSize - 6.0, 0.0}, {4.4, kSize - 6.1, 0.0}, {3.9, kSize - 5.8, 0.0}},
  };
  for (const auto& dot : dots) {
    useOutput(3, 7, 0);
    useColorIndex(1);
    converter.drawPolyline(dot);
    EXPECT_EQ(pixel(4, 6), kRoutineRed) << dot.size() << " points";
    EXPECT_EQ(paintedRowsAtColumn(4, kRoutineWhite), 1) << dot.size() << " points";
  }
  // A closed outline back to its first pixel drew steps: no dot on top of it.
  useOutput(3, 7, 0);
  useColorIndex(1);
  const std::vector<DevicePoint> closed = {{2, 2, 0}, {12, 2, 0}, {12, 12, 0}, {2, 2, 0}};
  converter.drawPolyline(closed);
  EXPECT_EQ(pixel(7, 18), kRoutineRed);
  EXPECT_EQ(pixel(1, 18), kRoutineWhite);

  // On a metafile the dot is a line to the next pixel, which a line leaves out.
  useOutput(5, 7, 0);
  EXPECT_EQ(converter.canvas.sharedGraphics, nullptr);  // no bitmap for metafile output
  const std::vector<std::uint8_t> empty = metafileBytes();
  const std::vector<DevicePoint> toNextPixel = {{4.2, kSize - 6.0, 0.0}, {5.0, kSize - 6.0, 0.0}};
  converter.drawPolyline(toNextPixel);
  const std::vector<std::uint8_t> dotRecorded = metafileBytes();
  EXPECT_NE(dotRecorded, empty);
  for (const auto& dot : dots) {
    useOutput(5, 7, 0);
    converter.drawPolyline(dot);
    EXPECT_EQ(metafileBytes(), dotRecorded) << dot.size() << " points";
  }
  useOutput(5, 7, 0);
  converter.drawPolyline({});
  EXPECT_EQ(metafileBytes(), empty);
}

TEST_F(DrawingRoutinesTest, PolygonOutlineIsClosed) {
  useColorIndex(5);
  // Device corners (2, 2), (17, 2), (17, 17): picture rows 18 and 3.
  const std::vector<DevicePoint> triangle = {{2, 2, 0}, {17, 2, 0}, {17, 17, 0}};
  converter.drawPolygonOutline(triangle);
  EXPECT_NE(pixel(10, 10), kRoutineWhite);  // on the closing diagonal from (17, 3) to (2, 18)
  EXPECT_EQ(pixel(5, 10), kRoutineWhite);
}

TEST_F(DrawingRoutinesTest, FillsOfFewerThanThreePointsDrawNothing) {
  useColorIndex(1);
  const std::vector<DevicePoint> two = {{0, 0, 0}, {kSize, kSize, 0}};
  converter.fillPolygon(two);
  converter.fillBackgroundPolygon(two);
  for (int y = 0; y < kSize; ++y) EXPECT_EQ(paintedRowsAtColumn(y, kRoutineWhite), 0);
}

TEST_F(DrawingRoutinesTest, FillKeepsTheMappedColourForTheWidthRule) {
  useOutput(3, 7, 2);
  useColorIndex(1);
  converter.penWidthTable[1] = 2.0;
  converter.currentLineweight = 25;
  const std::vector<DevicePoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  converter.fillPolygon(square);
  EXPECT_EQ(pixel(5, 15), kRoutineBlack);
  EXPECT_EQ(converter.currentColor, colorTable[0]);  // black written back
  // Black is not colorTable[1]: the next line of the entity takes its lineweight.
  EXPECT_DOUBLE_EQ(converter.penWidthMillimetres(), 0.25);
}

TEST_F(DrawingRoutinesTest, BackgroundFillIgnoresTheColourMode) {
  useOutput(3, 1, 2);  // red background, black-and-white mode
  useColorIndex(3);
  const std::vector<DevicePoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::vector<DevicePoint> inner = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}};
  converter.fillPolygon(square);
  EXPECT_EQ(pixel(5, 15), kRoutineBlack);
  converter.fillBackgroundPolygon(inner);
  EXPECT_EQ(pixel(5, 15), kRoutineRed);
  EXPECT_EQ(converter.currentColor, colorTable[1]);
}

TEST_F(DrawingRoutinesTest, NestedClipsRestoreTheOuterClipOnPop) {
  useColorIndex(1);
  const std::vector<DevicePoint> whole = {
      {0, 0, 0}, {kSize, 0, 0}, {kSize, kSize, 0}, {0, kSize, 0}};
  // Outer clip: the left half. Inner clip: the top-left quadrant. Device y is upwards.
  const std::vector<DevicePointI> leftHalf = {{0, 0}, {10, 0}, {10, kSize}, {0, kSize}};
  const std::vector<DevicePointI> topLeft = {{0, 10}, {10, 10}, {10, kSize}, {0, kSize}};
  const std::vector<int> oneLoop = {4};

  converter.saveClip();
  converter.clipToPolygons(leftHalf, oneLoop, true);
  converter.saveClip();
  converter.clipToPolygons(topLeft, oneLoop, true);
  converter.fillPolygon(whole);
  EXPECT_EQ(pixel(5, 5), kRoutineRed);
  EXPECT_EQ(pixel(5, 15), kRoutineWhite);
  EXPECT_EQ(pixel(15, 5), kRoutineWhite);

  converter.resetClip();  // back to the left half, not the whole picture
  useColorIndex(5);
  converter.fillPolygon(whole);
  EXPECT_EQ(pixel(5, 15), 0xFF0000FFu);
  EXPECT_EQ(pixel(15, 15), kRoutineWhite);

  converter.resetClip();  // the whole picture
  useColorIndex(3);
  converter.fillPolygon(whole);
  EXPECT_EQ(pixel(15, 15), 0xFF00FF00u);

  converter.resetClip();  // an unmatched pop opens the whole picture and does no harm
  EXPECT_TRUE(converter.savedClip.empty());
}

TEST_F(DrawingRoutinesTest, ClipLoopsOfTwoPointsAndShortCountsAreSkipped) {
  useColorIndex(1);
  const std::vector<DevicePointI> loops = {{0, 0},  {5, 5},      {0, 0},
                                           {10, 0}, {10, kSize}, {0, kSize}};
  const std::vector<int> counts = {2, 4, 50};  // the last claims more points than there are
  converter.saveClip();
  converter.clipToPolygons(loops, counts, true);
  const std::vector<DevicePoint> whole = {
      {0, 0, 0}, {kSize, 0, 0}, {kSize, kSize, 0}, {0, kSize, 0}};
  converter.fillPolygon(whole);
  EXPECT_EQ(pixel(5, 5), kRoutineRed);
  EXPECT_EQ(pixel(15, 5), kRoutineWhite);
}

TEST_F(DrawingRoutinesTest, ClipsLeaveNoMarkInAMetafile) {
  useOutput(6, 7, 0);
  const std::vector<std::uint8_t> before = metafileBytes();
  const std::vector<DevicePointI> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<int> counts = {4};
  EXPECT_EQ(converter.saveClip(), 0);
  converter.clipToPolygons(square, counts, true);
  EXPECT_EQ(converter.resetClip(), 0);
  EXPECT_EQ(metafileBytes(), before);
}

TEST_F(DrawingRoutinesTest, MetafileRoutinesRecordAndLeaveTheColourAlone) {
  useOutput(6, 7, 2);
  useColorIndex(1);
  const std::vector<DevicePoint> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::vector<DevicePoint> extrusion = {{1, 1, 0}, {5, 1, 0}};
  std::vector<std::uint8_t> bytes = metafileBytes();
  auto recorded = [&] {
    const std::vector<std::uint8_t> now = metafileBytes();
    const bool grew = now.size() > bytes.size();
    bytes = now;
    return grew;
  };
  converter.fillPolygon(square);
  EXPECT_TRUE(recorded());
  converter.fillBackgroundPolygon(square);
  EXPECT_TRUE(recorded());
  converter.drawPolygonOutline(square);
  EXPECT_TRUE(recorded());
  converter.drawExtrudedPolyline(extrusion, DevicePoint{0, 3, 0});
  EXPECT_TRUE(recorded());
  EXPECT_EQ(converter.currentColor, colorTable[1]);  // no write-back on metafiles
}

}  // namespace
