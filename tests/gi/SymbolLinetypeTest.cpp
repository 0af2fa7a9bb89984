// Symbol linetypes through the symbol linetyper, reached the one way the program reaches them:
// a linetype record whose line-style provider reports the symbol-linetype flag and fills the
// components. Fitting and walking (plain, centred, phased, rigid), the bounds on dense patterns,
// offsets, widths and caps, and symbols recorded once and replayed along strokes.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "gi/OdGiEmptyGeometry.h"
#include "gi/linetypers/OdGiDgLinetyperImpl.h"
#include "gi/linetypers/OdGiDgOffsetCurve.h"
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Checks symbol linetypes by feeding lines, corners and a circle through a linetyper node and
// reading back the points that come out. A test builds strokes and components, registers them as a
// line-style record under a new id, and passes that id to setLinetype, which has the record fill
// the linetyper's traits. Geometry then goes in at the entry point and is collected in the sink as
// pieces in drawing order. Fixture state is shared within a test, so pieces left from an earlier
// step have to be cleared before counting again.
DgLinetypeStroke stroke(double length, OdUInt32 flags = DgLinetypeStroke::kDash) {
  DgLinetypeStroke s;
  s.length = length;
  s.flags = flags;
  return s;
}

// The nominal length is summed from the strokes, so a dash of 2 and a gap of 1 add 3. A test that
// wants another value must overwrite it afterwards, as the continuous case does by setting it to
// 0.
DgLinetypeComponent component(std::vector<DgLinetypeStroke> strokes, OdUInt32 flags = 0) {
  DgLinetypeComponent c;
  c.strokes = std::move(strokes);
  c.flags = flags;
  for (const DgLinetypeStroke& s : c.strokes) c.nominalLength += s.length;
  return c;
}

// The test's line-style provider: a linetype record that reports itself as a symbol linetype
// and fills the symbol linetyper's traits with its components.
class TestLineStyle : public KxTestDrawableBase {
 public:
  DgLinetypeComponents components;
  // Mutable because the const applyTraitsImpl counts its own calls; the stage test reads it to
  // tell a cached linetype from one opened again.
  mutable int asked = 0;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    ++asked;
    // The record can be asked with traits of another kind. The cast is then null and the caller
    // learns the flag alone. Otherwise the traits receive a fresh copy, so later edits of
    // components do not reach a linetype already set.
    if (OdSmartPtr<OdGiDgLinetypeTraits> dg = OdGiDgLinetypeTraits::cast(traits))
      dg->setComponents(std::make_shared<const DgLinetypeComponents>(components));
    return OdGiLinetyper::kSymbolLinetype;
  }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
};

// Owns copies of the points, so a piece can be examined after the drawing call that delivered it
// has returned.
struct Piece {
  std::string kind;
  std::vector<OdGePoint3d> points;
};

// Collects what the node draws, as points.
class PieceSink : public OdGiEmptyGeometry {
 public:
  std::vector<Piece> pieces;
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    pieces.push_back({"polyline", std::vector<OdGePoint3d>(pts, pts + n)});
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*,
                   const OdGeVector3d*) override {
    pieces.push_back({"polygon", std::vector<OdGePoint3d>(pts, pts + n)});
  }
  // The comparison yields 0 or 1, so adding it counts the matching pieces.
  std::size_t count(const std::string& kind) const {
    std::size_t n = 0;
    for (const Piece& p : pieces) n += p.kind == kind;
    return n;
  }
};

