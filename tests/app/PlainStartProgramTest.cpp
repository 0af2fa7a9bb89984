// The start-up machinery (platform/startup) saves time only: a batch converted with every piece
// of it on and with KESTRIX_PLAIN_START=1 gives the same pictures and the same lines, and the
// helper processes still serve with it off.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BudgetDrawings.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

std::string plainStartBytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of `folder` by its name, with its bytes.
std::map<std::string, std::string> plainStartFilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = plainStartBytesOf(entry.path());
  return files;
}

// The lines without their times ("converted in 0.42 s") and the progress a terminal would show.
std::string withoutTimes(const std::string& lines) {
  static const std::regex time(R"(\d+(\.\d+)? s\b)");
  return std::regex_replace(lines, time, "# s");
}

constexpr std::size_t kEveryDrawing = std::size_t(-1);

// The first `perFolder` drawings (in name order) of every version folder of the corpus and the
// DWF sheet, linked into `batch`.
int linkCorpusBatch(const fs::path& batch, std::size_t perFolder) {
  fs::create_directories(batch);
  int linked = 0;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(kxtest::corpusDrawingsDir()))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::vector<fs::path> drawings;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string kind = entry.path().extension().string();
      if (entry.is_regular_file() && (kind == ".dwg" || kind == ".dxf" || kind == ".DWG"))
        drawings.push_back(entry.path());
    }
    std::sort(drawings.begin(), drawings.end());
    drawings.resize(std::min(drawings.size(), perFolder));
    for (const fs::path& drawing : drawings) {
      fs::create_symlink(drawing,
                         batch / (folder.filename().string() + "_" + drawing.filename().string()));
      ++linked;
    }
  }
  const fs::path sheet = kxtest::corpusFile("dwf/underlay.dwf");
  if (fs::is_regular_file(sheet)) {
    fs::create_symlink(sheet, batch / "underlay.dwf");
    ++linked;
  }
  return linked;
}

const std::string kPlainStartSettings =
    "Begin InPutPage\nSubFolder :0\nDWG :1\nDXF :1\nDWF :1\nEnd InPutPage\n"
    "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :400\n"
    "OutPixHeight :300\nEnd OutputFormatSetPage\n";

// A home and cache folder of the test's own, so that the answers and notes the runs keep are
// theirs; `plain` adds the switch.
std::string plainStartEnvironment(const kxtest::TempDir& dir, bool plain) {
  return "env KESTRIX_JOBS=4 HOME='" + (dir.path() / "home").string() + "' XDG_CACHE_HOME='" +
         (dir.path() / "cache").string() + "'" + (plain ? " KESTRIX_PLAIN_START=1" : "");
}

}  // namespace

TEST(PlainStartProgram, ACorpusBatchGivesTheSameBytesAndLinesWithTheSwitchOnAndOff) {
  KX_SKIP_WITHOUT_CORPUS();
  kxtest::TempDir dir;
  ASSERT_GE(linkCorpusBatch(dir.path() / "batch", kEveryDrawing), 30);
  dir.write("c.kxc", kPlainStartSettings);
  fs::create_directories(dir.path() / "home");
  // Each run in a folder of its own, with the same names: its lines name the same paths.
  const auto convert = [&](const std::string& run, bool plain) {
    fs::create_directories(dir.path() / run);
    fs::create_directory_symlink(dir.path() / "batch", dir.path() / run / "batch");
    return kxtest::runProgram("/D batch /O out /C ../c.kxc", (dir.path() / run).string(),
                              plainStartEnvironment(dir, plain));
  };
  // The first run keeps the font answers and notes its end; the second takes them.
  const kxtest::ProgramRun first = convert("first", false);
  const kxtest::ProgramRun kept = convert("kept", false);
  ASSERT_TRUE(fs::is_regular_file(dir.path() / "cache" / "kestrix" / "font-answers"));
  ASSERT_TRUE(fs::is_regular_file(dir.path() / "cache" / "kestrix" / "last-run"));
  const fs::file_time_type noted = fs::last_write_time(dir.path() / "cache/kestrix/last-run");
  const std::string answers = plainStartBytesOf(dir.path() / "cache/kestrix/font-answers");
  const kxtest::ProgramRun plain = convert("plain", true);

  // The plain run neither read nor wrote what the others keep.
  EXPECT_EQ(fs::last_write_time(dir.path() / "cache/kestrix/last-run"), noted);
  EXPECT_EQ(plainStartBytesOf(dir.path() / "cache/kestrix/font-answers"), answers);

  for (const kxtest::ProgramRun* run : {&first, &plain}) {
    EXPECT_EQ(run->exitStatus, kept.exitStatus);
    EXPECT_EQ(withoutTimes(run->output), withoutTimes(kept.output));
    EXPECT_EQ(withoutTimes(run->errors), withoutTimes(kept.errors));
  }
  const auto pictures = plainStartFilesOf(dir.path() / "kept" / "out");
  EXPECT_GE(pictures.size(), 30u);
  for (const char* other : {"first", "plain"}) {
    const auto others = plainStartFilesOf(dir.path() / other / "out");
    EXPECT_EQ(others.size(), pictures.size()) << other;
    for (const auto& [name, bytes] : pictures) {
      const auto found = others.find(name);
      ASSERT_NE(found, others.end()) << other << ": " << name;
      EXPECT_TRUE(found->second == bytes) << other << ": " << name << " differs";
    }
  }
  EXPECT_NE(kept.output.find("Summary: "), std::string::npos) << kept.output;
}

