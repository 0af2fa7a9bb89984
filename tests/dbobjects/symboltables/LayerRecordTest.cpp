// Layers: the record's accessors (state bits, lineweight table, defaults resolved through the
// database, plot style by name), the traits and state bits handed to the graphics system,
// viewport overrides in the record's xrecords, the erase and rename rules, the layer table's
// audit, and the layer's file fields and round-trip data.
#include <vector>
#include "StylesTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// Records each trait the layer hands over, in order.
class RecordingLayerTraits : public OdGiLayerTraits {
 public:
  void setColor(const OdCmEntityColor& color) override {
    calls.push_back("color");
    m_color = color;
  }
  void setPlotStyleName(int kind, OdDbStub* id) override {
    calls.push_back("plotstyle");
    m_plotKind = kind;
    m_plotId = id;
  }
  void setLineType(OdDbStub* id) override {
    calls.push_back("linetype");
    m_linetype = id;
  }
  void setLineWeight(OdInt32 lineweight) override {
    calls.push_back("lineweight");
    m_lineweight = lineweight;
  }
  void setMaterial(OdDbStub* id) override {
    calls.push_back("material");
    m_material = id;
  }
  void setTransparency(OdUInt32 transparency) override {
    calls.push_back("transparency");
    m_transparency = transparency;
  }
  // The getters hand back the last value received. Material and transparency have no getter here,
  // so tests read those fields directly.
  OdCmEntityColor color() const override { return m_color; }
  OdInt32 lineweight() const override { return m_lineweight; }
  OdDbStub* lineType() const override { return m_linetype; }
  int plotStyleNameType() const override { return m_plotKind; }
  OdDbStub* plotStyleNameId() const override { return m_plotId; }

  // The list tells a trait that was set to null or zero from one that was not set, which the
  // fields below cannot do. Nothing clears it, so an exact comparison needs a fresh recorder.
  std::vector<std::string> calls;
  OdCmEntityColor m_color;
  int m_plotKind = 0;
  OdDbStub* m_plotId = nullptr;
  OdDbStub* m_linetype = nullptr;
  OdInt32 m_lineweight = 0;
  OdDbStub* m_material = nullptr;
  OdUInt32 m_transparency = 0;
};

// Gives each test its own database, held inside the base fixture's lifetime: it is made after the
// base set-up and released before the base tear-down.
class LayerTest : public StylesDbTest {
 protected:
  void SetUp() override {
    StylesDbTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    StylesDbTest::TearDown();
  }
  // The record is named before it joins the table and is returned still open for write, so tests
  // can go on changing it. The table pointer is dropped on return.
  OdDbLayerTableRecordPtr addLayer(const OdString& name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbLayerTable::cast(table.get())->add(layer.get());
    return layer;
  }
  // Stores an xrecord's data under `name` in the layer's extension dictionary.
  static void putXrecord(OdDbLayerTableRecord* layer, const OdString& name, OdResBuf* data) {
    // The call opens the named entry for write and makes the extension dictionary if the layer has
    // none. Setting the chain replaces what the xrecord held, so a second call under the same name
    // overrides the first.
    OdDbXrecordPtr xrecord;
    layer->xdictEntryForWrite(xrecord, name);
    xrecord->setFromRbChain(data);
  }
  OdDbLayerTableRecordPtr openLayer(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForWrite) {
    return OdDbLayerTableRecord::cast(id.openObject(mode).get());
  }
  OdDbDatabasePtr m_db;
};

// Returns only the state word; the recorder lives on the stack and its traits are dropped.
OdUInt32 drawBits(const OdDbLayerTableRecord* layer) {
  OdStaticRxObject<RecordingLayerTraits> traits;
  return layer->setAttributesForDraw(&traits);
}
}  // namespace

TEST_F(LayerTest, LayerRecordHandsSixTraitsInOrderWithStateBits) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Walls");
  layer->setColorIndex(3);
  layer->setLineweight(35);
  OdStaticRxObject<RecordingLayerTraits> traits;
  EXPECT_EQ(layer->setAttributesForDraw(&traits), 0x40000u);  // plottable only
  EXPECT_EQ(traits.calls, (std::vector<std::string>{"color", "plotstyle", "linetype", "lineweight", "material",
                                                    "transparency"}));
  EXPECT_EQ(traits.m_color.colorIndex(), 3);
  EXPECT_EQ(traits.m_plotKind, 3);
  // A database without a plot style dictionary is expected to hand over a null id; otherwise the
  // id must be the layer's own plot style.
  EXPECT_EQ(traits.m_plotId, m_db->idOfPlotStyleNameDictionary(false).isNull() ? nullptr : layer->plotStyleNameId().stub());
  EXPECT_EQ(traits.m_linetype, m_db->idOfContinuousLinetype().stub());
  EXPECT_EQ(traits.m_lineweight, 35);

  // Traits without a layer part get nothing.
  EXPECT_EQ(layer->setAttributesForDraw(nullptr), 0u);
}

