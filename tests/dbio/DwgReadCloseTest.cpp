// How a DWG read leaves the objects it made: closed, neither new nor modified, whatever the
// close path took; and a database reactor attached before the read still hears every object.
#include "DwgReadSupport.h"
#include "db/core/OdDbObjectReactor.h"
#include "db/core/OdDbResidentObject.h"
#include "tests/support/Corpus.h"

namespace {

class CountingDatabaseReactor : public OdDbDatabaseReactor {
 public:
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { ++appended; }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { ++modified; }
  int appended = 0;
  int modified = 0;
};

}  // namespace

class DwgReadClose : public DwgReadTest {};

TEST_F(DwgReadClose, EveryObjectEndsClosedAndUnchanged) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"2000/Arc.dwg", "2018/Arc.dwg", "r14/v.dwg"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = emptyDatabase();
    OdDbDwgLoader loader(db.get());
    loader.readBytes(fileBytes(kxtest::corpusDrawing(name)), OdString(u"close.dwg"));
    ASSERT_GT(loader.stats().objectsRead, 0u);
    std::size_t resident = 0;
    for (OdUInt64 handle = 1; handle < db->handseed(); ++handle) {
      const OdDbObjectId id = db->getOdDbObjectId(handle);
      const OdDbObject* object = id.isNull() ? nullptr : odDbResidentObject(id.stub());
      if (!object) continue;
      ++resident;
      SCOPED_TRACE(handle);
      EXPECT_EQ(object->currentOpenMode(), -1);
      EXPECT_FALSE(object->isNewObject());
      EXPECT_FALSE(object->isModified());
      // A reference left behind would keep the object alive with the database.
      EXPECT_EQ(object->numRefs(), 1);
    }
    EXPECT_GE(resident, loader.stats().objectsRead);
  }
}

TEST_F(DwgReadClose, DatabaseReactorHearsEveryObjectOfTheRead) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db = emptyDatabase();
  OdStaticRxObject<CountingDatabaseReactor> reactor;
  db->addReactor(&reactor);
  OdDbDwgLoader loader(db.get());
  loader.readBytes(fileBytes(kxtest::corpusDrawing("2018/Arc.dwg")), OdString(u"close.dwg"));
  db->removeReactor(&reactor);
  ASSERT_GT(loader.stats().objectsRead, 0u);
  EXPECT_EQ(std::size_t(reactor.appended), loader.stats().objectsRead);
  EXPECT_EQ(std::size_t(reactor.modified), 2 * loader.stats().objectsRead);
}
