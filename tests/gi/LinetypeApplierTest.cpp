// The pattern rules of the linetype applier: centred and fitted layouts, curves too short for a
// repetition, patterns too dense to show, dots, embedded texts, repairs of patterns that draw
// nothing, aborts, and the bounds that keep a hostile pattern from producing dashes without end.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>
#include "gi/linetypers/OdGiLinetypeApplier.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeLinearEnt3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GiModuleTest.h"

namespace {

// What a walk produced, in order: "dash a b", "dot t" or "shape t".
struct SegmentRecorder : OdGiLinetypeApplier::SegTaker {
  struct Item {
    char kind;  // 'd' dash, '.' dot, 's' shape
    double from, to;
  };
  std::vector<Item> items;
  bool abortAlways = false;
  void takeDot(double t) override { items.push_back({'.', t, t}); }
  void takeDash(double a, double b) override { items.push_back({'d', a, b}); }
  void takeShape(double t, const OdGiLinetypeElement&) override { items.push_back({'s', t, t}); }
  bool isAborted() const override { return abortAlways; }
  int count(char kind) const {
    int n = 0;
    for (const Item& i : items) n += i.kind == kind;
    return n;
  }
};

OdGiLinetypeElement el(double length, OdUInt16 flags = 0) {
  OdGiLinetypeElement e;
  e.length = length;
  e.flags = flags;
  return e;
}

OdGiLinetype pattern(std::vector<OdGiLinetypeElement> elements, double storedLength = 0.0) {
  OdGiLinetype linetype;
  linetype.setDashes(std::move(elements));
  if (storedLength != 0.0) linetype.setPatternLength(storedLength);
  return linetype;
}

class LinetypeApplierTest : public KxGiModuleTest {
 protected:
  OdGiLinetypeApplierPtr applier() {
    OdRxObjectPtr made = OdGiLinetypeApplier::desc()->create();
    return OdGiLinetypeApplier::cast(made.get());
  }
  // Walks a straight segment of the given length along x (the parameter is the distance).
  SegmentRecorder walkLine(const OdGiLinetype& linetype, double length, int fit, double scale = 1.0,
                    bool* produced = nullptr) {
    OdGiLinetypeApplierPtr a = applier();
    a->setLinetype(linetype, scale);
    OdGeLineSeg3d line(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
    line.setInterval(OdGeInterval(0.0, length));
    SegmentRecorder r;
    const bool result = a->applyToCurve(&line, &r, fit);
    if (produced) *produced = result;
    return r;
  }
};

TEST_F(LinetypeApplierTest, CentredLayoutSplitsTheLeftoverIntoEqualEndDashes) {
  const SegmentRecorder r = walkLine(pattern({el(0.5), el(-0.25)}), 10.0, OdGiLinetypeApplier::kCentre);
  ASSERT_EQ(r.items.size(), 14u);
  EXPECT_NEAR(r.items.front().from, 0.0, 1e-9);
  EXPECT_NEAR(r.items.front().to, 0.375, 1e-9);
  for (std::size_t i = 1; i + 1 < r.items.size(); ++i) {
    EXPECT_EQ(r.items[i].kind, 'd');
    EXPECT_NEAR(r.items[i].from, 0.625 + 0.75 * double(i - 1), 1e-9);
    EXPECT_NEAR(r.items[i].to - r.items[i].from, 0.5, 1e-9);
  }
  EXPECT_NEAR(r.items.back().from, 9.625, 1e-9);
  EXPECT_NEAR(r.items.back().to, 10.0, 1e-9);
}

TEST_F(LinetypeApplierTest, FittedLayoutStretchesEveryElementAndDrawsNoTail) {
  const SegmentRecorder r = walkLine(pattern({el(0.5), el(-0.25)}), 10.0, OdGiLinetypeApplier::kFitAlways);
  ASSERT_EQ(r.items.size(), 13u);
  const double stretch = 10.0 / 9.75;
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    EXPECT_NEAR(r.items[i].from, 0.75 * stretch * double(i), 1e-9);
    EXPECT_NEAR(r.items[i].to - r.items[i].from, 0.5 * stretch, 1e-9);
  }
}

TEST_F(LinetypeApplierTest, DotsCentredEndOnBothEndsWithEqualEndGaps) {
  const SegmentRecorder r = walkLine(pattern({el(0.0), el(-0.25)}), 1.1, OdGiLinetypeApplier::kCentre);
  const std::vector<double> expected = {0.0, 0.3, 0.55, 0.8, 1.1};
  ASSERT_EQ(r.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.items[i].kind, '.');
    EXPECT_NEAR(r.items[i].from, expected[i], 1e-9);
  }
}

