#include "platform/kernel/OdRecordNumberSet.h"
#include "platform/kernel/OdRecordRegion.h"

std::size_t OdRecordNumberSet::slotOf(std::uint32_t number) const {
  // The high bits of a multiplication by the golden ratio: numbers of records made one after
  // another spread over the whole table.
  return std::size_t((std::uint64_t(number) * 0x9E3779B97F4A7C15ull) >> (64 - m_slotBits));
}

bool OdRecordNumberSet::contains(const void* record) const {
  const std::uint32_t number = odRecordNumber(record);
  if (number == 0) return m_outside.count(record) != 0;
  if (m_slots.empty()) return false;
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = slotOf(number);; slot = (slot + 1) & mask) {
    if (m_slots[slot] == number) return true;
    if (m_slots[slot] == 0) return false;
  }
}

bool OdRecordNumberSet::insert(const void* record) {
  const std::uint32_t number = odRecordNumber(record);
  if (number == 0) return m_outside.insert(record).second;
  if ((m_numbered + 1) * 2 > m_slots.size()) grow();
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t slot = slotOf(number);; slot = (slot + 1) & mask) {
    if (m_slots[slot] == number) return false;
    if (m_slots[slot] == 0) {
      m_slots[slot] = number;
      ++m_numbered;
      return true;
    }
  }
}

void OdRecordNumberSet::grow() {
  std::vector<std::uint32_t> old;
  old.swap(m_slots);
  m_slotBits = old.empty() ? 4 : m_slotBits + 1;
  m_slots.assign(std::size_t(1) << m_slotBits, 0);
  const std::size_t mask = m_slots.size() - 1;
  for (const std::uint32_t number : old) {
    if (number == 0) continue;
    std::size_t slot = slotOf(number);
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    m_slots[slot] = number;
  }
}
