#include "platform/gfx/PictureSaveThreads.h"
#include <algorithm>
#include "platform/kernel/OdUsableCores.h"

namespace kx::gfx {
namespace {

constexpr unsigned kMostSaveThreads = 8;

// 0: no limit set on this thread.
thread_local unsigned saveThreadLimit = 0;

}  // namespace

unsigned pictureSaveThreads() {
  static const unsigned cores = std::clamp(odUsableCores(), 1u, kMostSaveThreads);
  return saveThreadLimit > 0 ? std::min(saveThreadLimit, cores) : cores;
}

PictureSaveThreadLimit::PictureSaveThreadLimit(unsigned threads) : previous_(saveThreadLimit) {
  saveThreadLimit = std::max(threads, 1u);
}

PictureSaveThreadLimit::~PictureSaveThreadLimit() { saveThreadLimit = previous_; }

}  // namespace kx::gfx
