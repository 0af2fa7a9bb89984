// Surfaces defined outside the library: the unbounded external surface evaluates through its
// implementation and keeps its own copy of it; the rolling-ball construction takes such
// surfaces by the nearest points they answer.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGeExternalSurface.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeRollingBall.h"
#include "platform/kernel/OdError.h"

namespace {

// A plane seen from outside. With `supportOnly` it answers nothing but its nearest point, as a
// blend's support does.
class OutsidePlane : public OdIGeExternalSurface {
 public:
  // The plane is copied into the object, so the caller's plane may be a temporary.
  OutsidePlane(const OdGePlane& plane, bool supportOnly)
      : m_plane(plane), m_supportOnly(supportOnly) {}
  int externalKind() const override { return 0; }
  // The one kind query that answers true; the others must stay false so that the surface is not
  // taken for two shapes at once.
  bool isPlane() const override { return true; }
  bool isSphere() const override { return false; }
  bool isCylinder() const override { return false; }
  bool isCone() const override { return false; }
  bool isEllipCylinder() const override { return false; }
  bool isEllipCone() const override { return false; }
  bool isTorus() const override { return false; }
  bool isOwnerOfSurface() const override { return true; }
  void getEnvelope(OdGeInterval& u, OdGeInterval& v) const override { m_plane.getEnvelope(u, v); }
  bool isClosedInU(const OdGeTol&) const override { return false; }
  bool isClosedInV(const OdGeTol&) const override { return false; }
  // Evaluation is passed straight to the plane, so parameters, derivatives and normal agree with
  // m_plane in both modes.
  OdGePoint3d evalPoint(const OdGePoint2d& p, int n, OdGeVector3dArray& d,
                        OdGeVector3d& normal) const override {
    return m_plane.evalPoint(p, n, d, normal);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& p, int n, OdGeVector3dArray& d) const override {
    return m_plane.evalPoint(p, n, d);
  }
  OdGePoint3d evalPoint(const OdGePoint2d& p) const override { return m_plane.evalPoint(p); }
  OdGePoint2d paramOf(const OdGePoint3d& p, const OdGeTol& tol) const override {
    return m_plane.paramOf(p, tol);
  }
  bool isNormalReversed() const override { return false; }
  bool isOn(const OdGePoint3d& p, const OdGeTol& tol) const override {
    return m_plane.isOn(p, tol);
  }
  OdGePoint3d closestPointTo(const OdGePoint3d& p, const OdGeTol& tol) const override {
    // The throw makes a caller fail openly if it asks a support-only surface for its closest point
    // instead of going through supportPointQuery.
    if (m_supportOnly) throw OdError(eNotImplementedYet);
    return m_plane.closestPointTo(p, tol);
  }
  double distanceTo(const OdGePoint3d& p, const OdGeTol& tol) const override {
    return m_plane.distanceTo(p, tol);
  }
  void reverseNormal() override {}
  int adapterKind() const override { return OdGe::kExternalSurface; }
  // Matches its own kind only, with no base kinds accepted.
  bool isAdapterKind(int kind) const override { return kind == adapterKind(); }
  bool supportPointQuery(const OdGePoint3d& p, OdGePoint3d& result) const override {
    // False means there is no answer of this sort, and result is left untouched.
    if (!m_supportOnly) return false;
    // Asks the plane directly: this class's own closestPointTo would throw in this mode.
    result = m_plane.closestPointTo(p);
    return true;
  }
  bool isNurbs() const override { return false; }
  bool hasSurface() const override { return true; }
  bool copySurface(std::unique_ptr<OdGeSurface>& s) const override {
    // The caller receives a separate plane and owns it; whatever s held before is released.
    s = m_plane.copySurface();
    return true;
  }
  OdIGeExternalSurface& assign(const OdIGeExternalSurface&) override { return *this; }
  std::unique_ptr<OdIGeExternalSurface> clone() const override {
    // The flag has to travel with the plane. A clone without it would answer closestPointTo and
    // refuse supportPointQuery, the reverse of its source.
    return std::make_unique<OutsidePlane>(m_plane, m_supportOnly);
  }

