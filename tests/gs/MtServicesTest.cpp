// Parallel display of a device's views: the grouping rules (fixed groups, groups of views that do
// not overlap on screen), the fallback without a thread pool, and a composite update through a
// small pool of real threads that displays every view once.
#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include "GsTestDoubles.h"
#include "GsTestEnvironment.h"
#include "gs/OdGsMtServices.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "tests/support/GsTestThreadPool.h"

namespace {

using Sizes = std::vector<int>;

// A zero count gives an empty list, not one group of size 0, and a short count such as 1 of 4
// gives a single short group.
TEST(ParallelDisplayGroups, FixedGroupsOfTheThreadCountThenTheRest) {
  EXPECT_EQ(odgsFixedGroups(10, 4), (Sizes{4, 4, 2}));
  EXPECT_EQ(odgsFixedGroups(8, 4), (Sizes{4, 4}));
  EXPECT_EQ(odgsFixedGroups(1, 4), (Sizes{1}));
  EXPECT_EQ(odgsFixedGroups(0, 4), Sizes{});
}

// The overlap is measured on each axis and both must exceed two pixels. The first pair shares x
// from 8 to 10, which is 2, so its full height of 10 does not count. The third shares 3 by 2 and
// fails on height alone.
TEST(ParallelDisplayGroups, OverlapNeedsMoreThanTwoPixelsOnBothAxes) {
  EXPECT_FALSE(odgsViewRectsOverlap(gsRect(0, 0, 10, 10), gsRect(8, 0, 20, 10))) << "2 wide";
  EXPECT_TRUE(odgsViewRectsOverlap(gsRect(0, 0, 10, 10), gsRect(7, 7, 20, 20))) << "3 by 3";
  EXPECT_FALSE(odgsViewRectsOverlap(gsRect(0, 0, 10, 10), gsRect(7, 8, 20, 20)));
  EXPECT_FALSE(odgsViewRectsOverlap(odgsEmptyViewRect(), gsRect(-100, -100, 100, 100)))
      << "a view off the device overlaps nothing";
}

TEST(ParallelDisplayGroups, ByOverlapTheFirstViewAloneThenNonOverlappingGroups) {
  // The first view (index 0), then A, B, C, D of which only A and C overlap.
  const std::vector<OdGsDCRect> rects = {gsRect(0, 0, 800, 600), gsRect(0, 0, 100, 100),
                                         gsRect(200, 0, 300, 100), gsRect(50, 50, 150, 150),
                                         gsRect(400, 0, 500, 100)};
  std::vector<int> order;
  Sizes sizes;
  // C (50 to 150) cuts into A (0 to 100), so it is passed over while D still joins the first
  // group, which puts index 4 ahead of 3 in the order. The sizes slice that order from the front
  // and add up to the number of rectangles.
  odgsGroupByOverlap(rects, 3, false, order, sizes);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 3})) << "groups (A, B, D) then (C)";
  EXPECT_EQ(sizes, (Sizes{1, 3, 1}));

  // The last view set apart as well.
  odgsGroupByOverlap(rects, 3, true, order, sizes);
  // The same vectors are passed again, so these results also show that a call replaces their old
  // content and does not append to it.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(sizes, (Sizes{1, 2, 1, 1})) << "A, B; then C; D last";

  // No two of the middle views overlap: fixed groups in order.
  const std::vector<OdGsDCRect> apart = {gsRect(0, 0, 800, 600), gsRect(0, 0, 10, 10),
                                         gsRect(20, 0, 30, 10), gsRect(40, 0, 50, 10)};
  // Three middle views with two threads split into 2 and 1, after the first view on its own.
  odgsGroupByOverlap(apart, 2, false, order, sizes);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(sizes, (Sizes{1, 2, 1}));
}

using namespace gs_test_pool;

class WideView : public GsCountingView {
 public:
  // Above the pool's capacity of 4, so the clamped counts in the tests come from the pool and not
  // from the view.
  int maxRegenThreads() const override { return 8; }
  // Atomic because views of one group may be displayed on several pool threads at the same time.
  std::atomic<int> displayed{0};
  void screenPass() override { ++displayed; }
};

