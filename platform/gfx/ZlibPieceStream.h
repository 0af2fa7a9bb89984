// The zlib stream of a PNG's image data built from pieces of at most 64 KB (or one row, where a
// row is longer), each compressed by zlib on its own and joined to the next on a byte boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include "platform/gfx/RawBytes.h"
#include "platform/gfx/RunDeflater.h"

namespace kx::gfx {

// Why pieces: zlib keeps 32 KB of history and, every 32 KB of input, shifts its whole match
// table along with it, work for every byte compressed even when, as with runs, the table is
// never used; on a drawing's picture that shift was the largest single cost of the save. A piece
// that fits zlib's window never shifts. Each piece is a deflate block of its own (a few bytes
// of code tables), joined to the next on a byte boundary; the checksum (Adler32.h) runs over
// all of them. A piece that starts afresh depends on no other: pieces may be compressed on
// several threads, each with a compressor of its own, and give the same bytes.
//
// A piece whose rows have few run breaks (mostly background) is compressed by runs, with the
// bytes zlib's run search gives (RunDeflater.h); a detailed one (text, hatching) by zlib's full
// search at level 4, which finds the repeats between letters and pattern lines that runs miss.

// The stream's first two bytes: deflate with a 32 KB window, no dictionary, the check bits right.
inline constexpr std::uint8_t kZlibStreamHeader[2] = {0x78, 0x01};

// The most input a piece holds: zlib takes it in without shifting its window (twice 32 KB, less
// its look-ahead margin of 262 bytes), with room to spare.
inline constexpr std::size_t kZlibPieceBytes = 65000;

// Whether a piece of `bytes` with `runBreaks` in its rows is detailed.
bool isDetailedPiece(std::size_t runBreaks, std::size_t bytes);

// How many detailed pieces of `pieceBytes` the run breaks would make, were they gathered.
std::size_t detailedPiecesIn(std::size_t runBreaks, std::size_t pieceBytes);

class ZlibPieceCompressor {
 public:
  // `oneStream`: for a picture that is (nearly) all background, whose every piece would
  // compress to a few dozen bytes, so that a fresh deflate block per piece would add a third
  // to the file: plain pieces run on in one stream, as they would unsplit, and zlib shifts its
  // window as usual; such pieces must then be given to one compressor, in order. A detailed
  // piece still starts afresh.
  explicit ZlibPieceCompressor(bool oneStream);
  ~ZlibPieceCompressor();
  ZlibPieceCompressor(const ZlibPieceCompressor&) = delete;
  ZlibPieceCompressor& operator=(const ZlibPieceCompressor&) = delete;

  // The most output `compress` can append for a piece of `count` bytes.
  static std::size_t mostOutputOf(std::size_t count);

  // False once zlib has failed (no memory); nothing more is compressed.
  bool ok() const { return ok_; }

  // Compresses a piece and appends its deflate bytes to `out`; `last` ends the deflate stream
  // (the last piece may be empty). False when zlib fails.
  bool compress(const std::uint8_t* bytes, std::size_t count, bool detailed, bool last,
                RawBytes& out);

  // A piece that is not detailed given in parts, for a compressor of pieces that start afresh
  // (not in one stream): `startRuns`, `addRuns` for each part in order, then `endRuns`, which
  // appends the very bytes `compress` gives for the whole piece. `same` says which bytes of
  // the part are one byte repeated (RunDeflater.h).
  void startRuns() { runs_.start(); }
  void addRuns(const std::uint8_t* bytes, std::size_t count, RawBytes& out,
               const RunDeflaterSameBytes& same = {}) {
    runs_.compress(bytes, count, RunDeflater::Flush::kNone, out, same);
  }
  void endRuns(bool last, RawBytes& out);
  // The checksum of the piece given in parts, once `endRuns` has flushed it (RunDeflater.h).
  std::uint32_t runsChecksum() const { return runs_.checksum(); }

 private:
  bool deflateAll(int flush, RawBytes& out);
  bool alignToByte(RawBytes& out);

  struct Zlib;
  std::unique_ptr<Zlib> zlib_;
  RunDeflater runs_;  // the pieces of runs: zlib's run search's bytes, sooner
  bool ok_ = true;
  bool oneStream_;
  bool open_ = false;  // the stream goes on from the last piece
};

}  // namespace kx::gfx
