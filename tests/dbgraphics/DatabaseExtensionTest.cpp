// The database extension's layouts, devices and views: zoom to extents through the layout
// helpers, named views per layout, layout palettes and lineweight tables, the linetype
// description under an annotation scale, transactions, iterators and the object extensions.
#include <algorithm>
#include <cstdlib>
#include <string>
#include "DbGraphicsTestSupport.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gi/plot/OdPsPlotStyles.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsXrefUnloadReactorImpl.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxModule.h"
#include "tests/support/Corpus.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {

// Each test gets a new database and the extension object found through that database's class, then
// calls the extension and compares what it returned, or what a recording device was given, with
// numbers worked out by hand. The extension is handed the database on each call, so one pointer
// serves a whole test. A new paper layout has no viewport, so a test that needs the sheet's own
// must append one first.
class DatabaseExtensionTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    pe = OdDbBaseDatabasePEPtr(db->isA()->getX(OdDbBaseDatabasePE::desc()));
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
    // pointer without checking it again.
    ASSERT_FALSE(pe.isNull());
  }
  void TearDown() override {
    // Both pointers are dropped before the base class tears down; left to the fixture's
    // destructor, they would be released only after it.
    pe.release();
    db.release();
    DbGraphicsTest::TearDown();
  }
  // A viewport entity (it has simple extents: its rectangle) appended to a block.
  OdDbObjectId addViewport(const OdDbObjectId& blockId, const OdGePoint3d& center, double w,
                           double h) {
    // In a paper space block the order of calls matters: the first viewport appended becomes the
    // layout's overall one and later ones are floating.
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(center);
    viewport->setWidth(w);
    viewport->setHeight(h);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecordPtr(blockId.openObject(OdDb::kForWrite));
    return block->appendOdDbEntity(viewport.get());
  }
  OdDbObjectId activeRecordId() {
    return OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  }
  // The extension deals in stubs while the tests hold object ids, hence the wrapping here and the
  // stub() calls where results are compared.
  OdDbObjectId modelLayout() { return OdDbObjectId(pe->modelLayoutId(db.get())); }
  OdDbObjectId paperLayout() { return odDbPaperSpaceLayoutId(db.get()); }

  OdDbDatabasePtr db;
  OdDbBaseDatabasePEPtr pe;
};

TEST_F(DatabaseExtensionTest, ZoomToExtentsWidensByTheFactor) {
  // The viewport serves here only as an entity of known size: 50 plus or minus 100 / 2 across and
  // 25 plus or minus 50 / 2 up.
  addViewport(db->idOfModelSpaceBlock(), OdGePoint3d(50, 25, 0), 100,
              50);  // content (0,0)..(100,50)
  // With bit 0 set the factor depends on the size of the active record's field. A field of 12
  // would give 12.5 / 12, about 1.042, and is held to 1.001; a field of 2000 gives 1.00025, which
  // is under the cap and used as it is.
  struct Case {
    double recordWidth, recordHeight;
    OdUInt32 options;
    double factor;
  } cases[] = {
      {12, 9, 0, 1.02},                // without bit 0 always 1.02
      {12, 9, 1, 1.001},               // small field: the cap
      {2000, 1000, 1, 2000.5 / 2000},  // (m + 0.5) / m for the larger field size m
  };
  for (const Case& c : cases) {
    {
      // The inner scope ends the write access to the record before the zoom runs.
      OdDbViewportTableRecordPtr record =
          OdDbViewportTableRecordPtr(activeRecordId().openObject(OdDb::kForWrite));
      record->setWidth(c.recordWidth);
      record->setHeight(c.recordHeight);
    }
    RecordingModelHelper device;
    OdGsDCRect rect;
    rect.right = 640;
    rect.bottom = 480;
    OdGeExtents3d extents;
    pe->zoomToExtents(rect, &device, db.get(), extents, c.options);
    EXPECT_EQ(device.size.right, 640);
    // The factor multiplies the coordinates themselves instead of growing the box about its
    // centre: 100 becomes 102 at 1.02, and a minimum of 0 would stay 0. The view's target is still
    // the centre of the content before widening, (50, 25).
    EXPECT_DOUBLE_EQ(extents.maxPoint().x, 100 * c.factor) << c.options << " " << c.recordWidth;
    EXPECT_DOUBLE_EQ(extents.maxPoint().y, 50 * c.factor);
    EXPECT_EQ(device.view.target(), OdGePoint3d(50, 25, 0));
    EXPECT_EQ(device.view.lowerLeft, OdGePoint2d(0, 0));  // the model view fills the device
    EXPECT_EQ(device.view.upperRight, OdGePoint2d(1, 1));
    // The field holds the widened extents at the view's aspect.
    EXPECT_GE(device.view.fieldWidth(), 100 * c.factor - 1e-9);
    // These are lower bounds because the content is twice as wide as it is high, and a view of
    // another aspect has to show more than the content in one direction.
    EXPECT_GE(device.view.fieldHeight(), 50 * c.factor - 1e-9);
  }
}

