// The picture's clear, handed to a warm-up thread started before the picture existed: the
// thread may start as soon as the program knows its input, while the picture is only made once
// the settings are read. The thread waits for one hand-over, a clear or word that none comes.
#pragma once

#include <atomic>
#include <memory>
#include "app/DeferredSurfaceClear.h"

class WarmupClearSlot {
 public:
  // On the converter's thread, once: the clear to make, or null for none. Later calls, and
  // calls after close(), change nothing.
  void give(std::shared_ptr<DeferredSurfaceClear> clear) noexcept {
    if (state_.load(std::memory_order_relaxed) != kOpen) return;
    clear_ = std::move(clear);
    state_.store(kGiven, std::memory_order_release);
    state_.notify_one();
  }
  // On the converter's thread, before the warm-up thread is joined: no clear will come. An
  // atomic's wait and notify, not a condition variable, so that the converter never waits
  // here for the thread to be scheduled.
  void close() noexcept {
    int open = kOpen;
    if (state_.compare_exchange_strong(open, kClosed, std::memory_order_acq_rel))
      state_.notify_one();
  }
  // On the warm-up thread: waits for give() or close(); the clear given, null for none.
  DeferredSurfaceClear* await() noexcept {
    state_.wait(kOpen, std::memory_order_acquire);
    return state_.load(std::memory_order_acquire) == kGiven ? clear_.get() : nullptr;
  }

 private:
  static constexpr int kOpen = 0;
  static constexpr int kGiven = 1;
  static constexpr int kClosed = 2;
  std::atomic<int> state_{kOpen};
  // Written before the state says it is given and kept until the slot goes, after the thread.
  std::shared_ptr<DeferredSurfaceClear> clear_;
};
