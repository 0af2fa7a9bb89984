// The database object: making objects resident with handles and owners, the classes it holds,
// its release, and the small values around it.
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbGroup.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxEvent.h"
#include "tests/support/ErrorCode.h"

TEST_F(DbDatabaseTest, AddingAnObjectGivesItTheNextHandleAndItsOwner) {
  OdDbDatabasePtr db = newDatabase();
  const OdUInt64 next = db->nextFreeHandle();
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId id = db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());
  EXPECT_EQ(id.handle(), next);
  EXPECT_EQ(line->selfId(), id);
  EXPECT_EQ(line->hostDatabase(), db.get());
  EXPECT_EQ(line->owningObjectId(), db->idOfModelSpaceBlock());
  EXPECT_TRUE(id.stub()->hasFlag(OdDbStubFlags::kConverted));
  EXPECT_EQ(db->getOdDbObjectId(next), id);

  // Adding it again changes nothing.
  EXPECT_TRUE(db->addObjectWithOwner(line.get()).isNull());
  EXPECT_EQ(db->nextFreeHandle(), next + 1);
  // Another database refuses it.
  OdDbDatabasePtr other = newDatabase();
  EXPECT_EQ(codeOf([&] { other->addObjectWithOwner(line.get()); }), eWrongDatabase);
  EXPECT_TRUE(db->addObjectWithOwner(nullptr).isNull());
}

TEST_F(DbDatabaseTest, AnExplicitHandleMovesTheNextHandleOnlyForward) {
  OdDbDatabasePtr db = newDatabase(false);
  EXPECT_EQ(db->addObjectWithOwner(OdDbGroup::createObject().get(), OdDbObjectId(), 0x100).handle(),
            0x100u);
  EXPECT_EQ(db->nextFreeHandle(), 0x101u);
  EXPECT_EQ(db->addObjectWithOwner(OdDbGroup::createObject().get(), OdDbObjectId(), 0x50).handle(),
            0x50u);
  EXPECT_EQ(db->nextFreeHandle(), 0x101u);
  // A taken handle is refused and leaves the object outside.
  OdDbGroupPtr clash = OdDbGroup::createObject();
  EXPECT_EQ(codeOf([&] { db->addObjectWithOwner(clash.get(), OdDbObjectId(), 0x50); }),
            eHandleExists);
  EXPECT_FALSE(clash->isInDatabase());
  EXPECT_EQ(db->addObjectWithOwner(clash.get()).handle(), 0x101u);
  // HANDSEED above the map's next handle wins.
  db->setHandseed(0x200);
  EXPECT_EQ(db->addObjectWithOwner(OdDbGroup::createObject().get()).handle(), 0x200u);
}

TEST_F(DbDatabaseTest, OnlyClassesOutsideTheClassMapAreRecordedInOrder) {
  OdDbDatabasePtr db = newDatabase();
  std::vector<std::string> names;
  for (int i = 0; i < db->numClasses(); ++i) names.push_back(utf8(db->classNameAt(i)));
  EXPECT_EQ(names, (std::vector<std::string>{"AcDbDictionaryWithDefault", "AcDbVisualStyle",
                                             "AcDbMaterial", "AcDbScale", "AcDbTableStyle",
                                             "AcDbMLeaderStyle"}));
  // The records are proxy classes copied from the descriptors.
  OdRxClass* scale = db->findClass(u"acdbscale");
  ASSERT_NE(scale, nullptr);
  EXPECT_TRUE(scale->isKindOf(OdProxyClass::desc()));
  EXPECT_EQ(utf8(scale->dxfName()), "SCALE");
  EXPECT_NE(scale, odrxFindClass(u"AcDbScale").get());
}

TEST_F(DbDatabaseTest, ClassDictionaryMovesToTheEndAndPlacesByNumber) {
  OdDbDatabasePtr db = newDatabase(false);
  OdRxClassPtr a = odrxFindClass(u"AcDbScale");
  OdRxClassPtr b = odrxFindClass(u"AcDbMaterial");
  db->addClassToDictionary(a.get());
  db->addClassToDictionary(b.get());
  db->addClassToDictionary(a.get());  // known, not moved
  EXPECT_EQ(db->numClasses(), 2);
  db->addClassToDictionary(a.get(), true);
  ASSERT_EQ(db->numClasses(), 3);
  EXPECT_EQ(utf8(db->classNameAt(2)), "AcDbScale");
  EXPECT_EQ(db->findClass(u"AcDbScale"), db->classAt(2));
  EXPECT_EQ(db->classNumberOf(u"AcDbScale"), 502);
  EXPECT_EQ(db->classNumberOf(u"AcDbMaterial"), 501);

  // The first custom class number is 500.
  OdDbDatabasePtr empty = newDatabase(false);
  empty->addClassAtNumber(500, b.get());
  EXPECT_EQ(empty->classNumberOf(u"AcDbMaterial"), 500);
  EXPECT_EQ(codeOf([&] { empty->addClassAtNumber(499, a.get()); }), eInvalidInput);

  // Class number 503 in a dictionary of one entry: two copies of the first entry, then the class.
  OdDbDatabasePtr fresh = newDatabase(false);
  fresh->addClassToDictionary(a.get());
  fresh->addClassAtNumber(503, b.get());
  ASSERT_EQ(fresh->numClasses(), 4);
  EXPECT_EQ(utf8(fresh->classNameAt(1)), "AcDbScale");
  EXPECT_EQ(utf8(fresh->classNameAt(2)), "AcDbScale");
  EXPECT_EQ(utf8(fresh->classNameAt(3)), "AcDbMaterial");
  // A number from a damaged file cannot fill memory.
  EXPECT_EQ(codeOf([&] { fresh->addClassAtNumber(0x7FFFFFFF, b.get()); }), eInvalidInput);
}

