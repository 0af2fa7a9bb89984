// The fast extents calculator: boxes of single primitives with thickness, declared extents and
// their end with the declaring drawable, invisible drawables, model-transform levels, text
// boxes, wide polylines bounded as drawn, and the limits against hostile drawings.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>
#include "gi/extents/OdGiExtAccum.h"
#include "gi/extents/OdGiFastExtCalc.h"
#include "gi/OdGiModule.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/GiTestDrawables.h"

namespace {

// Texts measure one unit of height per character, from the insertion point.
class MeasuringContext : public KxTestContext {
 public:
  void textExtentsBox(const OdGiTextStyle& style, const OdChar* text, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d*) override {
    measured = length > 0 && text ? OdString(text, length) : OdString();
    minPoint = OdGePoint3d(lowX * style.textSize(), lowY * style.textSize(), 0);
    maxPoint = OdGePoint3d(length * style.textSize(), style.textSize(), 0);
  }
  OdString measured;  // the last text measured
  double lowX = 0.0;  // where the box starts, in text heights (a glyph may reach left)
  double lowY = 0.0;  // where it ends below the base line, in text heights (a descent)
};

class FastExtentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    m_calc.attachContext(&m_context);
  }
  void TearDown() override {
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  // An entity with `thickness` that draws `draw`.
  KxTestEntity& entity(std::function<void(OdGiWorldDraw&)> draw, double thickness = 0.0) {
    KxTestEntity& e = m_drawing.entity();
    e.thickness = thickness;
    e.draw = std::move(draw);
    return e;
  }
  OdGeExtents3d measure(const OdGiDrawable& drawable) {
    m_calc.drawNested(&drawable);
    return m_calc.rootBox();
  }
  static void expectBox(const OdGeExtents3d& box, OdGePoint3d min, OdGePoint3d max,
                        const std::string& what) {
    EXPECT_TRUE(box.minPoint().isEqualTo(min, OdGeTol(1e-9)))
        << what << " min " << box.minPoint().x << "," << box.minPoint().y << ","
        << box.minPoint().z;
    EXPECT_TRUE(box.maxPoint().isEqualTo(max, OdGeTol(1e-9)))
        << what << " max " << box.maxPoint().x << "," << box.maxPoint().y << ","
        << box.maxPoint().z;
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  MeasuringContext m_context;
  KxTestDrawing m_drawing;
  OdGiFastExtCalc m_calc;
};

TEST(FastExtentsPrimitives, BoxesOfSinglePrimitives) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgiRegisterDrawableClasses();
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  struct Case {
    const char* name;
    double thickness;
    std::function<void(OdGiWorldGeometry&)> draw;
    OdGePoint3d min, max;
  };
  OdGiRPlPlineProc pline;  // (0,0) -> (4,0) -> (4,4) -> (0,4), open
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}}) {
    OdGiRPlPlineProc::Segment s;
    s.start = OdGePoint2d(x, y);
    pline.segments.push_back(s);
  }
  for (size_t i = 0; i + 1 < pline.segments.size(); ++i)
    pline.segments[i].end = pline.segments[i + 1].start;
  const Case cases[] = {
      {"circle swept by thickness along its normal", 3.0,
       [&](OdGiWorldGeometry& g) { g.drawCircle(OdGePoint3d(1, 1, 0), 2.0, z); },
       OdGePoint3d(-1, -1, 0), OdGePoint3d(3, 3, 3)},
      {"polygon ignores thickness", 3.0,
       [](OdGiWorldGeometry& g) {
         const OdGePoint3d pts[3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
         g.drawPolygon(3, pts);
       },
       OdGePoint3d(0, 0, 0), OdGePoint3d(2, 1, 0)},
      {"points with normals and thickness", 3.0,
       [&](OdGiWorldGeometry& g) {
         const OdGePoint3d pts[2] = {{0, 0, 0}, {1, 1, 0}};
         const OdGeVector3d normals[2] = {z, z};
         g.drawPolypoint(2, pts, nullptr, nullptr, normals, nullptr, 0);
       },
       OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 3)},
      {"polyline from its second segment takes that segment's start", 0.0,
       [&](OdGiWorldGeometry& g) { g.drawPline(pline, 1, 1); }, OdGePoint3d(4, 0, 0),
       OdGePoint3d(4, 4, 0)},
      {"sector arc takes in its centre", 0.0,
       [&](OdGiWorldGeometry& g) {
         g.drawCircularArc(OdGePoint3d(10, 10, 0), 1.0, z, OdGeVector3d::kXAxis,
                           std::numbers::pi / 2, kOdGiArcSector);
       },
       OdGePoint3d(10, 10, 0), OdGePoint3d(11, 11, 0)},
      {"collinear three-point circle is its points", 5.0,
       [](OdGiWorldGeometry& g) {
         g.drawCircle3pt(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0));
       },
       OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0)},
      {"elliptical arc, exact", 0.0,
       [](OdGiWorldGeometry& g) {
         g.drawEllipArc(OdGeEllipArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis,
                                       OdGeVector3d::kYAxis, 3.0, 1.0));
       },
       OdGePoint3d(-3, -1, 0), OdGePoint3d(3, 1, 0)},
      {"row of dots: first and last", 0.0,
       [](OdGiWorldGeometry& g) {
         g.drawRowOfDots(3, OdGePoint3d(1, 0, 0), OdGeVector3d(0, 2, 0));
       },
       OdGePoint3d(1, 0, 0), OdGePoint3d(1, 4, 0)},
      {"degenerate input adds nothing and never throws", 0.0,
       [](OdGiWorldGeometry& g) {
         const double nan = std::numeric_limits<double>::quiet_NaN();
         const double inf = std::numeric_limits<double>::infinity();
         g.drawCircle(OdGePoint3d(nan, 0, 0), 1.0, OdGeVector3d::kZAxis);
         g.drawCircle(OdGePoint3d(0, 0, 0), inf, OdGeVector3d::kZAxis);
         g.drawCircle(OdGePoint3d(50, 50, 0), 1.0, OdGeVector3d(0, 0, 0));
         g.drawCircularArc(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                           nan);
         const OdGePoint3d bad[2] = {{nan, 0, 0}, {0, inf, 0}};
         g.drawPolyline(2, bad);
         const OdInt32 faces[] = {3, 0, 1, 7, -2, 0, 1, 99};  // index 7 and a short hole
         g.drawShell(2, bad, 8, faces);
         g.drawXline(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
         g.drawCircle(OdGePoint3d(5, 5, 0), 0.0, OdGeVector3d::kZAxis);  // a point
       },
       OdGePoint3d(5, 5, 0), OdGePoint3d(5, 5, 0)},
  };
  for (const Case& c : cases) {
    OdGiFastExtCalc calc;
    calc.entityTraits().assignThickness(c.thickness);
    c.draw(calc.worldGeometry());
    OdGeExtents3d box;
    ASSERT_TRUE(calc.getExtents(box)) << c.name;
    EXPECT_TRUE(box.minPoint().isEqualTo(c.min, OdGeTol(1e-9))) << c.name;
    EXPECT_TRUE(box.maxPoint().isEqualTo(c.max, OdGeTol(1e-9)))
        << c.name << " max " << box.maxPoint().x << "," << box.maxPoint().y << ","
        << box.maxPoint().z;
  }
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

