// The linetyper node and the linetype stage in front of it: which linetypes pass geometry
// through, how lines, polylines, polygons, circles and wide polylines come out dashed, the
// linetype cache, embedded texts drawn through the destination, and the stage's routing.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gi/OdGiLinetypeTraits.h"
#include "gi/OdGiStoredPolyline.h"
#include "gi/OdGiTextStyle.h"
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"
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

  // A wide polyline keeps the segment walk, flag or not.
  pline.constantWidth = 0.2;
  const auto wideDrawing = [&](bool plinegen) {
    pline.plinegen = plinegen;
    log.lines.clear();
    in().plineProc(pline);
    return log.lines;
  };
  EXPECT_EQ(wideDrawing(true), wideDrawing(false));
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