class SymbolLinetypeTest : public KxGiModuleTest {
 protected:
  // The drawable classes are registered before the node is created through its class descriptor,
  // and the context gets its drawing before the node is attached to it.
  void SetUp() override {
    KxGiModuleTest::SetUp();
    registered = odgiEnsureDrawableClasses();
    context.gi = &drawing.context;
    OdRxObjectPtr made = OdGiDgLinetyper::desc()->create();
    node = OdGiDgLinetyper::cast(made.get());
    // A fatal failure leaves SetUp before the null node is used. GoogleTest then skips the test
    // body but still runs TearDown.
    ASSERT_FALSE(node.isNull());
    node->attachConveyorContext(&context);
    node->inputSide().attachSource(entry);
    node->outputSide().attachDestination(sink);
  }
  void TearDown() override {
    // The styles and symbols are declared after the node and would be destroyed before it.
    // Releasing the node here ends its use of them, and of the registered classes, while they
    // still exist.
    node.release();
    if (registered) odgiUnregisterDrawableClasses();
    KxGiModuleTest::TearDown();
  }
  // The drawing's table holds a raw pointer to the record, which the styles vector owns through a
  // unique_ptr. The record therefore stays at its address when the vector grows.
  OdDbStub* lineStyle(DgLinetypeComponents components) {
    auto& made = styles.emplace_back(std::make_unique<OdStaticRxObject<TestLineStyle>>());
    made->id = drawing.newId();
    made->components = std::move(components);
    drawing.context.drawables[made->id] = made.get();
    return made->id;
  }
  // The line lies on the x axis, so for a line starting at 0 a point's x is also its distance
  // along the curve. The destination is asked for on each call because setLinetype can relink the
  // entry point straight to the sink.
  void line(double x0, double x1) {
    const OdGePoint3d pts[2] = {{x0, 0, 0}, {x1, 0, 0}};
    entry.destinationSink().drawPolyline(2, pts);
  }

  // Remembers what odgiEnsureDrawableClasses returned, so that TearDown unregisters the classes
  // only when it was true.
  bool registered = false;
  KxTestDrawing drawing;
  KxTraitsConveyorContext context;
  PieceSink sink;
  OdGiConveyorEntryPoint entry;
  OdGiDgLinetyperPtr node;
  std::vector<std::unique_ptr<OdStaticRxObject<TestLineStyle>>> styles;
  std::vector<std::unique_ptr<OdStaticRxObject<KxTestEntity>>> symbols;
};

// Uses a stage and an entry point of its own; from the fixture it borrows the context, the sink
// and the style records, not the node.
TEST_F(SymbolLinetypeTest, TheStageHandsSymbolLinetypesToTheSymbolLinetyper) {
  OdRxObjectPtr made = OdGiLinetypeRedir::desc()->create();
  OdGiLinetypeRedirPtr stage = OdGiLinetypeRedir::cast(made.get());
  OdGiConveyorEntryPoint source;
  stage->attachConveyorContext(&context);
  stage->enableCaching();
  stage->inputSide().attachSource(source);
  stage->outputSide().attachDestination(sink);
  const OdDbStub* none = nullptr;
  (void)none;
  // The pattern repeats every 2, so on a line of 10 the dashes start at 0, 2, 4, 6 and 8 and the
  // last gap ends the line.
  OdDbStub* dashed = lineStyle({component({stroke(1), stroke(1, 0)})});
  EXPECT_EQ(stage->setLinetype(dashed, 1.0, 0.0), OdUInt32(OdGiLinetyper::kSymbolLinetype));
  EXPECT_EQ(stage->activeKind(), 1);
  EXPECT_NO_THROW(stage->dgLinetypeTraits());
  const OdGePoint3d pts[2] = {{0, 0, 0}, {10, 0, 0}};
  source.destinationSink().drawPolyline(2, pts);
  EXPECT_EQ(sink.count("polyline"), 5u) << "five dashes of 1 along 10";
  // Caching: the same linetype again is not opened a second time.
  stage->setLinetype(nullptr, 1.0, 0.0);
  EXPECT_EQ(stage->activeKind(), 0);
  // Comparing addresses proves that no linetyper stands between source and sink, which equal
  // output alone would not show.
  EXPECT_EQ(&source.destinationSink(), &sink) << "continuous passes straight through";
  stage->setLinetype(dashed, 1.0, 0.0);
  EXPECT_EQ(styles[0]->asked, 2) << "once by each linetyper, then from the cache";
}

TEST_F(SymbolLinetypeTest, ALinetypeWithoutComponentsPassesThrough) {
  // The mask tests the continuous bit alone, so other bits in the result do not matter.
  EXPECT_EQ(node->setLinetype(lineStyle({}), 1.0, 0.0) & OdGiLinetyper::kContinuous,
            OdUInt32(OdGiLinetyper::kContinuous));
  EXPECT_EQ(&entry.destinationSink(), &sink);
}

