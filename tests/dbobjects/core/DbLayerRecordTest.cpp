// The layer record's accessors (state bits, lineweight table, defaults resolved through the
// database, plot style by name) and the lookup of per-viewport overrides in its xrecords.
#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbXrecord.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbLayerTable.h"
#include "db/tables/OdDbLayerTableRecord.h"
#include "db/tables/OdDbLinetypeTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {
// Tests the layer record mostly on layers that stand in the layer table of a fresh database,
// because the default linetype and material and the plot style names are found there. For the
// override tests, append() builds a chain of items and putXrecord() stores it in the layer's
// extension dictionary, where the lookup searches it for a viewport id. Tests that need a state as
// a file stores it write into the record behind the layer directly.
class DbLayerRecordTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    // The member would otherwise live until the fixture object is destroyed, which is after the
    // base class has been torn down.
    m_db.release();
    DbDatabaseTest::TearDown();
  }

  // A new layer of that name in the layer table, open for write.
  OdDbLayerTableRecordPtr addLayer(const OdString& name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    // The table pointer goes out of scope on return, while the layer stays open for write in the
    // caller's hands. A test that wants to open it in another mode has to release it first.
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbLayerTable::cast(table.get())->add(layer.get());
    return layer;
  }

  // Stores an xrecord's data under `name` in the layer's extension dictionary.
  static void putXrecord(OdDbLayerTableRecord* layer, const OdString& name, OdResBuf* data) {
    OdDbXrecordPtr xrecord;
    // A second call with the same name replaces the earlier data; the test of the cut-off entry
    // relies on this.
    layer->xdictEntryForWrite(xrecord, name);
    xrecord->setFromRbChain(data);
  }

  OdDbDatabasePtr m_db;
};

// Appends `item` to the chain that starts at `head` and answers it.
OdResBuf* append(OdResBufPtr& head, OdResBufPtr item) {
  // An empty chain has no last item to link to, so the item becomes the head itself. That is why
  // head comes in by reference.
  if (head.isNull()) {
    head = item;
    return head.get();
  }
  return head->last()->setNext(item.get());
}
}  // namespace

TEST_F(DbLayerRecordTest, NewLayerResolvesItsDefaultsThroughTheDatabase) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Walls");
  EXPECT_FALSE(layer->isFrozen());
  EXPECT_FALSE(layer->isOff());
  EXPECT_FALSE(layer->isLocked());
  EXPECT_TRUE(layer->isPlottable());
  EXPECT_EQ(layer->lineweight(), -3);
  EXPECT_EQ(layer->furtherFlag(), 1);
  // Rules out null first: two null ids would also be equal, and the next check would pass with
  // nothing resolved.
  ASSERT_FALSE(m_db->idOfContinuousLinetype().isNull());
  EXPECT_EQ(layer->linetypeObjectId(), m_db->idOfContinuousLinetype());
  // The linetype found is kept: a later change of the database's answer does not move it.
  EXPECT_EQ(static_cast<OdDbLayerTableRecordImpl*>(layer->impl())->m_linetypeId,
            m_db->idOfContinuousLinetype());
  // No material was set on the layer, so the id has to be that of the "Global" entry in the
  // database's material dictionary.
  OdDbObjectId global = layer->materialId();
  ASSERT_FALSE(global.isNull());
  OdDbObjectPtr materials = m_db->idOfMaterialDictionary(false).openObject();
  EXPECT_EQ(global, OdDbDictionary::cast(materials.get())->getAt(u"Global"));
}

// Plain weights end at index 23. Of the indices without a weight of their own, 24 and 27 read as
// 0, while 28 and those past 31 read as -1.
TEST_F(DbLayerRecordTest, LineweightTableMapsEveryIndex) {
  struct Case {
    unsigned index;
    int lineweight;
  } cases[] = {{0, 0},  {1, 5},   {7, 25},  {12, 53}, {18, 106}, {23, 211}, {24, 0},
               {27, 0}, {28, -1}, {29, -1}, {30, -2}, {31, -3},  {32, -1},  {255, -1}};
  for (const Case& c : cases) EXPECT_EQ(odDbLineweightOfIndex(c.index), c.lineweight) << c.index;
  OdDbLayerTableRecordPtr layer = addLayer(u"Thin");
  // Index 9 is not among the cases above; reading 35 through the layer shows that the accessor
  // goes through the table too.
  layer->setLineweightIndex(9);
  EXPECT_EQ(layer->lineweight(), 35);
}

