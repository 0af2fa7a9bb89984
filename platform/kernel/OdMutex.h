// Locks and atomic counters of the kernel.
//
// OdMutex is recursive because the database re-enters guarded code from callbacks (a reactor that
// calls back into the object that is notifying it). OdMutexAutoLock holds a mutex for a scope.
#pragma once

#include <atomic>
#include <mutex>

class OdMutex {
 public:
  OdMutex() = default;
  OdMutex(const OdMutex&) = delete;
  OdMutex& operator=(const OdMutex&) = delete;

  void lock() { m_mutex.lock(); }
  bool tryLock() { return m_mutex.try_lock(); }
  void unlock() { m_mutex.unlock(); }
  // Standard names, so that std::lock_guard and std::scoped_lock accept an OdMutex.
  bool try_lock() { return tryLock(); }

 private:
  std::recursive_mutex m_mutex;
};

// Holds `mutex` from construction to destruction. A null mutex makes the lock a no-op, for code
// that takes a lock only in a multi-threaded mode.
class OdMutexAutoLock {
 public:
  explicit OdMutexAutoLock(OdMutex& mutex) : m_mutex(&mutex) { m_mutex->lock(); }
  explicit OdMutexAutoLock(OdMutex* mutex) : m_mutex(mutex) {
    if (m_mutex) m_mutex->lock();
  }
  ~OdMutexAutoLock() {
    if (m_mutex) m_mutex->unlock();
  }
  OdMutexAutoLock(const OdMutexAutoLock&) = delete;
  OdMutexAutoLock& operator=(const OdMutexAutoLock&) = delete;

 private:
  OdMutex* m_mutex;
};

// An atomic counter with the increment/decrement-and-answer shape of the kernel's interlocked
// operations.
class OdRefCounter {
 public:
  explicit OdRefCounter(int value = 0) : m_value(value) {}
  int increment() { return m_value.fetch_add(1, std::memory_order_acq_rel) + 1; }
  int decrement() { return m_value.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  int value() const { return m_value.load(std::memory_order_acquire); }
  void set(int value) { m_value.store(value, std::memory_order_release); }
  operator int() const { return value(); }

 private:
  std::atomic<int> m_value;
};

inline int odInterlockedIncrement(std::atomic<int>& value) {
  return value.fetch_add(1, std::memory_order_acq_rel) + 1;
}
inline int odInterlockedDecrement(std::atomic<int>& value) {
  return value.fetch_sub(1, std::memory_order_acq_rel) - 1;
}
