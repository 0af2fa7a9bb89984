// The PNG save: rows filtered by None, Sub or Up and compressed in zlib pieces must read back as
// exactly the pixels written, whatever mix of background and detail, size or alpha.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/gfx/PngRowFilters.h"
#include "platform/gfx/PngWriter.h"
#include "platform/gfx/ZlibPieceStream.h"

using namespace kx::gfx;

namespace {

struct TestPicture {
  int width, height;
  std::vector<std::uint32_t> pixels;
  TestPicture(int w, int h, std::uint32_t background)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, background) {}
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  PixelView view() const {
    return PixelView{pixels.data(), width, height, static_cast<std::size_t>(width), 100.0};
  }
};

// Premultiplied ARGB words decoded from PNG bytes (libpng's own reader, straight RGBA).
std::vector<std::uint32_t> decodeToPremultiplied(const std::vector<std::uint8_t>& bytes, int& width,
                                                 int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<std::uint32_t> out(rgba.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint32_t r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2],
                        a = rgba[4 * i + 3];
    out[i] = a << 24 | (r * a + 127) / 255 << 16 | (g * a + 127) / 255 << 8 | (b * a + 127) / 255;
  }
  return out;
}

// Pseudo-random pixels of a few colours: detail that defeats runs.
std::uint32_t speckle(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  static constexpr std::uint32_t kColours[] = {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF00C040,
                                               0xFF2040FF};
  return kColours[(seed >> 24) % 5];
}

}  // namespace

// Each case takes a different road through the save: a picture that is all background (one
// stream), a coloured background with lines (Up and Sub rows, plain pieces), dense detail (the
// full search), rows longer than a piece, a single pixel, and translucent pixels (four bytes a
// pixel).
TEST(PngWriter, EveryKindOfPictureReadsBackExactly) {
  struct Case {
    const char* name;
    TestPicture picture;
    bool withAlpha;
  };
  std::vector<Case> cases;
  cases.push_back({"all background", TestPicture(1168, 826, 0xFF000000), false});
  {
    TestPicture p(700, 900, 0xFF2040FF);
    for (int k = 0; k < 40; ++k)
      for (int t = 0; t < 700; ++t) p.at(t, (t * (k + 1) / 7 + 13 * k) % 900) = 0xFFFFFF00;
    for (int y = 0; y < 900; ++y) p.at(350, y) = 0xFFFFFFFF;
    cases.push_back({"lines on colour", p, false});
  }
  {
    TestPicture p(640, 480, 0xFFFFFFFF);
    std::uint32_t seed = 7;
    for (int y = 100; y < 300; ++y)
      for (int x = 0; x < 640; ++x) p.at(x, y) = speckle(seed);
    cases.push_back({"dense band", p, false});
  }
  {
    TestPicture p(30000, 4, 0xFF808080);
    std::uint32_t seed = 3;
    for (int x = 0; x < 30000; x += 7) p.at(x, x % 4) = speckle(seed);
    cases.push_back({"rows longer than a piece", p, false});
  }
  cases.push_back({"one pixel", TestPicture(1, 1, 0xFF123456), false});
  cases.push_back({"one column", TestPicture(1, 300, 0xFF654321), false});
  {
    TestPicture p(200, 150, 0x00000000);
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; x += 3)
        p.at(x, y) = 0x80400000 | static_cast<std::uint32_t>(x % 0x40);
    cases.push_back({"translucent", p, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = pngBytes(c.picture.view(), c.withAlpha);
    ASSERT_FALSE(bytes.empty());
    int width = 0, height = 0;
    const std::vector<std::uint32_t> back = decodeToPremultiplied(bytes, width, height);
    ASSERT_EQ(width, c.picture.width);
    ASSERT_EQ(height, c.picture.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < back.size(); ++i) differing += back[i] != c.picture.pixels[i];
    EXPECT_EQ(differing, 0u);
  }
}

// A picture of nothing but background stays a few kilobytes, on any background colour.
TEST(PngWriter, BackgroundAloneIsSmall) {
  for (const std::uint32_t background : {0xFF000000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF213040u}) {
    const TestPicture p(1168, 826, background);
    EXPECT_LT(pngBytes(p.view(), false).size(), 8000u) << std::hex << background;
  }
}

// The filter with the fewest run breaks: None keeps a grey run, Sub turns a uniform colour to
// zeros, Up turns a row like the one above to zeros. Ties go to the cheaper filter.
TEST(PngRowFilters, FewestRunBreaksChoosesTheFilter) {
  const std::vector<std::uint8_t> grey(30, 0x80);
  std::vector<std::uint8_t> colour(30), varied(30);
  for (std::size_t i = 0; i < 30; ++i) {
    colour[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 10 : i % 3 == 1 ? 200 : 90);
    varied[i] = static_cast<std::uint8_t>(i * i * 7 + 5);
  }
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>& row;
    const std::vector<std::uint8_t>* above;
    PngRowFilter expected;
  };
  const Case cases[] = {
      {"grey row", grey, nullptr, PngRowFilter::None},
      {"grey row under another", grey, &grey, PngRowFilter::None},
      {"colour row", colour, nullptr, PngRowFilter::Sub},
      {"varied row under itself", varied, &varied, PngRowFilter::Up},
  };
  for (const Case& c : cases) {
    const RowRunBreaks breaks =
        countRowRunBreaks(c.row.data(), c.above ? c.above->data() : nullptr, 30, 3);
    EXPECT_EQ(breaks.fewest(), c.expected) << c.name;
  }
  // Long rows are counted sixteen bytes at a time; the count must match the plain one.
  std::vector<std::uint8_t> row(5000), above(5000);
  for (std::size_t i = 0; i < row.size(); ++i) {
    row[i] = static_cast<std::uint8_t>((i / 50) % 7 == 0 ? i * 13 : 0);
    above[i] = static_cast<std::uint8_t>((i / 70) % 5 == 0 ? i * 11 : 0);
  }
  RowRunBreaks plain;
  for (std::size_t i = 8; i < row.size(); ++i) {
    plain.none += row[i] != row[i - 1];
    plain.sub += static_cast<std::uint8_t>(row[i] - row[i - 4]) !=
                 static_cast<std::uint8_t>(row[i - 1] - row[i - 5]);
    plain.up += static_cast<std::uint8_t>(row[i] - above[i]) !=
                static_cast<std::uint8_t>(row[i - 1] - above[i - 1]);
  }
  const RowRunBreaks counted = countRowRunBreaks(row.data(), above.data(), row.size(), 4);
  EXPECT_EQ(counted.none, plain.none);
  EXPECT_EQ(counted.sub, plain.sub);
  EXPECT_EQ(counted.up, plain.up);
}

