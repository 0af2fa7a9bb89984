// The clip space with half-space planes: tolerances, point and box queries, interval
// clipping of lines, rays, polylines and curves, loop clipping, and the call log.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <numbers>
#include "gi/clipengine/ClipPlane.h"
#include "gi/clipengine/ClipSpace.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdMemoryStream.h"

using namespace ExClip;

namespace {

// The plane keeps the side its normal points to: a normal of (0, 0, 1) at the origin keeps z >= 0.
ClipPlaneDef planeThrough(const OdGePoint3d& origin, const OdGeVector3d& normal) {
  return ClipPlaneDef::through(origin, normal);
}

ClipLoop loopThrough(std::initializer_list<OdGePoint3d> points) {
  ClipLoop l;
  l.vertices = points;
  return l;
}

}  // namespace

TEST(ClipSpace, EmptyChainAcceptsEverything) {
  ClipSpace space;
  EXPECT_TRUE(space.containsPoint({1e9, -3, 2}));
  EXPECT_EQ(space.classifyExtents({{0, 0, 0}, {1, 1, 1}}), 1);
  EXPECT_EQ(space.classifySphere({{0, 0, 0}, 5}), 1);
  const OdGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
  // The 7 is a marker value: with no shape to ask, the call reports everything inside without
  // writing to the array, so callers can't count on the flags being filled in.
  std::uint8_t flags[2] = {7, 0};
  EXPECT_EQ(space.markPointsInside(2, pts, flags), 1);
  EXPECT_EQ(flags[0], 7);
  EXPECT_EQ(flags[1], 0) << "the flags are left as they were";
  ClipLoopList loops{loopThrough({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})};
  EXPECT_FALSE(space.clipLoops(loops));
  EXPECT_EQ(loops.size(), 1u);
  // A list handed in empty stands for the whole line. It comes back with one interval that has
  // neither start nor end, and false because nothing was cut.
  ClipIntervalList list;
  EXPECT_FALSE(space.clipLine({0, 0, 0}, {1, 0, 0}, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(list[0].start.has_value());
  EXPECT_FALSE(list[0].end.has_value());
}

TEST(ClipPlane, EffectiveToleranceFollowsTheOriginAndMode) {
  // With the default setting the tolerance follows the size of the origin's coordinates, whatever
  // their sign: 4.4e-16 at 1 but 2.8e-14 at -100. Absolute replaces that value by the setting,
  // Multiple scales it by 10, and Plus adds 1e-3 to it.
  struct Case {
    OdGePoint3d origin;
    ClipTolerance setting;
    double expected;
  } cases[] = {
      {{0, 0, 0}, {}, 2.2250738585072014e-308},
      {{1, 0, 0}, {}, 4.440892098500626e-16},
      {{0, -100, 0}, {}, 2.842170943040401e-14},
      {{3, 0, 0}, {0.5, kClipToleranceAbsolute}, 0.5},
      {{1, 0, 0}, {10, kClipToleranceMultiple}, 10 * 4.440892098500626e-16},
      {{1, 0, 0}, {1e-3, kClipTolerancePlus}, 1e-3 + 4.440892098500626e-16},
  };
  ClipSpace space;
  for (const Case& c : cases) {
    auto plane = space.createPlane(planeThrough(c.origin, {0, 0, 1}), false, &c.setting);
    EXPECT_DOUBLE_EQ(plane->tolerance(), c.expected) << c.origin.x << " " << c.setting.mode;
  }
}

TEST(ClipPlane, QueriesAllowTheTolerance) {
  ClipSpace space;
  // Absolute mode gives a band of exactly 1e-3 below the plane. A point at -0.5e-3 is still inside
  // and one at -2e-3 is not, and the boxes that follow probe the same limit with their highest
  // corner.
  const ClipTolerance tol{1e-3, kClipToleranceAbsolute};
  auto plane = space.createPlane(planeThrough({0, 0, 0}, {0, 0, 1}), false, &tol);
  space.appendShape(plane);
  EXPECT_TRUE(space.containsPoint({0, 0, -0.5e-3}));
  EXPECT_FALSE(space.containsPoint({0, 0, -2e-3}));
  EXPECT_NE(space.classifyExtents({{0, 0, -2}, {1, 1, -1e-3}}), 0)
      << "farthest corner exactly at -tol";
  EXPECT_EQ(space.classifyExtents({{0, 0, -2}, {1, 1, -2e-3}}), 0);
  EXPECT_EQ(space.classifyExtents({{0, 0, 1}, {1, 1, 2}}), 1);
  // The sphere's top just reaches z = 0. Contact counts as crossing, so the answer is -1 and not
  // 0.
  EXPECT_EQ(space.classifySphere({{0, 0, -2}, 2}), -1) << "touching from outside";
  // An oriented box is a corner and three edge vectors. This one spans z from 1 to 2; started at
  // -0.5 it reaches up to 0.5 and crosses the plane.
  EXPECT_EQ(space.classifyBox({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 1);
  EXPECT_EQ(space.classifyBox({{0, 0, -0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), -1);

  const OdGePoint3d pts[3] = {{0, 0, 1}, {0, 0, -1}, {0, 0, 0}};
  std::uint8_t flags[3] = {0, 0, 0};
  // The result sums up the points, -1 for a mix, while each flag is written on its own: 1 for a
  // point inside or on the plane, 0 for one outside.
  EXPECT_EQ(space.markPointsInside(3, pts, flags), -1);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 1);
}

TEST(ClipSpace, ClassificationsCombineOverTheChain) {
  ClipSpace space;
  // The third argument of createPlane makes the first plane a sectioning one, the second stays
  // ordinary. The box from -1 to 1 crosses x = 0 but lies wholly before x = 5, and a single
  // "outside" overrules the crossing.
  auto a = space.createPlane(planeThrough({0, 0, 0}, {1, 0, 0}), true);
  auto b = space.createPlane(planeThrough({5, 0, 0}, {1, 0, 0}), false);
  space.appendShape(a);
  space.appendShape(b);
  const ClipExtents box{{-1, 0, 0}, {1, 1, 1}};
  EXPECT_EQ(space.classifyExtents(box), 0) << "-1 from the first, 0 from the second";
  EXPECT_EQ(space.classifyExtents(box, true, true), -1) << "only the sectioning plane is asked";
  // With the second plane gone the crossing of the first decides again. After reset the chain is
  // empty and accepts the box as a whole.
  space.removeShape(*b);
  EXPECT_EQ(space.shapeCount(), 1u);
  EXPECT_EQ(space.classifyExtents(box), -1);
  space.reset();
  EXPECT_EQ(space.classifyExtents(box), 1);
}

TEST(ClipSpace, LinesRaysAndPolylinesAreCutIntoIntervals) {
  ClipSpace space;
  space.appendShape(space.createPlane(planeThrough({0, 0, 0}, {1, 0, 0}), false));

  ClipIntervalList line;
  // Here x = -2 + t reaches the plane at t = 2. The line goes on inside for good, so its interval
  // has a start but no end.
  EXPECT_TRUE(space.clipLine({-2, 0, 0}, {1, 0, 0}, line));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_DOUBLE_EQ(line[0].start->value, 2.0);
  EXPECT_TRUE(line[0].start->entering);
  EXPECT_FALSE(line[0].end.has_value());

  ClipIntervalList parallel;
  // A direction parallel to the plane gives no crossing, so the base point decides for the whole
  // line. Both parallel calls return false, and only the list tells "all gone" from "all kept".
  EXPECT_FALSE(space.clipLine({-1, 0, 0}, {0, 1, 0}, parallel));
  EXPECT_TRUE(parallel.empty()) << "a parallel line outside goes as a whole";
  ClipIntervalList parallelIn;
  EXPECT_FALSE(space.clipLine({1, 0, 0}, {0, 1, 0}, parallelIn));
  EXPECT_EQ(parallelIn.size(), 1u);

  ClipIntervalList away;
  EXPECT_FALSE(space.clipRay({-1, 0, 0}, {-1, 0, 0}, away));
  EXPECT_TRUE(away.empty());

  // From x = -1 to 3 the plane is met after a quarter of the segment. Unlike the infinite line,
  // the polyline gets a definite end: segment 0 at fraction 1.
  const OdGePoint3d seg[2] = {{-1, 0, 0}, {3, 0, 0}};
  ClipIntervalList one;
  EXPECT_TRUE(space.clipPolyline(1, seg, one));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].start->segment, 0);
  EXPECT_DOUBLE_EQ(one[0].start->value, 0.25);
  EXPECT_EQ(one[0].end->segment, 0);
  EXPECT_DOUBLE_EQ(one[0].end->value, 1.0);
  EXPECT_EQ(ClipSpace::pointAtPolylineParam(seg, *one[0].start), OdGePoint3d(0, 0, 0));

  // Both segments lie outside except for their common vertex. A point on the plane counts as
  // inside, so an interval starting there has to remain.
  const OdGePoint3d onPlane[3] = {{-1, 1, 0}, {0, 0, 0}, {-1, -1, 0}};
  ClipIntervalList touch;
  space.clipPolyline(2, onPlane, touch);
  ASSERT_EQ(touch.size(), 1u) << "the vertex on the plane stays visible";
  EXPECT_EQ(ClipSpace::pointAtPolylineParam(onPlane, *touch[0].start), OdGePoint3d(0, 0, 0));
}

// Found by fuzzing: a plane through a point that is not a number (a hostile drawing's clip)
// contains no point, so it leaves nothing of a line, a ray or a polyline; its crossing with a
// line, not a number either, made an interval that broke the order of the list.
TEST(ClipSpace, APlaneThatIsNotANumberLeavesNothing) {
  const double nan = std::nan("");
  // One origin has a NaN coordinate, the other an infinite one where HUGE_VAL is infinity. Ordered
  // comparisons with NaN are false, so code that keeps whatever is not proven outside would let
  // everything through. Each kind of clipping has to empty its list.
  for (const OdGePoint3d& origin : {OdGePoint3d(1, nan, -1), OdGePoint3d(HUGE_VAL, 0, 0)}) {
    ClipSpace space;
    space.appendShape(space.createPlane(planeThrough(origin, {0.6, 0, 0.8}), false));
    EXPECT_FALSE(space.containsPoint({0, 0, 0}));
    ClipIntervalList line, ray, polyline;
    space.clipLine({-1, 0, 0}, {1, 0, 1}, line);
    space.clipRay({-1, 0, 0}, {1, 0, 1}, ray);
    const OdGePoint3d points[3] = {{-1, 0, 0}, {1, 0, 1}, {2, 0, -1}};
    space.clipPolyline(2, points, polyline);
    EXPECT_TRUE(line.empty()) << origin.x;
    EXPECT_TRUE(ray.empty()) << origin.x;
    EXPECT_TRUE(polyline.empty()) << origin.x;
    ClipIntervalList arc;
    space.clipCurve(OdGeCircArc3d({0, 0, 0}, {0, 0, 1}, 2.0), arc);
    EXPECT_TRUE(arc.empty()) << origin.x;
  }
}

TEST(ClipSpace, RangesThatTouchLeaveAZeroLengthInterval) {
  ClipSpace space;
  // Two planes at x = 1 facing each other keep t >= 1 and t <= 1. Their common part is the single
  // value 1, which must survive as an interval of no length.
  space.appendShape(space.createPlane(planeThrough({1, 0, 0}, {1, 0, 0}), false));
  space.appendShape(space.createPlane(planeThrough({1, 0, 0}, {-1, 0, 0}), false));
  ClipIntervalList list;
  space.clipLine({0, 0, 0}, {1, 0, 0}, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_DOUBLE_EQ(list[0].start->value, 1.0);
  EXPECT_DOUBLE_EQ(list[0].end->value, 1.0);
}

TEST(ClipSpace, CurvesAreCutByPlanesAndJoinedOverTheSeam) {
  ClipSpace space;
  space.appendShape(space.createPlane(planeThrough({0, 0, 0}, {1, 0, 0}), false));
  const OdGeCircArc3d circle({0, 0, 0}, {0, 0, 1}, 1.0);
  ClipIntervalList list;
  // The plane cuts the circle at pi / 2 and 1.5 pi. The kept part lies on both sides of angle 0
  // and is reported as one interval whose end is raised by a full turn.
  EXPECT_TRUE(space.clipCurve(circle, list));
  ASSERT_EQ(list.size(), 1u) << "the right half runs over the seam at angle 0";
  EXPECT_NEAR(list[0].start->value, 1.5 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(list[0].end->value, 2.5 * std::numbers::pi, 1e-9);

  ClipIntervalList split;
  // Passing false turns the joining off, so the same half circle is returned as two intervals, one
  // on each side of the seam.
  EXPECT_TRUE(space.clipCurve(circle, split, false));
  EXPECT_EQ(split.size(), 2u);

  // An open arc has ends of its own. It starts at angle 0 inside the kept half, so 0 is reported
  // as the start although no plane cuts there, and the end is the crossing at pi / 2.
  const OdGeCircArc3d arc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, std::numbers::pi);
  ClipIntervalList upper;
  EXPECT_TRUE(space.clipCurve(arc, upper));
  ASSERT_EQ(upper.size(), 1u);
  EXPECT_NEAR(upper[0].start->value, 0.0, 1e-12);
  EXPECT_NEAR(upper[0].end->value, std::numbers::pi / 2, 1e-9);

  EXPECT_FALSE(ClipSpace::isClippableCurve(nullptr));
  EXPECT_TRUE(ClipSpace::isClippableCurve(&arc));
}

TEST(ClipSpace, LoopsAreCutAndCounted) {
  ClipSpace space;
  space.appendShape(space.createPlane(planeThrough({0, 0, 0}, {0, 1, 0}), false));
  // A inside, B on the plane, C outside.
  ClipLoopList tri{loopThrough({{0, 2, 0}, {2, 0, 0}, {1, -2, 0}})};
  // Edge B-C crosses at its very start and so repeats B, and edge C-A crosses at (0.5, 0, 0). With
  // A and B that makes four vertices.
  EXPECT_TRUE(space.clipLoops(tri));
  ASSERT_EQ(tri.size(), 1u);
  EXPECT_EQ(tri[0].vertices.size(), 4u);
  EXPECT_EQ(space.lastLoopStats().cut, 1);

  // True means that something changed and something is left. Unchanged loops give false, a list
  // with one of two loops removed gives true, and a list that loses everything gives false again,
  // so callers must check for an empty list.
  ClipLoopList inside{loopThrough({{0, 1, 0}, {1, 1, 0}, {0, 2, 0}}),
                      loopThrough({{5, 1, 0}, {6, 1, 0}, {5, 2, 0}})};
  EXPECT_FALSE(space.clipLoops(inside));
  EXPECT_EQ(inside.size(), 2u);

  ClipLoopList mixed{loopThrough({{0, 1, 0}, {1, 1, 0}, {0, 2, 0}}),
                     loopThrough({{0, -1, 0}, {1, -1, 0}, {0, -2, 0}})};
  EXPECT_TRUE(space.clipLoops(mixed));
  EXPECT_EQ(mixed.size(), 1u);

  ClipLoopList gone{loopThrough({{0, -1, 0}, {1, -1, 0}, {0, -2, 0}})};
  EXPECT_FALSE(space.clipLoops(gone));
  EXPECT_TRUE(gone.empty());
}

TEST(ClipSpace, CutVerticesInterpolateAttributes) {
  ClipSpace space;
  space.appendShape(space.createPlane(planeThrough({0, 0, 0}, {1, 0, 0}), false));
  ClipLoop square = loopThrough({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}});
  for (int k = 0; k < 4; ++k) {
    // Edge k has the id 10 + k, stored as idB of its first vertex and idA of its second. Normals
    // have length 1 or 2 in turn, so a plain average would be 1.5 long and show up if it were not
    // normalised.
    ClipVertexAttrs a;
    a.idA = 10 + (k + 3) % 4;
    a.idB = 10 + k;
    a.flags = kClipAttrsColor | kClipAttrsNormal;
    a.color = {static_cast<float>(k), 0, 0, 1};
    a.normal = {0, 0, k % 2 ? 2.0 : 1.0};
    square.attrs.push_back(a);
  }
  ClipLoopList loops{square};
  space.clipLoops(loops);
  ASSERT_EQ(loops.size(), 1u);
  ASSERT_TRUE(loops[0].hasAttrs());
  bool sawCut = false;
  for (std::size_t i = 0; i < loops[0].vertices.size(); ++i) {
    // Edge 0 runs from x = -1 to 1 and is cut halfway at the origin, so red is the mean of 0 and
    // 1. The new edge along the plane has no id yet, hence -1 in idB.
    if (loops[0].vertices[i] != OdGePoint3d(0, 0, 0)) continue;
    sawCut = true;
    const ClipVertexAttrs& a = loops[0].attrs[i];
    EXPECT_EQ(a.idA, 10) << "the id of the edge the vertex lies on";
    EXPECT_EQ(a.idB, -1);
    EXPECT_FLOAT_EQ(a.color[0], 0.5f);
    EXPECT_DOUBLE_EQ(a.normal.z, 1.0) << "normals are normalised";
  }
  // Without this the test would pass even if no vertex lay at the origin, because the checks in
  // the loop would never run.
  EXPECT_TRUE(sawCut);
}

TEST(ClipPlane, PrismsAreNarrowedAlongTheirAxis) {
  ClipSpace space;
  auto plane = space.createPlane(planeThrough({0, 0, 5}, {0, 0, 1}), false);
  // The axis is parallel to the plane's normal and u and v are at right angles to it, so all
  // corners reach z = 5 at the same distance. Only min is set, as the plane is entered and never
  // left.
  ClipPrism prism;
  prism.centre = {0, 0, 0};
  prism.axis = {0, 0, 1};
  prism.u = {1, 0, 0};
  prism.v = {0, 1, 0};
  EXPECT_TRUE(plane->clipPrism(prism));
  ASSERT_TRUE(prism.min.has_value());
  EXPECT_DOUBLE_EQ(*prism.min, 5.0);
  EXPECT_FALSE(prism.max.has_value());

  // The same prism is used again and still starts at 5. This plane keeps z <= 2, so no distance
  // satisfies both.
  auto below = space.createPlane(planeThrough({0, 0, 2}, {0, 0, -1}), false);
  EXPECT_FALSE(below->clipPrism(prism)) << "the kept range became empty";
  EXPECT_FALSE(prism.result);
}

TEST(ClipLogger, WritesHeaderRecordsAndEnd) {
  auto stream = OdMemoryStream::createNew();
  // Reads the whole stream from its start. The length check avoids handing over the null pointer
  // that an empty vector may return.
  auto bytes = [&]() {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stream->length()));
    stream->rewind();
    if (!out.empty()) stream->getBytes(out.data(), static_cast<OdUInt32>(out.size()));
    return out;
  };
  {
    // The inner scope ends the space's life before the bytes are compared, so whatever its
    // destructor does has happened by then.
    ClipSpace space;
    space.attachLogger(stream.get());
    auto other = OdMemoryStream::createNew();
    space.attachLogger(other.get());
    space.detachLogger();
    EXPECT_EQ(other->length(), 0u) << "a second stream is ignored";
  }
  // Sixteen bytes in all: a header of 12 and an end record of 4, written even though no query was
  // made in between.
  const std::vector<std::uint8_t> empty = {0x45, 0x43, 0x4C, 0x30, 0xDD, 0xCC, 0xBB, 0xAA,
                                           0x1E, 0,    0,    0,    0x1D, 0,    0,    0};
  EXPECT_EQ(bytes(), empty);

  stream = OdMemoryStream::createNew();
  {
    ClipSpace space;
    space.attachLogger(stream.get());
    space.containsPoint({1, 2, 3});
    // The list starts with one unbounded interval, so the record of clipLine has a list entry to
    // show.
    ClipIntervalList list{ClipInterval{}};
    space.clipLine({0, 0, 0}, {1, 0, 0}, list);
  }  // the space finishes its log as it goes
  std::vector<std::uint8_t> got = bytes();
  // The record of containsPoint takes 28 bytes: 4 for the code and three doubles of 8. It starts
  // at byte 12 behind the header, so the point's x is at byte 16.
  ASSERT_GE(got.size(), 16u + 28u);
  EXPECT_EQ(got[12], 0x10);
  double x = 0;
  std::memcpy(&x, &got[16], 8);
  EXPECT_EQ(x, 1.0);
  // clipLine: code 11, two points, then the list: byte 1, no start, no end, byte 0.
  const std::size_t line = 12 + 28;
  EXPECT_EQ(got[line], 11);
  // Behind the 4 bytes of the code, two points take 2 x 24 = 48 bytes, which puts the four list
  // bytes at offset 52 of the record.
  const std::vector<std::uint8_t> list(got.begin() + static_cast<std::ptrdiff_t>(line + 4 + 48),
                                       got.begin() + static_cast<std::ptrdiff_t>(line + 4 + 52));
  EXPECT_EQ(list, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  // reset (5) from the destructor, then the end record.
  EXPECT_EQ(got[got.size() - 8], 5);
  EXPECT_EQ(got[got.size() - 4], 0x1D);
}

TEST(ClipLogger, PlaneCreationLogsItsSetters) {
  auto stream = OdMemoryStream::createNew();
  ClipSpace space;
  space.attachLogger(stream.get());
  auto plane = space.createPlane(planeThrough({0, 0, 0}, {0, 0, 1}), true);
  // Detaching writes the end record while the space is still alive, so the stream is complete when
  // it is read. The plane was never appended: creating it is enough to be logged.
  space.detachLogger();
  std::vector<std::uint8_t> got(static_cast<std::size_t>(stream->length()));
  stream->rewind();
  stream->getBytes(got.data(), static_cast<OdUInt32>(got.size()));
  // header 12; 9 + shape (12); 2 + shape + 7 doubles (68); 0 + shape + byte + tolerance (25); end.
  ASSERT_EQ(got.size(), 12u + 12 + 68 + 25 + 4);
  EXPECT_EQ(got[12], 9);
  EXPECT_EQ(got[24], 2);
  // The third record starts at 24 + 68 = 92. Its code and shape take 12 bytes, then come the
  // sections byte, 4 bytes of mode and the 8 byte value, which gives the offsets 12, 13 and 17
  // used below.
  const std::size_t sections = 24 + 68;
  EXPECT_EQ(got[sections], 0);
  EXPECT_EQ(got[sections + 12], 1) << "sections on";
  EXPECT_EQ(got[sections + 13], 0) << "null tolerance: mode 0";
  double value = 0;
  std::memcpy(&value, &got[sections + 17], 8);
  // A plane created without a tolerance still logs a value next to mode 0, and that value is
  // 1e-10.
  EXPECT_EQ(value, 1e-10);
}
