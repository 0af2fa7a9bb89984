// Per-overlay records of a device or a view. Up to 13 overlays (0 to 12) are drawn separately;
// a record exists while something uses its overlay, so the masks tell at a glance which overlays
// matter. Devices keep their invalid rectangles here, views their matrices and extents.
#pragma once

#include <memory>
#include <vector>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdTypes.h"

namespace OdGsOverlay {
constexpr int kCount = 13;
constexpr OdUInt32 kAllOverlays = 0x1FFF;
inline OdUInt32 bit(int overlay) { return 1u << static_cast<unsigned>(overlay); }
}  // namespace OdGsOverlay

template <class Data>
class OdGsOverlayDataContainer {
 public:
  // Overlay 0 is in use from the start: every device and view draws into it.
  OdGsOverlayDataContainer() {
    m_entries.reserve(1);
    activate(0);
  }
  OdGsOverlayDataContainer(const OdGsOverlayDataContainer&) = delete;
  OdGsOverlayDataContainer& operator=(const OdGsOverlayDataContainer&) = delete;

  // Takes the overlay into use once more; its record is made on first use.
  void activate(int overlay) {
    checkOverlay(overlay);
    if (m_entries.size() <= static_cast<std::size_t>(overlay))
      m_entries.resize(static_cast<std::size_t>(overlay) + 1);
    Entry& entry = m_entries[static_cast<std::size_t>(overlay)];
    if (entry.useCount == 0) entry.data = std::make_unique<Data>();
    ++entry.useCount;
    m_existing |= OdGsOverlay::bit(overlay);
  }

  // Drops one use; the record goes with the last. Answers whether the overlay stopped existing.
  bool release(int overlay) {
    if (overlay < 0 || static_cast<std::size_t>(overlay) >= m_entries.size()) return false;
    Entry& entry = m_entries[static_cast<std::size_t>(overlay)];
    if (entry.useCount <= 0) return false;
    if (--entry.useCount > 0) return false;
    entry.data.reset();
    m_existing &= ~OdGsOverlay::bit(overlay);
    m_invalid &= ~OdGsOverlay::bit(overlay);
    return true;
  }

  OdUInt32 existingMask() const { return m_existing; }
  bool exists(int overlay) const {
    return overlay >= 0 && overlay < OdGsOverlay::kCount &&
           (m_existing & OdGsOverlay::bit(overlay));
  }
  int useCount(int overlay) const {
    if (overlay < 0 || static_cast<std::size_t>(overlay) >= m_entries.size()) return 0;
    return m_entries[static_cast<std::size_t>(overlay)].useCount;
  }
  // The record of an overlay in use, or null.
  Data* data(int overlay) const {
    if (!exists(overlay) || static_cast<std::size_t>(overlay) >= m_entries.size()) return nullptr;
    return m_entries[static_cast<std::size_t>(overlay)].data.get();
  }

  // The second mask: which existing overlays are wholly invalid (devices only).
  OdUInt32 invalidMask() const { return m_invalid; }
  void setInvalidMask(OdUInt32 mask) { m_invalid = mask & m_existing; }
  bool isWhollyInvalid(int overlay) const {
    return overlay >= 0 && overlay < OdGsOverlay::kCount && (m_invalid & OdGsOverlay::bit(overlay));
  }

  // Calls fn(overlay, data) for every existing overlay of the mask, in ascending order.
  template <class Fn>
  void forEach(OdUInt32 mask, Fn&& fn) const {
    const OdUInt32 live = mask & m_existing;
    for (int i = 0; i < OdGsOverlay::kCount && static_cast<std::size_t>(i) < m_entries.size(); ++i)
      if ((live & OdGsOverlay::bit(i)) && m_entries[static_cast<std::size_t>(i)].data)
        fn(i, *m_entries[static_cast<std::size_t>(i)].data);
  }

 private:
  struct Entry {
    std::unique_ptr<Data> data;
    int useCount = 0;
  };

  // Masks are 13 bits wide; an overlay beyond them would alias another's bit.
  static void checkOverlay(int overlay) {
    if (overlay < 0 || overlay >= OdGsOverlay::kCount) throw OdError_InvalidIndex();
  }

  std::vector<Entry> m_entries;
  OdUInt32 m_existing = 0;
  OdUInt32 m_invalid = 0;
};
