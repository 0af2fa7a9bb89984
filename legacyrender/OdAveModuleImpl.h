// The legacy render module, "TD_Ave": its start registers the legacy light, material and scene
// classes and the commands "CONVERTOLDLIGHTS" and "CONVERTOLDMATERIALS" (group "Convert"); its stop
// removes them. It answers the drawing's lights, materials and scenes.
#pragma once

#include "db/objects/OdAveModule.h"

class OdAveModuleImpl : public OdAveModule {
 public:
  void initApp() override;
  void uninitApp() override;
  void collectLights(OdDbDatabase* database, Objects& objects) override;
  void collectMaterials(OdDbDatabase* database, Objects& objects) override;
  void collectScenes(OdDbDatabase* database, Objects& objects) override;

 private:
  // Whether this module registered the light base class (a graphics module may have).
  bool m_registeredLightBase = false;
};
