// The module of the drawing-view objects (OdIdViewObjects.h), listed as "AcIdViewObj": its start
// registers the nine classes, so that drawings holding them read them as themselves; its stop
// unregisters them.
#pragma once

#include "platform/kernel/OdRxModule.h"

// The module's name in the program's static module table.
inline constexpr const OdChar* kIdViewObjModuleName = u"AcIdViewObj";

class TD_IdViewObjModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};
