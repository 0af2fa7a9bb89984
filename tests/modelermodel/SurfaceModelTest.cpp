// Surface records: each analytic kind read from SAT, written back to the same text, and
// evaluated through the Ge surface its definition makes; the spline surface, intersection
// curves, laws and parameter-space curves from small models.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/records/LawRecords.h"
#include "modeler/model/geometry/PCurveRecord.h"
#include "modeler/model/geometry/ParCurSubtypes.h"
#include "modeler/model/geometry/SurfaceAdapter.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "platform/ge/OdGeExternalSurface.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using acistest::readModel;
using acistest::satHeader;
using acistest::satRecords;
using acistest::writeModel;

constexpr std::uint32_t kSurfSat700 = ACIS::kTypeWordSat | 700;
constexpr std::uint32_t kSurfSab700 = ACIS::kTypeWordSab | 700;

// The first record of the model that is a T.
template <class T>
T* firstOf(ACIS::File& file) {
  // Records are tried in file order, and the cast also accepts derived classes, so asking for
  // ACIS::Surface finds a plane, cone, sphere or torus record alike. The result is null when
  // nothing matches and points into the model, so it is good only while the model lives.
  for (int i = 0; i < file.recordCount(); ++i)
    if (auto* record = dynamic_cast<T*>(file.recordAt(i))) return record;
  return nullptr;
}

// The words of a text: the writer lays records out in lines of its own.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  // Extraction skips spaces and line ends alike, so two texts give equal word lists when they
  // differ only in layout. A number spelled differently still counts as a difference.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Reads the records and checks that SAT writes them back unchanged (to the byte for records on
// one line, word for word for those the writer spreads over lines) and that SAB data written
// from them reads back to the same SAT; hands out the model.
std::unique_ptr<ACIS::File> roundTripped(std::string records, int version = 700) {
  // Callers pass bare records. The end marker is added here because its wording changes at 21800,
  // and it adds one more line end, which the line counts below allow for.
  records += version >= 21800 ? "End-of-ASM-data \r\n" : "End-of-ACIS-data \r\n";
  auto model = readModel(satHeader(version) + records);
  EXPECT_TRUE(model) << records;
  if (!model) return nullptr;
  const std::uint32_t sat = ACIS::kTypeWordSat | std::uint32_t(version);
  std::string written = satRecords(writeModel(*model, sat));
  // Later versions begin with the header record the writer adds.
  if (written.rfind("asmheader", 0) == 0) written = written.substr(written.find("#\r\n") + 3);
  // With one record to a line there is one line end for each '#', plus one for the end marker. A
  // single plane record has 1 '#' and 2 line ends, so 2 == 1 + 1 and the bytes are compared. The
  // spline records have far more line ends than that and are compared by words only.
  if (std::count(records.begin(), records.end(), '\n') ==
      std::count(records.begin(), records.end(), '#') + 1) {
    EXPECT_EQ(written, records);
  }
  EXPECT_EQ(wordsOf(written), wordsOf(records));
  // The second leg goes through binary: the model is written as SAB, read again, and that copy is
  // written as SAT. A field that the SAB reader or writer drops or reorders shows up as a changed
  // word, even when the SAT leg above was right.
  auto fromSab = readModel(writeModel(*model, ACIS::kTypeWordSab | std::uint32_t(version)));
  EXPECT_TRUE(fromSab);
  if (fromSab) {
    std::string again = satRecords(writeModel(*fromSab, sat));
    if (again.rfind("asmheader", 0) == 0) again = again.substr(again.find("#\r\n") + 3);
    // Written as read, records spread over lines keep the lines they were read in; from SAB
    // they take the writer's.
    EXPECT_EQ(wordsOf(again), wordsOf(written));
    if (std::count(records.begin(), records.end(), '\n') ==
        std::count(records.begin(), records.end(), '#') + 1) {
      EXPECT_EQ(again, written);
    }
  }
  // This is the model read from SAT, not the one from SAB. The mismatches above are only
  // expectations, so a model is returned even after one fails; null means that the first read
  // failed, which is why callers assert on the result.
  return model;
}

// One row of the table. The expected landing point serves both closestPointTo on the Ge surface
// and projectPoint on the definition, so it has to be the truly nearest point and not just some
// point of the surface.
struct AnalyticCase {
  const char* name;
  std::string record;
  int kind;                  // the definition's platform kind
  OdGePoint3d onSurface;     // a point of the surface
  OdGePoint3d offSurface;    // a point off it
  OdGePoint3d offProjected;  // where that point lands on the surface
};

