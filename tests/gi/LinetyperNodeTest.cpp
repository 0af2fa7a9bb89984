// The linetyper node and the linetype stage in front of it: which linetypes pass geometry
// through, how lines, polylines, polygons, circles and wide polylines come out dashed, the
// linetype cache, embedded texts drawn through the destination, and the stage's routing.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/traits/OdGiLinetypeTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

OdGiLinetypeElement dashElement(double length, OdUInt16 flags = 0) {
  OdGiLinetypeElement e;
  e.length = length;
  e.flags = flags;
  return e;
}

// A linetype record: answers its special bits and hands a linetyper its pattern.
class TestLinetype : public KxTestDrawableBase {
 public:
  std::vector<OdGiLinetypeElement> elements;
  double storedLength = 0.0;
  OdUInt32 bits = 0;
  mutable int asked = 0;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    ++asked;
    if (bits) return bits;
    if (OdGiLinetypeTraits* lt = OdGiLinetypeTraits::cast(traits)) {
      lt->setElements(elements);
      lt->setPatternLength(storedLength);
    }
    return bits;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

class TestTextStyle : public KxTestDrawableBase {
 public:
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (OdGiTextStyleTraits* ts = OdGiTextStyleTraits::cast(traits)) {
      OdGiTextStyle style;
      style.setTextSize(2.0);
      ts->setTextStyle(style);
    }
    return 0;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

class LinetyperNodeTest : public KxGiModuleTest {
 protected:
  void SetUp() override {
    KxGiModuleTest::SetUp();
    // The traits interfaces the records fill are drawable classes.
    registered = odgiEnsureDrawableClasses();
    context.gi = &drawing.context;
    OdRxObjectPtr made = OdGiLinetyper::desc()->create();
    node = OdGiLinetyper::cast(made.get());
    node->attachConveyorContext(&context);
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
  }
  void TearDown() override {
    node.release();
    if (registered) odgiUnregisterDrawableClasses();
    KxGiModuleTest::TearDown();
  }
  OdDbStub* linetype(std::vector<OdGiLinetypeElement> elements, OdUInt32 bits = 0) {
    auto& made = linetypes.emplace_back(std::make_unique<OdStaticRxObject<TestLinetype>>());
    made->id = drawing.newId();
    made->elements = std::move(elements);
    made->bits = bits;
    drawing.context.drawables[made->id] = made.get();
    return made->id;
  }
  OdGiConveyorGeometry& in() { return entry.destinationSink(); }
  int count(const std::string& name) const {
    int n = 0;
    for (const std::string& line : log.lines) n += line.rfind(name + " ", 0) == 0;
    return n;
  }

  bool registered = false;
  KxTestDrawing drawing;
  KxTraitsConveyorContext context;
  KxDrawLog log;
  KxLoggingGeometrySink sink{log};
  OdGiConveyorEntryPoint entry;
  OdGiLinetyperPtr node;
  std::vector<std::unique_ptr<OdStaticRxObject<TestLinetype>>> linetypes;
};

TEST_F(LinetyperNodeTest, LinetypesThatNeedNoDashingPassGeometryThrough) {
  OdDbStub* dashed = linetype({dashElement(1), dashElement(-1)});
  struct Case {
    const char* what;
    OdDbStub* id;
    double minimum;
    OdUInt32 flags;
  };
  const Case cases[] = {
      {"no linetype", nullptr, 0.0, OdGiLinetyper::kContinuous},
      {"a record that cannot be opened", drawing.newId(), 0.0, OdGiLinetyper::kContinuous},
      {"an empty pattern", linetype({}), 0.0, OdGiLinetyper::kContinuous},
      {"ByLayer", linetype({}, OdGiLinetyper::kByLayer), 0.0, OdGiLinetyper::kByLayer},
      {"ByBlock", linetype({}, OdGiLinetyper::kByBlock), 0.0, OdGiLinetyper::kByBlock},
      {"too small to see", dashed, 3.0, OdGiLinetyper::kTooSmall},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(node->setLinetype(c.id, 1.0, c.minimum) & ~OdGiLinetyper::kTooSmall,
              c.flags & ~OdGiLinetyper::kTooSmall)
        << c.what;
    EXPECT_EQ(&entry.destinationSink(), &sink) << c.what;
    EXPECT_EQ(node->optionalGeometry(), nullptr) << c.what;
  }
  EXPECT_EQ(node->setLinetype(dashed, 1.0, 0.0), 0u);
  EXPECT_EQ(&entry.destinationSink(), node->optionalGeometry());
  node->disable();
  EXPECT_EQ(&entry.destinationSink(), &sink) << "disabled";
  node->enable();
  EXPECT_EQ(&entry.destinationSink(), node->optionalGeometry());
}

TEST_F(LinetyperNodeTest, LinesAndPolylinesAreDashedAcrossTheirVertices) {
  node->setLinetype(linetype({dashElement(1), dashElement(-1)}), 1.0, 0.0);
  const OdGePoint3d shortLine[2] = {{0, 0, 0}, {1.5, 0, 0}};
  in().drawPolyline(2, shortLine);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "drawPolyline 2 (0,0,0) (1.5,0,0)") << "shorter than the pattern: whole";

