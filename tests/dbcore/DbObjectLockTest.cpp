// Per-object locks and pinning in the multi-threaded drawing mode.
#include <thread>

#include "DbObjectTestSupport.h"
#include "platform/filers/OdDbStub.h"

TEST(DbMutexPool, ReleasingAnUnknownKeyChangesNothing) {
  OdDbMutexPool pool;
  int a = 0, b = 0;
  pool.release(&a);
  EXPECT_EQ(pool.entriesInUse(), 0u);
  pool.acquire(&a);
  pool.acquire(&a);  // the same thread may take it again
  // Releasing `b` must not disturb the entry for `a`, which is still held twice and therefore
  // needs two releases before it leaves the pool.
  pool.release(&b);
  EXPECT_EQ(pool.entriesInUse(), 1u);
  pool.release(&a);
  pool.release(&a);
  EXPECT_EQ(pool.entriesInUse(), 0u);
}

TEST(DbMutexPool, ExcludesOtherThreads) {
  OdDbMutexPool pool;
  int key = 0;
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      OdDbMutexPoolLock hold(&pool, &key);
      // The counter is a plain int, so the lock on the shared key is what keeps increments from
      // being lost: 2 threads times 2000 rounds give 4000.
      ++counter;
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(counter, 4000);
  EXPECT_EQ(pool.entriesInUse(), 0u);
}

TEST_F(DbObjectTest, ReadOpenPinsAndWriteOpenUnpinsInDrawingMode) {
  FakeDatabase db;
  db.mtMode = 1;
  const OdDbObjectId id = db.add(newObject<KxTestObject>().get());
  OdDbStub* stub = id.stub();
  {
    OdDbObjectPtr reader = id.openObject(OdDb::kForRead);
    EXPECT_TRUE(stub->hasFlag(OdDbStubFlags::kPinned));
  }
  // The reader is gone by now; the raw pointer stays valid because the stub still holds references
  // to the object.
  auto* object = static_cast<OdDbObject*>(stub->objectRaw());
  EXPECT_EQ(object->numRefs(), 2);  // the stub and its pin
  {
    OdDbObjectPtr again = id.openObject(OdDb::kForRead);
    EXPECT_EQ(again.get(), object);
  }
  {
    OdDbObjectPtr writer = id.openObject(OdDb::kForWrite);
    EXPECT_FALSE(stub->hasFlag(OdDbStubFlags::kPinned));
  }
  // Opening for write dropped the pin's reference and the writer has let go of its own, which
  // leaves the stub's.
  EXPECT_EQ(object->numRefs(), 1);
}
