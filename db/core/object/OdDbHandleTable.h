// The stubs of a database indexed by handle. Loads look a handle up for every reference they
// read, and drawings number their objects densely from 1 up, so the handles live in pages of
// stubs reached through a directory: a lookup is two loads, no hashing and no probing. A page
// holds each stub by its record number (OdRecordRegion.h), four bytes a handle rather than a
// pointer's eight: a drawing has a handle for every object. Handles in order come from walking
// the pages.
//
// Handles far from the others (a damaged or hostile file may scatter them over the whole 64-bit
// range) would each need a page of their own: the pages are allowed only while they stay
// within a few pointers per stub, and the handles beyond that go into an open-addressing hash
// table beside them, as do the stubs without a record number. Handles are never removed while
// the database lives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdRecordRegion.h"

class OdDbHandleTable {
 public:
  OdDbHandleTable() = default;
  OdDbHandleTable(const OdDbHandleTable&) = delete;
  OdDbHandleTable& operator=(const OdDbHandleTable&) = delete;

  // The stub of the handle, or null (handle 0 is never in the table).
  OdDbStub* find(OdUInt64 handle) const {
    const OdUInt64 page = handle >> kPageBits;
    if (page < m_pages.size() && m_pages[std::size_t(page)]) {
      if (const OdUInt32 number = m_pages[std::size_t(page)]->slots[handle & kPageMask])
        return stubAt(number);
    }
    return m_scattered.empty() ? nullptr : m_scattered.find(handle);
  }
  // Adds a stub whose handle is not in the table yet.
  void add(OdDbStub* stub);
  // Moves the hash table's stubs into pages the budget allows now. A drawing whose first
  // records are far apart (block records, one to every dimension's block) sends them to the
  // hash table before the records between them come; once they have, their pages are there.
  void settle();
  std::size_t size() const { return m_count; }
  // How many of them the hash table holds rather than the pages.
  std::size_t hashedCount() const { return m_scattered.size(); }
  // Every stub whose handle is in [from, to), in no particular order: the pages that reach into
  // the range and the hash table are looked at, not every handle of it.
  template <class Visit>
  void forEachInRange(OdUInt64 from, OdUInt64 to, Visit visit) const {
    if (from >= to) return;
    for (const std::size_t index : m_pageIndices) {
      const OdUInt64 first = OdUInt64(index) << kPageBits;
      if (first + kPageSize <= from || first >= to) continue;
      const Page& page = *m_pages[index];
      const std::size_t begin = from > first ? std::size_t(from - first) : 0;
      const std::size_t end = to - first < kPageSize ? std::size_t(to - first) : kPageSize;
      for (std::size_t slot = begin; slot < end; ++slot)
        if (const OdUInt32 number = page.slots[slot]) visit(stubAt(number));
    }
    m_scattered.forEach([&](OdDbStub* stub) {
      if (stub->handle() >= from && stub->handle() < to) visit(stub);
    });
  }
  // Every stub, ordered by handle.
  std::vector<OdDbStub*> inHandleOrder() const;
  // The stubs with handles in [from, to), ordered by handle, at most `most` of them, in place of
  // `out`'s contents: a walk over every stub in turns of a bounded list, which may add stubs
  // between turns. False when there were none.
  bool nextInHandleOrder(OdUInt64 from, OdUInt64 to, std::size_t most,
                         std::vector<OdDbStub*>& out) const;
  // The same walk without a list of them all (a pointer a handle): the pages in order, the few
  // handles of the hash table sorted and met as the walk passes them. The visit adds no stub.
  template <class Visit>
  void forEachInHandleOrder(Visit visit) const {
    std::vector<std::size_t> sortedPages;
    if (!m_pageIndicesAscending) {
      sortedPages = m_pageIndices;
      std::sort(sortedPages.begin(), sortedPages.end());
    }
    std::vector<OdDbStub*> scattered;
    scattered.reserve(m_scattered.size());
    m_scattered.forEach([&scattered](OdDbStub* stub) { scattered.push_back(stub); });
    std::sort(scattered.begin(), scattered.end(),
              [](const OdDbStub* a, const OdDbStub* b) { return a->handle() < b->handle(); });
    auto next = scattered.begin();
    for (const std::size_t index : m_pageIndicesAscending ? m_pageIndices : sortedPages)
      for (const OdUInt32 number : m_pages[index]->slots) {
        if (!number) continue;
        OdDbStub* const stub = stubAt(number);
        for (; next != scattered.end() && (*next)->handle() < stub->handle(); ++next) visit(*next);
        visit(stub);
      }
    for (; next != scattered.end(); ++next) visit(*next);
  }

 private:
  static constexpr unsigned kPageBits = 10;
  static constexpr std::size_t kPageSize = std::size_t(1) << kPageBits;
  static constexpr OdUInt64 kPageMask = kPageSize - 1;
  // A stub's record number, 0 for an empty slot.
  struct Page {
    OdUInt32 slots[kPageSize] = {};
  };
  static OdDbStub* stubAt(OdUInt32 number) { return static_cast<OdDbStub*>(odRecordAt(number)); }

  // The hash table of the handles the pages do not take.
  class Scattered {
   public:
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    OdDbStub* find(OdUInt64 handle) const;
    void add(OdDbStub* stub);
    template <class Visit>
    void forEach(Visit visit) const {
      for (const Slot& slot : m_slots)
        if (slot.stub) visit(slot.stub);
    }

   private:
    std::size_t slotOf(OdUInt64 handle) const;
    void grow();
    struct Slot {
      OdUInt64 handle = 0;
      OdDbStub* stub = nullptr;
    };
    std::vector<Slot> m_slots;  // a power of two in size, at most half full
    std::size_t m_count = 0;
    unsigned m_shift = 64;
  };

  // The page of the handle, made when the pages stay within their memory budget; null when the
  // handle must go to the hash table.
  Page* pageFor(OdUInt64 handle);

  std::vector<std::unique_ptr<Page>> m_pages;  // by handle >> kPageBits
  // The directory's pages, in the order they were made: a walk visits them alone, however far
  // apart their handles put them in the directory (a handle seed near the top of the paged range
  // leaves a directory of a quarter million places for a few hundred pages).
  std::vector<std::size_t> m_pageIndices;
  bool m_pageIndicesAscending = true;
  Scattered m_scattered;
  std::size_t m_count = 0;
};