TEST_F(FastExtentsTest, DeclaredExtentsEndWithTheDeclaringDrawable) {
  const OdGePoint3d declared[2] = {{0, 0, 0}, {1, 1, 1}};
  KxTestEntity& declaring = entity([&](OdGiWorldDraw& wd) {
    wd.worldGeometry().declareExtents(declared);
    wd.worldGeometry().drawCircle(OdGePoint3d(100, 100, 0), 1.0, OdGeVector3d::kZAxis);
  });
  expectBox(measure(declaring), declared[0], declared[1], "only the declared box");
  EXPECT_FALSE(m_calc.regenAborted()) << "the declaration ended with its drawable";

  OdGiFastExtCalc inBlock;
  inBlock.attachContext(&m_context);
  KxTestEntity& later = entity([](OdGiWorldDraw& wd) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {5, 0, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  });
  KxTestBlockRef& block = m_drawing.blockRef();
  block.transform = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
  block.children = {&declaring, &later};
  inBlock.drawNested(&block);
  expectBox(inBlock.rootBox(), OdGePoint3d(10, 0, 0), OdGePoint3d(15, 1, 1),
            "the block's later entity is measured, the level mapped once to world");
}

TEST_F(FastExtentsTest, InvisibleDrawablesFollowTheMeasuringFlags) {
  KxTestEntity& hidden = entity([](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis);
  });
  hidden.flags |= OdGiDrawable::kDrawableIsInvisible;
  OdGeExtents3d box = measure(hidden);
  EXPECT_TRUE(box.isValidExtents()) << "measured with the default flags";

  OdGiFastExtCalc strict;
  strict.attachContext(&m_context);
  strict.setFlags(0);
  strict.drawNested(&hidden);
  EXPECT_FALSE(strict.getExtents(box));
}

