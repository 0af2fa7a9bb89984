// OdDbDictionary: objects of the drawing by name. Entries keep the order they were stored in
// (removing one empties its item rather than shortening the list, so DWG output keeps the
// positions) and a second index sorted by key without regard to case serves the lookups. The
// dictionary owns its entries softly or hard and carries a merge style for copies between
// drawings. Keys starting with "*" are anonymous: each gets "*A" and the next number.
//
// OdDbDictionaryWithDefault adds a default entry (the plot style names' "Normal").
#pragma once

#include <utility>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/symboltables/OdDbNameOrder.h"
#include "platform/kernel/OdRxDictionary.h"

struct OdDbDictItem {
  OdString key;
  OdDbObjectId id;
  bool isEmpty() const { return id.isNull() && key.isEmpty(); }
};

class OdDbDictionaryImpl : public OdDbObjectImpl {
 public:
  static constexpr OdUInt8 kHardOwner = 0x01;
  static constexpr OdUInt8 kChangedWithoutUndo = 0x02;

  static OdDbDictionaryImpl* getImpl(const OdDbObject* dictionary) {
    return static_cast<OdDbDictionaryImpl*>(OdDbObjectImpl::getImpl(dictionary));
  }

  void ensureSorted();
  // Position in the sorted index of the first key not before `key`; found when equal.
  bool findByName(const OdString& key, OdUInt32& position);
  // "*..." becomes "*A<n>" with the counter incremented first; other keys stay.
  OdString anonymousKey(const OdString& key);
  // Appends the item and its index entry unsorted (file input).
  void appendUnsorted(const OdString& key, const OdDbObjectId& id);
  // Replaces the id of an existing key (true) or appends and inserts it sorted (false).
  bool setEntry(const OdString& key, const OdDbObjectId& id);
  // Empties the item of sorted entry `position` and drops the entry.
  void removeAt(OdUInt32 position);
  bool renameInIndex(const OdString& oldKey, const OdString& newKey);
  bool findSortedEntryOfId(const OdDbObjectId& id, OdUInt32& position) const;
  bool isHardOwner() const { return (m_dictFlags & kHardOwner) != 0; }

  bool m_sorted = true;
  std::vector<OdDbDictItem> m_items;    // in the order stored; removed ones are empty
  OdDbNameOrder m_sortedIndex;          // item positions of existing entries, by key
  OdInt32 m_mergeStyle = 1;
  OdInt32 m_anonymousCounter = 0;
  OdUInt8 m_dictFlags = 0;
};

class OdDbDictionaryIterator;
using OdDbDictionaryIteratorPtr = OdSmartPtr<OdDbDictionaryIterator>;

class OdDbDictionary : public OdDbObject, public OdDbEntryDictionary {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDictionary);
  enum IterationOrder { kDictSorted = 0, kDictCollated = 1 };

  // ---- read check ----
  // The entry's id (erased objects too); `status` 0 or 26 "Key not found".
  OdDbObjectId findIdByName(const OdString& name, OdResult* status) const;
  bool containsName(const OdString& name) const;
  // The entry's object opened in `mode`; null when absent or erased.
  OdDbObjectPtr openEntryByName(const OdString& name, OdDb::OpenMode mode = OdDb::kForRead) const;
  bool containsId(const OdDbObjectId& id) const;
  OdString nameOfId(const OdDbObjectId& id) const override;
  // Existing entries (emptied items do not count).
  OdUInt32 entryCount() const;
  OdInt32 mergeStyle() const;
  bool isTreatElementsAsHard() const;
  // Skips erased entries; kDictSorted walks key order, anything else storing order.
  OdDbDictionaryIteratorPtr makeIterator(int order = kDictCollated) const;

  // ---- write check ----
  // 24 without object, 138 when the object needs adding and the dictionary has no database.
  // Replacing an entry erases the object that was there; the dictionary becomes a persistent
  // reactor of the object.
  OdDbObjectId storeEntry(const OdString& name, OdDbObject* object) override;
  OdDbObjectId removeEntryByName(const OdString& name);
  void removeEntryById(const OdDbObjectId& id);
  bool renameEntry(const OdString& oldName, const OdString& newName);
  void setHardOwnership(bool hard);
  void setMergeStyle(OdInt32 style);

  // Short names used throughout the code.
  OdDbObjectId getAt(const OdString& name) const { return findIdByName(name, nullptr); }
  bool has(const OdString& name) const { return containsName(name); }
  bool has(const OdDbObjectId& id) const { return containsId(id); }
  OdString nameAt(const OdDbObjectId& id) const { return nameOfId(id); }
  OdDbObjectId setAt(const OdString& name, OdDbObject* object) { return storeEntry(name, object); }
  OdDbObjectId remove(const OdString& name) { return removeEntryByName(name); }
  void setTreatElementsAsHard(bool hard) { setHardOwnership(hard); }

  // ---- OdDbEntryDictionary ----
  OdUInt32 numEntries() const override { return entryCount(); }
  OdDbObjectId findIdByName(const OdString& name) const override {
    return findIdByName(name, nullptr);
  }
  bool hasEntry(const OdDbObjectId& id) const override { return containsId(id); }
  // Existing entries in the order stored.
  std::vector<std::pair<OdString, OdDbObjectId>> entries() const override;
  void removeEntry(const OdDbObjectId& id) override { removeEntryById(id); }
  void setOwnsEntriesHard(bool hard) override { setHardOwnership(hard); }

  // ---- filing and notifications ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The merge style, ids listed twice, entries whose objects cannot be opened.
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbDictionary(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbDictionaryImpl* dictImpl() const { return static_cast<OdDbDictionaryImpl*>(impl()); }
};
using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;

// Walks the existing, not erased entries in key order or in storing order.
class OdDbDictionaryIterator : public OdRxIterator {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDictionaryIterator);
  static OdDbDictionaryIteratorPtr createFor(const OdDbDictionary* dictionary, bool keyOrder);

  bool done() const override;
  bool next() override;
  OdRxObjectPtr object() const override { return getObject(OdDb::kForRead); }
  OdString name() const;
  OdDbObjectPtr getObject(OdDb::OpenMode mode = OdDb::kForRead) const;
  OdDbObjectId objectId() const;
  // Linear search from the start; the position moves only on success.
  bool setPosition(const OdDbObjectId& id);

 protected:
  OdDbDictionaryIterator() = default;
  OdUInt32 itemAt(OdUInt32 index) const;  // item position of the walk's index
  OdUInt32 length() const;
  void skip();

  OdDbObjectPtr m_dictionary;
  OdDbDictionaryImpl* m_impl = nullptr;
  bool m_keyOrder = false;
  OdUInt32 m_index = 0;
};

class OdDbDictionaryWithDefaultImpl : public OdDbDictionaryImpl {
 public:
  OdDbObjectId m_defaultId;
};

class OdDbDictionaryWithDefault : public OdDbDictionary {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDictionaryWithDefault);
  // Neither accessor checks the open state (the default content sets it while building).
  OdDbObjectId defaultId() const;
  void setDefaultId(const OdDbObjectId& id);

  void setDefaultEntryId(const OdDbObjectId& id) override { setDefaultId(id); }
  OdDbObjectId defaultEntryId() const override { return defaultId(); }

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDictionaryWithDefault(OdDbObjectImpl* impl) : OdDbDictionary(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbDictionaryWithDefaultPtr = OdSmartPtr<OdDbDictionaryWithDefault>;
