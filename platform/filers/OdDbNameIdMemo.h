// A read's memo of a table's records by name. An INSERT names its block by name, and a drawing
// inserts thousands of blocks thousands of times: the table's own lookup opens a record at every
// step of its search. The memo is filled from the table's records as they come (it counts how
// many of them, in the table's order, it has taken) and from the lookups made; the caller checks
// that an answer still stands (the record live and still of that name) before using it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbNameIdMemo {
 public:
  // The id a lookup of exactly this name found, or null when none was noted.
  const OdDbObjectId* find(const OdString& name) const {
    const auto found = m_ids.find(name.view());
    return found == m_ids.end() ? nullptr : &found->second;
  }
  void note(const OdString& name, const OdDbObjectId& id) {
    m_ids.insert_or_assign(std::u16string(name.view()), id);
  }
  // Notes a record of the table unless its name is noted already.
  void noteRecord(const OdString& name, const OdDbObjectId& id) {
    m_ids.try_emplace(std::u16string(name.view()), id);
  }
  std::size_t recordsTaken() const { return m_recordsTaken; }
  void setRecordsTaken(std::size_t count) { m_recordsTaken = count; }

 private:
  // Looked up by view: a lookup makes no string.
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const {
      return std::hash<std::u16string_view>{}(text);
    }
  };
  std::unordered_map<std::u16string, OdDbObjectId, ViewHash, std::equal_to<>> m_ids;
  std::size_t m_recordsTaken = 0;
};