TEST_F(SymbolLinetypeTest, PatternsAreFittedToTheCurve) {
  struct Case {
    const char* what;
    DgLinetypeComponent component;
    double length;
    std::vector<std::pair<double, double>> dashes;  // x ranges drawn
  };
  DgLinetypeComponent phased = component({stroke(1), stroke(1, 0)});
  // With a pattern of 2, a phase of 2.5 lands 0.5 into a dash. That leaves 0.5 of it to draw, a
  // gap up to 1.5, a dash to 2.5, a gap to 3.5, and a last dash cut at 4.
  phased.phase = 2.5;  // skips a dash and a gap, starts inside the second dash
  // On a length of 7 the middle dash runs from 2.5 to 4.5, centred on 3.5. With a gap of 1 on both
  // sides, 1.5 is left for each end dash: 1.5 + 1 + 2 + 1 + 1.5 = 7.
  DgLinetypeComponent centred = component({stroke(2), stroke(1, 0)}, DgLinetypeComponent::kCentred);
  DgLinetypeComponent continuous = component({stroke(3)});
  // Overwrites the 3 that component() summed. The length of 0 is what makes this case continuous,
  // so the curve of 7 comes out as one dash although the stroke is 3 long.
  continuous.nominalLength = 0;
  const std::vector<Case> cases = {
      {"plain: the last dash is cut at the curve's end",
       component({stroke(2), stroke(1, 0)}),
       7,
       {{0, 2}, {3, 5}, {6, 7}}},
      {"shorter than one pattern", component({stroke(2), stroke(1, 0)}), 1.5, {{0, 1.5}}},
      {"distance phase", phased, 4, {{0, 0.5}, {1.5, 2.5}, {3.5, 4}}},
      {"centred: both ends show the first stroke alike",
       centred,
       7,
       {{0, 1.5}, {2.5, 4.5}, {5.5, 7}}},
      {"a continuous component is one dash", continuous, 7, {{0, 7}}},
  };
  for (const Case& c : cases) {
    node->setLinetype(lineStyle({c.component}), 1.0, 0.0);
    sink.pieces.clear();
    line(0, c.length);
    // Must be fatal, since the loop below indexes pieces by the expected count; a mismatch
    // therefore ends the test without trying the remaining cases.
    ASSERT_EQ(sink.pieces.size(), c.dashes.size()) << c.what;
    for (std::size_t i = 0; i < c.dashes.size(); ++i) {
      EXPECT_NEAR(sink.pieces[i].points.front().x, c.dashes[i].first, 1e-9) << c.what << " " << i;
      EXPECT_NEAR(sink.pieces[i].points.back().x, c.dashes[i].second, 1e-9) << c.what << " " << i;
    }
  }
}

TEST_F(SymbolLinetypeTest, DensePatternsAreBoundedAndDrawnSolid) {
  // A linetype scale of 1e-12 on a line of 1000: far more repetitions than any fit may plan.
  node->setLinetype(lineStyle({component({stroke(1), stroke(1, 0)})}), 1e-12, 0.0);
  // The scaled pattern is 2e-12 long, so this line would hold 5e14 repeats. One piece reaching
  // 1000 shows that the pattern was given up and the line still drawn to its end.
  line(0, 1000);
  ASSERT_EQ(sink.pieces.size(), 1u);
  EXPECT_NEAR(sink.pieces[0].points.back().x, 1000, 1e-9);

  // Rigid strokes are walked to the curve's end, yet under the same cap and stroke budget.
  sink.pieces.clear();
  node->setLinetype(
      lineStyle({component({stroke(1e-3, DgLinetypeStroke::kDash | DgLinetypeStroke::kRigid),
                            stroke(1e-3, DgLinetypeStroke::kRigid)})}),
      1.0, 0.0);
  // A pattern of 2e-3 would repeat 5e8 times here, far past the budget, so the last piece has to
  // cover what remains.
  line(0, 1e6);
  EXPECT_LE(sink.pieces.size(), std::size_t(OdGiDgLinetypeApplierImpl::kStrokeBudget));
  EXPECT_NEAR(sink.pieces.back().points.back().x, 1e6, 1e-6) << "the rest is drawn solid";
}

