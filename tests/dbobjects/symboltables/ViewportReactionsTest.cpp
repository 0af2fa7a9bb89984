// Viewport entities beyond their plain fields: a new viewport's state, the overall viewport
// kept a plain top view, the clip entity the viewport follows, the layer overrides its erasure
// drops and the settings it hands to the graphics side.
#include "TablesTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "gs/OdGiRenderTraitsImpl.h"

namespace {

// Fixture for what a viewport does when it is closed or erased, or when its outline changes. Much
// of this happens as an object is closed, so the tests use short scopes, temporaries and release()
// to fix that moment.
class ViewportReactionsTest : public PaperViewportsTest {
 protected:
  static OdDbViewportPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    // The second argument lets an erased viewport be opened as well.
    return OdDbViewportPtr(id.openObject(mode, true));
  }
  // A circle on the sheet that a viewport can be clipped by.
  OdDbObjectId addOutline(const OdGePoint3d& center, double radius) {
    // Goes into the same paper-space block as the viewports. The circle's box is what the viewport
    // is fitted to: radius 5 makes it 10 wide and 10 high.
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(center);
    circle->setRadiusValue(radius);
    OdDbBlockTableRecordPtr paper(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
    return paper->appendOdDbEntity(circle.get());
  }
};

TEST_F(ViewportReactionsTest, NewViewportState) {
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  EXPECT_EQ(viewport->statusFlags(), 0x88060u);
  EXPECT_TRUE(viewport->isOn());
  EXPECT_EQ(viewport->viewHeight(), -1.0);
  EXPECT_EQ(viewport->gridIncrement(), OdGeVector2d(0, 0));
  EXPECT_TRUE(viewport->isUcsSavedWithViewport());
  EXPECT_TRUE(viewport->isGridBoundToLimits()) << "bit 0x40000 clear";
  EXPECT_TRUE(viewport->isGridSubdivisionRestricted()) << "bit 0x100000 clear";
  // These three properties are stored the other way round, so switching them off sets bits. From
  // 0x88060 the calls add 0x40000, 0x100000 and 0x10, which makes 0x1C8070.
  viewport->setGridBoundToLimits(false);
  viewport->setGridSubdivisionRestricted(false);
  viewport->setFrontClipAtEyeOn(false);
  EXPECT_EQ(viewport->statusFlags(), 0x88060u | 0x40000u | 0x100000u | 0x10u);
  // The viewport was never added to a drawing, so no layout could give it a number.
  EXPECT_EQ(viewport->number(), -1);
}

TEST_F(ViewportReactionsTest, DatabaseDefaultsFollowTheMeasurement) {
  for (int measurement : {0, 1}) {
    // A drawing of its own for each measurement; the fixture's database would show just one of the
    // two spacings, 0.5 for 0 and 10 for 1.
    OdDbDatabasePtr drawing = newDatabase(measurement);
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->applyDatabaseCurrentProperties(drawing.get());
    const double spacing = measurement == 1 ? 10.0 : 0.5;
    EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(spacing, spacing)) << measurement;
    EXPECT_EQ(viewport->gridIncrement(), OdGeVector2d(spacing, spacing)) << measurement;
  }
}