TEST(SurfaceModel, EachAnalyticKindWritesBackAndEvaluates) {
  // The cone's radius falls by 0.5 for each unit of z, so its outward normal in the xz plane is
  // (2, 1)/√5. The point off the cone is (0.25, 0, 0.5) moved by 0.25 along that normal, that is
  // by (0.5, 0.25)/√5, and must therefore land back on (0.25, 0, 0.5).
  const double r5 = std::sqrt(5.0);
  // The kind follows from the numbers and not from the record name alone: a cone-surface with sine
  // 0 is a cylinder, a ratio of 0.5 makes it elliptic, and sine 1 with cosine 0 flattens it into
  // the plane z = 2. A negative sphere radius keeps its size: from centre (1, 2, 3) with radius
  // -2, the point (1, 7, 3) lands on (1, 4, 3). The elliptic cone has the same point in all three
  // places, so it only checks that a surface point stays put.
  const AnalyticCase cases[] = {
      {"plane",
       "plane-surface $-1 -1 $-1 0 0 1 0 0 1 1 0 0 forward_v I I I I #\r\n",
       25,
       {3, 4, 1},
       {3, 4, 7},
       {3, 4, 1}},
      {"reversed plane",
       "plane-surface $-1 -1 $-1 0 0 1 0 0 1 1 0 0 reverse_v I I I I #\r\n",
       25,
       {-2, 5, 1},
       {1, 1, -3},
       {1, 1, 1}},
      {"cylinder",
       "cone-surface $-1 -1 $-1 0 0 0 0 0 1 2 0 0 1 I I 0 1 2 forward I I I I #\r\n",
       30,
       {0, 2, 5},
       {0, 4, -3},
       {0, 2, -3}},
      {"elliptic cylinder",
       "cone-surface $-1 -1 $-1 0 0 0 0 0 1 2 0 0 0.5 I I 0 1 2 forward I I I I #\r\n",
       74,
       {2, 0, 5},
       {5, 0, 1},
       {2, 0, 1}},
      // Radius 0.5 at z = 0, apex at z = 1 (the cone of the test model).
      {"cone",
       "cone-surface $-1 -1 $-1 0 0 0 0 0 1 0.5 0 0 1 I I -0.44721359549995793 "
       "0.89442719099991586 0.5 forward I I I I #\r\n",
       32,
       {0.25, 0, 0.5},
       {0.25 + 1 / r5 * 0.5, 0, 0.5 + 0.5 / r5 * 0.5},
       {0.25, 0, 0.5}},
      {"elliptic cone",
       "cone-surface $-1 -1 $-1 0 0 0 0 0 1 0.5 0 0 0.5 I I -0.44721359549995793 "
       "0.89442719099991586 0.5 reversed I I I I #\r\n",
       73,
       {0.25, 0, 0.5},
       {0.25, 0, 0.5},
       {0.25, 0, 0.5}},
      {"flat cone",
       "cone-surface $-1 -1 $-1 0 0 2 0 0 1 1 0 0 1 I I 1 0 1 forward I I I I #\r\n",
       25,
       {5, -3, 2},
       {1, 1, 9},
       {1, 1, 2}},
      {"sphere",
       "sphere-surface $-1 -1 $-1 1 2 3 2 1 0 0 0 0 1 forward_v I I I I #\r\n",
       29,
       {1, 2, 5},
       {1, 2, 9},
       {1, 2, 5}},
      {"inward sphere",
       "sphere-surface $-1 -1 $-1 1 2 3 -2 1 0 0 0 0 1 forward_v I I I I #\r\n",
       29,
       {3, 2, 3},
       {1, 7, 3},
       {1, 4, 3}},
      {"torus",
       "torus-surface $-1 -1 $-1 0 0 0 0 0 1 3 1 1 0 0 forward_v I I I I #\r\n",
       31,
       {3, 0, 1},
       {0, 6, 0},
       {0, 4, 0}},
  };
  for (const AnalyticCase& c : cases) {
    // The trace puts the case name into each failure message. A failed ASSERT leaves the whole
    // test, so the rows after it are then not run.
    SCOPED_TRACE(c.name);
    auto model = roundTripped(c.record);
    ASSERT_TRUE(model);
    auto* record = firstOf<ACIS::Surface>(*model);
    ASSERT_TRUE(record && record->definition());
    // The definition belongs to the record in the model, so the model has to stay alive for the
    // rest of this pass.
    ACIS::SurfaceDef& def = *record->definition();
    EXPECT_EQ(def.geSurfaceKind(), c.kind);
    std::unique_ptr<OdGeSurface> surface = def.createGeSurface();
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->type(), OdGe::kExternalBoundedSurface);
    // The adapter under it stands for the platform kind the definition reports.
    auto* bounded = static_cast<OdGeExternalBoundedSurface*>(surface.get());
    // The outer surface reports only that it is an external bounded surface; the analytic kind has
    // to be asked of its base.
    std::unique_ptr<OdGeSurface> base = bounded->baseSurface();
    ASSERT_TRUE(base);
    EXPECT_EQ(int(base->type()), c.kind);
    EXPECT_NEAR(surface->closestPointTo(c.onSurface).distanceTo(c.onSurface), 0.0, 1e-9);
    // The parameters themselves are not compared, since their origin and scale are the surface's
    // own affair. What must hold is that paramOf and evalPoint undo each other.
    EXPECT_NEAR(surface->evalPoint(surface->paramOf(c.onSurface)).distanceTo(c.onSurface), 0.0,
                1e-9);
    EXPECT_NEAR(surface->closestPointTo(c.offSurface).distanceTo(c.offProjected), 0.0, 1e-9);
    OdGePoint3d projected;
    // A definition may decline to project by returning false, and then its output point is not
    // looked at. When it does answer, it must agree with the Ge surface.
    if (def.projectPoint(c.offSurface, projected)) {
      EXPECT_NEAR(projected.distanceTo(c.offProjected), 0.0, 1e-9);
    }
  }
}

