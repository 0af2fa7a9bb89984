#include "platform/gfx/PngImageData.h"
#include <immintrin.h>
#include <zlib.h>
#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include "platform/gfx/Adler32.h"
#include "platform/gfx/CpuVectorLanes.h"
#include "platform/gfx/PngChunk.h"
#include "platform/gfx/PngRowFilters.h"
#include "platform/gfx/RawBytes.h"
#include "platform/gfx/ZlibPieceStream.h"
#include "platform/kernel/OdHelperThreads.h"

namespace kx::gfx {
namespace {

// Compressed image data is written out as an IDAT chunk once this much has gathered: a
// drawing's picture fits one, and a huge one keeps no more than this in memory.
constexpr std::size_t kIdatChunkBytes = std::size_t{1} << 20;

// The pieces a helper thread is started for (PngImageData.h).
constexpr std::size_t kPiecesPerHelper = 16;

// Pieces prepared ahead of the one written next, per thread: enough that no thread waits for a
// slow piece, few enough to bound the memory of a huge picture.
constexpr std::size_t kPiecesAheadPerThread = 2;

// Opaque pixels four at a time: one byte shuffle turns their words (blue, green, red, alpha in
// memory) into twelve bytes of red, green and blue. Returns how many pixels it wrote.
__attribute__((target("ssse3"))) int fillOpaquePixelsByFour(const std::uint32_t* pixels, int width,
                                                            std::uint8_t* row) {
  const __m128i toRgb = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  int x = 0;
  for (; x + 4 <= width; x += 4, row += 12) {
    __m128i four;
    std::memcpy(&four, pixels + x, sizeof four);
    const __m128i rgb = _mm_shuffle_epi8(four, toRgb);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row), rgb);
    const std::uint32_t last =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(rgb, 8)));
    std::memcpy(row + 8, &last, sizeof last);
  }
  return x;
}

// The same eight at a time, where the processor has 256-bit lanes: the shuffle works in each
// half, and a move of words then closes the gap between the halves' twelve bytes.
__attribute__((target("avx2"))) int fillOpaquePixelsByEight(const std::uint32_t* pixels, int width,
                                                            std::uint8_t* row) {
  const __m256i toRgb = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
  const __m256i closeGap = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  int x = 0;
  for (; x + 8 <= width; x += 8, row += 24) {
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x));
    const __m256i rgb = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(eight, toRgb), closeGap);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), _mm256_castsi256_si128(rgb));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 16), _mm256_extracti128_si256(rgb, 1));
  }
  return x;
}

// Straight RGB (or RGBA) bytes of one row of premultiplied pixels. Without alpha every pixel
// is opaque, its own straight colour; where the processor has the byte shuffle they go eight or
// four at a time, the rest each as one word whose bytes in memory are red, green, blue and a spare
// byte, which the next pixel's word overwrites (the row has one byte more for the last). The
// save asks this of every pixel of the picture.
// `width` pixels from `pixels` on, written from `row` on.
void fillPixelRun(const std::uint32_t* pixels, int width, bool withAlpha, std::uint8_t* row) {
  static_assert(std::endian::native == std::endian::little, "a word's low byte first in memory");
  static const bool byteShuffle = __builtin_cpu_supports("ssse3");
  if (!withAlpha) {
    // A thin line's few pixels go one by one, without a call that would take none of them.
    int done = width >= 8 && cpuHasAvx2() ? fillOpaquePixelsByEight(pixels, width, row) : 0;
    if (width - done >= 4 && byteShuffle)
      done += fillOpaquePixelsByFour(pixels + done, width - done, row + 3 * done);
    for (int x = done; x < width; ++x) {
      // 0xAARRGGBB turned to 0xBBGGRRAA, then moved down a byte: red lowest.
      const std::uint32_t bytes = __builtin_bswap32(pixels[x]) >> 8;
      std::memcpy(row + 3 * static_cast<std::size_t>(x), &bytes, sizeof bytes);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    const Argb c = unpremultiply(pixels[x]);
    *row++ = redOf(c);
    *row++ = greenOf(c);
    *row++ = blueOf(c);
    *row++ = alphaOf(c);
  }
}

// Pixels [x0, x1) of row y, written from byte x0 * bytes per pixel of `row` on: a spanned
// row's (PixelView::RowSpan) in its runs, left to right, so that the spare byte one run's last
// word writes is the next run's first.
void fillPixels(const PixelView& picture, int y, int x0, int x1, bool withAlpha,
                std::uint8_t* row) {
  const std::size_t bytesPerPixel = withAlpha ? 4 : 3;
  picture.forEachRun(y, x0, x1, [&](const std::uint32_t* pixels, int from, int to) {
    fillPixelRun(pixels, to - from, withAlpha,
                 row + static_cast<std::size_t>(from) * bytesPerPixel);
  });
}

void fillRow(const PixelView& picture, int y, bool withAlpha, std::uint8_t* row) {
  fillPixels(picture, y, 0, picture.width, withAlpha, row);
}

// Bytes [0, count) copied or zeroed: the few a thin line's row changes (a few pixels' bytes) in
// a few moves rather than a call, more through memcpy and memset.
void copyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}
void zeroBytes(std::uint8_t* to, std::size_t count) {
  static const std::uint8_t kZeros[16] = {};
  if (count > 16)
    std::memset(to, 0, count);
  else
    copyBytes(to, kZeros, count);
}

// The pixels of row y that differ from those of row y - 1: [first, end), empty where the rows
// are the same. Compared a block at a time from either end, so that a row changed only by a few
// strokes is read about once.
struct ChangedPixels {
  int first = 0, end = 0;
  bool none() const { return first >= end; }
};

