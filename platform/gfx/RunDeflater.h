// Deflate by runs alone, giving the very bytes zlib 1.2's run strategy gives (`Z_RLE`, memory
// level 5, raw stream) for the same input and the same flushes, at a fraction of its work.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
#include "platform/gfx/RawBytes.h"

namespace kx::gfx {

// Why not zlib itself: its run search compares every input byte with the one before it and
// first copies each byte into its window, and on a drawing's picture, mostly background, that
// was the largest part of the save. Here a run is measured 32 bytes at a time (16 without AVX2) in
// the rows. What zlib decides is decided the same way: a run of three or more bytes equal to
// the one before them (at most 258) is a match at distance 1, anything else a literal; a block
// ends after 2,047 symbols or at a flush, and is written stored, with the fixed codes or with
// codes of its own, whichever zlib's own reckoning of their sizes picks, its codes built with
// zlib's ties. A stored block needs its bytes still in zlib's window, which slides by 32 KB
// once the stream passes 65,274 bytes in it: that slide is followed too, though a block worth
// storing is of literals, 2,047 bytes at most, and never reaches back past a slide.
//
// Bytes differing from zlib's would be a different (still valid) file for the same picture;
// the tests compare the two over pictures' rows, random bytes and every kind of flush.
// A node of a code tree as zlib keeps it: a frequency that becomes the code, a parent that
// becomes the length.
struct RunDeflateNode {
  std::uint16_t freq = 0;
  std::uint16_t dad = 0;
};

// Stretches of one call's input, [from, to) counted from its first byte, each known to be one
// byte repeated: a run inside one is not measured byte by byte (a filtered PNG line that is zeros
// but where its row changed). They change no byte of the output, only the work.
struct RunDeflaterSameBytes {
  std::array<std::pair<std::size_t, std::size_t>, 2> stretches{};
  int count = 0;

  void add(std::size_t from, std::size_t to) {
    if (from < to && count < static_cast<int>(stretches.size())) stretches[count++] = {from, to};
  }
  // Whether input bytes [from, to) lie in one stretch.
  bool cover(std::size_t from, std::size_t to) const { return endOfStretchFrom(from) >= to; }
  // The end of a stretch holding byte `from`, or `from` where none does.
  std::size_t endOfStretchFrom(std::size_t from) const {
    for (int k = 0; k < count; ++k)
      if (stretches[k].first <= from && from < stretches[k].second) return stretches[k].second;
    return from;
  }
};

// A run of one byte value in a deflater's input.
struct RunDeflaterByteRun {
  std::uint8_t value;
  std::uint32_t length;
};

class RunDeflater {
 public:
  enum class Flush { kNone, kBlock, kFinish };

  // Makes the room of the bytes kept between calls, on the thread that makes the deflater: a
  // save's helper thread that compresses with it then allocates nothing, and never starts a heap
  // of its own, whose first touch is a fresh huge page the system zeroes whole.
  RunDeflater();

  // A fresh stream, as zlib after `deflateReset`.
  void start();
  // Compresses `count` bytes and appends what is complete to `out`, as zlib's `deflate` with
  // the flush: `kNone` keeps up to 258 bytes for the next call, `kBlock` ends the block (the
  // stream goes on, up to seven bits held back), `kFinish` ends the stream on a byte.
  // `same` tells stretches of `bytes` known to be one byte repeated; it must be true. A call
  // without flush whose bytes outside the told stretches are few (a PNG line blank but for a
  // thin line's pixels) has its symbols worked out from its runs of one byte, the symbols and
  // block ends those the byte-by-byte search would find.
  void compress(const std::uint8_t* bytes, std::size_t count, Flush flush, RawBytes& out,
                const RunDeflaterSameBytes& same = {});
  // Ends the bits on a byte as empty blocks do: a stored one when the held bits are odd, else
  // as many empty blocks of the fixed codes as needed. Only after `kBlock`.
  void alignToByte(RawBytes& out);
  // zlib's Adler-32 checksum of the bytes compressed since `start`, summed symbol by symbol as
  // they are tallied (a run at once), so that a caller whose every byte goes through here need
  // not read them again for it: all of them once a call has flushed, those a call without flush
  // keeps for the next left out.
  std::uint32_t checksum() const;

 private:
  void fillWindow();
  // A line told to be stretches of one byte but for a few bytes, its symbols worked out from
  // its runs of one byte rather than found byte by byte; false, having changed nothing, where
  // it does not apply.
  bool compressToldLine(const std::uint8_t* bytes, std::size_t count,
                        const RunDeflaterSameBytes& same);
  // The look-ahead a told line left, as runs, for the next told line; none (-1) after any
  // other call, whose look-ahead is then measured in the kept bytes.
  static constexpr int kMostAheadRuns = 16;
  RunDeflaterByteRun aheadRuns_[kMostAheadRuns] = {};
  int aheadRunCount_ = -1;
  // After a told line whose block is too long to be stored, the bytes kept for the next call
  // are not copied: they are the byte before the look-ahead, `aheadPrevious_`, and its runs,
  // written out (`keepAheadAsBytes`) only for a call that reads them.
  bool keptAsRuns_ = false;
  std::uint8_t aheadPrevious_ = 0;
  void keepAheadAsBytes();
  void keepRunsAsBytes(std::uint8_t previous, const RunDeflaterByteRun* runs, int count,
                       std::int64_t firstLength);
  void tallyLiteral(std::uint8_t byte);
  void tallyRun(unsigned length, std::uint8_t value);
  void takeLongestRuns(std::int64_t stretchEnd, std::uint8_t value);
  void sumRun(std::uint64_t length, std::uint8_t value);
  void flushBlock(bool last);
  void putBits(std::uint32_t value, int count) {
    bits_ |= static_cast<std::uint64_t>(value) << bitCount_;
    bitCount_ += count;
    if (bitCount_ >= 32) putWord();
  }
  void putWord();
  void putWholeBytes();
  void padToByte();

