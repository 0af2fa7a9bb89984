#include "gi/OdGiModule.h"
#include <vector>
#include "gi/OdGiConveyorEmbranchment.h"
#include "gi/OdGiExtAccum.h"
#include "gi/OdGiGeometryMetafile.h"
#include "gi/OdGiGeometryRecorder.h"
#include "gi/OdGiMetafiler.h"
#include "gi/OdGiModelToViewProc.h"
#include "gi/OdGiVariant.h"
#include "gi/OdGiXform.h"
#include "platform/kernel/OdError.h"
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

// Parents before children; the order the rest of the system relies on.
const std::vector<ModuleClass>& moduleClasses() {
  static const std::vector<ModuleClass> list = {
      entry<OdGiConveyorNode>(),
      entry<OdGiConveyorEmbranchment>(),
      entry<OdGiExtAccum>(),
      entry<OdGiModelToViewProc>(),
      entry<OdGiXform>(),
      entry<OdGiXformOptimizer>(),
      entry<OdGiTranslationXform>(),
      entry<OdGiMetafiler>(),
      entry<OdGiGeometryMetafile>(),
      entry<OdGiGeometryRecorderPlayer>(),
      entry<OdGiVariant>(),
  };
  return list;
}

int g_loads = 0;

}  // namespace

void odLoadGiModule() {
  if (g_loads++ > 0) return;
  for (const ModuleClass& cls : moduleClasses()) cls.init();
}

void odReleaseGiModule() {
  if (g_loads == 0) throw OdError(eNotInitializedYet);
  if (--g_loads > 0) return;
  const auto& list = moduleClasses();
  for (auto it = list.rbegin(); it != list.rend(); ++it) it->uninit();
}
