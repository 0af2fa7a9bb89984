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
  own->geometry = impl->m_geometry;
  OdDbLeaderObjectContextDataPtr other =
      OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
  other->setScale(half.get());
  other->geometry = impl->m_geometry;
  other->geometry.vertices = {OdGePoint3d(100, 50, 0), OdGePoint3d(108, 50, 0)};
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, other.get());

  OdGeExtents3d extents = OdGeExtents3d::kInvalid;
  m_db->setCANNOSCALE(half.get());
  ASSERT_TRUE(odEntityFastExtents(leader.get(), extents));
  EXPECT_GE(extents.maxPoint().x, 108.0);
  EXPECT_GE(extents.minPoint().y, 49.0) << "the leader's own path is not taken";

  m_db->setCANNOSCALE(unit.get());
  extents = OdGeExtents3d::kInvalid;
  ASSERT_TRUE(odEntityFastExtents(leader.get(), extents));
  EXPECT_LT(extents.maxPoint().x, 10.0);
}

}  // namespace
