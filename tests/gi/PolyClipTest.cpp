// The boolean polygon clipper: path preparation, the shapes of its results (joins, holes,
// orientation, touching rings, open paths), the contour order handed to loop builders, and
// agreement with an independent clipper on random polygons.
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "gi/clipengine/ClipPolygonClipper.h"
#include "gi/clipengine/PolyClip.h"
#include "platform/kernel/OdError.h"

#ifdef KX_HAVE_REFERENCE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

using namespace ExClip;

namespace {

using Path = std::vector<PolyPoint>;

// A path in the plane from x, y of each point.
Path pathOf(std::initializer_list<double> xy) {
  Path path;
  for (auto it = xy.begin(); it != xy.end(); it += 2) path.push_back({it[0], it[1], 0});
  return path;
}

Path rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

double netArea(const PolyNode& node) {
  double a = 0;
  for (const PolyNode* c : node.children()) {
    if (c->isOpen()) continue;
    a += contourArea(c->contour()) + netArea(*c);
  }
  return a;
}

struct ClipRun {
  std::unique_ptr<PolyTree> tree = std::make_unique<PolyTree>();
  bool ok = false;
};

ClipRun run(const std::vector<Path>& subject, const std::vector<Path>& clip, PolyClipOperation op,
            unsigned options = PolyClip::kKeepCollinear, PolyFillRule fill = PolyFillRule::kEvenOdd,
            std::optional<PolyFillRule> clipFill = std::nullopt) {
  PolyClip clipper(options);
  clipper.addPaths(subject, PolyPathRole::kSubject, true);
  clipper.addPaths(clip, PolyPathRole::kClip, true);
  ClipRun r;
  r.ok = clipper.execute(op, *r.tree, fill, clipFill.value_or(fill));
  return r;
}

TEST(PolyClipPaths, RefusesPathsThatCannotBeSwept) {
  struct Case {
    const char* what;
    Path path;
    bool closed;
    bool added;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, true, true},
      {"closing repeat of the first point", {{0, 0}, {4, 0}, {0, 3}, {0, 0}}, true, true},
      {"two distinct points closed", {{0, 0}, {4, 0}, {0, 0}, {4, 0}}, true, false},
      {"within the tolerance of each other", {{0, 0}, {5e-11, 0}, {0, 5e-11}}, true, false},
      {"all on one y, closed", {{0, 1}, {4, 1}, {9, 1}}, true, false},
      {"all on one y, open", {{0, 1}, {4, 1}, {9, 1}}, false, true},
      {"collinear closed", {{0, 0}, {1, 1}, {2, 2}}, true, false},
      {"single point open", {{3, 3}}, false, false},
      {"empty", {}, true, false},
      {"not a number", {{0, 0}, {4, nan}, {0, 3}}, true, false},
      {"infinite", {{0, 0}, {inf, 0}, {0, 3}}, true, false},
      {"beyond any drawing", {{0, 0}, {1e200, 0}, {0, 3}}, true, false},
  };
  for (const Case& c : cases) {
    PolyClip clipper;
    EXPECT_EQ(clipper.addPath(c.path, PolyPathRole::kSubject, c.closed), c.added) << c.what;
  }
}

TEST(PolyClipPaths, OpenClipPathIsAnErrorAndAddsNothing) {
  PolyClip clipper;
  const Path line = {{0, 0}, {5, 5}};
  try {
    clipper.addPath(line, PolyPathRole::kClip, false);
    FAIL() << "no error";
  } catch (const OdError& e) {
    EXPECT_EQ(std::string(e.what()), "Open paths must be a subject.");
  }
  PolyTree tree;
  EXPECT_TRUE(clipper.execute(PolyClipOperation::kUnion, tree));
  EXPECT_EQ(tree.totalCount(), 0u);
}

TEST(PolyClipPaths, CollinearVerticesStayOnlyWhenAskedAndSpikesNever) {
  // A square with a midpoint on its bottom side and a spike on its right side.
  const Path square = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}};
  for (unsigned options : {0u, unsigned(PolyClip::kKeepCollinear)}) {
    ClipRun r = run({square}, {}, PolyClipOperation::kUnion, options);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.tree->children().size(), 1u);
    const Path& c = r.tree->children()[0]->contour();
    EXPECT_NEAR(contourArea(c), 4.0, 1e-12);
    bool hasMid = false, hasSpike = false;
    for (const PolyPoint& p : c) {
      hasMid |= p.x == 1 && p.y == 0;
      hasSpike |= p.x == 3;
    }
    EXPECT_EQ(hasMid, options != 0) << options;
    EXPECT_FALSE(hasSpike) << options;
  }
}

