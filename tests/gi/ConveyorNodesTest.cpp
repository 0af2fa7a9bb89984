// The embranchment's routing and duplication, and the extents accumulator's boxes.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <numbers>
#include "gi/OdGiConveyorEmbranchment.h"
#include "gi/OdGiModelToViewProc.h"
#include "gi/OdGiModule.h"
#include "gi/OdGiUtils.h"
#include "gi/OdGiVariant.h"
#include "gi/extents/OdGiExtAccum.h"
#include "gi/extents/OdGiTextExtents.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiModuleTest.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TestRasterImage.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using NodesTest = KxGiModuleTest;

// The checks compare sink addresses rather than drawn output, because with a single destination
// the entry point must hold that sink itself, with no forwarding step in between.
TEST_F(NodesTest, EmbranchmentRoutesToTheOnlySinkAndDuplicatesInOrder) {
  KxDrawLog firstLog, secondLog, order;
  KxLoggingGeometrySink first(order), second(secondLog);
  OdGiConveyorEmbranchmentPtr split = OdGiConveyorEmbranchment::createObject();
  OdGiConveyorEntryPoint entry;
  split->inputSide().attachSource(entry);
  split->outputSide().attachDestination(first);
  EXPECT_EQ(&entry.destinationSink(), &first) << "only the first destination: straight to it";
  // Attaching the shared empty geometry is how a destination is taken away, so the embranchment
  // has to treat that one object as "none" and not as a second receiver.
  split->outputSide().attachDestination(OdGiEmptyGeometry::kind());
  split->secondOutput().attachDestination(second);
  EXPECT_EQ(&entry.destinationSink(), &second) << "only the second destination: straight to it";
  // This sink writes to the same log as the first one, so the log shows how calls to the two
  // outputs interleave; separate logs would only show the order within each.
  KxLoggingGeometrySink orderedSecond(order);
  split->outputSide().attachDestination(first);
  split->secondOutput().attachDestination(orderedSecond);
  const OdGePoint3d dot(1, 2, 3);
  entry.destinationSink().drawPolyline(1, &dot);
  entry.destinationSink().drawCircle(dot, 1.0, OdGeVector3d::kZAxis);
  EXPECT_EQ(order.lines.size(), 4u);
  EXPECT_EQ(order.lines[0], order.lines[1]);
  // Duplication goes primitive by primitive: both outputs get the polyline before either gets the
  // circle. Two calls to two outputs give the four entries.
  EXPECT_EQ(order.names(),
            (std::vector<std::string>{"drawPolyline", "drawPolyline", "drawCircle", "drawCircle"}));
  // Dropping back to one destination must also drop the duplicating step, so the source is
  // repointed straight to the sink again.
  split->secondOutput().attachDestination(OdGiEmptyGeometry::kind());
  EXPECT_EQ(&entry.destinationSink(), &first);
}