TEST_F(LayerTest, LayerRecordStateBits) {
  OdDbLayerTableRecordPtr zero = openLayer(m_db->idOfLayerZero());
  // Layer "0" carries an extra bit, 0x8000, besides the plottable bit, which makes 0x48000.
  EXPECT_EQ(drawBits(zero.get()), 0x8000u | 0x40000u);

  OdDbLayerTableRecordPtr layer = addLayer(u"State");
  layer->setIsOff(true);  // what the off-layer list of the converter uses
  EXPECT_EQ(drawBits(layer.get()), 0x20000u | 0x40000u);
  layer->setIsOff(false);
  layer->setIsFrozen(true);
  layer->setIsLocked(true);
  layer->setIsPlottable(false);
  // Off has been cleared again, so 0x20000 is gone, and so is 0x40000 because the layer is no
  // longer plottable. Frozen and locked together leave 0x90000.
  EXPECT_EQ(drawBits(layer.get()), 0x10000u | 0x80000u);
}

TEST_F(LayerTest, LayerRecordDefpointsIsNeverPlottedWhateverItsFlag) {
  int n = 0;
  for (const OdChar* name : {u"Defpoints", u"DEFPOINTS", u"defPoints"}) {
    // This record is in no table, which shows that the rule works from the name alone and needs no
    // database.
    OdDbLayerTableRecordPtr loose = OdDbLayerTableRecord::createObject();
    loose->setName(name);
    EXPECT_FALSE(loose->isPlottable()) << stylesUtf8(name);
    OdDbLayerTableRecordPtr defpoints = addLayer(name);
    EXPECT_FALSE(defpoints->isPlottable());
    EXPECT_EQ(drawBits(defpoints.get()) & 0x40000u, 0u);
    // The three names differ only in case and would collide in the table. The counter gives the
    // endings A, B and C so that the new names do not collide either.
    defpoints->setName(OdString(u"Renamed") + OdString(OdChar(u'A' + n++), 1));  // frees the name
  }
  // The rule compares the whole name: one that merely begins with "Defpoints" follows its own
  // plottable flag.
  OdDbLayerTableRecordPtr layer = addLayer(u"Defpoints2");
  EXPECT_TRUE(layer->isPlottable());
  layer->setIsPlottable(false);
  EXPECT_FALSE(layer->isPlottable());
}

TEST_F(LayerTest, LayerRecordNewLayerResolvesItsDefaultsThroughTheDatabase) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Walls");
  EXPECT_FALSE(layer->isFrozen());
  EXPECT_FALSE(layer->isOff());
  EXPECT_FALSE(layer->isLocked());
  EXPECT_TRUE(layer->isPlottable());
  EXPECT_EQ(layer->lineweight(), -3);
  EXPECT_EQ(layer->furtherFlag(), 1);
  ASSERT_FALSE(m_db->idOfContinuousLinetype().isNull());
  // This getter comes before the check of m_linetypeId below, which reads the stored field
  // directly and so shows what the lookup left in the record.
  EXPECT_EQ(layer->linetypeObjectId(), m_db->idOfContinuousLinetype());
  // The linetype found is kept: a later change of the database's answer does not move it.
  EXPECT_EQ(static_cast<OdDbLayerTableRecordImpl*>(layer->impl())->m_linetypeId,
            m_db->idOfContinuousLinetype());
  // Nothing set a material, so the id comes from the "Global" entry of the database's material
  // dictionary.
  OdDbObjectId global = layer->materialId();
  ASSERT_FALSE(global.isNull());
  OdDbObjectPtr materials = m_db->idOfMaterialDictionary(false).openObject();
  EXPECT_EQ(global, OdDbDictionary::cast(materials.get())->getAt(u"Global"));
}

