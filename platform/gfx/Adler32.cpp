#include "platform/gfx/Adler32.h"
#include <immintrin.h>
#include <algorithm>
#include <cstring>
#include "platform/gfx/CpuVectorLanes.h"

namespace kx::gfx {
namespace {

constexpr std::uint32_t kAdlerModulus = 65521;
// The most bytes summed before the sums are reduced (zlib's NMAX, a multiple of 16): the
// second sum stays within 32 bits.
constexpr std::size_t kBytesBeforeReduction = 5552;

// One run of whole 16-byte blocks, at most kBytesBeforeReduction long. Per block: the second sum
// gains 16 times the first as it stood, and each byte times its distance from the block's end;
// the first sum gains the bytes. Lane sums stay far within 32 bits over one run.
void addBlocksOf16(const std::uint8_t* bytes, std::size_t blocks, std::uint32_t& a,
                   std::uint32_t& b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sums = zero;          // bytes, in two 64-bit lanes
  __m128i sumsBefore = zero;    // the byte sums as they stood before each block, added up
  __m128i weighted = zero;      // bytes times their weights, in four 32-bit lanes
  for (std::size_t k = 0; k < blocks; ++k) {
    __m128i v;
    std::memcpy(&v, bytes + 16 * k, sizeof v);
    sumsBefore = _mm_add_epi32(sumsBefore, sums);
    sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
    weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
  }
  std::uint32_t lanes[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
  const std::uint64_t byteSum = std::uint64_t{lanes[0]} + lanes[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sumsBefore);
  const std::uint64_t before = std::uint64_t{lanes[0]} + lanes[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weighted);
  const std::uint64_t weightedSum = std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
  const std::uint64_t newB = b + 16 * blocks * std::uint64_t{a} + 16 * before + weightedSum;
  a = static_cast<std::uint32_t>((a + byteSum) % kAdlerModulus);
  b = static_cast<std::uint32_t>(newB % kAdlerModulus);
}

// The same over 32-byte blocks, where the processor has 256-bit lanes: each block's bytes
// times their distances from its end (32 down to 1) summed in pairs, then the pairs in fours.
__attribute__((target("avx2"))) void addBlocksOf32(const std::uint8_t* bytes, std::size_t blocks,
                                                   std::uint32_t& a, std::uint32_t& b) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i weights =
      _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                       13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1);
  __m256i sums = zero, sumsBefore = zero, weighted = zero;
  for (std::size_t k = 0; k < blocks; ++k) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k));
    sumsBefore = _mm256_add_epi32(sumsBefore, sums);
    sums = _mm256_add_epi32(sums, _mm256_sad_epu8(v, zero));
    const __m256i pairs = _mm256_maddubs_epi16(v, weights);
    weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(pairs, ones));
  }
  std::uint32_t lanes[8];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), sums);
  const std::uint64_t byteSum = std::uint64_t{lanes[0]} + lanes[2] + lanes[4] + lanes[6];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), sumsBefore);
  const std::uint64_t before = std::uint64_t{lanes[0]} + lanes[2] + lanes[4] + lanes[6];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes), weighted);
  std::uint64_t weightedSum = 0;
  for (const std::uint32_t lane : lanes) weightedSum += lane;
  const std::uint64_t newB = b + 32 * blocks * std::uint64_t{a} + 32 * before + weightedSum;
  a = static_cast<std::uint32_t>((a + byteSum) % kAdlerModulus);
  b = static_cast<std::uint32_t>(newB % kAdlerModulus);
}

}  // namespace

std::uint32_t adler32Of(std::uint32_t adler, const std::uint8_t* bytes, std::size_t count) {
  std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
  if (cpuHasAvx2()) {
    while (count >= 32) {
      const std::size_t blocks = std::min(count, kBytesBeforeReduction) / 32;
      addBlocksOf32(bytes, blocks, a, b);
      bytes += 32 * blocks;
      count -= 32 * blocks;
    }
  }
  while (count >= 16) {
    const std::size_t blocks = std::min(count, kBytesBeforeReduction) / 16;
    addBlocksOf16(bytes, blocks, a, b);
    bytes += 16 * blocks;
    count -= 16 * blocks;
  }
  for (std::size_t i = 0; i < count; ++i) {
    a += bytes[i];
    b += a;
  }
  return (b % kAdlerModulus) << 16 | (a % kAdlerModulus);
}

std::uint32_t adler32OfChanged(std::uint32_t referenceAdler, const std::uint8_t* bytes,
                               const std::uint8_t* reference, std::size_t count, std::size_t from,
                               std::size_t to) {
  // A byte at i adds itself to the first sum and (count - i) times itself to the second: the
  // differences there, added to the reference's sums, give the sums of `bytes`. Over a line of
  // a picture the second difference stays far within 64 bits.
  std::int64_t firstDelta = 0, secondDelta = 0;
  for (std::size_t i = from; i < to; ++i) {
    const std::int64_t d =
        std::int64_t{bytes[i]} - (reference != nullptr ? std::int64_t{reference[i]} : 0);
    firstDelta += d;
    secondDelta += static_cast<std::int64_t>(count - i) * d;
  }
  const auto reduce = [](std::int64_t sum) {
    const std::int64_t r = sum % kAdlerModulus;
    return static_cast<std::uint32_t>(r < 0 ? r + kAdlerModulus : r);
  };
  const std::uint32_t a = reduce(std::int64_t{referenceAdler & 0xFFFF} + firstDelta);
  const std::uint32_t b = reduce(std::int64_t{referenceAdler >> 16} + secondDelta);
  return b << 16 | a;
}

}  // namespace kx::gfx