TEST_F(DatabaseExtensionTest, ZoomToExtentsWithoutViewportRaisesNullObjectId) {
  RecordingPaperHelper paper;  // the new paper layout has no overall viewport
  OdGeExtents3d extents;
  // If the call raises nothing, FAIL records a fatal failure and returns, so the second half of
  // the test runs only after the expected error.
  try {
    pe->zoomToExtents(OdGsDCRect(), &paper, db.get(), extents, 0);
    FAIL() << "no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNullObjectId);
  }
  // With the overall viewport the sheet's content is zoomed: here a floating viewport (the
  // overall one has no extents of its own).
  const OdDbObjectId overall = addViewport(db->idOfPaperSpaceBlock(), OdGePoint3d(5, 4, 0), 10, 8);
  // It has the same rectangle as the overall viewport, (0, 0) to (10, 8), so the order of
  // appending alone tells them apart.
  addViewport(db->idOfPaperSpaceBlock(), OdGePoint3d(5, 4, 0), 10, 8);
  // This has to hold before the zoom: the expected width below counts on the first viewport being
  // the sheet's own and the second being its content.
  ASSERT_EQ(OdDbLayoutPtr(paperLayout().openObject())->overallViewportId(), overall);
  pe->zoomToExtents(OdGsDCRect(), &paper, db.get(), extents, 0);
  EXPECT_DOUBLE_EQ(extents.maxPoint().x, 10 * 1.02);
}

// The sheet is zoomed to its drawing and the viewports that show something on it: a switched-off
// viewport still draws its frame and a hidden one still shows its view; only a viewport both
// hidden and switched off must not widen the sheet.
TEST_F(DatabaseExtensionTest, SheetZoomLeavesOutViewportsBothHiddenAndSwitchedOff) {
  const OdDbObjectId sheet = db->idOfPaperSpaceBlock();
  addViewport(sheet, OdGePoint3d(5, 4, 0), 10, 8);  // the sheet's own viewport
  addViewport(sheet, OdGePoint3d(2, 1, 0), 4, 2);   // shown: (0, 0)..(4, 2)
  // It covers (18, 18) to (22, 22), well away from the rest, so the maximum shows at once whether
  // it was counted.
  const OdDbObjectId far = addViewport(sheet, OdGePoint3d(20, 20, 0), 4, 4);
  // The line reaches higher than the shown viewport, and the viewport reaches further right. When
  // the far viewport drops out, the maximum (4, 5) takes x from the viewport and y from the line,
  // which proves that both were counted.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(OdGePoint3d(1, 1, 0));
  line->setEndPointValue(OdGePoint3d(3, 5, 0));
  OdDbBlockTableRecordPtr(sheet.openObject(OdDb::kForWrite))->appendOdDbEntity(line.get());
  // An invisible line draws nothing on the sheet either.
  OdDbLinePtr hidden = OdDbLine::createObject();
  hidden->setStartPointValue(OdGePoint3d(30, 30, 0));
  hidden->setEndPointValue(OdGePoint3d(60, 60, 0));
  // Visibility 1 hides an entity and 0 shows it. If this line were counted, the maximum would be
  // 60 * 1.02 = 61.2 in each case.
  hidden->setVisibility(1);
  OdDbBlockTableRecordPtr(sheet.openObject(OdDb::kForWrite))->appendOdDbEntity(hidden.get());
  struct Case {
    bool visible, on;
    double maxX, maxY;
  } cases[] = {
      {true, true, 22, 22},   // the far viewport widens the sheet
      {false, true, 22, 22},  // hidden: its view still shows the model
      {true, false, 22, 22},  // switched off: its frame is still drawn
      {false, false, 4, 5},   // neither frame nor view
  };
  RecordingPaperHelper paper;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visible << c.on);
    {
      OdDbViewportPtr viewport = far.openObject(OdDb::kForWrite);
      viewport->setVisibility(c.visible ? 0 : 1);
      viewport->setOn(c.on);
    }
    OdGeExtents3d extents;
    pe->zoomToExtents(OdGsDCRect(), &paper, db.get(), extents, 0);
    // The shown viewport starts at (2 - 4 / 2, 1 - 2 / 2) = (0, 0), and widening leaves zero where
    // it is, so the minimum is the same in all the cases.
    EXPECT_EQ(extents.minPoint(), OdGePoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(extents.maxPoint().x, c.maxX * 1.02);
    EXPECT_DOUBLE_EQ(extents.maxPoint().y, c.maxY * 1.02);
  }
}

