// The update manager: what the plain and the memory-limited updates admit, keep and unload, the
// budget and its trimming, the screen priority, mode changes and removed elements; and the
// device's callback marking the nodes not admitted.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "GsTestDoubles.h"
#include "GsTestEnvironment.h"
#include "gs/OdGsUpdateManagerBase.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"

namespace {

using Element = OdGsUpdateManager::Element;

// What the callbacks said, as "load 3" / "unload 1" / "keep 2" by viewport id.
std::vector<std::string>* g_log = nullptr;
// The manager takes a plain function pointer, so the callback reaches the running test's log
// through g_log. The code is used as an index: 0 is load, 1 unload and 2 keep, and it must stay in
// that range.
void logCallback(int code, OdUInt32 viewportId, OdDbStub*, OdGsNode*, Element*) {
  static const char* const kNames[] = {"load", "unload", "keep"};
  g_log->push_back(std::string(kNames[code]) + " " + std::to_string(viewportId));
}

class UpdateManagerTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    // g_log must be set before the first update, since logCallback dereferences it without a
    // check.
    g_log = &log;
    manager.setCallback(&logCallback);
  }
  void TearDown() override {
    // The log is a member of the fixture, so the global pointer is cleared before that member is
    // destroyed.
    g_log = nullptr;
    GsTestEnvironment::TearDown();
  }
  // Switches the manager to the limited mode. As the tests below show, the budget is the limit
  // less what is already admitted, raised to the minimum when it falls short. The default minimum
  // is the one the manager starts with.
  void memoryLimited(OdUInt64 limit, OdUInt64 minimum = 500000) {
    OdGsUpdateManagerSettings settings;
    settings.mode = OdGsUpdateManagerSettings::kGsUpdateMemoryLimited;
    settings.memoryLimit = limit;
    settings.minimumBudget = minimum;
    manager.setSettings(settings);
  }
  // Queued without priority: equal priorities, in arrival order. The viewport id names the entry.
  void queue(OdUInt32 id, OdUInt64 memory) {
    // The id also picks the element, so it must stay below the size of elements.
    manager.queueElement(id, nullptr, &elements[id], memory, *view(), OdGeExtents3d(), true);
  }
  // Clearing first makes the returned lines those of this one pass; the copy stays as it is when a
  // later pass clears the log again.
  std::vector<std::string> update() {
    log.clear();
    manager.update();
    return log;
  }
  // Built on first use, so tests that queue without extents never make a device. An 800 by 600
  // field on an 800 by 600 device gives one pixel per world unit, which keeps the priority
  // arithmetic in whole numbers.
  GsCountingView* view() {
    if (!m_view) {
      device = OdRxObjectImpl<GsTestDevice>::createObject();
      device->onSize(gsRect(0, 0, 800, 600));
      m_view = device->addCountingView();
      // World coordinates are device pixels shifted by (400, 300).
      m_view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 800, 600);
    }
    return m_view;
  }
  using Strings = std::vector<std::string>;
  OdStaticRxObject<OdGsUpdateManagerBase> manager;
  // The manager writes each entry's state into these flags, and the tests read it back from there.
  Element elements[8];
  std::vector<std::string> log;
  OdSmartPtr<GsTestDevice> device;

 private:
  GsCountingView* m_view = nullptr;
};

TEST_F(UpdateManagerTest, PlainModeAdmitsEveryQueuedAndUnloadsWhatIsNotQueuedAgain) {
  EXPECT_EQ(manager.getSettings().mode, OdGsUpdateManagerSettings::kGsUpdateAll);
  EXPECT_EQ(manager.getSettings().minimumBudget, 500000u);
  manager.queueElementUnprioritized(1, nullptr, &elements[1]);
  manager.queueElementUnprioritized(2, nullptr, &elements[2]);
  // Queueing marks the element at once; the update then replaces the mark with the admitted one.
  EXPECT_EQ(elements[1].flags, Element::kGsElementQueued);
  EXPECT_EQ(update(), (Strings{"load 1", "load 2"}));
  EXPECT_EQ(elements[1].flags, Element::kGsElementAdmitted);

  // Only 2 is queued again, so 1 loses its admission and its flags return to 0.
  manager.queueElementUnprioritized(2, nullptr, &elements[2]);
  EXPECT_EQ(update(), (Strings{"unload 1", "keep 2"}));
  EXPECT_EQ(elements[1].flags, 0);
  EXPECT_EQ(update(), (Strings{"unload 2"})) << "nothing queued: everything goes";
}

