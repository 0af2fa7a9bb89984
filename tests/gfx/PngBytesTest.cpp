// A picture's PNG file is the same bytes from one version of the save to the next: users and
// the goldens keep the files, and a faster save must not change one. Each picture here is saved
// and its file's length and CRC-32 compared with those the save gave when they were recorded
// (its output then checked against zlib's own run search by RunDeflaterTest). The pictures
// cross the save's limits: a block of 2,047 symbols, a piece of 65,000 bytes, zlib's window
// sliding past 65,274 bytes in a picture compressed as one stream, detailed pieces taken by
// zlib's full search, rows longer than a piece.
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstdint>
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

struct Picture {
  std::string name;
  int width, height;
  Argb background;
  std::function<void(RasterSurface&)> draw;
  std::size_t bytes;
  std::uint32_t crc;
};

// One white line across the picture, as a drawing of one LINE is drawn.
void oneLine(RasterSurface& s) {
  s.drawLine(Pen{0xFFFFFFFF, 1.0f}, PointI{11, s.height() - 127}, PointI{s.width() - 11, 127});
}

// Lines a few pixels apart over the whole picture, in two colours: every piece is detailed.
void hatching(RasterSurface& s) {
  for (int x = -s.height(); x < s.width(); x += 3)
    s.drawLine(Pen{x % 2 ? 0xFF00A000 : 0xFFC0C0C0, 1.0f}, PointI{x, 0},
               PointI{x + s.height(), s.height() - 1});
}

// Rows that are each one colour across, the colour changing every few rows: long runs whose
// every row differs from the one above at its start.
void fullWidthRuns(RasterSurface& s) {
  for (int y = 0; y < s.height(); ++y) {
    const Argb colour = 0xFF000000u | static_cast<Argb>((y / 3) * 0x010305u & 0xFFFFFFu);
    s.drawLine(Pen{colour, 1.0f}, PointI{0, y}, PointI{s.width() - 1, y});
  }
}

// A short stroke in every row, each a pixel to the right of the last: many literals and short
// runs in each block.
void staircase(RasterSurface& s) {
  for (int y = 0; y < s.height(); ++y)
    s.drawLine(Pen{0xFFFF0000, 1.0f}, PointI{y % s.width(), y}, PointI{(y + 2) % s.width(), y});
}

void nothing(RasterSurface&) {}

TEST(PngBytes, EachPictureIsTheFileItWas) {
  const std::vector<Picture> pictures = {
      {"blank", 1168, 826, 0xFF000000, nothing, 2969, 0x9F484AC8u},
      {"blank white, one stream past the window", 2000, 1500, 0xFFFFFFFF, nothing, 11447,
       0x3792915Fu},
      {"one line", 1168, 826, 0xFF000000, oneLine, 5303, 0x9FDBBC48u},
      {"one line on white", 1168, 826, 0xFFFFFFFF, oneLine, 4423, 0x2CD2AF97u},
      {"one line, rows longer than a piece", 23000, 40, 0xFF000000, oneLine, 2966, 0xBB3A3303u},
      {"hatching", 640, 480, 0xFFFFFFFF, hatching, 4736, 0x52FC69D0u},
      {"full-width runs", 1168, 826, 0xFF000000, fullWidthRuns, 7656, 0x30A1BCF0u},
      {"staircase, blocks of many symbols", 7, 12000, 0xFFFFFFFF, staircase, 2199, 0x81CDF480u},
      {"staircase on a translucent clear", 300, 700, 0x00000000, staircase, 4341, 0x1C6969FCu},
  };
  TempFolder folder;
  for (const Picture& p : pictures) {
    RasterSurface s(p.width, p.height, 96.0, p.background);
    p.draw(s);
    const std::string file = folder.file("picture.png");
    saveImage(s.pixelsWithBlankRows(), ImageFormat::Png, file);
    const std::vector<std::uint8_t> bytes = readBytes(file);
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    SCOPED_TRACE(p.name);
    EXPECT_EQ(bytes.size(), p.bytes);
    EXPECT_EQ(crc, p.crc);
  }
}

}  // namespace
}  // namespace kx::gfx
