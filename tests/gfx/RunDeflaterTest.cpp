// The run deflater must give zlib's own bytes for its run strategy, call for call: a PNG saved
// before and after it is the same file. zlib, set up as the picture save set it up before, is
// the reference.
#include <gtest/gtest.h>
#include <zlib.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/gfx/RawBytes.h"
#include "platform/gfx/RunDeflater.h"

using namespace kx::gfx;

namespace {

using Flush = RunDeflater::Flush;

// zlib's run search over the same calls: what the save ran before.
class ZlibRuns {
 public:
  ZlibRuns() { deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 5, Z_RLE); }
  ~ZlibRuns() { deflateEnd(&z_); }
  void start() { deflateReset(&z_); }
  void compress(const std::uint8_t* bytes, std::size_t count, Flush flush,
                std::vector<std::uint8_t>& out) {
    z_.next_in = const_cast<std::uint8_t*>(bytes);
    z_.avail_in = static_cast<uInt>(count);
    run(flush == Flush::kFinish ? Z_FINISH : flush == Flush::kNone ? Z_NO_FLUSH : Z_BLOCK, out);
  }
  void alignToByte(std::vector<std::uint8_t>& out) {
    int bits = 0;
    deflatePending(&z_, nullptr, &bits);
    if (bits % 8 == 0) return;
    if (bits % 2 == 1) return run(Z_SYNC_FLUSH, out);
    while (bits % 8 != 0) {
      deflatePrime(&z_, 10, 2);
      deflatePending(&z_, nullptr, &bits);
    }
    run(Z_BLOCK, out);
  }

 private:
  void run(int flush, std::vector<std::uint8_t>& out) {
    for (;;) {
      std::uint8_t room[1 << 16];
      z_.next_out = room;
      z_.avail_out = sizeof room;
      const int result = deflate(&z_, flush);
      out.insert(out.end(), room, room + (sizeof room - z_.avail_out));
      if (flush == Z_FINISH ? result == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out != 0)
        return;
    }
  }
  z_stream z_{};
};

// zlib and the run deflater each given the same input, from the start of a stream.
struct BothDeflaters {
  BothDeflaters() {
    zlib.start();
    runs.start();
  }
  void compress(const std::uint8_t* data, std::size_t count, Flush flush) {
    zlib.compress(data, count, flush, expected);
    runs.compress(data, count, flush, got);
  }
  void compress(const std::uint8_t* data, std::size_t count, Flush flush,
                const RunDeflaterSameBytes& same) {
    zlib.compress(data, count, flush, expected);
    runs.compress(data, count, flush, got, same);
  }
  std::vector<std::uint8_t> gotBytes() const { return {got.begin(), got.end()}; }

  ZlibRuns zlib;
  RunDeflater runs;
  std::vector<std::uint8_t> expected;
  RawBytes got;
};

std::uint32_t nextRandom(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Rows as the save filters them: a filter byte, then background broken by strokes of a few
// colours (or, for `busy`, random bytes here and there).
std::vector<std::uint8_t> pictureRows(std::uint32_t seed, std::size_t rows, std::size_t rowBytes,
                                      int strokes, bool busy) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t y = 0; y < rows; ++y) {
    bytes.push_back(static_cast<std::uint8_t>(nextRandom(seed) % 3));
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int s = 0; s < strokes; ++s) {
      const std::size_t at = nextRandom(seed) % rowBytes;
      const std::size_t length = 1 + nextRandom(seed) % (busy ? 40 : 600);
      const auto value = static_cast<std::uint8_t>(nextRandom(seed));
      for (std::size_t i = at; i < std::min(rowBytes, at + length); ++i)
        row[i] = busy ? static_cast<std::uint8_t>(nextRandom(seed) % 7 * 37) : value;
    }
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

// Runs of every length up to 300 of random values, a literal or two between: every length
// code, codes of their own for most blocks.
std::vector<std::uint8_t> mixedRuns(std::uint32_t seed, std::size_t size) {
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < size) {
    const auto value = static_cast<std::uint8_t>(nextRandom(seed) % 20);
    bytes.insert(bytes.end(), 1 + nextRandom(seed) % 300, value);
    for (std::uint32_t k = nextRandom(seed) % 3; k > 0; --k)
      bytes.push_back(static_cast<std::uint8_t>(nextRandom(seed)));
  }
  bytes.resize(size);
  return bytes;
}

