// The two compact forms in which a render cache element keeps a tessellated face: vertex and
// triangle numbers at the narrowest width that holds them, and edge visibilities at one or two
// bits each. A cached solid may hold millions of triangles, so the width matters more than the
// few instructions it costs to read an entry back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Index widths by code: 32-bit entries, 16-bit entries, 8-bit entries. Code 0: never written.
enum wrIndexWidth : std::uint8_t {
  kIndexUnset = 0,
  kIndex32 = 1,
  kIndex16 = 2,
  kIndex8 = 3,
};

// The width for entries that stay below `count`: fewer than 255 take 8 bits, fewer than 65535
// 16 bits, others 32 (so 255 vertices already take 16-bit numbers).
wrIndexWidth wrIndexWidthFor(std::size_t count);

// Unsigned entries of one width in a byte array.
class wrIndexStorage {
 public:
  wrIndexWidth code() const { return m_code; }
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  // Byte count / 4, / 2 or equal to it by the code; 0 for code 0.
  std::size_t entryCount() const;

  // Sizes the storage for `entries` entries (all 0) of the width `wrIndexWidthFor(widthBasis)`.
  void allocate(std::size_t entries, std::size_t widthBasis);
  // Stores the values when the storage has been sized for exactly that many; otherwise
  // nothing is stored and the answer is false. Values are cut to the width.
  bool pack(const std::vector<std::uint32_t>& values);

  // Entry i; 0 with code 0. An entry at or beyond the count raises OdError_InvalidIndex.
  std::uint32_t entry(std::size_t i) const;
  // Writes entry i at the storage's width; nothing with code 0. An entry at or beyond the
  // count raises OdError_InvalidIndex.
  void setEntry(std::size_t i, std::uint32_t value);
  // Removes the listed groups of `groupSize` entries (group g: entries g * groupSize on),
  // `groups` strictly ascending; the width stays. Raises OdError_InvalidIndex, changing
  // nothing, when a listed group is not all there. Nothing happens with code 0.
  void removeGroups(const std::vector<std::uint32_t>& groups, std::size_t groupSize);
  void shrink();
  void clear();

 private:
  std::size_t width() const;
  std::vector<std::uint8_t> m_bytes;
  wrIndexWidth m_code = kIndexUnset;
};

// Edge visibility codes: two bits per entry (four a byte, the first in the low bits) or one bit
// per entry (eight a byte, the first in the lowest bit). Code 0: never written.
enum wrEdgeFlagWidth : std::uint8_t {
  kEdgeFlagsUnset = 0,
  kEdgeFlags2Bit = 1,
  kEdgeFlags1Bit = 2,
};

// The visibility of an edge within a smooth surface: drawn only where it lies on the outline.
constexpr std::uint8_t silhouetteEdgeVisibility = 2;

class wrEdgeFlagStorage {
 public:
  wrEdgeFlagWidth code() const { return m_code; }
  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  // Entries the bytes hold, the zero bits that pad the last byte included.
  std::size_t unpackedCount() const;

  // Two bits per entry when any entry is above 1 (a silhouette edge), else one bit; the last
  // byte is padded with zero bits.
  void pack(const std::vector<std::uint8_t>& visibilities);
  // Entry i (0-3); 0 with code 0 whatever i is. An entry whose byte lies beyond the bytes
  // raises OdError_InvalidIndex.
  std::uint8_t flag(std::size_t i) const;
  // All entries, one byte each: `out` is sized to unpackedCount() first. Unchanged with code 0.
  void unpack(std::vector<std::uint8_t>& out) const;
  void shrink() { m_bytes.shrink_to_fit(); }

 private:
  std::vector<std::uint8_t> m_bytes;
  wrEdgeFlagWidth m_code = kEdgeFlagsUnset;
};