TEST(SurfaceModel, OldVersionsAndSpecialShapes) {
  // Lemon and apple tori keep the outer part of their tube.
  for (const auto& [major, expectLow] :
       {std::pair{-1.0, -std::acos(0.5)}, std::pair{1.0, std::acos(0.5) - OdaPI}}) {
    auto model =
        roundTripped("torus-surface $-1 -1 $-1 0 0 0 0 0 1 " + std::string(major < 0 ? "-1" : "1") +
                     " 2 1 0 0 forward_v I I I I #\r\n");
    ASSERT_TRUE(model);
    auto* torus = firstOf<ACIS::Torus>(*model);
    ASSERT_TRUE(torus);
    double low, high;
    torus->def().torus().getAnglesInV(low, high);
    EXPECT_NEAR(low, expectLow, 1e-12);
    EXPECT_NEAR(high, -expectLow, 1e-12);
  }
  // The centre of a sphere has no projection.
  auto model =
      roundTripped("sphere-surface $-1 -1 $-1 1 2 3 2 1 0 0 0 0 1 forward_v I I I I #\r\n");
  ASSERT_TRUE(model);
  OdGePoint3d ignored;
  // All points of the sphere are equally near to its centre, here 2 away, so no single answer
  // exists and the call must say so through its return value.
  EXPECT_FALSE(firstOf<ACIS::Sphere>(*model)->def().projectPoint(OdGePoint3d(1, 2, 3), ignored));
}

TEST(SurfaceModel, PlaneDefinitionGivesItsBilinearPatchOverBoundedRanges) {
  auto model = roundTripped("plane-surface $-1 -1 $-1 0 0 1 0 0 1 1 0 0 reverse_v I I I I #\r\n");
  ASSERT_TRUE(model);
  ACIS::PlaneDef& plane = firstOf<ACIS::Plane>(*model)->def();
  OdGeNurbSurface patch;
  // A default interval has no bounds, and a plane has no extent of its own to use instead, so no
  // finite patch can be made. One unbounded direction is enough to refuse.
  EXPECT_FALSE(plane.toNurbsSurface(patch, OdGeInterval(), OdGeInterval(0.0, 1.0)));
  // The patch spans 2 along u and 3 along v from the plane's origin (0, 0, 1). Its far corner is
  // therefore (0, 0, 1) + 2·(1, 0, 0) + 3·(0, -1, 0) = (2, -3, 1).
  ASSERT_TRUE(plane.toNurbsSurface(patch, OdGeInterval(0.0, 2.0), OdGeInterval(0.0, 3.0)));
  EXPECT_EQ(patch.propertiesInU(), 17);
  // A reversed v sense runs v along -(normal × u) = -y.
  EXPECT_NEAR(patch.evalPoint(2.0, 3.0).distanceTo(OdGePoint3d(2, -3, 1)), 0.0, 1e-12);
}

