#include "platform/gfx/RunDeflater.h"
#include <immintrin.h>
#include <algorithm>
#include <array>
#include <cstring>
#include "platform/gfx/CpuVectorLanes.h"

namespace kx::gfx {
namespace {

constexpr int kLiteralCodes = 286, kDistanceCodes = 30, kBitLengthCodes = 19;
constexpr int kEndBlock = 256;
constexpr int kMaxBits = 15, kMaxBitLengthBits = 7;
constexpr int kHeapSize = 2 * kLiteralCodes + 1;
constexpr int kMinMatch = 3, kMaxMatch = 258;
// Adler-32's modulus, the largest prime under 2^16.
constexpr std::uint64_t kChecksumModulus = 65521;
// zlib's window (32 KB, twice that in memory) and the look-ahead it keeps at its end.
constexpr std::int64_t kWindow = 32768, kWindowBytes = 2 * kWindow;
constexpr std::int64_t kMinLookahead = kMaxMatch + kMinMatch + 1;
constexpr std::int64_t kSlideAt = kWindow + (kWindow - kMinLookahead);
// A run of the longest length as a block's symbol.
constexpr std::uint16_t kLongestRunSymbol = 256 + kMaxMatch - kMinMatch;
// The literal and length code of a longest run (28 + 257).
constexpr int kLongestRunCode = 285;
// A block's entry for that many longest runs in a row, above every symbol.
constexpr std::uint16_t kLongestRunsEntry = 1024;

// The low `count` bits set, count at most 32.
std::uint32_t lowBits(int count) {
  return count >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << count) - 1;
}
// Memory level 5: room for 2,048 symbols, a block ending at one less.
constexpr std::size_t kBlockSymbols = (std::size_t{1} << (5 + 6)) - 1;

constexpr int kExtraLengthBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kExtraDistanceBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kExtraBitLengthBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
constexpr std::uint8_t kBitLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

std::uint16_t reverseBits(unsigned code, int length) {
  unsigned result = 0;
  do {
    result |= code & 1;
    code >>= 1;
    result <<= 1;
  } while (--length > 0);
  return static_cast<std::uint16_t>(result >> 1);
}

// Codes from lengths, as zlib gives them (`gen_codes`): `count[b]` codes of b bits.
void makeCodes(RunDeflateNode* tree, int maxCode, const std::uint16_t* count) {
  std::uint16_t next[kMaxBits + 1] = {};
  unsigned code = 0;
  for (int bits = 1; bits <= kMaxBits; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = static_cast<std::uint16_t>(code);
  }
  for (int n = 0; n <= maxCode; ++n) {
    const int length = tree[n].dad;
    if (length != 0) tree[n].freq = reverseBits(next[length]++, length);
  }
}

// The same over the codes in use alone, in ascending order: every other code has no length.
void makeCodesOf(RunDeflateNode* tree, const std::uint16_t* used, int usedCount,
                 const std::uint16_t* count) {
  std::uint16_t next[kMaxBits + 1] = {};
  unsigned code = 0;
  for (int bits = 1; bits <= kMaxBits; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = static_cast<std::uint16_t>(code);
  }
  for (int k = 0; k < usedCount; ++k) {
    RunDeflateNode& node = tree[used[k]];
    node.freq = reverseBits(next[node.dad]++, node.dad);
  }
}

// The codes of [0, elements) whose frequency is not zero, ascending, into `used`; their count.
// Four nodes at a time: a block of a picture's rows uses a few dozen of the 286 codes. The tree
// must have room for `elements` rounded up to four nodes (its inner nodes follow its leaves).
int codesInUse(const RunDeflateNode* tree, int elements, std::uint16_t* used) {
  static_assert(sizeof(RunDeflateNode) == 4, "a node is one 32-bit lane");
  const __m128i frequency = _mm_set1_epi32(0xFFFF);
  int count = 0;
  for (int n = 0; n < elements; n += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tree + n));
    const __m128i unused = _mm_cmpeq_epi32(_mm_and_si128(four, frequency), _mm_setzero_si128());
    unsigned mask = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(unused))) & 0xFu;
    for (; mask != 0; mask &= mask - 1) {
      const int code = n + __builtin_ctz(mask);
      if (code < elements) used[count++] = static_cast<std::uint16_t>(code);
    }
  }
  return count;
}

struct Tables {
  std::array<RunDeflateNode, kLiteralCodes + 2> literals;
  std::array<RunDeflateNode, kDistanceCodes> distances;
  std::array<std::uint8_t, 256> lengthCode{};  // by length less three
  std::array<int, 29> baseLength{};

  Tables() {
    int length = 0, code = 0;
    for (; code < 28; ++code) {
      baseLength[code] = length;
      for (int n = 0; n < (1 << kExtraLengthBits[code]); ++n)
        lengthCode[length++] = static_cast<std::uint8_t>(code);
    }
    lengthCode[length - 1] = static_cast<std::uint8_t>(code);
    std::uint16_t count[kMaxBits + 1] = {};
    int n = 0;
    for (; n <= 143; ++n) literals[n].dad = 8, ++count[8];
    for (; n <= 255; ++n) literals[n].dad = 9, ++count[9];
    for (; n <= 279; ++n) literals[n].dad = 7, ++count[7];
    for (; n <= 287; ++n) literals[n].dad = 8, ++count[8];
    makeCodes(literals.data(), kLiteralCodes + 1, count);
    for (n = 0; n < kDistanceCodes; ++n) {
      distances[n].dad = 5;
      distances[n].freq = reverseBits(static_cast<unsigned>(n), 5);
    }
  }
};

const Tables& tables() {
  static const Tables kTables;
  return kTables;
}

// A block is stored only when that is no longer than its fixed codes, at most 18 bits a symbol:
// a longer block's bytes are never copied out.
constexpr std::int64_t kMostStoredBytes = (kBlockSymbols * 18 + 7 + 10) / 8;

// Bytes of the next call's input joined to those kept: as many as a run from the kept bytes' end
// may reach.
constexpr std::size_t kJoinedBytes = kMaxMatch + 1;

// The most bytes kept between calls: a block short enough to be stored and the look-ahead left
// after it (a call ends with at most a longest run's bytes unread), then the next input's
// joined bytes.
constexpr std::size_t kMostKeptBytes =
    static_cast<std::size_t>(kMostStoredBytes + kMaxMatch + 1) + kJoinedBytes;

// How many bytes from `at` equal `value`, at most `most`. The bytes after the last whole group
// are taken as a group ending at `most`, overlapping bytes known equal, rather than one by one.
std::size_t runOfBy16(const std::uint8_t* at, std::uint8_t value, std::size_t most) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
  const auto differing = [&](std::size_t from) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + from));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, wanted))) & 0xFFFFu;
  };
  std::size_t n = 0;
  for (; n + 16 <= most; n += 16)
    if (const unsigned d = differing(n)) return n + static_cast<std::size_t>(__builtin_ctz(d));
  if (n == most) return n;
  if (most >= 16) {
    const unsigned d = differing(most - 16);
    return d ? most - 16 + static_cast<std::size_t>(__builtin_ctz(d)) : most;
  }
  while (n < most && at[n] == value) ++n;
  return n;
}

