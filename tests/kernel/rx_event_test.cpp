// The event object's safe broadcast and the threads counter.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "rx_test_support.h"

class OdDbDatabase {};  // stands in for the drawing database, which the kernel only forwards

namespace {

class EventTest : public RxKernelTest {};

// Records the events it gets; may remove itself or another reactor, or add one, when called.
class RecordingReactor : public OdRxEventReactor {
 public:
  void databaseConstructed(OdDbDatabase* db) override {
    seen.push_back(db);
    if (removeOnEvent) events->removeReactor(removeOnEvent);
    if (addOnEvent) events->addReactor(addOnEvent);
  }
  std::vector<OdDbDatabase*> seen;
  OdRxEventImpl* events = nullptr;
  OdRxEventReactor* removeOnEvent = nullptr;
  OdRxEventReactor* addOnEvent = nullptr;
};

TEST_F(EventTest, BroadcastSkipsReactorsRemovedAndAddedDuringIt) {
  OdStaticRxObject<RecordingReactor> first, second, late;  // outlive the event object
  OdRxEventImplPtr events = OdRxEventImpl::createObject();
  first.events = events;
  first.removeOnEvent = &second;  // the first takes the second off during the pass
  first.addOnEvent = &late;       // and adds a third
  events->addReactor(&first);
  events->addReactor(&second);
  events->addReactor(&first);  // no duplicates
  EXPECT_EQ(events->reactors().size(), 2u);

  OdDbDatabase db;
  events->fire_databaseConstructed(&db);
  EXPECT_EQ(first.seen.size(), 1u);
  EXPECT_TRUE(second.seen.empty());
  EXPECT_TRUE(late.seen.empty());
  EXPECT_TRUE(events->hasReactor(&late));

  first.removeOnEvent = first.addOnEvent = nullptr;
  events->fire_databaseConstructed(&db);
  EXPECT_EQ(late.seen.size(), 1u);
  EXPECT_EQ(late.seen[0], &db);
}

struct CountingThreadsReactor : ThreadsCounterReactor {
  void increase(unsigned count, const unsigned*, unsigned attributes) override {
    started += count;
    lastAttributes = attributes;
  }
  void decrease(unsigned count, const unsigned*, unsigned) override { stopped += count; }
  unsigned started = 0, stopped = 0, lastAttributes = 0;
};

TEST(ThreadsCounter, CountsFromTheMainThreadAndTellsReactors) {
  OdThreadsCounter counter;
  EXPECT_EQ(counter.count(), 1u);
  CountingThreadsReactor reactor;
  counter.addReactor(&reactor);
  const unsigned ids[] = {11, 12};
  counter.increase(2, ids, 0x2);
  EXPECT_EQ(unsigned(counter), 3u);
  EXPECT_EQ(reactor.started, 2u);
  EXPECT_EQ(reactor.lastAttributes, 0x2u);
  counter.decrease(5, ids, 0x2);  // never below the main thread
  EXPECT_EQ(counter.count(), 1u);
  EXPECT_EQ(reactor.stopped, 5u);
  counter.removeReactor(&reactor);
  EXPECT_FALSE(counter.hasReactor(&reactor));
  EXPECT_EQ(odThreadsCounter().count(), 1u);

  int ran = 0;
  counter.executeOnMainThread([](void* p) { ++*static_cast<int*>(p); }, &ran);
  EXPECT_EQ(ran, 1);
  counter.setExecuteMainThreadHook([](OdMainThreadFunc f, void* p) { f(p), f(p); });
  counter.executeOnMainThread([](void* p) { ++*static_cast<int*>(p); }, &ran);
  EXPECT_EQ(ran, 3);
}

}  // namespace