  // The bytes of earlier calls that may be read again (the one before the next byte, a block
  // short enough to be stored), the first at `keptFrom_` in the stream, then the first bytes
  // of this call's input, so that a run reaching into it is measured in one place; this call's
  // input from `inputFrom_` on.
  std::vector<std::uint8_t> kept_;
  std::int64_t keptFrom_ = 0;
  const std::uint8_t* input_ = nullptr;
  std::int64_t inputFrom_ = 0, inputEnd_ = 0;
  const std::uint8_t* bytesAt(std::int64_t position) const;
  void keepForNextCall();
  // zlib's window as positions: where its start is in the stream (it slides), the next byte
  // to compress, the bytes read ahead of it, the start of the current block (negative once
  // slid out), and the input of this call not yet read into it.
  std::int64_t windowAt_ = 0;
  std::int64_t strstart_ = 0;
  std::int64_t lookahead_ = 0;
  std::int64_t blockStart_ = 0;
  std::size_t unread_ = 0;

  // The block's symbols: a literal as its byte, a run as 256 + its length less three, and runs
  // of the longest length in a row as one entry, 1024 + how many. `symbolCount_` counts them
  // as zlib does, one a run.
  std::uint16_t entries_[2047] = {};  // a block of memory level 5 at most
  std::size_t entryCount_ = 0, symbolCount_ = 0;
  using Node = RunDeflateNode;
  static constexpr int kLiteralCodes = 286, kDistanceCodes = 30, kBitLengthCodes = 19;
  // The codes of a tree that a block uses, ascending (those the tree build forced in too).
  struct CodesInUse {
    std::array<std::uint16_t, 286> codes{};
    int count = 0;
  };
  int buildCodes();
  // Over the codes in use `used` already holds, those whose count is not zero.
  void buildTree(Node* tree, const Node* staticTree, const int* extraBits, int extraBase,
                 int elements, int maxLength, int& maxCode, CodesInUse& used);
  int buildBitLengthTree();
  void scanTree(const Node* tree, int maxCode, const CodesInUse& used);
  void sendTree(const Node* tree, int maxCode, const CodesInUse& used);
  void sendAllTrees(int lcodes, int dcodes, int blcodes);
  void compressBlock(const Node* literalTree, const Node* distanceTree);
  void initBlock();
  void clearBlockCodes();
  void startBlock();
  Node literals_[2 * 286 + 1];
  Node distances_[2 * 30 + 1];
  Node bitLengths_[2 * 19 + 1];
  CodesInUse literalsUsed_, distancesUsed_, bitLengthsUsed_;
  int heap_[2 * 286 + 1] = {};
  std::uint8_t depth_[2 * 286 + 1] = {};
  int heapLength_ = 0, heapMax_ = 0;
  std::uint16_t bitLengthCount_[16] = {};
  std::uint64_t optimalLength_ = 0, staticLength_ = 0;
  int literalMaxCode_ = 0, distanceMaxCode_ = 0, bitLengthMaxCode_ = 0;
  // The codes of the last few blocks whose trees were built, each kept with the counts they were
  // built from: a block of the same counts (pieces of background, a line's rows crossing the
  // same bytes alike) takes them again, since the trees, their lengths and sizes follow from
  // the counts alone. A block is told by the codes it counts and their counts, a few dozen for a
  // block of a thin line's rows; a block counting more codes than an entry holds is built anew
  // each time. The table is filled in turn; its entries have no initial values, so that a page
  // of it is first touched by a build kept there.
  static constexpr int kKeptBuilds = 16;
  static constexpr int kMostKeptLiterals = 64, kMostKeptDistances = 4;
  struct KeptNode {
    std::uint16_t code, length;
  };
  struct KeptCodes {
    std::uint16_t symbols;  // the block's, a quick first test
    // The codes counted and their counts, ascending.
    std::uint8_t literalKeys, distanceKeys;
    std::uint16_t literalKeyCodes[kMostKeptLiterals], literalKeyCounts[kMostKeptLiterals];
    std::uint16_t distanceKeyCodes[kMostKeptDistances], distanceKeyCounts[kMostKeptDistances];
    // The codes in use after the build (a tree of one code forced a second in), and the code
    // and length of each, in the same order.
    std::uint8_t literalsUsed, distancesUsed, bitLengthsUsed;
    std::uint16_t literalCodes[kMostKeptLiterals + 2], distanceCodes[kMostKeptDistances + 2],
        bitLengthCodes[kBitLengthCodes];
    KeptNode literals[kMostKeptLiterals + 2], distances[kMostKeptDistances + 2],
        bitLengths[kBitLengthCodes];
    int literalMaxCode, distanceMaxCode, bitLengthMaxCode, maxBitLengthIndex;
    std::uint64_t optimalLength, staticLength;
  };
  KeptCodes keptBuilds_[kKeptBuilds];
  int keptBuildCount_ = 0, nextKeptBuild_ = 0;
  bool takeKeptCodes(int& maxBitLengthIndex);
  void keepBuiltCodes(KeptCodes& entry, int maxBitLengthIndex) const;

  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
  // The checksum's two sums, brought under its modulus at each block's start (sumRun).
  std::uint64_t sumA_ = 1, sumB_ = 0;
  RawBytes* out_ = nullptr;
};

}  // namespace kx::gfx
