// The drawing's line names an external reference whose drawing is not there whenever the
// picture's space inserts it, whether the picture's view shows its placeholder or not, and
// only then. The drawings are written by the test and drawn in their saved view.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "tests/app/ConverterFixture.h"

namespace {

std::string unloadedXrefGroups(const std::vector<std::pair<int, std::string>>& items) {
  std::string text;
  for (const auto& [code, value] : items) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

std::string unloadedXrefInsert(const std::string& block, const std::string& x, bool paper = false) {
  std::vector<std::pair<int, std::string>> groups{{0, "INSERT"}, {8, "0"}};
  if (paper) groups.emplace_back(67, "1");
  groups.insert(groups.end(), {{2, block}, {10, x}, {20, "100"}, {30, "0"}});
  return unloadedXrefGroups(groups);
}

std::string unloadedXrefBlock(const std::string& name, const std::string& flags,
                              const std::string& path, const std::string& entities = {}) {
  std::vector<std::pair<int, std::string>> groups{{0, "BLOCK"}, {8, "0"},  {2, name}, {70, flags},
                                                  {10, "0"},    {20, "0"}, {30, "0"}, {3, name}};
  if (!path.empty()) groups.emplace_back(1, path);
  return unloadedXrefGroups(groups) + entities + unloadedXrefGroups({{0, "ENDBLK"}, {8, "0"}});
}

// A drawing whose saved view is 30 units high around (100, 100), where a circle stands, with
// the blocks and the entities given. What stands at x = 0 lies far outside that view.
std::string unloadedXrefDrawing(const std::string& blocks, const std::string& entities) {
  return unloadedXrefGroups({{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"},
                             {0, "ENDSEC"},  {0, "SECTION"}, {2, "TABLES"},   {0, "TABLE"},
                             {2, "VPORT"},   {70, "1"},      {0, "VPORT"},    {2, "*ACTIVE"},
                             {70, "0"},      {12, "100"},    {22, "100"},     {40, "30"},
                             {41, "2"},      {0, "ENDTAB"},  {0, "ENDSEC"},   {0, "SECTION"},
                             {2, "BLOCKS"}}) +
         blocks +
         unloadedXrefGroups({{0, "ENDSEC"},
                             {0, "SECTION"},
                             {2, "ENTITIES"},
                             {0, "CIRCLE"},
                             {8, "0"},
                             {10, "100"},
                             {20, "100"},
                             {30, "0"},
                             {40, "5"}}) +
         entities + unloadedXrefGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

class XrefNotLoadedTest : public kxtest::ConverterFixture {};

TEST_F(XrefNotLoadedTest, TheLineNamesEveryMissingReferenceThePicturesSpaceInserts) {
  const std::string missing = unloadedXrefBlock("MISSING", "4", "missing.dxf");
  const std::string holder =
      unloadedXrefBlock("HOLDER", "0", "", unloadedXrefInsert("MISSING", "0"));
  const std::string child = unloadedXrefBlock("CHILD", "4", "child.dxf");
  struct Case {
    const char* name;
    std::string blocks, entities;
    bool named;
    std::string childDrawing;  // child.dxf beside the drawing, when not empty
  };
  const Case cases[] = {
      {"in view", missing, unloadedXrefInsert("MISSING", "95"), true, {}},
      {"out of view", missing, unloadedXrefInsert("MISSING", "0"), true, {}},
      {"in a block inserted out of view",
       missing + holder,
       unloadedXrefInsert("HOLDER", "0"),
       true,
       {}},
      {"in the drawing of a reference inserted out of view", child,
       unloadedXrefInsert("CHILD", "0"), true,
       unloadedXrefDrawing(missing, unloadedXrefInsert("MISSING", "0"))},
      {"in paper space alone", missing, unloadedXrefInsert("MISSING", "0", true), false, {}},
      {"in a block no one inserts", missing + holder, "", false, {}},
  };
  converter().AreaType = 1;  // the saved view
  converter().SpaceType = 2;
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = "case" + std::to_string(++folder);
    dir.write(in + "/host.dxf", unloadedXrefDrawing(c.blocks, c.entities));
    if (!c.childDrawing.empty()) dir.write(in + "/child.dxf", c.childDrawing);
    std::string output = (dir.path() / in / "picture").string();
    ASSERT_TRUE(converter().convertFile((dir.path() / in / "host.dxf").string(), output))
        << converter().failureReason();
    EXPECT_EQ(converter().notDrawn(), c.named ? "1 external reference" : "");
  }
}

}  // namespace
