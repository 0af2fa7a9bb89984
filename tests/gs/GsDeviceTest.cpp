// The vectorizing device: its invalid state per overlay, the rectangle merging, the update on
// both paths with its failures, and the views' overlay records and area invalidation.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "GsTestDoubles.h"
#include "GsTestEnvironment.h"
#include "gs/OdGsBaseVectorizeDevice.h"

namespace {

using GsDeviceTest = GsTestEnvironment;

// The device comes back sized but not yet drawn, so its overlay 0 is still wholly invalid. Tests
// that need a valid start must call update() or drawn() first. The composite argument chooses
// which of the two update paths a test runs on.
OdSmartPtr<GsTestDevice> newDevice(bool composite, long width = 800, long height = 600) {
  auto device = OdRxObjectImpl<GsTestDevice>::createObject();
  device->setCompositeClient(composite);
  device->onSize(gsRect(0, 0, width, height));
  return device;
}

// A parallel view of an 800 by 600 device whose world coordinates are device pixels shifted by
// (400, 300): the field matches the screen and the target sits in its middle.
GsCountingView* pixelView(GsTestDevice& device) {
  // A field of 800 by 600 units on a device of 800 by 600 pixels gives one pixel per unit, so
  // world (-10, -10) lands on pixel (390, 290). A device of another size would break the pixel
  // numbers that callers work out by hand.
  GsCountingView* view = device.addCountingView();
  view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 800, 600);
  // Drawing once here leaves the view and the device valid with no rectangles pending, so callers
  // see only the invalidation they cause themselves.
  device.update();
  return view;
}

// Being near on one axis is enough to merge: the first pair lies 490 apart in y but only 5 in x. A
// gap of 20 on both axes keeps two rectangles apart.
TEST(InvalidRects, NearbyRectanglesMerge) {
  std::vector<OdGsDCRect> list;
  odgsAddInvalidRect(list, gsRect(0, 0, 10, 10));
  odgsAddInvalidRect(list, gsRect(15, 500, 25, 510));
  ASSERT_EQ(list.size(), 1u) << "x ranges 5 apart are near";
  EXPECT_TRUE(gsSameRect(list[0], gsRect(0, 0, 25, 510)));

  list.clear();
  odgsAddInvalidRect(list, gsRect(0, 0, 10, 10));
  odgsAddInvalidRect(list, gsRect(30, 30, 40, 40));
  EXPECT_EQ(list.size(), 2u);
  // This rectangle lies 2 from each of the two stored ones, so it joins both. Adding one rectangle
  // can therefore shrink the list, and the merge has to go on after its first match.
  odgsAddInvalidRect(list, gsRect(12, 12, 28, 28));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(gsSameRect(list[0], gsRect(0, 0, 40, 40)));
}

// Whatever the order, the list covers every rectangle added: merging never loses an area.
TEST(InvalidRects, ListCoversEverythingAdded) {
  // The fixed seed gives repeated runs of a build the same rectangles, so a failing round can be
  // reproduced. The sample is taken from bit 16 upwards because the low bits of such a generator
  // repeat after short periods.
  unsigned seed = 12345;
  auto next = [&](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<long>((seed >> 16) % range);
  };
  for (int round = 0; round < 50; ++round) {
    std::vector<OdGsDCRect> list;
    std::vector<OdGsDCRect> added;
    for (int i = 0; i < 12; ++i) {
      // Corners fall in 0 to 1999 and sizes in 0 to 14, so rectangles of zero width or height
      // occur too and must also be covered.
      const long x = next(2000);
      const long y = next(2000);
      added.push_back(gsRect(x, y, x + next(15), y + next(15)));
      odgsAddInvalidRect(list, added.back());
    }
    // Each added rectangle must lie inside one single entry. That is stricter than being covered
    // by several entries together, and it holds because a merge stores the bounding rectangle of
    // its parts.
    for (const OdGsDCRect& r : added) {
      const bool covered = std::any_of(list.begin(), list.end(), [&](const OdGsDCRect& e) {
        return e.left <= r.left && e.bottom <= r.bottom && e.right >= r.right && e.top >= r.top;
      });
      EXPECT_TRUE(covered) << "round " << round;
    }
    EXPECT_LE(list.size(), added.size());
  }
}

