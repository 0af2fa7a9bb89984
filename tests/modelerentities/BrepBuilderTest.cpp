// The B-rep builder: a trimmed NURBS face described by faces, loops, edges and coedges is
// checked rule by rule, then built into a modeler object that writes as SAT, reads back and
// draws its edges.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include "ModelerTestSupport.h"
#include "TrimmedFaceFixtures.h"
#include "modeler/entities/OdIBrepBuilder.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using namespace trimtest;
// The expected corners are the unit-square points of kSquare times kSize, so a distance in
// parameters becomes four times as long on the patch: 0.0025 there is 0.01 here.
constexpr double kSize = 4.0;

class BrepBuilderTest : public ModelerTest {
 public:
  // The 7 is an arbitrary kind handed to the creator so that the first test can ask for it back
  // through brepKind. EXPECT is used because a gtest ASSERT can't return from a function that
  // yields a value.
  std::unique_ptr<OdIBrepBuilder> newBuilder() {
    OdRxClassPtr cls = odModelerCreatorClass();
    EXPECT_FALSE(cls.isNull());
    OdRxObjectPtr made = cls->create();
    std::unique_ptr<OdIBrepBuilder> builder;
    EXPECT_EQ(eOk,
              dynamic_cast<OdModelerGeometryCreator*>(made.get())->createBrepBuilder(builder, 7));
    return builder;
  }
  // One face on the patch with the loop's edges as coedges in the order given.
  void describe(OdIBrepBuilder& builder, const Loop& loop, const std::vector<int>& order) {
    // The face comes first because its id is needed for the loop, and the loop's id is needed for
    // the coedges.
    const OdUInt32 face = builder.addFace(&m_patch, OdIBrepBuilder::kForward);
    const OdUInt32 loopId = builder.addLoop(face);
    std::vector<OdUInt32> edges;
    // Edges are added in the loop's own order whatever `order` says, so edges[i] and
    // loop.params[i] describe the same side. With order {0, 1, 2} the fourth edge still exists in
    // the builder, but no coedge uses it.
    for (const auto& curve : loop.curves) edges.push_back(builder.addEdge(curve.get()));
    for (int i : order) builder.addCoedge(loopId, edges[i], false, loop.params[i].get());
  }
  // The code `build` throws; 0 when it builds.
  static int buildCode(OdIBrepBuilder& builder, OdModelerGeometryPtr& out) {
    // Turning the throw into a number lets the table test compare codes directly. An exception of
    // another type isn't caught here and fails the test through gtest.
    try {
      builder.build(out);
      return 0;
    } catch (const OdError& error) {
      return error.code();
    }
  }

  // Builders are given this member's address. They are locals of the test bodies, so the patch
  // outlives them.
  OdGeNurbSurface m_patch = flatPatch(kSize);
};

TEST_F(BrepBuilderTest, ASquareLoopBuildsAOneFaceBodyThatWritesReadsAndDraws) {
  const Loop loop = loopThrough(kSquare, kSize);
  auto builder = newBuilder();
  EXPECT_EQ(7, builder->brepKind());
  describe(*builder, loop, {0, 1, 2, 3});
  OdModelerGeometryPtr out;
  // ASSERT rather than EXPECT, since the lines below dereference what the build produced.
  ASSERT_EQ(0, buildCode(*builder, out));
  ASSERT_FALSE(out.isNull());
  auto* real = dynamic_cast<OdModelerGeometryImpl*>(out.get());
  ASSERT_TRUE(real && real->file());
  EXPECT_EQ(1, real->file()->faceCount());
  EXPECT_EQ(4, real->file()->edgeCount());
  // The corners the edges share are one vertex each.
  EXPECT_EQ(4, real->file()->vertexCount());

  OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
  ASSERT_EQ(eOk, out->writeToStream(stream.get(), kOdModelerSatKind | 700, 1));
  // Writing leaves the stream at its end; without the rewind the read would find nothing.
  stream->rewind();
  // Reading into a separate file object makes the counts below come from the written text and not
  // from the builder's result.
  ACIS::File back;
  ASSERT_TRUE(back.readStream(stream.get(), nullptr, true, false));
  EXPECT_EQ(1, back.faceCount());
  EXPECT_EQ(4, back.edgeCount());

  OdBrBrep brep;
  ASSERT_TRUE(out->getBrep(brep));
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_EQ(0, wrDrawEdgesMode8(brep, &draw));
  // One NURBS curve an edge; their ends are the square's corners, in loop order.
  EXPECT_EQ(4u, log.only({"drawNurbs"}).size());
  EXPECT_EQ(0u, log.only({"drawPolyline", "drawShell"}).size());
  // Subentity numbers start at 1 while kSquare starts at 0. Edge 1 runs from kSquare[0] to
  // kSquare[1], and edge 4 from kSquare[3] back to kSquare[0], because 4 % 4 is 0.
  for (int i = 1; i <= back.edgeCount(); ++i) {
    auto* edge = static_cast<ACIS::Edge*>(back.subentity(2, i));
    const OdGePoint3d corner(kSize * kSquare[i - 1].x, kSize * kSquare[i - 1].y, 0);
    const OdGePoint3d next(kSize * kSquare[i % 4].x, kSize * kSquare[i % 4].y, 0);
    EXPECT_TRUE(edge->startVertex()->position().isEqualTo(corner)) << i;
    EXPECT_TRUE(edge->endVertex()->position().isEqualTo(next)) << i;
    std::unique_ptr<OdGeCurve3d> curve = edge->edgeCurve(1);
    ASSERT_TRUE(curve) << i;
    // The curve's value at 0.5 has to be the midpoint of the side, which checks the shape and the
    // parametrisation between the two vertices, not just the ends.
    EXPECT_TRUE(curve->evalPoint(0.5).isEqualTo(corner + (next - corner) / 2, OdGeTol(1e-9))) << i;
  }
}

