// The drawing context bound to a database: its answers without a database, binding and the
// database's destruction, the option bits, and the plot styles it hands to the pipeline.
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "platform/kernel/OdError.h"
#include "tests/support/HeaderVariable.h"

namespace {

using DrawContextTest = DbGraphicsTest;

// Serves both a context that was never bound and one whose database has been destroyed, so a value
// changed here has to hold in both states.
void expectNoDatabaseAnswers(const OdGiContextForDbDatabase& context) {
  EXPECT_EQ(context.database(), nullptr);
  EXPECT_EQ(context.headerLinetypeScale(), 1.0);
  EXPECT_EQ(context.headerIsolines(), 4);
  EXPECT_EQ(context.textQualitySetting(), 50);
  EXPECT_TRUE(context.fillModeSetting());
  EXPECT_FALSE(context.quickTextSetting());
  EXPECT_TRUE(context.textFillSetting());
  EXPECT_EQ(context.defaultLineweightSetting(), 0u);
  EXPECT_EQ(context.silhouetteFlags(), 0u);
  // A bound new database answers 50 for kind 0, so a fade percent kept after the database is gone
  // would show here.
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(context.fadePercent(kind), 0);
  EXPECT_FALSE(context.xrefOverrideSetting());
  EXPECT_FALSE(context.lineSmoothingSetting());
  EXPECT_TRUE(context.rasterImageQualityHigh());
  EXPECT_EQ(context.idForHandle(1), nullptr);
  EXPECT_EQ(context.materialIdByName(u"Global"), nullptr);
  EXPECT_EQ(context.plotStyleKind(), 0);
}

TEST_F(DrawContextTest, UnboundContextAnswersTheNoDatabaseValues) {
  OdGiContextForDbDatabasePtr context = OdGiContextForDbDatabase::createViaClass();
  expectNoDatabaseAnswers(*context);
  // Asked with a null id, so there is no viewport to read a value from and the answer is the
  // fallback of 100.
  EXPECT_EQ(context->viewportCirclePercent(OdDbObjectId()), 100);
  EXPECT_FALSE(context->regenAborted());
}

TEST_F(DrawContextTest, BoundContextReadsItsDatabase) {
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  // The second argument asks for the reactor on the database; the rebinding test below shows the
  // flag staying clear when it is false.
  context.bindDatabase(db.get(), true);
  EXPECT_EQ(context.database(), db.get());
  EXPECT_EQ(context.getDatabase(), db.get());
  EXPECT_EQ(context.defaultLineweightSetting(), 25u);  // LWDEFAULT of the host services
  EXPECT_TRUE(context.fillModeSetting());
  EXPECT_EQ(context.headerIsolines(), 4);
  EXPECT_EQ(context.fadePercent(0), 50);
  EXPECT_EQ(context.fadePercent(3), 0);
  EXPECT_EQ(context.silhouetteFlags(), 0u);  // DISPSILH off
  // Compares stubs by address: the handle has to lead back to the very stub the layer's id holds.
  EXPECT_EQ(context.idForHandle(db->idOfLayerZero().handle()), db->idOfLayerZero().stub());
  EXPECT_TRUE(context.rasterImageQualityHigh());  // no "ACAD_IMAGE_VARS"
  // The opened object is cast to its drawable base first, so both sides are pointers of one type,
  // and both openings must reach the same object.
  EXPECT_EQ(context.openDrawableForId(db->idOfLayerZero()).get(),
            static_cast<OdGiDrawable*>(db->idOfLayerZero().openObject().get()));
  EXPECT_TRUE(context.openDrawableForId(OdDbObjectId()).isNull());
  context.bindDatabase(nullptr, false);
}

TEST_F(DrawContextTest, DatabaseDestroyedFirstLeavesTheContextSafe) {
  // Declared outside the inner block so that it outlives the database, the reverse of the order in
  // the other tests.
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  {
    OdDbDatabasePtr db = newDatabase();
    context.bindDatabase(db.get(), true);
    // Precondition for the checks after the block: the context was listening when the database
    // went.
    EXPECT_TRUE(context.flags() & OdGiContextForDbDatabase::kReactorAttached);
  }
  EXPECT_EQ(context.database(), nullptr);
  expectNoDatabaseAnswers(context);
}

TEST_F(DrawContextTest, RebindingAndUnbinding) {
  OdDbDatabasePtr first = newDatabase();
  OdDbDatabasePtr second = newDatabase();
  {
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    // Goes from the first database straight to the second without unbinding between them; the
    // reactor flag must follow the argument of the latest call.
    context.bindDatabase(first.get(), false);
    EXPECT_FALSE(context.flags() & OdGiContextForDbDatabase::kReactorAttached);
    context.bindDatabase(second.get(), true);
    EXPECT_TRUE(context.flags() & OdGiContextForDbDatabase::kReactorAttached);
    // Asking for a reactor with no database must still end with the flag clear, since there is
    // nothing to attach to.
    context.bindDatabase(nullptr, true);
    EXPECT_FALSE(context.flags() & OdGiContextForDbDatabase::kReactorAttached);
    EXPECT_EQ(context.database(), nullptr);
    // Left bound on purpose, so that the context's destructor has to detach the reactor. Were it
    // still attached, releasing the database below would notify an object that no longer exists.
    context.bindDatabase(first.get(), true);
  }
  // The context took its listener off when it went: destroying the database is quiet.
  first.release();
}

TEST_F(DrawContextTest, OptionBits) {
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  struct Case {
    int mode, expected;
  } modes[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}, {-1, 0}};
  // One context runs through the cases in order, so a rejected mode must reset the selector: 3
  // comes right after 2 and has to read back as 0, neither as 3 nor as the 2 set before it.
  for (const Case& c : modes) {
    context.setModeSelector(c.mode);
    EXPECT_EQ(context.modeSelector(), c.expected) << c.mode;
  }
  // The three bits are set before any is read, so a setter that overwrote its neighbours would
  // fail the combined check. The bit set through setFlag0x01 is read back as plotOutputActive.
  context.setFlag0x02(true);
  context.setFlag0x10(true);
  context.setFlag0x01(true);
  EXPECT_TRUE(context.flag0x02() && context.flag0x10() && context.plotOutputActive());
  context.setFlag0x10(false);
  EXPECT_FALSE(context.flag0x10());
  context.setPaletteBackground(0x00FFFFFF);
  EXPECT_EQ(context.screenBackground(), 0x00FFFFFFu);
}

