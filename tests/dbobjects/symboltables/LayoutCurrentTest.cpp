// Making a layout current: the sheet without viewports gets its overall viewport, the layout's
// flags become PSLTSCALE and PLIMCHECK, the TILEMODE change of a switch is announced before the
// switch and after it when the new layout closes, and the current viewport gets its sun.
#include <string>
#include <vector>
#include "TablesTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/objects/render/OdDbSun.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/viewports/OdDbViewTable.h"
#include "db/symboltables/viewports/OdDbViewportSun.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// What one log hears, in order: the layout switches and the TILEMODE notices.
class SwitchLog : public OdDbLayoutManagerReactor {
 public:
  void layoutSwitched(const OdString& name, const OdDbObjectId&) override {
    lines->push_back("switched " + name.toUtf8());
  }
  std::vector<std::string>* lines = nullptr;
};

class TilemodeLog : public OdDbDatabaseReactor {
 public:
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override {
    if (name == OdString(u"TILEMODE")) lines->push_back("will change TILEMODE");
  }
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override {
    if (name != OdString(u"TILEMODE")) return;
    // A sheet made current has its overall viewport by now.
    OdDbObjectPtr sheet = odDbPaperSpaceLayoutId(const_cast<OdDbDatabase*>(db)).openObject();
    const bool sheetReady = !OdDbLayout::cast(sheet.get())->overallViewportId().isNull();
    lines->push_back(std::string("changed TILEMODE to ") + (db->getTILEMODE() ? "1" : "0") +
                     (sheetReady ? ", sheet ready" : ""));
  }
  std::vector<std::string>* lines = nullptr;
};

class LayoutCurrentTest : public PaperViewportsTest {
 protected:
  void SetUp() override {
    PaperViewportsTest::SetUp();
    manager = odDbLayoutManager();
    switches.lines = &lines;
    tilemode.lines = &lines;
    manager->addReactor(&switches);
    db->addReactor(&tilemode);
  }
  void TearDown() override {
    db->removeReactor(&tilemode);
    manager->removeReactor(&switches);
    PaperViewportsTest::TearDown();
  }
  OdDbLayoutPtr layoutNamed(const OdString& name, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbLayoutPtr(manager->findLayoutNamed(db.get(), name).openObject(mode));
  }
  std::vector<OdDbObjectId> viewportsOf(const OdString& name) {
    std::vector<OdDbObjectId> ids;
    OdDbObjectPtr block = layoutNamed(name)->getBlockTableRecordId().openObject();
    for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(block.get())->newIterator();
         !it->done(); it->step())
      if (!OdDbViewport::cast(it->entity().get()).isNull()) ids.push_back(it->objectId());
    return ids;
  }

  OdGePoint3d paperUcsOrigin() const {
    return OdDbDatabaseImpl::getImpl(db.get())->m_header.pucsorg;
  }

  OdDbLayoutManager* manager = nullptr;
  std::vector<std::string> lines;
  OdStaticRxObject<SwitchLog> switches;
  OdStaticRxObject<TilemodeLog> tilemode;
};

TEST_F(LayoutCurrentTest, ASheetWithoutViewportsGetsOneOverallViewportOnLayerZero) {
  ASSERT_TRUE(viewportsOf(u"Layout1").empty());
  manager->setCurrentLayout(db.get(), u"Layout1");
  const std::vector<OdDbObjectId> made = viewportsOf(u"Layout1");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(layoutNamed(u"Layout1")->overallViewportId(), made[0]);
  OdDbViewportPtr overall = OdDbViewportPtr(made[0].openObject());
  EXPECT_EQ(overall->layerId(), db->idOfLayerZero());
  // Sized on the default Letter paper's limits (-0.25, -0.25) to (10.75, 8.25), 5.8 % larger.
  EXPECT_TRUE(overall->centerPoint().isEqualTo(OdGePoint3d(5.25, 4.0, 0.0)));
  EXPECT_NEAR(overall->width(), 11.0 * 1.058, 1e-9);
  EXPECT_NEAR(overall->height(), 8.5 * 1.058, 1e-9);
  // Coming back to the sheet makes no second one.
  manager->setCurrentLayout(db.get(), u"Model");
  manager->setCurrentLayout(db.get(), u"Layout1");
  EXPECT_EQ(viewportsOf(u"Layout1").size(), 1u);
  // A sheet that has viewports gets none.
  manager->createLayout(db.get(), u"Layout3");
  {
    OdDbViewportPtr own = OdDbViewport::createObject();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecordPtr(
        layoutNamed(u"Layout3")->getBlockTableRecordId().openObject(OdDb::kForWrite));
    block->appendOdDbEntity(own.get());
  }
  manager->setCurrentLayout(db.get(), u"Layout3");
  EXPECT_EQ(viewportsOf(u"Layout3").size(), 1u);
}