TEST_F(ViewportReactionsTest, OverallViewportStaysAPlainTopView) {
  // The order matters: the first viewport appended is the overall one, and the second is free to
  // have a view of its own.
  const OdDbObjectId overall = addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId floating = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
  {
    // The scope closes the viewport, so the check after it shows that closing a floating viewport
    // does not undo its perspective.
    OdDbViewportPtr viewport = open(floating, OdDb::kForWrite);
    viewport->setPerspectiveOn(true);
    EXPECT_EQ(OdDbViewport::overallViewChangeFlags(viewport.get()), 0u) << "not the overall one";
  }
  EXPECT_TRUE(open(floating)->isPerspectiveOn()) << "a floating viewport keeps its view";

  OdDbViewportPtr viewport = open(overall, OdDb::kForWrite);
  viewport->setPerspectiveOn(true);
  viewport->setTwistAngle(0.5);
  // The answer is a bit set. Perspective and twist together give 1 + 4 = 5, and the render mode
  // changed next adds 2, making 7. Passing 5 to resetOverallView() therefore leaves the render
  // mode alone.
  EXPECT_EQ(OdDbViewport::overallViewChangeFlags(viewport.get()), 5u);
  viewport->setRenderMode(3);
  EXPECT_EQ(OdDbViewport::overallViewChangeFlags(viewport.get()), 7u);
  OdDbViewport::resetOverallView(viewport.get(), 5);
  EXPECT_EQ(viewport->twistAngle(), 0.0);
  EXPECT_FALSE(viewport->isPerspectiveOn());
  EXPECT_EQ(viewport->renderMode(), 3) << "only the flags given are undone";
  // Closing the current overall viewport undoes the rest.
  viewport->setViewDirection(OdGeVector3d(1, 1, 1));
  // Releasing the last pointer closes the viewport, and that is when the reset runs. Both the view
  // direction and the render mode left over from the partial reset are back to plain when it is
  // reopened.
  viewport.release();
  viewport = open(overall);
  EXPECT_EQ(viewport->viewDirection(), OdGeVector3d::kZAxis);
  EXPECT_EQ(viewport->renderMode(), 0);
}

TEST_F(ViewportReactionsTest, ViewportAndItsClipEntityAreErasedTogether) {
  // Takes the place of the overall viewport, so that the ones clipped below are floating.
  addViewport(OdGePoint3d(5, 4, 0), 10, 8);
  const OdDbObjectId first = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
  const OdDbObjectId second = addViewport(OdGePoint3d(7, 2, 0), 2, 2);
  const OdDbObjectId firstOutline = addOutline(OdGePoint3d(2, 2, 0), 1.0);
  const OdDbObjectId secondOutline = addOutline(OdGePoint3d(7, 2, 0), 1.0);
  // The temporary pointer closes the viewport at the end of the statement. The later steps need it
  // closed, since erasing an outline has to write to its viewport.
  open(first, OdDb::kForWrite)->setClipEntity(firstOutline);
  open(second, OdDb::kForWrite)->setClipEntity(secondOutline);
  EXPECT_TRUE(open(first)->isNonRectClipOn());
  // The viewport is hooked to its outline as a persistent reactor, which is how changes and
  // erasure of the circle reach it.
  EXPECT_TRUE(firstOutline.openObject()->hasPersistentReactor(first));

  // The link is tried from both ends, with a pair of its own for each: first the outline is
  // erased, then the other viewport.
  firstOutline.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_TRUE(first.isErased()) << "the viewport goes with its outline";
  open(second, OdDb::kForWrite)->setErasedState(true);
  EXPECT_TRUE(secondOutline.isErased()) << "the outline goes with its viewport";

  const OdDbObjectId third = addViewport(OdGePoint3d(2, 7, 0), 2, 2);
  const OdDbObjectId thirdOutline = addOutline(OdGePoint3d(2, 7, 0), 1.0);
  open(third, OdDb::kForWrite)->setClipEntity(thirdOutline);
  // A null id unhooks the viewport: clipping goes off and the reactor leaves the circle, so a
  // later change of the circle no longer concerns this viewport.
  open(third, OdDb::kForWrite)->setClipEntity(OdDbObjectId());
  EXPECT_FALSE(open(third)->isNonRectClipOn());
  EXPECT_FALSE(thirdOutline.openObject()->hasPersistentReactor(third));
}

