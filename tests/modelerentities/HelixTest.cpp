// The helix's curve made from its parameters against the helix's closed form, the operations
// that change both (transformation, reversal, explosion, the spline an old DXF file gets) and
// the corpus helix whose stored spline the rebuild must reproduce.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "ModelerTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"
#include "tests/support/Corpus.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct HelixShape {
  OdGePoint3d base;
  OdGeVector3d axis;  // unit
  double baseRadius;
  double topRadius;
  double turns;
  double turnHeight;
  bool rightHanded;
};

OdDbHelixImpl* helixImpl(OdDbHelix* helix) {
  return static_cast<OdDbHelixImpl*>(OdDbObjectImpl::getImpl(helix));
}

// The frame the helix turns in: x towards the start point, y a quarter turn on.
void frameOf(const HelixShape& shape, OdGeVector3d& x, OdGeVector3d& y) {
  x = shape.axis.perpVector().normal();
  y = shape.axis.crossProduct(x);
}

OdGePoint3d closedForm(const HelixShape& shape, double angle) {
  OdGeVector3d x, y;
  frameOf(shape, x, y);
  const double fraction = angle / (shape.turns * 2 * kPi);
  const double radius = shape.baseRadius + fraction * (shape.topRadius - shape.baseRadius);
  const double hand = shape.rightHanded ? 1.0 : -1.0;
  return shape.base + x * (radius * std::cos(angle)) + y * (hand * radius * std::sin(angle)) +
         shape.axis * (shape.turnHeight * angle / (2 * kPi));
}

OdDbHelixPtr helixOf(const HelixShape& shape) {
  OdDbHelixPtr helix = OdDbHelix::createObject();
  OdDbHelixImpl* impl = helixImpl(helix.get());
  OdGeVector3d x, y;
  frameOf(shape, x, y);
  impl->m_axisBasePoint = shape.base;
  impl->m_startPoint = shape.base + x * shape.baseRadius;
  impl->m_axisVector = shape.axis;
  impl->m_topRadius = shape.topRadius;
  impl->m_turns = shape.turns;
  impl->m_turnHeight = shape.turnHeight;
  impl->m_helixFlags = (shape.rightHanded ? OdUInt32(OdDbHelixImpl::kRightHanded) : 0u) |
                       OdDbHelixImpl::kParametersRead;
  EXPECT_TRUE(impl->rebuildCurve());
  return helix;
}

OdGePoint3dArray samples(const OdGeNurbCurve3d& curve, int count = 400) {
  OdGePoint3dArray points;
  for (int i = 0; i <= count; ++i)
    points.push_back(
        curve.evalPoint(curve.startParam() + (curve.endParam() - curve.startParam()) * i / count));
  return points;
}

// The distance from the point to the polyline through the samples.
double distanceToSamples(const OdGePoint3d& point, const OdGePoint3dArray& points) {
  double nearest = 1e300;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const OdGeVector3d along = points[i] - points[i - 1];
    const double squared = along.lengthSqrd();
    double t = squared > 0 ? (point - points[i - 1]).dotProduct(along) / squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    nearest = std::min(nearest, point.distanceTo(points[i - 1] + along * t));
  }
  return nearest;
}

class HelixCurveTest : public ModelerTest {};

const HelixShape kShapes[] = {
    {{0, 0, 0}, {0, 0, 1}, 2, 2, 1, 1, true},
    {{5, -3, 2}, {0, 0, 1}, 1, 3, 0.5, 2, false},
    {{1, 2, 3}, OdGeVector3d(1, 1, 1).normal(), 4, 1, 2.5, 0.75, true},
    {{0, 0, 0}, {1, 0, 0}, 3, 3, 3, 0, false},  // flat: a spiral
};

TEST_F(HelixCurveTest, TheRebuiltSplineFollowsTheClosedForm) {
  for (const HelixShape& shape : kShapes) {
    SCOPED_TRACE(shape.turns);
    OdDbHelixPtr helix = helixOf(shape);
    const OdGeNurbCurve3d& curve = helix->nurbsCurve();
    // One fit point per eighth of a turn and the two end tangents.
    const int points = int(std::lround(shape.turns * 8 + 1));
    EXPECT_EQ(points + 2, curve.numControlPoints());
    EXPECT_TRUE(curve.evalPoint(curve.startParam()).isEqualTo(closedForm(shape, 0), 1e-9));
    const double sweep = shape.turns * 2 * kPi;
    EXPECT_TRUE(curve.evalPoint(curve.endParam()).isEqualTo(closedForm(shape, sweep), 1e-9));

    // Through every fit point, and close to the helix in between.
    const OdGePoint3dArray dense = samples(curve, 4000);
    for (int i = 0; i < points; ++i)
      EXPECT_LT(distanceToSamples(closedForm(shape, sweep * i / (points - 1)), dense), 1e-4);
    for (int i = 0; i < 64; ++i)
      EXPECT_LT(distanceToSamples(closedForm(shape, sweep * (i + 0.5) / 64), dense),
                0.02 * std::max(shape.baseRadius, shape.topRadius));

    // The start tangent is the closed form's; the curve turns about the axis by its hand.
    OdGeVector3dArray derivatives;
    curve.evalPoint(curve.startParam(), 1, derivatives);
    const OdGeVector3d expected = closedForm(shape, 1e-6) - closedForm(shape, 0);
    EXPECT_LT(derivatives[0].normal().angleTo(expected.normal()), 1e-4);
    const OdGeVector3d radial = curve.evalPoint(curve.startParam()) - shape.base;
    EXPECT_EQ(shape.rightHanded, radial.crossProduct(derivatives[0]).dotProduct(shape.axis) > 0);
  }
}