TEST_F(NodesTest, ExtentsAccumulatorMeasuresExactCurvesAndIgnoresInfiniteAndBadPoints) {
  OdGiExtAccumPtr accum = OdGiExtAccum::createInstance();
  OdGiConveyorGeometry& g = accum->geometry();
  OdGeExtents3d box;
  // With nothing drawn there is no box and the call returns false. That makes the true result
  // asserted for each case below proof that something was counted.
  EXPECT_FALSE(accum->getExtents(box));
  struct Case {
    const char* name;
    std::function<void()> draw;
    OdGePoint3d min, max;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  KxTestRasterImage image(4, 2, 24);
  OdGiTextStyle style;
  // Builds a stored polyline from start points and bulges. Any nonzero bulge makes the segment an
  // arc, and each end is copied from the next start, so the last segment keeps its default end.
  auto pline = [](OdGiRPlPlineProc& made,
                  std::initializer_list<std::pair<OdGePoint2d, double>> vertices) {
    for (const auto& [point, bulge] : vertices) {
      OdGiRPlPlineProc::Segment s;
      s.start = point;
      s.bulge = bulge;
      s.type = bulge != 0.0 ? OdGiPolyline::kArc : OdGiPolyline::kLine;
      made.segments.push_back(s);
    }
    // The test is written as i + 1 < size because size() is unsigned: size() - 1 on an empty list
    // would wrap to a huge bound.
    for (size_t i = 0; i + 1 < made.segments.size(); ++i)
      made.segments[i].end = made.segments[i + 1].start;
  };
  OdGiRPlPlineProc bulged, wide;
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The chord from
  // x = 0 to 2 gives radius 1, and a positive bulge turns counterclockwise, so the arc dips to y =
  // -1.
  pline(bulged, {{{0, 0}, 1.0}, {{2, 0}, 0.0}});  // a half circle below
  pline(wide, {{{0, 0}, 0.0}, {{4, 0}, 0.0}});
  // Half of the width goes to each side of the centre line, which gives y from -0.5 to 0.5; the
  // ends are cut square, so x stays within 0 to 4.
  wide.constantWidth = 1.0;
  // The lambdas only run in the loop further down, and they capture the locals above by reference.
  // For the tilted circle, the reach along an axis is r * sqrt(1 - n * n), with n the unit
  // normal's component: (1,0,1) normalizes to 0.707 in x and z, giving 0.707, 1 and 0.707.
  const Case cases[] = {
      {"circle",
       [&] { g.drawCircle(OdGePoint3d(1, 1, 0), 2.0, OdGeVector3d::kZAxis); },
       {-1, -1, 0},
       {3, 3, 0}},
      {"tilted circle",
       [&] { g.drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d(1, 0, 1)); },
       {-std::sqrt(0.5), -1, -std::sqrt(0.5)},
       {std::sqrt(0.5), 1, std::sqrt(0.5)}},
      {"quarter arc",
       [&] {
         // The arc runs counterclockwise from (1,0) to (0,1), so the box must stop at 0; bounding
         // the full circle would reach -1.
         g.drawCircularArc(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                           std::numbers::pi / 2);
       },
       {0, 0, 0},
       {1, 1, 0}},
      {"sector",
       [&] {
         // The arc starts at (0,1) and turns 45 degrees to (-0.707,0.707). The curve alone would
         // have its lowest y at 0.707; the sector adds the centre, which pulls the minimum down to
         // 0.
         g.drawCircularArc(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis, OdGeVector3d(0, 1, 0),
                           std::numbers::pi / 4, kOdGiArcSector);
       },
       {-std::sqrt(0.5), 0, 0},
       {0, 1, 0}},
      {"rotated ellipse",
       [&] {
         // The major axis lies along y with radius 3 and the minor along -x with radius 1, so the
         // longer reach belongs to y. Swapped radii would show at once.
         g.drawEllipArc(OdGeEllipArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0),
                                       OdGeVector3d(-1, 0, 0), 3, 1));
       },
       {-1, -3, 0},
       {1, 3, 0}},
      {"extruded line",
       [&] {
         const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
         // The line counts at both ends of the extrusion, z = 0 and z = 2, though no normal is
         // given.
         const OdGeVector3d up(0, 0, 2);
         g.drawPolyline(2, line, nullptr, &up);
       },
       {0, 0, 0},
       {1, 0, 2}},
      {"shell skips holes and bad indices",
       [&] {
         const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 1, 0}, {9, 9, 9}, {2, 0, 0}};
         // The list reads as a face of three (0, 1, 3), a hole of one (2) and a face of two (7,
         // -5). The hole's vertex (9,9,9) and the two indices outside the four points must leave
         // no trace, so points 0, 1 and 3 alone make the box.
         const OdInt32 faces[] = {3, 0, 1, 3, -1, 2, 2, 7, -5};
         g.drawShell(4, pts, 9, faces);
       },
       {0, 0, 0},
       {2, 1, 0}},
      {"image: its pixels, not one pixel",
       [&] {
         // The two vectors span one pixel each, so 4 by 2 pixels at 0.5 cover 2 by 1 units from
         // the corner (10,10).
         g.drawRasterImage(OdGePoint3d(10, 10, 0), OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 0.5, 0),
                           &image, nullptr, 0, false, 50, 50, 0);
       },
       {10, 10, 0},
       {12, 11, 0}},
      {"image clipped to a rectangle of pixels",
       [&] {
         // Two clip points are opposite corners of a rectangle. Pixel centres sit on whole
         // numbers, so 0.5 to 1.5 is the whole second column, x from 1 to 2, and the second row
         // from the top, which in an image two rows high is y from 0 to 1.
         const OdGePoint2d clip[2] = {{0.5, 0.5}, {1.5, 1.5}};  // pixels 1 by 1 from the top
         g.drawRasterImage(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                           &image, clip, 2, false, 50, 50, 0);
       },
       {1, 0, 0},
       {2, 1, 0}},
      {"polyline with a bulge, narrow",
       [&] { g.plineProc(bulged, nullptr, 0, 0); },
       {0, -1, 0},
       {2, 0, 0}},
      {"wide polyline: its outline",
       [&] { g.plineProc(wide, nullptr, 0, 0); },
       {0, -0.5, 0},
       {4, 0.5, 0}},
      {"hatch boundary of 2D curves, in the given plane",
       [&] {
         OdGeCircArc2d circle(OdGePoint2d(0, 0), 1.0);
         OdArray<OdGeCurve2d*> edges;
         edges.push_back(&circle);
         // The curves are flat and carry no z of their own; the matrix alone lifts the unit circle
         // to z = 5.
         const OdGeMatrix3d up = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5));
         g.edgeProc(edges, &up);
       },
       {-1, -1, 5},
       {1, 1, 5}},
      {"text measured upstream: the given box in the text frame, then extruded",
       [&] {
         // The box is in text coordinates, and the direction's length scales it: x runs from 1 + 2
         // * 0 to 1 + 2 * 3 = 7, y from 1 - 0.2 to 1 + 1.2, and the extrusion adds z up to 1.
         const OdGePoint3d measured[2] = {{0, -0.2, 0}, {3, 1.2, 0}};
         const OdGeVector3d up(0, 0, 1);
         g.drawTextWithExtents(OdGePoint3d(1, 1, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 1, 0),
                               u"abc", 3, false, &style, &up, measured);
       },
       {1, 0.8, 0},
       {7, 2.2, 1}},
      {"xline and NaN add nothing",
       [&] {
         g.drawXline(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0));
         // Points are rejected one at a time: the NaN vertex is dropped while its neighbour
         // (5,5,5) still counts. It is the only usable point in this case, so anything the other
         // calls added would widen the box.
         const OdGePoint3d bad[2] = {{nan, 0, 0}, {5, 5, 5}};
         g.drawPolyline(2, bad);
         g.drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d(0, 0, 0));
         g.drawCircle(OdGePoint3d(nan, 0, 0), 1.0, OdGeVector3d::kZAxis);
       },
       {5, 5, 5},
       {5, 5, 5}},
  };
  for (const Case& c : cases) {
    // All cases share one accumulator, and without the reset each box would also contain those
    // before it.
    accum->resetExtents();
    c.draw();
    ASSERT_TRUE(accum->getExtents(box)) << c.name;
    EXPECT_TRUE(box.minPoint().isEqualTo(c.min))
        << c.name << " min " << box.minPoint().x << "," << box.minPoint().y;
    EXPECT_TRUE(box.maxPoint().isEqualTo(c.max))
        << c.name << " max " << box.maxPoint().x << "," << box.maxPoint().y;
  }
}

