#include "platform/gfx/PngRowFilters.h"
#include <algorithm>
#include <cstring>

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

// Compares byte i with byte i - 1 from i = 2 * bytesPerPixel on, so that every Sub residual
// compared has a left neighbour: the first pixels of a row decide nothing.
template <std::size_t bpp, bool withAbove>
RowRunBreaks countBreaksOf(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes) {
  RowRunBreaks b;
  std::size_t i = 2 * bpp;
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
                                     std::size_t bytes) {
  return above != nullptr ? countBreaksOf<bpp, true>(row, above, bytes)
                          : countBreaksOf<bpp, false>(row, nullptr, bytes);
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
  return bytesPerPixel == 4 ? countBreaksPerPixelSize<4>(row, above, bytes)
                            : countBreaksPerPixelSize<3>(row, above, bytes);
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