// The first of words [from, to) where `a` and `b` differ (or `to`), and one past the last
// (or `from`), 32 words a step while the words agree, then 8, where the processor has 256-bit
// lanes.
__attribute__((target("avx2"))) __m256i differingBits8(const std::uint32_t* a,
                                                       const std::uint32_t* b) {
  return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

__attribute__((target("avx2"))) bool sameWords32(const std::uint32_t* a, const std::uint32_t* b) {
  const __m256i d = _mm256_or_si256(
      _mm256_or_si256(differingBits8(a, b), differingBits8(a + 8, b + 8)),
      _mm256_or_si256(differingBits8(a + 16, b + 16), differingBits8(a + 24, b + 24)));
  return _mm256_testz_si256(d, d) != 0;
}

// Which of the 8 words at `a` and `b` differ, as bits.
__attribute__((target("avx2"))) unsigned differingWords8(const std::uint32_t* a,
                                                         const std::uint32_t* b) {
  const __m256i same = _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
  return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(same))) & 0xFFu;
}

__attribute__((target("avx2"))) int firstDifferenceByLanes(const std::uint32_t* a,
                                                           const std::uint32_t* b, int from,
                                                           int to) {
  while (from + 32 <= to && sameWords32(a + from, b + from)) from += 32;
  for (; from + 8 <= to; from += 8)
    if (const unsigned d = differingWords8(a + from, b + from)) return from + __builtin_ctz(d);
  while (from < to && a[from] == b[from]) ++from;
  return from;
}

__attribute__((target("avx2"))) int endOfDifferenceByLanes(const std::uint32_t* a,
                                                           const std::uint32_t* b, int from,
                                                           int to) {
  while (to - 32 >= from && sameWords32(a + to - 32, b + to - 32)) to -= 32;
  for (; to - 8 >= from; to -= 8)
    if (const unsigned d = differingWords8(a + to - 8, b + to - 8))
      return to - 8 + (32 - __builtin_clz(d));
  while (to > from && a[to - 1] == b[to - 1]) --to;
  return to;
}

// The first of `count` words where `a` and `b` differ (or `count`), and one past the last
// (or 0).
int firstDifference(const std::uint32_t* a, const std::uint32_t* b, int count) {
  if (cpuHasAvx2()) return firstDifferenceByLanes(a, b, 0, count);
  int first = 0;
  while (first < count && a[first] == b[first]) ++first;
  return first;
}
int endOfDifference(const std::uint32_t* a, const std::uint32_t* b, int count) {
  if (cpuHasAvx2()) return endOfDifferenceByLanes(a, b, 0, count);
  int end = count;
  while (end > 0 && a[end - 1] == b[end - 1]) --end;
  return end;
}

// The same where either row is spanned (PixelView::RowSpan): the rows compared piece by piece
// between their spans' ends, in each of which both rows lie in one place; a piece where both are
// the blank row is the same, unread.
ChangedPixels changedSpannedPixels(const PixelView& picture, int y) {
  const int width = picture.width;
  // Two rows blank but for their spans (a line's rows) differ only between the first span's
  // start and the last one's end, a few pixels, compared there alone.
  const auto blankButForSpan = [&](int row) {
    return picture.isBlank(row) || picture.isSpanned(row);
  };
  if (blankButForSpan(y - 1) && blankButForSpan(y)) {
    int from = width, to = 0;
    for (const int row : {y - 1, y}) {
      if (!picture.isSpanned(row)) continue;
      from = std::min(from, std::clamp(picture.span(row).x0, 0, width));
      to = std::max(to, std::clamp(picture.span(row).x1, 0, width));
    }
    constexpr int kFewPixels = 64;
    if (to - from <= kFewPixels) {
      // Both rows' pixels there, side by side, compared a block at a time.
      const int count = std::max(to - from, 0);
      std::uint32_t upper[kFewPixels], lower[kFewPixels];
      const auto place = [&](int row, std::uint32_t* out) {
        std::memcpy(out, picture.blankRow + from, static_cast<std::size_t>(count) * sizeof *out);
        if (!picture.isSpanned(row)) return;
        const PixelView::RowSpan& span = picture.span(row);
        const int x0 = std::max(span.x0, from), x1 = std::min(span.x1, to);
        if (x0 < x1)
          std::memcpy(out + (x0 - from), span.pixels + (x0 - span.x0),
                      static_cast<std::size_t>(x1 - x0) * sizeof *out);
      };
      place(y - 1, upper);
      place(y, lower);
      const int first = firstDifference(upper, lower, count);
      if (first >= count) return {width, width};
      return {from + first, from + endOfDifference(upper, lower, count)};
    }
  }
  int cuts[6] = {0, width, 0, 0, 0, 0};
  int cutCount = 2;
  for (const int row : {y - 1, y}) {
    if (!picture.isSpanned(row)) continue;
    cuts[cutCount++] = std::clamp(picture.span(row).x0, 0, width);
    cuts[cutCount++] = std::clamp(picture.span(row).x1, 0, width);
  }
  std::sort(cuts, cuts + cutCount);
  cutCount = static_cast<int>(std::unique(cuts, cuts + cutCount) - cuts);
  const auto source = [&](int row, int x) {
    if (picture.isSpanned(row)) {
      const PixelView::RowSpan& span = picture.span(row);
      if (x >= span.x0 && x < span.x1) return span.pixels + (x - span.x0);
    }
    return picture.row(row) + x;
  };
  int first = width;
  int piece = 0;
  for (; piece + 1 < cutCount; ++piece) {
    const int from = cuts[piece], count = cuts[piece + 1] - from;
    const std::uint32_t* upper = source(y - 1, from);
    const std::uint32_t* lower = source(y, from);
    if (upper == lower) continue;
    const int at = firstDifference(upper, lower, count);
    if (at < count) {
      first = from + at;
      break;
    }
  }
  if (first == width) return {width, width};
  for (int last = cutCount - 2; last >= piece; --last) {
    const int from = cuts[last], count = cuts[last + 1] - from;
    const std::uint32_t* upper = source(y - 1, from);
    const std::uint32_t* lower = source(y, from);
    if (upper == lower) continue;
    const int end = endOfDifference(upper, lower, count);
    if (end > 0) return {first, from + end};
  }
  return {first, first + 1};  // not reached: the first difference is found again
}

