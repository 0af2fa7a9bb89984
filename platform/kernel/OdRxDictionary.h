// Dictionaries of named objects: the class dictionary, the service dictionary, property
// dictionaries and any in-memory map from names to kernel objects.
//
// Every entry has a key and an id. Ids are stable positions: removing an entry leaves its id
// unused, and ids are never reused while the dictionary lives. Iteration runs in key order
// (kDictSorted) or in insertion order (kDictCollated).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdLoneThreadLock.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

namespace OdRx {
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
}

// A cursor over a collection: done() at the end, next() moves on and answers !done(),
// object() is the current element (null at the end).
class OdRxIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxIterator);
  virtual bool done() const = 0;
  virtual bool next() = 0;
  virtual OdRxObjectPtr object() const = 0;
};
using OdRxIteratorPtr = OdSmartPtr<OdRxIterator>;

class OdRxDictionaryIterator : public OdRxIterator {
 public:
  ODRX_DECLARE_MEMBERS(OdRxDictionaryIterator);
  // Key and id of the current entry (empty and 0xFFFFFFFF at the end).
  virtual OdString getKey() const = 0;
  virtual OdUInt32 id() const = 0;
};
using OdRxDictionaryIteratorPtr = OdSmartPtr<OdRxDictionaryIterator>;

class OdRxDictionary : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxDictionary);
  static constexpr OdUInt32 kNoId = 0xFFFFFFFFu;

  virtual OdRxObjectPtr getAt(const OdString& key) const = 0;
  virtual OdRxObjectPtr getAt(OdUInt32 id) const = 0;
  // Stores `object` under `key`. An existing entry of an equal key keeps its key text and id
  // and takes the new object; the previous object is answered. `resultId` receives the id.
  virtual OdRxObjectPtr putAt(const OdString& key, OdRxObject* object,
                              OdUInt32* resultId = nullptr) = 0;
  // Replaces the object of an existing entry; eNotApplicable (4) for an unused id.
  virtual OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* object) = 0;
  // Renames an entry: eNotApplicable (4) when the id is unused or another entry has the key.
  virtual void resetKey(OdUInt32 id, const OdString& newKey) = 0;
  // Removes by key and answers the removed object; null when there was no such key.
  virtual OdRxObjectPtr remove(const OdString& key) = 0;
  // Removes by id; eNotApplicable (4) when the id is unused.
  virtual OdRxObjectPtr remove(OdUInt32 id) = 0;
  virtual bool has(const OdString& key) const = 0;
  virtual bool has(OdUInt32 id) const = 0;
  // kNoId when the key is absent.
  virtual OdUInt32 idAt(const OdString& key) const = 0;
  // Empty when the id is unused.
  virtual OdString keyAt(OdUInt32 id) const = 0;
  virtual OdUInt32 numEntries() const = 0;
  virtual OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) = 0;
  virtual bool isCaseSensitive() const = 0;
  // A number that changes whenever an entry is added, replaced, renamed or removed (0 while
  // none ever was): what was gathered from the dictionary stays true while it stays the same.
  // A dictionary that does not keep count answers a new number each time.
  virtual OdUInt64 lastChange() const;
};
using OdRxDictionaryPtr = OdSmartPtr<OdRxDictionary>;

// Key orders of OdRxDictionaryImpl.
template <class Key>
struct lessnocase {
  bool operator()(const Key& a, const Key& b) const noexcept { return a.iCompare(b) < 0; }
  static constexpr bool kCaseSensitive = false;
};
template <class Key>
struct lesscase {
  bool operator()(const Key& a, const Key& b) const noexcept { return a.compare(b) < 0; }
  static constexpr bool kCaseSensitive = true;
};

// A lock that does nothing, for dictionaries used by one thread.
struct OdNullMutex {
  void lock() {}
  void unlock() {}
};

// A number drawn afresh for every change of any dictionary or class: each greater than the last.
OdUInt64 odrxNextChangeNumber();

