// What a hatch hands the geometry: strokes between its loops, a shell for a fill, and its
// outline when the pattern is too dense for its area.
#include <cmath>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiOmissionReport.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/RecordingGeometry.h"

namespace {

OdDbHatchLoop squareLoop(double lo, double hi, OdInt32 flags) {
  OdDbHatchLoop loop;
  loop.flags = flags | OdDbHatchLoop::kPolyline;
  loop.vertices = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  return loop;
}

// A 10 x 10 squareLoop with a 3 x 3 island in its middle.
OdDbHatchPtr ringHatch() {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->hatchImpl()->m_loops = {squareLoop(0, 10, OdDbHatchLoop::kExternal), squareLoop(3.5, 6.5, 0)};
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

// A drawing context that counts the patterns the hatches said were too dense.
class TooDenseCountingContext : public OdGiContextForDbDatabase, public OdGiOmissionReport {
 public:
  void drawableNotDrawn(const OdGiDrawable&) override {}
  void patternTooDense(const OdGiDrawable&) override { ++tooDense; }
  OdGiConversion* conversion() const override { return &m_conversion; }
  int tooDense = 0;

 private:
  mutable OdGiConversion m_conversion{this};
};

// A pattern with one family too dense for the area is refused whole: the outline alone is
// drawn, not the strokes of the families before it (which would show another pattern), and the
// refusal is told to the conversion.
TEST_F(HatchDrawTest, AFamilyTooDenseRefusesTheWholePatternAndIsTold) {
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<TooDenseCountingContext> context;
  context.bindDatabase(db.get(), false);
  OdDbHatchPtr hatch = ringHatch();
  OdHatchPatternLine sparse, dense;
  sparse.offsetY = 1.0;  // lines at y = 1..9
  dense.angle = OdaPI2;
  dense.offsetX = -1e-7;  // 1e8 lines across the 10 units
  hatch->hatchImpl()->m_patternLines = {sparse, dense};
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.setContext(&context);
  hatch->drawInWorld(&draw);
  EXPECT_EQ(log.only({"drawPolyline"}).size(), 8u);  // the two squares' sides
  EXPECT_EQ(context.tooDense, 1);
  EXPECT_TRUE(hatch->patternStrokes().empty());
  context.bindDatabase(nullptr, false);
}

// For extents a hatch draws its loops, one polygon each, and neither fill nor strokes: the fill
// lies inside them, and nested loops would cut it into pieces that grow with their square.
TEST_F(HatchDrawTest, ExtentsComeFromTheLoopsAlone) {
  for (const bool solid : {true, false}) {
    OdDbHatchPtr hatch = ringHatch();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_solidFill = solid;
    impl->m_patternScale = 1.0;
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setRegenType(kOdGiForExtents);
    hatch->drawInWorld(&draw);
    const auto polygons = log.only({"drawPolygon"});
    EXPECT_EQ(polygons.size(), 2u) << solid;
    EXPECT_TRUE(log.only({"drawShell", "drawPolyline"}).empty()) << solid;
    ASSERT_FALSE(polygons.empty());
    EXPECT_NE(polygons.front().find("(10"), std::string::npos) << polygons.front();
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

// A spline edge that keeps its fit data alone (no control points, as some writers store it)
// bounds the strokes along the curve through its fit points, not along their polygon.
TEST_F(HatchDrawTest, AFitOnlySplineEdgeBoundsTheStrokesAlongItsCurve) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbHatchLoop loop;
  loop.flags = OdDbHatchLoop::kExternal;
  OdDbHatchEdge spline, closing;
  spline.kind = 4;
  spline.fitPoints = {{0, 0}, {1, 1}, {2, 0}};
  closing.start = {2, 0};
  closing.end = {0, 0};
  loop.edges = {spline, closing};
  OdHatchPatternLine line;
  line.offsetY = 0.5;  // a stroke at y = 0.5
  hatch->hatchImpl()->m_loops = {loop};
  hatch->hatchImpl()->m_patternLines = {line};
  const std::vector<OdGeHatchSegment> strokes = hatch->patternStrokes();
  ASSERT_EQ(strokes.size(), 1u);
  // The polygon of the fit points is 1 wide at y = 0.5; the arch through them is wider there.
  EXPECT_GT(strokes[0].start.distanceTo(strokes[0].end), 1.2);
}

// A background colour is one shell in that colour under the strokes, the hatch's own colour
// given back before them; it comes back from the extended data it is kept in, names and all.
TEST_F(HatchDrawTest, ABackgroundColourIsFilledUnderThePattern) {
  OdDbHatchPtr hatch = ringHatch();
  EXPECT_TRUE(hatch->fetchBackgroundColor().entityColor().isNone());
  EXPECT_EQ(drawn(hatch.get(), {"drawShell"}).size(), 0u);
  OdCmColor blue;
  blue.assignRgb(0, 0, 255);
  blue.setNames(u"Deep", u"Book");
  hatch->storeBackgroundColor(blue);
  const OdCmColor back = hatch->fetchBackgroundColor();
  EXPECT_EQ(back.color(), blue.color());
  EXPECT_EQ(back.colorName(), OdString(u"Deep"));
  EXPECT_EQ(back.bookName(), OdString(u"Book"));
  const std::vector<std::string> order =
      drawn(hatch.get(), {"assignTrueColor", "drawShell", "drawPolyline"});
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], "assignTrueColor " + KxDrawLog::hex(blue.color()));
  EXPECT_EQ(order[1].substr(0, 9), "drawShell");
  EXPECT_EQ(order[2].substr(0, 15), "assignTrueColor");
  EXPECT_NE(order[2], order[0]);
  EXPECT_EQ(order[3].substr(0, 12), "drawPolyline");

  // A hatch in a drawing registers the application its data needs.
  OdDbDatabasePtr db = newDatabase();
  OdDbHatchPtr resident = ringHatch();
  OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
      ->appendOdDbEntity(resident.get());
  resident->storeBackgroundColor(blue);
  EXPECT_EQ(resident->fetchBackgroundColor().color(), blue.color());
}

// A hatch draws its pattern lines unbroken, whatever linetype the entity (or the block
// reference it takes ByBlock from) has, unless the host's HPLINETYPE lets the linetype apply.
TEST_F(HatchDrawTest, PatternLinesAreContinuousUnlessTheHostLetsTheLinetypeApply) {
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  for (const OdInt16 hplinetype : {0, 1}) {
    m_host.setHPLINETYPE(hplinetype);
    KxDrawLog log;
    log.nameId(db->idOfContinuousLinetype().stub(), "Continuous");
    KxRecordingWorldDraw draw(log);
    draw.setContext(&context);
    OdDbHatchPtr hatch = ringHatch();
    hatch->hatchImpl()->m_patternType = 0;  // user-defined: one line a unit
    hatch->hatchImpl()->m_patternScale = 1.0;
    hatch->drawInWorld(&draw);
    const std::vector<std::string> order = log.only({"assignLineType", "drawPolyline"});
    ASSERT_FALSE(order.empty());
    if (hplinetype == 0)
      EXPECT_EQ(order.front(), "assignLineType Continuous");
    else
      EXPECT_EQ(order.front().substr(0, 12), "drawPolyline");
  }
  m_host.setHPLINETYPE(0);
  // Outside a drawing there is no Continuous linetype to give.
  EXPECT_TRUE(drawn(ringHatch().get(), {"assignLineType"}).empty());
}

// With the drawing's FILLMODE off a hatch draws nothing, pattern or fill, though it is still
// measured for the extents.
TEST_F(HatchDrawTest, FillmodeOffDrawsNoHatchButKeepsItsExtents) {
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  for (const bool solid : {false, true}) {
    for (const bool fillmode : {true, false}) {
      ASSERT_EQ(kxSetHeaderVariable(db.get(), u"$FILLMODE", 70, OdInt64(fillmode ? 1 : 0)), eOk);
      KxDrawLog log;
      KxRecordingWorldDraw draw(log);
      draw.setContext(&context);
      OdDbHatchPtr hatch = ringHatch();
      hatch->hatchImpl()->m_patternType = 0;
      hatch->hatchImpl()->m_patternScale = 1.0;
      hatch->hatchImpl()->m_solidFill = solid;
      hatch->drawInWorld(&draw);
      EXPECT_EQ(log.only({"drawPolyline", "drawShell"}).empty(), !fillmode)
          << "solid " << solid << ", FILLMODE " << fillmode;
    }
  }
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.setContext(&context);
  draw.setRegenType(kOdGiForExtents);
  ringHatch()->drawInWorld(&draw);
  EXPECT_EQ(log.only({"drawPolygon"}).size(), 2u);
}

// Gradient setters refuse a hatch that is no gradient object; two colours at 0 and 1 only.
TEST_F(HatchDrawTest, GradientSettersCheckTheObjectTypeAndTheColourStops) {
  OdDbHatchPtr hatch = ringHatch();
  OdCmColor red, yellow;
  red.assignRgb(255, 0, 0);
  yellow.assignRgb(255, 255, 0);
  EXPECT_EQ(codeOf([&] { hatch->storeGradientName(u"LINEAR"); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { hatch->storeGradientColors({red, yellow}, {0.0, 1.0}); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { hatch->storeGradientColors({red, yellow}, {0.0, 0.5}); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { hatch->storeGradientColors({red}, {0.0}); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] {
              hatch->storeGradientColors({red, yellow, red}, {0.0, 0.5, 1.0});
            }),
            eNotImplementedYet);
  hatch->storeHatchObjectType(1);
  EXPECT_TRUE(hatch->isGradientFill());
  EXPECT_TRUE(hatch->fetchSolidFill());
  hatch->storeGradientName(u"CYLINDER");
  hatch->storeGradientAngle(0.5);
  hatch->storeGradientColors({red, yellow}, {0.0, 1.0});
  EXPECT_EQ(hatch->hatchImpl()->m_gradientName, OdString(u"CYLINDER"));
  EXPECT_EQ(hatch->hatchImpl()->m_patternAngle, 0.5);
  EXPECT_EQ(hatch->hatchImpl()->m_gradientColors.size(), 2u);
  hatch->storeHatchObjectType(0);
  EXPECT_FALSE(hatch->isGradientFill());
}

// Views that draw the edges of filled faces (hidden-line views) show a fill's outline: the
// cuts between its pieces, and between the shaded cells of a gradient, are invisible edges.
TEST_F(HatchDrawTest, AFillShowsOnlyItsOutlineAmongTheEdgesOfItsPieces) {
  for (const bool gradient : {false, true}) {
    OdDbHatchPtr hatch = ringHatch();
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_solidFill = 1;
    impl->m_patternType = 1;
    impl->m_patternName = OdString(u"SOLID");
    if (gradient) {
      impl->m_gradient = 1;
      impl->m_gradientName = OdString(u"LINEAR");
      for (int i = 0; i < 2; ++i) {
        OdCmColor colour;
        colour.assignRgb(i == 0 ? 200 : 0, 0, i == 0 ? 0 : 200);
        impl->m_gradientColors.push_back(colour);
        impl->m_gradientValues.push_back(i);
      }
    }
    // A plain display shows no edges of a fill: it is handed none, and its pieces unsplit.
    KxDrawLog plainLog;
    KxRecordingWorldDraw plain(plainLog);
    plain.geometry().onShell = [&](OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*,
                                   const OdGiEdgeData* edges,
                                   const OdGiFaceData*) { EXPECT_EQ(edges, nullptr) << gradient; };
    hatch->drawInWorld(&plain);
    EXPECT_EQ(plainLog.only({"drawShell"}).size(), 1u) << gradient;
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setRegenType(kOdGiHideOrShadeCommand);
    double visible = 0, hidden = 0;
    draw.geometry().onShell = [&](OdInt32, const OdGePoint3d* points, OdInt32 size,
                                  const OdInt32* faces, const OdGiEdgeData* edges,
                                  const OdGiFaceData*) {
      ASSERT_TRUE(edges && edges->visibility());
      for (OdInt32 at = 0, edge = 0; at < size; at += faces[at] + 1)
        for (OdInt32 k = 0; k < faces[at]; ++k, ++edge) {
          const double length =
              points[faces[at + 1 + k]].distanceTo(points[faces[at + 1 + (k + 1) % faces[at]]]);
          (edges->visibility()[edge] ? visible : hidden) += length;
        }
    };
    hatch->drawInWorld(&draw);
    EXPECT_EQ(log.only({"drawShell"}).size(), 1u) << gradient;
    EXPECT_NEAR(visible, 40.0 + 12.0, 1e-9) << "the square and its island, gradient " << gradient;
    EXPECT_GT(hidden, 0.0) << gradient;
  }
}

}  // namespace
