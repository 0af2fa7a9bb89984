// The forwarding traits and geometry: what reaches the wrapped object, and the few answers the
// wrappers give themselves.
#include <gtest/gtest.h>

#include "gi/OdGiGeometryWrappers.h"
#include "gi/traits/OdGiSubEntityTraitsWrapper.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using WorldWrapper = OdStaticRxObject<OdGiWrapperWorldGeometry<>>;
using ViewportWrapper = OdStaticRxObject<OdGiWrapperViewportGeometry<>>;

// Draws one of each kind of primitive, so that a wrapped and a bare geometry can be compared.
void drawWrapperSampler(OdGiWorldGeometry& g) {
  const OdGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  // Opens with a transform, so that pushing and popping are compared as well. The matching end at
  // the bottom leaves the geometry's transform stack as it was found.
  g.beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  g.drawCircle3pt(pts[0], pts[1], pts[2]);
  g.drawCircle(pts[0], 2.0, z);
  g.drawCircularArc3pt(pts[0], pts[1], pts[2], kOdGiArcChord);
  g.drawCircularArc(pts[0], 1.0, z, OdGeVector3d::kXAxis, 1.5, kOdGiArcSector);
  // Passes a normal and a marker, so that a wrapper which dropped these optional arguments would
  // produce a different log line.
  g.drawPolyline(3, pts, &z, 7);
  g.drawPolygon(3, pts);
  g.drawSimpleText(pts[1], z, OdGeVector3d::kXAxis, 2.5, 1.0, 0.0, u"abc");
  g.drawXline(pts[0], pts[1]);
  g.drawRay(pts[1], pts[2]);
  g.drawEllipArc(OdGeEllipArc3d(), pts, kOdGiArcSimple);
  g.drawWorldLine(pts);
  g.declareExtents(pts);
  g.endModelTransform();
}

TEST(GiWrappersTest, WorldGeometryPassesEveryPrimitiveOnUnchanged) {
  KxDrawLog bare, wrapped;
  // Each recorder writes to its own log: one is drawn to directly, the other only through the
  // wrapper.
  KxRecordingGeometry direct(bare), target(wrapped);
  WorldWrapper wrapper(target);
  drawWrapperSampler(direct);
  drawWrapperSampler(wrapper);
  EXPECT_EQ(wrapped.lines, bare.lines);
  // Two empty logs would compare equal as well, so the match above proves something only if calls
  // were recorded.
  ASSERT_FALSE(wrapped.lines.empty());
  // The transform stack is the wrapped geometry's own.
  wrapper.beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 3, 0)));
  EXPECT_TRUE(wrapper.modelToWorldMatrix().isEqualTo(target.modelToWorldMatrix()));
  // Row 1, column 3 holds the Y part of the translation, here 3. The transform was pushed on the
  // wrapper, yet the target reports the same matrix.
  EXPECT_DOUBLE_EQ(wrapper.modelToWorldMatrix()(1, 3), 3.0);
  EXPECT_EQ(wrapper.currentDrawablePath(), nullptr);
}

TEST(GiWrappersTest, ViewportGeometryPassesEyeAndDeviceCallsOn) {
  KxDrawLog log;
  KxRecordingViewportGeometry target(log);
  ViewportWrapper wrapper(target);
  const OdGePoint3d pts[2] = {{0, 0, 0}, {1, 1, 0}};
  wrapper.drawPolylineEye(2, pts);
  wrapper.drawPolygonDc(2, pts);
  // An ordinary model-space call is included to show that the viewport wrapper forwards it next to
  // the eye and device ones.
  wrapper.drawPolyline(2, pts, nullptr, -1);
  // Compares only the names of the calls and their order; the arguments are not checked here.
  EXPECT_EQ(log.names(), (std::vector<std::string>{"drawPolylineEye", "drawPolygonDc", "drawPolyline"}));
}

TEST(GiWrappersTest, PointsAndRowsOfDotsBecomeZeroLengthPolylines) {
  KxDrawLog log;
  KxRecordingGeometry target(log);
  WorldWrapper wrapper(target);
  const OdGePoint3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // The target receives polylines, not a point call: one for each point, with both vertices on
  // that point.
  wrapper.drawPolypointWithNormals(3, pts, nullptr, nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (0,0,0) (0,0,0) n- m-1",
                                                 "drawPolyline 2 (1,0,0) (1,0,0) n- m-1",
                                                 "drawPolyline 2 (2,0,0) (2,0,0) n- m-1"}));
  log.lines.clear();
  // Markers go to the points by index, 5 to the first and 9 to the second. The third point is
  // outside the count.
  const OdInt32 markers[2] = {5, 9};
  wrapper.drawPolypointWithColors(2, pts, nullptr, nullptr, markers);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (0,0,0) (0,0,0) n- m5",
                                                 "drawPolyline 2 (1,0,0) (1,0,0) n- m9"}));
  log.lines.clear();
  wrapper.drawRowOfDots(0, pts[0], OdGeVector3d::kXAxis);
  EXPECT_TRUE(log.lines.empty());
  // The first dot lies on the start point and the second one step further: (0,0,0) + (1,0,0) =
  // (1,0,0).
  wrapper.drawRowOfDots(2, pts[0], OdGeVector3d::kXAxis);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (0,0,0) (0,0,0) n- m-1",
                                                 "drawPolyline 2 (1,0,0) (1,0,0) n- m-1"}));
}

// Traits that would take part in a lineweight override and want no optional traits.
class LineweightOverridingTraits : public KxRecordingTraits {
 public:
  using KxRecordingTraits::KxRecordingTraits;
  // This answer and the mode below are the opposite or another value of what the wrapper is
  // expected to say, so an answer that was merely forwarded would make the test fail.
  bool beginLineweightOverride() override { return true; }
  int traitsModeValue() const override { return 0; }
};

TEST(GiWrappersTest, TraitsPassOnExceptTheLineweightOverrideAndMode) {
  KxDrawLog log;
  LineweightOverridingTraits target(log);
  OdStaticRxObject<OdGiSubEntityTraitsWrapper<>> wrapper(target);
  OdCmEntityColor red;
  red.assignRawColor(0xC2FF0000);
  wrapper.assignTrueColor(red);
  wrapper.assignLineWeight(35);
  wrapper.assignSelectionMarker(9);
  wrapper.assignTransparency(OdGiTransparency::kOpaque);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"assignTrueColor 0xC2FF0000", "assignLineWeight 35",
                                                 "assignSelectionMarker 9",
                                                 "assignTransparency 0x20000FF"}));
  // What was set through the wrapper can be read back through it, in addition to having reached
  // the target's log.
  EXPECT_EQ(wrapper.currentTrueColor().color(), red.color());
  EXPECT_EQ(wrapper.currentLineWeight(), 35);
  EXPECT_EQ(wrapper.currentTransparency(), OdGiTransparency::kOpaque);
  EXPECT_FALSE(wrapper.beginLineweightOverride());
  EXPECT_EQ(wrapper.traitsModeValue(), 3);
  // The wrapper reports the interface's class, so the run-time class cannot be used to tell it
  // from other traits.
  EXPECT_EQ(wrapper.isA(), OdGiSubEntityTraits::desc());
  // Called through the base interface, the query returns the wrapper and not its target, so
  // callers that switch interface still go through the wrapper.
  EXPECT_EQ(static_cast<OdGiDrawableTraits&>(wrapper).asSubEntityTraits(), &wrapper);
}

}  // namespace
