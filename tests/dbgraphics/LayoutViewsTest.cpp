// The views a layout gets on a device: one per "*Active" record for the model layout, the
// overall view and one view per shown floating viewport for a paper layout (at most MAXACTVP
// views in all), and the contextual colours the drawing context gives each view.
#include "DbGraphicsTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdGsLayoutHelperImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdGiContextualColors.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {

class LayoutViewsTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    pe = OdDbBaseDatabasePEPtr(db->isA()->getX(OdDbBaseDatabasePE::desc()));
    context.bindDatabase(db.get(), false);
  }
  void TearDown() override {
    context.bindDatabase(nullptr, false);
    pe.release();
    db.release();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId addViewport(const OdGePoint3d& center, double w, double h, bool on = true) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(center);
    // A size of 0 (left at the default) stands for a viewport a file gave no size.
    if (w > 0) viewport->setWidth(w);
    if (h > 0) viewport->setHeight(h);
    if (h > 0) viewport->setViewHeight(h);
    viewport->setViewCenter(
        OdGePoint2d(center.x, center.y));  // the overall one shows its own sheet
    viewport->setOn(on);
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    return block->appendOdDbEntity(viewport.get());
  }
  OdDbObjectId addActiveRecord(const OdString& name) {
    OdDbObjectPtr table = db->idOfViewportTable().openObject(OdDb::kForWrite);
    OdDbObjectPtr record =
        OdDbObject::cast(odrxCreateObject(OdString(u"AcDbViewportTableRecord")).get());
    odDbNamedRecord(record.get())->setRecordName(name);
    return odDbRecordTable(table.get())->addRecord(record.get());
  }
  OdGiDrawable* drawableOf(const OdDbObjectId& id) { return id.openObject().get(); }

  OdDbDatabasePtr db;
  OdDbBaseDatabasePEPtr pe;
  OdStaticRxObject<OdGiContextForDbDatabase> context;
};

TEST_F(LayoutViewsTest, ModelLayoutGetsOneViewPerActiveRecord) {
  const OdDbObjectId first =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  const OdDbObjectId second = addActiveRecord(u"*ACTIVE");
  addActiveRecord(u"Named");  // not a tiled viewport of the model
  {
    OdDbViewportTableRecordPtr record =
        OdDbViewportTableRecordPtr(first.openObject(OdDb::kForWrite));
    record->setTarget(OdGePoint3d(1, 1, 0));
    record->setCenterPoint(OdGePoint2d(10, 20));  // relative to the target, in the view plane
    record->setWidth(16);
    record->setHeight(9);
  }
  RecordingDevice device;
  OdSmartPtr<OdGsDevice> result = pe->setupActiveLayoutDevice(&device, &context);
  ASSERT_TRUE(result->isKindOf(OdGsModelLayoutHelper::desc()));
  auto* helper = static_cast<OdGsModelLayoutHelper*>(result.get());
  EXPECT_EQ(device.context, &context);
  ASSERT_EQ(device.numViews(), 2);
  EXPECT_EQ(device.recordingView(0)->info.viewportObjectId, first.stub());
  EXPECT_EQ(device.recordingView(1)->info.viewportObjectId, second.stub());
  EXPECT_EQ(device.recordingView(0)->roots,
            std::vector<OdGiDrawable*>{drawableOf(db->idOfModelSpaceBlock())});
  // The view shows what the record shows.
  EXPECT_EQ(device.recordingView(0)->target(), OdGePoint3d(11, 21, 0));
  EXPECT_EQ(device.recordingView(0)->fieldWidth(), 16);
  EXPECT_EQ(device.recordingView(0)->fieldHeight(), 9);
  EXPECT_EQ(helper->activeView(), device.viewAt(0));  // the current viewport's view
  EXPECT_TRUE(helper->makeViewportActive(second.stub()));
  EXPECT_EQ(helper->activeView(), device.viewAt(1));
  EXPECT_FALSE(helper->makeViewportActive(db->idOfLayerZero().stub()));
  EXPECT_EQ(helper->activeView(), device.viewAt(1));
  RecordingView stranger;
  EXPECT_THROW(helper->makeViewActive(&stranger), OdError);

  // For a plot only the first, on the whole device.
  RecordingDevice plotDevice;
  context.setFlag0x01(true);
  pe->setupActiveLayoutDevice(&plotDevice, &context);
  ASSERT_EQ(plotDevice.numViews(), 1);
  EXPECT_EQ(plotDevice.recordingView(0)->lowerLeft, OdGePoint2d(0, 0));
  EXPECT_EQ(plotDevice.recordingView(0)->upperRight, OdGePoint2d(1, 1));
}