// Which of the 32 bytes at `at` differ from `value`, as bits.
__attribute__((target("avx2"))) inline std::uint32_t differingOf32(const std::uint8_t* at,
                                                                   std::uint8_t value) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, wanted)));
}

// Whether the 64 bytes at `at` all equal `value`.
__attribute__((target("avx2"))) inline bool sameOf64(const std::uint8_t* at, std::uint8_t value) {
  const __m256i wanted = _mm256_set1_epi8(static_cast<char>(value));
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
  return _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(low, wanted),
                                               _mm256_cmpeq_epi8(high, wanted))) == -1;
}

__attribute__((target("avx2"))) std::size_t runOfBy32(const std::uint8_t* at, std::uint8_t value,
                                                      std::size_t most) {
  std::size_t n = 0;
  // A long run (a row's background, measured to the look-ahead's end) 64 bytes a step, until a
  // step holds a differing byte, which the steps of 32 then find.
  while (n + 64 <= most && sameOf64(at + n, value)) n += 64;
  for (; n + 32 <= most; n += 32)
    if (const std::uint32_t d = differingOf32(at + n, value))
      return n + static_cast<std::size_t>(__builtin_ctz(d));
  if (n == most) return n;
  if (most >= 32) {
    const std::uint32_t d = differingOf32(at + most - 32, value);
    return d ? most - 32 + static_cast<std::size_t>(__builtin_ctz(d)) : most;
  }
  return runOfBy16(at, value, most);
}

std::size_t runOf(const std::uint8_t* at, std::uint8_t value, std::size_t most) {
  return cpuHasAvx2() ? runOfBy32(at, value, most) : runOfBy16(at, value, most);
}

// The same for bytes of one call's input from byte `from` of it on, where the caller told
// stretches of one byte: a stretch of `value` reached is stepped over unread, the bytes
// between stretches measured. A line's background after its first run is then not read.
std::size_t runOfTold(const std::uint8_t* at, std::size_t from, std::uint8_t value,
                      std::size_t most, const RunDeflaterSameBytes& same) {
  std::size_t n = 0;
  while (n < most) {
    const std::size_t here = from + n;
    const std::size_t stretchEnd = same.endOfStretchFrom(here);
    if (stretchEnd > here && at[n] == value) {
      n = std::min(most, n + (stretchEnd - here));
      continue;
    }
    // Measured up to the next stretch's start.
    std::size_t until = most;
    for (int k = 0; k < same.count; ++k)
      if (same.stretches[k].first > here)
        until = std::min(until, n + (same.stretches[k].first - here));
    n += runOf(at + n, value, until - n);
    if (n < until) break;
  }
  return n;
}

// How long a run of one code length may grow before it is sent, and how long it must be to go
// as a repeat, after a run of `current` followed by `next` (zlib's `scan_tree` and `send_tree`).
void repeatLimits(int current, int next, int& maxCount, int& minCount) {
  if (next == 0)
    maxCount = 138, minCount = 3;
  else if (current == next)
    maxCount = 6, minCount = 3;
  else
    maxCount = 7, minCount = 4;
}

// The code lengths of codes [0, maxCode] cut as zlib's `scan_tree` and `send_tree` cut them:
// pieces of one length, each given to `piece(length, count, repeated, previous)`, `repeated`
// when it goes as one repeat code, `previous` the length of the piece before (-1 for the first).
// Walked run by run over the codes in use (ascending, the last being maxCode), the lengths
// between them zero, rather than code by code: the pieces are zlib's, for a fraction of the work.
template <class Piece>
void forEachLengthPiece(const RunDeflateNode* tree, const std::uint16_t* used, int usedCount,
                        int maxCode, Piece&& piece) {
  const auto lengthOf = [&](int k, int code) {
    return k < usedCount && used[k] == code ? static_cast<int>(tree[code].dad) : 0;
  };
  int maxCount = 7, minCount = 4;
  if (lengthOf(0, 0) == 0) maxCount = 138, minCount = 3;
  int previous = -1;
  int k = 0;  // the next code in use
  for (int n = 0; n <= maxCode;) {
    int length = 0, end = 0;
    if (k < usedCount && used[k] == n) {
      length = tree[n].dad;
      for (end = n + 1, ++k; k < usedCount && used[k] == end && tree[end].dad == length; ++k) ++end;
    } else {
      end = k < usedCount ? used[k] : maxCode + 1;
    }
    // The length after the run: zlib's guard past maxCode differs from every length.
    const int next = end > maxCode ? 0xFFFF : lengthOf(k, end);
    for (int left = end - n; left > 0;) {
      const int count = std::min(left, maxCount);
      left -= count;
      piece(length, count, count >= minCount, previous);
      previous = length;
      repeatLimits(length, left > 0 ? length : next, maxCount, minCount);
    }
    n = end;
  }
}

}  // namespace

RunDeflater::RunDeflater() { kept_.reserve(kMostKeptBytes); }

void RunDeflater::start() {
  aheadRunCount_ = -1;
  keptAsRuns_ = false;
  kept_.clear();
  keptFrom_ = 0;
  windowAt_ = strstart_ = lookahead_ = blockStart_ = 0;
  unread_ = 0;
  bits_ = 0;
  bitCount_ = 0;
  sumA_ = 1;
  sumB_ = 0;
  // After a stream that ended with its block (a piece's) no node holds a count or a code: each
  // block's flush cleared those it used, and nothing has been tallied since. A stream left in
  // the middle of a block has its counts cleared whole.
  if (symbolCount_ == 0)
    startBlock();
  else
    initBlock();
}

void RunDeflater::initBlock() {
  // Whole nodes cleared at once, as zlib clears their counts: a block's tree build writes the
  // length and parent of every node in use, and the lengths of the codes not in use stay zero.
  // A stream may start after one left in the middle of a block, whose counts are cleared here.
  std::memset(static_cast<void*>(literals_), 0, sizeof literals_);
  std::memset(static_cast<void*>(distances_), 0, sizeof distances_);
  std::memset(static_cast<void*>(bitLengths_), 0, sizeof bitLengths_);
  startBlock();
}

void RunDeflater::clearBlockCodes() {
  // After a block's flush the nodes its trees used are the only ones not zero: the codes in use
  // and the inner nodes of their tree, one fewer than they, after the leaves. A block of a
  // picture's rows uses a few dozen of the 286 codes.
  const auto clear = [](Node* tree, int elements, const CodesInUse& used) {
    for (int k = 0; k < used.count; ++k) tree[used.codes[static_cast<std::size_t>(k)]] = Node{};
    std::fill(tree + elements, tree + elements + std::max(used.count - 1, 0), Node{});
  };
  clear(literals_, kLiteralCodes, literalsUsed_);
  clear(distances_, kDistanceCodes, distancesUsed_);
  clear(bitLengths_, kBitLengthCodes, bitLengthsUsed_);
  startBlock();
}

