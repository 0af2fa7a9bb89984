/*
 * Keeps one ordered table of classes and walks it forwards to register them and backwards to take
 * them down. Each row holds pointers to a class's static functions, filled in by three small
 * templates that differ only in the shared mark and the parent. Strict rows go straight to their
 * init or uninit function, while shared rows and rows with a parent are first tested through a
 * descriptor. Both entry points read the same table, so a row added to it takes part in start and
 * stop alike.
 */
#include "gs/OdGsModuleClasses.h"
#include <vector>
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsBackgroundProperties.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsCullingVolume.h"
#include "gs/OdGsExtAccum.h"
#include "gs/OdGsRenderProperties.h"
#include "gs/OdGsUpdateManager.h"
#include "gs/OdGsViewportProperties.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// One row of the table. A null answer from `desc` or `parent` is read as "not registered", so
// these two can be asked at any time, before and after `init`.
struct ModuleClass {
  OdRxClass* (*desc)();
  void (*init)();
  void (*uninit)();
  // Interfaces belong to the objects that use them too and may be up already; the module's own
  // classes are registered strictly.
  bool shared;
  // A class derived from a pipeline class is registered only while that class is: the pipeline's
  // module may not be up (tests of the graphics system alone), and without its parent the class
  // could not be made anyway.
  OdRxClass* (*parent)() = nullptr;
};
template <class T>
constexpr ModuleClass own() {
  return {&T::desc, &T::rxInitClass, &T::rxUninitClass, false};
}
template <class T, class Parent>
constexpr ModuleClass ownUnder() {
  // The parent's descriptor is passed as a function and asked only when the row is reached, since
  // the parent may be registered after this table is first built.
  return {&T::desc, &T::rxInitClass, &T::rxUninitClass, false, &Parent::desc};
}
template <class T>
constexpr ModuleClass shared() {
  return {&T::desc, &T::rxInitClass, &T::rxUninitClass, true};
}

// Parents before children.
const std::vector<ModuleClass>& moduleClasses() {
  // Built on the first call and never changed afterwards, which lets registration keep plain
  // pointers to its rows.
  static const std::vector<ModuleClass> list = {
      own<OdGsBaseModule>(),
      own<OdGsUpdateManager>(),
      own<OdGsCullingVolume>(),
      own<OdGsNestedMetafile>(),
      own<OdGsOrthoCullingVolume>(),
      own<OdGsFrustumCullingVolume>(),
      ownUnder<OdGsExtAccum, OdGiExtAccum>(),
      shared<OdGiLightTraits>(),
      shared<OdGiStandardLightTraits>(),
      shared<OdGiPointLightTraits>(),
      shared<OdGiSpotLightTraits>(),
      shared<OdGiDistantLightTraits>(),
      shared<OdGiWebLightTraits>(),
      shared<OdGiLightTraitsVpDep>(),
      shared<OdGiBackgroundTraits>(),
      shared<OdGiSolidBackgroundTraits>(),
      shared<OdGiGradientBackgroundTraits>(),
      shared<OdGiImageBackgroundTraits>(),
      shared<OdGiGroundPlaneBackgroundTraits>(),
      shared<OdGiSkyBackgroundTraits>(),
      shared<OdGiIBLBackgroundTraits>(),
      shared<OdGiViewportTraits>(),
      shared<OdGiRenderEnvironmentTraits>(),
      shared<OdGiRenderSettingsTraits>(),
      shared<OdGiMentalRayRenderSettingsTraits>(),
      shared<OdGiRapidRTRenderSettingsTraits>(),
      shared<OdGiVisualStyleTraits>(),
      own<OdGiPointLightTraitsImpl>(),
      own<OdGiSpotLightTraitsImpl>(),
      own<OdGiDistantLightTraitsImpl>(),
      own<OdGiWebLightTraitsImpl>(),
      own<OdGiLightTraitsVpDepImpl>(),
      own<OdGiSolidBackgroundTraitsImpl>(),
      own<OdGiGradientBackgroundTraitsImpl>(),
      own<OdGiImageBackgroundTraitsImpl>(),
      own<OdGiGroundPlaneBackgroundTraitsImpl>(),
      own<OdGiSkyBackgroundTraitsImpl>(),
      own<OdGiIBLBackgroundTraitsImpl>(),
      own<OdGiViewportTraitsImpl>(),
      own<OdGiVisualStyleTraitsImpl>(),
      own<OdGiRenderEnvironmentTraitsImpl>(),
      own<OdGiRenderSettingsTraitsImpl>(),
      own<OdGiMentalRayRenderSettingsTraitsImpl>(),
      own<OdGiRapidRTRenderSettingsTraitsImpl>(),
      own<OdGsProperties>(),
      own<OdGsBackgroundProperties>(),
      own<OdGsVisualStyleProperties>(),
      own<OdGsViewportProperties>(),
      own<OdGsRenderEnvironmentProperties>(),
      own<OdGsRenderSettingsProperties>(),
      own<OdGsBackground>(),
      own<OdGsSolidBackgroundImpl>(),
      own<OdGsGradientBackgroundImpl>(),
      own<OdGsImageBackgroundImpl>(),
      own<OdGsGroundPlaneBackgroundImpl>(),
      own<OdGsSkyBackgroundImpl>(),
      own<OdGsIBLBackgroundImpl>(),
      own<OdGsFiler>(),
      own<OdGsFilerCreatorPE>(),
      own<OdGsFilerDbHashPE>(),
  };
  return list;
}

}  // namespace

void odgsRegisterModuleClasses() {
  const auto& list = moduleClasses();
  std::vector<const ModuleClass*> done;
  try {
    for (const ModuleClass& cls : list) {
      // A shared class that is up already is not recorded in `done` either, so a failure further
      // down leaves it registered.
      if (cls.shared && cls.desc()) continue;
      if (cls.parent && !cls.parent()) continue;
      cls.init();
      // Recorded only after `init` has returned: if the fifth call throws, the four before it are
      // undone, last first, and the failing one is not.
      done.push_back(&cls);
    }
  } catch (...) {
    // A half-registered module would leave classes behind that the next start trips over.
    for (auto it = done.rbegin(); it != done.rend(); ++it) (*it)->uninit();
    // The caller still gets the error that stopped the registration.
    throw;
  }
}

void odgsUnregisterModuleClasses() {
  const auto& list = moduleClasses();
  // A strict row is not tested, so a class that is missing shows up as an error. The other rows
  // may have been skipped at the start and are passed over while their descriptor is null.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((!it->shared && !it->parent) || it->desc()) it->uninit();
}