TEST_F(LayoutViewsTest, PaperLayoutWithoutOverallViewportGetsOne) {
  db->setTILEMODE(false);
  RecordingDevice device;
  OdSmartPtr<OdGsDevice> result = pe->setupActiveLayoutDevice(&device, &context);
  ASSERT_TRUE(result->isKindOf(OdGsPaperLayoutHelper::desc()));
  auto* helper = static_cast<OdGsPaperLayoutHelper*>(result.get());
  OdDbLayoutPtr layout = OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject());
  const OdDbObjectId overall = layout->overallViewportId();
  ASSERT_FALSE(overall.isNull());
  OdDbViewportPtr viewport = OdDbViewportPtr(overall.openObject());
  EXPECT_EQ(viewport->width(), 8.4);  // imperial paper
  EXPECT_EQ(viewport->height(), 6.4);
  ASSERT_EQ(device.numViews(), 1);
  EXPECT_EQ(helper->overallView(), device.viewAt(0));
  EXPECT_EQ(helper->activeView(), device.viewAt(0));
  EXPECT_EQ(device.recordingView(0)->info.viewportFlags, 2u);
  // The sheet: the layout, then its block.
  EXPECT_EQ(device.recordingView(0)->roots,
            (std::vector<OdGiDrawable*>{drawableOf(layout->selfId()),
                                        drawableOf(db->idOfPaperSpaceBlock())}));
}

TEST_F(LayoutViewsTest, OverallViewShowsTheSheetFromAboveWhateverItsViewportStored) {
  db->setTILEMODE(false);
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  {
    // As a file can store it: the read does not run the close hook that would straighten it.
    OdDbViewportPtr viewport = OdDbViewportPtr(overall.openObject());
    auto* fields = static_cast<OdDbViewportImpl*>(viewport->impl());
    fields->m_viewDirection = OdGeVector3d(1, 1, 1);
    fields->m_twistAngle = 0.3;
    fields->m_viewTarget = OdGePoint3d(1, 2, 0);
    fields->m_status |= OdDbViewportImpl::kPerspective;
    EXPECT_EQ(OdDbViewport::overallViewChangeFlags(viewport.get()), 5u);
  }
  RecordingDevice device;
  OdSmartPtr<OdGsDevice> result = pe->setupActiveLayoutDevice(&device, &context);
  ASSERT_GE(device.numViews(), 1);
  OdGsView* view = device.viewAt(0);
  EXPECT_TRUE(view->target().isEqualTo(OdGePoint3d(6, 6, 0))) << "view target plus view centre";
  const OdGeVector3d toEye = view->position() - view->target();
  EXPECT_TRUE(toEye.isCodirectionalTo(OdGeVector3d::kZAxis));
  EXPECT_EQ(view->upVector(), OdGeVector3d::kYAxis);
  EXPECT_DOUBLE_EQ(view->fieldHeight(), 8.0);
}

