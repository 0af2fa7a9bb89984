// Boxes kept by stub, with a mark each: the extents a picture works out once for each text it
// measures, asked for again when it draws them. A drawing of many dimensions keeps one or two
// for each: a node of a hash map (two pointers and the allocator's rounding above the box) cost
// more than the box. Here a box and its key lie in blocks of entries that never move, reached
// through a table of 32-bit places: some 64 bytes a box.
//
// A box forgotten leaves its entry to the next one kept: a picture that lets go of the boxes
// of what it has drawn keeps no more entries than it holds boxes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/ge/OdGeExtents3d.h"

class OdDbStub;

class OdDbStubBoxTable {
 public:
  // The box kept for the stub, with its mark; null when none is kept.
  const OdGeExtents3d* find(const OdDbStub* stub, bool& mark) const;
  // Keeps the box and the mark for the stub, in place of what it had.
  void keep(const OdDbStub* stub, bool mark, const OdGeExtents3d& box);
  // Forgets the stub's box, if one is kept.
  void forget(const OdDbStub* stub);
  std::size_t size() const { return m_count; }

 private:
  // The key is the stub's address with the mark in its lowest bit: stubs lie 8 bytes apart.
  // 0 for an entry forgotten.
  struct Entry {
    std::uintptr_t key = 0;
    OdGeExtents3d box;
  };
  static constexpr unsigned kBlockBits = 12;
  static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockBits;

  Entry& entry(std::uint32_t index) const {
    return m_blocks[index >> kBlockBits][index & (kBlockSize - 1)];
  }
  // The place of the stub's entry in m_places, or of the empty place where it would go.
  std::size_t homeOf(std::uintptr_t address) const {
    return std::size_t((std::uint64_t(address >> 3) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  std::size_t placeOf(std::uintptr_t address) const;
  void grow();

  std::vector<std::unique_ptr<Entry[]>> m_blocks;
  // Each an entry's index + 1, 0 for none; a power of two in size, at most half full: most
  // searches are for entities that drew no text, and a search that finds nothing probes on to
  // the first empty place.
  std::vector<std::uint32_t> m_places;
  unsigned m_shift = 64;
  std::size_t m_count = 0;                 // boxes kept
  std::size_t m_entries = 0;               // entries made, kept or forgotten
  std::vector<std::uint32_t> m_forgotten;  // entries to keep the next boxes in
};
