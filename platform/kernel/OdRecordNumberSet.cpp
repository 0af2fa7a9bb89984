/*
 * Looks records up by number with linear probing, wrapping at the table's end; number 0 marks an
 * empty slot, so records without a number go to the pointer set.
 */
#include "platform/kernel/OdRecordNumberSet.h"
#include "platform/kernel/OdRecordRegion.h"

std::size_t OdRecordNumberSet::slotOf(std::uint32_t number) const {
  // The high bits of a multiplication by the golden ratio: numbers of records made one after
  // another spread over the whole table.
  return std::size_t((std::uint64_t(number) * 0x9E3779B97F4A7C15ull) >> (64 - m_slotBits));
}

std::size_t OdRecordNumberSet::slotFor(std::uint32_t number) const {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = slotOf(number);
  while (m_slots[slot] != number && m_slots[slot] != 0) slot = (slot + 1) & mask;
  return slot;
}

bool OdRecordNumberSet::contains(const void* record) const {
  const std::uint32_t number = odRecordNumber(record);
  if (number == 0) return m_outside.count(record) != 0;
  return !m_slots.empty() && m_slots[slotFor(number)] == number;
}

bool OdRecordNumberSet::insert(const void* record) {
  const std::uint32_t number = odRecordNumber(record);
  if (number == 0) return m_outside.insert(record).second;
  // Growing before the probe leaves an empty slot to stop it: 16 slots hold 8 numbers, and the
  // ninth insert doubles them.
  if ((m_numbered + 1) * 2 > m_slots.size()) grow();
  std::uint32_t& slot = m_slots[slotFor(number)];
  if (slot == number) return false;
  slot = number;
  ++m_numbered;
  return true;
}

void OdRecordNumberSet::grow() {
  std::vector<std::uint32_t> old;
  old.swap(m_slots);
  // Updated before the refill because slotOf shifts by it; starting at 4 also avoids an undefined
  // shift by 64.
  m_slotBits = old.empty() ? 4 : m_slotBits + 1;
  m_slots.assign(std::size_t(1) << m_slotBits, 0);
  for (const std::uint32_t number : old)
    if (number != 0) m_slots[slotFor(number)] = number;
}
