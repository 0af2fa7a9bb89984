// The extents of an annotative leader as drawn for extents (what zoom to extents takes in)
// follow the path of the drawing's current annotation scale, not the leader's own.
#include "AnnotationTestSupport.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

using LeaderScaleExtents = AnnotationDrawingTest;

// The leader holds two context records, one per scale, whose paths lie far apart: (0, 0)-(4, 0)
// for 1:1 and (100, 50)-(108, 50) for 1:2. Nothing but CANNOSCALE changes between the two
// measurements, so a difference in the extents can come only from the choice of record.
TEST_F(LeaderScaleExtents, ExtentsTakeThePathOfTheCurrentScale) {
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(m_db.get());
  OdDbAnnotationScalePtr unit = scales->getScale(u"1:1"), half = scales->getScale(u"1:2");
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  model->appendOdDbEntity(leader.get());
  leader->appendVertex(OdGePoint3d(0, 0, 0));
  leader->appendVertex(OdGePoint3d(4, 0, 0));
  odSetAnnotativeXData(leader.get(), OdString(u"AcadAnnotative"));

  auto* impl = OdDbLeaderImpl::getImpl(leader.get());
  OdDbLeaderObjectContextDataPtr own = OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
  own->storeIsDefault(true);
  own->setScale(unit.get());
  // Both records start from the leader's own geometry, so the assignment has to come after the two
  // vertices are appended; taken earlier, it would carry an empty path.
  own->geometry = impl->m_geometry;
  OdDbLeaderObjectContextDataPtr other =
      OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
  other->setScale(half.get());
  other->geometry = impl->m_geometry;
  // Only the vertices are replaced; the rest of the geometry stays as the leader has it.
  other->geometry.vertices = {OdGePoint3d(100, 50, 0), OdGePoint3d(108, 50, 0)};
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, other.get());

  OdGeExtents3d extents = OdGeExtents3d::kInvalid;
  m_db->setCANNOSCALE(half.get());
  ASSERT_TRUE(odEntityFastExtents(leader.get(), extents));
  EXPECT_GE(extents.maxPoint().x, 108.0);
  // The 1:2 path runs at y = 50, and the bound leaves one unit below it for the arrowhead. Had the
  // leader's own path been added to the box, the minimum would fall to 0 or lower.
  EXPECT_GE(extents.minPoint().y, 49.0) << "the leader's own path is not taken";

  m_db->setCANNOSCALE(unit.get());
  // Starting again from invalid extents keeps the 108 of the first measurement out of the second
  // check.
  extents = OdGeExtents3d::kInvalid;
  ASSERT_TRUE(odEntityFastExtents(leader.get(), extents));
  EXPECT_LT(extents.maxPoint().x, 10.0);
}

// DIMASZ of an annotative leader is a size on paper: its arrowhead is DIMASZ / the scale's
// ratio at every scale, also at the leader's own (default) scale and whatever DIMSCALE holds.
// The standard arrowhead is 1/3 of its length wide, so the extents reach S / 6 below the path.
TEST_F(LeaderScaleExtents, ArrowheadIsItsPaperSizeAtEveryScale) {
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(m_db.get());
  OdDbAnnotationScalePtr unit = scales->getScale(u"1:1"), fifty = scales->getScale(u"1:50");
  // The cases below dereference this scale, so a drawing without 1:50 has to stop the test here.
  ASSERT_FALSE(fifty.isNull());
  struct Case {
    double dimscale;
    OdDbAnnotationScale* shown;
    double arrow;
  };
  // The expected arrow is 2.5 times the drawing units per paper unit: 2.5 * 50 = 125 at 1:50 and
  // 2.5 * 1 = 2.5 at 1:1. The DIMSCALE values are chosen to disagree with the scale shown, such as
  // 50 at 1:1, where multiplying by DIMSCALE would give 125 instead of 2.5.
  for (const Case& c :
       {Case{0.0, fifty.get(), 125.0}, Case{1.0, fifty.get(), 125.0},
        Case{50.0, fifty.get(), 125.0}, Case{0.0, unit.get(), 2.5}, Case{50.0, unit.get(), 2.5}}) {
    SCOPED_TRACE(testing::Message() << "DIMSCALE " << c.dimscale << ", " << c.arrow);
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(leader.get());
    leader->appendVertex(OdGePoint3d(0, 0, 0));
    // The segment of 400 is more than three times as long as the largest arrowhead, 125.
    leader->appendVertex(OdGePoint3d(400, 0, 0));
    leader->setDimasz(2.5);
    leader->setDimscale(c.dimscale);
    odSetAnnotativeXData(leader.get(), OdString(u"AcadAnnotative"));
    auto* impl = OdDbLeaderImpl::getImpl(leader.get());
    OdDbLeaderObjectContextDataPtr own =
        OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
    // Here the default record belongs to 1:50, so the cases showing 1:50 cover the leader's own
    // scale and those showing 1:1 cover the other record.
    own->storeIsDefault(true);
    own->setScale(fifty.get());
    own->geometry = impl->m_geometry;
    OdDbLeaderObjectContextDataPtr other =
        OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
    other->setScale(unit.get());
    other->geometry = impl->m_geometry;
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, other.get());

    m_db->setCANNOSCALE(c.shown);
    OdGeExtents3d extents = OdGeExtents3d::kInvalid;
    ASSERT_TRUE(odEntityFastExtents(leader.get(), extents));
    // The path lies on y = 0, so the lowest point is half the arrowhead's width: 125 / 6 = 20.83
    // below it at 1:50 and 2.5 / 6 = 0.417 at 1:1.
    EXPECT_NEAR(extents.minPoint().y, -c.arrow / 6.0, 1e-6);
  }
}

}  // namespace
