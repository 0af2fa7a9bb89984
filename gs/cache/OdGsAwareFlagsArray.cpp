/*
 * Stores one word per viewport in a vector that grows on write; one setter changes the stale bit,
 * the other the remaining bits.
 */
#include "gs/cache/OdGsAwareFlagsArray.h"
#include "platform/kernel/OdError.h"

OdUInt32& OdGsAwareFlagsArray::grownTo(int viewportId) {
  if (viewportId < 0) throw OdError(eInvalidIndex);
  if (index(viewportId) >= m_entries.size()) m_entries.resize(index(viewportId) + 1, kUnset);
  return m_entries[index(viewportId)];
}

void OdGsAwareFlagsArray::setValidAt(bool valid, int viewportId) {
  OdUInt32& entry = grownTo(viewportId);
  entry = valid ? entry & ~kInvalid : entry | kInvalid;
}

void OdGsAwareFlagsArray::setAwareFlagsAt(int viewportId, OdUInt32 flags) {
  OdUInt32& entry = grownTo(viewportId);
  // On a new entry, flags 0x5 give 0x80000005: dependencies known, still stale.
  entry = (entry & kInvalid) | (flags & ~kInvalid);
}

void OdGsAwareFlagsArray::invalidateAll() {
  for (OdUInt32& entry : m_entries)
    if (entry != kUnset) entry |= kInvalid;
}