TEST_F(BrepBuilderTest, EachBrokenRuleThrowsItsCode) {
  const Loop square = loopThrough(kSquare, kSize);
  const Loop eight = loopThrough(kFigureEight, kSize);
  // It has the same end points as the square's first edge, so the kind of curve is what differs in
  // the case that uses it.
  const OdGeLineSeg3d straight(square.curves[0]->startPoint(), square.curves[0]->endPoint());
  const auto longParam = line2(kSquare[0], kSquare[1], 2.0);
  // The bottom edge's parameter curve moved across it: 0.01 off the edge on the patch.
  const auto farParam = line2(OdGePoint2d(0.25, 0.2525), OdGePoint2d(0.75, 0.2525));
  const double nan = std::nan("");
  // NURBS curves refuse such points; a segment takes them.
  const auto notANumber =
      std::make_unique<OdGeLineSeg3d>(OdGePoint3d(1, 1, 0), OdGePoint3d(nan, 1, 0));
  // A row holds the calls that describe a broken face and the code expected from build. The
  // fixture is passed in so that the lambdas can reach m_patch and describe; the curves are
  // captured by reference and live until the test ends.
  const struct {
    const char* what;
    std::function<void(BrepBuilderTest&, OdIBrepBuilder&)> describe;
    int code;
  } cases[] = {
      {"a curve through a point that is not a number",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         // This loop of one coedge is open as well, so the expected code also shows that the bad
         // point is reported ahead of the gap.
         const OdUInt32 loop = b.addLoop(b.addFace(&t.m_patch, OdIBrepBuilder::kForward));
         b.addCoedge(loop, b.addEdge(notANumber.get()), false, square.params[0].get());
       },
       eInvalidInput},
      {"two faces",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         // The first face is complete and would build alone; the second one is what makes the
         // build refuse.
         t.describe(b, square, {0, 1, 2, 3});
         b.addFace(&t.m_patch, OdIBrepBuilder::kForward);
       },
       eNotImplementedYet},
      {"a loop without coedges",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         b.addLoop(b.addFace(&t.m_patch, OdIBrepBuilder::kForward));
       },
       eTrimmingLoopUndefined},
      {"coedges out of order",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         // Edge 0 ends at corner 1 but edge 2 starts at corner 2, so the chain breaks at the
         // second coedge.
         t.describe(b, square, {0, 2, 1, 3});
       },
       eEdgesNotOrdered},
      {"an open loop",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         // The three coedges follow each other properly, but the last ends at corner 3 and nothing
         // leads back to corner 0.
         t.describe(b, square, {0, 1, 2});
       },
       eTrimmingLoopNotClosed},
      {"a loop crossing itself",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         // The eight edges are given in sequence, so they are in order and closed, and the
         // crossing is the rule left to break.
         t.describe(b, eight, {0, 1, 2, 3, 4, 5, 6, 7});
       },
       eSelfIntersectingTrimmingLoop},
      {"a parameter curve over another interval",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         // One coedge is enough: the differing intervals are reported before the loop is found to
         // be open.
         const OdUInt32 loop = b.addLoop(b.addFace(&t.m_patch, OdIBrepBuilder::kForward));
         b.addCoedge(loop, b.addEdge(square.curves[0].get()), false, longParam.get());
       },
       eCurveIntervalsDiffer},
      {"an edge curve that is not NURBS",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         const OdUInt32 loop = b.addLoop(b.addFace(&t.m_patch, OdIBrepBuilder::kForward));
         b.addCoedge(loop, b.addEdge(&straight), false, square.params[0].get());
         for (int i = 1; i < 4; ++i)
           b.addCoedge(loop, b.addEdge(square.curves[i].get()), false, square.params[i].get());
       },
       eIllegalEntityType},
      {"a parameter curve 0.01 off its edge",
       [&](BrepBuilderTest& t, OdIBrepBuilder& b) {
         const OdUInt32 loop = b.addLoop(b.addFace(&t.m_patch, OdIBrepBuilder::kForward));
         // The curve sits at 0.2525 instead of 0.25; 0.0025 times the patch size of 4 gives the
         // 0.01.
         b.addCoedge(loop, b.addEdge(square.curves[0].get()), false, farParam.get());
         for (int i = 1; i < 4; ++i)
           b.addCoedge(loop, b.addEdge(square.curves[i].get()), false, square.params[i].get());
       },
       eTrimmingLoopNotOnFace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A builder keeps what was added to it, so sharing one between rows would turn later rows into
    // the two-face case.
    auto builder = newBuilder();
    // This call is outside buildCode's try block, so the add calls must accept the broken
    // description and the code has to come from build.
    c.describe(*this, *builder);
    OdModelerGeometryPtr out;
    EXPECT_EQ(c.code, buildCode(*builder, out));
    EXPECT_TRUE(out.isNull());
  }
}

