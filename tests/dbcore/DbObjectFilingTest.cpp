// The object part through the in-memory DWG and DXF filers, per filer kind and format version.
#include "DbObjectTestSupport.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStatus;

namespace {
struct Fixture {
  FakeDatabase db;
  OdDbObjectId owner, reactorA, reactorB, erasedReactor, xdict;
  OdSmartPtr<KxTestObject> object;

  Fixture() {
    owner = db.add(newObject<KxTestObject>().get());
    reactorA = db.add(newObject<KxTestObject>().get());
    reactorB = db.add(newObject<KxTestObject>().get());
    erasedReactor = db.add(newObject<KxTestObject>().get());
    erasedReactor.stub()->setFlags(OdDbStubFlags::kErased, true);
    xdict = db.add(newObject<KxTestObject>().get());
    object = newObject<KxTestObject>();
    db.add(object.get(), 0x2A, owner);
    object->attachPersistentReactorId(reactorA);
    object->attachPersistentReactorId(reactorB);
    object->attachPersistentReactorId(erasedReactor);
    object->impl()->rareForWrite().m_xDictionaryId = xdict;
    object->impl()->setFlags(kPersistent20, true);
  }
  // A second resident object to read into.
  OdSmartPtr<KxTestObject> target() {
    auto t = newObject<KxTestObject>();
    db.add(t.get());
    return t;
  }
};
}  // namespace

TEST_F(DbObjectTest, DwgObjectPartRoundTripsPerKindAndVersion) {
  struct Case {
    OdDb::FilerType kind;
    int version;
    bool ownerKept;
    unsigned reactors;
    bool bit20Kept;
  } cases[] = {
      {OdDb::kCopyFiler, 23, false, 3, false}, {OdDb::kCopyFiler, 24, false, 3, false},
      {OdDb::kCopyFiler, 30, false, 3, true},  {OdDb::kFileFiler, 23, true, 2, false},
      {OdDb::kFileFiler, 25, true, 2, false},  {OdDb::kFileFiler, 33, true, 2, true},
      {OdDb::kWblockCloneFiler, 29, true, 3, false}, {OdDb::kPageFiler, 31, true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " version " << c.version);
    Fixture f;
    auto filer = OdDbMemoryDwgFiler::createObject(c.kind, c.version);
    f.object->writeDwgRecord(filer.get());
    filer->rewind();
    auto target = f.target();
    ASSERT_EQ(target->readDwgRecord(filer.get()), eOk);
    EXPECT_EQ(filer->log().position(), filer->log().size());
    EXPECT_EQ(target->owningObjectId() == f.owner, c.ownerKept);
    EXPECT_EQ(target->persistentReactorIds().length(), c.reactors);
    EXPECT_EQ(target->impl()->rare().m_xDictionaryId, f.xdict);
    EXPECT_EQ(target->impl()->isSet(kPersistent20), c.bit20Kept);
  }
}

TEST_F(DbObjectTest, DwgExtensionDictionaryFlagFromVersion24) {
  Fixture f;
  f.object->impl()->rareForWrite().m_xDictionaryId = OdDbObjectId();
  auto old = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, 23);
  f.object->writeDwgFields(old.get());
  auto modern = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, 25);
  f.object->writeDwgFields(modern.get());
  // Before R2004 the id is always there (here null); from 24 on a "none" flag replaces it.
  EXPECT_EQ(old->log().items().back().kind, OdDbDwgValueLog::Kind::kHardOwnershipId);
  EXPECT_EQ(modern->log().items().back().kind, OdDbDwgValueLog::Kind::kBool);
  // Reading "none" leaves the stored id alone.
  auto target = f.target();
  target->impl()->rareForWrite().m_xDictionaryId = f.xdict;
  modern->rewind();
  target->readDwgFields(modern.get());
  EXPECT_EQ(target->impl()->rare().m_xDictionaryId, f.xdict);
}

TEST_F(DbObjectTest, DwgReactorListFromFileDropsNullsAndRepeatsCopyKeepsThem) {
  for (OdDb::FilerType kind : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    Fixture f;
    auto filer = OdDbMemoryDwgFiler::createObject(kind, 33);
    filer->wrInt32(4);
    filer->wrSoftPointerId(f.reactorA);
    filer->wrSoftPointerId(OdDbObjectId());
    filer->wrSoftPointerId(f.reactorA);
    filer->wrSoftPointerId(f.reactorB);
    filer->wrBool(true);
    filer->wrBool(false);
    auto target = f.target();
    // Start the reader after the owner field.
    auto full = OdDbMemoryDwgFiler::createObject(kind, 33);
    if (kind != OdDb::kCopyFiler) full->wrSoftPointerId(f.owner);
    for (const auto& item : filer->log().items()) full->log().put(item.kind, item.value);
    target->readDwgFields(full.get());
    EXPECT_EQ(target->persistentReactorIds().length(), kind == OdDb::kFileFiler ? 2u : 4u);
  }
}