  log.lines.clear();
  const OdGePoint3d line[2] = {{0, 0, 0}, {10.5, 0, 0}};
  in().drawPolyline(2, line);
  EXPECT_EQ(count("drawPolyline"), 6) << "centred: five repetitions and the closing dash";

  // A corner inside a dash: the dash follows the corner as one three-point piece.
  log.lines.clear();
  const OdGePoint3d corner[3] = {{0, 0, 0}, {2.5, 0, 0}, {2.5, 2.5, 0}};
  in().drawPolyline(3, corner);
  bool bent = false;
  for (const std::string& l : log.lines) bent |= l.find("drawPolyline 3 ") == 0;
  EXPECT_TRUE(bent);

  // Dots only: a segment shorter than the pattern gets a dot at each end.
  node->setLinetype(linetype({dashElement(0), dashElement(-5)}), 1.0, 0.0);
  log.lines.clear();
  in().drawPolyline(2, shortLine);
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"drawPolyline 1 (0,0,0)", "drawPolyline 1 (1.5,0,0)"}));
}

TEST_F(LinetyperNodeTest, FilledPolygonsPassAndOutlinesAreDashedClosed) {
  node->setLinetype(linetype({dashElement(1), dashElement(-1)}), 1.0, 0.0);
  const OdGePoint3d square[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  context.traits.data.fillType = kOdGiFillAlways;
  in().drawPolygon(4, square);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("drawPolygon 4", 0), 0u);
  context.traits.data.fillType = kOdGiFillNever;
  log.lines.clear();
  in().drawPolygon(4, square);
  EXPECT_EQ(count("drawPolygon"), 0);
  EXPECT_EQ(count("drawPolyline"), 9) << "16 units centred: eight dashes and the closing one";
}

TEST_F(LinetyperNodeTest, CirclesAreFittedAsTessellatedOrAsArcs) {
  const OdGiDeviation* none = nullptr;
  node->setDeviation(none);
  node->useFixedDeviations(OdArray<double>{0.001, 0.001, 0.001, 0.001, 0.001});
  node->setLinetype(linetype({dashElement(0.5), dashElement(-0.5)}), 1.0, 0.0);
  node->setArcsAsCurves(true);
  in().drawCircle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
  EXPECT_EQ(count("drawCircularArc"), 6) << "2pi fitted with six repetitions";
  log.lines.clear();
  node->setArcsAsCurves(false);
  in().drawCircle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
  EXPECT_EQ(count("drawPolyline"), 6) << "the tessellated circle fitted alike";
}

TEST_F(LinetyperNodeTest, CachingOpensEachLinetypeOnce) {
  OdDbStub* id = linetype({dashElement(1), dashElement(-1)});
  node->enableCaching();
  node->setLinetype(id, 1.0, 0.0);
  node->setLinetype(nullptr, 1.0, 0.0);
  node->setLinetype(id, 2.0, 0.0);
  EXPECT_EQ(linetypes.back()->asked, 1);
  EXPECT_EQ(&entry.destinationSink(), node->optionalGeometry());
  node->clearCache();
  node->setLinetype(id, 2.0, 0.0);
  EXPECT_EQ(linetypes.back()->asked, 2);
}

