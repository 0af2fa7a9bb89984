// Dictionaries of named objects: the class dictionary, the service dictionary, property
// dictionaries and any in-memory map from names to kernel objects.
//
// Every entry has a key and an id. Ids are stable positions: removing an entry leaves its id
// unused, and ids are never reused while the dictionary lives. Iteration runs in key order
// (kDictSorted) or in insertion order (kDictCollated).
#pragma once

#include <map>
#include <vector>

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

// The in-memory dictionary. Every operation takes the dictionary's own mutex for its duration;
// iterators take a snapshot, so entries may be added and removed while one walks.
template <class Less = lessnocase<OdString>, class Mutex = OdMutex>
class OdRxDictionaryImpl : public OdRxDictionary {
 public:
  OdRxObjectPtr getAt(const OdString& key) const override {
    Lock lock(m_mutex);
    auto it = m_index.find(key);
    return it == m_index.end() ? OdRxObjectPtr() : m_items[it->second].object;
  }
  OdRxObjectPtr getAt(OdUInt32 id) const override {
    Lock lock(m_mutex);
    return liveId(id) ? m_items[id].object : OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* resultId = nullptr) override {
    Lock lock(m_mutex);
    // One search of the index, for the entry or for where a new one goes: the registry of
    // classes puts a thousand before the first drawing.
    auto it = m_index.lower_bound(key);
    if (it != m_index.end() && !m_index.key_comp()(key, it->first)) {
      if (resultId) *resultId = it->second;
      OdRxObjectPtr previous = m_items[it->second].object;
      m_items[it->second].object = object;
      m_lastChange = odrxNextChangeNumber();
      return previous;
    }
    const OdUInt32 id = OdUInt32(m_items.size());
    m_items.push_back(Item{key, OdRxObjectPtr(object), true});
    m_index.emplace_hint(it, key, id);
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
    auto it = m_index.find(newKey);
    if (it != m_index.end() && it->second != id) throwNotApplicable();
    m_index.erase(m_items[id].key);
    m_items[id].key = newKey;
    m_index.emplace(newKey, id);
    m_lastChange = odrxNextChangeNumber();
  }
  OdRxObjectPtr remove(const OdString& key) override {
    Lock lock(m_mutex);
    auto it = m_index.find(key);
    if (it == m_index.end()) return OdRxObjectPtr();
    return removeLocked(it->second);
  }
  OdRxObjectPtr remove(OdUInt32 id) override {
    Lock lock(m_mutex);
    if (!liveId(id)) throwNotApplicable();
    return removeLocked(id);
  }
  bool has(const OdString& key) const override {
    Lock lock(m_mutex);
    return m_index.find(key) != m_index.end();
  }
  bool has(OdUInt32 id) const override {
    Lock lock(m_mutex);
    return liveId(id);
  }
  OdUInt32 idAt(const OdString& key) const override {
    Lock lock(m_mutex);
    auto it = m_index.find(key);
    return it == m_index.end() ? kNoId : it->second;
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

 private:
  struct Item {
    OdString key;
    OdRxObjectPtr object;
    bool live;
  };
  struct Lock {
    explicit Lock(Mutex& m) : mutex(m) { mutex.lock(); }
    ~Lock() { mutex.unlock(); }
    Mutex& mutex;
  };

  bool liveId(OdUInt32 id) const { return id < m_items.size() && m_items[id].live; }
  OdRxObjectPtr removeLocked(OdUInt32 id) {
    Item& item = m_items[id];
    m_index.erase(item.key);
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
  std::map<OdString, OdUInt32, Less> m_index;
  OdUInt32 m_count = 0;
  OdUInt64 m_lastChange = 0;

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
  static std::vector<Entry> take(const OdRxDictionaryImpl<Less, Mutex>& dict, OdRx::DictIterType type) {
    typename OdRxDictionaryImpl<Less, Mutex>::Lock lock(dict.m_mutex);
    std::vector<Entry> entries;
    entries.reserve(dict.m_count);
    if (type == OdRx::kDictSorted) {
      for (const auto& [key, id] : dict.m_index) entries.push_back(Entry{dict.m_items[id].key, id, dict.m_items[id].object});
    } else {
      for (OdUInt32 id = 0; id < dict.m_items.size(); ++id)
        if (dict.m_items[id].live) entries.push_back(Entry{dict.m_items[id].key, id, dict.m_items[id].object});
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
// Changes whenever the registered classes may have: a class entered in or removed from the class
// dictionary, a class's constructor set, or the dictionary dropped. What a reader gathers from
// the registered classes (by DXF name, say) it may keep while this stays the same. A class
// changed in place by OdRxClass::init is entered again (putAt) to be seen.
OdUInt64 odrxClassRegistrationGeneration();
OdRxDictionaryPtr odrxServiceDictionary();
inline OdRxDictionaryPtr odClassDictionaryObject() { return odrxClassDictionary(); }
// Shorthands for the service dictionary.
OdRxObjectPtr odrxGetService(const OdString& name);
OdRxObjectPtr odrxPutService(const OdString& name, OdRxObject* service);
OdRxObjectPtr odrxRemoveService(const OdString& name);
