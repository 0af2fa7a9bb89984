// The first image directory of a TIFF file, classic or BigTIFF, read before the picture library
// is given the file: what that library would misread or leave out is told from its tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Reads `bytes` bytes at `offset` of the file into `to`; false when the file holds fewer.
using TiffRead = std::function<bool(std::uint64_t offset, void* to, std::size_t bytes)>;

class TiffDirectory {
 public:
  struct Entry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;   // 3 SHORT, 4 LONG, 16 LONG8, ...
    std::uint64_t count = 0;  // values of the type
    std::size_t at = 0;       // the entry's place in the table
  };

  // The first directory, its entries in the file's order (at most 4,096); none when the file is
  // no TIFF or its header or directory cannot be read whole.
  static std::optional<TiffDirectory> readFirst(TiffRead read);

  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* find(std::uint16_t tag) const;
  // The first value of an entry of 16-, 32- or 64-bit whole numbers, held in the entry or where
  // it points; 0 when it holds none or it cannot be read.
  std::uint64_t firstValue(const Entry& entry) const;

 private:
  TiffDirectory(TiffRead read, bool bigEndian, bool bigTiff)
      : read_(std::move(read)), bigEndian_(bigEndian), bigTiff_(bigTiff) {}
  std::uint64_t number(const std::uint8_t* at, int bytes) const;
  int offsetBytes() const { return bigTiff_ ? 8 : 4; }

  TiffRead read_;
  bool bigEndian_;
  bool bigTiff_;
  std::vector<std::uint8_t> table_;
  std::vector<Entry> entries_;
};
