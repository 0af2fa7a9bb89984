#include "platform/kernel/OdRxClass.h"
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string_view>
#include <type_traits>
#include <vector>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernelInternal.h"
#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxClassKept.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxOverrule.h"
#include "platform/kernel/OdRxOverruleCount.h"
#include "platform/kernel/OdThreadLocal.h"

namespace {
// One lock for every descriptor's extension list and overrule chains: they change at module
// start and stop and are read while drawing, possibly from several threads.
std::shared_mutex& attachmentsLock() {
  static std::shared_mutex lock;
  return lock;
}

bool validKind(int kind) { return kind >= 0 && kind < OdRxClass::kOverruleKinds; }

// A bit for every class some extension was ever attached for as its protocol, readable without
// the lock (bits are never cleared, and classes share bits, so it only errs towards "maybe"). A
// query for a protocol nobody extends answers without the shared lock, whose count every
// drawing thread would otherwise write to for each entity it draws.
class ExtendedProtocols {
 public:
  void note(const OdRxClass* protocol) {
    const std::size_t bit = bitOf(protocol);
    m_words[bit / 64].fetch_or(std::uint64_t(1) << (bit % 64), std::memory_order_release);
  }
  bool mayBeExtended(const OdRxClass* protocol) const {
    const std::size_t bit = bitOf(protocol);
    return (m_words[bit / 64].load(std::memory_order_acquire) >> (bit % 64)) & 1;
  }

 private:
  static constexpr std::size_t kBits = 1024;
  static std::size_t bitOf(const OdRxClass* protocol) {
    const auto address = reinterpret_cast<std::uintptr_t>(protocol);
    return std::size_t((std::uint64_t(address >> 4) * 0x9E3779B97F4A7C15ull) >> 54) % kBits;
  }
  std::atomic<std::uint64_t> m_words[kBits / 64] = {};
};

ExtendedProtocols& extendedProtocols() {
  static ExtendedProtocols protocols;
  return protocols;
}
}  // namespace

ODRX_DEFINE_MEMBERS_EX(OdRxClass, OdRxObject, nullptr, 0, 0, 0, u"OdRxClass", u"", u"", 0, 0)

struct OdRxClass::OverruleChains {
  std::vector<OdSmartPtr<OdRxOverrule>> chains[kOverruleKinds];
};

OdRxClass::OdRxClass() = default;
OdRxClass::~OdRxClass() = default;

void OdRxClass::init(OdRxModule* module, OdRxClass* parent, OdPseudoConstructorType ctor,
                     const OdString& name, const OdString& dxfName, const OdString& appName,
                     OdUInt32 furtherValue, int dwgVersion, int maintVersion, OdUInt32 proxyFlags,
                     OdUInt32 customFlags) {
  m_module = module;
  m_parent = parent;
  m_ctor.store(ctor, std::memory_order_release);
  m_name = name;
  m_dxfName = dxfName;
  m_appName = appName;
  m_furtherValue = furtherValue;
  m_dwgVersion = dwgVersion;
  m_maintVersion = maintVersion;
  m_proxyFlags = proxyFlags;
  m_customFlags = customFlags;
}

OdString OdRxClass::name() const { return m_name; }
OdString OdRxClass::dxfName() const { return m_dxfName; }
OdString OdRxClass::appName() const { return m_appName; }
OdRxClass* OdRxClass::parent() const { return m_parent; }
OdRxModule* OdRxClass::module() const { return m_module; }

int OdRxClass::getClassVersion(int* maintVersion) const {
  if (maintVersion) *maintVersion = m_maintVersion;
  return m_dwgVersion;
}

OdUInt32 OdRxClass::proxyFlags() const { return m_proxyFlags; }
OdUInt32 OdRxClass::customFlags() const { return m_customFlags; }
OdUInt32 OdRxClass::furtherValue() const { return m_furtherValue; }

OdRxObjectPtr OdRxClass::create() const {
  const OdPseudoConstructorType ctor = m_ctor.load(std::memory_order_acquire);
  return ctor ? ctor() : OdRxObjectPtr();
}
OdPseudoConstructorType OdRxClass::constructor() const {
  return m_ctor.load(std::memory_order_acquire);
}
void OdRxClass::setConstructor(OdPseudoConstructorType ctor) {
  m_ctor.store(ctor, std::memory_order_release);
  OdRxKernelInternal::noteClassChanged();
}

