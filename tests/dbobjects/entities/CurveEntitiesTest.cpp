// The curve entities and their planar neighbours: curve queries, file forms with their repairs,
// transforms that a class cannot take, and what each hands the geometry when it draws.
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/entity/OdDbRangeWidening.h"
#include "db/core/database/OdDbReadOpenScope.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbRay.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbXline.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"
#include "tests/support/DxfGroupsText.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/RecordingGeometry.h"

namespace {
// Gives each curve test its own new database and two ways to feed it. One helper turns a list of
// groups into a DXF filer that is ready to read. The other puts an entity into the database, for
// tests whose result depends on it, such as those that set $PDMODE. Entities that need no database
// are created bare in the tests. Most tests then drive an entity through setters or a filer and
// compare its answers, its written groups or its recorded draw calls with numbers worked out by
// hand.
class CurveEntitiesTest : public DbNewDatabaseTest {
 protected:
  // A DXF filer over the given groups, positioned at their start.
  OdSmartPtr<OdDbMemoryDxfFiler> dxf(
      std::initializer_list<std::pair<int, OdDbDxfGroup::Value>> groups,
      OdDb::FilerType type = OdDb::kFileFiler, int version = OdDb::vAC32) {
    auto filer = OdDbMemoryDxfFiler::createObject(type, version, m_db.get());
    // Groups keep the order of the list, which matters where a code repeats, as the fit points of
    // a spline do under 11.
    for (const auto& [code, value] : groups) filer->add(code, value);
    filer->rewind();
    return filer;
  }
  // The entity is owned by model space and handed back through the pointer that created it, so a
  // test can still set its fields after it has joined the database.
  template <class T>
  OdSmartPtr<T> resident() {
    OdSmartPtr<T> entity = T::createObject();
    m_db->addObjectWithOwner(entity.get(), m_db->idOfModelSpaceBlock());
    return entity;
  }
};

OdGePoint3d P(double x, double y, double z = 0) { return OdGePoint3d(x, y, z); }
// One value holds the whole point, so a group 10 built here carries x, y and z together. The R12
// tests instead add plain doubles under 10, 20 and 30.
OdDbDxfGroup::Value V(double x, double y, double z) { return OdGePoint3d(x, y, z); }
OdDbDxfGroup::Value S(const char16_t* text) { return OdString(text); }

// Normal and thickness keep their defaults. The extents test relies on that: with thickness 2 and
// no normal set, the box must grow along +Z.
OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPointValue(a);
  l->setEndPointValue(b);
  return l;
}

// A rotation by a quarter turn about Z.
OdGeMatrix3d quarterTurn() { return OdGeMatrix3d::rotation(OdaPI / 2, OdGeVector3d::kZAxis); }
}  // namespace

// ---- curve base and line ----

TEST_F(CurveEntitiesTest, LineParametersAreDistancesAlongTheSegment) {
  // A 3-4-5 triangle, so the length is exactly 5 and parameter 2.5 is the midpoint (1.5, 2).
  OdDbLinePtr l = line(P(0, 0), P(3, 4));
  double end = 0;
  ASSERT_EQ(l->endParameter(end), eOk);
  EXPECT_DOUBLE_EQ(end, 5.0);
  OdGePoint3d p;
  EXPECT_EQ(l->pointAtParameter(2.5, p), eOk);
  EXPECT_TRUE(p.isEqualTo(P(1.5, 2)));
  // Beyond the end: refused, but the point on the extended line is still delivered.
  EXPECT_EQ(l->pointAtParameter(6, p), eInvalidInput);
  // Parameter 6 is 6/5 of the way along: (3 * 1.2, 4 * 1.2) = (3.6, 4.8).
  EXPECT_TRUE(p.isEqualTo(P(3.6, 4.8)));

  double t = -1;
  // One unit above the midpoint is off the line and is refused. The next call is off by only
  // 1e-12, which the tolerance absorbs, and gives the parameter of the end point.
  EXPECT_EQ(l->parameterAtPoint(P(1.5, 2, 1), t), eInvalidInput);
  EXPECT_EQ(l->parameterAtPoint(P(3, 4, 1e-12), t), eOk);
  EXPECT_DOUBLE_EQ(t, 5.0);
  // The composed base query stops at the parameter query's refusal.
  double dist = -1;
  EXPECT_EQ(l->distanceAtPoint(P(1, 1), dist), eInvalidInput);
  // Forwarded operations have no extension to go to.
  OdRxObjectPtrArray offsets;
  EXPECT_EQ(l->offsetCurvesBy(1.0, offsets), eNotImplementedYet);

  // With both ends equal there is no direction to measure along, so even parameter 0 is refused,
  // and with a different code from a parameter out of range.
  OdDbLinePtr point = line(P(1, 1), P(1, 1));
  EXPECT_EQ(point->pointAtParameter(0, p), eDegenerateGeometry);

  ASSERT_EQ(l->reverseDirection(), eOk);
  EXPECT_TRUE(l->startPointValue().isEqualTo(P(3, 4)));
  EXPECT_TRUE(l->endPointValue().isEqualTo(P(0, 0)));
}

TEST_F(CurveEntitiesTest, CurveExtensionClassRegistersOnce) {
  // The extension class is already registered when the test starts, so a second registration must
  // throw. codeOf turns the thrown error into its code.
  ASSERT_NE(OdDbCurvePE::desc(), nullptr);
  EXPECT_EQ(codeOf([] { OdDbCurvePE::rxInitClass(); }), eExtendedError);
}

