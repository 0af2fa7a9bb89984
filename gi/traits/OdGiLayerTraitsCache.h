// The traits of the layers met last in a pass, by layer id: drawings cycle through a few layers,
// and loading a layer opens its record and lets it apply its traits each time. Only layers that
// loaded are kept, so a layer that failed is tried again when it comes back.
#pragma once

#include <array>
#include <cstddef>
#include "gi/traits/OdGiLayerTraitsTaker.h"

class OdGiLayerTraitsCache {
 public:
  struct Entry {
    OdDbStub* layer = nullptr;   // the id asked for
    OdDbStub* loaded = nullptr;  // the id of the layer that loaded (never null once kept)
    OdGiLayerTraitsData data;
  };

  // The entry kept for `layer`, or null.
  const Entry* find(OdDbStub* layer) const {
    for (std::size_t i = 0; i < m_count; ++i)
      if (m_entries[i].layer == layer) return &m_entries[i];
    return nullptr;
  }

  // Keeps what `layer` loaded, in place of the oldest entry once the cache is full.
  void keep(OdDbStub* layer, OdDbStub* loaded, const OdGiLayerTraitsData& data) {
    Entry& entry = m_entries[m_next];
    entry.layer = layer;
    entry.loaded = loaded;
    entry.data = data;
    m_next = (m_next + 1) % kCapacity;
    if (m_count < kCapacity) ++m_count;
  }

  void clear() {
    m_count = 0;
    m_next = 0;
  }

 private:
  static constexpr std::size_t kCapacity = 16;
  std::array<Entry, kCapacity> m_entries{};
  std::size_t m_count = 0;
  std::size_t m_next = 0;
};
