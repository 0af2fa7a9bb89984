#include <gtest/gtest.h>

#include <filesystem>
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
    const std::string name = layoutOutputName("/out/", "plan", layout);
    EXPECT_EQ(name, expected) << layout;
    EXPECT_EQ(std::filesystem::path(name).parent_path(), "/out");
  }
}

}  // namespace