TEST_F(LinetyperNodeTest, WidePolylinesGetFilledDashesAsWideAsThePolyline) {
  node->setLinetype(linetype({dashElement(1), dashElement(-1)}), 1.0, 0.0);
  OdGiRPlPlineProc pline;
  OdGiRPlPlineProc::Segment s;
  s.type = OdGiPolyline::kLine;
  s.start = OdGePoint2d(0, 0);
  s.end = OdGePoint2d(4, 0);
  s.startWidth = 0.0;
  s.endWidth = 1.0;
  pline.segments = {s, s};
  pline.segments[1].type = OdGiPolyline::kPoint;
  pline.segmentWidths = true;
  in().plineProc(pline);
  ASSERT_EQ(count("drawPolygon"), 3);
  // The dashes widen along the taper: the last is the widest.
  EXPECT_EQ(log.lines.back(),
            "drawPolygon 4 (3.5,0.4375,0) (4,0.5,0) (4,-0.5,0) (3.5,-0.4375,0) n=(0,0,1)");
}

// Six straight half-unit segments against a two-unit pattern: alone each segment is shorter
// than the pattern and drawn whole; with linetype generation the pattern runs on through the
// vertices and leaves its gaps.
TEST_F(LinetyperNodeTest, LinetypeGenerationRunsThePatternThroughStraightVertices) {
  node->setLinetype(linetype({dashElement(1), dashElement(-1)}), 1.0, 0.0);
  OdGiRPlPlineProc pline;
  for (int i = 0; i < 6; ++i) {
    OdGiRPlPlineProc::Segment s;
    s.type = OdGiPolyline::kLine;
    s.start = OdGePoint2d(0.5 * i, 0);
    s.end = OdGePoint2d(0.5 * (i + 1), 0);
    pline.segments.push_back(s);
  }
  pline.segments.push_back(pline.segments.back());
  pline.segments.back().type = OdGiPolyline::kPoint;
  in().plineProc(pline);
  EXPECT_EQ(count("drawPolyline"), 6) << "each segment restarts the pattern";
  EXPECT_EQ(log.lines[3], "drawPolyline 2 (1.5,0,0) (2,0,0) n=(0,0,1)") << "drawn whole";

  pline.plinegen = true;
  log.lines.clear();
  in().plineProc(pline);
  // Two dashes, [0, 1] and [2, 3], each bending through the vertices inside it.
  ASSERT_EQ(count("drawPolyline"), 2);
  const auto spans = [](const std::string& line, const char* from, const char* to) {
    const std::string tail = std::string(to) + " n=(0,0,1)";
    return line.find(std::string(" ") + from + " ") != std::string::npos &&
           line.size() > tail.size() &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
  };
  EXPECT_TRUE(spans(log.lines[0], "(0,0,0)", "(1,0,0)")) << log.lines[0];
  EXPECT_TRUE(spans(log.lines[1], "(2,0,0)", "(3,0,0)")) << log.lines[1];
}

// Coincident points have nothing to run along: they are a dot, with linetype generation too.
TEST_F(LinetyperNodeTest, CoincidentPointsAreADotWithOrWithoutLinetypeGeneration) {
  node->setLinetype(linetype({dashElement(1), dashElement(-1)}), 1.0, 0.0);
  OdGiRPlPlineProc pline;
  OdGiRPlPlineProc::Segment s;
  s.type = OdGiPolyline::kCoincident;
  s.start = s.end = OdGePoint2d(2, 3);
  pline.segments = {s, s};
  for (const bool plinegen : {false, true}) {
    pline.plinegen = plinegen;
    log.lines.clear();
    in().plineProc(pline);
    EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 1 (2,3,0) n=(0,0,1)"}) << plinegen;
  }
}

