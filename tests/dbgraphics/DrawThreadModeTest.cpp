// Drawing a database in the mode several drawing threads read it in: its objects open the way
// that mode asks (under their locks, the first reader holding them open until the mode ends),
// a block draws what it draws otherwise (its own place on the drawable path is no sign of it
// being drawn twice, and a block that inserts itself is still cut where it meets itself again),
// and drawing changes nothing in the database, which the other threads read meanwhile.
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiModule.h"
#include "platform/filers/OdDbStub.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

class DrawThreadModeTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    odLoadGiModule();
    db = newDatabase();
  }
  void TearDown() override {
    db.release();
    odReleaseGiModule();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId newBlock(const char16_t* name) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return OdDbBlockTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite))->add(block.get());
  }
  OdDbObjectId append(const OdDbObjectId& block, OdDbEntity* entity) {
    entity->applyDatabaseCurrentProperties(db.get());
    return OdDbBlockTableRecordPtr(block.openObject(OdDb::kForWrite))->appendOdDbEntity(entity);
  }
  void line(const OdDbObjectId& block, double x) {
    OdDbLinePtr made = OdDbLine::createObject();
    made->setStartPointValue(OdGePoint3d(x, 0, 0));
    made->setEndPointValue(OdGePoint3d(x, 1, 0));
    append(block, made.get());
  }
  void insert(const OdDbObjectId& into, const OdDbObjectId& block, double y) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setPosition(OdGePoint3d(0, y, 0));
    append(into, ref.get());
  }
  // Model space drawn nested with the database in the given thread mode.
  std::vector<std::string> draw(int threadMode) {
    db->setMultiThreadMode(threadMode);
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(db.get(), false);
    OdGiBaseVectorizer vectorizer;
    vectorizer.attachContext(&context);
    KxDrawLog log;
    KxLoggingGeometrySink sink(log, &vectorizer);
    vectorizer.finalOutput().attachDestination(sink);
    vectorizer.beginViewVectorization();
    OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject();
    vectorizer.drawNested(space.get());
    space.release();
    vectorizer.endViewVectorization();
    context.bindDatabase(nullptr, false);
    db->setMultiThreadMode(0);
    return log.lines;
  }

  OdDbDatabasePtr db;
};

TEST_F(DrawThreadModeTest, ObjectsOpenAsTheThreadModeSaysAndAreLetGoWhenItEnds) {
  OdDbLinePtr made = OdDbLine::createObject();
  const OdDbObjectId id = append(db->idOfModelSpaceBlock(), made.get());
  made.release();
  OdDbStub* stub = id.stub();
  ASSERT_NE(stub->link(), nullptr);
  EXPECT_EQ(stub->link()->multiThreadMode(), 0);
  db->setMultiThreadMode(1);
  EXPECT_EQ(stub->link()->multiThreadMode(), 1) << "what the objects of the database open by";
  EXPECT_NE(stub->link()->objectLocks(), nullptr);
  {
    OdDbObjectPtr read = id.openObject(OdDb::kForRead);
    ASSERT_FALSE(read.isNull());
    EXPECT_TRUE(stub->hasFlag(OdDbStubFlags::kPinned)) << "its first reader keeps it open";
  }
  EXPECT_EQ(OdDbObjectPtr(id.openObject())->currentOpenMode(), OdDb::kForRead);
  db->setMultiThreadMode(0);
  EXPECT_FALSE(stub->hasFlag(OdDbStubFlags::kPinned));
  EXPECT_EQ(static_cast<OdDbObject*>(stub->objectRaw())->currentOpenMode(), -1) << "closed";
}

TEST_F(DrawThreadModeTest, BlocksDrawAsOnOneThreadAndSelfInsertionIsCutAlike) {
  // OUTER holds a line, INNER (two lines) and itself; model space inserts OUTER twice.
  const OdDbObjectId inner = newBlock(u"INNER");
  line(inner, 1);
  line(inner, 2);
  const OdDbObjectId outer = newBlock(u"OUTER");
  line(outer, 0);
  insert(outer, inner, 5);
  insert(outer, outer, 10);
  insert(db->idOfModelSpaceBlock(), outer, 0);
  insert(db->idOfModelSpaceBlock(), outer, 20);

  const std::vector<std::string> oneThread = draw(0);
  ASSERT_EQ(oneThread.size(), 2u * 3u) << "each insert of OUTER: its line and INNER's two";
  EXPECT_EQ(draw(1), oneThread);
}

TEST_F(DrawThreadModeTest, APointAsksForTheDefpointsLayerWithoutMakingIt) {
  OdDbPointPtr point = OdDbPoint::createObject();
  point->setPosition(OdGePoint3d(1, 2, 0));
  append(db->idOfModelSpaceBlock(), point.get());
  point.release();
  const auto hasDefpoints = [this] {
    return OdDbLayerTablePtr(db->idOfLayerTable().openObject())->has(u"Defpoints");
  };
  ASSERT_FALSE(hasDefpoints());
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(draw(mode).size(), 1u);
    EXPECT_FALSE(hasDefpoints()) << "drawing added a layer";
  }
}

}  // namespace
