#pragma once
// A fixed table's names in sorted order, each with its place in the table: a lookup by name
// takes a few comparisons where a scan of the table took hundreds. `Compare` orders names as
// the lookup matches them (exactly, or without case); names it finds equal are of one length,
// and the names are ordered by their lengths first, so that most steps of a lookup compare two
// numbers and not two texts. The sort is stable, so of equal names the first in the table is
// the one found.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

template <std::size_t N, int (*Compare)(std::u16string_view, std::u16string_view) noexcept>
class OdSortedNames {
 public:
  template <class NameAt>
  explicit OdSortedNames(NameAt nameAt) {
    for (std::size_t i = 0; i < N; ++i) m_places[i] = {nameAt(int(i)), int(i)};
    std::stable_sort(m_places.begin(), m_places.end(),
                     [](const Place& a, const Place& b) { return before(a.name, b.name); });
  }

  // The place in the table of `name`, or -1.
  int find(std::u16string_view name) const {
    const auto found = std::lower_bound(
        m_places.begin(), m_places.end(), name,
        [](const Place& place, std::u16string_view wanted) { return before(place.name, wanted); });
    return found != m_places.end() && Compare(found->name, name) == 0 ? found->index : -1;
  }

 private:
  static bool before(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size()) return a.size() < b.size();
    return Compare(a, b) < 0;
  }
  struct Place {
    std::u16string_view name;
    int index = -1;
  };
  std::array<Place, N> m_places{};
};

// Names as they stand, for OdSortedNames.
constexpr int odCompareNamesExactly(std::u16string_view a, std::u16string_view b) noexcept {
  return a.compare(b);
}

// The same order of a constant table's names, made by the compiler: the table `NameAt` reads
// (the name of place i) is sorted as the program is built, so neither the sort nor a page of
// zeroed storage for it is paid at the first lookup. It keeps each name's place and length, no
// address, so it is plain constant data that the loader need not relocate. `Compare` must be
// usable by the compiler.
template <std::size_t N, int (*Compare)(std::u16string_view, std::u16string_view) noexcept,
          std::u16string_view (*NameAt)(int)>
class OdConstantSortedNames {
  static_assert(N < 65536, "places and lengths are kept in 16 bits");

 public:
  consteval OdConstantSortedNames() {
    for (std::size_t i = 0; i < N; ++i)
      m_places[i] = {std::uint16_t(i), std::uint16_t(NameAt(int(i)).size())};
    // An insertion sort, stable as the run-time one's: of equal names the first is found.
    for (std::size_t i = 1; i < N; ++i) {
      const Place moving = m_places[i];
      std::size_t at = i;
      for (; at > 0 && precedes(moving, NameAt(m_places[at - 1].index)); --at)
        m_places[at] = m_places[at - 1];
      m_places[at] = moving;
    }
  }

  // The place in the table of `name`, or -1.
  int find(std::u16string_view name) const {
    std::size_t low = 0;
    std::size_t high = N;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (precedes(m_places[middle], name))
        low = middle + 1;
      else
        high = middle;
    }
    if (low == N || m_places[low].length != name.size()) return -1;
    return Compare(NameAt(m_places[low].index), name) == 0 ? int(m_places[low].index) : -1;
  }

 private:
  struct Place {
    std::uint16_t index = 0;
    std::uint16_t length = 0;
  };
  // Whether the name of `place` comes before `name` (lengths first, as OdSortedNames orders).
  static constexpr bool precedes(const Place& place, std::u16string_view name) noexcept {
    if (place.length != name.size()) return place.length < name.size();
    return Compare(NameAt(place.index), name) < 0;
  }
  std::array<Place, N> m_places{};
};
