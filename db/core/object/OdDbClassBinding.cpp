#include "db/core/object/OdDbClassBinding.h"
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include "platform/kernel/OdLoneThreadLock.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {
// By the exact name, hashed, asked with the caller's own text: each of the classes a start
// registers is bound, asked for its binding and named as a parent. An ordered map compared their
// long shared beginnings a dozen times each, and a standard hash map, which keeps no hash with
// its entries, still compared them at each entry of a bucket.
struct ClassNameEntry {
  std::u16string name;
  std::uint64_t hash = 0;
  OdDbClassBinding binding;
  // The descriptor the name gave when `lossGeneration` was read; it stands while that does.
  OdRxClass* cls = nullptr;
  OdUInt64 lossGeneration = 0;
};

// Four units a step: the names are long and share their beginnings ("AcDb...").
std::uint64_t classNameHash(std::u16string_view name) noexcept {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 32;
  };
  std::size_t at = 0;
  for (; at + 4 <= name.size(); at += 4) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, sizeof word);
    mix(word);
  }
  for (; at < name.size(); ++at) mix(name[at]);
  return hash ^ (hash >> 29);
}

bool sameName(const std::u16string& held, std::u16string_view name) noexcept {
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
      if (entries[id].hash == hash && sameName(entries[id].name, name)) return &entries[id];
    }
  }
  void place(std::uint32_t id) {
    const std::size_t mask = slots.size() - 1;
    std::size_t at = entries[id].hash & mask;
    while (slots[at] != kEmpty) at = (at + 1) & mask;
    slots[at] = id;
  }
  ClassNameEntry& entryOf(std::u16string_view name) {
    const std::uint64_t hash = classNameHash(name);
    if (ClassNameEntry* found = find(name, hash)) return *found;
    if ((entries.size() + 1) * 2 > slots.size()) {
      slots.assign(slots.size() * 2, kEmpty);
      for (std::uint32_t id = 0; id < entries.size(); ++id) place(id);
    }
    entries.push_back(ClassNameEntry{std::u16string(name), hash, OdDbClassBinding{}, nullptr, 0});
    place(std::uint32_t(entries.size() - 1));
    return entries.back();
  }
  ClassNameEntry* find(std::u16string_view name) { return find(name, classNameHash(name)); }
};
Registry& registry() {
  static Registry instance;
  return instance;
}
}  // namespace

void odDbBindClass(std::u16string_view registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor) {
  {
    Registry& names = registry();
    OdLoneThreadLock guard(names.lock);
    names.entryOf(registeredName).binding = OdDbClassBinding{setDesc, ctor};
  }
  OdRxClass* cls = odDbFindRegisteredClass(registeredName);
  if (!cls) return;
  if (setDesc) setDesc(cls);
  if (ctor) cls->setConstructor(ctor);
}

OdDbClassBinding odDbClassBinding(std::u16string_view registeredName) {
  Registry& names = registry();
  OdLoneThreadLock guard(names.lock);
  const ClassNameEntry* entry = names.find(registeredName);
  return entry ? entry->binding : OdDbClassBinding{};
}

void odDbNoteRegisteredClass(std::u16string_view registeredName, OdRxClass* cls,
                             OdUInt64 lossGeneration) {
  Registry& names = registry();
  OdLoneThreadLock guard(names.lock);
  ClassNameEntry& entry = names.entryOf(registeredName);
  entry.cls = cls;
  entry.lossGeneration = lossGeneration;
}

OdRxClass* odDbFindRegisteredClass(std::u16string_view name) {
  // Read before the search: a loss during it leaves what is kept stale.
  const OdUInt64 lossGeneration = odrxClassLossGeneration();
  {
    Registry& names = registry();
    OdLoneThreadLock guard(names.lock);
    const ClassNameEntry* entry = names.find(name);
    if (entry && entry->cls && entry->lossGeneration == lossGeneration) return entry->cls;
  }
  OdRxClassPtr found = odrxFindClass(OdString(name));
  if (found.isNull()) return nullptr;
  odDbNoteRegisteredClass(name, found.get(), lossGeneration);
  // The class dictionary keeps it alive.
  return found.get();
}