// Literals whose counts grow as Fibonacci's numbers: code lengths far apart, the lengths' own
// code cut at its limit of seven bits.
std::vector<std::uint8_t> skewedLiterals(std::uint32_t seed, std::size_t size) {
  std::vector<std::uint8_t> pool;
  std::size_t a = 1, b = 1;
  for (int symbol = 0; symbol < 16; ++symbol) {
    pool.insert(pool.end(), a, static_cast<std::uint8_t>(symbol * 13 + 1));
    const std::size_t c = a + b;
    a = b;
    b = c;
  }
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) byte = pool[nextRandom(seed) % pool.size()];
  return bytes;
}

std::vector<std::uint8_t> noise(std::uint32_t seed, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(nextRandom(seed));
  return bytes;
}

// One stream of pieces as the save gives them: `pieceBytes` at a time, each flushed with
// `flush` (aligned after a block end), the last finishing the stream; an empty last piece
// where asked. Both compressors' bytes are compared.
void expectSameBytes(const std::vector<std::uint8_t>& input, std::size_t pieceBytes, Flush flush,
                     bool emptyLast) {
  ZlibRuns zlib;
  RunDeflater runs;
  std::vector<std::uint8_t> expected;
  RawBytes got;
  for (int stream = 0; stream < 2; ++stream) {  // a second stream: nothing left over
    zlib.start();
    runs.start();
    for (std::size_t at = 0; at < input.size() || (at == 0 && input.empty());) {
      const std::size_t count = std::min(pieceBytes, input.size() - at);
      const bool last = at + count == input.size() && !emptyLast;
      const Flush f = last ? Flush::kFinish : flush;
      zlib.compress(input.data() + at, count, f, expected);
      runs.compress(input.data() + at, count, f, got);
      if (f == Flush::kBlock) {
        zlib.alignToByte(expected);
        runs.alignToByte(got);
      }
      at += count;
      if (count == 0) break;
    }
    if (emptyLast) {
      zlib.compress(nullptr, 0, Flush::kFinish, expected);
      runs.compress(nullptr, 0, Flush::kFinish, got);
    }
    // The checksum summed symbol by symbol is zlib's of the bytes.
    ASSERT_EQ(runs.checksum(), adler32(1, input.data(), static_cast<uInt>(input.size())))
        << "stream " << stream;
  }
  ASSERT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), expected);
}

}  // namespace