TEST_F(LayoutViewsTest, PaperLayoutViewsForShownViewportsUpToTheLimit) {
  db->setTILEMODE(false);
  addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId shown = addViewport(OdGePoint3d(2.5, 2, 0), 5, 4);
  const OdDbObjectId off = addViewport(OdGePoint3d(7, 6, 0), 2, 2, false);
  addViewport(OdGePoint3d(7, 2, 0), 0, 2);  // no width: no view
  const OdDbObjectId last = addViewport(OdGePoint3d(8, 7, 0), 2, 2);
  struct Case {
    OdInt16 maxActive;
    std::vector<std::pair<OdDbObjectId, bool>> floating;  // viewport, view shown
  } cases[] = {
      {64, {{shown, true}, {off, false}, {last, true}}},
      {2, {{shown, true}}},  // the overall view and one more
      // A drawing may hold any value; it is held to the variable's range 2 to 64.
      {1, {{shown, true}}},
      {-3, {{shown, true}}},
      {32767, {{shown, true}, {off, false}, {last, true}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(kxSetHeaderVariable(db, u"$MAXACTVP", 70, OdInt64(c.maxActive)), eOk);
    RecordingDevice device;
    pe->setupActiveLayoutDevice(&device, &context);
    ASSERT_EQ(device.numViews(), int(1 + c.floating.size())) << c.maxActive;
    for (size_t i = 0; i < c.floating.size(); ++i) {
      RecordingViewBase* view = device.recordingView(int(i + 1));
      EXPECT_EQ(view->info.viewportObjectId, c.floating[i].first.stub());
      EXPECT_EQ(view->info.viewportFlags, 1u);
      EXPECT_EQ(view->isVisible(), c.floating[i].second);
    }
  }
  // The floating view sits where its viewport lies on the sheet: the lower-left quarter.
  ASSERT_EQ(kxSetHeaderVariable(db, u"$MAXACTVP", 70, OdInt64(64)), eOk);
  RecordingDevice device;
  pe->setupActiveLayoutDevice(&device, &context);
  EXPECT_EQ(device.recordingView(1)->lowerLeft, OdGePoint2d(0, 0));
  EXPECT_EQ(device.recordingView(1)->upperRight, OdGePoint2d(0.5, 0.5));
}

// A layer frozen in one viewport is hidden in that viewport's view only; one the sheet's own
// viewport freezes, in the sheet's view alone.
TEST_F(LayoutViewsTest, LayersFrozenInAViewportAreHiddenInItsViewAlone) {
  db->setTILEMODE(false);
  const auto addLayer = [&](const char16_t* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return OdDbLayerTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
  };
  const OdDbObjectId walls = addLayer(u"Walls"), notes = addLayer(u"Notes");
  const OdDbObjectId sheet = addViewport(OdGePoint3d(5, 4, 0), 10, 8);  // the sheet's own
  const OdDbObjectId freezing = addViewport(OdGePoint3d(2.5, 2, 0), 5, 4);
  addViewport(OdGePoint3d(7.5, 6, 0), 5, 4);
  const auto freeze = [](const OdDbObjectId& viewport, const OdDbObjectId& layer) {
    OdDbObjectIdArray frozen;
    frozen.append(layer);
    OdDbViewportPtr(viewport.openObject(OdDb::kForWrite))->freezeLayersInViewport(frozen);
  };
  freeze(freezing, walls);
  freeze(sheet, notes);

  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  OdGsDevicePtr helper = pe->setupActiveLayoutDevice(device.get(), &context);
  ASSERT_EQ(device->numViews(), 3);
  const auto shows = [&](int view, const OdDbObjectId& id) {
    return static_cast<const OdGsViewImpl&>(*device->viewAt(view)).isLayerVisibleInView(id.stub());
  };
  EXPECT_FALSE(shows(1, walls));
  EXPECT_TRUE(shows(1, db->idOfLayerZero()));
  EXPECT_TRUE(shows(0, walls)) << "the sheet's view";
  EXPECT_TRUE(shows(2, walls)) << "the other viewport's view";
  EXPECT_FALSE(shows(0, notes)) << "the sheet's view";
  EXPECT_TRUE(shows(1, notes));
  EXPECT_TRUE(shows(2, notes));
}

TEST_F(LayoutViewsTest, SetUpForAGivenLayoutAndZoom) {
  RecordingDevice device;
  OdSmartPtr<OdGsDevice> paper =
      pe->setupLayoutDevice(&device, &context, odDbPaperSpaceLayoutId(db.get()).stub());
  EXPECT_TRUE(paper->isKindOf(OdGsPaperLayoutHelper::desc()));
  RecordingDevice modelDevice;
  OdSmartPtr<OdGsDevice> model =
      pe->setupLayoutDevice(&modelDevice, &context, pe->modelLayoutId(db.get()));
  EXPECT_TRUE(model->isKindOf(OdGsModelLayoutHelper::desc()));
  // The helper made here zooms like any other.
  OdDbViewportPtr content = OdDbViewport::createObject();
  content->setCenterPoint(OdGePoint3d(50, 25, 0));
  content->setWidth(100);
  content->setHeight(50);
  OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(content.get());
  OdGeExtents3d extents;
  pe->zoomToExtents(OdGsDCRect(), model.get(), db.get(), extents, 0);
  EXPECT_EQ(modelDevice.recordingView(0)->target(), OdGePoint3d(50, 25, 0));
  // A context of another kind is refused.
  OdStaticRxObject<OdGiContext> plain;
  EXPECT_THROW(pe->setupActiveLayoutDevice(&device, &plain), OdError);
}

TEST_F(LayoutViewsTest, PlotViewsPlaceTheAreaOnThePrintablePaper) {
  db->setTILEMODE(false);
  addViewport(OdGePoint3d(148.5, 105, 0), 297, 210);
  struct Case {
    OdInt16 plotType, stdScaleType, rotation;
    bool centered;
    double margins[4];  // left, bottom, right, top
    long left, bottom, right, top;
    OdGePoint3d target;
    double fieldWidth, fieldHeight;
  } cases[] = {
      // The layout at 1:1 on an A4 sheet at 10 pixels per millimetre.
      {5, 16, 0, false, {0, 0, 0, 0}, 0, 0, 2970, 2100, OdGePoint3d(148.5, 105, 0), 297, 210},
      // A window fitted into the printable area (287 x 200 mm) and centred: 2.87 mm per unit,
      // 287 x 143.5 mm placed 28.25 mm above the bottom margin.
      {4, 0, 0, true, {5, 5, 5, 5}, 50, 332, 2920, 1768, OdGePoint3d(50, 25, 0), 100, 50},
      // A quarter turn: the sheet stands (210 x 297) and the margins turn with it (top from
      // right, right from bottom, bottom from left, left from top).
      {5, 16, 1, false, {1, 2, 3, 4}, 40, 10, 2080, 2940, OdGePoint3d(102, 146.5, 0), 204, 293},
  };
  for (const Case& c : cases) {
    {
      OdDbLayoutPtr layout =
          OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite));
      OdDbPlotSettingsImpl* fields = odDbPlotSettingsForWrite(layout.get());
      fields->m_paperWidth = 297;
      fields->m_paperHeight = 210;
      fields->m_plotPaperUnits = 1;
      fields->m_plotType = c.plotType;
      fields->m_plotRotation = c.rotation;
      fields->m_standardScaleType = c.stdScaleType;
      fields->setFlag(OdDbPlotSettingsImpl::kPlotCentered, c.centered);
      fields->m_leftMargin = c.margins[0];
      fields->m_bottomMargin = c.margins[1];
      fields->m_rightMargin = c.margins[2];
      fields->m_topMargin = c.margins[3];
      fields->m_plotWindowLowerLeft = OdGePoint2d(0, 0);
      fields->m_plotWindowUpperRight = OdGePoint2d(100, 50);
    }
    RecordingDevice device;
    OdSmartPtr<OdGsDevice> helper = pe->setupActiveLayoutDevice(&device, &context);
    OdGsDCRect rect;
    pe->setupPlotViews(rect, helper.get(), db.get(), 0, 254);  // 10 pixels per millimetre
    SCOPED_TRACE(c.plotType * 10 + c.rotation);
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(rect.bottom, c.bottom);
    EXPECT_EQ(rect.right, c.right);
    EXPECT_EQ(rect.top, c.top);
    RecordingViewBase* view = device.recordingView(0);
    EXPECT_TRUE(view->target().isEqualTo(c.target)) << view->target().x << " " << view->target().y;
    EXPECT_NEAR(view->fieldWidth(), c.fieldWidth, 1e-9);
    EXPECT_NEAR(view->fieldHeight(), c.fieldHeight, 1e-9);
    // The device takes the placed area; a turned sheet starts from the other corner.
    EXPECT_EQ(device.size.left, c.left);
    EXPECT_EQ(device.size.bottom, c.rotation == 1 ? c.top : c.bottom);
  }
}

