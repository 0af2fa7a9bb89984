// The PNG save: rows filtered by None, Sub or Up and compressed in zlib pieces must read back as
// exactly the pixels written, whatever mix of background and detail, size, alpha or threads.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/gfx/Adler32.h"
#include "platform/gfx/PngImageData.h"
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
// full search), rows longer than a piece, pixels left over after groups of four, a single
// pixel, and translucent pixels (four bytes a pixel).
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
  {
    // Pixels are taken four at a time: a width that leaves three over.
    TestPicture p(335, 40, 0xFF102030);
    std::uint32_t seed = 23;
    for (int y = 0; y < 40; ++y)
      for (int x = y % 5; x < 335; x += 4) p.at(x, y) = speckle(seed);
    cases.push_back({"width not a multiple of four", p, false});
  }
  {
    // Bands of one colour each, all in one piece: a row repeated is copied, and its checksum
    // is its own band's.
    TestPicture p(300, 120, 0xFFFFFFFF);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 300; ++x) p.at(x, y) = 0xFF000000 | (y / 8) * 0x0A0B0Cu;
    cases.push_back({"bands of repeated rows", p, false});
  }
  for (const bool withAlpha : {false, true}) {
    // Rows changed from the one above in a few pixels, at the row's ends too: the save copies
    // the row above and fills in only the changed pixels.
    TestPicture p(257, 90, withAlpha ? 0x40102030 : 0xFF102030);
    std::uint32_t seed = 5;
    for (int y = 0; y < 90; ++y) {
      const int x = (y * 37) % 257;
      p.at(x, y) = speckle(seed);
      if (y % 3 == 0) p.at(0, y) = 0xFF00FF00;
      if (y % 4 == 0) p.at(256, y) = withAlpha ? 0x80800000 : 0xFF800000;
      if (y % 11 == 0)
        for (int t = 0; t < 200; ++t) p.at(t, y) = speckle(seed);
    }
    cases.push_back(
        {withAlpha ? "few changed pixels, translucent" : "few changed pixels", p, withAlpha});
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
  // Long rows are counted 16 or 32 bytes at a time, the lanes added up every 255 blocks; the
  // count must match the plain one whatever is left over after the blocks, with and without
  // the row above, and for a uniform row, whose every lane fills up before it is added.
  struct LongCase {
    std::size_t bytes, bytesPerPixel;
    bool withAbove, uniform;
  };
  for (const LongCase& c : {LongCase{5000, 4, true, false}, LongCase{5021, 3, false, false},
                            LongCase{9000, 3, true, false}, LongCase{8231, 4, false, false},
                            LongCase{9000, 4, true, true}, LongCase{8200, 3, false, true}}) {
    std::vector<std::uint8_t> row(c.bytes), above(c.bytes);
    for (std::size_t i = 0; i < row.size(); ++i) {
      row[i] = c.uniform ? 0x80 : static_cast<std::uint8_t>((i / 50) % 7 == 0 ? i * 13 : 0);
      above[i] = c.uniform ? 0x30 : static_cast<std::uint8_t>((i / 70) % 5 == 0 ? i * 11 : 0);
    }
    const std::size_t bpp = c.bytesPerPixel;
    RowRunBreaks plain;
    for (std::size_t i = 2 * bpp; i < row.size(); ++i) {
      plain.none += row[i] != row[i - 1];
      plain.sub += static_cast<std::uint8_t>(row[i] - row[i - bpp]) !=
                   static_cast<std::uint8_t>(row[i - 1] - row[i - 1 - bpp]);
      plain.up += static_cast<std::uint8_t>(row[i] - above[i]) !=
                  static_cast<std::uint8_t>(row[i - 1] - above[i - 1]);
    }
    const RowRunBreaks counted =
        countRowRunBreaks(row.data(), c.withAbove ? above.data() : nullptr, row.size(), bpp);
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, " << bpp << " per pixel");
    EXPECT_EQ(counted.none, plain.none);
    EXPECT_EQ(counted.sub, plain.sub);
    EXPECT_EQ(counted.up, c.withAbove ? plain.up : SIZE_MAX);
  }
}