class WideDevice : public GsTestDevice {
 public:
  // Makes every view of this device a WideView, which the static_cast on addCountingView's result
  // relies on.
  OdGsViewImplPtr makeView() override { return OdRxObjectImpl<WideView>::createObject(); }
};

using MtServicesTest = GsTestEnvironment;

TEST_F(MtServicesTest, WithoutAPoolEverythingRunsOnTheCallingThread) {
  odrxInitStaticModuleMap(kPoolModules);
  startThreading();
  EXPECT_EQ(odgsThreadPool(), nullptr);
  EXPECT_TRUE(createMtServices().isNull());
  auto device = OdRxObjectImpl<WideDevice>::createObject();
  int count = 8;
  clampThreadCount(*device, count);
  EXPECT_EQ(count, 1);
  bool ran = false;
  runOnMainThread([](void* flag) { *static_cast<bool*>(flag) = true; }, &ran);
  EXPECT_TRUE(ran) << "no events: the call runs at once";
  stopThreading();
}

TEST_F(MtServicesTest, APoolDisplaysTheViewsInGroupsEachOnce) {
  odrxInitStaticModuleMap(kPoolModules);
  // Switched on before startThreading, and put back at the end so that tests without a pool are
  // not affected.
  g_poolOn = true;
  startThreading();
  ASSERT_NE(odgsThreadPool(), nullptr);
  {
    // The inner block releases the device and its views before threading stops and the modules are
    // unloaded. The raw view pointers are valid only inside it.
    auto device = OdRxObjectImpl<WideDevice>::createObject();
    device->onSize(gsRect(0, 0, 800, 600));
    device->setCompositeClient(true);
    device->setUpdateModeFlag(OdGsBaseVectorizeDevice::kParallelDisplay, true);
    std::vector<WideView*> views;
    for (int i = 0; i < 10; ++i) views.push_back(static_cast<WideView*>(device->addCountingView()));
    int count = 8;
    clampThreadCount(*device, count);
    EXPECT_EQ(count, 4) << "the pool's capacity";

    // Cleared just before the update so that only the queues of this one pass are counted.
    g_queuesMade = 0;
    device->update();
    EXPECT_EQ(device->lastUpdateError(), "");
    for (WideView* view : views) EXPECT_EQ(view->displayed.load(), 1);
    EXPECT_FALSE(device->mtServices().isNull());
    EXPECT_EQ(device->parallelDisplayThreads(), 4);
    EXPECT_EQ(g_queuesMade.load(), 3 + 3 + 1)
        << "groups of 4, 4 and 2: one view each on the caller";
    EXPECT_EQ(odThreadsCounter().count(), 1u) << "the pass ends with the counter where it was";
    EXPECT_FALSE(device->deviceFlags() & OdGsBaseVectorizeDevice::kParallelDisplayRunning);
  }
  stopThreading();
  g_poolOn = false;
  OdRxDynamicLinker::unloadUnreferenced();
}

TEST_F(MtServicesTest, AWorkerPostsToTheServingThreadAndTheServingThreadRunsAtOnce) {
  odrxInitStaticModuleMap(kPoolModules);
  g_poolOn = true;
  startThreading();
  ASSERT_FALSE(createMtServices().isNull());  // makes the events
  // Names this thread as the one that carries out posted calls. It is switched off again before
  // threading stops.
  odgsSetMainThreadServing(true);
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id ranOn;
  const auto record = [](void* out) {
    *static_cast<std::thread::id*>(out) = std::this_thread::get_id();
  };
  runOnMainThread(record, &ranOn);
  EXPECT_EQ(ranOn, self) << "the serving thread itself does not wait for itself";

  // A default id stands for no thread. Without this reset ranOn would still equal self from the
  // call above, the loop would end at once and the last check would prove nothing.
  ranOn = std::thread::id();
  std::thread worker([&] { runOnMainThread(record, &ranOn); });
  while (ranOn == std::thread::id()) {
    odgsServeMainThreadCall();
    std::this_thread::yield();
  }
  // Joined only after the loop, because a thread blocked in join could not serve the worker's
  // call.
  worker.join();
  EXPECT_EQ(ranOn, self) << "the worker's call ran on the serving thread";
  odgsSetMainThreadServing(false);
  stopThreading();
  g_poolOn = false;
  OdRxDynamicLinker::unloadUnreferenced();
}

}  // namespace
