// A PNG chunk written out: its length, type, data and CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kx::gfx {

// A PNG number: four bytes, the highest first.
inline void storeBigEndian32(std::uint32_t value, std::uint8_t* out) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

// `type` is the chunk's four letters ("IDAT"). False when the file takes fewer bytes.
bool writePngChunk(std::FILE* file, const char* type, const std::uint8_t* data, std::size_t size);

}  // namespace kx::gfx
