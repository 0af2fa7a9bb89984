// The thread-pool service: the module that runs work on threads, loaded under the name
// "ThreadPool". This program's module table lists none, so every kind of work runs on one
// thread; a program that links a pool lists it there.
#pragma once

#include "platform/kernel/OdRxModule.h"

class OdRxThreadPoolService : public OdRxModule {
 public:
  // The threads the pool runs work on (at least 1).
  virtual int numThreads() const = 0;
};
