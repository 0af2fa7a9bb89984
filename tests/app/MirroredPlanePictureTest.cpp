// Entities whose plane is seen from below (normal (0, 0, -1)) against the same entities
// mirrored by hand in the world plane: in the plan view both must give the same picture, framed
// the same. The plane's x axis of that normal is the world's -x, so a point (x, y) of the plane
// lies at (-x, y), angles run the other way (a turns to 180° - a), bulges change sign and
// block contents are mirrored. Each drawing is a small DXF file the test writes and converts
// through the whole program, with a red cross at the world origin to pin the placement.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "platform/gfx/Image.h"
#include "tests/app/ConverterFixture.h"

namespace mirrored_plane {

namespace fs = std::filesystem;

constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;
constexpr std::uint32_t kBlackPixel = 0xFF000000u;

using GroupList = std::vector<std::pair<int, std::string>>;

std::string number(double value) {
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

GroupList& operator<<(GroupList& groups, const GroupList& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

GroupList point(int code, double x, double y, double z = 0.0) {
  return {{code, number(x)}, {code + 10, number(y)}, {code + 20, number(z)}};
}

const GroupList kBelow = point(210, 0, 0, -1);  // the normal of a plane seen from below

GroupList head(const char* kind, const char* subclass, int colour = 7) {
  return {{0, kind}, {100, "AcDbEntity"}, {8, "0"}, {62, std::to_string(colour)}, {100, subclass}};
}

GroupList line(double x1, double y1, double x2, double y2, int colour = 7) {
  GroupList g = head("LINE", "AcDbLine", colour);
  return g << point(10, x1, y1) << point(11, x2, y2);
}

// An R2000 drawing of the entities, with the block "FLAG" (a stem up the y axis and two bars
// to +x, nothing symmetric) and the red cross.
std::string drawing(const GroupList& entities) {
  GroupList g = {{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1015"},
                 {0, "ENDSEC"},  {0, "SECTION"}, {2, "BLOCKS"},   {0, "BLOCK"},
                 {8, "0"},       {2, "FLAG"},    {70, "0"}};
  g << point(10, 0, 0) << GroupList{{3, "FLAG"}};
  g << line(0, 0, 0, 4) << line(0, 4, 2, 4) << line(0, 2, 1.2, 2);
  g << GroupList{{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
  g << line(-1, 0, 1, 0, 1) << line(0, -1, 0, 1, 1) << entities;
  g << GroupList{{0, "ENDSEC"}, {0, "EOF"}};
  std::string text;
  for (const auto& [code, value] : g) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A closed lightweight polyline of (x, y, bulge) vertices at the elevation, in the plane seen
// from below or mirrored by hand.
GroupList polyline(const std::vector<std::array<double, 3>>& vertices, double elevation,
                   bool below) {
  GroupList g = head("LWPOLYLINE", "AcDbPolyline");
  g << GroupList{{90, std::to_string(vertices.size())},
                 {70, "1"},
                 {38, number(below ? elevation : -elevation)}};
  for (const auto& [x, y, bulge] : vertices)
    g << GroupList{
        {10, number(below ? x : -x)}, {20, number(y)}, {42, number(below ? bulge : -bulge)}};
  if (below) g << kBelow;
  return g;
}

// A solid hatch of one edge loop: a line, a half circle bulging to +x, a line, a half
// ellipse on top and a line back. Mirrored by hand, the loop runs the other way round so that
// its arcs stay anticlockwise.
GroupList hatch(bool below) {
  GroupList g = head("HATCH", "AcDbHatch");
  g << point(10, 0, 0) << (below ? kBelow : point(210, 0, 0, 1));
  g << GroupList{{2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}, {92, "1"}, {93, "5"}};
  auto lineEdge = [](double x1, double y1, double x2, double y2) {
    return GroupList{
        {72, "1"}, {10, number(x1)}, {20, number(y1)}, {11, number(x2)}, {21, number(y2)}};
  };
  auto arcEdge = [](double x, double y, double start, double end) {
    return GroupList{{72, "2"},           {10, number(x)},   {20, number(y)}, {40, "1.5"},
                     {50, number(start)}, {51, number(end)}, {73, "1"}};
  };
  auto ellipseEdge = [](double x, double y, double majorX, double start, double end) {
    return GroupList{{72, "3"}, {10, number(x)}, {20, number(y)},     {11, number(majorX)},
                     {21, "0"}, {40, "0.6"},     {50, number(start)}, {51, number(end)},
                     {73, "1"}};
  };
  if (below)
    g << lineEdge(1, 1, 5, 1) << arcEdge(5, 2.5, 270, 90) << lineEdge(5, 4, 3, 4)
      << ellipseEdge(2, 4, 1, 0, 180) << lineEdge(1, 4, 1, 1);
  else
    g << lineEdge(-1, 1, -1, 4) << ellipseEdge(-2, 4, -1, 180, 360) << lineEdge(-3, 4, -5, 4)
      << arcEdge(-5, 2.5, 90, 270) << lineEdge(-5, 1, -1, 1);
  return g << GroupList{{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}};
}

struct MirroredCase {
  const char* name;
  std::function<GroupList(bool below)> entity;
};

const MirroredCase kCases[] = {
    {"circle with a height in its plane",
     [](bool below) {
       GroupList g = head("CIRCLE", "AcDbCircle");
       return below ? g << point(10, 5, 3, 2) << GroupList{{40, "2"}} << kBelow
                    : g << point(10, -5, 3, -2) << GroupList{{40, "2"}};
     }},
    {"arc: its angles run the other way",
     [](bool below) {
       GroupList g = head("ARC", "AcDbCircle");
       return below ? g << point(10, 5, 3) << GroupList{{40, "2"}} << kBelow
                        << GroupList{{100, "AcDbArc"}, {50, "10"}, {51, "100"}}
                    : g << point(10, -5, 3)
                        << GroupList{{40, "2"}, {100, "AcDbArc"}, {50, "80"}, {51, "170"}};
     }},
    {"elliptical arc (centre and axis in the world)",
     [](bool below) {
       GroupList g = head("ELLIPSE", "AcDbEllipse");
       g << point(10, 5, 3) << point(11, 3, 1);
       if (below) return g << kBelow << GroupList{{40, "0.5"}, {41, "0"}, {42, number(M_PI / 2)}};
       return g << GroupList{{40, "0.5"}, {41, number(1.5 * M_PI)}, {42, number(2 * M_PI)}};
     }},
    {"polyline with bulges and an elevation",
     [](bool below) {
       return polyline({{1, 1, 0.5}, {5, 1, 0}, {5, 4, -0.7}, {1, 4, 0}}, 1.5, below);
     }},
    {"text: it reads from right to left",
     [](bool below) {
       GroupList g = head("TEXT", "AcDbText");
       // By hand: upside down, turned by 180° - 30°.
       return below ? g << point(10, 3, 2) << GroupList{{40, "1.5"}, {1, "Abcd"}, {50, "30"}}
                        << kBelow
                    : g << point(10, -3, 2)
                        << GroupList{{40, "1.5"}, {1, "Abcd"}, {50, "150"}, {71, "4"}};
     }},
    {"turned block reference",
     [](bool below) {
       GroupList g = head("INSERT", "AcDbBlockReference");
       g << GroupList{{2, "FLAG"}};
       return below ? g << point(10, 5, 3) << GroupList{{50, "30"}} << kBelow
                    : g << point(10, -5, 3) << GroupList{{41, "-1"}, {50, "330"}};
     }},
    {"block reference mirrored in x as well: the two mirrors cancel",
     [](bool below) {
       GroupList g = head("INSERT", "AcDbBlockReference");
       g << GroupList{{2, "FLAG"}};
       return below ? g << point(10, 5, 3) << GroupList{{41, "-1"}, {50, "30"}} << kBelow
                    : g << point(10, -5, 3) << GroupList{{50, "330"}};
     }},
    {"solid",
     [](bool below) {
       GroupList g = head("SOLID", "AcDbTrace");
       const double s = below ? 1 : -1;
       g << point(10, s * 1, 1) << point(11, s * 6, 1) << point(12, s * 2, 4)
         << point(13, s * 7, 5);
       return below ? g << kBelow : g;
     }},
    {"hatch of line, arc and elliptical edges", hatch},
};

// The pixels that are not background.
std::vector<bool> drawnPixels(const kx::gfx::Image& picture) {
  std::vector<bool> drawn(picture.pixels().size());
  std::transform(picture.pixels().begin(), picture.pixels().end(), drawn.begin(),
                 [](std::uint32_t p) { return p != kBlackPixel; });
  return drawn;
}

// How many drawn pixels of `a` have no drawn pixel of `b` within two pixels: the curves of the
// two drawings are divided into segments from other starting points.
int pixelsAwayFrom(const std::vector<bool>& a, const std::vector<bool>& b) {
  int away = 0;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      if (!a[y * kPictureWidth + x]) continue;
      bool near = false;
      for (int ny = std::max(0, y - 2); ny <= std::min(kPictureHeight - 1, y + 2) && !near; ++ny)
        for (int nx = std::max(0, x - 2); nx <= std::min(kPictureWidth - 1, x + 2) && !near; ++nx)
          near = b[ny * kPictureWidth + nx];
      away += near ? 0 : 1;
    }
  return away;
}

class MirroredPlanePictureTest : public kxtest::ConverterFixture {
 protected:
  void SetUp() override {
    ConverterFixture::SetUp();
    converter().setOutputFormat(2, 3, 100, 0, 0, 1, kPictureWidth, kPictureHeight);  // PNG
  }
  kx::gfx::Image convert(const std::string& dxf, const std::string& name) {
    const std::string input = dir.write(name + ".dxf", dxf);
    fs::create_directories(dir.path() / "out");
    std::string output = (dir.path() / "out" / name).string();
    EXPECT_TRUE(converter().convertFile(input, output)) << converter().failureReason();
    return kx::gfx::loadImage(output);
  }
};

TEST_F(MirroredPlanePictureTest, EntitiesSeenFromBelowDrawAsTheirHandMirroredTwins) {
  for (const MirroredCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const kx::gfx::Image below = convert(drawing(c.entity(true)), "below");
    const kx::gfx::Image byHand = convert(drawing(c.entity(false)), "by-hand");
    ASSERT_EQ(below.width(), kPictureWidth);
    ASSERT_EQ(byHand.width(), kPictureWidth);
    const std::vector<bool> a = drawnPixels(below), b = drawnPixels(byHand);
    EXPECT_GT(std::count(a.begin(), a.end(), true), 100);
    EXPECT_EQ(pixelsAwayFrom(a, b), 0);
    EXPECT_EQ(pixelsAwayFrom(b, a), 0);
  }
}

}  // namespace mirrored_plane