TEST_F(ViewportReactionsTest, ViewportIsRefittedToItsChangedOutlineKeepingTheModelInPlace) {
  addViewport(OdGePoint3d(50, 50, 0), 100, 100);
  const OdDbObjectId floating = addViewport(OdGePoint3d(20, 20, 0), 10, 10);
  const OdDbObjectId outline = addOutline(OdGePoint3d(20, 20, 0), 5.0);
  {
    OdDbViewportPtr viewport = open(floating, OdDb::kForWrite);
    // The viewport is 10 high on the sheet and shows 100 units of the model, a scale of 10 / 100 =
    // 0.1. The numbers below follow from it.
    viewport->setViewHeight(100.0);  // 1:10
    viewport->setViewCenter(OdGePoint2d(0, 0));
    viewport->setClipEntity(outline);
  }
  // The circle is closed when the lambda returns, and its reactors hear of the change then. The
  // viewport must not be held open during the call, because it has to be written to; hence the
  // release() before each further reshape.
  auto reshape = [&](const OdGePoint3d& center, double radius) {
    OdDbCirclePtr circle(outline.openObject(OdDb::kForWrite));
    circle->setCenterPoint(center);
    circle->setRadiusValue(radius);
  };
  reshape(OdGePoint3d(30, 20, 0), 5.0);  // moved by (10, 0)
  OdDbViewportPtr viewport = open(floating);
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(30, 20, 0));
  EXPECT_EQ(viewport->width(), 10.0);
  EXPECT_EQ(viewport->viewHeight(), 100.0);
  // Moving the outline by 10 on the sheet moves the view centre by 10 / 0.1 = 100 in the model, so
  // what was drawn at a place on the sheet stays there.
  EXPECT_EQ(viewport->viewCenter(), OdGePoint2d(100, 0)) << "the view follows at the model scale";
  viewport.release();

  reshape(OdGePoint3d(30, 20, 0), 10.0);  // doubled about its centre
  viewport = open(floating);
  EXPECT_EQ(viewport->width(), 20.0);
  EXPECT_EQ(viewport->height(), 20.0);
  // The sheet size doubles from 10 to 20, so the view height doubles from 100 to 200 and the scale
  // stays at 20 / 200 = 0.1.
  EXPECT_EQ(viewport->viewHeight(), 200.0);
  EXPECT_NEAR(viewport->customScale(), 0.1, 1e-12);
  viewport.release();

  // A perspective view only takes the new rectangle.
  open(floating, OdDb::kForWrite)->setPerspectiveOn(true);
  reshape(OdGePoint3d(2, 1, 0), 1.0);
  viewport = open(floating);
  EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(2, 1, 0));
  EXPECT_EQ(viewport->width(), 2.0);
  // The outline shrank from 20 to 2, yet the view height is unchanged: no scale is kept up for a
  // perspective view.
  EXPECT_EQ(viewport->viewHeight(), 200.0);
}

TEST_F(ViewportReactionsTest, ErasingAViewportDropsTheLayerOverridesForIt) {
  addViewport(OdGePoint3d(50, 50, 0), 100, 100);
  const OdDbObjectId floating = addViewport(OdGePoint3d(20, 20, 0), 10, 10);
  const OdDbObjectId layerId = db->idOfLayerZero();
  {
    OdResBufPtr data;
    // One override is one bracketed group: the opening tag, the viewport's id, the value and a
    // closing "}". The id in group 335 is what ties the override to this viewport.
    OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(OdDbLayerOverride::kColorTag)));
    OdDbRoundTrip::append(data, OdResBuf::newRb(335, floating));
    // Passed through a signed 32-bit type first, so the value is stored negative, as -1023410175,
    // and not as the large positive number a direct 64-bit conversion would give.
    OdDbRoundTrip::append(data, OdResBuf::newRb(90, OdInt64(OdInt32(0xC3000001))));
    OdDbRoundTrip::append(data, OdResBuf::newRb(102, OdString(u"}")));
    OdDbLayerTableRecordPtr layer(layerId.openObject(OdDb::kForWrite));
    OdDbXrecordPtr xrecord;
    layer->xdictEntryForWrite(xrecord, OdDbLayerOverride::kColorXrecord);
    xrecord->setFromRbChain(data.get());
    // Guards the test: without an override recognised here, the check after the erasure would pass
    // for nothing. The scope then closes the layer, which the erasure has to write to.
    ASSERT_TRUE(layer->hasOverridesForViewport(floating));
  }
  open(floating, OdDb::kForWrite)->setErasedState(true);
  OdDbLayerTableRecordPtr layer(layerId.openObject());
  EXPECT_FALSE(layer->hasOverridesForViewport(floating));
  EXPECT_TRUE(layer->xdictionaryId().isNull()) << "the emptied extension dictionary is erased";
}

