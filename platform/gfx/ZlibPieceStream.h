// A zlib stream (as a PNG's image data holds) built from pieces of at most 64 KB (or one row,
// where a row is longer) that zlib compresses one at a time, each starting afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kx::gfx {

// Why pieces: zlib keeps 32 KB of history and, every 32 KB of input, shifts its whole match
// table along with it, work for every byte compressed even when, as with runs, the table is
// never used; on a drawing's picture that shift was the largest single cost of the save. A piece
// that fits zlib's window never shifts. Each piece is a deflate block of its own (a few bytes
// of code tables), joined to the next on a byte boundary; the checksum runs over all of them.
//
// Rows are written in place (`nextRow`, then `rowWritten`) and a piece is compressed when no
// further row fits. A piece whose rows have few run breaks (mostly background) is compressed
// by zlib's run search; a detailed one (text, hatching) by its full search at level 4, which
// finds the repeats between letters and pattern lines that runs miss.
class ZlibPieceStream {
 public:
  // `lineBytes`: a filtered row, its filter byte included.
  // `oneStream`: for a picture that is (nearly) all background, whose every piece would
  // compress to a few dozen bytes, so that a fresh deflate block per piece would add a third
  // to the file: the pieces run on in one stream, as they would unsplit, and zlib shifts its
  // window as usual. A detailed piece still starts afresh.
  ZlibPieceStream(std::size_t lineBytes, bool oneStream);
  ~ZlibPieceStream();
  ZlibPieceStream(const ZlibPieceStream&) = delete;
  ZlibPieceStream& operator=(const ZlibPieceStream&) = delete;

  // False once zlib has failed (no memory); nothing more is compressed.
  bool ok() const { return ok_; }

  // Room for the next row, `lineBytes` long.
  std::uint8_t* nextRow();
  // The row at `nextRow` is written; `runBreaks` is its count of run breaks.
  void rowWritten(std::size_t runBreaks);
  // Compresses what is left and ends the stream with its checksum.
  void finish();

  // The compressed bytes not yet taken; the caller writes them out and clears them.
  std::vector<std::uint8_t>& compressed() { return out_; }

 private:
  void compressPiece(bool last);
  bool deflateAll(int flush);
  bool alignToByte();

  struct Zlib;
  std::unique_ptr<Zlib> zlib_;
  std::size_t lineBytes_;
  std::vector<std::uint8_t> piece_;
  std::size_t rows_ = 0, rowsPerPiece_;
  std::size_t pieceBreaks_ = 0;
  std::uint32_t adler_;
  std::uint32_t lastRowAdler_ = 0;
  bool ok_ = true;
  bool started_ = false;
  bool oneStream_;
  bool open_ = false;  // the stream goes on from the last piece
  std::vector<std::uint8_t> out_;
};

}  // namespace kx::gfx
