// An entity's hyperlinks live in its "PE_URL" extended data: the layout they are written in,
// reading back (links with and without descriptions, flags, what a malformed chain leaves) and
// the collection's index rules.
#include <functional>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/OdDbHyperlinks.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

namespace {

struct HyperlinkItem {
  int code;
  const char16_t* text;  // null for the 1071 flag word
};

class HyperlinksTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    OdDbLinePtr line = OdDbLine::createObject();
    m_id = m_db->addObjectWithOwner(line.get(), m_db->idOfModelSpaceBlock());
    m_pe = OdDbEntityHyperlinkPE::cast(line.get());
  }
  void TearDown() override {
    m_pe.release();
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // The "PE_URL" items after the 1001.
  std::vector<std::pair<int, OdString>> items() {
    std::vector<std::pair<int, OdString>> out;
    OdResBufPtr chain = m_id.openObject()->xdataForApplication(u"PE_URL");
    for (const OdResBuf* rb = chain.isNull() ? nullptr : chain->next(); rb; rb = rb->next())
      out.emplace_back(rb->restype(), rb->getString());
    return out;
  }
  void setItems(std::initializer_list<HyperlinkItem> list) {
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"PE_URL"));
    OdResBuf* last = head.get();
    for (const HyperlinkItem& item : list)
      last = last->setNext(item.text ? OdResBuf::newRb(item.code, OdString(item.text)).get()
                                     : OdResBuf::newRb(item.code, OdInt64(7)).get());
    registerApp();
    m_id.openObject(OdDb::kForWrite)->setXData(head.get());
  }
  void registerApp() {
    OdDbHyperlinkCollectionPtr none = odDbNewHyperlinkCollection();
    m_pe->setHyperlinks(m_id.openObject(OdDb::kForWrite).get(), none.get());
  }
  OdDbHyperlinkCollectionPtr read(bool firstOnly = false) {
    return m_pe->hyperlinksOf(m_id.openObject().get(), firstOnly);
  }

  OdDbDatabasePtr m_db;
  OdDbObjectId m_id;
  OdDbEntityHyperlinkPEPtr m_pe;
};

TEST_F(HyperlinksTest, LinksAreWrittenInTheExtendedDataAndReadBack) {
  ASSERT_FALSE(m_pe.isNull());
  OdDbHyperlinkCollectionPtr links = odDbNewHyperlinkCollection();
  links->addTail(u"a", u"", u"s");  // no description: the sub-location is not written either
  links->addTail(u"b", u"d", u"s");
  links->addHead(u"c", u"e");
  m_pe->setHyperlinks(m_id.openObject(OdDb::kForWrite).get(), links.get());

  OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(m_db->idOfRegAppTable().openObject().get());
  EXPECT_TRUE(apps->has(OdString(u"PE_URL")));
  using Item = std::pair<int, OdString>;
  EXPECT_EQ(items(), (std::vector<Item>{{1000, u"c"}, {1002, u"{"}, {1000, u"e"}, {1002, u"}"},
                                        {1000, u"a"},
                                        {1000, u"b"}, {1002, u"{"}, {1000, u"d"}, {1000, u"s"},
                                        {1002, u"}"}}));
  OdDbHyperlinkCollectionPtr back = read();
  ASSERT_EQ(back->count(), 3);
  EXPECT_EQ(back->item(0)->displayString(), OdString(u"e"));
  EXPECT_EQ(back->item(1)->name(), OdString(u"a"));
  EXPECT_TRUE(back->item(1)->subLocation().isEmpty());
  EXPECT_EQ(back->item(2)->subLocation(), OdString(u"s"));
  EXPECT_EQ(m_pe->hyperlinkCountOf(m_id.openObject().get()), 3);
  EXPECT_EQ(read(true)->count(), 1);
  EXPECT_TRUE(m_pe->hasHyperlinkAlongPath(OdDbObjectIdArray{m_id}));
  EXPECT_EQ(m_pe->hyperlinkCountAlongPath(OdDbObjectIdArray{m_id, m_id}), 6);

  registerApp();  // an empty collection leaves only the application's name
  EXPECT_TRUE(items().empty());
  EXPECT_FALSE(m_pe->hasHyperlinkOf(m_id.openObject().get()));
}

TEST_F(HyperlinksTest, ReadingStopsQuietlyAtWhatIsNotALink) {
  // Braces with nothing inside: one link without a description.
  setItems({{1000, u"a"}, {1002, u"{"}, {1002, u"}"}});
  ASSERT_EQ(read()->count(), 1);
  EXPECT_TRUE(read()->item(0)->description().isEmpty());

  // A flag word inside a nested brace; the reading then stands on the last "}", so "b" is lost.
  setItems({{1000, u"a"}, {1002, u"{"}, {1000, u"d"}, {1000, u"s"}, {1002, u"{"}, {1071, nullptr},
            {1002, u"}"}, {1002, u"}"}, {1000, u"b"}});
  OdDbHyperlinkCollectionPtr links = read();
  ASSERT_EQ(links->count(), 1);
  EXPECT_EQ(links->item(0)->flags(), 7);
  EXPECT_EQ(links->item(0)->subLocation(), OdString(u"s"));

  // A chain cut inside a link keeps the links before it.
  setItems({{1000, u"a"}, {1000, u"b"}, {1002, u"{"}, {1000, u"d"}});
  EXPECT_EQ(read()->count(), 1);
  setItems({{1070, u"x"}});
  EXPECT_FALSE(m_pe->hasHyperlinkOf(m_id.openObject().get()));
}

TEST_F(HyperlinksTest, CollectionIndexRulesAndNonDatabaseObjects) {
  OdDbHyperlinkCollectionPtr links = odDbNewHyperlinkCollection();
  EXPECT_THROW(links->removeHead(), OdError);
  links->addTail(u"a", u"");
  links->addTail(u"b", u"");
  links->addAt(5, u"x", u"");  // past the end: nothing
  links->addAt(2, u"c", u"");  // at the end: appended
  links->addAt(1, u"d", u"");
  ASSERT_EQ(links->count(), 4);
  EXPECT_EQ(links->item(1)->name(), OdString(u"d"));
  EXPECT_EQ(links->item(3)->name(), OdString(u"c"));
  links->removeTail();
  links->removeAt(0);
  EXPECT_EQ(links->item(0)->name(), OdString(u"d"));
  EXPECT_THROW(links->item(2), OdError);
  EXPECT_THROW(m_pe->hyperlinksOf(links.get()), OdError);
}

}  // namespace