TEST_F(LayoutCurrentTest, TheLayoutsFlagsBecomePsltscaleAndPlimcheck) {
  struct Case {
    OdInt16 flags;
    bool psltscale, plimcheck;
  };
  for (const Case& c :
       {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
    SCOPED_TRACE(c.flags);
    manager->setCurrentLayout(db.get(), u"Model");
    {
      OdDbLayoutPtr layout = layoutNamed(u"Layout2", OdDb::kForWrite);
      OdDbLayoutImpl::getImpl(layout.get())->m_layoutFlags = c.flags;
    }
    manager->setCurrentLayout(db.get(), u"Layout2");
    EXPECT_EQ(db->getPSLTSCALE(), c.psltscale);
    EXPECT_EQ(db->getPLIMCHECK(), c.plimcheck);
  }
}

// The switch announces the change of space before it stores TILEMODE, and once more, as changed,
// when the new layout closes: what hears it finds the new layout current. Between two sheets
// nothing is announced.
TEST_F(LayoutCurrentTest, ASwitchOfSpaceIsAnnouncedOnceBeforeAndOnceAfter) {
  manager->setCurrentLayout(db.get(), u"Layout1");
  EXPECT_EQ(lines,
            (std::vector<std::string>{"will change TILEMODE", "changed TILEMODE to 0, sheet ready",
                                      "switched Layout1"}));
  EXPECT_FALSE(OdDbLayoutImpl::getImpl(layoutNamed(u"Layout1").get())->m_tilemodeChangePending);
  lines.clear();
  manager->setCurrentLayout(db.get(), u"Layout2");
  EXPECT_EQ(lines, (std::vector<std::string>{"switched Layout2"}));
  lines.clear();
  // Closing a layout with no change pending announces nothing.
  layoutNamed(u"Layout2", OdDb::kForWrite).release();
  EXPECT_TRUE(lines.empty());
  manager->setCurrentLayout(db.get(), u"Model");
  EXPECT_EQ(lines,
            (std::vector<std::string>{"will change TILEMODE", "changed TILEMODE to 1, sheet ready",
                                      "switched Model"}));
}

// The model's current viewport record gets a new sun; a floating viewport takes a copy of that
// sun, the sheet's overall viewport a new one. A second refresh makes nothing more.
TEST_F(LayoutCurrentTest, TheCurrentViewportGetsItsSun) {
  layoutNamed(u"Model")->refreshCurrentViewport();
  OdDbViewportTablePtr table = OdDbViewportTablePtr(db->idOfViewportTable().openObject());
  OdDbViewportTableRecordPtr active =
      OdDbViewportTableRecordPtr(table->activeRecordId().openObject());
  const OdDbObjectId modelSun = active->sunObjectId();
  ASSERT_FALSE(modelSun.isNull());
  EXPECT_FALSE(OdDbSun::cast(modelSun.openObject().get()).isNull());
  EXPECT_EQ(modelSun.openObject()->owningObjectId(), active->selfId());
  {
    OdDbSunPtr sun = OdDbSunPtr(modelSun.openObject(OdDb::kForWrite));
    OdDbSunImpl* impl = static_cast<OdDbSunImpl*>(OdDbObjectImpl::getImpl(sun.get()));
    impl->m_intensity = 3.5;
  }
  EXPECT_EQ(odEnsureViewportSun(active.get()), 0);

  const OdDbObjectId sheet = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId floating = addViewport(OdGePoint3d(3, 3, 0), 2, 2);
  OdDbViewportPtr floatingViewport = OdDbViewportPtr(floating.openObject());
  EXPECT_EQ(odEnsureViewportSun(floatingViewport.get()), 1);
  const OdDbObjectId copied = floatingViewport->sunId();
  ASSERT_FALSE(copied.isNull());
  EXPECT_NE(copied, modelSun);
  EXPECT_DOUBLE_EQ(OdDbSunPtr(copied.openObject())->intensity(), 3.5);
  floatingViewport.release();

  OdDbViewportPtr sheetViewport = OdDbViewportPtr(sheet.openObject());
  EXPECT_EQ(odEnsureViewportSun(sheetViewport.get()), 1);
  EXPECT_DOUBLE_EQ(OdDbSunPtr(sheetViewport->sunId().openObject())->intensity(), 1.0);
  EXPECT_EQ(odEnsureViewportSun(nullptr), 0);
}

// Making a sheet current hands the UCS of its overall viewport to the paper and that of its
// current model view, with its elevation, to the model; making another viewport of the current
// sheet current does the same. A viewport that keeps no UCS of its own changes nothing, nor
// does a sheet whose only viewport is the overall one reach the model.
TEST_F(LayoutCurrentTest, TheSheetsViewportsGiveTheirSpacesTheirUcs) {
  const auto setUcsOf = [](const OdDbObjectId& id, const OdGePoint3d& origin, const OdGeVector3d& x,
                           const OdGeVector3d& y, double elevation) {
    OdDbViewportPtr viewport = OdDbViewportPtr(id.openObject(OdDb::kForWrite));
    viewport->setUcs(origin, x, y);
    viewport->setElevation(elevation);
  };
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  setUcsOf(overall, OdGePoint3d(1, 2, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 0);
  manager->setCurrentLayout(db.get(), u"Layout1");
  EXPECT_EQ(paperUcsOrigin(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d::kOrigin);  // no model view yet

  manager->setCurrentLayout(db.get(), u"Model");
  const OdDbObjectId first = addViewport(OdGePoint3d(3, 3, 0), 2, 2);
  const OdDbObjectId second = addViewport(OdGePoint3d(7, 3, 0), 2, 2);
  setUcsOf(first, OdGePoint3d(5, 0, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, 2.5);
  setUcsOf(second, OdGePoint3d(0, 7, 0), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, 4);
  layoutNamed(u"Layout1", OdDb::kForWrite)->makeViewportCurrent(first);
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d::kOrigin);  // the sheet is not current
  manager->setCurrentLayout(db.get(), u"Layout1");
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(5, 0, 0));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d::kYAxis);
  EXPECT_DOUBLE_EQ(db->getELEVATION(), 2.5);

  layoutNamed(u"Layout1", OdDb::kForWrite)->makeViewportCurrent(second);
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(0, 7, 0));
  EXPECT_EQ(db->getUCSYDIR(), OdGeVector3d::kZAxis);
  EXPECT_DOUBLE_EQ(db->getELEVATION(), 4.0);

  OdDbViewportPtr(first.openObject(OdDb::kForWrite))->setUcsPerViewport(false);
  layoutNamed(u"Layout1", OdDb::kForWrite)->makeViewportCurrent(first);
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(0, 7, 0));
  setUcsOf(overall, OdGePoint3d(9, 9, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 0);
  layoutNamed(u"Layout1", OdDb::kForWrite)->makeViewportCurrent(overall);
  EXPECT_EQ(paperUcsOrigin(), OdGePoint3d(9, 9, 0));
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(0, 7, 0));
}

// Refreshing the current viewport gives each named view that has none a sun of its own, once.
TEST_F(LayoutCurrentTest, EveryViewRecordGetsASun) {
  std::vector<OdDbObjectId> views;
  for (const char16_t* name : {u"North", u"South"}) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(name);
    OdDbObjectPtr table = db->idOfViewTable().openObject(OdDb::kForWrite);
    views.push_back(OdDbViewTable::cast(table.get())->add(view.get()));
  }
  layoutNamed(u"Model")->refreshCurrentViewport();
  std::vector<OdDbObjectId> suns;
  for (const OdDbObjectId& id : views) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecordPtr(id.openObject());
    const OdDbObjectId sun = view->sunObjectId();
    ASSERT_FALSE(sun.isNull());
    EXPECT_FALSE(OdDbSun::cast(sun.openObject().get()).isNull());
    EXPECT_EQ(sun.openObject()->owningObjectId(), id);
    suns.push_back(sun);
  }
  EXPECT_NE(suns[0], suns[1]);
  EXPECT_EQ(odEnsureViewRecordSuns(db.get()), 0);
  EXPECT_EQ(odEnsureViewRecordSuns(nullptr), 0);
}

}  // namespace
