// 4×4 and 3×3 transforms, the arbitrary-axis frames.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/OdGeMatrix2d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"

namespace {
// Checks transforms mostly by their effect: a matrix times its inverse must be the identity, a
// fixed point must stay where it is, and a known point must land where geometry says. Frames built
// from a normal alone are compared axis by axis through this helper, which reports each component
// separately. Matrices that cannot be inverted must say so, by an OdError or by a false return,
// and never with infinite entries. Products act from right to left, and the order of the factors
// in the tests relies on that.
void expectVector(const OdGeVector3d& got, const OdGeVector3d& want, double tol = 1e-12) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}
}  // namespace

TEST(GeMatrix3d, ArbitraryAxisFrames) {
  // The lengths that normalize the fourth row: (0.01, 0.01, 1) has squared length 1.0002 and its x
  // axis (1, 0, -0.01) has 1.0001. The y axis is the cross product of the two, so it is divided by
  // s * t.
  const double s = std::sqrt(1.0002), t = std::sqrt(1.0001);
  // With x and y of the normal both under 1/64 the x axis is world Y cross the normal, otherwise
  // world Z cross the normal. For (0.01, 0.01, 1) that gives (1, 0, -0.01); for (0.02, 0, 1) it
  // gives (0, 0.02, 0), which normalizes to Y.
  struct Case {
    OdGeVector3d normal;
    OdGeVector3d x, y;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0.01, 0.01, 1}, OdGeVector3d(1, 0, -0.01) / t, OdGeVector3d(-0.0001, 1.0001, -0.01) / (s * t)},
      // Just beyond 1/64 in x: the z axis builds the frame.
      {{0.02, 0, 1}, {0, 1, 0}, OdGeVector3d(-1, 0, 0.02) / std::sqrt(1.0004)},
      // A normal that is not unit length gives the same frame as its unit vector.
      {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // Adds the row's normal to any failure message inside the loop, since the helper's own line
    // would not tell which row failed.
    SCOPED_TRACE(testing::Message() << c.normal.x << "," << c.normal.y << "," << c.normal.z);
    const OdGeMatrix3d m = OdGeMatrix3d::planeToWorld(c.normal);
    expectVector(m.getCsXAxis(), c.x);
    expectVector(m.getCsYAxis(), c.y);
    expectVector(m.getCsZAxis(), c.normal.normal());
    // The two builders must be inverses of each other, for normals that are not unit length as
    // well.
    EXPECT_TRUE((OdGeMatrix3d::worldToPlane(c.normal) * m).isIdentity());
    // The plane built from the normal has the same frame.
    OdGePoint3d o;
    OdGeVector3d px, py;
    OdGePlane(OdGePoint3d(1, 2, 3), c.normal).getCoordSystem(o, px, py);
    expectVector(px, c.x);
    expectVector(py, c.y);
  }
  // A zero normal gives the world frame rather than NaN.
  EXPECT_TRUE(OdGeMatrix3d::planeToWorld(OdGeVector3d()).isIdentity());
}