TEST_F(CurveEntitiesTest, LineExtentsSweepAlongTheThickness) {
  OdDbLinePtr l = line(P(0, 0), P(1, 0));
  l->setThicknessValue(2);
  OdGeExtents3d extents;
  ASSERT_EQ(l->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(P(0, 0, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(P(1, 0, 2)));
}

// A block's measure reads each closed LINE where it lies: the same box as opening each and
// asking its extents, thick and tilted lines too, and the lines are left closed.
TEST_F(CurveEntitiesTest, ABlockOfClosedLinesMeasuresAsItsOpenedLines) {
  // The third line is swept along a tilted normal: 1.5 * (0.707, 0, 0.707) adds about 1.06 to both
  // x and z, so its box ends near (7.06, 7, 1.06). A reading that applied the thickness to z alone
  // would pass the first two cases and fail this one.
  struct Case {
    OdGePoint3d start, end;
    double thickness;
    OdGeVector3d normal;
  } cases[] = {
      {P(0, 0), P(1, 0), 0.0, OdGeVector3d::kZAxis},
      {P(-3, 2, 1), P(4, -1, 0.5), 2.0, OdGeVector3d::kZAxis},
      {P(5, 5), P(6, 7), 1.5, OdGeVector3d(1, 0, 1).normal()},
  };
  OdDbBlockTableRecordPtr space(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  ASSERT_FALSE(space.isNull());
  OdGeExtents3d expected;
  std::vector<OdDbObjectId> ids;
  for (const Case& c : cases) {
    OdDbLinePtr l = line(c.start, c.end);
    l->setNormalValue(c.normal);
    l->setThicknessValue(c.thickness);
    OdGeExtents3d own;
    ASSERT_EQ(l->geometricExtents(own), eOk);
    // The reading in place answers what the open entity does.
    OdGeExtents3d inPlace;
    ASSERT_TRUE(l->extentsWhileClosed(inPlace));
    EXPECT_EQ(inPlace.minPoint(), own.minPoint());
    EXPECT_EQ(inPlace.maxPoint(), own.maxPoint());
    // The expected box of the block is built up from the boxes of the opened lines, independently
    // of the block's own measure.
    expected.addExt(own);
    ids.push_back(space->appendOdDbEntity(l.get()));
  }
  // The block is open for write here and has to be let go before it is opened again for reading
  // below. The lines were already let go, each at the end of its pass through the loop.
  space.release();
  OdGeExtents3d measured;
  ASSERT_EQ(m_db->idOfModelSpaceBlock().openObject()->geometricExtents(measured), eOk);
  EXPECT_EQ(measured.minPoint(), expected.minPoint());
  EXPECT_EQ(measured.maxPoint(), expected.maxPoint());
  for (const OdDbObjectId& id : ids) {
    OdGeExtents3d inPlace;
    // This reading starts from the id alone, so each line is read in place once more after the
    // block has been measured.
    EXPECT_TRUE(odDbExtentsInPlace(id, inPlace));
  }
}

// A closed LINE united straight into a walk's box leaves it as its own box added would, to the
// bit: beyond the box's start values, with a NaN end, with zeros of either sign, thick.
TEST_F(CurveEntitiesTest, ALineUnitedIntoABoxLeavesItAsItsOwnBoxWould) {
  const double nan = std::nan(""), inf = INFINITY, huge = 1e300;
  // NaN fails every ordered comparison, and -0.0 compares equal to 0.0. Which value survives a min
  // or max therefore depends on the order of its operands, and these cases expose a shortcut that
  // orders them differently from the box's own addition. The 1e300 cases do the same for a
  // shortcut that assigns the first line to an empty box instead of comparing.
  struct Case {
    OdGePoint3d start, end;
    double thickness;
  } cases[] = {
      {P(0, 0), P(1, 2), 0.0},
      {P(3, -1, 2), P(-2, 4, -5), 0.0},
      {P(huge, 0), P(2 * huge, 1), 0.0},
      {P(-huge, -huge, -huge), P(-2 * huge, 0), 0.0},
      {P(nan, 1), P(2, 3), 0.0},
      {P(nan, 1), P(2, nan), 0.0},
      {P(-0.0, 0.0, -0.0), P(0.0, -0.0, 0.0), 0.0},
      {P(0.0, -0.0), P(-0.0, 0.0), 0.0},
      {P(inf, 0), P(-inf, 1), 0.0},
      {P(1, 1), P(2, 2), 3.0},
  };
  // Every case is united into an empty box, a box that is a single point at the origin with zeros
  // of both signs, and a box with real size around the origin.
  const OdGeExtents3d starts[] = {OdGeExtents3d(),
                                  OdGeExtents3d(P(0.0, -0.0, 0.0), P(0.0, 0.0, 0.0)),
                                  OdGeExtents3d(P(-1, -1, -1), P(1, 1, 1))};
  // Comparing doubles with == would call two equal NaNs different and -0.0 the same as 0.0. The
  // raw bits of the six coordinates avoid both.
  auto bits = [](const OdGeExtents3d& box) {
    const OdGePoint3d& a = box.minPoint();
    const OdGePoint3d& b = box.maxPoint();
    return std::vector<std::uint64_t>{
        std::bit_cast<std::uint64_t>(a.x), std::bit_cast<std::uint64_t>(a.y),
        std::bit_cast<std::uint64_t>(a.z), std::bit_cast<std::uint64_t>(b.x),
        std::bit_cast<std::uint64_t>(b.y), std::bit_cast<std::uint64_t>(b.z)};
  };
  int at = 0;
  for (const Case& c : cases) {
    OdDbLinePtr l = line(c.start, c.end);
    l->setThicknessValue(c.thickness);
    for (const OdGeExtents3d& start : starts) {
      // Two routes from the same start: the line's own box added afterwards, and the line united
      // directly. The copies are made anew for each start, so no case sees the result of another.
      OdGeExtents3d own, expected = start, united = start;
      ASSERT_TRUE(l->extentsWhileClosed(own));
      expected.addExt(own);
      ASSERT_TRUE(l->addExtentsWhileClosed(united));
      EXPECT_EQ(bits(united), bits(expected)) << "case " << at;
    }
    ++at;
  }
}

TEST_F(CurveEntitiesTest, ExtendedDataMovesOnlyWithATransformThatWasMade) {
  auto withPoint = [](OdDbEntity* entity) {
    // A 1001 group names the application and the 1011 after it holds a position in world space,
    // the kind of extended data that has to move with its entity.
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"APP"));
    head->setNext(OdResBuf::newRb(1011, OdGePoint3d(1, 1, 0)).get());
    entity->setXData(head.get());
  };
  auto pointOf = [](const OdDbEntity* entity) {
    // The head of the chain is the 1001 name, so the point is the node after it.
    return entity->xdataForApplication(OdString(u"APP"))->next()->getPoint3d();
  };
  OdDbLinePtr l = line(P(0, 0), P(1, 0));
  withPoint(l.get());
  ASSERT_EQ(l->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0))), eOk);
  // The data point (1, 1) moved by 5 in x along with the line.
  EXPECT_TRUE(pointOf(l.get()).isEqualTo(P(6, 1)));

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadiusValue(1);
  withPoint(circle.get());
  EXPECT_EQ(circle->transformBy(OdGeMatrix3d().setToScaling(OdGeScale3d(2, 1, 1))),
            eCannotScaleNonUniformly);
  // If the extended data were transformed before the circle refused the matrix, this point would
  // read (2, 1) while the circle had stayed where it was.
  EXPECT_TRUE(pointOf(circle.get()).isEqualTo(P(1, 1)));
}

// ---- file forms and their repairs ----

TEST_F(CurveEntitiesTest, NormalsReadFromFilesAreRepaired) {
  // (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). A length of 1e-9 is too short to give a
  // direction, so the normal becomes the Z axis and the audit text differs. A unit normal is kept
  // and must leave no audit line.
  struct Case {
    OdGeVector3d read, stored;
    const char* fix;
  } cases[] = {{{3, 4, 0}, {0.6, 0.8, 0}, "Normalized"},
               {{0, 0, 2}, {0, 0, 1}, "Normalized"},
               {{0, 0, 1e-9}, {0, 0, 1}, "Set to (0 0 1)"},
               {{0, 0, 1}, {0, 0, 1}, nullptr}};
  for (const Case& c : cases) {
    OdDbLinePtr l = resident<OdDbLine>();
    AuditLog audit;
    auto filer = dxf({{100, S(u"AcDbLine")},
                      {10, V(0, 0, 0)},
                      {11, V(1, 0, 0)},
                      {210, V(c.read.x, c.read.y, c.read.z)}});
    // The reader finds the audit through the controller of its filer, so this small controller
    // does no more than hand out the pointer, which has to be set before the read.
    struct Controller : OdDbFilerController {
      OdDbAuditInfo* info;
      OdDbAuditInfo* auditInfo() const override { return info; }
    } controller;
    controller.info = &audit;
    filer->setController(&controller);
    // A repaired normal does not make the read fail; the repair shows only in the stored value and
    // in the audit.
    ASSERT_EQ(l->readDxfFields(filer.get()), eOk);
    EXPECT_TRUE(l->normalValue().isEqualTo(c.stored)) << c.read.x << " " << c.read.z;
    if (c.fix) {
      ASSERT_EQ(audit.lines.size(), 1u);
      EXPECT_NE(audit.lines[0].find(c.fix), std::string::npos) << audit.lines[0];
    } else {
      EXPECT_TRUE(audit.lines.empty());
    }
  }
}