bool OdRxClass::isDerivedFrom(const OdRxClass* other) const {
  if (!other) return false;
  // The depth bound guards against a parent cycle made by re-initialising descriptors.
  int depth = 0;
  for (const OdRxClass* cls = this; cls && depth < 4096; cls = cls->m_parent, ++depth)
    if (cls == other) return true;
  return false;
}

OdRxObjectPtr OdRxClass::addX(const OdRxClass* protocolClass, OdRxObject* object) {
  if (!protocolClass) throw OdError(eInvalidInput);
  std::unique_lock lock(attachmentsLock());
  for (Extension& ext : m_extensions) {
    if (ext.protocolClass == protocolClass) {
      OdRxObjectPtr previous = std::move(ext.object);
      ext.object = object;
      return previous;
    }
  }
  m_extensions.insert(m_extensions.begin(), Extension{protocolClass, OdRxObjectPtr(object)});
  m_extensionCount.store(int(m_extensions.size()), std::memory_order_release);
  extendedProtocols().note(protocolClass);
  return OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::getOwnX(const OdRxClass* protocolClass) const {
  if (!protocolClass || m_extensionCount.load(std::memory_order_acquire) == 0 ||
      !extendedProtocols().mayBeExtended(protocolClass))
    return OdRxObjectPtr();
  std::shared_lock lock(attachmentsLock());
  for (const Extension& ext : m_extensions)
    if (ext.protocolClass == protocolClass) return ext.object;
  return OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::getX(const OdRxClass* protocolClass) const {
  if (!protocolClass || !extendedProtocols().mayBeExtended(protocolClass)) return OdRxObjectPtr();
  std::shared_lock lock(attachmentsLock());
  int depth = 0;
  for (const OdRxClass* cls = this; cls && depth < 4096; cls = cls->m_parent, ++depth)
    for (const Extension& ext : cls->m_extensions)
      if (ext.protocolClass == protocolClass) return ext.object;
  return OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::delX(const OdRxClass* protocolClass) {
  std::unique_lock lock(attachmentsLock());
  auto it = std::find_if(m_extensions.begin(), m_extensions.end(),
                         [&](const Extension& ext) { return ext.protocolClass == protocolClass; });
  if (it == m_extensions.end()) return OdRxObjectPtr();
  OdRxObjectPtr removed = std::move(it->object);
  m_extensions.erase(it);
  m_extensionCount.store(int(m_extensions.size()), std::memory_order_release);
  return removed;
}

// Overrules a class still holds when it goes are never taken off: the count only errs high.
std::atomic<long> g_attachedOverrules{0};

void odRxCountAttachedOverrules(int change) { g_attachedOverrules.fetch_add(change); }

std::vector<OdSmartPtr<OdRxOverrule>> OdRxClass::overrules(int kind) const {
  if (!validKind(kind)) return {};
  std::shared_lock lock(attachmentsLock());
  if (!m_overrules) return {};
  return m_overrules->chains[kind];
}

bool OdRxClass::addOverrule(int kind, OdRxOverrule* overrule, bool atEnd) {
  if (!validKind(kind) || !overrule) return false;
  std::unique_lock lock(attachmentsLock());
  if (!m_overrules) m_overrules = std::make_unique<OverruleChains>();
  auto& chain = m_overrules->chains[kind];
  if (std::find(chain.begin(), chain.end(), overrule) != chain.end()) return false;
  chain.insert(atEnd ? chain.end() : chain.begin(), OdSmartPtr<OdRxOverrule>(overrule));
  odRxCountAttachedOverrules(+1);
  return true;
}

bool OdRxClass::removeOverrule(int kind, OdRxOverrule* overrule) {
  if (!validKind(kind)) return false;
  std::unique_lock lock(attachmentsLock());
  if (!m_overrules) return false;
  auto& chain = m_overrules->chains[kind];
  auto it = std::find(chain.begin(), chain.end(), overrule);
  if (it == chain.end()) return false;
  chain.erase(it);
  odRxCountAttachedOverrules(-1);
  return true;
}

void OdRxClass::copyFrom(const OdRxObject* other) {
  const OdRxClass* source = dynamic_cast<const OdRxClass*>(other);
  if (!source) odThrowNotThatKindOfClass(other ? other->isA() : nullptr, OdRxClass::desc());
  if (source == this) return;
  init(source->module(), source->parent(), source->constructor(), source->name(), source->dxfName(),
       source->appName(), source->furtherValue(), source->getClassVersion(), 0,
       source->proxyFlags(), source->customFlags());
  int maint = 0;
  source->getClassVersion(&maint);
  m_maintVersion = maint;
}

// ---- registration ----

namespace {
OdRxClass* makeAndEnterClass(const OdString& name, std::size_t nameHash, OdRxClass* parent,
                             OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
                             OdUInt32 proxyFlags, const OdString& dxfName, const OdString& appName,
                             OdUInt32 furtherValue, OdUInt32 customFlags, OdRxModule* module,
                             bool proxyStays) {
  OdRxClassPtr cls = OdRxObjectImpl<OdRxClass>::createObject();
  cls->init(module, parent, ctor, name, dxfName, appName, furtherValue, dwgVersion, maintVersion,
            proxyFlags, customFlags);
  // A name a class holds already is refused as the new one is entered: one search for both.
  if (!OdRxKernelInternal::enterClass(name, nameHash, cls.get(), proxyStays))
    throw OdError(eExtendedError);
  return cls.get();  // the dictionary keeps it alive
}
}  // namespace

OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType ctor,
                        int dwgVersion, int maintVersion, OdUInt32 proxyFlags,
                        const OdString& dxfName, const OdString& appName, OdUInt32 furtherValue,
                        OdUInt32 customFlags, OdRxModule* module) {
  return makeAndEnterClass(name, OdKeyHash::caseless(name.view()), parent, ctor, dwgVersion,
                           maintVersion, proxyFlags, dxfName, appName, furtherValue, customFlags,
                           module, false);
}

OdRxClass* odrxNewClassUnderFreeName(const OdString& name, OdRxClass* parent,
                                     OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
                                     OdUInt32 proxyFlags, const OdString& dxfName,
                                     const OdString& appName, OdUInt32 furtherValue,
                                     OdUInt32 customFlags, OdRxModule* module) {
  return makeAndEnterClass(name, OdKeyHash::caseless(name.view()), parent, ctor, dwgVersion,
                           maintVersion, proxyFlags, dxfName, appName, furtherValue, customFlags,
                           module, true);
}

OdRxClass* odrxNewClassUnderFreeName(const OdLiteralKey& name, OdRxClass* parent,
                                     OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
                                     OdUInt32 proxyFlags, const OdChar* dxfName,
                                     const OdChar* appName, OdUInt32 furtherValue,
                                     OdUInt32 customFlags, OdRxModule* module) {
  return makeAndEnterClass(OdString::fromLiteral(name.text, name.length), name.hash, parent, ctor,
                           dwgVersion, maintVersion, proxyFlags, OdString::fromLiteral(dxfName),
                           OdString::fromLiteral(appName), furtherValue, customFlags, module, true);
}

void deleteOdRxClass(OdRxClass* cls) {
  if (!cls) return;
  OdRxDictionaryPtr dict = odrxClassDictionary();
  const OdString name = cls->name();
  // Only the entry that is this very descriptor goes; a class registered later under the same
  // name stays.
  OdRxObjectPtr entry = dict->getAt(name);
  if (entry.get() == cls) dict->remove(name);
}

namespace {
// The classes a thread last found, by the exact name asked: a drawing's read asks for the same
// few classes by name for every object it makes, and each search of the class dictionary
// compares names without case a dozen times. A class found stands while no name has lost its
// class (an entry replaced, renamed or removed: the loss generation), so a kept pointer names a
// class the dictionary still holds; registering a module's classes, which looks up their
// parents by name between additions, keeps its answers. A name not found stands only while the
// registration generation does (any class entered, removed or changed moves it on). A slot
// holds its name in place and nothing to destroy:
// the modules are stopped by exit handlers, which run after a thread's own objects are gone.
// The slots (15 KB) are made at a thread's first look-up, not in its static storage: every
// thread's static storage is zeroed as it starts, four pages of it these slots, the process's
// first thread before any of the program's code runs.
constexpr std::size_t kFoundClassNameUnits = 40;
struct FoundClassSlot {
  char16_t name[kFoundClassNameUnits] = {};
  std::size_t length = 0;
  OdRxClass* found = nullptr;
  OdUInt64 generation = 0;
  OdUInt64 lossGeneration = 0;
  bool filled = false;
};
constexpr std::size_t kFoundClassSlots = 128;
using FoundClassSlots = std::array<FoundClassSlot, kFoundClassSlots>;
thread_local OdThreadLocal<FoundClassSlots> t_foundClasses;
static_assert(std::is_trivially_destructible_v<FoundClassSlot>);
}  // namespace

OdRxClassPtr odrxFindClass(const OdString& name) {
  const OdUInt64 lossGeneration = OdRxKernelInternal::classLossGeneration();
  const OdUInt64 generation = odrxClassRegistrationGeneration();
  const std::u16string_view key = name.view();
  FoundClassSlot* slot =
      key.size() <= kFoundClassNameUnits
          ? &t_foundClasses.get()[std::hash<std::u16string_view>{}(key) % kFoundClassSlots]
          : nullptr;
  if (slot && slot->filled &&
      (slot->found ? slot->lossGeneration == lossGeneration : slot->generation == generation) &&
      std::u16string_view(slot->name, slot->length) == key)
    return OdRxClassPtr(slot->found);
  OdRxObjectPtr entry = odrxClassDictionary()->getAt(name);
  OdRxClass* found = dynamic_cast<OdRxClass*>(entry.get());
  if (slot) {
    // The generation was read before the search: a change during it leaves the slot stale.
    std::copy(key.begin(), key.end(), slot->name);
    slot->length = key.size();
    slot->found = found;
    slot->generation = generation;
    slot->lossGeneration = lossGeneration;
    slot->filled = true;
  }
  return OdRxClassPtr(found);
}

const OdRxClass* odrxFindClassKept(const OdChar* literalName) {
  struct Kept {
    const OdChar* name;
    const OdRxClass* cls;
  };
  // Not a plain thread_local vector: its destructor's registration at a thread's first call
  // waited for the dynamic loader's lock (OdThreadLocal.h), and a batch's workers, the one
  // with the largest drawing among them, first called here in their reads while the batch's
  // thread opened the libraries the drawings share.
  thread_local OdThreadLocal<std::vector<Kept>> t_kept;
  thread_local OdUInt64 t_generation = 0;
  std::vector<Kept>& keptHere = t_kept.get();
  const OdUInt64 generation = odrxClassRegistrationGeneration();
  if (t_generation != generation) {
    keptHere.clear();
    t_generation = generation;
  }
  for (const Kept& kept : keptHere)
    if (kept.name == literalName) return kept.cls;
  const OdRxClass* cls = odrxFindClass(OdString(literalName)).get();
  keptHere.push_back({literalName, cls});
  return cls;
}

OdRxObjectPtr odrxCreateObject(const OdString& className) {
  OdRxClassPtr cls = odrxFindClass(className);
  if (!cls) throw OdError(eNotInitializedYet);
  return cls->create();
}

// ---- bodies of the member macros ----

namespace OdRxMembers {

OdRxObject* queryOwnOrExtension(const OdRxObject* self, const OdRxClass* own,
                                const OdRxClass* asked, bool& answered) {
  answered = true;
  if (!asked) return nullptr;
  if (asked == own) {
    OdRxObject* me = const_cast<OdRxObject*>(self);
    me->addRef();
    return me;
  }
  if (own) {
    OdRxObjectPtr ext = own->getOwnX(asked);
    if (ext) return ext.detach();
  }
  answered = false;
  return nullptr;
}

void initClass(OdRxClass*& holder, const OdChar* name, OdUInt32 nameLength, std::size_t nameHash,
               OdRxClass* parent, OdPseudoConstructorType ctor, int dwgVersion, int maintVersion,
               OdUInt32 proxyFlags, const OdChar* dxfName, OdUInt32 dxfLength,
               const OdChar* appName, OdUInt32 appLength, OdUInt32 furtherValue,
               OdUInt32 customFlags) {
  if (holder) throw OdError(eExtendedError);
  if (!parent) throw OdError(eNotInitializedYet);
  // The texts are the literals of the class's members (ODRX_DEFINE_MEMBERS_EX): its names stand
  // on them, measured and hashed as the program was compiled.
  holder = makeAndEnterClass(
      OdString::fromLiteral(name, nameLength), nameHash, parent, ctor, dwgVersion, maintVersion,
      proxyFlags, OdString::fromLiteral(dxfName, dxfLength),
      OdString::fromLiteral(appName, appLength), furtherValue, customFlags, nullptr, false);
}

void uninitClass(OdRxClass*& holder) {
  if (!holder) throw OdError(eNotInitializedYet);
  OdRxClass* cls = holder;
  holder = nullptr;
  deleteOdRxClass(cls);
}

OdRxObjectPtr create(const OdRxClass* cls) {
  if (!cls) throw OdError(eNotInitializedYet);
  return cls->create();
}

}  // namespace OdRxMembers