TEST_F(LayerTest, LayerRecordLineweightTableMapsEveryIndex) {
  // The samples sit around the edges of the table. Index 23 gives the weight 211, while 24 and 27
  // fall in a gap that gives 0. Indices 30 and 31 give the special values -2 and -3, and 32 and
  // 255 lie beyond the table and give -1.
  struct Case {
    unsigned index;
    int lineweight;
  } cases[] = {{0, 0},  {1, 5},   {7, 25},  {12, 53}, {18, 106}, {23, 211}, {24, 0},
               {27, 0}, {28, -1}, {29, -1}, {30, -2}, {31, -3},  {32, -1},  {255, -1}};
  for (const Case& c : cases) EXPECT_EQ(odDbLineweightOfIndex(c.index), c.lineweight) << c.index;
  OdDbLayerTableRecordPtr layer = addLayer(u"Thin");
  // The setter takes a table index but the getter answers with the weight, so 9 comes back as 35.
  layer->setLineweightIndex(9);
  EXPECT_EQ(layer->lineweight(), 35);
}

TEST_F(LayerTest, LayerRecordFrozenOffAndLockedAreSeparateBits) {
  OdDbLayerTableRecordPtr layer = addLayer(u"State");
  auto* record = static_cast<OdDbLayerTableRecordImpl*>(layer->impl());
  record->m_recordFlags = 1;  // frozen, as a file stores it
  EXPECT_TRUE(layer->isFrozen());
  EXPECT_FALSE(layer->isOff());
  EXPECT_TRUE(layer->isHiddenForDrawing());

  layer->setIsLocked(true);
  // Locking adds bit 4 to the frozen bit 1, giving 5, and unlocking must take away just that bit.
  // An assignment in place of a bit change would thaw the layer.
  EXPECT_EQ(record->m_recordFlags, 5);
  EXPECT_TRUE(layer->isLocked());
  layer->setIsLocked(false);
  EXPECT_EQ(record->m_recordFlags, 1);
  EXPECT_TRUE(layer->isFrozen());

  record->m_recordFlags = 0;
  EXPECT_FALSE(layer->isHiddenForDrawing());
  // With the flags at 0, off alone has to hide the layer from drawing, and it must not make the
  // layer read as frozen.
  layer->setIsOff(true);
  EXPECT_TRUE(layer->isOff());
  EXPECT_FALSE(layer->isFrozen());
  EXPECT_TRUE(layer->isHiddenForDrawing());
}

TEST_F(LayerTest, LayerRecordSignedColourIndexMarksOffLayers) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Blue");
  layer->setColorIndex(5);
  // The colour word has the colour method in its top byte, 0xC3 for an indexed colour, and the
  // index 5 in its low byte.
  EXPECT_EQ(layer->colorWord(), 0xC3000005u);
  EXPECT_EQ(layer->signedColorIndex(true), 5);
  layer->setIsOff(true);
  EXPECT_EQ(layer->signedColorIndex(true), -5);
  // The argument chooses whether the off state shows in the sign. Without it the same off layer
  // gives plain 5, so the stored colour itself has not changed.
  EXPECT_EQ(layer->signedColorIndex(false), 5);
}

TEST_F(LayerTest, LayerRecordAccessorsCheckTheOpenState) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Checked");
  // The id is taken before the release because the pointer is null afterwards. The writer has to
  // be let go before the record is opened again for read.
  OdDbObjectId id = layer->selfId();
  layer.release();
  OdDbObjectPtr reader = id.openObject(OdDb::kForRead);
  // The raw pointer stays valid because `reader` holds the object until the end of the test.
  OdDbLayerTableRecord* readOnly = OdDbLayerTableRecord::cast(reader.get()).get();
  EXPECT_FALSE(readOnly->isFrozen());
  // Setters refuse by throwing, so the helper turns an OdError into its code and gives eOk when
  // nothing is thrown.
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
  // The refused setter must have thrown before touching the record, so the layer still reads as
  // on.
  EXPECT_FALSE(readOnly->isOff());
}

