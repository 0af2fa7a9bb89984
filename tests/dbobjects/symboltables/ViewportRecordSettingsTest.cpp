// The snap, grid, UCS icon and window settings of a viewport record through its accessors: the
// corner range check, the inverted grid display bits, the open-mode checks, and every setting
// kept by a DXF write and read (what a drawing's round trip does with them).
#include <cmath>
#include <map>
#include <variant>
#include "TablesTestSupport.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// A new database (the paper viewports' fixture, whose viewports some cases add).
using ViewportRecordSettingsTest = PaperViewportsTest;

TEST_F(ViewportRecordSettingsTest, CornersOutsideTheWindowAreRefusedAndKept) {
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  record->setLowerLeftValue(OdGePoint2d(0.25, 0.5));
  record->setUpperRightValue(OdGePoint2d(0.2, 1.0));  // the order is not checked here
  for (const OdGePoint2d bad : {OdGePoint2d(-0.1, 0.5), OdGePoint2d(0.5, 1.5)}) {
    EXPECT_EQ(codeOf([&] { record->setLowerLeftValue(bad); }), eInvalidInput);
    EXPECT_EQ(codeOf([&] { record->setUpperRightValue(bad); }), eInvalidInput);
  }
  EXPECT_EQ(record->lowerLeftValue(), OdGePoint2d(0.25, 0.5));
  EXPECT_EQ(record->upperRightValue(), OdGePoint2d(0.2, 1.0));
}

TEST_F(ViewportRecordSettingsTest, GridDisplayBitsReadAsTheSettingsSay) {
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  auto* fields = OdDbViewportTableRecordImpl::getImpl(record.get());
  // A new record shows the grid beyond the limits (bit 1) and adapts it (bit 2).
  EXPECT_FALSE(record->gridBoundToLimitsValue());
  EXPECT_TRUE(record->adaptiveGridValue());
  EXPECT_TRUE(record->gridSubdivisionRestrictedValue());
  EXPECT_FALSE(record->gridFollowValue());
  record->setGridBoundToLimitsValue(true);
  EXPECT_EQ(fields->m_gridDisplayFlags, 0x2);
  record->setGridSubdivisionRestrictedValue(false);
  record->setGridFollowValue(true);
  record->setAdaptiveGridValue(false);
  EXPECT_EQ(fields->m_gridDisplayFlags, 0x4 | 0x8);
  EXPECT_FALSE(record->gridSubdivisionRestrictedValue());
  EXPECT_TRUE(record->gridFollowValue());
}

