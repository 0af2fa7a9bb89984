// The picture device draws a drawing the same whether each entity is recorded into its cache node
// and the recording played, or the entities are drawn at display: every layout of every corpus
// drawing gives the same picture files to the byte, and the same line in the log.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "tests/app/ConverterFixture.h"
#include "tests/app/PictureFileBytes.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

class RecordingRoadCorpusTest : public kxtest::ConverterFixture {
 protected:
  struct Converted {
    bool converted = false;
    std::string failure;
    std::string notDrawn;
    std::map<std::string, std::vector<std::uint8_t>> pictures;  // by file name
  };

  Converted convert(const fs::path& drawing, bool keepRecordings) {
    const fs::path out = dir.path() / (keepRecordings ? "recorded" : "direct");
    fs::remove_all(out);
    fs::create_directories(out);
    converter().OutputFolder = out.string() + "/";
    converter().keepRecordings = keepRecordings;
    Converted result;
    std::string name = (out / drawing.stem()).string();
    result.converted = converter().convertFile(drawing.string(), name);
    result.failure = converter().failureReason();
    result.notDrawn = converter().notDrawn();
    for (const auto& entry : fs::directory_iterator(out))
      result.pictures[entry.path().filename().string()] = kxtest::fileBytes(entry.path().string());
    return result;
  }
};

TEST_F(RecordingRoadCorpusTest, RecordedEntitiesGiveThePicturesDrawnEntitiesGive) {
  KX_SKIP_WITHOUT_CORPUS();
  std::vector<fs::path> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(kxtest::corpusDrawingsDir())) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && (extension == ".dwg" || extension == ".dxf"))
      drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  EXPECT_GT(drawings.size(), 150u);
  // Two sizes, so that curves are cut into other chords and other texts fall under a pixel.
  for (const auto& [width, height] : {std::pair{400, 300}, std::pair{1400, 900}}) {
    SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, width, height);
    // Every layout that holds something: sheets and their viewports too.
    converter().setLayoutChoice(4, "");
    int models = 0;
    int sheets = 0;
    for (const fs::path& drawing : drawings) {
      SCOPED_TRACE(drawing.string());
      const Converted direct = convert(drawing, false);
      const Converted recorded = convert(drawing, true);
      EXPECT_EQ(recorded.converted, direct.converted);
      EXPECT_EQ(recorded.failure, direct.failure);
      EXPECT_EQ(recorded.notDrawn, direct.notDrawn);
      ASSERT_EQ(recorded.pictures.size(), direct.pictures.size());
      for (const auto& [name, bytes] : direct.pictures) {
        const auto other = recorded.pictures.find(name);
        ASSERT_NE(other, recorded.pictures.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name << " differs";
        ++(name.ends_with("_Model.png") ? models : sheets);
      }
    }
    EXPECT_GT(models, 150);
    EXPECT_GT(sheets, 5) << "paper layouts with their viewports";
  }
}

}  // namespace