 private:
  OdGePlane m_plane;
  // Chooses which nearest-point query works: when true, supportPointQuery answers and
  // closestPointTo throws; when false it is the other way round.
  bool m_supportOnly;
};

TEST(ExternalSurface, EvaluatesThroughItsOwnCopyOfTheImplementation) {
  // Declared outside the block below so that it outlives the implementation it is built from.
  std::unique_ptr<OdGeExternalSurface> surface;
  {
    OutsidePlane plane(OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis), false);
    // The implementation is destroyed at the closing brace. The evaluations that follow therefore
    // work only if the surface cloned it rather than kept a reference.
    surface = std::make_unique<OdGeExternalSurface>(plane);
  }
  EXPECT_EQ(surface->type(), OdGe::kExternalSurface);
  EXPECT_TRUE(surface->isKindOf(OdGe::kSurface));
  const OdGePoint3d p = surface->evalPoint(OdGePoint2d(2, 3));
  EXPECT_EQ(p.z, 1.0);
  // Parallel accepts either sense of the normal; only its direction is settled here.
  EXPECT_TRUE(surface->normalAt(OdGePoint2d(2, 3)).isParallelTo(OdGeVector3d::kZAxis));
  std::unique_ptr<OdGeEntity3d> copy = surface->clone();
  // Destroying the source first shows that the clone has an implementation to itself too.
  surface.reset();
  // clone() returns the entity base type, so the cast is needed to evaluate. The point must be
  // exactly equal, as both copies hold the same plane.
  EXPECT_EQ(static_cast<OdGeSurface&>(*copy).evalPoint(OdGePoint2d(2, 3)), p);
  // An external surface cannot be transformed, and even the identity is refused.
  EXPECT_THROW(copy->transformBy(OdGeMatrix3d::kIdentity), OdError);
}

// The floor z = 0 and the wall y = 0, answering only their nearest points.
struct Corner {
  // The OutsidePlane is a temporary that ends with this initializer, which works because the
  // surface keeps its own copy.
  OdGeExternalSurface floor{OutsidePlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis), true)};
  OdGeExternalSurface wall{OutsidePlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kYAxis), true)};
};

TEST(RollingBallSurface, ABallBetweenTwoPerpendicularPlanesSweepsAQuarterCylinder) {
  Corner corner;
  const double r = 1.5;
  // The ball's centre must stay one radius from both supports, so y and z are both r along the
  // whole spine.
  const OdGeLineSeg3d spine(OdGePoint3d(0, r, r), OdGePoint3d(4, r, r));
  OdGeNurbSurface surface;
  // Everything below reads the surface, so a failed construction ends the test here.
  ASSERT_TRUE(odgeRollingBallSurface(spine, corner.floor, corner.wall, r, surface));
  OdGeInterval u, v;
  surface.getEnvelope(u, v);
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 4; ++j) {
      const OdGePoint3d p = surface.evalPoint(
          OdGePoint2d(u.lowerBound() + u.length() * i / 10, v.lowerBound() + v.length() * j / 4));
      // Distance from the spine, which runs along x. At 1e-12 the section has to be a true
      // circular arc, as a rational NURBS can hold, and not a polynomial fit.
      EXPECT_NEAR(std::hypot(p.y - r, p.z - r), r, 1e-12);
      // The quarter that faces the corner.
      EXPECT_LE(p.y, r + 1e-12);
      EXPECT_LE(p.z, r + 1e-12);
      // Along v the surface follows the spine evenly: j = 2 of 4 is x = 2.
      EXPECT_NEAR(p.x, 4.0 * j / 4, 1e-12);
    }
  // It touches the floor at u = 0 and the wall at u = 1.
  EXPECT_NEAR(surface.evalPoint(OdGePoint2d(u.lowerBound(), v.lowerBound())).z, 0.0, 1e-12);
  // Going up in u leads from the first support passed to the second, so the argument order fixes
  // the direction.
  EXPECT_NEAR(surface.evalPoint(OdGePoint2d(u.upperBound(), v.lowerBound())).y, 0.0, 1e-12);
}

