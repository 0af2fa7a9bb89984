// What a hatch hands the geometry: strokes between its loops, a shell for a fill, and its
// outline when the pattern is too dense for its area.
#include <cmath>
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/OdDbHatch.h"
#include "tests/support/RecordingGeometry.h"

namespace {

OdDbHatchLoop square(double lo, double hi, OdInt32 flags) {
  OdDbHatchLoop loop;
  loop.flags = flags | OdDbHatchLoop::kPolyline;
  loop.vertices = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  return loop;
}

// A 10 x 10 square with a 3 x 3 island in its middle.
OdDbHatchPtr ringHatch() {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->hatchImpl()->m_loops = {square(0, 10, OdDbHatchLoop::kExternal), square(3.5, 6.5, 0)};
  return hatch;
}

std::vector<std::string> drawn(const OdDbHatch* hatch, const std::vector<std::string>& names) {
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  hatch->drawInWorld(&draw);
  return log.only(names);
}

class HatchDrawTest : public DbDatabaseTest {};

TEST_F(HatchDrawTest, PatternsStrokeAroundIslandsFillsMakeOneShellAndTooDenseShowsTheOutline) {
  struct Case {
    const char* what;
    OdInt16 patternType;
    const char16_t* name;
    double scale;
    bool solid;
    const char* primitive;
    size_t count;
  };
  for (const Case& c : {
           // Lines at y = 1..9; the three crossing the island split in two.
           Case{"user-defined", 0, u"", 1.0, false, "drawPolyline", 9 + 3},
           Case{"from the built-in library", 1, u"ANSI31", 10.0, false, "drawPolyline", 0},
           Case{"solid", 1, u"SOLID", 1.0, true, "drawShell", 1},
           Case{"too dense", 0, u"", 1e-6, false, "drawPolyline", 8},
       }) {
    OdDbHatchPtr hatch = ringHatch();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_patternType = c.patternType;
    impl->m_patternName = OdString(c.name);
    impl->m_patternScale = c.scale;
    impl->m_solidFill = c.solid;
    const auto lines = drawn(hatch.get(), {c.primitive});
    if (c.count == 0) {
      EXPECT_GT(lines.size(), 5u) << c.what;
    } else {
      EXPECT_EQ(lines.size(), c.count) << c.what;
    }
  }
}

TEST_F(HatchDrawTest, ABulgedEdgeBoundsTheStrokes) {
  // A half disc: the chord from (0, 0) to (10, 0) and a bulge of 1 back over it.
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbHatchLoop loop;
  loop.flags = OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline;
  loop.hasBulges = true;
  loop.vertices = {{0, 0}, {10, 0}};
  loop.bulges = {0, 1};
  hatch->hatchImpl()->m_loops = {loop};
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  hatch->drawInWorld(&draw);
  const auto lines = log.only({"drawPolyline"});
  ASSERT_FALSE(lines.empty());
  // Every stroke stays within the disc of radius 5 about (5, 0) and above y = 0 (the bulge of the
  // closing segment from (10, 0) back to (0, 0) swings counter-clockwise, over the chord).
  for (const std::string& line : lines) {
    double x0, y0, z0, x1, y1, z1;
    ASSERT_EQ(std::sscanf(line.c_str(), "drawPolyline 2 (%lf,%lf,%lf) (%lf,%lf,%lf)", &x0, &y0, &z0,
                          &x1, &y1, &z1),
              6);
    for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
      EXPECT_LE(std::hypot(x - 5, y), 5.0 + 1e-3) << line;
      EXPECT_GE(y, -1e-9) << line;
    }
  }
}

}  // namespace
