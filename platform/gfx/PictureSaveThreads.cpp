#include "platform/gfx/PictureSaveThreads.h"
#include <algorithm>
#include <atomic>
#include <thread>

namespace kx::gfx {
namespace {

constexpr unsigned kMostSaveThreads = 8;

std::atomic<int>& inlineSaveRequests() {
  static std::atomic<int> requests{0};
  return requests;
}

}  // namespace

unsigned pictureSaveThreads() {
  if (inlineSaveRequests().load(std::memory_order_relaxed) > 0) return 1;
  static const unsigned cores =
      std::clamp(std::thread::hardware_concurrency(), 1u, kMostSaveThreads);
  return cores;
}

InlinePictureSaves::InlinePictureSaves() { inlineSaveRequests().fetch_add(1); }

InlinePictureSaves::~InlinePictureSaves() { inlineSaveRequests().fetch_sub(1); }

}  // namespace kx::gfx