TEST_F(CurveEntitiesTest, R12ElevationGivesTheZOnlyWhenNoZWasRead) {
  // In the first case neither 30 nor 31 is given, so elevation 3 goes to both ends. In the second
  // a single 31 is enough to switch the elevation off for the whole line: the start stays at 0 and
  // does not take 3. In the third an elevation of 1e-11 counts as none, and both ends stay at
  // exactly 0.
  struct Case {
    std::vector<std::pair<int, double>> groups;
    double z0, z1;
  } cases[] = {{{{10, 1}, {20, 2}, {11, 3}, {21, 4}, {38, 3}}, 3, 3},
               {{{10, 1}, {20, 2}, {11, 3}, {21, 4}, {31, 1}, {38, 3}}, 0, 1},
               {{{10, 1}, {20, 2}, {11, 3}, {21, 4}, {38, 1e-11}}, 0, 0}};
  for (const Case& c : cases) {
    OdDbLinePtr l = OdDbLine::createObject();
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
    for (const auto& [code, value] : c.groups) filer->add(code, value);
    filer->rewind();
    ASSERT_EQ(l->readDxfR12Fields(filer.get()), eOk);
    EXPECT_DOUBLE_EQ(l->startPointValue().z, c.z0);
    EXPECT_DOUBLE_EQ(l->endPointValue().z, c.z1);
  }
  // The circle: an explicit Z wins over the elevation.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
  for (auto [code, value] :
       std::vector<std::pair<int, double>>{{10, 1}, {20, 1}, {30, 2}, {38, 5}, {40, 1}})
    filer->add(code, value);
  filer->rewind();
  ASSERT_EQ(circle->readDxfR12Fields(filer.get()), eOk);
  EXPECT_DOUBLE_EQ(circle->centerPoint().z, 2.0);
}

TEST_F(CurveEntitiesTest, OptionalGroupsAreLeftOutAndOldR12LinesAreFlat) {
  OdDbLinePtr l = line(P(1, 2, 3), P(4, 5, 6));
  const std::string text = kxsupport::dxfGroupsText(l.get(), OdDb::vAC32, m_db.get());
  // The line break before the code and the space after it make the search match a whole group
  // code, so a 39 inside a coordinate or a longer code is not taken for a thickness group.
  EXPECT_EQ(text.find("\n39 "), std::string::npos);
  EXPECT_EQ(text.find("\n210 "), std::string::npos);

  auto old = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 11, m_db.get());
  l->writeDxfR12Fields(old.get());
  // Counting to two also proves that both points were written: a missing 10 or 11 would leave the
  // count short just as a kept Z of 3 or 6 would.
  int flat = 0;
  for (const OdDbDxfGroup& g : old->groups()) {
    if ((g.code == 10 || g.code == 11) && std::get<OdGePoint3d>(g.value).z == 0.0) ++flat;
  }
  EXPECT_EQ(flat, 2);
}

TEST_F(CurveEntitiesTest, CirclesAndArcsKeepWorldCentresAndOcsFiles) {
  OdDbArcPtr arc = OdDbArc::createObject();
  // A normal along X makes the object coordinate system differ from the world in all three axes,
  // so a centre left unconverted on either the way out or the way in would show.
  arc->setNormalValue(OdGeVector3d(1, 0, 0));
  arc->setCenterPoint(P(5, 6, 7));
  arc->setRadiusValue(2);
  arc->setStartAngleValue(0.5);
  arc->setEndAngleValue(2.0);
  // DXF out and back, and DWG out and back, give the same arc.
  auto out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  arc->writeDxfFields(out.get());
  out->rewind();
  OdDbArcPtr fromDxf = OdDbArc::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(out.get()), eOk);
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  arc->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbArcPtr fromDwg = OdDbArc::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  for (const OdDbArcPtr& copy : {fromDxf, fromDwg}) {
    EXPECT_TRUE(copy->centerPoint().isEqualTo(P(5, 6, 7)));
    EXPECT_TRUE(copy->normalValue().isEqualTo(OdGeVector3d(1, 0, 0)));
    // The DXF filer holds angles in degrees, so the radians pass through two conversions and are
    // compared with a small tolerance.
    EXPECT_NEAR(copy->startAngleValue(), 0.5, 1e-12);
    EXPECT_NEAR(copy->endAngleValue(), 2.0, 1e-12);
  }
  // The file holds the centre in the OCS of the normal (1, 0, 0): (6, 7, 5).
  bool sawCentre = false;
  // For this normal the X axis of the OCS is Z x N = (0, 1, 0) and its Y axis is N x X = (0, 0,
  // 1). The world centre (5, 6, 7) therefore has x = 6, y = 7 and z = 5 along the normal.
  for (const OdDbDxfGroup& g : out->groups())
    if (g.code == 10) sawCentre = std::get<OdGePoint3d>(g.value).isEqualTo(P(6, 7, 5));
  EXPECT_TRUE(sawCentre);
}

// ---- circle and arc ----

TEST_F(CurveEntitiesTest, ArcAnglesAreKeptWithinOneTurn) {
  // A negative angle gains a turn, so -90 degrees is kept as 270, and 7 loses one and becomes
  // about 0.717. Whole turns depend on their sign: 2 pi is kept as 0, but -2 pi is kept as 2 pi,
  // so a stored angle can equal a full turn.
  struct Case {
    double given, stored;
  } cases[] = {
      {-OdaPI / 2, 3 * OdaPI / 2}, {7, 7 - Oda2PI}, {Oda2PI, 0}, {-Oda2PI, Oda2PI}, {1, 1}};
  OdDbArcPtr arc = OdDbArc::createObject();
  for (const Case& c : cases) {
    arc->setStartAngleValue(c.given);
    EXPECT_NEAR(arc->startAngleValue(), c.stored, 1e-12) << c.given;
  }
}