// What the sheet draws on a layer it hides does not widen it either: a frozen layer, or one its
// own viewport freezes. A layer that is off still counts, as it does for model space.
TEST_F(DatabaseExtensionTest, SheetZoomLeavesOutWhatItsLayersHide) {
  const OdDbObjectId sheet = db->idOfPaperSpaceBlock();
  // Appended first, this is the sheet's overall viewport, the one whose own list of frozen layers
  // decides what the sheet hides.
  const OdDbObjectId sheetViewport = addViewport(sheet, OdGePoint3d(5, 4, 0), 10, 8);
  OdDbLayerTableRecordPtr newLayer = OdDbLayerTableRecord::createObject();
  newLayer->setName(u"Far");
  const OdDbObjectId far =
      OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(newLayer.get());
  newLayer.release();
  // The layer is set explicitly, so a case that changes the far layer affects the second line
  // only.
  const auto addLine = [&](const OdGePoint3d& from, const OdGePoint3d& to,
                           const OdDbObjectId& layer) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(from);
    line->setEndPointValue(to);
    line->setLayer(layer);
    OdDbBlockTableRecordPtr(sheet.openObject(OdDb::kForWrite))->appendOdDbEntity(line.get());
  };
  // This line stays visible in all the cases. It keeps the sheet from being empty and fixes the
  // minimum at (1, 1), which widens to 1.02.
  addLine(OdGePoint3d(1, 1, 0), OdGePoint3d(3, 5, 0), db->idOfLayerZero());
  addLine(OdGePoint3d(20, 20, 0), OdGePoint3d(22, 22, 0), far);
  enum Hiding { kNone, kFrozen, kFrozenInSheet, kOff };
  // Each case applies one way of hiding by itself, so a wrong result points to the rule that
  // failed.
  struct Case {
    Hiding hiding;
    double maxX, maxY;
  } cases[] = {{kNone, 22, 22}, {kFrozen, 3, 5}, {kFrozenInSheet, 3, 5}, {kOff, 22, 22}};
  RecordingPaperHelper paper;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hiding);
    {
      OdDbLayerTableRecordPtr layer = far.openObject(OdDb::kForWrite);
      // Frozen, off and frozen in the sheet's viewport are all written in each round, the unwanted
      // ones being cleared. Otherwise the freeze of the third case would still hide the line in
      // the fourth, which expects it to count.
      layer->setIsFrozen(c.hiding == kFrozen);
      layer->setIsOff(c.hiding == kOff);
      OdDbViewportPtr viewport = sheetViewport.openObject(OdDb::kForWrite);
      OdDbObjectIdArray layers;
      layers.append(far);
      if (c.hiding == kFrozenInSheet)
        viewport->freezeLayersInViewport(layers);
      else
        viewport->thawAllLayersInViewport();
    }
    OdGeExtents3d extents;
    pe->zoomToExtents(OdGsDCRect(), &paper, db.get(), extents, 0);
    EXPECT_DOUBLE_EQ(extents.minPoint().x, 1.02);
    EXPECT_DOUBLE_EQ(extents.minPoint().y, 1.02);
    EXPECT_DOUBLE_EQ(extents.maxPoint().x, c.maxX * 1.02);
    EXPECT_DOUBLE_EQ(extents.maxPoint().y, c.maxY * 1.02);
  }
}

