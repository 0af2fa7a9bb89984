// Bytes that a buffer's growth leaves as they are rather than zeroing them: deflate's output room
// is written by deflate, and zeroing it first cost as much as a tenth of a picture's save.
#pragma once

#include <cstdint>
#include <vector>
#include "platform/kernel/OdLeftUnsetAllocator.h"

namespace kx::gfx {

using RawBytes = std::vector<std::uint8_t, OdLeftUnsetAllocator<std::uint8_t>>;

}  // namespace kx::gfx