TEST(GeMatrix3d, InverseAndDeterminant) {
  OdGeMatrix3d m = OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  // The scaling is multiplied on the right, so it acts before the rotation. A rotation has
  // determinant 1, which leaves 2 * 3 * 0.5 = 3.
  m.postMultBy(OdGeMatrix3d().setToScaling(OdGeScale3d(2, 3, 0.5), OdGePoint3d(1, 1, 1)));
  EXPECT_NEAR(m.det(), 3.0, 1e-12);
  EXPECT_NEAR(m.det3x3(), 3.0, 1e-12);
  // Checked from both sides, as an error in the translation part could show in one order only.
  EXPECT_TRUE((m * m.inverse()).isIdentity());
  EXPECT_TRUE((m.inverse() * m).isIdentity());

  // A sound transform far from the origin with a small scale must still invert.
  OdGeMatrix3d far = OdGeMatrix3d::translation(OdGeVector3d(1e8, -3e7, 2e6)) * OdGeMatrix3d::scaling(1e-4);
  // The determinant is only 1e-12 because three factors of 1e-4 multiply up. A fixed threshold on
  // it would call this matrix singular, so the test has to be relative to the length of the axes.
  const OdGeMatrix3d farInv = far.inverse();
  const OdGePoint3d p(123.0, 456.0, 789.0);
  EXPECT_TRUE((farInv * (far * p)).isEqualTo(p, OdGeTol(1e-6)));

  // A projective matrix goes through the general elimination.
  OdGeMatrix3d persp;
  // A last row other than (0, 0, 0, 1) makes the matrix projective, so the shortcut for affine
  // matrices does not apply. The determinant stays 1 because the extra entries sit off the
  // diagonal in separate blocks.
  persp.entry[3][2] = -0.1;
  persp.entry[0][1] = 0.5;
  EXPECT_TRUE((persp * persp.inverse()).isIdentity());
  EXPECT_DOUBLE_EQ(persp.det(), 1.0);
}

TEST(GeMatrix3d, SingularInverseThrows) {
  OdGeMatrix3d flat = OdGeMatrix3d::scaling(2.0);
  flat.entry[2][2] = 0.0;
  EXPECT_EQ(flat.det(), 0.0);
  EXPECT_TRUE(flat.isSingular());
  // Written out instead of EXPECT_THROW because the error code matters, not just the exception
  // type.
  try {
    (void)flat.inverse();
    FAIL() << "no exception";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDegenerateGeometry);
  }
  OdGeMatrix3d out;
  // The overload with an output matrix and a tolerance reports failure by its return value and
  // does not throw.
  EXPECT_FALSE(flat.inverse(out, 1e-14));

  // Two axes parallel: singular whatever the scale.
  OdGeMatrix3d parallel;
  // The second axis is twice the first. All the lengths are tiny here, so the parallel directions
  // have to be recognized apart from the small scale.
  parallel.setCoordSystem(OdGePoint3d(), OdGeVector3d(1e-5, 0, 0), OdGeVector3d(2e-5, 0, 0), OdGeVector3d(0, 0, 1e-5));
  EXPECT_THROW(parallel.inverse(), OdError);
  EXPECT_THROW(OdGeMatrix2d().setToScaling(0.0).inverse(), OdError);
}

TEST(GeMatrix3d, OrthogonalityTests) {
  struct Case {
    const char* name;
    OdGeMatrix3d m;
    // The first asks for perpendicular axes of equal length, the second only for perpendicular
    // ones that are not zero. A zero vector is perpendicular to everything by its dot product, so
    // the lengths have to be tested separately for the last row to fail.
    bool uniScaledOrtho, scaledOrtho;
  } cases[] = {
      {"identity", OdGeMatrix3d(), true, true},
      {"rotation and uniform scale", OdGeMatrix3d::rotation(1.1, OdGeVector3d(1, 1, 1)) * OdGeMatrix3d::scaling(3.0),
       true, true},
      {"mirror", OdGeMatrix3d().setToMirroring(OdGePlane(OdGePoint3d(), OdGeVector3d(1, 1, 0))), true, true},
      {"non-uniform scale", OdGeMatrix3d().setToScaling(OdGeScale3d(1, 2, 1)), false, true},
      {"shear", OdGeMatrix3d().setCoordSystem(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0.1, 1, 0),
                                              OdGeVector3d(0, 0, 1)),
       false, false},
      {"zero axis", OdGeMatrix3d().setToScaling(OdGeScale3d(1, 1, 0)), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho) << c.name;
    EXPECT_EQ(c.m.isScaledOrtho(), c.scaledOrtho) << c.name;
  }
  EXPECT_DOUBLE_EQ((OdGeMatrix3d::rotation(0.4, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.5)).scale(), 2.5);
  // Mirroring in a point negates all three axes, and three sign changes make the determinant
  // negative. In 2D the same operation is just a half turn.
  EXPECT_TRUE(OdGeMatrix3d().setToMirroring(OdGePoint3d(1, 1, 1)).isMirrored());
  EXPECT_FALSE(OdGeMatrix3d::rotation(2.0, OdGeVector3d::kXAxis).isMirrored());
}