TEST_F(ViewportRecordSettingsTest, GettersNeedReadAndSettersWriteAccess) {
  OdDbObjectId id;
  {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setName(u"Two");
    id = OdDbSymbolTablePtr(db->idOfViewportTable().openObject(OdDb::kForWrite))
             ->addRecord(record.get());
  }
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecordPtr(id.openObject(OdDb::kForRead));
  EXPECT_EQ(codeOf([&] { record->setGridOnValue(true); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { record->setSnapSpacingValue(OdGeVector2d(1, 1)); }), eNotOpenForWrite);
  // The attached view is run-time state: read access is enough.
  int view = 0;
  auto* marker = reinterpret_cast<OdRxObject*>(&view);
  record->setAttachedGsView(marker);
  EXPECT_EQ(record->attachedGsView(), marker);
  record->setAttachedGsView(nullptr);
}

TEST_F(ViewportRecordSettingsTest, EverySettingSurvivesADxfWriteAndRead) {
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  record->setRecordName(u"*Active");  // the system name the public setter refuses
  record->setLowerLeftValue(OdGePoint2d(0.0, 0.5));
  record->setUpperRightValue(OdGePoint2d(0.5, 1.0));
  record->setUcsFollowValue(true);
  record->setCircleZoomPercentValue(750);
  record->setUcsPerViewportValue(false);
  record->setUcsIconOnValue(false);
  record->setUcsIconAtOriginValue(false);
  record->setFastZoomValue(false);
  record->setGridOnValue(true);
  record->setGridSpacingValue(OdGeVector2d(2.5, 1.25));
  record->setGridBoundToLimitsValue(true);
  record->setAdaptiveGridValue(false);
  record->setGridSubdivisionRestrictedValue(false);
  record->setGridFollowValue(true);
  record->setGridMajorValue(8);
  record->setSnapOnValue(true);
  record->setIsometricSnapValue(true);
  record->setSnapIsoPairValue(2);
  record->setSnapAngleValue(0.5);
  record->setSnapBaseValue(OdGePoint2d(3, 4));
  record->setSnapSpacingValue(OdGeVector2d(0.75, 1.5));

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  record->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbViewportTableRecordPtr back = OdDbViewportTableRecord::createObject();
  ASSERT_EQ(back->readDxfFields(dxf.get()), eOk);

  EXPECT_EQ(back->lowerLeftValue(), OdGePoint2d(0.0, 0.5));
  EXPECT_EQ(back->upperRightValue(), OdGePoint2d(0.5, 1.0));
  EXPECT_TRUE(back->ucsFollowValue());
  EXPECT_EQ(back->circleZoomPercentValue(), 750);
  EXPECT_FALSE(back->ucsPerViewportValue());
  EXPECT_FALSE(back->ucsIconOnValue());
  EXPECT_FALSE(back->ucsIconAtOriginValue());
  EXPECT_FALSE(back->fastZoomValue());
  EXPECT_TRUE(back->gridOnValue());
  EXPECT_EQ(back->gridSpacingValue(), OdGeVector2d(2.5, 1.25));
  EXPECT_TRUE(back->gridBoundToLimitsValue());
  EXPECT_FALSE(back->adaptiveGridValue());
  EXPECT_FALSE(back->gridSubdivisionRestrictedValue());
  EXPECT_TRUE(back->gridFollowValue());
  EXPECT_EQ(back->gridMajorValue(), 8);
  EXPECT_TRUE(back->snapOnValue());
  EXPECT_TRUE(back->isometricSnapValue());
  EXPECT_EQ(back->snapIsoPairValue(), 2);
  EXPECT_EQ(back->snapAngleValue(), 0.5);
  EXPECT_EQ(back->snapBaseValue(), OdGePoint2d(3, 4));
  EXPECT_EQ(back->snapSpacingValue(), OdGeVector2d(0.75, 1.5));
}

// The angle groups of both kinds of viewport hold degrees in a file, so that a twisted view
// written by another program turns the picture as far as it says.
TEST_F(ViewportRecordSettingsTest, SnapAndTwistAnglesAreDegreesInDxf) {
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  record->setRecordName(u"*Active");
  record->setSnapAngleValue(M_PI / 6.0);
  record->setViewTwist(M_PI / 3.0);
  OdDbViewportPtr entity = OdDbViewport::createObject();
  entity->setSnapAngle(M_PI / 6.0);
  entity->setTwistAngle(M_PI / 3.0);

  for (OdDbObject* object :
       {static_cast<OdDbObject*>(record.get()), static_cast<OdDbObject*>(entity.get())}) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
    object->writeDxfFields(dxf.get());
    std::map<int, double> angles;
    for (const OdDbDxfGroup& g : dxf->groups())
      if (g.code == 50 || g.code == 51) angles[g.code] = std::get<double>(g.value);
    EXPECT_NEAR(angles[50], 30.0, 1e-9);
    EXPECT_NEAR(angles[51], 60.0, 1e-9);
  }

  // What another program wrote: 90 degrees of twist.
  for (bool isRecord : {true, false}) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
    if (isRecord)
      record->writeDxfFields(dxf.get());
    else
      entity->writeDxfFields(dxf.get());
    for (OdDbDxfGroup& g : dxf->groups())
      if (g.code == 51) g.value = 90.0;
    dxf->rewind();
    if (isRecord) {
      OdDbViewportTableRecordPtr back = OdDbViewportTableRecord::createObject();
      ASSERT_EQ(back->readDxfFields(dxf.get()), eOk);
      EXPECT_NEAR(back->viewTwist(), M_PI / 2.0, 1e-12);
      EXPECT_NEAR(back->snapAngleValue(), M_PI / 6.0, 1e-12);
    } else {
      OdDbViewportPtr back = OdDbViewport::createObject();
      ASSERT_EQ(back->readDxfFields(dxf.get()), eOk);
      EXPECT_NEAR(back->twistAngle(), M_PI / 2.0, 1e-12);
      EXPECT_NEAR(back->snapAngle(), M_PI / 6.0, 1e-12);
    }
  }
}

