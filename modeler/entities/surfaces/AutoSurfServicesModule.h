// The surfacing application's module, "AutoSurfServices": its start registers the class of
// ASSURFACE entities (OdAsSurfBody.h), so that drawings holding them read them as themselves
// rather than as proxies; its stop unregisters it.
#pragma once

#include "platform/kernel/OdRxModule.h"

// The module's name in the program's static module table.
inline constexpr const OdChar* kAutoSurfServicesModuleName = u"AutoSurfServices";

class AutoSurfServicesModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};
