// Sweep surfaces: the flat sweep and the managed sweep with each profile and path manager read
// their definition, write it back unchanged in SAT and SAB, fall back to an exact spline
// surface for versions that do not know them, and draw through their stored approximation.
#include <gtest/gtest.h>
#include "modeler/model/geometry/SweepSubtypes.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;
using acistest::writeModel;

// A segment along x from the origin swept along a segment along y: the rectangle of the
// stored approximation.
std::string flatSweep(int version) {
  std::string block = version >= 21200 ? "sweep_spl_sur 20900 " : "sweepsur ";
  block += "normal straight 0 0 0 2 0 0 F 0 F 1 straight 0 0 0 0 3 0 F 0 F 1 angled 0 0 1 ";
  if (version >= 21200) block += "0 0 0 ";
  block += "0 0 0 1 0 0 0 1 0 0 0 1 0 1 0 1 @8 null_law @8 null_law @3 X+1 0 ";
  block += kRectangleApproximation;
  if (version >= 21500) block += "F";
  return proceduraltest::splineModel(block, version);
}

struct ManagedCase {
  const char* name;
  const char* profile;  // kind and manager
  const char* path;     // kind and manager
};

const char* const kPlainProfile =
    "0 straight 0 0 0 2 0 0 F 0 F 1 F 0 F 1 is_planar 0 0 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1";
const char* const kLawPath =
    "1 has_z straight 0 0 0 0 3 0 F 0 F 1 F 0 F 1 0 no_scale @8 null_law 0 no_twist_periodic";

const ManagedCase kManaged[] = {
    {"law path", kPlainProfile, kLawPath},
    {"draft profile",
     "-2 straight 0 0 0 2 0 0 F 0 F 1 F 0 F 1 not_planar 0 0 0 1 0 0 0 1 0 0 0 1 "
     "@3 X*2 1 @4 EDGE straight 0 0 0 0 0 1 I I 0 1 F 0 F 1 0 0 1",
     kLawPath},
    {"scaled law path", kPlainProfile,
     "1 no_z straight 0 0 0 0 3 0 I I I I 0.5 has_scale @3 X+1 1 @4 SURF plane 0 0 0 0 0 1 1 0 "
     "0 forward_v I I I I I I I I @5 2*X+1 0 yes_twist_periodic"},
    {"rail point", kPlainProfile,
     "2 has_z straight 0 0 0 0 3 0 I I I I 0 no_scale has_rail 1 2 3 no_x_scaling "
     "yes_y_scaling"},
    {"rail curve", kPlainProfile,
     "2 has_z straight 0 0 0 0 3 0 I I I I 0 no_scale no_rail straight 2 0 0 0 3 0 I I F 0 F 1 "
     "1 3 0.5 1 1.5 2.5 2.75 periodic no_x_scaling no_y_scaling"},
    {"normal surface", kPlainProfile,
     "3 has_z straight 0 0 0 0 3 0 I I I I 0 no_scale plane 0 0 0 0 0 1 1 0 0 forward_v I I I I "
     "has_pcurve straight 0 0 0 1 0 0 I I no_svec has_correction 1 0 0 0 1 0"},
};

std::string managedSweep(const ManagedCase& c) {
  return proceduraltest::splineModel(std::string("sweep_sur 21201 not_on ") + c.profile + " " +
                                         c.path + " " + kRectangleApproximation + "F",
                                     21800);
}

void expectRectangle(File& model) {
  auto* spline = firstRecord<Spline>(model);
  ASSERT_TRUE(spline);
  std::unique_ptr<OdGeSurface> surface = spline->spline().createGeSurface();
  ASSERT_TRUE(surface);
  for (double u : {0.0, 0.25, 1.0})
    for (double v : {0.0, 0.5, 1.0})
      EXPECT_LT(surface->evalPoint(OdGePoint2d(u, v)).distanceTo(OdGePoint3d(2 * u, 3 * v, 0)),
                1e-12);
}