TEST_F(SymbolLinetypeTest, RigidStrokesOnArcsFollowTheChordAndStayFinite) {
  OdGeCircArc3d arc(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, 1.0);
  const double d = 1.0;
  // On a circle of radius r a chord c spans the angle 2 asin(c / 2r), here 2 asin(0.5), about
  // 1.047. The method belongs to the implementation class, hence the unchecked downcast of the
  // applier.
  EXPECT_NEAR(static_cast<OdGiDgLinetypeApplierImpl&>(node->applier()).paramAtChord(arc, 0.0, d),
              2 * std::asin(0.5), 1e-12);
  // A chord of 5 on a diameter of 2 would ask for asin(2.5), which is not a number. The expected
  // answer is the opposite point, at pi, the farthest the circle can offer.
  const double far =
      static_cast<OdGiDgLinetypeApplierImpl&>(node->applier()).paramAtChord(arc, 0.0, 5.0);
  EXPECT_TRUE(std::isfinite(far)) << "a chord longer than the diameter";
  EXPECT_NEAR(far, M_PI, 1e-12);

  // A rigid pattern with strokes longer than the circle's diameter still ends.
  node->setLinetype(
      lineStyle({component({stroke(5, DgLinetypeStroke::kDash | DgLinetypeStroke::kRigid),
                            stroke(5, DgLinetypeStroke::kRigid)})}),
      1.0, 0.0);
  node->setArcsAsCurves(true);
  entry.destinationSink().drawCircle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
  EXPECT_FALSE(sink.pieces.empty());
  for (const Piece& p : sink.pieces)
    for (const OdGePoint3d& q : p.points) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(SymbolLinetypeTest, OffsetPolylinesAreMitredAndKeepTheirVertexCount) {
  const OdGeVector3d n = OdGeVector3d::kZAxis;
  OdGePoint3dArray out;
  // A right-angle corner with a repeated vertex: the mitre lies on the bisector.
  const OdGePoint3dArray corner = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  // A positive distance goes to the left of the direction of travel when seen against the normal.
  // The first leg runs along +x and moves to y = 1, the second along +y and moves to x = 1, so the
  // corner lands at (1, 1).
  odGiDgOffsetPolylinePoints(corner, out, n, 1.0);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_TRUE(out[0].isEqualTo({0, 1, 0}));
  EXPECT_TRUE(out[1].isEqualTo({1, 1, 0}));
  EXPECT_TRUE(out[2].isEqualTo(out[1])) << "a repeat goes where its vertex goes";
  EXPECT_TRUE(out[3].isEqualTo({1, 2, 0}));
  // Doubling back: the vertex where it turns stays.
  const OdGePoint3dArray hairpin = {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  odGiDgOffsetPolylinePoints(hairpin, out, n, 1.0);
  // The two legs have opposite left sides, so their offset lines are parallel and have no crossing
  // to place a mitre at.
  EXPECT_TRUE(out[1].isEqualTo({2, 0, 0}));
  // A counter-clockwise arc offset to its left: a smaller concentric arc.
  const OdGeCircArc3d arc(OdGePoint3d::kOrigin, n, OdGeVector3d::kXAxis, 2.0, 0.0, M_PI);
  // The left of a counter-clockwise arc is towards its centre, so the radius shrinks from 2 to
  // 1.5.
  auto inner = odGiDgComponentOffsetCurve(arc, 0.5, n, 1e-3);
  ASSERT_TRUE(inner);
  EXPECT_NEAR(static_cast<const OdGeCircArc3d&>(*inner).radius(), 1.5, 1e-12);
}

TEST_F(SymbolLinetypeTest, WideStrokesAreBandsWithCaps) {
  DgLinetypeStroke wide = stroke(4);
  wide.widthMode = DgLinetypeStroke::kBoth;
  wide.startWidth = wide.endWidth = 1.0;
  DgLinetypeStroke open = wide;
  open.capMode = 1;
  DgLinetypeStroke round = wide;
  round.capMode = 4;
  DgLinetypeStroke tapered = wide;
  tapered.startWidth = 0.0;
  tapered.endWidth = 2.0;  // no growth flag: drawn without width
  struct Case {
    const char* what;
    DgLinetypeStroke s;
    std::size_t polygons, polylines;
    // Points expected in the first piece, not the sum over all pieces.
    std::size_t points;
  };
  // A butt band has its 4 corners. An arc cap of 8 points includes two of those corners and so
  // adds 6, which makes 4 + 2 * 6 = 16 for both ends.
  const std::vector<Case> cases = {
      {"butt ends: a filled band", wide, 1, 0, 4},
      {"open: two side lines", open, 0, 2, 2},
      {"arc caps of 8 points each side", round, 1, 0, 4 + 2 * 6},
      {"a taper that may not grow has no width", tapered, 0, 1, 2},
  };
  for (const Case& c : cases) {
    DgLinetypeComponent only = component({c.s, stroke(1, 0)});
    node->setLinetype(lineStyle({only}), 1.0, 0.0);
    sink.pieces.clear();
    // As long as the dash itself, so the gap is never reached and the pieces come from this one
    // stroke.
    line(0, 4);
    EXPECT_EQ(sink.count("polygon"), c.polygons) << c.what;
    EXPECT_EQ(sink.count("polyline"), c.polylines) << c.what;
    ASSERT_FALSE(sink.pieces.empty()) << c.what;
    EXPECT_EQ(sink.pieces[0].points.size(), c.points) << c.what;
  }
  // A wide dash that runs past the curve's end is cut square to the curve there.
  DgLinetypeComponent overrun = component({wide, stroke(1, 0)});
  node->setLinetype(lineStyle({overrun}), 1.0, 0.0);
  sink.pieces.clear();
  line(0, 3);
  ASSERT_EQ(sink.count("polygon"), 1u);
  for (const OdGePoint3d& p : sink.pieces[0].points) EXPECT_LE(p.x, 3 + 1e-9);
}

TEST_F(SymbolLinetypeTest, SymbolsAreRecordedOnceAndReplayedAlongStrokes) {
  // The symbol: a short tick across the stroke, in colour 1.
  auto& tick = *symbols.emplace_back(std::make_unique<OdStaticRxObject<KxTestEntity>>());
  tick.id = drawing.newId();
  tick.color.setColorIndex(1);
  int drawn = 0;
  tick.draw = [&drawn](OdGiWorldDraw& wd) {
    ++drawn;
    const OdGePoint3d pts[2] = {{0, -0.5, 0}, {0, 0.5, 0}};
    wd.worldGeometry().drawPolyline(2, pts);
  };
  drawing.context.drawables[tick.id] = &tick;
  DgLinetypeStroke carrier = stroke(2);
  carrier.symbolId = tick.id;
  // Dash and gap make a pattern of 3, so on a line of 9 the dashes, and with them the symbols,
  // start at 0, 3 and 6.
  carrier.symbolPlacement = DgLinetypeStroke::kAtStart;
  node->enableCaching();
  node->setLinetype(lineStyle({component({carrier, stroke(1, 0)})}), 1.0, 0.0);
  // Differs from the symbol's colour 1, so the final check would notice if replaying the ticks
  // left their colour behind.
  context.traits.data.color.setColorIndex(5);
  line(0, 9);
  EXPECT_EQ(drawn, 1) << "recorded once";
  // Three dashes and three ticks, at 0, 3 and 6, across the line.
  std::vector<double> ticks;
  // Ticks run across the line and have the same x at both ends, while the dashes run along x and
  // do not.
  for (const Piece& p : sink.pieces)
    if (p.points.size() == 2 && std::fabs(p.points[0].x - p.points[1].x) < 1e-9)
      ticks.push_back(p.points[0].x);
  ASSERT_EQ(ticks.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ticks[i], 3.0 * i, 1e-9);
  EXPECT_EQ(context.traits.data.color.colorIndex(), 5) << "the entity's colour is back";
}

TEST_F(SymbolLinetypeTest, ASymbolOverTheCurvesEndIsClipped) {
  auto& bar = *symbols.emplace_back(std::make_unique<OdStaticRxObject<KxTestEntity>>());
  bar.id = drawing.newId();
  bar.draw = [](OdGiWorldDraw& wd) {
    // The bar lies at y = 0.2 so that its points can be told from those of the dashes at y = 0.
    const OdGePoint3d pts[2] = {{0, 0.2, 0}, {2, 0.2, 0}};
    wd.worldGeometry().drawPolyline(2, pts);
  };
  drawing.context.drawables[bar.id] = &bar;
  DgLinetypeStroke carrier = stroke(2);
  carrier.symbolId = bar.id;
  carrier.symbolPlacement = DgLinetypeStroke::kAtStart;
  node->setLinetype(lineStyle({component({carrier, stroke(1, 0)})}), 1.0, 0.0);
  line(0, 4);  // the second bar starts at 3 and would reach 5
  // Stays 0 if no bar was drawn, which fails the check below instead of passing unnoticed.
  double furthest = 0;
  for (const Piece& p : sink.pieces)
    for (const OdGePoint3d& q : p.points)
      if (std::fabs(q.y - 0.2) < 1e-9) furthest = std::max(furthest, q.x);
  EXPECT_NEAR(furthest, 4.0, 1e-9);

  // The component holds a copy of the carrier, so the changed flag needs a new component and a new
  // record to take effect.
  carrier.symbolFlags = DgLinetypeStroke::kNeverClipped;
  node->setLinetype(lineStyle({component({carrier, stroke(1, 0)})}), 1.0, 0.0);
  sink.pieces.clear();
  line(0, 4);
  furthest = 0;
  for (const Piece& p : sink.pieces)
    for (const OdGePoint3d& q : p.points)
      if (std::fabs(q.y - 0.2) < 1e-9) furthest = std::max(furthest, q.x);
  // The second bar starts at 3 and is 2 long, so unclipped it passes the line's end at 4 and
  // reaches 5.
  EXPECT_NEAR(furthest, 5.0, 1e-9) << "never clipped";
}

}  // namespace

namespace {

TEST_F(SymbolLinetypeTest, PointSymbolsSitAtTheOriginTheEndAndEachVertexOnce) {
  auto& mark = *symbols.emplace_back(std::make_unique<OdStaticRxObject<KxTestEntity>>());
  mark.id = drawing.newId();
  mark.draw = [](OdGiWorldDraw& wd) {
    // Four points set the mark apart from the two-point dashes, and the first one lies at the
    // symbol's origin, so it gives the place where the mark was put.
    const OdGePoint3d pts[4] = {{0, 0, 0}, {0.2, 0.3, 0}, {0.4, 0, 0}, {0, 0, 0}};
    wd.worldGeometry().drawPolyline(4, pts);
  };
  drawing.context.drawables[mark.id] = &mark;
  std::vector<DgLinetypeStroke> strokes = {stroke(1), stroke(1, 0)};
  for (OdUInt32 where :
       {DgLinetypeStroke::kAtOrigin, DgLinetypeStroke::kAtVertices, DgLinetypeStroke::kAtEnd}) {
    // A stroke of length 0 without the dash flag carries a symbol and adds nothing to the pattern,
    // which stays 2 long.
    DgLinetypeStroke point = stroke(0, 0);
    point.symbolId = mark.id;
    point.symbolFlags = where;
    strokes.push_back(point);
  }
  node->setLinetype(lineStyle({component(strokes, DgLinetypeComponent::kBySegments)}), 1.0, 0.0);
  // Two segments of 4 with one inner vertex at (4, 0). Placing symbols anew on each segment would
  // give more than the three marks expected.
  const OdGePoint3d corner[3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
  entry.destinationSink().drawPolyline(3, corner);
  std::vector<OdGePoint3d> marks;
  for (const Piece& p : sink.pieces)
    if (p.points.size() == 4) marks.push_back(p.points[0]);
  ASSERT_EQ(marks.size(), 3u) << "one each, not one per segment";
  EXPECT_TRUE(marks[0].isEqualTo({0, 0, 0}));
  EXPECT_TRUE(marks[1].isEqualTo({4, 0, 0}));
  EXPECT_TRUE(marks[2].isEqualTo({4, 3, 0})) << "the scale over the divisor before the end";
}

}  // namespace
