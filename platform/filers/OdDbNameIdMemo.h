// A read's memo of a table's records by name. An INSERT names its block by name, and a drawing
// inserts thousands of blocks thousands of times: the table's own lookup opens a record at every
// step of its search. The memo is filled from the table's records as they come (it counts how
// many of them, in the table's order, it has taken) and from the lookups made; the caller checks
// that an answer still stands (the record live and still of that name) before using it.
//
// Names are kept as the tables compare them, without case. A name two records of the table
// share is left to the table, which decides between them.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbNameIdMemo {
 public:
  // The record noted for the name, or null when none is (or the table must decide).
  OdDbObjectId find(const OdString& name) const {
    if (m_slots.empty()) return OdDbObjectId();
    // Asked at every INSERT: a name of ordinary length is folded and hashed on the stack in one
    // pass and looked up as a view, without making a key.
    const std::u16string_view text = name.view();
    if (text.size() <= kStackKeyLength) {
      char16_t key[kStackKeyLength];
      std::uint64_t hash = kHashSeed;
      for (std::size_t i = 0; i < text.size(); ++i) {
        key[i] = foldedUnit(text[i]);
        hash = (hash ^ key[i]) * kHashPrime;
      }
      return m_slots[slotOf(std::u16string_view(key, text.size()), hash)].id;
    }
    return findLongName(name);
  }
  // What a lookup of the table found for the name.
  void note(const OdString& name, const OdDbObjectId& id) {
    auto [slot, added] = take(folded(name), id);
    if (!added && !slot.id.isNull()) slot.id = id;
  }
  // A record of the table; a second record of the same name leaves the name to the table.
  void noteRecord(const OdString& name, const OdDbObjectId& id) {
    auto [slot, added] = take(folded(name), id);
    if (!added && slot.id != id) slot.id = OdDbObjectId();
  }
  std::size_t recordsTaken() const { return m_recordsTaken; }
  void setRecordsTaken(std::size_t count) { m_recordsTaken = count; }

  // The name as a key that two spellings the tables take for one name share.
  static std::u16string folded(const OdString& name) {
    std::u16string key(name.view());
    for (char16_t& c : key) c = foldedUnit(c);
    return key;
  }

 private:
  static constexpr std::size_t kStackKeyLength = 64;
  // ASCII, nearly every name, folded here; the rest by the kernel's table.
  static char16_t foldedUnit(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return odFoldCase(c);
  }
  // FNV-1a over the folded units, short names being the rule.
  static constexpr std::uint64_t kHashSeed = 0xCBF29CE484222325ULL;
  static constexpr std::uint64_t kHashPrime = 0x100000001B3ULL;
  static std::uint64_t hashOf(std::u16string_view key) {
    std::uint64_t hash = kHashSeed;
    for (const char16_t c : key) hash = (hash ^ c) * kHashPrime;
    return hash;
  }

  [[gnu::noinline]] OdDbObjectId findLongName(const OdString& name) const {
    const std::u16string key = folded(name);
    return m_slots[slotOf(key, hashOf(key))].id;
  }

  // An open-addressed table (linear probing, at most half full, a power of two long): a look-up
  // compares the stored hash before the key and never rehashes a key it passes. An empty slot
  // holds the null id, so a miss answers null.
  struct Slot {
    std::uint64_t hash = 0;
    bool used = false;
    std::u16string key;
    OdDbObjectId id;
  };
  std::size_t slotOf(std::u16string_view key, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = std::size_t(hash ^ (hash >> 29)) & mask;
    while (m_slots[at].used) {
      const Slot& slot = m_slots[at];
      if (slot.hash == hash && slot.key.size() == key.size() &&
          std::memcmp(slot.key.data(), key.data(), key.size() * sizeof(char16_t)) == 0)
        return at;
      at = (at + 1) & mask;
    }
    return at;
  }
  // The slot of a key, filled with `id` when the key is new (the flag says so).
  std::pair<Slot&, bool> take(std::u16string&& key, const OdDbObjectId& id) {
    if ((m_used + 1) * 2 > m_slots.size()) grow();
    const std::uint64_t hash = hashOf(key);
    Slot& slot = m_slots[slotOf(key, hash)];
    if (slot.used) return {slot, false};
    slot.hash = hash;
    slot.used = true;
    slot.key = std::move(key);
    slot.id = id;
    ++m_used;
    return {slot, true};
  }
  void grow() {
    std::vector<Slot> old(m_slots.empty() ? 16 : m_slots.size() * 2);
    old.swap(m_slots);
    for (Slot& slot : old)
      if (slot.used) m_slots[slotOf(slot.key, slot.hash)] = std::move(slot);
  }

  std::vector<Slot> m_slots;
  std::size_t m_used = 0;
  std::size_t m_recordsTaken = 0;
};
