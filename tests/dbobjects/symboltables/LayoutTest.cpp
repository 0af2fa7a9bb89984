// Layouts, plot settings, viewport entities and the viewport table's active record: the values
// a new object starts with, the viewport lists of a paper layout kept in step with its block,
// the current viewport, and the extents a layout reports.
#include "TablesTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbAnnoAllVisible.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "tests/support/HeaderVariable.h"

namespace {

// Drives layouts, viewports and the viewport table through their public calls and compares the
// answers with fixed values, in a few places writing implementation fields directly to imitate
// state that comes from a file. The tests reach objects by id; openLayout opens a layout for
// reading unless a mode is given. An object stays open while a smart pointer holds it, so tests
// that need it in another mode let the earlier pointer go first, with release() or by using a
// temporary. Viewports are added in a deliberate order, because the first one in the paper block
// becomes the layout's overall viewport and the others are numbered after it.
class LayoutTest : public PaperViewportsTest {
 protected:
  OdDbLayoutPtr openLayout(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbLayoutPtr(id.openObject(mode));
  }
};

// Takes the paper layout that comes with the database and changes nothing, so these are the values
// a drawing has before any page setup. The whole flag word is compared as well as the single
// accessors: 0x2B0 is 0x200 + 0x80 + 0x20 + 0x10, and a bit that no accessor below covers would
// still show up in it.
TEST_F(LayoutTest, NewPlotSettingsValues) {
  OdDbLayoutPtr layout = openLayout(odDbPaperSpaceLayoutId(db.get()));
  ASSERT_FALSE(layout.isNull());
  EXPECT_EQ(layout->plotLayoutFlags(), 0x2B0);
  EXPECT_TRUE(layout->printLineweights());
  EXPECT_TRUE(layout->hasStandardScaleFlag());
  EXPECT_TRUE(layout->plotPlotStyles());
  EXPECT_FALSE(layout->showPlotStyles());
  EXPECT_EQ(layout->plotType(), 5);
  EXPECT_EQ(layout->stdScaleType(), 16);
  EXPECT_EQ(layout->getStdScale(), 1.0);
  EXPECT_EQ(layout->shadePlotResLevel(), 2);
  EXPECT_EQ(layout->shadePlotCustomDPI(), 300);
  EXPECT_EQ(layout->getPlotCfgName(), OdString(u"none_device"));
  EXPECT_EQ(layout->plotDeviceNameForDisplay(), OdString(u"None"));
  EXPECT_TRUE(layout->psLtScaleFlag());
  // Stored extents start empty (+1e20 .. -1e20).
  EXPECT_GT(layout->storedExtMin().x, layout->storedExtMax().x);
}

TEST_F(LayoutTest, DeviceNameForDisplayAndShadePlotSetters) {
  OdDbLayoutPtr layout = openLayout(odDbPaperSpaceLayoutId(db.get()), OdDb::kForWrite);
  // The name goes straight into the field, past any setter. It differs from the default
  // "none_device" in letter case alone and must still display as "None", so the comparison has to
  // ignore case; another name is displayed as stored.
  odDbPlotSettingsForWrite(layout.get())->m_plotDeviceName = u"NONE_DEVICE";
  EXPECT_EQ(layout->plotDeviceNameForDisplay(), OdString(u"None"));
  odDbPlotSettingsForWrite(layout.get())->m_plotDeviceName = u"plotter.pc3";
  EXPECT_EQ(layout->plotDeviceNameForDisplay(), OdString(u"plotter.pc3"));

  // Layer zero merely supplies a non-null id that exists in the database. The setter takes it for
  // a visual style, so it does not check the class of the object behind the id.
  const OdDbObjectId someId = db->idOfLayerZero();
  EXPECT_EQ(layout->setShadePlotModeAndId(OdDbPlotSettings::kVisualStyle, someId), eOk);
  EXPECT_EQ(layout->shadePlotId(), someId);
  // A mode that needs an id is refused and changes nothing.
  EXPECT_EQ(layout->setShadePlotMode(OdDbPlotSettings::kRenderPreset), eInvalidInput);
  // Both halves of the pair are checked after the refusal: had the mode been stored before the id
  // was found missing, the layout would now claim a render preset while pointing at the old
  // object.
  EXPECT_EQ(layout->shadePlot(), OdDbPlotSettings::kVisualStyle);
  EXPECT_EQ(layout->shadePlotId(), someId);
  // The setter without an id is accepted for a mode that needs none, and it must also drop the id
  // left by the visual style; otherwise shadePlotId() would still answer someId.
  EXPECT_EQ(layout->setShadePlotMode(OdDbPlotSettings::kHidden), eOk);
  EXPECT_TRUE(layout->shadePlotId().isNull());
  // Other modes keep no id.
  layout->setShadePlotModeAndId(OdDbPlotSettings::kWireframe, someId);
  EXPECT_TRUE(layout->shadePlotId().isNull());
}

TEST_F(LayoutTest, PlotViewByName) {
  OdDbObjectPtr table = db->idOfViewTable().openObject(OdDb::kForWrite);
  OdDbObjectPtr view = newRecord(u"AcDbViewTableRecord", u"Front");
  // addRecord hands back the id under which the view is now found. View and table are then closed,
  // before the layout looks the name up through the database.
  const OdDbObjectId viewId = odDbRecordTable(table.get())->addRecord(view.get());
  view.release();
  table.release();
  OdDbLayoutPtr layout = openLayout(odDbPaperSpaceLayoutId(db.get()), OdDb::kForWrite);
  layout->setPlotViewByName(db.get(), u"Front");
  EXPECT_EQ(layout->plotViewId(), viewId);
  EXPECT_EQ(layout->plotViewName(), OdString(u"Front"));
  // An unknown name is not ignored: it clears the earlier choice, so neither the id nor the name
  // of "Front" survives.
  layout->setPlotViewByName(db.get(), u"No such view");
  EXPECT_TRUE(layout->plotViewId().isNull());
  EXPECT_TRUE(layout->plotViewName().isEmpty());
}

// Follows two lists through one scenario: the block order, whose first viewport is the overall
// one, and the activation order, whose first viewport is the current one. They agree at the start
// and part when another viewport is made current.
TEST_F(LayoutTest, ViewportListsFollowTheBlock) {
  const OdDbObjectId layoutId = odDbPaperSpaceLayoutId(db.get());
  EXPECT_TRUE(openLayout(layoutId)->overallViewportId().isNull());
  EXPECT_TRUE(openLayout(layoutId)->currentViewportId().isNull());

  // Added first, which is what makes it the overall viewport; the size of 10 by 8 plays no part in
  // the ids expected below.
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId first = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
  const OdDbObjectId second = addViewport(OdGePoint3d(7, 6, 0), 2, 2);
  // The activation list starts as one null id (as read from a file): the first query walks
  // the block and takes its order.
  OdDbLayoutPtr layout = openLayout(layoutId);
  layout->resetViewportLists();
  EXPECT_EQ(layout->collectViewportIds(), (OdDbObjectIdArray{overall, first, second}));
  EXPECT_EQ(layout->overallViewportId(), overall);
  EXPECT_EQ(layout->currentViewportId(), overall);
  layout.release();
  // In paper space the database's active viewport is the layout's overall one.
  db->setTILEMODE(false);
  EXPECT_EQ(db->activeViewportId(), overall);
  // Back to model space, so the steps that follow do not run with the paper layout active.
  db->setTILEMODE(true);

  layout = openLayout(layoutId, OdDb::kForWrite);
  // Only the activation order changes: second moves to its front. If the block order were changed
  // too, overallViewportId() would answer second and the numbering of the viewports would shift.
  layout->makeViewportCurrent(second);
  EXPECT_EQ(layout->currentViewportId(), second);
  EXPECT_EQ(layout->overallViewportId(), overall);  // the block order is kept

  // A viewport of another block is refused and the lists stay as they were.
  OdDbViewportPtr loose = OdDbViewport::createObject();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  // The viewport gets a real id and a real owner, so the one thing wrong with it is that the owner
  // is model space. That makes the exception below prove the check of the block and not a check
  // for null.
  const OdDbObjectId elsewhere = model->appendOdDbEntity(loose.get());
  model.release();
  loose.release();
  EXPECT_THROW(layout->makeViewportCurrent(elsewhere), OdError);
  EXPECT_EQ(layout->currentViewportId(), second);
  // Not a viewport at all.
  EXPECT_THROW(layout->makeViewportCurrent(db->idOfLayerZero()), OdError);
}

// Rebuilding sorts twice: the viewport list by number and the activation list by stacking value.
// Here ids[0] has 2 and 1, ids[1] has 0 and -1, ids[2] has 1 and 0. By number that gives ids[2],
// ids[0], then ids[1] because 0 goes last; by stacking value it gives 0, 1, then -1, which is the
// same order.
TEST_F(LayoutTest, ListsRebuiltAsAFileStoresThem) {
  // Numbers (group 69) and stacking values (group 68) as a file gives them.
  struct Stored {
    OdInt16 number, stacking;
  } stored[] = {{2, 1}, {0, -1}, {1, 0}};
  OdDbObjectIdArray ids;
  for (const Stored& s : stored) {
    ids.push_back(addViewport(OdGePoint3d(1, 1, 0), 1, 1));
    OdDbObjectPtr viewport = ids.last().openObject(OdDb::kForWrite);
    // The fields are set on the implementation object, as values coming from a file would be.
    // addViewport has already put the three into the block in the order of ids, so an expected
    // result in another order can come from the sorting alone.
    auto* fields = static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(viewport.get()));
    fields->m_number = s.number;
    fields->m_stackingValue = s.stacking;
  }
  OdDbLayoutPtr layout = openLayout(odDbPaperSpaceLayoutId(db.get()));
  auto* lists = static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(layout.get()));
  // One null id is the state in which no current viewport is remembered, so the activation order
  // has to be taken from the stacking values.
  lists->m_activeViewportIds = {OdDbObjectId()};
  layout->rebuildSortedViewportLists();
  // Number 0 sorts last; stacking value -1 sorts last.
  EXPECT_EQ(layout->collectViewportIds(), (OdDbObjectIdArray{ids[2], ids[0], ids[1]}));
  EXPECT_EQ(layout->activationOrderIds(), (OdDbObjectIdArray{ids[2], ids[0], ids[1]}));
  // A single remembered current viewport (group 331) goes first.
  lists->m_activeViewportIds = {ids[1]};
  layout->rebuildSortedViewportLists();
  // ids[1] moves from last place to first because it was remembered, in spite of its stacking
  // value of -1. The other two keep their order by stacking value, 0 before 1.
  EXPECT_EQ(layout->activationOrderIds(), (OdDbObjectIdArray{ids[1], ids[2], ids[0]}));
  EXPECT_EQ(layout->currentViewportId(), ids[1]);
}

