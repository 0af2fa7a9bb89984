// The count of threads that use the kernel at once, and the reactors told when groups of
// threads start and stop using it. Locks of the drawing layers are taken only while the count is
// above 1; this program draws on one thread, so it stays 1 unless a thread pool reports more.
#pragma once

#include <vector>

#include "platform/kernel/OdMutex.h"

// Told when a group of threads starts (increase) and before it stops (decrease) using the
// kernel, with their ids and the group's attribute bits.
class ThreadsCounterReactor {
 public:
  virtual ~ThreadsCounterReactor() = default;
  virtual void increase(unsigned count, const unsigned* threadIds, unsigned attributes) = 0;
  virtual void decrease(unsigned count, const unsigned* threadIds, unsigned attributes) = 0;
};

using OdMainThreadFunc = void (*)(void* argument);
// Runs `func(argument)` on the main thread (or wherever the hook decides).
using OdExecuteMainThreadHook = void (*)(OdMainThreadFunc func, void* argument);

class OdThreadsCounter {
 public:
  // Threads using the kernel; 1 (the main thread) when no group has started.
  unsigned count() const { return unsigned(m_count.value()); }
  operator unsigned() const { return count(); }

  // A group of `count` threads starts / stops; reactors are told in the order they were added.
  void increase(unsigned count, const unsigned* threadIds = nullptr, unsigned attributes = 0);
  void decrease(unsigned count, const unsigned* threadIds = nullptr, unsigned attributes = 0);

  // Reactors are not owned; each must be removed before it is destroyed.
  void addReactor(ThreadsCounterReactor* reactor);
  void removeReactor(ThreadsCounterReactor* reactor);
  bool hasReactor(const ThreadsCounterReactor* reactor) const;

  // The hook that runs work on the main thread; without one the work runs at once on the
  // calling thread. A null hook restores that default.
  void setExecuteMainThreadHook(OdExecuteMainThreadHook hook);
  void executeOnMainThread(OdMainThreadFunc func, void* argument);

 private:
  std::vector<ThreadsCounterReactor*> snapshot() const;

  OdRefCounter m_count{1};
  mutable OdMutex m_mutex;
  std::vector<ThreadsCounterReactor*> m_reactors;
  OdExecuteMainThreadHook m_hook = nullptr;
};

// The process's counter.
OdThreadsCounter& odThreadsCounter();