// Lengths around each edge zlib decides at: the first byte (never a run), the shortest run,
// its longest (258) and the look-ahead it keeps (262), a block of 2,047 symbols, the window
// sliding past 65,274 bytes (a block slid out is never stored); in one call, in pieces that run
// on, in pieces whose blocks each end on a byte, and ended by an empty piece.
TEST(RunDeflater, GivesZlibsBytesForEveryKindOfInputAndFlush) {
  struct Input {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Input> inputs = {
      {"empty", {}},
      {"one byte", {7}},
      {"three", {7, 7, 7}},
      {"four", {7, 7, 7, 7}},
      {"zeros 258", std::vector<std::uint8_t>(258)},
      {"zeros 259", std::vector<std::uint8_t>(259)},
      {"zeros 262", std::vector<std::uint8_t>(262)},
      {"zeros 263", std::vector<std::uint8_t>(263)},
      {"zeros 200000", std::vector<std::uint8_t>(200000)},
      {"background picture", pictureRows(1, 300, 3504, 1, false)},
      {"stroked picture", pictureRows(2, 200, 3504, 12, false)},
      {"busy picture", pictureRows(3, 60, 3504, 30, true)},
      {"mixed runs", mixedRuns(4, 150000)},
      {"skewed literals", skewedLiterals(5, 30000)},
      {"noise", noise(6, 140000)},
      // Pieces of one line's size, each a block where they end one, the same counts again and
      // again, between them other counts (a stored block, a block of one byte's runs).
      {"pieces repeating",
       [] {
         const std::vector<std::uint8_t> line = pictureRows(9, 1, 3504, 2, false),
                                         stored = noise(10, 3505), zeros(3505, 0);
         std::vector<std::uint8_t> bytes;
         for (const auto* piece : {&line, &line, &line, &stored, &line, &zeros, &zeros, &line})
           bytes.insert(bytes.end(), piece->begin(), piece->end());
         return bytes;
       }()},
      {"noise in runs",
       [] {
         std::vector<std::uint8_t> bytes = mixedRuns(7, 70000);
         const std::vector<std::uint8_t> more = noise(8, 80000);
         bytes.insert(bytes.end(), more.begin(), more.end());
         return bytes;
       }()},
  };
  for (const Input& input : inputs) {
    for (const std::size_t piece :
         {std::size_t{1} << 30, std::size_t{65000}, std::size_t{3505}, std::size_t{97}}) {
      if (piece < 1000 && input.bytes.size() > 20000) continue;
      for (const Flush flush : {Flush::kNone, Flush::kBlock}) {
        for (const bool emptyLast : {false, true}) {
          SCOPED_TRACE(testing::Message() << input.name << ", pieces of " << piece << ", "
                                          << (flush == Flush::kNone ? "running on" : "blocks")
                                          << (emptyLast ? ", empty last" : ""));
          expectSameBytes(input.bytes, piece, flush, emptyLast);
        }
      }
    }
  }
}

// Blocks whose counts come back after others: each block's codes must be those its own counts
// build, whether they were built for an earlier block of the same counts, for one whose counts
// differ by one, or for none kept (a block counting too many codes, a build pushed out of the
// deflater's table by later ones).
TEST(RunDeflater, BlocksOfCountsSeenBeforeGiveZlibsBytes) {
  // `distinct` byte values, each `each` times, taken in turn (no byte repeats the one before),
  // in reverse order where asked: the same counts, other bytes. `moved`: the last turn's second
  // byte the first's, one count moved to another code. A run of `run` zeros first.
  struct Block {
    std::uint8_t base;
    int distinct, each;
    bool reversed = false, moved = false;
    int run = 0;
  };
  const auto bytesOf = [](const Block& block) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(block.run), 0);
    const auto value = [&](int k) {
      return static_cast<std::uint8_t>(block.base +
                                       3 * (block.reversed ? block.distinct - 1 - k : k));
    };
    for (int e = 0; e < block.each; ++e)
      for (int k = 0; k < block.distinct; ++k)
        bytes.push_back(value(block.moved && e + 1 == block.each && k == 1 ? 0 : k));
    return bytes;
  };
  const Block a{10, 12, 5}, b{40, 20, 3}, c{1, 1, 1, false, false, 3000};
  const Block many{0, 80, 2};  // more codes than a kept build holds
  std::vector<std::pair<std::string, std::vector<Block>>> cases = {
      {"the same counts after another block", {a, b, a, b, a}},
      {"the same counts, the bytes reversed",
       {a, Block{10, 12, 5, true}, b, Block{10, 12, 5, true}}},
      {"one count moved", {a, Block{10, 12, 5, false, true}, a}},
      {"the same counts of other codes", {a, Block{11, 12, 5}, a}},
      {"one byte's runs, a forced code", {c, a, c, c}},
      {"too many codes to keep", {many, a, many, a}},
  };
  std::vector<Block> pushedOut = {a};
  for (int k = 0; k < 20; ++k)
    pushedOut.push_back(Block{static_cast<std::uint8_t>(k), 6 + k % 5, 4});
  pushedOut.push_back(a);
  cases.emplace_back("a build pushed out by twenty others", pushedOut);
  for (const auto& [name, blocks] : cases) {
    SCOPED_TRACE(name);
    BothDeflaters both;
    std::vector<std::uint8_t> all;
    for (const Block& block : blocks) {
      const std::vector<std::uint8_t> bytes = bytesOf(block);
      both.compress(bytes.data(), bytes.size(), Flush::kBlock);
      all.insert(all.end(), bytes.begin(), bytes.end());
    }
    both.compress(nullptr, 0, Flush::kFinish);
    EXPECT_EQ(both.gotBytes(), both.expected);
    EXPECT_EQ(both.runs.checksum(), adler32(1, all.data(), static_cast<uInt>(all.size())));
  }
}

