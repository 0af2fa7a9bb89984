#include "db/core/object/OdDbCompactIdList.h"
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include "platform/kernel/OdError.h"

OdDbCompactIdList::OdDbCompactIdList(const OdDbObjectIdArray& ids) {
  reserve(ids.length());
  for (const OdDbObjectId& id : ids) append(id);
}

OdDbCompactIdList::Buffer* OdDbCompactIdList::allocate(size_type room, bool wide) {
  if (room > (kWide - 1)) throw OdError(eOutOfMemory);
  const std::size_t step = wide ? 2 : 1;
  void* const raw = ::operator new(sizeof(Buffer) + step * std::size_t(room) * sizeof(OdUInt32));
  Buffer* const b = ::new (raw) Buffer;
  b->refs.store(1, std::memory_order_relaxed);
  b->count = 0;
  b->room = room | (wide ? kWide : 0);
  return b;
}

void OdDbCompactIdList::release(Buffer* b) noexcept {
  if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    b->~Buffer();
    ::operator delete(static_cast<void*>(b));
  }
}

void OdDbCompactIdList::regrow(size_type count, bool wide) {
  const size_type held = length();
  count = std::max(count, held);
  Buffer* const grown = allocate(count, wide);
  grown->count = held;
  if (held) {
    if (wide == holdsAddresses()) {
      std::memcpy(grown->words(), m_buffer->words(),
                  (wide ? 2 : 1) * std::size_t(held) * sizeof(OdUInt32));
    } else {
      // Only ever widened: by number to by address.
      assert(wide);
      const Stubs from = stubs();
      for (size_type i = 0; i < held; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(from[i]);
        std::memcpy(grown->words() + 2 * std::size_t(i), &address, sizeof(address));
      }
    }
  }
  release(m_buffer);
  m_buffer = grown;
}

void OdDbCompactIdList::unshare() {
  if (m_buffer && !isUnique(m_buffer)) regrow(physicalLength(), holdsAddresses());
}

void OdDbCompactIdList::reserve(size_type count) {
  if (count > physicalLength())
    regrow(count, holdsAddresses());
  else
    unshare();
}

void OdDbCompactIdList::appendAny(const OdDbObjectId& id) {
  const OdDbStub* const stub = id.stub();
  const OdUInt32 number = odRecordNumber(stub);
  const bool wide = holdsAddresses() || (stub && !number);
  const size_type held = length();
  const bool full = held == physicalLength();
  if (full || wide != holdsAddresses() || !isUnique(m_buffer))
    regrow(full ? std::max<size_type>(4, held * 2) : physicalLength(), wide);
  OdUInt32* const words = m_buffer->words();
  if (wide) {
    const auto address = reinterpret_cast<std::uintptr_t>(stub);
    std::memcpy(words + 2 * std::size_t(held), &address, sizeof(address));
  } else {
    words[held] = number;
  }
  m_buffer->count = held + 1;
}

void OdDbCompactIdList::clear() {
  release(m_buffer);
  m_buffer = nullptr;
}

bool OdDbCompactIdList::remove(const OdDbObjectId& id) {
  const size_type held = length();
  const Stubs at = stubs();
  for (size_type i = 0; i < held; ++i) {
    if (!(OdDbObjectId(at[i]) == id)) continue;
    unshare();
    const std::size_t step = holdsAddresses() ? 2 : 1;
    OdUInt32* const words = m_buffer->words();
    std::memmove(words + step * i, words + step * (i + 1),
                 step * (held - i - 1) * sizeof(OdUInt32));
    m_buffer->count = held - 1;
    return true;
  }
  return false;
}

OdDbObjectIdArray OdDbCompactIdList::toArray() const {
  OdDbObjectIdArray ids;
  const size_type held = length();
  if (!held) return ids;
  ids.resize(held);
  OdDbObjectId* const out = ids.asArrayPtr();
  const Stubs from = stubs();
  for (size_type i = 0; i < held; ++i) out[i] = OdDbObjectId(from[i]);
  return ids;
}