// A row changed from the one above only in a span is counted near the span alone, from the
// counts of the row above: the counts must be those of the whole row, wherever the span lies
// (at either end, one byte, empty, most of the row, just far enough in for its bytes to be
// counted as one block of 32 ending at them) and with either pixel size.
TEST(PngRowFilters, ChangedRowCountsMatchTheWholeRow) {
  struct Case {
    std::size_t bytesPerPixel, first, end;  // the span, in pixels
  };
  constexpr std::size_t kPixels = 150;
  for (const Case& c : {Case{3, 0, 1}, Case{3, 0, 0}, Case{3, 149, 150}, Case{4, 0, 150},
                        Case{4, 70, 71}, Case{3, 1, 2}, Case{4, 2, 40}, Case{3, 100, 150},
                        Case{3, 9, 10}, Case{3, 10, 11}, Case{4, 8, 9}, Case{4, 7, 8}}) {
    const std::size_t bpp = c.bytesPerPixel, bytes = kPixels * bpp;
    std::vector<std::uint8_t> above(bytes), row(bytes);
    std::uint32_t seed = 9;
    for (std::size_t i = 0; i < bytes; ++i) {
      seed = seed * 1664525u + 1013904223u;
      above[i] = (i / bpp) % 9 < 3 ? static_cast<std::uint8_t>(seed >> 24) : 0x40;
    }
    row = above;
    for (std::size_t i = c.first * bpp; i < c.end * bpp; ++i) {
      seed = seed * 1664525u + 1013904223u;
      row[i] = static_cast<std::uint8_t>(seed >> 28);
    }
    const RowRunBreaks whole = countRowRunBreaks(row.data(), above.data(), bytes, bpp);
    const RowRunBreaks changed = countChangedRowRunBreaks(
        row.data(), above.data(), countRowRunBreaks(above.data(), nullptr, bytes, bpp), bytes, bpp,
        c.first * bpp, c.end * bpp);
    SCOPED_TRACE(testing::Message()
                 << bpp << " bytes a pixel, span " << c.first << " to " << c.end);
    EXPECT_EQ(changed.none, whole.none);
    EXPECT_EQ(changed.sub, whole.sub);
    EXPECT_EQ(changed.up, whole.up);
  }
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
// piece leaves in its last byte: pieces of many lengths, plain and detailed, in both modes, the
// stream ended by a piece with rows or by an empty one. Pieces that start afresh give the same
// bytes whichever compressor takes them: two compressors taking turns match one alone.
TEST(ZlibPieceCompressor, PiecesJoinIntoTheRowsWrittenWhoeverCompressesThem) {
  std::uint32_t seed = 11;
  for (const bool oneStream : {false, true}) {
    for (const bool emptyLast : {false, true}) {
      for (const std::size_t pieceBytes :
           {std::size_t{1}, std::size_t{97}, std::size_t{3505}, std::size_t{65000}}) {
        SCOPED_TRACE(testing::Message() << "one stream " << oneStream << " empty last " << emptyLast
                                        << " piece " << pieceBytes);
        std::vector<std::vector<std::uint8_t>> pieces;
        std::vector<std::uint8_t> input;
        for (int k = 0; k < 9; ++k) {
          std::vector<std::uint8_t> piece(pieceBytes);
          const bool detailed = k % 3 == 1;
          for (std::size_t i = 0; i < pieceBytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            piece[i] = detailed ? static_cast<std::uint8_t>(seed >> 24)
                                : static_cast<std::uint8_t>(k % 2 && i % 61 == 0);
          }
          input.insert(input.end(), piece.begin(), piece.end());
          pieces.push_back(std::move(piece));
        }
        if (emptyLast) pieces.emplace_back();
        const auto compressAll = [&](std::size_t compressors) {
          std::vector<std::unique_ptr<ZlibPieceCompressor>> taking;
          for (std::size_t c = 0; c < compressors; ++c)
            taking.push_back(std::make_unique<ZlibPieceCompressor>(oneStream));
          RawBytes out(std::begin(kZlibStreamHeader), std::end(kZlibStreamHeader));
          for (std::size_t k = 0; k < pieces.size(); ++k) {
            const bool last = k + 1 == pieces.size();
            EXPECT_TRUE(taking[k % compressors]->compress(pieces[k].data(), pieces[k].size(),
                                                          k % 3 == 1, last, out));
          }
          const std::uint32_t adler = adler32Of(1, input.data(), input.size());
          for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(adler >> shift));
          return std::vector<std::uint8_t>(out.begin(), out.end());
        };
        const std::vector<std::uint8_t> compressed = compressAll(1);
        std::vector<std::uint8_t> back(input.size() + 1);
        uLongf size = back.size();
        ASSERT_EQ(uncompress(back.data(), &size, compressed.data(), compressed.size()), Z_OK);
        back.resize(size);
        EXPECT_TRUE(back == input);
        if (!oneStream) {
          EXPECT_EQ(compressAll(2), compressed);
        }
      }
    }
  }
}

