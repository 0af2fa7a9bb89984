// Table styles and older versions: the cell styles parked in a cell style map for a save, merged
// back after the read, and the map's own DWG fields.
#include "StylesTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/styles/OdDbTableCellStyleMap.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"

namespace {
// Fixture whose m_style is the style under test. impl(), parkedMap() and listedForRecompose() all
// go through that member, so after another newStyle() call they answer for the newer style, and
// the earlier one merely stays in the database.
class TableStyleCellMapTest : public StylesDbTest {
 protected:
  void SetUp() override {
    StylesDbTest::SetUp();
    m_db = newDatabase();
    newStyle(u"Parked");
  }
  // A style with a user cell style "Mine" (id 101) after the three standard ones.
  void newStyle(const OdString& name) {
    // Steps run in this order because the defaults supply the three standard cell styles; the user
    // style pushed afterwards therefore lands at index 3, which the tests rely on when they expect
    // four styles in total.
    m_style = OdDbTableStyle::createObject();
    m_style->setDefaultsFromDatabase(m_db.get());
    m_style->addToDatabase(m_db.get(), name);
    OdTableCellStyleRecord mine;
    mine.cellStyleId = 101;
    mine.name = u"Mine";
    mine.content.textHeight = 2.5;
    impl()->m_cellStyles.push_back(mine);
  }
  void TearDown() override {
    // The style goes before the database that holds it, and both go before the base class takes
    // down what they run on.
    m_style.release();
    m_db.release();
    StylesDbTest::TearDown();
  }
  OdDbTableStyleImpl* impl() const { return OdDbTableStyleImpl::getImpl(m_style.get()); }
  // Looks the map up through the style's extension dictionary and answers null when that
  // dictionary is missing or erased, so a test can ask before a save, after it and after a
  // restore.
  OdDbCellStyleMapPtr parkedMap() const {
    if (m_style->xdictionaryId().isNullOrErased()) return OdDbCellStyleMapPtr();
    OdDbObjectPtr xdict = m_style->xdictionaryId().openObject();
    OdDbObjectPtr map =
        OdDbDictionary::cast(xdict.get())->openEntryByName(u"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP");
    return OdDbCellStyleMap::cast(map.get());
  }
  // Walks the recompose list for an object id (group 330) equal to the style's own id: the list
  // names the owner of the map, not the map itself. A missing list counts as not listed.
  bool listedForRecompose() const {
    OdDbObjectPtr root = m_db->idOfNamedObjectsDictionary().openObject();
    OdDbObjectPtr entry = OdDbDictionary::cast(root.get())->openEntryByName(u"ACDB_RECOMPOSE_DATA");
    OdDbXrecordPtr list = OdDbXrecord::cast(entry.get());
    if (list.isNull()) return false;
    for (OdResBufPtr item = list->rbChain(); !item.isNull(); item = item->next())
      if (item->restype() == 330 && item->getObjectId() == m_style->selfId()) return true;
    return false;
  }
  OdDbDatabasePtr m_db;
  OdDbTableStylePtr m_style;
};
}  // namespace

TEST_F(TableStyleCellMapTest, BlkWhatEachVersionParks) {
  struct Case {
    int format, version;
    bool xrecord, map;
  };
  int n = 0;
  // DWG 25 parks both an xrecord and a map, DWG 27 the map alone, DWG 29 nothing. DXF 29 still
  // parks the map, so the format counts as well as the version.
  for (const Case& c : {Case{OdDbRoundTrip::kDwg, 25, true, true}, Case{OdDbRoundTrip::kDwg, 27, false, true},
                        Case{OdDbRoundTrip::kDwg, 29, false, false}, Case{OdDbRoundTrip::kDxf, 29, false, true}}) {
    SCOPED_TRACE(c.version);
    // A fresh style per case, Style1 to Style4, keeps data parked by one case out of the checks of
    // the next.
    newStyle(OdString().format(u"Style%d", ++n));
    impl()->convertForSaveVersion(m_style.get(), c.format, c.version);
    EXPECT_EQ(!OdDbRoundTrip::readItems(m_style.get()).isNull(), c.xrecord);
    OdDbCellStyleMapPtr map = parkedMap();
    EXPECT_EQ(!map.isNull(), c.map);
    if (map) {
      EXPECT_EQ(map->cellStyles().size(), 4u);
      EXPECT_TRUE(listedForRecompose());
    }
    // Let go before the restore, which has to remove the map and the extension dictionary holding
    // it.
    map.release();
    impl()->restoreFromRoundTrip(m_style.get(), c.format, c.version);
    EXPECT_TRUE(m_style->xdictionaryId().isNullOrErased());
  }
}

