// One drawing through the whole conversion into every output type at 1168 x 826 pixels and
// 100 DPI, each picture read back by a reader that is not ours: FreeImage for the raster
// formats (size and bit depth), libuemf for the metafiles (headers and every record).
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "tests/app/ConverterFixture.h"
#include "tests/app/PictureFileBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFormatsWidth = 1168;
constexpr int kFormatsHeight = 826;
constexpr int kDpi = 100;

struct RasterFacts {
  bool read = false;
  unsigned width = 0, height = 0, bitsPerPixel = 0;
};

RasterFacts readRaster(const std::string& path) {
  RasterFacts facts;
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) return facts;
  FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
  if (bitmap == nullptr) return facts;
  facts = {true, FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), FreeImage_GetBPP(bitmap)};
  FreeImage_Unload(bitmap);
  return facts;
}

// Walks the records of an EMF file with libuemf's checks; answers the count of records that
// draw (polylines, polygons, lines), or -1 when the file is not well formed.
int emfDrawingRecords(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 88 || kxtest::readLe(bytes, 0, 4) != U_EMR_HEADER) return -1;
  if (kxtest::readLe(bytes, 48, 4) != bytes.size()) return -1;  // nBytes
  std::size_t at = 0;
  std::uint32_t records = 0, lastType = 0;
  int drawing = 0;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t type = kxtest::readLe(bytes, at, 4);
    const std::uint32_t size = kxtest::readLe(bytes, at + 4, 4);
    if (size < 8 || at + size > bytes.size()) return -1;
    if (!U_emf_record_safe(reinterpret_cast<const char*>(bytes.data() + at))) return -1;
    if (type == U_EMR_POLYLINE || type == U_EMR_POLYLINE16 || type == U_EMR_POLYGON ||
        type == U_EMR_POLYGON16 || type == U_EMR_POLYPOLYGON || type == U_EMR_POLYPOLYGON16 ||
        type == U_EMR_LINETO || type == U_EMR_POLYPOLYLINE || type == U_EMR_POLYPOLYLINE16)
      ++drawing;
    lastType = type;
    ++records;
    at += size;
  }
  const bool whole =
      at == bytes.size() && lastType == U_EMR_EOF && kxtest::readLe(bytes, 52, 4) == records;
  return whole ? drawing : -1;
}

// The same for a WMF file with its placeable header.
int wmfDrawingRecords(const std::vector<std::uint8_t>& bytes, U_WMRPLACEABLE& placeable) {
  const char* contents = reinterpret_cast<const char*>(bytes.data());
  const char* limit = contents + bytes.size();
  U_WMRHEADER header{};
  const int headerSize = wmfheader_get(contents, limit, &placeable, &header);
  if (headerSize <= 0) return -1;
  std::size_t at = static_cast<std::size_t>(headerSize);
  int drawing = 0;
  std::uint16_t lastFunction = 0xFFFF;
  while (at < bytes.size()) {
    const std::size_t size = U_WMRRECSAFE_get(contents + at, limit);
    if (size == 0) return -1;
    lastFunction = static_cast<std::uint16_t>(kxtest::readLe(bytes, at + 4, 2));
    // polyline, polygon, poly-polygon, line to
    if (lastFunction == 0x0325 || lastFunction == 0x0324 || lastFunction == 0x0538 ||
        lastFunction == 0x0213)
      ++drawing;
    at += size;
  }
  return lastFunction == 0x0000 ? drawing : -1;  // ends with the end-of-file record
}

// The first record of a metafile that draws, when it is a polygon: its corners' box and the
// colour of the brush it is filled with. `found` is false when something else draws first.
struct FirstFill {
  bool found = false;
  std::uint32_t brush = 0xFFFFFFFF;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

FirstFill boxOf(FirstFill fill, const std::vector<std::int32_t>& xy) {
  fill.found = !xy.empty();
  fill.left = fill.right = xy.empty() ? 0 : xy[0];
  fill.top = fill.bottom = xy.size() < 2 ? 0 : xy[1];
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    fill.left = std::min(fill.left, xy[i]), fill.right = std::max(fill.right, xy[i]);
    fill.top = std::min(fill.top, xy[i + 1]), fill.bottom = std::max(fill.bottom, xy[i + 1]);
  }
  return fill;
}

