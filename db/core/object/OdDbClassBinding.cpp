#include "db/core/object/OdDbClassBinding.h"
#include <mutex>
#include <unordered_map>
#include "platform/kernel/OdRxClass.h"

namespace {
// By hash: each of the classes a start registers is bound and then asked for its binding, and
// an ordered map compared their long shared beginnings a dozen times each.
struct Registry {
  std::mutex lock;
  std::unordered_map<OdString, OdDbClassBinding> bindings;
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