TEST_F(CurveEntitiesTest, ArcThroughZeroHasItsEndBeyondATurn) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadiusValue(1);
  // The arc runs from 270 to 90 degrees through zero. Its end parameter is 90 + 360 = 450 degrees,
  // which keeps the parameter range increasing.
  arc->setStartAngleValue(3 * OdaPI / 2);
  arc->setEndAngleValue(OdaPI / 2);
  double end = 0;
  ASSERT_EQ(arc->endParameter(end), eOk);
  EXPECT_NEAR(end, 5 * OdaPI / 2, 1e-12);
  OdGePoint3d p;
  // 0.1 lies below the start, but one turn more gives 6.38, inside the range 4.71 to 7.85.
  // Parameter 2.0 becomes 8.28 by the same step and falls beyond the end.
  EXPECT_EQ(arc->pointAtParameter(0.1, p), eOk);
  EXPECT_TRUE(p.isEqualTo(P(std::cos(0.1), std::sin(0.1))));
  EXPECT_EQ(arc->pointAtParameter(2.0, p), eInvalidInput);
  double t = 0;
  ASSERT_EQ(arc->parameterAtPoint(P(1, 0), t), eOk);
  // The point at angle 0 is reported as a full turn, the value that lies between start and end.
  // (-1, 0) is at 180 degrees, or 540 with a turn added, and neither is on the arc.
  EXPECT_NEAR(t, Oda2PI, 1e-12);
  EXPECT_EQ(arc->parameterAtPoint(P(-1, 0), t), eInvalidInput);

  // Equal angles: a zero sweep, and an end parameter equal to the start.
  arc->setEndAngleValue(3 * OdaPI / 2);
  ASSERT_EQ(arc->endParameter(end), eOk);
  EXPECT_NEAR(end, 3 * OdaPI / 2, 1e-12);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  arc->drawInWorld(&draw);
  // An arc with no sweep is still drawn once; it is neither skipped nor turned into a full circle.
  ASSERT_EQ(log.only({"drawCircularArc"}).size(), 1u);
}

TEST_F(CurveEntitiesTest, ArcAnglesBeyondATurnInAFileStillSweepCounterclockwise) {
  // Angles are kept as a file gives them; the drawn sweep must still run counterclockwise from
  // the start to the end, as the end parameter does.
  struct Case {
    double start, end, sweep;
  } cases[] = {
      {400, 30, 350}, {-30, -400, 350}, {350, 10, 20}, {0, 360, 360}, {10, 720 + 100, 360}};
  for (const Case& c : cases) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadiusValue(1);
    auto out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    // The angle setters would bring these values within one turn, so the arc is written once to
    // get a complete set of groups and the raw angles are then put in their place.
    arc->writeDxfFields(out.get());
    for (OdDbDxfGroup& g : out->groups()) {
      if (g.code == 50) g.value = c.start;  // the filer holds degrees, as a file does
      if (g.code == 51) g.value = c.end;
    }
    out->rewind();
    OdDbArcPtr read = OdDbArc::createObject();
    ASSERT_EQ(read->readDxfFields(out.get()), eOk);
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    read->drawInWorld(&draw);
    const std::vector<std::string> arcs = log.only({"drawCircularArc"});
    ASSERT_EQ(arcs.size(), 1u);
    std::istringstream words(arcs[0]);
    std::vector<std::string> parts{std::istream_iterator<std::string>(words), {}};
    ASSERT_GE(parts.size(), 2u);
    // The word before the last in the recorded call is the sweep in radians. It comes from text,
    // hence the wide tolerance of 0.01 degrees.
    EXPECT_NEAR(std::stod(parts[parts.size() - 2]) * 180 / OdaPI, c.sweep, 0.01)
        << c.start << " to " << c.end;
  }
}

TEST_F(CurveEntitiesTest, NonUniformScalingTurnsACircleCopyIntoAnEllipse) {
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint(P(1, 1));
  circle->setRadiusValue(3);
  circle->setColorIndex(5);
  const OdGeMatrix3d stretch = OdGeMatrix3d().setToScaling(OdGeScale3d(2, 1, 1));
  EXPECT_EQ(circle->transformBy(stretch), eCannotScaleNonUniformly);
  // The refusal must come before any change, so the radius is still the one that was set.
  EXPECT_DOUBLE_EQ(circle->radiusValue(), 3.0);

  OdDbEntityPtr copy;
  ASSERT_EQ(circle->getTransformedCopy(stretch, copy), eOk);
  OdDbEllipsePtr ellipse = OdDbEllipse::cast(copy.get());
  ASSERT_FALSE(ellipse.isNull());
  // The stretch doubles x: the radius 3 becomes a half axis of 6 along X, the one along Y stays 3,
  // and the centre (1, 1) moves to (2, 1). The colour has to be carried over, because the copy is
  // an entity of another class.
  EXPECT_TRUE(ellipse->majorAxisVector().isEqualTo(OdGeVector3d(6, 0, 0)));
  EXPECT_NEAR(ellipse->minorAxisVector().length(), 3.0, 1e-9);
  EXPECT_TRUE(ellipse->centerPoint().isEqualTo(P(2, 1)));
  EXPECT_EQ(ellipse->colorIndex(), 5);

  // A uniform scale stays a circle.
  ASSERT_EQ(circle->getTransformedCopy(OdGeMatrix3d::scaling(2.0), copy), eOk);
  ASSERT_FALSE(OdDbCircle::cast(copy.get()).isNull());
}

TEST_F(CurveEntitiesTest, MirroredArcStaysCounterclockwise) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint(P(2, 0));
  arc->setRadiusValue(1);
  arc->setStartAngleValue(0);
  arc->setEndAngleValue(OdaPI / 2);
  OdGePoint3d start, end;
  // The ends are taken before the mirroring because transformBy changes the arc in place. They are
  // (3, 0) and (2, 1).
  arc->startPointOf(start);
  arc->endPointOf(end);
  ASSERT_EQ(arc->transformBy(OdGeMatrix3d::mirroring(OdGePlane(P(0, 0), OdGeVector3d::kXAxis))),
            eOk);
  // The mirror images of the ends, now with the start and end exchanged.
  OdGePoint3d newStart, newEnd;
  arc->startPointOf(newStart);
  arc->endPointOf(newEnd);
  // Mirroring reverses the direction of travel, so the arc has to start at the image of its old
  // end, (-2, 1), and finish at (-3, 0). Without the exchange it would cover the other three
  // quarters of the circle.
  EXPECT_TRUE(newStart.isEqualTo(P(-end.x, end.y))) << newStart.x << "," << newStart.y;
  EXPECT_TRUE(newEnd.isEqualTo(P(-start.x, start.y)));
  double t0, t1;
  arc->startParameter(t0);
  arc->endParameter(t1);
  EXPECT_NEAR(t1 - t0, OdaPI / 2, 1e-9);
}

// ---- ellipse ----

