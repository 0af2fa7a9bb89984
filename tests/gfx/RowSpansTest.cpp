// Thin lines on rows never written go to the rows' spans (PixelView::RowSpan), kept apart from
// the picture until they outgrow their budget or something else is drawn there: every drawing
// gives the pixels and the files it gives drawn on the picture's memory from the start.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/gfx/ImageEncoder.h"
#include "platform/gfx/RasterSurface.h"
#include "tests/gfx/FileBytes.h"

namespace kx::gfx {
namespace {

using test::readBytes;
using test::TempFolder;

constexpr int kSpannedWidth = 300, kSpannedHeight = 200;

struct SpanCase {
  std::string name;
  std::function<void(RasterSurface&)> draw;
  bool spansKept;  // the rows drawn on stay out of memory
};

const std::vector<SpanCase>& spanCases() {
  static const std::vector<SpanCase> cases = {
      {"one line across every row",
       [](RasterSurface& s) {
         s.drawLine(Pen{0xFF0000FF, 1.0f}, PointI{3, 0}, PointI{290, 199});
       },
       true},
      {"a span widened both ways on one row, a dot beyond its end",
       [](RasterSurface& s) {
         s.drawLine(Pen{0xFF000000, 1.0f}, PointI{150, 50}, PointI{152, 50});
         s.drawLine(Pen{0xFFFF0000, 1.0f}, PointI{120, 40}, PointI{140, 60});
         s.drawLine(Pen{0xFF00FF00, 1.0f}, PointI{280, 50}, PointI{299, 50});
         s.drawDot(Pen{0xFF0000FF, 1.0f}, PointI{0, 50});
         s.drawLine(Pen{0xFF000000, 1.0f}, PointI{0, 199}, PointI{299, 199});
       },
       true},
      {"a translucent line blended over one on the same rows",
       [](RasterSurface& s) {
         s.drawLine(Pen{0xFF00A000, 1.0f}, PointI{10, 10}, PointI{200, 120});
         s.drawLine(Pen{0x80FF0000, 1.0f}, PointI{12, 10}, PointI{202, 120});
         s.drawDot(Pen{0x40000000, 1.0f}, PointI{105, 65});
       },
       true},
      {"polylines in a run, inside and across a clip box",
       [](RasterSurface& s) {
         const PointI points[] = {{20, 20}, {21, 21},   {22, 21},  {60, 90},  // one stroke
                                  {5, 150}, {295, 160}, {-40, 190}};          // one leaving
         const std::size_t counts[] = {4, 3};
         s.drawPolylines(Pen{0xFF202020, 1.0f}, points, counts);
         s.intersectClip(Path(std::vector<PointI>{{50, 0}, {250, 0}, {250, 200}, {50, 200}}));
         s.drawPolylines(Pen{0xFF0000C0, 1.0f}, points, counts);
         s.drawPolyline(Pen{0x80C00000, 1.0f}, std::span<const PointI>(points, 4));
       },
       true},
      {"a fill over spanned rows",
       [](RasterSurface& s) {
         s.drawLine(Pen{0xFF0000FF, 1.0f}, PointI{0, 30}, PointI{299, 90});
         const PointI square[] = {{100, 50}, {140, 50}, {140, 70}, {100, 70}};
         s.fillPolygon(0xFF00FF00, square);
         s.drawLine(Pen{0xFFFF0000, 1.0f}, PointI{0, 90}, PointI{299, 30});
       },
       false},
      {"dense strokes beyond the spans' budget",
       [](RasterSurface& s) {
         for (int x = 0; x < kSpannedWidth; x += 2)
           s.drawLine(Pen{x % 4 ? 0xFF00A000 : 0xFF808080, 1.0f}, PointI{x, 0}, PointI{x + 7, 80});
         s.drawLine(Pen{0xFF000000, 1.0f}, PointI{0, 120}, PointI{299, 121});
       },
       false},
  };
  return cases;
}

// The drawing on a picture whose every row is in memory before the first stroke.
RasterSurface drawnInMemory(const SpanCase& c, Argb background) {
  RasterSurface s(kSpannedWidth, kSpannedHeight, 96.0, background);
  (void)s.pixels();
  c.draw(s);
  return s;
}

RasterSurface drawnOnSpans(const SpanCase& c, Argb background) {
  RasterSurface s(kSpannedWidth, kSpannedHeight, 96.0, background);
  c.draw(s);
  return s;
}

TEST(RowSpansTest, StrokesOnSpansArePixelForPixelThoseDrawnInMemory) {
  for (const Argb background : {0xFFFFFFFFu, 0x00000000u}) {
    for (const SpanCase& c : spanCases()) {
      RasterSurface spanned = drawnOnSpans(c, background);
      const PixelView view = spanned.pixelsWithBlankRows();
      EXPECT_EQ(view.rowSpans != nullptr, c.spansKept) << c.name;
      RasterSurface reference = drawnInMemory(c, background);
      const PixelView expected = reference.pixels();
      for (int y = 0; y < kSpannedHeight; ++y) {
        for (int x = 0; x < kSpannedWidth; ++x) {
          ASSERT_EQ(view.at(x, y), expected.at(x, y)) << c.name << " at " << x << ", " << y;
          ASSERT_EQ(spanned.pixel(x, y), reference.pixel(x, y)) << c.name;
        }
      }
      // Moved to memory, the rows hold the same.
      const PixelView whole = spanned.pixels();
      EXPECT_EQ(whole.rowDrawn, nullptr) << c.name;
      for (int y = 0; y < kSpannedHeight; ++y)
        ASSERT_EQ(std::memcmp(whole.row(y), expected.row(y), kSpannedWidth * 4), 0)
            << c.name << " row " << y;
    }
  }
}

TEST(RowSpansTest, EveryWriterSavesSpannedRowsAsRowsInMemory) {
  TempFolder folder;
  const std::vector<ImageFormat> formats = {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Gif,
                                            ImageFormat::Png, ImageFormat::Tiff};
  int n = 0;
  for (const Argb background : {0xFFFFFFFFu, 0xFF000000u, 0x00000000u}) {
    for (const SpanCase& c : spanCases()) {
      for (const ImageFormat format : formats) {
        const std::string label =
            c.name + " " + std::string(extensionOf(format)) + " on " + std::to_string(background);
        const std::string spannedFile = folder.file("spanned" + std::to_string(n) + ".pic");
        const std::string memoryFile = folder.file("memory" + std::to_string(n++) + ".pic");
        RasterSurface spanned = drawnOnSpans(c, background);
        saveImage(spanned.pixelsWithBlankRows(), format, spannedFile);
        RasterSurface reference = drawnInMemory(c, background);
        saveImage(reference.pixels(), format, memoryFile);
        EXPECT_EQ(readBytes(spannedFile), readBytes(memoryFile)) << label;
      }
    }
  }
}

// A line across a picture of a drawing's size makes too many run breaks for one stream: each
// piece's lines go to the run deflater as they are made, told which of their bytes are the
// blank row's (by None and Sub) or zeros (by Up). The file must be the one the rows in memory
// give, for lines that the save filters by each filter and on every kind of background.
TEST(RowSpansTest, LinesGivenToTheDeflaterAsMadeAreTheRowsInMemory) {
  constexpr int kWidth = 1168, kHeight = 826;
  const std::vector<std::pair<PointI, PointI>> lines = {
      {{0, 0}, {1167, 825}}, {{1160, 0}, {700, 825}}, {{20, 0}, {40, 825}}};
  TempFolder folder;
  int n = 0;
  for (const Argb background : {0xFFFFFFFFu, 0xFF000000u, 0x00000000u, 0xFF336699u}) {
    for (const auto& [from, to] : lines) {
      for (const Argb colour : {0xFF0000FFu, 0xFFFFFFFFu, 0x80FF0000u}) {
        const auto draw = [&](RasterSurface& s) { s.drawLine(Pen{colour, 1.0f}, from, to); };
        RasterSurface spanned(kWidth, kHeight, 96.0, background);
        draw(spanned);
        ASSERT_NE(spanned.pixelsWithBlankRows().rowSpans, nullptr);
        RasterSurface reference(kWidth, kHeight, 96.0, background);
        (void)reference.pixels();
        draw(reference);
        const std::string spannedFile = folder.file("spanned" + std::to_string(n) + ".png");
        const std::string memoryFile = folder.file("memory" + std::to_string(n++) + ".png");
        saveImage(spanned.pixelsWithBlankRows(), ImageFormat::Png, spannedFile);
        saveImage(reference.pixels(), ImageFormat::Png, memoryFile);
        EXPECT_EQ(readBytes(spannedFile), readBytes(memoryFile))
            << "background " << background << ", colour " << colour << ", line to " << to.x;
      }
    }
  }
}

}  // namespace
}  // namespace kx::gfx