void RunDeflater::startBlock() {
  literals_[kEndBlock].freq = 1;
  sumA_ %= kChecksumModulus;
  sumB_ %= kChecksumModulus;
  optimalLength_ = staticLength_ = 0;
  symbolCount_ = entryCount_ = 0;
}

void RunDeflater::putWord() {
  const auto word = static_cast<std::uint32_t>(bits_);
  const std::size_t at = out_->size();
  out_->resize(at + 4);
  std::memcpy(out_->data() + at, &word, 4);
  bits_ >>= 32;
  bitCount_ -= 32;
}

void RunDeflater::putWholeBytes() {
  while (bitCount_ >= 8) {
    out_->push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bitCount_ -= 8;
  }
}

void RunDeflater::padToByte() {
  putWholeBytes();
  if (bitCount_ > 0) {
    out_->push_back(static_cast<std::uint8_t>(bits_));
    bits_ = 0;
    bitCount_ = 0;
  }
}

// zlib's `fill_window`, as positions: the window slides once the next byte is far enough in,
// then takes as much input as it has room for.
void RunDeflater::fillWindow() {
  do {
    std::int64_t room = kWindowBytes - lookahead_ - strstart_;
    if (strstart_ >= kSlideAt) {
      windowAt_ += kWindow;
      strstart_ -= kWindow;
      blockStart_ -= kWindow;
      room += kWindow;
    }
    if (unread_ == 0) break;
    const std::int64_t taken = std::min<std::int64_t>(room, static_cast<std::int64_t>(unread_));
    unread_ -= static_cast<std::size_t>(taken);
    lookahead_ += taken;
  } while (lookahead_ < kMinLookahead && unread_ != 0);
}

// The three below run for every symbol: inlined into compress, whose calls they were a fifth of.
[[gnu::always_inline]] inline void RunDeflater::tallyLiteral(std::uint8_t byte) {
  sumA_ += byte;
  sumB_ += sumA_;
  entries_[entryCount_++] = byte;
  ++symbolCount_;
  ++literals_[byte].freq;
}

[[gnu::always_inline]] inline void RunDeflater::tallyRun(unsigned length, std::uint8_t value) {
  sumRun(length, value);
  const unsigned code = length - kMinMatch;
  entries_[entryCount_++] = static_cast<std::uint16_t>(256 + code);
  ++symbolCount_;
  ++literals_[tables().lengthCode[code] + 256 + 1].freq;
  ++distances_[0].freq;
}

// The checksum's sums over a run of `length` bytes of `value`: each byte adds `value` to the first
// sum and the first sum to the second. The sums are brought under zlib's modulus at each block's
// start alone: a block's 2,047 symbols cover at most 2,047 longest runs' bytes, 528,126, which
// add less than 2^28 to the first sum and less than 2^47 to the second.
[[gnu::always_inline]] inline void RunDeflater::sumRun(std::uint64_t length, std::uint8_t value) {
  sumB_ += length * sumA_ + value * (length * (length + 1) / 2);
  sumA_ += length * value;
}

std::uint32_t RunDeflater::checksum() const {
  return static_cast<std::uint32_t>((sumB_ % kChecksumModulus) << 16 | (sumA_ % kChecksumModulus));
}

[[gnu::always_inline]] inline const std::uint8_t* RunDeflater::bytesAt(
    std::int64_t position) const {
  // A run is measured from the byte before it: in the input once that byte is there.
  if (position - 1 >= inputFrom_) return input_ + (position - inputFrom_);
  return kept_.data() + (position - keptFrom_);
}

// What the next call may read again, copied out of this call's input, which is gone by then.
// Moved down within the kept bytes' room rather than into a fresh vector: at most
// kMostKeptBytes stay, and the room made for them at the start serves every call.
void RunDeflater::keepForNextCall() {
  std::int64_t from = windowAt_ + std::max<std::int64_t>(strstart_ - 1, 0);
  if (blockStart_ >= 0 && strstart_ - blockStart_ <= kMostStoredBytes)
    from = std::min(from, windowAt_ + blockStart_);
  const std::int64_t inInput = std::max(from, inputFrom_);
  const auto dropped = std::min(static_cast<std::size_t>(from - keptFrom_), kept_.size());
  kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(dropped));
  kept_.resize(static_cast<std::size_t>(inInput - from));
  kept_.insert(kept_.end(), input_ + (inInput - inputFrom_), input_ + (inputEnd_ - inputFrom_));
  keptFrom_ = from;
  input_ = nullptr;
  inputFrom_ = inputEnd_;
}

void RunDeflater::keepAheadAsBytes() {
  if (!keptAsRuns_) return;
  keptAsRuns_ = false;
  keepRunsAsBytes(aheadPrevious_, aheadRuns_, aheadRunCount_,
                  aheadRunCount_ > 0 ? aheadRuns_[0].length : 0);
}

// The kept bytes written from the byte before the look-ahead and the look-ahead's runs (the
// first `firstLength` long).
void RunDeflater::keepRunsAsBytes(std::uint8_t previous, const RunDeflaterByteRun* runs, int count,
                                  std::int64_t firstLength) {
  const bool before = strstart_ > 0;
  kept_.clear();
  if (before) kept_.push_back(previous);
  for (int k = 0; k < count; ++k)
    kept_.insert(kept_.end(), k == 0 ? static_cast<std::size_t>(firstLength) : runs[k].length,
                 runs[k].value);
  keptFrom_ = windowAt_ + strstart_ - (before ? 1 : 0);
}

// A longest run at the next byte, and the longest runs after it while the stretch of one byte
// ending at `stretchEnd` lasts and the look-ahead needs no filling (the later ones need more
// than a run's bytes ahead): what the next turns of compress's loop would each find, counted at
// once and kept as one entry of the block, a flush where the block fills, as those turns would
// make.
void RunDeflater::takeLongestRuns(std::int64_t stretchEnd, std::uint8_t value) {
  const unsigned longestRunLiteral = tables().lengthCode[kMaxMatch - kMinMatch] + 257u;
  const std::int64_t byLookahead = (lookahead_ - kMaxMatch - 1) / kMaxMatch;
  const std::int64_t byStretch = (stretchEnd - (windowAt_ + strstart_) - kMaxMatch) / kMaxMatch;
  for (std::int64_t runs = 1 + std::min(byLookahead, byStretch); runs > 0;) {
    if (symbolCount_ == kBlockSymbols) flushBlock(false);
    const auto taken = static_cast<std::uint16_t>(
        std::min<std::int64_t>(runs, static_cast<std::int64_t>(kBlockSymbols - symbolCount_)));
    entries_[entryCount_++] = static_cast<std::uint16_t>(kLongestRunsEntry + taken);
    symbolCount_ += taken;
    literals_[longestRunLiteral].freq =
        static_cast<std::uint16_t>(literals_[longestRunLiteral].freq + taken);
    distances_[0].freq = static_cast<std::uint16_t>(distances_[0].freq + taken);
    sumRun(static_cast<std::uint64_t>(kMaxMatch) * taken, value);
    lookahead_ -= kMaxMatch * taken;
    strstart_ += kMaxMatch * taken;
    runs -= taken;
  }
}

