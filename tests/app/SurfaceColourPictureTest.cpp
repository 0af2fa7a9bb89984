// A surface inside a turned block insert reaches the picture in its colour: its own, its layer's
// or the insert's. ezdxf (the system's python) writes the drawings and the mesh of the body as
// placed by the insert, whose extents the drawn edges must fill.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include "platform/gfx/Image.h"
#include "tests/app/ConverterFixture.h"

namespace {

namespace fs = std::filesystem;

struct Box {
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  void add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  double aspect() const { return (maxX - minX) / (maxY - minY); }
};

// The plan extents of the peer's mesh (its "v x y z" lines).
Box peerPlanBox(const fs::path& path) {
  Box box;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    double x = 0, y = 0;
    if (words >> kind >> x >> y && kind == "v") box.add(x, y);
  }
  return box;
}

class SurfaceColourPictureTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    const std::string command = "/usr/bin/python3 '" KX_TEST_DATA_DIR
                                "/../../modelerentities/data/write_surface_drawings.py' '" +
                                dir.path().string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77 || code == 127) GTEST_SKIP() << "no /usr/bin/python3 with ezdxf";
    ASSERT_EQ(code, 0) << "the drawings could not be written";
  }
};

TEST_F(SurfaceColourPictureTest, TheSurfaceTakesItsColourLayerOrInsertColour) {
  struct Case {
    const char* drawing;
    std::uint32_t colour;
  };
  const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
  for (const Case& c : {Case{"colour_by_entity", red}, Case{"colour_by_layer", green},
                        Case{"colour_by_block", blue}}) {
    SCOPED_TRACE(c.drawing);
    std::string output = (dir.path() / c.drawing).string();
    ASSERT_TRUE(
        converter().convertFile((dir.path() / (std::string(c.drawing) + ".dxf")).string(), output))
        << converter().failureReason();
    ASSERT_EQ(fs::path(output).extension(), ".png");
    EXPECT_EQ(converter().notDrawn(), "");
    const kx::gfx::Image picture = kx::gfx::loadImage(output);
    int counts[3] = {0, 0, 0};
    Box lit;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const std::uint32_t rgb = picture.pixel(x, y) & 0xFFFFFF;
        const int which = rgb == red ? 0 : rgb == green ? 1 : rgb == blue ? 2 : -1;
        if (which < 0) continue;
        ++counts[which];
        lit.add(x, -y);
      }
    const int wanted = c.colour == red ? 0 : c.colour == green ? 1 : 2;
    EXPECT_GT(counts[wanted], 100);
    for (int i = 0; i < 3; ++i) {
      if (i == wanted) continue;
      EXPECT_EQ(counts[i], 0) << "colour " << i;
    }
    // The insert's turn shows in the shape the edges fill: the tube of 4 x 1 turned by 30
    // degrees has plan extents of about 3.96 x 2.87.
    const Box peer = peerPlanBox(dir.path() / (std::string(c.drawing) + ".peer"));
    EXPECT_NEAR(lit.aspect(), peer.aspect(), 0.06 * peer.aspect());
  }
}

}  // namespace
