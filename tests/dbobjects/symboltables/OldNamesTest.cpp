// Names for old file versions: the name and key conversions, the save half, and the restore
// that every read runs, through the in-memory filers.
#include <gtest/gtest.h>

#include "TablesTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdCodePage.h"

namespace {
using namespace OdDbOldNames;

// Its first 26 letters run through the alphabet once, so cutting at 26 and uppercasing gives
// exactly kFortyShort. The tests use the pair as a long name and its short form.
const OdString kForty(u"AbcdefghijKlmnopqrstUvwxyzabcdEfghijklmn");  // 40 letters
const OdString kFortyShort(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// One chain item reduced to its group code and text, so that a whole chain can be compared with a
// literal list in one EXPECT_EQ.
struct ItemText {
  int code;
  std::string text;
  bool operator==(const ItemText&) const = default;
};
// GoogleTest picks this operator up when it prints a mismatch, so a failing list shows as
// code:text pairs rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const ItemText& item) { return out << item.code << ":" << item.text; }

// Flattens a chain into values that no longer depend on it. Code 1070 is read as an integer and
// turned into decimal text; every other code is read as a string, so chains passed here may hold
// only those two kinds. A null chain gives an empty list.
std::vector<ItemText> texts(const OdResBuf* chain) {
  std::vector<ItemText> items;
  for (const OdResBuf* item = chain; item; item = item->next())
    items.push_back({item->restype(), item->restype() == 1070 ? std::to_string(item->getInt64()) : u8(item->getString())});
  return items;
}

// Gives each test a fresh database plus helpers that look at objects by id, so a name or xrecord
// is read again after every conversion or restore instead of from a pointer held across it.
class OldNamesTest : public TablesDbTest {
 protected:
  void SetUp() override {
    TablesDbTest::SetUp();
    m_db = newDatabase();
  }
  // The database goes before the base class tears down, the reverse of the order in SetUp.
  void TearDown() override {
    m_db.release();
    TablesDbTest::TearDown();
  }
  OdDbObjectId addLayer(const OdString& name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return openTable(m_db->idOfLayerTable())->add(layer.get());
  }
  std::string layerName(const OdDbObjectId& id) {
    return u8(OdDbLayerTableRecord::cast(id.openObject().get())->getName());
  }
  // The dictionary is entered in the named objects dictionary before it is returned, so callers
  // can take its selfId() at once and reopen it by id later.
  OdDbDictionaryPtr addDictionary(const OdString& key) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    OdDbObjectPtr root = m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    OdDbDictionary::cast(root.get())->setAt(key, dictionary.get());
    return dictionary;
  }
  // A file's view of the object: its fields written at `version` and read back in place, as a
  // save and a later read would leave it.
  void reloadThroughFiler(const OdDbObjectId& id, int version) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    object->writeDwgFields(filer.get());
    filer->rewind();
    // A fatal assertion in a helper leaves only the helper, so after a failed read the calling
    // test still runs on and may report further failures.
    ASSERT_EQ(object->readDwgFields(filer.get()), eOk);
  }
  // A null id stands for no saved names. The missing extension dictionary is caught first, because
  // there would be nothing to call getAt on.
  OdDbObjectId roundTripXrecordId(const OdDbObjectId& owner) {
    OdDbObjectPtr object = owner.openObject();
    OdDbObjectPtr xdict = object->xdictionaryId().openObject();
    if (xdict.isNull()) return OdDbObjectId();
    return OdDbDictionary::cast(xdict.get())->getAt(OdDbRoundTrip::kXrecordName);
  }
  // The temporary pointer returned by readItems lives until the full expression ends, so the chain
  // is still there while texts copies it.
  std::vector<ItemText> roundTripItems(const OdDbObjectId& owner) {
    return texts(OdDbRoundTrip::readItems(owner.openObject().get()).get());
  }
  OdDbDatabasePtr m_db;
};

