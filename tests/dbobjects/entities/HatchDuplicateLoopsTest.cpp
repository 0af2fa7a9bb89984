// An old solid fill whose boundary was picked twice: the repeat must be passed over by the
// fill, or the two copies cancel into a hole.
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/filers/OdDbFiler.h"

namespace {
using Points = std::vector<OdGePoint2d>;

// The flags hold kPolyline and nothing else, so a 0x100 bit seen after composeForLoad was put
// there by that call.
OdDbHatchLoop polyline(const Points& points) {
  OdDbHatchLoop loop;
  loop.flags = OdDbHatchLoop::kPolyline;
  loop.vertices = points;
  return loop;
}

// There is one bulge for each vertex, and it belongs to the side leaving that vertex: {0.5, 0, 0}
// on (0, 0), (4, 0), (4, 4) bends the side from (0, 0) to (4, 0).
OdDbHatchLoop bulged(const Points& points, const std::vector<double>& bulges) {
  OdDbHatchLoop loop = polyline(points);
  loop.hasBulges = true;
  loop.bulges = bulges;
  return loop;
}

// The index wraps round, so the last edge runs back to the first point and the outline closes:
// four corners give four edges.
OdDbHatchLoop edges(const Points& points) {
  OdDbHatchLoop loop;
  for (std::size_t i = 0; i < points.size(); ++i) {
    OdDbHatchEdge edge;
    edge.start = points[i];
    edge.end = points[(i + 1) % points.size()];
    loop.edges.push_back(edge);
  }
  return loop;
}

class HatchDuplicateLoopsTest : public DbDatabaseTest {};

TEST_F(HatchDuplicateLoopsTest, OldSolidFillsMarkTheLaterOfTwoLoopsTracingTheSameOutline) {
  const Points square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  struct Case {
    const char* what;
    std::vector<OdDbHatchLoop> loops;
    int version;
    bool solid;
    std::vector<bool> marked;
  };
  // Running a side backwards negates its bulge and moves it to the vertex at the other end: 0.5 on
  // the side leaving (0, 0) is -0.5 on the one leaving (4, 0), so both loops trace one arc. The
  // last case bounds the tolerance: a corner 2e-10 off already makes another outline.
  for (const Case& c : {
           Case{"the same square",
                {polyline(square), polyline(square)},
                OdDb::vAC15,
                true,
                {false, true}},
           Case{"backwards from another corner, as edges",
                {polyline(square), edges({{4, 4}, {4, 0}, {0, 0}, {0, 4}})},
                OdDb::vAC15,
                true,
                {false, true}},
           Case{"three copies",
                {polyline(square), polyline(square), edges(square)},
                OdDb::vAC15,
                true,
                {false, true, true}},
           Case{"a bulged outline, backwards",
                {bulged({{0, 0}, {4, 0}, {4, 4}}, {0.5, 0, 0}),
                 bulged({{4, 4}, {4, 0}, {0, 0}}, {0, -0.5, 0})},
                OdDb::vAC15,
                true,
                {false, true}},
           Case{"the same corners, one side bulged the other way",
                {bulged({{0, 0}, {4, 0}, {4, 4}}, {0.5, 0, 0}),
                 bulged({{0, 0}, {4, 0}, {4, 4}}, {-0.5, 0, 0})},
                OdDb::vAC15,
                true,
                {false, false}},
           Case{"from R2004 on",
                {polyline(square), polyline(square)},
                OdDb::vAC18,
                true,
                {false, false}},
           Case{"a pattern fill",
                {polyline(square), polyline(square)},
                OdDb::vAC15,
                false,
                {false, false}},
           Case{"one side split in two",
                {polyline(square), polyline({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}})},
                OdDb::vAC15,
                true,
                {false, false}},
           Case{"touching at a corner",
                {polyline(square), polyline({{0, 0}, {-4, 0}, {-4, -4}, {0, -4}})},
                OdDb::vAC15,
                true,
                {false, false}},
           Case{"2e-10 apart",
                {polyline(square), polyline({{2e-10, 0}, {4, 0}, {4, 4}, {0, 4}})},
                OdDb::vAC15,
                true,
                {false, false}},
       }) {
    SCOPED_TRACE(c.what);
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    // The loops are set directly, not through the methods that add loops, so only composeForLoad
    // can have changed them when the flags are read.
    impl->m_loops = c.loops;
    impl->m_solidFill = c.solid;
    impl->composeForLoad(hatch.get(), 0, c.version, nullptr);
    // The first of several copies must stay unmarked, or nothing would be left to fill. With three
    // copies the second and the third both carry 0x100, though the third is given as edges.
    for (std::size_t i = 0; i < c.marked.size(); ++i)
      EXPECT_EQ((impl->m_loops[i].flags & 0x100) != 0, c.marked[i]) << "loop " << i;
  }
}
}  // namespace
