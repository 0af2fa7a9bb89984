/*
 * Gives the work threads allowed here, cut to 8: 16 becomes 8, 4 stays 4.
 */
#include "platform/gfx/PictureSaveThreads.h"
#include <algorithm>
#include "platform/kernel/OdUsableCores.h"

namespace kx::gfx {
namespace {

constexpr unsigned kMostSaveThreads = 8;

}  // namespace

unsigned pictureSaveThreads() { return std::min(odWorkThreads(), kMostSaveThreads); }

}  // namespace kx::gfx