TEST_F(GsDeviceTest, FreshDeviceIsInvalidUntilAnUpdate) {
  auto device = OdRxObjectImpl<GsTestDevice>::createObject();
  EXPECT_TRUE(device->isWhollyInvalid());
  EXPECT_FALSE(device->isUpToDate()) << "no views, but never drawn";
  EXPECT_EQ(device->overlays().existingMask(), 1u) << "overlay 0 exists from the start";
  // State 2 means the overlay must be redrawn as a whole, and 0 means nothing is pending. The
  // update below takes overlay 0 from 2 to 0 even though the device has no views and was given no
  // size.
  EXPECT_EQ(device->overlayInvalidState(0), 2);
  device->update();
  EXPECT_TRUE(device->isUpToDate());
  EXPECT_EQ(device->overlayInvalidState(0), 0);
}

TEST_F(GsDeviceTest, CompositeDeviceKeepsRectanglesAndGoesWhollyInvalidForTheWholeArea) {
  auto device = newDevice(true);
  GsCountingView* view = device->addCountingView();
  EXPECT_FALSE(view->isValid());
  // These two calls on the test doubles bring the device and the view to a valid state without
  // calling update(), so the checks below start from overlay state 0.
  device->drawn();
  view->setPassOutcome(false, false);
  EXPECT_TRUE(view->isValid());

  // The rectangle starts at x 900, beyond the right edge at 800, so clipping to the device leaves
  // nothing to store.
  device->invalidateRect(gsRect(900, 0, 950, 10));
  EXPECT_EQ(device->overlayInvalidState(0), 0) << "outside the device: nothing";
  device->invalidateRect(gsRect(50, 50, 0, 0));
  ASSERT_EQ(device->deviceInvalidRects(0)->size(), 1u);
  EXPECT_TRUE(gsSameRect(device->deviceInvalidRects(0)->front(), gsRect(0, 0, 50, 50)))
      << "stored normalised";
  EXPECT_FALSE(view->isValid()) << "the rectangle meets the view";
  EXPECT_FALSE(device->isWhollyInvalid());

  // Once an overlay is wholly invalid its rectangles say nothing more, so the stored (0, 0, 50,
  // 50) is dropped rather than kept beside the new state.
  device->invalidateRect(gsRect(-10, -10, 900, 700));
  EXPECT_TRUE(device->isWhollyInvalid()) << "covering the whole device invalidates everything";
  EXPECT_TRUE(device->deviceInvalidRects(0)->empty());
  EXPECT_TRUE(view->isInvalidBitSet()) << "every view is flagged";
  // Overlay indices run from 0 to 12, so 13 is the first one out of range. It throws instead of
  // answering an empty list.
  EXPECT_THROW(device->deviceInvalidRects(13), OdError_InvalidIndex);
}

// Without a composite client there is no redrawing by rectangle, so even 5 by 5 pixels spoil the
// whole of overlay 0. As no other overlay exists, the device as a whole becomes invalid.
TEST_F(GsDeviceTest, DeviceThatIsNoCompositeClientRedrawsWholeOverlays) {
  auto device = newDevice(false);
  device->drawn();
  device->invalidateRect(gsRect(0, 0, 5, 5));
  EXPECT_TRUE(device->isWhollyInvalid()) << "its only overlay went wholly invalid";
}

TEST_F(GsDeviceTest, ViewByViewUpdateDrawsInvalidVisibleViewsAndAnswersTheArea) {
  auto device = newDevice(false);
  device->onSize(gsRect(0, 600, 800, 0));  // inverted, as windows are
  GsCountingView* shown = device->addCountingView();
  GsCountingView* hidden = device->addCountingView();
  hidden->hide();
  // The odd starting values show whether update() wrote to the area: a filled area must differ
  // from (1, 2, 3, 4).
  OdGsDCRect area = gsRect(1, 2, 3, 4);
  device->update(&area);
  EXPECT_EQ(shown->updates, 1);
  EXPECT_EQ(hidden->updates, 0);
  EXPECT_TRUE(device->isUpToDate());
  EXPECT_TRUE(gsSameRect(area, gsRect(0, 0, 800, 600)))
      << "no rectangles: the device rectangle, ordered";

  device->update();
  EXPECT_EQ(shown->updates, 1) << "a valid view is not drawn again";
}

