// How many threads one conversion may use for work it can split (compressing the pieces of a
// picture): the cores the process may run on (odUsableCores), at most 8, shared among the
// conversions a batch runs at once. A conversion alone may use them all. A batch of several workers
// starts with one each; as its workers run out of drawings, the cores they leave idle go to the
// conversions still running, so that the batch never asks for more threads than there are cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

class ThreadShare {
 public:
  // The cores the process may run on, at most 8 (at least 1).
  static std::size_t machineCores();

  explicit ThreadShare(std::size_t cores = machineCores()) : cores_(cores < 1 ? 1 : cores) {}

  // A conversion starts or ends on one of the batch's workers.
  void conversionStarted() { running_.fetch_add(1, std::memory_order_relaxed); }
  void conversionEnded() { running_.fetch_sub(1, std::memory_order_relaxed); }

  // The batch's workers that convert a drawing each as long as drawings are left to start (0 once
  // none are): the conversions under way count as at least that many. The workers start
  // milliseconds apart, and the first drawings, counting only those under way then, took the
  // cores of the workers about to start (a large DXF read ahead on a thread of its own while
  // eight drawings were converted on eight cores).
  void expectBusyWorkers(std::size_t workers) {
    busyWorkers_.store(workers, std::memory_order_relaxed);
  }

  // The conversions sharing the machine now: those running, at least the busy workers expected,
  // at least 1. A conversion's memory budget is its share of the machine's (OdMemoryBudget).
  std::size_t conversionsSharing() const {
    return std::max<std::size_t>({running_.load(std::memory_order_relaxed),
                                  busyWorkers_.load(std::memory_order_relaxed), 1});
  }

  // The threads one conversion may use now, its own included: the cores shared evenly among
  // those running (at least the busy workers expected), at least 1.
  std::size_t threadsForOneConversion() const {
    const std::size_t running = std::max(running_.load(std::memory_order_relaxed),
                                         busyWorkers_.load(std::memory_order_relaxed));
    return running <= 1 ? cores_ : (cores_ / running > 0 ? cores_ / running : 1);
  }

 private:
  std::size_t cores_;
  std::atomic<std::size_t> running_{0};
  std::atomic<std::size_t> busyWorkers_{0};
};