TEST(SurfaceModel, AdapterKindsCopiesAndForeignAssignment) {
  auto model =
      roundTripped("cone-surface $-1 -1 $-1 0 0 0 0 0 1 2 0 0 1 I I 0 1 2 forward I I I I #\r\n");
  ASSERT_TRUE(model);
  const OdGeSurface& cylinder = firstOf<ACIS::Cone>(*model)->def().platformSurface();
  ACIS::ABSurface_ExternalImpl adapter;
  // The cast is needed because the definition hands out its surface as const while set takes a
  // plain pointer.
  adapter.set(const_cast<OdGeSurface*>(&cylinder), 0, true);
  EXPECT_TRUE(adapter.isCylinder());
  EXPECT_FALSE(adapter.isCone());
  EXPECT_TRUE(adapter.isOwnerOfSurface());
  EXPECT_EQ(adapter.adapterKind(), 48);
  std::unique_ptr<OdIGeExternalSurface> clone = adapter.clone();
  // A clone must hold a surface object of its own. Sharing the pointer would tie the two adapters'
  // lifetimes together.
  EXPECT_NE(static_cast<ACIS::ABSurface_ExternalImpl*>(clone.get())->surface(), adapter.surface());
  // The clone is destroyed before the original is evaluated, so the next check also shows that the
  // original's surface outlives its clone.
  clone.reset();
  EXPECT_NEAR(adapter.evalPoint(OdGePoint2d(0.0, 0.0)).distanceTo(OdGePoint3d(2, 0, 0)), 0.0,
              1e-12);

  // Assignment from an implementation of another kind is not implemented.
  struct Foreign : ACIS::ABSurface_ExternalImpl {};
  // A concrete implementation of the same interface that is not an ABSurface_ExternalImpl. It
  // forwards evaluation to an adapter and answers the rest with fixed values, so it is usable as
  // an object, yet assign finds no adapter of its own kind in it.
  class Other : public OdIGeExternalSurface {
   public:
    explicit Other(const ACIS::ABSurface_ExternalImpl& a) : m_a(a) {}
    int externalKind() const override { return 1; }
    bool isPlane() const override { return false; }
    bool isSphere() const override { return false; }
    bool isCylinder() const override { return false; }
    bool isCone() const override { return false; }
    bool isEllipCylinder() const override { return false; }
    bool isEllipCone() const override { return false; }
    bool isTorus() const override { return false; }
    bool isOwnerOfSurface() const override { return false; }
    void getEnvelope(OdGeInterval& u, OdGeInterval& v) const override { m_a.getEnvelope(u, v); }
    bool isClosedInU(const OdGeTol&) const override { return false; }
    bool isClosedInV(const OdGeTol&) const override { return false; }
    OdGePoint3d evalPoint(const OdGePoint2d& p, int n, OdGeVector3dArray& d,
                          OdGeVector3d& normal) const override {
      return m_a.evalPoint(p, n, d, normal);
    }
    OdGePoint3d evalPoint(const OdGePoint2d& p, int n, OdGeVector3dArray& d) const override {
      return m_a.evalPoint(p, n, d);
    }
    OdGePoint3d evalPoint(const OdGePoint2d& p) const override { return m_a.evalPoint(p); }
    OdGePoint2d paramOf(const OdGePoint3d& p, const OdGeTol& t) const override {
      return m_a.paramOf(p, t);
    }
    bool isNormalReversed() const override { return false; }
    bool isOn(const OdGePoint3d&, const OdGeTol&) const override { return false; }
    OdGePoint3d closestPointTo(const OdGePoint3d& p, const OdGeTol&) const override { return p; }
    double distanceTo(const OdGePoint3d&, const OdGeTol&) const override { return 0.0; }
    void reverseNormal() override {}
    int adapterKind() const override { return 0; }
    bool isAdapterKind(int) const override { return false; }
    bool supportPointQuery(const OdGePoint3d&, OdGePoint3d&) const override { return false; }
    bool isNurbs() const override { return false; }
    bool hasSurface() const override { return false; }
    bool copySurface(std::unique_ptr<OdGeSurface>&) const override { return false; }
    OdIGeExternalSurface& assign(const OdIGeExternalSurface&) override { return *this; }
    std::unique_ptr<OdIGeExternalSurface> clone() const override { return nullptr; }

   private:
    // Held by reference, so the adapter has to outlive this object; both are locals of the test,
    // with the adapter declared first and so destroyed last.
    const ACIS::ABSurface_ExternalImpl& m_a;
  };
  const Other other(adapter);
  ACIS::ABSurface_ExternalImpl target;
  try {
    target.assign(other);
    // Reached only if assign returns normally. The handler takes just the one exception type, so
    // any other error leaves the test body and is reported as a failure too.
    FAIL();
  } catch (const OdError_GeNotImplemted& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  // The same target is used again on purpose: a refused assignment must leave it able to take a
  // proper one.
  target.assign(adapter);
  EXPECT_TRUE(target.isCylinder());
  EXPECT_TRUE(target.isOwnerOfSurface());
}

// A bilinear spline face 0 <= u, v <= 1 over the points (u·2, v·3, u·v) with a pcurve on it.
const char* const kSplineRecords =
    "spline-surface $-1 -1 $-1 forward { exactsur full nubs 1 1 open open none none 2 2\r\n"
    " 0 1 1 1\r\n"
    " 0 1 1 1\r\n"
    " 0 0 0\r\n"
    " 0 3 0\r\n"
    " 2 0 0\r\n"
    " 2 3 1\r\n"
    " 0\r\n"
    " 0 0 0\r\n"
    " 0 0 0\r\n"
    " F 0 F 1 F 0 F 1 } I I I I #\r\n"
    "pcurve $-1 -1 $-1 0 reversed { exppc nubs 1 open 2\r\n"
    " 0 1 1 1\r\n"
    " 0 0\r\n"
    " 1 1\r\n"
    " 0.25\r\n"
    " spline forward { ref 0 } I I I I\r\n"
    " } 0 0.5 #\r\n";

TEST(SurfaceModel, SplineSurfaceAndExplicitPcurveWriteBackAndEvaluate) {
  auto model = roundTripped(kSplineRecords);
  ASSERT_TRUE(model);
  auto* spline = firstOf<ACIS::Spline>(*model);
  ASSERT_TRUE(spline);
  EXPECT_EQ(spline->spline().geSurfaceKind(), 49);
  std::unique_ptr<OdGeSurface> surface = spline->spline().createGeSurface();
  ASSERT_TRUE(surface);
  // At the middle of a bilinear patch the point is the mean of the four corners: x = (0 + 0 + 2 +
  // 2)/4 = 1, y = (0 + 3 + 0 + 3)/4 = 1.5 and z = 1/4 = 0.25. The file lists the corners with v
  // running fastest; reading them with u fastest would swap the sides.
  EXPECT_NEAR(surface->evalPoint(OdGePoint2d(0.5, 0.5)).distanceTo(OdGePoint3d(1, 1.5, 0.25)), 0.0,
              1e-12);
  OdGeNurbSurface nurbs;
  // Unbounded intervals are accepted here, unlike for the plane, because the spline's knots
  // already bound it to 0 to 1 in both directions.
  EXPECT_TRUE(spline->spline().toNurbsSurface(nurbs, OdGeInterval(), OdGeInterval()));
  auto* exact = dynamic_cast<ACIS::Exact_spl_sur*>(spline->spline().subtype());
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->level(), 0);
  EXPECT_DOUBLE_EQ(exact->uRange().upperBound(), 1.0);

  // The pcurve runs reversed, moved by (0, 0.5): from (1, 1.5) to (0, 0.5).
  auto* pcurve = firstOf<ACIS::PCurve>(*model);
  ASSERT_TRUE(pcurve);
  auto* explicitCurve = dynamic_cast<ACIS::Exp_par_cur*>(pcurve->definition().subtype());
  ASSERT_TRUE(explicitCurve);
  EXPECT_DOUBLE_EQ(explicitCurve->valueD(), 0.25);
  // The pcurve's text holds only "{ ref 0 }" for its surface, a reference back to a subtype block
  // read earlier. The kind shows that it was resolved to the spline.
  EXPECT_EQ(explicitCurve->pcurveSurface()->geSurfaceKind(), 49);
  OdGeNurbCurve2d curve;
  ASSERT_TRUE(pcurve->toGeNurbs2d(curve));
  OdGeInterval interval;
  curve.getInterval(interval);
  // Reversal maps t to -t, so the stored range 0 to 1 becomes -1 to 0. At -1 the curve is at the
  // old end, (1, 1) + (0, 0.5) = (1, 1.5), and at 0 it is at the old start, (0, 0.5).
  EXPECT_DOUBLE_EQ(interval.lowerBound(), -1.0);
  EXPECT_NEAR(curve.evalPoint(-1.0).distanceTo(OdGePoint2d(1, 1.5)), 0.0, 1e-12);
  EXPECT_NEAR(curve.evalPoint(0.0).distanceTo(OdGePoint2d(0, 0.5)), 0.0, 1e-12);

  // Written for 21200 the subtypes take their long names.
  const std::string later = writeModel(*model, ACIS::kTypeWordSat | 21200);
  EXPECT_NE(later.find("exact_spl_sur"), std::string::npos);
  EXPECT_NE(later.find("exp_par_cur"), std::string::npos);
}