// The first update has the whole device to draw, the second only two rectangles. Both cost one
// screen pass, since the pass count goes up per update and not per rectangle.
TEST_F(GsDeviceTest, CompositeUpdateRunsGeometryThenScreenAndAnswersTheUnion) {
  auto device = newDevice(true);
  GsCountingView* view = device->addCountingView();
  device->update();
  EXPECT_EQ(view->geometryPasses, 1);
  EXPECT_EQ(view->screenPasses, 1);
  EXPECT_TRUE(view->isValid());
  EXPECT_TRUE(device->isUpToDate());

  // The two rectangles are 80 apart on both axes, too far to merge. The answered area is their
  // bounding box, (10, 10) to (120, 110), and so includes the untouched gap between them.
  device->invalidateRect(gsRect(10, 10, 20, 20));
  device->invalidateRect(gsRect(100, 100, 120, 110));
  OdGsDCRect area;
  device->update(&area);
  EXPECT_TRUE(gsSameRect(area, gsRect(10, 10, 120, 110)));
  EXPECT_EQ(view->screenPasses, 2);
  EXPECT_FALSE(device->hasInvalidRects(OdGsOverlay::kAllOverlays));

  // Timed only when asked and given no area; the request stays for the next update.
  device->setUpdateModeFlag(OdGsBaseVectorizeDevice::kTimedUpdate, true);
  // The view is made invalid again so that the timed update has something to draw.
  view->invalidate();
  device->update();
  EXPECT_GE(device->totalTime(), device->geometryTime());
  EXPECT_GE(device->geometryTime(), 0.0);
  EXPECT_NEAR(device->screenTime(), device->totalTime() - device->geometryTime(), 1e-9);
  EXPECT_NE(device->updateModeFlags() & OdGsBaseVectorizeDevice::kTimedUpdate, 0u);
  device->update(&area);
  EXPECT_EQ(device->updateModeFlags() & OdGsBaseVectorizeDevice::kTimedUpdate, 0u)
      << "an area ends the timing";
}

// An abort is not an error: the device stays as invalid as before, the caller's area keeps its
// values and no error text is recorded. The loop checks this on both update paths.
TEST_F(GsDeviceTest, AbortedUpdateChangesNothing) {
  for (bool composite : {false, true}) {
    auto device = newDevice(composite);
    GsTestContext context;
    device->setUserGiContext(&context);
    GsCountingView* view = device->addCountingView();
    // The view is given the same context that the device holds as its user context, so an abort
    // raised there while drawing is one the device can notice.
    view->abortOnDraw = &context;
    OdGsDCRect area = gsRect(1, 2, 3, 4);
    device->update(&area);
    EXPECT_FALSE(device->isUpToDate()) << composite;
    EXPECT_TRUE(device->isWhollyInvalid()) << composite;
    EXPECT_TRUE(gsSameRect(area, gsRect(1, 2, 3, 4))) << "the area is not filled";
    EXPECT_TRUE(device->lastUpdateError().empty());
  }
}

TEST_F(GsDeviceTest, SwallowedFailureLeavesTheDeviceInvalid) {
  for (bool composite : {false, true}) {
    auto device = newDevice(composite);
    GsCountingView* view = device->addCountingView();
    // The device is first brought to a valid state, so the checks below prove that the failure
    // itself made it wholly invalid and not merely that it was never drawn.
    device->update();
    ASSERT_TRUE(device->isUpToDate());
    view->invalidate();
    view->throwOnDraw = true;
    OdGsDCRect area = gsRect(1, 2, 3, 4);
    // The exception thrown while drawing stays inside update(). Callers learn of it only through
    // isUpToDate() and lastUpdateError(), and the next successful update clears the error text.
    EXPECT_NO_THROW(device->update(&area));
    EXPECT_FALSE(device->isUpToDate()) << "a failed update never reports a drawn picture";
    EXPECT_TRUE(device->isWhollyInvalid());
    EXPECT_FALSE(device->lastUpdateError().empty());
    EXPECT_TRUE(gsSameRect(area, gsRect(1, 2, 3, 4)));

    view->throwOnDraw = false;
    device->update();
    EXPECT_TRUE(device->isUpToDate()) << "the next update draws it";
    EXPECT_TRUE(device->lastUpdateError().empty());
  }
}

