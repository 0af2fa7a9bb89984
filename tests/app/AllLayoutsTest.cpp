// "All Layout": one picture per layout with something to draw, named after the drawing and the
// layout, from the sample drawing (model space, and a paper layout with a frame and one viewport
// onto the model) and from real drawings.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ConverterFixture.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(KX_EXAMPLES_DIR) + "/sample.dxf";

class AllLayoutsTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    converter().setLayoutChoice(4, "");
  }
  std::set<std::string> written() const {
    std::set<std::string> names;
    if (fs::exists(dir.path() / "out"))
      for (const auto& entry : fs::directory_iterator(dir.path() / "out"))
        names.insert(entry.path().filename().string());
    return names;
  }
};

int litPixels(const kx::gfx::Image& picture) {
  return static_cast<int>(std::count_if(picture.pixels().begin(), picture.pixels().end(),
                                        [](std::uint32_t p) { return p != 0xFF000000u; }));
}

TEST_F(AllLayoutsTest, EveryLayoutWithContentGivesOnePictureNamedAfterDrawingAndLayout) {
  fs::create_directories(dir.path() / "out");
  // The folder without its slash and with trailing blanks: the names still land inside it.
  converter().OutputFolder = (dir.path() / "out").string() + "  ";
  std::string outputName = "handed in";
  ASSERT_TRUE(converter().convertFile(kSample, outputName)) << converter().failureReason();
  EXPECT_EQ(outputName, "handed in");
  ASSERT_EQ(written(), (std::set<std::string>{"sample_Layout1.png", "sample_Model.png"}));
  const kx::gfx::Image model = kx::gfx::loadImage((dir.path() / "out/sample_Model.png").string());
  const kx::gfx::Image sheet = kx::gfx::loadImage((dir.path() / "out/sample_Layout1.png").string());
  EXPECT_EQ(model.width(), kWidth);
  EXPECT_EQ(sheet.height(), kHeight);
  EXPECT_GT(litPixels(model), kWidth);
  EXPECT_GT(litPixels(sheet), kWidth);
  EXPECT_NE(model.pixels(), sheet.pixels());
}

