#include "app/ThreadShare.h"
#include <algorithm>
#include "platform/kernel/OdUsableCores.h"

namespace {
constexpr std::size_t kMostCoresUsed = 8;
}  // namespace

std::size_t ThreadShare::machineCores() {
  return std::clamp<std::size_t>(odUsableCores(), 1, kMostCoresUsed);
}
