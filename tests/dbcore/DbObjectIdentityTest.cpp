// Identity hand-over and id swap.
#include "DbObjectTestSupport.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"

namespace {
// An object that owns one child, written as a hard-ownership id.
class KxOwner : public KxTestObject {
 public:
  OdDbObjectId child;
  // The base class knows nothing of `child`; this hard-ownership write is where the class tells a
  // filer that it owns that object.
  void writeDwgFields(OdDbDwgFiler* filer) const override {
    KxTestObject::writeDwgFields(filer);
    filer->wrHardOwnershipId(child);
  }
};
}  // namespace

TEST_F(DbObjectTest, HandOverGivesIdOwnerAndReactorsToTheReceiver) {
  FakeDatabase db;
  const OdDbObjectId owner = db.add(newObject<KxTestObject>().get());
  const OdDbObjectId listener = db.add(newObject<KxTestObject>().get());
  auto giver = newObject<KxOwner>();
  const OdDbObjectId id = db.add(giver.get(), 0x33, owner);
  // Handle 0 asks for the next free handle, and `id` makes the giver the child's owner. The
  // temporary pointer dies with the statement, after which the stub's reference keeps the child
  // alive.
  giver->child = db.add(newObject<KxTestObject>().get(), 0, id);
  giver->attachPersistentReactorId(listener);
  auto receiver = newObject<KxOwner>();
  // The receiver needs the same child id beforehand, because the owner check at the end goes
  // through its own field.
  receiver->child = giver->child;

  giver->handOverIdentityAndGsNode(receiver.get());
  EXPECT_FALSE(giver->isInDatabase());
  EXPECT_TRUE(giver->isNewObject());
  EXPECT_TRUE(giver->persistentReactorIds().isEmpty());
  EXPECT_EQ(receiver->selfId(), id);
  EXPECT_EQ(receiver->owningObjectId(), owner);
  EXPECT_EQ(receiver->persistentReactorIds().length(), 1u);
  // The id value stays the same and the object behind its stub changes, so ids held elsewhere now
  // lead to the receiver.
  EXPECT_EQ(id.stub()->objectRaw(), static_cast<OdRxObject*>(receiver.get()));
  EXPECT_EQ(receiver->child.stub()->owner(), id);

  auto again = newObject<KxTestObject>();
  EXPECT_THROW(giver->handOverIdentityAndGsNode(again.get()), OdError);      // giver has no id
  EXPECT_THROW(again->handOverIdentityAndGsNode(receiver.get()), OdError);   // receiver has one
}

TEST_F(DbObjectTest, SwapExchangesIdsAndRepointsOwnedObjects) {
  FakeDatabase db;
  auto first = newObject<KxOwner>();
  auto second = newObject<KxOwner>();
  const OdDbObjectId firstId = db.add(first.get(), 0x10);
  const OdDbObjectId secondId = db.add(second.get(), 0x20);
  first->child = db.add(newObject<KxTestObject>().get(), 0, firstId);
  ASSERT_EQ(first->swapIdWith(secondId), eOk);
  EXPECT_EQ(first->selfId(), secondId);
  EXPECT_EQ(second->selfId(), firstId);
  EXPECT_EQ(secondId.stub()->objectRaw(), static_cast<OdRxObject*>(first.get()));
  // The child was added under 0x10. Its parent now answers to 0x20, so the child's owner must
  // follow to 0x20.
  EXPECT_EQ(first->child.stub()->owner(), secondId);

  FakeDatabase other;
  const OdDbObjectId foreign = other.add(newObject<KxTestObject>().get());
  EXPECT_EQ(first->swapIdWith(foreign), eWrongDatabase);
  // A swap refused for an id of another database leaves the earlier exchange in place.
  EXPECT_EQ(first->selfId(), secondId);
  EXPECT_EQ(first->swapIdWith(OdDbObjectId()), eNoDatabase);
}