TEST_F(LayoutTest, StatusValuesCountShownViewportsUpToTheLimit) {
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId second = addViewport(OdGePoint3d(1, 1, 0), 1, 1);
  const OdDbObjectId off = addViewport(OdGePoint3d(2, 2, 0), 1, 1, false);
  const OdDbObjectId fourth = addViewport(OdGePoint3d(3, 3, 0), 1, 1);
  // Opens the viewport anew for each question, so the value is worked out under the limit and
  // activation order in force at that moment.
  auto statusOf = [](const OdDbObjectId& id) {
    return OdDbLayout::viewportStatusValue(OdDbViewportPtr(id.openObject()).get());
  };
  // Columns are the limit, then the status of the overall, second, switched-off and fourth
  // viewport. A viewport that is off gets 0 and uses up no number, so the fourth is the third one
  // shown: with a limit of 3 it gets 3, with a limit of 2 it gets -1. Limits of 0 and -7 act like
  // 2, and 30000 gives the same answers as 64.
  struct Case {
    OdInt16 maxActive;
    OdInt16 overall, second, off, fourth;
  } cases[] = {{64, 1, 2, 0, 3},
               {3, 1, 2, 0, 3},
               {2, 1, 2, 0, -1},
               // Values a drawing may hold beyond the variable's range 2 to 64.
               {0, 1, 2, 0, -1},
               {-7, 1, 2, 0, -1},
               {30000, 1, 2, 0, 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(kxSetHeaderVariable(db, u"$MAXACTVP", 70, OdInt64(c.maxActive)), eOk);
    EXPECT_EQ(statusOf(overall), c.overall) << c.maxActive;
    EXPECT_EQ(statusOf(second), c.second);
    EXPECT_EQ(statusOf(off), c.off);
    EXPECT_EQ(statusOf(fourth), c.fourth);
  }
  // The current viewport comes first.
  openLayout(odDbPaperSpaceLayoutId(db.get()), OdDb::kForWrite)->makeViewportCurrent(fourth);
  // Status follows the activation order and not the block order: the viewport added last now has
  // 1, and the overall one moves down to 2.
  EXPECT_EQ(statusOf(fourth), 1);
  EXPECT_EQ(statusOf(overall), 2);
}

TEST_F(LayoutTest, ModelLayoutAnswersTheActiveRecord) {
  // The model layout is reached through its block record. It has no viewport entities to list, so
  // its overall id is null and its current viewport is a record of the viewport table.
  OdDbLayoutPtr model =
      openLayout(OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject())->getLayoutId());
  ASSERT_TRUE(model->isModelLayout());
  EXPECT_TRUE(model->overallViewportId().isNull());
  OdDbViewportTablePtr table = OdDbViewportTablePtr(db->idOfViewportTable().openObject());
  EXPECT_FALSE(table->activeRecordId().isNull());
  EXPECT_EQ(model->currentViewportId(), table->activeRecordId());
}