TEST(SurfaceModel, ReversingA2dNurbsCurveNegatesItsKnots) {
  OdGeNurbCurve2d curve;
  const double knots[] = {0, 0, 1, 2, 2};
  curve.set(1, OdGeKnotVector(5, knots),
            OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1)});
  // Negating alone would leave the knots falling, so their order has to be turned round as well: 0
  // 0 1 2 2 becomes -2 -2 -1 0 0. The control points turn with them, which puts the old end (1, 1)
  // at -2 and the old start at 0.
  ACIS::reverseNurbs2d(curve);
  const double expected[] = {-2, -2, -1, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(curve.knots()[i], expected[i]);
  EXPECT_NEAR(curve.evalPoint(-2.0).distanceTo(OdGePoint2d(1, 1)), 0.0, 1e-12);
  EXPECT_NEAR(curve.evalPoint(0.0).distanceTo(OdGePoint2d(0, 0)), 0.0, 1e-12);
}

// A parametric intersection curve: a quadratic NURBS approximation from (0,0,0) through
// (1,1,0) to (2,0,0), on two null surfaces, with its own pcurves absent.
std::string intcurveRecord(const char* sense, int version) {
  std::string r = std::string("intcurve-curve $-1 -1 $-1 ") + sense + " { " +
                  (version >= 21200 ? "par_int_cur " : "parcur ");
  // The number inside the block stays 21500 even when the file's version is 21700. The round trip
  // compares it too, so the writer has to give back the number that was read.
  if (version >= 21500) r += "21500 ";
  // The middle control point is (1, 2, 0), not a point of the curve: at half way the quadratic
  // gives 0.25·(0, 0) + 0.5·(1, 2) + 0.25·(2, 0) = (1, 1).
  r += "full nubs 2 open 2\r\n"
       " 0 2 1 2\r\n"
       " 0 0 0\r\n"
       " 1 2 0\r\n"
       " 2 0 0\r\n"
       " 0\r\n"
       " null_surface\r\n"
       " null_surface\r\n"
       " nullbs\r\n"
       " nullbs\r\n"
       " I I\r\n"
       " 0 0 0\r\n";
  // The trailing fields add up with the version and their order matters: 700 ends in "surf1",
  // 21200 in "0 surf1" and 21700 in "0 surf1 F".
  if (version >= 21200) r += " 0";
  r += " surf1";
  if (version >= 21700) r += " F";
  r += " } I I #\r\n";
  return r;
}

