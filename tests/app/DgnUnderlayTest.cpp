// DGN underlays: a v7 file written by GDAL's own tool draws its lines inside the reference's
// clip, through the helper that reads it; a v8 file keeps its frame and is counted; the helper's
// answer is checked as it is read.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Writes `file` in `dir`, a DGN v7 file that GDAL's own tool makes from a DXF file of the
// entities given (group codes and values, one a line); false (the test skips) on a machine
// without the tool (gdal-bin, scripts/setup).
bool writeDgnWithGdal(const kxtest::TempDir& dir, const std::string& file,
                      const std::string& entities) {
  if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0) return false;
  const std::string source =
      dir.write("source.dxf", "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
  const fs::path dgn = dir.path() / file;
  const std::string command =
      "ogr2ogr -f DGN '" + dgn.string() + "' '" + source + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 && fs::is_regular_file(dgn);
}

std::string dxfLine(double x1, double y1, double x2, double y2) {
  return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) +
         "\n30\n0\n11\n" + std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n31\n0\n";
}

std::string dxfText(double x, double y, double height, double degrees, const std::string& text) {
  return "0\nTEXT\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) +
         "\n30\n0\n40\n" + std::to_string(height) + "\n1\n" + text + "\n50\n" +
         std::to_string(degrees) + "\n";
}

// Two diagonals and a box of 100 x 50 master units, a text in the left half and one in the
// right.
const std::string kPlan = dxfLine(0, 0, 100, 50) + dxfLine(0, 50, 100, 0) + dxfLine(0, 0, 100, 0) +
                          dxfLine(100, 0, 100, 50) + dxfLine(100, 50, 0, 50) +
                          dxfLine(0, 50, 0, 0) + dxfText(8, 30, 8, 0, "PLAN") +
                          dxfText(60, 30, 8, 0, "GONE");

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

// The model's lines and texts (in the white of the file's colour table) under a reference
// clipped to its left half: white inside the clip and none right of it (the picture spans the
// whole model), the clip's frame in the reference's red, nothing counted.
TEST(DgnUnderlayProgram, AV7ModelDrawsItsLinesInsideTheClip) {
  kxtest::TempDir dir;
  if (!writeDgnWithGdal(dir, "plan.dgn", kPlan))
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
  const auto text = [](std::vector<double> placing, std::uint32_t length, const std::string& s) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data() + 4, &kDgnTextRecord, 4);
    bytes.append(reinterpret_cast<const char*>(placing.data()), placing.size() * sizeof(double));
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    return bytes + s;
  };
  DgnModel model;
  ASSERT_TRUE(parseDgnModelAnswer("KXDG" + line(0xFF0000, 2, {0, 0, 3, 4}) +
                                      text({1, 2, 2.5, 0.5}, 4, "PLAN") +
                                      line(kDgnLineColourUnset, 1, {5, 5}),
                                  model));
  ASSERT_EQ(model.lines.size(), 2u);
  EXPECT_EQ(model.lines[0].colour, 0xFF0000u);
  EXPECT_EQ(model.lines[0].points[1], OdGePoint2d(3, 4));
  EXPECT_EQ(model.lines[1].points.size(), 1u);
  ASSERT_EQ(model.texts.size(), 1u);
  EXPECT_EQ(model.texts[0].text, "PLAN");
  EXPECT_EQ(model.texts[0].origin, OdGePoint2d(1, 2));
  EXPECT_EQ(model.texts[0].height, 2.5);
  EXPECT_TRUE(parseDgnModelAnswer("KXDG", model));
  EXPECT_TRUE(model.lines.empty());
  EXPECT_TRUE(model.texts.empty());

  const std::string refused[] = {
      "",
      "KXD",
      "XXDG",
      "KXDG" + line(0, 2, {0, 0, 3}),         // cut inside a point
      "KXDG" + line(0, 0x40000000u, {0, 0}),  // more points than follow
      "KXDG" + line(0, 0, {}),                // a line of no points
      "KXDG" + line(0, 1, {0, std::numeric_limits<double>::infinity()}),
      "KXDG" + line(0, 1, {0, 0}).substr(0, 6),    // cut inside its head
      "KXDG" + text({1, 2, 2.5, 0.5}, 5, "PLAN"),  // a text longer than what follows
      "KXDG" + text({1, 2, 2.5}, 4, "PLAN"),       // a text without its angle
      "KXDG" + text({1, 2, std::numeric_limits<double>::quiet_NaN(), 0}, 4, "PLAN"),
      "KXDG" + text({1, 2, 2.5, 0.5}, kDgnTextMaxBytes + 1, std::string(kDgnTextMaxBytes + 1, 'x')),
  };
  for (const std::string& bytes : refused)
    EXPECT_FALSE(parseDgnModelAnswer(bytes, model)) << bytes.size();
}

// The helper hands back a text element with its string, origin, height and angle, as GDAL's
// tool wrote them, and every line of the model.
TEST(DgnUnderlay, AV7FilesTextsComeWithTheirPlacing) {
  kxtest::TempDir dir;
  if (!writeDgnWithGdal(dir, "plan.dgn", dxfLine(0, 0, 100, 50) + dxfText(8, 30, 8, 30, "PLAN")))
    GTEST_SKIP() << "no ogr2ogr (gdal-bin) to write a DGN file";
  std::ifstream file(dir.path() / "plan.dgn", std::ios::binary);
  const std::string dgn((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(dgnFileVersion(dgn), DgnFileVersion::kV7);
  const DgnModel model = readDgnModelInHelper(dgn, kPdfPageMemoryBytes);
  ASSERT_EQ(model.outcome, DgnModelOutcome::kRead);
  ASSERT_EQ(model.lines.size(), 1u);
  EXPECT_TRUE(model.lines[0].points.back().isEqualTo(OdGePoint2d(100, 50)));
  ASSERT_EQ(model.texts.size(), 1u);
  EXPECT_EQ(model.texts[0].text, "PLAN");
  EXPECT_TRUE(model.texts[0].origin.isEqualTo(OdGePoint2d(8, 30)));
  // The file keeps the size in whole steps of its own, which the tool rounds down: 7 for 8.
  EXPECT_NEAR(model.texts[0].height, 8.0, 1.0);
  EXPECT_NEAR(model.texts[0].angle, M_PI / 6, 1e-6);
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