TEST_F(FastExtentsTest, TextBoxesFollowTheFrameAndTheStyle) {
  OdGiTextStyle style;
  style.setTextSize(2.0);
  const OdChar text[] = u"abc";  // 6 x 2
  KxTestEntity& upright = entity([&](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawText(OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                                text, 3, false, &style);
  });
  expectBox(measure(upright), OdGePoint3d(8, 0, 0), OdGePoint3d(10, 6, 0),
            "direction y: the text runs up, its height to the left");

  OdGiFastExtCalc backward;
  backward.attachContext(&m_context);
  style.markBackward(true);
  KxTestEntity& mirrored = entity(
      [&](OdGiWorldDraw& wd) {
        wd.worldGeometry().drawText(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis,
                                    OdGeVector3d::kXAxis, text, 3, false, &style);
      },
      1.5);
  backward.drawNested(&mirrored);
  expectBox(backward.rootBox(), OdGePoint3d(-6, 0, 0), OdGePoint3d(0, 2, 1.5),
            "backward text lies left of its insertion point, swept by thickness");
}

// A mirrored text is drawn mirrored about its insertion point, so its box is too: a glyph box
// that starts right of the insertion point and reaches below the base line keeps its left
// bearing and its descent on the mirrored side, and the text stays inside its extents.
TEST_F(FastExtentsTest, MirroredTextBoxesTurnAboutTheInsertionPoint) {
  m_context.lowX = 0.25;
  m_context.lowY = -0.5;
  const OdChar text[] = u"abc";  // (0.5, -1) to (6, 2) upright
  struct Case {
    const char* what;
    bool backward, upsideDown;
    OdGePoint3d min, max;  // at the insertion point (10, 0)
  } cases[] = {
      {"backward", true, false, {4, -1, 0}, {9.5, 2, 0}},
      {"upside down", false, true, {10.5, -2, 0}, {16, 1, 0}},
      {"both", true, true, {4, -2, 0}, {9.5, 1, 0}},
  };
  for (const Case& c : cases) {
    OdGiTextStyle style;
    style.setTextSize(2.0);
    style.markBackward(c.backward);
    style.markUpsideDown(c.upsideDown);
    OdGiFastExtCalc calc;
    calc.attachContext(&m_context);
    KxTestEntity& mirrored = entity([&](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawText(OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                  text, 3, false, &style);
    });
    calc.drawNested(&mirrored);
    expectBox(calc.rootBox(), c.min, c.max, c.what);
  }
  m_context.lowX = 0.0;
  m_context.lowY = 0.0;
}

// A shape is measured as the one character of its number in its style, placed as text is: a
// drawing of shapes alone has extents.
TEST_F(FastExtentsTest, AShapeIsMeasuredAsTheCharacterOfItsNumber) {
  OdGiTextStyle style;
  style.setTextSize(2.0);
  KxTestEntity& shape = entity([&](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawShape(OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis,
                                 135, &style);
  });
  expectBox(measure(shape), OdGePoint3d(8, 0, 0), OdGePoint3d(10, 2, 0),
            "direction y: the glyph runs up, its height to the left");
  EXPECT_EQ(m_context.measured, OdString(std::u16string(1, char16_t(135)).c_str()));

  // A glyph reaching one height left of its insertion point (-2 to 2), mirrored: about the
  // insertion point, as it is drawn (-2 to 2 again), not about its left end.
  m_context.lowX = -1.0;
  OdGiFastExtCalc mirrored;
  mirrored.attachContext(&m_context);
  style.markBackward(true);
  KxTestEntity& backward = entity([&](OdGiWorldDraw& wd) {
    wd.worldGeometry().drawShape(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                 135, &style);
  });
  mirrored.drawNested(&backward);
  expectBox(mirrored.rootBox(), OdGePoint3d(-2, 0, 0), OdGePoint3d(2, 2, 0), "mirrored shape");
  m_context.lowX = 0.0;
}