TEST_F(LayerTest, LayerRecordPlotStyleByNameFindsOrMakesTheEntry) {
  OdDbLayerTableRecordPtr free = OdDbLayerTableRecord::createObject();
  // A record outside a database has no dictionary to search. The refusal comes back as a status,
  // unlike the accessors that throw.
  EXPECT_EQ(free->setPlotStyleName(OdString(u"Normal")), eNoDatabase);

  OdDbLayerTableRecordPtr layer = addLayer(u"Styled");
  ASSERT_FALSE(m_db->idOfPlotStyleNameDictionary(false).isNull());
  // Colour-dependent plot styles (PSTYLEMODE on) have no names to choose.
  OdDbDatabaseImpl::getImpl(m_db)->m_header.pstylemode = true;
  // The mode is checked before the name is looked up: the same call with the same name succeeds
  // once the mode is off again.
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Normal")), ePlotStyleInColorDependentMode);
  OdDbDatabaseImpl::getImpl(m_db)->m_header.pstylemode = false;
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Normal")), eOk);
  OdDbObjectId normal = layer->plotStyleNameId();
  ASSERT_FALSE(normal.isNull());
  EXPECT_EQ(stylesUtf8(layer->plotStyleName()), "Normal");

  // A new name gets an entry of its own, so the layer's id moves away from the one of "Normal".
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Heavy")), eOk);
  OdDbObjectId heavy = layer->plotStyleNameId();
  EXPECT_NE(heavy, normal);
  EXPECT_EQ(stylesUtf8(layer->plotStyleName()), "Heavy");
  EXPECT_EQ(layer->setPlotStyleName(OdString(u"Normal")), eOk);
  EXPECT_EQ(layer->plotStyleNameId(), normal);  // found again, not made twice
}

TEST_F(LayerTest, LayerRecordViewportColourOverrideIsFoundByTheViewportId) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Overridden");
  // Two viewports: any resident objects serve as their ids.
  OdDbObjectId first = addLayer(u"vp1")->selfId();
  OdDbObjectId second = addLayer(u"vp2")->selfId();
  OdDbObjectId third = addLayer(u"vp3")->selfId();

  OdResBufPtr data;
  // An entry is a run of three items: the tag in a 102, the viewport id in a 335 and the value.
  // The chain holds colour 1 for the first viewport, 4 for the third under a wrong tag, and 3 for
  // the second.
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(335, first));
  OdDbRoundTrip::append(data, OdResBuf::newRb(62, OdInt64(1)));
  // A tag in another letter case is not an entry.
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(u"{adsk_lyr_color_override")));
  OdDbRoundTrip::append(data, OdResBuf::newRb(335, third));
  OdDbRoundTrip::append(data, OdResBuf::newRb(62, OdInt64(4)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(335, second));
  OdDbRoundTrip::append(data, OdResBuf::newRb(62, OdInt64(3)));
  putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, data.get());

  OdResBufPtr firstColour = layer->viewportColorOverride(first);
  ASSERT_FALSE(firstColour.isNull());
  EXPECT_EQ(firstColour->restype(), 62);
  EXPECT_EQ(firstColour->getInt16(), 1);
  // The second viewport's entry lies behind the foreign one, so the search must step over items it
  // does not recognise instead of stopping there.
  OdResBufPtr secondColour = layer->viewportColorOverride(second);
  ASSERT_FALSE(secondColour.isNull());
  EXPECT_EQ(secondColour->getInt16(), 3);
  EXPECT_TRUE(layer->viewportColorOverride(third).isNull());
  // A null viewport id matches no entry and gives a null result, not the first entry found.
  EXPECT_TRUE(layer->viewportColorOverride(OdDbObjectId()).isNull());
  // Another property's xrecord is absent: no override.
  EXPECT_EQ(layer->viewportOverride(first, OdDbLayerOverride::kLinetypeXrecord,
                                    OdDbLayerOverride::kLinetypeTag),
            nullptr);
}

TEST_F(LayerTest, LayerRecordOverrideEntryWithoutValueOrWithBrokenIdIsSkipped) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Broken");
  EXPECT_TRUE(layer->viewportColorOverride(layer->selfId()).isNull());  // no dictionary

  OdDbObjectId viewport = addLayer(u"vp")->selfId();
  OdResBufPtr data;
  // A tag followed by a tag: the second one still opens the entry.
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(335, viewport));
  OdDbRoundTrip::append(data, OdResBuf::newRb(62, OdInt64(6)));
  putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, data.get());
  OdResBufPtr colour = layer->viewportColorOverride(viewport);
  ASSERT_FALSE(colour.isNull());
  EXPECT_EQ(colour->getInt16(), 6);

  // An entry cut off after its viewport id has no value: no override.
  OdResBufPtr cut;
  OdDbRoundTrip::append(cut, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(cut, OdResBuf::newRb(335, viewport));
  // Storing under the same name replaces the complete entry from above, so the cut one is all that
  // the search can find.
  putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, cut.get());
  EXPECT_TRUE(layer->viewportColorOverride(viewport).isNull());
}

