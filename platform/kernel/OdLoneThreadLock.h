// A scope's hold on a mutex that is skipped while the process has never had a second thread (the
// C library's own flag, as its stdio uses it): no one else can be inside then. Only for short
// sections that start no thread and run no code of their callers' (a thread started inside would
// find the section unheld). The start registers every class and variable on its only thread.
#pragma once

#include <sys/single_threaded.h>

template <class Mutex>
class OdLoneThreadLock {
 public:
  explicit OdLoneThreadLock(Mutex& mutex) : m_mutex(mutex), m_held(!__libc_single_threaded) {
    if (m_held) m_mutex.lock();
  }
  ~OdLoneThreadLock() {
    if (m_held) m_mutex.unlock();
  }
  OdLoneThreadLock(const OdLoneThreadLock&) = delete;
  OdLoneThreadLock& operator=(const OdLoneThreadLock&) = delete;

 private:
  Mutex& m_mutex;
  // Decided once: a section that took the lock gives it back even if the flag changed meanwhile.
  const bool m_held;
};
