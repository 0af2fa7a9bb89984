// The transient drawables manager of a device: which viewports an empty list names, how markers
// order the views' roots, the mode models coming and going, the free-marker search, updates,
// refusals, and the protocol extension the graphics module attaches to devices.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "GsTestDoubles.h"
#include "GsTestEnvironment.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsTransientManagerImpl.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {

// A reference-counted model that logs the drawables it is told were modified.
class CountingModel : public GsTestModel {
 public:
  // Points to a list owned by the device that made the model. While it is null, modifications are
  // not logged.
  std::vector<const OdGiDrawable*>* modified = nullptr;
  void onModified(OdGiDrawable* drawable, OdGiDrawable*) override {
    if (modified) modified->push_back(drawable);
  }
};

// Counts the models it makes and gives them all the same list to log into. The length of that list
// therefore tells how many notices arrived across all modes.
class TransientDevice : public GsTestDevice {
 public:
  int modelsMade = 0;
  std::vector<const OdGiDrawable*> modified;
  OdGsModel* createModel() override {
    ++modelsMade;
    auto model = OdRxObjectImpl<CountingModel, OdGsModel>::createObject();
    static_cast<CountingModel*>(model.get())->modified = &modified;
    // Hands the reference over to the caller. Returning get() would let the smart pointer drop the
    // model when this method ends.
    return model.detach();
  }
  // A view that reports the given viewport id.
  GsCountingView* addViewWithId(long id) {
    // The id is set together with the flag that marks it as given.
    OdGsClientViewInfo info;
    info.viewportId = id;
    info.viewportFlags = OdGsClientViewInfo::kSetViewportId;
    OdGsViewPtr view = createViewFor(info);
    addView(view.get());
    // The returned pointer owns nothing; the tests rely on the device holding the view.
    return static_cast<GsCountingView*>(view.get());
  }
};

// Gives each test a fresh device. The manager pointer is borrowed from that device and owns
// nothing, so it must not be used once the device is gone unless something else holds the manager.
class TransientManagerTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    device = OdRxObjectImpl<TransientDevice>::createObject();
    manager = dynamic_cast<OdGsTransientManagerImpl*>(device->transientManager());
    ASSERT_NE(manager, nullptr) << "every device owns a manager from its construction";
  }
  void TearDown() override {
    // The device goes first, while the environment it was created in still stands.
    device.release();
    GsTestEnvironment::TearDown();
  }
  // The drawables of a view's roots, in order.
  static std::vector<const OdGiDrawable*> roots(const OdGsViewImpl& view) {
    std::vector<const OdGiDrawable*> out;
    for (const auto& entry : view.rootDrawables()) out.push_back(entry.drawable);
    return out;
  }
  OdSmartPtr<TransientDevice> device;
  OdGsTransientManagerImpl* manager = nullptr;
  // Outlive the device, whose manager holds them.
  OdStaticRxObject<KxTestEntity> a, b, c, d, e, f;
};

TEST_F(TransientManagerTest, EmptyListNamesEachViewportIdOnceAndSkipsMinusOne) {
  // Ids 2, 3, 2 and -1: two views share an id and one has the id that an empty list skips, so four
  // views give only two viewports.
  GsCountingView* first2 = device->addViewWithId(2);
  GsCountingView* view3 = device->addViewWithId(3);
  GsCountingView* last2 = device->addViewWithId(2);
  GsCountingView* none = device->addViewWithId(-1);
  ASSERT_TRUE(manager->addTransient(&a, 0, 0, {}));
  EXPECT_EQ(roots(*last2).size(), 1u) << "an id's view is the last one carrying it";
  EXPECT_TRUE(roots(*first2).empty());
  EXPECT_EQ(roots(*view3).size(), 1u);
  EXPECT_TRUE(roots(*none).empty()) << "-1 is never collected";
  // Both viewports show the drawable in the same mode, so they share a single model.
  EXPECT_EQ(device->modelsMade, 1);
  EXPECT_EQ(roots(*view3).size(), 1u);

  ASSERT_TRUE(manager->addTransient(&a, 0, 0, {}));
  EXPECT_EQ(roots(*view3).size(), 1u) << "the same registration twice changes nothing";
}

TEST_F(TransientManagerTest, ANewMarkerGoesBeforeTheNextHigherOne) {
  GsCountingView* view = device->addViewWithId(1);
  // Marker 5 arrives first and marker 1 second, so the order expected below comes from the markers
  // and not from the order of the calls.
  manager->addTransient(&a, 2, 5, {1});
  manager->addTransient(&b, 2, 1, {1});
  EXPECT_EQ(roots(*view), (std::vector<const OdGiDrawable*>{&b, &a}));
  // Markers already in use stay where the view put them: at the end.
  manager->addTransient(&c, 2, 5, {1});
  manager->addTransient(&d, 2, 1, {1});
  EXPECT_EQ(roots(*view), (std::vector<const OdGiDrawable*>{&b, &a, &c, &d}));
  // A marker between the two goes before the first drawable of marker 5.
  manager->addTransient(&e, 2, 3, {1});
  EXPECT_EQ(roots(*view), (std::vector<const OdGiDrawable*>{&b, &e, &a, &c, &d}));
  // Another mode's drawables are not ordered against these.
  manager->addTransient(&f, 4, 0, {1});
  // Marker 0 is lower than all those of mode 2, so f would have come first if the modes were
  // compared.
  EXPECT_EQ(roots(*view).back(), &f);
  EXPECT_NE(manager->modeModel(2), manager->modeModel(4));
}

