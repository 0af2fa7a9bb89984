#include "platform/kernel/OdRxDictionary.h"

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
  // Released outside the lock: destroying entries may run code that asks for the registry.
  services = nullptr;
  classes = nullptr;
}