TEST_F(OldNamesTest, OldNamesNameConversions) {
  const OdString xref(u"XrefBlock");
  const OdString longTail(u"Abcdefghijklmnopqrstuvwxyz0123456789");
  struct Case {
    OdString name;
    bool ownMark;
    const OdString* xrefBlock;
    bool xrefMark;
    std::string expected;
  };
  // Plain names are cut to 26 characters. With a bar the whole name may reach 31: "XREFBLOCK|"
  // takes 10 and leaves 21 for the tail, while a prefix cut to "XREF" takes 5 with its bar and
  // leaves room for 26. The prefix stays whole when the xref block's name is given without its
  // mark, or when it is as short as "AB".
  const Case cases[] = {
      {kForty, false, nullptr, false, u8(kFortyShort)},
      {kForty, true, nullptr, false, "ABCD"},                             // block of a long-named xref
      {u"Walls", false, nullptr, false, "WALLS"},
      {u"*Model_Space", false, nullptr, false, "*MODEL_SPACE"},           // leading "*" kept
      {u"a b.c*d$e-f_g", false, nullptr, false, "A_B_C_D$E-F_G"},
      {u"K\u4E2Dse", false, nullptr, false, "K_SE"},                      // not in the code page
      {u"|Lead", false, nullptr, false, "|LEAD"},                         // bar at 0: plain cut
      {OdString(u"AB|") + longTail, false, nullptr, false, "AB|ABCDEFGHIJKLMNOPQRSTUVWXYZ01"},
      {OdString(u"XrefBlock|") + longTail, false, &xref, false, "XREFBLOCK|ABCDEFGHIJKLMNOPQRSTU"},
      {OdString(u"XrefBlock|") + longTail, false, &xref, true, "XREF|ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {OdString(u"XrefBlock|") + longTail, false, nullptr, false, "XREF|ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
  };
  for (const Case& c : cases) {
    // Shortening runs first, then the old character rules, which uppercase the letters and put an
    // underscore for characters such as the space, the dot and an inner asterisk. The code page
    // matters because a character it lacks also becomes an underscore.
    const OdString converted = oldRulesName(shortenedName(c.name, c.ownMark, c.xrefBlock, c.xrefMark), CP_ANSI_1252);
    EXPECT_EQ(u8(converted), c.expected) << u8(c.name);
    EXPECT_LE(converted.length(), 31);
  }
}

TEST_F(OldNamesTest, OldNamesCounterAndUniqueCandidates) {
  // The counter is not plain base 36, since leading zeros count as distinct values. One digit
  // covers 0 to 35, two digits cover the next 1296 values from 36 to 1331, and 1332 starts again
  // at "000".
  const std::pair<OdUInt64, std::string> counters[] = {
      {0, "0"}, {9, "9"}, {10, "A"}, {35, "Z"}, {36, "00"}, {37, "01"}, {36 + 1295, "ZZ"}, {36 + 1296, "000"}};
  for (const auto& [n, text] : counters) EXPECT_EQ(u8(counterText(n)), text) << n;
  OdUInt64 past = 0;
  // Adds 36 + 36^2 + ... + 36^7, the number of texts with one to seven digits. The result is
  // therefore the first value that would need an eighth digit, and the value before it is the last
  // one accepted.
  for (OdUInt64 span = 36, i = 0; i < 7; ++i, span *= 36) past += span;
  EXPECT_EQ(u8(counterText(past - 1)), "ZZZZZZZ");
  EXPECT_EQ(codeOf([&] { counterText(past); }), eOutOfRange);

  // The counter is appended while the result fits in 26 characters; otherwise it takes the place
  // of as many trailing characters as it has, one for "0" and two for "1Z".
  EXPECT_EQ(u8(withCounter(u"SHORT", u"0")), "SHORT0");
  EXPECT_EQ(u8(withCounter(kFortyShort, u"0")), "ABCDEFGHIJKLMNOPQRSTUVWXY0");
  EXPECT_EQ(u8(withCounter(kFortyShort, u"1Z")), "ABCDEFGHIJKLMNOPQRSTUVWX1Z");

  // A 26-character name already taken: the counter replaces its last character.
  addLayer(kFortyShort);
  const OdDbObjectId id = addLayer(kForty);
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 21);
  EXPECT_EQ(layerName(id), "ABCDEFGHIJKLMNOPQRSTUVWXY0");
}

