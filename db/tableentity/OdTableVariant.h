// OdTableVariant: one override value of a table or of a table cell, kept under an integer key
// (the keys and what they stand for are listed with OdDbTableImpl). A list of them keeps one
// entry per key, in the order the keys were first set.
#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

// The value format of a row type: data type, unit type and format string.
struct OdTableValueFormat {
  OdInt32 dataType = 0;
  OdInt32 unitType = 0;
  OdString format;
  friend bool operator==(const OdTableValueFormat&, const OdTableValueFormat&) = default;
};

using OdTableVariant =
    std::variant<std::monostate, bool, OdInt16, OdInt32, double, OdCmColor, OdDbObjectId, OdTableValueFormat>;

class OdTableOverrideList {
 public:
  // The value of the entry with the key: false (output untouched) when there is none.
  template <class T>
  bool get(OdInt32 key, T& out) const {
    for (const auto& [k, value] : m_entries)
      if (k == key) {
        if (!std::holds_alternative<T>(value)) return false;
        out = std::get<T>(value);
        return true;
      }
    return false;
  }
  bool has(OdInt32 key) const {
    for (const auto& entry : m_entries)
      if (entry.first == key) return true;
    return false;
  }
  // Replaces the value of the key's entry, or appends one.
  void set(OdInt32 key, const OdTableVariant& value) {
    for (auto& entry : m_entries)
      if (entry.first == key) {
        entry.second = value;
        return;
      }
    m_entries.emplace_back(key, value);
  }
  void remove(OdInt32 key) {
    std::erase_if(m_entries, [key](const auto& entry) { return entry.first == key; });
  }
  void clear() { m_entries.clear(); }
  const std::vector<std::pair<OdInt32, OdTableVariant>>& entries() const { return m_entries; }

 private:
  std::vector<std::pair<OdInt32, OdTableVariant>> m_entries;
};