TEST(PngRowFilters, FilteredBytesWrapAround) {
  const std::uint8_t row[6] = {10, 20, 30, 5, 250, 30};
  const std::uint8_t above[6] = {20, 20, 0, 5, 5, 31};
  std::uint8_t out[7];
  writeFilteredRow(PngRowFilter::Sub, row, above, 6, 3, out);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 7),
            (std::vector<std::uint8_t>{1, 10, 20, 30, 251, 230, 0}));
  writeFilteredRow(PngRowFilter::Up, row, above, 6, 3, out);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 7),
            (std::vector<std::uint8_t>{2, 246, 0, 30, 0, 245, 255}));
  writeFilteredRow(PngRowFilter::None, row, above, 6, 3, out);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 7),
            (std::vector<std::uint8_t>{0, 10, 20, 30, 5, 250, 30}));
}

// The pieces joined must be one valid zlib stream of exactly the rows given, whatever bits each
// piece leaves in its last byte: rows of many lengths, plain and detailed, in both modes.
TEST(ZlibPieceStream, PiecesJoinIntoTheRowsWritten) {
  std::uint32_t seed = 11;
  for (const bool oneStream : {false, true}) {
    for (const std::size_t lineBytes :
         {std::size_t{1}, std::size_t{97}, std::size_t{3505}, std::size_t{70001}}) {
      SCOPED_TRACE(lineBytes);
      ZlibPieceStream stream(lineBytes, oneStream);
      ASSERT_TRUE(stream.ok());
      std::vector<std::uint8_t> input;
      for (int y = 0; y < 120; ++y) {
        std::uint8_t* row = stream.nextRow();
        const bool detailed = (y / 9) % 3 == 1;
        std::size_t breaks = 0;
        for (std::size_t i = 0; i < lineBytes; ++i) {
          seed = seed * 1664525u + 1013904223u;
          row[i] = detailed ? static_cast<std::uint8_t>(seed >> 24)
                            : static_cast<std::uint8_t>(y % 2 && i % 61 == 0);
          breaks += i > 0 && row[i] != row[i - 1];
        }
        input.insert(input.end(), row, row + lineBytes);
        stream.rowWritten(breaks);
      }
      stream.finish();
      ASSERT_TRUE(stream.ok());
      const std::vector<std::uint8_t>& compressed = stream.compressed();
      std::vector<std::uint8_t> back(input.size() + 1);
      uLongf size = back.size();
      ASSERT_EQ(uncompress(back.data(), &size, compressed.data(), compressed.size()), Z_OK);
      back.resize(size);
      EXPECT_TRUE(back == input);
    }
  }
}