TEST_F(OldNamesTest, OldNamesDictionaryKeyPairs) {
  const OdString prefix(u"Averyveryverylongkeyprefix");  // 26
  // Each pair holds the old key first and the original second, in input order. "KEPT" already
  // obeys the old rules and yields no pair. Both long keys shorten to the same 26 characters, so
  // the second one gets the counter.
  const auto pairs = oldDictionaryKeyPairs(
      {u"KEPT", u"Layout1", prefix + u"OneMoreOneMore", prefix + u"TwoMoreTwoMore", u"with space"});
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& pair : pairs) got.emplace_back(u8(pair.first), u8(pair.second));
  const std::string upperPrefix = "AVERYVERYVERYLONGKEYPREFIX";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"LAYOUT1", "Layout1"},
      {upperPrefix, u8(prefix) + "OneMoreOneMore"},
      {upperPrefix.substr(0, 25) + "0", u8(prefix) + "TwoMoreTwoMore"},
      {"WITH_SPACE", "with space"}};
  EXPECT_EQ(got, expected);
}

TEST_F(OldNamesTest, OldNamesLayerRoundTripThroughFiler) {
  const OdDbObjectId longId = addLayer(kForty);
  const OdDbObjectId wallsId = addLayer(u"Walls");
  const OdDbObjectId keptId = addLayer(u"KEPT");
  // These sort after the short name and before the long one: the index must be rebuilt.
  const OdDbObjectId betweenId = addLayer(kFortyShort + u"0");
  for (const OdChar* tail : {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}) addLayer(kFortyShort + tail);
  {
    // Data the xrecord held before stays behind the names.
    OdDbObjectPtr walls = wallsId.openObject(OdDb::kForWrite);
    OdResBufPtr earlier = OdResBuf::newRb(1, OdString(u"earlier"));
    OdDbRoundTrip::appendItems(walls.get(), earlier.get());
  }
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 21);
  EXPECT_EQ(layerName(longId), u8(kFortyShort));
  EXPECT_EQ(layerName(wallsId), "WALLS");
  EXPECT_EQ(layerName(keptId), "KEPT");
  // Saved names are a 102 marker, then the converted name under code 1 and the original under code
  // 2.
  EXPECT_EQ(roundTripItems(longId), (std::vector<ItemText>{{102, "EXTNAMES"}, {1, u8(kFortyShort)}, {2, u8(kForty)}}));
  EXPECT_EQ(roundTripItems(wallsId),
            (std::vector<ItemText>{{102, "EXTNAMES"}, {1, "WALLS"}, {2, "Walls"}, {1, "earlier"}}));
  // A name that the conversion leaves unchanged has nothing to restore, so no xrecord is made for
  // it.
  EXPECT_TRUE(roundTripXrecordId(keptId).isNull());

  for (const OdDbObjectId& id : {longId, wallsId}) reloadThroughFiler(id, 21);
  // Reading the fields back does not bring the long name back by itself; that happens in the
  // restore step below.
  EXPECT_EQ(layerName(longId), u8(kFortyShort));

  OdDbOldNames::restoreDatabaseAfterLoad(m_db.get(), 21, nullptr);
  EXPECT_EQ(layerName(longId), u8(kForty));
  EXPECT_EQ(layerName(wallsId), "Walls");
  // The names' xrecord and the emptied extension dictionary are gone; other data stays.
  OdDbObjectPtr longLayer = longId.openObject();
  EXPECT_TRUE(longLayer->xdictionaryId().isNull());
  EXPECT_EQ(roundTripItems(wallsId), (std::vector<ItemText>{{1, "earlier"}}));
  // The table finds the records under their restored names.
  OdDbSymbolTablePtr layers = openTable(m_db->idOfLayerTable(), OdDb::kForRead);
  EXPECT_EQ(layers->getAt(kForty), longId);
  // Lookup ignores case, so "walls" finds the layer restored as "Walls".
  EXPECT_EQ(layers->getAt(u"walls"), wallsId);
  EXPECT_EQ(layers->getAt(kFortyShort + u"0"), betweenId);
  EXPECT_TRUE(layers->getAt(kFortyShort).isNull());
  EXPECT_TRUE(m_host.warnings.empty());
}