// The same settings asked of viewport entities and records alike through their settings data.
const OdDbAbstractViewportData& settingsOf(const OdRxObject* object, OdRxObjectPtr& held) {
  held = object->isA()->getX(OdDbAbstractViewportData::desc());
  EXPECT_FALSE(held.isNull());
  return dynamic_cast<const OdDbAbstractViewportData&>(*held);
}

TEST_F(ViewportRecordSettingsTest, SettingsDataOfViewportsAndRecords) {
  OdDbObjectId viewportId;
  {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setSnapIncrement(OdGeVector2d(2, 2));
    viewportId = OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite))
                     ->appendOdDbEntity(viewport.get());
  }
  OdRxObjectPtr heldViewport, heldRecord;
  OdDbViewportPtr viewport = OdDbViewportPtr(viewportId.openObject(OdDb::kForRead));
  const OdDbAbstractViewportData& ofViewport = settingsOf(viewport.get(), heldViewport);
  // A viewport open for read is opened for write for the store, and read again after it.
  ofViewport.setGridBoundToLimits(viewport.get(), true);
  EXPECT_FALSE(viewport->isOpenForWriteFlag());
  EXPECT_EQ(OdDbViewportImpl::of(viewport.get())->m_status & OdDbViewportImpl::kGridBeyondLimits,
            0u);
  EXPECT_TRUE(ofViewport.isGridBoundToLimits(viewport.get()));
  // The viewport keeps a snap spacing with a component near 0; a record takes any.
  ofViewport.setSnapIncrement(viewport.get(), OdGeVector2d(0, 0.5));
  EXPECT_EQ(ofViewport.snapIncrement(viewport.get()), OdGeVector2d(2, 2));
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
  const OdDbAbstractViewportData& ofRecord = settingsOf(record.get(), heldRecord);
  ofRecord.setSnapIncrement(record.get(), OdGeVector2d(0, 0.5));
  EXPECT_EQ(ofRecord.snapIncrement(record.get()), OdGeVector2d(0, 0.5));

  // A record's settings carried into the viewport.
  ofRecord.setGridOn(record.get(), true);
  ofRecord.setSnapOn(record.get(), true);
  ofRecord.setGridMajor(record.get(), 9);
  ofRecord.setUcsIconVisible(record.get(), false);
  ofRecord.setSnapIncrement(record.get(), OdGeVector2d(0.25, 0.5));
  ofRecord.setBrightness(record.get(), 40.0);
  ofViewport.copyViewportSettings(viewport.get(), record.get());
  EXPECT_TRUE(viewport->isGridOn());
  EXPECT_TRUE(viewport->isSnapOn());
  EXPECT_EQ(viewport->gridMajor(), 9);
  EXPECT_FALSE(viewport->isUcsIconVisible());
  EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(0.25, 0.5));
  EXPECT_EQ(viewport->brightness(), 40.0);
  EXPECT_EQ(ofViewport.circleZoomPercent(viewport.get()), record->circleZoomPercentValue());

  // Attaching the view that shows the viewport needs read access only.
  OdDbViewportTableRecordPtr marker = OdDbViewportTableRecord::createObject();
  ofRecord.attachView(record.get(), marker.get());
  EXPECT_EQ(ofRecord.attachedView(record.get()), marker.get());
  EXPECT_EQ(codeOf([&] { ofViewport.copyViewportSettings(viewport.get(), db.get()); }),
            eNotThatKindOfClass);
}

}  // namespace
