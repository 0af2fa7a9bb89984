// The strokes of shape glyphs mapped by the first three columns of a string's transform, kept
// by each thread from string to string. A drawing's texts mostly share a height, a width and a
// direction, so their strings share those columns: each placing of a glyph then only adds the
// last column to points mapped once (see OdGiXformImpl::mapByLinearPart).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "gi/OdGiXformImpl.h"
#include "platform/kernel/OdSmartPtr.h"

struct ShxGlyph;

class OdGlyphLinearMemo {
 public:
  // Most points and glyphs kept at once; past them glyphs are mapped as they come.
  static constexpr std::size_t kMaxPoints = std::size_t{1} << 14;
  static constexpr std::size_t kSlots = 1024;

  // Whether the memo serves glyphs of `font` mapped under `key`. It serves one such pair; a pair
  // asked for twice in a row (two strings alike) takes its place, and what was kept goes. The
  // memo holds the font it serves, so that the glyphs it keeps cannot go before it does.
  bool serves(const OdGiXformImpl::LinearKey& key, OdRxObject* font);

  // The `n` points of the glyph whose points begin at `glyph`, mapped by the linear part of the
  // pair served: kept ones, or made now by `map(n, glyph, out)` and kept. Null when they are
  // not kept and there is no room left.
  template <class Map>
  const OdGePoint3d* linearPoints(const OdGePoint3d* glyph, std::size_t n, Map map) {
    Slot& slot = slotFor(glyph);
    if (slot.glyph == glyph && slot.count == n) return m_points.data() + slot.first;
    if (slot.glyph || m_used + n > kMaxPoints || m_slotsUsed * 4 >= kSlots * 3) return nullptr;
    slot = {glyph, m_used, n};
    ++m_slotsUsed;
    // Grown as glyphs come (what was handed out before is used up by then).
    if (m_points.size() < m_used + n)
      m_points.resize(std::min(kMaxPoints, std::max(m_used + n, 2 * m_points.size())));
    OdGePoint3d* out = m_points.data() + m_used;
    m_used += n;
    map(n, glyph, out);
    return out;
  }

  // A plain character's glyph as a string of the pair served places it again and again: where
  // its mapped points begin among the kept ones (see pointsFrom), its polylines' counts, and
  // the pen's move after it, which the caller works out under the pen it keys the entries by.
  struct PlainEntry {
    const ShxGlyph* glyph = nullptr;
    const OdInt32* counts = nullptr;
    std::uint32_t polylines = 0, points = 0;
    std::size_t first = 0;
    double stepX = 0.0, stepY = 0.0, stepZ = 0.0;
    // The counts again, when there are no more than this: copied as one block.
    static constexpr std::size_t kFewCounts = 4;
    std::array<OdInt32, kFewCounts> fewCounts{};
  };
  static constexpr std::size_t kPlainCodes = 128;
  // What the pen moves of the entries were worked out from, as bits.
  using PlainStepKey = std::array<std::uint64_t, 10>;
  // The entries of the codes below kPlainCodes, for moves under `stepKey`: every entry is
  // empty after the key changes and after the memo serves another pair.
  PlainEntry* plainEntries(const PlainStepKey& stepKey) {
    if (!(stepKey == m_plainStepKey)) {
      m_plainEntries.fill(PlainEntry{});
      m_plainStepKey = stepKey;
    }
    return m_plainEntries.data();
  }
  // The kept points from `first` on (linearPoints' answer less the start of the kept points),
  // read again after every linearPoints, which may move them.
  const OdGePoint3d* pointsFrom(std::size_t first) const { return m_points.data() + first; }

 private:
  struct Slot {
    const OdGePoint3d* glyph = nullptr;
    std::size_t first = 0, count = 0;
  };
  // The slot of a glyph's points: its own, or the empty one where it would go.
  Slot& slotFor(const OdGePoint3d* glyph) {
    std::size_t at =
        std::size_t((reinterpret_cast<std::uintptr_t>(glyph) >> 3) * 0x9E3779B97F4A7C15ull >> 54) %
        kSlots;
    while (m_slots[at].glyph && m_slots[at].glyph != glyph) at = (at + 1) % kSlots;
    return m_slots[at];
  }
  void forget();

  OdGiXformImpl::LinearKey m_key, m_candidateKey;
  OdRxObjectPtr m_font;
  const OdRxObject* m_candidateFont = nullptr;
  bool m_serving = false, m_hasCandidate = false;
  std::vector<Slot> m_slots = std::vector<Slot>(kSlots);
  std::vector<OdGePoint3d> m_points;
  std::size_t m_used = 0, m_slotsUsed = 0;
  std::array<PlainEntry, kPlainCodes> m_plainEntries{};
  PlainStepKey m_plainStepKey{};
};

// The calling thread's memo.
OdGlyphLinearMemo& odThreadGlyphLinearMemo();
