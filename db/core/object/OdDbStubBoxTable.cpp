/*
 * Open addressing with linear probing over m_places, whose nonzero values lead to entries in fixed
 * blocks. Lookups, inserts and removals all go through placeOf, which needs an empty place to stop
 * at: keep grows the table before it inserts, and find and forget return early while nothing is
 * kept, when m_places may still have no size.
 */
#include "db/core/object/OdDbStubBoxTable.h"

namespace {
constexpr std::uintptr_t kMark = 1;
}  // namespace

std::size_t OdDbStubBoxTable::placeOf(std::uintptr_t address) const {
  const std::size_t mask = m_places.size() - 1;
  std::size_t place = homeOf(address);
  while (m_places[place] != 0 && (entry(m_places[place] - 1).key & ~kMark) != address)
    place = (place + 1) & mask;
  return place;
}

const OdGeExtents3d* OdDbStubBoxTable::find(const OdDbStub* stub, bool& mark) const {
  if (m_count == 0) return nullptr;
  const std::uint32_t index = m_places[placeOf(reinterpret_cast<std::uintptr_t>(stub))];
  if (index == 0) return nullptr;
  const Entry& found = entry(index - 1);
  mark = (found.key & kMark) != 0;
  return &found.box;
}

void OdDbStubBoxTable::keep(const OdDbStub* stub, bool mark, const OdGeExtents3d& box) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(stub);
  const std::uintptr_t key = address | (mark ? kMark : 0);
  // With 64 places the 33rd box doubles the table: (32 + 1) * 2 = 66 > 64. This comes before
  // placeOf, since growing lays the places out anew.
  if ((m_count + 1) * 2 > m_places.size()) grow();
  const std::size_t place = placeOf(address);
  if (m_places[place] != 0) {
    Entry& kept = entry(m_places[place] - 1);
    kept.key = key;
    kept.box = box;
    return;
  }
  std::uint32_t index;
  if (!m_forgotten.empty()) {
    index = m_forgotten.back();
    m_forgotten.pop_back();
  } else {
    if ((m_entries >> kBlockBits) == m_blocks.size())
      m_blocks.push_back(std::make_unique<Entry[]>(kBlockSize));
    index = std::uint32_t(m_entries++);
  }
  entry(index) = Entry{key, box};
  m_places[place] = index + 1;
  ++m_count;
}

void OdDbStubBoxTable::forget(const OdDbStub* stub) {
  if (m_count == 0) return;
  std::size_t hole = placeOf(reinterpret_cast<std::uintptr_t>(stub));
  if (m_places[hole] == 0) return;
  const std::uint32_t index = m_places[hole] - 1;
  // A zero key makes grow pass over the entry until it is reused.
  entry(index).key = 0;
  m_forgotten.push_back(index);
  --m_count;
  // The places after it that probed past the hole move back into it, so that no search stops
  // short of them.
  const std::size_t mask = m_places.size() - 1;
  for (std::size_t next = (hole + 1) & mask; m_places[next] != 0; next = (next + 1) & mask) {
    const std::size_t home = homeOf(entry(m_places[next] - 1).key & ~kMark);
    // An entry moves only when the hole lies on its path from home. With hole 5 and next 7, home 4
    // gives 3 >= 2 and moves; home 6 gives 1 >= 2 and stays.
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      m_places[hole] = m_places[next];
      hole = next;
    }
  }
  m_places[hole] = 0;
}

void OdDbStubBoxTable::grow() {
  const std::size_t size = m_places.empty() ? 64 : m_places.size() * 2;
  m_places.assign(size, 0);
  m_shift = 64;
  // 64 places take six steps, so m_shift ends at 58 and homeOf yields the top 6 bits, 0 to 63.
  for (std::size_t s = size; s > 1; s >>= 1) --m_shift;
  for (std::uint32_t index = 0; index < m_entries; ++index)
    if (const std::uintptr_t key = entry(index).key) m_places[placeOf(key & ~kMark)] = index + 1;
}
