#include "platform/gfx/PngRowFilters.h"
#include <immintrin.h>
#include <algorithm>
#include <cstring>
#include "platform/gfx/CpuVectorLanes.h"

namespace kx::gfx {
namespace {

// Sixteen bytes at a time through the compiler's vector types: the count walks every byte of
// the picture three times over, which byte by byte would cost more than compressing it.
using ByteLanes = std::uint8_t __attribute__((vector_size(16)));

ByteLanes loadLanes(const std::uint8_t* p) {
  ByteLanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::size_t sumOfLanes(ByteLanes v) {
  std::size_t sum = 0;
  for (int k = 0; k < 16; ++k) sum += v[k];
  return sum;
}

__attribute__((target("avx2"))) __m256i loadRowBytes32(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) std::size_t sumOfByteLanes32(__m256i lanes) {
  const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
  return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
         static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
         static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
         static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
}

// Adds the breaks of the 32-byte blocks from `i` on to `b` and returns where they end, where
// the processor has 256-bit lanes: half the instructions of 16 bytes at a time. A lane counts
// the bytes that did not break, at most 255 blocks, before the lanes are added up.
template <std::size_t bpp, bool withAbove>
__attribute__((target("avx2"))) std::size_t countBreaksBy32(const std::uint8_t* row,
                                                            const std::uint8_t* above,
                                                            std::size_t bytes, std::size_t i,
                                                            RowRunBreaks& b) {
  while (i + 32 <= bytes) {
    __m256i none = _mm256_setzero_si256(), sub = none, up = none;
    const std::size_t end = std::min(bytes, i + 32 * 255);
    std::size_t compared = 0;
    for (; i + 32 <= end; i += 32, compared += 32) {
      const __m256i r = loadRowBytes32(row + i), r1 = loadRowBytes32(row + i - 1);
      const __m256i left = loadRowBytes32(row + i - bpp), left1 = loadRowBytes32(row + i - 1 - bpp);
      // An equal lane compares as all ones: subtracting it adds one.
      none = _mm256_sub_epi8(none, _mm256_cmpeq_epi8(r, r1));
      sub = _mm256_sub_epi8(
          sub, _mm256_cmpeq_epi8(_mm256_sub_epi8(r, left), _mm256_sub_epi8(r1, left1)));
      if constexpr (withAbove) {
        const __m256i u = loadRowBytes32(above + i), u1 = loadRowBytes32(above + i - 1);
        up = _mm256_sub_epi8(up, _mm256_cmpeq_epi8(_mm256_sub_epi8(r, u), _mm256_sub_epi8(r1, u1)));
      }
    }
    b.none += compared - sumOfByteLanes32(none);
    b.sub += compared - sumOfByteLanes32(sub);
    if constexpr (withAbove) b.up += compared - sumOfByteLanes32(up);
  }
  return i;
}

// How many of the lanes in `counted` differ between `a` and `a1`.
__attribute__((target("avx2,popcnt"))) std::size_t maskedBreaksOf32(__m256i a, __m256i a1,
                                                                    std::uint32_t counted) {
  const auto same = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, a1)));
  return static_cast<std::size_t>(__builtin_popcount(~same & counted));
}

// Adds the breaks of bytes [i, bytes), fewer than 32, to `b`, from the one block of 32 that ends
// at `bytes`, its lanes before `i` masked out: a row's last bytes, and the few bytes around a
// change that countChangedRowRunBreaks counts, take one step rather than one a byte. The block
// must start past the byte before the first pixel's left neighbour: bytes >= 33 + bpp.
template <std::size_t bpp, bool withAbove>
__attribute__((target("avx2,popcnt"))) void countBreaksInLastBlock(const std::uint8_t* row,
                                                                   const std::uint8_t* above,
                                                                   std::size_t bytes, std::size_t i,
                                                                   RowRunBreaks& b) {
  const std::size_t at = bytes - 32;
  const std::uint32_t counted = ~std::uint32_t{0} << (i - at);
  const __m256i r = loadRowBytes32(row + at), r1 = loadRowBytes32(row + at - 1);
  const __m256i left = loadRowBytes32(row + at - bpp), left1 = loadRowBytes32(row + at - 1 - bpp);
  b.none += maskedBreaksOf32(r, r1, counted);
  b.sub += maskedBreaksOf32(_mm256_sub_epi8(r, left), _mm256_sub_epi8(r1, left1), counted);
  if constexpr (withAbove) {
    const __m256i u = loadRowBytes32(above + at), u1 = loadRowBytes32(above + at - 1);
    b.up += maskedBreaksOf32(_mm256_sub_epi8(r, u), _mm256_sub_epi8(r1, u1), counted);
  }
}

