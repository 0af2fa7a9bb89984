// The text of each real of SAT data, by the bits of the value it reads as: the first spelling of
// each value is kept, so that a model written as it was read spells its reals as it did (writers
// differ in their digits beyond the 17th and in writing "-0").
//
// A model lives as long as its drawing, and nearly all of its reals repeat a few values, so the
// spellings are kept as one sorted table over one block of text: the read appends the first
// spelling of each value it meets (found again through a small open table of the values, with no
// allocation a token), and `finish` keeps those the writer would not spell alike and frees the
// rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ACIS {

class AcisRealSpellings {
 public:
  // Appends the spelling of a value read, unless the value has one already (nearly always: the
  // test is here, where the reader of each real makes it without a call).
  void add(std::uint64_t bits, std::string_view spelling) {
    if (!m_slots.empty()) {
      const std::size_t mask = m_slots.size() - 1;
      for (std::size_t slot = slotOf(bits); m_slots[slot].entry != 0; slot = (slot + 1) & mask)
        if (m_slots[slot].bits == bits) return;
    }
    addNew(bits, spelling);
  }
  // Keeps the first spelling of each value, sorted by its bits, in storage of its own size;
  // leaves out the values spelt as the writer spells them: as an integer a whole number whose
  // value times `integerFactor` (the model's absolute resolution) is below one, any other with
  // `digits` significant digits ("%.*g"). Nearly every model then keeps none.
  void finish(double integerFactor, int digits);
  // The spelling kept for the value's bits (after `finish`).
  std::optional<std::string_view> find(std::uint64_t bits) const;
  void clear();
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    std::uint64_t bits;
    std::uint32_t offset;
    std::uint32_t length;
  };
  // While the model is read, an open table of the entries by their values' bits: each slot the
  // bits and the entry's position plus one (0 empty); its size a power of two, 2 to the power of
  // 64 less `m_shift`, kept at most half full.
  struct Slot {
    std::uint64_t bits;
    std::uint32_t entry;
  };

  void addNew(std::uint64_t bits, std::string_view spelling);
  void place(std::size_t entry);
  // Where a value's probe starts: the top bits of its product by the golden ratio's word, which
  // every bit of the value moves (the low bits of the product would not: the reals of a model
  // are mostly short fractions, whose low mantissa bits are all zero).
  std::size_t slotOf(std::uint64_t bits) const {
    return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
  }

  std::vector<Entry> m_entries;
  std::string m_text;
  std::vector<Slot> m_slots;
  int m_shift = 64;
};

}  // namespace ACIS