TEST(PolyClipPaths, AutoToleranceFollowsTheLargestCoordinateEvenOfRefusedPaths) {
  PolyClip clipper(PolyClip::kAutoTolerance);
  EXPECT_FALSE(clipper.addPath(Path{{0, 0}, {1e6, 0}, {5, 0}}, PolyPathRole::kSubject, true));
  EXPECT_GT(clipper.tolerances().linear, 1e-10);
  EXPECT_DOUBLE_EQ(clipper.tolerances().twiceLinear, 2 * clipper.tolerances().linear);
}

TEST(PolyClipResult, SharedEdgesAreJoinedAway) {
  ClipRun r = run({rect(0, 0, 1, 1), rect(1, 0, 2, 1)}, {}, PolyClipOperation::kUnion, 0);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.tree->children().size(), 1u);
  EXPECT_EQ(r.tree->children()[0]->contour().size(), 4u);
  EXPECT_NEAR(contourArea(r.tree->children()[0]->contour()), 2.0, 1e-12);
}

TEST(PolyClipResult, HolesHangUnderTheirOuterContourWithOppositeTurn) {
  for (unsigned options : {0u, unsigned(PolyClip::kReverseOrientation)}) {
    ClipRun r =
        run({rect(0, 0, 10, 10)}, {rect(3, 3, 6, 6)}, PolyClipOperation::kDifference, options);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.tree->children().size(), 1u);
    const PolyNode& outer = *r.tree->children()[0];
    ASSERT_EQ(outer.children().size(), 1u);
    const PolyNode& hole = *outer.children()[0];
    EXPECT_FALSE(outer.isHole());
    EXPECT_TRUE(hole.isHole());
    EXPECT_EQ(hole.parent(), &outer);
    const double sign = options ? -1.0 : 1.0;
    EXPECT_NEAR(contourArea(outer.contour()), sign * 100.0, 1e-9);
    EXPECT_NEAR(contourArea(hole.contour()), -sign * 9.0, 1e-9);
  }
}

TEST(PolyClipResult, OperationsAndFillRulesOnOverlappingSquares) {
  // Two unit-overlapping squares; the subject also given twice (winding 2 inside).
  const Path a = rect(0, 0, 2, 2), b = rect(1, 1, 3, 3);
  struct Case {
    PolyClipOperation op;
    std::vector<Path> subject;
    PolyFillRule fill;
    double area;
  };
  const std::vector<Case> cases = {
      {PolyClipOperation::kIntersection, {a}, PolyFillRule::kEvenOdd, 1},
      {PolyClipOperation::kUnion, {a}, PolyFillRule::kEvenOdd, 7},
      {PolyClipOperation::kDifference, {a}, PolyFillRule::kEvenOdd, 3},
      {PolyClipOperation::kXor, {a}, PolyFillRule::kEvenOdd, 6},
      {PolyClipOperation::kUnion, {a, a}, PolyFillRule::kEvenOdd, 4},  // a twice cancels
      {PolyClipOperation::kUnion, {a, a}, PolyFillRule::kNonZero, 7},
      {PolyClipOperation::kUnion, {a, a}, PolyFillRule::kPositive, 7},  // both turn positively
      {PolyClipOperation::kUnion, {a, a}, PolyFillRule::kNegative, 0},
  };
  for (const Case& c : cases) {
    ClipRun r = run(c.subject, {b}, c.op, PolyClip::kKeepCollinear, c.fill);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(netArea(*r.tree), c.area, 1e-9) << int(c.op) << " fill " << int(c.fill);
  }
}

