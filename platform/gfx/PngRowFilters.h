// The PNG row filters a drawing's picture is written with, and the cheap choice between them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx::gfx {

// The filter types of the PNG format that the save uses (their numbers are the file's).
enum class PngRowFilter : std::uint8_t { None = 0, Sub = 1, Up = 2 };

// For each filter, the number of places in the filtered row where a byte differs from the one
// before it: the runs zlib's run search would have to start. A picture of a drawing is mostly
// its background, and the filter that leaves the fewest breaks leaves the longest runs:
// unfiltered, a grey background is a run of one byte; by Sub, any uniform stretch of a row is a
// run of zeros; by Up, any pixel equal to the one above is zero. `above` is null for the first
// row, which has no Up.
struct RowRunBreaks {
  std::size_t none = 0, sub = 0, up = 0;

  PngRowFilter fewest() const;
  std::size_t least() const;
};

// `bytes` is the row's length in bytes, `bytesPerPixel` 3 or 4.
RowRunBreaks countRowRunBreaks(const std::uint8_t* row, const std::uint8_t* above,
                               std::size_t bytes, std::size_t bytesPerPixel);

// The same for a row that differs from `above` only in bytes [firstChanged, endChanged), from
// the counts of `above` itself (its own, without a row above it): only the breaks near the
// change are counted. The counts are those countRowRunBreaks gives, to the break.
RowRunBreaks countChangedRowRunBreaks(const std::uint8_t* row, const std::uint8_t* above,
                                      const RowRunBreaks& aboveBreaks, std::size_t bytes,
                                      std::size_t bytesPerPixel, std::size_t firstChanged,
                                      std::size_t endChanged);

// Writes the filter's byte and then the filtered row to `out` (bytes + 1 long). Up needs `above`.
void writeFilteredRow(PngRowFilter filter, const std::uint8_t* row, const std::uint8_t* above,
                      std::size_t bytes, std::size_t bytesPerPixel, std::uint8_t* out);

}  // namespace kx::gfx