// Bit 0x2 is the drawing's DISPSILH; bit 0x1 (shell silhouettes in hidden-line views) needs
// both DISPSILH and the context's silhouette bit, which the converter sets from DISPSILH.
TEST_F(DrawContextTest, SilhouetteFlagsFollowDispsilhAndTheSilhouetteBit) {
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), true);
  struct Case {
    bool dispsilh, silhouetteBit;
    OdUInt32 expected;
  } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 2}, {true, true, 3}};
  for (const Case& c : cases) {
    // The variable changes after the context was bound, so the flags must follow the drawing's
    // present value; one copied at binding would fail from the third case on.
    ASSERT_EQ(kxSetHeaderVariable(db.get(), u"$DISPSILH", 70, OdInt64(c.dispsilh)), eOk);
    EXPECT_EQ(db->getDISPSILH(), c.dispsilh);
    context.setFlag0x400(c.silhouetteBit);
    EXPECT_EQ(context.flag0x400(), c.silhouetteBit);
    EXPECT_EQ(context.silhouetteFlags(), c.expected) << c.dispsilh << " " << c.silhouetteBit;
  }
  context.bindDatabase(nullptr, false);
}

// A colour-dependent table whose styles name lineweight positions.
class FakeStyle : public OdPsPlotStyle {
 public:
  // Sets the lineweight alone, so the styles of the table differ in nothing else.
  explicit FakeStyle(double lineweight) { m_values.lineweight = lineweight; }
  OdString nameValue() const override { return u"Style"; }
  OdString descriptionValue() const override { return OdString(); }
  OdPsPlotStyleValues valuesValue() const override { return m_values; }
  OdString localizedNameValue() const override { return u"Style"; }
  void setValues(const OdPsPlotStyleValues& values) override { m_values = values; }
  OdPsPlotStyleValues m_values;
};

