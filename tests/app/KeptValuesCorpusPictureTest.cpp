// A large DXF file leaves its plain entities unread, their values kept, until they are drawn, and
// a DWG drawing from 2010 on its plainest lines in its object data. Forced on every corpus DXF
// drawing, and on every corpus DWG drawing of those versions, that read must give the whole
// read's picture, pixel for pixel, and the same log line: what was left out, recovered and
// substituted.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "db/io/OdDbDxfLoader.h"
#include "platform/gfx/Image.h"
#include "tests/app/KeptValuesConversion.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

// The regular files of `extension` (lower case) under `folder`, searched through when `deep`.
std::vector<fs::path> drawingsIn(const fs::path& folder, const std::string& extension, bool deep) {
  std::vector<fs::path> drawings;
  const auto take = [&](const fs::directory_entry& entry) {
    std::string found = entry.path().extension().string();
    std::transform(found.begin(), found.end(), found.begin(), ::tolower);
    if (entry.is_regular_file() && found == extension) drawings.push_back(entry.path());
  };
  if (deep)
    for (const auto& entry : fs::recursive_directory_iterator(folder)) take(entry);
  else
    for (const auto& entry : fs::directory_iterator(folder)) take(entry);
  return drawings;
}

class KeptValuesCorpusPictureTest : public kxtest::KeptValuesFixture {
 protected:
  // Each drawing converted with its entities kept and with every object made: the same objects
  // made, log line and pixels.
  void expectEachDrawsAsItsWholeReadDoes(std::vector<fs::path> drawings) {
    std::sort(drawings.begin(), drawings.end());
    ASSERT_FALSE(drawings.empty());
    std::size_t drawn = 0;
    for (const fs::path& drawing : drawings) {
      const std::string relative = fs::relative(drawing, kxtest::corpusDrawingsDir()).string();
      SCOPED_TRACE(relative);
      const auto whole = convert(drawing, false);
      const auto kept = convert(drawing, true);
      EXPECT_EQ(kept.made, whole.made);
      EXPECT_EQ(kept.line, whole.line);
      EXPECT_TRUE(kept.pixels == whole.pixels) << relative << ": the pictures differ";
      if (!whole.pixels.empty()) ++drawn;
    }
    // Pictures were compared, not failures alone: nearly every drawing converts.
    EXPECT_GT(drawn, drawings.size() / 2);
  }
};

TEST_F(KeptValuesCorpusPictureTest, EveryDxfDrawingDrawsAsItsWholeReadDoes) {
  KX_SKIP_WITHOUT_CORPUS();
  expectEachDrawsAsItsWholeReadDoes(drawingsIn(kxtest::corpusDrawingsDir(), ".dxf", true));
}

TEST_F(KeptValuesCorpusPictureTest, EveryDwgDrawingFrom2010DrawsAsItsWholeReadDoes) {
  KX_SKIP_WITHOUT_CORPUS();
  // The corpus keeps its drawings in a folder for each version.
  std::vector<fs::path> drawings;
  for (const char* version : {"2010", "2013", "2018"})
    for (const fs::path& drawing : drawingsIn(kxtest::corpusDrawingsDir() / version, ".dwg", false))
      drawings.push_back(drawing);
  expectEachDrawsAsItsWholeReadDoes(std::move(drawings));
}

}  // namespace
