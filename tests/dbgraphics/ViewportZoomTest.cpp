// Storing a camera into the model-space viewport record and zooming it to what it shows.
#include <cmath>
#include "DbGraphicsTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbViewFrame.h"
#include "db/graphics/OdDbZoomViewport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "tests/support/RecordingLayoutDevice.h"

namespace {

// These tests set a camera through view handlers, one for viewport table records and one for
// viewport entities, and read it back through the same handler or from the object's own fields.
// The fixture works on one database per test: lines are added to model space first, then a
// viewport is opened, zoomed or given a camera, and its centre, direction, up vector and field
// size are compared. A derived fixture adds paper space viewports, where the order of creation
// decides which one is the sheet's own. The last tests copy cameras between records and graphics
// views, and call the handler's own zoom directly.
class ViewportZoomTest : public DbGraphicsDatabaseTest {
 protected:
  // Only the id leaves this method. The viewport table is held by a temporary that closes with the
  // return statement, so each test opens the record in the mode it needs.
  OdDbObjectId activeRecordId() {
    return OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
  }
  // Model space is open for write only during the append statement, and the line itself closes on
  // return, so a zoom called afterwards can open both.
  void addLine(const OdGePoint3d& from, const OdGePoint3d& to) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(from);
    line->setEndPointValue(to);
    OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(line.get());
  }
};

TEST_F(ViewportZoomTest, CameraFieldKeepsTheStoredAspectWhenOneSideIsMissing) {
  struct Case {
    double fieldWidth, fieldHeight, storedWidth, storedHeight, width, height;
  } cases[] = {
      {0, 3, 20, 10, 6, 3},  // height given: width follows the stored aspect
      {8, 0, 20, 10, 8, 4},  // width given: height follows
      {7, 5, 20, 10, 7, 5},  // both given: both stored
      {0, 3, 0, 10, 0, 3},   // no stored aspect: stored as given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fieldWidth);
    // A new record for each case keeps one case's result from becoming the stored aspect of the
    // next.
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setWidth(c.storedWidth);
    record->setHeight(c.storedHeight);
    // The aspect must be taken from the old size before it is overwritten: 20 / 10 is 2, so height
    // 3 gives width 6 and width 8 gives height 4.
    odDbViewportRecordViewPE()->setCamera(record.get(), OdGePoint3d(1, 2, 3), OdGeVector3d(0, 0, 1),
                                          OdGeVector3d(0, 1, 0), c.fieldWidth, c.fieldHeight);
    EXPECT_DOUBLE_EQ(record->width(), c.width);
    EXPECT_DOUBLE_EQ(record->height(), c.height);
  }
}

TEST_F(ViewportZoomTest, StoredCameraReadsBackThroughTheRecordOpenForRead) {
  OdDbViewportTableRecordPtr record =
      OdDbViewportTableRecordPtr(activeRecordId().openObject(OdDb::kForRead));
  OdDbAbstractViewPEBase* pe = odDbViewportRecordViewPE();
  // Deliberately not of unit length: the direction is expected back unscaled, with length √3,
  // whereas the up vector is expected back normalized.
  const OdGeVector3d direction(1, -1, 1);
  const OdGeVector3d up = odViewUpVector(direction, 0.4);
  // The record is open for read here, so the handler has to obtain write access by itself for the
  // duration of the call.
  pe->setCamera(record.get(), OdGePoint3d(5, 6, 7), direction, up, 40, 30);
  // The guard gave the record back in read mode.
  EXPECT_FALSE(record->isOpenForWriteFlag());
  EXPECT_TRUE(pe->viewCenter(record.get()).isEqualTo(OdGePoint3d(5, 6, 7)));
  EXPECT_TRUE(pe->direction(record.get()).isEqualTo(direction));
  EXPECT_TRUE(pe->upVector(record.get()).isEqualTo(up.normal()));
  EXPECT_DOUBLE_EQ(pe->fieldWidth(record.get()), 40);
  EXPECT_DOUBLE_EQ(pe->fieldHeight(record.get()), 30);
}

TEST_F(ViewportZoomTest, ZoomCentresTheDrawingWithAMargin) {
  addLine(OdGePoint3d(10, 20, 0), OdGePoint3d(110, 70, 0));
  OdDbObjectPtr record = activeRecordId().openObject(OdDb::kForWrite);
  // The line spans 100 by 50 around (60, 45). A margin factor of 1.02 makes the field 102 by 51,
  // and the centre does not move.
  odZoomViewportToExtents(record.get());
  OdDbAbstractViewPEBase* pe = odDbViewportRecordViewPE();
  EXPECT_TRUE(pe->viewCenter(record.get()).isEqualTo(OdGePoint3d(60, 45, 0)));
  EXPECT_NEAR(pe->fieldWidth(record.get()), 102.0, 1e-9);
  EXPECT_NEAR(pe->fieldHeight(record.get()), 51.0, 1e-9);
}

