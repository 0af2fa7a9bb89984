// Modules: units of the program that register their classes, protocol extensions and services
// when they start (initApp) and remove them when they stop (uninitApp).
//
// Every module is linked into the program. A static module table lists them by name with the
// function that makes the module object; loadModule finds a name there, makes the module,
// starts it once and keeps it until it is unloaded. Nothing is ever loaded from disk: a name that
// no table lists is simply not available.
#pragma once

#include <vector>

#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdRxModule : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxModule);

  // Start: register classes, attach extensions, publish services. Runs once per load.
  virtual void initApp() = 0;
  // Stop: undo everything initApp did. Runs once, when the module is unloaded.
  virtual void uninitApp() = 0;

  // The name the module was loaded under.
  virtual OdString moduleName() const { return m_name; }
  void setModuleName(const OdString& name) { m_name = name; }

 private:
  OdString m_name;
};
using OdRxModulePtr = OdSmartPtr<OdRxModule>;

// Entry function of a module: makes the module object (one reference for the caller).
using OdRxModuleEntry = OdRxModule* (*)(const OdString& moduleName);

// One row of a static module table; a table ends with a row of nulls.
struct OdStaticModuleEntry {
  const OdChar* name;
  OdRxModuleEntry entry;
};

// Makes module objects of class T (derived from OdRxModule) for a static module table:
//   { u"MyModule", &OdRxStaticModule<MyModule>::create },
template <class T>
class OdRxStaticModule {
 public:
  static OdRxModule* create(const OdString& moduleName) {
    OdRxModule* module = new OdRxObjectImpl<T>();
    module->setModuleName(moduleName);
    return module;
  }
};

#define ODRX_STATIC_MODULE_ENTRY(Name, Class) {u"" Name, &OdRxStaticModule<Class>::create}
#define ODRX_END_STATIC_MODULE_MAP() {nullptr, nullptr}

// Adds a static module table (ended by a row of nulls) to those the loader searches; tables
// added later are searched first. The table must outlive the kernel (normally a constant).
void odrxInitStaticModuleMap(const OdStaticModuleEntry* table);

// The module loader.
class OdRxDynamicLinker {
 public:
  // The loaded module of that name, or a newly loaded and started one. A name found in no
  // static table answers null when `silent`, and raises OdError_FileNotFound (57) with the
  // name otherwise. A module whose start throws is not kept; the error passes on.
  static OdRxModulePtr loadModule(const OdString& name, bool silent = true);
  // Like loadModule, but a name that no static table lists is made with `entry`: the module
  // creator linked into the program for it.
  static OdRxModulePtr loadModuleWithEntry(const OdString& name, OdRxModuleEntry entry);
  // The loaded module of that name, or null; never loads.
  static OdRxModulePtr getModule(const OdString& name);
  // Stops and forgets a loaded module. Answers false when it is not loaded or when someone
  // besides the loader still holds it (it then stays loaded).
  static bool unloadModule(const OdString& name);
  // Unloads every module that only the loader holds, newest first, until none is left.
  static void unloadUnreferenced();
  // Names of the started modules, in the order their starts ended.
  static std::vector<OdString> loadedModuleNames();
  // True when a static table lists the name.
  static bool isModuleAvailable(const OdString& name);
};

inline OdRxModulePtr odrxLoadModule(const OdString& name, bool silent = true) {
  return OdRxDynamicLinker::loadModule(name, silent);
}
inline OdRxModulePtr odLoadModuleWithEntry(const OdString& name, OdRxModuleEntry entry) {
  return OdRxDynamicLinker::loadModuleWithEntry(name, entry);
}
inline bool odrxUnloadModule(const OdString& name) { return OdRxDynamicLinker::unloadModule(name); }
