#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <system_error>
#include "app/ComparablePaths.h"
#include "tests/app/AppTestSupport.h"

namespace {

namespace fs = std::filesystem;

// What the batch compared before folders were resolved once: each path resolved whole.
std::string resolvedWhole(const std::string& path) {
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  return error ? fs::absolute(path, error).lexically_normal().string() : canonical.string();
}

// Every kind of name a batch compares resolves as it does whole: plain and missing files,
// links to files (absolute, relative, through "..", in chains), links that lead nowhere or in a
// loop, files in linked or missing folders, and names relative to the current folder.
TEST(ComparablePathsTest, EveryPathResolvesAsItDoesWhole) {
  kxtest::TempDir dir;
  const fs::path top = dir.path();
  dir.write("real/plan.dwg");
  dir.write("real/sub/deep.dxf");
  fs::create_directory_symlink(top / "real", top / "linkedFolder");
  fs::create_symlink(top / "real/plan.dwg", top / "real/absolute.dwg");
  fs::create_symlink("sub/../plan.dwg", top / "real/relative.dwg");
  fs::create_symlink("../real/sub/deep.dxf", top / "real/sub/../up.dxf");
  fs::create_symlink("relative.dwg", top / "real/chain.dwg");
  fs::create_symlink(top / "nowhere/x.png", top / "real/dangling.png");
  fs::create_symlink("loopB.png", top / "real/loopA.png");
  fs::create_symlink("loopA.png", top / "real/loopB.png");
  const fs::path cwd = fs::current_path();
  fs::current_path(top / "real");
  const char* const cases[] = {
      "real/plan.dwg",
      "real/missing.png",
      "real/absolute.dwg",
      "real/relative.dwg",
      "real/up.dxf",
      "real/chain.dwg",
      "real/dangling.png",
      "real/loopA.png",
      "linkedFolder/plan.dwg",
      "linkedFolder/absolute.dwg",
      "linkedFolder/../real/plan.dwg",
      "missing/plan.png",
      "real/sub/",
      "real/.",
      "real/sub/..",
  };
  ComparablePaths paths;
  for (const char* relative : cases) {
    const std::string path = (top / relative).string();
    EXPECT_EQ(paths.of(path), resolvedWhole(path)) << relative;
  }
  for (const char* relative : {"plan.dwg", "missing.png", "chain.dwg", "sub/deep.dxf", "nope/x"})
    EXPECT_EQ(paths.of(relative), resolvedWhole(relative)) << relative;
  fs::current_path(cwd);
}

}  // namespace
