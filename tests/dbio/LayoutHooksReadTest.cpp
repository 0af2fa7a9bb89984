// The layout and viewport hooks on a drawing read from a file: a live layout helper follows
// MAXACTVP, and closing the changed active viewport record makes its UCS the drawing's.
#include <gtest/gtest.h>
#include "DxfReadTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {

class LayoutHooksReadTest : public dxfread::DxfReadTest {
 protected:
  void SetUp() override {
    DxfReadTest::SetUp();
    // The extensions are attached once the base fixture is up and detached before it goes down, so
    // they are in place only while the base's set-up holds.
    odDbAttachGraphicsExtensions();
  }
  void TearDown() override {
    odDbDetachGraphicsExtensions();
    DxfReadTest::TearDown();
  }
  // A view counts when its flags are exactly 1 and it is visible at this moment. A view that the
  // device still holds but that was switched off lowers the count, which is how the test sees a
  // changed limit.
  static int shownViewportViews(RecordingDevice& device) {
    int shown = 0;
    for (int i = 0; i < device.numViews(); ++i)
      if (device.recordingView(i)->info.viewportFlags == 1 && device.viewAt(i)->isVisible())
        ++shown;
    return shown;
  }
};

TEST_F(LayoutHooksReadTest, PaperViewsFollowMaxActvpOfAReadDrawing) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  kxdump::ReadResult read =
      kxdump::readFile(kernel(), kxtest::corpusDrawing("2004/material.dxf").string());
  ASSERT_TRUE(read.db) << read.normalError;
  OdDbDatabase* db = read.db.get();
  // The paper layout with the most floating viewports.
  OdDbObjectId chosen;
  // Starting from zero with a strict comparison, a layout without viewports is not chosen, and the
  // first of several equal ones wins.
  std::size_t most = 0;
  OdDbDictionaryPtr layouts = db->idOfLayoutDictionary(false).openObject();
  for (OdDbDictionaryIteratorPtr it = layouts->makeIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
    if (layout.isNull() || layout->getBlockTableRecordId() == db->idOfModelSpaceBlock()) continue;
    const std::size_t count = layout->activationOrderIds().size();
    if (count > most) most = count, chosen = it->objectId();
  }
  // The count includes the sheet's own viewport, so 2 means the sheet and one floating viewport.
  // Stopping here also keeps a null id from being opened below.
  ASSERT_GE(most, 2u) << "a sheet and a floating viewport";
  {
    // One more floating viewport on that sheet.
    OdDbLayoutPtr layout = chosen.openObject();
    // With the one or more floating viewports already there, this makes at least two. With a
    // single one, a limit of 2 would hide nothing and the test could not tell the hook's work.
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(2, 2, 0));
    viewport->setWidth(2);
    viewport->setHeight(2);
    viewport->setViewHeight(10);
    OdDbBlockTableRecordPtr(layout->getBlockTableRecordId().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(viewport.get());
  }

  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db, false);
  RecordingDevice device;
  // The high limit is set before the views are made, so that the first count is taken with room
  // for all the viewports.
  db->setMAXACTVP(64);
  OdGsLayoutHelperPtr helper = odSetupLayoutViewsForLayout(&device, &context, chosen.stub());
  const int all = shownViewportViews(device);
  ASSERT_GE(all, 2);
  // The helper is not called again: setting the variable has to reach the existing views by
  // itself.
  db->setMAXACTVP(2);
  // The sheet takes one place of the limit: 2 less the sheet leaves 1 floating viewport shown.
  EXPECT_EQ(shownViewportViews(device), 1);
  db->setMAXACTVP(64);
  EXPECT_EQ(shownViewportViews(device), all);
  // The helper was made with the context and the device, so it is released first, and only then is
  // the context unbound from the database.
  helper.release();
  context.bindDatabase(nullptr, false);
}

TEST_F(LayoutHooksReadTest, ClosingTheChangedActiveRecordOfAReadDrawingSetsItsUcs) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  kxdump::ReadResult result =
      kxdump::readFile(kernel(), kxtest::corpusDrawing("sample_2000.dxf").string());
  ASSERT_TRUE(result.db) << result.normalError;
  OdDbDatabase* db = result.db.get();
  const OdDbObjectId active =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  ASSERT_FALSE(active.isNull());
  {
    // The braces matter: the record closes when this pointer goes out of scope, and that closing
    // is what passes the UCS on. The checks after them would come too early inside the block.
    OdDbViewportTableRecordPtr record = active.openObject(OdDb::kForWrite);
    record->setUcsPerViewport(true);
    record->setUcs(OdGePoint3d(3, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1));
  }
  // Nothing here sets the drawing's own UCS, so these values can only have come from the record.
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(3, 0, 0));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(0, 1, 0));
}

}  // namespace
