// A clear writes no pixel: the rows nothing is drawn on stay blank (RasterSurface::
// pixelsWithBlankRows), and every writer saves them byte for byte as it saves cleared rows.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RasterSurface.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

using test::readBytes;
using test::TempFolder;

constexpr int kSparseWidth = 300, kSparseHeight = 200;

// A picture cleared to `background` with strokes on a few rows (a line over rows 20 to 60, a
// dot on row 150, the whole last row), or with a band of dense strokes over rows 0 to 80, whose
// pieces the PNG save compresses on their own.
RasterSurface sparsePicture(Argb background, bool denseBand) {
  RasterSurface s(kSparseWidth, kSparseHeight, 96.0, background);
  s.drawLine(Pen{0xFF0000FF, 1.0f}, PointI{10, 20}, PointI{250, 60});
  s.drawDot(Pen{0xFFFF0000, 1.0f}, PointI{5, 150});
  const PointI lastRow[] = {{0, kSparseHeight - 1}, {kSparseWidth - 1, kSparseHeight - 1}};
  s.drawPolyline(Pen{0xFF000000, 1.0f}, lastRow);
  if (denseBand) {
    for (int x = 0; x < kSparseWidth; x += 2)
      s.drawLine(Pen{x % 4 ? 0xFF00A000 : 0xFF808080, 1.0f}, PointI{x, 0}, PointI{x + 7, 80});
  }
  return s;
}

TEST(BlankRowsTest, RowsNothingWasDrawnOnStayBlankUntilThePixelsAreAskedFor) {
  RasterSurface s = sparsePicture(0xFFFFFFFF, false);
  const PixelView lazy = s.pixelsWithBlankRows();
  ASSERT_NE(lazy.rowDrawn, nullptr);
  for (const auto& [row, blank] : std::vector<std::pair<int, bool>>{{0, true},
                                                                    {19, true},
                                                                    {20, false},
                                                                    {60, false},
                                                                    {61, true},
                                                                    {150, false},
                                                                    {151, true},
                                                                    {kSparseHeight - 1, false}})
    EXPECT_EQ(lazy.isBlank(row), blank) << "row " << row;
  EXPECT_EQ(lazy.row(0), lazy.row(100));  // one blank row for all
  EXPECT_EQ(lazy.at(7, 100), 0xFFFFFFFFu);
  // A pixel is answered without writing its row.
  EXPECT_EQ(s.pixel(100, 100), 0xFFFFFFFFu);
  EXPECT_EQ(s.pixel(5, 150), 0xFFFF0000u);
  EXPECT_TRUE(s.pixelsWithBlankRows().isBlank(100));

  // pixels() writes every row as the clear would have.
  const PixelView whole = s.pixels();
  EXPECT_EQ(whole.rowDrawn, nullptr);
  for (int x = 0; x < kSparseWidth; ++x)
    ASSERT_EQ(whole.pixels[100 * whole.strideWords + x], 0xFFFFFFFFu);
  EXPECT_EQ(s.pixelsWithBlankRows().rowDrawn, nullptr);
}

// A fill through Cairo writes the rows its path spans and one on each side; the rest stay
// blank, and the pixels are those of a cleared picture.
TEST(BlankRowsTest, AFillWritesTheRowsOfItsPath) {
  const PointI square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  RasterSurface s(40, 30, 96.0, 0xFFFFFFFF);
  s.fillPath(0xFF00FF00, Path(square));
  const PixelView lazy = s.pixelsWithBlankRows();
  ASSERT_NE(lazy.rowDrawn, nullptr);
  for (int row = 0; row < 30; ++row)
    EXPECT_EQ(lazy.isBlank(row), row < 9 || row > 21) << "row " << row;
  EXPECT_EQ(s.pixel(15, 15), 0xFF00FF00u);
  EXPECT_EQ(s.pixel(15, 25), 0xFFFFFFFFu);
}

TEST(BlankRowsTest, DrawingThroughCairoOrATranslucentClearWritesEveryRow) {
  const std::vector<std::pair<std::string, std::function<void(RasterSurface&)>>> cases = {
      {"wide line",
       [](RasterSurface& s) {
         s.drawLine(Pen{0xFF000000, 3.0f}, PointI{1, 1}, PointI{5, 5});
       }},
      {"translucent clear", [](RasterSurface& s) { s.clear(0x80FF0000); }},
  };
  for (const auto& [name, draw] : cases) {
    RasterSurface s(40, 30, 96.0, 0xFFFFFFFF);
    draw(s);
    EXPECT_EQ(s.pixelsWithBlankRows().rowDrawn, nullptr) << name;
    // A clear again leaves every row blank.
    s.clear(0xFF000000);
    const PixelView lazy = s.pixelsWithBlankRows();
    ASSERT_NE(lazy.rowDrawn, nullptr) << name;
    EXPECT_TRUE(lazy.isBlank(15)) << name;
    EXPECT_EQ(s.pixel(15, 15), 0xFF000000u) << name;
  }
}

TEST(BlankRowsTest, EveryWriterSavesBlankRowsAsClearedOnes) {
  TempFolder folder;
  const std::vector<ImageFormat> formats = {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Gif,
                                            ImageFormat::Png, ImageFormat::Tiff};
  int n = 0;
  for (const Argb background : {0xFFFFFFFFu, 0xFF000000u, 0x00000000u}) {
    for (const bool dense : {false, true}) {
      for (const ImageFormat format : formats) {
        const std::string label = std::string(extensionOf(format)) + " on " +
                                  std::to_string(background) + (dense ? " dense" : " sparse");
        const std::string lazyFile = folder.file("lazy" + std::to_string(n) + ".pic");
        const std::string clearedFile = folder.file("cleared" + std::to_string(n++) + ".pic");
        RasterSurface lazy = sparsePicture(background, dense);
        ASSERT_NE(lazy.pixelsWithBlankRows().rowDrawn, nullptr) << label;
        saveImage(lazy.pixelsWithBlankRows(), format, lazyFile);
        RasterSurface cleared = sparsePicture(background, dense);
        saveImage(cleared.pixels(), format, clearedFile);
        EXPECT_EQ(readBytes(lazyFile), readBytes(clearedFile)) << label;
      }
    }
  }
}

}  // namespace
}  // namespace kx::gfx