// The stretches of a line known to be one byte repeated from where its row stands in the
// picture, without reading it: a row that is the blank row (PixelView) but for its span is, by
// None, the blank pixel's bytes outside the span, one byte repeated where that pixel's bytes
// are all one (black, white, grey, transparent); by Sub, zeros outside it, but for the first
// pixel of the row and the one past the span. A row drawn in memory, or by Up, gets none here.
RunDeflaterSameBytes blankStretchesOf(const PixelView& picture, int y, PngRowFilter filter,
                                      bool blankBytesAlike, std::size_t bytesPerPixel) {
  RunDeflaterSameBytes same;
  const bool blank = picture.isBlank(y);
  if (!blank && !picture.isSpanned(y)) return same;
  const auto width = static_cast<std::size_t>(picture.width);
  std::size_t x0 = width, x1 = width;  // the span, clamped; empty for a blank row
  if (!blank) {
    x0 = static_cast<std::size_t>(std::clamp(picture.span(y).x0, 0, picture.width));
    x1 = std::max(x0, static_cast<std::size_t>(std::clamp(picture.span(y).x1, 0, picture.width)));
  }
  // Line bytes [1 + bytesPerPixel * from, 1 + bytesPerPixel * to) for pixels [from, to).
  const auto add = [&](std::size_t from, std::size_t to) {
    if (from < to) same.add(1 + bytesPerPixel * from, 1 + bytesPerPixel * to);
  };
  if (filter == PngRowFilter::None && blankBytesAlike) {
    add(0, x0);
    add(x1, width);
  } else if (filter == PngRowFilter::Sub) {
    add(1, x0);
    add(std::max<std::size_t>(x1 + 1, 1), width);
  }
  return same;
}

ChangedPixels changedPixels(const PixelView& picture, int y) {
  if (picture.isSpanned(y - 1) || picture.isSpanned(y)) return changedSpannedPixels(picture, y);
  const std::uint32_t* upper = picture.row(y - 1);
  const std::uint32_t* lower = picture.row(y);
  const int width = picture.width;
  // Two blank rows (PixelView::rowDrawn) are one row, unread.
  if (upper == lower) return {width, width};
  if (cpuHasAvx2()) {
    const int first = firstDifferenceByLanes(upper, lower, 0, width);
    if (first == width) return {width, width};
    return {first, endOfDifferenceByLanes(upper, lower, first + 1, width)};
  }
  if (std::memcmp(upper, lower, static_cast<std::size_t>(width) * sizeof *upper) == 0)
    return {width, width};
  int first = 0;
  while (upper[first] == lower[first]) ++first;
  int end = width;
  while (upper[end - 1] == lower[end - 1]) --end;
  return {first, end};
}

// Zlib's checksum of a filtered line alone, read only where it differs from a line of known
// checksum (PiecePipeline::prepare): a line by Up is zeros but where its row changed; a line
// by None or Sub is the line above's, by the same filter, but near the change. Elsewhere, and
// where the change is too wide to pay, every byte is read.
struct LineChecksum {
  std::size_t lineBytes, bytesPerPixel;

  std::uint32_t of(const std::uint8_t* line, const std::uint8_t* lineAbove,
                   std::uint32_t lineAboveAdler, std::size_t firstChanged,
                   std::size_t endChanged) const {
    const std::size_t rowBytes = lineBytes - 1;
    const auto filter = static_cast<PngRowFilter>(line[0]);
    std::size_t to = endChanged;
    std::uint32_t reference = 0;
    const std::uint8_t* referenceBytes = nullptr;
    if (filter == PngRowFilter::Up) {
      // The filter's byte, then zeros: both sums 3 after it.
      reference = static_cast<std::uint32_t>((3 * lineBytes) % 65521) << 16 | 3;
    } else if (lineAbove != nullptr && lineAbove[0] == line[0]) {
      if (filter == PngRowFilter::Sub) to = std::min(rowBytes, endChanged + bytesPerPixel);
      reference = lineAboveAdler;
      referenceBytes = lineAbove;
    } else {
      return adler32Of(1, line, lineBytes);
    }
    if (firstChanged >= to) return reference;
    if (16 * (to - firstChanged) > lineBytes) return adler32Of(1, line, lineBytes);
    return adler32OfChanged(reference, line, referenceBytes, lineBytes, 1 + firstChanged, 1 + to);
  }
};

// How the picture's rows fall into pieces.
struct PieceLayout {
  std::size_t bytesPerPixel, rowBytes, lineBytes;  // a line: a row and its filter byte
  std::size_t rowsPerPiece, pieces;                // pieces with rows
  // The rows fill the last piece: an empty piece ends the deflate stream.
  bool emptyLastPiece;
  bool oneStream;

  PieceLayout(const PixelView& picture, bool withAlpha)
      : bytesPerPixel(withAlpha ? 4 : 3),
        rowBytes(static_cast<std::size_t>(picture.width) * bytesPerPixel),
        lineBytes(rowBytes + 1),
        rowsPerPiece(std::max<std::size_t>(1, kZlibPieceBytes / lineBytes)),
        pieces((static_cast<std::size_t>(picture.height) + rowsPerPiece - 1) / rowsPerPiece),
        emptyLastPiece(static_cast<std::size_t>(picture.height) % rowsPerPiece == 0),
        oneStream(false) {}

  bool endsStream(std::size_t index) const { return index + 1 == pieces && !emptyLastPiece; }
};