TEST_F(ViewportZoomTest, EmptyModelSpaceShowsItsLimitsUnlessTheyAreAPoint) {
  db->setLIMMIN(OdGePoint2d(0, 0));
  db->setLIMMAX(OdGePoint2d(12, 9));
  OdDbObjectPtr record = activeRecordId().openObject(OdDb::kForWrite);
  OdDbAbstractViewPEBase* pe = odDbViewportRecordViewPE();
  // Without entities the limits serve as the extents: 12 by 9 around (6, 4.5), enlarged by 1.02 to
  // 12.24 by 9.18.
  odZoomViewportToExtents(record.get());
  EXPECT_TRUE(pe->viewCenter(record.get()).isEqualTo(OdGePoint3d(6, 4.5, 0)));
  EXPECT_NEAR(pe->fieldWidth(record.get()), 12.24, 1e-9);
  EXPECT_NEAR(pe->fieldHeight(record.get()), 9.18, 1e-9);

  // Both limits now coincide, which leaves no area to fit. The zoom must leave the camera alone,
  // so the width is still 12.24 from the previous call.
  db->setLIMMAX(OdGePoint2d(0, 0));
  odZoomViewportToExtents(record.get());
  EXPECT_NEAR(pe->fieldWidth(record.get()), 12.24, 1e-9);
}

TEST_F(ViewportZoomTest, ObjectsWithoutAViewAreRefused) {
  // Opened for write so that the open mode cannot be the cause of the exception; the layer simply
  // has no camera to set.
  OdDbObjectPtr layer = db->idOfLayerZero().openObject(OdDb::kForWrite);
  EXPECT_THROW(odZoomViewportToExtents(layer.get()), OdError);
}

}  // namespace

namespace {

class ViewportEntityCameraTest : public ViewportZoomTest {
 protected:
  // The view height equals the paper height, so a new viewport starts with one model unit per
  // paper unit. The returned id lets a test close and reopen the viewport.
  OdDbObjectId addViewport(const OdGePoint3d& centre, double width, double height) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(centre);
    viewport->setWidth(width);
    viewport->setHeight(height);
    viewport->setViewHeight(height);
    return OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(viewport.get());
  }
};

// A floating viewport's camera: the field fitted into its paper rectangle; the sheet's viewport
// takes the field as its paper size and looks at the origin.
TEST_F(ViewportEntityCameraTest, CameraFitsThePaperRectangle) {
  // This one has to be appended first: the test relies on the first viewport in paper space being
  // the overall one, and asserts that further down.
  const OdDbObjectId overallId = addViewport(OdGePoint3d(5, 5, 0), 10, 10);
  const OdDbObjectId floatingId = addViewport(OdGePoint3d(2, 1, 0), 4, 2);
  struct Case {
    double fieldWidth, fieldHeight, viewHeight;
  };
  // The paper rectangle is 4 by 2, an aspect of 2, and the view height is the larger of the field
  // height and field width / 2. Field 10 by 2 needs 5, 2 by 2 needs 2, and 6 with no height needs
  // 3.
  for (const Case& c : {Case{10, 2, 5}, Case{2, 2, 2}, Case{6, 0, 3}}) {
    SCOPED_TRACE(c.fieldWidth);
    OdDbViewportPtr floating = floatingId.openObject(OdDb::kForWrite);
    odDbViewportEntityViewPE()->setCamera(floating.get(), OdGePoint3d(7, 8, 0),
                                          OdGeVector3d(0, 0, 1), OdGeVector3d(0, 1, 0),
                                          c.fieldWidth, c.fieldHeight);
    EXPECT_DOUBLE_EQ(floating->viewHeight(), c.viewHeight);
    EXPECT_EQ(floating->viewTargetPoint(), OdGePoint3d(7, 8, 0));
    // The target alone carries the camera's position, so the offset in the view plane has to be
    // zero; otherwise the view would be shifted twice.
    EXPECT_EQ(floating->viewCenter(), OdGePoint2d(0, 0));
    EXPECT_EQ(floating->centerPoint(), OdGePoint3d(2, 1, 0));  // the sheet place stays
  }
  // A twisted camera: up (1, 0, 0) looking down is a quarter turn.
  OdDbViewportPtr floating = floatingId.openObject(OdDb::kForWrite);
  odDbViewportEntityViewPE()->setCamera(floating.get(), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1),
                                        OdGeVector3d(1, 0, 0), 4, 2);
  // Compared with a tolerance because a turned up vector may come back with rounding in its
  // components.
  EXPECT_TRUE(odDbViewportEntityViewPE()
                  ->upVector(floating.get())
                  .isEqualTo(OdGeVector3d(1, 0, 0), OdGeTol(1e-9)));
  // With both sides zero there is no side from which to derive the other, so the call throws
  // instead of storing an empty view.
  EXPECT_THROW(
      odDbViewportEntityViewPE()->setCamera(floating.get(), OdGePoint3d(), OdGeVector3d(0, 0, 1),
                                            OdGeVector3d(0, 1, 0), 0, 0),
      OdError);
  floating.release();

  OdDbViewportPtr overall = overallId.openObject(OdDb::kForWrite);
  ASSERT_TRUE(overall->isOverallViewport());
  odDbViewportEntityViewPE()->setCamera(overall.get(), OdGePoint3d(3, 4, 0), OdGeVector3d(0, 0, 1),
                                        OdGeVector3d(0, 1, 0), 30, 20);
  EXPECT_EQ(overall->viewTargetPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(overall->viewCenter(), OdGePoint2d(3, 4));
  // Unlike a floating viewport, which keeps its place, the overall one is moved from (5, 5) to the
  // origin. Its view height equals its new height, so the sheet is shown at one to one.
  EXPECT_EQ(overall->centerPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_DOUBLE_EQ(overall->width(), 30);
  EXPECT_DOUBLE_EQ(overall->height(), 20);
  EXPECT_DOUBLE_EQ(overall->viewHeight(), 20);
}

TEST_F(ViewportEntityCameraTest, FloatingViewportZoomsToTheModel) {
  // Takes the overall role, so that the next viewport is a floating one and its zoom fits model
  // space into the paper rectangle.
  addViewport(OdGePoint3d(5, 5, 0), 10, 10);
  const OdDbObjectId floatingId = addViewport(OdGePoint3d(2, 1, 0), 4, 2);
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(100, 10, 0));
  OdDbViewportPtr floating = floatingId.openObject(OdDb::kForWrite);
  odZoomViewportToExtents(floating.get());
  EXPECT_TRUE(floating->viewTargetPoint().isEqualTo(OdGePoint3d(50, 5, 0)));
  // 102 wide on a 2:1 rectangle: 51 high.
  EXPECT_NEAR(floating->viewHeight(), 51.0, 1e-9);
}

}  // namespace