TEST_F(HelixCurveTest, TransformsMoveTheParametersAndMirrorsChangeTheHand) {
  const HelixShape shape = kShapes[2];
  OdDbHelixPtr helix = helixOf(shape);
  const OdGePoint3dArray before = samples(helix->nurbsCurve());

  OdGeMatrix3d move = OdGeMatrix3d::translation({3, 4, 5}) *
                      OdGeMatrix3d().setToRotation(0.7, {0, 1, 1}) *
                      OdGeMatrix3d().setToScaling(2.0);
  ASSERT_EQ(eOk, helix->transformBy(move));
  EXPECT_TRUE(helix->isRightHanded());
  EXPECT_NEAR(2 * shape.topRadius, helix->topRadius(), 1e-9);
  EXPECT_NEAR(2 * shape.turnHeight, helix->turnHeight(), 1e-9);
  const OdGePoint3dArray after = samples(helix->nurbsCurve(), 4000);
  for (const OdGePoint3d& point : before) EXPECT_LT(distanceToSamples(move * point, after), 5e-3);

  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
  ASSERT_EQ(eOk, helix->transformBy(mirror));
  EXPECT_FALSE(helix->isRightHanded());
  const OdGePoint3dArray mirrored = samples(helix->nurbsCurve(), 4000);
  for (const OdGePoint3d& point : before)
    EXPECT_LT(distanceToSamples(mirror * (move * point), mirrored), 5e-3);

  // A non-uniform scale is refused and changes nothing.
  const OdGePoint3d start = helix->startPoint();
  EXPECT_EQ(eCannotScaleNonUniformly,
            helix->transformBy(OdGeMatrix3d().setToScaling(OdGeScale3d(1, 2, 1))));
  EXPECT_TRUE(helix->startPoint().isEqualTo(start));
}

TEST_F(HelixCurveTest, AReversedHelixRebuildsIntoTheReversedCurve) {
  const HelixShape shape = kShapes[1];
  OdDbHelixPtr helix = helixOf(shape);
  OdGePoint3d start, end;
  helix->startPointOf(start);
  helix->endPointOf(end);
  ASSERT_EQ(eOk, helix->reverseDirection());
  OdGePoint3d newStart, newEnd;
  helix->startPointOf(newStart);
  helix->endPointOf(newEnd);
  EXPECT_TRUE(newStart.isEqualTo(end, 1e-9));
  EXPECT_TRUE(newEnd.isEqualTo(start, 1e-9));
  EXPECT_FALSE(helix->isRightHanded());
  EXPECT_NEAR(shape.baseRadius, helix->topRadius(), 1e-9);

  // Its new parameters describe the curve it now has.
  const OdGePoint3dArray reversed = samples(helix->nurbsCurve());
  ASSERT_TRUE(helixImpl(helix.get())->rebuildCurve());
  const OdGePoint3dArray rebuilt = samples(helix->nurbsCurve(), 4000);
  for (const OdGePoint3d& point : reversed) EXPECT_LT(distanceToSamples(point, rebuilt), 5e-3);
}

// A helix never read from a file has no parameters of its own: its curve is moved as it is.
TEST_F(HelixCurveTest, AHelixWithoutParametersMovesItsCurve) {
  OdDbHelixPtr helix = helixOf(kShapes[0]);
  helixImpl(helix.get())->m_helixFlags &= ~OdUInt32(OdDbHelixImpl::kParametersRead);
  OdGePoint3d start;
  helix->startPointOf(start);
  ASSERT_EQ(eOk, helix->transformBy(OdGeMatrix3d::translation({0, 0, 7})));
  OdGePoint3d moved;
  helix->startPointOf(moved);
  EXPECT_TRUE(moved.isEqualTo(start + OdGeVector3d(0, 0, 7)));
}

