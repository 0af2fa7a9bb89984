#include "db/core/object/OdDbHandleTable.h"
#include <algorithm>

namespace {
// Fibonacci hashing spreads the runs of neighbouring handles a drawing is made of over the table.
constexpr OdUInt64 kSpread = 0x9E3779B97F4A7C15ull;
constexpr std::size_t kFirstSize = 64;
// The pages and their directory may take this many bytes per stub of the table (plus a first
// allowance): a drawing numbered densely from 1 needs about 4, one with large gaps more. A file
// whose handles are scattered further falls back on the hash table, so no handle of a hostile
// file can make the index larger than a few times what its stubs need.
constexpr std::size_t kPageBytesPerStub = 64;
constexpr std::size_t kFreePageBytes = std::size_t(1) << 20;
// Handles above this never get a page: the directory stays small whatever the file says.
constexpr OdUInt64 kLastPagedHandle = (OdUInt64(1) << 32) - 1;
}  // namespace

std::size_t OdDbHandleTable::Scattered::slotOf(OdUInt64 handle) const {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = std::size_t((handle * kSpread) >> m_shift);
  while (m_slots[slot].stub && m_slots[slot].handle != handle) slot = (slot + 1) & mask;
  return slot;
}

OdDbStub* OdDbHandleTable::Scattered::find(OdUInt64 handle) const {
  if (m_slots.empty()) return nullptr;
  return m_slots[slotOf(handle)].stub;
}

void OdDbHandleTable::Scattered::add(OdDbStub* stub) {
  if ((m_count + 1) * 2 > m_slots.size()) grow();
  m_slots[slotOf(stub->handle())] = {stub->handle(), stub};
  ++m_count;
}

void OdDbHandleTable::Scattered::grow() {
  std::vector<Slot> old = std::move(m_slots);
  const std::size_t size = old.empty() ? kFirstSize : old.size() * 2;
  m_slots.assign(size, Slot());
  m_shift = 64;
  for (std::size_t s = size; s > 1; s >>= 1) --m_shift;
  for (const Slot& slot : old)
    if (slot.stub) m_slots[slotOf(slot.handle)] = slot;
}

OdDbHandleTable::Page* OdDbHandleTable::pageFor(OdUInt64 handle) {
  if (handle > kLastPagedHandle) return nullptr;
  const std::size_t index = std::size_t(handle >> kPageBits);
  if (index < m_pages.size() && m_pages[index]) return m_pages[index].get();
  // A new page, and the directory grown to reach it, only within the budget.
  const std::size_t directory = std::max(m_pages.size(), index + 1);
  const std::size_t bytes = (m_pageIndices.size() + 1) * (sizeof(Page) + sizeof(std::size_t)) +
                            directory * sizeof(m_pages[0]);
  if (bytes > kFreePageBytes + (m_count + 1) * kPageBytesPerStub) return nullptr;
  if (index >= m_pages.size()) m_pages.resize(std::max(index + 1, m_pages.size() * 2));
  m_pages[index] = std::make_unique<Page>();
  if (!m_pageIndices.empty() && index < m_pageIndices.back()) m_pageIndicesAscending = false;
  m_pageIndices.push_back(index);
  return m_pages[index].get();
}

void OdDbHandleTable::add(OdDbStub* stub) {
  const OdUInt64 handle = stub->handle();
  const OdUInt32 number = odRecordNumber(stub);
  // Mostly the page is there already (a drawing numbers its objects densely).
  const OdUInt64 index = handle >> kPageBits;
  if (handle <= kLastPagedHandle && index < m_pages.size() && m_pages[std::size_t(index)] && number)
      [[likely]] {
    m_pages[std::size_t(index)]->slots[handle & kPageMask] = number;
    ++m_count;
    return;
  }
  Page* page = number ? pageFor(handle) : nullptr;
  if (page)
    page->slots[handle & kPageMask] = number;
  else
    m_scattered.add(stub);
  ++m_count;
}

void OdDbHandleTable::settle() {
  if (m_scattered.empty()) return;
  std::vector<OdDbStub*> left;
  m_scattered.forEach([&](OdDbStub* stub) {
    const OdUInt32 number = odRecordNumber(stub);
    Page* page = number ? pageFor(stub->handle()) : nullptr;
    if (page)
      page->slots[stub->handle() & kPageMask] = number;
    else
      left.push_back(stub);
  });
  if (left.size() == m_scattered.size()) return;
  Scattered rest;
  for (OdDbStub* stub : left) rest.add(stub);
  m_scattered = std::move(rest);
}

std::vector<OdDbStub*> OdDbHandleTable::inHandleOrder() const {
  std::vector<OdDbStub*> result;
  result.reserve(m_count);
  forEachInHandleOrder([&result](OdDbStub* stub) { result.push_back(stub); });
  return result;
}

bool OdDbHandleTable::nextInHandleOrder(OdUInt64 from, OdUInt64 to, std::size_t most,
                                        std::vector<OdDbStub*>& out) const {
  if (from >= to || most == 0) {
    out.clear();
    return false;
  }
  std::vector<OdDbStub*> scattered;
  m_scattered.forEach([&](OdDbStub* stub) {
    if (stub->handle() >= from && stub->handle() < to) scattered.push_back(stub);
  });
  std::sort(scattered.begin(), scattered.end(),
            [](const OdDbStub* a, const OdDbStub* b) { return a->handle() < b->handle(); });
  // The pages that reach into the range, in handle order.
  std::vector<std::size_t> pages;
  for (const std::size_t index : m_pageIndices) {
    const OdUInt64 first = OdUInt64(index) << kPageBits;
    if (first + kPageSize > from && first < to) pages.push_back(index);
  }
  if (!m_pageIndicesAscending) std::sort(pages.begin(), pages.end());
  // Written by place into room made once: a full turn leaves its list as long as the next one
  // needs, which so is not filled anew.
  out.resize(most);
  std::size_t count = 0;
  auto next = scattered.begin();
  for (const std::size_t index : pages) {
    const OdUInt64 first = OdUInt64(index) << kPageBits;
    const std::size_t begin = from > first ? std::size_t(from - first) : 0;
    const std::size_t end = to - first < kPageSize ? std::size_t(to - first) : kPageSize;
    const OdUInt32* const slots = m_pages[index]->slots;
    for (std::size_t slot = begin; slot < end && count < most; ++slot) {
      if (!slots[slot]) continue;
      OdDbStub* const stub = stubAt(slots[slot]);
      for (; next != scattered.end() && (*next)->handle() < stub->handle() && count < most; ++next)
        out[count++] = *next;
      if (count < most) out[count++] = stub;
    }
    if (count == most) break;
  }
  for (; next != scattered.end() && count < most; ++next) out[count++] = *next;
  out.resize(count);
  return count > 0;
}