// Text measured by its caller is placed from the box it hands on, exactly as measured text is,
// and is not measured again; without a box it is measured.
TEST_F(FastExtentsTest, MeasuredTextPlacesTheBoxItIsHandedAsText) {
  OdGiTextStyle style;
  style.setTextSize(2.0);
  const OdChar text[] = u"abc";  // the context measures 6 x 2
  struct Case {
    const char* what;
    OdGeVector3d direction;
    bool backward;
    double thickness;
    // Where the box (0,-1)-(9,2) lands.
    OdGePoint3d widerMin, widerMax;
  } cases[] = {
      {"direction y", OdGeVector3d::kYAxis, false, 0.0, {8, 0, 0}, {11, 9, 0}},
      {"backward, with thickness", OdGeVector3d::kXAxis, true, 1.5, {1, -1, 0}, {10, 2, 1.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    style.markBackward(c.backward);
    auto extentsOf = [&](const OdGePoint3d* box) {
      OdGiFastExtCalc calc;
      calc.attachContext(&m_context);
      KxTestEntity& e = entity(
          [&](OdGiWorldDraw& wd) {
            if (box == nullptr)
              wd.worldGeometry().drawText(OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis, c.direction,
                                          text, 3, false, &style);
            else
              wd.worldGeometry().drawMeasuredText(OdGePoint3d(10, 0, 0), OdGeVector3d::kZAxis,
                                                  c.direction, text, 3, false, &style, box);
          },
          c.thickness);
      calc.drawNested(&e);
      return calc.rootBox();
    };
    const OdGeExtents3d measured = extentsOf(nullptr);
    const OdGePoint3d same[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(6, 2, 0)};
    EXPECT_EQ(extentsOf(same).minPoint(), measured.minPoint());
    EXPECT_EQ(extentsOf(same).maxPoint(), measured.maxPoint());
    const OdGePoint3d wider[2] = {OdGePoint3d(0, -1, 0), OdGePoint3d(9, 2, 0)};
    expectBox(extentsOf(wider), c.widerMin, c.widerMax, "the handed box, not the measured one");
  }
}

// A text box in any plane lands, to the last bit, where the frame matrix of its plane maps its
// corners: the extents of a drawing must not move by a rounding when the box is mapped directly.
TEST_F(FastExtentsTest, TextBoxInAnyPlaneIsTheFrameMatrixMappingToTheBit) {
  OdGiTextStyle style;
  style.setTextSize(2.0);
  const OdChar text[] = u"abc";
  struct Case {
    const char* what;
    OdGeVector3d normal, direction;
    OdGePoint3d position, low, high;
  } cases[] = {
      {"tilted plane, turned direction", OdGeVector3d(1, 2, 3), OdGeVector3d(0.3, -0.7, 1.0 / 3.0),
       OdGePoint3d(1e5 / 3.0, -7.1, 0.9), OdGePoint3d(-0.1, -0.3, 0), OdGePoint3d(5.7, 2.2, 0)},
      {"box off the plane", OdGeVector3d(-0.2, 0.1, 1), OdGeVector3d(1, 1e-3, 0),
       OdGePoint3d(-3.3, 4.4, 1e-7), OdGePoint3d(0.125, 0.1, 0.7), OdGePoint3d(9.9, 3.1, 0.7)},
      // Plan view maps by adding the position; the zeros' signs come out as the matrix makes them.
      {"plan view", OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), OdGePoint3d(1e5 / 3.0, -0.0, -0.0),
       OdGePoint3d(-0.0, -0.3, 0), OdGePoint3d(5.7, -0.0, 0)},
      {"plan view, at the origin", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
       OdGePoint3d(-0.0, 0.0, 0.0), OdGePoint3d(-0.1, -0.0, 0), OdGePoint3d(-0.0, 0.7, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGiFastExtCalc calc;
    calc.attachContext(&m_context);
    const OdGePoint3d box[2] = {c.low, c.high};
    calc.drawNested(&entity([&](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawMeasuredText(c.position, c.normal, c.direction, text, 3, false, &style,
                                          box);
    }));
    const OdGeVector3d z = c.normal.normal(), x = c.direction.normal();
    OdGeMatrix3d frame;
    frame.setCoordSystem(c.position, x, z.crossProduct(x), z);
    const OdGeExtents3d expected = OdGeExtents3d(c.low, c.high).transformBy(frame);
    for (unsigned i = 0; i < 3; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.rootBox().minPoint()[i]),
                std::bit_cast<std::uint64_t>(expected.minPoint()[i]))
          << "axis " << i;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.rootBox().maxPoint()[i]),
                std::bit_cast<std::uint64_t>(expected.maxPoint()[i]))
          << "axis " << i;
    }
  }
}