TEST_F(HelixCurveTest, HostileParametersKeepTheStoredCurve) {
  OdDbHelixPtr helix = helixOf(kShapes[0]);
  OdDbHelixImpl* impl = helixImpl(helix.get());
  const int controlPoints = helix->numControlPoints();
  for (double turns : {0.0, -1.0, 1e12, std::nan("")}) {
    impl->m_turns = turns;
    EXPECT_FALSE(impl->rebuildCurve());
    EXPECT_EQ(controlPoints, helix->numControlPoints());
  }
  impl->m_turns = 1;
  impl->m_axisVector = OdGeVector3d();
  EXPECT_FALSE(impl->rebuildCurve());
}

class HelixTest : public ModelerTest {};

// The spline stored in the corpus helix (three turns, its parameter the angle): its parameter
// range, its length and its points at nine even steps of the parameter, read out of the file.
constexpr double kStoredFirstKnot = 0;
constexpr double kStoredLastKnot = 18.849555921538759;
constexpr double kStoredLength = 77.296363;
const OdGePoint3d kStoredSplinePoints[] = {
    {3.60431227, 13.1530386, 0},    {1.06153338, 15.0467715, 0.125},
    {1.80512182, 10.6814657, 0.25}, {5.03321367, 15.3636351, 0.375},
    {-1.788117, 14.0509199, 0.5},   {5.03278343, 9.48872431, 0.625},
    {3.1513247, 18.7652921, 0.75},  {-2.74465341, 9.80663866, 0.875},
    {8.98917595, 12.2565037, 1},
};

TEST_F(HelixTest, ExplodingAndOldDxfVersionsGiveThePlainSpline) {
  OdDbDatabasePtr db = m_host.newDatabase();
  OdDbHelixPtr helix = helixOf(kShapes[2]);
  helix->setColorIndex(3);
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  const OdDbObjectId id = space->appendOdDbEntity(helix.get());
  space.release();

  OdRxObjectPtrArray pieces;
  ASSERT_EQ(eOk, helix->explode(pieces));
  ASSERT_EQ(1u, pieces.size());
  OdDbSpline* spline = dynamic_cast<OdDbSpline*>(pieces[0].get());
  ASSERT_NE(nullptr, spline);
  EXPECT_EQ(OdDbSpline::desc(), spline->isA());
  EXPECT_EQ(3, spline->colorIndex());
  EXPECT_EQ(helix->numControlPoints(), spline->numControlPoints());
  EXPECT_TRUE(spline->controlPointAt(4).isEqualTo(helix->controlPointAt(4)));

  // DWG of any version and DXF from "AC1500" on keep the helix; DXF of "AC1010" to "AC1014"
  // gets the spline in its place.
  for (int version : {int(OdDb::vAC14), int(OdDb::vAC15)})
    helixImpl(helix.get())->convertForSaveVersion(helix.get(), 0, version);
  helixImpl(helix.get())->convertForSaveVersion(helix.get(), 1, OdDb::vAC150);
  EXPECT_EQ(OdDbHelix::desc(), id.openObject()->isA());
  helixImpl(helix.get())->convertForSaveVersion(helix.get(), 1, OdDb::vAC14);
  helix.release();
  OdDbObjectPtr replaced = id.openObject();
  ASSERT_FALSE(replaced.isNull());
  EXPECT_EQ(OdDbSpline::desc(), replaced->isA());
  EXPECT_EQ(3, OdDbEntity::cast(replaced.get())->colorIndex());
}

// The corpus helix: the curve made from its parameters lies on the spline the file stores and
// keeps the stored parameter range.
TEST_F(HelixTest, TheCorpusHelixRebuildsIntoItsStoredSpline) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr db = readCorpus("2000/Helix.dwg");
  ASSERT_FALSE(db.isNull());
  OdDbHelixPtr helix;
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle() && helix.isNull(); ++handle) {
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
    if (!object.isNull() && object->isA() == OdDbHelix::desc())
      helix = OdDbHelixPtr(static_cast<OdDbHelix*>(object.get()));
  }
  ASSERT_FALSE(helix.isNull());
  EXPECT_NEAR(3.0, helix->turns(), 1e-9);
  EXPECT_NEAR(6.82783, helix->topRadius(), 1e-5);
  const OdGeNurbCurve3d& curve = helix->nurbsCurve();
  EXPECT_NEAR(kStoredFirstKnot, curve.startParam(), 1e-9);
  EXPECT_NEAR(kStoredLastKnot, curve.endParam(), 1e-9);
  EXPECT_TRUE(helix->isRightHanded());
  // Within 0.2 % of the stored spline's length and of the helix's own length as the drawing's
  // listing gives it (77.4916).
  const double length = curve.length(curve.startParam(), curve.endParam());
  EXPECT_NEAR(kStoredLength, length, 0.2);
  EXPECT_NEAR(77.4916, length, 0.15);
  const OdGePoint3dArray dense = samples(curve, 4000);
  for (const OdGePoint3d& point : kStoredSplinePoints)
    EXPECT_LT(distanceToSamples(point, dense), 5e-3);
}

}  // namespace