// The in-memory dictionary. Every operation takes the dictionary's own mutex for its duration
// once the process has a second thread; iterators take a snapshot, so entries may be added and
// removed while one walks.
template <class Less = lessnocase<OdString>, class Mutex = OdMutex>
class OdRxDictionaryImpl : public OdRxDictionary {
 public:
  OdRxObjectPtr getAt(const OdString& key) const override {
    Lock lock(m_mutex);
    const OdUInt32 id = findId(key, hashOf(key));
    return id == kNoId ? OdRxObjectPtr() : m_items[id].object;
  }
  // getAt of a key given as a view with its hash made already (OdKeyHash.h): no text is made.
  OdRxObjectPtr getAtHashed(std::u16string_view key, std::size_t hash) const {
    Lock lock(m_mutex);
    const OdUInt32 id = findIdOfView(key, hash);
    return id == kNoId ? OdRxObjectPtr() : m_items[id].object;
  }
  OdRxObjectPtr getAt(OdUInt32 id) const override {
    Lock lock(m_mutex);
    return liveId(id) ? m_items[id].object : OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object,
                      OdUInt32* resultId = nullptr) override {
    return putAtHashed(key, hashOf(key), object, resultId);
  }
  // putAt with the key's hash made already (OdKeyHash.h; at compile time for a literal).
  OdRxObjectPtr putAtHashed(const OdString& key, std::size_t hash, OdRxObject* object,
                            OdUInt32* resultId = nullptr) {
    Lock lock(m_mutex);
    const OdUInt32 existing = findId(key, hash);
    if (existing != kNoId) {
      if (resultId) *resultId = existing;
      OdRxObjectPtr previous = m_items[existing].object;
      m_items[existing].object = object;
      m_lastChange = odrxNextChangeNumber();
      return previous;
    }
    const OdUInt32 id = OdUInt32(m_items.size());
    m_items.push_back(Item{key, OdRxObjectPtr(object), hash, true});
    enterId(id);
    ++m_count;
    m_lastChange = odrxNextChangeNumber();
    if (resultId) *resultId = id;
    return OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* object) override {
    Lock lock(m_mutex);
    if (!liveId(id)) throwNotApplicable();
    OdRxObjectPtr previous = m_items[id].object;
    m_items[id].object = object;
    m_lastChange = odrxNextChangeNumber();
    return previous;
  }
  void resetKey(OdUInt32 id, const OdString& newKey) override {
    Lock lock(m_mutex);
    if (!liveId(id)) throwNotApplicable();
    const std::size_t hash = hashOf(newKey);
    const OdUInt32 holder = findId(newKey, hash);
    if (holder != kNoId && holder != id) throwNotApplicable();
    leaveId(id);
    m_items[id].key = newKey;
    m_items[id].hash = hash;
    enterId(id);
    m_lastChange = odrxNextChangeNumber();
  }
  OdRxObjectPtr remove(const OdString& key) override {
    Lock lock(m_mutex);
    const OdUInt32 id = findId(key, hashOf(key));
    if (id == kNoId) return OdRxObjectPtr();
    return removeLocked(id);
  }
  OdRxObjectPtr remove(OdUInt32 id) override {
    Lock lock(m_mutex);
    if (!liveId(id)) throwNotApplicable();
    return removeLocked(id);
  }
  bool has(const OdString& key) const override {
    Lock lock(m_mutex);
    return findId(key, hashOf(key)) != kNoId;
  }
  bool has(OdUInt32 id) const override {
    Lock lock(m_mutex);
    return liveId(id);
  }
  OdUInt32 idAt(const OdString& key) const override {
    Lock lock(m_mutex);
    return findId(key, hashOf(key));
  }
  OdString keyAt(OdUInt32 id) const override {
    Lock lock(m_mutex);
    return liveId(id) ? m_items[id].key : OdString();
  }
  OdUInt32 numEntries() const override {
    Lock lock(m_mutex);
    return m_count;
  }
  OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) override;
  bool isCaseSensitive() const override { return Less::kCaseSensitive; }
  OdUInt64 lastChange() const override {
    Lock lock(m_mutex);
    return m_lastChange;
  }
  // Room for `count` entries at once: the class and variable dictionaries, which the start fills
  // with some 500 names each, otherwise grew and placed their entries anew seven times each.
  void reserve(std::size_t count) {
    Lock lock(m_mutex);
    m_items.reserve(count);
    std::size_t size = 16;
    while (size < (count + 1) * 2) size *= 2;
    if (size > m_slots.size()) rebuildSlotsOfSize(size);
  }

 protected:
  // putAt, unless `keep` answers true for the object the key holds now: then nothing changes
  // and false is answered. One search for the check and the entry.
  // `hash` is the key's (hashOf, or OdKeyHash made at compile time).
  template <class Keep>
  bool putAtUnless(const OdString& key, std::size_t hash, OdRxObject* object, Keep keep,
                   OdRxObjectPtr& previous) {
    Lock lock(m_mutex);
    const OdUInt32 existing = findId(key, hash);
    if (existing != kNoId) {
      if (keep(m_items[existing].object.get())) return false;
      previous = m_items[existing].object;
      m_items[existing].object = object;
    } else {
      m_items.push_back(Item{key, OdRxObjectPtr(object), hash, true});
      enterId(OdUInt32(m_items.size() - 1));
      ++m_count;
    }
    m_lastChange = odrxNextChangeNumber();
    return true;
  }

 private:
  struct Item {
    OdString key;
    OdRxObjectPtr object;
    std::size_t hash;
    bool live;
  };
  // No section runs code of its callers' but putAtUnless's check (the kernel's own) or starts a
  // thread: the lock is skipped while the process has only one. The start enters some 1,500
  // classes, services and variables on its only thread.
  using Lock = OdLoneThreadLock<Mutex>;

  bool liveId(OdUInt32 id) const { return id < m_items.size() && m_items[id].live; }
  // Keys are found by a hash of their units (folded when keys are caseless) in an open table of
  // ids: the class registry looks names up and enters them a thousand times before the first
  // drawing, and a search of an ordered index compared names without case a dozen times each.
  static constexpr OdUInt32 kEmptySlot = kNoId;
  static constexpr OdUInt32 kLeftSlot = kNoId - 1;  // an entry removed; probes pass over it

  // The kernel's key hash (OdKeyHash.h), which the compiler can also take of a literal.
  static std::size_t hashOf(const OdString& key) noexcept {
    return OdKeyHash::of(key.view(), Less::kCaseSensitive);
  }
  static bool sameKey(const OdString& a, const OdString& b) noexcept {
    if constexpr (Less::kCaseSensitive)
      return a.compare(b) == 0;
    else
      return a.iCompare(b) == 0;
  }
  OdUInt32 findId(const OdString& key, std::size_t hash) const noexcept {
    if (m_slots.empty()) return kNoId;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const OdUInt32 id = m_slots[at];
      if (id == kEmptySlot) return kNoId;
      if (id != kLeftSlot && m_items[id].hash == hash && sameKey(m_items[id].key, key)) return id;
    }
  }
  OdUInt32 findIdOfView(std::u16string_view key, std::size_t hash) const noexcept {
    if (m_slots.empty()) return kNoId;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const OdUInt32 id = m_slots[at];
      if (id == kEmptySlot) return kNoId;
      if (id == kLeftSlot || m_items[id].hash != hash) continue;
      const std::u16string_view held = m_items[id].key.view();
      if constexpr (Less::kCaseSensitive) {
        if (held == key) return id;
      } else {
        if (odStrICmp(held, key) == 0) return id;
      }
    }
  }
  // Enters a live item's id; the table stays at most half full, counting the slots left. A
  // table made anew holds every live item, this one among them.
  void enterId(OdUInt32 id) {
    if ((m_count + m_leftSlots + 1) * 2 > m_slots.size()) return rebuildSlots();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = m_items[id].hash & mask;
    while (m_slots[at] != kEmptySlot && m_slots[at] != kLeftSlot) at = (at + 1) & mask;
    if (m_slots[at] == kLeftSlot) --m_leftSlots;
    m_slots[at] = id;
  }
  void leaveId(OdUInt32 id) noexcept {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = m_items[id].hash & mask;
    while (m_slots[at] != id) at = (at + 1) & mask;
    m_slots[at] = kLeftSlot;
    ++m_leftSlots;
  }
  void rebuildSlots() {
    std::size_t size = 16;
    while (size < (std::size_t(m_count) + 1) * 4) size *= 2;
    rebuildSlotsOfSize(size);
  }
  void rebuildSlotsOfSize(std::size_t size) {
    m_slots.assign(size, kEmptySlot);
    m_leftSlots = 0;
    const std::size_t mask = size - 1;
    for (OdUInt32 id = 0; id < m_items.size(); ++id) {
      if (!m_items[id].live) continue;
      std::size_t at = m_items[id].hash & mask;
      while (m_slots[at] != kEmptySlot) at = (at + 1) & mask;
      m_slots[at] = id;
    }
  }
  // The live ids in key order, kept until the next change.
  const std::vector<OdUInt32>& sortedIds() const {
    if (m_sortedAt != m_lastChange || m_sorted.size() != m_count) {
      m_sorted.clear();
      m_sorted.reserve(m_count);
      for (OdUInt32 id = 0; id < m_items.size(); ++id)
        if (m_items[id].live) m_sorted.push_back(id);
      std::sort(m_sorted.begin(), m_sorted.end(),
                [this](OdUInt32 a, OdUInt32 b) { return Less()(m_items[a].key, m_items[b].key); });
      m_sortedAt = m_lastChange;
    }
    return m_sorted;
  }

  OdRxObjectPtr removeLocked(OdUInt32 id) {
    Item& item = m_items[id];
    leaveId(id);
    item.live = false;
    item.key = OdString();
    --m_count;
    m_lastChange = odrxNextChangeNumber();
    OdRxObjectPtr removed = std::move(item.object);
    item.object = nullptr;
    return removed;
  }
  [[noreturn]] static void throwNotApplicable();

  mutable Mutex m_mutex;
  std::vector<Item> m_items;
  std::vector<OdUInt32> m_slots;  // ids by hash: a power of two in size, or none
  std::size_t m_leftSlots = 0;
  OdUInt32 m_count = 0;
  OdUInt64 m_lastChange = 0;
  mutable std::vector<OdUInt32> m_sorted;
  mutable OdUInt64 m_sortedAt = 0;

  friend struct OdRxDictionarySnapshot;
};

