// The drawing-database module: its start registers the object bases, the reactor and overrule
// classes, the database class, the 76 drawing classes of the class map, and then whatever the
// libraries above the core add (their classes, bindings and default-content steps); its stop
// removes everything again in reverse.
#pragma once

#include "platform/kernel/OdRxModule.h"

// The name the module is loaded under.
inline constexpr const OdChar* kOdDbModuleName = u"RU_Do";

class OdDwgModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};

// A library above the core: `init` runs at module start after the drawing classes are
// registered (it binds its classes, registers its other classes and fills its default-content
// hooks); `uninit` runs at module stop before they are removed. Adding the same pair twice adds
// it once.
void odDbAddClassProvider(void (*init)(), void (*uninit)());

// The entry of the module for a static module table (the core alone, with the providers added
// so far).
OdRxModule* odDbCreateCoreModule(const OdString& moduleName);
