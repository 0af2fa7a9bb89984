#include "platform/kernel/OdRxDictionary.h"
#include <atomic>
#include <mutex>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernelInternal.h"
#include "platform/kernel/OdLoneThreadLock.h"
#include "platform/kernel/OdProxyClass.h"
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
  OdRxObjectPtr object() const override {
    return done() ? OdRxObjectPtr() : m_entries[m_pos].object;
  }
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

// The change number of the last class a name lost (noteClassLost).
std::atomic<OdUInt64>& lastClassLoss() {
  static std::atomic<OdUInt64> last{0};
  return last;
}

// The class dictionary: each change to its entries is noted as a class change too, so that
// odrxClassRegistrationGeneration reads one atomic number. It asked the dictionary for its own
// number under the registry's lock and the dictionary's, which every drawing thread of a batch
// takes at each class looked up and each object closed, and they waited on one another there.
class ClassDictionary : public OdRxDictionaryImpl<lessnocase<OdString>, OdMutex> {
  using Base = OdRxDictionaryImpl<lessnocase<OdString>, OdMutex>;

 public:
  // A new name takes no class from another; a replaced entry does.
  static void noteEntered(const OdRxObjectPtr& previous) {
    if (previous)
      OdRxKernelInternal::noteClassLost();
    else
      OdRxKernelInternal::noteClassChanged();
  }
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object,
                      OdUInt32* resultId = nullptr) override {
    OdRxObjectPtr previous = Base::putAt(key, object, resultId);
    noteEntered(previous);
    return previous;
  }
  // A class entered under its name unless a class other than a proxy holds it (or, when
  // `proxyStays`, anything at all).
  bool enterClass(const OdString& name, std::size_t hash, OdRxClass* cls, bool proxyStays) {
    OdRxObjectPtr previous;
    const auto heldByAClass = [proxyStays](OdRxObject* held) {
      return held && (proxyStays || !held->isKindOf(OdProxyClass::desc()));
    };
    if (!putAtUnless(name, hash, cls, heldByAClass, previous)) return false;
    noteEntered(previous);
    return true;
  }
  // putAt with the key's hash made already.
  OdRxObjectPtr putClassAt(const OdString& key, std::size_t hash, OdRxObject* object) {
    OdRxObjectPtr previous = Base::putAtHashed(key, hash, object);
    noteEntered(previous);
    return previous;
  }
  OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* object) override {
    OdRxObjectPtr previous = Base::putAt(id, object);
    OdRxKernelInternal::noteClassLost();
    return previous;
  }
  void resetKey(OdUInt32 id, const OdString& newKey) override {
    Base::resetKey(id, newKey);
    OdRxKernelInternal::noteClassLost();
  }
  OdRxObjectPtr remove(const OdString& key) override {
    OdRxObjectPtr removed = Base::remove(key);
    OdRxKernelInternal::noteClassLost();
    return removed;
  }
  OdRxObjectPtr remove(OdUInt32 id) override {
    OdRxObjectPtr removed = Base::remove(id);
    OdRxKernelInternal::noteClassLost();
    return removed;
  }
};

// Asked at every class registered and found: the lock is skipped while the process has one
// thread (making an empty dictionary starts none).
OdRxDictionaryPtr getOrMake(OdRxDictionaryPtr& slot, OdRxDictionaryPtr (*make)()) {
  OdLoneThreadLock lock(registryMutex());
  if (!slot) slot = make();
  return slot;
}

OdRxDictionaryPtr makeClassDictionary() {
  OdRxDictionaryPtr made = OdRxObjectImpl<ClassDictionary, OdRxDictionary>::createObject();
  // The usage text's start registers 455 classes, a conversion's some more.
  static_cast<ClassDictionary*>(made.get())->reserve(640);
  return made;
}

}  // namespace

OdRxDictionaryIteratorPtr OdRxDictionarySnapshot::makeIterator(std::vector<Entry>&& entries,
                                                               OdRxObject* owner) {
  return OdRxObjectImpl<SnapshotIterator, OdRxDictionaryIterator>::createObject(std::move(entries),
                                                                                owner);
}

