// How a DWG read leaves the objects it made: closed, neither new nor modified, whatever the
// close path took; and a database reactor attached before the read still hears every object.
#include "DwgReadSupport.h"
#include "ReadCloseChecks.h"
#include "db/core/object/OdDbObjectReactor.h"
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
    const std::size_t resident = readclose::checkEveryObjectClosedAndUnchanged(db.get()).size();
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
