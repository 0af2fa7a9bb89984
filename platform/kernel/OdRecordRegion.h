// The record pool (OdRecordPool.h) maps its blocks into one region of address space it reserves
// at its first block, as long as the region lasts. A record carved there has a number of 32
// bits (its place in the region in steps of 8 bytes, plus one): an index of records by the
// million holds four bytes for each in place of a pointer. A record outside the region (one
// larger than the pool takes, one of a block mapped after the region ran out or where it could
// not be reserved) has none.
#pragma once

#include <cstdint>

struct OdRecordRegion {
  // Both written once, before the region's first block is handed out; `bytes` is 0 until then.
  static inline char* start = nullptr;
  static inline std::uintptr_t bytes = 0;
};

// The record's number, or 0 when it has none.
inline std::uint32_t odRecordNumber(const void* record) {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(record) -
                                reinterpret_cast<std::uintptr_t>(OdRecordRegion::start);
  return offset < OdRecordRegion::bytes ? std::uint32_t(offset / 8 + 1) : 0;
}

// The record of a number odRecordNumber gave (not 0).
inline void* odRecordAt(std::uint32_t number) {
  return OdRecordRegion::start + (std::uintptr_t(number) - 1) * 8;
}