TEST(SweepSurface, AFlatSweepWritesBackAndDrawsThroughItsApproximation) {
  for (int version : {700, 21200, 21800}) {
    SCOPED_TRACE(version);
    auto model = roundTripModel(flatSweep(version), version);
    ASSERT_TRUE(model);
    auto* sweep = splineSubtype<Sweep_spl_sur>(*model);
    ASSERT_TRUE(sweep);
    ASSERT_TRUE(sweep->profile() && sweep->path());
    EXPECT_EQ(sweep->law(2).text(), "X+1");
    // From 500 the sweep's u range is its approximation's.
    EXPECT_EQ(sweep->uStart(), 0.0);
    EXPECT_EQ(sweep->uEnd(), 1.0);
    expectRectangle(*model);
  }
}

TEST(SweepSurface, AFlatSweepTakesTheNameAndFieldsOfTheVersion) {
  auto model = readModel(flatSweep(700));
  ASSERT_TRUE(model);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 400).find("{ sweepsur "), std::string::npos);
  EXPECT_NE(writeModel(*model, kTypeWordSat | 21200).find("{ sweep_spl_sur "), std::string::npos);
  // Below 400 it is an exact spline surface, and reads back as one over the same rectangle.
  const std::string old = writeModel(*model, kTypeWordSat | 300);
  EXPECT_NE(old.find("{ exactsur "), std::string::npos) << old;
  auto exact = readModel(old);
  ASSERT_TRUE(exact);
  EXPECT_TRUE(splineSubtype<Exact_spl_sur>(*exact));
  expectRectangle(*exact);

  // A version 201 sweep keeps its u range and carries no laws: they stand for its plain
  // values, and a later version writes them.
  auto early = readModel(proceduraltest::splineModel(
      "sweepsur normal straight 0 0 0 2 0 0 F 0 F 1 straight 0 0 0 0 3 0 F 0 F 1 angled 0 0 1 "
      "0 0 0 1 0 0 0 1 0 0 0 1 0.25 0.75 0 1 0 1 nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 "
      "1 0 0 0 2 0 0 0 3 0 2 3 0 0",
      201));
  ASSERT_TRUE(early);
  auto* sweep = splineSubtype<Sweep_spl_sur>(*early);
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->uStart(), 0.25);
  EXPECT_EQ(sweep->uEnd(), 0.75);
  EXPECT_EQ(sweep->law(0).text(), "VEC(0,0,0)");
  EXPECT_EQ(sweep->law(1).text(), "0");
  EXPECT_EQ(sweep->law(2).text(), "VEC(1,1,1)");
  EXPECT_TRUE(
      hasWords(writeModel(*early, kTypeWordSat | 700), "@10 VEC(0,0,0) 0 @1 0 0 @10 VEC(1,1,1) 0"));
}

TEST(SweepSurface, EachManagerWritesBackWhatItRead) {
  for (const ManagedCase& c : kManaged) {
    SCOPED_TRACE(c.name);
    auto model = roundTripModel(managedSweep(c), 21800);
    ASSERT_TRUE(model);
    auto* sweep = splineSubtype<Sweep_sur>(*model);
    ASSERT_TRUE(sweep && sweep->profileManager() && sweep->pathManager());
    EXPECT_EQ(sweep->profileKind() == -2,
              dynamic_cast<const ProfileDraftManager*>(sweep->profileManager()) != nullptr);
    EXPECT_TRUE(sweep->pathManager()->path());
    expectRectangle(*model);
  }
}

TEST(SweepSurface, AManagedSweepFallsBackToAnExactSurfaceWhereItsVersionCannotHoldIt) {
  auto lawPath = readModel(managedSweep(kManaged[0]));
  ASSERT_TRUE(lawPath);
  // A law path is written in its own form only from the version it came from.
  const std::string at21700 = writeModel(*lawPath, kTypeWordSat | 21700);
  EXPECT_NE(at21700.find("{ exactsur "), std::string::npos) << at21700;
  auto exact = readModel(at21700);
  ASSERT_TRUE(exact);
  EXPECT_TRUE(splineSubtype<Exact_spl_sur>(*exact));
  expectRectangle(*exact);
  EXPECT_NE(writeModel(*lawPath, kTypeWordSat | 21800).find("{ sweep_sur "), std::string::npos);
  EXPECT_NE(writeModel(*lawPath, kTypeWordSat | 21100).find("{ exactsur "), std::string::npos);
  // Other paths keep their form to 21200; the normal path drops its surface-vector flag from
  // 21900.
  auto normal = readModel(managedSweep(kManaged[5]));
  ASSERT_TRUE(normal);
  EXPECT_NE(writeModel(*normal, kTypeWordSat | 21200).find("{ sweep_sur "), std::string::npos);
  EXPECT_NE(writeModel(*normal, kTypeWordSat | 21800).find("no_svec"), std::string::npos);
  EXPECT_EQ(writeModel(*normal, kTypeWordSat | 21900).find("no_svec"), std::string::npos);
}