TEST_F(LayoutTest, ActiveRecordIsTheFirstInTableOrderInAnyCase) {
  OdDbObjectPtr table = db->idOfViewportTable().openObject(OdDb::kForWrite);
  const OdDbObjectId existing = OdDbViewportTablePtr(table)->activeRecordId();
  // The upper-case name counts as active as well, yet the older record still wins because it comes
  // earlier in the table.
  OdDbObjectPtr second = newRecord(u"AcDbViewportTableRecord", u"*ACTIVE");
  const OdDbObjectId secondId = odDbRecordTable(table.get())->addRecord(second.get());
  second.release();
  EXPECT_EQ(OdDbViewportTablePtr(table)->activeRecordId(), existing);
  table.release();
  // Erasing the first record must make the search pass on to the next one of that name. The table
  // was closed just before and is opened again for the check, so the answer reflects the erased
  // state.
  OdDbObjectPtr(existing.openObject(OdDb::kForWrite))->setErasedState(true);
  EXPECT_EQ(OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId(), secondId);
  EXPECT_TRUE(odIsActiveViewportName(u"*aCtIvE"));
  EXPECT_FALSE(odIsActiveViewportName(u"Active"));
}

TEST_F(LayoutTest, MakeRecordActiveSwapsItWithTheFirst) {
  OdDbViewportTablePtr table =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject(OdDb::kForWrite));
  const OdDbObjectId first = table->activeRecordId();
  OdDbObjectPtr record = newRecord(u"AcDbViewportTableRecord", u"*Active");
  const OdDbObjectId second = table->addRecord(record.get());
  record = newRecord(u"AcDbViewportTableRecord", u"*Active");
  const OdDbObjectId third = table->addRecord(record.get());
  record.release();
  table->makeRecordActive(third);
  EXPECT_EQ(table->activeRecordId(), third);
  // Three records of one name start as first, second, third. Making the third active exchanges it
  // with the first and leaves the middle one in place; moving it to the front instead would give
  // third, first, second.
  EXPECT_EQ(table->recordIds(true), (std::vector<OdDbObjectId>{third, second, first}));
  EXPECT_EQ(table->getAt(u"*Active").isNull(), false);  // the name index still finds them
  // Written as try and catch because the error code matters too, which EXPECT_THROW does not look
  // at. FAIL is reached only when nothing was thrown.
  try {
    table->makeRecordActive(db->idOfLayerZero());
    FAIL() << "no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eKeyNotFound);
  }
  EXPECT_EQ(table->activeRecordId(), third);
}