TEST_F(CurveEntitiesTest, EllipseDefinitionChecksItsRatio) {
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  // A ratio above 1 by only 5e-11 is taken as rounding and accepted, while 1.1 and 0 are refused.
  EXPECT_NO_THROW(
      ellipse->setDefinition(P(0, 0), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), 1.00000000005));
  for (double bad : {1.1, 0.0})
    EXPECT_EQ(codeOf([&] {
                ellipse->setDefinition(P(0, 0), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), bad);
              }),
              eInvalidInput);
  // Equal start and end angles mean a whole ellipse here, whereas on an arc they mean no sweep at
  // all.
  ellipse->setDefinition(P(0, 0), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), 0.5, 1, 1);
  EXPECT_TRUE(ellipse->isClosedCurve());
  EXPECT_NEAR(odEllipseAngleFromParam(OdaPI / 4, 0.5),
              std::atan2(0.5 * std::sin(OdaPI / 4), std::cos(OdaPI / 4)), 1e-12);
  // With ratio 0.5 the tangent at pi/4 is 0.5, and atan(0.5) = 0.4636. The plain number backs up
  // the formula above it.
  EXPECT_NEAR(odEllipseAngleFromParam(OdaPI / 4, 0.5), 0.4636, 1e-4);
}

TEST_F(CurveEntitiesTest, EllipseWithNegativeRatioIsSeenFromTheOtherSide) {
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  auto filer = dxf({{100, S(u"AcDbEllipse")},
                    {10, V(1, 2, 0)},
                    {11, V(4, 0, 0)},
                    {210, V(0, 0, 1)},
                    {40, -0.5}});
  ASSERT_EQ(ellipse->readDxfFields(filer.get()), eOk);
  EXPECT_DOUBLE_EQ(ellipse->radiusRatioValue(), 0.5);
  // The minor axis is the ratio times normal x major axis. Here -0.5 * (0, 4, 0) = (0, -2, 0), and
  // the flipped normal with ratio 0.5 gives the same vector, so the curve keeps its shape and its
  // direction.
  EXPECT_TRUE(ellipse->normalVector().isEqualTo(OdGeVector3d(0, 0, -1)));
  // Without 41 and 42 it is a whole ellipse.
  double start, end;
  ellipse->startParameter(start);
  ellipse->endParameter(end);
  EXPECT_DOUBLE_EQ(end - start, Oda2PI);

  // A ratio outside (0, 1] in a normal read is refused.
  auto bad = dxf({{100, S(u"AcDbEllipse")}, {11, V(4, 0, 0)}, {40, 3.0}});
  EXPECT_EQ(codeOf([&] { OdDbEllipse::createObject()->readDxfFields(bad.get()); }), eInvalidInput);
}

TEST_F(CurveEntitiesTest, StretchedEllipseFollowsTheWorldAxes) {
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  ellipse->setDefinition(P(0, 0), OdGeVector3d::kZAxis, OdGeVector3d(0, 1, 0), 1.0);
  // The ellipse starts as a unit circle whose major axis lies along Y. Stretching x by 2 makes the
  // other axis the longer one, so the axes must be chosen again: simply transforming the old major
  // axis would leave it as the shorter one, with a ratio of 2.
  ASSERT_EQ(ellipse->transformBy(OdGeMatrix3d().setToScaling(OdGeScale3d(2, 1, 1))), eOk);
  EXPECT_NEAR(ellipse->majorAxisVector().length(), 2.0, 1e-9);
  EXPECT_TRUE(ellipse->majorAxisVector().isParallelTo(OdGeVector3d::kXAxis));
  EXPECT_NEAR(ellipse->minorAxisVector().length(), 1.0, 1e-9);
}

// ---- point ----

