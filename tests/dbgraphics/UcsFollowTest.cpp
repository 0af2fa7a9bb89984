// Closing the active model-space viewport record after its UCS changed makes that UCS the
// drawing's, and turns the records that follow the UCS to its plan view, zoomed to extents.
#include "DbGraphicsTestSupport.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

struct UcsNotices : OdStaticRxObject<OdDbDatabaseReactor> {
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
    if (name == u"UCS") ++ucs;
  }
  int ucs = 0;
};

class UcsFollowTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d(0, 0, 0));
    line->setEndPointValue(OdGePoint3d(10, 5, 0));
    OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(line.get());
    activeId = OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
    db->addReactor(&notices);
  }
  void TearDown() override {
    db->removeReactor(&notices);
    db.release();
    DbGraphicsTest::TearDown();
  }
  // A saved viewport configuration that follows the UCS, looking somewhere else.
  OdDbObjectId addFollower() {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setName(u"Follower");
    record->setUcsFollowModeOn(true);
    record->setViewDirection(OdGeVector3d(1, 1, 1));
    record->setTarget(OdGePoint3d(50, 50, 50));
    return OdDbViewportTablePtr(db->idOfViewportTable().openObject(OdDb::kForWrite))
        ->add(record.get());
  }
  void changeActiveUcs(const OdGeVector3d& x, const OdGeVector3d& y, bool perViewport = true) {
    OdDbViewportTableRecordPtr record = activeId.openObject(OdDb::kForWrite);
    record->setUcsPerViewport(perViewport);
    record->setUcs(OdGePoint3d(1, 2, 3), x, y);
    record->setElevation(4.0);
  }  // closed here: the hook runs
  OdDbDatabasePtr db;
  OdDbObjectId activeId;
  UcsNotices notices;
};

TEST_F(UcsFollowTest, ActiveRecordUcsBecomesTheDrawingsAndFollowersTurnToPlan) {
  const OdDbObjectId follower = addFollower();
  changeActiveUcs(OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1));
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(db->getUCSYDIR(), OdGeVector3d(0, 0, 1));
  EXPECT_DOUBLE_EQ(db->getELEVATION(), 4.0);
  EXPECT_EQ(notices.ucs, 1);

  OdDbViewportTableRecordPtr turned = follower.openObject();
  EXPECT_EQ(turned->viewDirection(), OdGeVector3d(1, 0, 0));  // X x Y of the new UCS
  // Then zoomed: the view looks at the middle of the line from the side, its target staying in
  // the plane through the plan view's target at the origin (x = 0).
  EXPECT_TRUE(turned->target().isEqualTo(OdGePoint3d(0, 2.5, 0)));
}

TEST_F(UcsFollowTest, NothingFollowsWithoutAChangeOrWithoutAUcsOfItsOwn) {
  // The UCS the active record brings is the drawing's already: no notice, no view changes.
  const OdDbObjectId follower = addFollower();
  db->setUCSVariable(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                     OdDbObjectId(), 0);
  notices.ucs = 0;
  changeActiveUcs(OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(notices.ucs, 0);
  EXPECT_EQ(OdDbViewportTableRecordPtr(follower.openObject())->target(), OdGePoint3d(50, 50, 50));

  // A record without a UCS of its own leaves the drawing's alone.
  changeActiveUcs(OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1), false);
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(1, 0, 0));
  EXPECT_EQ(notices.ucs, 0);

  // Nor does paper space follow it.
  db->setTILEMODE(false);
  changeActiveUcs(OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(1, 0, 0));
}

TEST_F(UcsFollowTest, UnchangedUcsWithinToleranceIsNoChange) {
  struct Case {
    double shift;
    bool changes;
  } cases[] = {{5e-11, false}, {1e-9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    db->setUCSVariable(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                       OdDbObjectId(), 0);
    notices.ucs = 0;
    EXPECT_EQ(db->setUCSVariable(OdGePoint3d(c.shift, 0, 0), OdGeVector3d(1, 0, 0),
                                 OdGeVector3d(0, 1, 0), OdDbObjectId(), 0),
              c.changes);
    EXPECT_EQ(notices.ucs, c.changes ? 1 : 0);
  }
  // The orthographic kind alone is a change.
  EXPECT_TRUE(db->setUCSVariable(OdGePoint3d(1e-9, 0, 0), OdGeVector3d(1, 0, 0),
                                 OdGeVector3d(0, 1, 0), OdDbObjectId(), 3));
  EXPECT_EQ(db->getUCSORTHOVIEW(), 3);
}

}  // namespace
