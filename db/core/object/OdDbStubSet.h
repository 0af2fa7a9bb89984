// A set of stubs asked about by address alone. A walk over a block's ids that acts on a few of
// its entities (those of one class) tells whether an id is one of them without reaching the
// stub or its object: most answers come from a bit of a small filter, the rest from a search
// of the sorted addresses. A walk over a block's whole list asks of its ids as the list holds
// them (`firstAmong`): by their record numbers, without the address made of each.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "db/core/object/OdDbCompactIdList.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdRecordRegion.h"

class OdDbStubSet {
 public:
  void insert(OdDbStub* stub) {
    m_stubs.push_back(stub);
    m_sorted = false;
    m_byNumber.clear();
    const std::size_t bit = bitOf(stub);
    m_filter[bit / 64] |= std::uint64_t(1) << (bit % 64);
  }
  void clear() {
    m_stubs.clear();
    m_filter.fill(0);
    m_byNumber.clear();
    m_holdsNull = false;
    m_sorted = true;
  }
  bool empty() const { return m_stubs.empty(); }
  std::size_t size() const { return m_stubs.size(); }

  // Sorts the addresses for `contains`; each stub is inserted once.
  void seal() {
    if (m_sorted) return;
    std::sort(m_stubs.begin(), m_stubs.end());
    // Made for a set that holds a stub: most of a drawing's sets are empty.
    m_byNumber.assign(kNumberSlots, 0);
    m_holdsNull = false;
    for (const OdDbStub* stub : m_stubs) {
      m_holdsNull = m_holdsNull || !stub;
      // A stub without a number is in no list that holds its ids by number.
      if (const std::uint32_t number = odRecordNumber(stub)) m_byNumber[slotOf(number)] = 1;
    }
    // A null id is held by the word 0.
    if (m_holdsNull) m_byNumber[slotOf(0)] = 1;
    m_sorted = true;
  }
  bool contains(const OdDbStub* stub) const {
    const std::size_t bit = bitOf(stub);
    if ((m_filter[bit / 64] & (std::uint64_t(1) << (bit % 64))) == 0) return false;
    return std::binary_search(m_stubs.begin(), m_stubs.end(), stub);
  }
  // The place of the first of `ids` from `from` on, up to `count`, that `contains` answers yes
  // for; `count` when none (sealed). A block of thousands of lines among a few of the class
  // asked: four ids a step, each a load and a byte of the filter by its record number.
  std::size_t firstAmong(const OdDbCompactIdList::Stubs& ids, std::size_t from,
                         std::size_t count) const {
    if (m_stubs.empty()) return count;
    // A set not sealed since its last insert has no filter by number: each id is asked.
    if (ids.m_wide || m_byNumber.empty() || from >= count) {
      for (; from < count; ++from)
        if (contains(ids[from])) return from;
      return count;
    }
    const std::uint32_t* const words = ids.m_words;
    const std::uint8_t* const slots = m_byNumber.data();
    std::size_t at = from;
    for (; at + 4 <= count; at += 4) {
      const unsigned maybe = slots[slotOf(words[at])] | slots[slotOf(words[at + 1])] |
                             slots[slotOf(words[at + 2])] | slots[slotOf(words[at + 3])];
      if (maybe) break;
    }
    for (; at < count; ++at)
      if (slots[slotOf(words[at])] && holdsNumber(words[at])) return at;
    return count;
  }
  // The stubs, by address once sealed.
  const std::vector<OdDbStub*>& stubs() const { return m_stubs; }

 private:
  static constexpr std::size_t kFilterBits = 4096;
  static std::size_t bitOf(const OdDbStub* stub) {
    // Stubs lie some tens of bytes apart: the address's low bits say little, a multiplication
    // spreads the rest over the filter.
    const std::uint64_t address = std::uint64_t(reinterpret_cast<std::uintptr_t>(stub)) >> 3;
    return std::size_t((address * 0x9E3779B97F4A7C15ull) >> 52) % kFilterBits;
  }

  // A stub's place in the filter by number: stubs of 32 bytes are four numbers apart, and a
  // block's ids mostly stubs made one after another, which take slots one after another.
  static constexpr std::size_t kNumberSlots = 4096;
  static std::size_t slotOf(std::uint32_t number) { return (number >> 2) % kNumberSlots; }
  // Whether the stub of the id word `number` (0: a null id) is held.
  bool holdsNumber(std::uint32_t number) const {
    if (number == 0) return m_holdsNull;
    return std::binary_search(m_stubs.begin(), m_stubs.end(),
                              static_cast<OdDbStub*>(odRecordAt(number)));
  }

  std::vector<OdDbStub*> m_stubs;
  std::array<std::uint64_t, kFilterBits / 64> m_filter{};
  // Made when sealed: a byte for each slot, set for the slot of a held stub's number.
  std::vector<std::uint8_t> m_byNumber;
  bool m_holdsNull = false;
  bool m_sorted = true;
};
