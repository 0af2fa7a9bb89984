// Block indexes and filters: the index time stamp in DWG and DXF and its up-to-date test, how
// filters are kept in a block reference's "ACAD_FILTER" dictionary, the spatial index's data
// (carried through both formats; a broken DXF data block is refused), and the layer filter with
// the layer index that serves it through its iterator.
#include <algorithm>

#include "DbDatabaseTestSupport.h"
#include "db/core/index/OdDbIndex.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

namespace {

// Builds indexes and filters inside a new drawing, passes them through in-memory DWG and DXF
// filers, and compares what is read back with what was written. The base fixture makes
// database-resident objects, layers and filers. The layer index fixture derived from it adds a
// filled index whose entries lead through id buffers to member ids. Several tests edit the
// recorded groups or write fields by hand to reach input that the classes' own writers would not
// produce. A memory filer has to be rewound between writing and reading.
class IndexFilterTest : public DbNewDatabaseTest {
 protected:
  // The object is owned by the named objects dictionary, which gives it an id and a database. The
  // up-to-date test needs the database, as it compares the stamp with the drawing's own update
  // time.
  template <class T>
  OdSmartPtr<T> resident() {
    OdSmartPtr<T> object = T::createObject();
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    return object;
  }
  // The name is set before the record joins the table, since a symbol table finds its records by
  // name.
  void addLayer(const OdString& name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbSymbolTable::cast(table.get())->add(layer.get());
  }
  OdSmartPtr<OdDbMemoryDxfFiler> dxfFiler() {
    return OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  }
};

TEST_F(IndexFilterTest, TimeStampFilesAndUpToDate) {
  OdDbSpatialIndexPtr free = OdDbSpatialIndex::createObject();
  EXPECT_FALSE(free->isUptoDate());
  // The qualified call skips virtual dispatch and reaches the base class's own version, which
  // refuses with an error.
  EXPECT_EQ(codeOf([&] { free->OdDbIndex::newIterator(nullptr); }), eNotApplicable);

  OdDbSpatialIndexPtr index = resident<OdDbSpatialIndex>();
  EXPECT_EQ(index->lastUpdatedDay(), 0u);
  EXPECT_FALSE(index->isUptoDate());  // a new drawing was updated after day 0
  // One whole day past the drawing's last update is later than it at whatever time of day the test
  // runs.
  index->setLastUpdated(m_db->getTDUPDATE().julianDay() + 1, 0);
  EXPECT_TRUE(index->isUptoDate());

  // DXF: the Julian form, day plus fraction; a negative stamp is ignored.
  auto dxf = dxfFiler();
  index->setLastUpdated(0, 0);
  index->writeDxfFields(dxf.get());
  // The iterator points into the filer's own groups, so the loop below can change the stamp in
  // place and read the same stream again.
  auto stamp = std::find_if(dxf->groups().begin(), dxf->groups().end(),
                            [](const OdDbDxfGroup& g) { return g.code == 40; });
  ASSERT_NE(stamp, dxf->groups().end());
  EXPECT_EQ(std::get<double>(stamp->value), 0.0);
  for (const double julian : {2451545.5, -3.0}) {
    stamp->value = julian;
    dxf->rewind();
    OdDbSpatialIndexPtr read = resident<OdDbSpatialIndex>();
    // The preset 7 and 7 tell an ignored stamp from one read as zero. For 2451545.5 the half day
    // gives 0.5 * 86400000 = 43200000 ms, while -3.0 leaves both sevens standing.
    read->setLastUpdated(7, 7);
    ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
    EXPECT_EQ(read->lastUpdatedDay(), julian < 0 ? 7u : 2451545u);
    EXPECT_EQ(read->lastUpdatedMsec(), julian < 0 ? 7u : 43200000u);
  }

  // DWG: milliseconds past one day read as the last millisecond of the day.
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
  // Only the part common to database objects is written by the class. The stamp follows by hand as
  // day and milliseconds, so that 90000000, more than the 86400000 of a day, can get into the
  // stream.
  index->OdDbObject::writeDwgFields(dwg.get());
  dwg->wrInt32(2451545);
  dwg->wrInt32(90000000);
  dwg->rewind();
  OdDbIndexPtr read = resident<OdDbLayerIndex>();
  // The qualified call reads just the fields of the index base class. The layer index's own reader
  // would go on to look for entries this stream does not hold.
  ASSERT_EQ(read->OdDbIndex::readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(read->lastUpdatedMsec(), 86399999u);
}

TEST_F(IndexFilterTest, FiltersGoUnderSpatialOrNewAnonymousNames) {
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  m_db->addObjectWithOwner(reference.get(), m_db->idOfNamedObjectsDictionary());
  OdDbSpatialFilterPtr firstClip = OdDbSpatialFilter::createObject();
  OdDbSpatialFilterPtr secondClip = OdDbSpatialFilter::createObject();
  OdDbLayerFilterPtr firstLayers = OdDbLayerFilter::createObject();
  OdDbLayerFilterPtr secondLayers = OdDbLayerFilter::createObject();
  // The two clips go in first and last, with the layer filters between them, so the second clip
  // meets a name already in use.
  for (OdDbFilter* filter : {static_cast<OdDbFilter*>(firstClip.get()),
                             static_cast<OdDbFilter*>(firstLayers.get()),
                             static_cast<OdDbFilter*>(secondLayers.get()),
                             static_cast<OdDbFilter*>(secondClip.get())})
    odAddFilterToBlockReference(reference.get(), filter);

  OdDbObjectPtr xdict =
      reference->xdictionaryId().openObject();
  OdDbObjectPtr filters = OdDbDictionary::cast(xdict.get())->getAt(u"ACAD_FILTER").openObject();
  ASSERT_FALSE(filters.isNull());
  const OdDbDictionary* dictionary = OdDbDictionary::cast(filters.get());
  // Four filters leave three entries: the second clip takes over SPATIAL from the first, while the
  // two layer filters get a name each.
  EXPECT_EQ(dictionary->numEntries(), 3u);
  EXPECT_EQ(dictionary->getAt(u"SPATIAL"), secondClip->selfId());
  const OdString firstName = dictionary->nameOfId(firstLayers->selfId());
  const OdString secondName = dictionary->nameOfId(secondLayers->selfId());
  EXPECT_EQ(firstName.left(2), OdString(u"*A"));
  EXPECT_EQ(secondName.left(2), OdString(u"*A"));
  EXPECT_NE(firstName, secondName);
}

TEST_F(IndexFilterTest, SpatialIndexCarriesItsDataAndRefusesABrokenDxfBlock) {
  OdDbSpatialIndexPtr index = resident<OdDbSpatialIndex>();
  OdDbSpatialIndexImpl* impl = OdDbSpatialIndexImpl::getImpl(index.get());
  impl->m_bounds[0] = -1.5;
  impl->m_bounds[5] = 9.0;
  impl->m_indexData = {1, 2, 3, 250};
  impl->m_entityIds = std::vector<OdDbObjectId>{index->selfId(), m_db->idOfLayerTable()};

  // An in-memory copy keeps every field.
  auto copy = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
  index->writeDwgFields(copy.get());
  copy->rewind();
  OdDbSpatialIndexPtr copied = resident<OdDbSpatialIndex>();
  ASSERT_EQ(copied->readDwgFields(copy.get()), eOk);
  const OdDbSpatialIndexImpl* copiedImpl = OdDbSpatialIndexImpl::getImpl(copied.get());
  EXPECT_EQ(copiedImpl->m_indexData, impl->m_indexData);
  EXPECT_EQ(copiedImpl->m_entityIds, impl->m_entityIds);
  EXPECT_EQ(copiedImpl->m_bounds[5], 9.0);

  auto dxf = dxfFiler();
  index->writeDxfFields(dxf.get());
  // Kept as a copy, because each case below changes the filer's groups and has to start from the
  // full set.
  std::vector<OdDbDxfGroup> groups = dxf->groups();
  struct Case {
    const char* what;
    int insertBeforeEnd;  // group code put in before the end marker, 0 for none
    bool dropEnd;
    OdResult expected;
  };
  for (const Case& c : {Case{"as written", 0, false, eOk},
                        Case{"chunks up to the boundary", 0, true, eOk},
                        Case{"a stray group among the chunks", 70, false, eBadDxfSequence}}) {
    SCOPED_TRACE(c.what);
    dxf->groups() = groups;
    // The end marker is the last group, so inserting at end() - 1 puts the stray group after the
    // data chunks and still inside the block.
    if (c.insertBeforeEnd) dxf->groups().insert(dxf->groups().end() - 1, {c.insertBeforeEnd, OdInt64(1)});
    if (c.dropEnd) dxf->groups().pop_back();
    dxf->rewind();
    OdDbSpatialIndexPtr read = resident<OdDbSpatialIndex>();
    EXPECT_EQ(read->readDxfFields(dxf.get()), c.expected);
    // For a refused block only the result code is checked; what the object holds after the failure
    // is left open.
    if (c.expected != eOk) continue;
    const OdDbSpatialIndexImpl* readImpl = OdDbSpatialIndexImpl::getImpl(read.get());
    EXPECT_EQ(readImpl->m_indexData, impl->m_indexData);
    EXPECT_EQ(readImpl->m_entityIds, impl->m_entityIds);
    EXPECT_EQ(readImpl->m_bounds[0], -1.5);
  }
}

class LayerIndexTest : public IndexFilterTest {
 protected:
  // Leaves ids as two members of WALLS followed by one of DOORS. The layer "Doors" and its entry
  // differ in case on purpose, and "Unlisted" is a layer without an entry. The stamp lies ahead of
  // the drawing's update time, because an index that is out of date gives no iterator.
  void SetUp() override {
    IndexFilterTest::SetUp();
    addLayer(u"WALLS");
    addLayer(u"Doors");
    addLayer(u"Unlisted");
    index = resident<OdDbLayerIndex>();
    index->setLastUpdated(m_db->getTDUPDATE().julianDay() + 1, 0);
    for (const auto& [name, count] : {std::pair{u"WALLS", 2}, std::pair{u"DOORS", 1}}) {
      OdDbIdBufferPtr buffer = OdDbIdBuffer::createObject();
      const OdDbObjectId bufferId = m_db->addObjectWithOwner(buffer.get(), index->selfId());
      for (int i = 0; i < count; ++i) {
        // Empty id buffers serve as the members; only their ids matter to the index.
        OdDbIdBufferPtr member = OdDbIdBuffer::createObject();
        ids.push_back(m_db->addObjectWithOwner(member.get()));
        buffer->appendId(ids.back());
      }
      index->addEntry({OdString(name), count, bufferId});
    }
  }
  // The index pointer is a fixture field and would hold its object until the fixture is destroyed,
  // which comes after the base class's TearDown, so it is let go first.
  void TearDown() override {
    index.release();
    IndexFilterTest::TearDown();
  }
  // Names are added in the order given, and that is the order in which the iterator visits the
  // layers.
  OdDbLayerFilterPtr filterOf(std::initializer_list<const char16_t*> names) {
    OdDbLayerFilterPtr filter = resident<OdDbLayerFilter>();
    for (const char16_t* name : names) filter->add(name);
    return filter;
  }
  OdDbLayerIndexPtr index;
  std::vector<OdDbObjectId> ids;
};

TEST_F(LayerIndexTest, IteratorWalksTheFilterLayersInOrderMatchingNamesWithoutCase) {
  // The filter's pointer ends with this statement, so the iterator is used below without the test
  // holding the filter.
  OdDbFilteredBlockIteratorPtr it = index->newIterator(filterOf({u"walls", u"doors"}).get());
  ASSERT_FALSE(it.isNull());
  it->start();
  EXPECT_EQ(it->id(), ids[0]);
  EXPECT_EQ(it->next(), ids[1]);
  EXPECT_EQ(it->next(), ids[2]);
  // Past the third id both next() and id() give null, yet a seek from there still finds a member.
  EXPECT_TRUE(it->next().isNull());
  EXPECT_TRUE(it->id().isNull());
  EXPECT_TRUE(it->seek(ids[2]));
  EXPECT_EQ(it->id(), ids[2]);
  EXPECT_FALSE(it->seek(m_db->idOfLayerTable()));

  EXPECT_TRUE(index->newIterator(nullptr).isNull());
  EXPECT_EQ(codeOf([&] { index->newIterator(OdDbSpatialFilter::createObject().get()); }),
            eNotThatKindOfClass);
  // A layer the drawing lacks makes the filter invalid; one the index lacks fails to open.
  OdDbLayerFilterPtr missing = filterOf({u"WALLS", u"Roof"});
  EXPECT_FALSE(missing->isValid());
  EXPECT_TRUE(index->newIterator(missing.get()).isNull());
  // "Unlisted" exists in the drawing, so the filter is valid and the failure comes from the index
  // having no entry for it.
  EXPECT_NE(codeOf([&] { index->newIterator(filterOf({u"Unlisted"}).get()); }), eOk);
  EXPECT_TRUE(filterOf({})->isValid());
  // Day 0 puts the stamp behind the drawing's update, so even a filter that would be served gets a
  // null iterator.
  index->setLastUpdated(0, 0);
  EXPECT_TRUE(index->newIterator(filterOf({u"WALLS"}).get()).isNull());
}

TEST_F(LayerIndexTest, FieldsByFilerKindAndDxfAppends) {
  auto file = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  auto undo = OdDbMemoryDwgFiler::createObject(OdDb::kUndoFiler, OdDb::vAC32, m_db.get());
  for (auto* filer : {file.get(), undo.get()}) {
    index->writeDwgFields(filer);
    filer->rewind();
    OdDbLayerIndexPtr read = resident<OdDbLayerIndex>();
    ASSERT_EQ(read->readDwgFields(filer), eOk);
    // Entries travel through a file filer only; by way of the undo filer the index reads back with
    // none.
    EXPECT_EQ(read->entries().size(), filer == file.get() ? 2u : 0u);
    if (filer == file.get()) {
      EXPECT_EQ(read->idBufferForLayer(u"doors"), index->idBufferForLayer(u"DOORS"));
    }
  }

  auto dxf = dxfFiler();
  index->writeDxfFields(dxf.get());
  OdDbLayerIndexPtr read = resident<OdDbLayerIndex>();
  // The same groups are read twice into one index. Each pass appends its two entries, so there are
  // four, and entry 3 is the DOORS of the second pass.
  for (int pass = 0; pass < 2; ++pass) {
    dxf->rewind();
    ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
  }
  ASSERT_EQ(read->entries().size(), 4u);
  EXPECT_EQ(read->entries()[3].layerName, OdString(u"DOORS"));
  EXPECT_EQ(read->entries()[3].idCount, 1);

  // The layer filter: DXF names append after those already there; DWG replaces.
  OdDbLayerFilterPtr filter = filterOf({u"A", u"B"});
  // Drops the index's groups, so that the filter's are all the next read meets.
  dxf->clear();
  filter->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbLayerFilterPtr filterRead = filterOf({u"Z"});
  ASSERT_EQ(filterRead->readDxfFields(dxf.get()), eOk);
  // The Z already there plus A and B make three, with Z still first, so 3 is the first index out
  // of range.
  EXPECT_EQ(filterRead->layerCount(), 3);
  EXPECT_EQ(filterRead->layerAt(0), OdString(u"Z"));
  EXPECT_EQ(codeOf([&] { filterRead->layerAt(3); }), eInvalidIndex);
  // A fresh filer, since the earlier one still holds the layer index's fields.
  file = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  filter->writeDwgFields(file.get());
  file->rewind();
  ASSERT_EQ(filterRead->readDwgFields(file.get()), eOk);
  // The three names give way to the two in the stream, so B is now at index 1.
  EXPECT_EQ(filterRead->layerCount(), 2);
  EXPECT_EQ(filterRead->layerAt(1), OdString(u"B"));
  EXPECT_EQ(filter->indexClass(), OdDbLayerIndex::desc());
}

}  // namespace
