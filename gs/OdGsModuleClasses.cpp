#include "gs/OdGsModuleClasses.h"
#include <vector>
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsBaseModule.h"
#include "platform/kernel/OdRxClass.h"

namespace {

struct ModuleClass {
  void (*init)();
  void (*uninit)();
};
template <class T>
constexpr ModuleClass entry() {
  return {&T::rxInitClass, &T::rxUninitClass};
}

// Parents before children.
const std::vector<ModuleClass>& moduleClasses() {
  static const std::vector<ModuleClass> list = {
      entry<OdGsBaseModule>(),
      {&odgsRegisterRenderTraitsClasses, &odgsUnregisterRenderTraitsClasses},
  };
  return list;
}

}  // namespace

void odgsRegisterModuleClasses() {
  const auto& list = moduleClasses();
  std::size_t done = 0;
  try {
    for (; done < list.size(); ++done) list[done].init();
  } catch (...) {
    // A half-registered module would leave classes behind that the next start trips over.
    while (done-- > 0) list[done].uninit();
    throw;
  }
}

void odgsUnregisterModuleClasses() {
  const auto& list = moduleClasses();
  for (auto it = list.rbegin(); it != list.rend(); ++it) it->uninit();
}