TEST_F(AllLayoutsTest, OnlyLayoutsHoldingMoreThanTheirSheetViewportAreListed) {
  enum class Erase { Nothing, PaperButSheetViewport, PaperFrameOnly, Model };
  const struct {
    const char* name;
    Erase erase;
    std::vector<std::string> listed;
  } cases[] = {
      {"as drawn", Erase::Nothing, {"Model", "Layout1"}},
      {"sheet viewport alone", Erase::PaperButSheetViewport, {"Model"}},
      // A second viewport is content: it shows the model.
      {"viewport onto the model left", Erase::PaperFrameOnly, {"Model", "Layout1"}},
      {"empty model space", Erase::Model, {"Layout1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr database = converter().openDrawing(kSample);
    ASSERT_FALSE(database.isNull()) << converter().failureReason();
    const bool paper = c.erase != Erase::Model;
    OdDbObjectPtr blockObject =
        (paper ? database->idOfPaperSpaceBlock() : database->idOfModelSpaceBlock())
            .openReferencedOrThrow();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(blockObject.get());
    ASSERT_NE(block, nullptr);
    int viewports = 0;
    for (auto it = block->newIterator(); c.erase != Erase::Nothing && !it->done(); it->step()) {
      OdDbObjectPtr entity = it->objectId().openReferencedOrThrow(OdDb::kForWrite);
      const bool viewport = dynamic_cast<OdDbViewport*>(entity.get()) != nullptr;
      viewports += viewport ? 1 : 0;
      if (c.erase == Erase::PaperButSheetViewport && viewport && viewports == 1) continue;
      if (c.erase == Erase::PaperFrameOnly && viewport) continue;
      ASSERT_EQ(entity->setErasedState(true), eOk);
    }
    std::vector<std::string> names;
    CIMGOpenDwg::collectLayoutNames(database.get(), names);
    EXPECT_EQ(names, c.listed);
  }
}

// A layout the read erased (its block was not found: a damaged record, a DXF file without its
// tables) is passed over, not a failure of every picture.
TEST_F(AllLayoutsTest, AnErasedLayoutIsPassedOver) {
  OdDbDatabasePtr database = converter().openDrawing(kSample);
  ASSERT_FALSE(database.isNull()) << converter().failureReason();
  OdDbObjectPtr paper = database->idOfPaperSpaceBlock().openReferencedOrThrow();
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(paper.get());
  ASSERT_NE(block, nullptr);
  OdDbObjectPtr layout = block->getLayoutId().openReferencedOrThrow(OdDb::kForWrite);
  ASSERT_EQ(layout->setErasedState(true), eOk);
  layout.release();
  std::vector<std::string> names;
  ASSERT_NO_THROW(CIMGOpenDwg::collectLayoutNames(database.get(), names));
  EXPECT_EQ(names, std::vector<std::string>{"Model"});
}

TEST_F(AllLayoutsTest, ADrawingThatCannotBeReadFailsWithItsReasonAndWritesNothing) {
  const std::string input = dir.write("broken.dwg", std::string(2000, '\x5A'));
  converter().OutputFolder = (dir.path() / "out").string();
  std::string outputName;
  EXPECT_FALSE(converter().convertFile(input, outputName));
  EXPECT_EQ(converter().failureReason().rfind("Can not open drawing " + input, 0), 0u)
      << converter().failureReason();
  EXPECT_TRUE(written().empty());
}

TEST_F(AllLayoutsTest, RealDrawingsGiveOnePicturePerLayoutWithContent) {
  KX_SKIP_WITHOUT_CORPUS();
  const struct {
    const char* drawing;
    std::set<std::string> pictures;
    const char* failure;  // empty: converted
  } cases[] = {
      // Layout1 and Layout2 hold nothing of their own.
      {"sample_2018.dwg", {"sample_2018_Model.png"}, ""},
      // R2000: the block markers read from the entity chains are not content.
      {"2000/Arc.dwg", {"Arc_Model.png"}, ""},
      // Before layouts: model space alone.
      {"r14/v.dwg", {"v_Model.png"}, ""},
      // Layout1 is not the paper layout stored as the paper-space block: it takes the block
      // when it is made current.
      {"2018/Dynblocks.dwg",
       {"Dynblocks_Layout1.png", "Dynblocks_Layout2.png", "Dynblocks_Model.png"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    fs::remove_all(dir.path() / "out");
    fs::create_directories(dir.path() / "out");
    converter().OutputFolder = (dir.path() / "out").string() + "/";
    std::string outputName;
    const bool converted =
        converter().convertFile(kxtest::corpusDrawing(c.drawing).string(), outputName);
    EXPECT_EQ(converted, std::string(c.failure).empty()) << converter().failureReason();
    if (!converted) {
      EXPECT_NE(converter().failureReason().find(c.failure), std::string::npos)
          << converter().failureReason();
    }
    EXPECT_EQ(written(), c.pictures);
  }
}

// Drawing "s" with a layout "x_Model" and drawing "s_x" with its model space would both give
// s_x_Model.png: the later one written replaced the other, and both lines named it. Two workers
// convert them, so the names cannot hang on which finishes first.
TEST(AllLayoutsProgram, NoLayoutPictureReplacesAnotherDrawingsPicture) {
  kxtest::TempDir dir;
  std::ifstream in(kSample, std::ios::binary);
  std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  dir.write("in/s_x.dxf", sample);
  for (std::size_t at = 0; (at = sample.find("\nLayout1\n", at)) != std::string::npos;)
    sample.replace(at, 9, "\nx_Model\n");
  dir.write("in/s.dxf", sample);
  dir.write("all.kxc",
            "Begin InPutPage\nDXF :1\nEnd InPutPage\nBegin InPutAreaPage\nSpaceType :4\n"
            "End InPutAreaPage\nBegin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\n"
            "OutPixWidth :120\nOutPixHeight :80\nEnd OutputFormatSetPage\n");
  const kxtest::ProgramRun run =
      kxtest::runProgram("/D in /O out /C all.kxc", dir.str(), "KESTRIX_JOBS=2");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  std::set<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(dir.path() / "out"))
    pictures.insert(entry.path().filename().string());
  EXPECT_EQ(pictures, (std::set<std::string>{"s_Model.png", "s_2_x_Model.png", "s_x_Model.png",
                                             "s_x_Layout1.png"}));
  EXPECT_NE(run.errors.find("out/s_Model.png, out/s_2_x_Model.png"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.output.find("the name s_x_Model is taken by another picture of this batch; the "
                            "picture is named s_2_x_Model"),
            std::string::npos)
      << run.output;
}

}  // namespace