// A plot of the layout's extents covers what a zoom to extents covers: the sheet's drawing and
// the viewports that show a frame or a view on it, never one both switched off and hidden.
TEST_F(LayoutViewsTest, PlotOfExtentsLeavesOutViewportsNotShown) {
  db->setTILEMODE(false);
  addViewport(OdGePoint3d(148.5, 105, 0), 297, 210);  // the sheet's own
  addViewport(OdGePoint3d(2, 1, 0), 4, 2);            // shown: (0, 0)..(4, 2)
  const OdDbObjectId hidden = addViewport(OdGePoint3d(200, 150, 0), 4, 4, false);
  OdDbViewportPtr(hidden.openObject(OdDb::kForWrite))->setVisibility(1);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(OdGePoint3d(1, 1, 0));
  line->setEndPointValue(OdGePoint3d(3, 5, 0));
  OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(line.get());
  {
    OdDbLayoutPtr layout =
        OdDbLayoutPtr(odDbPaperSpaceLayoutId(db.get()).openObject(OdDb::kForWrite));
    OdDbPlotSettingsImpl* fields = odDbPlotSettingsForWrite(layout.get());
    fields->m_paperWidth = 297;
    fields->m_paperHeight = 210;
    fields->m_plotType = 1;
  }
  RecordingDevice device;
  OdSmartPtr<OdGsDevice> helper = pe->setupActiveLayoutDevice(&device, &context);
  OdGsDCRect rect;
  pe->setupPlotViews(rect, helper.get(), db.get(), 0, 254);
  const OdGePoint3d target = device.recordingView(0)->target();
  EXPECT_TRUE(target.isEqualTo(OdGePoint3d(2, 2.5, 0))) << target.x << " " << target.y;
}