TEST_F(ViewportZoomTest, CopiesBetweenRecordsAndGraphicsViewsKeepTheViewCentre) {
  OdDbViewportTableRecordPtr record =
      OdDbViewportTableRecordPtr(activeRecordId().openObject(OdDb::kForWrite));
  record->setViewDirection(OdGeVector3d(0, 0, 1));
  record->setTarget(OdGePoint3d(10, 10, 0));
  record->setCenterPoint(OdGePoint2d(2, 1));
  // With the view looking down and turned a quarter, up is (1, 0) and right is (0, -1) in world
  // terms. The centre is then (10, 10) + 2 · (0, -1) + 1 · (1, 0) = (11, 8).
  record->setViewTwist(M_PI / 2);
  record->setHeight(30);
  record->setWidth(40);
  // Turned a quarter, the centre (2, 1) of the view lies at world (11, 8).
  RecordingView view;
  odAbstractViewPEOrThrow(&view)->setViewFrom(&view, record.get());
  EXPECT_TRUE(view.target().isEqualTo(OdGePoint3d(11, 8, 0)));
  // The eye stands off the target by exactly the record's view direction, here one unit.
  EXPECT_TRUE((view.position() - view.target()).isEqualTo(OdGeVector3d(0, 0, 1)));
  EXPECT_TRUE(view.upVector().isEqualTo(OdGeVector3d(1, 0, 0)));
  EXPECT_DOUBLE_EQ(view.fieldWidth(), 40);

  // Back onto another record: the graphics view's target becomes the record's centre.
  OdDbViewportTableRecordPtr copy = OdDbViewportTableRecord::createObject();
  // Eye and target differ by 5 in z, and the target itself is off the plane z = 0, so the check
  // below also shows that the centre's depth survives the copy.
  view.setView(OdGePoint3d(-3, 5, 9), OdGePoint3d(-3, 5, 4), OdGeVector3d(1, 0, 0), 40, 30,
               OdGsView::kParallel);
  OdDbAbstractViewPEBase* pe = odDbViewportRecordViewPE();
  pe->setViewFrom(copy.get(), &view);
  EXPECT_TRUE(pe->viewCenter(copy.get()).isEqualTo(OdGePoint3d(-3, 5, 4)));
  EXPECT_TRUE(pe->upVector(copy.get()).isEqualTo(OdGeVector3d(1, 0, 0)));
  EXPECT_DOUBLE_EQ(pe->fieldHeight(copy.get()), 30);
}

TEST_F(ViewportZoomTest, ZoomThroughTheSharedFitMovesTheTargetWithinItsPlane) {
  addLine(OdGePoint3d(10, 20, 5), OdGePoint3d(110, 70, 5));
  OdDbObjectPtr record = activeRecordId().openObject(OdDb::kForWrite);
  OdDbAbstractViewPEBase* pe = odDbViewportRecordViewPE();
  // No box is passed, so the fit uses the line in model space. The result is asserted because the
  // values below mean nothing if no zoom took place.
  ASSERT_TRUE(pe->zoomExtents(record.get(), nullptr, 1.02));
  // The line lies at z = 5 but the centre stays at z = 0: the target moves only across the view
  // plane, since a shift along the view direction would not change what a parallel view shows.
  EXPECT_TRUE(pe->viewCenter(record.get()).isEqualTo(OdGePoint3d(60, 45, 0)));
  EXPECT_NEAR(pe->fieldWidth(record.get()), 102.0, 1e-9);
  EXPECT_NEAR(pe->fieldHeight(record.get()), 51.0, 1e-9);
}