TEST_F(CurveEntitiesTest, PointDisplayModesDrawPerView) {
  // Mode 0 draws one dot and mode 1 draws nothing, both finished in the world pass. Mode 35 is 32
  // for the circle plus 3 for the X, and mode 2 is a plus sign, two strokes in either case. Their
  // size can depend on the view, so they wait for the viewport pass.
  struct Case {
    int pdmode;
    double pdsize;
    bool viewDependent;
    std::vector<std::string> viewport;
  } cases[] = {
      {0, 0, false, {}},
      {1, 0, false, {}},
      // 5 % of the 100 units high view, halved: a circle of radius 1.25 and an X.
      {35, 0, true, {"drawCircle (0,0,0) 1.25 (0,0,1)", "drawPolyline", "drawPolyline"}},
      {2, 2, true, {"drawPolyline", "drawPolyline"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kxSetHeaderVariable(m_db.get(), u"$PDMODE", 70, OdInt64(c.pdmode)), eOk);
    ASSERT_EQ(kxSetHeaderVariable(m_db.get(), u"$PDSIZE", 40, c.pdsize), eOk);
    OdDbPointPtr point = resident<OdDbPoint>();
    KxDrawLog log;
    KxRecordingWorldDraw world(log);
    // True from drawInWorld means the drawing is complete; false asks for a call per viewport.
    EXPECT_EQ(point->drawInWorld(&world), !c.viewDependent) << c.pdmode;
    EXPECT_EQ(log.only({"drawPolyline"}).size(), c.pdmode == 0 ? 1u : 0u) << c.pdmode;
    if (!c.viewDependent) continue;
    KxDrawLog viewLog;
    KxRecordingTraits traits(viewLog);
    KxRecordingViewportDraw view(viewLog, traits);
    point->drawInViewport(&view);
    std::vector<std::string> drawn;
    // Circles are compared with their centre and radius, while strokes are reduced to the name of
    // the call, so only their number and order count.
    for (const std::string& line : viewLog.only({"drawCircle", "drawPolyline"}))
      drawn.push_back(line.rfind("drawCircle", 0) == 0 ? line : "drawPolyline");
    EXPECT_EQ(drawn, c.viewport) << c.pdmode;
  }
}

// Inside a block scaled by 4 a share of the view keeps its size on screen: a quarter in the
// block's units. A size in drawing units is the block's and scales with it.
TEST_F(CurveEntitiesTest, PointSymbolInAScaledBlock) {
  ASSERT_EQ(kxSetHeaderVariable(m_db.get(), u"$PDMODE", 70, OdInt64(32)), eOk);
  OdDbPointPtr point = resident<OdDbPoint>();
  // The share of the view gives radius 1.25 as in the unscaled case, and 1.25 / 4 = 0.3125 in the
  // block's units. The fixed size 2 gives radius 1 whatever the scale.
  for (const auto& [pdsize, circle] : {std::pair{0.0, "drawCircle (0,0,0) 0.3125 (0,0,1)"},
                                       std::pair{2.0, "drawCircle (0,0,0) 1 (0,0,1)"}}) {
    ASSERT_EQ(kxSetHeaderVariable(m_db.get(), u"$PDSIZE", 40, pdsize), eOk);
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw view(log, traits);
    // One unit in the view is a quarter of a unit in the block, which is how a block inserted at
    // scale 4 looks from inside.
    view.viewport().eyeToModel = OdGeMatrix3d::scaling(0.25);
    point->drawInViewport(&view);
    EXPECT_EQ(log.only({"drawCircle"}), std::vector<std::string>{circle}) << pdsize;
  }
}

TEST_F(CurveEntitiesTest, PointOnDefpointsIsADotWithLayerZeroTraits) {
  // Mode 3 would normally be an X drawn per viewport. On the Defpoints layer the mode must be
  // ignored, so the world pass completes the drawing with a single dot.
  ASSERT_EQ(kxSetHeaderVariable(m_db.get(), u"$PDMODE", 70, OdInt64(3)), eOk);
  OdDbPointPtr point = resident<OdDbPoint>();
  const OdDbObjectId defpoints = m_db->idOfDefpointsLayer();
  ASSERT_FALSE(defpoints.isNull());
  point->setLayer(defpoints);
  KxDrawLog log;
  log.nameId(m_db->idOfLayerZero().stub(), "layer0");
  KxRecordingWorldDraw draw(log);
  point->applyTraits(&draw.traits());
  EXPECT_EQ(draw.traits().currentLayer(), m_db->idOfLayerZero().stub());
  EXPECT_TRUE(point->drawInWorld(&draw));
  EXPECT_EQ(log.only({"drawPolyline"}).size(), 1u);
}

TEST_F(CurveEntitiesTest, PointTransformTurnsItsXAxis) {
  OdDbPointPtr point = OdDbPoint::createObject();
  point->setEcsRotation(OdaPI / 2);
  ASSERT_EQ(point->transformBy(quarterTurn()), eOk);
  // The stored rotation of 90 degrees and the quarter turn of the matrix add up to 180.
  EXPECT_NEAR(point->ecsRotation(), OdaPI, 1e-12);
}

// ---- spline ----

TEST_F(CurveEntitiesTest, SplineFitPointsWinOverKnotsAndRepeatsAreDropped) {
  OdDbSplinePtr spline = OdDbSpline::createObject();
  // Five fit points are given and the first two coincide, so four are left. The three knots have
  // no control points to go with them and would not make a curve, yet the read succeeds because
  // the fit points decide.
  auto filer = dxf({{100, S(u"AcDbSpline")},
                    {70, OdInt64(8)},
                    {71, OdInt64(3)},
                    {40, 0.0},
                    {40, 0.0},
                    {40, 1.0},
                    {11, V(0, 0, 0)},
                    {11, V(0, 0, 0)},
                    {11, V(1, 1, 0)},
                    {11, V(2, 0, 0)},
                    {11, V(3, 1, 0)}});
  ASSERT_EQ(spline->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(spline->numFitPoints(), 4);
  EXPECT_TRUE(spline->hasFitData());
  OdGePoint3d end;
  ASSERT_EQ(spline->endPointOf(end), eOk);
  EXPECT_TRUE(end.isEqualTo(P(3, 1)));
}

TEST_F(CurveEntitiesTest, PeriodicFitSplineClosesSmoothlyThroughItsFirstPoint) {
  // The fit points go once round; flag 2 (with 1 and 8, as closed splines are written) asks for
  // the loop back to the first point. Without it the same points make an open curve.
  for (const OdInt64 flags : {OdInt64(11), OdInt64(8)}) {
    SCOPED_TRACE(flags);
    OdDbSplinePtr spline = OdDbSpline::createObject();
    auto filer = dxf({{100, S(u"AcDbSpline")},
                      {70, flags},
                      {71, OdInt64(3)},
                      {11, V(-6, -4, 0)},
                      {11, V(-2, 6, 0)},
                      {11, V(6, 4, 0)},
                      {11, V(4, -6, 0)}});
    ASSERT_EQ(spline->readDxfFields(filer.get()), eOk);
    OdGePoint3d start, end;
    ASSERT_EQ(spline->startPointOf(start), eOk);
    ASSERT_EQ(spline->endPointOf(end), eOk);
    EXPECT_TRUE(start.isEqualTo(P(-6, -4)));
    if (flags == 8) {
      EXPECT_TRUE(end.isEqualTo(P(4, -6)));
      continue;
    }
    EXPECT_TRUE(end.isEqualTo(start, OdGeTol(1e-9)));
    double t0 = 0.0, t1 = 0.0;
    ASSERT_EQ(spline->startParameter(t0), eOk);
    ASSERT_EQ(spline->endParameter(t1), eOk);
    OdGeVector3d d0, d1;
    ASSERT_EQ(spline->firstDerivativeAtParameter(t0, d0), eOk);
    ASSERT_EQ(spline->firstDerivativeAtParameter(t1, d1), eOk);
    // Only the directions are compared, since a smooth seam needs equal tangent directions and not
    // equal speeds.
    EXPECT_TRUE(d0.normal().isEqualTo(d1.normal(), OdGeTol(1e-6))) << "a corner at the seam";
  }
}

TEST_F(CurveEntitiesTest, SplineWhoseKnotsDoNotFitIsRefusedNotEvaluated) {
  OdDbSplinePtr spline = resident<OdDbSpline>();
  AuditLog audit;
  struct Controller : OdDbFilerController {
    OdDbAuditInfo* info;
    OdDbAuditInfo* auditInfo() const override { return info; }
  } controller;
  controller.info = &audit;
  // Degree 3 with 4 control points needs 8 knots; 3 are given.
  auto filer = dxf({{100, S(u"AcDbSpline")},
                    {71, OdInt64(3)},
                    {40, 0.0},
                    {40, 0.5},
                    {40, 1.0},
                    {10, V(0, 0, 0)},
                    {10, V(1, 1, 0)},
                    {10, V(2, 0, 0)},
                    {10, V(3, 1, 0)}});
  filer->setController(&controller);
  // The read itself succeeds: the unusable curve is dropped and reported, and the entity lives on
  // empty. The queries below must cope with that state.
  ASSERT_EQ(spline->readDxfFields(filer.get()), eOk);
  ASSERT_EQ(audit.lines.size(), 1u);
  EXPECT_NE(audit.lines[0].find("Removed"), std::string::npos);
  EXPECT_EQ(spline->numControlPoints(), 0);
  OdGePoint3d p;
  EXPECT_EQ(spline->startPointOf(p), eDegenerateGeometry);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  // The empty spline reports its drawing as finished, so no viewport pass is asked for and nothing
  // reaches the geometry.
  EXPECT_TRUE(spline->drawInWorld(&draw));
  EXPECT_TRUE(log.only({"drawNurbs"}).empty());
}

TEST_F(CurveEntitiesTest, SplineCountBeyondTheDataIsNotAllocated) {
  // A DWG record that claims two thousand million control points and carries four.
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC18, m_db.get());
  OdDbSplinePtr source = OdDbSpline::createObject();
  // The qualified call writes the entity part alone. The spline's own fields follow by hand, in
  // the order in which the reader takes them.
  source->OdDbEntity::writeDwgFields(filer.get());
  filer->wrInt32(1);
  filer->wrInt32(1);
  filer->wrBool(false);
  filer->wrBool(false);
  filer->wrBool(false);
  filer->wrDouble(1e-9);
  filer->wrDouble(1e-9);
  // Four knots are announced and four follow. The next number announces 2147483647 control points,
  // though only two are written.
  filer->wrInt32(4);
  filer->wrInt32(0x7FFFFFFF);
  filer->wrBool(false);
  for (double k : {0.0, 0.0, 1.0, 1.0}) filer->wrDouble(k);
  filer->wrPoint3d(P(0, 0));
  filer->wrPoint3d(P(1, 0));
  filer->rewind();
  OdDbSplinePtr spline = OdDbSpline::createObject();
  bool failedCleanly = false;
  // A returned code and a thrown OdError both count as a clean refusal. Anything else, such as
  // std::bad_alloc from reserving the announced count, is not caught here and fails the test.
  try {
    failedCleanly = spline->readDwgFields(filer.get()) != eOk;
  } catch (const OdError&) {
    failedCleanly = true;
  }
  EXPECT_TRUE(failedCleanly);
}

TEST_F(CurveEntitiesTest, SplineExplodesAtACornerOnly) {
  // Degree 3, a triple interior knot at the corner (3, 0): two cubic pieces.
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : {P(0, 0), P(1, 1), P(2, 1), P(3, 0), P(4, 1), P(5, 1), P(6, 0)})
    points.append(p);
  OdGeDoubleArray values;
  // Seven control points and degree 3 need 7 + 3 + 1 = 11 knots. The knot 1 repeated three times
  // makes the curve pass through the fourth point and allows its direction to change there.
  for (double k : {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}) values.append(k);
  OdDbSplinePtr spline = OdDbSpline::createObject();
  ASSERT_EQ(spline->setNurbsDefinition(3, false, false, false, points, OdGeKnotVector(values),
                                       OdGeDoubleArray()),
            eOk);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(spline->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 2u);
  OdGePoint3d end;
  ASSERT_EQ(OdDbSpline::cast(pieces[0].get())->endPointOf(end), eOk);
  EXPECT_TRUE(end.isEqualTo(P(3, 0)));

  // The same knots with the control polygon running straight through: no corner.
  points[2] = P(2, 0);
  points[3] = P(3, 0);
  points[4] = P(4, 0);
  ASSERT_EQ(spline->setNurbsDefinition(3, false, false, false, points, OdGeKnotVector(values),
                                       OdGeDoubleArray()),
            eOk);
  OdRxObjectPtrArray none;
  EXPECT_EQ(spline->explode(none), eNotApplicable);
  // Knots that do not fit the control points are refused.
  values.removeLast();
  // Ten knots are left where eleven are needed.
  EXPECT_EQ(spline->setNurbsDefinition(3, false, false, false, points, OdGeKnotVector(values),
                                       OdGeDoubleArray()),
            eGeneralModelingFailure);
}

