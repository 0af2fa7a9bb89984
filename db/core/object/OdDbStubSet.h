// A set of stubs asked about by address alone. A walk over a block's ids that acts on a few of
// its entities (those of one class) tells whether an id is one of them without reaching the
// stub or its object: most answers come from a bit of a small filter, the rest from a search
// of the sorted addresses.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/filers/OdDbStub.h"

class OdDbStubSet {
 public:
  void insert(OdDbStub* stub) {
    m_stubs.push_back(stub);
    m_sorted = false;
    const std::size_t bit = bitOf(stub);
    m_filter[bit / 64] |= std::uint64_t(1) << (bit % 64);
  }
  void clear() {
    m_stubs.clear();
    m_filter.fill(0);
    m_sorted = true;
  }
  bool empty() const { return m_stubs.empty(); }
  std::size_t size() const { return m_stubs.size(); }

  // Sorts the addresses for `contains`; each stub is inserted once.
  void seal() {
    if (m_sorted) return;
    std::sort(m_stubs.begin(), m_stubs.end());
    m_sorted = true;
  }
  bool contains(const OdDbStub* stub) const {
    const std::size_t bit = bitOf(stub);
    if ((m_filter[bit / 64] & (std::uint64_t(1) << (bit % 64))) == 0) return false;
    return std::binary_search(m_stubs.begin(), m_stubs.end(), stub);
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

  std::vector<OdDbStub*> m_stubs;
  std::array<std::uint64_t, kFilterBits / 64> m_filter{};
  bool m_sorted = true;
};