// Frozen is bit 1 and locked is bit 4, so locking a frozen layer gives 1 + 4 = 5, and unlocking
// must take away just the 4. Either frozen or off is enough to hide a layer from drawing.
TEST_F(DbLayerRecordTest, FrozenOffAndLockedAreSeparateBits) {
  OdDbLayerTableRecordPtr layer = addLayer(u"State");
  auto* record = static_cast<OdDbLayerTableRecordImpl*>(layer->impl());
  record->m_recordFlags = 1;  // frozen, as a file stores it
  EXPECT_TRUE(layer->isFrozen());
  EXPECT_FALSE(layer->isOff());
  EXPECT_TRUE(layer->isHiddenForDrawing());

  layer->setIsLocked(true);
  EXPECT_EQ(record->m_recordFlags, 5);
  EXPECT_TRUE(layer->isLocked());
  layer->setIsLocked(false);
  EXPECT_EQ(record->m_recordFlags, 1);
  EXPECT_TRUE(layer->isFrozen());

  // Clears the frozen bit, so that the hidden state checked below can come from setIsOff() alone.
  record->m_recordFlags = 0;
  EXPECT_FALSE(layer->isHiddenForDrawing());
  layer->setIsOff(true);
  EXPECT_TRUE(layer->isOff());
  EXPECT_FALSE(layer->isFrozen());
  EXPECT_TRUE(layer->isHiddenForDrawing());
}

// With true, an off layer answers its index negated, 5 becoming -5; with false the sign stays
// positive whatever the state. The stored colour is the same in both cases.
TEST_F(DbLayerRecordTest, SignedColourIndexMarksOffLayers) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Blue");
  layer->setColorIndex(5);
  EXPECT_EQ(layer->colorWord(), 0xC3000005u);
  EXPECT_EQ(layer->signedColorIndex(true), 5);
  layer->setIsOff(true);
  EXPECT_EQ(layer->signedColorIndex(true), -5);
  EXPECT_EQ(layer->signedColorIndex(false), 5);
}

// The name is compared as a whole and without regard to letter case, so "Defpoints2" is an
// ordinary layer whose own flag decides. The three spellings are tried on records outside any
// database, which shows that the name is enough.
TEST_F(DbLayerRecordTest, DefpointsIsNeverPlottedWhateverItsFlag) {
  for (const OdChar* name : {u"Defpoints", u"DEFPOINTS", u"defPoints"}) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    EXPECT_FALSE(layer->isPlottable()) << utf8(name);
  }
  OdDbLayerTableRecordPtr layer = addLayer(u"Defpoints2");
  EXPECT_TRUE(layer->isPlottable());
  layer->setIsPlottable(false);
  EXPECT_FALSE(layer->isPlottable());
}

