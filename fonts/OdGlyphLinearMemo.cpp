/*
 * Keeps each thread's memo on one pair of transform key and font, switching only when a waiting
 * candidate is asked for again.
 */
#include "fonts/OdGlyphLinearMemo.h"
#include <algorithm>
#include "platform/kernel/OdThreadLocal.h"

bool OdGlyphLinearMemo::serves(const OdGiXformImpl::LinearKey& key, OdRxObject* font) {
  // A hit leaves the candidate standing: with A served, the asks B, A, B end with B served.
  if (m_serving && m_font.get() == font && m_key == key) return true;
  if (m_hasCandidate && m_candidateFont == font && m_candidateKey == key) {
    // Has to come first, since forget() also clears m_font and m_serving, which are set below.
    forget();
    m_key = key;
    m_font = font;
    m_serving = true;
    m_hasCandidate = false;
    return true;
  }
  m_candidateKey = key;
  m_candidateFont = font;
  m_hasCandidate = true;
  return false;
}

void OdGlyphLinearMemo::forget() {
  std::fill(m_slots.begin(), m_slots.end(), Slot{});
  m_plainEntries.fill(PlainEntry{});
  m_used = m_slotsUsed = 0;
  m_serving = false;
  m_font = nullptr;
}

OdGlyphLinearMemo& odThreadGlyphLinearMemo() {
  thread_local OdThreadLocal<OdGlyphLinearMemo> memo;
  return memo.get();
}