TEST_F(TableStyleCellMapTest, BlkParkedCellStylesComeBackWithTheRowBasedText) {
  impl()->convertForSaveVersion(m_style.get(), OdDbRoundTrip::kDwg, 27);
  // What a read of the older file gives: the three row-based styles only, the title's height as
  // the file's row fields held it.
  impl()->m_cellStyles.resize(3);
  // Changed after the save conversion, so the map still holds the earlier height and name. The
  // checks below then show which side wins: the height 0.5 stays from the record, while the
  // emptied name is filled from the map.
  impl()->cellStyleAt(1).content.textHeight = 0.5;
  impl()->cellStyleAt(1).name = u"";
  impl()->restoreFromRoundTrip(m_style.get(), OdDbRoundTrip::kDwg, 27);

  ASSERT_EQ(impl()->m_cellStyles.size(), 4u);
  EXPECT_EQ(stylesUtf8(impl()->cellStyleAt(3).name), "Mine");
  EXPECT_EQ(impl()->cellStyleAt(3).content.textHeight, 2.5);
  EXPECT_EQ(stylesUtf8(impl()->cellStyleAt(1).name), "_TITLE");
  EXPECT_EQ(impl()->cellStyleAt(1).content.textHeight, 0.5);
  EXPECT_TRUE(m_style->xdictionaryId().isNullOrErased());
}

TEST_F(TableStyleCellMapTest, BlkAMapTheRecomposeListDoesNotNameStaysParked) {
  impl()->convertForSaveVersion(m_style.get(), OdDbRoundTrip::kDwg, 27);
  {
    OdDbObjectPtr root = m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    // Takes away the list that names the style but leaves the map in place, so the restore finds a
    // map it has no mandate to merge.
    OdDbDictionary::cast(root.get())->remove(u"ACDB_RECOMPOSE_DATA");
  }
  // With the list cut to three, "Mine" could return from the map alone; a size still at 3 shows
  // that nothing was merged.
  impl()->m_cellStyles.resize(3);
  impl()->restoreFromRoundTrip(m_style.get(), OdDbRoundTrip::kDwg, 27);
  EXPECT_EQ(impl()->m_cellStyles.size(), 3u);
  EXPECT_FALSE(parkedMap().isNull());
  // Without parked data the row-based margins are carried into the cell styles.
  EXPECT_EQ(impl()->cellStyleAt(1).flags, 0x8000);
}

TEST_F(TableStyleCellMapTest, BlkCellStyleMapDwgFields) {
  OdDbCellStyleMapPtr map = OdDbCellStyleMap::createObject();
  map->setCellStyles(impl()->m_cellStyles);
  for (OdDb::FilerType kind : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(kind, OdDb::kDHL_CURRENT, m_db.get());
    map->writeDwgFields(filer.get());
    // Reading has to start at the first field written, not at the end where writing stopped.
    filer->rewind();
    // A new, empty map for each filer kind, so the four styles checked can have come from the
    // filer alone.
    OdDbCellStyleMapPtr copy = OdDbCellStyleMap::createObject();
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
    const std::vector<OdTableCellStyleRecord> styles = copy->cellStyles();
    ASSERT_EQ(styles.size(), 4u);
    EXPECT_EQ(styles[3].cellStyleId, 101);
    EXPECT_EQ(stylesUtf8(styles[3].name), "Mine");
    EXPECT_EQ(styles[3].content.textHeight, 2.5);
  }
}