TEST_F(NodesTest, ModuleRefusesAReleaseWithoutALoad) {
  odReleaseGiModule();
  EXPECT_THROW(odReleaseGiModule(), OdError);
  EXPECT_THROW(OdGiExtAccum::createInstance(), OdError) << "the class is gone with the module";
  // The test began with the module loaded, as the first release shows, so it is loaded again to
  // leave that state behind.
  odLoadGiModule();
}

}  // namespace

namespace {

TEST_F(NodesTest, ModelToViewProcessorChainsTransformsAndScalesDeviations) {
  OdGiModelToViewProcPtr proc = OdGiModelToViewProc::createObject();
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  OdGiConveyorEntryPoint model, eye;
  proc->modelEntry().attachSource(model);
  proc->eyeEntry().attachSource(eye);
  proc->outputSide().attachDestination(sink);
  proc->setWorldToEyeTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -1)));
  proc->setEyeToOutputTransform(OdGeMatrix3d::scaling(10.0));
  // Geometry from the model entry passes through model, world-to-eye and eye-to-output transforms;
  // geometry from the eye entry passes through the last one only.
  proc->pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  const OdGePoint3d origin(0, 0, 0);
  model.destinationSink().drawPolyline(1, &origin);
  eye.destinationSink().drawPolyline(1, &origin);
  // From the model entry the origin moves to (1,0,0), then (1,0,-1), then (10,0,-10). From the eye
  // entry it is only scaled and stays at the origin.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"drawPolyline 1 (10,0,-10)", "drawPolyline 1 (0,0,0)"}));
  EXPECT_TRUE(
      proc->eyeToWorldTransform().isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1))));
  EXPECT_TRUE(
      proc->worldToModelTransform().isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(-1, 0, 0))));
  proc->popModelTransform();
  // One push allows one pop; a pop on the empty stack throws.
  EXPECT_THROW(proc->popModelTransform(), OdError);

  const double fixed[5] = {1, 2, 3, 4, 5};
  proc->assignFixedDeviations(fixed);
  EXPECT_EQ(proc->eyeDeviation().deviationFor(kOdGiMaxDevForBoundary, origin), 3.0);
  proc->pushModelTransform(OdGeMatrix3d::scaling(2.0));
  // The earlier translation has been popped, so the scale of 2 is the only model transform, and
  // the boundary deviation of 3 comes back as 3 * 2 = 6 on the model side.
  EXPECT_EQ(proc->modelDeviation().deviationFor(kOdGiMaxDevForBoundary, origin), 6.0);
  // Five deviations were assigned, so 5 is the first value past them and has to throw.
  EXPECT_THROW(proc->modelDeviation().deviationFor(OdGiDeviationType(5), origin), OdError);

  EXPECT_FALSE(proc->isClipping());
  OdGiClipBoundary boundary;
  proc->pushClipBoundary(&boundary);
  EXPECT_TRUE(proc->isClipping());
  proc->popClipBoundary();
  EXPECT_THROW(proc->popClipBoundary(), OdError);
}

