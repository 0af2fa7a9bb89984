// The modeler entities for the fuzzers that load whole drawings: 3D solids, regions, bodies and
// the surfacing application's bodies read as themselves (not as proxies), and the modeler
// module their models load when used.
// Started once, after the database host; stopped by an exit handler before the host's.
#pragma once

#include <cstdlib>
#include "modeler/entities/ModelerModule.h"
#include "modeler/entities/surfaces/OdAsSurfBody.h"
#include "modeler/entities/OdModelerDatabaseModule.h"
#include "tests/support/QuietDatabaseHost.h"

namespace kxfuzz {

inline void startModeler() {
  static const bool started = [] {
    kxsupport::host();
    static const OdStaticModuleEntry kModules[] = {KX_MODELER_GEOMETRY_MODULE_ENTRY(),
                                                   ODRX_END_STATIC_MODULE_MAP()};
    odrxInitStaticModuleMap(kModules);
    odModelerEntitiesInitClasses();
    OdAsSurfBody::rxInitClass();
    std::atexit([] {
      odrxUnloadModule(u"ModelerGeometry");
      OdAsSurfBody::rxUninitClass();
      odModelerEntitiesUninitClasses();
    });
    return true;
  }();
  (void)started;
}

}  // namespace kxfuzz