// This uses the base device with the view its own createView() makes, not the test doubles.
// Drawing such a view raises a "Not implemented" error, which ends up in lastUpdateError() like
// any other failure.
TEST_F(GsDeviceTest, PlainViewsCannotDrawSoTheUpdateFails) {
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  device->onSize(gsRect(0, 0, 100, 100));
  OdGsViewPtr view = device->createView();
  device->addView(view.get());
  device->update();
  EXPECT_FALSE(device->isUpToDate());
  EXPECT_NE(device->lastUpdateError().find("Not implemented"), std::string::npos)
      << device->lastUpdateError();
}

// A scale counts as 1 while it differs by no more than a small tolerance, which these cases place
// between 0.5e-10 and 2e-10. The flag is read after update().
TEST_F(GsDeviceTest, LineweightScaleSetsTheDeviceFlagOnlyBeyondTolerance) {
  const struct {
    double scale;
    bool flagged;
  } cases[] = {{1.0, false}, {1.0 + 0.5e-10, false}, {1.0 + 2e-10, true}, {0.5, true}};
  for (const auto& c : cases) {
    auto device = newDevice(false);
    GsCountingView* view = device->addCountingView();
    view->setLineweightToDcScale(c.scale);
    device->update();
    EXPECT_EQ((device->deviceFlags() & OdGsBaseVectorizeDevice::kLineweightScaled) != 0, c.flagged)
        << c.scale;
  }
}

TEST_F(GsDeviceTest, ViewListEditsAndPaletteRepeats) {
  auto device = newDevice(true);
  GsCountingView* first = device->addCountingView();
  OdGsViewPtr loose = device->createView();
  EXPECT_EQ(device->numViews(), 1) << "a created view is not added";
  EXPECT_TRUE(device->eraseView(loose.get()))
      << "erasing a view not in the list still answers true";
  // The index numViews() is one past the last view. Unlike erasing an absent view by pointer, this
  // answers false.
  EXPECT_FALSE(device->eraseViewAt(device->numViews()));
  // Inserting at 0 moves the first view to index 1. The addView() that follows finds the view
  // already listed, so it neither adds a duplicate nor moves it to the end.
  device->insertView(0, loose.get());
  device->addView(loose.get());
  ASSERT_EQ(device->numViews(), 2) << "a view already in the list stays where it is";
  EXPECT_EQ(device->viewAt(0), loose.get());
  EXPECT_EQ(device->viewAt(1), first);

  auto other = newDevice(true);
  OdGsViewPtr foreign = other->createView();
  EXPECT_THROW(device->addView(foreign.get()), OdError) << "a view of another device";

  const OdUInt32 colours[] = {0xFFFFFF, 0x000000};
  device->setLogicalPalette(colours, 2);
  device->update();
  // The device has just been drawn, so this shows that an equal palette is recognised by its
  // content and does not force a redraw. Entry 0 of the palette serves as the background.
  device->setLogicalPalette(colours, 2);
  EXPECT_TRUE(device->isUpToDate()) << "the same palette again changes nothing";
  EXPECT_EQ(device->paletteBackground(), 0xFFFFFFu);
  device->eraseAllViews();
  EXPECT_EQ(device->numViews(), 0);
  EXPECT_TRUE(device->isWhollyInvalid());
}

TEST_F(GsDeviceTest, RenderTypesMapToOverlaysOnlyWithOverlaysOn) {
  auto device = newDevice(true);
  EXPECT_EQ(device->overlayForRenderType(1), 0);
  device->setDeviceFlag(OdGsBaseVectorizeDevice::kUseOverlays, true);
  // The table is indexed by type + 3, so type -3 gives overlay 3, type 0 gives overlay 0 and type
  // 1 gives overlay 9. The 13 types map to 13 different overlays; types outside -3 to 9 fall back
  // to overlay 0.
  const int expected[] = {3, 12, 4, 0, 9, 1, 6, 7, 8, 10, 5, 11, 2};
  for (int type = -3; type <= 9; ++type)
    EXPECT_EQ(device->overlayForRenderType(type), expected[type + 3]) << type;
  EXPECT_EQ(device->overlayForRenderType(10), 0);
  EXPECT_EQ(device->overlayForRenderType(-4), 0);
}