TEST_F(DatabaseExtensionTest, NamedViewsPerLayout) {
  std::vector<OdString> names;
  std::vector<OdGePoint3d> corners;
  pe->collectNamedViews(db.get(), modelLayout().stub(), names, corners);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(corners.empty());

  OdDbObjectPtr table = db->idOfViewTable().openObject(OdDb::kForWrite);
  // The record is created by its class name and filled through its implementation object, because
  // the test sets the stored centre and size directly.
  OdDbObjectPtr view = OdDbObject::cast(odrxCreateObject(OdString(u"AcDbViewTableRecord")).get());
  odDbNamedRecord(view.get())->setRecordName(u"Plan");
  auto* fields = static_cast<OdDbViewTableRecordImpl*>(OdDbObjectImpl::getImpl(view.get()));
  fields->m_centerX = 10;
  fields->m_centerY = 20;
  fields->m_viewWidth = 4;
  fields->m_viewHeight = 2;
  odDbRecordTable(table.get())->addRecord(view.get());
  // The record and then the table are let go, so neither is still held for writing when the views
  // are collected.
  view.release();
  table.release();

  pe->collectNamedViews(db.get(), modelLayout().stub(), names, corners);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], OdString(u"Plan"));
  ASSERT_EQ(corners.size(), 2u);
  // Each name comes with two corners, the upper right first: (10 + 4 / 2, 20 + 2 / 2) = (12, 21),
  // then the lower left (8, 19). A caller pairing the lists finds the corners of name i at 2i and
  // 2i + 1.
  EXPECT_EQ(corners[0], OdGePoint3d(12, 21, 0));
  EXPECT_EQ(corners[1], OdGePoint3d(8, 19, 0));
  // The lists are emptied so that a name left over from the model layout cannot be taken for one
  // of the paper layout.
  names.clear();
  corners.clear();
  // The view was added without naming a layout; it is listed for the model layout and not for the
  // paper one.
  pe->collectNamedViews(db.get(), paperLayout().stub(), names, corners);
  EXPECT_TRUE(names.empty());
}

TEST_F(DatabaseExtensionTest, NewDatabaseLayoutExtentsAreInvalid) {
  for (const OdDbObjectId& id : {modelLayout(), paperLayout()}) {
    OdRxObjectPtr layout = pe->openObjectById(id.stub());
    // The extension is found through the layout's class, which is why the layout itself is passed
    // again to each call.
    auto layoutPE = OdSmartPtr<OdDbBaseLayoutPE>(layout->isA()->getX(OdDbBaseLayoutPE::desc()));
    OdGeExtents3d extents;
    EXPECT_FALSE(layoutPE->drawingExtents(layout.get(), extents));
    // A minimum above the maximum marks a box that holds nothing. Callers need to look at the
    // returned flag before they use the corners.
    EXPECT_EQ(extents.minPoint().x, 1e20);
    EXPECT_EQ(extents.maxPoint().x, -1e20);
  }
}

TEST_F(DatabaseExtensionTest, LayoutPalette) {
  OdSmartPtr<OdGiContext> context = pe->makeGiContext(db.get());
  auto* dbContext = static_cast<OdGiContextForDbDatabase*>(context.get());
  // A colour of 0 selects the layout's default background: white for paper, black for the model.
  // Otherwise the low 24 bits become palette entry 0, so 0xC2102030 gives 0x102030. The device
  // background follows entry 0 in the model, while on paper it stays 0xADAEAD, the surround of the
  // sheet, whatever colour is passed.
  struct Case {
    bool paper;
    OdUInt32 color;
    OdUInt32 background, deviceBackground, entry7;
  } cases[] = {
      {true, 0, 0xFFFFFF, 0xADAEAD, 0x000000},
      {false, 0, 0x000000, 0x000000, 0xFFFFFF},
      {false, 0xC2102030, 0x102030, 0x102030, 0xFFFFFF},
      {true, 0xC2F0F0F0, 0xF0F0F0, 0xADAEAD, 0x000000},
  };
  for (const Case& c : cases) {
    RecordingModelHelper device;
    EXPECT_TRUE(pe->applyLayoutPalette(&device, context.get(),
                                       (c.paper ? paperLayout() : modelLayout()).stub(), c.color));
    ASSERT_EQ(device.palette.size(), 256u);
    EXPECT_EQ(device.palette[0], c.background) << c.paper << " " << c.color;
    EXPECT_EQ(device.palette[7], c.entry7);
    EXPECT_EQ(device.background, c.deviceBackground);
    // The context keeps the colour of entry 0, not that of the device; on paper the two differ,
    // 0xFFFFFF against 0xADAEAD.
    EXPECT_EQ(dbContext->paletteBackground(), c.background);
  }
  // Without a layout TILEMODE decides.
  RecordingModelHelper device;
  // With TILEMODE off the null layout is taken as paper, so the paper surround is expected.
  db->setTILEMODE(false);
  pe->applyLayoutPalette(&device, context.get(), nullptr, 0);
  EXPECT_EQ(device.background, 0xADAEADu);
  // The context must be a drawing context of a database.
  OdStaticRxObject<OdGiContext> plain;
  EXPECT_THROW(pe->applyLayoutPalette(&device, &plain, nullptr, 0), OdError);
}

