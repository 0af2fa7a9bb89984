// A set of records (stubs and other objects of the record pool), kept by their 32-bit numbers
// (OdRecordRegion.h) in one open-addressed table: four bytes a slot, at most half of the slots
// taken. A node of a node-based set of pointers takes 16 bytes and its bucket 8 more: a set of
// the 200,000 blocks of a drawing of dimensions held 6 MB where this holds 2 MB. A record outside
// the region has no number and is kept in a node-based set beside the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

class OdRecordNumberSet {
 public:
  bool contains(const void* record) const;
  // Whether it was not in the set before.
  bool insert(const void* record);
  std::size_t size() const { return m_numbered + m_outside.size(); }

 private:
  std::size_t slotOf(std::uint32_t number) const;
  // The slot that holds `number`, or the empty one where it would go (the table not empty).
  std::size_t slotFor(std::uint32_t number) const;
  void grow();

  std::vector<std::uint32_t> m_slots;  // 0: empty; a power of two of them, or none
  unsigned m_slotBits = 0;
  std::size_t m_numbered = 0;
  std::unordered_set<const void*> m_outside;
};