TEST_F(GsDeviceTest, OverlaysComeAndGoWithTheModelsOfViews) {
  // The drawing and the model are declared before the device, so they are destroyed after it. The
  // view is handed plain pointers to them.
  KxTestDrawing drawing;
  GsTestModel sprite;
  auto device = newDevice(true);
  device->setDeviceFlag(OdGsBaseVectorizeDevice::kUseOverlays, true);
  GsCountingView* view = device->addCountingView();
  device->update();
  sprite.type = OdGsModel::kSprite;  // overlay 9
  // Adding the first root of a sprite model activates overlay 9 for both the view and the device.
  // The view's mask becomes 1 + 512, as overlay 0 always stays in it here.
  view->add(&drawing.entity(), &sprite);
  EXPECT_EQ(device->overlayInvalidState(9), 2) << "a new overlay has never been drawn";
  EXPECT_EQ(view->overlayMask(), 1u | (1u << 9));
  device->update();
  EXPECT_EQ(device->overlayInvalidState(9), 0);

  // Overlay 9 alone goes wholly invalid: the device does not, as overlay 0 is still fine.
  device->invalidateOverlays(1u << 9);
  EXPECT_EQ(device->overlayInvalidState(9), 2);
  EXPECT_FALSE(device->isWhollyInvalid());
  EXPECT_FALSE(view->isValid()) << "the view draws into that overlay";
  device->invalidateOverlays(1u);
  EXPECT_TRUE(device->isWhollyInvalid()) << "the last overlay gone wholly invalid invalidates all";

  // Removing the only root in overlay 9 releases that overlay on the device and in the view.
  // Overlay 0 remains even with no roots left.
  view->eraseAll();
  EXPECT_FALSE(device->overlays().exists(9));
  EXPECT_EQ(view->overlayMask(), 1u);
  EXPECT_EQ(sprite.log.front(), "added");
  EXPECT_EQ(sprite.log.back(), "removed");
}

TEST_F(GsDeviceTest, RootsKeepOverlayOrderAndTellTheirModels) {
  KxTestDrawing drawing;
  GsTestModel main;
  GsTestModel sprite;
  sprite.type = OdGsModel::kSprite;  // overlay 9
  GsTestModel direct;
  direct.type = OdGsModel::kDirect;  // overlay 1
  auto device = newDevice(true);
  device->setDeviceFlag(
      OdGsBaseVectorizeDevice::kUseOverlays | OdGsBaseVectorizeDevice::kSortsOverlays, true);
  GsCountingView* view = pixelView(*device);
  OdGiDrawable* a = &drawing.entity();
  OdGiDrawable* b = &drawing.entity();
  OdGiDrawable* c = &drawing.entity();
  // The roots are added in overlay order 9, 0, 1 and must come out as 0, 1, 9. Both flags are set
  // beforehand, so each add places its root by the overlay of its model.
  view->add(a, &sprite);
  view->add(b, &main);
  view->add(c, &direct);
  ASSERT_EQ(view->rootDrawables().size(), 3u);
  EXPECT_EQ(view->rootDrawables()[0].drawable, b) << "overlay 0 first";
  EXPECT_EQ(view->rootDrawables()[1].drawable, c) << "then overlay 1";
  EXPECT_EQ(view->rootDrawables()[2].drawable, a) << "then overlay 9";
  EXPECT_TRUE(view->isNewToModels());
  OdGsViewPtr second = device->createView();
  auto* other = static_cast<OdGsViewImpl*>(second.get());
  // A model numbers views in the order they first ask, not in the order they were added: the
  // second view asks first and gets 0, so the view that already holds roots gets 1. Without a
  // model the answer is the view's own id.
  EXPECT_EQ(other->localViewIdIn(&main), 0) << "the first view a model meets gets its id 0";
  EXPECT_EQ(view->localViewIdIn(&main), 1);
  EXPECT_EQ(view->localViewIdIn(&main), 1) << "asked again: remembered";
  EXPECT_EQ(view->localViewIdIn(nullptr), view->viewId());
  EXPECT_TRUE(view->openRoot(view->rootDrawables()[0]).get() == b) << "a transient root is held";

  // Before regenerating, the update marks the models current and hands them the view.
  view->markModelsUpToDate();
  view->propagateViewToModels(false);
  EXPECT_EQ(main.log, (std::vector<std::string>{"added", "up to date", "record"}));
  EXPECT_NE(view->flags() & OdGsViewImpl::kAccumulateViewChanges, 0u);
  view->propagateViewToModels(true);
  EXPECT_EQ(view->flags() & OdGsViewImpl::kAccumulateViewChanges, 0u);

  // A model reporting the view invalid makes it invalid; the models drop viewport graphics.
  device->update();
  ASSERT_TRUE(view->isValid());
  // The view has no invalid flag of its own at this point. isValid() asks the models, and their
  // answer is also noted as kModelsChanged in the view's flags.
  direct.viewInvalid = true;
  EXPECT_FALSE(view->isValid());
  EXPECT_NE(view->flags() & OdGsViewImpl::kModelsChanged, 0u);
  view->invalidateCachedViewportGeometry();
  EXPECT_EQ(main.log.back(), "invalidate 32768");

  // A root whose drawn extents are known redraws only that area when it leaves.
  direct.viewInvalid = false;
  // Drawing again empties the invalid state, so the single rectangle found below can only come
  // from erasing the root.
  device->update();
  ASSERT_TRUE(view->isValid());
  // Root 0 is b, as its model is in overlay 0. Its box of -10 to 10 lands on pixels (390, 290) to
  // (410, 310), and the invalid rectangle reaches one pixel further on each side: (389, 289) to
  // (411, 311).
  view->setRootExtents(0, OdGeExtents3d(OdGePoint3d(-10, -10, 0), OdGePoint3d(10, 10, 0)), 0);
  EXPECT_TRUE(view->erase(b));
  EXPECT_FALSE(device->isWhollyInvalid());
  ASSERT_EQ(device->deviceInvalidRects(0)->size(), 1u);
  EXPECT_TRUE(gsSameRect(device->deviceInvalidRects(0)->front(), gsRect(389, 289, 411, 311)));
  EXPECT_EQ(main.log.back(), "removed");
  view->eraseAll();
}

