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
  // Appends the spelling of a value read, unless the value has one already.
  void add(std::uint64_t bits, std::string_view spelling);
  // Keeps the first spelling of each value, sorted by its bits, in storage of its own size;
  // leaves out the whole numbers spelt as the writer spells them, which is as an integer where
  // the value times `integerFactor` (the model's absolute resolution) is below one.
  void finish(double integerFactor);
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
  std::vector<Entry> m_entries;
  std::string m_text;
  // While the model is read: the entries by their values' bits, each slot an entry's position
  // plus one (0 empty), its size a power of two.
  std::vector<std::uint32_t> m_slots;
};

}  // namespace ACIS