TEST(GeMatrix3d, BuildersKeepTheirFixedPoints) {
  const OdGePoint3d c(1, 2, 3);
  // Keeping c fixed needs a translation of c - 5c, here (-4, -8, -12), alongside the scaling.
  EXPECT_TRUE((OdGeMatrix3d::scaling(5.0, c) * c).isEqualTo(c));
  EXPECT_TRUE((OdGeMatrix3d::rotation(0.9, OdGeVector3d(0, 1, 1), c) * c).isEqualTo(c));
  // Settles the sense of rotation: a positive angle about z takes x towards y.
  EXPECT_TRUE((OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis) * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(0, 1, 0)));

  const OdGePlane mirror(OdGePoint3d(0, 0, 2), OdGeVector3d::kZAxis);
  EXPECT_TRUE((OdGeMatrix3d::mirroring(mirror) * OdGePoint3d(5, 6, 0)).isEqualTo(OdGePoint3d(5, 6, 4)));
  // The image is 2c - p, so the origin goes to twice the centre.
  EXPECT_TRUE((OdGeMatrix3d().setToMirroring(c) * OdGePoint3d(0, 0, 0)).isEqualTo(OdGePoint3d(2, 4, 6)));

  OdGeMatrix3d cs;
  // The axes become the columns and c the translation, so (1,0,0) lands one step along the new x
  // axis from c, at (1,3,3).
  cs.setCoordSystem(c, OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 0, 1));
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  cs.getCoordSystem(o, x, y, z);
  EXPECT_TRUE(o.isEqualTo(c));
  EXPECT_TRUE(y.isEqualTo(OdGeVector3d(-1, 0, 0)));
  EXPECT_TRUE((cs * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(1, 3, 3)));
  // Replaces the translation only; the origin is then back at zero.
  cs.setTranslation(OdGeVector3d());
  EXPECT_TRUE(cs.getCsOrigin().isEqualTo(OdGePoint3d::kOrigin));

  // Align: from the world frame to the frame above is the frame's matrix.
  OdGeMatrix3d align = OdGeMatrix3d::alignCoordSys(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                   OdGeVector3d::kZAxis, c, OdGeVector3d(0, 1, 0),
                                                   OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 0, 1));
  EXPECT_TRUE((align * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(1, 3, 3)));
}

TEST(GeMatrix2d, InverseRotationAndMirror) {
  OdGeMatrix2d m = OdGeMatrix2d::rotation(0.5, OdGePoint2d(1, 1)) * OdGeMatrix2d::scaling(2.0);
  EXPECT_TRUE((m * m.inverse()).isIdentity());
  EXPECT_TRUE(m.isUniScaledOrtho());
  EXPECT_DOUBLE_EQ(m.scale(), 2.0);
  // A half turn about (1,0) takes the origin to the far side of that point.
  EXPECT_TRUE((OdGeMatrix2d::rotation(OdaPI, OdGePoint2d(1, 0)) * OdGePoint2d(0, 0)).isEqualTo(OdGePoint2d(2, 0)));

  OdGeMatrix2d mirror;
  // The mirror line is given by a point on it and a direction. A height y goes to 2 - y, so 3
  // becomes -1 and x is unchanged.
  mirror.setToMirroring(OdGePoint2d(0, 1), OdGeVector2d(1, 0));  // the line y = 1
  EXPECT_TRUE((mirror * OdGePoint2d(3, 3)).isEqualTo(OdGePoint2d(3, -1)));
  EXPECT_TRUE(mirror.isMirrored());
}