TEST(PolyClipResult, TouchingRingIsSplitOnlyForSimpleOutput) {
  // One ring through (1, 1) twice: two squares meeting at a corner.
  const Path eight = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}};
  for (bool simple : {false, true}) {
    ClipRun r = run({eight}, {}, PolyClipOperation::kUnion, simple ? PolyClip::kSimpleOutput : 0u);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(netArea(*r.tree), 2.0, 1e-12);
    if (simple) {
      EXPECT_EQ(r.tree->children().size(), 2u);
      for (const PolyNode* n : r.tree->children()) EXPECT_EQ(n->contour().size(), 4u);
    }
  }
  // A square whose ring touches itself at an inner point: with simple output the inner part
  // becomes a hole of the outer one.
  const Path keyhole = {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 3}, {3, 3},
                        {3, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 4}, {0, 4}};
  ClipRun r = run({keyhole}, {}, PolyClipOperation::kUnion, PolyClip::kSimpleOutput);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(netArea(*r.tree), 12.0, 1e-12);
}

TEST(PolyClipResult, OpenSubjectKeepsItsInsidePartUnderTheTree) {
  PolyClip clipper;
  ASSERT_TRUE(clipper.addPath(Path{{-5, 1, 0}, {5, 1, 10}}, PolyPathRole::kSubject, false));
  ASSERT_TRUE(clipper.addPath(rect(0, 0, 2, 2), PolyPathRole::kClip, true));
  PolyTree tree;
  ASSERT_TRUE(clipper.execute(PolyClipOperation::kIntersection, tree));
  ASSERT_EQ(tree.children().size(), 1u);
  const PolyNode& open = *tree.children()[0];
  EXPECT_TRUE(open.isOpen());
  ASSERT_EQ(open.contour().size(), 2u);
  double lo = std::min(open.contour()[0].x, open.contour()[1].x);
  double hi = std::max(open.contour()[0].x, open.contour()[1].x);
  EXPECT_DOUBLE_EQ(lo, 0);
  EXPECT_DOUBLE_EQ(hi, 2);
  // z travels along the subject edge: 0 at x = -5, 10 at x = 5.
  for (const PolyPoint& p : open.contour()) EXPECT_NEAR(p.z, p.x + 5, 1e-9);
  EXPECT_TRUE(tree.collectContours().empty()) << "open paths are no loops";
}

// What every result must be: nodes linked to their parent, closed contours of three points
// or more, open ones of two or more, all coordinates finite.
void expectSoundTree(const PolyNode& node, const char* what) {
  for (const PolyNode* c : node.children()) {
    EXPECT_EQ(c->parent(), &node) << what;
    EXPECT_GE(c->contour().size(), c->isOpen() ? 2u : 3u) << what;
    for (const PolyPoint& p : c->contour())
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
    expectSoundTree(*c, what);
  }
}

TEST(PolyClipResult, HostileInputEndsWithoutHanging) {
  struct Case {
    const char* what;
    Path path;
    unsigned options;
    PolyFillRule subjectFill, clipFill;
    bool closedClip = false;
  };
  const std::vector<Case> cases = {
      // Far from the origin and folding back onto itself, every option on: the raised
      // tolerance made the search for a ring's lowest point cycle.
      {"folded far away",
       {{0, 0, 64}, {0, -5.4e13, -54}, {3e12, 7e-323, 0}},
       15,
       PolyFillRule::kNonZero,
       PolyFillRule::kEvenOdd},
      // Nearly flat, its heights a tolerance apart: one bound served two minima and entered
      // the active edges twice.
      {"nearly flat",
       {{5.8e-10, 5e-11, -111}, {31, -9e-11, 5}, {1.75e-313, 0, 0}},
       0,
       PolyFillRule::kPositive,
       PolyFillRule::kNegative},
      // Heights a tolerance apart with a far vertex, as a closed clip path: an edge reached
      // from two bounds entered the active edges twice.
      {"closed and nearly flat",
       {{48, 0, 32}, {-1.6e-260, 1e-10, 0}, {4.8e13, 2e-10, 94}},
       0,
       PolyFillRule::kEvenOdd,
       PolyFillRule::kEvenOdd,
       true},
      {"spike far below",
       {{-1e-11, 9.6e-10, 0},
        {-1e-11, -1e12, -1},
        {9.5e-10, -1, -97},
        {0, -1, 34},
        {-1e-11, -0.99999999904, 0},
        {-9.7e13, 0, 0}},
       6,
       PolyFillRule::kNonZero,
       PolyFillRule::kPositive,
       true},
  };
  for (const Case& c : cases) {
    Path path = c.path;
    path.resize(62, PolyPoint{0, 0, 0});
    PolyClip clipper(c.options);
    clipper.addPath(path, c.closedClip ? PolyPathRole::kClip : PolyPathRole::kSubject,
                    c.closedClip);
    PolyTree tree;
    clipper.execute(PolyClipOperation::kXor, tree, c.subjectFill, c.clipFill);
    expectSoundTree(tree, c.what);
    if (c.closedClip && clipper.execute(PolyClipOperation::kUnion, tree))
      expectSoundTree(tree, c.what);
  }
}