TEST_F(DatabaseExtensionTest, LineweightTable) {
  // The three values already there must vanish: the call replaces the table's content with its 24
  // entries and does not append to it.
  std::vector<OdUInt8> table = {9, 9, 9};
  odBuildLineweightTable(table, 1.0);
  EXPECT_EQ(table, (std::vector<OdUInt8>{2,  2,  2,  2,  2,  2,  2,  2,  6,  6,  8,  10,
                                         10, 12, 14, 16, 18, 20, 20, 24, 26, 28, 30, 30}));
  // Each entry here is a quarter of the one above, rounded with halves going up: 6 gives 1.5 and
  // so 2, 10 gives 2.5 and so 3. The thinnest, 2, comes to 1 and not to 0.
  odBuildLineweightTable(table, 0.25);
  EXPECT_EQ(table, (std::vector<OdUInt8>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3,
                                         3, 3, 4, 4, 5, 5, 5, 6, 7, 7, 8, 8}));
}

TEST_F(DatabaseExtensionTest, LinetypeFollowsTheAnnotationScaleInModelSpace) {
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
  linetype->setName(u"Dashed");
  linetype->setNumDashes(2);
  // A positive length is a dash and a negative one a gap; the pattern length is the sum of their
  // sizes, 0.5 + 0.25 = 0.75.
  linetype->setDashLengthAt(0, 0.5);
  linetype->setDashLengthAt(1, -0.25);
  linetype->setPatternLength(0.75);
  OdDbObjectPtr table = db->idOfLinetypeTable().openObject(OdDb::kForWrite);
  const OdDbObjectId id = odDbRecordTable(table.get())->addRecord(linetype.get());
  linetype.release();
  table.release();

  // In model space the lengths are divided by the annotation scale: 1:50 turns 0.5 into 25, and
  // 10:1 turns it into 0.05. With TILEMODE off the same 1:50 leaves 0.5 unchanged.
  struct Case {
    const char16_t* scale;
    bool tileMode;
    double dash;
  } cases[] = {
      {u"1:1", true, 0.5}, {u"1:50", true, 25.0}, {u"10:1", true, 0.05}, {u"1:50", false, 0.5}};
  for (const Case& c : cases) {
    odPickAnnotationScale(db.get(), c.scale);
    db->setTILEMODE(c.tileMode);
    OdGiLinetype description;
    ASSERT_TRUE(pe->fillLinetype(db.get(), id.stub(), description));
    ASSERT_EQ(description.dashes().size(), 2u);
    EXPECT_DOUBLE_EQ(description.dashes()[0].length, c.dash)
        << OdString(c.scale).toUtf8() << " " << c.tileMode;
    // The pattern length must be scaled along with the dashes. Unscaled it is 0.75 / 0.5 = 1.5
    // times the first dash, so a dash of 25 goes with a pattern of 37.5.
    EXPECT_DOUBLE_EQ(description.storedPatternLength(), c.dash * 1.5);
  }
  // ByLayer ignores the scale.
  OdGiLinetype byLayer;
  EXPECT_TRUE(pe->fillLinetype(db.get(), db->idOfByLayerLinetype().stub(), byLayer));
  EXPECT_EQ(byLayer.flags() & OdGiLinetype::kByLayer, OdGiLinetype::kByLayer);
}

