/*
 * Keeps a side's crossings in one vector, appended in any order and put in order along the side by
 * the sorting methods. Partner lookup reads neighbouring slots, so it gives meaningful answers
 * once the list is sorted. Pointers and references handed out point into the vector: a later add
 * may invalidate them, and a sort may put another crossing in their slot.
 */
#include "modeler/render/wrBoxSide.h"
#include <algorithm>
#include <cmath>
#include "platform/kernel/OdError.h"

std::int32_t wrBoxSide::add(double param, std::int32_t kind, std::int32_t ref, std::int32_t link,
                            void* data) {
  // With an id base of 100 the third crossing gets 102; sorting moves the record but not its id.
  const std::int32_t id = m_nextSerial + m_idBase;
  ++m_nextSerial;
  m_crossings.push_back({param, kind, ref, link, id, false, data});
  return id;
}

void wrBoxSide::flipKindsFrom(std::size_t i) {
  for (; i < m_crossings.size(); ++i)
    if (m_crossings[i].kind == 1 || m_crossings[i].kind == -1) m_crossings[i].kind *= -1;
}

wrSideCrossing* wrBoxSide::first() { return m_crossings.empty() ? nullptr : &m_crossings.front(); }

wrSideCrossing& wrBoxSide::last() {
  if (m_crossings.empty()) throw OdError_InvalidIndex();
  return m_crossings.back();
}

wrSideCrossing& wrBoxSide::at(std::size_t i) {
  if (i >= m_crossings.size()) throw OdError_InvalidIndex();
  return m_crossings[i];
}

wrSideCrossing* wrBoxSide::firstOpen() {
  for (wrSideCrossing& crossing : m_crossings)
    if (!crossing.used && crossing.ref != -1) return &crossing;
  return nullptr;
}

wrSideCrossing* wrBoxSide::takeById(std::int32_t id) {
  for (std::size_t i = 0; i < m_crossings.size(); ++i) {
    wrSideCrossing& crossing = m_crossings[i];
    if (crossing.id != id) continue;
    // Marked even when no partner is found; the partner itself is not marked, nor is its own flag
    // checked.
    crossing.used = true;
    if (crossing.kind != -1) {
      if (i + 1 < m_crossings.size() && m_crossings[i + 1].kind == -1) return &m_crossings[i + 1];
    } else if (i > 0 && m_crossings[i - 1].kind == 1) {
      return &m_crossings[i - 1];
    }
    return nullptr;
  }
  return nullptr;
}

bool wrBoxSide::before(const wrSideCrossing& a, const wrSideCrossing& b) {
  if (b.param - a.param > 1e-10) return true;
  // Entering first at a shared place keeps a zero-length visit as the pair +1, -1.
  return std::fabs(a.param - b.param) <= 1e-10 && a.kind == 1 && b.kind == -1;
}

// A plain comparison sort: `before` is not a strict weak order near the 1e-10 band, so the
// standard sorts may not be given it.
void wrBoxSide::sort() {
  // Insertion sort: crossings that tie keep the order they had.
  for (std::size_t i = 1; i < m_crossings.size(); ++i)
    for (std::size_t j = i; j > 0 && before(m_crossings[j], m_crossings[j - 1]); --j)
      std::swap(m_crossings[j], m_crossings[j - 1]);
}

void wrBoxSide::sortAndPair() {
  sort();
  std::int32_t expected = 1;
  for (std::size_t i = 0; i < m_crossings.size(); ++i) {
    if ((m_crossings[i].kind == 1) == (expected == 1)) {
      expected = -expected;
      continue;
    }
    // Kinds +1 at 0.2, +1 and -1 at 0.5, -1 at 0.9 become +1, -1, +1, -1. Out of turn with no
    // neighbour in the band, a crossing keeps its kind.
    if (i + 1 < m_crossings.size() &&
        std::fabs(m_crossings[i].param - m_crossings[i + 1].param) <= 1e-10) {
      m_crossings[i].kind = expected;
      m_crossings[i + 1].kind = -expected;
    }
  }
}

bool wrBoxSide::sortedEndsLeaving() {
  if (m_crossings.empty()) return false;
  // Reorders the stored crossings, so indices taken earlier may no longer match.
  sort();
  return m_crossings.back().kind == -1;
}

bool wrBoxSide::sortedStartsEntering() {
  if (m_crossings.empty()) return false;
  sort();
  return m_crossings.front().kind == 1;
}
