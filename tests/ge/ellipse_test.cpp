// Elliptical arcs in 3D: arc length by quadrature, inverse, area and the affine transform.
#include <gtest/gtest.h>

#include <cmath>

#include "curve_test_util.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"

namespace {

// Checks 3D elliptical arcs in two ways: against closed forms such as 20 for a flat ellipse of
// radius 5, and by going out and back, as with a transform and its inverse or a length and its
// parameter. The main test crosses several arcs with several matrices, some built here from a
// shear of x by y, a shear of z by x and a fixed offset. Points rather than stored axes decide
// whether an image is right. Collapsed ellipses are included because a zero radius must still give
// finite points.
OdGeMatrix3d skewMatrix(double shearXY, double shearZX) {
  OdGeMatrix3d m;
  m[0][1] = shearXY;
  m[2][0] = shearZX;
  m[0][3] = 4.0;
  m[1][3] = -2.0;
  return m;
}

// The image of an ellipse under any affine matrix: same points at the same parameters
// (shifted by whole turns), orthonormal axes with the major radius first, and the sampled
// points of the image lie on the transformed original.
TEST(EllipArc3d, TransformByAnyAffineMatrix) {
  OdGeMatrix3d stretch;
  // Unequal factors about a point off the origin, so the centre moves and even a circle becomes a
  // true ellipse.
  stretch.setToScaling(OdGeScale3d(3.0, 0.5, 2.0), OdGePoint3d(1, 1, 1));
  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d(), OdGeVector3d(1, 1, 0)));
  // In a product the right-hand matrix acts first. Each case must be invertible, because the image
  // is later carried back by m.inverse().
  const OdGeMatrix3d cases[] = {
      skewMatrix(0.8, 0.0),
      skewMatrix(-2.5, 0.7),
      stretch,
      mirror * skewMatrix(1.3, -0.2),
      OdGeMatrix3d::rotation(1.1, OdGeVector3d(1, 2, 3)) * stretch,
      OdGeMatrix3d::scaling(-2.0),
  };
  // A full ellipse, a partial arc whose axes are perpendicular but not unit length, and a circle
  // with a negative start angle.
  const OdGeEllipArc3d arcs[] = {
      OdGeEllipArc3d(OdGePoint3d(1, 2, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 3.0, 1.0,
                     0.0, Oda2PI),
      OdGeEllipArc3d(OdGePoint3d(-1, 0, 2), OdGeVector3d(1, 1, 0), OdGeVector3d(-1, 1, 1), 2.0, 1.5,
                     0.4, 4.0),
      OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), 1.0, 1.0, -1.0, 1.0),
  };
  for (const OdGeEllipArc3d& arc : arcs) {
    for (const OdGeMatrix3d& m : cases) {
      OdGeEllipArc3d t = arc;
      t.transformBy(m);
      EXPECT_GE(t.majorRadius(), t.minorRadius());
      EXPECT_NEAR(t.majorAxis().length(), 1.0, 1e-12);
      EXPECT_NEAR(t.minorAxis().length(), 1.0, 1e-12);
      EXPECT_NEAR(t.majorAxis().dotProduct(t.minorAxis()), 0.0, 1e-12);
      EXPECT_NEAR(t.endAng() - t.startAng(), arc.endAng() - arc.startAng(), 1e-12);
      // One constant has to match the parameters of the whole arc; a shift that differed from
      // sample to sample would fail below.
      const double shift = t.startAng() - arc.startAng();
      OdGePoint3dArray pts;
      OdGeDoubleArray params;
      // The params array gets the parameter of each sampled point, which lets the image be
      // evaluated at the matching place.
      arc.getSamplePoints(arc.startAng(), arc.endAng(), 0.01, pts, &params);
      for (unsigned i = 0; i < pts.size(); ++i) {
        OdGePoint3d q = pts[i];
        q.transformBy(m);
        expectNear(t.evalPoint(params[i] + shift), q, 1e-9);
      }
      OdGePoint3dArray tpts;
      // The opposite direction: points sampled on the image itself are carried back and must land
      // on the original, so the image cannot stray outside it.
      t.getSamplePoints(t.startAng(), t.endAng(), 0.01, tpts);
      for (const OdGePoint3d& p : tpts) {
        OdGePoint3d back = p;
        back.transformBy(m.inverse());
        EXPECT_LE(arc.distanceTo(back), 1e-8);
      }
      // The lambda transforms a copy of its own, since transformBy changes the point in place.
      expectNear(t.startPoint(), [&] { OdGePoint3d s = arc.startPoint(); return s.transformBy(m); }(), 1e-9);
    }
  }
}