TEST_F(UpdateManagerTest, UpdateWithoutCallbackIsANullHandle) {
  manager.setCallback(nullptr);
  try {
    manager.update();
    // Reached only if update() returns normally; without it the test would pass when nothing is
    // thrown.
    ADD_FAILURE() << "no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNullHandle);
  }
}

TEST_F(UpdateManagerTest, DefaultLimitWrapsToABudgetThatTakesEverything) {
  // The limit is unsigned, so 0 - 1 wraps to the largest 64-bit value, and the 700000000 bytes
  // queued below fit easily.
  memoryLimited(0);
  queue(1, 400000000);
  queue(2, 300000000);
  EXPECT_EQ(update(), (Strings{"load 1", "load 2"}));
  EXPECT_EQ(manager.admittedMemory(), 700000000u);
  // Nothing was queued for this pass. Unlike the plain mode, the limited mode keeps earlier
  // admissions as long as the budget has room for them.
  EXPECT_EQ(update(), (Strings{"keep 1", "keep 2"})) << "previous admissions kept";
}

TEST_F(UpdateManagerTest, MinimumBudgetAndTrimmingNewestOfEqualPrioritiesFirst) {
  memoryLimited(100);  // 100 - 1 is below the minimum: the budget is 500000
  // The sum is 550000, which is 50000 over. Dropping 3 from the end of the order leaves 450000,
  // which fits.
  queue(1, 300000);
  queue(2, 150000);
  queue(3, 100000);
  EXPECT_EQ(update(), (Strings{"load 1", "load 2"}))
      << "3 arrived last among equals and is trimmed without a callback";
  EXPECT_EQ(elements[3].flags, 0) << "no longer queued";
  EXPECT_EQ(manager.admittedMemory(), 450000u);
}

TEST_F(UpdateManagerTest, TheFirstEntryAloneOverTheBudgetGoesBeforeAnyOther) {
  memoryLimited(1500, 1000);  // budget 1500 - 1
  // Together the three need 5900 against 1499. Trimming from the end would drop 3 and 2 first, but
  // 1 exceeds the budget by itself, so it goes and the remaining 900 fit.
  queue(1, 5000);
  queue(2, 600);
  queue(3, 300);
  EXPECT_EQ(update(), (Strings{"load 2", "load 3"})) << "1 was never admitted: no callback";
  // Budget 1500 - 900, raised to 1000; 4 leaves 500 for the previous admissions, in their
  // order: 2 does not fit (not strictly below), 3 does.
  queue(4, 500);
  EXPECT_EQ(update(), (Strings{"unload 2", "keep 3", "load 4"}));
  EXPECT_EQ(manager.admittedMemory(), 800u);
}

TEST_F(UpdateManagerTest, ScreenPriorityFavoursLargeAndCentral) {
  const auto box = [](double x0, double y0, double x1, double y1) {
    return OdGeExtents3d(OdGePoint3d(x0, y0, 0), OdGePoint3d(x1, y1, 0));
  };
  // The expected values fit s / (d * d + 1), where s is the square of the mean visible side. 20 by
  // 20 at the centre gives 20 * 20 = 400; 10 by 20 at a distance of 395 gives 15 * 15 = 225 over
  // 395 * 395 + 1 = 156026. Invalid extents score 0, above the -1 of a box off the view.
  const struct {
    OdGeExtents3d extents;
    float priority;
  } cases[] = {
      {OdGeExtents3d(), 0.0f},               // invalid extents
      {box(-10, -10, 10, 10), 400.0f},       // 20 by 20 at the centre: s = 400, d = 0
      {box(1000, 1000, 1010, 1010), -1.0f},  // off the view
      // Half of it visible: 10 by 20 at (5, 300), 395 from the centre.
      {box(-410, -10, -390, 10), 225.0f / 156026.0f},
  };
  for (const auto& t : cases)
    EXPECT_FLOAT_EQ(OdGsUpdateManagerBase::screenPriority(*view(), t.extents), t.priority);

  manager.queueElement(5, nullptr, &elements[5], 10, *view(), box(1000, 1000, 1010, 1010), false);
  EXPECT_EQ(elements[5].flags, 0) << "an entity off the view is not queued";
  memoryLimited(0);
  // By the same formula 1 scores 100 / 93051, about 0.001, 2 scores 10000 and 3 scores 0, so the
  // order of arrival does not survive.
  manager.queueElement(1, nullptr, &elements[1], 10, *view(), box(300, 0, 310, 10), false);
  manager.queueElement(2, nullptr, &elements[2], 10, *view(), box(-50, -50, 50, 50), false);
  manager.queueElement(3, nullptr, &elements[3], 10, *view(), OdGeExtents3d(), false);
  EXPECT_EQ(update(), (Strings{"load 2", "load 1", "load 3"})) << "highest priority first";
}