TEST_F(LayoutTest, ViewportRecordMeasurementDefaults) {
  // The metric height and centre are 33 times the others: 9 * 33 = 297, 4.5 * 33 = 148.5. The
  // centre's y is half the height, and the width is the height divided by 0.5068493151, so 9 /
  // 0.5068493151 gives 17.7567567557. The width comes from a division and is compared with a
  // tolerance.
  struct Case {
    bool metric;
    double centerX, centerY, height, width, grid;
  } cases[] = {{false, 10.42990654205607, 4.5, 9.0, 17.756756755652958, 0.5},
               {true, 344.1869158878504, 148.5, 297.0, 297.0 / 0.5068493151, 10.0}};
  for (const Case& c : cases) {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->applyMeasurementDefaults(c.metric);
    EXPECT_EQ(record->centerPoint(), OdGePoint2d(c.centerX, c.centerY)) << c.metric;
    EXPECT_EQ(record->height(), c.height);
    EXPECT_NEAR(record->width(), c.width, 1e-9);
    EXPECT_EQ(record->gridIncrement(), c.grid);
    EXPECT_EQ(record->circleSides(), 100);
  }
}

TEST_F(LayoutTest, GeometricExtents) {
  const OdDbObjectId layoutId = odDbPaperSpaceLayoutId(db.get());
  OdGeExtents3d extents;
  // Fewer than two viewports: the layout's own limits.
  openLayout(layoutId, OdDb::kForWrite)->setLimits(OdGePoint2d(1, 2), OdGePoint2d(30, 20));
  ASSERT_EQ(openLayout(layoutId)->geometricExtents(extents), eOk);
  EXPECT_EQ(extents, OdGeExtents3d(OdGePoint3d(1, 2, 0), OdGePoint3d(30, 20, 0)));

  // With floating viewports: the union of the shown ones, the overall one and hidden ones left out.
  addViewport(OdGePoint3d(100, 100, 0), 200, 200);
  addViewport(OdGePoint3d(5, 5, 0), 4, 2);
  addViewport(OdGePoint3d(20, 10, 0), 2, 2);
  addViewport(OdGePoint3d(500, 500, 0), 2, 2, false);
  ASSERT_EQ(openLayout(layoutId)->geometricExtents(extents), eOk);
  // The viewport at (5, 5), 4 by 2, covers (3, 4) to (7, 6); the one at (20, 10), 2 by 2, covers
  // (19, 9) to (21, 11). Their union is the expected box. The overall viewport would have
  // stretched it to (0, 0) and (200, 200), the hidden one to (501, 501).
  EXPECT_EQ(extents, OdGeExtents3d(OdGePoint3d(3, 4, 0), OdGePoint3d(21, 11, 0)));
}

