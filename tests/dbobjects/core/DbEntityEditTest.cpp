// Angles of elliptical arcs, normals read from files, extents through drawing, and the entity's
// editing queries with their overrules and protocol extensions.
#include <cmath>
#include <limits>
#include "DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEllipticalAngles.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/entity/OdDbEntityOverrules.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"

namespace {
// An entity whose graphics are a polyline through the given points (none: empty graphics), which
// moves by translations and explodes into copies of itself.
// A line class of its own, so that it lives in a database like any line.
class KxPolyEntity : public OdDbLine {
 public:
  KxPolyEntity() : OdDbLine(new OdDbLineImpl) {}
  std::vector<OdGePoint3d> points;
  int pieces = 0;
  // With no points nothing at all is drawn, and the extents test counts on that to get
  // eNullExtents. The result is true either way, meaning that no separate drawing per viewport is
  // needed.
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    if (!points.empty()) draw->worldGeometry().drawPolyline(OdInt32(points.size()), points.data());
    return true;
  }
  // Moves only `points`; the start and end of the underlying line stay where they are.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override {
    for (OdGePoint3d& p : points) p = xform * p;
    return eOk;
  }
  // Measured through its graphics, as the entity base does.
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override {
    return OdDbEntity::computeGeometricExtents(extents);
  }
  // Appends `pieces` new default lines, which carry none of this entity's points. With `pieces` at
  // 0 the call still succeeds and leaves the array as it was.
  OdResult explodeDefault(OdRxObjectPtrArray& out) const override {
    for (int i = 0; i < pieces; ++i) out.append(OdRxObjectPtr(OdDbLine::createObject().get()));
    return eOk;
  }
};
using KxPolyEntityPtr = OdSmartPtr<KxPolyEntity>;
// kOdRxObjAttach makes the pointer take over the reference the new object starts with; adding
// another would keep the object alive for good.
KxPolyEntityPtr newPolyEntity() { return KxPolyEntityPtr(new KxPolyEntity(), kOdRxObjAttach); }

// Keeps only the fix text of each report, in order of arrival. The using declaration is needed
// because the override would otherwise hide the base's other printError overloads.
class RecordingAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  std::vector<std::string> fixes;
  void printError(const OdString&, const OdString&, const OdString&, const OdString& fix) override {
    fixes.push_back(fix.toUtf8());
  }
};

// Explode succeeds without producing any pieces, so eOk together with the counter proves that the
// overrule answered and not the line. Nothing else is overridden.
class CountingTransformOverrule : public OdDbTransformOverrule {
 public:
  int explodes = 0;
  OdResult explode(const OdDbEntity*, OdRxObjectPtrArray&) override {
    ++explodes;
    return eOk;
  }
};

// Reference counting is switched off with empty bodies because the one instance is a static
// variable, which must not be deleted when a count drops to zero.
class FixedGrips : public OdDbGripPointsPE {
 public:
  void addRef() override {}
  void release() override {}
  OdResult getGripPoints(const OdDbEntity*, OdGePoint3dArray& points) const override {
    points.append(OdGePoint3d(1, 2, 3));
    return eOk;
  }
  OdResult moveGripPointsAt(OdDbEntity*, const OdIntArray&, const OdGeVector3d&) const override {
    return eOk;
  }
  OdResult getStretchPoints(const OdDbEntity*, OdGePoint3dArray&) const override { return eOk; }
  OdResult moveStretchPointsAt(OdDbEntity*, const OdIntArray&, const OdGeVector3d&) const override {
    return eOk;
  }
  OdResult getOsnapPoints(const OdDbEntity*, OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&,
                          const OdGePoint3d&, const OdGeMatrix3d&,
                          OdGePoint3dArray&) const override {
    return eOk;
  }
};

class EntityEditTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    odDbRegisterEntityEditClasses();
  }
  void TearDown() override {
    // Overruling is a global switch. Turning it off here covers a test that stopped at a failed
    // assertion before doing so itself, which would otherwise affect the tests after it.
    OdRxOverrule::setIsOverruling(false);
    odDbUnregisterEntityEditClasses();
    DbDatabaseTest::TearDown();
  }
};
}  // namespace