// Measured texts handed over together give the extents, to the last bit, that each handed over
// alone gives, and count against the budget one by one: flat boxes in plan view or another
// plane, a box off its plane, one of nothing measured, one without text, zeros of either sign.
TEST_F(FastExtentsTest, MeasuredTextsTogetherGiveTheExtentsOfEachAloneToTheBit) {
  const OdGiMeasuredText texts[] = {
      {OdGePoint3d(-0.0, 3, 0), u"ab", 2, {{-0.0, -0.5, 0}, {4, 2, 0}}},
      {OdGePoint3d(0.0, 1e5 / 3.0, 0), u"c", 1, {{0, 0, 0}, {1e-12, 0, 0}}},     // nothing measured
      {OdGePoint3d(7, -2, 1), u"de", 2, {{0.125, 0.1, 0.7}, {9.9, 3.1, 0.75}}},  // off its plane
      {OdGePoint3d(1, 1, 0), nullptr, 0, {{0, 0, 0}, {50, 50, 0}}},              // no text
      {OdGePoint3d(-7.1, 0.9, -0.0), u"f", 1, {{0.0, -0.0, -0.0}, {0.5, 2.5, -0.0}}},
  };
  struct Case {
    const char* what;
    OdGeVector3d normal, direction;
    bool backward;
    double thickness;
    OdUInt64 budget;
  } cases[] = {
      {"plan view", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, false, 0.0, 50'000'000},
      {"tilted plane", OdGeVector3d(1, 2, 3), OdGeVector3d(0.3, -0.7, 1.0 / 3.0), false, 0.0,
       50'000'000},
      {"backward", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, true, 0.0, 50'000'000},
      {"with thickness", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, false, 1.5, 50'000'000},
      {"budget ends within", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, false, 0.0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGiTextStyle style;
    style.markBackward(c.backward);
    auto extentsOf = [&](bool together) {
      OdGiFastExtCalc calc;
      calc.attachContext(&m_context);
      calc.setPrimitiveBudget(c.budget);
      calc.drawNested(&entity(
          [&](OdGiWorldDraw& wd) {
            if (together) {
              wd.worldGeometry().drawMeasuredTexts(c.normal, c.direction, false, &style, texts, 5);
              return;
            }
            for (const OdGiMeasuredText& t : texts)
              wd.worldGeometry().drawMeasuredText(t.position, c.normal, c.direction, t.msg,
                                                  t.length, false, &style, t.box);
          },
          c.thickness));
      EXPECT_TRUE(calc.measuredText());
      return calc.rootBox();
    };
    const OdGeExtents3d alone = extentsOf(false), together = extentsOf(true);
    ASSERT_TRUE(alone.isValidExtents());
    for (unsigned i = 0; i < 3; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(together.minPoint()[i]),
                std::bit_cast<std::uint64_t>(alone.minPoint()[i]))
          << "axis " << i;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(together.maxPoint()[i]),
                std::bit_cast<std::uint64_t>(alone.maxPoint()[i]))
          << "axis " << i;
    }
  }
}

