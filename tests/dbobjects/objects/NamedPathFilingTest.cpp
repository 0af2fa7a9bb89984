// Both named paths through both formats, and a DXF class version other than 1 refused: the
// two paths share their filing, each with its own value.
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/OdDbNamedPath.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

class NamedPathFilingTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbObjectPtr resident(OdDbObjectPtr object) {
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    return object;
  }
  OdDbDatabasePtr m_db;
};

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
    path->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbObjectPtr fromDwg = resident(path->isA()->create());
    ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    EXPECT_TRUE(same(fromDwg.get()));

    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    path->writeDxfFields(dxf.get());
    // The value's group follows the version: 340 for the entity, 10 for the point.
    EXPECT_EQ(dxf->groups().back().code, path == curve.get() ? 340 : 10);
    dxf->rewind();
    OdDbObjectPtr fromDxf = resident(path->isA()->create());
    ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
    EXPECT_TRUE(same(fromDxf.get()));

    // Version 2 is another layout.
    auto newer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    path->writeDxfFields(newer.get());
    newer->groups()[newer->groups().size() - 2].value = OdDbDxfGroup::Value(OdInt64(2));
    newer->rewind();
    EXPECT_EQ(resident(path->isA()->create())->readDxfFields(newer.get()), eMakeMeProxy);
  }
}

}  // namespace
