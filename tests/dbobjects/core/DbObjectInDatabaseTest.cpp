// The object base inside a real database with its default content: extension dictionaries,
// extended data with registered applications, copies and the audit against the root dictionary.
#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {
OdDbObjectPtr newXrecord() { return OdDbObjectPtr(odrxCreateObject(OdString(u"AcDbXrecord")).get()); }

OdResBufPtr appChain(const char16_t* app, OdInt64 value) {
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(app));
  head->setNext(OdResBuf::newRb(1070, value).get());
  return head;
}
}  // namespace

TEST_F(DbDatabaseTest, ExtensionDictionaryAndItsEntries) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr object = newXrecord();
  ASSERT_TRUE(object);
  const OdDbObjectId id = db->addObjectWithOwner(object.get(), db->idOfNamedObjectsDictionary());
  EXPECT_TRUE(object->eraseEmptyExtensionDictionary());
  object->createExtensionDictionary();
  const OdDbObjectId xdict = object->xdictionaryId();
  ASSERT_FALSE(xdict.isNull());
  OdDbObjectPtr dictionary = xdict.openObject();
  EXPECT_EQ(dictionary->owningObjectId(), id);
  dictionary.release();

  OdDbXrecordPtr entry;
  object->xdictEntryForWrite(entry, OdString(u"MY_DATA"));
  ASSERT_TRUE(entry);
  const OdDbObjectId entryId = entry->selfId();
  entry.release();
  object->xdictEntryForWrite(entry, OdString(u"my_data"), 2);
  EXPECT_EQ(entry->selfId(), entryId);
  entry.release();
  EXPECT_FALSE(object->eraseEmptyExtensionDictionary());
}

TEST_F(DbDatabaseTest, ExtendedDataNeedsARegisteredApplication) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr object = newXrecord();
  db->addObjectWithOwner(object.get(), db->idOfNamedObjectsDictionary());
  object->setXData(appChain(u"ACAD", 5).get());
  OdResBufPtr back = object->xdataForApplication(OdString(u"acad"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->next()->getInt16(), 5);
  try {
    object->setXData(appChain(u"NOT_REGISTERED", 1).get());
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eRegappIdNotFound);
  }
  EXPECT_TRUE(db->addRegisteredApplication(OdString(u"NOT_REGISTERED")));
  object->setXData(appChain(u"NOT_REGISTERED", 1).get());

  // A copy through the in-memory filer carries the groups by application id.
  OdDbObjectPtr copy = newXrecord();
  db->addObjectWithOwner(copy.get(), db->idOfNamedObjectsDictionary());
  copy->duplicateContentsFrom(object.get());
  OdResBufPtr all = copy->xdataForApplication();
  ASSERT_TRUE(all);
  EXPECT_EQ(utf8(all->getString()), "ACAD");
  EXPECT_EQ(utf8(all->next()->next()->getString()), "NOT_REGISTERED");
}

TEST_F(DbDatabaseTest, AuditClearsAnExtensionDictionaryNamingTheRoot) {
  struct Count : OdDbAuditInfo {
    int lines = 0;
    void printError(const OdString&, const OdString&, const OdString&, const OdString&) override { ++lines; }
  } audit;
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr object = newXrecord();
  db->addObjectWithOwner(object.get(), db->idOfNamedObjectsDictionary());
  object->impl()->rareForWrite().m_xDictionaryId = db->idOfNamedObjectsDictionary();
  audit.setFixErrors(true);
  object->auditObject(&audit);
  EXPECT_EQ(audit.lines, 1);
  EXPECT_TRUE(object->impl()->rare().m_xDictionaryId.isNull());
}

// An emptied extension dictionary is erased; asking for one again gives a live dictionary,
// whether the erased one is still there to un-erase or gone for good.
TEST_F(DbDatabaseTest, ExtensionDictionaryComesBackAfterItWasErased) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr object = newXrecord();
  db->addObjectWithOwner(object.get(), db->idOfNamedObjectsDictionary());
  object->createExtensionDictionary();
  ASSERT_TRUE(object->eraseEmptyExtensionDictionary());
  ASSERT_TRUE(object->xdictionaryId().isErased());
  object->createExtensionDictionary();
  const OdDbObjectId xdict = object->xdictionaryId();
  ASSERT_FALSE(xdict.isNullOrErased());
  EXPECT_FALSE(xdict.openObject().isNull());
}

// A record keeps a database of its own only while its stub does not name it: free-standing, it
// holds the one it was given (and another database refuses it); added, it reads its stub's and
// holds nothing apart.
TEST_F(DbDatabaseTest, RecordDatabaseFollowsItsStubAndIsHeldApartOnlyWithoutOne) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDatabasePtr other = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbObjectImpl* record = OdDbObjectImpl::getImpl(line.get());
  EXPECT_EQ(record->database(), nullptr);
  line->setLayer(db->idOfLayerZero());
  EXPECT_EQ(record->database(), db.get());
  EXPECT_THROW(other->addObjectWithOwner(line.get(), other->idOfModelSpaceBlock()), OdError);
  db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());
  EXPECT_EQ(record->database(), db.get());
  EXPECT_EQ(record->rareIfAny(), nullptr);
  // Set apart from its stub's and back again.
  record->setDatabase(nullptr);
  EXPECT_EQ(record->database(), nullptr);
  record->setDatabase(db.get());
  EXPECT_EQ(record->database(), db.get());
  EXPECT_EQ(record->rareIfAny(), nullptr);
}
