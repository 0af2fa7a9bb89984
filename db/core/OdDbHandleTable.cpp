/*
 * Stores stubs by handle in a table probed linearly from a hashed slot. The table doubles before
 * an insert would fill more than half of it, so slotOf always ends at the handle or at an empty
 * slot.
 */
#include "db/core/OdDbHandleTable.h"
#include <algorithm>

namespace {
// Fibonacci hashing spreads the runs of neighbouring handles a drawing is made of over the table.
constexpr OdUInt64 kSpread = 0x9E3779B97F4A7C15ull;
constexpr std::size_t kFirstSize = 64;
}  // namespace

std::size_t OdDbHandleTable::slotOf(OdUInt64 handle) const {
  const std::size_t mask = m_slots.size() - 1;
  // The top bits of the product give the slot: with 64 slots m_shift is 58, which leaves 6 bits, 0
  // to 63.
  std::size_t slot = std::size_t((handle * kSpread) >> m_shift);
  while (m_slots[slot].stub && m_slots[slot].handle != handle) slot = (slot + 1) & mask;
  return slot;
}

OdDbStub* OdDbHandleTable::find(OdUInt64 handle) const {
  // Needed before slotOf, whose mask would wrap around on an empty table.
  if (m_slots.empty()) return nullptr;
  return m_slots[slotOf(handle)].stub;
}

void OdDbHandleTable::add(OdDbStub* stub) {
  // With 64 slots the 32nd stub still fits (64 > 64 is false); the 33rd doubles the table to 128
  // first.
  if ((m_count + 1) * 2 > m_slots.size()) grow();
  m_slots[slotOf(stub->handle())] = {stub->handle(), stub};
  ++m_count;
}

void OdDbHandleTable::grow() {
  std::vector<Slot> old = std::move(m_slots);
  const std::size_t size = old.empty() ? kFirstSize : old.size() * 2;
  m_slots.assign(size, Slot());
  // Ends as 64 minus log2(size), and must be set before the old slots are placed again, because
  // slotOf uses it.
  m_shift = 64;
  for (std::size_t s = size; s > 1; s >>= 1) --m_shift;
  for (const Slot& slot : old)
    if (slot.stub) m_slots[slotOf(slot.handle)] = slot;
}

std::vector<OdDbStub*> OdDbHandleTable::inHandleOrder() const {
  std::vector<OdDbStub*> result;
  result.reserve(m_count);
  forEach([&result](OdDbStub* stub) { result.push_back(stub); });
  std::sort(result.begin(), result.end(),
            [](const OdDbStub* a, const OdDbStub* b) { return a->handle() < b->handle(); });
  return result;
}