// The breaks near a change of fewer than 32 bytes ending at `to` (countChangedRowRunBreaks), in
// the row and in the row above on its own, from the one block of 32 ending there.
template <std::size_t bpp>
__attribute__((target("avx2,popcnt"))) RowRunBreaks changedBreaksInOneBlock(
    const std::uint8_t* row, const std::uint8_t* above, const RowRunBreaks& aboveBreaks,
    std::size_t from, std::size_t to) {
  const std::size_t at = to - 32;
  const std::uint32_t counted = ~std::uint32_t{0} << (from - at);
  const __m256i r = loadRowBytes32(row + at), r1 = loadRowBytes32(row + at - 1);
  const __m256i left = loadRowBytes32(row + at - bpp), left1 = loadRowBytes32(row + at - 1 - bpp);
  const __m256i u = loadRowBytes32(above + at), u1 = loadRowBytes32(above + at - 1);
  const __m256i uLeft = loadRowBytes32(above + at - bpp),
                uLeft1 = loadRowBytes32(above + at - 1 - bpp);
  const std::size_t rowSub =
      maskedBreaksOf32(_mm256_sub_epi8(r, left), _mm256_sub_epi8(r1, left1), counted);
  const std::size_t aboveSub =
      maskedBreaksOf32(_mm256_sub_epi8(u, uLeft), _mm256_sub_epi8(u1, uLeft1), counted);
  return {aboveBreaks.none - maskedBreaksOf32(u, u1, counted) + maskedBreaksOf32(r, r1, counted),
          aboveBreaks.sub - aboveSub + rowSub,
          maskedBreaksOf32(_mm256_sub_epi8(r, u), _mm256_sub_epi8(r1, u1), counted)};
}

// Compares byte i with byte i - 1 for i in [from, bytes), from never below 2 * bytesPerPixel, so
// that every Sub residual compared has a left neighbour: the first pixels of a row decide
// nothing.
template <std::size_t bpp, bool withAbove>
RowRunBreaks countBreaksOf(const std::uint8_t* row, const std::uint8_t* above, std::size_t from,
                           std::size_t bytes) {
  RowRunBreaks b;
  std::size_t i = std::max(from, 2 * bpp);
  if (cpuHasAvx2()) {
    i = countBreaksBy32<bpp, withAbove>(row, above, bytes, i, b);
    if (i < bytes && bytes >= 33 + bpp) {
      countBreaksInLastBlock<bpp, withAbove>(row, above, bytes, i, b);
      if constexpr (!withAbove) b.up = SIZE_MAX;
      return b;
    }
  }
  while (i + 16 <= bytes) {
    // A lane counts at most 255 breaks before it is added up.
    ByteLanes none{}, sub{}, up{};
    const std::size_t end = std::min(bytes, i + 16 * 255);
    for (; i + 16 <= end; i += 16) {
      const ByteLanes r = loadLanes(row + i), r1 = loadLanes(row + i - 1);
      const ByteLanes left = loadLanes(row + i - bpp), left1 = loadLanes(row + i - 1 - bpp);
      // A lane that differs compares as all ones: subtracting it adds one.
      none -= reinterpret_cast<ByteLanes>(r != r1);
      sub -= reinterpret_cast<ByteLanes>(static_cast<ByteLanes>(r - left) !=
                                         static_cast<ByteLanes>(r1 - left1));
      if constexpr (withAbove) {
        const ByteLanes u = loadLanes(above + i), u1 = loadLanes(above + i - 1);
        up -= reinterpret_cast<ByteLanes>(static_cast<ByteLanes>(r - u) !=
                                          static_cast<ByteLanes>(r1 - u1));
      }
    }
    b.none += sumOfLanes(none);
    b.sub += sumOfLanes(sub);
    b.up += sumOfLanes(up);
  }
  for (; i < bytes; ++i) {
    b.none += row[i] != row[i - 1];
    b.sub += static_cast<std::uint8_t>(row[i] - row[i - bpp]) !=
             static_cast<std::uint8_t>(row[i - 1] - row[i - 1 - bpp]);
    if constexpr (withAbove)
      b.up += static_cast<std::uint8_t>(row[i] - above[i]) !=
              static_cast<std::uint8_t>(row[i - 1] - above[i - 1]);
  }
  if constexpr (!withAbove) b.up = SIZE_MAX;
  return b;
}