// The world output sees both entries in world coordinates, ahead of the clip boundaries, and the
// entries lose their split again once it has no destination.
TEST_F(NodesTest, ModelToViewProcessorWorldOutputCarriesBothEntriesUnclipped) {
  OdGiModelToViewProcPtr proc = OdGiModelToViewProc::createObject();
  KxDrawLog log, worldLog;
  KxLoggingGeometrySink sink(log), world(worldLog);
  OdGiConveyorEntryPoint model, eye;
  proc->modelEntry().attachSource(model);
  proc->eyeEntry().attachSource(eye);
  proc->outputSide().attachDestination(sink);
  proc->setWorldToEyeTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -1)));
  proc->setEyeToOutputTransform(OdGeMatrix3d::scaling(10.0));
  proc->pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  // Kept as the reference for the unsplit route: the address must change once the world output is
  // connected and come back when it is disconnected.
  OdGiConveyorGeometry* const bare = &model.destinationSink();

  proc->worldOutput().attachDestination(world);
  EXPECT_NE(&model.destinationSink(), bare) << "the model entry splits";
  const OdGePoint3d origin(0, 0, 0);
  model.destinationSink().drawPolyline(1, &origin);
  // Eye geometry reaches the world output through the inverse of world-to-eye, so the origin
  // arrives there as (0,0,1).
  eye.destinationSink().drawPolyline(1, &origin);
  // A transform pushed while the world output is on moves what reaches it.
  proc->pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 2, 0)));
  // The new transform combines with the one already pushed: the world gets (1,2,0) and the output
  // (10,20,-10).
  model.destinationSink().drawPolyline(1, &origin);
  // A boundary around (50, 50) keeps the point out of the output, not out of the world.
  OdGiClipBoundary boundary;
  boundary.m_Points = {OdGePoint2d(40, 40), OdGePoint2d(60, 40), OdGePoint2d(60, 60),
                       OdGePoint2d(40, 60)};
  proc->pushClipBoundary(&boundary);
  // The point lands at (10,20) in the output, outside the square from 40 to 60, so only the world
  // log grows: four lines there against three.
  model.destinationSink().drawPolyline(1, &origin);
  proc->popClipBoundary();
  EXPECT_EQ(worldLog.lines,
            (std::vector<std::string>{"drawPolyline 1 (1,0,0)", "drawPolyline 1 (0,0,1)",
                                      "drawPolyline 1 (1,2,0)", "drawPolyline 1 (1,2,0)"}));
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"drawPolyline 1 (10,0,-10)", "drawPolyline 1 (0,0,0)",
                                      "drawPolyline 1 (10,20,-10)"}));

  proc->worldOutput().attachDestination(OdGiEmptyGeometry::kind());
  EXPECT_EQ(&model.destinationSink(), bare) << "no world destination: no split";
  model.destinationSink().drawPolyline(1, &origin);
  EXPECT_EQ(worldLog.lines.size(), 4u);
  // The fourth line also shows that popping the boundary let the point through again.
  EXPECT_EQ(log.lines.size(), 4u);
}

}  // namespace

namespace {

// A plain TEST without the module fixture, because the load itself is under test; it therefore
// initializes and uninitializes the kernel on its own.
TEST(GiModule, AStartThatFailsTakesBackWhatItRegistered) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  OdGiVariant::rxInitClass();  // registered by someone else: the module's start meets it
  EXPECT_THROW(odLoadGiModule(), OdError);
  EXPECT_EQ(OdGiConveyorNode::desc(), nullptr) << "the classes before it are unregistered";
  EXPECT_THROW(odReleaseGiModule(), OdError) << "the module is not loaded";
  // Registered by hand above, so it is unregistered by hand; left in place, it would make the next
  // load fail in the same way.
  OdGiVariant::rxUninitClass();
  odLoadGiModule();
  EXPECT_NE(OdGiConveyorNode::desc(), nullptr);
  odReleaseGiModule();
  odUninitialize();
}