TEST_F(DbLayerRecordTest, AccessorsCheckTheOpenState) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Checked");
  OdDbObjectId id = layer->selfId();
  // addLayer() hands the layer back open for write, so it is closed here before the id is opened
  // for read.
  layer.release();
  OdDbObjectPtr reader = id.openObject(OdDb::kForRead);
  // A plain pointer, valid only while reader holds the object open.
  OdDbLayerTableRecord* readOnly = OdDbLayerTableRecord::cast(reader.get()).get();
  EXPECT_FALSE(readOnly->isFrozen());
  // Answers the code of a thrown OdError, or eOk if the action returns. Any other exception passes
  // through and fails the test.
  auto codeOf = [](auto action) {
    try {
      action();
    } catch (const OdError& error) {
      return error.code();
    }
    return eOk;
  };
  EXPECT_EQ(codeOf([&] { readOnly->setIsOff(true); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { readOnly->setIsLocked(true); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { readOnly->setMaterialId(OdDbObjectId()); }), eNotOpenForWrite);
  EXPECT_FALSE(readOnly->isOff());
}

// A name can be chosen only when the layer has a database and that database uses named plot
// styles; each missing condition has its own result code. After that, an unknown name gets a new
// entry and a known one gives the same id again.
TEST_F(DbLayerRecordTest, PlotStyleByNameFindsOrMakesTheEntry) {
  OdDbLayerTableRecordPtr free = OdDbLayerTableRecord::createObject();
  EXPECT_EQ(free->setPlotStyleName(OdString(u"Normal")), eNoDatabase);

  OdDbLayerTableRecordPtr layer = addLayer(u"Styled");
  ASSERT_FALSE(m_db->idOfPlotStyleNameDictionary(false).isNull());
  // Colour-dependent plot styles (PSTYLEMODE on) have no names to choose.
  OdDbDatabaseImpl::getImpl(m_db)->m_header.pstylemode = true;
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Normal")), ePlotStyleInColorDependentMode);
  // The mode has to be off again for the rest of the test, or each further choice would meet the
  // same refusal.
  OdDbDatabaseImpl::getImpl(m_db)->m_header.pstylemode = false;
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Normal")), eOk);
  OdDbObjectId normal = layer->plotStyleNameId();
  ASSERT_FALSE(normal.isNull());
  EXPECT_EQ(utf8(layer->plotStyleName()), "Normal");

  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Heavy")), eOk);
  OdDbObjectId heavy = layer->plotStyleNameId();
  EXPECT_NE(heavy, normal);
  EXPECT_EQ(utf8(layer->plotStyleName()), "Heavy");
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Normal")), eOk);
  EXPECT_EQ(layer->plotStyleNameId(), normal);  // found again, not made twice
}

// An entry is three items in a row: the tag (102), the viewport id (335) and the colour (62). The
// entry for the second viewport stands last, so the lookup has to pass both an entry for another
// viewport and a group that is no entry at all.
TEST_F(DbLayerRecordTest, ViewportColourOverrideIsFoundByTheViewportId) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Overridden");
  // Two viewports: any resident objects serve as their ids.
  OdDbObjectId first = addLayer(u"vp1")->selfId();
  OdDbObjectId second = addLayer(u"vp2")->selfId();
  OdDbObjectId third = addLayer(u"vp3")->selfId();

  OdResBufPtr data;
  append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  append(data, OdResBuf::newRb(335, first));
  append(data, OdResBuf::newRb(62, OdInt64(1)));
  // A tag in another letter case is not an entry.
  append(data, OdResBuf::newRb(102, OdString(u"{adsk_lyr_color_override")));
  append(data, OdResBuf::newRb(335, third));
  append(data, OdResBuf::newRb(62, OdInt64(4)));
  append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  append(data, OdResBuf::newRb(335, second));
  append(data, OdResBuf::newRb(62, OdInt64(3)));
  putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, data.get());

  // The answer is the value item of the entry, not its tag or id, so the caller reads the colour
  // straight from it.
  OdResBufPtr firstColour = layer->viewportColorOverride(first);
  ASSERT_FALSE(firstColour.isNull());
  EXPECT_EQ(firstColour->restype(), 62);
  EXPECT_EQ(firstColour->getInt16(), 1);
  OdResBufPtr secondColour = layer->viewportColorOverride(second);
  ASSERT_FALSE(secondColour.isNull());
  EXPECT_EQ(secondColour->getInt16(), 3);
  EXPECT_TRUE(layer->viewportColorOverride(third).isNull());
  EXPECT_TRUE(layer->viewportColorOverride(OdDbObjectId()).isNull());
  // Another property's xrecord is absent: no override.
  EXPECT_EQ(layer->viewportOverride(first, OdDbLayerOverride::kLinetypeXrecord,
                                    OdDbLayerOverride::kLinetypeTag),
            nullptr);
}

TEST_F(DbLayerRecordTest, OverrideEntryWithoutValueOrWithBrokenIdIsSkipped) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Broken");
  // The layer's own id serves as some valid id; with no extension dictionary there is nothing to
  // search.
  EXPECT_TRUE(layer->viewportColorOverride(layer->selfId()).isNull());  // no dictionary

  OdDbObjectId viewport = addLayer(u"vp")->selfId();
  OdResBufPtr data;
  // A tag followed by a tag: the second one still opens the entry.
  append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  // If the lookup took this second tag for the viewport id of the first and stepped past it, the
  // complete entry that follows would be lost.
  append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  append(data, OdResBuf::newRb(335, viewport));
  append(data, OdResBuf::newRb(62, OdInt64(6)));
  putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, data.get());
  OdResBufPtr colour = layer->viewportColorOverride(viewport);
  ASSERT_FALSE(colour.isNull());
  EXPECT_EQ(colour->getInt16(), 6);

  // An entry cut off after its viewport id has no value: no override.
  OdResBufPtr cut;
  append(cut, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  append(cut, OdResBuf::newRb(335, viewport));
  // Replaces the chain with colour 6 stored above. An answer of 6 below would mean that the old
  // data was still there.
  putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, cut.get());
  EXPECT_TRUE(layer->viewportColorOverride(viewport).isNull());
}