TEST(SurfaceModel, ParametricIntersectionCurveWritesBackAndEvaluates) {
  // Each version selects a different layout of the record: the short name with no extra fields,
  // the long name with one, and the long name with the inner number and the final flag.
  for (int version : {700, 21200, 21700}) {
    SCOPED_TRACE(version);
    for (const char* sense : {"forward", "reversed"}) {
      auto model = roundTripped(intcurveRecord(sense, version), version);
      ASSERT_TRUE(model);
      auto* record = firstOf<ACIS::Intcurve>(*model);
      ASSERT_TRUE(record);
      EXPECT_EQ(record->curveKind(), 2);
      ACIS::IntcurveDef& def = record->intcurve();
      ASSERT_TRUE(dynamic_cast<ACIS::Par_int_cur*>(def.subtype()));
      EXPECT_FALSE(def.isPeriodic());
      // This definition does not evaluate itself; points are obtained from the NURBS curve it
      // caches.
      EXPECT_THROW(def.evalPoint(0.5), ACIS::ABException);
      const OdGeNurbCurve3d* nurbs = def.cachedNurbs();
      ASSERT_TRUE(nurbs);
      // A second call must return the same object and not build another.
      EXPECT_EQ(nurbs, def.cachedNurbs());
      const bool reversed = std::string(sense) == "reversed";
      // The sense is already applied to the cached curve. Evaluated at the definition's own start
      // parameter it gives (2, 0, 0) when reversed, so callers must not reverse it again.
      const OdGePoint3d start = nurbs->evalPoint(def.startParam());
      EXPECT_NEAR(start.distanceTo(reversed ? OdGePoint3d(2, 0, 0) : OdGePoint3d(0, 0, 0)), 0.0,
                  1e-12);
      // Going from point to parameter and back avoids stating the parameter, which differs between
      // the two senses.
      EXPECT_NEAR(
          nurbs->evalPoint(def.paramOf(OdGePoint3d(1, 1, 0))).distanceTo(OdGePoint3d(1, 1, 0)), 0.0,
          1e-9);
      std::unique_ptr<OdGeCurve3d> ge = def.createGeCurve(OdGeInterval());
      ASSERT_TRUE(ge);
      EXPECT_EQ(ge->type(), OdGe::kNurbCurve3d);
      auto* par = static_cast<ACIS::Int_cur*>(def.subtype());
      EXPECT_EQ(par->surface(1)->definitionName(version), "null_surface");
    }
  }
  // Below 103 an intersection curve cannot be read.
  EXPECT_FALSE(readModel(satHeader(102) + "intcurve-curve $-1 forward { parcur } #\r\n"
                                          "End-of-ACIS-data \r\n"));
}

