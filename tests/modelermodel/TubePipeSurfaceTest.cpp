// Tubes and pipes: a pipe builds its own surface (a cylinder round a straight spine, a torus
// round a circle), a tube draws through the approximation it stores, and both write back what
// they read under the name of the version.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/nurbs/NurbsRangeClamp.h"
#include "modeler/model/geometry/TubePipeSubtypes.h"
#include "platform/ge/OdGe.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;
using acistest::writeModel;

// Read with u unbounded (I I) and v bounded to 0..1 (F 0 F 1). The leading "none" means that the
// pipe carries no stored approximation, so its surface has to come from the radius and the curves.
const char* const kPipeRanges = "none I I F 0 F 1 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";
// The direction vector has length 5 and the parameter runs from 0 to 1, so parameter v lies at z =
// 5v and the spine ends at (0, 0, 5).
const char* const kZSpine = "straight 0 0 0 0 0 5 F 0 F 1";
// A major axis of length 5 with ratio 1 makes the ellipse a circle of radius 5 about the z axis,
// run through one full turn.
const char* const kCircleSpine = "ellipse 0 0 0 0 0 1 5 0 0 1 F 0 F 6.2831853071795862";

// Builds the model text in the layout of the given version: the subtype name changes at 21200, and
// a closing F field is added from 21500. The same version must be passed on to the reader, as the
// text is laid out for it alone.
std::string pipe(const std::string& radius, const std::string& spine, const std::string& reference,
                 const std::string& angles = "I I", int version = 700) {
  std::string block = version >= 21200 ? "pipe_spl_sur 20900 " : "pipesur ";
  block += radius + " " + spine + " " + reference + " " + angles + " " + kPipeRanges;
  if (version >= 21500) block += " F";
  return proceduraltest::splineModel(block, version);
}

TEST(TubePipeSurface, APipeOnAStraightSpineIsACylinder) {
  // These cover the three layouts pipe() can build: the old name, the new name without the last
  // field, and the new name with it.
  for (int version : {700, 21200, 21800}) {
    SCOPED_TRACE(version);
    auto model =
        roundTripModel(pipe("2", kZSpine, "straight 1 0 0 0 0 5 F 0 F 1", "I I", version), version);
    ASSERT_TRUE(model);
    std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
    ASSERT_TRUE(surface);
    overSurface(*surface, [](const OdGePoint2d& uv, const OdGePoint3d& p) {
      EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-9);
      EXPECT_NEAR(p.z, 5.0 * uv.y, 1e-9);
    });
    // Angle 0 lies towards the reference curve; u is the angle.
    EXPECT_LT(surface->evalPoint(OdGePoint2d(0.0, 0.5)).distanceTo(OdGePoint3d(2, 0, 2.5)), 1e-9);
    // The reference line runs at x = 1 while the radius is 2, so it only gives the direction of
    // angle 0, not a distance. A quarter turn then lands on +y, which fixes the sense of u as
    // counter-clockwise about +z.
    EXPECT_LT(surface->evalPoint(OdGePoint2d(OdaPI2, 0.5)).distanceTo(OdGePoint3d(0, 2, 2.5)),
              1e-9);
  }
}

