// The root dictionary's list of objects to rebuild after a read: listed by the handle of a 330
// item only, and a damaged entry lists nothing.
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"

namespace {

class RecomposeData : public DbDatabaseTest {};

TEST_F(RecomposeData, ListedByHandleUnderGroup330Only) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId layer = db->idOfLayerZero();
  const OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db.get());
  EXPECT_FALSE(impl->isListedInRecomposeData(layer));  // no list

  auto store = [&](OdDbObject* entry) {
    OdDbDictionaryPtr root(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    root->setAt(OdString(u"ACDB_RECOMPOSE_DATA"), entry);
  };
  struct Case {
    const char* what;
    int code;
    OdResBufPtr item;
    bool listed;
  } cases[] = {
      {"an id under 330", 330, OdResBuf::newRb(330, layer), true},
      {"a handle under 330", 330, OdResBuf::newRb(330, OdDbHandle(layer.handle())), true},
      {"the id under 340", 340, OdResBuf::newRb(340, layer), false},
      {"another object's id", 330, OdResBuf::newRb(330, db->idOfLayerTable()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbXrecordPtr list = OdDbXrecord::createObject();
    OdResBufPtr chain = OdResBuf::newRb(1, OdString(u"before"));
    chain->setNext(c.item.get());
    list->setFromRbChain(chain.get());
    store(list.get());
    EXPECT_EQ(impl->isListedInRecomposeData(layer), c.listed);
  }
  // A dictionary where the list should be lists nothing, rather than failing every reader.
  OdDbDictionaryPtr wrong = OdDbDictionary::createObject();
  store(wrong.get());
  EXPECT_FALSE(impl->isListedInRecomposeData(layer));
}

}  // namespace
