#include "platform/kernel/OdRxDictionary.h"
#include <atomic>
#include <mutex>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernelInternal.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject)

namespace {

class SnapshotIterator : public OdRxDictionaryIterator {
 public:
  SnapshotIterator(std::vector<OdRxDictionarySnapshot::Entry>&& entries, OdRxObject* owner)
      : m_entries(std::move(entries)), m_owner(owner) {}

  bool done() const override { return m_pos >= m_entries.size(); }
  bool next() override {
    if (m_pos < m_entries.size()) ++m_pos;
    return !done();
  }
  OdRxObjectPtr object() const override { return done() ? OdRxObjectPtr() : m_entries[m_pos].object; }
  OdString getKey() const override { return done() ? OdString() : m_entries[m_pos].key; }
  OdUInt32 id() const override { return done() ? OdRxDictionary::kNoId : m_entries[m_pos].id; }

 private:
  std::vector<OdRxDictionarySnapshot::Entry> m_entries;
  std::size_t m_pos = 0;
  OdRxObjectPtr m_owner;
};

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}
OdRxDictionaryPtr& classDictionary() {
  static OdRxDictionaryPtr dict;
  return dict;
}
OdRxDictionaryPtr& serviceDictionary() {
  static OdRxDictionaryPtr dict;
  return dict;
}

std::atomic<OdUInt64>& changeNumbers() {
  static std::atomic<OdUInt64> last{0};
  return last;
}
// The change number of the last change to a registered class outside the class dictionary (a
// constructor set, the dictionary dropped).
std::atomic<OdUInt64>& lastClassChange() {
  static std::atomic<OdUInt64> last{0};
  return last;
}

OdRxDictionaryPtr getOrMake(OdRxDictionaryPtr& slot) {
  std::lock_guard lock(registryMutex());
  if (!slot) slot = odrxCreateRxDictionary();
  return slot;
}

}  // namespace

OdRxDictionaryIteratorPtr OdRxDictionarySnapshot::makeIterator(std::vector<Entry>&& entries,
                                                              OdRxObject* owner) {
  return OdRxObjectImpl<SnapshotIterator, OdRxDictionaryIterator>::createObject(std::move(entries), owner);
}

void OdRxDictionarySnapshot::throwNotApplicable() { throw OdError(eNotApplicable); }

OdRxDictionaryPtr odrxCreateRxDictionary() {
  return OdRxObjectImpl<OdRxDictionaryImpl<lessnocase<OdString>, OdMutex>, OdRxDictionary>::createObject();
}

OdRxDictionaryPtr odrxCreateCaseSensitiveDictionary() {
  return OdRxObjectImpl<OdRxDictionaryImpl<lesscase<OdString>, OdMutex>, OdRxDictionary>::createObject();
}

OdRxDictionaryPtr odrxClassDictionary() { return getOrMake(classDictionary()); }

OdUInt64 odrxNextChangeNumber() {
  return changeNumbers().fetch_add(1, std::memory_order_relaxed) + 1;
}

OdUInt64 OdRxDictionary::lastChange() const { return odrxNextChangeNumber(); }

void OdRxKernelInternal::noteClassChanged() {
  lastClassChange().store(odrxNextChangeNumber(), std::memory_order_release);
}

OdUInt64 odrxClassRegistrationGeneration() {
  // Every change draws a greater number: the greater of the two last ones grows with each. A
  // dictionary made afresh starts at 0, but dropping the old one was noted as a class change.
  const OdUInt64 classes = lastClassChange().load(std::memory_order_acquire);
  const OdUInt64 entries = odrxClassDictionary()->lastChange();
  return classes > entries ? classes : entries;
}

OdRxDictionaryPtr odrxServiceDictionary() { return getOrMake(serviceDictionary()); }

OdRxObjectPtr odrxGetService(const OdString& name) { return odrxServiceDictionary()->getAt(name); }

OdRxObjectPtr odrxPutService(const OdString& name, OdRxObject* service) {
  return odrxServiceDictionary()->putAt(name, service);
}

OdRxObjectPtr odrxRemoveService(const OdString& name) { return odrxServiceDictionary()->remove(name); }

void OdRxKernelInternal::resetDictionaries() {
  OdRxDictionaryPtr classes, services;
  {
    std::lock_guard lock(registryMutex());
    classes = std::move(classDictionary());
    services = std::move(serviceDictionary());
    classDictionary() = nullptr;
    serviceDictionary() = nullptr;
  }
  noteClassChanged();
  // Released outside the lock: destroying entries may run code that asks for the registry.
  services = nullptr;
  classes = nullptr;
}