TEST_F(ViewportReactionsTest, LightingAndRenderingSettingsReachViewportTraits) {
  const OdDbObjectId floating = addViewport(OdGePoint3d(20, 20, 0), 10, 10);
  OdStaticRxObject<OdGiViewportTraitsImpl> traits;
  // A marker value unlike the viewport's type 2. Finding 7 afterwards shows that the type was not
  // passed on, since default lighting is off.
  traits.setDefaultLightingType(7);
  {
    OdDbViewportPtr viewport = open(floating, OdDb::kForWrite);
    viewport->setDefaultLightingOn(false);
    viewport->setDefaultLightingType(2);
    viewport->setBrightness(0.25);
    viewport->setContrast(0.5);
    OdCmColor ambient;
    ambient.assignRgb(10, 20, 30);
    viewport->setAmbientLightColor(ambient);
  }
  open(floating)->applyTraitsImpl(&traits);
  EXPECT_FALSE(traits.isDefaultLightingOn());
  EXPECT_EQ(traits.defaultLightingType(), 7) << "no lighting type without default lighting";
  EXPECT_EQ(traits.brightness(), 0.25);
  EXPECT_EQ(traits.contrast(), 0.5);
  EXPECT_EQ(traits.ambientLightColor().green(), 20);
  EXPECT_EQ(traits.backgroundId(), nullptr);
  EXPECT_EQ(traits.currentVisualStyle(), open(floating)->visualStyleId().stub())
      << "a new viewport took the drawing's 2D wireframe style";

  // Render settings named as the viewport's shade plot come before the drawing's active ones.
  OdDbObjectPtr settings = odrxFindClass(u"AcDbRenderSettings")->create();
  const OdDbObjectId settingsId = db->addObjectWithOwner(OdDbObject::cast(settings.get()).get(),
                                                         db->idOfNamedObjectsDictionary());
  // Closed before its id is used, so that the viewport can open the settings itself.
  settings.release();
  open(floating, OdDb::kForWrite)->setShadePlot(3, settingsId);
  // The same traits object is filled a second time, so the render settings replace whatever the
  // first call put there.
  open(floating)->applyTraitsImpl(&traits);
  EXPECT_EQ(traits.renderSettingsId(), settingsId.stub());
}

}  // namespace