TEST_F(DatabaseExtensionTest, RefusalsCarryTheirCodes) {
  // Turns a call into the code of the OdError it raises, or 0 when it raises none. An exception of
  // another type passes through and fails the test.
  auto codeOf = [](auto&& call) {
    try {
      call();
    } catch (const OdError& error) {
      return int(error.code());
    }
    return 0;
  };
  EXPECT_EQ(codeOf([&] { pe->finishTransaction(db.get()); }), eNoActiveTransactions);
  // One begin allows exactly one finish: the next call succeeds and the one after it is refused
  // again.
  pe->beginTransaction(db.get());
  EXPECT_EQ(codeOf([&] { pe->finishTransaction(db.get()); }), 0);
  EXPECT_EQ(codeOf([&] { pe->finishTransaction(db.get()); }), eNoActiveTransactions);
  EXPECT_EQ(codeOf([&] { pe->activateLayoutByName(db.get(), u"No such layout"); }),
            eSetActiveLayoutFailed);
  EXPECT_EQ(codeOf([&] { pe->unsupported(); }), eNotImplementedYet);
  // A layer record is passed where a database is expected. The temporary smart pointer lives to
  // the end of the full expression, so the raw pointer stays valid during the call.
  EXPECT_EQ(codeOf([&] { pe->versionGuid(db->idOfLayerZero().openObject().get()); }),
            eNotThatKindOfClass);
}

TEST_F(DatabaseExtensionTest, ActivateLayoutByName) {
  // The name is read from the layout, so the test does not depend on what the new database calls
  // its sheets.
  pe->activateLayoutByName(db.get(), OdDbLayoutPtr(paperLayout().openObject())->getLayoutName());
  EXPECT_FALSE(db->getTILEMODE());
  pe->activateLayoutByName(db.get(), u"Model");
  EXPECT_TRUE(db->getTILEMODE());
  EXPECT_EQ(pe->paperSpaceLayoutId(db.get()), paperLayout().stub());
  // The layout is stored as "Model"; finding it as "MODEL" shows that the lookup ignores case.
  EXPECT_FALSE(pe->openLayoutByName(db.get(), u"MODEL").isNull());
}

TEST_F(DatabaseExtensionTest, IteratorsAndLookups) {
  int layers = 0;
  for (OdRxIteratorPtr it = pe->makeLayerIterator(db.get()); !it->done(); it->next()) {
    EXPECT_FALSE(it->object().isNull());
    ++layers;
  }
  // Only a lower bound is checked, as layer zero is present in any drawing.
  EXPECT_GE(layers, 1);
  std::vector<OdString> layoutNames;
  for (OdRxIteratorPtr it = pe->makeLayoutIterator(db.get()); !it->done(); it->next())
    layoutNames.push_back(OdDbLayoutPtr(OdDbObject::cast(it->object().get()))->getLayoutName());
  EXPECT_EQ(layoutNames.size(), 3u);  // "Model", "Layout1", "Layout2"
  EXPECT_NE(std::find(layoutNames.begin(), layoutNames.end(), OdString(u"Model")),
            layoutNames.end());
  // An unknown visual style gives a null id and no error, unlike an unknown layout name passed to
  // activateLayoutByName.
  EXPECT_EQ(pe->visualStyleIdByName(db.get(), u"No such style"), nullptr);
  EXPECT_EQ(pe->versionGuid(db.get()), db->getVERSIONGUID());
  EXPECT_EQ(pe->drawingCodePage(db.get()), db->getDWGCODEPAGE());
  EXPECT_EQ(pe->referenceHostId(db.get()), nullptr);
}

TEST_F(DatabaseExtensionTest, LayoutOfAViewport) {
  // A viewport belongs to the layout whose content it shows. The active table record and a
  // floating viewport both lead to the model layout, and only the sheet's overall viewport leads
  // to the paper layout.
  EXPECT_EQ(pe->layoutIdOfViewport(db.get(), activeRecordId().stub()), modelLayout().stub());
  const OdDbObjectId overall = addViewport(db->idOfPaperSpaceBlock(), OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId floating = addViewport(db->idOfPaperSpaceBlock(), OdGePoint3d(2, 2, 0), 2, 2);
  EXPECT_EQ(pe->layoutIdOfViewport(db.get(), overall.stub()), paperLayout().stub());
  EXPECT_EQ(pe->layoutIdOfViewport(db.get(), floating.stub()), modelLayout().stub());
  EXPECT_EQ(pe->layoutIdOfViewport(db.get(), nullptr), nullptr);
}

TEST_F(DatabaseExtensionTest, HatchExtension) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  auto hatchPE = OdSmartPtr<OdDbBaseHatchPE>(hatch->isA()->getX(OdDbBaseHatchPE::desc()));
  ASSERT_FALSE(hatchPE.isNull());
  // The two queries accept null and answer as for a hatch with no loops and no solid fill.
  EXPECT_EQ(hatchPE->loopCount(nullptr), 0);
  EXPECT_FALSE(hatchPE->isSolidFill(nullptr));
  EXPECT_TRUE(hatchPE->isHatch(hatch.get()));
  EXPECT_FALSE(hatchPE->isHatch(db.get()));
  EXPECT_EQ(hatchPE->loopCount(hatch.get()), 0);
  // Asking for a loop by index is stricter than counting: this hatch has none, so even index 0
  // raises an error.
  EXPECT_THROW(hatchPE->loopType(hatch.get(), 0), OdError);
}

