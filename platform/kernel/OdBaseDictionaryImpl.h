// The item store of name-indexed collections (symbol tables, dictionaries of the drawing
// layers): an item array plus an index of 32-bit item positions kept in key order.
//
// The index is sorted lazily: appending marks it unsorted, and the first lookup sorts it. The
// order is `Less` on the items' keys (lessnocase: OdString::iCompare, the caseless,
// locale-independent order of names). Items that compare equal have no defined relative order.
#pragma once

#include <algorithm>

#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"

// The plain item: a key and a value.
template <class Key, class Value>
struct OdBaseDictionaryItem {
  Key key;
  Value value;
  const Key& getKey() const { return key; }
};

template <class Key, class Value, class Less = lessnocase<Key>,
          class Item = OdBaseDictionaryItem<Key, Value>>
class OdBaseDictionaryImpl {
 public:
  using ItemArray = OdArray<Item>;
  using SortedIndex = OdArray<OdUInt32>;
  static constexpr OdUInt32 kNotFound = 0xFFFFFFFFu;

  OdBaseDictionaryImpl() = default;
  virtual ~OdBaseDictionaryImpl() = default;

  // Orders the index by key, unless it is in order already; sets the sorted flag. An index
  // entry at or past the item count raises OdError_InvalidIndex (the flag then stays clear).
  virtual void sort() {
    if (m_sorted) return;
    // Non-const access makes the index's buffer our own before it is reordered.
    OdUInt32* first = m_sortedItems.asArrayPtr();
    OdUInt32* last = first + m_sortedItems.length();
    std::sort(first, last, PositionLess{this});
    m_sorted = true;
  }

  // True when position `a` sorts before position `b`; checks both positions.
  bool lessPositions(OdUInt32 a, OdUInt32 b) const {
    if (b >= m_items.length()) throw OdError_InvalidIndex();
    if (a >= m_items.length()) throw OdError_InvalidIndex();
    return Less()(m_items[a].getKey(), m_items[b].getKey());
  }

  // Appends an item and its index entry; the index becomes unsorted. Answers its position.
  OdUInt32 append(const Item& item) {
    const OdUInt32 position = m_items.length();
    m_items.append(item);
    m_sortedItems.append(position);
    m_sorted = false;
    return position;
  }

  // Position in the sorted index of the first item whose key equals `key` (sorting first), and
  // whether it was found; when not found, where it would be inserted.
  bool find(const Key& key, OdUInt32& sortedPosition) {
    sort();
    const OdUInt32* first = m_sortedItems.getPtr();
    const OdUInt32* last = first + m_sortedItems.length();
    const OdUInt32* it = std::lower_bound(first, last, key, [this](OdUInt32 position, const Key& k) {
      if (position >= m_items.length()) throw OdError_InvalidIndex();
      return Less()(m_items[position].getKey(), k);
    });
    sortedPosition = OdUInt32(it - first);
    return it != last && !Less()(key, m_items[*it].getKey());
  }

  // Item position of the key, or kNotFound.
  OdUInt32 findItem(const Key& key) {
    OdUInt32 sortedPosition = 0;
    return find(key, sortedPosition) ? m_sortedItems[sortedPosition] : kNotFound;
  }

  bool isSorted() const { return m_sorted; }
  void setSorted(bool sorted) { m_sorted = sorted; }
  const ItemArray& items() const { return m_items; }
  ItemArray& items() { return m_items; }
  const SortedIndex& sortedIndex() const { return m_sortedItems; }
  SortedIndex& sortedIndex() { return m_sortedItems; }

 protected:
  struct PositionLess {
    const OdBaseDictionaryImpl* owner;
    bool operator()(OdUInt32 a, OdUInt32 b) const { return owner->lessPositions(a, b); }
  };

  ItemArray m_items;
  SortedIndex m_sortedItems;
  bool m_sorted = true;
};
