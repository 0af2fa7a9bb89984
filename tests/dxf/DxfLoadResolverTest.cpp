// The queue of load resolvers: under a DXF loader's controller a resolver waits until the loader
// runs the queue (in order, including resolvers queued while it runs, each once); under any
// other filer it runs at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class Recorder : public DxfLoadResolver {
 public:
  void set(std::vector<int>* log, int id, OdDxfLoaderController* requeue = nullptr) {
    m_log = log;
    m_id = id;
    m_requeue = requeue;
  }
  void resolve(OdDbDxfFiler*) override {
    m_log->push_back(m_id);
    if (m_requeue) {
      auto next = OdRxObjectImpl<Recorder>::createObject();
      next->set(m_log, m_id * 10);
      m_requeue->queue(next.get());
    }
    if (m_id == 3) throw OdError(eInvalidInput);
  }

 private:
  std::vector<int>* m_log = nullptr;
  int m_id = 0;
  OdDxfLoaderController* m_requeue = nullptr;
};

TEST(DxfLoadResolverQueue, WaitsForTheLoaderAndRunsEveryResolverOnce) {
  std::vector<OdDxfGroup> groups;
  auto filer = OdDbDxfInFiler::createOnGroups(groups);
  OdDxfLoaderController controller;
  filer->setController(&controller);
  std::vector<int> log;
  for (int id : {1, 2, 3}) {
    auto r = OdRxObjectImpl<Recorder>::createObject();
    r->set(&log, id, id == 2 ? &controller : nullptr);
    odRegisterDxfLoadResolver(r.get(), filer.get());
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(controller.pending(), 3u);
  int failures = 0;
  controller.runAll([&] { ++failures; });
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 20}));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(controller.pending(), 0u);
  controller.runAll([] {});
  EXPECT_EQ(log.size(), 4u);
}

TEST(DxfLoadResolverQueue, RunsAtOnceWithoutALoader) {
  std::vector<OdDxfGroup> groups;
  auto filer = OdDbDxfInFiler::createOnGroups(groups);
  std::vector<int> log;
  auto r = OdRxObjectImpl<Recorder>::createObject();
  r->set(&log, 7);
  odRegisterDxfLoadResolver(r.get(), filer.get());
  EXPECT_EQ(log, (std::vector<int>{7}));
}

}  // namespace
