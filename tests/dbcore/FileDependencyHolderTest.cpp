// The file dependency holder keeps exactly one reference in the database's list per owner while
// the owner is resident and not erased, and moves it when the file name changes.
#include <gtest/gtest.h>

#include "db/core/database/FileDependencyHolder.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdFileDependencyManager.h"
#include "tests/support/DbCoreTestSupport.h"

namespace {

class FileDependencyHolderTest : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    m_db = newBareDatabase();
    m_holder.init(u"Acad:Image");
  }
  int references(const OdString& file) { return m_db->fileDependencyManager().referenceCount(u"Acad:Image", file); }

  OdDbDatabasePtr m_db;
  FileDependencyHolder m_holder;
};

}  // namespace

TEST_F(FileDependencyHolderTest, ARenameMovesTheOneReference) {
  m_holder.changeFileName(u"a.png", m_db.get(), true);
  EXPECT_EQ(references(u"a.png"), 1);
  m_holder.registerEntry(m_db.get());  // already registered by the rename: nothing more
  m_holder.changeFileName(u"b.png", m_db.get(), true);
  EXPECT_EQ(references(u"a.png"), 0);
  EXPECT_EQ(references(u"b.png"), 1);
  m_holder.changeFileName(OdString(), m_db.get(), true);
  EXPECT_EQ(m_db->fileDependencyManager().entryCount(), 0);
  m_holder.changeFileName(OdString(), m_db.get(), true);  // empty to empty
  EXPECT_EQ(m_db->fileDependencyManager().entryCount(), 0);
}

TEST_F(FileDependencyHolderTest, ANameReadFromAFileIsRegisteredOnClose) {
  // Without a database only the name changes: the close then adds the one reference.
  m_holder.changeFileName(u"a.png", nullptr, true);
  EXPECT_FALSE(m_holder.isRegistered());
  m_holder.registerEntry(m_db.get());
  m_holder.registerEntry(m_db.get());
  EXPECT_EQ(references(u"a.png"), 1);

  // A name a copy or undo carries counts as registered without a list entry.
  FileDependencyHolder read;
  read.init(u"Acad:Image");
  read.changeFileName(u"c.png", m_db.get(), false);
  read.registerEntry(m_db.get());
  EXPECT_TRUE(read.isRegistered());
  EXPECT_EQ(references(u"c.png"), 0);

  FileDependencyHolder unnamed;
  unnamed.init(u"Acad:Image");
  unnamed.registerEntry(m_db.get());
  EXPECT_FALSE(unnamed.isRegistered());
  EXPECT_EQ(m_db->fileDependencyManager().entryCount(), 1);
}

TEST_F(FileDependencyHolderTest, EraseAndUneraseTakeAndGiveBackOneReference) {
  FileDependencyHolder other;  // a second owner of the same file, named the other way
  other.init(u"Acad:Image");
  other.changeFileName(u"Images\\A.PNG", m_db.get(), true);
  m_holder.changeFileName(u"images/a.png", m_db.get(), true);
  EXPECT_EQ(references(u"images/a.png"), 2);
  m_holder.unregisterEntry(true, m_db.get());
  EXPECT_FALSE(m_holder.isRegistered());
  EXPECT_EQ(references(u"images/a.png"), 1);
  m_holder.unregisterEntry(false, m_db.get());
  EXPECT_TRUE(m_holder.isRegistered());
  EXPECT_EQ(references(u"images/a.png"), 2);
  EXPECT_EQ(m_db->fileDependencyManager().referenceCount(u"Acad:Text", u"images/a.png"), 0);
}
