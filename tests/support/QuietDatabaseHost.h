// The database host that fuzzers and benchmarks of whole drawings share: started once for the
// whole run, quiet, and stopped by an exit handler before the statics made while loading go.
#pragma once

#include <cstdlib>

#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace kxsupport {

// Host services that keep quiet: the loaders' warnings would flood the fuzzer's output.
class QuietHost : public OdDbHostAppServices {
 public:
  void warning(const OdString&) const override {}
};

inline const OdStaticModuleEntry kModules[] = {
    {kOdDbModuleName, &odDbCreateDatabaseModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

inline QuietHost& host() {
  // Never destroyed: the kernel stays started until the process ends, and objects it holds
  // would otherwise outlive the services at exit.
  static auto* services = new OdStaticRxObject<OdPlainSystemServices>();
  static auto* quiet = new OdStaticRxObject<QuietHost>();
  static const bool started = [] {
    odInitialize(services);
    odrxInitStaticModuleMap(kModules);
    const bool loaded = !odrxLoadModule(kOdDbModuleName, false).isNull();
    // Handlers registered later run first: this one runs before the statics made while loading.
    std::atexit([] {
      odrxUnloadModule(kOdDbModuleName);
      odUninitialize();
    });
    return loaded;
  }();
  if (!started) std::abort();
  return *quiet;
}

}  // namespace kxsupport
