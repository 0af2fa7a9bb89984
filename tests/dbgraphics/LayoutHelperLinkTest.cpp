// A layout helper stays with its database: its views follow the viewport objects they show,
// MAXACTVP changes which viewport views are shown, and helpers of one database share one model
// when the drawing context asks for it.
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdGsLayoutHelperImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {

// A model that counts the notices it hears.
class CountingModel : public OdGsModel {
 public:
  void onAdded(OdGiDrawable*, OdGiDrawable*) override { ++added; }
  void onModified(OdGiDrawable*, OdGiDrawable*) override { ++modified; }
  void onErased(OdGiDrawable*, OdGiDrawable*) override { ++erased; }
  void invalidate() override {}
  int added = 0, modified = 0, erased = 0;
};

class ModelDevice : public RecordingDevice {
 public:
  OdGsModel* createModel() override {
    ++modelsMade;
    OdSmartPtr<CountingModel> model = OdRxObjectImpl<CountingModel>::createObject();
    return model.detach();
  }
  void invalidate() override { ++invalidations; }
  int modelsMade = 0, invalidations = 0;
};

class LayoutHelperLinkTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    context.bindDatabase(db.get(), false);
  }
  void TearDown() override {
    context.bindDatabase(nullptr, false);
    db.release();
    DbGraphicsTest::TearDown();
  }
  OdDbObjectId addViewport(const OdGePoint3d& center, double w, double h) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(center);
    viewport->setWidth(w);
    viewport->setHeight(h);
    viewport->setViewHeight(h);
    viewport->setViewCenter(OdGePoint2d(center.x, center.y));
    return OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(viewport.get());
  }
  OdGsView* viewOf(OdGsDevice& device, const OdDbObjectId& id) {
    for (int i = 0; i < device.numViews(); ++i) {
      OdGsClientViewInfo info;
      device.viewAt(i)->clientViewInfo(info);
      if (info.viewportObjectId == id.stub()) return device.viewAt(i);
    }
    return nullptr;
  }
  OdDbDatabasePtr db;
  OdStaticRxObject<OdGiContextForDbDatabase> context;
};

TEST_F(LayoutHelperLinkTest, PaperViewsFollowTheirViewports) {
  db->setTILEMODE(false);
  addViewport(OdGePoint3d(5, 4, 0), 10, 8);  // the sheet's
  const OdDbObjectId a = addViewport(OdGePoint3d(2.5, 2, 0), 5, 4);
  const OdDbObjectId b = addViewport(OdGePoint3d(8, 7, 0), 2, 2);
  db->setMAXACTVP(2);
  RecordingDevice device;
  OdGsLayoutHelperPtr helper = odSetupLayoutViews(&device, &context);
  ASSERT_EQ(device.numViews(), 2);  // the sheet and one viewport
  // The viewport knows the view that shows it.
  EXPECT_EQ(OdDbViewportPtr(a.openObject())->attachedGsView(), viewOf(device, a));

  // Room for more: the second viewport gets its view at once.
  db->setMAXACTVP(64);
  ASSERT_NE(viewOf(device, b), nullptr);
  EXPECT_TRUE(viewOf(device, b)->isVisible());
  db->setMAXACTVP(2);
  EXPECT_TRUE(viewOf(device, a)->isVisible());
  EXPECT_FALSE(viewOf(device, b)->isVisible());
  db->setMAXACTVP(64);

  // A moved viewport takes its view along on the sheet.
  {
    OdDbViewportPtr viewport = a.openObject(OdDb::kForWrite);
    viewport->setCenterPoint(OdGePoint3d(7.5, 6, 0));
  }
  helper->update();
  auto* view = static_cast<RecordingViewBase*>(viewOf(device, a));
  EXPECT_TRUE(view->lowerLeft.isEqualTo(OdGePoint2d(0.5, 0.5)));
  EXPECT_TRUE(view->upperRight.isEqualTo(OdGePoint2d(1, 1)));

  // Erasing hides the view; the view of a viewport it held back takes the room.
  db->setMAXACTVP(2);
  EXPECT_FALSE(viewOf(device, b)->isVisible());
  {
    OdDbObjectPtr erased = a.openObject(OdDb::kForWrite);
    erased->setErasedState(true);
    EXPECT_FALSE(viewOf(device, a)->isVisible());
    EXPECT_TRUE(viewOf(device, b)->isVisible());
  }
  db->setMAXACTVP(64);

  // Switching a viewport off hides its view through the link.
  OdDbViewportPtr(b.openObject(OdDb::kForWrite))->setOff();
  EXPECT_FALSE(viewOf(device, b)->isVisible());

  // A released helper leaves nothing behind on the objects.
  helper.release();
  EXPECT_EQ(OdDbViewportPtr(b.openObject())->attachedGsView(), nullptr);
  EXPECT_TRUE(OdDbObjectPtr(b.openObject())->transientReactors().empty());
}

