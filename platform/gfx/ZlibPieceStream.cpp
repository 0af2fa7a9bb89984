#include "platform/gfx/ZlibPieceStream.h"
#include <zlib.h>
#include <algorithm>
#include <cstddef>

namespace kx::gfx {
namespace {

// More run breaks than one in 30 bytes makes a piece detailed. Measured on the corpus pictures
// on a coloured background, where the run search alone made some files 40 % larger than the
// full search did, while on a piece that is mostly background the full search costs several
// times the runs for nothing; level 4 keeps those files within a quarter of the unfiltered full
// search at level 6, and level 1 or 2 does not.
constexpr std::size_t kBytesPerBreakOfDetail = 30;
constexpr int kDetailLevel = 4;

// zlib's memory level: its match table of 4 K entries instead of 32 K, less to clear for each
// piece and to shift in one stream, for files the same size.
constexpr int kMemoryLevel = 5;

}  // namespace

bool isDetailedPiece(std::size_t runBreaks, std::size_t bytes) {
  return runBreaks * kBytesPerBreakOfDetail > bytes;
}

std::size_t detailedPiecesIn(std::size_t runBreaks, std::size_t pieceBytes) {
  return pieceBytes == 0 ? 0 : runBreaks * kBytesPerBreakOfDetail / pieceBytes;
}

struct ZlibPieceCompressor::Zlib {
  z_stream stream{};
  bool open = false;
  ~Zlib() {
    if (open) deflateEnd(&stream);
  }
};

ZlibPieceCompressor::ZlibPieceCompressor(bool oneStream) : oneStream_(oneStream) {}

ZlibPieceCompressor::~ZlibPieceCompressor() = default;

bool ZlibPieceCompressor::compress(const std::uint8_t* bytes, std::size_t count, bool detailed,
                                   bool last, RawBytes& out) {
  if (!ok_) return false;
  // The run stream going on ends its block on a byte: the detailed piece starts afresh.
  if (open_ && detailed) {
    runs_.compress(nullptr, 0, RunDeflater::Flush::kBlock, out);
    runs_.alignToByte(out);
  }
  if (!detailed) {
    if (!open_) runs_.start();
    open_ = oneStream_ && !last;
    runs_.compress(bytes, count,
                   last    ? RunDeflater::Flush::kFinish
                   : open_ ? RunDeflater::Flush::kNone
                           : RunDeflater::Flush::kBlock,
                   out);
    if (!last && !open_) runs_.alignToByte(out);
    return true;
  }
  // zlib's stream made at the first detailed piece: its window and tables are some 150 KB of
  // fresh memory, which a picture of background alone never needs. Raw deflate (negative window
  // bits): the header and checksum are the caller's, once for all the pieces.
  if (!zlib_) {
    zlib_ = std::make_unique<Zlib>();
    zlib_->open = deflateInit2(&zlib_->stream, kDetailLevel, Z_DEFLATED, -15, kMemoryLevel,
                               Z_DEFAULT_STRATEGY) == Z_OK;
    ok_ = zlib_->open;
  }
  // A fresh stream: the same bytes whichever compressor, and whatever it did before.
  z_stream& z = zlib_->stream;
  ok_ = ok_ && deflateReset(&z) == Z_OK;
  z.next_in = const_cast<std::uint8_t*>(bytes);
  z.avail_in = static_cast<uInt>(count);
  open_ = false;
  ok_ = ok_ && deflateAll(last ? Z_FINISH : Z_BLOCK, out) && (last || alignToByte(out));
  return ok_;
}

void ZlibPieceCompressor::endRuns(bool last, RawBytes& out) {
  runs_.compress(nullptr, 0, last ? RunDeflater::Flush::kFinish : RunDeflater::Flush::kBlock, out);
  if (!last) runs_.alignToByte(out);
}

std::size_t ZlibPieceCompressor::mostOutputOf(std::size_t count) {
  // What deflateAll makes room for: deflate's bound, which without a stream is the largest for
  // any parameters, and after it the room of the empty blocks that align the piece's end.
  constexpr std::size_t kAlignmentRoom = 2 * 4096;
  return std::max<std::size_t>(4096, deflateBound(nullptr, static_cast<uLong>(count))) +
         kAlignmentRoom;
}

// Runs deflate until it has taken all input and given all output.
bool ZlibPieceCompressor::deflateAll(int flush, RawBytes& out) {
  z_stream& z = zlib_->stream;
  for (;;) {
    const std::size_t used = out.size();
    out.resize(used + std::max<std::size_t>(4096, deflateBound(&z, z.avail_in)));
    z.next_out = out.data() + used;
    z.avail_out = static_cast<uInt>(out.size() - used);
    const int result = deflate(&z, flush);
    // What deflate left unused is dropped from the end (erased, not resized: no fill path).
    out.erase(out.end() - static_cast<std::ptrdiff_t>(z.avail_out), out.end());
    if (result == Z_STREAM_ERROR) return false;
    if (flush == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
      return true;
  }
}

// The piece ended with its block, but the next piece starts a fresh stream and so must start
// on a byte: the bits of the last byte zlib holds back are filled out with empty blocks (an
// empty fixed-code block is 10 bits, an empty stored block, when the count is odd, ends on a
// byte by itself).
bool ZlibPieceCompressor::alignToByte(RawBytes& out) {
  z_stream& z = zlib_->stream;
  int bits = 0;
  if (deflatePending(&z, nullptr, &bits) != Z_OK) return false;
  if (bits % 8 == 0) return true;
  if (bits % 2 == 1) return deflateAll(Z_SYNC_FLUSH, out);
  while (bits % 8 != 0) {
    if (deflatePrime(&z, 10, 2) != Z_OK || deflatePending(&z, nullptr, &bits) != Z_OK) return false;
  }
  return deflateAll(Z_BLOCK, out);
}

}  // namespace kx::gfx