TEST(SurfaceModel, ImplicitAndLawPcurvesWriteBack) {
  // An implicit pcurve on the second side of an intersection curve whose pcurves are lines.
  const std::string implicitRecord =
      "pcurve $-1 -1 $-1 0 forward { imppc forward { parcur full nubs 1 open 2\r\n"
      " 0 1 1 1\r\n"
      " 0 0 0\r\n"
      " 1 0 0\r\n"
      " 0\r\n"
      " plane 0 0 0 0 0 1 1 0 0 forward_v I I I I\r\n"
      " plane 0 0 0 0 1 0 1 0 0 forward_v I I I I\r\n"
      " nubs 1 open 2\r\n"
      " 0 1 1 1\r\n"
      " 0 0\r\n"
      " 1 0\r\n"
      "\r\n"
      " nubs 1 open 2\r\n"
      " 0 1 1 1\r\n"
      " 0 2\r\n"
      " 1 2\r\n"
      "\r\n"
      " I I\r\n"
      " 0 0 0\r\n"
      " surf1 } I I surf2 } 0 0 #\r\n";
  auto model = roundTripped(implicitRecord);
  ASSERT_TRUE(model);
  auto* pcurve = firstOf<ACIS::PCurve>(*model);
  ASSERT_TRUE(pcurve);
  auto* implicitCurve = dynamic_cast<ACIS::Imp_par_cur*>(pcurve->definition().subtype());
  ASSERT_TRUE(implicitCurve);
  // The word surf2 at the end of the record selects the second side. The two sides differ in the
  // data so that a mix-up is seen: the first pcurve lies at y = 0 and the second at y = 2, and the
  // first plane's normal is z while the second's is y.
  EXPECT_FALSE(implicitCurve->firstSide());
  ASSERT_TRUE(implicitCurve->pcurveCurve());
  EXPECT_DOUBLE_EQ(implicitCurve->pcurveCurve()->controlPointAt(0).y, 2.0);
  auto* secondPlane = dynamic_cast<ACIS::PlaneDef*>(implicitCurve->pcurveSurface());
  ASSERT_TRUE(secondPlane);
  EXPECT_DOUBLE_EQ(secondPlane->normal().y, 1.0);

  // A law pcurve: the range is written as two plain doubles after the law.
  const std::string lawRecord =
      "pcurve $-1 -1 $-1 0 forward { lawpc nubs 1 open 2\r\n"
      " 0 1 1 1\r\n"
      " 0 0\r\n"
      " 1 0\r\n"
      " 0 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I\r\n"
      " @10 VEC(1,2,0)\r\n"
      " 0\r\n"
      " 0.5 2 } 0 0 #\r\n";
  // Assigning here destroys the first model, so the pointers taken from it above must not be used
  // any more.
  model = roundTripped(lawRecord);
  ASSERT_TRUE(model);
  auto* law =
      dynamic_cast<ACIS::Law_par_cur*>(firstOf<ACIS::PCurve>(*model)->definition().subtype());
  ASSERT_TRUE(law);
  // The text comes back without its "@10" prefix, which counts the characters of VEC(1,2,0). The 0
  // after it is the number of data items, and only then come the bounds 0.5 and 2.
  EXPECT_EQ(law->law().text(), "VEC(1,2,0)");
  EXPECT_DOUBLE_EQ(law->range().lowerBound(), 0.5);
  EXPECT_DOUBLE_EQ(law->range().upperBound(), 2.0);
}

TEST(SurfaceModel, LawTexts) {
  ACIS::LawDef law(nullptr);
  law.setNumber(0.5);
  EXPECT_EQ(law.text(), "0.5");
  // Setting a vector replaces the number set before. Whole components are written without a
  // decimal point.
  law.setVector(OdGeVector3d(1, 2.5, 0));
  EXPECT_EQ(law.text(), "VEC(1,2.5,0)");
  // A null law in any letter case is written without a count; "trans" is not a data kind.
  auto model = roundTripped(
      "pcurve $-1 -1 $-1 0 forward { lawpc nubs 1 open 2\r\n"
      " 0 1 1 1\r\n"
      " 0 0\r\n"
      " 1 0\r\n"
      " 0 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I\r\n"
      " @8 NULL_LAW\r\n"
      " 0 1 } 0 0 #\r\n");
  // With no count after a null law, the "0 1" that follows is the range. Taking the 0 for a count
  // would leave the range one number short.
  EXPECT_TRUE(model);
  // The count of 1 promises a data item, and its unknown kind gives no way to tell how long the
  // item is. The whole model is refused instead of the item being skipped.
  EXPECT_FALSE(readModel(satHeader() +
                         "pcurve $-1 -1 $-1 0 forward { lawpc nubs 1 open 2\r\n"
                         " 0 1 1 1\r\n 0 0\r\n 1 0\r\n"
                         " 0 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I\r\n"
                         " @3 abc 1 @5 trans 0 0 0 } 0 0 #\r\nEnd-of-ACIS-data \r\n"));
}