TEST_F(LinetypeApplierTest, TwoElementsOnAClosedCurveRepeatTwice) {
  // Circumference 1.2 times the pattern: fitted (closed), one repetition becomes two.
  const double g = 2 * std::numbers::pi / 1.2;
  OdGiLinetypeApplierPtr a = applier();
  a->setLinetype(pattern({el(g / 2), el(-g / 2)}), 1.0);
  const OdGeCircArc3d circle(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, 1.0);
  SegmentRecorder r;
  a->applyToCurve(&circle, &r, OdGiLinetypeApplier::kFitWhenClosed);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_NEAR(r.items[0].to - r.items[0].from, std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(r.items[1].from, std::numbers::pi, 1e-6);
}

TEST_F(LinetypeApplierTest, PlansThatFailDrawSolidOrNothing) {
  struct Case {
    const char* what;
    OdGiLinetype linetype;
    double length;
    double scale;
    int dashes, dots;
    bool produced;
  };
  const Case cases[] = {
      {"curve shorter than one repetition", pattern({el(5), el(-5)}), 3.0, 1.0, 1, 0, true},
      {"shorter, only dots and gaps", pattern({el(0), el(-5)}), 3.0, 1.0, 0, 0, false},
      {"more than 10000 repetitions", pattern({el(1e-3), el(-1e-3)}), 100.0, 1.0, 1, 0, true},
      {"a scale of 1e-12 (LTSCALE)", pattern({el(0.5), el(-0.25)}), 10.0, 1e-12, 1, 0, true},
      {"no breaks at all", pattern({el(1), el(2)}), 10.0, 1.0, 1, 0, true},
      {"parameter range below 1e-10", pattern({el(1), el(-1)}), 1e-11, 1.0, 0, 1, true},
  };
  for (const Case& c : cases) {
    bool produced = false;
    const SegmentRecorder r =
        walkLine(c.linetype, c.length, OdGiLinetypeApplier::kCentre, c.scale, &produced);
    EXPECT_EQ(r.count('d'), c.dashes) << c.what;
    EXPECT_EQ(r.count('.'), c.dots) << c.what;
    EXPECT_EQ(produced, c.produced) << c.what;
    if (c.dashes == 1) {
      EXPECT_EQ(r.items[0].from, 0.0) << c.what;
      EXPECT_EQ(r.items[0].to, c.length) << c.what;
    }
  }
}

TEST_F(LinetypeApplierTest, ADotRightAfterADashIsSuppressed) {
  // dash, dot, gap, dot, gap: the first dot repeats the dash's end, the second stands alone.
  const SegmentRecorder r = walkLine(pattern({el(1), el(0), el(-1), el(0), el(-1)}), 3.0,
                              OdGiLinetypeApplier::kFitAlways);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].kind, 'd');
  EXPECT_EQ(r.items[1].kind, '.');
  EXPECT_NEAR(r.items[1].from, 2.0, 1e-9);
}

