#include "app/DeferredSurfaceClear.h"

void DeferredSurfaceClear::clear() noexcept {
  // Word by word for the colours clearsAnywhere takes: nothing here can fail.
  surface_.clear(colour_);
  done_.store(true, std::memory_order_release);
  done_.notify_all();
}

void DeferredSurfaceClear::clearIfUntaken() noexcept {
  if (take()) clear();
}

void DeferredSurfaceClear::finish() noexcept {
  if (take()) return clear();
  while (!done_.load(std::memory_order_acquire)) done_.wait(false, std::memory_order_acquire);
}