// Rows made and counted on their own (None and Sub, no row above) from the blank row
// (PixelView::rowDrawn), whose bytes and breaks are made once a save, and read by every thread
// after: a blank row is those bytes, a
// spanned row those bytes with its span filled over them, counted near the span alone
// (countChangedRowRunBreaks) rather than across the row. Other rows are filled and counted
// whole. The counts are those of countRowRunBreaks without a row above, to the break.
class RowsOnTheirOwn {
 public:
  RowsOnTheirOwn(const PixelView& picture, bool withAlpha, const PieceLayout& layout)
      : picture_(picture), withAlpha_(withAlpha), layout_(layout) {
    if (picture.rowDrawn == nullptr || picture.blankRow == nullptr) return;
    blankLine_.resize(layout.lineBytes + 1);
    blankLine_[0] = static_cast<std::uint8_t>(PngRowFilter::None);
    fillPixelRun(picture.blankRow, picture.width, withAlpha, blank());
    blankBreaks_ = countRowRunBreaks(blank(), nullptr, layout.rowBytes, layout.bytesPerPixel);
    blankLineAdler_ = adler32Of(1, blankLine_.data(), layout.lineBytes);
  }

  // Row y into `row` (room for one byte more), and its breaks.
  RowRunBreaks fillAndCount(int y, std::uint8_t* row) const {
    const std::size_t rowBytes = layout_.rowBytes, bpp = layout_.bytesPerPixel;
    if (!picture_.isBlank(y) && !picture_.isSpanned(y)) {
      fillRow(picture_, y, withAlpha_, row);
      return countRowRunBreaks(row, nullptr, rowBytes, bpp);
    }
    std::memcpy(row, blank(), rowBytes);
    if (picture_.isBlank(y)) return blankBreaks_;
    const auto [x0, x1] = spanOf(y);
    const std::size_t from = static_cast<std::size_t>(x0) * bpp,
                      to = static_cast<std::size_t>(x1) * bpp;
    // The fill's last word may write the byte after the span: the blank row's there.
    const std::uint8_t after = row[to];
    fillPixels(picture_, y, x0, x1, withAlpha_, row);
    row[to] = after;
    RowRunBreaks counted =
        countChangedRowRunBreaks(row, blank(), blankBreaks_, rowBytes, bpp, from, to);
    counted.up = SIZE_MAX;
    return counted;
  }

  // The blank row's line by None and its checksum, and the row bytes [from, to) where the line
  // of row y by None differs from it, when the row is blank or spanned.
  struct BlankLineUnder {
    const std::uint8_t* line = nullptr;
    std::uint32_t adler = 1;
    std::size_t from = 0, to = 0;
  };
  std::optional<BlankLineUnder> blankLineUnder(int y) const {
    if (!picture_.isBlank(y) && !picture_.isSpanned(y)) return std::nullopt;
    if (picture_.isBlank(y)) return BlankLineUnder{blankLine_.data(), blankLineAdler_, 0, 0};
    const auto [x0, x1] = spanOf(y);
    return BlankLineUnder{blankLine_.data(), blankLineAdler_,
                          static_cast<std::size_t>(x0) * layout_.bytesPerPixel,
                          static_cast<std::size_t>(x1) * layout_.bytesPerPixel};
  }

 private:
  const PixelView& picture_;
  const bool withAlpha_;
  const PieceLayout& layout_;
  // The blank row's line by None: its filter's byte, its bytes, one byte more for a fill.
  RawBytes blankLine_;
  RowRunBreaks blankBreaks_;
  std::uint32_t blankLineAdler_ = 1;

  std::uint8_t* blank() { return blankLine_.data() + 1; }
  const std::uint8_t* blank() const { return blankLine_.data() + 1; }
  // Row y's span, clamped to the picture.
  std::pair<int, int> spanOf(int y) const {
    const int x0 = std::clamp(picture_.span(y).x0, 0, picture_.width);
    return {x0, std::clamp(picture_.span(y).x1, x0, picture_.width)};
  }
};

// The run breaks of one row in 16, rows counted on their own, sampled from the top as far as a
// judgement of the picture needs: the next judgement goes on from where the last one stopped
// rather than counting the same rows again.
class SampledBreaks {
 public:
  SampledBreaks(const PixelView& picture, const PieceLayout& layout, const RowsOnTheirOwn& rows)
      : picture_(picture), rows_(rows), row_(layout.rowBytes + 1) {}

  static constexpr int kRowStep = 16;

  // The breaks of the rows sampled once `enough(breaks)` holds, or of all of them.
  template <class Enough>
  std::size_t until(Enough&& enough) {
    for (; nextRow_ < picture_.height && !enough(breaks_); nextRow_ += kRowStep)
      breaks_ += rows_.fillAndCount(nextRow_, row_.data()).least();
    return breaks_;
  }

 private:
  const PixelView& picture_;
  const RowsOnTheirOwn& rows_;
  RawBytes row_;
  int nextRow_ = 0;
  std::size_t breaks_ = 0;
};

// Whether the picture is (nearly) all background, judged from one row in 16: fewer run breaks
// there than a handful of short strokes would make. Such a picture is compressed as one stream
// (ZlibPieceStream.h).
bool nearlyAllBackground(SampledBreaks& sample) {
  constexpr std::size_t kFewBreaks = 64;
  return sample.until([&](std::size_t breaks) { return breaks >= kFewBreaks; }) < kFewBreaks;
}