// The checksum matches zlib's for any length (the 16-byte blocks, the bytes after them, the
// reductions every 5552 bytes), any start and any bytes, the largest included.
TEST(Adler32, MatchesZlibs) {
  std::vector<std::uint8_t> bytes(70000);
  std::uint32_t seed = 5;
  for (std::uint8_t& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  const std::vector<std::uint8_t> allOnes(70000, 0xFF);
  struct Case {
    const std::vector<std::uint8_t>* data;
    std::size_t offset, length;
    std::uint32_t start;
  };
  const Case cases[] = {
      {&bytes, 0, 0, 1},
      {&bytes, 3, 15, 1},
      {&bytes, 1, 16, 1},
      {&bytes, 7, 5551, 1},
      {&bytes, 0, 5552, 1},
      {&bytes, 5, 5553, 0xFFF0FFF0},
      {&bytes, 9, 69991, 1},
      {&allOnes, 0, 70000, 1},
      {&allOnes, 1, 11105, 0xFFF0FFF0},
      {&bytes, 0, 65000, 0x12345678},
  };
  for (const Case& c : cases) {
    const std::uint8_t* at = c.data->data() + c.offset;
    EXPECT_EQ(adler32Of(c.start, at, c.length),
              static_cast<std::uint32_t>(adler32(c.start, at, static_cast<uInt>(c.length))))
        << "offset " << c.offset << " length " << c.length;
  }
}

// Two checksums joined as zlib joins them, for sums at their extremes (0 and 65520) and
// lengths around the modulus.
TEST(Adler32, JoinedAsZlibJoinsThem) {
  const std::uint32_t sums[] = {0, 1, 2, 3505, 65519, 65520};
  const std::size_t lengths[] = {0, 1, 3505, 65000, 65520, 65521, 65522, 10000000};
  for (const std::uint32_t a1 : sums)
    for (const std::uint32_t a2 : sums)
      for (const std::uint32_t b1 : {0u, 65520u, 777u})
        for (const std::uint32_t b2 : {0u, 65520u, 1234u})
          for (const std::size_t length : lengths) {
            const std::uint32_t first = b1 << 16 | a1, second = b2 << 16 | a2;
            ASSERT_EQ(adler32Joined(first, second, length),
                      static_cast<std::uint32_t>(
                          adler32_combine(first, second, static_cast<z_off_t>(length))))
                << first << " " << second << " " << length;
          }
}

// A line's checksum from that of a line it differs from in a span: zlib's checksum of the line,
// against a reference of bytes or of zeros, for a span at either end, of one byte, empty, or
// whole, over bytes of 0 and 255 (the differences' extremes).
TEST(Adler32, ChangedSpanGivesTheWholeChecksum) {
  constexpr std::size_t kLength = 3505;
  std::vector<std::uint8_t> reference(kLength), zeros(kLength, 0);
  std::uint32_t seed = 3;
  for (std::uint8_t& b : reference) {
    seed = seed * 1664525u + 1013904223u;
    b = (seed >> 20) % 3 == 0 ? 0xFF : static_cast<std::uint8_t>(seed >> 24);
  }
  struct Case {
    bool againstZeros;
    std::size_t from, to;
  };
  for (const Case& c : {Case{false, 0, 1}, Case{false, 3504, 3505}, Case{false, 10, 10},
                        Case{true, 1, 40}, Case{false, 0, 3505}, Case{true, 0, 3505},
                        Case{false, 1700, 1900}, Case{true, 3000, 3505}}) {
    const std::vector<std::uint8_t>& base = c.againstZeros ? zeros : reference;
    std::vector<std::uint8_t> line = base;
    for (std::size_t i = c.from; i < c.to; ++i) {
      seed = seed * 1664525u + 1013904223u;
      line[i] =
          i % 2 ? static_cast<std::uint8_t>(0xFF - base[i]) : static_cast<std::uint8_t>(seed >> 24);
    }
    const std::uint32_t expected =
        static_cast<std::uint32_t>(adler32(1, line.data(), static_cast<uInt>(kLength)));
    EXPECT_EQ(adler32OfChanged(adler32Of(1, base.data(), kLength), line.data(),
                               c.againstZeros ? nullptr : base.data(), kLength, c.from, c.to),
              expected)
        << "span " << c.from << " to " << c.to << (c.againstZeros ? " against zeros" : "");
  }
}

// The picture's save is the same bytes however many threads help, for a picture of detail, one
// that is nearly all background (one stream, pieces handed to the writer in order), and one
// detailed in its upper half alone, whose lower pieces go to the run deflater on whichever
// thread takes them, each summed there and each following a piece of its thread or another's;
// that one also reads back as it was.
TEST(PngWriter, HelperThreadsChangeNoByte) {
  TestPicture detailed(1500, 700, 0xFF2040FF);
  std::uint32_t seed = 17;
  for (int y = 0; y < 700; y += 3)
    for (int x = (y * 7) % 11; x < 1500; x += 5) detailed.at(x, y) = speckle(seed);
  TestPicture sparse(1500, 700, 0xFF000000);
  for (int y = 0; y < 700; ++y) sparse.at((y * 3) % 1500, y) = 0xFFFFFFFF;
  TestPicture halfDetailed(1500, 700, 0xFF000000);
  for (int y = 0; y < 700; ++y) {
    if (y < 350 && y % 3 == 0)
      for (int x = (y * 7) % 11; x < 1500; x += 5) halfDetailed.at(x, y) = speckle(seed);
    for (int x = (y * 3) % 1500; x < std::min(1500, (y * 3) % 1500 + 40); ++x)
      halfDetailed.at(x, y) = 0xFFFFFFFF;
  }
  for (const TestPicture* picture : {&detailed, &sparse, &halfDetailed}) {
    std::vector<std::vector<std::uint8_t>> saved;
    for (const std::size_t helpers : {0, 1, 3, 60}) {
      char* buffer = nullptr;
      std::size_t size = 0;
      std::FILE* file = ::open_memstream(&buffer, &size);
      ASSERT_NE(file, nullptr);
      EXPECT_TRUE(writePngImageData(file, picture->view(), false, helpers));
      std::fclose(file);
      saved.emplace_back(buffer, buffer + size);
      std::free(buffer);
    }
    for (std::size_t k = 1; k < saved.size(); ++k) EXPECT_EQ(saved[k], saved[0]) << k;
    if (picture != &halfDetailed) continue;
    std::vector<std::uint8_t> file = pngBytes(picture->view(), false);
    int width = 0, height = 0;
    EXPECT_EQ(decodeToPremultiplied(file, width, height), picture->pixels);
  }
  // Helpers one for each 16 pieces, never more than the threads allow.
  EXPECT_EQ(pngSaveHelpers(TestPicture(300, 200, 0).view(), false, 8), 0u);
  EXPECT_EQ(pngSaveHelpers(TestPicture(1168, 826, 0).view(), false, 8), 2u);
  EXPECT_EQ(pngSaveHelpers(TestPicture(4000, 3000, 0).view(), false, 8), 7u);
  EXPECT_EQ(pngSaveHelpers(TestPicture(4000, 3000, 0).view(), false, 1), 0u);
}

// The file's head as readers take it: the header's size and colour type, and the resolution in
// pixels per metre. A picture that cannot be a PNG, or a file that takes no bytes, fails.
TEST(PngWriter, HeadAndFailures) {
  TestPicture picture(300, 200, 0xFF123456);
  PixelView view = picture.view();
  view.dpi = 254.0;
  const std::vector<std::uint8_t> bytes = pngBytes(view, false);
  ASSERT_GT(bytes.size(), 8u + 25 + 21);
  const auto big32 = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(big32(16), 300u);
  EXPECT_EQ(big32(20), 200u);
  EXPECT_EQ(bytes[25], 2);  // RGB
  EXPECT_EQ(std::string(bytes.begin() + 37, bytes.begin() + 41), "pHYs");
  EXPECT_EQ(big32(41), 10000u);
  EXPECT_EQ(bytes[49], 1);  // per metre
  EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND");

  EXPECT_TRUE(pngBytes(PixelView{picture.pixels.data(), 0, 200, 300, 96.0}, false).empty());
  EXPECT_TRUE(pngBytes(PixelView{nullptr, 300, 200, 300, 96.0}, false).empty());
  if (std::FILE* full = std::fopen("/dev/full", "wb")) {
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_FALSE(writePng(full, picture.view(), false));
    std::fclose(full);
  }
}