TEST(EllipticalAngleTest, AngleToParameter) {
  struct Case {
    double angle, ratio, expected;
  };
  const Case cases[] = {
      {1e-11, 0.3, 0.0},       {Oda2PI - 1e-11, 0.3, Oda2PI},
      {OdaPI / 2, 0.5, OdaPI / 2}, {OdaPI / 4, 0.5, std::atan(2.0)},
      {7.0, 1.0, 7.0},         {-1.0, 1.0, -1.0},
  };
  // The parameter follows from tan(param) = tan(angle) / ratio: at a quarter of pi with ratio 0.5
  // that is 1 / 0.5, so atan(2). Angles within the tolerance of 0 or 2pi snap to them, and angles
  // outside one turn, such as 7.0 and -1.0, keep their turn.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(odEllipseAngleToParam(c.angle, c.ratio), c.expected, 1e-12);
  }
  // Exactly 2pi for angles within the tolerance: no rounding noise.
  EXPECT_EQ(odEllipseAngleToParam(Oda2PI + 5e-11, 0.7), Oda2PI);
  // With ratio 1 the parameter is the angle across a whole turn.
  for (double a = 0.1; a < Oda2PI; a += 0.7)
    EXPECT_NEAR(odEllipseAngleToParam(a, 1.0), a, 1e-12) << a;
}

TEST(EllipticalAngleTest, WrapIntoTurnFromBase) {
  struct Case {
    double angle, expected;
  };
  const Case cases[] = {
      {-5.0, -5.0 + Oda2PI},        {9.0, 9.0 - Oda2PI},      {1.0, 1.0},
      {1.0 + Oda2PI, 1.0 + Oda2PI}, {1.0 - 5e-8, 1.0 - 5e-8}, {-30.0, -30.0 + 5 * Oda2PI},
      {40.0, 40.0 - 6 * Oda2PI}};
  // The base is 1.0, so results lie between 1.0 and 1.0 + 2pi. Both ends are allowed: 1.0 + 2pi
  // stays as it is, and so does 1.0 - 5e-8, being within the tolerance of 1e-7. Several turns may
  // be needed: -30 plus five turns gives about 1.416.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    double angle = c.angle;
    odWrapAngleIntoTurn(1.0, 1e-7, angle);
    EXPECT_NEAR(angle, c.expected, 1e-9);
    EXPECT_GE(angle, 1.0 - 1e-7);
    EXPECT_LE(angle, 1.0 + Oda2PI + 1e-7);
  }
  // The first angle moves by whole turns towards the second. Just under half a turn away it stays
  // at 0.5, compared exactly because nothing may be added; at half a turn it goes up to 0.5 + 2pi.
  EXPECT_EQ(odMoveAngleToNearestTurn(0.5, 0.5 + OdaPI - 1e-9), 0.5);
  EXPECT_NEAR(odMoveAngleToNearestTurn(0.5, 0.5 + OdaPI), 0.5 + Oda2PI, 1e-12)
      << "half a turn rounds up";
}

TEST_F(EntityEditTest, CheckNormalRepairsAndReports) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    OdGeVector3d in, out;
    const char* fix;  // null: unchanged, no report
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}, nullptr},
      {{0.6, 0.8, 0}, {0.6, 0.8, 0}, nullptr},
      {{0, 0, 2}, {0, 0, 1}, "Normalized"},
      {{0, 0, 0}, {0, 0, 1}, "Set to (0 0 1)"},
      {{1e300, 0, 0}, {1, 0, 0}, "Normalized"},
      {{1e300, 1e300, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}, "Normalized"},
      {{0, 3, 4}, {0, 0.6, 0.8}, "Normalized"},
      {{nan, 0, 1}, {0, 0, 1}, "Set to (0 0 1)"},
  };
  // The 1e300 cases guard against overflow: the square of 1e300 does not fit in a double, so a
  // plain length would be infinite and the division would give zeros. A NaN component is treated
  // like the zero vector and replaced by the Z axis.
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fix ? c.fix : "unchanged");
    // A fresh audit for every case, so the counts below are those of a single repair.
    RecordingAudit audit;
    audit.setFixErrors(true);
    const OdGeVector3d result = odCheckNormal(c.in, &audit, line.get());
    EXPECT_NEAR(result.x, c.out.x, 1e-12);
    EXPECT_NEAR(result.y, c.out.y, 1e-12);
    EXPECT_NEAR(result.z, c.out.z, 1e-12);
    if (c.fix) {
      ASSERT_EQ(audit.fixes.size(), 1u);
      EXPECT_EQ(audit.fixes[0], c.fix);
      EXPECT_EQ(audit.numErrors(), 1);
      EXPECT_EQ(audit.errorsFixed(), 1);
    } else {
      EXPECT_TRUE(audit.fixes.empty());
    }
    // Without an object the same repair is made silently.
    RecordingAudit quiet;
    odCheckNormal(c.in, &quiet, nullptr);
    EXPECT_TRUE(quiet.fixes.empty());
  }
}