// Two clip paths of huge and tiny coordinates together: a join meant to split one ring in two
// met its two points on one ring (the tolerance took them for one), and the two contours made
// of it shared that ring. The first one's fixup unlinked points under the second, whose walk
// then never came round again.
TEST(PolyClipResult, ASplitLeavingOneRingKeepsOneContour) {
  constexpr double B = 84e12;
  // clang-format off
  const Path first = pathOf({
      -B, 0, 44e12, -B, 44e12, -B, 0.0625, 0, -81e12, -B, 65, -B, 2, -B, 0, 1,
      -B, 0.99999999962999997, -37e12, 1.00000000012, 112e12, 112e12, 0.0625, -84, -B, 0, -B, -B,
      -B, -B, 0.0625, 0, -81e12, -B, 65, -B, 2, -93e12, 0, 1, -B, 1, 0, -32e12, 0, 0, -8.4e-10, 0,
      -B, 0, 0, 1, -B, 1, -B, 0.99999999916000004, 0, -128, 0, 0, 2, 0, 2, -B, 0.0625, 0,
      -81e12, -B, 0, 1.669187711629473e-145, 19.8125, 0, -84, 0, -B, 0, -B, -8.4e-10, 0, 0, 0, 0,
      2, -B, 0, 1, -B, 1, 0, -32e12, -32e12, -32e12, 0.0625, 0, 0.062499999989999999, -1e-11,
      0.062499999940000002, -84, -B, 0, -70, 69, -69.999999999310006, 69.000000000719993});
  Path second = pathOf({
      -70, 0, -81e12, -B, 0, 1.669187711629473e-145, 19.8125, 0, -1333.25, 38e12, 0, -32e12,
      -84, 0, -B, 0, 0, 1, -B, 1, 0, -1, -B, 69e12, -70, 0});
  // clang-format on
  second.resize(58, PolyPoint{0, 0, 0});
  const ClipContourSet clip = {{first, false}, {second, false}};
  ClipContourSet out;
  clipContours({}, clip, PolyClipOperation::kXor, out, PolyFillRule::kEvenOdd);
  for (const ClipContour& c : out) EXPECT_GE(c.points.size(), 3u);

  PolyClip clipper;
  clipper.addPaths({first, second}, PolyPathRole::kClip, true);
  PolyTree tree;
  clipper.execute(PolyClipOperation::kXor, tree);
  expectSoundTree(tree, "two clip paths");
}