// The helpers, of the `helpers` allowed, that the picture's detail pays for: one for each 16
// pieces' worth of run breaks, as many as would make detailed pieces (zlib's search), judged
// from one row in 16. The pieces of a sparse drawing's picture take the run deflater, a few
// tens of microseconds each, less than a helper's start; and on a loaded machine the caller,
// writing in order, waits for any helper that was preempted holding a piece.
std::size_t helpersForDetail(SampledBreaks& sample, const PieceLayout& layout,
                             std::size_t helpers) {
  const std::size_t pieceBytes = layout.rowsPerPiece * layout.lineBytes;
  const auto paidFor = [&](std::size_t sampledBreaks) {
    return detailedPiecesIn(sampledBreaks * SampledBreaks::kRowStep, pieceBytes) / kPiecesPerHelper;
  };
  const std::size_t breaks =
      sample.until([&](std::size_t sampled) { return paidFor(sampled) >= helpers; });
  return std::min(helpers, paidFor(breaks));
}

// What one thread filters and compresses pieces with. Its buffers serve all the pieces the
// thread takes: memory touched for the first time costs a page fault for every 4 KB, which
// on some machines costs more than compressing the page. A helper's workbench is made by the
// thread that starts it, from that thread's heap (whose memory is mostly there already), and
// holds room for a whole piece: the helper then allocates nothing, and never starts a heap of
// its own, whose every page would be a fresh one.
//
// A piece given to the run deflater as it is filtered needs only a few lines' room; a whole
// piece's (64 KB) was the allocator's first touch of a fresh huge page, whose zeroing was a
// quarter of a sparse drawing's picture's cost, and is made only where helpers gather pieces.
struct PieceWorkbench {
  // Each a line by None: the filter's byte (0), the row, then one byte more for fillRow's last
  // word. Such a line is given to the run deflater where the row was built, not copied.
  RawBytes row, above;
  RawBytes filtered;  // a piece's rows, when pieces start afresh and are gathered
  // Lines given to the run deflater as made: two, so that the last stays while the next is made;
  // and a line by Up of a row that changed in a few places, zeros but over [upLineDirty,
  // upLineDirtyEnd) of its row's bytes, where the last such line changed.
  RawBytes lines[2], upLine;
  std::size_t upLineDirty = 0, upLineDirtyEnd = 0;
  bool lastPieceDetailed = false;  // the last piece this thread prepared
  // The last row of the last piece this thread filtered, its bytes in `above` and its run
  // breaks on its own (None, Sub): the row before the thread's next piece, when that follows on,
  // is not made and counted again.
  std::size_t lastRow = SIZE_MAX;
  RowRunBreaks lastRowBreaks;
  ZlibPieceCompressor compressor;

  PieceWorkbench(const PieceLayout& layout, bool gathersPieces)
      : row(layout.lineBytes + 1),
        above(layout.lineBytes + 1),
        lines{RawBytes(layout.lineBytes), RawBytes(layout.lineBytes)},
        upLine(layout.lineBytes),
        compressor(layout.oneStream) {
    std::memset(upLine.data(), 0, upLine.size());
    row[0] = above[0] = static_cast<std::uint8_t>(PngRowFilter::None);
    if (gathersPieces) filtered.reserve(layout.rowsPerPiece * layout.lineBytes);
  }
};

struct PreparedPiece {
  RawBytes filtered;    // in one stream: the writer compresses the rows
  RawBytes compressed;  // else
  // In one stream, a line the same as the one before is not copied: (end, times) says that
  // the line ending at byte `end` of `filtered` comes `times` more times there. A picture of
  // background is then its first lines and counts, and its memory is barely touched.
  std::vector<std::pair<std::size_t, std::size_t>> repeats;
  std::size_t filteredBytes = 0;
  std::uint32_t adler = 1;
  bool detailed = false;
  bool ready = false;
};

// The pieces, prepared by every thread that takes one and written in order by the caller's.
// A piece is taken only within the window of slots after the one written next.
class PiecePipeline {
 public:
  // With helpers, the slots' room for a piece is made here, on the caller's thread (see
  // PieceWorkbench).
  PiecePipeline(const PixelView& picture, bool withAlpha, const PieceLayout& layout,
                const RowsOnTheirOwn& rows, std::size_t slots, bool helped)
      : picture_(picture), withAlpha_(withAlpha), layout_(layout), rows_(rows), slots_(slots) {
    if (picture.blankRow != nullptr) {
      std::uint8_t bytes[8] = {};
      fillPixelRun(picture.blankRow, 1, withAlpha, bytes);
      blankBytesAlike_ = std::all_of(bytes + 1, bytes + layout.bytesPerPixel,
                                     [&](std::uint8_t b) { return b == bytes[0]; });
    }
    if (!helped) return;
    // Pieces in one stream are never helped (writePngImageData): each slot keeps what a
    // helper compresses.
    const std::size_t pieceBytes = layout.rowsPerPiece * layout.lineBytes;
    for (PreparedPiece& piece : slots_)
      piece.compressed.reserve(ZlibPieceCompressor::mostOutputOf(pieceBytes));
  }

  // A helper thread's work, on its workbench: pieces until none is left or the save has failed.
  void help(PieceWorkbench& bench) {
    try {
      std::unique_lock guard(lock_);
      for (;;) {
        if (failed_ || nextTaken_ >= layout_.pieces) return;
        std::size_t index = 0;
        if (!take(index)) {
          changed_.wait(guard);
          continue;
        }
        guard.unlock();
        const bool prepared = prepare(index, bench);
        guard.lock();
        done(index, prepared);
      }
    } catch (...) {
      stop();
    }
  }

  // The caller's work: every piece written in order through `write(piece, index)`, preparing
  // pieces itself while the next is not ready.
  template <class Write>
  bool writeInOrder(PieceWorkbench& bench, Write&& write) {
    std::unique_lock guard(lock_);
    while (nextWritten_ < layout_.pieces) {
      if (failed_) return false;
      PreparedPiece& piece = slot(nextWritten_);
      std::size_t index = 0;
      if (piece.ready) {
        guard.unlock();
        const bool written = write(piece, nextWritten_);
        guard.lock();
        piece.ready = false;
        ++nextWritten_;
        failed_ = failed_ || !written;
        changed_.notify_all();
      } else if (take(index)) {
        guard.unlock();
        const bool prepared = prepare(index, bench);
        guard.lock();
        done(index, prepared);
      } else {
        changed_.wait(guard);
      }
    }
    return !failed_;
  }