TEST_F(DatabaseExtensionTest, XrefUnloadReactorLeavesTheListWhenReleased) {
  struct Callback : OdDbBaseDatabasePE::DatabaseUnloadReactor {
    void onUnloadXref(const OdRxObject*) override {}
  } callback;
  // The list is compared with its starting size, so reactors the database may already have do not
  // matter.
  const size_t before = OdDbDatabaseImpl::getImpl(db)->m_reactors.size();
  OdRxObjectPtr reactor = pe->attachXrefUnloadReactor(db.get(), nullptr, &callback);
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_reactors.size(), before + 1);
  pe->detachReactor(db.get(), reactor.get());
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_reactors.size(), before);
  // Dropped while still attached: it takes itself off, so the database never calls a dead one.
  reactor = pe->attachXrefUnloadReactor(db.get(), nullptr, &callback);
  // This drops the last reference. The count falling back shows that the database's list does not
  // keep the reactor alive.
  reactor.release();
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_reactors.size(), before);
}

// A graphics model watches an external drawing once, and takes its watch off when it dies.
TEST_F(DatabaseExtensionTest, AGraphicsModelWatchesADrawingOnceForItsUnloading) {
  OdGsDbProtocolExtensions::fill();
  const size_t before = OdDbDatabaseImpl::getImpl(db)->m_reactors.size();
  {
    OdGsBaseModelPtr model = OdRxObjectImpl<OdGsBaseModel>::createObject();
    EXPECT_TRUE(model->watchDatabaseUnload(db.get()));
    // A repeated watch also reports success but adds no second reactor; the counts below stay at
    // one.
    EXPECT_TRUE(model->watchDatabaseUnload(db.get()));
    EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_reactors.size(), before + 1);
    EXPECT_EQ(model->xrefUnloadReactor()->watchedCount(), 1u);
    EXPECT_FALSE(model->watchDatabaseUnload(nullptr));

    // The nodes of the unloaded drawing's blocks go with it: their ids die with the drawing.
    OdDbStub* own = db->idOfModelSpaceBlock().stub();
    // A second drawing's block gets a node in the same model, to show that unloading one drawing
    // removes its own nodes and leaves those of the other.
    OdDbDatabasePtr other = newDatabase();
    OdDbStub* foreign = other->idOfModelSpaceBlock().stub();
    model->blockNodeFor(own);
    model->blockNodeFor(foreign);
    model->onDatabaseUnloading(db.get());
    EXPECT_EQ(model->findBlockNode(own), nullptr);
    EXPECT_NE(model->findBlockNode(foreign), nullptr);
    EXPECT_EQ(model->nodeCount(OdGsNode::kBlockNode), 1u);
  }
  // Measured after the inner scope has ended, and the model with it.
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_reactors.size(), before);
}

}  // namespace

