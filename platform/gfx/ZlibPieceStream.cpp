#include "platform/gfx/ZlibPieceStream.h"
#include <zlib.h>
#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kx::gfx {
namespace {

// The most input zlib takes in without shifting its window (twice 32 KB, less its look-ahead
// margin of 262 bytes), with room to spare.
constexpr std::size_t kUnshiftedInput = 65000;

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

// zlib's header: deflate with a 32 KB window, no dictionary, the check bits right.
constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};

}  // namespace

struct ZlibPieceStream::Zlib {
  z_stream stream{};
  bool open = false;
  ~Zlib() {
    if (open) deflateEnd(&stream);
  }
};

ZlibPieceStream::ZlibPieceStream(std::size_t lineBytes, bool oneStream)
    : zlib_(std::make_unique<Zlib>()),
      lineBytes_(lineBytes),
      rowsPerPiece_(
          std::max<std::size_t>(1, kUnshiftedInput / std::max<std::size_t>(1, lineBytes))),
      adler_(static_cast<std::uint32_t>(adler32(0, nullptr, 0))),
      oneStream_(oneStream) {
  // Raw deflate (negative window bits): the header and checksum are written here, once for
  // all the pieces.
  zlib_->open = deflateInit2(&zlib_->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, kMemoryLevel,
                             Z_RLE) == Z_OK;
  ok_ = zlib_->open;
  if (!ok_) return;
  piece_.resize(rowsPerPiece_ * lineBytes_);
  out_.assign(std::begin(kZlibHeader), std::end(kZlibHeader));
}

ZlibPieceStream::~ZlibPieceStream() = default;

std::uint8_t* ZlibPieceStream::nextRow() { return piece_.data() + rows_ * lineBytes_; }

void ZlibPieceStream::rowWritten(std::size_t runBreaks) {
  const std::uint8_t* row = nextRow();
  // A row like the one before it (a stretch of empty background) reuses its checksum.
  if (rows_ == 0 || std::memcmp(row - lineBytes_, row, lineBytes_) != 0)
    lastRowAdler_ = static_cast<std::uint32_t>(adler32(1, row, static_cast<uInt>(lineBytes_)));
  adler_ = static_cast<std::uint32_t>(
      adler32_combine(adler_, lastRowAdler_, static_cast<z_off_t>(lineBytes_)));
  pieceBreaks_ += runBreaks;
  if (++rows_ == rowsPerPiece_) compressPiece(false);
}

void ZlibPieceStream::finish() {
  compressPiece(true);
  if (!ok_) return;
  for (int shift = 24; shift >= 0; shift -= 8)
    out_.push_back(static_cast<std::uint8_t>(adler_ >> shift));
}

void ZlibPieceStream::compressPiece(bool last) {
  if (!ok_ || (rows_ == 0 && !last)) return;
  z_stream& z = zlib_->stream;
  const std::size_t bytes = rows_ * lineBytes_;
  const bool detailed = pieceBreaks_ * kBytesPerBreakOfDetail > bytes;
  rows_ = 0;
  pieceBreaks_ = 0;
  if (open_ && detailed) ok_ = deflateAll(Z_BLOCK) && alignToByte();
  if (!open_ || detailed) {
    if (started_) ok_ = ok_ && deflateReset(&z) == Z_OK;
    started_ = true;
    ok_ = ok_ && deflateParams(&z, detailed ? kDetailLevel : Z_DEFAULT_COMPRESSION,
                               detailed ? Z_DEFAULT_STRATEGY : Z_RLE) == Z_OK;
  }
  z.next_in = piece_.data();
  z.avail_in = static_cast<uInt>(bytes);
  open_ = oneStream_ && !detailed && !last;
  ok_ = ok_ &&
        deflateAll(last    ? Z_FINISH
                   : open_ ? Z_NO_FLUSH
                           : Z_BLOCK) &&
        (last || open_ || alignToByte());
}

// Runs deflate until it has taken all input and given all output.
bool ZlibPieceStream::deflateAll(int flush) {
  z_stream& z = zlib_->stream;
  for (;;) {
    const std::size_t used = out_.size();
    out_.resize(used + std::max<std::size_t>(4096, deflateBound(&z, z.avail_in)));
    z.next_out = out_.data() + used;
    z.avail_out = static_cast<uInt>(out_.size() - used);
    const int result = deflate(&z, flush);
    // What deflate left unused is dropped from the end (erased, not resized: no fill path).
    out_.erase(out_.end() - static_cast<std::ptrdiff_t>(z.avail_out), out_.end());
    if (result == Z_STREAM_ERROR) return false;
    if (flush == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
      return true;
  }
}

// The piece ended with its block, but the next piece starts a fresh stream and so must start
// on a byte: the bits of the last byte zlib holds back are filled out with empty blocks (an
// empty fixed-code block is 10 bits, an empty stored block, when the count is odd, ends on a
// byte by itself).
bool ZlibPieceStream::alignToByte() {
  z_stream& z = zlib_->stream;
  int bits = 0;
  if (deflatePending(&z, nullptr, &bits) != Z_OK) return false;
  if (bits % 8 == 0) return true;
  if (bits % 2 == 1) return deflateAll(Z_SYNC_FLUSH);
  while (bits % 8 != 0) {
    if (deflatePrime(&z, 10, 2) != Z_OK || deflatePending(&z, nullptr, &bits) != Z_OK) return false;
  }
  return deflateAll(Z_BLOCK);
}

}  // namespace kx::gfx
