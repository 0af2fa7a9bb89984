// Block references a read binds to their blocks at its end. A block's list of the references that
// insert it grows by one entry per INSERT; opening the block for write at every INSERT costs far
// more than reading the INSERT itself. A read that offers this list (through its filer's
// controller) has each reference note its block here, and registers them all once its records
// are in: each block opened once, its references added in the order they were read.
#pragma once

#include <utility>
#include <vector>
#include "platform/filers/OdDbObjectId.h"

class OdDbPendingBlockReferences {
 public:
  struct Entry {
    OdDbObjectId block;
    OdDbObjectId reference;
  };
  void add(const OdDbObjectId& block, const OdDbObjectId& reference) {
    m_entries.push_back({block, reference});
  }
  // The reference noted last names another block (a record that names its block twice): its
  // entry takes the new block. False when the last entry is not that reference's.
  bool rebindLast(const OdDbObjectId& reference, const OdDbObjectId& block) {
    if (m_entries.empty() || m_entries.back().reference != reference) return false;
    m_entries.back().block = block;
    return true;
  }
  bool isEmpty() const { return m_entries.empty(); }
  // The entries in the order they came; the list is left empty.
  std::vector<Entry> take() { return std::exchange(m_entries, {}); }

 private:
  std::vector<Entry> m_entries;
};
