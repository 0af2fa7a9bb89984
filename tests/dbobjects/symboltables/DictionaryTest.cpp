// Dictionaries: anonymous keys, replacing and removing entries, the DWG item list with emptied
// items, hard and soft entries in DXF, the dictionary with default and the placeholder.
#include "TablesTestSupport.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {
// Each test makes a fresh database, puts a resident dictionary into its named objects dictionary
// and fills it with placeholder objects. The results are then checked by key lookup, by iteration
// in a chosen order, or by the values recorded in a memory filer. For a round trip the same filer
// is written, rewound and read into a free-standing copy, and a DXF stream must first lose its
// common object part. The copies resolve ids because the filer is bound to the database that holds
// the entries.
class DictionaryTest : public TablesDbTest {
 protected:
  // A resident dictionary in the named objects dictionary, opened for write.
  OdDbDictionaryPtr newDictionary(OdDbDatabase* db, const OdChar* key, const OdChar* cls = u"AcDbDictionary") {
    // The root is open for write because setAt adds an entry to it. The new dictionary is then
    // opened again through the id that setAt returns, so callers get a writable pointer to a
    // database-resident object.
    OdDbDictionaryPtr root = OdDbDictionary::cast(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite).get());
    OdDbObjectPtr dict = OdDbObject::cast(odrxCreateObject(OdString(cls)).get());
    const OdDbObjectId id = root->setAt(key, dict.get());
    return OdDbDictionary::cast(id.openObject(OdDb::kForWrite).get());
  }
  static OdDbObjectPtr placeHolder() { return OdDbPlaceHolder::createObject(); }
  // Drops the object part (handle, reactors, owner) a free-standing object cannot take.
  static void dropObjectPart(OdDbMemoryDxfFiler* filer) {
    // Groups are removed from the front up to the first subclass marker, code 100. A stream
    // without a marker ends up empty, which the placeholder test meets with its newer version.
    auto& groups = filer->groups();
    while (!groups.empty() && groups.front().code != 100) groups.erase(groups.begin());
    filer->rewind();
  }
  static std::vector<std::string> keys(const OdDbDictionary* dict, int order) {
    std::vector<std::string> result;
    for (OdDbDictionaryIteratorPtr it = dict->makeIterator(order); !it->done(); it->next()) result.push_back(u8(it->name()));
    return result;
  }
};
}  // namespace

TEST_F(DictionaryTest, StarKeysBecomeNumberedAnonymousKeys) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr dict = newDictionary(db.get(), u"TEST");
  // A lone star, a star with text after it and an empty key all ask for an anonymous key. The text
  // after the star is dropped, so "*Whatever" becomes "*A2", numbered by insertion.
  dict->setAt(u"*", placeHolder().get());
  dict->setAt(u"*Whatever", placeHolder().get());
  dict->setAt(OdString(), placeHolder().get());
  EXPECT_EQ(keys(dict.get(), OdDbDictionary::kDictCollated), (std::vector<std::string>{"*A1", "*A2", "*A3"}));
  EXPECT_EQ(codeOf([&] { dict->setAt(u"x", nullptr); }), eNullEntityPointer);
}

TEST_F(DictionaryTest, ReplacingAnEntryErasesTheOldObjectAndKeepsItsPlace) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr dict = newDictionary(db.get(), u"TEST");
  const OdDbObjectId first = dict->setAt(u"B", placeHolder().get());
  dict->setAt(u"A", placeHolder().get());
  // Keys match without regard to case, so "b" hits the entry "B" at the first place. Only the
  // object changes: the stored spelling stays "B" and the collated order stays B, A, while the
  // sorted order gives A, B.
  const OdDbObjectId second = dict->setAt(u"b", placeHolder().get());
  EXPECT_TRUE(first.isErased());
  EXPECT_EQ(dict->getAt(u"B"), second);
  EXPECT_EQ(keys(dict.get(), OdDbDictionary::kDictCollated), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(keys(dict.get(), OdDbDictionary::kDictSorted), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DictionaryTest, RemovedEntriesKeepTheirPlaceInDwgUntilAFileIsRead) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr dict = newDictionary(db.get(), u"TEST");
  for (const OdChar* key : {u"One", u"Two", u"Three"}) dict->setAt(key, placeHolder().get());
  dict->remove(u"Two");
  EXPECT_EQ(dict->numEntries(), 2u);
  EXPECT_EQ(keys(dict.get(), OdDbDictionary::kDictCollated), (std::vector<std::string>{"One", "Three"}));

  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  dict->writeDwgFields(filer.get());
  filer->rewind();
  OdDbDictionaryPtr copy = OdDbDictionary::createObject();
  // The qualified call runs only the base class reader. That leaves the filer at the dictionary's
  // own first value, the item count, which is 3 because the place emptied by removing "Two" is
  // still written.
  copy->OdDbObject::readDwgFields(filer.get());
  EXPECT_EQ(filer->rdInt32(), 3);
  filer->rewind();
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  // The full read passes over the emptied item, so the copy has two entries although three items
  // were stored.
  EXPECT_EQ(copy->numEntries(), 2u);
  EXPECT_EQ(keys(copy.get(), OdDbDictionary::kDictSorted), (std::vector<std::string>{"One", "Three"}));
}

