// Dimensions reach the picture through the block the file stores for each, or one built when it
// has none: counted as drawn, inside the zoom to extents, and safe when the block holds the
// dimension itself.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "tests/app/ConverterFixture.h"

namespace {

namespace fs = std::filesystem;
using Groups = std::vector<std::pair<int, std::string>>;

// An R12 drawing with the given blocks and model-space entities.
std::string dimensionDrawingWith(const Groups& blocks, const Groups& entities) {
  Groups groups = {{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"},
                   {0, "ENDSEC"},  {0, "SECTION"}, {2, "BLOCKS"}};
  groups.insert(groups.end(), blocks.begin(), blocks.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  groups.insert(groups.end(), entities.begin(), entities.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

Groups dimensionBlock(const std::string& name, const Groups& entities) {
  Groups g = {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}};
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {{0, "ENDBLK"}, {8, "0"}});
  return g;
}

// A rotated dimension of a 10-unit span that shows the block `name`.
Groups dimension(const std::string& name) {
  return {{0, "DIMENSION"}, {8, "0"},  {2, name},    {10, "1010"}, {20, "1000"}, {11, "1005"},
          {21, "1001"},     {70, "0"}, {13, "1000"}, {23, "1000"}, {14, "1010"}, {24, "1000"}};
}

// What a recompute would have put in the block: the dimension line and a witness line, far
// from the origin so that only a zoom that takes the dimension in shows them.
const Groups kDimensionLines = {{0, "LINE"},  {8, "0"},     {10, "1000"}, {20, "1001"},
                                {11, "1010"}, {21, "1001"}, {0, "LINE"},  {8, "0"},
                                {10, "1000"}, {20, "1000"}, {11, "1000"}, {21, "1002"}};

class DimensionPictureTest : public kxtest::ConverterFixture {
 protected:
  std::vector<WrittenPicture> convert(const std::string& drawing) {
    const std::string input = dir.write("drawing.dxf", drawing);
    converter().OutputFolder = (dir.path() / "out").string();
    fs::create_directories(dir.path() / "out");
    std::string name = (dir.path() / "out" / "drawing").string();
    EXPECT_TRUE(converter().convertFile(input, name)) << converter().failureReason();
    return converter().picturesWritten().value_or(std::vector<WrittenPicture>{});
  }
};

TEST_F(DimensionPictureTest, ADimensionDrawsItsBlockInsideTheZoomToExtents) {
  const std::vector<WrittenPicture> pictures =
      convert(dimensionDrawingWith(dimensionBlock("*D1", kDimensionLines), dimension("*D1")));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FALSE(pictures[0].empty);
  EXPECT_EQ(converter().notDrawn(), "");
}

TEST_F(DimensionPictureTest, ADimensionWithoutBlockIsRebuiltAndDrawn) {
  // The R12 record names no block: the read builds one, and nothing is counted as not drawn.
  Groups blockless = dimension("");
  blockless.erase(blockless.begin() + 2);
  const std::vector<WrittenPicture> pictures = convert(dimensionDrawingWith({}, blockless));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FALSE(pictures[0].empty);
  EXPECT_EQ(converter().notDrawn().find("dimension"), std::string::npos) << converter().notDrawn();
}

// The rebuild's module is loaded by the read and extends the dimension classes, which outlive
// the kernel. The kernel's stop takes the extensions back; left behind, they were keyed by a
// freed protocol class that the next kernel could meet again at the same address, and a later
// drawing whose host asked for no rebuild was rebuilt all the same.
TEST_F(DimensionPictureTest, TheKernelStopTakesBackTheRebuildExtensions) {
  Groups blockless = dimension("");
  blockless.erase(blockless.begin() + 2);
  convert(dimensionDrawingWith({}, blockless));
  const OdRxClass* rotated = OdDbRotatedDimension::desc();
  const OdRxClass* rebuild = OdDbDimensionRecomputePE::desc();
  ASSERT_NE(rotated, nullptr);
  ASSERT_FALSE(rotated->getOwnX(rebuild).isNull());
  app.ExitInstance();
  // The class's own list alone (its parent class is gone), and only the key's address is
  // compared: the protocol class itself is gone too.
  EXPECT_TRUE(rotated->getOwnX(rebuild).isNull());
}

TEST_F(DimensionPictureTest, ABlockThatHoldsItsOwnDimensionDrawsWhatItCanAndEnds) {
  // *D1 holds a dimension showing *D1, and an insert of *D2, which holds a dimension showing *D1:
  // both loops end, and the lines of *D1 are drawn.
  Groups inner = kDimensionLines;
  for (const Groups& more :
       {dimension("*D1"), Groups{{0, "INSERT"}, {8, "0"}, {2, "*D2"}, {10, "0"}, {20, "0"}}})
    inner.insert(inner.end(), more.begin(), more.end());
  Groups blocks = dimensionBlock("*D1", inner);
  const Groups second = dimensionBlock("*D2", dimension("*D1"));
  blocks.insert(blocks.end(), second.begin(), second.end());
  const std::vector<WrittenPicture> pictures =
      convert(dimensionDrawingWith(blocks, dimension("*D1")));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FALSE(pictures[0].empty);
}

}  // namespace