// Holds four styles at indices 0 to 3, naming positions 0, 1, 3 and 99, over a list of three
// lineweights. Positions count from 1, so 3 is the last one the list can answer.
class FakeTable : public OdPsPlotStyleTable {
 public:
  FakeTable() {
    for (double lineweight : {0.0, 1.0, 3.0, 99.0})
      m_styles.push_back(OdRxObjectImpl<FakeStyle>::createObject(lineweight));
  }
  // Uses at(), which throws past the end, so a lookup with an unchecked position fails the test
  // instead of returning stray memory. The style lookup below does the same.
  double lineweightAt(OdUInt32 index) const override { return m_lineweights.at(index); }
  OdPsPlotStylePtr plotStyleAt(OdUInt32 index) const override { return m_styles.at(index); }
  // Finds nothing by name, which leaves the lookup by index as the way to a style.
  OdPsPlotStylePtr findPlotStyle(const OdString&) const override { return OdPsPlotStylePtr(); }
  OdUInt32 plotStyleCount() const override { return OdUInt32(m_styles.size()); }
  OdUInt32 lineweightCount() const override { return OdUInt32(m_lineweights.size()); }
  std::vector<OdSmartPtr<FakeStyle>> m_styles;
  std::vector<double> m_lineweights{0.0, 0.05, 0.09};
};

class FakeServices : public OdPsPlotStyleServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  OdPsPlotStyleTablePtr newPlotStyleTable() override { return OdRxObjectImpl<FakeTable>::createObject(); }
  // Ignores the stream, so a table that is read and one that is new have the same contents.
  OdPsPlotStyleTablePtr readPlotStyleTable(OdStreamBuf*) override { return newPlotStyleTable(); }
  void writePlotStyleTable(OdStreamBuf*, OdPsPlotStyleTable*) override {}
};

TEST_F(DrawContextTest, ColourDependentPlotStylesTurnLineweightPositionsIntoValues) {
  static const OdStaticModuleEntry modules[] = {
      ODRX_STATIC_MODULE_ENTRY("PlotStyleServices", FakeServices),
      ODRX_END_STATIC_MODULE_MAP(),
  };
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), true);
  OdPsPlotStyleData data;
  context.plotStyleForColorIndex(1, data);
  EXPECT_EQ(data.flags, 1u);  // no table: the default record

  // The services have to be registered before the table is loaded, because the context gets its
  // table from them.
  odrxInitStaticModuleMap(modules);
  context.loadPlotStyleTable(nullptr);
  ASSERT_NE(context.plotStyleTable(), nullptr);
  EXPECT_EQ(context.plotStyleKind(), 1);  // PSTYLEMODE on: colour-dependent

  // Colour c takes the style at index c - 1, and position p takes the lineweight at index p - 1.
  // Colour 3 reads style 2, which names position 3, and so gets lineweight 2 of the list, 0.09.
  // Colour 4 names position 99 and falls back to -1.0 with flags 0, because its style does exist.
  struct Case {
    int colorIndex;
    double lineweight;
    OdUInt32 flags;
  } cases[] = {
      {1, -1.0, 0},   // position 0: the object's own lineweight
      {2, 0.0, 0},    // position 1 is the table's first value
      {3, 0.09, 0},   // position 3
      {4, -1.0, 0},   // a position past the table's list reads nothing outside it
      {5, -1.0, 1},   // no such style: the default record
      {0, -1.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorIndex);
    // A fresh record for each colour, so that nothing left from the colour before can satisfy the
    // checks.
    OdPsPlotStyleData record;
    context.plotStyleForColorIndex(c.colorIndex, record);
    EXPECT_EQ(record.lineweight, c.lineweight);
    EXPECT_EQ(record.flags, c.flags);
  }
  // The context lets go of the database first, and the module that supplied the table's code is
  // unloaded last.
  context.bindDatabase(nullptr, false);
  odrxUnloadModule(u"PlotStyleServices");
}

}  // namespace