// Wide polylines walked as one run: every piece of a dash, on either side of a vertex, is an
// outline as wide as its own segment there, and the pattern runs on through the vertices.
// Each outline of 2n points pairs point i with point 2n-1-i across the centre line; the pair's
// distance is the width at its midpoint. Thin dashes and dots (lines across) are measured too.
TEST_F(LinetyperNodeTest, WideDashesOfARunAreAsWideAsEachSegment) {
  struct Vertex {
    double x, y, bulge = 0, startWidth = 0, endWidth = 0;
  };
  struct Case {
    const char* what;
    std::vector<Vertex> vertices;
    double constantWidth;
    bool plinegen;
    std::vector<OdGiLinetypeElement> pattern;
    std::function<double(double x, double y)> widthAt;
    double drawnLength;  // of every dash's centre line; < 0: not checked
    int thinDashes, dots;
  };
  const auto dashGap = [](double dash, double gap) {
    return std::vector<OdGiLinetypeElement>{dashElement(dash), dashElement(-gap)};
  };
  const auto constant = [](double w) { return [w](double, double) { return w; }; };
  const std::vector<Vertex> corner = {{0, 0}, {1.5, 0}, {1.5, 1.5}};
  const std::vector<Vertex> arcs = {{0, 0, 0.5}, {2, 0, 0.5}, {4, 0}};
  // The half circle bulges below the axis, between x 2 and 4.
  const std::vector<Vertex> lineArcLine = {
      {0, 0, 0, 0.2, 0.2}, {2, 0, 1, 0.6, 0.6}, {4, 0, 0, 0.2, 0.2}, {4, -2, 0, 0.2, 0.2}};
  const auto onHalfCircle = [](double x, double y) { return y < -1e-6 && x < 4 - 1e-6; };
  const std::vector<Vertex> tapers = {{0, 0, 0, 0, 0.3}, {1.5, 0, 0, 0.3, 0.6}, {1.5, 1.5}};
  const std::vector<Vertex> wideThenThin = {{0, 0, 0, 0.4, 0.4}, {2, 0}, {2, 3}};
  const std::vector<OdGiLinetypeElement> dotEvery = {dashElement(0), dashElement(-0.5)};
  const Case cases[] = {
      // A 2-unit dash over the corner at 1.5: alone, each segment would be drawn whole (3).
      {"straight corner, linetype generation", corner, 0.2, true, dashGap(2, 1), constant(0.2), 2.0,
       0, 0},
      {"arcs meeting at a vertex", arcs, 0.2, false, dashGap(2, 0.25), constant(0.2), -1, 0, 0},
      {"a line into a half circle, on into a line", lineArcLine, 0, false, dashGap(1.5, 0.5),
       [&](double x, double y) { return onHalfCircle(x, y) ? 0.6 : 0.2; }, -1, 0, 0},
      {"tapers through a corner, linetype generation", tapers, 0, true, dashGap(2, 1),
       [](double x, double y) { return 0.2 * (x + y); }, 2.0, 0, 0},
      {"a segment of width 0 after a wide one", wideThenThin, 0, true, dashGap(1, 0.5),
       [](double, double y) { return y > 1e-6 ? 0.0 : 0.4; }, -1, 3, 0},
      // The dot at 1.5 lies on the vertex, between the run's two copies of it.
      {"dots on a vertex", corner, 0.2, true, dotEvery, constant(0.2), -1, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    node->setLinetype(linetype(c.pattern), 1.0, 0.0);
    OdGiRPlPlineProc pline;
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      const Vertex& v = c.vertices[i];
      const Vertex& next = c.vertices[(i + 1) % c.vertices.size()];
      OdGiRPlPlineProc::Segment s;
      s.type = v.bulge != 0 ? OdGiPolyline::kArc : OdGiPolyline::kLine;
      s.start = OdGePoint2d(v.x, v.y);
      s.end = OdGePoint2d(next.x, next.y);
      s.bulge = v.bulge;
      s.startWidth = v.startWidth;
      s.endWidth = v.endWidth;
      pline.segments.push_back(s);
    }
    pline.constantWidth = c.constantWidth;
    pline.segmentWidths = c.constantWidth == 0;
    pline.plinegen = c.plinegen;
    log.lines.clear();
    in().plineProc(pline);

    double drawn = 0;
    int outlines = 0, thin = 0, dots = 0;
    for (const std::string& line : log.lines) {
      std::istringstream in(line);
      std::string kind;
      int n = 0;
      in >> kind >> n;
      std::vector<OdGePoint3d> p(n);
      char ch = 0;
      for (OdGePoint3d& q : p) in >> ch >> q.x >> ch >> q.y >> ch >> q.z >> ch;
      ASSERT_FALSE(in.fail()) << line;
      // A vertex belongs to the segments on both of its sides: a width is looked up a little
      // way from the point into its own piece.
      OdGePoint3d centroid;
      for (const OdGePoint3d& q : p) centroid += q.asVector() / n;
      const auto widthAt = [&](const OdGePoint3d& q) {
        const OdGePoint3d inside = q + (centroid - q) * 1e-4;
        return c.widthAt(inside.x, inside.y);
      };
      if (kind == "drawPolygon") {
        ASSERT_EQ(n % 2, 0) << line;
        ++outlines;
        for (int i = 0; i < n / 2; ++i) {
          const OdGePoint3d mid = p[i] + (p[n - 1 - i] - p[i]) / 2;
          EXPECT_NEAR(p[i].distanceTo(p[n - 1 - i]), widthAt(mid), 1e-4) << line;
          if (i > 0) drawn += mid.distanceTo(p[i - 1] + (p[n - i] - p[i - 1]) / 2);
        }
      } else if (kind == "drawPolyline" && c.dots > 0) {
        ASSERT_EQ(n, 2) << line;
        ++dots;
        EXPECT_NEAR(p[0].distanceTo(p[1]), c.widthAt(centroid.x, centroid.y), 1e-4) << line;
      } else if (kind == "drawPolyline") {
        ++thin;
        for (int i = 1; i < n; ++i) drawn += p[i].distanceTo(p[i - 1]);
        EXPECT_EQ(c.widthAt(centroid.x, centroid.y), 0.0) << line;
      }
    }
    EXPECT_GT(outlines + dots, 0);
    if (c.drawnLength >= 0) {
      EXPECT_NEAR(drawn, c.drawnLength, 1e-4);
    }
    EXPECT_EQ(thin, c.thinDashes);
    EXPECT_EQ(dots, c.dots);
  }
}