namespace {

// The untold bytes of a line (those outside its told stretches) up to which its symbols are
// worked out from its runs: a PNG line blank but for a thin line's pixels has a few dozen.
constexpr std::size_t kFewUntoldBytes = 192;
// Room for the runs of one byte of such a line and of the look-ahead before it.
constexpr int kMostToldLineRuns = 2 * static_cast<int>(kFewUntoldBytes) + 64;

// Which of the 32 bytes at `at` differ from the byte before each, as bits.
__attribute__((target("avx2"))) inline std::uint32_t bytesChangedFromBefore32(
    const std::uint8_t* at) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, before)));
}

// Input as runs of one byte value, each differing from the one before it.
struct OneByteRuns {
  using Run = RunDeflaterByteRun;
  Run runs[kMostToldLineRuns];
  int count = 0;

  // False once the room is full.
  bool add(std::uint8_t value, std::size_t length) {
    if (length == 0) return true;
    if (count > 0 && runs[count - 1].value == value) {
      runs[count - 1].length += static_cast<std::uint32_t>(length);
      return true;
    }
    if (count == kMostToldLineRuns) return false;
    runs[count++] = {value, static_cast<std::uint32_t>(length)};
    return true;
  }
  // Bytes [0, length) at `at`, measured run by run: where each run ends found for 32 bytes at
  // once where the processor has 256-bit lanes and the bytes are more than 32.
  bool addBytes(const std::uint8_t* at, std::size_t length) {
    if (length > 32 && cpuHasAvx2()) return addBytesByLanes(at, length);
    for (std::size_t k = 0; k < length;) {
      // A few bytes (a line's filter byte, the last of a stroke) compared one by one.
      std::size_t run = 1;
      if (length - k <= 16)
        while (k + run < length && at[k + run] == at[k]) ++run;
      else
        run += runOf(at + k + 1, at[k], length - k - 1);
      if (!add(at[k], run)) return false;
      k += run;
    }
    return true;
  }

  // The same, more than 32 bytes, by the bytes that differ from the one before them.
  __attribute__((target("avx2"))) bool addBytesByLanes(const std::uint8_t* at, std::size_t length) {
    // Bit k: byte from + k differs from the one before it.
    const auto changes = [&](std::size_t from) { return bytesChangedFromBefore32(at + from); };
    std::size_t runStart = 0;
    const auto endRunsAt = [&](std::size_t from, std::uint32_t ends) {
      for (; ends != 0; ends &= ends - 1) {
        const std::size_t end = from + static_cast<std::size_t>(__builtin_ctz(ends));
        if (!add(at[runStart], end - runStart)) return false;
        runStart = end;
      }
      return true;
    };
    std::size_t from = 1;
    for (; from + 32 <= length; from += 32)
      if (!endRunsAt(from, changes(from))) return false;
    if (from < length) {
      // The last 32 bytes, those already looked at left out.
      const std::size_t last = length - 32;
      if (!endRunsAt(last, changes(last) & ~lowBits(static_cast<int>(from - last)))) return false;
    }
    return add(at[runStart], length - runStart);
  }
};

}  // namespace

