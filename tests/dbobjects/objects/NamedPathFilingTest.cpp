// Both named paths through both formats, and a DXF class version other than 1 refused: the
// two paths share their filing, each with its own value.
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/views/OdDbNamedPath.h"

namespace {

using NamedPathFilingTest = DbNewDatabaseTest;

TEST_F(NamedPathFilingTest, EachPathKeepsItsValueInBothFormats) {
  OdDbCurvePathPtr curve = resident(OdDbCurvePath::createObject());
  curve->setEntityId(m_db->idOfLayerTable());
  OdDbPointPathPtr point = resident(OdDbPointPath::createObject());
  point->setPoint(OdGePoint3d(1.5, -2, 3));
  const auto same = [&](const OdDbObject* read) {
    if (const OdDbCurvePath* c = OdDbCurvePath::cast(read).get())
      return c->entityId() == curve->entityId();
    return OdDbPointPath::cast(read)->point() == point->point();
  };
  for (const OdDbObject* path : {(const OdDbObject*)curve.get(), (const OdDbObject*)point.get()}) {
    SCOPED_TRACE(path->isA()->name().toUtf8());
    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    EXPECT_TRUE(same(readBack(path, dwg.get()).get()));
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    EXPECT_TRUE(same(readBack(path, dxf.get()).get()));
    // The value's group follows the version: 340 for the entity, 10 for the point.
    EXPECT_EQ(dxf->groups().back().code, path == curve.get() ? 340 : 10);

    // Version 2 is another layout.
    auto newer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    path->writeDxfFields(newer.get());
    newer->groups()[newer->groups().size() - 2].value = OdDbDxfGroup::Value(OdInt64(2));
    newer->rewind();
    EXPECT_EQ(resident(OdDbObjectPtr(path->isA()->create()))->readDxfFields(newer.get()),
              eMakeMeProxy);
  }
}

}  // namespace