// A measured box at the origin counts once it is longer than the tolerance, on any one side or
// only over its diagonal; one within it is nothing measured.
TEST_F(FastExtentsTest, MeasuredBoxAtTheOriginCountsPastTheTolerance) {
  OdGiTextStyle style;
  const OdChar text[] = u"abc";
  struct Case {
    const char* what;
    OdGePoint3d high;
    bool counts;
  } cases[] = {
      {"within", OdGePoint3d(1e-11, 0, 0), false},
      {"one side past", OdGePoint3d(0, 2e-10, 0), true},
      {"diagonal past, no side", OdGePoint3d(8e-11, 8e-11, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGiFastExtCalc calc;
    calc.attachContext(&m_context);
    const OdGePoint3d box[2] = {OdGePoint3d(0, 0, 0), c.high};
    calc.drawNested(&entity([&](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawMeasuredText(OdGePoint3d(40, 41, 42), OdGeVector3d::kZAxis,
                                          OdGeVector3d::kXAxis, text, 3, false, &style, box);
    }));
    ASSERT_EQ(calc.rootBox().isValidExtents(), c.counts);
    if (!c.counts) continue;
    EXPECT_EQ(calc.rootBox().minPoint().x, 40.0);
    EXPECT_EQ(calc.rootBox().maxPoint().x, 40.0 + c.high.x);
    EXPECT_EQ(calc.rootBox().maxPoint().y, 41.0 + c.high.y);
  }
}

TEST_F(FastExtentsTest, SelfInsertingAndExponentialBlocksAreCutAndReported) {
  KxTestEntity& line = entity([](OdGiWorldDraw& wd) {
    const OdGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
    wd.worldGeometry().drawPolyline(2, pts);
  });
  KxTestBlockRef& self = m_drawing.blockRef();
  self.transform = OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0));
  self.children = {&line, &self};
  m_calc.setNestingLimit(10);
  const OdGeExtents3d box = measure(self);
  EXPECT_EQ(m_calc.limitReports().nestingCuts, 2u) << "the deepest block's line and itself";
  expectBox(box, OdGePoint3d(1, 0, 0), OdGePoint3d(10, 0, 0), "nine lines, each one further");

  // Twenty levels of two references each: a million leaves, cut by the budget.
  std::vector<KxTestBlockRef*> levels;
  const OdGiDrawable* below = &line;
  for (int i = 0; i < 20; ++i) {
    KxTestBlockRef& level = m_drawing.blockRef();
    level.children = {below, below};
    below = &level;
  }
  OdGiFastExtCalc bounded;
  bounded.setPrimitiveBudget(5000);
  bounded.drawNested(below);
  EXPECT_TRUE(bounded.limitReports().budgetExhausted);
  EXPECT_TRUE(bounded.rootBox().isValidExtents());
}

}  // namespace

// Texts of one plane share its frame across the calculators made for each entity; a direction
// that is parallel to the normal under one tolerance and not under a finer one is placed by the
// tolerance in force.
TEST_F(FastExtentsTest, ASharedTextPlaneFollowsTheToleranceInForce) {
  OdGiTextStyle style;
  style.setTextSize(2.0);
  const OdChar text[] = u"abc";  // 6 x 2
  const OdGeVector3d nearlyNormal(1e-12, 0, 1);
  auto extentsAt = [&](const OdGeVector3d& direction) {
    OdGiFastExtCalc calc;
    calc.attachContext(&m_context);
    calc.drawNested(&entity([&](OdGiWorldDraw& wd) {
      wd.worldGeometry().drawText(OdGePoint3d(1, 2, 3), OdGeVector3d::kZAxis, direction, text, 3,
                                  false, &style);
    }));
    return calc.rootBox();
  };
  expectBox(extentsAt(nearlyNormal), OdGePoint3d(1, 2, 3), OdGePoint3d(1, 2, 3),
            "no plane: the insertion point");
  const OdGeTol saved = OdGeContext::gTol;
  OdGeContext::gTol = OdGeTol(1e-15);
  const OdGeExtents3d fine = extentsAt(nearlyNormal);
  OdGeContext::gTol = saved;
  EXPECT_GT(fine.maxPoint().z - fine.minPoint().z, 5.0) << "a plane: the text stands up";
  expectBox(extentsAt(OdGeVector3d::kXAxis), OdGePoint3d(1, 2, 3), OdGePoint3d(7, 4, 3),
            "another plane after it");
}

