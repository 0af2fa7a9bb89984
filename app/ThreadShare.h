// How many threads one conversion may use for work it can split (compressing the pieces of a
// picture): the cores the process may run on (odUsableCores), at most 8, shared among the
// conversions a batch runs at once. A conversion alone may use them all. A batch of several workers
// starts with one each; as its workers run out of drawings, the cores they leave idle go to the
// conversions still running, so that the batch never asks for more threads than there are cores.
//
// It also tells the batch when a conversion has begun reading its drawing: the batch opens the
// libraries its drawings share only then (BatchWorkers).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

class ThreadShare {
 public:
  // The cores the process may run on, at most 8 (at least 1).
  static std::size_t machineCores();

  explicit ThreadShare(std::size_t cores = machineCores()) : cores_(cores < 1 ? 1 : cores) {}

  // A conversion starts or ends on one of the batch's workers.
  void conversionStarted() { running_.fetch_add(1, std::memory_order_relaxed); }
  void conversionEnded() { running_.fetch_sub(1, std::memory_order_relaxed); }

  // A conversion has come to reading its drawing.
  void readingBegan();
  // Waits until a conversion has come to reading its drawing, at most `most`.
  void waitForReading(std::chrono::milliseconds most);

  // The threads one conversion may use now, its own included: the cores shared evenly among
  // those running, at least 1.
  std::size_t threadsForOneConversion() const {
    const std::size_t running = running_.load(std::memory_order_relaxed);
    return running <= 1 ? cores_ : (cores_ / running > 0 ? cores_ / running : 1);
  }

 private:
  std::size_t cores_;
  std::atomic<std::size_t> running_{0};
  std::mutex readingLock_;
  std::condition_variable readingChanged_;
  bool reading_ = false;
};
