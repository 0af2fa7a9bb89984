// The stubs of a database indexed by handle: an open-addressing table of handles and stub
// pointers. Loads look a handle up for every reference they read, so the lookup is one hash and a
// short probe within the table (the handle is kept beside the pointer: no stub is visited on the
// way). Handles are never removed while the database lives.
#pragma once

#include <cstddef>
#include <vector>
#include "platform/filers/OdDbStub.h"

class OdDbHandleTable {
 public:
  // The stub of the handle, or null (handle 0 is never in the table).
  OdDbStub* find(OdUInt64 handle) const;
  // Adds a stub whose handle is not in the table yet.
  void add(OdDbStub* stub);
  std::size_t size() const { return m_count; }
  // Every stub, in no particular order.
  template <class Visit>
  void forEach(Visit visit) const {
    for (const Slot& slot : m_slots)
      if (slot.stub) visit(slot.stub);
  }
  // Every stub, ordered by handle.
  std::vector<OdDbStub*> inHandleOrder() const;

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