  // Lets no helper take a further piece.
  void stop() {
    const std::lock_guard guard(lock_);
    failed_ = true;
    changed_.notify_all();
  }

 private:
  PreparedPiece& slot(std::size_t index) { return slots_[index % slots_.size()]; }

  bool take(std::size_t& index) {
    if (nextTaken_ >= layout_.pieces || nextTaken_ >= nextWritten_ + slots_.size()) return false;
    index = nextTaken_++;
    return true;
  }

  void done(std::size_t index, bool prepared) {
    slot(index).ready = true;
    failed_ = failed_ || !prepared;
    changed_.notify_all();
  }

  // The piece's rows filtered (each by the filter leaving the fewest run breaks), their
  // checksum, and, when pieces start afresh, compressed. Such a piece is given to the run
  // deflater line by line as it is filtered, its lines never gathered (a sparse drawing's save
  // then writes no piece's worth of fresh memory); one that turns out detailed, which zlib's
  // search takes whole, is filtered again into one buffer.
  bool prepare(std::size_t index, PieceWorkbench& bench) {
    PreparedPiece& piece = slot(index);
    // Detail comes in regions: after a detailed piece the thread's next is gathered at once
    // (one not detailed after all is compressed from its buffer, the same bytes).
    if (!layout_.oneStream && !bench.lastPieceDetailed && filterPiece(index, piece, bench, true))
      return true;
    filterPiece(index, piece, bench, false);
    bench.lastPieceDetailed = piece.detailed;
    if (layout_.oneStream) return true;
    return bench.compressor.compress(bench.filtered.data(), bench.filtered.size(), piece.detailed,
                                     layout_.endsStream(index), piece.compressed);
  }