TEST_F(UpdateManagerTest, ModeChangeDropsAdmissionsWithoutCallbacks) {
  manager.queueElementUnprioritized(1, nullptr, &elements[1]);
  update();
  memoryLimited(0);
  EXPECT_EQ(update(), Strings{}) << "the previous admission was dropped silently";
  // The mode change empties the manager's list but leaves the element's own flag, and queueing it
  // again below reports a keep, not a load.
  EXPECT_EQ(elements[1].flags, Element::kGsElementAdmitted);
  queue(1, 10);
  EXPECT_EQ(update(), (Strings{"keep 1"}));
}

TEST_F(UpdateManagerTest, RemovedElementLeavesTheAdmission) {
  manager.queueElementUnprioritized(1, nullptr, &elements[1]);
  manager.queueElementUnprioritized(2, nullptr, &elements[2]);
  update();
  // The manager holds the element's address between updates, so an element has to be removed
  // before it goes away. The next pass then reports only 2.
  manager.removeElement(1, nullptr, &elements[1]);
  EXPECT_EQ(elements[1].flags, 0);
  EXPECT_EQ(update(), (Strings{"unload 2"}));
}

class RefusingView : public GsCountingView {
 public:
  bool acceptsUpdateManager() const override { return false; }
};
class RefusingDevice : public GsTestDevice {
 public:
  // The device creates its views through makeView, so addCountingView yields a refusing view here.
  OdGsViewImplPtr makeView() override { return OdRxObjectImpl<RefusingView>::createObject(); }
};

TEST_F(UpdateManagerTest, DeviceCallbackMarksNodesNotAdmitted) {
  auto target = OdRxObjectImpl<GsTestDevice>::createObject();
  EXPECT_TRUE(target->updateManager().isNull());
  // Passing true makes a manager when the device has none, but the caller has to store it with
  // setUpdateManager.
  OdGsUpdateManagerPtr made = target->updateManager(true);
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(target->updateManager().isNull()) << "made, not stored";
  target->setUpdateManager(made.get());
  EXPECT_EQ(target->updateManager().get(), made.get());

  OdGsModelPtr model(target->createModel(), kOdRxObjAttach);
  OdStaticRxObject<KxTestEntity> drawable;
  OdGsEntityNode node(static_cast<OdGsBaseModel*>(model.get()), &drawable, false);
  Element element;
  // No test callback is set on this manager: the changes to the node's flag below come from the
  // device's callback.
  made->queueElementUnprioritized(0, &node, &element);
  node.setFlags(OdGsEntityNode::kEntityNotAdmitted, true);  // as the device marks what it queues
  made->update();
  EXPECT_FALSE(node.flags() & OdGsEntityNode::kEntityNotAdmitted) << "loaded";
  // Nothing is queued for this second pass, so the plain mode unloads the node and its mark
  // returns.
  made->update();
  EXPECT_TRUE(node.flags() & OdGsEntityNode::kEntityNotAdmitted) << "unloaded";

  auto refusing = OdRxObjectImpl<RefusingDevice>::createObject();
  // The view must exist before the manager is set, because it is the view that turns the manager
  // down.
  refusing->addCountingView();
  try {
    refusing->setUpdateManager(made.get());
    ADD_FAILURE() << "no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNotApplicable);
  }
  target->setUpdateManager(nullptr);
  EXPECT_TRUE(target->updateManager().isNull());
}

}  // namespace