TEST_F(TransientManagerTest, ModesModelsComeWithTheFirstDrawableAndGoWithTheLast) {
  GsCountingView* view = device->addViewWithId(0);
  EXPECT_EQ(manager->modeModel(1), nullptr);
  manager->addTransient(&a, 1, 0, {0});
  manager->addTransient(&b, 1, 3, {0});
  EXPECT_NE(manager->modeModel(1), nullptr);
  EXPECT_EQ(manager->drawableCount(), 2u);

  // Erasing a leaves b registered under another marker of the same mode, so the model has to stay.
  // Only the second erase, whose empty list means every viewport, takes away the last user.
  EXPECT_TRUE(manager->eraseTransient(&a, {0}));
  EXPECT_NE(manager->modeModel(1), nullptr) << "b still uses the mode";
  EXPECT_TRUE(manager->eraseTransient(&b, {}));
  EXPECT_EQ(manager->modeModel(1), nullptr);
  EXPECT_EQ(manager->drawableCount(), 0u) << "the manager lets its drawables go";
  EXPECT_TRUE(roots(*view).empty());

  manager->addTransient(&a, 1, 0, {0});
  // The first model was let go along with b, so the count rises from 1 to 2 instead of the old
  // model being used again.
  EXPECT_EQ(device->modelsMade, 2) << "the next drawable of the mode makes a new model";
}

TEST_F(TransientManagerTest, EraseByMarkerTakesOnlyThatMarkerInTheListedViewports) {
  GsCountingView* v1 = device->addViewWithId(1);
  GsCountingView* v2 = device->addViewWithId(2);
  manager->addTransient(&a, 0, 7, {1, 2});
  manager->addTransient(&b, 0, 7, {1});
  manager->addTransient(&c, 0, 8, {1});
  // True means that the request was valid, not that something was removed. The last check of this
  // test shows the contrast: mode 6 is out of range and gives false.
  EXPECT_TRUE(manager->eraseTransients(0, 9, {1, 2})) << "no such marker: nothing changes";
  EXPECT_EQ(roots(*v1).size(), 3u);

  EXPECT_TRUE(manager->eraseTransients(0, 7, {1}));
  EXPECT_EQ(roots(*v1), (std::vector<const OdGiDrawable*>{&c}));
  EXPECT_EQ(roots(*v2), (std::vector<const OdGiDrawable*>{&a})) << "viewport 2 was not listed";
  // What remains is a in viewport 2 and c, under marker 8, in viewport 1.
  EXPECT_EQ(manager->drawableCount(), 2u) << "a is still registered in viewport 2";
  EXPECT_FALSE(manager->eraseTransients(6, 7, {}));
}

TEST_F(TransientManagerTest, RefusalsChangeNothing) {
  device->addViewWithId(0);
  EXPECT_FALSE(manager->addTransient(nullptr, 0, 0, {}));
  // The values just outside the accepted modes, which run from 0 to 5.
  for (const int mode : {-1, 6}) EXPECT_FALSE(manager->addTransient(&a, mode, 0, {})) << mode;
  EXPECT_FALSE(manager->eraseTransient(nullptr, {}));
  EXPECT_EQ(manager->drawableCount(), 0u);
  EXPECT_EQ(device->modelsMade, 0);
  manager->updateTransient(&a, {});  // no entry: nothing happens
}

TEST_F(TransientManagerTest, ViewportWithoutAViewKeepsItsRegistrationForTheErase) {
  // No view carries the id 42. The registration is still stored, so the later erase has something
  // to match, but no model is made because there is no view to show it in.
  manager->addTransient(&a, 0, 0, {42});
  EXPECT_EQ(manager->drawableCount(), 1u);
  EXPECT_EQ(device->modelsMade, 0) << "nothing reached a view";
  EXPECT_TRUE(manager->eraseTransient(&a, {42}));
  EXPECT_EQ(manager->drawableCount(), 0u);
}

TEST_F(TransientManagerTest, UpdateTellsEachModelOnce) {
  device->addViewWithId(1);
  device->addViewWithId(2);
  // Mode 0 covers two viewports and mode 3 one, so a has three registrations but only two models.
  // Telling the models once per registration would give 3 notices.
  manager->addTransient(&a, 0, 0, {1, 2});
  manager->addTransient(&a, 3, 0, {1});
  manager->updateTransient(&a, {});
  EXPECT_EQ(device->modified.size(), 2u) << "two modes, two models; two viewports, one model";
  // Emptied so that the next count starts from zero.
  device->modified.clear();
  // b is registered nowhere. The two notices match the two modes of a.
  EXPECT_TRUE(manager->updateChild(&b, &a));
  EXPECT_EQ(device->modified.size(), 2u) << "the parent plays no part";
}

