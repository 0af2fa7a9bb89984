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
inline int odCompareNamesExactly(std::u16string_view a, std::u16string_view b) noexcept {
  return a.compare(b);
}