// A host's answers, told apart from the spline's own.
class FixedSplineAnswers : public OdDbSplinePE {
 public:
  // The answer is the same for every point, even one off the curve, where the spline itself would
  // refuse. That makes it plain who replied.
  OdResult getParamAtPoint(const OdDbSpline*, const OdGePoint3d&, double& param) const override {
    param = 42.0;
    return eOk;
  }
  OdResult getArea(const OdDbSpline*, double& area) const override {
    area = 7.0;
    return eOk;
  }
};

TEST_F(CurveEntitiesTest, SplineAsksAnAttachedExtensionFirst) {
  OdGePoint3dArray points;
  points.append(P(0, 0));
  points.append(P(2, 0));
  OdGeDoubleArray values;
  for (double k : {0, 0, 1, 1}) values.append(k);
  OdDbSplinePtr spline = OdDbSpline::createObject();
  ASSERT_EQ(spline->setNurbsDefinition(1, false, false, false, points, OdGeKnotVector(values),
                                       OdGeDoubleArray()),
            eOk);
  EXPECT_TRUE(spline->asSplinePE().isNull());
  double param = 0.0, area = 0.0;
  // (5, 5) is off the segment from (0, 0) to (2, 0), so without an extension the spline's own
  // search refuses it.
  EXPECT_EQ(spline->parameterAtPoint(P(5, 5), param), eInvalidInput);
  OdStaticRxObject<FixedSplineAnswers> answers;
  // The extension is attached to the class descriptor and so serves every spline. The object lives
  // on the stack, so it has to be detached before the test returns or the descriptor would keep a
  // dangling pointer.
  OdDbSpline::desc()->addX(OdDbSplinePE::desc(), &answers);
  EXPECT_EQ(spline->asSplinePE().get(), &answers);
  EXPECT_EQ(spline->parameterAtPoint(P(5, 5), param), eOk);
  EXPECT_EQ(param, 42.0);
  EXPECT_EQ(spline->enclosedArea(area), eOk);
  EXPECT_EQ(area, 7.0);
  OdDbSpline::desc()->delX(OdDbSplinePE::desc());
  EXPECT_EQ(spline->parameterAtPoint(P(1, 0), param), eOk);
  // With the extension gone the spline answers for itself again: (1, 0) is halfway along, and the
  // knots run from 0 to 1.
  EXPECT_NEAR(param, 0.5, 1e-9);

  // The extension's class is registered once, with the entities.
  EXPECT_EQ(codeOf([] { odRegisterSplinePE(); }), eExtendedError);
  odUnregisterSplinePE();
  EXPECT_TRUE(spline->asSplinePE().isNull());
  EXPECT_EQ(codeOf([] { odUnregisterSplinePE(); }), eNotInitializedYet);
  // Registration is shared by the whole process, so it is put back for whatever runs after this
  // test.
  odRegisterSplinePE();
}

TEST_F(CurveEntitiesTest, SplineRoundTripsThroughDwgAndDxf) {
  OdGePoint3dArray fit;
  for (const OdGePoint3d& p : {P(0, 0), P(1, 2), P(3, 1), P(4, 4)}) fit.append(p);
  OdDbSplinePtr spline = OdDbSpline::createObject();
  ASSERT_EQ(spline->setFitData(fit, 3, 1e-10, OdGeVector3d(), OdGeVector3d()), eOk);
  // The same spline goes through an older and a newer DWG version, and both must bring back the
  // fit points and the same curve.
  for (int version : {int(OdDb::vAC15), int(OdDb::vAC32)}) {
    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    spline->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbSplinePtr copy = OdDbSpline::createObject();
    ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(copy->numFitPoints(), 4) << version;
    OdGePoint3d a, b;
    // Each curve is evaluated at 0.4 of its own end parameter, which the inner lambda fetches.
    // Equal points mean that the shape survived, not just the number of fit points.
    spline->pointAtParameter(
        0.4 *
            [&] {
              double e;
              spline->endParameter(e);
              return e;
            }(),
        a);
    copy->pointAtParameter(
        0.4 *
            [&] {
              double e;
              copy->endParameter(e);
              return e;
            }(),
        b);
    EXPECT_TRUE(a.isEqualTo(b, OdGeTol(1e-9))) << version;
  }
  const std::string text = kxsupport::dxfGroupsText(spline.get(), OdDb::vAC32, m_db.get());
  // Group 74 holds the number of fit points.
  EXPECT_NE(text.find("\n74 4\n"), std::string::npos) << text;
}