void OdRxDictionarySnapshot::throwNotApplicable() { throw OdError(eNotApplicable); }

OdRxDictionaryPtr odrxCreateRxDictionary() {
  return OdRxObjectImpl<OdRxDictionaryImpl<lessnocase<OdString>, OdMutex>,
                        OdRxDictionary>::createObject();
}

OdRxDictionaryPtr odrxCreateCaseSensitiveDictionary() {
  return OdRxObjectImpl<OdRxDictionaryImpl<lesscase<OdString>, OdMutex>,
                        OdRxDictionary>::createObject();
}

OdRxDictionaryPtr odrxClassDictionary() {
  return getOrMake(classDictionary(), makeClassDictionary);
}

bool OdRxKernelInternal::enterClass(const OdString& name, std::size_t hash, OdRxClass* cls,
                                    bool proxyStays) {
  const OdRxDictionaryPtr dict = odrxClassDictionary();
  return static_cast<ClassDictionary*>(dict.get())->enterClass(name, hash, cls, proxyStays);
}

void odrxPutClassHashed(const OdString& name, std::size_t hash, OdRxClass* cls) {
  const OdRxDictionaryPtr dict = odrxClassDictionary();
  static_cast<ClassDictionary*>(dict.get())->putClassAt(name, hash, cls);
}

OdRxClassPtr odrxFindClassHashed(std::u16string_view name, std::size_t hash) {
  const OdRxDictionaryPtr dict = odrxClassDictionary();
  OdRxObjectPtr entry = static_cast<ClassDictionary*>(dict.get())->getAtHashed(name, hash);
  return OdRxClassPtr(dynamic_cast<OdRxClass*>(entry.get()));
}

OdUInt64 odrxNextChangeNumber() {
  return changeNumbers().fetch_add(1, std::memory_order_relaxed) + 1;
}

OdUInt64 OdRxDictionary::lastChange() const { return odrxNextChangeNumber(); }

void OdRxKernelInternal::noteClassChanged() {
  // Two changes noted at once keep the greater number: the generation never goes back.
  const OdUInt64 change = odrxNextChangeNumber();
  OdUInt64 last = lastClassChange().load(std::memory_order_relaxed);
  while (last < change && !lastClassChange().compare_exchange_weak(
                              last, change, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

void OdRxKernelInternal::noteClassLost() {
  noteClassChanged();
  const OdUInt64 loss = odrxNextChangeNumber();
  OdUInt64 last = lastClassLoss().load(std::memory_order_relaxed);
  while (last < loss && !lastClassLoss().compare_exchange_weak(
                            last, loss, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

unsigned long long OdRxKernelInternal::classLossGeneration() {
  return lastClassLoss().load(std::memory_order_acquire);
}

OdUInt64 odrxClassRegistrationGeneration() {
  // Noted after the change it follows: a reader that sees the new number finds the change made.
  return lastClassChange().load(std::memory_order_acquire);
}

OdUInt64 odrxClassLossGeneration() { return lastClassLoss().load(std::memory_order_acquire); }

OdRxDictionaryPtr odrxServiceDictionary() {
  return getOrMake(serviceDictionary(), odrxCreateRxDictionary);
}

OdRxObjectPtr odrxGetService(const OdString& name) { return odrxServiceDictionary()->getAt(name); }

OdRxObjectPtr odrxPutService(const OdString& name, OdRxObject* service) {
  return odrxServiceDictionary()->putAt(name, service);
}

OdRxObjectPtr odrxRemoveService(const OdString& name) {
  return odrxServiceDictionary()->remove(name);
}

void OdRxKernelInternal::resetDictionaries() {
  OdRxDictionaryPtr classes, services;
  {
    std::lock_guard lock(registryMutex());
    classes = std::move(classDictionary());
    services = std::move(serviceDictionary());
    classDictionary() = nullptr;
    serviceDictionary() = nullptr;
  }
  noteClassLost();
  // Released outside the lock: destroying entries may run code that asks for the registry.
  services = nullptr;
  classes = nullptr;
}