// A subject and two clips of huge and small coordinates: the tolerances took
// two of its horizontal runs for overlapping, the join slid one cut onto the other's points, and
// the ring linked across them no longer closed on itself, so the next search for a ring's lowest
// point walked it for ever.
TEST(PolyClipResult, AJoinWhoseCutsMeetLeavesTheRingsClosed) {
  constexpr double T = 1e12;
  // clang-format off
  const Path subject = pathOf({
      -17, 0, 68, 69, 68, -30 * T, 63 * T, -70, 112, -75, -1188.68749999967, -30, -30 * T, -30 * T});
  const Path firstClip = pathOf({
      -4, -98, 0, 0, -98 * T, 6 * T, 103, -30, -30 * T, -29.99999999899, -30 * T, -54 * T, 0, -1,
      -98, 18 * T, 52 * T, 52 * T, 52 * T, 0, 0, -98, 52 * T, 52 * T, -96.0625, 0, 18, 0, 52 * T,
      52 * T, 52 * T, 52, 0, 52, 52 * T, 52 * T, 52 * T, 0, 1, 0, 1, -98 * T, 68, 69, 68, -30 * T,
      63 * T, -70, 112, -75, 46, -29.99999999899, 6.4375, -30 * T, -30 * T, -30 * T,
      -4.00000000067, 0, -4.00000000067, -98 * T, 68, 69, -29.99999999899, -30 * T, -30 * T,
      -54 * T, 0, 0, 18 * T, -98, 52 * T, 52 * T, 52 * T, 52, 52, 0, 52, -98 * T, 68, 69, 68,
      -30 * T, 18 * T, -98, 52 * T, 52 * T});
  const Path secondClip = pathOf({
      52 * T, 52 * T, -96.0625, 0, -54, 46 * T, -1.3476555094338099e+28, 5.324088810671486e-219,
      -1.3476555094338099e+28, 52 * T, 52 * T, 52, -7 * T, 0, 52 * T, 59 * T, 52 * T, 0, 0, 0});
  // clang-format on
  const ClipContourSet subjects = {{subject, false}};
  const ClipContourSet clips = {{firstClip, false}, {secondClip, false}};
  ClipContourSet out;
  clipContours(subjects, clips, PolyClipOperation::kXor, out, PolyFillRule::kEvenOdd);
  for (const ClipContour& c : out) EXPECT_GE(c.points.size(), 3u);
}

TEST(PolyClipResult, EmptyInputAndNestedPreparedStateAreHandled) {
  PolyClip clipper;
  PolyTree tree;
  EXPECT_TRUE(clipper.execute(PolyClipOperation::kIntersection, tree));
  EXPECT_EQ(tree.totalCount(), 0u);

  // Clip paths prepared once and swept against two different subjects.
  ASSERT_TRUE(clipper.addPath(rect(0, 0, 4, 4), PolyPathRole::kClip, true));
  PolyClipState state;
  clipper.saveState(state);
  for (double size : {2.0, 8.0}) {
    clipper.restoreState(state);
    ASSERT_TRUE(clipper.addPath(rect(-1, -1, size - 1, size - 1), PolyPathRole::kSubject, true));
    ASSERT_TRUE(clipper.execute(PolyClipOperation::kIntersection, tree));
    EXPECT_NEAR(netArea(tree), size == 2.0 ? 1.0 : 16.0, 1e-12);
    clipper.removePathsOfType(PolyPathRole::kSubject);
    clipper.saveState(state);
  }
}

TEST(PolyClipTree, CollectContoursListsEveryHoleAndTheIslandsOfEachHole) {
  // An outer square with two holes, each holding an island.
  const std::vector<Path> rings = {rect(0, 0, 20, 10), rect(1, 1, 9, 9), rect(11, 1, 19, 9),
                                   rect(3, 3, 7, 7), rect(13, 3, 17, 7)};
  ClipRun r = run(rings, {}, PolyClipOperation::kUnion);
  ASSERT_TRUE(r.ok);
  const std::vector<const PolyNode*> list = r.tree->collectContours();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_FALSE(list[0]->isHole());
  EXPECT_TRUE(list[1]->isHole());
  EXPECT_TRUE(list[2]->isHole());
  EXPECT_FALSE(list[3]->isHole());
  EXPECT_FALSE(list[4]->isHole());
  EXPECT_NEAR(std::fabs(contourArea(list[3]->contour())), 16.0, 1e-12);
  EXPECT_NEAR(std::fabs(contourArea(list[4]->contour())), 16.0, 1e-12);
}

TEST(ClipContours, IntersectsContourSetsWithHoleFlags) {
  // A frame (outer with hole) against a bar across it, under each fill rule: the hole flag
  // turns the hole so winding rules see it as a hole too.
  ClipContourSet frame = {{rect(0, 0, 10, 10), false}, {rect(2, 2, 8, 8), true}};
  ClipContourSet bar = {{rect(-1, 4, 11, 6), false}};
  for (PolyFillRule fill :
       {PolyFillRule::kEvenOdd, PolyFillRule::kNonZero, PolyFillRule::kPositive}) {
    ClipContourSet out;
    ASSERT_TRUE(clipContours(frame, bar, PolyClipOperation::kIntersection, out, fill));
    ASSERT_EQ(out.size(), 2u) << int(fill);
    double total = 0;
    for (const ClipContour& c : out) {
      EXPECT_FALSE(c.isHole);
      EXPECT_GT(contourArea(c.points), 0);
      total += contourArea(c.points);
    }
    EXPECT_NEAR(total, 8.0, 1e-9);
  }
  ClipContourSet out;
  ASSERT_TRUE(clipContours(frame, {}, PolyClipOperation::kUnion, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0].isHole);
  EXPECT_TRUE(out[1].isHole);
}

