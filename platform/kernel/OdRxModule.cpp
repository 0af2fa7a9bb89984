#include "platform/kernel/OdRxModule.h"
#include <algorithm>
#include <exception>
#include <mutex>
#include <string_view>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernelInternal.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxModule, OdRxObject)

namespace {

struct LoadedModule {
  OdString name;  // as the table lists it
  OdRxModulePtr module;
};

struct ModuleRegistry {
  // Recursive: a module's start may load the modules it needs.
  std::recursive_mutex mutex;
  std::vector<const OdStaticModuleEntry*> tables;  // newest first
  std::vector<LoadedModule> loaded;                // started, in the order their starts ended
  std::vector<LoadedModule> starting;              // whose start is running
};

ModuleRegistry& registry() {
  static ModuleRegistry instance;
  return instance;
}

// Module names are file names on the platform the names come from: compared without regard to
// case, and a library extension on either side is ignored ("RU_Do.dll" finds "RU_Do"). Looked at
// as views of the names' own text: a load compares its name with every row of the module tables
// before the one it finds, and a copy of each row's name was most of a conversion's loads.
std::u16string_view baseName(std::u16string_view name) {
  static constexpr std::u16string_view kExtensions[] = {u".dll", u".tx", u".txv", u".drx", u".so"};
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string_view::npos && dot > 0) {
    const std::u16string_view ext = name.substr(dot);
    for (const std::u16string_view known : kExtensions)
      if (odStrICmp(ext, known) == 0) return name.substr(0, dot);
  }
  return name;
}

bool sameModuleName(std::u16string_view a, std::u16string_view b) {
  return odStrICmp(a, b) == 0 || odStrICmp(baseName(a), baseName(b)) == 0;
}

// Whether two names cannot match even without case or extension, told by their first units
// alone where both are ASCII: most rows a load passes over differ there.
bool firstUnitsDiffer(std::u16string_view a, std::u16string_view b) {
  if (a.empty() || b.empty() || a.front() >= 128 || b.front() >= 128) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return lower(a.front()) != lower(b.front());
}

const OdStaticModuleEntry* findEntry(const ModuleRegistry& reg, const OdString& name) {
  // An exact name wins over one that matches only without its extension.
  const std::u16string_view asked = name.view();
  const OdStaticModuleEntry* loose = nullptr;
  for (const OdStaticModuleEntry* table : reg.tables) {
    for (const OdStaticModuleEntry* row = table; row->name && row->entry; ++row) {
      const std::u16string_view listed(row->name);
      if (firstUnitsDiffer(asked, listed)) continue;
      if (odStrICmp(asked, listed) == 0) return row;
      if (!loose && sameModuleName(asked, listed)) loose = row;
    }
  }
  return loose;
}

std::vector<LoadedModule>::iterator findIn(std::vector<LoadedModule>& list, const OdString& name) {
  auto exact = std::find_if(list.begin(), list.end(),
                            [&](const LoadedModule& m) { return m.name.iCompare(name) == 0; });
  if (exact != list.end()) return exact;
  return std::find_if(list.begin(), list.end(), [&](const LoadedModule& m) {
    return sameModuleName(m.name.view(), name.view());
  });
}

std::vector<LoadedModule>::iterator findLoaded(ModuleRegistry& reg, const OdString& name) {
  return findIn(reg.loaded, name);
}

// Stops a module and takes it off the list, also when its stop throws.
void stopAndForget(ModuleRegistry& reg, std::vector<LoadedModule>::iterator it) {
  OdRxModulePtr module = it->module;
  reg.loaded.erase(it);
  module->uninitApp();
}

}  // namespace

void odrxInitStaticModuleMap(const OdStaticModuleEntry* table) {
  if (!table) return;
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  if (std::find(reg.tables.begin(), reg.tables.end(), table) == reg.tables.end())
    reg.tables.insert(reg.tables.begin(), table);
}

namespace {

OdRxModulePtr load(const OdString& name, bool silent, OdRxModuleEntry fallback) {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto loaded = findLoaded(reg, name);
  if (loaded != reg.loaded.end()) return loaded->module;
  // A module asked for while it starts (a start that loads itself, or a cycle) is answered as
  // it is, not made a second time.
  auto starting = findIn(reg.starting, name);
  if (starting != reg.starting.end()) return starting->module;

  const OdStaticModuleEntry* row = findEntry(reg, name);
  const OdString moduleName = row ? OdString(row->name) : name;
  const OdRxModuleEntry entry = row ? row->entry : fallback;
  if (!entry) {
    if (silent) return OdRxModulePtr();
    throw OdError_FileNotFound(name);
  }
  OdRxModulePtr module(entry(moduleName), kOdRxObjAttach);
  if (!module) {
    if (silent) return OdRxModulePtr();
    throw OdError(eLoadFailed);
  }
  if (module->moduleName().isEmpty()) module->setModuleName(moduleName);  // entries that name none
  // Listed as loaded only once started, after the modules its start loaded: stopping newest
  // first then stops every module before the modules it depends on.
  reg.starting.push_back(LoadedModule{moduleName, module});
  auto forgetStarting = [&] {
    auto it = std::find_if(reg.starting.begin(), reg.starting.end(),
                           [&](const LoadedModule& m) { return m.module == module; });
    if (it != reg.starting.end()) reg.starting.erase(it);
  };
  try {
    module->initApp();
  } catch (...) {
    forgetStarting();
    throw;
  }
  forgetStarting();
  reg.loaded.push_back(LoadedModule{moduleName, module});
  return module;
}

}  // namespace

OdRxModulePtr OdRxDynamicLinker::loadModule(const OdString& name, bool silent) {
  return load(name, silent, nullptr);
}

OdRxModulePtr OdRxDynamicLinker::loadModuleWithEntry(const OdString& name, OdRxModuleEntry entry) {
  return load(name, false, entry);
}

OdRxModulePtr OdRxDynamicLinker::getModule(const OdString& name) {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto it = findLoaded(reg, name);
  return it == reg.loaded.end() ? OdRxModulePtr() : it->module;
}

bool OdRxDynamicLinker::unloadModule(const OdString& name) {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto it = findLoaded(reg, name);
  if (it == reg.loaded.end() || it->module->numRefs() > 1) return false;
  stopAndForget(reg, it);
  return true;
}

void OdRxDynamicLinker::unloadUnreferenced() {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  for (bool again = true; again;) {
    again = false;
    for (auto it = reg.loaded.end(); it != reg.loaded.begin();) {
      --it;
      if (it->module->numRefs() <= 1) {
        stopAndForget(reg, it);
        again = true;  // a stop may have released others
        break;
      }
    }
  }
}

std::vector<OdString> OdRxDynamicLinker::loadedModuleNames() {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  std::vector<OdString> names;
  for (const LoadedModule& m : reg.loaded) names.push_back(m.name);
  return names;
}

bool OdRxDynamicLinker::isModuleAvailable(const OdString& name) {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  return findEntry(reg, name) != nullptr;
}

void OdRxKernelInternal::shutDownModules() {
  ModuleRegistry& reg = registry();
  std::lock_guard lock(reg.mutex);
  // Newest first, whoever still holds them: the kernel is going away. Every module gets its
  // stop even when an earlier one fails; the first failure is raised afterwards. The static
  // tables stay: they are constants of the program, and a restarted kernel serves them again.
  std::exception_ptr firstError;
  while (!reg.loaded.empty()) {
    try {
      stopAndForget(reg, reg.loaded.end() - 1);
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}
