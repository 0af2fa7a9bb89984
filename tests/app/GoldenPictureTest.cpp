// Whole conversions of real drawings compared with pictures a person has looked at and found
// right (tests/app/golden/README.md says how they are reviewed and renewed). They catch what
// the narrow tests cannot: an entity drawn in the wrong place, shape or colour, or not at all,
// anywhere on the path from the file to the saved picture.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

// Small enough to keep the goldens tiny, large enough to show the shape of every entity.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The goldens are reviewed from the drawings of one release. The other releases hold the same
// entities (their property dumps agree), so each must give the same picture: that checks every
// release's reader along the whole path to the picture.
constexpr const char* kReviewedRelease = "2010";
const char* const kReleases[] = {"2000", "2004", "2007", "2010", "2013"};

// Only drawings whose picture was compared by eye with the screenshot beside the drawing.
const char* const kGoldenDrawings[] = {
    "Arc",   "circle",     "ConstructionLine", "Donut",    "Ellipse", "Line",
    "Point", "PolyLine3D", "Polygon",          "Polyline", "RAY",     "Spline",
};

// Hatched drawings found in one release only, each reviewed from that release.
struct SingleRelease {
  const char* release;
  const char* drawing;
};
const SingleRelease kHatchDrawings[] = {{"2004", "HatchG"}, {"2000", "TS1"}, {"2013", "gh109_1"}};

struct Golden {
  std::string release;
  std::string drawing;
  std::string reviewedRelease = kReviewedRelease;
  fs::path input() const { return kxtest::corpusDrawing(release + "/" + drawing + ".dwg"); }
  std::string picture() const { return reviewedRelease + "_" + drawing + ".png"; }
  bool reviewed() const { return release == reviewedRelease; }
};

// Names the drawing in failure messages instead of printing the parameter's bytes.
void PrintTo(const Golden& golden, std::ostream* out) { *out << golden.input(); }

std::vector<Golden> allGoldens() {
  std::vector<Golden> goldens;
  for (const char* release : kReleases)
    for (const char* drawing : kGoldenDrawings) goldens.push_back({release, drawing});
  for (const SingleRelease& single : kHatchDrawings)
    goldens.push_back({single.release, single.drawing, single.release});
  return goldens;
}

bool renewing() {
  const char* renew = std::getenv("KESTRIX_RENEW_GOLDEN");
  return renew != nullptr && std::string(renew) == "1";
}

bool hasColourNear(const kx::gfx::Image& picture, int x, int y, std::uint32_t colour) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= picture.width() || ny >= picture.height()) continue;
      if (picture.pixel(nx, ny) == colour) return true;
    }
  }
  return false;
}

// Pixels that differ with no match one pixel away, either way round: a line that moved by a
// rounding step passes, one that vanished, appeared or changed colour does not.
int unmatchedPixels(const kx::gfx::Image& actual, const kx::gfx::Image& golden) {
  int unmatched = 0;
  for (int y = 0; y < golden.height(); ++y) {
    for (int x = 0; x < golden.width(); ++x) {
      const std::uint32_t want = golden.pixel(x, y);
      const std::uint32_t got = actual.pixel(x, y);
      if (got == want) continue;
      if (!hasColourNear(golden, x, y, got) || !hasColourNear(actual, x, y, want)) ++unmatched;
    }
  }
  return unmatched;
}

class GoldenPictureTest : public ::testing::TestWithParam<Golden> {
 protected:
  void SetUp() override {
    KX_SKIP_WITHOUT_CORPUS();
    app.InitInstance({"/?"});
    started = true;
    // The defaults of a fresh settings record but for PNG output at a fixed pixel size.
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kWidth, kHeight);
    converter().createBatchMetafile();
  }
  void TearDown() override {
    if (!started) return;
    converter().deleteBatchMetafile();
    app.ExitInstance();
  }
  CIMGOpenDwg& converter() { return app.converter; }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
  bool started = false;
};

TEST_P(GoldenPictureTest, ConversionMatchesTheReviewedPicture) {
  const Golden& golden = GetParam();
  const fs::path input = golden.input();
  ASSERT_TRUE(fs::exists(input)) << input;
  std::string output = (dir.path() / golden.drawing).string();
  ASSERT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
  ASSERT_EQ(fs::path(output).extension(), ".png");

  const fs::path goldenPath = fs::path(KX_GOLDEN_DIR) / golden.picture();
  if (renewing()) {
    if (!golden.reviewed()) GTEST_SKIP() << "only the reviewed release renews the goldens";
    fs::copy_file(output, goldenPath, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "renewed " << goldenPath << ": look at it before committing";
  }
  ASSERT_TRUE(fs::exists(goldenPath)) << goldenPath << " is missing";

  const kx::gfx::Image actual = kx::gfx::loadImage(output);
  const kx::gfx::Image expected = kx::gfx::loadImage(goldenPath.string());
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  const int unmatched = unmatchedPixels(actual, expected);
  if (unmatched != 0) {
    // Keep what was drawn where a reviewer can look at it next to the golden.
    const fs::path keep =
        fs::path(KX_GOLDEN_ACTUAL_DIR) / (golden.release + "_" + golden.drawing + ".png");
    fs::create_directories(keep.parent_path());
    fs::copy_file(output, keep, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << unmatched << " pixels differ from " << goldenPath << "; the picture drawn is "
                  << keep;
  }
}

std::string testName(const ::testing::TestParamInfo<Golden>& info) {
  return info.param.release + "_" + info.param.drawing;
}

INSTANTIATE_TEST_SUITE_P(CorpusDrawings, GoldenPictureTest, ::testing::ValuesIn(allGoldens()),
                         testName);

}  // namespace