TEST(TubePipeSurface, APipeAroundACircleIsATorusAndATubeDrawsItsStoredOne) {
  auto model = roundTripModel(
      pipe("1", kCircleSpine, "ellipse 0 0 0 0 0 1 10 0 0 1 F 0 F 6.2831853071795862"), 700);
  ASSERT_TRUE(model);
  std::unique_ptr<OdGeSurface> surface = faceSurface(*model);
  ASSERT_TRUE(surface);
  // Distance from the spine circle of radius 5 must equal the pipe radius 1. The point (6, 0, 0),
  // for example, gives hypot(6 - 5, 0) = 1.
  auto onTorus = [](const OdGePoint2d&, const OdGePoint3d& p) {
    EXPECT_NEAR(std::hypot(std::hypot(p.x, p.y) - 5.0, p.z), 1.0, 1e-9);
  };
  overSurface(*surface, onTorus);

  // The tube keeps that surface as its approximation and draws it.
  auto* pipeSurface = splineSubtype<Pipe_spl_sur>(*model);
  // The pipe was read with "none", so the approximation has to be made before writing; otherwise
  // the text would hold no "full " block to cut out below.
  ASSERT_TRUE(pipeSurface && pipeSurface->makeApproximationFull());
  const std::string written = writeModel(*model, kTypeWordSat | 700);
  const std::size_t fields = written.find("full ");
  ASSERT_NE(fields, std::string::npos);
  // Takes the text from "full " up to the subtype's closing brace. In a tube these shared fields
  // come first and the radius and spine follow them, whereas a pipe starts with its radius and
  // curves.
  const std::string common = written.substr(fields, written.find('}', fields) - fields);
  auto tube =
      roundTripModel(proceduraltest::splineModel("tubesur " + common + " 1 " + kCircleSpine), 700);
  ASSERT_TRUE(tube);
  auto* tubeSurface = splineSubtype<Tube_spl_sur>(*tube);
  ASSERT_TRUE(tubeSurface && tubeSurface->spine());
  EXPECT_EQ(tubeSurface->radius(), 1.0);
  std::unique_ptr<OdGeSurface> drawn = faceSurface(*tube);
  ASSERT_TRUE(drawn);
  overSurface(*drawn, onTorus);
  // A tube has one name for every version.
  EXPECT_NE(writeModel(*tube, kTypeWordSat | 21800).find("{ tubesur "), std::string::npos);
  EXPECT_TRUE(splineSubtype<Tube_spl_sur>(*readModel(writeModel(*tube, kTypeWordSat | 21800))));
}

TEST(TubePipeSurface, CrossSectionsFollowTheRadiusSignAndTheAngularRange) {
  const ABc_NURBSCurve spine = ABc_NURBSCurve::lineSegment(
      OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 5), OdGeInterval(0.0, 1.0));
  struct Case {
    const char* radius;
    const char* angles;
    double start, end, turn;  // the section's angles and the sense it turns in about +z
  };
  // An open side of the angular range falls back to -π or π, so "F 0 I" gives 0 to π, while
  // bounded sides are kept as they are. A negative radius keeps the distance of 2 and reverses the
  // turning sense.
  const Case cases[] = {{"2", "I I", -OdaPI, OdaPI, 1.0},
                        {"-2", "I I", -OdaPI, OdaPI, -1.0},
                        {"2", "F 0 I", 0.0, OdaPI, 1.0},
                        {"2", "F -1 F 2", -1.0, 2.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.radius) + " " + c.angles);
    auto model = readModel(pipe(c.radius, kZSpine, "straight 1 0 0 0 0 5 F 0 F 1", c.angles));
    ASSERT_TRUE(model);
    auto* surface = splineSubtype<Pipe_spl_sur>(*model);
    ASSERT_TRUE(surface);
    std::optional<ABc_NURBSCurve> section = surface->crossSection(spine, 0.5);
    ASSERT_TRUE(section);
    EXPECT_NEAR(section->rangeStart(), c.start, 1e-12);
    EXPECT_NEAR(section->rangeEnd(), c.end, 1e-12);
    OdGePoint3d a, b;
    // Parameters 0 and 0.5 lie inside the angular range of each case, so one pair of points serves
    // them all.
    ASSERT_TRUE(section->pointAt(0.0, a) && section->pointAt(0.5, b));
    const OdGePoint3d centre(0, 0, 2.5);
    EXPECT_NEAR(a.distanceTo(centre), 2.0, 1e-12);
    EXPECT_NEAR(b.distanceTo(centre), 2.0, 1e-12);
    // The cross product points along +z for a counter-clockwise section and along -z for a
    // clockwise one. Multiplying by the expected turn makes both positive when the sense is right.
    EXPECT_GT((a - centre).crossProduct(b - centre).z * c.turn, 0.0);
  }
}