TEST_F(LayoutHelperLinkTest, ModelViewFollowsItsRecordUnlessErased) {
  const OdDbObjectId active =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  RecordingDevice device;
  OdGsLayoutHelperPtr helper = odSetupLayoutViews(&device, &context);
  ASSERT_EQ(device.numViews(), 1);
  {
    OdDbViewportTableRecordPtr record = active.openObject(OdDb::kForWrite);
    record->setTarget(OdGePoint3d(40, 30, 0));
    record->setCenterPoint(OdGePoint2d(0, 0));
  }
  EXPECT_EQ(device.viewAt(0)->target(), OdGePoint3d(40, 30, 0));
  auto* impl = static_cast<OdGsModelLayoutHelperImpl*>(helper.get());
  EXPECT_EQ(impl->linkCount(), 1u);
  impl->linkAllViews();  // linking twice adds nothing
  EXPECT_EQ(impl->linkCount(), 1u);
}

TEST_F(LayoutHelperLinkTest, HelpersOfOneDatabaseShareOneModel) {
  context.setFlag0x02(true);
  ModelDevice first, second;
  OdGsLayoutHelperPtr one = odSetupLayoutViews(&first, &context);
  OdGsLayoutHelperPtr two = odSetupLayoutViews(&second, &context);
  ASSERT_NE(one->gsModel(), nullptr);
  EXPECT_EQ(one->gsModel(), two->gsModel());
  EXPECT_EQ(first.modelsMade + second.modelsMade, 1);

  // Database changes reach the model, not the device.
  auto* model = static_cast<CountingModel*>(one->gsModel());
  const int invalidations = first.invalidations;
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
          ->appendOdDbEntity(line.get());
  line.release();
  OdDbLinePtr(lineId.openObject(OdDb::kForWrite))->setStartPointValue(OdGePoint3d(1, 1, 0));
  OdDbObjectPtr(lineId.openObject(OdDb::kForWrite))->setErasedState(true);
  EXPECT_GE(model->added, 2);  // the line, by each helper
  EXPECT_GE(model->modified, 2);
  EXPECT_EQ(model->erased, 2);
  EXPECT_EQ(first.invalidations, invalidations);

  // The model stays with the database until its last helper goes.
  one.release();
  EXPECT_NE(two->gsModel(), nullptr);
  two.release();
  ModelDevice third;
  OdGsLayoutHelperPtr three = odSetupLayoutViews(&third, &context);
  EXPECT_EQ(third.modelsMade, 1);

  // Without a model every change makes the device draw again.
  context.setFlag0x02(false);
  ModelDevice plain;
  OdGsLayoutHelperPtr four = odSetupLayoutViews(&plain, &context);
  EXPECT_EQ(four->gsModel(), nullptr);
  const int before = plain.invalidations;
  OdDbLinePtr other = OdDbLine::createObject();
  OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(other.get());
  EXPECT_GT(plain.invalidations, before);
}

}  // namespace