TEST_F(LayoutTest, EmptyExtentsFallBackToPaperSize) {
  struct Case {
    int measurement;
    OdGePoint3d max;
  } cases[] = {{0, OdGePoint3d(11, 8.5, 0)}, {1, OdGePoint3d(297, 210, 0)}};
  for (const Case& c : cases) {
    OdDbDatabasePtr other = newDatabase(c.measurement);
    OdDbLayoutPtr layout =
        OdDbLayoutPtr(odDbPaperSpaceLayoutId(other.get()).openObject(OdDb::kForWrite));
    // The minimum lies above the maximum and there are no viewports, so neither source gives a
    // box. The result is then a sheet from the origin, chosen by the database's measurement, and
    // the call still reports eOk.
    layout->setLimits(OdGePoint2d(5, 5), OdGePoint2d(1, 1));  // not a box
    OdGeExtents3d extents;
    EXPECT_EQ(layout->geometricExtents(extents), eOk);
    EXPECT_EQ(extents, OdGeExtents3d(OdGePoint3d(0, 0, 0), c.max)) << c.measurement;
  }
  // A layout outside any database has no extents.
  OdDbLayoutPtr loose = OdDbLayout::createObject();
  OdGeExtents3d extents;
  // Without a database there is no measurement to choose a sheet by, so this case reports an error
  // and leaves the box invalid.
  EXPECT_EQ(loose->geometricExtents(extents), eInvalidExtents);
  EXPECT_FALSE(extents.isValidExtents());
}