TEST(SweepSurface, BrokenSweepsFailTheModelOrDrawNothing) {
  // A path kind outside 1 to 3, and a law data kind that does not exist.
  ManagedCase badKind = kManaged[0];
  badKind.path = "4 has_z straight 0 0 0 0 3 0 I I I I 0 no_scale";
  EXPECT_FALSE(readModel(managedSweep(badKind)));
  ManagedCase badLaw = kManaged[2];
  badLaw.path = "1 no_z straight 0 0 0 0 3 0 I I I I 0.5 has_scale @3 X+1 1 @4 trans";
  EXPECT_FALSE(readModel(managedSweep(badLaw)));
  // A flat sweep from 500 on must have a bounded u range.
  std::string unbounded = flatSweep(700);
  const std::size_t approximation = unbounded.find(kRectangleApproximation);
  unbounded.replace(approximation, std::string(kRectangleApproximation).size(),
                    "none I I I I OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0 ");
  EXPECT_FALSE(readModel(unbounded));

  // A sweep whose path crosses itself, with no approximation stored: it is kept and written
  // back, and its face has no surface to draw.
  const std::string crossing = proceduraltest::splineModel(
      "sweepsur normal straight 0 0 0 1 0 0 F 0 F 1 intcurve forward { exactcur full nubs 1 "
      "open 4 0 1 1 1 2 1 3 1 0 0 0 2 2 0 2 0 0 0 2 0 0 null_surface null_surface nullbs nullbs "
      "I I 0 0 0 I I } F 0 F 3 angled 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1 0 1 0 1 @8 null_law @8 "
      "null_law @8 null_law none F 0 F 1 F 0 F 1 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0");
  auto model = roundTripModel(crossing, 700);
  ASSERT_TRUE(model);
  auto* spline = firstRecord<Spline>(*model);
  ASSERT_TRUE(spline);
  EXPECT_FALSE(spline->spline().createGeSurface());
  OdGeNurbSurface nurbs;
  EXPECT_FALSE(spline->spline().toNurbsSurface(nurbs, OdGeInterval(), OdGeInterval()));
}

// A law whose data item is a curve holding a law curve whose law holds a curve, and so on.
std::string nestedSweepLaw(int depth) {
  if (depth == 0) return "@8 null_law";
  return "@3 X+1 1 @4 EDGE intcurve forward { lawintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
         "null_surface null_surface nullbs nullbs I I 0 0 0 " +
         nestedSweepLaw(depth - 1) + " 0 } I I 0 1";
}

TEST(SweepSurface, ALawNestedWithoutEndFailsTheModel) {
  auto withLaw = [](int depth) {
    return proceduraltest::splineModel(
        "sweepsur normal straight 0 0 0 2 0 0 F 0 F 1 straight 0 0 0 0 3 0 F 0 F 1 angled 0 0 1 "
        "0 0 0 1 0 0 0 1 0 0 0 1 0 1 0 1 @8 null_law @8 null_law " +
        nestedSweepLaw(depth) + " " + kRectangleApproximation);
  };
  auto shallow = roundTripModel(withLaw(3), 700);
  ASSERT_TRUE(shallow);
  EXPECT_EQ(splineSubtype<Sweep_spl_sur>(*shallow)->law(2).dataCount(), 1u);
  EXPECT_FALSE(readModel(withLaw(200)));
}

}  // namespace
