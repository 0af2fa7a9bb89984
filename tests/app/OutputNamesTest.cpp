#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "app/OutputNames.h"

namespace {

TEST(OutputNamesTest, LayoutNamesStayInsideTheOutputFolder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Layout1", "/out/plan_Layout1"},
      {"../../etc/passwd", "/out/plan_______etc_passwd"},
      {"a\\b", "/out/plan_a_b"},
      {"v1.2...", "/out/plan_v1.2__."},
      {std::string("x\0y", 3), "/out/plan_x_y"},
  };
  for (const auto& [layout, expected] : cases) {
    const std::string name = "/out/" + layoutPictureNames("plan", {layout}, {})[0];
    EXPECT_EQ(name, expected) << layout;
    EXPECT_EQ(std::filesystem::path(name).parent_path(), "/out");
  }
}

// No picture may replace another of the batch: names that coincide within a drawing, or with
// what a drawing of a longer base could name a layout of its own, are numbered, and what a
// drawing is given depends on the batch's bases alone, not on which drawing converts first.
TEST(OutputNamesTest, LayoutPicturesOfABatchNeverShareAName) {
  struct Case {
    std::string base;
    std::vector<std::string> layouts;
    std::set<std::string> batch;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"plan", {"Model", "Layout1"}, {"plan"}, {"plan_Model", "plan_Layout1"}},
      // "x/Model" and "x_Model" are one file name; the later layout is numbered.
      {"plan",
       {"x_Model", "x/Model", "x_Model2"},
       {},
       {"plan_x_Model", "plan_x_Model2", "plan_x_Model22"}},
      // plan_x's own model picture: plan's layout "x_Model" keeps clear of every plan_x_ name.
      {"plan", {"Model", "x_Model"}, {"plan", "plan_x"}, {"plan_Model", "plan_2_x_Model"}},
      {"plan_x", {"Model"}, {"plan", "plan_x"}, {"plan_x_Model"}},
      {"plan", {"x_Model"}, {"plan", "plan_x", "plan_2"}, {"plan_3_x_Model"}},
      // A base that is a longer name but not followed by "_" claims nothing.
      {"plan", {"x"}, {"plan", "plan_x"}, {"plan_x"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layoutPictureNames(c.base, c.layouts, c.batch), c.expected) << c.base;
}

}  // namespace