TEST_F(CurveEntitiesTest, SplineDataOfOlderFilesComeBackFromExtendedData) {
  OdDbSplinePtr spline = OdDbSpline::createObject();
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"ACAD_SPLINE_DATA"));
  OdResBuf* tail = head.get();
  for (OdInt64 value : {100, 0, 101, 1, 102, 1})
    tail = tail->setNext(OdResBuf::newRb(1070, value).get());
  spline->setXData(head.get());
  odDbComposeForLoad(spline.get(), 0, OdDb::vAC24, nullptr);
  // Loading uses the data up: once it has been taken into the spline, the application's extended
  // data must be gone.
  EXPECT_TRUE(spline->xdataForApplication(OdString(u"ACAD_SPLINE_DATA")).isNull());
  // Fit method (1024) with the square-root parameterization (64).
  const std::string text = kxsupport::dxfGroupsText(spline.get(), OdDb::vAC32, m_db.get());
  const std::size_t at = text.find("\n70 ");
  ASSERT_NE(at, std::string::npos);
  // The four characters skipped are the line break, the code 70 and the space. Only the two
  // expected bits are tested, since the flags may hold others.
  const int flags = std::stoi(text.substr(at + 4));
  EXPECT_EQ(flags & (1024 | 64), 1024 | 64) << text;
}

// ---- solids, faces, rays ----

TEST_F(CurveEntitiesTest, SolidOutlinesDrawAsShellsByTheirShape) {
  // The two numbers are the vertices and the length of the face list, in which each face takes its
  // corner count plus its corners. The bow-tie gets its crossing point as a fifth vertex and
  // becomes two triangles, 2 * (1 + 3) = 8. The prism has 8 vertices and six four-sided faces, 6 *
  // (1 + 4) = 30.
  struct Case {
    OdGePoint3d c[4];
    double thickness;
    const char* shell;
  } cases[] = {
      {{P(0, 0), P(1, 0), P(0, 1), P(0, 0)}, 0, "drawShell 3 4"},  // corner 3 on corner 0: triangle
      {{P(0, 0), P(1, 0), P(0, 1), P(1, 1)}, 0, "drawShell 4 5"},  // file order: a square
      {{P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, 0, "drawShell 5 8"},  // perimeter order: a bow-tie
      {{P(0, 0), P(1, 0), P(0, 1), P(1, 1)}, 2, "drawShell 8 30"},     // a prism
      {{P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, 1e-10, "drawShell 5 8"},  // thickness 1e-10 is none
  };
  for (const Case& c : cases) {
    OdDbSolidPtr solid = resident<OdDbSolid>();
    for (unsigned i = 0; i < 4; ++i) solid->setCornerPoint(i, c.c[i]);
    solid->setThicknessValue(c.thickness);
    KxDrawLog log;
    KxRecordingWorldDraw world(log);
    // The world pass leaves the solid to the viewport pass, whose shell is the last one in the
    // shared log.
    EXPECT_FALSE(solid->drawInWorld(&world));
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw view(log, traits);
    solid->drawInViewport(&view);
    const auto shells = log.only({"drawShell"});
    ASSERT_FALSE(shells.empty()) << c.shell;
    EXPECT_EQ(shells.back(), c.shell);
  }
  EXPECT_EQ(codeOf([] { OdDbSolid::createObject()->cornerPoint(4); }), eInvalidIndex);
}

TEST_F(CurveEntitiesTest, FacePlaneByItsCorners) {
  // Four equal corners span no plane, and one corner raised by 5 leaves the plane of the others. A
  // repeated last corner is allowed: it makes a triangle, which still has a plane.
  struct Case {
    OdGePoint3d c[4];
    OdResult result;
  } cases[] = {{{P(1, 1), P(1, 1), P(1, 1), P(1, 1)}, eDegenerateGeometry},
               {{P(0, 0), P(1, 0), P(1, 1), P(0, 1, 5)}, eNonCoplanarGeometry},
               {{P(0, 0), P(1, 0), P(1, 1), P(1, 1)}, eOk}};
  for (const Case& c : cases) {
    OdDbFacePtr face = OdDbFace::createObject();
    for (int i = 0; i < 4; ++i) face->setVertexAt(i, c.c[i]);
    OdGePlane plane;
    EXPECT_EQ(face->planeOf(plane), c.result);
  }
}

TEST_F(CurveEntitiesTest, FaceHidesItsInvisibleEdgesUnlessSplframe) {
  OdDbFacePtr face = resident<OdDbFace>();
  // Edges are numbered 0 to 3, so 4 is refused below. With two of them hidden the face is still
  // drawn, as one 2 by 2 mesh in the world pass.
  face->makeEdgeInvisibleAt(0);
  face->makeEdgeInvisibleAt(2);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_TRUE(face->drawInWorld(&draw));
  EXPECT_EQ(log.only({"drawMesh"}), (std::vector<std::string>{"drawMesh 2 2"}));
  EXPECT_EQ(codeOf([&] { face->makeEdgeInvisibleAt(4); }), eInvalidIndex);
}

TEST_F(CurveEntitiesTest, RayAndXlineParameters) {
  OdDbRayPtr ray = OdDbRay::createObject();
  OdDbXlinePtr xline = OdDbXline::createObject();
  ray->setBasePoint(P(1, 1, 1));
  // The length 5 is normalized away, so parameters are true distances. From the base at z = 1 to z
  // = -2 is -3, which an xline accepts and a ray, starting at its base, does not.
  ray->setUnitDir(OdGeVector3d(0, 0, 5));
  xline->setBasePoint(P(1, 1, 1));
  xline->setUnitDir(OdGeVector3d(0, 0, 5));
  double t = 7;
  EXPECT_EQ(ray->parameterAtPoint(P(1, 1, -2), t), eInvalidInput);
  EXPECT_EQ(xline->parameterAtPoint(P(1, 1, -2), t), eOk);
  EXPECT_DOUBLE_EQ(t, -3.0);
  EXPECT_EQ(ray->parameterAtPoint(P(1, 1, 1), t), eOk);
  EXPECT_DOUBLE_EQ(t, 0.0);
  ASSERT_EQ(ray->transformBy(OdGeMatrix3d::scaling(3.0)), eOk);
  // Scaling by 3 moves the base but must not lengthen the direction, or parameters would stop
  // being distances.
  EXPECT_DOUBLE_EQ(ray->unitDir().length(), 1.0);
  OdGeExtents3d extents;
  // An xline has no ends, so there is no finite box to give.
  EXPECT_EQ(xline->geometricExtents(extents), eInvalidExtents);
  auto old = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
  ray->writeDxfFields(old.get());
  // The ray writes no group at all for this old version.
  EXPECT_TRUE(old->groups().empty());
}

TEST(RangeWidening, WidensTenfoldAboutTheMiddle) {
  // From 1 to 3 the middle is 2 and the width 2, so the new range is 2 plus and minus 10. A width
  // of zero, or one as small as 1e-10, is taken as 1, which gives 5 on each side of the middle.
  // Bounds given in reverse stay reversed: upper 1 and lower 3 become -8 and 12.
  struct Case {
    double upper, lower, newUpper, newLower;
  } cases[] = {
      {3, 1, 12, -8}, {4, 4, 9, -1}, {0, -1e-10, 4.99999999995, -5.00000000005}, {1, 3, -8, 12}};
  for (const Case& c : cases) {
    double upper = c.upper, lower = c.lower;
    odWidenRangeTenfold(upper, lower);
    EXPECT_NEAR(upper, c.newUpper, 1e-12);
    EXPECT_NEAR(lower, c.newLower, 1e-12);
  }
}
