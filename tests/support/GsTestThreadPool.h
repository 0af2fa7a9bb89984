// A thread pool for tests: each queue a thread of its own, events on a condition variable, and
// the "ThreadPool" module that makes it, there only while a test switches it on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxThreadPoolService.h"

namespace gs_test_pool {

// A pool of real threads: each queue a thread of its own.
class TestEvent : public OdRxThreadPoolEvent {
 public:
  void set() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
    m_changed.notify_all();
  }
  void reset() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
  }
  void wait() override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_set; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_set = false;
};

class TestQueue : public OdRxThreadQueue {
 public:
  // The id is known once the queue is made: callers ask for it before the thread has run.
  TestQueue() : m_thread([this] { run(); }) {
    m_id = static_cast<unsigned>(std::hash<std::thread::id>{}(m_thread.get_id()));
  }
  ~TestQueue() override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
  }
  void runAsync(Work work, void* argument) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.push_back({work, argument});
    ++m_pending;
    m_changed.notify_all();
  }
  void waitIdle() override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending == 0; });
  }
  unsigned threadId() const override { return m_id; }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_changed.wait(lock, [this] { return m_stop || !m_work.empty(); });
      if (m_work.empty()) return;
      const auto [work, argument] = m_work.front();
      m_work.pop_front();
      lock.unlock();
      work(argument);
      lock.lock();
      --m_pending;
      m_changed.notify_all();
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::pair<Work, void*>> m_work;
  int m_pending = 0;
  bool m_stop = false;
  std::atomic<unsigned> m_id{0};
  std::thread m_thread;
};

inline std::atomic<int> g_queuesMade{0};

class TestPool : public OdRxThreadPoolService {
 public:
  void initApp() override {}
  void uninitApp() override {}
  int numThreads() const override { return 4; }
  OdRxThreadQueuePtr newThreadQueue() override {
    ++g_queuesMade;
    return OdRxObjectImpl<TestQueue, OdRxThreadQueue>::createObject();
  }
  OdRxThreadPoolEventPtr newEvent() override {
    return OdRxObjectImpl<TestEvent, OdRxThreadPoolEvent>::createObject();
  }
};

// The loader's tables stay for the process: the pool is there only while a test switches it on.
inline bool g_poolOn = false;
inline OdRxModule* makePool(const OdString& name) {
  if (!g_poolOn) return nullptr;
  return OdRxStaticModule<TestPool>::create(name);
}
inline const OdStaticModuleEntry kPoolModules[] = {
    {u"ThreadPool", &makePool},
    ODRX_END_STATIC_MODULE_MAP(),
};

}  // namespace gs_test_pool