TEST_F(LayerTest, LayerRecordViewportOverrideFoundByItsViewport) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Overridden");
  const OdDbObjectId first = addLayer(u"vp1")->selfId();
  const OdDbObjectId second = addLayer(u"vp2")->selfId();
  EXPECT_TRUE(layer->drawInWorld());  // no extension dictionary yet; the answer is kept

  OdResBufPtr data;
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(335, first));
  // The word splits into 0xC2 for a true colour, then 0x0A, 0x14 and 0x1E, that is red 10, green
  // 20 and blue 30. The cast to a signed 32-bit number makes it negative, as its top bit is set,
  // so the reader has to go back to the low 32 bits.
  OdDbRoundTrip::append(data, OdResBuf::newRb(90, OdInt64(OdInt32(0xC20A141E))));
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(u"}")));
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
  OdDbRoundTrip::append(data, OdResBuf::newRb(335, second));
  OdDbRoundTrip::append(data, OdResBuf::newRb(90, OdInt64(OdInt32(0xC3000005))));
  OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(u"}")));
  {
    // The block drops the xrecord pointer before the layer is asked about its overrides. The write
    // goes to the xrecord and not through a layer setter, which is why the layer's kept answer
    // does not change below.
    OdDbXrecordPtr xrecord;
    layer->xdictEntryForWrite(xrecord, OdDbLayerOverride::kColorXrecord);
    xrecord->setFromRbChain(data.get());
  }
  EXPECT_TRUE(layer->drawInWorld());  // cached answer

  bool found = false;
  OdCmColor colour = layer->colorForViewport(first, &found);
  EXPECT_TRUE(found);
  EXPECT_TRUE(colour.isByColor());
  EXPECT_EQ(colour.red(), 10);
  EXPECT_EQ(colour.blue(), 30);
  EXPECT_EQ(layer->colorForViewport(second).colorIndex(), 5);
  // Without a matching entry the layer's own colour, 7, is returned. `found` was true from the
  // first query, so this also shows that the call resets it.
  EXPECT_EQ(layer->colorForViewport(OdDbObjectId(), &found).colorIndex(), 7);
  EXPECT_FALSE(found);
  // Overrides are kept per property: the colour entry of this viewport must not count as a
  // lineweight override.
  EXPECT_EQ(layer->lineweightForViewport(first, &found), layer->lineweight());
  EXPECT_FALSE(found);
  EXPECT_TRUE(layer->hasOverridesForViewport(first));

  // Only the entries of the given viewport go; the second one's entry stays in the same xrecord
  // until its own removal.
  layer->removeViewportOverrides(first);
  EXPECT_FALSE(layer->hasOverridesForViewport(first));
  EXPECT_TRUE(layer->hasOverridesForViewport(second));
  EXPECT_FALSE(layer->drawInWorld());  // recomputed after the removal
  layer->removeViewportOverrides(second);
  EXPECT_FALSE(layer->hasOverridesForViewport(second));
  EXPECT_TRUE(layer->drawInWorld());  // the emptied xrecord is gone
}

TEST_F(LayerTest, LayerRecordViewportColourIn420ItemKeepsItsColourMethod) {
  // Drawings store the override colour as the raw colour word in a 420 item; only a word
  // without a method byte is a bare RGB.
  const struct Case {
    // The raw word as the drawing stores it, and the word the layer must return. A top byte of 0
    // means a bare RGB, so 0x00FF8000 gains the method byte 0xC2 while the other two pass
    // unchanged.
    OdUInt32 stored;
    OdUInt32 expected;
  } cases[] = {
      {0xC3000004u, 0xC3000004u},  // index 4 (cyan), not the RGB 0,0,4
      {0xC2FF8000u, 0xC2FF8000u},  // true colour orange
      {0x00FF8000u, 0xC2FF8000u},  // bare RGB
  };
  OdDbLayerTableRecordPtr layer = addLayer(u"Overridden");
  const OdDbObjectId viewport = addLayer(u"vp")->selfId();
  for (const Case& c : cases) {
    OdResBufPtr data;
    OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
    OdDbRoundTrip::append(data, OdResBuf::newRb(335, viewport));
    OdDbRoundTrip::append(data, OdResBuf::newRb(420, OdInt64(OdInt32(c.stored))));
    OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(u"}")));
    // Each round replaces the entry of the round before, so one layer and one viewport serve all
    // the cases.
    putXrecord(layer.get(), OdDbLayerOverride::kColorXrecord, data.get());
    bool found = false;
    EXPECT_EQ(layer->colorForViewport(viewport, &found).color(), c.expected)
        << std::hex << c.stored;
    EXPECT_TRUE(found);
  }
}