// Overlays are counted by use. After two activations the first release answers false because a
// user remains, and the second answers true because the overlay is gone. Overlay 0 is there
// without any activation.
TEST(OverlayContainer, UseCountsAndRelease) {
  OdGsOverlayDataContainer<int> overlays;
  EXPECT_EQ(overlays.existingMask(), 1u);
  EXPECT_FALSE(overlays.release(5)) << "never activated";
  overlays.activate(5);
  overlays.activate(5);
  EXPECT_FALSE(overlays.release(5));
  EXPECT_TRUE(overlays.release(5));
  EXPECT_EQ(overlays.existingMask(), 1u);
  EXPECT_THROW(overlays.activate(13), OdError_InvalidIndex);
}

TEST_F(GsDeviceTest, InvalidatingExtentsWidensByTheLineweight) {
  auto device = newDevice(true);
  GsCountingView* view = pixelView(*device);
  ASSERT_TRUE(view->isValid());
  // Three pixels of lineweight on a box that lands on (10.2, 20.7)-(30.1, 40).
  const OdGeExtents3d box(OdGePoint3d(10.2 - 400, 20.7 - 300, 0),
                          OdGePoint3d(30.1 - 400, 40 - 300, 0));
  // The result is in whole pixels and reaches about three pixels past the box on each side: 10.2
  // goes to 7, 20.7 to 18, 30.1 to 33 and 40 to 43.
  view->invalidateExtents(box, nullptr, 3);
  ASSERT_EQ(device->deviceInvalidRects(0)->size(), 1u);
  EXPECT_TRUE(gsSameRect(device->deviceInvalidRects(0)->front(), gsRect(7, 18, 33, 43)));

  // A far-off box is held to the device range rather than overflowing.
  device->update();
  // Converting 1e30 straight to an integer is undefined in C++, so the coordinates have to be
  // limited while they are still floating point. The limited box still lies outside the 800 by 600
  // device and stores nothing.
  view->invalidateExtents(OdGeExtents3d(OdGePoint3d(1e30, 1e30, 0), OdGePoint3d(2e30, 2e30, 0)),
                          nullptr, 0);
  EXPECT_FALSE(device->hasInvalidRects(OdGsOverlay::kAllOverlays)) << "clamped outside the device";
}