// What compress's loop does over such a line, run by run: where the byte before a run differs
// from it, its first byte is a literal; the rest of it goes as longest runs, then one shorter
// run of three or more, then up to two literals. Each symbol is taken while more than a longest
// run's bytes lie ahead of it, as the loop takes them, and the block is flushed on its last
// symbol, as the loop flushes it; the bytes kept for the next call are the loop's.
bool RunDeflater::compressToldLine(const std::uint8_t* bytes, std::size_t count,
                                   const RunDeflaterSameBytes& same) {
  // The whole input read into the window at once, which does not slide within this call.
  if (unread_ != 0 ||
      strstart_ + lookahead_ + static_cast<std::int64_t>(count) + kMinLookahead >= kSlideAt)
    return false;
  std::pair<std::size_t, std::size_t> stretches[2] = {same.stretches[0], same.stretches[1]};
  const int stretchCount = same.count;
  if (stretchCount == 2 && stretches[1].first < stretches[0].first)
    std::swap(stretches[0], stretches[1]);
  std::size_t told = 0;
  for (int k = 0; k < stretchCount; ++k) {
    if (stretches[k].second > count || (k > 0 && stretches[k].first < stretches[k - 1].second))
      return false;
    told += stretches[k].second - stretches[k].first;
  }
  if (count - told > kFewUntoldBytes) return false;

  // The look-ahead left by the last call, in the kept bytes, then this call's input.
  OneByteRuns input;
  const std::int64_t position = windowAt_ + strstart_;
  int previous = -1;  // the byte before the look-ahead; none at the stream's start
  if (aheadRunCount_ >= 0) {
    // A few runs, copied one by one rather than by a call.
    for (int k = 0; k < aheadRunCount_; ++k) input.runs[k] = aheadRuns_[k];
    input.count = aheadRunCount_;
    if (strstart_ > 0) previous = keptAsRuns_ ? aheadPrevious_ : kept_[position - 1 - keptFrom_];
  } else {
    const std::uint8_t* ahead = kept_.data() + (position - keptFrom_);
    if (!input.addBytes(ahead, static_cast<std::size_t>(lookahead_))) return false;
    if (strstart_ > 0) previous = ahead[-1];
  }
  std::size_t untold = 0;  // the next byte outside the stretches
  for (int k = 0; k < stretchCount; ++k) {
    const auto [from, to] = stretches[k];
    if (!input.addBytes(bytes + untold, from - untold) || !input.add(bytes[from], to - from))
      return false;
    untold = to;
  }
  if (!input.addBytes(bytes + untold, count - untold)) return false;
  // A block filled in this call would look for its bytes among those kept: written out first.
  bool keptAsRuns = keptAsRuns_;
  if (keptAsRuns && symbolCount_ + 4 * static_cast<std::size_t>(input.count) +
                            static_cast<std::size_t>(lookahead_) + count / kMaxMatch >=
                        kBlockSymbols) {
    keepAheadAsBytes();
    keptAsRuns = false;
  }

  input_ = bytes;
  inputFrom_ = position + lookahead_;
  inputEnd_ = inputFrom_ + static_cast<std::int64_t>(count);
  // Symbols start before `stopAt`, where the loop's look-ahead would be a longest run or less.
  const std::int64_t stopAt = inputEnd_ - kMaxMatch;
  std::int64_t at = position;  // the next byte, as strstart_ in the stream
  const auto flushIfFull = [&] {
    if (symbolCount_ != kBlockSymbols) return;
    strstart_ = at - windowAt_;
    lookahead_ = inputEnd_ - at;
    flushBlock(false);
  };
  const auto literal = [&](std::uint8_t value) {
    tallyLiteral(value);
    ++at;
    flushIfFull();
  };
  std::int64_t runEnd = position;
  int r = 0;
  for (; r < input.count; ++r) {
    const std::uint8_t value = input.runs[r].value;
    runEnd += input.runs[r].length;
    if (at >= stopAt) break;
    if (value != previous) {
      literal(value);
      previous = value;
    }
    // Bytes [at, runEnd) are the byte before them: longest runs while more than a longest run
    // lies ahead of each, then a shorter run, or one or two literals.
    if (runEnd - at >= kMaxMatch && at < stopAt) {
      std::int64_t runs = std::min((runEnd - at) / kMaxMatch, (stopAt - at - 1) / kMaxMatch + 1);
      while (runs > 0) {
        const std::int64_t taken =
            std::min(runs, static_cast<std::int64_t>(kBlockSymbols - symbolCount_));
        entries_[entryCount_++] = static_cast<std::uint16_t>(kLongestRunsEntry + taken);
        symbolCount_ += static_cast<std::size_t>(taken);
        literals_[kLongestRunCode].freq =
            static_cast<std::uint16_t>(literals_[kLongestRunCode].freq + taken);
        distances_[0].freq = static_cast<std::uint16_t>(distances_[0].freq + taken);
        sumRun(static_cast<std::uint64_t>(kMaxMatch * taken), value);
        at += kMaxMatch * taken;
        runs -= taken;
        flushIfFull();
      }
    }
    if (at >= stopAt) break;
    if (runEnd - at >= kMinMatch) {
      tallyRun(static_cast<unsigned>(runEnd - at), value);
      at = runEnd;
      flushIfFull();
    }
    while (at < runEnd && at < stopAt) literal(value);
    if (at < runEnd) break;
  }
  strstart_ = at - windowAt_;
  lookahead_ = inputEnd_ - at;
  // The look-ahead's runs, for the next line: what is left of run r and those after it.
  std::int64_t leftOfRun = runEnd - at;
  if (r < input.count && leftOfRun == 0 && ++r < input.count) leftOfRun = input.runs[r].length;
  aheadRunCount_ = -1;
  if (at == inputEnd_) {
    aheadRunCount_ = 0;
  } else if (input.count - r <= kMostAheadRuns) {
    aheadRunCount_ = input.count - r;
    for (int k = r; k < input.count; ++k) aheadRuns_[k - r] = input.runs[k];
    aheadRuns_[0].length = static_cast<std::uint32_t>(leftOfRun);
  }
  // What the next call may read again: as runs while the block is too long to be stored, else
  // as bytes. A call that started with them as runs flushed no block (see above).
  const auto aheadBefore = static_cast<std::uint8_t>(previous);
  if (!(blockStart_ >= 0 && strstart_ - blockStart_ <= kMostStoredBytes) && aheadRunCount_ >= 0) {
    keptAsRuns_ = true;
    aheadPrevious_ = aheadBefore;
  } else if (keptAsRuns) {
    keptAsRuns_ = false;
    keepRunsAsBytes(aheadBefore, input.runs + r, input.count - r, leftOfRun);
  } else {
    keptAsRuns_ = false;
    keepForNextCall();
  }
  input_ = nullptr;
  inputFrom_ = inputEnd_;
  return true;
}

void RunDeflater::compress(const std::uint8_t* bytes, std::size_t count, Flush flush, RawBytes& out,
                           const RunDeflaterSameBytes& same) {
  out_ = &out;
  if (flush == Flush::kNone && same.count > 0 && compressToldLine(bytes, count, same)) {
    putWholeBytes();
    return;
  }
  keepAheadAsBytes();
  aheadRunCount_ = -1;
  // kept_ ends where this input starts; its first bytes are joined on.
  input_ = bytes;
  inputFrom_ = keptFrom_ + static_cast<std::int64_t>(kept_.size());
  inputEnd_ = inputFrom_ + static_cast<std::int64_t>(count);
  kept_.insert(kept_.end(), bytes, bytes + std::min(count, kJoinedBytes));
  unread_ += count;
  for (;;) {
    if (lookahead_ <= kMaxMatch) {
      fillWindow();
      if (lookahead_ <= kMaxMatch && flush == Flush::kNone) break;
      if (lookahead_ == 0) break;
    }
    const std::uint8_t* at = bytesAt(windowAt_ + strstart_);
    // A run needs three bytes equal to the one before: most bytes of detail fail the first.
    if (lookahead_ >= kMinMatch && strstart_ > 0 && at[0] == at[-1] && at[1] == at[-1] &&
        at[2] == at[-1]) {
      const auto most = static_cast<std::size_t>(std::min<std::int64_t>(lookahead_, kMaxMatch));
      // The run's bytes and the one before it inside a stretch the caller knows to be one byte:
      // the run is as long as it may be, which measuring would find.
      const std::int64_t before = windowAt_ + strstart_ - 1 - inputFrom_;
      const std::int64_t stretchEnd =
          before >= 0 && same.count > 0
              ? inputFrom_ + static_cast<std::int64_t>(
                                 same.endOfStretchFrom(static_cast<std::size_t>(before)))
              : 0;
      const std::int64_t position = windowAt_ + strstart_;
      const bool known = position + static_cast<std::int64_t>(most) <= stretchEnd;
      if (known && most == static_cast<std::size_t>(kMaxMatch)) {
        takeLongestRuns(stretchEnd, at[-1]);
      } else {
        const std::size_t length =
            known ? most : kMinMatch + runOf(at + kMinMatch, at[-1], most - kMinMatch);
        // A measured longest run with room for more after it, its bytes in this call's input:
        // the stretch is measured on to the look-ahead's end, once, rather than a longest run
        // a turn, and its runs taken as a told stretch's are.
        if (length == static_cast<std::size_t>(kMaxMatch) && lookahead_ > 2 * kMaxMatch &&
            position - 1 >= inputFrom_) {
          const std::int64_t further = static_cast<std::int64_t>(
              runOfTold(at + kMaxMatch, static_cast<std::size_t>(position + kMaxMatch - inputFrom_),
                        at[-1], static_cast<std::size_t>(lookahead_ - kMaxMatch), same));
          takeLongestRuns(position + kMaxMatch + further, at[-1]);
        } else {
          tallyRun(static_cast<unsigned>(length), at[-1]);
          lookahead_ -= static_cast<std::int64_t>(length);
          strstart_ += static_cast<std::int64_t>(length);
        }
      }
    } else if (windowAt_ + strstart_ - 1 < inputFrom_) {
      tallyLiteral(*at);
      --lookahead_;
      ++strstart_;
    } else {
      // The literals from here up to where a run starts (three bytes equal to the one before),
      // in this call's input, while the look-ahead needs no filling and the block has room:
      // what the next turns of the loop would each tally, tallied here in locals.
      const std::int64_t most = std::max<std::int64_t>(
          1, std::min<std::int64_t>(lookahead_ - kMaxMatch,
                                    static_cast<std::int64_t>(kBlockSymbols - symbolCount_)));
      std::uint64_t sumA = sumA_, sumB = sumB_;
      std::uint16_t* entry = entries_ + entryCount_;
      std::int64_t n = 0;
      do {
        const std::uint8_t byte = at[n];
        sumA += byte;
        sumB += sumA;
        *entry++ = byte;
        ++literals_[byte].freq;
        ++n;
      } while (n < most &&
               !(at[n] == at[n - 1] && at[n + 1] == at[n - 1] && at[n + 2] == at[n - 1]));
      sumA_ = sumA;
      sumB_ = sumB;
      entryCount_ += static_cast<std::size_t>(n);
      symbolCount_ += static_cast<std::size_t>(n);
      lookahead_ -= n;
      strstart_ += n;
    }
    if (symbolCount_ == kBlockSymbols) flushBlock(false);
  }
  if (flush == Flush::kFinish)
    flushBlock(true);
  else if (flush == Flush::kBlock && symbolCount_ != 0)
    flushBlock(false);
  putWholeBytes();
  keepForNextCall();
}