// A snapshot of a dictionary's entries for iteration; the iterator holds its own references.
struct OdRxDictionarySnapshot {
  struct Entry {
    OdString key;
    OdUInt32 id;
    OdRxObjectPtr object;
  };
  // The iterator over `entries`, keeping `owner` alive while it walks.
  static OdRxDictionaryIteratorPtr makeIterator(std::vector<Entry>&& entries, OdRxObject* owner);
  [[noreturn]] static void throwNotApplicable();

  template <class Less, class Mutex>
  static std::vector<Entry> take(const OdRxDictionaryImpl<Less, Mutex>& dict,
                                 OdRx::DictIterType type) {
    typename OdRxDictionaryImpl<Less, Mutex>::Lock lock(dict.m_mutex);
    std::vector<Entry> entries;
    entries.reserve(dict.m_count);
    if (type == OdRx::kDictSorted) {
      for (OdUInt32 id : dict.sortedIds())
        entries.push_back(Entry{dict.m_items[id].key, id, dict.m_items[id].object});
    } else {
      for (OdUInt32 id = 0; id < dict.m_items.size(); ++id)
        if (dict.m_items[id].live)
          entries.push_back(Entry{dict.m_items[id].key, id, dict.m_items[id].object});
    }
    return entries;
  }
};

template <class Less, class Mutex>
OdRxDictionaryIteratorPtr OdRxDictionaryImpl<Less, Mutex>::newIterator(OdRx::DictIterType type) {
  return OdRxDictionarySnapshot::makeIterator(OdRxDictionarySnapshot::take(*this, type), this);
}

