// Extruded, revolved, swept and lofted surfaces made from line, arc and circle profiles and
// paths: what they draw (edges and isolines) lies on the surface the construction describes in
// closed form, and the surface comes back from the DWG filer with its construction and body.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSpline.h"
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace procedural_surface {
namespace {

// Checks surfaces against closed-form geometry by drawing them and measuring every collected
// point. The table from cases() pairs a maker for each surface with a distance function and a
// bounds test. drawnBy() runs a surface through PointDraw, whose geometry sink turns each
// primitive into world points and counts curves, and expectOnTheSurface() judges the outcome. The
// same table serves freshly made surfaces and ones read back from a DWG filer, while the later
// tests look at the stored construction, the refusals and a body supplied by the caller.
class ProceduralSurfaceTest : public ModelerTest {};

// Every point of what is drawn, curves sampled, in world coordinates.
class PointGeometry : public KxRecordingGeometry {
 public:
  using KxRecordingGeometry::KxRecordingGeometry;
  // Filled by add() alone, already in world space, so the closed forms need no knowledge of the
  // transform in force during drawing.
  std::vector<OdGePoint3d> points;
  // Counts primitives, not points: a polyline adds one however many vertices it has, and so does
  // each sampled curve.
  int curves = 0;

  // Only the vertices are collected, because a chord between two points of a curved surface runs
  // off it. On a cylinder of radius 2 a chord over 11.25 degrees sags by about 0.0096, far beyond
  // kTolerance.
  void drawPolyline(OdInt32 count, const OdGePoint3d* vertices, const OdGeVector3d*,
                    OdInt32) override {
    ++curves;
    for (OdInt32 i = 0; i < count; ++i) add(vertices[i]);
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override { sample(curve); }
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    sample(OdGeCircArc3d(center, normal, radius));
  }
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweep, OdGiArcType) override {
    // Angles are measured from startVector, so the arc runs from 0 to sweep and its first point
    // lies in the direction of startVector.
    sample(OdGeCircArc3d(center, normal, startVector, radius, 0.0, sweep));
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d*, OdGiArcType) override {
    sample(arc);
  }

 private:
  // Taken by value so that the transform changes a copy and not the caller's vertex. The matrix is
  // asked for while the primitive is being drawn, since another may be in force by the time the
  // points are checked.
  void add(OdGePoint3d p) {
    p.transformBy(modelToWorldMatrix());
    points.push_back(p);
  }
  // Splits the parameter range into 32 equal steps, which gives 33 points with both ends included;
  // a full circle is sampled every 11.25 degrees and has its seam point twice. The ends matter
  // because the bounds tests are tightest there.
  void sample(const OdGeCurve3d& curve) {
    ++curves;
    OdGeInterval range;
    curve.getInterval(range);
    for (int k = 0; k <= 32; ++k)
      add(curve.evalPoint(range.lowerBound() + range.length() * k / 32.0));
  }
};

// The drawing context handed to drawInWorld(): it routes primitives to a PointGeometry and brings
// its own traits object, so the caller supplies just the log.
class PointDraw : public KxRecordingDrawT<OdGiWorldDraw, PointGeometry> {
 public:
  explicit PointDraw(KxDrawLog& log) : KxRecordingDrawT(log, m_ownTraits), m_ownTraits(log) {}
  OdGiWorldGeometry& worldGeometry() const override {
    // The accessor is const, but drawing has to add points to the sink, so constness is cast away
    // from the base's geometry.
    return const_cast<PointGeometry&>(m_geometry);
  }
  // Nested drawables are dropped: their points and curves would not belong to the surface under
  // test and could raise the curve count.
  void drawNestedDrawable(const OdGiDrawable*) override {}

 private:
  KxRecordingTraits m_ownTraits;
};

// The helpers return owning pointers. Calls such as line(...).get() inside an argument list are
// sound because the temporary lives until the end of the full expression, so the raw pointer must
// not be stored past that.
OdDbEntityPtr line(const OdGePoint3d& from, const OdGePoint3d& to) {
  OdDbLinePtr made = OdDbLine::createObject();
  made->setStartPointValue(from);
  made->setEndPointValue(to);
  return OdDbEntityPtr(made.get());
}
OdDbEntityPtr circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
  OdDbCirclePtr made = OdDbCircle::createObject();
  made->setCenterPoint(center);
  made->setRadiusValue(radius);
  made->setNormalValue(normal);
  return OdDbEntityPtr(made.get());
}
// Angles are in radians. No normal is set here, so the arc keeps that of a new arc; the closed
// forms built on it expect the xy plane, with 0 to OdaPI2 running from (5, 0, 0) to (0, 5, 0) at
// radius 5.
OdDbEntityPtr arc(const OdGePoint3d& center, double radius, double start, double end) {
  OdDbArcPtr made = OdDbArc::createObject();
  made->setCenterPoint(center);
  made->setRadiusValue(radius);
  made->setStartAngleValue(start);
  made->setEndAngleValue(end);
  return OdDbEntityPtr(made.get());
}