void RunDeflater::alignToByte(RawBytes& out) {
  out_ = &out;
  if (bitCount_ % 8 == 0) return;
  if (bitCount_ % 2 == 1) {
    // An empty stored block: its three bits, the rest of the byte, its length and complement.
    putBits(0, 3);
    padToByte();
    putBits(0xFFFF0000u, 32);
  } else {
    // Empty blocks of the fixed codes, ten bits each, until the bits end on a byte.
    while (bitCount_ % 8 != 0) putBits(2, 10);
  }
  putWholeBytes();
}

// zlib's `_tr_flush_block`: the block's codes built, then written in the smallest of the
// three forms as zlib reckons them.
void RunDeflater::flushBlock(bool last) {
  const std::int64_t storedLength = strstart_ - blockStart_;
  const bool haveBytes = blockStart_ >= 0 && windowAt_ + blockStart_ >= keptFrom_;
  const int maxBitLengthIndex = buildCodes();
  std::uint64_t optimalBytes = (optimalLength_ + 3 + 7) >> 3;
  const std::uint64_t staticBytes = (staticLength_ + 3 + 7) >> 3;
  if (staticBytes <= optimalBytes) optimalBytes = staticBytes;
  if (static_cast<std::uint64_t>(storedLength) + 4 <= optimalBytes && haveBytes) {
    putBits(last ? 1u : 0u, 3);
    padToByte();
    const auto length = static_cast<std::uint16_t>(storedLength);
    putBits(length | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(~length)) << 16), 32);
    putWholeBytes();
    const std::int64_t from = windowAt_ + blockStart_, to = windowAt_ + strstart_;
    const std::int64_t split = std::clamp(inputFrom_, from, to);
    const std::uint8_t* kept = kept_.data();
    out_->insert(out_->end(), kept + (from - keptFrom_), kept + (split - keptFrom_));
    out_->insert(out_->end(), input_ + (split - inputFrom_), input_ + (to - inputFrom_));
  } else if (staticBytes == optimalBytes) {
    putBits((1u << 1) + (last ? 1u : 0u), 3);
    compressBlock(tables().literals.data(), tables().distances.data());
  } else {
    putBits((2u << 1) + (last ? 1u : 0u), 3);
    sendAllTrees(literalMaxCode_ + 1, distanceMaxCode_ + 1, maxBitLengthIndex + 1);
    compressBlock(literals_, distances_);
  }
  clearBlockCodes();
  if (last) padToByte();
  blockStart_ = strstart_;
  putWholeBytes();
}

// The block's three trees, or those of a kept build whose counts are the block's. Returns the
// index in zlib's order of the last code length's code sent.
int RunDeflater::buildCodes() {
  int maxBitLengthIndex = 0;
  if (takeKeptCodes(maxBitLengthIndex)) return maxBitLengthIndex;
  literalsUsed_.count = codesInUse(literals_, kLiteralCodes, literalsUsed_.codes.data());
  distancesUsed_.count = codesInUse(distances_, kDistanceCodes, distancesUsed_.codes.data());
  // The block's counts, kept before the build turns them into codes.
  KeptCodes* entry = nullptr;
  if (literalsUsed_.count <= kMostKeptLiterals && distancesUsed_.count <= kMostKeptDistances) {
    entry = &keptBuilds_[nextKeptBuild_];
    entry->symbols = static_cast<std::uint16_t>(symbolCount_);
    const auto keyOf = [](const Node* tree, const CodesInUse& used, std::uint8_t& keys,
                          std::uint16_t* codes, std::uint16_t* counts) {
      keys = static_cast<std::uint8_t>(used.count);
      for (int k = 0; k < used.count; ++k) {
        codes[k] = used.codes[static_cast<std::size_t>(k)];
        counts[k] = tree[codes[k]].freq;
      }
    };
    keyOf(literals_, literalsUsed_, entry->literalKeys, entry->literalKeyCodes,
          entry->literalKeyCounts);
    keyOf(distances_, distancesUsed_, entry->distanceKeys, entry->distanceKeyCodes,
          entry->distanceKeyCounts);
  }
  buildTree(literals_, tables().literals.data(), kExtraLengthBits, 257, kLiteralCodes, kMaxBits,
            literalMaxCode_, literalsUsed_);
  buildTree(distances_, tables().distances.data(), kExtraDistanceBits, 0, kDistanceCodes, kMaxBits,
            distanceMaxCode_, distancesUsed_);
  maxBitLengthIndex = buildBitLengthTree();
  if (entry != nullptr) {
    keepBuiltCodes(*entry, maxBitLengthIndex);
    nextKeptBuild_ = (nextKeptBuild_ + 1) % kKeptBuilds;
    keptBuildCount_ = std::min(keptBuildCount_ + 1, kKeptBuilds);
  }
  return maxBitLengthIndex;
}

