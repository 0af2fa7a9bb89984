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
#include <unordered_map>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbNameIdMemo {
 public:
  // The record noted for the name, or null when none is (or the table must decide).
  OdDbObjectId find(const OdString& name) const {
    // Asked at every INSERT: a name of ordinary length is folded on the stack and looked up
    // as a view, without making a key.
    const std::u16string_view text = name.view();
    if (text.size() <= kStackKeyLength) {
      char16_t key[kStackKeyLength];
      for (std::size_t i = 0; i < text.size(); ++i) key[i] = foldedUnit(text[i]);
      const auto found = m_ids.find(std::u16string_view(key, text.size()));
      return found == m_ids.end() ? OdDbObjectId() : found->second;
    }
    const auto found = m_ids.find(folded(name));
    return found == m_ids.end() ? OdDbObjectId() : found->second;
  }
  // What a lookup of the table found for the name.
  void note(const OdString& name, const OdDbObjectId& id) {
    const auto [at, added] = m_ids.try_emplace(folded(name), id);
    if (!added && !at->second.isNull()) at->second = id;
  }
  // A record of the table; a second record of the same name leaves the name to the table.
  void noteRecord(const OdString& name, const OdDbObjectId& id) {
    const auto [at, added] = m_ids.try_emplace(folded(name), id);
    if (!added && at->second != id) at->second = OdDbObjectId();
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
  // Keys are looked up as views too: FNV-1a over the units, short names being the rule.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view key) const noexcept {
      std::uint64_t hash = 0xCBF29CE484222325ULL;
      for (const char16_t c : key) hash = (hash ^ c) * 0x100000001B3ULL;
      return std::size_t(hash ^ (hash >> 29));
    }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
      return a.size() == b.size() &&
             std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    }
  };
  std::unordered_map<std::u16string, OdDbObjectId, KeyHash, KeyEqual> m_ids;
  std::size_t m_recordsTaken = 0;
};