TEST_F(OldNamesTest, OldNamesWithoutSaveRoundTripOrForNewerFiles) {
  const OdDbObjectId newer = addLayer(kForty);
  // Version 23 leaves long names alone, whereas 21 converts them.
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 23);
  EXPECT_EQ(layerName(newer), u8(kForty));

  // With the setting at 0 the name is still shortened, but the original is not stored, so the
  // later restore has nothing to work from and the short name stays.
  m_host.setSAVEROUNDTRIP(0);
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 21);
  EXPECT_EQ(layerName(newer), u8(kFortyShort));
  EXPECT_TRUE(roundTripXrecordId(newer).isNull());
  OdDbOldNames::restoreDatabaseAfterLoad(m_db.get(), 21, nullptr);
  EXPECT_EQ(layerName(newer), u8(kFortyShort));

  // DXF and R12 saves convert too, but keep no names.
  m_host.setSAVEROUNDTRIP(1);
  const OdDbObjectId dxf = addLayer(u"Dxf Layer");
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDxf, 21);
  EXPECT_EQ(layerName(dxf), "DXF_LAYER");
  EXPECT_TRUE(roundTripXrecordId(dxf).isNull());
}

TEST_F(OldNamesTest, OldNamesDictionaryKeysAndHardOwnershipRoundTrip) {
  OdDbDictionaryPtr dictionary = addDictionary(u"OLDNAMES_TEST");
  const OdString prefix(u"Averyveryverylongkeyprefix");
  for (const OdString& key : {OdString(u"Layout1"), prefix + u"OneMoreOneMore", prefix + u"TwoMoreTwoMore"})
    dictionary->setAt(key, OdDbXrecord::createObject().get());
  dictionary->setTreatElementsAsHard(true);
  const OdDbObjectId id = dictionary->selfId();
  dictionary.release();

  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 19);
  {
    OdDbDictionaryPtr saved = OdDbDictionary::cast(id.openObject(OdDb::kForWrite).get());
    EXPECT_TRUE(saved->has(u"LAYOUT1"));
    EXPECT_EQ(u8(saved->nameAt(saved->getAt(u"LAYOUT1"))), "LAYOUT1");
    EXPECT_TRUE(saved->has(u"AVERYVERYVERYLONGKEYPREFI0"));
    EXPECT_EQ(texts(saved->xdataForApplication(u"ACAD").get()),
              (std::vector<ItemText>{{1001, "ACAD"}, {1000, "TREAT_AS_HARD"}, {1070, "1"}}));
    // A file of that version knows no ownership flag in the fields.
    saved->setTreatElementsAsHard(false);
  }
  // A second pass does not add the flag twice.
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 19);
  EXPECT_EQ(texts(OdDbDictionary::cast(id.openObject().get())->xdataForApplication(u"ACAD").get()).size(), 3u);
  reloadThroughFiler(id, 19);
  EXPECT_EQ(OdDbDictionary::cast(id.openObject().get())->numEntries(), 3u);

  OdDbOldNames::restoreDatabaseAfterLoad(m_db.get(), 19, nullptr);
  OdDbDictionaryPtr loaded = OdDbDictionary::cast(id.openObject().get());
  EXPECT_EQ(u8(loaded->nameAt(loaded->getAt(u"Layout1"))), "Layout1");
  EXPECT_TRUE(loaded->has(prefix + u"TwoMoreTwoMore"));
  EXPECT_EQ(loaded->numEntries(), 3u);
  EXPECT_TRUE(loaded->isTreatElementsAsHard());
  // Either outcome is accepted: no xdata at all, or just the 1001 item with the application name
  // left after the flag's two items are removed.
  EXPECT_TRUE(loaded->xdataForApplication(u"ACAD").isNull() ||
              texts(loaded->xdataForApplication(u"ACAD").get()).size() <= 1u);
  EXPECT_TRUE(loaded->xdictionaryId().isNull());
}