TEST_F(BrepBuilderTest, AParameterCurveSlightlyOffItsEdgeStillBuilds) {
  // 1e-4 off on the patch: past the validation distance (which only ends that check) and
  // within the fit distance.
  const Loop square = loopThrough(kSquare, kSize);
  // The offset is 0.000025 in parameters, times 4 is 0.0001 on the patch, a hundredth of the
  // offset that the table test expects to be refused.
  const auto nearParam = line2(OdGePoint2d(0.25, 0.250025), OdGePoint2d(0.75, 0.250025));
  auto builder = newBuilder();
  // The face is added as reversed so that the check at the end can tell that the direction reached
  // the built model.
  const OdUInt32 loop = builder->addLoop(builder->addFace(&m_patch, OdIBrepBuilder::kReversed));
  builder->addCoedge(loop, builder->addEdge(square.curves[0].get()), false, nearParam.get());
  for (int i = 1; i < 4; ++i)
    builder->addCoedge(loop, builder->addEdge(square.curves[i].get()), false,
                       square.params[i].get());
  OdModelerGeometryPtr out;
  ASSERT_EQ(0, buildCode(*builder, out));
  auto* real = dynamic_cast<OdModelerGeometryImpl*>(out.get());
  ASSERT_TRUE(real && real->file());
  auto* face = static_cast<ACIS::Face*>(real->file()->subentity(1, 1));
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->isReversed());
}

TEST_F(BrepBuilderTest, BadArgumentsThrowAtOnce) {
  const Loop square = loopThrough(kSquare, kSize);
  auto builder = newBuilder();
  // Both returns must have the same type for the lambda's return type to be deduced, hence the int
  // conversion. A call that doesn't throw gives 0, which matches none of the codes expected below.
  auto code = [](const std::function<void()>& call) {
    try {
      call();
      return 0;
    } catch (const OdError& error) {
      return int(error.code());
    }
  };
  EXPECT_EQ(eInvalidInput, code([&] { builder->addEdge(nullptr); }));
  EXPECT_EQ(eInvalidInput, code([&] { builder->addFace(nullptr, OdIBrepBuilder::kForward); }));
  // No face has been added yet, the null one having been refused, so even index 0 is out of range.
  EXPECT_EQ(eInvalidIndex, code([&] { builder->addLoop(0); }));
  const OdUInt32 face = builder->addFace(&m_patch, OdIBrepBuilder::kForward);
  const OdUInt32 loop = builder->addLoop(face);
  // Ids count from 0, and the refused null edge used none up.
  EXPECT_EQ(0u, builder->addEdge(square.curves[0].get()));
  // Edge 0 is the one edge present, so 1 is just past the end. The null parameter curve isn't the
  // reason for the throw, as the accepted call below passes null too.
  EXPECT_EQ(eInvalidIndex, code([&] { builder->addCoedge(loop, 1, false, nullptr); }));
  EXPECT_EQ(eInvalidIndex, code([&] { builder->addCoedge(loop + 1, 0, false, nullptr); }));
  EXPECT_EQ(0u, builder->addCoedge(loop, 0, false, nullptr));
  EXPECT_EQ(eNotImplementedYet, code([&] { builder->addComplex(); }));
  EXPECT_EQ(eNotImplementedYet, code([&] { builder->addShell(0); }));
}

}  // namespace