  // Filters the piece's rows: `streamed`, each line given to the run deflater once made, which
  // stops (false) as soon as the piece is found detailed; else gathered in the piece's buffer.
  bool filterPiece(std::size_t index, PreparedPiece& piece, PieceWorkbench& bench, bool streamed) {
    const std::size_t first = index * layout_.rowsPerPiece;
    const std::size_t end =
        std::min(static_cast<std::size_t>(picture_.height), first + layout_.rowsPerPiece);
    const std::size_t pieceBytes = (end - first) * layout_.lineBytes;
    const bool repeatsCounted = layout_.oneStream;
    RawBytes& filtered = layout_.oneStream ? piece.filtered : bench.filtered;
    filtered.resize(repeatsCounted || streamed ? 0 : pieceBytes);
    piece.repeats.clear();
    piece.compressed.clear();
    if (streamed) bench.compressor.startRuns();
    std::uint8_t* row = bench.row.data() + 1;
    std::uint8_t* above = bench.above.data() + 1;
    std::size_t at = 0;  // where the next line goes in `filtered`
    // The last line made, its bytes still where it was made, and its stretches of one byte.
    const std::uint8_t* lastLine = nullptr;
    RunDeflaterSameBytes lastSame;
    std::size_t breaks = 0, lastBreaks = 0;
    bool lastSameAsAbove = false;
    // The run breaks of `above` on its own (None, Sub), once it has been counted (the row
    // before the piece, made here from the blank row where it is one, or a row of the piece):
    // a row changed in a few places then counts only the breaks near its changes.
    RowRunBreaks aboveBreaks;
    bool aboveCounted = false;
    if (first > 0) {
      aboveBreaks = bench.lastRow == first - 1
                        ? bench.lastRowBreaks
                        : rows_.fillAndCount(static_cast<int>(first) - 1, above);
      aboveCounted = true;
    }
    // A pass left off (a piece found detailed) leaves other rows in the buffers.
    bench.lastRow = SIZE_MAX;
    // Once a row of this piece has been built, `row` holds the row before `above`: the same
    // but for bytes [rowDiffers, rowDiffersEnd). A row changed in a few places is then made from
    // it by mending those bytes and its own changes, not by copying the whole row above.
    bool rowTracksAbove = false;
    std::size_t rowDiffers = 0, rowDiffersEnd = 0;
    // Each line's own checksum is joined to the piece's: a copied line's is the line above's,
    // and a line that changed in a few places is summed there alone. A piece given to the run
    // deflater line by line is summed there instead, symbol by symbol (RunDeflater::checksum).
    std::uint32_t adler = 1, lineAdler = 1;
    const LineChecksum checksum{layout_.lineBytes, layout_.bytesPerPixel};
    const auto addLine = [&] {
      if (!streamed)
        adler = static_cast<std::uint32_t>(adler32Joined(adler, lineAdler, layout_.lineBytes));
    };
    for (std::size_t y = first; y < end; ++y) {
      // A row whose pixels and those above it are the previous row's (the background of most
      // of a drawing's picture) filters to the previous line: it is copied, and `above`
      // already holds its bytes.
      const ChangedPixels changed =
          y > 0 ? changedPixels(picture_, static_cast<int>(y)) : ChangedPixels{0, picture_.width};
      const bool sameAsAbove = y > 0 && changed.none();
      if (sameAsAbove && lastSameAsAbove && y > first) {
        if (streamed) {
          bench.compressor.addRuns(lastLine, layout_.lineBytes, piece.compressed, lastSame);
        } else if (!repeatsCounted) {
          std::memcpy(filtered.data() + at, filtered.data() + at - layout_.lineBytes,
                      layout_.lineBytes);
          at += layout_.lineBytes;
        } else if (!piece.repeats.empty() && piece.repeats.back().first == at) {
          ++piece.repeats.back().second;
        } else {
          piece.repeats.emplace_back(at, 1);
        }
        breaks += lastBreaks;
        addLine();
        continue;
      }
      lastSameAsAbove = sameAsAbove;
      const std::uint8_t* up = y > 0 ? above : nullptr;
      const std::size_t bpp = layout_.bytesPerPixel;
      const std::size_t firstChanged = static_cast<std::size_t>(changed.first) * bpp;
      const std::size_t endChanged = static_cast<std::size_t>(changed.end) * bpp;
      RowRunBreaks counted;
      const bool madeFromAbove = aboveCounted && 2 * (endChanged - firstChanged) < layout_.rowBytes;
      if (madeFromAbove) {
        // The row is the one above but for its changed pixels; the byte after them, which the
        // fill's last word may write over, is the one above's too.
        if (!rowTracksAbove)
          std::memcpy(row, above, layout_.rowBytes);
        else if (rowDiffers < rowDiffersEnd)
          copyBytes(row + rowDiffers, above + rowDiffers, rowDiffersEnd - rowDiffers);
        const std::uint8_t after = row[endChanged];
        if (!changed.none())
          fillPixels(picture_, static_cast<int>(y), changed.first, changed.end, withAlpha_, row);
        row[endChanged] = after;
        counted = countChangedRowRunBreaks(row, above, aboveBreaks, layout_.rowBytes, bpp,
                                           firstChanged, endChanged);
      } else {
        fillRow(picture_, static_cast<int>(y), withAlpha_, row);
        counted = countRowRunBreaks(row, up, layout_.rowBytes, bpp);
      }
      aboveBreaks = counted;
      aboveCounted = true;
      const PngRowFilter filter = counted.fewest();
      const bool upFromChanges = madeFromAbove && filter == PngRowFilter::Up;
      // The line above is the last one made: a repeated line is that line again.
      std::uint8_t* out = nullptr;
      RunDeflaterSameBytes same;
      if (!streamed) {
        if (repeatsCounted) filtered.resize(at + layout_.lineBytes);
        out = filtered.data() + at;
        at += layout_.lineBytes;
        if (upFromChanges) std::memset(out + 1, 0, layout_.rowBytes);
      } else if (upFromChanges) {
        // The workbench's line of zeros, mended where the last such line changed.
        out = bench.upLine.data();
        zeroBytes(out + 1 + bench.upLineDirty, bench.upLineDirtyEnd - bench.upLineDirty);
        bench.upLineDirty = firstChanged;
        bench.upLineDirtyEnd = endChanged;
        same.add(1, 1 + firstChanged);
        same.add(1 + endChanged, layout_.lineBytes);
      } else {
        if (filter == PngRowFilter::None)
          out = row - 1;  // the row's own buffer, its filter's byte before it
        else
          out = lastLine == bench.lines[0].data() ? bench.lines[1].data() : bench.lines[0].data();
        same = blankStretchesOf(picture_, static_cast<int>(y), filter, blankBytesAlike_,
                                layout_.bytesPerPixel);
      }
      if (upFromChanges) {
        // Zeros but where the row changed.
        out[0] = static_cast<std::uint8_t>(filter);
        for (std::size_t i = firstChanged; i < endChanged; ++i)
          out[1 + i] = static_cast<std::uint8_t>(row[i] - above[i]);
      } else if (out != row - 1) {
        writeFilteredRow(filter, row, up, layout_.rowBytes, layout_.bytesPerPixel, out);
      }
      if (!streamed) {
        // Gathered, the line above is the one before in the buffer (which may have moved).
        const std::uint8_t* lineAbove = out - layout_.lineBytes;
        if (y == 0) {
          lineAdler = adler32Of(1, out, layout_.lineBytes);
        } else if (y > first) {
          lineAdler = checksum.of(out, lineAbove, lineAdler, firstChanged, endChanged);
        } else if (const auto blank = rows_.blankLineUnder(static_cast<int>(y))) {
          // A piece's first line: by None, the blank row's line but for the row's span.
          lineAdler = checksum.of(out, blank->line, blank->adler, blank->from, blank->to);
        } else {
          lineAdler = checksum.of(out, nullptr, lineAdler, firstChanged, endChanged);
        }
        addLine();
      }
      lastLine = out;
      lastSame = same;
      if (streamed) bench.compressor.addRuns(out, layout_.lineBytes, piece.compressed, same);
      lastBreaks = counted.least();
      breaks += lastBreaks;
      if (streamed && isDetailedPiece(breaks, pieceBytes)) return false;
      std::swap(row, above);
      rowTracksAbove = true;
      rowDiffers = firstChanged;
      rowDiffersEnd = endChanged;
    }
    if (aboveCounted) {
      if (above != bench.above.data() + 1) std::swap(bench.row, bench.above);
      bench.lastRow = end - 1;
      bench.lastRowBreaks = aboveBreaks;
    }
    piece.filteredBytes = pieceBytes;
    if (streamed) bench.compressor.endRuns(layout_.endsStream(index), piece.compressed);
    piece.adler = streamed ? bench.compressor.runsChecksum() : adler;
    piece.detailed = isDetailedPiece(breaks, piece.filteredBytes);
    return true;
  }

  const PixelView& picture_;
  const bool withAlpha_;
  // The blank row's pixel is one byte repeated (blankStretchesOf).
  bool blankBytesAlike_ = false;
  const PieceLayout& layout_;
  const RowsOnTheirOwn& rows_;
  std::vector<PreparedPiece> slots_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::size_t nextTaken_ = 0, nextWritten_ = 0;
  bool failed_ = false;
};