TEST_F(LayerTest, LayerRecordEraseAndRenameRules) {
  OdDbLayerTableRecordPtr zero = openLayer(m_db->idOfLayerZero());
  // Erasing layer "0" is refused with a status and leaves the record unmarked, whereas renaming it
  // throws.
  EXPECT_EQ(zero->setErasedState(true), eCannotBeErased);
  EXPECT_FALSE(zero->isMarkedErased());
  EXPECT_THROW(zero->setName(u"Zero"), OdError);
  // Setting the name it already has is not a rename, so this call must pass without throwing.
  zero->setName(u"0");

  OdDbLayerTableRecordPtr current = addLayer(u"Current");
  // Being the database's current layer is what protects this record; "Other" has the same set-up
  // without it and can be erased.
  m_db->setCLAYER(current->selfId());
  EXPECT_EQ(current->setErasedState(true), eCannotBeErased);
  OdDbLayerTableRecordPtr other = addLayer(u"Other");
  EXPECT_EQ(other->setErasedState(true), eOk);
}

TEST_F(LayerTest, LayerRecordDescriptionAndTransparency) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Described");
  layer->setDescription(u"Outer walls");
  EXPECT_EQ(stylesUtf8(layer->description()), "Outer walls");
  // The description is stored as xdata of this application. The text does not come directly after
  // the chain's head: an empty string stands between them, which a reader must step over.
  OdResBufPtr chain = layer->xdataForApplication(u"AcAecLayerStandard");
  ASSERT_FALSE(chain.isNull());
  ASSERT_NE(chain->next(), nullptr);
  EXPECT_EQ(stylesUtf8(chain->next()->getString()), "");  // the first 1000 stays empty

  EXPECT_EQ(layer->transparency(), 0u);
  layer->setTransparency(0x0200007F);
  EXPECT_EQ(layer->transparency(), 0x0200007Fu);

  OdDbLayerTableRecordPtr loose = OdDbLayerTableRecord::createObject();
  // A record that is in no database cannot store the description, and the setter reports that by
  // throwing.
  EXPECT_THROW(loose->setDescription(u"x"), OdError);
}

TEST_F(LayerTest, LayerTableAuditMovesOrCreatesLayerZero) {
  {
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbSymbolTableImpl* impl = OdDbSymbolTableImpl::getImpl(table.get());
    // The extra record makes sure that the last item is not layer "0" itself; otherwise the swap
    // below would change nothing and the audit would have nothing to report.
    addLayer(u"First");
    // Layer "0" ends up behind another record, as a damaged file could have it.
    std::swap(impl->m_items[0], impl->m_items.back());
    StylesAudit audit;
    table->auditObject(&audit);
    for (const std::string& line : audit.lines) SCOPED_TRACE(line);
    ASSERT_GE(audit.lines.size(), 1u);
    // The audit may report other things too, so only the lines with this beginning are counted.
    // There must be exactly one.
    EXPECT_EQ(std::count_if(audit.lines.begin(), audit.lines.end(),
                            [](const std::string& line) { return line.rfind("Layer 0 has invalid index ", 0) == 0; }),
              1);
    // The audit repairs as well as reports: layer "0" is back at the first place.
    EXPECT_EQ(impl->m_items[0], m_db->idOfLayerZero());
  }
}

// ---- file fields -----------------------------------------------------------------------------

