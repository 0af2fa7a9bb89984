#include "db/core/object/OdDbClassBinding.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdLoneThreadLock.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {
// By the exact name, hashed, asked with the caller's own text: each of the classes a start
// registers is bound, asked for its binding and named as a parent. An ordered map compared their
// long shared beginnings a dozen times each, and a standard hash map, which keeps no hash with
// its entries, still compared them at each entry of a bucket. The hash is the class
// dictionary's caseless one (names equal exactly are equal without case), so that the constant
// rows and the class members give the one they carry, made as the program was compiled.
struct ClassNameEntry {
  // A name of the program's own that lasts (a row's, a literal of the class members) is kept
  // where it stands; another is copied into `owned`, where `text` then points. An entry is 64
  // bytes: the start fills some 500, and each page of them is a page fault.
  const char16_t* text = nullptr;
  std::unique_ptr<char16_t[]> owned;
  std::uint64_t hash = 0;
  OdDbClassBinding binding;
  // The descriptor the name gave when `lossGeneration` was read; it stands while that does.
  OdRxClass* cls = nullptr;
  OdUInt64 lossGeneration = 0;
  std::uint32_t length = 0;

  std::u16string_view name() const { return std::u16string_view(text, length); }
};
static_assert(sizeof(ClassNameEntry) <= 64);

std::uint64_t classNameHash(std::u16string_view name) noexcept { return OdKeyHash::caseless(name); }

bool sameName(std::u16string_view held, std::u16string_view name) noexcept {
  return held.size() == name.size() &&
         std::memcmp(held.data(), name.data(), name.size() * sizeof(char16_t)) == 0;
}

struct Registry {
  // Skipped while the process has one thread (the start binds and registers every class on its
  // only thread); nothing under it starts a thread or calls out.
  std::mutex lock;
  // Room for the names a start binds and registers (some 500): grown from nothing, the entries
  // and their names were moved some ten times over.
  std::vector<ClassNameEntry> entries = [] {
    std::vector<ClassNameEntry> room;
    room.reserve(512);
    return room;
  }();
  // Indices into `entries` by hash, open addressing: a power of two in size, at most half full.
  std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(1024, kEmpty);
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  ClassNameEntry* find(std::u16string_view name, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint32_t id = slots[at];
      if (id == kEmpty) return nullptr;
      if (entries[id].hash == hash && sameName(entries[id].name(), name)) return &entries[id];
    }
  }
  void place(std::uint32_t id) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = entries[id].hash & mask;
    while (slots[at] != kEmpty) at = (at + 1) & mask;
    slots[at] = id;
  }
  // `lasting`: the name's text outlives the process's registrations, and is kept where it is.
  ClassNameEntry& entryOf(std::u16string_view name, std::uint64_t hash, bool lasting) {
    if (ClassNameEntry* found = find(name, hash)) return *found;
    if ((entries.size() + 1) * 2 > slots.size()) {
      slots.assign(slots.size() * 2, kEmpty);
      for (std::uint32_t id = 0; id < entries.size(); ++id) place(id);
    }
    ClassNameEntry& entry = entries.emplace_back();
    entry.hash = hash;
    entry.length = std::uint32_t(name.size());
    if (lasting) {
      entry.text = name.data();
    } else {
      entry.owned = std::make_unique<char16_t[]>(name.size() + 1);
      std::copy(name.begin(), name.end(), entry.owned.get());
      entry.text = entry.owned.get();
    }
    place(std::uint32_t(entries.size() - 1));
    return entry;
  }
};
Registry& registry() {
  static Registry instance;
  return instance;
}

OdDbClassBinding bindingOf(std::u16string_view name, std::uint64_t hash) {
  Registry& names = registry();
  OdLoneThreadLock guard(names.lock);
  const ClassNameEntry* entry = names.find(name, hash);
  return entry ? entry->binding : OdDbClassBinding{};
}

void noteClassName(std::u16string_view name, std::uint64_t hash, bool lasting, OdRxClass* cls,
                   OdUInt64 lossGeneration) {
  Registry& names = registry();
  OdLoneThreadLock guard(names.lock);
  ClassNameEntry& entry = names.entryOf(name, hash, lasting);
  entry.cls = cls;
  entry.lossGeneration = lossGeneration;
}

OdRxClass* findRegistered(std::u16string_view name, std::uint64_t hash, bool lasting) {
  // Read before the search: a loss during it leaves what is kept stale.
  const OdUInt64 lossGeneration = odrxClassLossGeneration();
  {
    Registry& names = registry();
    OdLoneThreadLock guard(names.lock);
    const ClassNameEntry* entry = names.find(name, hash);
    if (entry && entry->cls && entry->lossGeneration == lossGeneration) return entry->cls;
  }
  // Without a text made for the question: the hash is the class dictionary's own.
  OdRxClassPtr found = odrxFindClassHashed(name, hash);
  if (found.isNull()) return nullptr;
  noteClassName(name, hash, lasting, found.get(), lossGeneration);
  // The class dictionary keeps it alive.
  return found.get();
}

void bindClassName(std::u16string_view name, std::uint64_t hash, bool lasting,
                   OdDbDescSetter setDesc, OdPseudoConstructorType ctor) {
  {
    Registry& names = registry();
    OdLoneThreadLock guard(names.lock);
    names.entryOf(name, hash, lasting).binding = OdDbClassBinding{setDesc, ctor};
  }
  OdRxClass* cls = findRegistered(name, hash, lasting);
  if (!cls) return;
  if (setDesc) setDesc(cls);
  if (ctor) cls->setConstructor(ctor);
}
}  // namespace

void odDbBindClass(std::u16string_view registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor) {
  bindClassName(registeredName, classNameHash(registeredName), false, setDesc, ctor);
}
void odDbBindClass(const OdLiteralKey& registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor) {
  bindClassName(registeredName.view(), registeredName.hash, true, setDesc, ctor);
}

OdDbClassBinding odDbClassBinding(std::u16string_view registeredName) {
  return bindingOf(registeredName, classNameHash(registeredName));
}
OdDbClassBinding odDbClassBinding(const OdLiteralKey& registeredName) {
  return bindingOf(registeredName.view(), registeredName.hash);
}

void odDbNoteRegisteredClass(std::u16string_view registeredName, OdRxClass* cls,
                             OdUInt64 lossGeneration) {
  noteClassName(registeredName, classNameHash(registeredName), false, cls, lossGeneration);
}
void odDbNoteRegisteredClass(const OdLiteralKey& registeredName, OdRxClass* cls,
                             OdUInt64 lossGeneration) {
  noteClassName(registeredName.view(), registeredName.hash, true, cls, lossGeneration);
}

OdRxClass* odDbFindRegisteredClass(std::u16string_view name) {
  return findRegistered(name, classNameHash(name), false);
}
OdRxClass* odDbFindRegisteredClass(const OdLiteralKey& name) {
  return findRegistered(name.view(), name.hash, true);
}
