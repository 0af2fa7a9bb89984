/*
 * Passes picture sizes and resolutions to checkRasterSize and compares the text of the refusal, if
 * one is thrown, with the expected part.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"

namespace {

using kx::gfx::checkRasterSize;
using kx::gfx::GfxError;

// Each refusal names the value the settings gave, as they gave it; an empty message: accepted.
TEST(PictureLimits, RefusalsNameTheSizeOrResolutionAsGiven) {
  struct Case {
    long long width, height;
    double dpi;
    std::string message;
  };
  // 30000 x 30000 keeps each side within 32767 but makes 900000000 pixels; 32768 x 2 is only 65536
  // pixels and fails on its side alone.
  const std::vector<Case> cases = {
      {1168, 826, 100, ""},
      {32767, 2, 1'000'000, ""},
      {1168, 826, 2147483647.0, "invalid picture resolution 2147483647 DPI: it must be between"},
      {1168, 826, 0.5, "invalid picture resolution 0.5 DPI"},
      {1168, 826, std::numeric_limits<double>::quiet_NaN(), "invalid picture resolution nan DPI"},
      {0, 826, 100, "invalid picture size 0 x 826 pixels"},
      {30000, 30000, 100, "at most 400000000 pixels"},
      {32768, 2, 100, "a side may have at most 32767 pixels"},
  };
  for (const Case& c : cases) {
    std::string message;
    try {
      checkRasterSize(c.width, c.height, c.dpi);
    } catch (const GfxError& error) {
      message = error.what();
    }
    // Every string contains the empty one, so find() would let a refusal pass for an accepted
    // case; that case is compared whole.
    if (c.message.empty())
      EXPECT_EQ(message, "") << c.width << " x " << c.height;
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