namespace {
std::vector<std::string>* g_log = nullptr;

class GoodbyeReactor : public OdDbDatabaseReactor {
 public:
  void goodbye(const OdDbDatabase* db) override {
    g_log->push_back(db->idOfBlockTable().isNull() ? "goodbye-empty" : "goodbye-whole");
  }
};
class DestroyWitness : public OdRxEventReactor {
 public:
  void databaseToBeDestroyed(OdDbDatabase* db) override {
    g_log->push_back(db->idOfBlockTable().isNull() ? "to-be-destroyed-empty"
                                                   : "to-be-destroyed-whole");
  }
};
}  // namespace

TEST_F(DbDatabaseTest, ReleasingTheLastReferenceAnnouncesThenDestroys) {
  std::vector<std::string> log;
  g_log = &log;
  OdStaticRxObject<GoodbyeReactor> goodbye;
  OdStaticRxObject<DestroyWitness> witness;
  OdRxEventImplPtr events = OdRxEventImpl::cast(odrxGetService(u"OdRxEvent").get());
  events->addReactor(&witness);
  OdDbDatabasePtr db = newDatabase();
  db->addReactor(&goodbye);
  OdDbDatabasePtr second = db;
  EXPECT_EQ(db->numRefs(), 2);
  second.release();
  EXPECT_TRUE(log.empty());
  db.release();
  events->removeReactor(&witness);
  EXPECT_EQ(log, (std::vector<std::string>{"to-be-destroyed-whole", "goodbye-whole"}));
  g_log = nullptr;
}

TEST_F(DbDatabaseTest, TheDatabaseClassCreatesDatabasesWithOneReference) {
  OdRxObjectPtr made = OdDbDatabase::desc()->create();
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->numRefs(), 1);
  OdDbDatabasePtr db = OdDbDatabasePtr(made);
  EXPECT_EQ(db->selfId().handle(), 0u);
  EXPECT_TRUE(db->selfId().stub()->hasFlag(OdDbStubFlags::kDatabaseStub));
  EXPECT_EQ(db->fileVersion(), 33);
}

TEST_F(DbDatabaseTest, RegisteredApplicationsAreAddedOnce) {
  OdDbDatabasePtr db = newDatabase();
  EXPECT_FALSE(db->addRegisteredApplication(u"acad"));
  EXPECT_TRUE(db->addRegisteredApplication(u"KESTRIX"));
  EXPECT_FALSE(db->addRegisteredApplication(u"Kestrix"));
  EXPECT_EQ(nameOf(OdDbDatabaseImpl::getImpl(db)->registeredAppId(u"kestrix")), "KESTRIX");
}

TEST_F(DbDatabaseTest, TheLastAnnotativeEntityResetsAnnotativeDwg) {
  OdDbDatabasePtr db = newDatabase();
  db->setANNOTATIVEDWG(1);
  OdDbDatabaseImpl::getImpl(db)->annotativeObjectAdded();
  OdDbDatabaseImpl::getImpl(db)->annotativeObjectAdded();
  OdDbDatabaseImpl::getImpl(db)->annotativeObjectRemoved();
  EXPECT_EQ(db->getANNOTATIVEDWG(), 1);
  OdDbDatabaseImpl::getImpl(db)->annotativeObjectRemoved();
  EXPECT_EQ(db->getANNOTATIVEDWG(), 0);
}

TEST_F(DbDatabaseTest, TileModeSwitchesTheCurrentSpace) {
  OdDbDatabasePtr db = newDatabase();
  db->setTILEMODE(true);  // unchanged: nothing happens
  EXPECT_EQ(db->currentSpaceBlockId(), db->idOfModelSpaceBlock());
  db->setTILEMODE(false);
  EXPECT_EQ(db->currentSpaceBlockId(), db->idOfPaperSpaceBlock());
  EXPECT_TRUE(db->activeViewportId().isNull());
  db->setTILEMODE(true);
  EXPECT_EQ(nameOf(db->activeViewportId()), "*Active");
}

TEST(DbTransparencyTest, FractionGivesAlphaWithTheAlphaMethodBit) {
  struct Case {
    double fraction;
    OdUInt32 alpha;
  };
  for (const Case& c :
       {Case{0.5, 127}, Case{-0.1, 0}, Case{1.5, 255}, Case{0.0, 0}, Case{1.0, 255}})
    EXPECT_EQ(odTransparencyFromFraction(c.fraction), 0x2000000u | c.alpha) << c.fraction;
}