TEST_F(DictionaryTest, DxfWritesSoftEntriesAs350AndHardOnesAs360) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr soft = newDictionary(db.get(), u"SOFT");
  // This key is written with the hard code 360 even in a dictionary that owns softly, while
  // "Plain" gets 350. The expected pair therefore depends on the insertion order.
  soft->setAt(u"ACAD_SORTENTS", placeHolder().get());
  soft->setAt(u"Plain", placeHolder().get());
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  soft->writeDxfFields(filer.get());
  std::vector<int> codes = filer->codes();
  std::vector<int> entryCodes;
  // Group 3 holds an entry's key and the group after it the entry's id, so the following code
  // tells hard from soft. The bound i + 1 keeps that look-ahead inside the list.
  for (std::size_t i = 0; i + 1 < codes.size(); ++i)
    if (codes[i] == 3) entryCodes.push_back(codes[i + 1]);
  EXPECT_EQ(entryCodes, (std::vector<int>{360, 350}));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 280), 0);

  OdDbDictionaryPtr hard = newDictionary(db.get(), u"HARD");
  hard->setTreatElementsAsHard(true);
  hard->setAt(u"Plain", placeHolder().get());
  filer->clear();
  hard->writeDxfFields(filer.get());
  codes = filer->codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 280), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 360), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 350), 0);

  // Read back, the entries and the ownership come back.
  dropObjectPart(filer.get());
  OdDbDictionaryPtr copy = OdDbDictionary::createObject();
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_TRUE(copy->isTreatElementsAsHard());
  EXPECT_EQ(copy->getAt(u"PLAIN"), hard->getAt(u"Plain"));
}

TEST_F(DictionaryTest, RenamingAndLookupByIdFollowTheIndex) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr dict = newDictionary(db.get(), u"TEST");
  const OdDbObjectId a = dict->setAt(u"Alpha", placeHolder().get());
  dict->setAt(u"Beta", placeHolder().get());
  // The target "BETA" already exists as "Beta" when case is ignored, so the rename is refused and
  // "Alpha" stays available for the successful rename below.
  EXPECT_FALSE(dict->renameEntry(u"Alpha", u"BETA"));
  EXPECT_FALSE(dict->renameEntry(u"Missing", u"Gamma"));
  EXPECT_TRUE(dict->renameEntry(u"Alpha", u"Gamma"));
  EXPECT_EQ(u8(dict->nameAt(a)), "Gamma");
  OdResult status = eOk;
  EXPECT_TRUE(dict->findIdByName(u"Alpha", &status).isNull());
  EXPECT_EQ(status, eKeyNotFound);
}

TEST_F(DictionaryTest, DefaultIdTravelsAsAHardPointer) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr dict = newDictionary(db.get(), u"WITHDEFAULT", u"AcDbDictionaryWithDefault");
  const OdDbObjectId normal = dict->setAt(u"Normal", placeHolder().get());
  OdDbDictionaryWithDefault::cast(dict.get())->setDefaultId(normal);
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  dict->writeDwgFields(filer.get());
  // The default id is the last value written, after the inherited dictionary fields, so the end of
  // the log shows its reference kind.
  EXPECT_EQ(filer->log().items().back().kind, OdDbDwgValueLog::Kind::kHardPointerId);
  filer->rewind();
  OdDbDictionaryWithDefaultPtr copy = OdDbDictionaryWithDefault::createObject();
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  EXPECT_EQ(copy->defaultId(), normal);

  // A null default is written as a null 340 in DXF.
  OdDbDictionaryWithDefaultPtr empty = OdDbDictionaryWithDefault::createObject();
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  empty->writeDxfFields(dxf.get());
  ASSERT_EQ(dxf->groups().back().code, 340);
  EXPECT_TRUE(std::get<OdDbObjectId>(dxf->groups().back().value).isNull());
}

TEST_F(DictionaryTest, PlaceHolderSubclassMarkerOnlyForOldVersions) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDictionaryPtr dict = newDictionary(db.get(), u"TEST");
  OdDbObjectPtr holder = dict->getAt(OdString()).isNull() ? placeHolder() : OdDbObjectPtr();
  dict->setAt(u"Normal", holder.get());
  for (int version : {OdDb::vAC14, OdDb::vAC15}) {
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db.get());
    holder->writeDxfFields(filer.get());
    const auto codes = filer->codes();
    // The marker is written for vAC14 and left out for vAC15, so the counts are 1 and 0.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 100), version <= OdDb::vAC14 ? 1 : 0) << version;
    dropObjectPart(filer.get());
    OdDbObjectPtr copy = OdDbPlaceHolder::createObject();
    EXPECT_EQ(copy->readDxfFields(filer.get()), eOk);
    // The reader must consume the marker in the old form and also accept the empty stream of the
    // new one.
    EXPECT_TRUE(filer->atEOF());
  }
}