template <std::size_t bpp>
RowRunBreaks countBreaksPerPixelSize(const std::uint8_t* row, const std::uint8_t* above,
                                     std::size_t from, std::size_t bytes) {
  return above != nullptr ? countBreaksOf<bpp, true>(row, above, from, bytes)
                          : countBreaksOf<bpp, false>(row, nullptr, from, bytes);
}

RowRunBreaks countBreaksIn(const std::uint8_t* row, const std::uint8_t* above, std::size_t from,
                           std::size_t bytes, std::size_t bytesPerPixel) {
  return bytesPerPixel == 4 ? countBreaksPerPixelSize<4>(row, above, from, bytes)
                            : countBreaksPerPixelSize<3>(row, above, from, bytes);
}

}  // namespace

PngRowFilter RowRunBreaks::fewest() const {
  // Ties go to the cheaper filter to write: None, then Sub.
  if (up < none && up < sub) return PngRowFilter::Up;
  return sub < none ? PngRowFilter::Sub : PngRowFilter::None;
}

std::size_t RowRunBreaks::least() const { return std::min({none, sub, up}); }

RowRunBreaks countRowRunBreaks(const std::uint8_t* row, const std::uint8_t* above,
                               std::size_t bytes, std::size_t bytesPerPixel) {
  return countBreaksIn(row, above, 0, bytes, bytesPerPixel);
}

RowRunBreaks countChangedRowRunBreaks(const std::uint8_t* row, const std::uint8_t* above,
                                      const RowRunBreaks& aboveBreaks, std::size_t bytes,
                                      std::size_t bytesPerPixel, std::size_t firstChanged,
                                      std::size_t endChanged) {
  // A break at i compares bytes i, i - 1, i - bpp and i - 1 - bpp: where none of them changed,
  // None and Sub find the break the row above has there, and Up finds none (both residuals 0).
  const std::size_t from = firstChanged;
  const std::size_t to = std::min(bytes, endChanged + bytesPerPixel + 1);
  if (from >= to) return {aboveBreaks.none, aboveBreaks.sub, 0};
  // A few strokes' change: one block for the row and the row above at once.
  if (cpuHasAvx2() && to - from < 32 && to >= 33 + bytesPerPixel && from >= 2 * bytesPerPixel) {
    return bytesPerPixel == 4 ? changedBreaksInOneBlock<4>(row, above, aboveBreaks, from, to)
                              : changedBreaksInOneBlock<3>(row, above, aboveBreaks, from, to);
  }
  const RowRunBreaks inRow = countBreaksIn(row, above, from, to, bytesPerPixel);
  const RowRunBreaks inAbove = countBreaksIn(above, nullptr, from, to, bytesPerPixel);
  return {aboveBreaks.none - inAbove.none + inRow.none, aboveBreaks.sub - inAbove.sub + inRow.sub,
          inRow.up};
}

void writeFilteredRow(PngRowFilter filter, const std::uint8_t* row, const std::uint8_t* above,
                      std::size_t bytes, std::size_t bytesPerPixel, std::uint8_t* out) {
  *out++ = static_cast<std::uint8_t>(filter);
  switch (filter) {
    case PngRowFilter::None:
      std::memcpy(out, row, bytes);
      return;
    case PngRowFilter::Sub: {
      const std::size_t first = std::min(bytesPerPixel, bytes);
      std::memcpy(out, row, first);
      for (std::size_t i = first; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - row[i - bytesPerPixel]);
      return;
    }
    case PngRowFilter::Up:
      for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
      return;
  }
}

}  // namespace kx::gfx