// The codes of a kept build whose counts are the block's, into the trees (every other code of
// which has neither count nor length), with the codes in use and the sizes; false where none is.
bool RunDeflater::takeKeptCodes(int& maxBitLengthIndex) {
  // Told without looking for the codes counted: every symbol counts one literal or length code,
  // and the block's end one more, so that the kept literal counts add up to the kept block's
  // symbols and one. A block of as many symbols that counts the same at each kept code counts
  // nothing at any other; its runs are then as many as the kept block's, each counting one
  // distance, and the distances are told the same way.
  const auto sameCounts = [](const Node* tree, int keys, const std::uint16_t* codes,
                             const std::uint16_t* counts) {
    for (int k = 0; k < keys; ++k)
      if (tree[codes[k]].freq != counts[k]) return false;
    return true;
  };
  for (int e = 0; e < keptBuildCount_; ++e) {
    const KeptCodes& kept = keptBuilds_[e];
    if (kept.symbols != symbolCount_ ||
        !sameCounts(distances_, kept.distanceKeys, kept.distanceKeyCodes, kept.distanceKeyCounts) ||
        !sameCounts(literals_, kept.literalKeys, kept.literalKeyCodes, kept.literalKeyCounts))
      continue;
    const auto take = [](Node* tree, CodesInUse& used, int count, const std::uint16_t* codes,
                         const KeptNode* nodes) {
      used.count = count;
      for (int k = 0; k < count; ++k) {
        used.codes[static_cast<std::size_t>(k)] = codes[k];
        tree[codes[k]] = Node{nodes[k].code, nodes[k].length};
      }
    };
    take(literals_, literalsUsed_, kept.literalsUsed, kept.literalCodes, kept.literals);
    take(distances_, distancesUsed_, kept.distancesUsed, kept.distanceCodes, kept.distances);
    take(bitLengths_, bitLengthsUsed_, kept.bitLengthsUsed, kept.bitLengthCodes, kept.bitLengths);
    literalMaxCode_ = kept.literalMaxCode;
    distanceMaxCode_ = kept.distanceMaxCode;
    bitLengthMaxCode_ = kept.bitLengthMaxCode;
    optimalLength_ = kept.optimalLength;
    staticLength_ = kept.staticLength;
    maxBitLengthIndex = kept.maxBitLengthIndex;
    return true;
  }
  return false;
}

// A build's codes in use and their codes and lengths, into the entry holding its counts.
void RunDeflater::keepBuiltCodes(KeptCodes& entry, int maxBitLengthIndex) const {
  const auto keep = [](const Node* tree, const CodesInUse& used, std::uint8_t& count,
                       std::uint16_t* codes, KeptNode* nodes) {
    count = static_cast<std::uint8_t>(used.count);
    for (int k = 0; k < used.count; ++k) {
      codes[k] = used.codes[static_cast<std::size_t>(k)];
      nodes[k] = KeptNode{tree[codes[k]].freq, tree[codes[k]].dad};
    }
  };
  keep(literals_, literalsUsed_, entry.literalsUsed, entry.literalCodes, entry.literals);
  keep(distances_, distancesUsed_, entry.distancesUsed, entry.distanceCodes, entry.distances);
  keep(bitLengths_, bitLengthsUsed_, entry.bitLengthsUsed, entry.bitLengthCodes, entry.bitLengths);
  entry.literalMaxCode = literalMaxCode_;
  entry.distanceMaxCode = distanceMaxCode_;
  entry.bitLengthMaxCode = bitLengthMaxCode_;
  entry.maxBitLengthIndex = maxBitLengthIndex;
  entry.optimalLength = optimalLength_;
  entry.staticLength = staticLength_;
}

// zlib's `build_tree` with its `pqdownheap`, `gen_bitlen` and `gen_codes`: the same heap, the
// same ties (the shallower subtree first), the same cut of lengths over the limit. Only the codes
// in use are visited (`used`, ascending, found by the caller), the heap starting from them in
// zlib's order.
void RunDeflater::buildTree(Node* tree, const Node* staticTree, const int* extraBits, int extraBase,
                            int elements, int maxLength, int& maxCodeOut, CodesInUse& used) {
  const auto smaller = [&](int n, int m) {
    return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth_[n] <= depth_[m]);
  };
  const auto downHeap = [&](int k) {
    const int v = heap_[k];
    int j = k << 1;
    while (j <= heapLength_) {
      if (j < heapLength_ && smaller(heap_[j + 1], heap_[j])) ++j;
      if (smaller(v, heap_[j])) break;
      heap_[k] = heap_[j];
      k = j;
      j <<= 1;
    }
    heap_[k] = v;
  };
  int maxCode = -1;
  heapLength_ = 0;
  heapMax_ = kHeapSize;
  for (int k = 0; k < used.count; ++k) {
    const int n = used.codes[static_cast<std::size_t>(k)];
    heap_[++heapLength_] = maxCode = n;
    depth_[n] = 0;
  }
  while (heapLength_ < 2) {
    const int node = heap_[++heapLength_] = maxCode < 2 ? ++maxCode : 0;
    tree[node].freq = 1;
    depth_[node] = 0;
    --optimalLength_;
    if (staticTree) staticLength_ -= staticTree[node].dad;
    // Code 0 joins a single code above 1 ahead of it.
    auto* const codes = used.codes.data();
    codes[used.count++] = static_cast<std::uint16_t>(node);
    std::rotate(codes, codes + (node == 0 ? used.count - 1 : used.count), codes + used.count);
  }
  maxCodeOut = maxCode;
  for (int n = heapLength_ / 2; n >= 1; --n) downHeap(n);
  int node = elements;
  do {
    const int n = heap_[1];
    heap_[1] = heap_[heapLength_--];
    downHeap(1);
    const int m = heap_[1];
    heap_[--heapMax_] = n;
    heap_[--heapMax_] = m;
    tree[node].freq = static_cast<std::uint16_t>(tree[n].freq + tree[m].freq);
    depth_[node] = static_cast<std::uint8_t>(std::max(depth_[n], depth_[m]) + 1);
    tree[n].dad = tree[m].dad = static_cast<std::uint16_t>(node);
    heap_[1] = node++;
    downHeap(1);
  } while (heapLength_ >= 2);
  heap_[--heapMax_] = heap_[1];

  // The lengths: each node one deeper than its parent, cut at the limit and the counts mended.
  for (auto& c : bitLengthCount_) c = 0;
  tree[heap_[heapMax_]].dad = 0;
  int overflow = 0;
  int h = heapMax_ + 1;
  for (; h < kHeapSize; ++h) {
    const int n = heap_[h];
    int bits = tree[tree[n].dad].dad + 1;
    if (bits > maxLength) bits = maxLength, ++overflow;
    tree[n].dad = static_cast<std::uint16_t>(bits);
    if (n > maxCode) continue;
    ++bitLengthCount_[bits];
    const int extra = n >= extraBase ? extraBits[n - extraBase] : 0;
    const std::uint64_t f = tree[n].freq;
    optimalLength_ += f * static_cast<unsigned>(bits + extra);
    if (staticTree) staticLength_ += f * static_cast<unsigned>(staticTree[n].dad + extra);
  }
  if (overflow != 0) {
    do {
      int bits = maxLength - 1;
      while (bitLengthCount_[bits] == 0) --bits;
      --bitLengthCount_[bits];
      bitLengthCount_[bits + 1] = static_cast<std::uint16_t>(bitLengthCount_[bits + 1] + 2);
      --bitLengthCount_[maxLength];
      overflow -= 2;
    } while (overflow > 0);
    for (int bits = maxLength; bits != 0; --bits) {
      int n = bitLengthCount_[bits];
      while (n != 0) {
        const int m = heap_[--h];
        if (m > maxCode) continue;
        if (tree[m].dad != static_cast<unsigned>(bits)) {
          optimalLength_ += (static_cast<std::uint64_t>(bits) - tree[m].dad) * tree[m].freq;
          tree[m].dad = static_cast<std::uint16_t>(bits);
        }
        --n;
      }
    }
  }
  makeCodesOf(tree, used.codes.data(), used.count, bitLengthCount_);
}