// Many small random mixes of runs, strokes and noise, pieced at random: whatever the counts of
// each code, the trees and their ties come out as zlib's.
TEST(RunDeflater, GivesZlibsBytesForRandomMixes) {
  std::uint32_t seed = 99;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> bytes;
    for (int part = 0; part < 4; ++part) {
      const std::size_t size = nextRandom(seed) % 9000;
      const std::uint32_t partSeed = nextRandom(seed);
      switch (nextRandom(seed) % 4) {
        case 0:
          bytes.resize(bytes.size() + size, static_cast<std::uint8_t>(partSeed));
          break;
        case 1: {
          const auto more = mixedRuns(partSeed, size);
          bytes.insert(bytes.end(), more.begin(), more.end());
          break;
        }
        case 2: {
          const auto more = skewedLiterals(partSeed, size);
          bytes.insert(bytes.end(), more.begin(), more.end());
          break;
        }
        default: {
          const auto more = noise(partSeed, size / 8);
          bytes.insert(bytes.end(), more.begin(), more.end());
        }
      }
    }
    const std::size_t piece = 1 + nextRandom(seed) % 20000;
    SCOPED_TRACE(testing::Message() << "round " << round);
    expectSameBytes(bytes, piece, nextRandom(seed) % 2 ? Flush::kNone : Flush::kBlock,
                    nextRandom(seed) % 2);
    if (HasFatalFailure()) return;
  }
}

// Stretches of a call's input told to be one byte repeated change no byte of the output: lines
// as the save gives them, a call each (a filter byte, then one value broken by a few bytes),
// each told its stretches whole or cut short at either end, or none, with stretches of every
// length around a longest run (258) and ending where the input does; pieces ended by an empty
// call, as blocks or as the stream's end.
TEST(RunDeflater, StretchesToldChangeNoByte) {
  std::uint32_t seed = 41;
  for (int round = 0; round < 200; ++round) {
    BothDeflaters both;
    const int lines = 1 + static_cast<int>(nextRandom(seed) % 40);
    std::uint32_t checksum = 1;
    for (int l = 0; l < lines; ++l) {
      // A filter byte, then stretches of one value (0 or 255, each its own), each some longest
      // runs long give or take two bytes (or short), with a few other bytes between them.
      std::vector<std::uint8_t> line = {static_cast<std::uint8_t>(nextRandom(seed) % 3)};
      for (std::uint32_t k = 1 + nextRandom(seed) % 3; k > 0; --k) {
        const auto value = static_cast<std::uint8_t>(nextRandom(seed) % 3 == 0 ? 0 : 255);
        const std::size_t runs = nextRandom(seed) % 4;
        const std::size_t stretch =
            runs == 0 ? 1 + nextRandom(seed) % 5 : runs * 258 + nextRandom(seed) % 5 - 2;
        line.insert(line.end(), stretch, value);
        for (std::uint32_t b = nextRandom(seed) % 3; b > 0; --b)
          line.push_back(static_cast<std::uint8_t>(nextRandom(seed)));
      }
      const std::size_t length = line.size();
      // The line's longest stretches of one byte, two of them told, each as it is or cut.
      std::vector<std::pair<std::size_t, std::size_t>> stretches;
      for (std::size_t from = 0; from < length;) {
        std::size_t to = from + 1;
        while (to < length && line[to] == line[from]) ++to;
        if (to - from >= 3) stretches.emplace_back(from, to);
        from = to;
      }
      RunDeflaterSameBytes same;
      for (const auto& [from, to] : stretches) {
        if (nextRandom(seed) % 4 == 0) continue;
        const std::size_t cut = to - from;
        const std::size_t head = nextRandom(seed) % 2 ? nextRandom(seed) % cut : 0;
        const std::size_t tail = nextRandom(seed) % 2 ? nextRandom(seed) % (cut - head) : 0;
        // Or told as two stretches with bytes of the same value between them, measured.
        const std::size_t told = cut - head - tail;
        if (told > 8 && nextRandom(seed) % 3 == 0) {
          const std::size_t gap = 1 + nextRandom(seed) % 4;
          const std::size_t split = from + head + nextRandom(seed) % (told - gap);
          same.add(from + head, split);
          same.add(split + gap, to - tail);
          continue;
        }
        same.add(from + head, to - tail);
      }
      both.compress(line.data(), line.size(), Flush::kNone, same);
      checksum = static_cast<std::uint32_t>(
          adler32(checksum, line.data(), static_cast<uInt>(line.size())));
    }
    const Flush end = nextRandom(seed) % 2 ? Flush::kBlock : Flush::kFinish;
    both.compress(nullptr, 0, end);
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_EQ(both.gotBytes(), both.expected);
    ASSERT_EQ(both.runs.checksum(), checksum);
  }
}

