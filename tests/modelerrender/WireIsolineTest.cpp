// Wire isolines of faces: isolines of each face's surface cut to the face, with the face's
// marker; planes and regions get none.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/render/OdBrepRenderer.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelerrender/BrepTestModels.h"
#include "tests/modelerrender/FaceRegionCheck.h"
#include "tests/modelerrender/RecordingDraw.h"
#include "tests/modelerrender/RendererOverModel.h"

namespace {

using namespace rendertest;

// A draw object whose isoline setting is `isolines`.
class IsolineDraw : public RecordingDraw {
 public:
  OdUInt32 isolineCount() const override { return isolines; }
  OdUInt32 isolines = 4;
};

std::vector<Primitive> drawIsolines(const std::string& sat, std::uint32_t flags,
                                    const OdBrepIsolineCounts* pair, OdUInt32 isolines = 4) {
  auto model = readSat(sat);
  EXPECT_TRUE(model);
  if (!model) return {};
  RendererOverModel over(model.get());
  OdStaticRxObject<IsolineDraw> draw;
  draw.isolines = isolines;
  EXPECT_TRUE(over.renderer.draw(&draw, flags, pair));
  return draw.geometry.drawn;
}

TEST(WireIsolines, AConeDrawsRulingsFromItsApexAndNoCircles) {
  for (OdUInt32 count : {4u, 12u}) {
    const std::vector<Primitive> drawn =
        drawIsolines(acistest::kConeRecords, kBrepDrawWireframe, nullptr, count);
    // The plane of the base gets none.
    ASSERT_EQ(drawn.size(), std::size_t(count)) << count;
    for (const Primitive& p : drawn) {
      ASSERT_GE(p.points.size(), 2u);
      EXPECT_EQ(p.marker, 5);
      // From the base circle (radius 1, z -1) straight to the apex (0, 0, 1).
      const OdGePoint3d& a = p.points.front();
      const OdGePoint3d& b = p.points.back();
      const OdGePoint3d& base = a.z < b.z ? a : b;
      const OdGePoint3d& apex = a.z < b.z ? b : a;
      EXPECT_NEAR(base.z, -1.0, 1e-9);
      EXPECT_NEAR(std::hypot(base.x, base.y), 1.0, 1e-9);
      EXPECT_TRUE(apex.isEqualTo(OdGePoint3d(0, 0, 1), OdGeTol(1e-6)));
    }
  }
}

// A face whose tracing runs past its inversion budget keeps its loops unclosed: the drawer
// leaves it without isolines (and counts it) rather than cut lines by half a boundary.
TEST(WireIsolines, AFaceWhoseTracingRunsPastItsBudgetIsNotClosedIntoRegions) {
  auto model = readSat(acistest::kConeRecords);
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepFaceTraverser faces;
  ASSERT_EQ(faces.setBrep(brep), odbrOK);
  const OdBrFace cone = faces.getFace();  // the cone's face comes first, its base after
  for (std::int64_t budget : {std::int64_t(-1), std::int64_t(1)}) {
    SCOPED_TRACE(budget);
    OdStaticRxObject<IsolineDraw> draw;
    wrDrawBrep drawer(4, 4, false, false);
    wrEdgeSampleCache cache;
    OdGePoint3dArray points;
    stNodePool nodes;
    std::unique_ptr<wrSurface> adapter = wrCreateSurfaceAdapter(cone);
    ASSERT_TRUE(adapter);
    adapter->edgeCache = &cache;
    adapter->wireMode = true;
    adapter->isolineRequest = &drawer.request();
    adapter->faceInversionsLeft = budget;
    wrFaceLoops loops(*adapter, points, nullptr, nodes);
    const wrDrawBrep::Regions regions = drawer.buildFaceRegions(loops, cone, draw, true);
    EXPECT_EQ(regions.traced, budget < 0);
    EXPECT_EQ(adapter->tracingBudgetSpent, budget >= 0);
  }
}

TEST(WireIsolines, PlanesGetLinesOnlyFromAnExplicitPairAndEveryFaceItsMarker) {
  const OdBrepIsolineCounts pair{3, 5};
  const std::vector<Primitive> drawn =
      drawIsolines(boxRecords(1, 1, 1), kBrepDrawIsolineCounts, &pair);
  // 3 lines of constant u and 5 of constant v across each face of the unit box, at the inner
  // division points of its sides into 4 and 6: none on the face's edges.
  ASSERT_EQ(drawn.size(), 48u);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].marker, 5 + 4 * int(i / 8)) << i;
    ASSERT_EQ(drawn[i].points.size(), 2u);
    const OdGePoint3d& a = drawn[i].points[0];
    const OdGePoint3d& b = drawn[i].points[1];
    const int parts = i % 8 < 3 ? 4 : 6;
    // The line's one coordinate that is neither the face's plane (0 or 1) nor along it.
    int inner = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::fabs(a[axis] - b[axis]) > 1e-9) continue;  // runs along this axis
      const double x = a[axis] * parts;
      if (std::fabs(a[axis]) < 1e-9 || std::fabs(a[axis] - 1.0) < 1e-9) continue;
      EXPECT_NEAR(x, std::round(x), 1e-9) << i;
      ++inner;
    }
    EXPECT_EQ(inner, 1) << i;
  }
  // From the drawing's own count, planes get none, and neither does anything at ISOLINES 0.
  EXPECT_TRUE(drawIsolines(boxRecords(1, 1, 1), kBrepDrawWireframe, nullptr).empty());
  EXPECT_TRUE(drawIsolines(acistest::kConeRecords, kBrepDrawWireframe, nullptr, 0).empty());
}

