// The Adler-32 checksum that ends a zlib stream, sixteen bytes at a time (32 where the processor
// has 256-bit lanes). zlib's own sums a byte at a time; over the filtered rows of a picture it
// cost a fifth of the PNG save.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx::gfx {

// `adler` continued over `bytes` (start from 1), as zlib's adler32 gives it.
std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count);

// The checksum of bytes whose first part has `first` and whose last `secondLength` bytes have
// `second` (as zlib's adler32_combine gives it), inline: the save joins every line's to its
// piece's, where zlib's call was a tenth of the checksum's work.
inline std::uint32_t adler32Joined(std::uint32_t first, std::uint32_t second,
                                   std::size_t secondLength) {
  constexpr std::uint64_t kModulus = 65521;
  const std::uint64_t length = secondLength % kModulus;
  const std::uint64_t firstSum = first & 0xFFFFu, secondSum = second & 0xFFFFu;
  // The second part's bytes each add the first part's sum (less the start's 1) to the weighted
  // sum once for every byte of it.
  const std::uint64_t sum = firstSum + secondSum + kModulus - 1;
  const std::uint64_t weighted =
      (first >> 16) + (second >> 16) + length * firstSum + kModulus - length;
  return static_cast<std::uint32_t>(sum % kModulus | (weighted % kModulus) << 16);
}

// The checksum of `bytes` alone (as adler32Of(1, bytes, count)), from `referenceAdler`, that of a
// run of `count` bytes that differs from `bytes` only in [from, to): `reference`, or zeros where
// it is null. Only the differing bytes are read, each weighed by its distance from the end.
std::uint32_t adler32OfChanged(std::uint32_t referenceAdler, const std::uint8_t* bytes,
                               const std::uint8_t* reference, std::size_t count, std::size_t from,
                               std::size_t to);

}  // namespace kx::gfx
