// One word per local viewport id telling whether what a node cached for that viewport is still
// good: 0xFFFFFFFF for a viewport never seen, else the viewport properties the content depends
// on, with the top bit set while it is stale. Inserts, their shared block copies and lists
// keep one each.
#pragma once

#include <cstddef>
#include <vector>
#include "platform/kernel/OdTypes.h"

class OdGsAwareFlagsArray {
 public:
  static constexpr OdUInt32 kUnset = 0xFFFFFFFF;
  static constexpr OdUInt32 kInvalid = 0x80000000;

  // The entry's dependency bits; kUnset for a viewport without entry.
  OdUInt32 awareFlagsAt(int viewportId) const {
    return has(viewportId) ? m_entries[index(viewportId)] & ~kInvalid : kUnset;
  }
  bool isValidAt(int viewportId) const {
    return has(viewportId) && !(m_entries[index(viewportId)] & kInvalid);
  }
  bool isUnsetAt(int viewportId) const {
    return !has(viewportId) || m_entries[index(viewportId)] == kUnset;
  }
  void setValidAt(bool valid, int viewportId);
  // Keeps the entry's stale bit: a new entry stays stale until it is made valid.
  void setAwareFlagsAt(int viewportId, OdUInt32 flags);
  // Every entry becomes stale (entries never seen stay unset).
  void invalidateAll();
  void clear() { m_entries.clear(); }
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }

 private:
  static std::size_t index(int viewportId) { return static_cast<std::size_t>(viewportId); }
  bool has(int viewportId) const { return viewportId >= 0 && index(viewportId) < m_entries.size(); }
  OdUInt32& grownTo(int viewportId);

  std::vector<OdUInt32> m_entries;
};
