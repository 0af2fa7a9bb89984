// The Adler-32 checksum that ends a zlib stream, sixteen bytes at a time (32 where the processor
// has 256-bit lanes). zlib's own sums a byte at a time; over the filtered rows of a picture it
// cost a fifth of the PNG save.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx::gfx {

// `adler` continued over `bytes` (start from 1), as zlib's adler32 gives it.
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count);

}  // namespace kx::gfx
