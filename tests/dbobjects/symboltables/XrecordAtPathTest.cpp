// The xrecord under a path of keys in an object's extension dictionary.
#include "TablesTestSupport.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbXrecordAtPath.h"

namespace {

class XrecordAtPathTest : public TablesDbTest {};

// Without `create` a missing step gives null and makes nothing; with it the dictionaries on the
// way and the xrecord are made once, and asked again the same xrecord comes back. A step that is
// no dictionary is refused.
TEST_F(XrecordAtPathTest, FindsOrMakesThePath) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr owner = db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  const std::vector<OdString> path = {u"ACAD_TEST", u"INNER", u"DATA"};
  EXPECT_TRUE(odXrecordAtPath(owner.get(), path, false).isNull());
  EXPECT_TRUE(owner->xdictionaryId().isNull());

  OdDbXrecordPtr made = odXrecordAtPath(owner.get(), path, true, 2);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->mergeStyle(), 2);
  const OdDbObjectId madeId = made->selfId();
  EXPECT_FALSE(madeId.isNull());
  made.release();
  OdDbXrecordPtr again = odXrecordAtPath(owner.get(), path, false);
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(again->selfId(), madeId);
  again.release();

  for (const std::vector<OdString>& wrong :
       {std::vector<OdString>{u"ACAD_TEST"},
        std::vector<OdString>{u"ACAD_TEST", u"INNER", u"DATA", u"DEEPER"}}) {
    bool refused = false;
    try {
      odXrecordAtPath(owner.get(), wrong, false);
    } catch (const OdError_NotThatKindOfClass&) {
      refused = true;
    }
    EXPECT_TRUE(refused) << wrong.size();
  }
}

}  // namespace
