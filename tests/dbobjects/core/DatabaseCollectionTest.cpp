// The live list of databases: it hears of databases the host makes after it exists, in order,
// and drops each one as it is destroyed.
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseCollection.h"

namespace {

class DatabaseCollectionTest : public DbDatabaseTest {};

std::vector<OdRxObject*> walk(OdDbDatabaseCollection* collection) {
  std::vector<OdRxObject*> seen;
  OdRxIteratorPtr it = collection->newIterator();
  for (; !it->done(); it->next()) seen.push_back(it->object().get());
  EXPECT_TRUE(it->object().isNull());
  EXPECT_FALSE(it->next());
  return seen;
}

TEST_F(DatabaseCollectionTest, ListsDatabasesMadeAfterItInOrderUntilDestroyed) {
  OdDbDatabasePtr before = newDatabase(false);
  OdDbDatabaseCollectionPtr collection = odrxCreateObject(u"OdDbDatabaseCollection");
  ASSERT_FALSE(collection.isNull());
  EXPECT_EQ(collection->count(), 0);
  EXPECT_TRUE(walk(collection.get()).empty());

  OdDbDatabasePtr first = newDatabase(false);
  OdDbDatabasePtr second = newDatabase(true);
  OdDbDatabasePtr third = newDatabase(false);
  EXPECT_EQ(collection->count(), 3);
  EXPECT_EQ(walk(collection.get()),
            (std::vector<OdRxObject*>{first.get(), second.get(), third.get()}));
  {
    // The same thread may hold two iterators at once.
    OdRxIteratorPtr outer = collection->newIterator();
    EXPECT_EQ(walk(collection.get()).size(), 3u);
  }
  second.release();
  EXPECT_EQ(collection->count(), 2);
  EXPECT_EQ(walk(collection.get()), (std::vector<OdRxObject*>{first.get(), third.get()}));
}

}  // namespace