TEST_F(LayerTest, LayerFieldsDwgFlagsByVersion) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Flags");
  // The two versions stand for the two layouts: separate bools up to version 21, and one 16-bit
  // flag word after that.
  for (int version : {21, 27}) {
    // A copy filer carries the layer's fields in the file's form of the version.
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, version, m_db.get());
    layer->writeDwgFields(filer.get());
    // Find the flag fields in the log and replace them.
    auto& items = const_cast<std::vector<OdDbDwgValueLog::Item>&>(filer->log().items());
    std::size_t at = 0;
    while (at < items.size() && items[at].kind != (version <= 21 ? OdDbDwgValueLog::Kind::kBool : OdDbDwgValueLog::Kind::kInt16)) ++at;
    if (version <= 21) {
      // The base's bools come first on a file filer of version 21: find the layer's four.
      at = items.size();
      // The match is overwritten each time, so the last run of four bools wins and those of the
      // base are passed by. The bound i + 3 keeps the look-ahead inside the list.
      for (std::size_t i = 0; i + 3 < items.size(); ++i) {
        if (items[i].kind == OdDbDwgValueLog::Kind::kBool && items[i + 1].kind == OdDbDwgValueLog::Kind::kBool &&
            items[i + 2].kind == OdDbDwgValueLog::Kind::kBool && items[i + 3].kind == OdDbDwgValueLog::Kind::kBool)
          at = i;
      }
      ASSERT_LT(at, items.size());
      items[at].value = OdInt64(1);
      items[at + 1].value = OdInt64(1);
      items[at + 2].value = OdInt64(0);
      items[at + 3].value = OdInt64(1);
    } else {
      // The last 16-bit value before the plot style id is the layer's flag word.
      std::size_t flags = items.size();
      for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].kind == OdDbDwgValueLog::Kind::kInt16 && items[i + 1].kind == OdDbDwgValueLog::Kind::kHardPointerId)
          flags = i;
      ASSERT_LT(flags, items.size());
      // 0x3F3 has bits 1 and 2 set for frozen and off, and bits 4 and 8 clear, so the layer is
      // neither VPDFLT nor locked. Bit 16 makes it plottable. The five bits above hold 31, the
      // lineweight index that stands for -3.
      items[flags].value = OdInt64(0x3F3);
    }
    filer->rewind();
    OdDbLayerTableRecordPtr read = addLayer(OdString(u"Read") + (version <= 21 ? u"21" : u"27"));
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    EXPECT_TRUE(read->isFrozen());
    EXPECT_TRUE(read->isOff());
    EXPECT_FALSE(read->isVPDFLT());
    EXPECT_EQ(read->isLocked(), version <= 21);
    if (version > 21) {
      EXPECT_TRUE(read->isPlottable());
      EXPECT_EQ(read->lineweight(), -3);
    }
  }
}

TEST_F(LayerTest, LayerFieldsDefpointsIsWrittenNotPlottable) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Defpoints");
  // The flag is set on purpose, so the cleared value in both files can only come from the layer's
  // name.
  layer->setIsPlottable(true);
  OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  layer->writeDwgFields(dwg.get());
  bool sawFlags = false;
  const auto& items = dwg->log().items();
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (items[i].kind == OdDbDwgValueLog::Kind::kInt16 && items[i + 1].kind == OdDbDwgValueLog::Kind::kHardPointerId) {
      // Bit 16 of the flag word is the plottable one. `sawFlags` guards the loop: without it the
      // test would pass if no flag word were found at all.
      EXPECT_EQ(std::get<OdInt64>(items[i].value) & 16, 0);
      sawFlags = true;
    }
  }
  EXPECT_TRUE(sawFlags);

  OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  layer->writeDxfFields(dxf.get());
  bool saw290 = false;
  for (const OdDbDxfGroup& group : dxf->groups())
    if (group.code == 290) saw290 = !std::get<bool>(group.value);
  EXPECT_TRUE(saw290);
}

TEST_F(LayerTest, LayerFieldsDxfColourSignAndRepair) {
  struct Case {
    OdInt16 written;
    OdInt16 index;
    bool off;
    bool warned;
  };
  // The sign carries the off state, so -5 reads as colour 5 on an off layer. 0 and 256 lie just
  // outside the valid indices 1 to 255 and are replaced by 7 with a warning.
  const Case cases[] = {{-5, 5, true, false}, {5, 5, false, false}, {0, 7, false, true}, {256, 7, false, true}};
  int n = 0;
  for (const Case& c : cases) {
    OdDbLayerTableRecordPtr layer = addLayer(OdString(u"Colour") + OdString(OdChar(u'A' + n++), 1));
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
    filer->add(100, OdString(u"AcDbLayerTableRecord"));
    filer->add(62, OdInt64(c.written));
    filer->add(6, OdString(u"CONTINUOUS"));
    // Warnings collect in the host across rounds. Without this, the one from the case 0 would
    // satisfy the check for 256 even if that gave none.
    m_host.warnings.clear();
    ASSERT_EQ(layer->readDxfFields(filer.get()), eOk);
    EXPECT_EQ(layer->color().colorIndex(), c.index) << c.written;
    EXPECT_EQ(layer->isOff(), c.off) << c.written;
    EXPECT_EQ(!m_host.warnings.empty(), c.warned) << c.written;
    // The linetype is found by name in any letter case.
    EXPECT_EQ(layer->linetypeId(), m_db->idOfContinuousLinetype());
  }
}