TEST_F(LinetyperNodeTest, EmbeddedTextsGoToTheDestinationAlongTheCurve) {
  auto owner = std::make_unique<OdStaticRxObject<TestTextStyle>>();
  auto& style = *owner;
  style.id = drawing.newId();
  drawing.context.drawables[style.id] = &style;
  OdGiLinetypeElement text = dashElement(-1, OdGiLinetypeElement::kText);
  text.text = OdString(u"GAS");
  text.shapeScale = 0.5;
  text.offset = OdGeVector2d(0.0, -0.25);
  text.styleId = style.id;
  node->setLinetype(linetype({dashElement(1), text}), 1.0, 0.0);
  const OdGePoint3d vertical[2] = {{0, 0, 0}, {0, 4, 0}};
  in().drawPolyline(2, vertical, &OdGeVector3d::kZAxis);
  ASSERT_EQ(count("drawText"), 2);
  // Anchored where the text's gap ends (1.5, centred), turned along the line (up the y axis),
  // offset to its right side and sized by the style's height times the element's scale.
  bool found = false;
  for (const std::string& l : log.lines)
    found |= l.rfind("drawText (0.25,1.5,0) u=(0,1,0) v=(-1,0,0) \"GAS\"", 0) == 0;
  EXPECT_TRUE(found) << log.lines[1];
}

