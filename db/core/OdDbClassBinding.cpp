/*
 * Keeps a description setter and a constructor per class name, and hands them at once to a class
 * already registered under that name. Binding a name again replaces its stored pair.
 */
#include "db/core/OdDbClassBinding.h"

#include <map>
#include <mutex>

#include "platform/kernel/OdRxClass.h"

namespace {
struct Registry {
  std::mutex lock;
  std::map<OdString, OdDbClassBinding> bindings;
};
Registry& registry() {
  static Registry instance;
  return instance;
}
}  // namespace

void odDbBindClass(const OdString& registeredName, OdDbDescSetter setDesc,
                   OdPseudoConstructorType ctor) {
  {
    std::lock_guard guard(registry().lock);
    registry().bindings[registeredName] = OdDbClassBinding{setDesc, ctor};
  }
  // Runs after the lock is released, so a setter may itself bind or look up classes.
  OdRxClassPtr cls = odrxFindClass(registeredName);
  if (cls.isNull()) return;
  if (setDesc) setDesc(cls.get());
  if (ctor) cls->setConstructor(ctor);
}

OdDbClassBinding odDbClassBinding(const OdString& registeredName) {
  std::lock_guard guard(registry().lock);
  auto it = registry().bindings.find(registeredName);
  return it == registry().bindings.end() ? OdDbClassBinding{} : it->second;
}
