#include "app/ThreadShare.h"
#include <algorithm>
#include <thread>

namespace {
constexpr std::size_t kMostCoresUsed = 8;
}  // namespace

std::size_t ThreadShare::machineCores() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostCoresUsed);
}