template <class Less, class Mutex>
void OdRxDictionaryImpl<Less, Mutex>::throwNotApplicable() {
  OdRxDictionarySnapshot::throwNotApplicable();
}

// A new, empty dictionary with caseless keys and its own mutex.
OdRxDictionaryPtr odrxCreateRxDictionary();
// A new, empty dictionary with case-sensitive keys.
OdRxDictionaryPtr odrxCreateCaseSensitiveDictionary();

// The process-wide dictionaries: classes by name, and services by name (the system registry:
// "OdDbFontServices", "OdModelerGeometryCreator", "ThreadPool", "OdRxEvent", ...). Both exist
// from the first call until odUninitialize.
OdRxDictionaryPtr odrxClassDictionary();
// The class dictionary's putAt of a name whose caseless key hash (OdKeyHash.h) is made already:
// the drawing classes' rows carry theirs, made at compile time.
void odrxPutClassHashed(const OdString& name, std::size_t hash, OdRxClass* cls);
// The class registered under `name` (case ignored), its caseless key hash made already, or null.
OdRxClassPtr odrxFindClassHashed(std::u16string_view name, std::size_t hash);
// Changes whenever the registered classes may have: a class entered in or removed from the class
// dictionary, a class's constructor set, or the dictionary dropped. What a reader gathers from
// the registered classes (by DXF name, say) it may keep while this stays the same. A class
// changed in place by OdRxClass::init is entered again (putAt) to be seen.
OdUInt64 odrxClassRegistrationGeneration();
// Moves on only when a name of the class dictionary may have lost the class it gave (an entry
// replaced, renamed or removed, the dictionary dropped). A class found under a name stays the
// one that name gives, and stays alive, while this stays the same.
OdUInt64 odrxClassLossGeneration();
OdRxDictionaryPtr odrxServiceDictionary();
inline OdRxDictionaryPtr odClassDictionaryObject() { return odrxClassDictionary(); }
// Shorthands for the service dictionary.
OdRxObjectPtr odrxGetService(const OdString& name);
OdRxObjectPtr odrxPutService(const OdString& name, OdRxObject* service);
OdRxObjectPtr odrxRemoveService(const OdString& name);
