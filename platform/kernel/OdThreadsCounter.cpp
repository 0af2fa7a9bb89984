/*
 * Keeps the thread count and passes each group's start and stop to the registered reactors. One
 * mutex guards the reactor list and the hook, while the count changes without it. Reactors and the
 * hook are copied under the mutex and called after its release, so they can call back into the
 * counter without deadlock.
 */
#include "platform/kernel/OdThreadsCounter.h"

#include <algorithm>

void OdThreadsCounter::increase(unsigned count, const unsigned* threadIds, unsigned attributes) {
  for (unsigned i = 0; i < count; ++i) m_count.increment();
  for (ThreadsCounterReactor* reactor : snapshot()) reactor->increase(count, threadIds, attributes);
}

void OdThreadsCounter::decrease(unsigned count, const unsigned* threadIds, unsigned attributes) {
  // Reactors hear of the stop while the group is still counted; increase raises the count before
  // it tells them.
  for (ThreadsCounterReactor* reactor : snapshot()) reactor->decrease(count, threadIds, attributes);
  // Never below the main thread, whatever a caller reports.
  for (unsigned i = 0; i < count && m_count.value() > 1; ++i) m_count.decrement();
}

void OdThreadsCounter::addReactor(ThreadsCounterReactor* reactor) {
  OdMutexAutoLock lock(m_mutex);
  // Null and repeated reactors are ignored, so one removal is enough however often a reactor was
  // added.
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void OdThreadsCounter::removeReactor(ThreadsCounterReactor* reactor) {
  OdMutexAutoLock lock(m_mutex);
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool OdThreadsCounter::hasReactor(const ThreadsCounterReactor* reactor) const {
  OdMutexAutoLock lock(m_mutex);
  return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

void OdThreadsCounter::setExecuteMainThreadHook(OdExecuteMainThreadHook hook) {
  OdMutexAutoLock lock(m_mutex);
  m_hook = hook;
}

void OdThreadsCounter::executeOnMainThread(OdMainThreadFunc func, void* argument) {
  if (!func) return;
  OdExecuteMainThreadHook hook;
  {
    OdMutexAutoLock lock(m_mutex);
    hook = m_hook;
  }
  if (hook)
    hook(func, argument);
  else
    func(argument);
}

std::vector<ThreadsCounterReactor*> OdThreadsCounter::snapshot() const {
  OdMutexAutoLock lock(m_mutex);
  return m_reactors;
}

OdThreadsCounter& odThreadsCounter() {
  static OdThreadsCounter counter;
  return counter;
}