TEST_F(TransientManagerTest, FreeMarkerSearch) {
  device->addViewWithId(1);
  device->addViewWithId(2);
  // Viewport 1 now uses markers 0, 1 and 3, and viewport 2 uses marker 2, so the union leaves 4 as
  // the first free one.
  for (const OdUInt32 marker : {0u, 1u, 3u}) manager->addTransient(&a, 0, marker, {1});
  manager->addTransient(&b, 0, 2, {2});
  // The answer is 1 when the given marker is free and stays as it is, 2 when a higher one was
  // found, and 0 when the mode is refused. In the second row the search starts at 1 and passes 1
  // (viewport 1), 2 (viewport 2) and 3 (viewport 1) before it stops at 4.
  const struct {
    int mode;
    OdUInt32 marker;
    std::vector<int> viewports;
    int answer;
    OdUInt32 found;
  } cases[] = {
      {0, 9, {1, 2}, 1, 9},                    // free everywhere: unchanged
      {0, 1, {1, 2}, 2, 4},                    // 0,1,3 in one, 2 in the other
      {0, 1, {1}, 2, 2},    {0, 2, {}, 2, 4},  // every viewport
      {0, 0, {1, 7}, 2, 2},                    // a viewport without entries frees every marker
      {5, 0, {1, 2}, 1, 0},                    // another mode uses nothing
      {6, 0, {1}, 0, 0},
  };
  for (const auto& t : cases) {
    // The argument is both the start of the search and its result, so each row works on a copy.
    OdUInt32 marker = t.marker;
    EXPECT_EQ(manager->findFreeMarker(t.mode, marker, t.viewports), t.answer)
        << t.mode << " " << t.marker;
    EXPECT_EQ(marker, t.found) << t.mode << " " << t.marker;
  }
}

TEST_F(TransientManagerTest, ManagerHeldPastItsDeviceReachesNoView) {
  device->addViewWithId(0);
  // This reference keeps the manager alive after the device is released.
  OdGiTransientManagerPtr held(device->transientManager());
  device.release();
  // With no device there are no viewports for an empty list to name, yet the call still succeeds.
  // A viewport listed by number, as in the next call, can also be registered and erased without a
  // view.
  EXPECT_TRUE(held->addTransient(&a, 0, 0, {}));
  EXPECT_TRUE(held->addTransient(&a, 0, 0, {3}));
  EXPECT_TRUE(held->eraseTransient(&a, {3}));
}

// Supplies the test's device and view classes to the module; everything else, including attaching
// the extension, comes from the base class.
class TransientDeviceModule : public OdGsBaseModule {
 protected:
  OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() override {
    return OdRxObjectImpl<TransientDevice, OdGsBaseVectorizeDevice>::createObject();
  }
  OdSmartPtr<OdGsViewImpl> newViewObject() override {
    return OdRxObjectImpl<GsCountingView, OdGsViewImpl>::createObject();
  }
};

const OdStaticModuleEntry kDeviceModules[] = {
    ODRX_STATIC_MODULE_ENTRY("TransientDevices", TransientDeviceModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

TEST_F(TransientManagerTest, GraphicsModuleAttachesTheExtensionToDevices) {
  odrxInitStaticModuleMap(kDeviceModules);
  OdRxModulePtr module = odrxLoadModule(u"TransientDevices");
  ASSERT_FALSE(module.isNull());
  {
    // The block lets go of the extension and the replacement manager before the module is
    // released, so that no reference from here is left when it unloads.
    OdRxObjectPtr found = OdGsBaseVectorizeDevice::desc()->getX(OdGiTransientManagerPE::desc());
    auto* extension = dynamic_cast<OdGiTransientManagerPE*>(found.get());
    ASSERT_NE(extension, nullptr);
    // The device was made by the fixture and not by this module. The extension is looked up on the
    // class descriptor, so it serves this device too.
    EXPECT_EQ(extension->transientManager(device.get()), device->transientManager());
    // A model is not a device, so the extension must answer null instead of treating it as one.
    GsTestModel notADevice;
    EXPECT_EQ(extension->transientManager(&notADevice), nullptr);

    auto replacement =
        OdRxObjectImpl<OdGsTransientManagerImpl, OdGiTransientManager>::createObject();
    // From here on the fixture's manager pointer refers to the manager that was replaced, so the
    // test no longer uses it.
    extension->setTransientManager(device.get(), replacement.get());
    EXPECT_EQ(device->transientManager(), replacement.get());
    extension->setTransientManager(&notADevice, nullptr);  // nothing
  }
  // The test gives up its own reference to the module before asking for the unload.
  module.release();
  EXPECT_TRUE(odrxUnloadModule(u"TransientDevices"));
  // Unloading must also take the extension off the class descriptor, which outlives the module;
  // otherwise a later lookup would still find it.
  EXPECT_TRUE(OdGsBaseVectorizeDevice::desc()->getX(OdGiTransientManagerPE::desc()).isNull());
}

}  // namespace
