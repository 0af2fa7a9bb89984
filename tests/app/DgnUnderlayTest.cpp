// DGN underlays: a v7 file written by GDAL's own tool draws its lines inside the reference's
// clip, through the helper that reads it; a v8 file keeps its frame and is counted; the helper's
// answer is checked as it is read.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>
#include "app/DgnModelProcess.h"
#include "app/DgnUnderlayContent.h"
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// Writes `file` in `dir`, a DGN v7 file that GDAL's own tool makes from the lines given as WKT;
// false (the test skips) on a machine without the tool (gdal-bin, scripts/setup).
bool writeDgnWithGdal(const kxtest::TempDir& dir, const std::string& file,
                      const std::vector<std::string>& lines) {
  if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0) return false;
  std::string csv = "id,WKT\n";
  for (std::size_t i = 0; i < lines.size(); ++i)
    csv += std::to_string(i + 1) + ",\"" + lines[i] + "\"\n";
  const std::string source = dir.write("lines.csv", csv);
  const fs::path dgn = dir.path() / file;
  const std::string command =
      "ogr2ogr -f DGN '" + dgn.string() + "' '" + source + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 && fs::is_regular_file(dgn);
}

const std::vector<std::string> kDiagonalsAndBox = {
    "LINESTRING (0 0,100 50)", "LINESTRING (0 50,100 0)", "LINESTRING (0 0,100 0,100 50,0 50,0 0)"};

struct Converted {
  kxtest::ProgramRun run;
  kx::gfx::Image picture;
};

// dgn_underlay.dxf beside its plan.dgn, converted to PNG.
Converted convertWithPlan(kxtest::TempDir& dir) {
  fs::copy_file(KX_TEST_DATA_DIR "/dgn_underlay.dxf", dir.path() / "dgn_underlay.dxf");
  dir.write("png.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  Converted converted;
  converted.run = kxtest::runProgram("/F dgn_underlay.dxf /O out /C png.kxc", dir.str());
  const fs::path png = dir.path() / "out" / "dgn_underlay.png";
  if (fs::is_regular_file(png)) converted.picture = kx::gfx::loadImage(png.string());
  return converted;
}

// The model's two diagonals and box (100 x 50 master units, in the white of the file's colour
// table) under a reference clipped to their left half: white inside the clip and none right of
// it (the picture spans the whole model), the clip's frame in the reference's red, nothing
// counted.
TEST(DgnUnderlayProgram, AV7ModelDrawsItsLinesInsideTheClip) {
  kxtest::TempDir dir;
  if (!writeDgnWithGdal(dir, "plan.dgn", kDiagonalsAndBox))
    GTEST_SKIP() << "no ogr2ogr (gdal-bin) to write a DGN file";
  const Converted converted = convertWithPlan(dir);
  ASSERT_EQ(converted.run.exitStatus, 0) << converted.run.errors;
  EXPECT_EQ(converted.run.errors.find("not drawn"), std::string::npos) << converted.run.errors;
  const kx::gfx::Image& picture = converted.picture;
  ASSERT_GT(picture.width(), 0);
  int whiteLeft = 0, whiteRight = 0, red = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const std::uint32_t pixel = picture.pixel(x, y);
      red += pixel == 0xFFFF0000u;
      if (pixel == 0xFFFFFFFFu) ++(x < picture.width() / 2 ? whiteLeft : whiteRight);
    }
  EXPECT_GT(whiteLeft, 500);
  EXPECT_EQ(whiteRight, 0);
  EXPECT_GT(red, 500);
}

// A v8 file (a compound document), which no library at hand reads, draws the frame and the lines
// naming the file, and is counted as such.
TEST(DgnUnderlayProgram, AV8FileKeepsItsFrameAndIsCounted) {
  kxtest::TempDir dir;
  std::string v8(512, '\0');
  v8.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  dir.write("plan.dgn", v8);
  const Converted converted = convertWithPlan(dir);
  ASSERT_EQ(converted.run.exitStatus, 0) << converted.run.errors;
  EXPECT_NE(converted.run.errors.find("(not drawn: 1 underlay (DGN v8))"), std::string::npos)
      << converted.run.errors;
  int red = 0;
  for (std::uint32_t pixel : converted.picture.pixels()) red += pixel == 0xFFFF0000u;
  EXPECT_GT(red, 500);
}

TEST(DgnUnderlay, TheFileVersionIsToldByItsFirstBytes) {
  const struct {
    std::string bytes;
    DgnFileVersion version;
  } cases[] = {
      {std::string("\x08\x09\xFE\x02\x01\x08", 6), DgnFileVersion::kV7},
      {std::string("\xC8\x09\xFE\x02", 4), DgnFileVersion::kV7},  // the complex bit set
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0", 9), DgnFileVersion::kV8},
      {std::string("\x08\x09\xFE", 3), DgnFileVersion::kOther},  // cut short
      {"AC1027", DgnFileVersion::kOther},
      {"", DgnFileVersion::kOther},
  };
  for (const auto& c : cases) EXPECT_EQ(dgnFileVersion(c.bytes), c.version) << c.bytes.size();
}

// The helper's answer is read within its bounds: a line cut short, a point count past what
// follows, a count of 0 or a coordinate that is not finite refuse the whole answer.
TEST(DgnUnderlay, TheHelpersAnswerIsCheckedAsItIsRead) {
  const auto line = [](std::uint32_t colour, std::uint32_t count, std::vector<double> xy) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &colour, 4);
    std::memcpy(bytes.data() + 4, &count, 4);
    bytes.append(reinterpret_cast<const char*>(xy.data()), xy.size() * sizeof(double));
    return bytes;
  };
  std::vector<DgnModelLine> lines;
  ASSERT_TRUE(parseDgnModelAnswer(
      "KXDG" + line(0xFF0000, 2, {0, 0, 3, 4}) + line(kDgnLineColourUnset, 1, {5, 5}), lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].colour, 0xFF0000u);
  EXPECT_EQ(lines[0].points[1], OdGePoint2d(3, 4));
  EXPECT_EQ(lines[1].points.size(), 1u);
  EXPECT_TRUE(parseDgnModelAnswer("KXDG", lines));
  EXPECT_TRUE(lines.empty());

  const std::string refused[] = {
      "",
      "KXD",
      "XXDG",
      "KXDG" + line(0, 2, {0, 0, 3}),         // cut inside a point
      "KXDG" + line(0, 0x40000000u, {0, 0}),  // more points than follow
      "KXDG" + line(0, 0, {}),                // a line of no points
      "KXDG" + line(0, 1, {0, std::numeric_limits<double>::infinity()}),
      "KXDG" + line(0, 1, {0, 0}).substr(0, 6),  // cut inside its head
  };
  for (const std::string& bytes : refused)
    EXPECT_FALSE(parseDgnModelAnswer(bytes, lines)) << bytes.size();
}

// Bytes that start as a v7 file but hold no element the library can read: the helper ends
// within its budgets with no line, so the reference draws its frame in place of the model.
TEST(DgnUnderlay, ADamagedV7FileGivesNoLines) {
  std::string damaged("\x08\x09\xFE\x02", 4);
  damaged.append(2000, '\x55');
  const DgnModel model = readDgnModelInHelper(damaged, kPdfPageMemoryBytes);
  EXPECT_NE(model.outcome, DgnModelOutcome::kTooCostly);
  EXPECT_TRUE(model.lines.empty());
}

}  // namespace
