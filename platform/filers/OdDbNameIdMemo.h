// A read's memo of a table's records by name. An INSERT names its block by name, and a drawing
// inserts thousands of blocks thousands of times: the table's own lookup opens a record at every
// step of its search. The memo is filled from the table's records as they come (it counts how
// many of them, in the table's order, it has taken) and from the lookups made; the caller checks
// that an answer still stands (the record live and still of that name) before using it.
//
// Names are taken as the tables compare them, without case, and kept as a hash: the memo never
// holds a name's text, so a look-up touches one small slot. A name two records of the table
// share is left to the table, which decides between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbNameIdMemo {
 public:
  // Addresses the caller's check of an answer reads (the record, its name), kept beside the
  // answer and fetched the moment the answer is found: the check then waits for memory once,
  // not once for each pointer it follows. Only fetched, never read: a stale one costs nothing.
  struct Hints {
    static constexpr std::size_t kCount = 3;
    const void* at[kCount] = {};
  };

  // The record noted for the name, or null when none is (or the table must decide). Names are
  // told apart by a 64-bit hash of their folded text alone: the caller's check of the record's
  // name settles the rare name that shares another's hash. `hints`, when asked, receives the
  // answer's hints for the caller to renew (null with a null answer).
  OdDbObjectId find(const OdString& name, Hints** hints = nullptr) const {
    if (hints) *hints = nullptr;
    if (m_slots.empty()) return OdDbObjectId();
    // Asked at every INSERT: the name is folded and hashed in one pass, without making a key.
    Slot& slot = m_slots[slotOf(hashOf(name))];
    if (slot.id.isNull()) return OdDbObjectId();
    __builtin_prefetch(slot.id.stub());
    for (const void* address : slot.hints.at)
      if (address) __builtin_prefetch(address);
    if (hints) *hints = &slot.hints;
    return slot.id;
  }
  // Fetches where find will look for the name, for a caller that knows the name before it
  // asks; nothing else changes.
  void fetch(const OdString& name) const {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[homeOf(hashOf(name))]);
  }
  // What a lookup of the table found for the name.
  void note(const OdString& name, const OdDbObjectId& id) {
    auto [slot, added] = take(hashOf(name), id);
    if (!added && !slot.id.isNull() && slot.id != id) slot = Slot{slot.hash, id, {}};
  }
  // A record of the table; a second record of the same name leaves the name to the table.
  void noteRecord(const OdString& name, const OdDbObjectId& id) {
    auto [slot, added] = take(hashOf(name), id);
    if (!added && slot.id != id) slot = Slot{slot.hash, OdDbObjectId(), {}};
  }
  // The place in the table up to which its records were noted (OdDbRecordTable::recordIdsFrom).
  std::size_t& recordsTaken() { return m_recordsTaken; }

  // The name as a key that two spellings the tables take for one name share.
  static std::u16string folded(const OdString& name) {
    std::u16string key(name.view());
    for (char16_t& c : key) c = foldedUnit(c);
    return key;
  }

 private:
  // ASCII, nearly every name, folded here; the rest by the kernel's table.
  static char16_t foldedUnit(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return odFoldCase(c);
  }
  // FNV-1a over the folded units, short names being the rule. The lowest bit is set so that a
  // taken slot is told from an empty one (hash 0) by its hash alone.
  static constexpr std::uint64_t kHashSeed = 0xCBF29CE484222325ULL;
  static constexpr std::uint64_t kHashPrime = 0x100000001B3ULL;
  static std::uint64_t hashOf(const OdString& name) {
    std::uint64_t hash = kHashSeed;
    for (const char16_t c : name.view()) hash = (hash ^ foldedUnit(c)) * kHashPrime;
    return hash | 1;
  }

  // An open-addressed table (linear probing, at most half full, a power of two long) of small
  // slots, the hash standing for the name: a look-up reads one slot, nearly always. An empty
  // slot holds the null id, so a miss answers null.
  struct Slot {
    std::uint64_t hash = 0;  // 0: empty
    OdDbObjectId id;
    Hints hints;
  };
  // Where a hash's search starts.
  std::size_t homeOf(std::uint64_t hash) const {
    return std::size_t(hash ^ (hash >> 29)) & (m_slots.size() - 1);
  }
  std::size_t slotOf(std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = homeOf(hash);
    while (m_slots[at].hash != 0 && m_slots[at].hash != hash) at = (at + 1) & mask;
    return at;
  }
  // The slot of a hash, filled with `id` when the hash is new (the flag says so).
  std::pair<Slot&, bool> take(std::uint64_t hash, const OdDbObjectId& id) {
    if ((m_used + 1) * 2 > m_slots.size()) grow();
    Slot& slot = m_slots[slotOf(hash)];
    if (slot.hash != 0) return {slot, false};
    slot = Slot{hash, id, {}};
    ++m_used;
    return {slot, true};
  }
  void grow() {
    std::vector<Slot> old(m_slots.empty() ? 16 : m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old)
      if (slot.hash != 0) m_slots[slotOf(slot.hash)] = slot;
  }

  // The hints are renewed through a const find: they change no answer.
  mutable std::vector<Slot> m_slots;
  std::size_t m_used = 0;
  std::size_t m_recordsTaken = 0;
};