// Asked to, the calculator bounds a wide polyline by the outline the accumulator of the graphics
// system measures (the box a picture's zoom needs); by default by its centre line alone. The
// outline is measured extruded already: a thickness counts once.
TEST_F(KxGiModuleTest, WidePolylinesAreBoundedByTheirOutlineWhenAsked) {
  struct Case {
    const char* name;
    std::vector<OdGePoint2d> points;
    double bulge, constantWidth, ownWidth, thickness;
    OdGePoint3d centreMin, centreMax, outlineMin, outlineMax;
  };
  const Case cases[] = {
      {"constant width, mitred corner",
       {{0, 0}, {10, 0}, {10, 10}},
       0.0,
       2.0,
       0.0,
       0.0,
       OdGePoint3d(0, 0, 0),
       OdGePoint3d(10, 10, 0),
       OdGePoint3d(0, -1, 0),
       OdGePoint3d(11, 10, 0)},
      {"constant width and thickness",
       {{0, 0}, {10, 0}, {10, 10}},
       0.0,
       2.0,
       0.0,
       5.0,
       OdGePoint3d(0, 0, 0),
       OdGePoint3d(10, 10, 5),
       OdGePoint3d(0, -1, 0),
       OdGePoint3d(11, 10, 5)},
      {"widths of its own, half circle",
       {{0, 0}, {10, 0}},
       1.0,
       0.0,
       4.0,
       0.0,
       OdGePoint3d(0, -5, 0),
       OdGePoint3d(10, 0, 0),
       OdGePoint3d(-2, -7, 0),
       OdGePoint3d(12, 0, 0)},
  };
  KxTestContext context;
  const OdGeTol tol(1e-9);
  for (const Case& c : cases) {
    OdGiRPlPlineProc pline;
    for (const OdGePoint2d& point : c.points) {
      OdGiRPlPlineProc::Segment s;
      s.type = c.bulge != 0.0 ? OdGiPolyline::kArc : OdGiPolyline::kLine;
      s.start = point;
      s.bulge = c.bulge;
      s.startWidth = s.endWidth = c.ownWidth;
      pline.segments.push_back(s);
    }
    for (size_t i = 0; i + 1 < pline.segments.size(); ++i)
      pline.segments[i].end = pline.segments[i + 1].start;
    pline.constantWidth = c.constantWidth;
    pline.segmentWidths = c.ownWidth != 0.0;
    pline.thicknessValue = c.thickness;
    OdGiFastExtCalc centre, outline;
    outline.setWidthsAsDrawn(true);
    for (OdGiFastExtCalc* calc : {&centre, &outline}) {
      calc->attachContext(&context);
      KxTestDrawing drawing;
      KxTestEntity& e = drawing.entity();
      e.draw = [&](OdGiWorldDraw& wd) { wd.worldGeometry().drawPline(pline); };
      calc->drawNested(&e);
    }
    EXPECT_TRUE(centre.rootBox().minPoint().isEqualTo(c.centreMin, tol)) << c.name;
    EXPECT_TRUE(centre.rootBox().maxPoint().isEqualTo(c.centreMax, tol)) << c.name;
    EXPECT_TRUE(outline.rootBox().minPoint().isEqualTo(c.outlineMin, tol)) << c.name;
    EXPECT_TRUE(outline.rootBox().maxPoint().isEqualTo(c.outlineMax, tol)) << c.name;
    OdGiExtAccumPtr accumulator = OdGiExtAccum::createInstance();
    accumulator->geometry().plineProc(pline);
    OdGeExtents3d measured;
    ASSERT_TRUE(accumulator->getExtents(measured)) << c.name;
    EXPECT_TRUE(outline.rootBox().minPoint().isEqualTo(measured.minPoint(), tol)) << c.name;
    EXPECT_TRUE(outline.rootBox().maxPoint().isEqualTo(measured.maxPoint(), tol)) << c.name;
  }
}