namespace {

// Older files' round-trip groups of a viewport.
class ViewportRoundTripTest : public PaperViewportsTest {
 protected:
  // Chains the items in the order given and stores them as the viewport's round-trip xrecord, as
  // an older file would hold them. The viewport is closed on return, so a test can open it for
  // write again.
  OdDbObjectId viewportWithGroups(const std::vector<OdResBufPtr>& items) {
    const OdDbObjectId id = addViewport(OdGePoint3d(2, 2, 0), 2, 2);
    OdDbViewportPtr viewport(id.openObject(OdDb::kForWrite));
    OdResBufPtr data;
    for (const OdResBufPtr& item : items) OdDbRoundTrip::append(data, item);
    OdDbXrecordPtr xrecord;
    viewport->xdictEntryForWrite(xrecord, OdDbRoundTrip::kXrecordName);
    xrecord->setFromRbChain(data.get());
    return id;
  }
  // A group 102 string opens a named group; the items behind it belong to it up to the next
  // marker.
  static OdResBufPtr marker(const char16_t* name) { return OdResBuf::newRb(102, OdString(name)); }
};

TEST_F(ViewportRoundTripTest, GroupsComeBackIntoTheFieldsAndLeaveTheXrecord) {
  // The order within "UCS" is fixed, and the three points of group 10 are told apart by position
  // alone: origin, X axis, Y axis. Elevation 7.5 and orthographic type 2 follow them.
  const OdDbObjectId id = viewportWithGroups({
      marker(u"UCS"),
      OdResBuf::newRb(74, OdInt64(1)),
      OdResBuf::newRb(71, OdInt64(0)),
      OdResBuf::newRb(10, OdGePoint3d(1, 2, 3)),
      OdResBuf::newRb(10, OdGePoint3d(0, 1, 0)),
      OdResBuf::newRb(10, OdGePoint3d(-1, 0, 0)),
      OdResBuf::newRb(146, 7.5),
      OdResBuf::newRb(79, OdInt64(2)),
      marker(u"VIEW"),
      OdResBuf::newRb(281, OdInt64(9)),
      marker(u"NEWVIEWCONTROL"),
      OdResBuf::newRb(280, OdInt64(3)),
      marker(u"GRIDDISPLAY"),
      OdResBuf::newRb(70, OdInt64(5)),
      marker(u"BRIGHTNESS"),
      OdResBuf::newRb(141, 0.75),
  });
  OdDbViewportPtr viewport(id.openObject(OdDb::kForWrite));
  odDbViewportRestoreRoundTrip(viewport.get());
  OdGePoint3d origin;
  OdGeVector3d x, y;
  viewport->getUcs(origin, x, y);
  EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(x, OdGeVector3d(0, 1, 0));
  EXPECT_FALSE(viewport->isUcsSavedWithViewport());
  EXPECT_EQ(viewport->elevation(), 7.5);
  EXPECT_EQ(viewport->orthographicUcsType(), 2);
  EXPECT_EQ(viewport->renderMode(), 0) << "a render mode above 6 reads as 0";
  EXPECT_FALSE(viewport->isOn());
  EXPECT_TRUE(viewport->isLocked());
  EXPECT_FALSE(viewport->statusFlags() & OdDbViewportImpl::kCurrentFormat);
  // The mask picks out four neighbouring status bits that start at bit 18. The group's value 5 is
  // binary 101, and 5 shifted up by 18 gives 0x140000, the two bits expected.
  const OdUInt32 grid = viewport->statusFlags() & 0x3C0000;
  EXPECT_EQ(grid, 0x40000u | 0x100000u);
  EXPECT_EQ(viewport->brightness(), 0.75);
  // An emptied xrecord would otherwise be saved again with the drawing, so it goes together with
  // the dictionary made for it.
  EXPECT_TRUE(viewport->xdictionaryId().isNull()) << "nothing left: xrecord and dictionary go";
}

TEST_F(ViewportRoundTripTest, DamagedGroupsAreCutOrLeftAsTheyCame) {
  // A "UCS" group out of order is dropped with what follows it; a "BACKGROUND" marker without
  // its handle takes nothing and leaves the item.
  const OdDbObjectId id = viewportWithGroups({
      marker(u"BACKGROUND"),
      OdResBuf::newRb(70, OdInt64(4)),
      marker(u"UCS"),
      OdResBuf::newRb(71, OdInt64(1)),
      marker(u"CONTRAST"),
      OdResBuf::newRb(142, 0.5),
  });
  OdDbViewportPtr viewport(id.openObject(OdDb::kForWrite));
  odDbViewportRestoreRoundTrip(viewport.get());
  // The value 0.5 in the items was never read: "UCS" starts with 71 where 74 belongs, and the cut
  // takes the well-formed "CONTRAST" group behind it too.
  EXPECT_EQ(viewport->contrast(), 0.0) << "cut with the broken UCS group";
  OdResBufPtr left = OdDbRoundTrip::readItems(viewport.get());
  ASSERT_FALSE(left.isNull());
  // The one item left is the 70 that stood behind "BACKGROUND". Its marker is gone, and nothing
  // follows it because the rest was cut.
  EXPECT_EQ(left->restype(), 70);
  EXPECT_EQ(left->next(), nullptr);

  // A clip marker without its entity is an error of the file.
  const OdDbObjectId clipped =
      viewportWithGroups({marker(u"NONRECTVIEWCLIP"), OdResBuf::newRb(70, OdInt64(1))});
  OdDbViewportPtr broken(clipped.openObject(OdDb::kForWrite));
  // Unlike the damaged groups above, this one is not passed over: the restore throws, so a caller
  // has to be ready for an error from it.
  EXPECT_EQ(codeOf([&] { odDbViewportRestoreRoundTrip(broken.get()); }), eInvalidResBuf);
}

}  // namespace