TEST_F(EntityEditTest, ExtentsComeFromTheGraphics) {
  KxPolyEntityPtr entity = newPolyEntity();
  OdGeExtents3d extents;
  EXPECT_EQ(entity->geometricExtents(extents), eNullExtents) << "empty graphics";

  entity->points = {OdGePoint3d(1, 2, 0), OdGePoint3d(-3, 5, 7)};
  ASSERT_EQ(entity->geometricExtents(extents), eOk);
  // The box is taken for each coordinate separately, so neither corner has to be one of the
  // points: x runs from -3 to 1, y from 2 to 5 and z from 0 to 7.
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-3, 2, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(1, 5, 7));
}

// A circle of radius 2 about (1, 1) drawn with the entity's thickness 3.
class KxThickCircle : public OdDbLine {
 public:
  KxThickCircle() : OdDbLine(new OdDbLineImpl) {}
  double thicknessForDraw() const override { return 3.0; }
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override {
    return OdDbEntity::computeGeometricExtents(extents);
  }
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    draw->worldGeometry().drawCircle(OdGePoint3d(1, 1, 0), 2.0, OdGeVector3d::kZAxis);
    return true;
  }
};

TEST_F(EntityEditTest, ExtentsAreExactAndTakeTheEntitysThickness) {
  OdSmartPtr<KxThickCircle> circle(new KxThickCircle(), kOdRxObjAttach);
  OdGeExtents3d extents;
  ASSERT_EQ(circle->geometricExtents(extents), eOk);
  // Center 1 and radius 2 give -1 to 3 in x and y. The circle itself lies at z = 0, so the upper z
  // of 3 comes from the thickness alone, applied along the normal.
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(-1, -1, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(3, 3, 3)));
}

TEST_F(EntityEditTest, BaseDefaults) {
  OdDbLinePtr line = OdDbLine::createObject();
  OdGeMatrix3d rotation;
  rotation.setToRotation(0.5, OdGeVector3d::kZAxis);
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(2, 1, 1));
  // The base has no geometry to move.
  EXPECT_EQ(line->OdDbEntity::transformByDefault(rotation), eNotApplicable);
  // Naming OdDbEntity:: in the call bypasses the line's own override. The rotation keeps
  // proportions and gets eNotApplicable, while the stretch, which doubles x only, is refused with
  // an error of its own.
  EXPECT_EQ(line->OdDbEntity::transformByDefault(stretch), eCannotScaleNonUniformly);

  // A circle cannot take the stretch: the base's copy drops the clone it could not transform.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  OdDbEntityPtr copy;
  EXPECT_EQ(circle->OdDbEntity::getTransformedCopyDefault(stretch, copy), eCannotScaleNonUniformly);
  EXPECT_TRUE(copy.isNull()) << "a failed transform drops the clone";

  OdGePoint3dArray points;
  EXPECT_EQ(line->getGripPoints(points), eNotImplementedYet);
  EXPECT_TRUE(points.isEmpty());
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(line->explode(pieces), eNotApplicable);
  // An empty index list is rejected as bad input; with an index in it the call gets as far as
  // finding that nothing implements the operation.
  EXPECT_EQ(line->moveStretchPointsAt(OdIntArray(), OdGeVector3d(1, 0, 0)), eInvalidInput);
  EXPECT_EQ(line->moveStretchPointsAt(OdIntArray{0}, OdGeVector3d(1, 0, 0)), eNotImplementedYet);
  OdGeMatrix3d compound;
  // Starts from a translation so that the check below can see the argument being reset to the
  // identity, even though the call answers eNotApplicable.
  compound.setToTranslation(OdGeVector3d(1, 1, 1));
  EXPECT_EQ(line->getCompoundObjectTransform(compound), eNotApplicable);
  EXPECT_EQ(compound, OdGeMatrix3d());
  EXPECT_TRUE(line->isContentSnappable());
  EXPECT_TRUE(line->cloneForDragging());
  EXPECT_FALSE(line->hideForDragging());
  EXPECT_TRUE(line->subentityObject(OdDbFullSubentPath()).isNull());
}

TEST_F(EntityEditTest, MoveGripPointsWithoutExtensionMovesTheWholeEntity) {
  KxPolyEntityPtr entity = newPolyEntity();
  entity->points = {OdGePoint3d(1, 1, 0)};
  // The refused call must leave the point at x = 1. Only then does the second call give 1 + 5 = 6;
  // had both moved it, x would be 11.
  EXPECT_EQ(entity->moveGripPointsAt(OdIntArray(), OdGeVector3d(5, 0, 0)), eInvalidInput);
  EXPECT_EQ(entity->moveGripPointsAt(OdIntArray{0}, OdGeVector3d(5, 0, 0)), eOk);
  EXPECT_EQ(entity->points[0], OdGePoint3d(6, 1, 0));
}