TEST_F(GsDeviceTest, ExtentsBehindThePerspectiveEyeInvalidateNothing) {
  auto device = newDevice(true);
  GsCountingView* view = device->addCountingView();
  view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10,
                OdGsView::kPerspective);
  device->update();
  // The target is at z 0 and the eye above it on the z axis, so adding 5 to the focal length puts
  // the box behind the eye. A perspective division there would mirror the points into the picture
  // and invalidate an area where nothing shows.
  const double behind = view->focalLength() + 5.0;
  view->invalidateExtents(OdGeExtents3d(OdGePoint3d(-1, -1, behind), OdGePoint3d(1, 1, behind + 1)),
                          nullptr, 0);
  EXPECT_FALSE(device->hasInvalidRects(OdGsOverlay::kAllOverlays));
  EXPECT_FALSE(device->isWhollyInvalid());
  view->invalidateExtents(OdGeExtents3d(OdGePoint3d(-1, -1, -1), OdGePoint3d(1, 1, 1)), nullptr, 0);
  EXPECT_TRUE(device->hasInvalidRects(OdGsOverlay::kAllOverlays)) << "in front of the eye it shows";
}

TEST_F(GsDeviceTest, ViewOverlayRecords) {
  auto device = newDevice(true);
  GsCountingView* view = pixelView(*device);
  const OdGsViewImpl::GsViewOverlayData* zero = view->overlayData().data(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(view->overlayMask(), 1u);
  EXPECT_FALSE(zero->extents.isValidExtents());

  const OdGeExtents3d a(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  const OdGeExtents3d b(OdGePoint3d(5, 5, 5), OdGePoint3d(6, 6, 6));
  // Setting extents does not activate an overlay: the call for overlay 5 is ignored, and reading
  // it back leaves the extents invalid.
  view->setOverlayExtents(5, a, true);
  OdGeExtents3d got;
  view->overlayExtents(5, got);
  EXPECT_FALSE(got.isValidExtents()) << "overlay 5 is not active";
  view->setOverlayExtents(0, a, true);
  // With true as the last argument the new box is joined to the stored one, so a and b together
  // give (0, 0, 0) to (6, 6, 6). With false, as below, the stored box is replaced.
  view->setOverlayExtents(0, b, true);
  view->overlayExtents(0, got);
  EXPECT_EQ(got, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(6, 6, 6)));
  view->setOverlayExtents(OdGsOverlay::kAllOverlays, b, false);
  view->overlayExtents(0, got);
  EXPECT_EQ(got, b) << "a mask replaces the extents of every active overlay";

  // The cached matrix follows the camera.
  const OdGeMatrix3d before = view->worldToDeviceForOverlay(0);
  view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 1600, 1200);
  EXPECT_NE(view->worldToDeviceForOverlay(0), before);
  EXPECT_EQ(view->worldToDeviceForOverlay(0), view->worldToDeviceMatrix());
}

TEST_F(GsDeviceTest, InvalidRectsInViewKeepOnlyWhatMeetsTheView) {
  auto device = newDevice(true);
  GsCountingView* view = pixelView(*device);
  view->setViewport(OdGePoint2d(0, 0), OdGePoint2d(0.5, 0.5));  // the lower left quarter
  // Half of each side gives the view the pixels from (0, 0) to (400, 300). This update clears what
  // the viewport change left pending, so only the two rectangles below are in the list; the second
  // starts at (700, 500), outside the view.
  device->update();
  device->invalidateRect(gsRect(10, 10, 20, 20));
  device->invalidateRect(gsRect(700, 500, 790, 590));
  const std::vector<OdGsDCRect> inView = view->invalidRectsInView(0);
  ASSERT_EQ(inView.size(), 1u);
  EXPECT_TRUE(gsSameRect(inView[0], gsRect(10, 10, 20, 20)));
}

TEST_F(GsDeviceTest, InvalidationGuardKeepsAValidDeviceValid) {
  auto device = newDevice(true);
  device->update();
  {
    // The guard acts when its scope ends, so the inner braces matter: the check below has to run
    // after its destructor has put back the valid state that invalidate() took away.
    OdGsDeviceInvalidationGuard guard(device.get());
    device->invalidate();
  }
  EXPECT_FALSE(device->isWhollyInvalid());
  // The guard restores the state it met and does not make a device valid: this one was never
  // drawn, so it must leave the scope as invalid as it entered.
  auto fresh = newDevice(true);
  { OdGsDeviceInvalidationGuard guard(fresh.get()); }
  EXPECT_TRUE(fresh->isWhollyInvalid()) << "a device invalid before stays invalid";
}

}  // namespace
