// The modeler module, "ModelerGeometry": the static module that gives 3D solids, regions and
// bodies their real modeler objects. Its start registers the modeler object and creator
// classes and publishes the creator's class under the service name "OdModelerGeometryCreator",
// where the entities' on-demand holders look it up; its stop undoes that. The interface
// classes are the database module's (OdModelerDatabaseModule.h).
#pragma once

#include "modeler/render/wrRenderSettings.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxModule.h"

class ModelerModule : public OdRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
  // The global render settings every modeler object's renderer reads: copied over from
  // `settings` (null changes nothing), and copied out.
  OdResult setRenderSettings(const wrRenderSettings* settings);
  void getRenderSettings(wrRenderSettings* settings) const;
};

// The module's row of a static module table.
#define KX_MODELER_GEOMETRY_MODULE_ENTRY() \
  ODRX_STATIC_MODULE_ENTRY("ModelerGeometry", ModelerModule)