// A viewport's number is its place among the layout's viewports that are not erased, counted from
// 1, so it can change when an earlier one is erased: the third added here has number 2.
TEST_F(LayoutTest, ViewportNumbersFollowTheLayoutList) {
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId erased = addViewport(OdGePoint3d(1, 1, 0), 1, 1);
  const OdDbObjectId third = addViewport(OdGePoint3d(2, 2, 0), 1, 1);
  OdDbObjectPtr(erased.openObject(OdDb::kForWrite))->setErasedState(true);
  EXPECT_EQ(OdDbViewportPtr(overall.openObject())->number(), 1);
  EXPECT_EQ(OdDbViewportPtr(third.openObject())->number(), 2);  // the erased one is not counted
  EXPECT_TRUE(OdDbViewportPtr(third.openObject())->isDisplayed());
  OdDbViewportPtr(third.openObject(OdDb::kForWrite))->setOn(false);
  EXPECT_FALSE(OdDbViewportPtr(third.openObject())->isDisplayed());
  // The bit has the opposite sense to isDisplayed(): it is set while the viewport is off.
  EXPECT_EQ(OdDbViewportPtr(third.openObject())->statusFlags() & 0x20000u, 0x20000u);
  // Outside any layout there is no number.
  OdDbViewportPtr loose = OdDbViewport::createObject();
  EXPECT_EQ(loose->number(), -1);
  EXPECT_FALSE(loose->isDisplayed());
}

}  // namespace