// Past a few reactors the repeats are found by stub rather than by a search of the list: a list
// of 40, each named twice and in another order the second time, keeps each once, in the order
// first met, from DWG and DXF alike.
TEST_F(DbObjectTest, LongReactorListFromFileKeepsEachReactorOnce) {
  Fixture f;
  std::vector<OdDbObjectId> reactors;
  for (int i = 0; i < 40; ++i) reactors.push_back(f.db.add(newObject<KxTestObject>().get()));
  std::vector<OdDbObjectId> named = reactors;
  named.insert(named.end(), reactors.rbegin(), reactors.rend());
  named.insert(named.begin() + 30, OdDbObjectId());
  const auto expectKept = [&](const OdDbObjectIdArray& kept) {
    ASSERT_EQ(kept.length(), reactors.size());
    for (std::size_t i = 0; i < reactors.size(); ++i) EXPECT_EQ(kept[i], reactors[i]) << i;
  };

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33);
  dwg->wrSoftPointerId(f.owner);
  dwg->wrInt32(OdInt32(named.size()));
  for (const OdDbObjectId& id : named) dwg->wrSoftPointerId(id);
  dwg->wrBool(true);
  dwg->wrBool(false);
  dwg->rewind();
  auto fromDwg = f.target();
  fromDwg->readDwgFields(dwg.get());
  expectKept(fromDwg->persistentReactorIds());

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
  dxf->add(102, OdString(u"{ACAD_REACTORS"));
  for (const OdDbObjectId& id : named) dxf->add(330, id);
  dxf->add(102, OdString(u"}"));
  dxf->add(100, OdString(u"AcDbSomething"));
  auto fromDxf = f.target();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  expectKept(fromDxf->persistentReactorIds());
}

TEST_F(DbObjectTest, DwgHugeReactorCountStopsAtTheEndOfTheData) {
  for (OdInt32 count : {0x7FFFFFFF, 200000}) {
    Fixture f;
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, 33);
    filer->wrInt32(count);
    filer->wrSoftPointerId(f.reactorA);
    filer->rewind();
    auto target = f.target();
    try {
      target->readDwgFields(filer.get());
      FAIL();
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eEndOfFile);
    }
    // The array grew by batches, never to the count.
    EXPECT_LE(target->impl()->rare().m_persistentReactors.physicalLength(), 0x20000u);
  }
}

TEST_F(DbObjectTest, DxfObjectPartGroups) {
  Fixture f;
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
  f.object->writeDxfFields(filer.get());
  EXPECT_EQ(filer->codes(), (std::vector<int>{5, 102, 330, 330, 102, 102, 360, 102, 330}));
  EXPECT_EQ(std::get<OdDbHandle>(filer->groups()[0].value), OdDbHandle(0x2A));

  // Every reactor erased: the group still opens and closes.
  f.reactorA.stub()->setFlags(OdDbStubFlags::kErased, true);
  f.reactorB.stub()->setFlags(OdDbStubFlags::kErased, true);
  filer->clear();
  f.object->writeDxfFields(filer.get());
  EXPECT_EQ(filer->codes(), (std::vector<int>{5, 102, 102, 102, 360, 102, 330}));

  auto loose = newObject<KxTestObject>();
  filer->clear();
  loose->writeDxfFields(filer.get());
  EXPECT_TRUE(filer->groups().empty());
}

TEST_F(DbObjectTest, DxfReadingNestedReactorGroupAndOwner) {
  Fixture f;
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
  filer->add(5, OdDbHandle(0x77));
  filer->add(105, OdDbHandle(0x78));
  filer->add(102, OdString(u"{ACAD_REACTORS"));
  filer->add(330, f.reactorA);
  filer->add(102, OdString(u"{NESTED"));
  filer->add(330, f.reactorB);
  filer->add(102, OdString(u"}"));
  filer->add(330, f.reactorA);  // a repeat from a file is dropped
  filer->add(330, OdDbObjectId());
  filer->add(102, OdString(u"}"));
  filer->add(102, OdString(u"{ACAD_XDICTIONARY"));
  filer->add(360, f.xdict);
  filer->add(102, OdString(u"}"));
  filer->add(330, f.owner);
  filer->add(100, OdString(u"AcDbSomething"));
  auto target = f.target();
  ASSERT_EQ(target->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(target->persistentReactorIds().length(), 2u);
  EXPECT_EQ(target->impl()->rare().m_xDictionaryId, f.xdict);
  EXPECT_EQ(target->owningObjectId(), f.owner);
  EXPECT_EQ(filer->peekGroupCode(), 100);  // stops at the subclass marker
}

TEST_F(DbObjectTest, DxfRecordOfAModifiedOrTwiceOwnedObject) {
  Fixture f;
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33);
  try {
    f.object->writeDxfRecord(filer.get());
    FAIL();
  } catch (const OdError_WithId& e) {
    EXPECT_EQ(e.code(), eWasOpenForWrite);
  }
  const OdDbObjectId id = f.object->impl()->objectId();
  f.object.release();
  OdDbObjectPtr reader = id.openObject(OdDb::kForRead);
  reader->writeDxfRecord(filer.get());
  EXPECT_EQ(filer->groups()[0].code, 0);
  EXPECT_EQ(std::get<OdString>(filer->groups()[0].value).toUtf8(), "KXTEST");
  const std::size_t written = filer->groups().size();
  reader->writeDxfRecord(filer.get());  // owned twice: warned and skipped
  EXPECT_EQ(filer->groups().size(), written);
  ASSERT_EQ(f.db.warnings.size(), 1u);
  EXPECT_EQ(f.db.warnings[0], "Duplicate ownership of reference 2A");
}

TEST_F(DbObjectTest, DuplicateContentsChecksClassAndKeepsOwnReactors) {
  Fixture f;
  auto line = newObject<KxTestLine>();
  EXPECT_THROW(line->duplicateContentsFrom(f.object.get()), OdError);
  try {
    line->duplicateContentsFrom(f.object.get());
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eWrongObjectType);
  }
  auto copy = f.target();
  copy->attachPersistentReactorId(f.owner);
  copy->duplicateContentsFrom(f.object.get());
  EXPECT_EQ(copy->impl()->rare().m_xDictionaryId, f.xdict);
  EXPECT_EQ(copy->persistentReactorIds().length(), 1u);
  EXPECT_EQ(copy->persistentReactorIds()[0], f.owner);
}