#ifdef KX_HAVE_REFERENCE_CLIPPER

// The reference works on integers and rounds its crossings to them: it gets the coordinates
// scaled up so that its rounding stays far below the tolerance of the comparison.
constexpr double kReferenceScale = 1 << 20;

double referenceArea(const std::vector<Path>& subject, const std::vector<Path>& clip,
                     PolyClipOperation op, PolyFillRule fill, PolyFillRule clipFill) {
  auto convert = [](const std::vector<Path>& paths) {
    ClipperLib::Paths out;
    for (const Path& p : paths) {
      ClipperLib::Path q;
      for (const PolyPoint& v : p)
        q.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(v.x * kReferenceScale),
                                         static_cast<ClipperLib::cInt>(v.y * kReferenceScale)));
      out.push_back(q);
    }
    return out;
  };
  ClipperLib::Clipper c;
  c.AddPaths(convert(subject), ClipperLib::ptSubject, true);
  c.AddPaths(convert(clip), ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  c.Execute(static_cast<ClipperLib::ClipType>(op), solution,
            static_cast<ClipperLib::PolyFillType>(fill),
            static_cast<ClipperLib::PolyFillType>(clipFill));
  double a = 0;
  for (const auto& p : solution) a += ClipperLib::Area(p);
  return a / (kReferenceScale * kReferenceScale);
}

TEST(PolyClipReference, AgreesWithAnIndependentClipperOnRandomPolygons) {
  std::mt19937 rng(20261215);
  // Half the cases on a coarse integer grid (many shared vertices, collinear and horizontal
  // edges), half on a fine grid of fractions.
  std::uniform_int_distribution<int> coarse(0, 60), fine(0, 1 << 16), count(3, 12), paths(1, 3);
  auto randomPaths = [&](bool onFineGrid) {
    std::vector<Path> out(paths(rng));
    for (Path& p : out) {
      p.resize(count(rng));
      for (PolyPoint& v : p) {
        if (onFineGrid)
          v = {fine(rng) / 64.0, fine(rng) / 64.0, 0};
        else
          v = {double(coarse(rng)), double(coarse(rng)), 0};
      }
    }
    return out;
  };
  const PolyClipOperation ops[] = {PolyClipOperation::kIntersection, PolyClipOperation::kUnion,
                                   PolyClipOperation::kDifference, PolyClipOperation::kXor};
  const PolyFillRule fills[] = {PolyFillRule::kEvenOdd, PolyFillRule::kNonZero,
                                PolyFillRule::kPositive, PolyFillRule::kNegative};
  int compared = 0, failures = 0;
  for (int i = 0; i < 300; ++i) {
    const std::vector<Path> subject = randomPaths(i % 2), clip = randomPaths(i % 2);
    for (PolyClipOperation op : ops) {
      for (PolyFillRule fill : fills) {
        // Every third case gives the clip paths another rule than the subject paths.
        const PolyFillRule clipFill = i % 3 ? fill : fills[(int(fill) + 1) % 4];
        for (unsigned options : {0u, unsigned(PolyClip::kSimpleOutput)}) {
          ClipRun r = run(subject, clip, op, options, fill, clipFill);
          const double expected = referenceArea(subject, clip, op, fill, clipFill);
          ++compared;
          if (!r.ok || std::fabs(netArea(*r.tree) - expected) > 1e-6 * (1 + std::fabs(expected))) {
            if (++failures <= 5)
              ADD_FAILURE() << "case " << i << " op " << int(op) << " fill " << int(fill)
                            << " options " << options << ": ok " << r.ok << " area "
                            << netArea(*r.tree) << " expected " << expected;
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << compared;
}

#else

TEST(PolyClipReference, AgreesWithAnIndependentClipperOnRandomPolygons) {
  GTEST_SKIP() << "the reference clipper (libpolyclipping-dev) is not installed";
}

#endif

}  // namespace