FirstFill firstEmfFill(const std::vector<std::uint8_t>& bytes) {
  std::map<std::uint32_t, std::uint32_t> brushes;  // object slot: colour
  FirstFill fill;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const std::uint32_t type = kxtest::readLe(bytes, at, 4);
    const std::uint32_t size = kxtest::readLe(bytes, at + 4, 4);
    if (size < 8) break;
    if (type == U_EMR_CREATEBRUSHINDIRECT) {
      brushes[kxtest::readLe(bytes, at + 8, 4)] = kxtest::readLe(bytes, at + 16, 4);
    } else if (type == U_EMR_SELECTOBJECT) {
      const auto slot = brushes.find(kxtest::readLe(bytes, at + 8, 4));
      if (slot != brushes.end()) fill.brush = slot->second;
    } else if (type == U_EMR_POLYGON) {
      std::vector<std::int32_t> xy;
      for (std::uint32_t i = 0; i < 2 * kxtest::readLe(bytes, at + 24, 4); ++i)
        xy.push_back(static_cast<std::int32_t>(kxtest::readLe(bytes, at + 28 + 4 * i, 4)));
      return boxOf(fill, xy);
    } else if (type == U_EMR_POLYLINE || type == U_EMR_LINETO || type == U_EMR_POLYPOLYGON) {
      return {};
    }
    at += size;
  }
  return {};
}

// WMF objects have no numbers in the file: each takes the lowest free place in the table.
FirstFill firstWmfFill(const std::vector<std::uint8_t>& bytes) {
  U_WMRPLACEABLE placeable{};
  U_WMRHEADER header{};
  const char* contents = reinterpret_cast<const char*>(bytes.data());
  const int headerSize = wmfheader_get(contents, contents + bytes.size(), &placeable, &header);
  if (headerSize <= 0) return {};
  std::vector<std::optional<std::uint32_t>> table;  // a brush's colour; nothing for a pen
  std::vector<bool> used;
  FirstFill fill;
  const auto take = [&](std::optional<std::uint32_t> brush) {
    const auto free = std::find(used.begin(), used.end(), false);
    const auto slot = static_cast<std::size_t>(free - used.begin());
    if (free == used.end()) used.push_back(true), table.emplace_back();
    used[slot] = true;
    table[slot] = brush;
  };
  for (std::size_t at = static_cast<std::size_t>(headerSize); at + 6 <= bytes.size();) {
    const std::size_t size = 2 * kxtest::readLe(bytes, at, 4);
    const auto function = kxtest::readLe(bytes, at + 4, 2);
    if (size < 6 || function == 0) break;
    const auto param = [&](std::size_t i) { return kxtest::readLe(bytes, at + 6 + 2 * i, 2); };
    if (function == 0x02FA) take(std::nullopt);                                // create pen
    if (function == 0x02FC) take(param(1) | param(2) << 16);                   // create brush
    if (function == 0x01F0 && param(0) < used.size()) used[param(0)] = false;  // delete
    if (function == 0x012D && param(0) < table.size() && table[param(0)])      // select
      fill.brush = *table[param(0)];
    if (function == 0x0324) {  // polygon
      std::vector<std::int32_t> xy;
      for (std::uint32_t i = 0; i < 2 * param(0); ++i)
        xy.push_back(static_cast<std::int16_t>(param(1 + i)));
      return boxOf(fill, xy);
    }
    if (function == 0x0325 || function == 0x0213 || function == 0x0538) return {};
    at += size;
  }
  return {};
}

class OutputFormatsTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    fs::create_directories(dir.path() / "out");
  }
  // Converts the sample drawing with the output type, mode and TIFF option; answers the path.
  std::string convert(int outputType, int backMode = 0, int outOptions = 2,
                      const std::string& name = "sample", int backColor = 0) {
    converter().setColorOptions(backColor, backMode, kDpi / 25.4);
    converter().setOutputFormat(outOptions, outputType, kDpi, 0, 0, 1, kFormatsWidth,
                                kFormatsHeight);
    std::string output = (dir.path() / "out" / name).string();
    EXPECT_TRUE(converter().convertFile(sample(), output)) << converter().failureReason();
    return output;
  }
  static std::string sample() { return std::string(KX_EXAMPLES_DIR) + "/sample.dxf"; }
};