TEST(TubePipeSurface, APipeOfAnOldVersionTakesItsRangesFromItsCurves) {
  auto model = readModel(pipe("2", kZSpine, "straight 1 0 0 0 0 5 F 0 F 1", "F -1 F 2"));
  ASSERT_TRUE(model);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 21100).find("{ pipesur "), std::string::npos);
  // Text of version 400 leaves out the range block that starts with "none", so the reader has to
  // rebuild the ranges.
  const std::string at400 = writeModel(*model, kTypeWordSat | 400);
  EXPECT_EQ(at400.find("none"), std::string::npos) << at400;
  auto old = readModel(at400);
  ASSERT_TRUE(old);
  auto* surface = splineSubtype<Pipe_spl_sur>(*old);
  ASSERT_TRUE(surface);
  // The u range comes back from the pipe's angles, -1 to 2, and the v range from the spine's own
  // bounds, 0 to 1.
  EXPECT_EQ(surface->uRange().lowerBound(), -1.0);
  EXPECT_EQ(surface->uRange().upperBound(), 2.0);
  EXPECT_EQ(surface->vRange().lowerBound(), 0.0);
  EXPECT_EQ(surface->vRange().upperBound(), 1.0);
  std::unique_ptr<OdGeSurface> drawn = faceSurface(*old);
  ASSERT_TRUE(drawn);
  EXPECT_NEAR(std::hypot(drawn->evalPoint(OdGePoint2d(0.5, 0.5)).x,
                         drawn->evalPoint(OdGePoint2d(0.5, 0.5)).y),
              2.0, 1e-9);
}

TEST(TubePipeSurface, DegenerateFramesAndUnknownCurves) {
  // A reference curve along the spine gives no direction for angle 0: the circles start at
  // a perpendicular of the platform's choosing, and the pipe is still the cylinder.
  auto onSpine = readModel(pipe("2", kZSpine, kZSpine));
  ASSERT_TRUE(onSpine);
  std::unique_ptr<OdGeSurface> surface = faceSurface(*onSpine);
  ASSERT_TRUE(surface);
  // Only the distance from the axis is checked, since the place where u = 0 starts is not fixed
  // here.
  overSurface(*surface, [](const OdGePoint2d&, const OdGePoint3d& p) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-9);
  });
  // A spine without a tangent gives no circles and no surface.
  auto pointSpine = readModel(pipe("2", "straight 0 0 0 0 0 0 F 0 F 1", kZSpine));
  // The zero direction vector does not stop the model from being read; the failure shows only when
  // the face is asked for its surface.
  ASSERT_TRUE(pointSpine);
  EXPECT_FALSE(faceSurface(*pointSpine));
  // A reference curve of a kind without a definition fails the model.
  EXPECT_FALSE(readModel(pipe("2", kZSpine, "bogus 1 0 0")));
}

TEST(TubePipeSurface, ClampingToARange) {
  struct Case {
    OdGeInterval range;
    double lower, upper;
    bool mirrored;
  };
  // The second range, -2 to 1, is the span -1 to 2 negated and swapped, so it is reported as
  // mirrored. The third is bounded below only: the lower value moves from -3 to 0 and the upper
  // stays at 3.
  const Case cases[] = {{OdGeInterval(), -1.0, 2.0, false},
                        {OdGeInterval(-2.0, 1.0), -1.0, 2.0, true},
                        {OdGeInterval(true, 0.0), -3.0, 3.0, false},
                        {OdGeInterval(0.0, 1.0), 0.0, 1.0, false}};
  for (const Case& c : cases) {
    // clampToRange changes its arguments in place, so it gets copies; the case's own values are
    // still needed below for the sides where the range is open.
    double lower = c.lower, upper = c.upper;
    EXPECT_EQ(clampToRange(c.range, lower, upper), c.mirrored);
    EXPECT_EQ(lower, c.range.isBoundedBelow() ? c.range.lowerBound() : c.lower);
    EXPECT_EQ(upper, c.range.isBoundedAbove() ? c.range.upperBound() : c.upper);
  }
}

}  // namespace