// A stretch long enough that its longest runs fill blocks, told or measured: the runs counted at
// once must end each block at 2,047 symbols as zlib does, after literals that leave a block nearly
// full or just full, with the stretch in one call or in lines, and a literal's code of each length
// around the runs' (whose bits go several at once).
TEST(RunDeflater, LongStretchesFillBlocksAsZlibDoes) {
  struct Case {
    std::size_t literals, stretch, callBytes;
  };
  for (const Case& c : {Case{0, 258 * 5000 + 7, 0}, Case{2046, 258 * 10, 0},
                        Case{2045, 258 * 3 + 1, 0}, Case{2047, 258 * 2100, 3505},
                        Case{1000, 258 * 4094 + 258, 3505}, Case{300, 258 * 60 + 100, 701}}) {
    std::uint32_t seed = 5;
    std::vector<std::uint8_t> input;
    for (std::size_t k = 0; k < c.literals; ++k)
      input.push_back(static_cast<std::uint8_t>(1 + nextRandom(seed) % 200));
    const std::size_t stretchFrom = input.size();
    input.insert(input.end(), c.stretch, 0);
    // Input goes on past the stretch: its end, not the look-ahead's, ends its runs.
    for (int k = 0; k < 600; ++k) input.push_back(static_cast<std::uint8_t>(k % 3 == 0 ? 9 : 0));
    const std::size_t step = c.callBytes == 0 ? input.size() : c.callBytes;
    for (const bool told : {true, false}) {
      for (const Flush end : {Flush::kBlock, Flush::kFinish}) {
        BothDeflaters both;
        for (std::size_t at = 0; at < input.size(); at += step) {
          const std::size_t count = std::min(step, input.size() - at);
          RunDeflaterSameBytes same;
          const std::size_t from = std::max(stretchFrom, at), to = stretchFrom + c.stretch;
          if (told && from < to && from < at + count)
            same.add(from - at, std::min(to, at + count) - at);
          both.compress(input.data() + at, count, Flush::kNone, same);
        }
        both.compress(nullptr, 0, end);
        SCOPED_TRACE(testing::Message() << c.literals << " literals, a stretch of " << c.stretch
                                        << (told ? " told" : " measured"));
        ASSERT_EQ(both.gotBytes(), both.expected);
        ASSERT_EQ(both.runs.checksum(), adler32(1, input.data(), static_cast<uInt>(input.size())));
      }
    }
  }
}

// A stream left in the middle of a block (a piece found detailed on the way) and one that ended
// with its block: the next stream's bytes are a fresh deflater's either way.
TEST(RunDeflater, StartsAfreshAfterAStreamLeftInABlock) {
  const std::vector<std::uint8_t> first = mixedRuns(11, 9000),
                                  next = pictureRows(12, 4, 3504, 3, false);
  for (const bool leftInBlock : {true, false}) {
    RunDeflater runs;
    RawBytes ignored;
    runs.start();
    runs.compress(first.data(), first.size(), leftInBlock ? Flush::kNone : Flush::kFinish, ignored);
    runs.start();
    RawBytes got;
    runs.compress(next.data(), next.size(), Flush::kFinish, got);
    ZlibRuns zlib;
    zlib.start();
    std::vector<std::uint8_t> expected;
    zlib.compress(next.data(), next.size(), Flush::kFinish, expected);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), expected)
        << (leftInBlock ? "left in a block" : "ended");
  }
}