TEST(RollingBallSurface, ACurvedSpineKeepsTheBallOnItsSupports) {
  // A ball of radius 1 rolled round the outside of a cylinder of radius 3 standing on the
  // floor: its centre runs round the circle of radius 4 at height 1.
  OdGeExternalSurface floor(OutsidePlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis), true));
  // The post is a library cylinder passed as it is, so one construction takes an external support
  // and an ordinary one together.
  OdGeCylinder post;
  post.set(3.0, OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdGeInterval(-5.0, 5.0),
           0.0, 6.283185307179586);
  const OdGeCircArc3d spine(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 4.0,
                            0.0, 1.5);
  OdGeNurbSurface surface;
  ASSERT_TRUE(odgeRollingBallSurface(spine, floor, post, 1.0, surface));
  OdGeInterval u, v;
  surface.getEnvelope(u, v);
  // v runs over the spine's own parameters, here its angles from 0 to 1.5.
  EXPECT_NEAR(v.lowerBound(), 0.0, 1e-12);
  EXPECT_NEAR(v.upperBound(), 1.5, 1e-12);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 40; ++j) {
      // The inner hypot below is the distance from the z axis. Less 4, and with the height less 1,
      // it gives the distance from the spine circle: the floor contact (4,0,0) gives hypot(0, -1)
      // = 1.
      const OdGePoint3d p = surface.evalPoint(
          OdGePoint2d(u.lowerBound() + u.length() * i / 8, v.lowerBound() + v.length() * j / 40));
      // Straight between the stations, within the spine's sampling tolerance.
      EXPECT_NEAR(std::hypot(std::hypot(p.x, p.y) - 4.0, p.z - 1.0), 1.0, 1e-3);
    }
  // At the start the centre is (4,0,1). Its contacts are one radius straight down, at (4,0,0), and
  // one radius towards the axis, at (3,0,1).
  const OdGePoint3d onFloor = surface.evalPoint(OdGePoint2d(u.lowerBound(), v.lowerBound()));
  const OdGePoint3d onPost = surface.evalPoint(OdGePoint2d(u.upperBound(), v.lowerBound()));
  EXPECT_NEAR(onFloor.distanceTo(OdGePoint3d(4, 0, 0)), 0.0, 1e-9);
  EXPECT_NEAR(onPost.distanceTo(OdGePoint3d(3, 0, 1)), 0.0, 1e-9);
}

TEST(RollingBallSurface, OppositeSupportsGiveNoArc) {
  OdGeExternalSurface floor(OutsidePlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis), false));
  // The ceiling is at z = 2, so a centre at height 1 touches both planes with radius 1. The
  // contacts lie in exactly opposite directions, and a half turn between them has no definite
  // plane.
  OdGeExternalSurface ceiling(
      OutsidePlane(OdGePlane(OdGePoint3d(0, 0, 2), OdGeVector3d::kZAxis), true));
  const OdGeCircArc3d spine(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0,
                            0.0, 1.5);
  OdGeNurbSurface surface;
  EXPECT_FALSE(odgeRollingBallSurface(spine, floor, ceiling, 1.0, surface));
  // A refusal must leave the result empty, with no partly built surface in it.
  EXPECT_TRUE(surface.isEmpty());
}

TEST(RollingBallSurface, RefusesWhatHasNoSurface) {
  Corner corner;
  OdGeNurbSurface surface;
  // A spine that suits a radius of 1, so the radius alone is the reason for the two refusals
  // below.
  const OdGeLineSeg3d spine(OdGePoint3d(0, 1, 1), OdGePoint3d(4, 1, 1));
  EXPECT_FALSE(odgeRollingBallSurface(spine, corner.floor, corner.wall, 0.0, surface));
  // NaN compares false with every number, so a test for r <= 0 would let it through.
  EXPECT_FALSE(odgeRollingBallSurface(spine, corner.floor, corner.wall, NAN, surface));
  // A centre on a support: the ball touches it in a point, not an arc.
  const OdGeLineSeg3d onFloor(OdGePoint3d(0, 1, 0), OdGePoint3d(4, 1, 0));
  // At z = 0 the nearest floor point is the centre itself, which leaves no direction towards the
  // contact.
  EXPECT_FALSE(odgeRollingBallSurface(onFloor, corner.floor, corner.wall, 1.0, surface));
  EXPECT_TRUE(surface.isEmpty());
}

}  // namespace
