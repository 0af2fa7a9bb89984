// 3D polylines and composite curves.
#include <gtest/gtest.h>

#include "curve_test_util.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePolyline3d.h"

namespace {

OdGeCompositeCurve3d slot() {
  // A line, a half circle and a line back: an open "U" of length 4 + pi + 4.
  const OdGeLineSeg3d a(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  // Angles start at the reference vector -y, so the half circle begins at (4, 0, 0), where the
  // first line ends, and stops at (4, 2, 0), where the last begins.
  const OdGeCircArc3d b(OdGePoint3d(4, 1, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(0, -1, 0), 1.0, 0.0, OdaPI);
  const OdGeLineSeg3d c(OdGePoint3d(4, 2, 0), OdGePoint3d(0, 2, 0));
  // The pieces are locals that are gone after the return, so the curve must not depend on these
  // pointers later.
  return OdGeCompositeCurve3d({&a, &b, &c});
}

TEST(CompositeCurve3d, ParametersRunThroughThePieces) {
  const OdGeCompositeCurve3d s = slot();
  OdGeInterval i;
  s.getInterval(i);
  // A line adds 1 to the range whatever its length, and the arc adds its angle: 1 + pi + 1.
  EXPECT_DOUBLE_EQ(i.upperBound(), 2.0 + OdaPI);
  expectNear(s.evalPoint(0.5), OdGePoint3d(2, 0, 0), 1e-15);
  expectNear(s.evalPoint(1.0 + OdaPI2), OdGePoint3d(5, 1, 0), 1e-12);
  expectNear(s.endPoint(), OdGePoint3d(0, 2, 0), 1e-12);
  EXPECT_NEAR(s.length(), 8.0 + OdaPI, 1e-12);
  EXPECT_NEAR(s.paramOf(OdGePoint3d(6, 1, 0)), 1.0 + OdaPI2, 1e-9);
  // The first 4 units use up the line and reach parameter 1; pi/2 more at radius 1 is half of the
  // arc.
  const double t = s.paramAtLength(0.0, 4.0 + OdaPI2);
  expectNear(s.evalPoint(t), OdGePoint3d(5, 1, 0), 1e-8);
  int piece;
  // Pieces count from 0: the first line takes 0 to 1, so 1.5 is 0.5 into piece 1.
  EXPECT_NEAR(s.globalToLocalParam(1.5, piece), 0.5, 1e-15);
  EXPECT_EQ(piece, 1);
  double a = 0;
  ASSERT_TRUE(s.area(0.0, 2.0 + OdaPI, a));
  // The open end is closed by a straight chord: a 4 x 2 rectangle plus half a unit disc.
  EXPECT_NEAR(a, 8.0 + OdaPI / 2, 1e-9);
}

TEST(CompositeCurve3d, SamplingReverseAndCopy) {
  OdGeCompositeCurve3d s = slot();
  OdGePoint3dArray pts;
  OdGeDoubleArray params;
  s.getSamplePoints(0.0, 2.0 + OdaPI, 0.0, pts, &params);
  // Two line ends, the half circle at pi/16 steps (17 points), joints once each.
  EXPECT_EQ(pts.size(), 1u + 1u + 16u + 1u);
  for (unsigned k = 0; k < pts.size(); ++k)
    expectNear(s.evalPoint(params[k]), pts[k], 1e-12);
  const OdGeCompositeCurve3d copy = s;
  s.reverseParam();
  expectNear(s.startPoint(), copy.endPoint(), 1e-12);
  expectNear(s.endPoint(), copy.startPoint(), 1e-12);
  s.transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)));
  expectNear(copy.startPoint(), OdGePoint3d(0, 0, 0), 0.0);  // the copy is independent
  const OdGeRay3d ray(OdGePoint3d(), OdGeVector3d(1, 0, 0));
  // A ray has no end at which a next piece could join.
  EXPECT_EQ(thrownCode([&] { OdGeCompositeCurve3d({&ray}); }), eInvalidInput);
  // An empty curve can be built; only evaluating it throws.
  EXPECT_EQ(thrownCode([] { OdGeCompositeCurve3d().evalPoint(0.0); }), eDegenerateGeometry);
}

TEST(Polyline3d, LengthsAndSamples) {
  const OdGePolyline3d pl(OdGePoint3dArray{OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 2), OdGePoint3d(0, 3, 2)});
  // Each segment spans one parameter unit: half of the first (length 2) plus half of the second
  // (length 3) is 1 + 1.5.
  EXPECT_DOUBLE_EQ(pl.length(0.5, 1.5), 2.5);
  EXPECT_DOUBLE_EQ(pl.paramAtLength(0.0, 100.0), 2.0);
  OdGePoint3dArray pts;
  // A range given backwards returns the samples backwards, starting at the last vertex.
  pl.getSamplePoints(2.0, 0.0, 1.0, pts);
  ASSERT_EQ(pts.size(), 3u);
  expectNear(pts[0], OdGePoint3d(0, 3, 2), 0.0);
  OdGePolyline3d r = pl;
  r.reverseParam();
  // After the reversal the former last segment comes first, so 0.5 is its middle.
  expectNear(r.evalPoint(0.5), OdGePoint3d(0, 1.5, 2), 1e-15);
  // A huge parameter range does not walk beyond the vertices.
  pl.getSamplePoints(-1e12, 1e12, 1.0, pts);
  EXPECT_EQ(pts.size(), 3u);
}

}  // namespace
