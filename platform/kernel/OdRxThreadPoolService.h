// The thread-pool service: the module that runs work on threads, loaded under the name
// "ThreadPool". This program's module table lists none, so every kind of work runs on one
// thread; a program that links a pool lists it there.
#pragma once

#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

// An event of the pool: set, it stays set until reset; `wait` returns once it is set.
class OdRxThreadPoolEvent : public OdRxObject {
 public:
  virtual void set() = 0;
  virtual void reset() = 0;
  virtual void wait() = 0;
};
using OdRxThreadPoolEventPtr = OdSmartPtr<OdRxThreadPoolEvent>;

// A queue with a thread of its own: what is handed to it runs there, in order.
class OdRxThreadQueue : public OdRxObject {
 public:
  using Work = void (*)(void* argument);
  virtual void runAsync(Work work, void* argument) = 0;
  // Returns when everything handed to the queue has run.
  virtual void waitIdle() = 0;
  virtual unsigned threadId() const = 0;
};
using OdRxThreadQueuePtr = OdSmartPtr<OdRxThreadQueue>;

class OdRxThreadPoolService : public OdRxModule {
 public:
  // The threads the pool runs work on (at least 1).
  virtual int numThreads() const = 0;
  // How many threads work may use at once, and how many a caller that asks for more may.
  virtual unsigned capacity() const { return static_cast<unsigned>(numThreads()); }
  virtual unsigned extendedCapacity() const { return capacity(); }
  // A pool that answers null for either runs nothing in parallel.
  virtual OdRxThreadQueuePtr newThreadQueue() { return OdRxThreadQueuePtr(); }
  virtual OdRxThreadPoolEventPtr newEvent() { return OdRxThreadPoolEventPtr(); }
};
