// The record of the classes a read left in memory, which lets the closing steps of a read pass
// over the classes the drawing does not hold.
#include <algorithm>
#include <optional>
#include <vector>
#include "DxfReadTestSupport.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/io/OdDbLoadedClasses.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

using namespace dxfread;

namespace {

class LoadedClasses : public DxfReadTest {};

// The small drawing holds a line and a circle in model space.
TEST_F(LoadedClasses, AnswersForTheClassesHeldAndTheirBases) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbLoadedClasses held(r.db.get());
  EXPECT_TRUE(held.mayHold(OdDbLine::desc()));
  EXPECT_TRUE(held.mayHold(OdDbCurve::desc()));
  EXPECT_TRUE(held.mayHold(OdDbEntity::desc()));
  EXPECT_FALSE(held.mayHold(OdDbMText::desc()));
  // A class not known is not known to be missing.
  EXPECT_TRUE(held.mayHold(nullptr));
}

// Objects added after the first answer count: the record takes in what was added since.
TEST_F(LoadedClasses, SeesObjectsAddedSinceItsLastAnswer) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbLoadedClasses held(db);
  ASSERT_FALSE(held.mayHold(OdDbMText::desc()));
  {
    OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    OdDbMTextPtr text = OdDbMText::createObject();
    dynamic_cast<OdDbBlockTableRecord*>(model.get())->appendOdDbEntity(text.get());
  }
  EXPECT_TRUE(held.mayHold(OdDbMText::desc()));
}

// An object given a handle out of the run the map hands out is seen: far beyond the others (the
// pages of the range added are looked at), or a free one below them (the record looks at every
// object again). A record made after the object was added finds it in its one walk over the
// drawing, whether the object is among the last the walk visits or among the first.
TEST_F(LoadedClasses, SeesAnObjectAddedOutOfTheHandleRun) {
  for (const bool recordFirst : {true, false}) {
    for (const OdUInt64 handle : {OdUInt64(0x100000), OdUInt64(0x40)}) {
      SCOPED_TRACE(testing::Message() << "record first " << recordFirst << ", handle " << handle);
      kxdump::ReadResult r = read(dxfText(smallDrawing()));
      ASSERT_FALSE(r.recovered) << r.normalError;
      OdDbDatabase* db = r.db.get();
      ASSERT_TRUE(db->getOdDbObjectId(handle).isNull());
      std::optional<OdDbLoadedClasses> held;
      if (recordFirst) {
        held.emplace(db);
        ASSERT_FALSE(held->mayHold(OdDbMText::desc()));
      }
      OdDbMTextPtr text = OdDbMText::createObject();
      ASSERT_FALSE(db->addObjectWithOwner(text.get(), db->idOfModelSpaceBlock(), handle).isNull());
      if (!recordFirst) held.emplace(db);
      EXPECT_TRUE(held->mayHold(OdDbMText::desc()));
      EXPECT_TRUE(held->mayHold(OdDbLine::desc()));
    }
  }
}

// A watched class's objects are listed by the same pass, those of derived classes with them,
// and those added since the last answer join them; a class not watched has no list.
TEST_F(LoadedClasses, ListsTheObjectsOfTheClassesWatched) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbLoadedClasses held(db);
  held.watch(OdDbCurve::desc());
  held.watch(OdDbMText::desc());
  const auto listed = [&](const OdRxClass* cls) {
    const OdDbStubSet* stubs = held.objectsOf(cls);
    return stubs ? std::optional<std::vector<OdDbStub*>>(stubs->stubs()) : std::nullopt;
  };
  std::vector<OdDbStub*> curves;
  {
    OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject();
    for (OdDbBlockEntityIteratorPtr it =
             dynamic_cast<OdDbBlockTableRecord*>(model.get())->newIterator();
         !it->done(); it->step())
      curves.push_back(it->objectId().stub());
  }
  std::sort(curves.begin(), curves.end());
  ASSERT_EQ(curves.size(), std::size_t(2));
  EXPECT_EQ(listed(OdDbCurve::desc()), curves);
  EXPECT_EQ(listed(OdDbMText::desc()), std::vector<OdDbStub*>{});
  EXPECT_EQ(listed(OdDbLine::desc()), std::nullopt);
  OdDbMTextPtr text = OdDbMText::createObject();
  const OdDbObjectId added = db->addObjectWithOwner(text.get(), db->idOfModelSpaceBlock());
  ASSERT_FALSE(added.isNull());
  EXPECT_EQ(listed(OdDbMText::desc()), std::vector<OdDbStub*>{added.stub()});
  EXPECT_EQ(listed(OdDbCurve::desc()), curves);
}

// The objects with an extension dictionary are listed by the same pass; a dictionary made for
// an object after it adds the dictionary, and the record takes its owner in with it.
TEST_F(LoadedClasses, ListsTheObjectsWithExtensionDictionaries) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDbLoadedClasses held(db);
  held.watchExtensionDictionaries();
  OdDbObjectId entity;
  {
    OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject();
    entity = dynamic_cast<OdDbBlockTableRecord*>(model.get())->newIterator()->objectId();
  }
  ASSERT_FALSE(entity.isNull());
  const auto timesListed = [&] {
    const std::vector<OdDbStub*>* listed = held.objectsWithExtensionDictionaries();
    return listed ? std::count(listed->begin(), listed->end(), entity.stub()) : -1;
  };
  EXPECT_EQ(timesListed(), 0);
  entity.openObject(OdDb::kForWrite)->createExtensionDictionary();
  EXPECT_EQ(timesListed(), 1);
}

}  // namespace
