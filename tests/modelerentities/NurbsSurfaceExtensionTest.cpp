// The creator's NURBS surface extension: attached to the creator class while the modeler
// runs, it validates trimmed surfaces rule by rule and builds one-face bodies on them.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "ModelerTestSupport.h"
#include "TrimmedFaceFixtures.h"
#include "modeler/entities/OdModelerGeometryCreatorPE.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/kernel/OdRxModule.h"

namespace {

using namespace trimtest;
// Exercises the extension's two calls: validateTrimmedSurface, which answers with a result code,
// and createModelerFromNurbs, which also hands out a body. Both take the trimming loops as two
// parallel lists, space curves and parameter curves, matched by position. The tests go from good
// loops, through a table of broken ones for which both calls must give the same code, to building
// with validation turned off. The patch and the loops laid on it share this one size, so they have
// to change together.
constexpr double kSize = 20.0;

class NurbsSurfaceExtensionTest : public ModelerTest {
 protected:
  OdModelerGeometryCreatorPEPtr extension() {
    // Asking for the modeler's creator loads the module that attaches the extension.
    OdRxObjectPtr x = OdModelerGeometryCreator::desc()->getX(OdModelerGeometryCreatorPE::desc());
    // The cast gives null when no extension is attached or it is of another class, which is why
    // each test checks the pointer before using it.
    return OdModelerGeometryCreatorPEPtr(dynamic_cast<OdModelerGeometryCreatorPE*>(x.get()));
  }
  void SetUp() override {
    ModelerTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // module.
    ASSERT_FALSE(odrxLoadModule(kOdModelerGeometryModuleName, false).isNull());
  }
  OdGeNurbSurface m_patch = flatPatch(kSize);
};

TEST_F(NurbsSurfaceExtensionTest, ValidTrimmedSurfacesBuildOneFaceBodies) {
  OdModelerGeometryCreatorPEPtr pe = extension();
  ASSERT_FALSE(pe.isNull());
  const Loop outer = loopThrough(kSquare, kSize);
  // The corners run clockwise in the parameter plane: up, right, then down.
  const Loop hole = loopThrough({{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}}, kSize);
  OdModelerGeometryPtr out;
  // The lists hold bare pointers into outer and hole, which own the curves and must outlive the
  // call.
  ASSERT_EQ(eOk, pe->createModelerFromNurbs(&m_patch, {outer.curvePointers(), hole.curvePointers()},
                                            {outer.paramPointers(), hole.paramPointers()}, {}, out,
                                            true));
  auto* real = dynamic_cast<OdModelerGeometryImpl*>(out.get());
  ASSERT_TRUE(real && real->file());
  EXPECT_EQ(1, real->file()->faceCount());
  // Four edges bound the square and four the hole; a single flat face adds no others.
  EXPECT_EQ(8, real->file()->edgeCount());
  EXPECT_NE(0, out->classifyBody());
  // Starts at 0 so that a call that left it untouched would fail the check for 1.
  int degree = 0;
  EXPECT_EQ(eOk, out->surfaceDegreeU(degree));
  EXPECT_EQ(1, degree);
}

TEST_F(NurbsSurfaceExtensionTest, EachBrokenRuleHasItsCode) {
  OdModelerGeometryCreatorPEPtr pe = extension();
  ASSERT_FALSE(pe.isNull());
  const Loop square = loopThrough(kSquare, kSize);
  const Loop eight = loopThrough(kFigureEight, kSize);
  // The last argument lifts the loop off the patch. The accepted 0.1 and the refused 0.2 enclose
  // the validation's limit.
  const Loop lifted = loopThrough(kSquare, kSize, 0.2);
  const Loop nearlyOn = loopThrough(kSquare, kSize, 0.1);
  // The same side as the square's first, but over the interval [0, 2] where the space curve has
  // [0, 1].
  const auto longParam = line2(kSquare[0], kSquare[1], 2.0);
  // Triangles on the patch whose joints are `gap` apart: after the first edge, or closing it.
  auto triangle = [](double gapAfterFirst, double closingGap) {
    // gapAfterFirst moves the start of the second edge along x, so 0.002 puts it at 15.002 while
    // the first ends at 15. closingGap does the same to the end of the last edge, against the
    // start at 5.
    const OdGePoint3d a(5, 5, 0), b(15, 5, 0), c(10, 15, 0);
    Loop loop;
    loop.curves.push_back(line3(a, b));
    loop.curves.push_back(line3(b + OdGeVector3d(gapAfterFirst, 0, 0), c));
    loop.curves.push_back(line3(c, a + OdGeVector3d(closingGap, 0, 0)));
    // One diagonal stands in for all three parameter curves. The triangle with gaps of 0.0005 is
    // accepted with it, so these rows test only the space curves.
    for (int i = 0; i < 3; ++i) loop.params.push_back(line2(OdGePoint2d(0, 0), OdGePoint2d(1, 1)));
    return loop;
  };
  const Loop apart = triangle(0.002, 0), close = triangle(0.0005, 0), open = triangle(0, 0.002);
  // A loop of more sides than its crossings can be tested pair by pair.
  std::vector<OdGePoint2d> manySides;
  // The points lie on a circle, so no sides cross and the loop can be refused only for its size:
  // 9000 sides make about 40 million pairs.
  for (int i = 0; i < 9000; ++i)
    manySides.emplace_back(0.5 + 0.3 * std::cos(i * 2 * M_PI / 9000),
                           0.5 + 0.3 * std::sin(i * 2 * M_PI / 9000));
  const Loop huge = loopThrough(manySides, kSize);
  // NURBS curves refuse such points; a segment takes them.
  const OdGeLineSeg3d notANumber(OdGePoint3d(5, 5, 0), OdGePoint3d(std::nan(""), 5, 0));
  using L3 = OdTrimLoops3d;
  using L2 = OdTrimLoops2d;
  // The rows point to curves owned by the loops above, which must stay alive until the table has
  // been run. An empty loop is an error only in first place, where the outer boundary is expected.
  const struct {
    const char* what;
    L3 loops3d;
    L2 loops2d;
    OdResult expected;
  } cases[] = {
      {"two loops and one",
       {square.curvePointers(), square.curvePointers()},
       {square.paramPointers()},
       eCurvesParamCurvesCountMismatch},
      {"four curves and three",
       {square.curvePointers()},
       {{square.params[0].get(), square.params[1].get(), square.params[2].get()}},
       eCurvesParamCurvesCountMismatch},
      {"[0, 1] against [0, 2]",
       {{square.curves[0].get()}},
       {{longParam.get()}},
       eCurveIntervalsDiffer},
      {"an empty first loop",
       {{}, square.curvePointers()},
       {{}, square.paramPointers()},
       eTrimmingLoopUndefined},
      {"an empty second loop", {square.curvePointers(), {}}, {square.paramPointers(), {}}, eOk},
      {"joints 0.002 apart", {apart.curvePointers()}, {apart.paramPointers()}, eEdgesNotOrdered},
      {"joints 0.0005 apart", {close.curvePointers()}, {close.paramPointers()}, eOk},
      {"a gap closing the loop",
       {open.curvePointers()},
       {open.paramPointers()},
       eTrimmingLoopNotClosed},
      {"0.2 off the surface",
       {lifted.curvePointers()},
       {lifted.paramPointers()},
       eTrimmingLoopNotOnFace},
      {"0.1 off the surface", {nearlyOn.curvePointers()}, {nearlyOn.paramPointers()}, eOk},
      {"a figure eight",
       {eight.curvePointers()},
       {eight.paramPointers()},
       eSelfIntersectingTrimmingLoop},
      {"a loop of 9000 sides", {huge.curvePointers()}, {huge.paramPointers()}, eInvalidInput},
      {"a point that is not a number", {{&notANumber}}, {{square.params[0].get()}}, eInvalidInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.expected, pe->validateTrimmedSurface(&m_patch, c.loops3d, c.loops2d));
    // Accepted rows end here. For a refused one, building with validation on must answer with the
    // same code and leave the output null.
    if (c.expected == eOk) continue;
    OdModelerGeometryPtr out;
    EXPECT_EQ(c.expected,
              pe->createModelerFromNurbs(&m_patch, c.loops3d, c.loops2d, {}, out, true));
    EXPECT_TRUE(out.isNull());
  }
}

// With validation on, four curves against one would give eCurvesParamCurvesCountMismatch. Getting
// eInvalidInput instead shows which layer answered.
TEST_F(NurbsSurfaceExtensionTest, WithoutValidationTheModelBuildersAnswerStands) {
  OdModelerGeometryCreatorPEPtr pe = extension();
  ASSERT_FALSE(pe.isNull());
  const Loop square = loopThrough(kSquare, kSize);
  OdModelerGeometryPtr out;
  EXPECT_EQ(eInvalidInput, pe->createModelerFromNurbs(&m_patch, {}, {}, {}, out, false));
  // Counts that differ reach the builder, which refuses them with its own code.
  EXPECT_EQ(eInvalidInput, pe->createModelerFromNurbs(&m_patch, {square.curvePointers()},
                                                      {{square.params[0].get()}}, {}, out, false));
  EXPECT_TRUE(out.isNull());
}

}  // namespace