// zlib's `scan_tree`: the frequencies of the code lengths' codes, runs of a length sent as
// repeats.
void RunDeflater::scanTree(const Node* tree, int maxCode, const CodesInUse& used) {
  forEachLengthPiece(tree, used.codes.data(), used.count, maxCode,
                     [&](int length, int count, bool repeated, int previous) {
                       if (!repeated) {
                         bitLengths_[length].freq =
                             static_cast<std::uint16_t>(bitLengths_[length].freq + count);
                       } else if (length != 0) {
                         if (length != previous) ++bitLengths_[length].freq;
                         ++bitLengths_[16].freq;
                       } else if (count <= 10) {
                         ++bitLengths_[17].freq;
                       } else {
                         ++bitLengths_[18].freq;
                       }
                     });
}

int RunDeflater::buildBitLengthTree() {
  scanTree(literals_, literalMaxCode_, literalsUsed_);
  scanTree(distances_, distanceMaxCode_, distancesUsed_);
  bitLengthsUsed_.count = codesInUse(bitLengths_, kBitLengthCodes, bitLengthsUsed_.codes.data());
  buildTree(bitLengths_, nullptr, kExtraBitLengthBits, 0, kBitLengthCodes, kMaxBitLengthBits,
            bitLengthMaxCode_, bitLengthsUsed_);
  int maxIndex = kBitLengthCodes - 1;
  for (; maxIndex >= 3; --maxIndex)
    if (bitLengths_[kBitLengthOrder[maxIndex]].dad != 0) break;
  optimalLength_ += 3 * (static_cast<std::uint64_t>(maxIndex) + 1) + 5 + 5 + 4;
  return maxIndex;
}

void RunDeflater::sendTree(const Node* tree, int maxCode, const CodesInUse& used) {
  const auto send = [&](int code) { putBits(bitLengths_[code].freq, bitLengths_[code].dad); };
  forEachLengthPiece(tree, used.codes.data(), used.count, maxCode,
                     [&](int length, int count, bool repeated, int previous) {
                       if (!repeated) {
                         do send(length);
                         while (--count != 0);
                       } else if (length != 0) {
                         if (length != previous) {
                           send(length);
                           --count;
                         }
                         send(16);
                         putBits(static_cast<std::uint32_t>(count - 3), 2);
                       } else if (count <= 10) {
                         send(17);
                         putBits(static_cast<std::uint32_t>(count - 3), 3);
                       } else {
                         send(18);
                         putBits(static_cast<std::uint32_t>(count - 11), 7);
                       }
                     });
}

void RunDeflater::sendAllTrees(int lcodes, int dcodes, int blcodes) {
  putBits(static_cast<std::uint32_t>(lcodes - 257), 5);
  putBits(static_cast<std::uint32_t>(dcodes - 1), 5);
  putBits(static_cast<std::uint32_t>(blcodes - 4), 4);
  for (int rank = 0; rank < blcodes; ++rank) putBits(bitLengths_[kBitLengthOrder[rank]].dad, 3);
  sendTree(literals_, lcodes - 1, literalsUsed_);
  sendTree(distances_, dcodes - 1, distancesUsed_);
}

void RunDeflater::compressBlock(const Node* literalTree, const Node* distanceTree) {
  const Tables& t = tables();
  // The block's bits go straight into room made for all of them at once, at most 35 bits a
  // symbol (a length's code, its extra bits and the distance's code) and the end's code, four
  // bytes at a time as putBits writes them: the buffer's size is not checked and the bits are
  // not stored back to the deflater for every symbol.
  const std::size_t used = out_->size();
  out_->resize(used + (symbolCount_ * 35 + 15) / 8 + 8);
  std::uint8_t* at = out_->data() + used;
  std::uint64_t bits = bits_;
  int bitCount = bitCount_;
  const auto put = [&](std::uint32_t value, int count) {
    bits |= static_cast<std::uint64_t>(value) << bitCount;
    bitCount += count;
    if (bitCount >= 32) {
      const auto word = static_cast<std::uint32_t>(bits);
      std::memcpy(at, &word, 4);
      at += 4;
      bits >>= 32;
      bitCount -= 32;
    }
  };
  // A longest run, most of a picture's background, is its length's code (no extra bits) and
  // the distance's, sent as one.
  const Node& longest = literalTree[t.lengthCode[kMaxMatch - kMinMatch] + 257];
  const std::uint32_t longestBits = longest.freq | static_cast<std::uint32_t>(distanceTree[0].freq)
                                                       << longest.dad;
  const int longestLength = longest.dad + distanceTree[0].dad;
  // Longest runs in a row, a line's background, as many at once as 32 bits hold.
  const int runsAtOnce = std::max(1, 32 / longestLength);
  std::uint32_t runsBits = 0;
  for (int k = 0; k < runsAtOnce; ++k) runsBits |= longestBits << (k * longestLength);
  for (std::size_t k = 0; k < entryCount_; ++k) {
    const std::uint16_t symbol = entries_[k];
    if (symbol >= kLongestRunsEntry) {
      int runs = symbol - kLongestRunsEntry;
      for (; runs >= runsAtOnce; runs -= runsAtOnce) put(runsBits, runsAtOnce * longestLength);
      if (runs > 0) put(runsBits & lowBits(runs * longestLength), runs * longestLength);
      continue;
    }
    if (symbol < 256) {
      put(literalTree[symbol].freq, literalTree[symbol].dad);
      continue;
    }
    if (symbol == kLongestRunSymbol) {
      put(longestBits, longestLength);
      continue;
    }
    const unsigned length = symbol - 256u;
    const unsigned code = t.lengthCode[length];
    put(literalTree[code + 257].freq, literalTree[code + 257].dad);
    if (const int extra = kExtraLengthBits[code])
      put(length - static_cast<unsigned>(t.baseLength[code]), extra);
    put(distanceTree[0].freq, distanceTree[0].dad);
  }
  put(literalTree[kEndBlock].freq, literalTree[kEndBlock].dad);
  out_->resize(static_cast<std::size_t>(at - out_->data()));
  bits_ = bits;
  bitCount_ = bitCount;
}

}  // namespace kx::gfx