TEST_F(OldNamesTest, OldNamesMalformedDataIsReportedAndSkipped) {
  const OdDbObjectId broken = addLayer(u"BROKEN");
  const OdDbObjectId fine = addLayer(kForty);
  // The conversion runs before the damage is planted, so the good layer has valid saved names and
  // the broken items are not touched by the save half.
  convertDatabaseForSaveVersion(m_db.get(), OdDbRoundTrip::kDwg, 21);
  {
    OdDbObjectPtr layer = broken.openObject(OdDb::kForWrite);
    // The marker is followed by code 2 and then code 1, the reverse of the saved order. The
    // restore drops only the marker and leaves both items in place, as the check on roundTripItems
    // shows.
    OdResBufPtr items = OdResBuf::newRb(102, OdString(u"EXTNAMES"));
    OdDbRoundTrip::append(items, OdResBuf::newRb(2, OdString(u"Broken")));
    OdDbRoundTrip::append(items, OdResBuf::newRb(1, OdString(u"kept")));
    OdDbRoundTrip::replaceItems(layer.get(), items.get());
  }
  OdDbDictionaryPtr dictionary = addDictionary(u"OLDNAMES_BROKEN");
  const OdDbObjectId dictionaryId = dictionary->selfId();
  {
    OdResBufPtr xdata = OdResBuf::newRb(1001, OdString(u"ACAD"));
    // The flag's name comes without the 1070 value that should follow it, which makes the second
    // of the two expected audit lines.
    OdDbRoundTrip::append(xdata, OdResBuf::newRb(1000, OdString(u"TREAT_AS_HARD")));
    dictionary->setXData(xdata.get());
    dictionary.release();
  }

  // With an audit report: one line each, and the read goes on to the good record.
  TablesAudit audit;
  OdDbOldNames::restoreDatabaseAfterLoad(m_db.get(), 18, &audit);
  EXPECT_EQ(audit.lines.size(), 2u);
  EXPECT_EQ(layerName(broken), "BROKEN");
  EXPECT_EQ(layerName(fine), u8(kForty));
  EXPECT_EQ(roundTripItems(broken), (std::vector<ItemText>{{2, "Broken"}, {1, "kept"}}));
  EXPECT_TRUE(OdDbDictionary::cast(dictionaryId.openObject().get())->xdataForApplication(u"ACAD").isNull() ||
              texts(OdDbDictionary::cast(dictionaryId.openObject().get())->xdataForApplication(u"ACAD").get()).size() <= 1u);

  // Without one, the host is warned.
  {
    OdDbObjectPtr layer = broken.openObject(OdDb::kForWrite);
    // This time the converted name is present but the original is missing. Nothing remains after
    // the restore, so the xrecord goes too.
    OdResBufPtr items = OdResBuf::newRb(102, OdString(u"EXTNAMES"));
    OdDbRoundTrip::append(items, OdResBuf::newRb(1, OdString(u"BROKEN")));
    OdDbRoundTrip::replaceItems(layer.get(), items.get());
  }
  EXPECT_NO_THROW(OdDbOldNames::restoreDatabaseAfterLoad(m_db.get(), 21, nullptr));
  // Exactly one warning is expected, because the first restore already removed the dictionary's
  // incomplete flag and only the layer is still malformed.
  ASSERT_EQ(m_host.warnings.size(), 1u);
  EXPECT_NE(m_host.warnings[0].find("Invalid ResBuf"), std::string::npos) << m_host.warnings[0];
  EXPECT_TRUE(roundTripXrecordId(broken).isNull());
}
}  // namespace