TEST(EllipArc3d, FlatteningMatrixGivesZeroMinorRadius) {
  OdGeMatrix3d flatten;
  flatten[1][1] = 0.0;  // y collapses: the ellipse in XY becomes a segment on the x axis
  OdGeEllipArc3d e(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 1.0);
  e.transformBy(flatten);
  EXPECT_NEAR(e.majorRadius(), 2.0, 1e-12);
  // The collapse must give exactly zero, not a small remainder.
  EXPECT_EQ(e.minorRadius(), 0.0);
  // The minor axis has no length left to take a direction from, yet it must still be perpendicular
  // to the major one.
  EXPECT_NEAR(e.majorAxis().dotProduct(e.minorAxis()), 0.0, 1e-12);
  EXPECT_TRUE(allFinite(e.evalPoint(1.0)));
  OdGeEllipArc3d p(OdGePoint3d(1, 1, 1), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 1.0);
  // Here even the major radius vanishes, so neither axis can be derived from the image; evaluation
  // must still avoid a division by zero.
  p.transformBy(OdGeMatrix3d::scaling(0.0));
  EXPECT_EQ(p.majorRadius(), 0.0);
  EXPECT_TRUE(allFinite(p.evalPoint(1.0)));
}

TEST(EllipArc3d, LengthAndParamAtLengthRoundTrip) {
  const OdGeEllipArc3d ell(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 1.0);
  // Perimeter of the 2 x 1 ellipse (complete elliptic integral of the second kind).
  EXPECT_NEAR(ell.length(0.0, Oda2PI), 9.688448220547676, 1e-10);
  const OdGeEllipArc3d circle(OdGePoint3d(), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1), 3.0, 3.0);
  EXPECT_NEAR(circle.length(0.0, Oda2PI), 6 * OdaPI, 1e-12);
  // With no minor radius the full turn runs from 5 to -5 and back, 20 in all. The speed 5|sin t|
  // drops to zero at both turning points, a hard case for quadrature and for inverting the length.
  const OdGeEllipArc3d thin(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 5.0, 0.0);
  EXPECT_NEAR(thin.length(0.0, Oda2PI), 20.0, 1e-8);
  for (const OdGeEllipArc3d* e : {&ell, &circle, &thin}) {
    for (double datum : {0.0, 1.0, 3.5}) {
      for (double len : {0.1, 2.0, 5.0}) {
        // From 3.5 less than half the 2 x 1 ellipse is left, under 4.85, so the length 5.0 is
        // skipped there.
        if (len >= e->length(datum, Oda2PI))
          continue;  // past the end: covered below
        const double t = e->paramAtLength(datum, len);
        EXPECT_NEAR(e->length(datum, t), len, 1e-9) << "datum " << datum << " len " << len;
        // With false the same length is walked backwards from t, which must lead to the datum
        // again.
        const double back = e->paramAtLength(t, len, false);
        EXPECT_NEAR(back, datum, 1e-8);
      }
    }
    EXPECT_EQ(e->paramAtLength(0.0, 1e6), Oda2PI);  // stops at the end
  }
}

TEST(EllipArc3d, ParamOfAreaAndFlags) {
  const OdGeEllipArc3d ell(OdGePoint3d(1, 1, 1), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1), 4.0,
                           1.0, 0.5, 5.0);
  // Evaluation followed by the inverse must give the same parameter, including values close to
  // both ends of the range 0.5 to 5.0.
  for (double t : {0.5, 1.0, 2.0, 3.14, 4.99})
    EXPECT_NEAR(ell.paramOf(ell.evalPoint(t)), t, 1e-9);
  // Off the curve: the nearest point.
  const OdGePoint3d off = ell.evalPoint(2.0) + OdGeVector3d(1, 0, 0) * 0.5;
  // The offset is along x, perpendicular to the ellipse's YZ plane, so the nearest parameter stays
  // 2.0.
  EXPECT_NEAR(ell.paramOf(off), 2.0, 1e-9);
  double a = 0;
  ASSERT_TRUE(OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 3, 2)
                  .area(0, Oda2PI, a));
  EXPECT_NEAR(a, 6 * OdaPI, 1e-12);
  EXPECT_FALSE(ell.isClosed());
  EXPECT_FALSE(ell.isCircular());
  // Conversion from a circular arc keeps its parameters: 0.7 is still the angle measured from the
  // reference axis.
  const OdGeEllipArc3d fromArc(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), 2.0, 0.0, 1.0));
  EXPECT_TRUE(fromArc.isCircular());
  expectNear(fromArc.evalPoint(0.7), OdGePoint3d(2 * std::cos(0.7), 2 * std::sin(0.7), 0), 1e-15);
  OdGeEllipArc3d r = ell;
  // Reversal works in place and swaps the two end points.
  r.reverseParam();
  expectNear(r.startPoint(), ell.endPoint(), 1e-12);
  expectNear(r.endPoint(), ell.startPoint(), 1e-12);
  // Parallel axes span no plane. The constructor refuses them whatever their lengths.
  EXPECT_EQ(thrownCode([] {
              OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(2, 0, 0), 1, 1);
            }),
            eInvalidInput);
}

}  // namespace
