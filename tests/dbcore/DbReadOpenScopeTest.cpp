// A read-open scope leaves every object as opening its id for read and releasing the pointer
// would: two twin objects, one through each, end in the same state.
#include "DbObjectTestSupport.h"
#include "db/core/database/OdDbReadOpenScope.h"
#include "platform/filers/OdDbStub.h"

using namespace OdDbStatus;

namespace {
KxTestObject* objectOf(const OdDbObjectId& id) {
  return static_cast<KxTestObject*>(id.stub()->objectRaw());
}

struct Seen {
  bool opened = false;
  int modeInside = -9;
  long refsInside = 0;
  int modeAfter = -9;
  long refsAfter = 0;
  OdUInt32 flagsAfter = 0;
  bool operator==(const Seen&) const = default;
};

// What the object shows inside and after a read open that `open` makes and hands to `look`.
template <class Open>
Seen through(const OdDbObjectId& id, Open open) {
  Seen seen;
  open([&](const OdDbObject* object) {
    seen.opened = object != nullptr;
    if (!object) return;
    seen.modeInside = object->currentOpenMode();
    seen.refsInside = object->numRefs();
    // Opened again and let go meanwhile (an entity measuring itself through its id): the
    // first open still holds the object open.
    OdDbObjectPtr again = id.openObject(OdDb::kForRead);
    again.release();
    EXPECT_GE(object->currentOpenMode(), 0);
  });
  KxTestObject* object = objectOf(id);
  seen.modeAfter = object->currentOpenMode();
  seen.refsAfter = object->numRefs();
  seen.flagsAfter = object->impl()->m_flags;
  return seen;
}
}  // namespace

TEST_F(DbObjectTest, ReadOpenScopeEndsAsAnOrdinaryReadOpenAndRelease) {
  struct Case {
    const char* name;
    int mtMode;
    bool erased;
    OdResult openAnswer;
    int heldMode;  // -1: closed before, else the mode an earlier open holds it in
    OdUInt32 extraFlags;
    int modeAfter;
  } cases[] = {
      {"closed", 0, false, eOk, -1, 0, -1},
      {"closed, new", 0, false, eOk, -1, kNewObject, -1},
      {"already open for read", 0, false, eOk, 0, 0, 0},
      {"already open for write", 0, false, eOk, 1, 0, 1},
      {"erased", 0, true, eOk, -1, 0, -1},
      {"open refused", 0, false, eNotApplicable, -1, 0, -1},
      // The first read open pins the object open for the other threads.
      {"drawn by several threads", 1, false, eOk, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDatabase db;
    db.mtMode = c.mtMode;
    OdDbObjectId ids[2];
    OdDbObjectPtr held[2];
    for (int i = 0; i < 2; ++i) {
      auto object = newObject<KxTestObject>();
      ids[i] = db.add(object.get());
      object.release();
      if (c.erased) ids[i].stub()->setFlags(OdDbStubFlags::kErased, true);
      if (c.heldMode >= 0)
        held[i] = ids[i].openObject(c.heldMode == 1 ? OdDb::kForWrite : OdDb::kForRead);
      objectOf(ids[i])->impl()->m_flags |= c.extraFlags;
      objectOf(ids[i])->openAnswer = c.openAnswer;
    }
    const Seen scoped = through(ids[0], [&](auto look) {
      const OdDbReadOpenScope scope(ids[0]);
      look(scope.get());
    });
    const Seen ordinary = through(ids[1], [&](auto look) {
      OdDbObjectPtr object = ids[1].openObject(OdDb::kForRead);
      look(object.get());
    });
    EXPECT_TRUE(scoped == ordinary);
    EXPECT_EQ(scoped.opened, !c.erased && c.openAnswer == eOk);
    EXPECT_EQ(scoped.modeAfter, c.modeAfter);
    // A pinned object's extra reference goes with its pin, before the drawing goes.
    for (const OdDbObjectId& id : ids) id.stub()->unpin();
  }
}

// Extents are read in place only where the scope would open the object in place, and reading
// them leaves the object exactly as it was: closed, its references and flags untouched.
TEST_F(DbObjectTest, ExtentsInPlaceOnlyWhereAQuickOpenWouldServe) {
  struct Case {
    const char* name;
    int mtMode;
    bool erased;
    int heldMode;  // -1: closed, else the mode an earlier open holds it in
    bool measuresClosed;
    bool inPlace;
  } cases[] = {
      {"closed", 0, false, -1, true, true},
      {"its class cannot", 0, false, -1, false, false},
      {"open for read", 0, false, 0, true, false},
      {"open for write", 0, false, 1, true, false},
      {"erased", 0, true, -1, true, false},
      {"drawn by several threads", 1, false, -1, true, false},
  };
  const OdGeExtents3d box(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDatabase db;
    db.mtMode = c.mtMode;
    auto created = newObject<KxTestObject>();
    const OdDbObjectId id = db.add(created.get());
    created.release();
    KxTestObject* object = objectOf(id);
    object->measuresClosed = c.measuresClosed;
    object->closedBox = box;
    if (c.erased) id.stub()->setFlags(OdDbStubFlags::kErased, true);
    OdDbObjectPtr held;
    if (c.heldMode >= 0) held = id.openObject(c.heldMode == 1 ? OdDb::kForWrite : OdDb::kForRead);
    const OdUInt32 flagsBefore = object->impl()->m_flags;
    const long refsBefore = object->numRefs();
    OdGeExtents3d extents;
    EXPECT_EQ(odDbExtentsInPlace(id, extents), c.inPlace);
    if (c.inPlace) {
      EXPECT_EQ(extents.minPoint(), box.minPoint());
      EXPECT_EQ(extents.maxPoint(), box.maxPoint());
    }
    EXPECT_EQ(object->impl()->m_flags, flagsBefore);
    EXPECT_EQ(object->numRefs(), refsBefore);
    EXPECT_TRUE(object->heard.empty());
    held.release();
    id.stub()->unpin();
  }
}