class RecordingColors : public OdStaticRxObject<OdGiContextualColors> {
 public:
  int contextKind() const override { return kind; }
  void setContextKind(int k) override { kind = k; }
  void resetToDefaults() override { ++resets; }
  int kind = -1;
  int resets = 0;
};

TEST_F(LayoutViewsTest, ContextualColoursFollowTheViewKind) {
  RecordingColors colors;
  RecordingView view;
  view.info.contextColors = OdRxObjectPtr(&colors);
  // Without flag 0x40 nothing happens.
  context.updateContextualColors(&view);
  EXPECT_EQ(colors.kind, -1);
  context.setFlag0x40(true);
  class ModeView : public RecordingView {
   public:
    RenderMode m = k2DOptimized;
    OdUInt32 state = 0;
    RenderMode mode() const override { return m; }
    OdUInt32 viewStateFlags() const override { return state; }
  } modeView;
  modeView.info.contextColors = OdRxObjectPtr(&colors);
  struct Case {
    OdUInt32 infoFlags;
    OdGsView::RenderMode mode;
    OdUInt32 state;
    int kind;
  } cases[] = {
      {0x2, OdGsView::kFlatShaded, 0x20, 1},
      {0, OdGsView::k2DOptimized, 0x20, 0},
      {0, OdGsView::kFlatShaded, 0x20, 3},
      {0, OdGsView::kWireframe, 0, 2},
  };
  int resets = 0;
  for (const Case& c : cases) {
    modeView.info.viewportFlags = c.infoFlags;
    modeView.m = c.mode;
    modeView.state = c.state;
    context.updateContextualColors(&modeView);
    EXPECT_EQ(colors.kind, c.kind);
    EXPECT_EQ(colors.resets, ++resets);
  }
  context.updateContextualColors(&modeView);  // same kind: no reset
  EXPECT_EQ(colors.resets, resets);

  // The client record of a new view: the viewport object, window 0, stored colours made
  // through their class; without the class, none.
  OdGsClientViewInfo info;
  info.acadWindowId = 7;
  context.initViewportContext(db->idOfLayerZero().stub(), info);
  EXPECT_EQ(info.viewportObjectId, db->idOfLayerZero().stub());
  EXPECT_EQ(info.acadWindowId, 0);
  EXPECT_FALSE(OdGiContextualColorsImpl::cast(info.contextColors.get()).isNull());
  OdGiContextualColorsImpl::rxUninitClass();
  OdGsClientViewInfo bare;
  context.initViewportContext(db->idOfLayerZero().stub(), bare);
  EXPECT_TRUE(bare.contextColors.isNull());
  OdGiContextualColorsImpl::rxInitClass();
}

}  // namespace