// The element's rotation turns the text from the curve's direction, or from the world X axis
// when the rotation is absolute; the offset still runs along and across the curve.
TEST_F(LinetyperNodeTest, EmbeddedTextsTurnFromTheCurveOrFromTheWorldXAxis) {
  auto owner = std::make_unique<OdStaticRxObject<TestTextStyle>>();
  owner->id = drawing.newId();
  drawing.context.drawables[owner->id] = owner.get();
  struct Case {
    const char* what;
    OdUInt16 flags;
    double rotation;
    OdGeVector3d u;
  };
  const double quarter = 1.5707963267948966;
  const Case cases[] = {
      {"relative, not turned", 0, 0.0, {0, 1, 0}},
      {"relative, a quarter turn", 0, quarter, {-1, 0, 0}},
      {"absolute, not turned", OdGiLinetypeElement::kAbsoluteRotation, 0.0, {1, 0, 0}},
      {"absolute, a quarter turn", OdGiLinetypeElement::kAbsoluteRotation, quarter, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGiLinetypeElement text = dashElement(-1, OdGiLinetypeElement::kText | c.flags);
    text.text = OdString(u"GAS");
    text.shapeScale = 0.5;
    text.rotation = c.rotation;
    text.offset = OdGeVector2d(0.0, -0.25);
    text.styleId = owner->id;
    node->setLinetype(linetype({dashElement(1), text}), 1.0, 0.0);
    log.lines.clear();
    const OdGePoint3d vertical[2] = {{0, 0, 0}, {0, 4, 0}};
    in().drawPolyline(2, vertical, &OdGeVector3d::kZAxis);
    ASSERT_EQ(count("drawText"), 2);
    const std::string& line = *std::find_if(log.lines.begin(), log.lines.end(),
                                            [](auto& l) { return l.rfind("drawText", 0) == 0; });
    OdGePoint3d p;
    OdGeVector3d u, v;
    std::istringstream read(line.substr(std::string("drawText ").size()));
    char ch = 0;
    read >> ch >> p.x >> ch >> p.y >> ch >> p.z >> ch >> ch >> ch >> ch >> u.x >> ch >> u.y >> ch >>
        u.z >> ch >> ch >> ch >> ch >> v.x >> ch >> v.y >> ch >> v.z;
    ASSERT_FALSE(read.fail()) << line;
    // The first text's gap ends at 1.5 (centred); its offset lies to the line's right side.
    EXPECT_NEAR(p.distanceTo(OdGePoint3d(0.25, 1.5, 0)), 0.0, 1e-9) << line;
    EXPECT_NEAR((u - c.u).length(), 0.0, 1e-9) << line;
    EXPECT_NEAR((v - OdGeVector3d::kZAxis.crossProduct(c.u)).length(), 0.0, 1e-9) << line;
  }
}

TEST_F(LinetyperNodeTest, TheStageRoutesToTheActiveLinetyper) {
  OdRxObjectPtr made = OdGiLinetypeRedir::desc()->create();
  OdGiLinetypeRedirPtr stage = OdGiLinetypeRedir::cast(made.get());
  OdGiConveyorEntryPoint source;
  stage->attachConveyorContext(&context);
  stage->inputSide().attachSource(source);
  stage->outputSide().attachDestination(sink);
  EXPECT_EQ(&source.destinationSink(), &sink) << "continuous at first";
  EXPECT_EQ(stage->setLinetype(linetype({dashElement(1), dashElement(-1)}), 1.0, 0.0), 0u);
  EXPECT_EQ(&source.destinationSink(), stage->sourcesGeometry());
  ASSERT_NE(stage->sourcesGeometry(), nullptr);
  stage->setLinetype(nullptr, 1.0, 0.0);
  EXPECT_EQ(&source.destinationSink(), &sink);
  EXPECT_EQ(stage->activeKind(), 0);
  try {
    stage->dgLinetypeTraits();
    FAIL() << "no symbol linetyper exists";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNullObjectPointer);
  }
  // A symbol linetype whose provider filled no components: the symbol linetyper, made now,
  // draws it continuous.
  EXPECT_TRUE(stage->setLinetype(linetype({}, OdGiLinetyper::kSymbolLinetype), 1.0, 0.0) &
              OdGiLinetyper::kContinuous);
  EXPECT_EQ(stage->activeKind(), 1);
  EXPECT_EQ(&source.destinationSink(), &sink);
  stage->inputSide().detachSource(source);
  EXPECT_EQ(&source.destinationSink(), &OdGiEmptyGeometry::kind());
}

}  // namespace