TEST_F(LayerTest, LayerFieldsDxfTrueColourWritesRgbWithoutName) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Rgb");
  OdCmColor colour;
  colour.assignRgb(10, 20, 30);
  layer->setColor(colour);
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 27, m_db.get());
  layer->writeDxfFields(filer.get());
  bool saw420 = false, saw430 = false;
  for (const OdDbDxfGroup& group : filer->groups()) {
    if (group.code == 420) {
      saw420 = true;
      // Group 420 holds the bare RGB number, here 660510, without the method byte that the colour
      // word has in memory.
      EXPECT_EQ(std::get<OdInt64>(group.value), 10 * 65536 + 20 * 256 + 30);
    }
    saw430 |= group.code == 430;
  }
  EXPECT_TRUE(saw420);
  EXPECT_FALSE(saw430);

  // Read back through the record's own reader: the true colour and the linetype survive.
  filer->rewind();
  OdDbLayerTableRecordPtr read = addLayer(u"RgbRead");
  ASSERT_EQ(read->readDxfFields(filer.get()), eOk);
  EXPECT_TRUE(read->color().isByColor());
  EXPECT_EQ(read->color().green(), 20);
  EXPECT_EQ(read->linetypeId(), m_db->idOfContinuousLinetype());
}

TEST_F(LayerTest, LayerRoundTripLineweightAndSystemLights) {
  OdDbLayerTableRecordPtr layer = addLayer(u"Kept");
  // Round-trip data is a name in a 102 followed by its value, here the lineweight as a table index
  // and not as a weight.
  OdResBufPtr data = OdResBuf::newRb(102, OdString(u"LINEWEIGHT"));
  data->setNext(OdResBuf::newRb(280, OdInt64(13)).get());
  OdDbRoundTrip::appendItems(layer.get(), data.get());
  OdDbLayerTableRecordImpl::getImpl(layer.get())->convertAfterLoad(layer.get(), 0, 21);
  EXPECT_EQ(layer->lineweight(), 60);  // index 13
  // The conversion takes the item out after using it. As nothing else was stored, the extension
  // dictionary goes too.
  EXPECT_TRUE(layer->xdictionaryId().isNull());

  OdDbLayerTableRecordPtr lights = addLayer(u"ADSK_SYSTEM_LIGHTS");
  // The state and description are set beforehand so that the checks below can show them being
  // cleared. The name alone is kept, with a star put in front.
  lights->setIsFrozen(true);
  lights->setIsLocked(true);
  lights->setDescription(u"Special layer for Autodesk lights, do not use");
  OdDbLayerTableRecordImpl::getImpl(lights.get())->convertAfterLoad(lights.get(), 0, 21);
  EXPECT_EQ(stylesUtf8(lights->getName()), "*ADSK_SYSTEM_LIGHTS");
  EXPECT_FALSE(lights->isFrozen());
  EXPECT_FALSE(lights->isLocked());
  EXPECT_TRUE(lights->description().isEmpty());

  // A value of the wrong group code is refused and the data stays.
  OdDbLayerTableRecordPtr broken = addLayer(u"Broken");
  OdResBufPtr bad = OdResBuf::newRb(102, OdString(u"PLOTBIT"));
  bad->setNext(OdResBuf::newRb(1, OdString(u"x")).get());
  OdDbRoundTrip::appendItems(broken.get(), bad.get());
  // The value has the string code 1, which does not fit this item, so the conversion throws before
  // removing it.
  EXPECT_THROW(OdDbLayerTableRecordImpl::getImpl(broken.get())->convertAfterLoad(broken.get(), 0, 21), OdError);
  EXPECT_FALSE(OdDbRoundTrip::readItems(broken.get()).isNull());
}