// A raster image is decoded by a picture helper, a process of the program started again: with
// every piece off it still decodes, and the picture is the same.
TEST(PlainStartProgram, APictureHelperServesWithTheSwitchOff) {
  kxtest::TempDir dir;
  fs::create_directories(dir.path() / "home");
  kx::gfx::saveImage(kx::gfx::Image::filled(32, 32, 96, kx::gfx::makeArgb(255, 32, 160, 64)).view(),
                     kx::gfx::ImageFormat::Png, (dir.path() / "green.png").string());
  const std::string image = kxtest::budgetDxfGroups(
      {{0, "IMAGE"}, {5, "100"},  {100, "AcDbEntity"}, {8, "0"},       {100, "AcDbRasterImage"},
       {90, "0"},    {10, "0"},   {20, "0"},           {30, "0"},      {11, "0.3125"},
       {21, "0"},    {31, "0"},   {12, "0"},           {22, "0.3125"}, {32, "0"},
       {13, "32"},   {23, "32"},  {340, "101"},        {70, "7"},      {280, "0"},
       {281, "50"},  {282, "50"}, {283, "0"}});
  const std::string objects = kxtest::budgetDxfGroups({{0, "SECTION"},
                                                       {2, "OBJECTS"},
                                                       {0, "DICTIONARY"},
                                                       {5, "C"},
                                                       {100, "AcDbDictionary"},
                                                       {281, "1"},
                                                       {3, "ACAD_IMAGE_DICT"},
                                                       {350, "50"},
                                                       {0, "DICTIONARY"},
                                                       {5, "50"},
                                                       {330, "C"},
                                                       {100, "AcDbDictionary"},
                                                       {281, "1"},
                                                       {3, "GREEN"},
                                                       {350, "101"},
                                                       {0, "IMAGEDEF"},
                                                       {5, "101"},
                                                       {330, "50"},
                                                       {100, "AcDbRasterImageDef"},
                                                       {90, "0"},
                                                       {1, "green.png"},
                                                       {10, "32"},
                                                       {20, "32"},
                                                       {11, "0.3125"},
                                                       {21, "0.3125"},
                                                       {280, "1"},
                                                       {281, "0"},
                                                       {0, "ENDSEC"},
                                                       {0, "EOF"}});
  dir.write("image.dxf", kxtest::kBudgetDrawingHead +
                             kxtest::budgetDxfGroups({{0, "SECTION"}, {2, "ENTITIES"}}) + image +
                             kxtest::budgetDxfGroups({{0, "ENDSEC"}}) + objects);
  dir.write("c.kxc", kPlainStartSettings);
  const auto convert = [&](const std::string& into, bool plain) {
    const kxtest::ProgramRun run = kxtest::runProgram("/F image.dxf /O " + into + " /C c.kxc",
                                                      dir.str(), plainStartEnvironment(dir, plain));
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    // Drawn, not its frame with the file's name: nothing is counted.
    EXPECT_EQ(run.errors.find("not readable"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("not found"), std::string::npos) << run.errors;
    return plainStartBytesOf(dir.path() / into / "image.png");
  };
  const std::string plain = convert("plain", true);
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(plain == convert("kept", false));
}

// Each piece named alone is off alone: with the lazy libraries off, a drawing of one line opens
// the PDF, zip and text libraries as the program starts; the others stay on and keep their notes.
TEST(PlainStartProgram, ANamedPieceAloneIsTurnedOff) {
  kxtest::TempDir dir;
  fs::create_directories(dir.path() / "home");
  fs::create_directories(dir.path() / "cache");
  dir.write("line.dxf",
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n"
            "0\nEOF\n");
  dir.write("c.kxc", kPlainStartSettings);
  const kxtest::ProgramRun run = kxtest::runProgram(
      "/F line.dxf /O out /C c.kxc", dir.str(),
      "env LD_DEBUG=files HOME='" + (dir.path() / "home").string() + "' XDG_CACHE_HOME='" +
          (dir.path() / "cache").string() + "' KESTRIX_PLAIN_START=lazy-libraries");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  for (const char* library : {"libpoppler", "libzip", "libxml2", "libfontconfig", "libharfbuzz"})
    EXPECT_NE(run.errors.find(library), std::string::npos) << library << " was not opened";
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "cache" / "kestrix" / "last-run"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "line.png"));
}