TEST_F(OutputFormatsTest, RasterPicturesReadBackWithTheirSizeAndDepth) {
  struct Case {
    const char* what;
    int outputType, backMode, outOptions;
    const char* extension;
    unsigned bitsPerPixel;
    int tiffCompression;  // 0: not a TIFF
  };
  const Case cases[] = {
      {"BMP", 0, 0, 2, ".bmp", 24, 0},
      {"BMP grey: one bit", 0, 1, 2, ".bmp", 1, 0},
      {"BMP black and white: one bit", 0, 2, 2, ".bmp", 1, 0},
      {"JPEG", 1, 0, 2, ".jpg", 24, 0},
      {"JPEG black and white keeps its depth", 1, 2, 2, ".jpg", 24, 0},
      {"GIF", 2, 0, 2, ".gif", 8, 0},
      {"PNG", 3, 0, 2, ".png", 24, 0},
      {"TIFF LZW", 4, 0, 0, ".tif", 24, 5},
      {"TIFF CCITT group 4", 4, 0, 1, ".tif", 1, 4},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        convert(c.outputType, c.backMode, c.outOptions, "sample" + std::to_string(n++));
    ASSERT_EQ(fs::path(path).extension(), c.extension);
    const RasterFacts facts = readRaster(path);
    ASSERT_TRUE(facts.read);
    EXPECT_EQ(facts.width, static_cast<unsigned>(kFormatsWidth));
    EXPECT_EQ(facts.height, static_cast<unsigned>(kFormatsHeight));
    EXPECT_EQ(facts.bitsPerPixel, c.bitsPerPixel);
    if (c.tiffCompression != 0) {
      EXPECT_EQ(kxtest::tiffTags(kxtest::fileBytes(path)).at(259),
                static_cast<std::uint32_t>(c.tiffCompression));
    }
  }
}

TEST_F(OutputFormatsTest, MetafilesReadBackWithTheirSizeAndDrawing) {
  const std::string wmfPath = convert(5);
  ASSERT_EQ(fs::path(wmfPath).extension(), ".wmf");
  U_WMRPLACEABLE placeable{};
  EXPECT_GT(wmfDrawingRecords(kxtest::fileBytes(wmfPath), placeable), 0);
  EXPECT_EQ(placeable.Dst.right - placeable.Dst.left, kFormatsWidth);
  EXPECT_EQ(placeable.Dst.bottom - placeable.Dst.top, kFormatsHeight);
  EXPECT_EQ(placeable.Inch, kDpi);

  const std::string emfPath = convert(6);
  ASSERT_EQ(fs::path(emfPath).extension(), ".emf");
  const std::vector<std::uint8_t> emf = kxtest::fileBytes(emfPath);
  EXPECT_GT(emfDrawingRecords(emf), 0);
  // The frame in hundredths of a millimetre: the picture's size at its resolution.
  const auto frame = [&](std::size_t at) {
    return static_cast<std::int32_t>(kxtest::readLe(emf, at, 4));
  };
  EXPECT_NEAR(frame(32) - frame(24), kFormatsWidth * 2540.0 / kDpi, 2.0);
  EXPECT_NEAR(frame(36) - frame(28), kFormatsHeight * 2540.0 / kDpi, 2.0);
}

// A metafile is shown on white by its players: without a background of its own, the white the
// device draws on the default black background would vanish.
TEST_F(OutputFormatsTest, MetafilesBeginWithTheBackground) {
  const struct {
    int outputType, backColor;
    std::uint32_t colour;
  } cases[] = {{5, 0, 0x000000}, {6, 0, 0x000000}, {5, 5, 0xFF0000}, {6, 2, 0x00FFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.outputType << ", colour " << c.backColor);
    const std::string path = convert(c.outputType, 0, 2, "background", c.backColor);
    const std::vector<std::uint8_t> bytes = kxtest::fileBytes(path);
    const FirstFill fill = c.outputType == 5 ? firstWmfFill(bytes) : firstEmfFill(bytes);
    ASSERT_TRUE(fill.found) << "something else is drawn before the background";
    EXPECT_EQ(fill.brush, c.colour);
    EXPECT_EQ(fill.left, 0);
    EXPECT_EQ(fill.top, 0);
    EXPECT_EQ(fill.right, kFormatsWidth);
    EXPECT_EQ(fill.bottom, kFormatsHeight);
  }
}

TEST_F(OutputFormatsTest, AllLayoutsWritesOnePicturePerLayoutWithContent) {
  converter().SpaceType = 4;
  converter().OutputFolder = (dir.path() / "out").string();
  convert(3, 0, 2, "ignored");  // "All Layout" names its pictures itself
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(dir.path() / "out"))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"sample_Layout1.png", "sample_Model.png"}));
  for (const std::string& name : written) {
    const RasterFacts facts = readRaster((dir.path() / "out" / name).string());
    EXPECT_EQ(facts.width, static_cast<unsigned>(kFormatsWidth)) << name;
    EXPECT_EQ(facts.height, static_cast<unsigned>(kFormatsHeight)) << name;
  }
}

}  // namespace