namespace {

// A PNG line as the save gives it for a row blank but for a few strokes: its filter's byte, then
// the background's byte outside the strokes (zeros by Up and Sub, the blank pixel's byte by
// None), each stroke's bytes over it; told, as the save tells it, the background before the
// first stroke and after the last.
// A row of 1168 pixels of three bytes.
constexpr std::size_t kRow = 3504;

struct SparseLine {
  std::vector<std::uint8_t> bytes;
  RunDeflaterSameBytes same;
};

struct Stroke {
  std::size_t at, length;  // bytes of the row, after the filter's byte
  std::uint8_t value;
  bool varied = false;  // its bytes each different, as a colour's channels may be
};

SparseLine sparseLine(std::uint8_t filter, std::uint8_t background, std::size_t rowBytes,
                      const std::vector<Stroke>& strokes) {
  SparseLine line;
  line.bytes.assign(1 + rowBytes, background);
  line.bytes[0] = filter;
  std::size_t first = rowBytes, end = 0;
  for (const Stroke& s : strokes) {
    for (std::size_t k = 0; k < s.length && s.at + k < rowBytes; ++k)
      line.bytes[1 + s.at + k] = static_cast<std::uint8_t>(s.varied ? s.value + 7 * k : s.value);
    first = std::min(first, s.at);
    end = std::max(end, std::min(rowBytes, s.at + s.length));
  }
  if (strokes.empty()) {
    line.same.add(1, 1 + rowBytes);
  } else {
    line.same.add(1, 1 + first);
    line.same.add(1 + end, 1 + rowBytes);
  }
  return line;
}

// The lines given to the deflater told (their symbols worked out from their runs) and not told
// (found byte by byte), and to zlib, each a call, the piece ended by a block or the stream's end:
// all three the same bytes, the checksums zlib's.
void expectToldLinesAsFound(const std::vector<SparseLine>& lines) {
  for (const Flush end : {Flush::kBlock, Flush::kFinish}) {
    BothDeflaters told;
    RunDeflater found;
    RawBytes foundBytes;
    found.start();
    std::uint32_t checksum = 1;
    for (const SparseLine& line : lines) {
      told.compress(line.bytes.data(), line.bytes.size(), Flush::kNone, line.same);
      found.compress(line.bytes.data(), line.bytes.size(), Flush::kNone, foundBytes);
      checksum = static_cast<std::uint32_t>(
          adler32(checksum, line.bytes.data(), static_cast<uInt>(line.bytes.size())));
    }
    told.compress(nullptr, 0, end);
    found.compress(nullptr, 0, end, foundBytes);
    SCOPED_TRACE(end == Flush::kBlock ? "ended by a block" : "ended with the stream");
    ASSERT_EQ(told.gotBytes(), told.expected);
    ASSERT_EQ(std::vector<std::uint8_t>(foundBytes.begin(), foundBytes.end()), told.expected);
    ASSERT_EQ(told.runs.checksum(), checksum);
    ASSERT_EQ(found.checksum(), checksum);
  }
}

}  // namespace