namespace {

// A plot style services module whose tables are empty: enough to see that a table was loaded.
class EmptyTable : public OdPsPlotStyleTable {
 public:
  double lineweightAt(OdUInt32) const override { return 0.0; }
  OdPsPlotStylePtr plotStyleAt(OdUInt32) const override { return OdPsPlotStylePtr(); }
  OdPsPlotStylePtr findPlotStyle(const OdString&) const override { return OdPsPlotStylePtr(); }
  OdUInt32 plotStyleCount() const override { return 0; }
  OdUInt32 lineweightCount() const override { return 0; }
};

class CountingServices : public OdPsPlotStyleServices {
 public:
  void initApp() override {}
  void uninitApp() override {}
  OdPsPlotStyleTablePtr newPlotStyleTable() override {
    return OdRxObjectImpl<EmptyTable>::createObject();
  }
  // The stream is never read: any stream gives an empty table and a null one gives no table. A
  // loaded table in the test below therefore means that a file was found and opened, not that its
  // content was understood.
  OdPsPlotStyleTablePtr readPlotStyleTable(OdStreamBuf* stream) override {
    return stream ? newPlotStyleTable() : OdPsPlotStyleTablePtr();
  }
  void writePlotStyleTable(OdStreamBuf*, OdPsPlotStyleTable*) override {}
};

TEST_F(DatabaseExtensionTest, LayoutPlotStyleTableOnlyWhenPlottingWithStyles) {
  // The check comes before the module is registered and the environment changed, so a skipped run
  // leaves nothing to undo.
  KX_SKIP_WITHOUT_CORPUS();
  static const OdStaticModuleEntry modules[] = {
      ODRX_STATIC_MODULE_ENTRY("PlotStyleServices", CountingServices),
      ODRX_END_STATIC_MODULE_MAP(),
  };
  odrxInitStaticModuleMap(modules);
  const OdString sheet =
      OdString::fromUtf8(kxtest::corpusFile("plotstyles/ctbtest.ctb").string().c_str());
  const OdString folder = OdString::fromUtf8(kxtest::corpusFile("plotstyles").string().c_str());
  // A table named by its full path is read only from a search place: its folder is made a
  // support folder.
  const char* acad = std::getenv("ACAD");
  // The value is copied because setenv may invalidate the text that getenv returned. After this
  // the old pointer is only tested for null.
  const std::string previousAcad = acad ? acad : "";
  ::setenv("ACAD", kxtest::corpusFile("plotstyles").string().c_str(), 1);
  // A null sheet name stands for the full path of the real style file and "folder" for the path of
  // its directory; other names are stored as written. The first three cases must stay silent,
  // since no table was asked for.
  struct Case {
    bool plotting, plotStyles;
    const char16_t* sheetName;
    bool loaded;
    size_t linesPrinted;  // a named table that cannot be had is told once, and never throws
  } cases[] = {
      {false, true, nullptr, false, 0},  // not plotting
      {true, false, nullptr, false, 0},  // the layout plots without styles
      {true, true, u"", false, 0},       // no sheet named
      {true, true, u"no such file.ctb", false, 1},
      {true, true, u"folder", false, 1},  // found, but no file to read
      {true, true, nullptr, true, 0},
  };
  for (const Case& c : cases) {
    {
      OdDbLayoutPtr model = OdDbLayoutPtr(modelLayout().openObject(OdDb::kForWrite));
      OdDbPlotSettingsImpl* fields = odDbPlotSettingsForWrite(model.get());
      fields->setFlag(OdDbPlotSettingsImpl::kPlotPlotStyles, c.plotStyles);
      const OdString named = c.sheetName ? OdString(c.sheetName) : sheet;
      fields->m_currentStyleSheet = named == u"folder" ? folder : named;
    }
    OdSmartPtr<OdGiContext> context = pe->makeGiContext(db.get());
    auto* dbContext = static_cast<OdGiContextForDbDatabase*>(context.get());
    dbContext->setFlag0x01(c.plotting);
    std::vector<OdString> printed;
    // The replacement writes into this round's local list, so the previous function has to be put
    // back before the round ends, or a later message would reach a destroyed vector.
    // EXPECT_NO_THROW does not leave the test on failure, so the restoring line is still reached.
    OdPrintConsoleFunc previous =
        odSetPrintConsoleFunc([&](const OdString& text) { printed.push_back(text); });
    EXPECT_NO_THROW(pe->loadLayoutPlotStyleTable(context.get(), db.get()));
    odSetPrintConsoleFunc(previous);
    EXPECT_EQ(dbContext->plotStyleTable() != nullptr, c.loaded) << c.plotting << c.plotStyles;
    EXPECT_EQ(printed.size(), c.linesPrinted) << c.plotting << c.plotStyles;
  }
  // A variable that was unset is removed again, as an empty value is not the same to getenv as
  // none. The loop uses only non-fatal checks; a fatal one would return early and leave both ACAD
  // and the module changed for later tests.
  if (acad)
    ::setenv("ACAD", previousAcad.c_str(), 1);
  else
    ::unsetenv("ACAD");
  odrxUnloadModule(u"PlotStyleServices");
}

}  // namespace