namespace {

// Where a user's limits and linetype scaling go: the header for the model layout and the
// current paper layout (the layout mirroring it), the layout alone otherwise.
TEST_F(LayoutTest, LimitsAndLinetypeScalingFollowTheLayoutKind) {
  const OdDbObjectId model = odDbLayoutIdOfBlock(db->idOfModelSpaceBlock());
  const OdDbObjectId paper = odDbPaperSpaceLayoutId(db.get());
  // A second paper layout that is not the current one. The assertion that it differs from `paper`
  // matters, since otherwise the third case would repeat the second.
  const OdDbObjectId other = odDbLayoutManager()->findLayoutNamed(db.get(), u"Layout2");
  ASSERT_FALSE(model.isNull());
  ASSERT_FALSE(other.isNull());
  ASSERT_NE(other, paper);
  const OdGePoint2d lo(-5, -6), hi(50, 60);

  struct Case {
    const char* name;
    OdDbObjectId id;
  };
  for (const Case& c : {Case{"model", model}, Case{"paper", paper}, Case{"other", other}}) {
    SCOPED_TRACE(c.name);
    // The header values are read again in each pass, because an earlier pass has already changed
    // some of them and nothing is put back. What a pass must leave alone is compared with this
    // snapshot.
    const OdGePoint2d limMin = db->getLIMMIN(), limMax = db->getLIMMAX();
    const OdGePoint2d pLimMin = db->getPLIMMIN(), pLimMax = db->getPLIMMAX();
    const bool psLtScale = db->getPSLTSCALE();
    const bool flagBefore = openLayout(c.id)->psLtScaleValue();
    {
      OdDbLayoutPtr layout = openLayout(c.id, OdDb::kForWrite);
      layout->setLimitsMinimum(lo);
      layout->setLimitsMaximum(hi);
      // Set to the opposite of what the layout had, so a call that does nothing cannot pass for
      // one that worked.
      layout->setPsLtScale(!flagBefore);
      EXPECT_EQ(layout->getLimMin(), lo);
      EXPECT_EQ(layout->getLimMax(), hi);
      // Linetype scaling is no setting of the model layout.
      EXPECT_EQ(layout->psLtScaleValue(), c.id == model ? flagBefore : !flagBefore);
    }
    // One condition per header variable tells which layout may write it: the model limits change
    // in the model pass, the paper limits and PSLTSCALE in the pass of the current paper layout,
    // and nothing in the pass of Layout2.
    EXPECT_EQ(db->getLIMMIN(), c.id == model ? lo : limMin);
    EXPECT_EQ(db->getLIMMAX(), c.id == model ? hi : limMax);
    EXPECT_EQ(db->getPLIMMIN(), c.id == paper ? lo : pLimMin);
    EXPECT_EQ(db->getPLIMMAX(), c.id == paper ? hi : pLimMax);
    EXPECT_EQ(db->getPSLTSCALE(), c.id == paper ? !flagBefore : psLtScale);
  }

  // Outside a database every layout keeps its own values.
  OdDbLayoutPtr loose = OdDbLayout::createObject();
  loose->setLimitsMaximum(hi);
  loose->setPsLtScale(false);
  EXPECT_EQ(loose->getLimMax(), hi);
  EXPECT_FALSE(loose->psLtScaleValue());
}

}  // namespace

namespace {

// The annotations-all-visible setting: read as on only for the item 1, and switched off by
// removing the application's data; on in a database registers the application.
TEST_F(LayoutTest, AnnotationsAllVisibleFlag) {
  OdDbLayoutPtr layout = openLayout(odDbPaperSpaceLayoutId(db.get()), OdDb::kForWrite);
  EXPECT_FALSE(readAnnoAllVisibleFlag(layout.get()));
  writeAnnoAllVisibleFlag(layout.get(), true);
  EXPECT_TRUE(readAnnoAllVisibleFlag(layout.get()));
  // False means the name was registered before this call, which shows that switching the flag on
  // did it.
  EXPECT_FALSE(db->addRegisteredApplication(u"AcadAnnoAV"));  // already there
  writeAnnoAllVisibleFlag(layout.get(), false);
  EXPECT_FALSE(readAnnoAllVisibleFlag(layout.get()));
  EXPECT_TRUE(layout->xdataForApplication(u"AcadAnnoAV").isNull());

  // Items other than a 1 read as off; a viewport outside a database takes the flag too.
  struct Case {
    const char* name;
    OdResBufPtr item;
    bool expected;
  };
  const Case cases[] = {{"no item", OdResBufPtr(), false},
                        {"zero", OdResBuf::newRb(1070, OdInt64(0)), false},
                        {"two", OdResBuf::newRb(1070, OdInt64(2)), false},
                        {"text one", OdResBuf::newRb(1000, OdString(u"1")), false},
                        {"one", OdResBuf::newRb(1070, OdInt64(1)), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"AcadAnnoAV"));
    // With no item the chain holds just the application's name, and reading the flag must cope
    // with nothing following it.
    if (!c.item.isNull()) chain->setNext(c.item.get());
    layout->setXData(chain.get());
    EXPECT_EQ(readAnnoAllVisibleFlag(layout.get()), c.expected);
  }
  OdDbViewportPtr loose = OdDbViewport::createObject();
  writeAnnoAllVisibleFlag(loose.get(), true);
  EXPECT_TRUE(readAnnoAllVisibleFlag(loose.get()));
}

}  // namespace