TEST(SurfaceModel, UnknownSubtypesKeepTheirBlocks) {
  // An intersection curve of a kind not built here is written back whole; its edge answers no
  // curve.
  const std::string records =
      "intcurve-curve $-1 -1 $-1 forward { unbuilt_int_cur full nubs 1 open 2 0 1 1 1 0 0 0 "
      "1 0 0 0 null_surface null_surface nullbs nullbs I I 0 0 0 { ref 0 } 3 } I I #\r\n";
  // The block contains a nested "{ ref 0 }", so its end is the matching brace and not the first
  // one. The record stands on one line, so the round trip compares it byte for byte.
  auto model = roundTripped(records);
  ASSERT_TRUE(model);
  ACIS::IntcurveDef& def = firstOf<ACIS::Intcurve>(*model)->intcurve();
  // With no built subtype the definition answers null here, and asking it for a curve throws
  // instead of returning null, so callers have to be ready for both.
  EXPECT_FALSE(def.intCur());
  EXPECT_THROW(def.cachedNurbs(), ACIS::ABException);
}

TEST(SurfaceModel, FacesGiveTheirSurfacesAndVerticesTheirParameters) {
  auto model = readModel(satHeader() + acistest::kConeRecords);
  ASSERT_TRUE(model);
  int faces = 0;
  // Subentities are numbered from 1, so the loop runs up to and including the count.
  for (int i = 1; i <= model->faceCount(); ++i) {
    auto* face = static_cast<ACIS::Face*>(model->subentity(1, i));
    int kind = 0;
    ASSERT_TRUE(face->getSurfaceType(kind));
    // getSurface hands over a raw pointer that the caller owns, hence the unique_ptr around it.
    std::unique_ptr<OdGeSurface> surface(face->getSurface());
    ASSERT_TRUE(surface);
    for (ACIS::Loop* loop = face->loop(); loop; loop = loop->nextLoop()) {
      ACIS::Coedge* first = loop->coedge();
      ACIS::Coedge* c = first;
      // Coedges form a ring, so the walk stops on coming back to the first one; the null test also
      // ends a chain that is left open. The body runs before the test because c equals first at
      // the start.
      do {
        for (ACIS::Vertex* v : {c->edge()->startVertex(), c->edge()->endVertex()}) {
          EXPECT_NEAR(surface->closestPointTo(v->position()).distanceTo(v->position()), 0.0, 1e-9);
          OdGePoint2d uv;
          // The parameters are asked for per loop, because the same vertex has different ones on
          // each face that meets there. Evaluating this face's surface at them must give back the
          // vertex position.
          ASSERT_TRUE(v->getParamOnLoop(uv, loop));
          EXPECT_NEAR(surface->evalPoint(uv).distanceTo(v->position()), 0.0, 1e-9);
        }
        c = c->next();
      } while (c && c != first);
      // Loops may be linked in a ring as well as end in null. Without this break a ring would be
      // walked for ever.
      if (loop->nextLoop() == face->loop()) break;
    }
    ++faces;
  }
  // Without this count the test would pass on a model that yields no faces at all.
  EXPECT_EQ(faces, 2);
}

}  // namespace

TEST(SurfaceModel, UnknownSubtypesKeepTheNamesAtTheirOwnLevelInSab) {
  // Binary files name an intersection curve's surfaces and spline kinds inside its block as
  // names, not as literals: the block is kept whole and written back as it came.
  auto model =
      readModel(satHeader() +
                "intcurve-curve $-1 -1 $-1 forward { unbuilt_int_cur full nubs 1 open 2 0 1 1 1 "
                "0 0 0 1 0 0 0 null_surface null_surface nullbs nullbs I I 0 0 0 "
                "{ ref 0 } 3 } I I #\r\nEnd-of-ACIS-data \r\n");
  ASSERT_TRUE(model);
  std::string sab = writeModel(*model, ACIS::kTypeWordSab | 700u);
  const std::size_t at = sab.find("null_surface");
  // The bound on the position is needed because the next steps step back 5 bytes from the name.
  ASSERT_TRUE(at != std::string::npos && at >= 5);
  ASSERT_EQ(sab[at - 5], char(ACIS::kTagLiteral));
  // The literal's tag and the four bytes after it give way to an identifier tag and a one-byte
  // length, 12 for the letters of null_surface, so the data shrinks by 3 bytes. Only the first of
  // the two names is changed, which leaves both forms side by side in one block.
  sab.replace(at - 5, 5, std::string{char(ACIS::kTagIdentifier), char(12)});
  auto fromSab = readModel(sab);
  ASSERT_TRUE(fromSab);
  // The comparison is on bytes, since a reader that took both forms as plain text would write the
  // identifier back as a literal, with the same words but other tags.
  EXPECT_EQ(writeModel(*fromSab, ACIS::kTypeWordSab | 700u), sab);
}
