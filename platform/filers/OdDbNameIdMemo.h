// A read's memo of a table's records by name. An INSERT names its block by name, and a drawing
// inserts thousands of blocks thousands of times: the table's own lookup opens a record at every
// step of its search. The memo is filled from the table's records as they come (it counts how
// many of them, in the table's order, it has taken) and from the lookups made; the caller checks
// that an answer still stands (the record live and still of that name) before using it.
//
// Names are kept as the tables compare them, without case. A name two records of the table
// share is left to the table, which decides between them.
#pragma once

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
    for (char16_t& c : key) c = odFoldCase(c);
    return key;
  }

 private:
  std::unordered_map<std::u16string, OdDbObjectId> m_ids;
  std::size_t m_recordsTaken = 0;
};
