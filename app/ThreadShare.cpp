#include "app/ThreadShare.h"
#include <algorithm>
#include "platform/kernel/OdUsableCores.h"

namespace {
constexpr std::size_t kMostCoresUsed = 8;
}  // namespace

std::size_t ThreadShare::machineCores() {
  return std::clamp<std::size_t>(odUsableCores(), 1, kMostCoresUsed);
}

void ThreadShare::readingBegan() {
  {
    const std::lock_guard lock(readingLock_);
    if (reading_) return;
    reading_ = true;
  }
  readingChanged_.notify_all();
}

void ThreadShare::waitForReading(std::chrono::milliseconds most) {
  std::unique_lock lock(readingLock_);
  readingChanged_.wait_for(lock, most, [this] { return reading_; });
}
