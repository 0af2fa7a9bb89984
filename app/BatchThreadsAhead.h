// The threads of a folder batch's workers, made as the program starts: a thread made by the
// busy main thread waits on its maker's core until the maker blocks, on the largest drawing's
// way to its start, and making eight took the main thread 0.5 ms. Made while the main thread
// starts the kernel, reads the settings and lists the folder, the threads are parked by the
// time the batch needs them, and a parked thread that is woken is placed on an idle core at
// once.
#pragma once

#include <sched.h>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BatchThreadsAhead {
 public:
  // Starts making `count` threads on a thread of its own, away from the caller's core.
  explicit BatchThreadsAhead(std::size_t count);
  // Ends the threads that were given no work.
  ~BatchThreadsAhead();
  BatchThreadsAhead(const BatchThreadsAhead&) = delete;
  BatchThreadsAhead& operator=(const BatchThreadsAhead&) = delete;

  // A thread made ahead, running `work` and then ending, handed over to be joined; one that is
  // not joinable when none is left to take (none made yet, or all taken): the caller makes its
  // own.
  std::thread start(std::function<void()> work);

 private:
  struct Parked {
    std::function<void()> work;
    bool given = false;  // work or the end
    std::condition_variable wake;
    std::thread thread;
  };

  void makeThreads(std::size_t count, const cpu_set_t& cores);
  void waitForWork(Parked& parked);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Parked>> parked_;  // in the order made
  std::size_t taken_ = 0;                        // the first parked_ handed over
  std::thread maker_;
};