// Distance from the z axis, whatever the height: (3, 4, 9) gives 5.
double radial(const OdGePoint3d& p) { return std::hypot(p.x, p.y); }

// One surface: how it is made and the closed form of what it must be (the distance of a point
// from that surface, and whether the point lies within the part the construction covers).
struct Case {
  std::string name;
  // Hands back the surface and puts the creation status in the argument, so that the test can
  // check the status before it draws.
  std::function<OdDbSurfacePtr(OdResult&)> make;
  // Measures to the whole unbounded shape, for example an endless cylinder. Points past the ends
  // are caught by `within` alone, so both functions are needed.
  std::function<double(const OdGePoint3d&)> distance;
  std::function<bool(const OdGePoint3d&)> within;
};

// Points are evaluated on the NURBS form of the surface, which is exact: what a drawing puts
// off the closed form is rounding, far below this.
constexpr double kTolerance = 1e-7;
// Slack at the borders, where sampled end points lie exactly on the limit but for rounding: at a
// lower limit of 0, z = -5e-8 still counts as inside and z = -2e-7 does not.
constexpr double kBound = 1e-7;

// Builds a new table on each call. The lambdas capture nothing, so a Case stays valid on its own
// once copied.
std::vector<Case> cases() {
  std::vector<Case> all;
  // Must stay first: the last test takes cases().front() as the expected shape of a body it
  // supplies itself.
  all.push_back({"circle extruded along its normal: cylinder r 2, z 0..5",
                 [](OdResult& r) {
                   OdDbExtrudedSurfacePtr s = OdDbExtrudedSurface::createObject();
                   r = s->createExtrudedSurface(circle({0, 0, 0}, 2, OdGeVector3d::kZAxis).get(),
                                                {0, 0, 5}, OdDbSweepOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) { return std::fabs(radial(p) - 2); },
                 [](const OdGePoint3d& p) { return p.z > -kBound && p.z < 5 + kBound; }});
  // The line x 0..4 moves by (0, 3, 3), so y and z grow together. The plane's normal (0, -1, 1)
  // has length sqrt(2), hence the divisor: (0, 0, 1) is 0.707 away and the far corner (4, 3, 3) is
  // at 0.
  all.push_back({"line extruded aslant: the plane z = y, x 0..4",
                 [](OdResult& r) {
                   OdDbExtrudedSurfacePtr s = OdDbExtrudedSurface::createObject();
                   r = s->createExtrudedSurface(line({0, 0, 0}, {4, 0, 0}).get(), {0, 3, 3},
                                                OdDbSweepOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) { return std::fabs(p.z - p.y) / std::sqrt(2.0); },
                 [](const OdGePoint3d& p) {
                   return p.x > -kBound && p.x < 4 + kBound && p.y > -kBound && p.y < 3 + kBound;
                 }});
  // The radius goes from 2 to 3 while z goes from 0 to 4. The horizontal gap to a slanted wall is
  // longer than the perpendicular one, so it is scaled by the cosine of the slope, 1 / sqrt(1 +
  // 1/16) = 4 / sqrt(17). A full turn covers every angle, which leaves only z to bound.
  all.push_back({"line revolved a full turn about z: cone r = 2 + z / 4",
                 [](OdResult& r) {
                   OdDbRevolvedSurfacePtr s = OdDbRevolvedSurface::createObject();
                   r = s->createRevolvedSurface(line({2, 0, 0}, {3, 0, 4}).get(),
                                                OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, Oda2PI,
                                                0.0, OdDbRevolveOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) {
                   return std::fabs(radial(p) - (2 + p.z / 4)) * 4 / std::sqrt(17.0);
                 },
                 [](const OdGePoint3d& p) { return p.z > -kBound && p.z < 4 + kBound; }});
  // Inside hypot is the distance to the tube's centre circle of radius 5, from which the tube
  // radius 1 is taken: (6, 0, 0) gives hypot(1, 0) - 1 = 0. A half turn from the positive x axis
  // about +z stays at y >= 0, so a turn the wrong way fails the bounds test and not the distance.
  all.push_back({"circle revolved half a turn about z: torus R 5 r 1, y >= 0",
                 [](OdResult& r) {
                   OdDbRevolvedSurfacePtr s = OdDbRevolvedSurface::createObject();
                   r = s->createRevolvedSurface(circle({5, 0, 0}, 1, OdGeVector3d::kYAxis).get(),
                                                OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdaPI,
                                                0.0, OdDbRevolveOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) { return std::fabs(std::hypot(radial(p) - 5, p.z) - 1); },
                 [](const OdGePoint3d& p) { return p.y > -kBound; }});
  // The profile's normal is the path's direction, so the section stands square to the path and the
  // result is a right cylinder.
  all.push_back({"circle swept along a line: cylinder about x, r 1, x 0..6",
                 [](OdResult& r) {
                   OdDbSweptSurfacePtr s = OdDbSweptSurface::createObject();
                   r = s->createSweptSurface(circle({0, 0, 0}, 1, OdGeVector3d::kXAxis).get(),
                                             line({0, 0, 0}, {6, 0, 0}).get(), OdDbSweepOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) { return std::fabs(std::hypot(p.y, p.z) - 1); },
                 [](const OdGePoint3d& p) { return p.x > -kBound && p.x < 6 + kBound; }});
  // The profile sits at the path's start (5, 0, 0) with its normal along the tangent there, +y.
  // The section has to turn with the path to stay on the torus; one merely shifted along would
  // leave it.
  all.push_back({"circle swept along a quarter arc: torus R 5 r 1, x and y >= 0",
                 [](OdResult& r) {
                   OdDbSweptSurfacePtr s = OdDbSweptSurface::createObject();
                   r = s->createSweptSurface(circle({5, 0, 0}, 1, OdGeVector3d::kYAxis).get(),
                                             arc({0, 0, 0}, 5, 0, OdaPI2).get(),
                                             OdDbSweepOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) { return std::fabs(std::hypot(radial(p) - 5, p.z) - 1); },
                 [](const OdGePoint3d& p) { return p.x > -kBound && p.y > -kBound; }});
  // An open profile parallel to the z axis: turning it about that axis keeps it upright at radius
  // 5, so z stays within the profile's own -1..1.
  all.push_back({"line swept along a quarter arc: cylinder r 5, z -1..1",
                 [](OdResult& r) {
                   OdDbSweptSurfacePtr s = OdDbSweptSurface::createObject();
                   r = s->createSweptSurface(line({5, 0, -1}, {5, 0, 1}).get(),
                                             arc({0, 0, 0}, 5, 0, OdaPI2).get(),
                                             OdDbSweepOptions());
                   return OdDbSurfacePtr(s.get());
                 },
                 [](const OdGePoint3d& p) { return std::fabs(radial(p) - 5); },
                 [](const OdGePoint3d& p) {
                   return std::fabs(p.z) < 1 + kBound && p.x > -kBound && p.y > -kBound;
                 }});
  // Radius 3 at z = 0 and 1 at z = 4 give r = 3 - z / 2. The slope of 1/2 makes the factor from
  // horizontal gap to true distance 1 / sqrt(1 + 1/4) = 2 / sqrt(5).
  all.push_back(
      {"two coaxial circles lofted: cone r = 3 - z / 2, z 0..4",
       [](OdResult& r) {
         OdDbLoftedSurfacePtr s = OdDbLoftedSurface::createObject();
         const OdDbEntityPtr low = circle({0, 0, 0}, 3, OdGeVector3d::kZAxis);
         const OdDbEntityPtr high = circle({0, 0, 4}, 1, OdGeVector3d::kZAxis);
         r = s->createLoftedSurface({low.get(), high.get()}, {}, nullptr, OdDbLoftOptions());
         return OdDbSurfacePtr(s.get());
       },
       [](const OdGePoint3d& p) {
         return std::fabs(radial(p) - (3 - p.z / 2)) * 2 / std::sqrt(5.0);
       },
       [](const OdGePoint3d& p) { return p.z > -kBound && p.z < 4 + kBound; }});
  // The sections are unevenly spaced, at y = 0, 1 and 3, yet all lie in z = y, so the distance
  // holds however the loft is paced between them. Only x is bounded here.
  all.push_back(
      {"three lines lofted: the plane z = y, x 0..2",
       [](OdResult& r) {
         OdDbLoftedSurfacePtr s = OdDbLoftedSurface::createObject();
         const OdDbEntityPtr a = line({0, 0, 0}, {2, 0, 0});
         const OdDbEntityPtr b = line({0, 1, 1}, {2, 1, 1});
         const OdDbEntityPtr c = line({0, 3, 3}, {2, 3, 3});
         r = s->createLoftedSurface({a.get(), b.get(), c.get()}, {}, nullptr, OdDbLoftOptions());
         return OdDbSurfacePtr(s.get());
       },
       [](const OdGePoint3d& p) { return std::fabs(p.z - p.y) / std::sqrt(2.0); },
       [](const OdGePoint3d& p) { return p.x > -kBound && p.x < 2 + kBound; }});
  return all;
}

// A copy of what the sink collected, independent of the drawing context that made it.
struct Drawn {
  std::vector<OdGePoint3d> points;
  int curves = 0;
};

// The log is declared before the context that refers to it and so outlives it. The results are
// copied out because both end with this function. EXPECT is used since gtest's ASSERT macros need
// a function returning void.
Drawn drawnBy(const OdDbSurface* surface) {
  KxDrawLog log;
  PointDraw draw(log);
  EXPECT_TRUE(surface->drawInWorld(&draw));
  return {draw.geometry().points, draw.geometry().curves};
}

// A failed ASSERT in here leaves this helper only; the calling test goes on with its next surface.
void expectOnTheSurface(const Case& c, const Drawn& drawn) {
  // Four sides and the surface's own 6 by 6 isolines at least.
  EXPECT_GE(drawn.curves, 4 + 6) << c.name;
  // Without this an empty drawing would pass the two checks below, as `worst` and `outside` both
  // start at zero.
  ASSERT_FALSE(drawn.points.empty()) << c.name;
  double worst = 0.0;
  int outside = 0;
  for (const OdGePoint3d& p : drawn.points) {
    // One worst distance and one count for the whole surface keep a bad shape to a few messages
    // instead of one for each of its points.
    worst = std::max(worst, c.distance(p));
    if (!c.within(p)) ++outside;
  }
  EXPECT_LT(worst, kTolerance) << c.name;
  EXPECT_EQ(outside, 0) << c.name;
}

TEST_F(ProceduralSurfaceTest, WhatEachSurfaceDrawsLiesOnItsClosedForm) {
  for (const Case& c : cases()) {
    // Starts as a failure, so a maker that forgets to set the status cannot pass as eOk.
    OdResult result = eGeneralModelingFailure;
    const OdDbSurfacePtr surface = c.make(result);
    ASSERT_EQ(result, eOk) << c.name;
    expectOnTheSurface(c, drawnBy(surface.get()));
  }
}

// Draws the copy, not the original, against the same closed form, so anything lost in the filer
// that affects the shape shows up as points off the surface or too few curves.
TEST_F(ProceduralSurfaceTest, EachSurfaceComesBackFromTheDwgFiler) {
  OdDbDatabasePtr db = m_host.newDatabase();
  for (const Case& c : cases()) {
    OdResult result = eGeneralModelingFailure;
    const OdDbSurfacePtr surface = c.make(result);
    ASSERT_EQ(result, eOk) << c.name;
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, db.get());
    surface->writeDwgFields(filer.get());
    // Writing leaves the filer at its end; reading has to start from the first field.
    filer->rewind();
    // Creates the copy from the run-time class of the original, so the loop needs no knowledge of
    // which surface type each case made.
    const OdDbSurfacePtr copy = OdDbSurface::cast(surface->isA()->create().get());
    ASSERT_FALSE(copy.isNull()) << c.name;
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk) << c.name;
    expectOnTheSurface(c, drawnBy(copy.get()));
  }
}

// The source entity a record stands for, read back at the version it was written at.
OdDbEntityPtr sourceOf(const OdDbEmbeddedEntity& record) {
  return odEmbeddedEntityObject(record, OdDb::kDHL_CURRENT);
}

TEST_F(ProceduralSurfaceTest, TheConstructionIsKeptAndComesBackFromTheDwgFiler) {
  OdDbDatabasePtr db = m_host.newDatabase();
  // Writes a surface and reads it into a new object of the same class. A failed read is only
  // recorded, because the lambda returns a value and ASSERT cannot be used in it; the checks that
  // follow then run on whatever was read.
  auto roundTrip = [&](const OdDbSurface* surface) {
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, db.get());
    surface->writeDwgFields(filer.get());
    filer->rewind();
    OdDbSurfacePtr copy = OdDbSurface::cast(surface->isA()->create().get());
    EXPECT_EQ(copy->readDwgFields(filer.get()), eOk);
    return copy;
  };

  OdDbSweepOptions options;
  // Set to a value of its own so that options passed as given can be told from default ones; the
  // circle's centre (1, 2, 3) serves the same end.
  options.draftAngle = 0.25;
  OdDbExtrudedSurfacePtr extruded = OdDbExtrudedSurface::createObject();
  ASSERT_EQ(extruded->createExtrudedSurface(circle({1, 2, 3}, 2, OdGeVector3d::kZAxis).get(),
                                            {0, 0, 5}, options),
            eOk);
  const OdDbExtrudedSurfacePtr extrudedCopy = OdDbExtrudedSurface::cast(roundTrip(extruded).get());
  EXPECT_EQ(extrudedCopy->construction().m_sweepEntity.typeCode, kEmbeddedCircle);
  EXPECT_TRUE(extrudedCopy->construction().m_sweepVector.isEqualTo({0, 0, 5}));
  EXPECT_DOUBLE_EQ(extrudedCopy->construction().m_sweepOptions.draftAngle, 0.25);
  const OdDbCirclePtr profile =
      OdDbCircle::cast(sourceOf(extrudedCopy->construction().m_sweepEntity).get());
  ASSERT_FALSE(profile.isNull());
  EXPECT_TRUE(profile->centerPoint().isEqualTo({1, 2, 3}));
  EXPECT_DOUBLE_EQ(profile->radiusValue(), 2.0);

  OdDbRevolvedSurfacePtr revolved = OdDbRevolvedSurface::createObject();
  // The turn OdaPI and the start 0.5 differ, so the two angles cannot be swapped on the way
  // without the checks below noticing.
  ASSERT_EQ(revolved->createRevolvedSurface(line({2, 0, 0}, {3, 0, 4}).get(), {0, 0, 1},
                                            OdGeVector3d::kZAxis, OdaPI, 0.5, OdDbRevolveOptions()),
            eOk);
  const OdDbRevolvedSurfacePtr revolvedCopy = OdDbRevolvedSurface::cast(roundTrip(revolved).get());
  EXPECT_TRUE(revolvedCopy->construction().m_axisPoint.isEqualTo({0, 0, 1}));
  EXPECT_DOUBLE_EQ(revolvedCopy->construction().m_revolveAngle, OdaPI);
  EXPECT_DOUBLE_EQ(revolvedCopy->construction().m_startAngle, 0.5);
  const OdDbLinePtr revolvedLine =
      OdDbLine::cast(sourceOf(revolvedCopy->construction().m_revolveEntity).get());
  ASSERT_FALSE(revolvedLine.isNull());
  EXPECT_TRUE(revolvedLine->endPointValue().isEqualTo({3, 0, 4}));

  OdDbSweptSurfacePtr swept = OdDbSweptSurface::createObject();
  ASSERT_EQ(swept->createSweptSurface(circle({5, 0, 0}, 1, OdGeVector3d::kYAxis).get(),
                                      arc({0, 0, 0}, 5, 0, OdaPI2).get(), OdDbSweepOptions()),
            eOk);
  const OdDbSweptSurfacePtr sweptCopy = OdDbSweptSurface::cast(roundTrip(swept).get());
  const OdDbArcPtr path = OdDbArc::cast(sourceOf(sweptCopy->construction().m_pathEntity).get());
  ASSERT_FALSE(path.isNull());
  EXPECT_DOUBLE_EQ(path->endAngleValue(), OdaPI2);
  EXPECT_EQ(sweptCopy->construction().m_sweepEntity.typeCode, kEmbeddedCircle);

  OdDbLoftedSurfacePtr lofted = OdDbLoftedSurface::createObject();
  const OdDbEntityPtr low = circle({0, 0, 0}, 3, OdGeVector3d::kZAxis);
  const OdDbEntityPtr high = circle({0, 0, 4}, 1, OdGeVector3d::kZAxis);
  ASSERT_EQ(lofted->createLoftedSurface({low.get(), high.get()}, {}, nullptr, OdDbLoftOptions()),
            eOk);
  const OdDbLoftedSurfacePtr loftedCopy = OdDbLoftedSurface::cast(roundTrip(lofted).get());
  // Guards the index below: reading section 1 needs both sections present.
  ASSERT_EQ(loftedCopy->construction().m_crossSections.size(), 2u);
  // Radius 1 belongs to the second circle given, so this also proves that the order of the
  // sections is kept.
  const OdDbCirclePtr top =
      OdDbCircle::cast(sourceOf(loftedCopy->construction().m_crossSections[1]).get());
  ASSERT_FALSE(top.isNull());
  EXPECT_DOUBLE_EQ(top->radiusValue(), 1.0);
  // No guides and a null path were given, and they come back as an empty list and an empty record,
  // not as missing or leftover data.
  EXPECT_TRUE(loftedCopy->construction().m_guides.empty());
  EXPECT_TRUE(loftedCopy->construction().m_pathEntity.isEmpty());
}

// Two kinds of refusal are told apart: eNotImplementedYet for sound requests the modeler has no
// construction for, and eInvalidInput for missing or degenerate arguments. The constructions are
// then checked to be still empty.
TEST_F(ProceduralSurfaceTest, WhatTheModelerCannotBuildLeavesTheSurfaceAsItWas) {
  const OdDbEntityPtr profile = circle({0, 0, 0}, 1, OdGeVector3d::kZAxis);
  const OdDbEntityPtr other = circle({0, 0, 2}, 1, OdGeVector3d::kZAxis);
  // A sweep along a spline path, a loft with a guide or between unlike sections: not built.
  const OdDbEntityPtr spline = OdDbSpline::createObject();
  EXPECT_EQ(OdDbSweptSurface::createObject()->createSweptSurface(profile.get(), spline.get(),
                                                                 OdDbSweepOptions()),
            eNotImplementedYet);
  OdDbLoftedSurfacePtr lofted = OdDbLoftedSurface::createObject();
  EXPECT_EQ(lofted->createLoftedSurface({profile.get(), other.get()}, {profile.get()}, nullptr,
                                        OdDbLoftOptions()),
            eNotImplementedYet);
  const OdDbEntityPtr segment = line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(
      lofted->createLoftedSurface({profile.get(), segment.get()}, {}, nullptr, OdDbLoftOptions()),
      eNotImplementedYet);
  // Checked after both refused lofts on the same object, so neither may have stored its sections
  // before giving up.
  EXPECT_TRUE(lofted->construction().m_crossSections.empty());

  // Missing or degenerate input.
  OdDbExtrudedSurfacePtr extruded = OdDbExtrudedSurface::createObject();
  // A zero vector gives the profile nowhere to go; the next call has a good vector and no profile,
  // so each fault is tried alone.
  EXPECT_EQ(extruded->createExtrudedSurface(profile.get(), OdGeVector3d(), OdDbSweepOptions()),
            eInvalidInput);
  EXPECT_EQ(extruded->createExtrudedSurface(nullptr, {0, 0, 1}, OdDbSweepOptions()), eInvalidInput);
  EXPECT_TRUE(extruded->construction().m_sweepEntity.isEmpty());
  OdDbRevolvedSurfacePtr revolved = OdDbRevolvedSurface::createObject();
  // Two rounds with one fault each: first no entity with a good axis, then a good line with a zero
  // axis. Both are expected to throw, unlike the extrusion above, which returns its status.
  for (const OdDbEntity* entity : std::vector<const OdDbEntity*>{nullptr, segment.get()}) {
    const OdGeVector3d axis = entity ? OdGeVector3d() : OdGeVector3d::kZAxis;
    try {
      revolved->createRevolvedSurface(entity, OdGePoint3d::kOrigin, axis, 1.0, 0.0,
                                      OdDbRevolveOptions());
      // Reached only when the call returns normally, whatever status it returned.
      ADD_FAILURE() << "no throw";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  // Entity and axis are good here and the turn of 0 is the only fault; this one is reported by
  // return value, not by a throw.
  EXPECT_EQ(revolved->createRevolvedSurface(segment.get(), {5, 0, 0}, OdGeVector3d::kZAxis, 0.0,
                                            0.0, OdDbRevolveOptions()),
            eInvalidInput);
}

TEST_F(ProceduralSurfaceTest, AGivenModelIsTakenInPlaceOfTheModelers) {
  // The body of one surface, written as SAT, makes another of a profile the modeler would
  // sweep differently: the stream wins, the profile is still kept.
  OdDbExtrudedSurfacePtr made = OdDbExtrudedSurface::createObject();
  ASSERT_EQ(made->createExtrudedSurface(circle({0, 0, 0}, 2, OdGeVector3d::kZAxis).get(), {0, 0, 5},
                                        OdDbSweepOptions()),
            eOk);
  OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
  ASSERT_EQ(made->modelerObject()->writeToStream(stream.get(), 0, 1), eOk);
  // The body was just written, so the stream stands at its end and has to go back before it is
  // read as input.
  stream->rewind();
  OdDbExtrudedSurfacePtr given = OdDbExtrudedSurface::createObject();
  // Line and vector alone would give a flat 1 by 1 strip at z = 0. Its corner (1, 1, 0) is 2 -
  // 1.414 = 0.586 from the cylinder of radius 2, so the final check fails if the modeler's own
  // sweep is used in place of the stream.
  ASSERT_EQ(given->createExtrudedSurface(line({0, 0, 0}, {1, 0, 0}).get(), {0, 1, 0},
                                         OdDbSweepOptions(), stream.get()),
            eOk);
  // The record describes the line that was passed, even though the body is that of an extruded
  // circle: construction and body come from different sources here.
  EXPECT_EQ(given->construction().m_sweepEntity.typeCode, kEmbeddedLine);
  expectOnTheSurface(cases().front(), drawnBy(given.get()));
}

}  // namespace
}  // namespace procedural_surface