// Lines blank but for a stroke, told, give the bytes of the same lines found byte by byte: a
// stroke at the row's start or end (the look-ahead left for the next line holding it), of one
// pixel, several strokes (the background between them not told), a line the same as the one
// before, strokes of the background's own byte or running on from the one before, the block's
// 2,047 symbols ending inside a line or inside its longest runs, the stream at its first line, a
// piece that passes zlib's window (it slides), lines longer than the window, and None lines on
// white or black.
TEST(RunDeflater, ToldSparseLinesGiveTheBytesFound) {
  const auto up = [](std::vector<Stroke> strokes, std::size_t row = kRow) {
    return sparseLine(2, 0, row, strokes);
  };
  const auto pixel = [](std::size_t x, std::uint8_t value) { return Stroke{3 * x, 3, value}; };
  // A thin line's rows by Up: its new pixel and, one to its left, the pixel it left (the
  // difference of 0 and 255 is 1).
  const auto diagonal = [&](std::size_t rows, std::size_t from, std::size_t step) {
    std::vector<SparseLine> lines;
    for (std::size_t y = 0; y < rows; ++y) {
      const std::size_t x = (from + step * y) % 1167;
      lines.push_back(up({pixel(x, 1), pixel(x + 1, 255)}));
    }
    return lines;
  };
  struct Case {
    std::string name;
    std::vector<SparseLine> lines;
  };
  std::vector<Case> cases = {
      {"a stroke at the row's start", {up({pixel(0, 255)}), up({pixel(0, 1)}), up({})}},
      {"a stroke at the row's end",
       {up({pixel(1167, 255)}), up({pixel(1167, 1)}), up({pixel(1100, 255)})}},
      {"a stroke just inside a longest run of either end",
       {up({pixel(86, 255)}), up({pixel(1081, 9)}), up({Stroke{257, 1, 5}}),
        up({Stroke{3504 - 259, 2, 5}})}},
      {"one pixel's byte", {up({Stroke{1000, 1, 255}}), up({Stroke{1001, 1, 1}})}},
      {"several strokes",
       {up({pixel(10, 255), pixel(30, 1), pixel(600, 255)}),
        up({Stroke{100, 40, 3, true}, pixel(90, 7), pixel(1000, 1), pixel(1160, 255)})}},
      {"a line the same as the one before",
       {up({pixel(500, 255)}), up({pixel(500, 255)}), up({pixel(500, 255)})}},
      {"strokes of the background's byte, and of the filter's",
       {up({Stroke{30, 4, 0}}), up({Stroke{0, 2, 2}, Stroke{3000, 504, 2}}), up({})}},
      {"a stroke of 2 at the end, a line by Up after it",
       {up({Stroke{3500, 4, 2}}), up({pixel(3, 2)}), up({Stroke{3502, 2, 2}}),
        sparseLine(2, 0, kRow, {Stroke{3503, 1, 0}})}},
      {"a diagonal line's rows, blocks ending inside lines", diagonal(300, 5, 3)},
      {"a piece past zlib's window", diagonal(25, 900, 11)},
      {"lines longer than the window", {up({pixel(10, 255)}, 70000), up({pixel(23000, 1)}, 70000)}},
      {"longest runs filling a block",
       [&] {
         std::vector<SparseLine> lines = diagonal(70, 3, 17);
         lines.push_back(up({}, 258 * 2100));
         lines.push_back(up({pixel(7, 255)}, 258 * 300));
         return lines;
       }()},
      {"a stream's first line by None on black, its filter's byte the background's",
       {sparseLine(0, 0, kRow, {pixel(5, 255)}), up({pixel(5, 1)})}},
      {"None lines on white",
       {sparseLine(0, 255, kRow, {pixel(400, 0)}), sparseLine(0, 255, kRow, {pixel(401, 0)}),
        sparseLine(1, 0, kRow, {Stroke{1203, 3, 1}, Stroke{1206, 3, 255}}),
        sparseLine(0, 255, kRow, {})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectToldLinesAsFound(c.lines);
    if (HasFatalFailure()) return;
  }
}

// Random sparse lines, told as the save tells them or with their stretches cut short at either
// end: whatever the strokes, their places and values, the told lines' bytes are those found.
// The rounds' seed is gtest's (--gtest_random_seed=N), so that a longer search runs the test
// with seed after seed.
TEST(RunDeflater, RandomToldSparseLinesGiveTheBytesFound) {
  std::uint32_t seed = 77u + static_cast<std::uint32_t>(testing::GTEST_FLAG(random_seed));
  for (int round = 0; round < 150; ++round) {
    const std::size_t bytesPerPixel = nextRandom(seed) % 2 ? 3 : 4;
    const std::size_t rowBytes = bytesPerPixel * (1 + nextRandom(seed) % 1500);
    // By None, on white or on black; else by Up or Sub, on zeros.
    const bool byNone = nextRandom(seed) % 4 == 0;
    const std::uint8_t background = byNone && nextRandom(seed) % 2 ? 255 : 0;
    std::vector<SparseLine> lines(1 + nextRandom(seed) % 40);
    for (SparseLine& line : lines) {
      std::vector<Stroke> strokes(nextRandom(seed) % 4);
      for (Stroke& s : strokes) {
        s.at = bytesPerPixel * (nextRandom(seed) % (rowBytes / bytesPerPixel));
        s.length = bytesPerPixel * (1 + nextRandom(seed) % (nextRandom(seed) % 8 == 0 ? 60 : 3));
        const std::uint32_t pick = nextRandom(seed) % 6;
        s.value = pick == 0   ? 0
                  : pick == 1 ? 255
                  : pick == 2 ? 1
                  : pick == 3 ? 2
                              : static_cast<std::uint8_t>(nextRandom(seed));
        s.varied = nextRandom(seed) % 3 == 0;
      }
      const auto filter = static_cast<std::uint8_t>(byNone ? 0 : 1 + nextRandom(seed) % 2);
      line = sparseLine(filter, background, rowBytes, strokes);
      // Now and then told less than there is.
      if (nextRandom(seed) % 4 == 0 && line.same.count > 0) {
        auto& [from, to] = line.same.stretches[nextRandom(seed) % line.same.count];
        from += nextRandom(seed) % (to - from);
        to -= nextRandom(seed) % (to - from);
      }
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    expectToldLinesAsFound(lines);
    if (HasFatalFailure()) return;
  }
}