TEST_F(EntityEditTest, OverruleTakesPrecedenceOverTheDefault) {
  OdStaticRxObject<CountingTransformOverrule> overrule;
  OdRxClass* cls = OdDbLine::desc();
  ASSERT_TRUE(OdRxOverrule::addOverrule(cls, &overrule, OdRxOverrule::kTransform));
  // Registering the overrule is not enough: it takes effect only while this switch is on, as the
  // last explode shows, which gets the default answer with the overrule still registered.
  OdRxOverrule::setIsOverruling(true);
  OdDbLinePtr line = OdDbLine::createObject();
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(line->explode(pieces), eOk);
  EXPECT_EQ(overrule.explodes, 1);
  // Operations the overrule leaves alone still reach the entity's own.
  OdGeMatrix3d rotation;
  rotation.setToRotation(1.0, OdGeVector3d::kZAxis);
  line->setEndPointValue(OdGePoint3d(1, 0, 0));
  EXPECT_EQ(line->transformBy(rotation), eOk);
  // The end point (1, 0, 0) turned by 1 radian about Z lands on (cos 1, sin 1, 0), so the line's
  // own transform really ran.
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(std::cos(1.0), std::sin(1.0), 0)));
  OdRxOverrule::setIsOverruling(false);
  EXPECT_EQ(line->explode(pieces), eNotApplicable);
  // The overrule is a local object, so the class must let go of it before the test returns.
  OdRxOverrule::removeOverrule(cls, &overrule, OdRxOverrule::kTransform);
}

TEST_F(EntityEditTest, GripPointsExtensionOfTheClassIsUsed) {
  static FixedGrips grips;
  OdRxClass* cls = OdDbLine::desc();
  cls->addX(OdDbGripPointsPE::desc(), &grips);
  OdDbLinePtr line = OdDbLine::createObject();
  OdGePoint3dArray points;
  EXPECT_EQ(line->getGripPoints(points), eOk);
  ASSERT_EQ(points.length(), 1u);
  EXPECT_EQ(points[0], OdGePoint3d(1, 2, 3));
  OdDbGripDataPtrArray data;
  // The class extension supplies grip points but no grip data, so this query still ends in the
  // default answer.
  EXPECT_EQ(line->getGripData(data, 1.0, 3, OdGeVector3d::kZAxis, 0), eNotImplementedYet);
  // Takes the extension off the line class again; BaseDefaults expects a line without one to
  // answer eNotImplementedYet.
  cls->delX(OdDbGripPointsPE::desc());
}

TEST_F(EntityEditTest, ExplodeIntoOwnerCopiesExtendedData) {
  OdDbDatabasePtr db = newDatabase();
  KxPolyEntityPtr entity = newPolyEntity();
  entity->pieces = 2;
  db->addRegisteredApplication(u"KX_APP");
  // Group code 1001 names the application and opens its section, and 1000 is a string value within
  // it. The name is the one registered just above.
  OdResBufPtr xdata = OdResBuf::newRb(1001, OdString(u"KX_APP"));
  xdata->setNext(OdResBuf::newRb(1000, OdString(u"kept")).get());
  db->addObjectWithOwner(entity.get(), db->idOfModelSpaceBlock());
  entity->setXData(xdata.get());
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);

  OdDbObjectIdArray ids;
  ASSERT_EQ(entity->explodeIntoOwner(space.get(), &ids), eOk);
  ASSERT_EQ(ids.length(), 2u);
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr piece = id.openObject();
    ASSERT_FALSE(piece.isNull());
    EXPECT_EQ(piece->owningObjectId(), db->idOfModelSpaceBlock());
    // The pieces are made as bare lines, so extended data found on them can only have been copied
    // from the exploded entity.
    EXPECT_FALSE(piece->xdataForApplication(u"KX_APP").isNull());
  }
  // An owner that holds no entities is refused before anything is appended.
  OdDbObjectPtr layer = db->idOfLayerZero().openObject(OdDb::kForWrite);
  EXPECT_THROW(entity->explodeIntoOwner(layer.get(), &ids), OdError_NotThatKindOfClass);
  // The array still holds the two ids of the first call; a piece appended before the refusal would
  // have raised the count.
  EXPECT_EQ(ids.length(), 2u);
}