// The helper threads of one save, their workbenches made on the caller's thread, and the
// pipeline stopped however the save ends, so that no helper waits for a slot, before the helpers
// that started are waited for.
class PieceHelpers {
 public:
  PieceHelpers(PiecePipeline& pipeline, const PieceLayout& layout, std::size_t count)
      : pipeline_(pipeline),
        helpers_(madeBenches(layout, count), [this](unsigned k) { pipeline_.help(*benches_[k]); }) {
  }
  ~PieceHelpers() { pipeline_.stop(); }
  PieceHelpers(const PieceHelpers&) = delete;
  PieceHelpers& operator=(const PieceHelpers&) = delete;

 private:
  // The helpers offered the work: as many as there are workbenches (no memory for one: the
  // threads there are do the work).
  unsigned madeBenches(const PieceLayout& layout, std::size_t count) {
    try {
      benches_.reserve(count);
      for (std::size_t k = 0; k < count; ++k)
        benches_.emplace_back(std::make_unique<PieceWorkbench>(layout, true));
    } catch (const std::bad_alloc&) {
    }
    return unsigned(benches_.size());
  }

  PiecePipeline& pipeline_;
  std::vector<std::unique_ptr<PieceWorkbench>> benches_;  // outlive the helpers
  OdHelperThreads helpers_;
};

// A piece of one stream compressed: its lines in order, each repeated line given to the run
// deflater again from the one copy (the same bytes as the lines written out: the runs' output
// does not depend on how the input is split between calls), or, for a detailed piece, which
// zlib takes whole, written out first.
bool compressInOneStream(ZlibPieceCompressor& compressor, const PreparedPiece& piece,
                         std::size_t lineBytes, bool last, RawBytes& expanded, RawBytes& out) {
  const std::uint8_t* bytes = piece.filtered.data();
  if (piece.repeats.empty())
    return compressor.compress(bytes, piece.filtered.size(), piece.detailed, last, out);
  if (piece.detailed) {
    expanded.clear();
    std::size_t from = 0;
    for (const auto& [end, times] : piece.repeats) {
      expanded.insert(expanded.end(), bytes + from, bytes + end);
      for (std::size_t k = 0; k < times; ++k)
        expanded.insert(expanded.end(), bytes + end - lineBytes, bytes + end);
      from = end;
    }
    expanded.insert(expanded.end(), bytes + from, bytes + piece.filtered.size());
    return compressor.compress(expanded.data(), expanded.size(), true, last, out);
  }
  std::size_t from = 0;
  const std::size_t total = piece.filtered.size();
  for (std::size_t r = 0; r < piece.repeats.size(); ++r) {
    const auto [end, times] = piece.repeats[r];
    const bool lastRun = r + 1 == piece.repeats.size() && end == total;
    if (end > from && !compressor.compress(bytes + from, end - from, false, false, out))
      return false;
    for (std::size_t k = 0; k < times; ++k) {
      const bool lastLine = lastRun && k + 1 == times;
      if (!compressor.compress(bytes + end - lineBytes, lineBytes, false, last && lastLine, out))
        return false;
    }
    from = end;
  }
  if (from == total) return true;
  return compressor.compress(bytes + from, total - from, false, last, out);
}

}  // namespace

std::size_t pngSaveHelpers(const PixelView& picture, bool withAlpha, unsigned threads) {
  const PieceLayout layout(picture, withAlpha);
  return std::min<std::size_t>(std::max(threads, 1u) - 1, layout.pieces / kPiecesPerHelper);
}

bool writePngImageData(std::FILE* file, const PixelView& picture, bool withAlpha,
                       std::size_t helpers) {
  PieceLayout layout(picture, withAlpha);
  const RowsOnTheirOwn rows(picture, withAlpha, layout);
  SampledBreaks sample(picture, layout, rows);
  layout.oneStream = nearlyAllBackground(sample);
  // In one stream the caller compresses every piece itself: a helper would only filter rows of
  // background, less work than starting it.
  helpers = layout.oneStream ? 0 : std::min(helpers, layout.pieces == 0 ? 0 : layout.pieces - 1);
  if (helpers > 0) helpers = helpersForDetail(sample, layout, helpers);
  // On the heap, not the stack: its 25 KB were six fresh pages of the stack, a page fault each,
  // at every save.
  const auto ownBench = std::make_unique<PieceWorkbench>(layout, helpers > 0);
  PieceWorkbench& bench = *ownBench;
  if (!bench.compressor.ok()) return false;
  PiecePipeline pipeline(picture, withAlpha, layout, rows, kPiecesAheadPerThread * (helpers + 1),
                         helpers > 0);

  RawBytes idat(std::begin(kZlibStreamHeader), std::end(kZlibStreamHeader));
  RawBytes expanded;  // a detailed piece's repeated lines, written out for zlib
  std::uint32_t adler = 1;
  const auto write = [&](PreparedPiece& piece, std::size_t index) {
    const bool last = layout.endsStream(index);
    if (layout.oneStream &&
        !compressInOneStream(bench.compressor, piece, layout.lineBytes, last, expanded, idat))
      return false;
    idat.insert(idat.end(), piece.compressed.begin(), piece.compressed.end());
    adler = static_cast<std::uint32_t>(adler32Joined(adler, piece.adler, piece.filteredBytes));
    if (last || idat.size() < kIdatChunkBytes) return true;
    const bool written = writePngChunk(file, "IDAT", idat.data(), idat.size());
    idat.clear();
    return written;
  };
  {
    PieceHelpers helping(pipeline, layout, helpers);
    if (!pipeline.writeInOrder(bench, write)) return false;
  }
  if (layout.emptyLastPiece && !bench.compressor.compress(nullptr, 0, false, true, idat))
    return false;
  idat.resize(idat.size() + 4);
  storeBigEndian32(adler, idat.data() + idat.size() - 4);
  return writePngChunk(file, "IDAT", idat.data(), idat.size());
}

}  // namespace kx::gfx