// The unit box with `from` replaced by `to` in its record `index` (0 the body).
std::string boxWithEdit(int index, const std::string& from, const std::string& to) {
  std::string records = boxRecords(1, 1, 1);
  std::size_t at = 0;
  for (int i = 0; i < index; ++i) at = records.find("\r\n", at) + 2;
  const std::size_t found = records.find(from, at);
  EXPECT_LT(found, records.find("\r\n", at)) << from;
  return records.replace(found, from.size(), to);
}

// Faces that want no isolines report their broken data as faces that trace every edge: a
// box's planes want none from the drawing's count, and an explicit pair gives them lines. The
// box's first loop is record 9, its first coedge 21, on edge 45 (corner 0 to 2, along y) of
// curve 57 from vertex 69 of point 77.
TEST(WireIsolines, BrokenBoxesReportTheirFacesWhetherOrNotTheyWantIsolines) {
  struct Case {
    const char* what;
    std::string sat;
    std::size_t drawnFromPair;
  } cases[] = {
      {"a coedge without its edge", boxWithEdit(21, " $45 ", " $-1 "), 40},
      {"a coedge that is its own next", boxWithEdit(21, " $22 ", " $21 "), 40},
      {"a loop without coedges", boxWithEdit(9, " $21 ", " $-1 "), 40},
      {"an edge without its curve", boxWithEdit(45, " $57 ", " $-1 "), 40},
      {"an edge without its start", boxWithEdit(45, " $69 ", " $-1 "), 48},
      {"a vertex without its point", boxWithEdit(69, " $77 ", " $-1 "), 24},
      {"a straight without direction", boxWithEdit(57, " 0 1 0 I I", " 0 0 0 I I"), 48},
  };
  const OdBrepIsolineCounts pair{3, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = readSat(c.sat);
    ASSERT_TRUE(model);
    RendererOverModel over(model.get());
    OdBrepRendererImpl& renderer = over.renderer;
    OdStaticRxObject<IsolineDraw> draw;
    OdBrepDrawResult result;
    ASSERT_NO_THROW(result = renderer.drawWithResult(&draw, kBrepDrawWireframe, nullptr));
    EXPECT_EQ(result.facesWithoutIsolines, 0);
    EXPECT_TRUE(draw.geometry.drawn.empty());
    ASSERT_NO_THROW(result = renderer.drawWithResult(&draw, kBrepDrawIsolineCounts, &pair));
    EXPECT_EQ(result.facesWithoutIsolines, 0);
    EXPECT_EQ(draw.geometry.drawn.size(), c.drawnFromPair);
  }
}

// The square region with its corner points replaced.
std::string squareWithCorners(const char* p1, const char* p2, const char* p3) {
  std::string records = acistest::kRegionRecords;
  const char* const old[3] = {"point $-1 -1 $-1 10 0 0 #", "point $-1 -1 $-1 10 10 0 #",
                              "point $-1 -1 $-1 0 10 0 #"};
  const char* const now[3] = {p1, p2, p3};
  for (int i = 0; i < 3; ++i)
    records.replace(records.find(old[i]), std::string(old[i]).size(), now[i]);
  return records;
}

TEST(WireIsolines, BrokenFacesDrawWhatTheyCanInsideTheirBounds) {
  const OdBrepIsolineCounts pair{3, 5};
  struct Case {
    const char* what;
    std::string sat;
  } cases[] = {
      {"a loop that crosses itself",
       squareWithCorners("point $-1 -1 $-1 10 10 0 #", "point $-1 -1 $-1 10 0 0 #",
                         "point $-1 -1 $-1 0 10 0 #")},
      {"a face without area",
       squareWithCorners("point $-1 -1 $-1 10 0 0 #", "point $-1 -1 $-1 5 0 0 #",
                         "point $-1 -1 $-1 2 0 0 #")},
      {"a loop of one point",
       squareWithCorners("point $-1 -1 $-1 0 0 0 #", "point $-1 -1 $-1 0 0 0 #",
                         "point $-1 -1 $-1 0 0 0 #")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Primitive> drawn = drawIsolines(c.sat, kBrepDrawIsolineCounts, &pair);
    for (const Primitive& p : drawn)
      for (const OdGePoint3d& q : p.points) {
        EXPECT_TRUE(q.x >= -1e-9 && q.x <= 10 + 1e-9 && q.y >= -1e-9 && q.y <= 10 + 1e-9)
            << q.x << " " << q.y;
      }
  }
  // A cone whose base has no radius, and one whose apex angle is gone.
  std::string flat = acistest::kConeRecords;
  flat.replace(flat.find("0.5 0 0 1 I I"), 13, "0 0 0 1 I I");
  std::string straight = acistest::kConeRecords;
  straight.replace(straight.find("-0.44721359549995793 0.89442719099991586"), 40, "0 0");
  for (const std::string& sat : {flat, straight}) {
    auto model = readSat(sat);
    if (!model) continue;
    RendererOverModel over(model.get());
    OdBrepRendererImpl& renderer = over.renderer;
    OdStaticRxObject<IsolineDraw> draw;
    EXPECT_NO_THROW(renderer.draw(&draw, kBrepDrawWireframe, nullptr));
  }
}

}  // namespace
