// What every viewport object does alike through its viewport data: the render mode of a visual
// style, visual styles carried into another drawing by name, the UCS copied between views, the
// write-open convention and the navigation display setting.
#include <functional>
#include "DbGraphicsTestSupport.h"
#include "db/core/OdDbAbstractPlotData.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdAbstractViewPE.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Returns 0 when the action throws nothing, so a non-zero expected code also proves that it threw.
// Exceptions other than OdError pass through and fail the test.
int codeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

void expectAxis(const OdGeVector3d& actual, const OdGeVector3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// A graphics view drawing for a context of the test's choosing.
class ContextView : public OdGsViewImpl {
 public:
  OdGiContext* userGiContext() const override { return context; }
  bool supportsPlotWireframe() const override { return wireframe; }
  // A plain pointer without ownership: the context has to outlive each view that draws for it.
  OdGiContext* context = nullptr;
  bool wireframe = false;
};

class ViewportDataTest : public DbGraphicsDatabaseTest {
 protected:
  // The target drawing is a parameter so that two drawings can hold styles of the same name, which
  // the translation test relies on.
  OdDbObjectId addVisualStyle(OdDbDatabase* into, const OdString& name, OdInt32 type) {
    OdDbVisualStylePtr style = OdDbVisualStyle::createObject();
    style->setStyleType(type);
    OdDbDictionaryPtr styles(into->idOfVisualStyleDictionary().openObject(OdDb::kForWrite));
    return styles->setAt(name, style.get());
  }
  OdDbObjectId addNamedView(const OdString& name) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(name);
    // The table is closed at the end of this statement and the record on return, so callers can
    // reopen the view by its id in the mode they need.
    return OdDbSymbolTablePtr(db->idOfViewTable().openObject(OdDb::kForWrite))->add(view.get());
  }
  OdDbObjectId addUcs(const OdString& name, const OdGePoint3d& origin, const OdGeVector3d& x,
                      const OdGeVector3d& y) {
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::createObject();
    ucs->setName(name);
    ucs->setOrigin(origin);
    ucs->setXAxis(x);
    ucs->setYAxis(y);
    return OdDbSymbolTablePtr(db->idOfUCSTable().openObject(OdDb::kForWrite))->add(ucs.get());
  }
  OdDbObjectId activeRecordId() {
    return OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  }
  OdDbObjectId addViewport() {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    // The viewport goes into paper space with its default settings; callers set what they test
    // after opening it by id.
    OdDbBlockTableRecordPtr paper(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    return paper->appendOdDbEntity(viewport.get());
  }
};

TEST_F(ViewportDataTest, RegisteringTheClassTwiceFails) {
  ASSERT_NE(OdDbAbstractViewportData::desc(), nullptr);
  // The assertion before this one shows that the class is registered already, so this call is the
  // second registration and must throw.
  EXPECT_EQ(codeOf([] { OdDbAbstractViewportData::rxInitClass(); }), 313);
}

TEST_F(ViewportDataTest, RenderModeFollowsTheVisualStyleType) {
  // Types 3, 10 and 31 share mode 6. Type 4 gives mode 0, which is also the answer for an id that
  // leads to no visual style, so a 0 does not tell the two apart.
  const struct {
    OdInt32 type;
    OdUInt8 mode;
  } cases[] = {{0, 3}, {1, 5}, {2, 4}, {3, 6}, {4, 0}, {5, 1}, {6, 2}, {10, 6}, {31, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Each style gets a name of its own, such as S0 or S31, so that no case takes over the
    // dictionary entry of an earlier one.
    const OdDbObjectId id = addVisualStyle(
        db.get(), OdString(u"S") + OdString::fromUtf8(std::to_string(c.type)), c.type);
    EXPECT_EQ(odRenderModeFromVisualStyle(id), c.mode);
  }
  // Neither a visual style nor openable.
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
          ->appendOdDbEntity(line.get());
  // Letting go of the last pointer closes the line, so the lookup below meets a closed object of
  // the wrong class.
  line.release();
  EXPECT_EQ(odRenderModeFromVisualStyle(lineId), 0);
  EXPECT_EQ(odRenderModeFromVisualStyle(OdDbObjectId()), 0);
}

TEST_F(ViewportDataTest, VisualStyleIsTranslatedIntoAnotherDrawingByName) {
  OdDbDatabasePtr other = newDatabase();
  const OdDbObjectId here = addVisualStyle(db.get(), u"Sketchy", 2);
  const OdDbObjectId there = addVisualStyle(other.get(), u"Sketchy", 2);
  const OdDbObjectId onlyThere = addVisualStyle(other.get(), u"OnlyThere", 1);
  OdDbObjectPtr record = activeRecordId().openObject();
  const OdDbAbstractViewportDataPtr data = odDbAbstractViewportDataOf(record.get());
  // The id belongs to the other drawing. Its name, Sketchy, is looked up in the record's drawing
  // and leads to the style there; an id that is already local comes back as it is.
  EXPECT_EQ(data->translateVisualStyle(record.get(), there), here);
  EXPECT_EQ(data->translateVisualStyle(record.get(), here), here);
  EXPECT_TRUE(data->translateVisualStyle(record.get(), onlyThere).isNull());
  EXPECT_TRUE(data->translateVisualStyle(record.get(), OdDbObjectId()).isNull());
  EXPECT_EQ(odVisualStyleIdByName(record.get(), u"Sketchy"), here);
  EXPECT_TRUE(odVisualStyleIdByName(record.get(), u"OnlyThere").isNull());
  // A result buffer is an Rx object but no database object, so it offers no drawing to look the
  // name up in. That throws, whereas a missing name gives a null id.
  const OdResBufPtr notAnObject = OdResBuf::newRb(1000);
  EXPECT_EQ(codeOf([&] { data->translateVisualStyle(notAnObject.get(), there); }), 63);
}

TEST_F(ViewportDataTest, UcsIsCopiedByOrthographicTypeNamedRecordOrAxes) {
  const OdDbObjectId named =
      addUcs(u"Tilted", OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
  // The blocks below share this view and viewport and build on each other: the last expects the
  // named UCS that the second one set. Each block closes its objects at its end, so the next can
  // open them for write.
  const OdDbObjectId viewId = addNamedView(u"Front");
  const OdDbObjectId viewportId = addViewport();
  const OdDbObjectId recordId = activeRecordId();
  {
    // The named view's orthographic front UCS reaches the viewport as front, set up again in
    // the viewport's own space.
    OdDbViewTableRecordPtr view = viewId.openObject(OdDb::kForWrite);
    view->setUcs(OdInt16(3), db.get());
    view->setElevation(7.5);
    // Opened for read on purpose: the copy has to raise the viewport to write itself and hand it
    // back as read, which the flag check after it confirms.
    OdDbViewportPtr viewport = viewportId.openObject(OdDb::kForRead);
    // The target comes first and the source second. The third block takes the data object from the
    // source instead, and the argument order stays the same.
    odDbAbstractViewportDataOf(viewport.get())->copyUcsFrom(viewport.get(), view.get());
    EXPECT_FALSE(viewport->isOpenForWriteFlag());
    OdInt16 type = 0;
    EXPECT_TRUE(viewport->isUcsOrthographic(type, db.get()));
    EXPECT_EQ(type, 3);
    OdGePoint3d origin;
    OdGeVector3d x, y;
    viewport->getUcs(origin, x, y);
    // Front means X along world X and Y along world Z, so the normal is (1, 0, 0) x (0, 0, 1) =
    // (0, -1, 0), pointing at a viewer in front.
    expectAxis(x, OdGeVector3d(1, 0, 0));
    expectAxis(y, OdGeVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(viewport->elevation(), 7.5);
  }
  {
    // A named UCS goes by its record.
    OdDbViewTableRecordPtr view = viewId.openObject(OdDb::kForWrite);
    view->setUcs(named);
    OdDbViewportPtr viewport = viewportId.openObject(OdDb::kForWrite);
    odDbAbstractViewportDataOf(viewport.get())->copyUcsFrom(viewport.get(), view.get());
    // The viewport holds the id of the UCS record, not just matching axes; the origin and axes
    // checked below are those stored in Tilted.
    EXPECT_EQ(viewport->namedUcsId(), named);
    OdGePoint3d origin;
    OdGeVector3d x, y;
    viewport->getUcs(origin, x, y);
    EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
    expectAxis(x, OdGeVector3d(0, 1, 0));
  }
  {
    // Plain axes from the viewport record onto the named view, which then saves a UCS.
    OdDbViewportTableRecordPtr record = recordId.openObject(OdDb::kForWrite);
    record->setUcs(OdGePoint3d(4, 5, 6), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0));
    OdDbViewTableRecordPtr view = viewId.openObject(OdDb::kForWrite);
    // The saved UCS is dropped first, so that the association checked after the copy can come from
    // the copy alone.
    view->disassociateUcsFromView();
    odDbAbstractViewportDataOf(record.get())->copyUcsFrom(view.get(), record.get());
    EXPECT_TRUE(view->isUcsAssociatedToView());
    OdGePoint3d origin;
    OdGeVector3d x, y;
    view->getUcs(origin, x, y);
    EXPECT_EQ(origin, OdGePoint3d(4, 5, 6));
    expectAxis(x, OdGeVector3d(0, 0, 1));
    // Plain axes name no record, so the Tilted id that the view carried in the block before must
    // be gone.
    EXPECT_TRUE(view->ucsName().isNull());
  }
  {
    // A named view without a saved UCS leaves the target alone.
    OdDbViewTableRecordPtr view = viewId.openObject(OdDb::kForWrite);
    view->disassociateUcsFromView();
    OdDbViewportPtr viewport = viewportId.openObject(OdDb::kForWrite);
    odDbAbstractViewportDataOf(viewport.get())->copyUcsFrom(viewport.get(), view.get());
    // Still the id from the second block: neither the UCS nor its name is reset when the source
    // has none to give.
    EXPECT_EQ(viewport->namedUcsId(), named);
  }
}

TEST_F(ViewportDataTest, WriteOpenIsGivenBackAlsoWhenTheCopyThrows) {
  const OdDbObjectId viewId = addNamedView(u"Saved");
  OdDbObjectPtr record = activeRecordId().openObject(OdDb::kForRead);
  {
    // The returned pointer is non-null just when this call raised the object to write. It
    // therefore tells the later restore whether there is anything to undo, and a nested call,
    // which gets null, does not take write access from the outer one.
    OdDbObjectPtr held = odOpenViewForWrite(record.get());
    EXPECT_FALSE(held.isNull());
    EXPECT_TRUE(record->isOpenForWriteFlag());
    EXPECT_TRUE(odOpenViewForWrite(record.get()).isNull());  // already open for write
    odRestoreViewOpenState(held);
    EXPECT_FALSE(record->isOpenForWriteFlag());
  }
  const OdDbAbstractViewportDataPtr data = odDbAbstractViewportDataOf(record.get());
  OdDbObjectPtr view = viewId.openObject(OdDb::kForRead);
  // The record was open for read, so the call raises it for the copy and lowers it again.
  data->setViewFrom(record.get(), view.get());
  EXPECT_FALSE(record->isOpenForWriteFlag());
  // A saved view takes no camera here: the copy throws and the view is back to read.
  EXPECT_EQ(codeOf([&] { data->setViewFrom(view.get(), record.get()); }), 3);
  EXPECT_FALSE(view->isOpenForWriteFlag());
  // A source without a view.
  EXPECT_EQ(codeOf([&] { data->setViewFrom(record.get(), db.get()); }), 63);
  EXPECT_FALSE(record->isOpenForWriteFlag());
}

TEST_F(ViewportDataTest, NavigationDisplaySettingLivesInExtendedData) {
  OdDbObjectPtr record = activeRecordId().openObject(OdDb::kForRead);
  const OdDbAbstractViewportDataPtr data = odDbAbstractViewportDataOf(record.get());
  // The table is opened afresh on each call and closed on return, so the answer is current and the
  // setter finds the table free when it registers the name.
  const auto registrations = [&] {
    OdDbSymbolTablePtr apps(db->idOfRegAppTable().openObject());
    return apps->has(u"ACAD_NAV_VCDISPLAY");
  };
  // Without extended data the setting reads as 3, so the 0 stored further down must read back as 0
  // and not be taken for a missing value.
  EXPECT_EQ(data->navVcDisplay(record.get()), 3);
  // The range check comes before any writing: a refused 4 leaves neither extended data on the
  // record nor an application name in the table.
  EXPECT_EQ(data->setNavVcDisplay(record.get(), 4), eOutOfRange);
  EXPECT_TRUE(record->xdataForApplication(u"ACAD_NAV_VCDISPLAY").isNull());
  EXPECT_FALSE(registrations());
  EXPECT_EQ(data->setNavVcDisplay(record.get(), 0), eOk);
  EXPECT_EQ(data->navVcDisplay(record.get()), 0);
  EXPECT_TRUE(registrations());
  EXPECT_EQ(data->setNavVcDisplay(record.get(), 2), eOk);
  EXPECT_EQ(data->navVcDisplay(record.get()), 2);
  EXPECT_FALSE(record->isOpenForWriteFlag());
  // One group, holding the application name and the value.
  const OdResBufPtr chain = record->xdataForApplication(u"ACAD_NAV_VCDISPLAY");
  ASSERT_FALSE(chain.isNull());
  ASSERT_NE(chain->next(), nullptr);
  // 1070 is the extended data code for a 16-bit integer. The chain ends right after it, although
  // the setting was stored twice, so the second call replaced the first value instead of adding
  // another.
  EXPECT_EQ(chain->next()->restype(), 1070);
  EXPECT_EQ(chain->next()->next(), nullptr);
}

TEST_F(ViewportDataTest, NamedViewTakesTheLightingSettingsItCarries) {
  const OdDbObjectId viewId = addNamedView(u"Lit");
  OdDbViewportTableRecordPtr record = activeRecordId().openObject(OdDb::kForWrite);
  record->setBrightness(12.5);
  record->setContrast(-3.0);
  OdCmColor ambient;
  ambient.setColorIndex(30);
  record->setAmbientLightColor(ambient);
  // The grid is switched on in the source so that the false read from the named view below shows
  // that the setting has no place there.
  record->setGridOnValue(true);
  record->setUcsPerViewport(false);
  OdDbViewTableRecordPtr view = viewId.openObject(OdDb::kForWrite);
  // The view starts with a saved UCS, since otherwise the check that it forgets it would pass
  // without the copy doing anything.
  view->setUcs(OdGePoint3d(1, 1, 1), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
  // Back to read, so that the copy has to obtain write access itself and give it up again.
  view->downgradeToRead();
  const OdDbAbstractViewportDataPtr data = odDbAbstractViewportDataOf(view.get());
  data->copyViewportSettings(view.get(), record.get());
  EXPECT_FALSE(view->isOpenForWriteFlag());
  EXPECT_DOUBLE_EQ(view->brightness(), 12.5);
  EXPECT_DOUBLE_EQ(view->contrast(), -3.0);
  EXPECT_EQ(view->ambientLightColor(), ambient);
  // The record keeps no UCS per viewport: the named view forgets the UCS it saved.
  EXPECT_FALSE(view->isUcsAssociatedToView());
  // Settings a named view does not carry read as an object without them.
  EXPECT_FALSE(data->isGridOn(view.get()));
  EXPECT_EQ(data->circleZoomPercent(view.get()), 100);
}

TEST_F(ViewportDataTest, PlotShadingReachesAGraphicsViewThatDrawsAPlot) {
  const OdDbObjectId wireStyle = addVisualStyle(db.get(), u"Wire5", 5);
  OdDbViewportPtr viewport = addViewport().openObject(OdDb::kForWrite);
  const OdDbAbstractViewportDataPtr data = odDbAbstractViewportDataOf(viewport.get());
  const OdRxObjectPtr plotData =
      odAbstractViewPEOrThrow(viewport.get())->plotDataOf(viewport.get());
  // The raw pointer is valid as long as plotData holds the object. The setters can be called
  // through a const pointer because the settings go to the viewport passed in.
  const auto* plot = dynamic_cast<const OdDbAbstractPlotData*>(plotData.get());
  ASSERT_NE(plot, nullptr);
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db.get(), false);
  // While this flag is set the context counts as drawing a plot; it is cleared near the end for
  // the view that must be left alone.
  context.setFlag0x01(true);
  // Each view starts in render mode 6. A 6 with applied true, as for mode 7, means the call went
  // ahead without choosing a mode; for mode 0 it returns false.
  const struct {
    OdInt16 mode;
    bool hidden, viewWireframe, applied;
    int renderMode;
    bool wireframeSwitch, hiddenSwitch;
  } cases[] = {
      {0, false, false, false, 6, false, false},  // as displayed: the view keeps its mode
      // Without a plot wireframe of its own the view draws a plotted wireframe in 2D.
      {1, false, false, true, 0, false, false},
      {1, false, true, true, 1, true, false},
      {2, false, false, true, 2, false, true},
      {3, true, false, true, 2, false, true},  // plot hidden wins over the mode
      {3, false, false, true, 4, false, false},
      {5, false, false, true, 4, false, false},
      {4, false, false, true, 0, false, false},  // the visual style's type: wireframe
      {7, false, false, true, 6, false, false},  // unknown: nothing more
  };
  for (const auto& c : cases) {
    // The trace number joins both inputs: 31 is mode 3 with plot hidden, 30 is mode 3 without it.
    SCOPED_TRACE(c.mode * 10 + c.hidden);
    plot->setShadePlotModeAndId(viewport.get(), c.mode, c.mode == 4 ? wireStyle : OdDbObjectId());
    plot->setPlotHidden(viewport.get(), c.hidden);
    // A new view for each case keeps the wireframe and hidden switches of one case from showing up
    // in the next.
    auto view = OdRxObjectImpl<ContextView>::createObject();
    view->context = &context;
    view->wireframe = c.viewWireframe;
    view->setRenderMode(6);
    EXPECT_EQ(data->applyPlotShading(view.get(), viewport.get()), c.applied);
    EXPECT_EQ(view->renderMode(), c.renderMode);
    EXPECT_EQ(view->isPlotWireframe(), c.wireframeSwitch);
    EXPECT_EQ(view->isPlotHidden(), c.hiddenSwitch);
    if (c.mode == 4) {
      EXPECT_EQ(view->visualStyle(), wireStyle.stub());
    }
  }
  // PLOTTRANSPARENCYOVERRIDE 0 and 2 decide against the layout's setting.
  plot->setShadePlotModeAndId(viewport.get(), 0, OdDbObjectId());
  for (OdInt16 override : {0, 2}) {
    db->appServices()->setPLOTTRANSPARENCYOVERRIDE(override);
    // The stored setting is the opposite of the expected result: on for override 0, which must
    // give false, and off for override 2, which must give true. Following the stored value would
    // fail both.
    plot->setPlotTransparency(viewport.get(), override == 0);
    auto view = OdRxObjectImpl<ContextView>::createObject();
    view->context = &context;
    data->applyPlotShading(view.get(), viewport.get());
    EXPECT_EQ(view->isPlotTransparency(), override == 2) << override;
  }
  // The override is held by the application services and not by the drawing, so it is put back to
  // 1 before the remaining checks.
  db->appServices()->setPLOTTRANSPARENCYOVERRIDE(1);
  // A view that draws no plot is left alone, and so is an object that is no graphics view.
  context.setFlag0x01(false);
  // Mode 2 set the hidden switch in the table above, so a switch still off here shows that the
  // cleared plot flag stopped the call.
  plot->setShadePlotModeAndId(viewport.get(), 2, OdDbObjectId());
  auto view = OdRxObjectImpl<ContextView>::createObject();
  view->context = &context;
  EXPECT_FALSE(data->applyPlotShading(view.get(), viewport.get()));
  EXPECT_FALSE(view->isPlotHidden());
  EXPECT_FALSE(data->applyPlotShading(viewport.get(), viewport.get()));
  // The context is unbound while the drawing is still open, so it keeps no pointer to a database
  // that is closed later.
  context.bindDatabase(nullptr, false);
}

}  // namespace