TEST_F(LinetypeApplierTest, ShapesAreAnchoredWhereTheirElementEndsAndNotPastTheCurve) {
  OdGiLinetypeElement text = el(-1, OdGiLinetypeElement::kText);
  text.shapeScale = 0.5;
  text.offset = OdGeVector2d(0.25, 0.5);
  OdGiLinetypeApplierPtr a = applier();
  a->setLinetype(pattern({el(1), text}), 2.0);
  struct ShapeTaker : SegmentRecorder {
    std::vector<OdGiLinetypeElement> shapes;
    void takeShape(double t, const OdGiLinetypeElement& e) override {
      SegmentRecorder::takeShape(t, e);
      shapes.push_back(e);
    }
  } r;
  OdGeLineSeg3d line(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
  line.setInterval(OdGeInterval(0.0, 8.0));
  a->applyToCurve(&line, &r, OdGiLinetypeApplier::kFitAlways);
  ASSERT_EQ(r.count('s'), 2);
  EXPECT_NEAR(r.items[1].from, 4.0, 1e-9) << "after the first dash and its gap";
  EXPECT_DOUBLE_EQ(r.shapes[0].shapeScale, 1.0) << "scaled with the pattern";
  EXPECT_DOUBLE_EQ(r.shapes[0].offset.y, 1.0);

  // Centred on 5 units: the second gap would end past the end; its text is not sent.
  SegmentRecorder centred;
  line.setInterval(OdGeInterval(0.0, 5.0));
  a->applyToCurve(&line, &centred, OdGiLinetypeApplier::kCentre);
  for (const SegmentRecorder::Item& item : centred.items)
    if (item.kind == 's') {
      EXPECT_LE(item.from, 5.0);
    }
}

TEST_F(LinetypeApplierTest, PatternsThatDrawNothingAreRepairedWithADot) {
  OdGiLinetypeApplierPtr a = applier();
  OdGiLinetype repaired;
  a->setLinetype(pattern({el(-1), el(-2)}), 1.0);
  a->getLinetype(repaired);
  ASSERT_EQ(repaired.dashes().size(), 3u);
  EXPECT_EQ(repaired.dashes()[0].length, 0.0);
  EXPECT_DOUBLE_EQ(repaired.patternLength(), 3.0);
  a->setLinetype(pattern({}), 1.0);
  a->getLinetype(repaired);
  ASSERT_EQ(repaired.dashes().size(), 1u);
  a->setLinetypeAsIs(pattern({el(-1)}), 1.0);
  a->getLinetype(repaired);
  EXPECT_EQ(repaired.dashes().size(), 1u) << "as is: no repair";
}

// Texts or shapes on zero-length elements, with a stored length: one repeat every stored length,
// in both layouts, instead of every repeat on the curve's start (or an index error).
TEST_F(LinetypeApplierTest, MarksAloneRepeatAtTheirStoredLength) {
  const auto shapesAt = [](const SegmentRecorder& r) {
    std::vector<double> at;
    for (const SegmentRecorder::Item& item : r.items)
      if (item.kind == 's') at.push_back(item.from);
    return at;
  };
  const std::vector<double> everyFive = {0.0, 5.0, 10.0, 15.0};
  const OdGiLinetype text = pattern({el(0, OdGiLinetypeElement::kText)}, 5.0);
  const OdGiLinetype shape = pattern({el(0, OdGiLinetypeElement::kShape)}, 5.0);
  for (const int fit : {int(OdGiLinetypeApplier::kCentre), int(OdGiLinetypeApplier::kFitAlways)}) {
    SegmentRecorder r;
    ASSERT_NO_THROW(r = walkLine(text, 20.0, fit)) << "fit " << fit;
    EXPECT_EQ(shapesAt(r), everyFive) << "fit " << fit;
    EXPECT_EQ(shapesAt(walkLine(shape, 20.0, fit)), everyFive) << "fit " << fit;
  }
  // A pattern of plain dots, or one that moves along the curve, keeps its rules.
  bool produced = true;
  EXPECT_TRUE(walkLine(pattern({el(0)}, 5.0), 20.0, OdGiLinetypeApplier::kCentre, 1.0, &produced)
                  .items.empty());
  EXPECT_FALSE(produced);
  OdGiLinetypeApplierPtr a = applier();
  OdGiLinetype kept;
  a->setLinetype(pattern({el(0, OdGiLinetypeElement::kText), el(-1)}, 5.0), 1.0);
  a->getLinetype(kept);
  EXPECT_EQ(kept.dashes().size(), 2u) << "a pattern that moves gets no gap";
}

TEST_F(LinetypeApplierTest, ErrorsAndAborts) {
  OdGiLinetypeApplierPtr a = applier();
  a->setLinetype(pattern({el(0.1), el(-0.1)}), 1.0);
  const OdGeLine3d unbounded(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
  SegmentRecorder r;
  try {
    a->applyToCurve(&unbounded, &r, 0);
    FAIL() << "an unbounded curve is refused";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDegenerateGeometry);
  }
  EXPECT_TRUE(r.items.empty());

  SegmentRecorder aborting;
  aborting.abortAlways = true;
  OdGeLineSeg3d line(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
  line.setInterval(OdGeInterval(0.0, 100.0));
  a->applyToCurve(&line, &aborting, OdGiLinetypeApplier::kFitAlways);
  EXPECT_EQ(aborting.items.size(), 5u) << "nine elements: five dashes and four gaps";

  // A lone dot with text and a stored length asks the centred layout for a second element.
  a->setLinetypeAsIs(pattern({el(0, OdGiLinetypeElement::kText)}, 1.0), 1.0);
  EXPECT_THROW(a->applyToCurve(&line, &r, OdGiLinetypeApplier::kCentre), OdError);
}

TEST_F(LinetypeApplierTest, HostilePatternsEndInBoundedOutput) {
  // A stored length far above the elements' sum: each pass covers a sliver of the curve.
  const SegmentRecorder slivers =
      walkLine(pattern({el(1e-4), el(-1e-4)}, 1000.0), 1e5, OdGiLinetypeApplier::kFitAlways);
  EXPECT_LE(slivers.items.size(), std::size_t(OdGiLinetypeApplierImpl::kDashBudget) + 1);
  ASSERT_FALSE(slivers.items.empty());
  EXPECT_EQ(slivers.items.back().kind, 'd');
  EXPECT_DOUBLE_EQ(slivers.items.back().to, 1e5) << "the rest drawn solid";

  // Dots only, with a stored length, taken as they are: the walk never advances and must
  // still end.
  OdGiLinetypeApplierPtr still = applier();
  still->setLinetypeAsIs(pattern({el(0, OdGiLinetypeElement::kText), el(0)}, 1.0), 1.0);
  OdGeLineSeg3d line(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis);
  line.setInterval(OdGeInterval(0.0, 10.0));
  SegmentRecorder dots;
  still->applyToCurve(&line, &dots, OdGiLinetypeApplier::kFitAlways);
  EXPECT_LT(dots.items.size(), 100u);
}

}  // namespace