TEST(GiFreeFunctions, ClipPolygonsMustHaveThreeCornersAndNotCrossThemselves) {
  auto polygon = [](std::initializer_list<OdGePoint2d> points) {
    OdGePoint2dArray array;
    for (const OdGePoint2d& p : points) array.push_back(p);
    return array;
  };
  EXPECT_TRUE(odGiIsValidPolygon2d(polygon({{0, 0}, {1, 0}, {0, 1}})));
  EXPECT_FALSE(odGiIsValidPolygon2d(polygon({{0, 0}, {1, 0}, {0, 0}})))
      << "a closing point does not count as a corner";
  // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5,0.5).
  EXPECT_FALSE(odGiIsValidPolygon2d(polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}))) << "a bow tie";
  EXPECT_THROW(odGiIsValidPolygon2d(OdGePoint2dArray()), OdError);
}

TEST(GiFreeFunctions, KeyArraysOrderByWordsThenLengthThenTrailing) {
  // Each pair isolates one rule: a and b differ in the second word although the trailing values
  // point the other way, shorter is a prefix of a with the same trailing value, and sameWords
  // differs in the trailing value alone.
  const OdGiKeyArray a{{1, 2}, 9}, b{{1, 3}, 0}, shorter{{1}, 9}, sameWords{{1, 2}, 10};
  EXPECT_TRUE(odGiCompareKeyArrays(a, b));
  EXPECT_FALSE(odGiCompareKeyArrays(b, a));
  EXPECT_TRUE(odGiCompareKeyArrays(shorter, a));
  EXPECT_TRUE(odGiCompareKeyArrays(a, sameWords));
  // Equal keys must not come before each other, as sorting and ordered containers require of a
  // strict order.
  EXPECT_FALSE(odGiCompareKeyArrays(a, a));
}

}  // namespace

namespace {

// Glyphs from (0.1, 0) to (2.5, 0.7) per text height; the advance is 3 heights unless withheld.
class GlyphContext : public OdStaticRxObject<OdGiContext> {
 public:
  bool measures = true, tellsAdvance = true;
  void textExtentsBox(const OdGiTextStyle& style, const OdChar*, OdInt32, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition) override {
    // Returning early leaves the caller's points untouched, which is how this context reports that
    // nothing was measured.
    if (!measures) return;
    const double h = style.textSize();
    minPoint.set(0.1 * h, 0.0, 0.0);
    maxPoint.set(2.5 * h, 0.7 * h, 0.0);
    if (endPosition && tellsAdvance) endPosition->set(3.0 * h, 0.0, 0.0);
  }
};

TEST(TextExtents, GlyphBoxWidensToTheTextCellExceptForShxFonts) {
  GlyphContext drawing;
  KxTraitsConveyorContext context;
  context.gi = &drawing;
  OdGiTextStyle style;
  style.setTextSize(2.0);
  struct Case {
    const char* name;
    bool shx, measures, tellsAdvance;
    OdGePoint3d min, max;
  };
  // At text size 2 the glyphs span (0.2,0) to (5,1.4) and the advance is 6. The cell starts at 0,
  // ends at the advance and runs from -0.2 to 1.2 heights, that is -0.4 to 2.4.
  const Case cases[] = {
      {"text cell: advance, underline to overline", false, true, true, {0, -0.4, 0}, {6, 2.4, 0}},
      {"SHX fonts keep the glyph box", true, true, true, {0.2, 0, 0}, {5, 1.4, 0}},
      {"nothing measured stays nothing", false, false, true, {0, 0, 0}, {0, 0, 0}},
      {"no advance: the cell ends with the glyphs", false, true, false, {0, -0.4, 0}, {5, 2.4, 0}},
  };
  for (const Case& c : cases) {
    // One style and one context serve all cases, so every switch is set anew in each round.
    style.markShxFont(c.shx);
    drawing.measures = c.measures;
    drawing.tellsAdvance = c.tellsAdvance;
    OdGePoint3d low, high;
    OdGeExtents3d glyphs;
    odComputeTextExtents(&context, style, u"abc", 3, 0, low, high, nullptr, &glyphs);
    EXPECT_TRUE(low.isEqualTo(c.min)) << c.name << " " << low.x << "," << low.y;
    EXPECT_TRUE(high.isEqualTo(c.max)) << c.name << " " << high.x << "," << high.y;
    if (c.measures) {
      // The separate glyph box stays as measured even where the returned corners were widened to
      // the cell.
      EXPECT_TRUE(glyphs.maxPoint().isEqualTo(OdGePoint3d(5, 1.4, 0))) << c.name;
    }
  }
}

}  // namespace
